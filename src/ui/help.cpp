#include "ui/help.h"

#include "state/text_buffer.h"

namespace {

constexpr std::size_t kPfadPuffer = 4096 + 64;  // a directory, a separator and a file name

char gHilfePfad[kPfadPuffer];
char gSchrittPfad[kPfadPuffer];

void Kopieren(char* ziel, const char* quelle) {
    TextKopierenBegrenzt(ziel, kPfadPuffer, quelle);
}

}  // namespace

void vSetHilfeDateien(const char* hilfePfad, const char* schrittPfad) {
    Kopieren(gHilfePfad, hilfePfad);
    Kopieren(gSchrittPfad, schrittPfad);
}

const char* pcGetHilfeDatei() {
    return gHilfePfad;
}
const char* pcGetSchrittHilfeDatei() {
    return gSchrittPfad;
}
