/*
 * Keeps the ident text of the connected device and answers questions about it: bus letter, card
 * type, number of magnets and whether an input fits a signal type. Ident characters are read at
 * the time of the call, so storing a new ident needs no refresh step here. Beside it lie the
 * status and control bytes and the assignment tables. A status answer arrives through
 * SET_STATUSBYTE; writes of the program that the card took afterwards are remembered apart and
 * laid over the stored byte by GET_STATUSBYTE_GEZEIGT until the next answer. The remaining getters
 * read parameter values and partly turn them into modes through small tables.
 */
#include "state/device_ident.h"

#include <cstdio>
#include <cstring>

#include "state/parameters.h"
#include "state/program_state.h"
#include "state/shown_state.h"
#include "state/text_buffer.h"

// Room for 16 characters of up to three bytes each and the terminator.
char Geraetekennung[3 * KENNUNG_ZEICHEN + 1];

namespace {

constexpr int kZuordnungen = 8;

// Signed storage makes GET_STATUSBYTE return -128 for a stored 80h; whoever needs 0-255 masks with
// FFh, as GET_STATUSBYTE_GEZEIGT does.
signed char StatusBytes[2];
signed char SteuerBytes[2];
// Control byte 1 as the card last took it from a write of the program since its last status answer;
// -1 none since then.
int SteuerbyteGenommen = -1;
// Manual operation as the card last took it from the program since its last status answer: -1 none
// since then, 0 off, 1 on.
int HandbetriebGenommen = -1;
// The card did not answer since its last status answer: its state is unknown.
bool ZustandUnbekannt = false;

// Indexed [type][input], the reverse of ZuordnungHardware below, which is [input][type]. The extra
// column holds the terminator.
char ZuordnungErlaubt[kZuordnungen][kZuordnungen + 1] = {"00000000", "00000000", "00000000", "00000000",
                                                         "00000000", "00000000", "00000000", "00000000"};
// Character t of row i: the hardware type that signal type t needs on input position i.
constexpr char ZuordnungHardware[kZuordnungen][kZuordnungen + 1] = {
    "00112223", "00112223", "00112223", "00112223", "00112223", "00112223", "00112223", "00112223"};
int ZuordnungWerte[kZuordnungen];

char gKennungAbgebildet[sizeof Geraetekennung];

constexpr const char* kFamilienNamen[] = {"QMR", "VL6", "QMR Standalone"};
constexpr const char* kKartentypNamen[3][3] = {
    {"Verstärker", "Amplifier", "Amplificateur"},
    {"Basic Regler", "Basic Controller", "Basic Régulateur"},
    {"Enhanced Regler", "Enhanced Controller", "Enhanced Régulateur"}};

// Entry 0 (131) is reached through GET_ANALOGAUSGANG_PARAM but refused by GET_SIGNALTYP. Entries 3
// to 5 are the same parameters as entries 0 to 2 of kDruckSignaltypParameter.
constexpr int kSignaltypParameter[] = {131, 135, 139, 10131, 10139, 10146};
constexpr int kDruckSignaltypParameter[] = {10131, 10139, 10146};

// Value counts of 151 (row pair 0) and 171 (row pair 1) on family one and two, by card type.
constexpr int kTabellenwerte[2][2][3] = {{{1, 1, 1}, {2, 2, 8}}, {{1, 1, 1}, {2, 2, 4}}};

// Indexed by controller modes 0 to 15; negative modes are handled in the getters. Mode 7 gives 1
// here and 2 in kSollwertart, mode 9 gives 1 and 0.
constexpr int kReglerart[16] = {0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0};
constexpr int kSollwertart[16] = {0, 0, 0, 1, 1, 0, 0, 2, 0, 0, 1, 1, 1, 1, 1, 0};

// Character k of the ident, 0 past its end.
int Zeichen(int k) {
    if (k < 0 || k >= KENNUNG_ZEICHEN) return 0;
    // Without this check, positions past the end of a short ident would yield the storage's
    // leftover bytes instead of a plain 0.
    if (std::strlen(Geraetekennung) <= static_cast<std::size_t>(k)) return 0;
    return static_cast<signed char>(Geraetekennung[k]);
}

// A card type that indexes a table: values outside 0-2 use entry 0.
int KartentypIndex() {
    // A card character "7" makes GET_KARTENTYP return 7, which would read past the three columns
    // of kTabellenwerte.
    const int typ = GET_KARTENTYP();
    return typ >= 0 && typ <= 2 ? typ : 0;
}

}  // namespace

void SET_GERAETEKENNUNG(const char* ident) {
    TextKopierenBegrenzt(Geraetekennung, sizeof Geraetekennung, ident, KENNUNG_ZEICHEN);
    // Counts even when the same text is stored again, so a changed count does not prove a changed
    // ident.
    vKennungGespeichertZaehlen();
}

namespace {
unsigned gKennungGespeichert = 0;
}

unsigned iKennungGespeichert() {
    return gKennungGespeichert;
}

void vKennungGespeichertZaehlen() {
    ++gKennungGespeichert;
}

const char* GET_GERAETEKENNUNG(int mapped) {
    if (!mapped) return Geraetekennung;
    // Works on a copy so that the stored ident keeps its letters; an ident beginning "UMI0" reads
    // "0010" in the copy.
    std::memcpy(gKennungAbgebildet, Geraetekennung, sizeof Geraetekennung);
    for (int k = 0; k < 4 && gKennungAbgebildet[k] != '\0'; ++k) {
        char& c = gKennungAbgebildet[k];
        if (c == 'M' || c == 'U')
            c = '0';
        else if (c == 'I')
            c = '1';
    }
    return gKennungAbgebildet;
}

int GET_BUSTYP() {
    return Zeichen(9);
}

int GET_KARTENTYP() {
    // A missing character is 0, so an ident too short gives 0 - 48 = -48 and thus card type 0.
    // There is no upper limit: the letter "A" gives 17.
    const int typ = Zeichen(10) - '0';
    return typ < 0 ? 0 : typ;
}

int GET_ANZAHL_MAGNETE() {
    const int anzahl = Zeichen(11) - '0';
    return anzahl < 0 ? 1 : anzahl;
}

void KARTENTYP_TEXT(char* out) {
    if (out) std::snprintf(out, 3, "%d", GET_KARTENTYP());
}

const char* GET_KENNUNG_MASKE() {
    return GET_VL6_FAMILIE() ? "111" : "110";
}

int KENNUNG_HAT_M() {
    const int n = GET_ANZAHL_EINGAENGE(-1);
    for (int k = 0; k < n; ++k)
        if (Zeichen(k) == 'M') return 1;
    return 0;
}

const char* GET_FAMILIENNAME(int family, int standalone) {
    if (family < 0 || family > 2) return "No Device";
    if (family == 0 && standalone && GET_QMR_GERAET() == 1) return kFamilienNamen[2];
    return kFamilienNamen[family];
}

const char* GET_KARTENTYPNAME(int type) {
    if (type < 0 || type > 2) type = 0;
    int sprache = GET_SPRACHE();
    sprache = iSprachZeile(sprache);
    return kKartentypNamen[type][sprache];
}

int GET_GRUPPENANZAHL() {
    return 15;
}

int GET_TABELLENWERT(int row) {
    // Has to come before the table, because the profile generator fixes the count at 8 whatever
    // the family and card type.
    if (row == 0 && GET_PROFILGENERATOR()) return 8;
    return kTabellenwerte[row == 0 ? 0 : 1][GET_VL6_FAMILIE() ? 1 : 0][KartentypIndex()];
}

void SET_STATUSBYTE(int n, int value) {
    if (n == 1 || n == 2) StatusBytes[n - 1] = static_cast<signed char>(value);
    // Byte 1 is the card's own word on its state, so it replaces what was assumed from the
    // program's writes. Storing byte 2 leaves those assumptions standing.
    if (n == 1) {
        SteuerbyteGenommen = -1;
        HandbetriebGenommen = -1;
        ZustandUnbekannt = false;
    }
}

void vSteuerbyteGenommen(int byte1) {
    // The mask keeps the value in 0-255, so a taken byte can never be mistaken for -1, the mark
    // for none.
    SteuerbyteGenommen = byte1 & 0xFF;
}

void vHandbetriebGenommen(int an) {
    HandbetriebGenommen = an ? 1 : 0;
}

void vKartenzustandUnbekannt() {
    ZustandUnbekannt = true;
}

int iKartenzustandUnbekannt() {
    return ZustandUnbekannt ? 1 : 0;
}

int GET_STATUSBYTE_GEZEIGT() {
    // Changes a local copy, leaving the stored byte as the card sent it. Example: stored 20h with
    // control byte 03h taken becomes 40h, then 46h; stored 46h with 00h taken becomes 06h, then
    // 02h.
    int s = StatusBytes[0] & 0xFF;
    if (SteuerbyteGenommen >= 0) {
        // Local Control taken: the card's control source is the tool (40h alone); given back: a
        // source that was the tool is no longer.
        if (SteuerbyteGenommen & 0x01)
            s = (s | 0x40) & ~0x20;
        else if ((s & 0x60) == 0x40)
            s &= ~0x40;
        // The enable taken: active (02h and 04h); given back: an active card is disabled.
        if (SteuerbyteGenommen & 0x02)
            s |= 0x06;
        else if ((s & 0x06) == 0x06)
            s &= ~0x04;
    }
    // Manual operation on a family-two enhanced controller is its manual mode (80h); elsewhere bit
    // 80h says something else, which manual operation does not change.
    if (HandbetriebGenommen >= 0 && GET_VL6_FAMILIE() == 1 && GET_KARTENTYP() == 2)
        s = HandbetriebGenommen ? (s | 0x80) : (s & ~0x80);
    return s;
}

void SET_STEUERBYTE(int n, int value) {
    if (n == 1 || n == 2) SteuerBytes[n - 1] = static_cast<signed char>(value);
}

int GET_STATUSBYTE(int n) {
    return n == 1 || n == 2 ? StatusBytes[n - 1] : 0;
}
int GET_STEUERBYTE(int n) {
    return n == 1 || n == 2 ? SteuerBytes[n - 1] : 0;
}
int GET_LOCAL_CONTROL() {
    return SteuerBytes[0] & 0x01;
}
int GET_FREIGABE() {
    return SteuerBytes[0] & 0x02;
}

int GET_ANZAHL_EINGAENGE(int kind) {
    // With this feature the counts are fixed; otherwise they follow the family and the controller.
    // Any kind outside 0-2, such as the -1 used in this file, takes the default count that bounds
    // the input indexes.
    if (GET_FEATURE_45()) {
        switch (kind) {
            case 0:
                return 6;
            case 1:
                return 8;
            case 2:
                return 0;
            default:
                return 8;
        }
    }
    switch (kind) {
        case 0:
            return 2;
        case 1:
            return GET_VL6_FAMILIE() ? 2 : 1;
        case 2:
            return GET_VL6_FAMILIE() ? 0 : 2;
        default:
            return GET_REGLER() ? 3 : 2;
    }
}

int GET_ANZAHL_ZUORDNUNGEN() {
    return GET_FEATURE_45() ? 8 : 4;
}

int SET_ZUORDNUNG(int type, int input, int mark) {
    // Checks against the counts in force now, while GET_ZUORDNUNG_ZEICHEN reads the whole 8 x 8
    // table. Marks outside the current counts are therefore still readable.
    if (input < 0 || input >= GET_ANZAHL_EINGAENGE(-1) || type < 0 || type >= GET_ANZAHL_ZUORDNUNGEN())
        return 1;
    ZuordnungErlaubt[type][input] = static_cast<char>(mark);
    return 0;
}

int GET_ZUORDNUNG_ZEICHEN(int type, int input) {
    if (type < 0 || type >= kZuordnungen || input < 0 || input >= kZuordnungen) return 0;
    // The result is a character code: an untouched cell gives 48 (the character "0"), which
    // differs from the 0 for a bad index.
    return static_cast<signed char>(ZuordnungErlaubt[type][input]);
}

int ZUORDNUNG_PRUEFEN(int input, int type, int position) {
    if (input < 0 || input >= kZuordnungen || type < 0 || type >= kZuordnungen) return 0;
    const char braucht = ZuordnungHardware[input][type];
    const int c = Zeichen(position);
    // Digits must equal the needed type, while "I" stands for type 1 and "M" or "U" for type 0.
    // Signal type 2 needs "1" and so fits "1" or "I"; type 7 needs "3", which no accepted
    // character supplies.
    if (c == '0' || c == '1' || c == '2') return c == braucht;
    if (c == 'I') return braucht == '1';
    if (c == 'M' || c == 'U') return braucht == '0';
    return 0;
}

int SET_ZUORDNUNG_WERT(int type, int input) {
    // A type equal to the number of signal types is accepted as the caller's "none" choice; it
    // reads the next character of the row, or the row's terminator (hardware type 0) after the last.
    if (input < 0 || input >= GET_ANZAHL_EINGAENGE(-1) || type < 0 || type > GET_ANZAHL_ZUORDNUNGEN())
        return 1;
    // With four signal types, type 4 reads "2" and stores 2; with eight, type 8 reads the
    // terminator and stores 0.
    const char c = ZuordnungHardware[input][type];
    ZuordnungWerte[input] = c == '\0' ? 0 : c - '0';
    return 0;
}

int GET_ZUORDNUNG_WERT(int input) {
    // This mode overrides the stored classes without changing them, so they apply again once the
    // mode ends.
    if (GET_MODUS_MINUS3()) return input == 2 ? 1 : 0;
    if (input < 0 || input >= kZuordnungen) return 0;
    return ZuordnungWerte[input];
}

void vZuordnungWerteLesen(int (&werte)[ZUORDNUNG_SLOTS]) {
    // Ties the header's constant to the table size; the copies below use the size of
    // ZuordnungWerte and would overrun the caller's array if the two differed.
    static_assert(ZUORDNUNG_SLOTS == kZuordnungen);
    std::memcpy(werte, ZuordnungWerte, sizeof ZuordnungWerte);
}

void vZuordnungWerteSetzen(const int (&werte)[ZUORDNUNG_SLOTS]) {
    std::memcpy(ZuordnungWerte, werte, sizeof ZuordnungWerte);
}

int GET_EINGANG_AKTIV(int i) {
    if (i < 0 || i > 2) return 0;
    const int v = iGetParamInt(kDruckSignaltypParameter[i], 0);
    return v == 2 || v == 3 ? 1 : 0;
}

int GET_SIGNALTYP(int i) {
    if (i < 1 || i > 5) return 0;
    const int v = iGetParamInt(kSignaltypParameter[i], 0);
    // Reduces the raw value to a class: 3 gives 1, 5 gives 2, and values outside 2-6 give 0, as
    // does an index outside 1-5.
    if (v == 2 || v == 3) return 1;
    if (v >= 4 && v <= 6) return 2;
    return 0;
}

int GET_ANALOGAUSGANG_PARAM(int i) {
    // Unlike GET_SIGNALTYP, a bad index falls back to parameter 131, and the raw value is returned
    // instead of a class.
    if (i < 0 || i > 5) i = 0;
    return iGetParamInt(kSignaltypParameter[i], 0);
}

int GET_BETRIEBSART() {
    return iGetParamInt(41, 0);
}
int GET_COMPORT() {
    return iGetParamInt(53, 0);
}
int GET_SPRACHE() {
    return iGetParamInt(61, 0);
}
int iSprachZeile(int sprache) {
    return sprache >= 0 && sprache <= 2 ? sprache : 0;
}
int Sprache() {
    return iSprachZeile(GET_SPRACHE());
}
int GET_PARAMETER_121() {
    return iGetParamInt(121, 0);
}
int GET_MAGNET() {
    return iGetParamInt(221, 0);
}
int GET_PARAMETER_252() {
    return iGetParamInt(252, 0);
}
int GET_BUSADRESSE(int idx) {
    return iGetParamInt(583, idx);
}

int GET_SIGNALPARAMETER(int kind) {
    switch (kind) {
        case 1:
            return iGetParamInt(124, 0);
        case 2:
            return iGetParamInt(126, 0);
        case 3:
            return iGetParamInt(10153, 0);
        default:
            return iGetParamInt(122, 0);
    }
}

void SET_BUSADRESSE(int value, int idx) {
    iSetParamWert(583, idx, nullptr, value, 0.0);
}
void SET_BUSBAUDRATE(int value, int idx) {
    iSetParamWert(584, idx, nullptr, value, 0.0);
}

int GET_REGLERART() {
    if (!GET_REGLER()) return 0;
    const int modus = GET_BETRIEBSART();
    // Negative modes must be sorted out before the table is indexed. Modes -10 and -9 count here
    // but give 0 in GET_SOLLWERTART.
    if (modus < 0) return modus == -10 || modus == -9 || modus == -5 || modus == -4 || modus == -3 ? 1 : 0;
    return modus < 16 ? kReglerart[modus] : 0;
}

int GET_SOLLWERTART() {
    const int modus = GET_BETRIEBSART();
    if (modus < 0) return modus == -5 || modus == -4 || modus == -3 ? 1 : 0;
    return modus < 16 ? kSollwertart[modus] : 0;
}

bool IstModus910(int modus) {
    return modus == -9 || modus == -10;
}
bool Modus910() {
    return IstModus910(GET_BETRIEBSART());
}
int GET_MODUS_MINUS3() {
    // Mode -3 alone is not enough: without GET_WIRKUNGSGRAD_1 the answer is 0 and the stored
    // assignments stay in force.
    return GET_WIRKUNGSGRAD_1() && GET_BETRIEBSART() == -3 ? 1 : 0;
}
int GET_MODUS_MINUS4() {
    return GET_WIRKUNGSGRAD_2() && GET_BETRIEBSART() == -4 ? 1 : 0;
}

int GET_SKALIERUNG_NEUTRAL() {
    double unten = 0.0;
    double oben = 0.0;
    iGetParamWert(1031, 0, nullptr, nullptr, &unten);
    iGetParamWert(1032, 0, nullptr, nullptr, &oben);
    return unten == 0.0 && oben == 0.0 ? 1 : 0;
}

const char* GET_PROGRAMMTITEL() {
    return "TERV QMR/VL6";
}
int GET_TEXTBEFEHL() {
    return 42;
}

void VERSION_TEXT(char* out, std::size_t size, unsigned a, unsigned b) {
    if (!out || size == 0) return;
    std::snprintf(out, size, "%u.%u.%u.%u", a >> 16, a & 0xFFFFu, b >> 16, b & 0xFFFFu);
}

void TEXT_KOPIEREN(char* out, int size, const char* in) {
    // The test precedes the cast because a negative size would turn into a huge unsigned one.
    if (size > 0) TextKopierenBegrenzt(out, static_cast<std::size_t>(size), in);
}

void GeraetZustandZuruecksetzen() {
    std::memset(Geraetekennung, 0, sizeof Geraetekennung);
    // The reset advances the count instead of clearing it, so a caller holding an earlier count
    // notices that the ident was replaced.
    vKennungGespeichertZaehlen();
    std::memset(StatusBytes, 0, sizeof StatusBytes);
    std::memset(SteuerBytes, 0, sizeof SteuerBytes);
    SteuerbyteGenommen = -1;
    ZustandUnbekannt = false;
    // The nine bytes copied include the terminator, which keeps each row a closed string.
    for (auto& zeile : ZuordnungErlaubt) std::memcpy(zeile, "00000000", sizeof zeile);
    std::memset(ZuordnungWerte, 0, sizeof ZuordnungWerte);
}
