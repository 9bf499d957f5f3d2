/*
 * Advances a recording by one step per call, with the phase deciding whether the step scales,
 * reads, closes the stream or does nothing. Samples come from the card or, in demo mode, from
 * formulas, and both paths share one set of result codes. Scaling must run before the first card
 * read, because that read uses the channel count, factors and offsets it leaves behind.
 */
#include "operation/recording_step.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "operation/recording_exchange.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/signals.h"

int iAufzPhase = 0;
int bAufzStromAktiv = 0;
int iAufzAktiveKanaele = 0;
double SlotFaktor[AUFZ_KANAELE] = {};
double SlotOffset[AUFZ_KANAELE] = {};

namespace {

constexpr double kPi = 3.14159265;

// Enabled channels are packed without gaps: with only channels 0 and 2 enabled, they fill slots 0
// and 1. Entries past the new count keep their old values, so readers must stop at the count.
int Vorbereiten(int* kanaele, double* faktor, double* offset) {
    dKanalFaktoren(0, 1);
    int slot = 0;
    for (int c = 0; c < AUFZ_KANAELE; ++c) {
        if (!KanalAktiv[c]) continue;
        const double skala = dAufzKanalSkala(c);
        double o = 0.0;
        iGetParamWert(305, c, nullptr, nullptr, &o);
        faktor[slot] = dKanalFaktoren(c, 0) * 2.0 / (6.0 * skala);
        offset[slot] = 2.0 * o / (6.0 * skala);
        ++slot;
    }
    *kanaele = slot;
    iSigAufzGezeichnet = 0;
    // A status of 0 or below stays as it is, and a finished recording stays 3 even when its sample
    // count is under the limit.
    if (iSigAufzAnzahl > 0 && iSigAufzStatus > 0)
        iSigAufzStatus = iSigAufzAnzahl >= iGetParamInt(539, 0) || iSigAufzStatus == 3 ? 3 : 2;
    return 0;
}

// The step result of a sample read (or generated sample).
int Ergebnis(int gelesen, int* phase) {
    switch (gelesen) {
        case 0:
            return -1;
        case 2:
            *phase = AUFZ_PHASE_BEENDET;
            return 1;
        case 3:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

int iAufzeichnungSchritt(int* phase, int* strom, int* kanaele, double* faktor, double* offset) {
    if (!phase || !strom || !kanaele || !faktor || !offset) return 3;
    if (*phase == AUFZ_PHASE_VORBEREITEN) return Vorbereiten(kanaele, faktor, offset);
    if (*phase == AUFZ_PHASE_UNMOEGLICH) return 0;
    if (*phase != AUFZ_PHASE_FOLGEND && *phase != AUFZ_PHASE_ANFORDERND) {
        if (!*strom) return 0;
        // The flag is cleared whatever the result, so a failed close is reported once and not
        // repeated by the next step.
        const int r = iAufzeichnungStartStop(AUFZ_STROM_SCHLIESSEN);
        *strom = 0;
        return r != 0 ? 3 : 0;
    }
    int gelesen;
    if (!*strom) {
        const int r = iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN_2);
        *strom = 1;
        // In demo mode the opening step stores nothing; the first sample is generated by the next
        // call.
        if (GET_DEMO()) return 0;
        if (r != 0) return 3;
        gelesen = iLeseMesspunkt(*kanaele, faktor, offset, 1);
        if (gelesen == 1) *phase = AUFZ_PHASE_ANFORDERND;
    } else {
        gelesen = GET_DEMO() ? iDemoSignale()
                             : iLeseMesspunkt(*kanaele, faktor, offset, *phase == AUFZ_PHASE_ANFORDERND);
        if (gelesen == 4) *phase = AUFZ_PHASE_FOLGEND;
    }
    const int ergebnis = Ergebnis(gelesen, phase);
    if (ergebnis == 3) return 3;
    // The test uses the drawn count, not the collected one, so drawing can catch up first. It also
    // overrides a result of -1 or 1.
    if (iSigAufzGezeichnet >= iAufzKapazitaet()) {
        *phase = AUFZ_PHASE_BEENDET;
        return 2;
    }
    return ergebnis;
}

double dDemoSignal(int kanal, int n, int k) {
    // A capacity below 10 would make the period of signals 4 to 6 zero.
    const double d = std::max(k / 10, 1);
    const double kk = std::max(k, 1);
    switch (kanal) {
        case 0:
            return n % 280 < 180 ? -0.01 : 0.01;
        case 1:
            // Rises from 0 to 259 / 400 = 0.6475, then drops back to 0.
            return (n % 260) / 400.0;
        case 2:
            return std::sin(2.0 * kPi * n / kk);
        case 3:
            return std::sin(2.0 * kPi * n / d);
        case 4:
            return std::cos(2.0 * kPi * n / kk) * std::exp(-n / d);
        case 5:
            return std::cos(2.0 * kPi * n / d) * std::exp(-n / d);
        default:
            return 0.0;
    }
}

int iDemoSignale() {
    const int k = iAufzKapazitaet();
    const int n = iSigAufzAnzahl;
    // Tested before the buffer and status, so a full recording reports its end in any case.
    if (n >= k) return 2;
    if (iSigAufzStatus < 1 || !SigAufzPuffer || n < 0) return 0;
    int slot = 0;
    for (int c = 0; c < AUFZ_KANAELE; ++c)
        if (KanalAktiv[c])
            SigAufzPuffer[n * AUFZ_KANAELE + slot++] = dDiagrammEinheit(dDemoSignal(c, n, k), c);
    ++iSigAufzAnzahl;
    return 4;
}

void AufzeichnungSchrittZuruecksetzen() {
    iAufzPhase = 0;
    bAufzStromAktiv = 0;
    iAufzAktiveKanaele = 0;
    std::fill(std::begin(SlotFaktor), std::end(SlotFaktor), 0.0);
    std::fill(std::begin(SlotOffset), std::end(SlotOffset), 0.0);
}
