/*
 * Keeps the shared buffer of recorded samples and converts it between physical values and chart
 * units. A sample is a row of AUFZ_KANAELE reals whose columns are slots, filled by the enabled
 * channels in ascending order, while scale and offset parameters are indexed by channel. Code
 * crossing between the two must therefore map slot to channel first. Loops over samples are
 * bounded by the capacity parameter, whatever the counters say. Clearing empties the recording but
 * keeps the buffer, whereas the full reset also releases it and restores the names.
 */
#include "operation/recording_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "state/parameters.h"
#include "state/program_state.h"
#include "state/signals.h"
#include "ui/utilities.h"

int iSigAufzAnzahl = 0;
int iSigAufzGezeichnet = 0;
int KanalAktiv[AUFZ_KANAELE] = {};
char AufzeichnungsDatum[AUFZ_DATUM_GROESSE] = "";
char AufzeichnungsStartzeit[AUFZ_DATUM_GROESSE] = "";
SignalEintrag SignalTabelle[SIGNAL_TABELLE_GROESSE] = {};

namespace {

constexpr const char* kFrei = "                ";  // a slot the recording window fills

// A name's position in its row is its selection entry, counted from 0: "Regeldiff" is entry 8 in
// the first row. Inserting or removing a name shifts those behind it, so the three rows must
// change together.
constexpr const char* kNamen[3][SIGNAL_NAMEN_SLOTS] = {
    {"AnaEin Soll", "BusSollwert", "Sollwert",    "AnaEin Soll2",  "BusSollwert 2", "Sollwert 2",
     kFrei,         kFrei,         "Regeldiff",   "Soll Magnet A", "Soll Magnet B", "Magnet A",
     "Magnet B",    "Speisesp.",   "Digital Ein", "Digital Aus",   "Ziel",          "Schlepp",
     "MagAus",      "Temperatur",  "LVDT Soll",   "LVDT Ist",      kFrei,           kFrei,
     kFrei,         kFrei,         kFrei,         kFrei,           kFrei,           kFrei,
     kFrei,         kFrei,         kFrei,         kFrei,           kFrei,           kFrei,
     kFrei,         kFrei,         kFrei},
    {"AnaInp command",
     "BusCommand",
     "Command",
     "AnaInp command 2",
     "BusCommand 2",
     "Command 2",
     kFrei,
     kFrei,
     "Control Dev.",
     "Command sol A",
     "Command sol B",
     "Solenoid A",
     "Solenoid B",
     "SupplyVolt.",
     "Digital Inp",
     "Digital Out",
     "Target",
     "TrailingErr",
     "SolOff",
     "Temperature",
     "LVDT command",
     "LVDT feedback",
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei},
    {"EntrAna cons",
     "ConsBus",
     "Consigne",
     "EntrAna cons 2",
     "ConsBus 2",
     "Consigne 2",
     kFrei,
     kFrei,
     "DiffRégul",
     "Cons. bobine A",
     "Cons. bobine B",
     "Bobine A",
     "Bobine B",
     "Alimentation",
     "Entrée Dig",
     "Sortie Dig",
     "But",
     "TraînageErr",
     "HorsBobine",
     "Température",
     "LVDT consige",
     "LVDT réelle",
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei,
     kFrei},
};

// The result starts at 0, so a parameter call that writes nothing yields 0.
double Real(int nr, int index) {
    double wert = 0.0;
    iGetParamWert(nr, index, nullptr, nullptr, &wert);
    return wert;
}

// The samples that exist in the buffer, bounded by the capacity.
int Bis(int anzahl) {
    // A counter of 300 with a capacity of 250 gives 250, and a negative counter gives 0, so
    // callers can use the result directly as a loop end.
    return std::clamp(anzahl, 0, iAufzKapazitaet());
}

// The channel of slot `slot`: the slot-th enabled channel, -1 when there is none.
int KanalVonSlot(int slot) {
    for (int c = 0; c < AUFZ_KANAELE; ++c)
        if (KanalAktiv[c] && slot-- == 0) return c;
    return -1;
}

// The next coarser step of x: 3.7 gives 4, 0.0456 gives 0.05, 10 gives 11; below 1e-15 gives 0.
double NaechsterSchritt(double x) {
    double potenz = 0.0;
    const double gekuerzt = dNormieren(x, &potenz);
    return gekuerzt + potenz;
}

void NamenFuellen() {
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < SIGNAL_NAMEN_SLOTS; ++k)
            std::snprintf(SignalNamen[s][k], SIGNAL_NAME_GROESSE, "%s", kNamen[s][k]);
}

// The names are in place before any code runs.
struct NamenStart {
    // SignalNamen is defined further down but has static storage, zeroed before this constructor
    // runs, so its definition does not wipe the names again.
    NamenStart() { NamenFuellen(); }
} g_namenStart;

}  // namespace

char SignalNamen[3][SIGNAL_NAMEN_SLOTS][SIGNAL_NAME_GROESSE];

const int KanalFarben[AUFZ_KANAELE][3] = {{0, 51, 204},  {255, 0, 0},    {0, 153, 0},
                                          {153, 0, 204}, {255, 51, 255}, {255, 153, 0}};

void vAufzeichnungSeamsSetzen() {
    pfClearAufzeichnung = vAufzeichnungLeeren;
}

int iAufzKapazitaet() {
    return std::clamp(iGetParamInt(539, 0), 0, AUFZ_MAX_MESSPUNKTE);
}

double dAufzKanalSkala(int kanal) {
    const double skala = Real(304, kanal);
    return skala != 0.0 ? skala : dKanalSkalaSchritt(kanal);
}

double dDiagrammEinheit(double physisch, int kanal) {
    // The factor 2/6 puts three scale divisions on each side of zero. With scale 5 and offset 5, a
    // value of 10 gives 15 * 2 / 30 = 1, the chart's edge.
    return (physisch + Real(305, kanal)) * 2.0 / (6.0 * dAufzKanalSkala(kanal));
}

int iSignalSuchen(const SignalEintrag* tabelle, int listenPosition, int zusatzCode) {
    if (!tabelle) return -1;
    for (int i = 0; i < SIGNAL_TABELLE_GROESSE; ++i)
        if (tabelle[i].listenPosition == listenPosition && tabelle[i].zusatzCode == zusatzCode) return i;
    return -1;
}

void vAufzeichnungLeeren() {
    // The status must be tested before anything is touched: below 2 there are no samples, and the
    // states 0, -1 and 1 have to survive a clearing request.
    if (iSigAufzStatus < 2) return;
    if (SigAufzPuffer) std::fill_n(SigAufzPuffer, AUFZ_KANAELE * iAufzKapazitaet(), 0.0);
    iSigAufzGezeichnet = 0;
    iSigAufzAnzahl = 0;
    iSigAufzStatus = GET_ONLINE() || GET_DEMO() ? 1 : -1;
    AufzeichnungsStartzeit[0] = '\0';
    AufzeichnungsDatum[0] = '\0';
}

int iUmskalieren(const double* altFaktor, const double* altOffset, const double* neuFaktor,
                 const double* neuOffset, int slots) {
    if (!SigAufzPuffer || !altFaktor || !altOffset || !neuFaktor || !neuOffset) return 0;
    const int n = Bis(iSigAufzAnzahl);
    int geaendert = 0;
    for (int j = 0; j < std::min(slots, AUFZ_KANAELE); ++j) {
        // The comparison is exact, so a slot with unchanged settings is skipped and its samples
        // pick up no rounding error.
        if (altFaktor[j] == neuFaktor[j] && altOffset[j] == neuOffset[j]) continue;
        // A slot without a factor holds no scaled values to convert back: it keeps them.
        if (altFaktor[j] == 0.0) continue;
        const double verhaeltnis = neuFaktor[j] / altFaktor[j];
        for (int k = 0; k < n; ++k) {
            double& x = SigAufzPuffer[k * AUFZ_KANAELE + j];
            // The offsets here are in chart units and applied after the factor. Going from factor
            // 2, offset 0.5 to factor 1, offset 0 turns 1.5 into (1.5 - 0.5) * 0.5 + 0 = 0.5.
            x = (x - altOffset[j]) * verhaeltnis + neuOffset[j];
        }
        geaendert = 1;
    }
    return geaendert;
}

// Changes only the parameters; the stored samples keep their old units until they are converted,
// for which iUmskalieren takes the old and new factors and offsets.
void vAutoSkalierung(const int* auswahl, int slots) {
    if (!SigAufzPuffer || !auswahl) return;
    // At least one sample is read, so with nothing drawn the range is zero and the scale stays.
    const int n = std::max(1, Bis(iSigAufzGezeichnet));
    for (int a = 0; a < std::min(slots, AUFZ_KANAELE); ++a) {
        const int c = KanalVonSlot(a);
        if (c < 0 || !auswahl[c]) continue;
        double minimum = SigAufzPuffer[a];
        double maximum = minimum;
        for (int k = 1; k < n; ++k) {
            const double x = SigAufzPuffer[k * AUFZ_KANAELE + a];
            minimum = std::min(minimum, x);
            maximum = std::max(maximum, x);
        }
        // The old scale is read before parameter 304 is overwritten, since the samples are still
        // in its units and the offset below needs it too.
        const double s0 = Real(304, c);
        if (maximum - minimum > 0.001) {
            const double schritt = dKanalSkalaSchritt(c);
            // The chart is 2 units high, so half the range times the old scale just fills it.
            // Samples from -0.1 to 0.6 at scale 10 give 3.5, rounded up to 4.
            const double skala = NaechsterSchritt((maximum - minimum) / 2.0 * s0);
            iSetParamWert(304, c, nullptr, 0, std::clamp(skala, schritt, 65535.0 * schritt));
        }
        const double grenze = 32767.0 * dKanalOffsetSchritt(c);
        // The middle of the range, (maximum + minimum) / 2, is 3 * s0 times that in physical
        // units, hence the 1.5. For -0.1 to 0.6 at scale 10 the offset drops by 7.5, which puts
        // the middle on the zero line.
        const double offset = Real(305, c) - 1.5 * (maximum + minimum) * s0;
        iSetParamWert(305, c, nullptr, 0, std::clamp(offset, -grenze, grenze));
    }
}

void AufzeichnungZuruecksetzen() {
    if (SigAufzPuffer && iSigAufzStatus == 0) iSigAufzStatus = 2;  // freed whatever the state
    // The release comes before the status is set to 0, because the line above has just raised the
    // status for it.
    vSigAufzPufferFreigeben();
    iSigAufzAnzahl = iSigAufzGezeichnet = iSigAufzStatus = 0;
    std::fill(std::begin(KanalAktiv), std::end(KanalAktiv), 0);
    AufzeichnungsDatum[0] = AufzeichnungsStartzeit[0] = '\0';
    std::fill(std::begin(SignalTabelle), std::end(SignalTabelle), SignalEintrag{});
    NamenFuellen();
}
