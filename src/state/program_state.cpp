/*
 * Holds the program's state in module variables, most of it as one signed byte per flag in a
 * single array indexed by an enumeration. Setters pass a value through a common check that refuses
 * anything but 0 or 1 unless a setter has its own range, and a refused value leaves the old one in
 * place. Some getters mask the stored flag by device family or fieldbus letter at the moment of
 * reading, so the stored byte survives while it is masked. The help-file paths are built from
 * these flags, the card type, the language and the project directory, so all of these must be set
 * before the paths are built.
 */
#include "state/program_state.h"

#include <atomic>
#include <cstring>

#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/hooks.h"
#include "state/parameters.h"
#include "state/text_buffer.h"

namespace {

// Every flag but the demo flag, one signed byte each.
enum Flag {
    kOnline,
    kDatenGeaendert,
    kDateiZugeordnet,
    kDialogeSchliessen,
    kDialogOffen,
    kInkonsistenzBestaetigt,
    kUebertragungAktiv,
    kUebertragung2,
    kTemperaturMenue,
    kFlag79,
    kUsb,
    kVl6Familie,
    kQmrGeraet,
    kFeatureSkalierung,
    kFeatureVerstaerker,
    kKennlinienkorrektur,
    kKlOptimierung,
    kFeatureIdentBit2,
    kStatusVerfuegbar,
    kFeatureBustyp,
    kRegler,
    kFeature40,
    kClearEeprom,
    kFeature42,
    kFeature43,
    kFeature44,
    kFeature45,
    kFeature46,
    kWirkungsgrad1,
    kWirkungsgrad2,
    kFeature49,
    kFeature50,
    kFeature51,
    kFeature52,
    kFeature53,
    kProfilgenerator,
    kParametersatz2,
    kSollwertvorgabe,
    kFeature57,
    kBusdiagnose,
    kFeature59,
    kFeature60,
    kAdcSkalierung,
    kSignalaufzeichnung,
    kTemperatur,
    kLvdt,
    // Stays last: its value is the number of flags and sizes gFlags, so a new flag goes above it.
    kAnzahlFlags
};

// Static storage starts every flag at 0. The bytes are not atomic, so a flag that a second thread
// reads needs its own variable, as gDemo has.
signed char gFlags[kAnzahlFlags];
// Read by the device-removal thread as well.
std::atomic<signed char> gDemo{0};
// The end's own: the end sets it and calls it off, a reset of the state leaves it.
signed char gProgrammEndet = 0;

int gProgrammstatus = 0;
char gProjektverzeichnis[VERZEICHNIS_PUFFER];
char gDatenverzeichnis[VERZEICHNIS_PUFFER];

// Only the low byte of a setter's argument counts, read as a signed character.
signed char LowByte(int value) {
    // Higher bits are dropped before any check: 256 becomes 0 and 257 becomes 1, and both are
    // stored, while 255 becomes -1 and is refused.
    return static_cast<signed char>(value);
}

// Stores 0 or 1; returns whether it stored.
bool Speichern(Flag flag, int value) {
    const signed char v = LowByte(value);
    // The result lets callers such as SET_VL6_FAMILIE skip their follow-up action when nothing was
    // stored.
    if (v != 0 && v != 1) return false;
    gFlags[flag] = v;
    return true;
}

int Lesen(Flag flag) {
    return gFlags[flag];
}

// Help-file names: [family row][card type][language]; row 0 family one, 1 family two,
// 2 family-one standalone. Row 1, card type 0 changes once the profile generator is seen.
constexpr int kNameLaenge = 16;
// Wrapping the array in a struct makes it assignable as a whole, which the reset uses to restore
// kHilfeStart in one step.
struct HilfeTabelle {
    char name[3][3][3][kNameLaenge];
};
constexpr HilfeTabelle kHilfeStart = {{{{"px80d.hlp", "px80e.hlp", "px80e.hlp"},
                                        {"px81d.hlp", "px81e.hlp", "px81e.hlp"},
                                        {"px81d.hlp", "px81e.hlp", "px81e.hlp"}},
                                       {{"vl6x0bad.chm", "vl6x0bae.chm", "vl6x0bae.chm"},
                                        {"vl633bad.chm", "vl633bae.chm", "vl633bae.chm"},
                                        {"vl636bad.chm", "vl636bae.chm", "vl636bae.chm"}},
                                       {{"px80ad.hlp", "px80ae.hlp", "px80ae.hlp"},
                                        {"px81ad.hlp", "px81ae.hlp", "px81ae.hlp"},
                                        {"px81ad.hlp", "px81ae.hlp", "px81ae.hlp"}}}};
constexpr const char* kProfilHilfe[3] = {"vl632bad.chm", "vl632bae.chm", "vl632bae.chm"};
constexpr const char* kSchrittHilfe[3] = {"StepByStepDt.chm", "StepByStepEn.chm", "StepByStepEn.chm"};

// The working copy. HILFEDATEIEN_SETZEN may overwrite names in it, and they stay overwritten until
// ZustandZuruecksetzen.
HilfeTabelle HilfeDateiTabelle = kHilfeStart;

// Program directory, "/" and a file name, bounded like the help store.
void PfadBauen(char* out, std::size_t size, const char* name) {
    TextKopierenBegrenzt(out, size, gProjektverzeichnis);
    const std::size_t n = std::strlen(out);
    // Needs room for the slash and a terminator; otherwise the result is the directory alone. With
    // a 6-character directory and 4113 bytes, the slash goes to index 6 over the old terminator
    // and the name gets the remaining 4106 bytes.
    if (n + 1 < size) {
        out[n] = '/';
        TextKopierenBegrenzt(out + n + 1, size - n - 1, name);
    }
}

}  // namespace

// Each use defines one external setter and getter pair, so the uses stand outside the unnamed
// namespace. A flag with a rule of its own is written out by hand below instead.
#define TERV_FLAG(NAME, FLAG)    \
    void SET_##NAME(int value) { \
        Speichern(FLAG, value);  \
    }                            \
    int GET_##NAME() {           \
        return Lesen(FLAG);      \
    }

TERV_FLAG(ONLINE, kOnline)
TERV_FLAG(DATEN_GEAENDERT, kDatenGeaendert)
TERV_FLAG(DATEI_ZUGEORDNET, kDateiZugeordnet)
TERV_FLAG(DIALOG_OFFEN, kDialogOffen)
TERV_FLAG(INKONSISTENZ_BESTAETIGT, kInkonsistenzBestaetigt)
TERV_FLAG(UEBERTRAGUNG_AKTIV, kUebertragungAktiv)
TERV_FLAG(UEBERTRAGUNG_2, kUebertragung2)
TERV_FLAG(TEMPERATUR_MENUE, kTemperaturMenue)
TERV_FLAG(FLAG_79, kFlag79)
TERV_FLAG(USB, kUsb)
TERV_FLAG(KENNLINIENKORREKTUR, kKennlinienkorrektur)
TERV_FLAG(KL_OPTIMIERUNG, kKlOptimierung)
TERV_FLAG(FEATURE_IDENT_BIT2, kFeatureIdentBit2)
TERV_FLAG(FEATURE_BUSTYP, kFeatureBustyp)
TERV_FLAG(CLEAR_EEPROM, kClearEeprom)
TERV_FLAG(FEATURE_43, kFeature43)
TERV_FLAG(FEATURE_44, kFeature44)
TERV_FLAG(FEATURE_45, kFeature45)
TERV_FLAG(WIRKUNGSGRAD_1, kWirkungsgrad1)
TERV_FLAG(WIRKUNGSGRAD_2, kWirkungsgrad2)
TERV_FLAG(FEATURE_49, kFeature49)
TERV_FLAG(FEATURE_50, kFeature50)
TERV_FLAG(FEATURE_51, kFeature51)
TERV_FLAG(FEATURE_52, kFeature52)
TERV_FLAG(FEATURE_53, kFeature53)
TERV_FLAG(PROFILGENERATOR, kProfilgenerator)
TERV_FLAG(PARAMETERSATZ_2, kParametersatz2)
TERV_FLAG(SOLLWERTVORGABE, kSollwertvorgabe)
TERV_FLAG(FEATURE_57, kFeature57)
TERV_FLAG(BUSDIAGNOSE, kBusdiagnose)
TERV_FLAG(FEATURE_59, kFeature59)
TERV_FLAG(FEATURE_60, kFeature60)
TERV_FLAG(ADC_SKALIERUNG, kAdcSkalierung)
TERV_FLAG(SIGNALAUFZEICHNUNG, kSignalaufzeichnung)
TERV_FLAG(TEMPERATUR, kTemperatur)
TERV_FLAG(LVDT, kLvdt)

#undef TERV_FLAG

void SET_DIALOGE_SCHLIESSEN(int value) {
    Speichern(kDialogeSchliessen, value);
}
// While the program ends at the window system's request every dialog closes, whatever one that
// closed before reset.
int GET_DIALOGE_SCHLIESSEN() {
    // The conditional covers the whole "or" expression, so the result is exactly 0 or 1.
    return Lesen(kDialogeSchliessen) != 0 || GET_PROGRAMM_ENDET() ? 1 : 0;
}

void SET_PROGRAMM_ENDET(int value) {
    const signed char v = LowByte(value);
    if (v == 0 || v == 1) gProgrammEndet = v;
}
int GET_PROGRAMM_ENDET() {
    return gProgrammEndet;
}

void SET_DEMO(int value) {
    const signed char v = LowByte(value);
    // The check comes before the store, so the other thread sees 0 or 1 and no intermediate value.
    if (v == 0 || v == 1) gDemo.store(v);
}
int GET_DEMO() {
    return gDemo.load();
}

void SET_VL6_FAMILIE(int value) {
    if (!Speichern(kVl6Familie, value)) return;
    // Runs after the flag is stored, so a callback that asks for the family gets the new one. It
    // runs on every accepted call, even when the value did not change, and is skipped while no
    // callback is set.
    if (pfPanelCallback) pfPanelCallback(0, -1, nullptr, 0, 0);
}
int GET_VL6_FAMILIE() {
    return Lesen(kVl6Familie);
}

void SET_QMR_GERAET(int value) {
    Speichern(kQmrGeraet, value);
}
int GET_QMR_GERAET() {
    // The family is asked at each reading, so the order in which the two flags are set does not
    // matter.
    return GET_VL6_FAMILIE() ? 0 : Lesen(kQmrGeraet);
}

int iFeatureSkalierungSpeichern(int value) {
    return Speichern(kFeatureSkalierung, value) ? 1 : 0;
}
int GET_FEATURE_SKALIERUNG() {
    return Lesen(kFeatureSkalierung);
}

void SET_FEATURE_VERSTAERKER(int value) {
    Speichern(kFeatureVerstaerker, value);
}

void SET_STATUS_VERFUEGBAR(int value) {
    if (!Speichern(kStatusVerfuegbar, value)) return;
    // Derived from the flag just stored, so flag and status byte change together; a refused value
    // has returned before either is touched.
    SET_STATUSBYTE(1, Lesen(kStatusVerfuegbar) ? 0x00 : 0x07);
}
int GET_STATUS_VERFUEGBAR() {
    return Lesen(kStatusVerfuegbar);
}

void SET_REGLER(int value) {
    const signed char v = LowByte(value);
    // Written directly because Speichern would refuse 2, which has to fold into 1 here.
    if (v >= 0 && v <= 2) gFlags[kRegler] = v == 0 ? 0 : 1;
}
int GET_REGLER() {
    return Lesen(kRegler);
}

void SET_FEATURE_40(int value) {
    Speichern(kFeature40, value);
}
int GET_FEATURE_40() {
    // A later change of the fieldbus letter takes effect without setting the flag again.
    return GET_BUSTYP() == 'A' ? 0 : Lesen(kFeature40);
}

void SET_FEATURE_42(int value) {
    Speichern(kFeature42, value);
}
int GET_FEATURE_42() {
    return GET_VL6_FAMILIE() ? 0 : Lesen(kFeature42);
}

void SET_FEATURE_46(int value) {
    const signed char v = LowByte(value);
    // Bypasses Speichern, which would refuse 2; this is the one flag byte that can hold a value
    // above 1.
    if (v >= 0 && v <= 2) gFlags[kFeature46] = v;
}
int GET_FEATURE_46() {
    return Lesen(kFeature46);
}

void SET_PROGRAMMSTATUS(int status) {
    gProgrammstatus = status;
}
int GET_PROGRAMMSTATUS() {
    return gProgrammstatus;
}

void SET_PROJEKTVERZEICHNIS(const char* path) {
    TextKopierenBegrenzt(gProjektverzeichnis, sizeof gProjektverzeichnis, path);
}
void SET_DATENVERZEICHNIS(const char* path) {
    TextKopierenBegrenzt(gDatenverzeichnis, sizeof gDatenverzeichnis, path);
}
const char* GET_PROJEKTVERZEICHNIS() {
    return gProjektverzeichnis;
}
const char* GET_DATENVERZEICHNIS() {
    return gDatenverzeichnis;
}

int GET_ANZAHL_AUFZEICHNUNGSKANAELE() {
    return iGetParamInt(540, 0);
}

void HILFEDATEIEN_SETZEN() {
    // Family two is tested first and takes row 1; row 2 is reached only in family one with the QMR
    // flag set.
    const int zeile = GET_VL6_FAMILIE() ? 1 : GET_QMR_GERAET() == 1 ? 2 : 0;
    // Replaces the three language names of row 1, card type 0, before the lookup below. With the
    // flag set, family two, card type 0 and language 0 give vl632bad.chm. Clearing the flag later
    // does not bring the old names back.
    if (GET_PROFILGENERATOR())
        for (int s = 0; s < 3; ++s)
            TextKopierenBegrenzt(HilfeDateiTabelle.name[1][0][s], kNameLaenge, kProfilHilfe[s]);
    // Card type and language come from the ident and the data set: outside 0-2 they use entry 0.
    int typ = GET_KARTENTYP();
    if (typ < 0 || typ > 2) typ = 0;
    int sprache = GET_SPRACHE();
    sprache = iSprachZeile(sprache);

    // Static, so the pointers handed over stay valid after the return, until the next call
    // rewrites the text. The size just fits the longest case: 4095 directory characters, the
    // slash, the 16 characters of a step-by-step name and the terminator make 4113.
    static char hilfe[VERZEICHNIS_PUFFER + kNameLaenge + 1];
    static char schritt[VERZEICHNIS_PUFFER + kNameLaenge + 1];
    PfadBauen(hilfe, sizeof hilfe, HilfeDateiTabelle.name[zeile][typ][sprache]);
    PfadBauen(schritt, sizeof schritt, kSchrittHilfe[sprache]);
    pfHilfeDateienSetzen(hilfe, schritt);
}

void ZustandZuruecksetzen() {
    // Clears the bytes without going through the setters, so no panel callback runs for the family
    // flag. gProgrammEndet lies outside the array and keeps its value.
    std::memset(gFlags, 0, sizeof gFlags);
    gDemo.store(0);
    gProgrammstatus = 0;
    gProjektverzeichnis[0] = '\0';
    gDatenverzeichnis[0] = '\0';
    // Undoes the names that the profile generator put into the table.
    HilfeDateiTabelle = kHilfeStart;
    pfHilfeDateienSetzen("", "");
    GeraetZustandZuruecksetzen();
    ParameterSpeicherLeeren();
}
