#include "app/param_files.h"

#include <cstring>

const int AltParameterNummern[] = {
    641,  642,  643,  644,  645,  646,  647,  648,  1,    2,    3,    4,    11,   12,   13,   14,
    31,   32,   33,   34,   35,   36,   111,  112,  41,   42,   43,   44,   45,   46,   21,   22,
    23,   24,   25,   26,   91,   92,   93,   94,   95,   96,   97,   98,   99,   100,  101,  102,
    121,  191,  192,  193,  194,  195,  196,  197,  198,  199,  200,  131,  132,  133,  134,  135,
    136,  137,  138,  139,  140,  141,  122,  123,  151,  171,  211,  501,  502,  503,  521,  522,
    523,  524,  525,  526,  527,  528,  529,  530,  531,  532,  533,  534,  535,  536,  538,  539,
    540,  541,  542,  543,  544,  545,  546,  547,  801,  561,  562,  563,  581,  582,  583,  584,
    585,  1001, 1002, 1003, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1004, 1005, 1015,
    1016, 1017, 1018, 1019, 1022, 1021, 1020, 1023, 51,   52,   53,   54,   55,   56,   81,   82,
    83,   84,   61,   203,  204,  205,  201,  202,  701,  301,  302,  303,  304,  305,  306,  307,
    308,  309,  322,  323,  324,  321,  327,  328,  329,  330,  331,  332,  325,  326,  0};

void vLeerzeichenSchuetzen(char* line, int length) {
    int blanks = 0;
    for (int i = 0; i < length && line[i]; ++i) {
        if (line[i] == ' ') ++blanks;
    }
    for (int i = 0; i < length && line[i] && blanks > 3; ++i) {
        if (line[i] == ' ') {
            line[i] = 0x17;
            --blanks;
        }
    }
}

void vLeerzeichenZurueck(char* text) {
    for (; *text; ++text) {
        if (*text == 0x17) *text = ' ';
    }
}

// Not yet able to write or read files: nothing is saved or loaded.
int iParameterSpeichern(int, char*, int, const char*, const char*) {
    return 0;
}
int iParameterLaden(char*, int, const char*, const char*, char) {
    return 0;
}
int iParameterLadenAlt(char*, int, const char*, const char*) {
    return 0;
}
