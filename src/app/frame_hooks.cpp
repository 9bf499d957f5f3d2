/*
 * Holds the function pointers through which the frame reaches other windows, and owns the signal
 * recording buffer. The wrappers do nothing, or fall back to a plain action, while a pointer is
 * null.
 */
#include "app/frame_hooks.h"

#include <cstdlib>
#include <cstring>

void (*pfInfoFenster)(int, const char*, const char*, const char*) = nullptr;
int (*pfHauptPanelLaden)() = nullptr;
void (*pfStatusTimer)(double, int) = nullptr;

double* SigAufzPuffer = nullptr;
int iSigAufzStatus = 0;
void (*pfClearAufzeichnung)() = nullptr;
void (*pfRunSigAufz)(int) = nullptr;
void (*pfAnaDatenAktualisieren)() = nullptr;
void (*pfBefehlFensterBeenden)() = nullptr;
void (*pfBefehlFensterAnhalten)() = nullptr;

namespace {
// Shared by allocation and clearing, so both cover the same block.
constexpr std::size_t kPufferBytes = sizeof(double) * SIGAUFZ_PROBEN * SIGAUFZ_KANAELE;
}

void vClearAufzeichnung() {
    if (pfClearAufzeichnung) {
        pfClearAufzeichnung();
    } else if (SigAufzPuffer) {
        std::memset(SigAufzPuffer, 0, kPufferBytes);
    }
}

void RunSigAufz(int mode) {
    if (pfRunSigAufz) pfRunSigAufz(mode);
}

void vAnaDatenAktualisieren() {
    if (pfAnaDatenAktualisieren) pfAnaDatenAktualisieren();
}

void vSigAufzPufferAnlegen() {
    if (SigAufzPuffer) return;
    SigAufzPuffer = static_cast<double*>(std::malloc(kPufferBytes));
    // The status follows the allocation: 2 with a buffer, 0 when memory ran out.
    iSigAufzStatus = SigAufzPuffer ? 2 : 0;
    if (SigAufzPuffer) vClearAufzeichnung();
}

void vSigAufzPufferFreigeben() {
    // A status of 0 means there is no buffer to release. Nulling the pointer lets
    // vSigAufzPufferAnlegen allocate again.
    if (iSigAufzStatus != 0) {
        std::free(SigAufzPuffer);
        SigAufzPuffer = nullptr;
    }
    iSigAufzStatus = 0;
}
