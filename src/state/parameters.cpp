/*
 * Stores the parameters in static pools of integers, reals and text bytes and finds each value by
 * its parameter number. The compiler builds a descriptor table from the number, type, form and
 * size lists, which fixes pool sizes and offsets before the program runs. iSetParamWert and
 * iGetParamWert ask piGetParamAdresse for an address, which checks number, index, parameter set
 * and solenoid row, and then cast it by the type code it reports. Some numbers share another
 * parameter's buffer or live in separate records. The value of 20001 decides which copy of a
 * two-set parameter is reached, so it has to be set before such an access.
 */
#include "state/parameters.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "state/device_ident.h"
#include "state/hooks.h"
#include "state/program_state.h"
#include "state/text_buffer.h"

// The order matters: the index here is the list position, the index into ParameterTypen and the
// order in which TabelleBauen hands out pool offsets. A number may stand here only once, since a
// second entry would take over its position. The closing 0 lies beyond the counted entries.
constexpr int ParameterNummern[ANZAHL_PARAMETER + 1] = {
    641,   642,   643,   644,   645,   646,   647,   648,   1,     2,     3,     4,     11,    12,    13,
    14,    19,    31,    32,    33,    34,    35,    36,    38,    39,    1031,  1032,  1033,  1034,  1035,
    1036,  111,   112,   41,    42,    43,    44,    45,    46,    47,    48,    21,    22,    23,    24,
    25,    26,    91,    92,    93,    94,    95,    96,    97,    98,    99,    100,   101,   102,   103,
    104,   106,   107,   108,   121,   251,   252,   191,   192,   105,   193,   194,   195,   196,   197,
    198,   199,   200,   1201,  1202,  1203,  1204,  1191,  1192,  1193,  1194,  1195,  1196,  1197,  1199,
    1200,  1198,  131,   132,   133,   134,   135,   136,   137,   138,   139,   140,   141,   142,   143,
    144,   10131, 10132, 10133, 10134, 10135, 10136, 10137, 10138, 10139, 10140, 10141, 10142, 10143, 10144,
    10145, 10146, 10147, 10148, 10149, 10150, 10151, 10152, 126,   122,   124,   127,   123,   125,   10153,
    10154, 6,     151,   171,   211,   221,   222,   223,   224,   1181,  1182,  1183,  1184,  1185,  1186,
    1187,  501,   502,   503,   521,   522,   523,   524,   525,   526,   527,   528,   529,   530,   531,
    532,   533,   534,   535,   538,   539,   540,   536,   520,   1521,  1522,  1523,  1524,  1525,  1526,
    1527,  1528,  1529,  541,   542,   543,   544,   545,   546,   547,   801,   561,   562,   563,   581,
    582,   583,   584,   585,   586,   1001,  1002,  1003,  1006,  1007,  1008,  1009,  1010,  1011,  1012,
    1013,  1014,  1004,  1005,  1015,  1016,  1017,  1018,  1019,  1022,  1021,  1020,  1026,  1027,  11039,
    1023,  1024,  1025,  1028,  1029,  1030,  11031, 11032, 11033, 11034, 11035, 11036, 11037, 11038, 11040,
    11041, 11042, 11043, 11044, 51,    52,    53,    54,    55,    56,    81,    82,    83,    84,    85,
    86,    61,    203,   204,   205,   201,   202,   206,   207,   208,   209,   210,   1211,  701,   181,
    182,   183,   184,   185,   186,   187,   188,   189,   190,   1085,  1086,  1087,  20001, 504,   505,
    506,   507,   508,   509,   510,   511,   512,   513,   514,   515,   601,   901,   902,   911,   912,
    913,   914,   301,   302,   303,   304,   305,   306,   307,   308,   309,   322,   323,   324,   321,
    327,   328,   329,   330,   331,   332,   325,   326,   351,   352,   353,   354,   355,   356,   357,
    358,   359,   360,   361,   362,   363,   364,   365,   366,   0,
};

// Type codes by list position, not by parameter number; they are 0 until ParameterTypenFuellen has
// run.
int ParameterTypen[ANZAHL_PARAMETER];
SequenzDaten SequenzEdit;
// Element 0 is the storage of parameter 181.
int ProfilAchse[7];

namespace {

// Both ends belong to the range, so {51, 52} covers two numbers and {123, 123} one.
struct Bereich {
    int von;
    int bis;
};

constexpr bool InBereichen(int nr, const Bereich* b, int n) {
    for (int i = 0; i < n; ++i)
        if (nr >= b[i].von && nr <= b[i].bis) return true;
    return false;
}
template <int N>
constexpr bool In(int nr, const Bereich (&b)[N]) {
    return InBereichen(nr, b, N);
}

// Type of every parameter, the same on every device.
constexpr Bereich kTexte[] = {{51, 52},     {54, 56},     {81, 86},     {123, 123},     {125, 125},
                              {127, 127},   {541, 547},   {561, 563},   {641, 648},     {701, 701},
                              {1010, 1011}, {1018, 1019}, {1022, 1022}, {10154, 10154}, {11040, 11042}};
constexpr Bereich kGanzzahlen[] = {
    {41, 48},     {53, 53},       {61, 61},       {105, 105},     {108, 108},     {121, 122},
    {124, 124},   {126, 126},     {131, 144},     {181, 184},     {190, 190},     {201, 210},
    {221, 222},   {251, 252},     {301, 303},     {307, 307},     {309, 309},     {352, 352},
    {501, 504},   {509, 510},     {514, 515},     {538, 540},     {581, 582},     {585, 586},
    {901, 902},   {911, 911},     {914, 914},     {1012, 1014},   {1086, 1087},   {1198, 1198},
    {1211, 1211}, {10131, 10133}, {10138, 10141}, {10146, 10148}, {10153, 10153}, {20001, 20001}};
constexpr Bereich kGanzzahlFelder[] = {{151, 151}, {171, 171}, {583, 584}, {601, 601}};
constexpr Bereich kRealFelder[] = {{211, 211}, {223, 224}};
// Every other number of the list is a real.

constexpr int TypVon(int nr) {
    // The codes are 0 text, 1 integer, 2 real, 3 integer array and 4 real array. The code alone
    // does not tell whether a parameter has elements: 303 is type 1 and 304 type 2, yet kFormen
    // gives both six values.
    if (In(nr, kTexte)) return 0;
    if (In(nr, kGanzzahlen)) return 1;
    if (In(nr, kGanzzahlFelder)) return 3;
    if (In(nr, kRealFelder)) return 4;
    return 2;
}

// Parameters that keep one value per parameter set.
constexpr Bereich kZweiSaetze[] = {{21, 24}, {35, 36}, {91, 108}};

// How a parameter's value is stored and which element indexes it accepts.
enum Form : std::uint8_t {
    kEinzel,     // one value; the index is not looked at
    kFeld,       // `elemente` values, index 0 .. elemente-1
    kSaetze,     // one value per parameter set (20001)
    kZeilen,     // two rows of 11 reals, the row chosen by 221
    kDoppelt,    // one value reached by index 0 and 1
    kGeteilt,    // 11031: the storage of 1028
    kKopftext,   // 644: the storage of 545 (family one) or 541 (family two)
    kAusserhalb  // storage of another record (ident, profile axis, sequence edit record)
};

struct Feldform {
    int nr;
    Form form;
    int elemente;
};
// Numbers without a row here start as kEinzel; TabelleBauen then overrides the form for the
// two-set, shared and external parameters.
constexpr Feldform kFormen[] = {{151, kFeld, 8},    {171, kFeld, 4},    {211, kFeld, 10},
                                {223, kZeilen, 11}, {224, kZeilen, 11}, {303, kFeld, 6},
                                {304, kFeld, 6},    {305, kFeld, 6},    {583, kDoppelt, 1},
                                {584, kDoppelt, 1}, {585, kDoppelt, 1}, {601, kFeld, 15}};

// Buffer size (characters + terminator) of the texts: the text lengths, then the display texts.
struct Textgroesse {
    int nr;
    int groesse;
    bool anzeige;  // display text: text length 0, buffer of this size
};
constexpr Textgroesse kTextgroessen[] = {
    {51, 8, true},    {52, 8, true},    {54, 8, true},     {55, 8, true},     {56, 8, true},
    {81, 64, true},   {82, 128, true},  {83, 8, true},     {84, 8, true},     {85, 32, true},
    {86, 28, true},   {123, 6, false},  {125, 6, false},   {127, 6, false},   {541, 31, false},
    {542, 10, false}, {543, 6, false},  {544, 17, false},  {545, 41, false},  {546, 9, false},
    {547, 14, false}, {561, 25, false}, {562, 11, false},  {563, 9, false},   {641, 11, false},
    {642, 9, false},  {643, 25, false}, {645, 31, false},  {646, 31, false},  {647, 31, false},
    {648, 31, false}, {701, 8, true},   {1010, 9, false},  {1011, 5, false},  {1018, 2, false},
    {1019, 2, false}, {1022, 2, false}, {10154, 6, false}, {11040, 2, false}, {11041, 2, false},
    {11042, 2, false}};

constexpr int TextgroesseVon(int nr) {
    for (const auto& t : kTextgroessen)
        if (t.nr == nr) return t.groesse;
    return 0;
}

// Bytes a text of n characters (terminator included) needs in UTF-8: a Windows-1252 character
// takes at most three bytes.
constexpr int TextBytes(int groesse) {
    // The terminator needs one byte only: a size of 31 gives 3 * 30 + 1 = 91 bytes, and a size of
    // 0 stays 0.
    return groesse > 0 ? 3 * (groesse - 1) + 1 : 0;
}

// These numbers must be the same as the cases of AusserhalbAdresse: one that is listed here but
// has no case there would get a null address without a log entry.
constexpr bool Ausserhalb(int nr) {
    return nr == 181 || nr == 544 || (nr >= 185 && nr <= 190) || (nr >= 1085 && nr <= 1087);
}

struct Beschreibung {
    int nr = 0;
    std::int8_t typ = 0;
    Form form = kEinzel;
    std::int16_t elemente = 1;   // accepted indexes (kFeld, kZeilen: per row)
    std::int32_t offset = 0;     // into the pool of the type
    std::int16_t zeichen = 0;    // text: characters the buffer holds
    std::int16_t textBytes = 0;  // text: bytes of the buffer
};

// The three totals end up as the lengths of the pools, so a new parameter enlarges its pool
// without further edits.
struct Tabelle {
    std::array<Beschreibung, ANZAHL_PARAMETER> eintrag{};
    std::array<std::int16_t, 20002> position{};  // number -> list position, -1 none
    int ganzzahlen = 0;
    int reale = 0;
    int textBytes = 0;
};

// Runs in the compiler, so a number above 20001 in the list stops the build, because it would
// index past the end of position.
constexpr Tabelle TabelleBauen() {
    Tabelle t;
    for (auto& p : t.position) p = -1;
    for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
        const int nr = ParameterNummern[i];
        Beschreibung b;
        b.nr = nr;
        b.typ = static_cast<std::int8_t>(TypVon(nr));
        for (const auto& f : kFormen)
            if (f.nr == nr) {
                b.form = f.form;
                b.elemente = static_cast<std::int16_t>(f.elemente);
            }
        // The 3 is the number of ranges in kZweiSaetze; a further range needs it raised here and
        // in iGetParamSatzAnzahl.
        if (InBereichen(nr, kZweiSaetze, 3)) b.form = kSaetze;
        if (nr == 11031) b.form = kGeteilt;
        if (nr == 644) b.form = kKopftext;
        if (Ausserhalb(nr)) b.form = kAusserhalb;

        int werte = 1;
        if (b.form == kFeld) werte = b.elemente;
        if (b.form == kSaetze) werte = 2;
        if (b.form == kZeilen) werte = 2 * b.elemente;
        // These forms own no pool space. They still get an offset, but it is that of the next
        // parameter in the pool, so it must not be used to reach their value.
        if (b.form == kGeteilt || b.form == kKopftext || b.form == kAusserhalb) werte = 0;
        // The first entries show the layout: 641 has size 11, so 31 bytes at offset 0; 642 has
        // size 9, so 25 bytes at 31; 643 has size 25, so 73 bytes at 56. 644 adds nothing, and 645
        // starts at 129.
        if (b.typ == 0) {
            b.zeichen = static_cast<std::int16_t>(TextgroesseVon(nr) - 1);
            b.textBytes = static_cast<std::int16_t>(TextBytes(TextgroesseVon(nr)));
            b.offset = t.textBytes;
            if (werte) t.textBytes += b.textBytes;
        } else if (b.typ == 1 || b.typ == 3) {
            b.offset = t.ganzzahlen;
            t.ganzzahlen += werte;
        } else {
            b.offset = t.reale;
            t.reale += werte;
        }
        t.eintrag[i] = b;
        t.position[nr] = static_cast<std::int16_t>(i);
    }
    return t;
}

constexpr Tabelle kTabelle = TabelleBauen();

template <int Typ>
constexpr int AnzahlTyp() {
    int n = 0;
    for (const auto& b : kTabelle.eintrag) n += b.typ == Typ;
    return n;
}
// The counts add up to the 339 listed numbers. Adding a parameter or moving one to another type
// stops the build until the matching count is changed.
static_assert(AnzahlTyp<0>() == 42 && AnzahlTyp<1>() == 93 && AnzahlTyp<2>() == 196 && AnzahlTyp<3>() == 5 &&
              AnzahlTyp<4>() == 3);
static_assert(ParameterNummern[ANZAHL_PARAMETER] == 0);
// A text number without a row in kTextgroessen would get a length of -1 and no bytes. 644 is
// exempt because its limits come from 541 or 545.
constexpr bool TexteHabenGroesse() {
    for (const auto& b : kTabelle.eintrag)
        if (b.typ == 0 && b.nr != 644 && b.zeichen <= 0) return false;
    return true;
}
static_assert(TexteHabenGroesse());
// 128 is the largest size in kTextgroessen (parameter 82) and needs 382 bytes; a larger text must
// be checked here instead.
static_assert(TextBytes(128) <= PARAM_TEXT_MAX_BYTES);

// Integers and integer arrays share the first pool, reals and real arrays the second.
int gGanzzahlen[kTabelle.ganzzahlen];
double gReale[kTabelle.reale];
char gTexte[kTabelle.textBytes];

const Beschreibung* Finden(int nr) {
    const int pos = iParamListenPosition(nr);
    return pos < 0 ? nullptr : &kTabelle.eintrag[static_cast<std::size_t>(pos)];
}

// Storage of the parameters kept in records of their own.
void* AusserhalbAdresse(int nr) {
    // The type of each member has to agree with TypVon, since callers cast the address to int,
    // double or char by that code alone.
    switch (nr) {
        case 181:
            return &ProfilAchse[0];
        case 185:
            return &SequenzEdit.dZielPosition;
        case 186:
            return &SequenzEdit.dGeschwindigkeit;
        case 187:
            return &SequenzEdit.dBeschleunigung;
        case 188:
            return &SequenzEdit.dVerzoegerung;
        case 189:
            return &SequenzEdit.dStopzeit;
        case 190:
            return &SequenzEdit.iSequenzAusgang;
        case 544:
            return Geraetekennung;
        case 1085:
            return &SequenzEdit.dZielDruck;
        case 1086:
            return &SequenzEdit.iSequenzEnde;
        case 1087:
            return &SequenzEdit.iProfilEnde;
        default:
            return nullptr;
    }
}

// `wert` counts values from the parameter's offset and is not checked here; callers check it
// first. Texts ignore it, as each has a single buffer.
void* Wert(const Beschreibung& b, int wert) {
    if (b.typ == 0) return &gTexte[b.offset];
    if (b.typ == 1 || b.typ == 3) return &gGanzzahlen[b.offset + wert];
    return &gReale[b.offset + wert];
}

// The text parameter whose buffer a write or read of nr uses (644 follows the family).
const Beschreibung* TextZiel(int nr) {
    // Address and length limit of 644 both come from here, so a write is bounded by the buffer
    // that it really goes to.
    if (nr == 644) return Finden(GET_VL6_FAMILIE() ? 541 : 545);
    return Finden(nr);
}

// Logs the refused access with code -2 and returns null, so that a caller can refuse in a single
// return.
void* Verweigern(int nr, int idx) {
    pfFehlerLogSchreiben(nr, idx, -2);
    return nullptr;
}

}  // namespace

int iParamListenPosition(int nr) {
    // The bounds test comes first because the number is used directly as an index; a number within
    // bounds that is not in the list gives -1 from the table.
    if (nr < 0 || nr >= static_cast<int>(kTabelle.position.size())) return -1;
    return kTabelle.position[static_cast<std::size_t>(nr)];
}

void ParameterTypenFuellen() {
    // Element 0 is valid for every indexed form. The type is stored even where the current set or
    // solenoid row is then refused, though that refusal is logged.
    for (int i = 0; i < ANZAHL_PARAMETER; ++i) piGetParamAdresse(&ParameterTypen[i], ParameterNummern[i], 0);
}

void* piGetParamAdresse(int* type, int nr, int idx) {
    const Beschreibung* b = Finden(nr);
    if (!b) return Verweigern(nr, idx);
    // Stored before the index checks, so a refused index still reports the type; an unknown number
    // leaves `type` as it was.
    if (type) *type = b->typ;
    switch (b->form) {
        case kEinzel:
            return Wert(*b, 0);
        case kFeld:
            if (idx < 0 || idx >= b->elemente) return Verweigern(nr, idx);
            return Wert(*b, idx);
        case kDoppelt:
            if (idx < 0 || idx > 1) return Verweigern(nr, idx);
            return Wert(*b, 0);
        // The index plays no part here: the active set picks the copy, 0 for the first and 1 for
        // the second.
        case kSaetze: {
            // The set comes from parameter 20001, which files and the device may fill with anything.
            const int satz = iGetParamSatz();
            if (satz < 0 || satz > 1) return Verweigern(nr, idx);
            return Wert(*b, satz);
        }
        // The rows lie one behind the other: with solenoid 1 and index 3 the value is number 1 *
        // 11 + 3 = 14 from the offset.
        case kZeilen: {
            const int zeile = GET_MAGNET();
            if (idx < 0 || idx >= b->elemente || zeile < 0 || zeile > 1) return Verweigern(nr, idx);
            return Wert(*b, zeile * b->elemente + idx);
        }
        // 11031 and 1028 are both reals, so a write to one changes the other.
        case kGeteilt:
            return Wert(*Finden(1028), 0);
        case kKopftext:
            return Wert(*TextZiel(644), 0);
        case kAusserhalb:
            return AusserhalbAdresse(nr);
    }
    return nullptr;
}

// The result includes the terminator. Display texts report 0 although they have a buffer, so 0
// does not mean that a number has no text.
int iGetParamTextLaenge(int nr) {
    if (nr == 644) return GET_VL6_FAMILIE() ? 31 : 41;
    for (const auto& t : kTextgroessen)
        if (t.nr == nr) return t.anzeige ? 0 : t.groesse;
    return 0;
}

// Size in bytes of all elements together, for example 6 * 4 = 24 for 303, 10 * 8 = 80 for 211 and
// 15 * 4 = 60 for 601. For 151 and 171 it follows the device, not the storage reserved here.
int iGetParamGroesse(int type, int nr) {
    switch (type) {
        case 0:
            return 1;
        case 1:
            return nr == 303 ? 24 : 4;
        case 2:
            return nr == 304 || nr == 305 ? 48 : 8;
        case 3:
        case 4:
            switch (nr) {
                case 151:
                    return GET_VL6_FAMILIE() ? 4 * GET_TABELLENWERT(0) : 4;
                case 171:
                    return GET_VL6_FAMILIE() ? 4 * GET_TABELLENWERT(1) : 4;
                case 211:
                    return 80;
                case 223:
                case 224:
                    return 88;
                case 583:
                case 584:
                    return 4;
                case 601:
                    return 60;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

// Returns 0 when stored, 1 when the address was refused and 2 for a missing text. Only the
// argument that fits the parameter's type is used, and numbers are stored without a range check.
int iSetParamWert(int nr, int idx, const char* text, int ivalue, double rvalue) {
    int typ = -1;
    void* adresse = piGetParamAdresse(&typ, nr, idx);
    if (!adresse) return 1;
    switch (typ) {
        case 0: {
            if (!text) return 2;
            const Beschreibung* ziel = TextZiel(nr);
            // Two limits apply, the bytes of the buffer and the characters of the text: 541 has 91
            // bytes and 30 characters.
            TextKopierenBegrenzt(static_cast<char*>(adresse), static_cast<std::size_t>(ziel->textBytes), text,
                                 static_cast<std::size_t>(ziel->zeichen));
            // Counted only for writes made through this function; writing through the address from
            // piGetParamAdresse does not count.
            if (nr == 544) vKennungGespeichertZaehlen();
            return 0;
        }
        case 1:
        case 3:
            *static_cast<int*>(adresse) = ivalue;
            return 0;
        default:
            *static_cast<double*>(adresse) = rvalue;
            return 0;
    }
}

// Only the output that fits the type is written, and a null pointer for it gives 2. `text` must
// hold PARAM_TEXT_MAX_BYTES, since that is the limit passed to the copy.
int iGetParamWert(int nr, int idx, char* text, int* ivalue, double* rvalue) {
    int typ = -1;
    void* adresse = piGetParamAdresse(&typ, nr, idx);
    if (!adresse) return 1;
    switch (typ) {
        case 0:
            if (!text) return 2;
            TextKopierenBegrenzt(text, PARAM_TEXT_MAX_BYTES, static_cast<const char*>(adresse));
            return 0;
        case 1:
        case 3:
            if (!ivalue) return 2;
            *ivalue = *static_cast<const int*>(adresse);
            return 0;
        default:
            if (!rvalue) return 2;
            *rvalue = *static_cast<const double*>(adresse);
            return 0;
    }
}

// Unlike iGetParamWert, it takes the caller's buffer size in bytes. A refused address and a
// parameter that is not a text both return 1.
int iGetParamText(int nr, int idx, char* out, int size) {
    int typ = -1;
    void* adresse = piGetParamAdresse(&typ, nr, idx);
    if (!adresse || typ != 0) return 1;
    if (!out || size < 1) return 2;
    TextKopierenBegrenzt(out, static_cast<std::size_t>(size), static_cast<const char*>(adresse));
    return 0;
}

// A refused access gives 0, and so does a text or real parameter, because its output pointer is
// null here; the caller cannot tell these from a stored 0.
int iGetParamInt(int nr, int idx) {
    int wert = 0;
    return iGetParamWert(nr, idx, nullptr, &wert, nullptr) == 0 ? wert : 0;
}

namespace {
bool ZweiterSatzVorhanden() {
    return GET_PARAMETERSATZ_2() && GET_KARTENTYP() == 2;
}
// Reaches 20001 directly in its pool, without the checks and the logging of piGetParamAdresse.
int* SatzWert() {
    return &gGanzzahlen[Finden(20001)->offset];
}
}  // namespace

// Without a second set, 0 is stored whatever was asked. Otherwise `set` is stored as given, and
// piGetParamAdresse refuses two-set parameters while it is neither 0 nor 1.
void piSetParamSatz(int set) {
    *SatzWert() = ZweiterSatzVorhanden() ? set : 0;
}

int iZweiterSatzVorhanden() {
    return ZweiterSatzVorhanden() ? 1 : 0;
}

// Checks the device again on each call, so a stored 1 counts as set 0 while no second set is
// present, and counts again once there is one.
int iGetParamSatz() {
    return ZweiterSatzVorhanden() ? *SatzWert() : 0;
}

// Looks at GET_PARAMETERSATZ_2 alone and not at the card type, so it can answer 2 while
// iGetParamSatz stays at 0. `second` may be null.
int iGetParamSatzAnzahl(int nr, int* second) {
    const bool zwei = GET_PARAMETERSATZ_2() && InBereichen(nr, kZweiSaetze, 3);
    if (second) *second = zwei ? 1 : 0;
    return zwei ? 2 : 1;
}

// Also sets 20001 back to the first set and every type code to 0, the code for text, so
// ParameterTypenFuellen has to run again before ParameterTypen is used. Geraetekennung, the
// storage of 544, is not cleared.
void ParameterSpeicherLeeren() {
    std::memset(gGanzzahlen, 0, sizeof gGanzzahlen);
    std::memset(gReale, 0, sizeof gReale);
    std::memset(gTexte, 0, sizeof gTexte);
    std::memset(ParameterTypen, 0, sizeof ParameterTypen);
    std::memset(ProfilAchse, 0, sizeof ProfilAchse);
    SequenzEdit = SequenzDaten{};
}
