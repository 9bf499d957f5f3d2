// The main-menu rules as one table: per id the condition under which the entry exists, the
// condition under which it is dimmed, and whether an open modeless window dims it as well. The
// table's order is the order of the menu refresh.
#include "ui/menu_rules.h"

#include <array>

#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/window_codes.h"
#include "ui/modeless.h"

namespace {

// Decides for each menu entry whether it exists and whether it is dimmed, from one table of rules.
// A query looks up the row by id, then evaluates the row's conditions against the device,
// parameter and program state at that moment; nothing is cached, so answers follow the state from
// call to call. Existence and dimming are separate questions, and the dimming answer does not
// check existence. Dimming joins two independent parts with "or": the row's own condition and the
// open windows. The id list for the menu refresh is derived from the same table, so the two cannot
// drift apart.
enum class Da {
    Immer,
    KlOptimierung,
    Karte2OderProfil,
    Regler,
    Wirkungsgrad,
    Karte2,
    Handbedienung,
    AdcSkalierung,
    Statusbytes,
    Sollwertvorgabe,
    FeldbusBC,
    Einrichten,
    Signalaufzeichnung,
    Temperatur,
    NichtFamilie2,
    Familie2,
};

// Conditions that dim an entry by device or program state. Nie and Nur both answer "not dimmed"
// here, and the window column is still checked for either: MENU_MENU6_PUNKT2 has Nie with
// Fenster::A and is dimmed while an analysis window is open.
enum class Aus {
    Nie,
    Nur,  // nothing but the window condition
    Online,
    Offline,
    KeineDatei,
    Reglerart1,
    ReglerartNicht1,
    Wirkungsgrad,
    Betriebsart,
    Werkseinstellung,
    VentilBetaetigung,
    OnlineUndDisable,  // dimmed unless ON-Line in the 'Disable' state
    Freigabe,
    Handbetrieb,
    Sollwertvorgabe,
    Einrichtmodus,
};

// Which open windows dim the entry in addition: none, a command or analysis window (M), or an
// analysis window only (A).
enum class Fenster { Keins, M, A };

struct Regel {
    int id;
    Da da;
    Aus aus;
    Fenster fenster;
};

// The size is fixed at 58 rows. One row too many does not compile, but a missing one would leave a
// row of zeros with id 0 at the end, so MENUE_PUNKT_ANZAHL has to change together with the rows.
// Items do not repeat the condition of their menu: those of MENU_MENU9 say Immer, though the menu
// itself depends on Einrichten.
constexpr std::array<Regel, MENUE_PUNKT_ANZAHL> kRegeln{{
    {MENU_MENU1, Da::Immer, Aus::Nie, Fenster::Keins},
    {MENU_MENU1_PUNKT1, Da::Immer, Aus::Online, Fenster::M},
    {MENU_MENU1_PUNKT2, Da::Immer, Aus::Online, Fenster::M},
    {MENU_MENU1_PUNKT3, Da::Immer, Aus::Nur, Fenster::M},
    {MENU_MENU1_PUNKT4, Da::Immer, Aus::Nur, Fenster::M},
    {MENU_MENU1_PUNKT5, Da::Immer, Aus::Nur, Fenster::M},
    {MENU_MENU1_PUNKT6, Da::Immer, Aus::KeineDatei, Fenster::M},
    {MENU_MENU1_PUNKT7, Da::Immer, Aus::Nur, Fenster::M},
    {MENU_MENU1_PUNKT8, Da::Immer, Aus::Offline, Fenster::M},
    {MENU_MENU1_PUNKT9, Da::Immer, Aus::Online, Fenster::M},
    // Beenden as the main window's close box: also beside a command window, whose motion its own
    // stop ends before the quit question (an analysis window beside it is closed by the end).
    {MENU_MENU1_PUNKT10, Da::Immer, Aus::Nur, Fenster::A},
    {MENU_MENU1_PUNKT11, Da::KlOptimierung, Aus::Online, Fenster::M},
    {MENU_MENU8, Da::Karte2OderProfil, Aus::Nie, Fenster::Keins},
    {MENU_MENU8_PUNKT1, Da::Karte2OderProfil, Aus::Nur, Fenster::M},
    {MENU_MENU2, Da::Immer, Aus::Nie, Fenster::Keins},
    {MENU_MENU2_PUNKT1, Da::Immer, Aus::Nur, Fenster::M},
    {MENU_MENU2_PUNKT2, Da::Immer, Aus::Reglerart1, Fenster::M},
    {MENU_MENU2_PUNKT3, Da::Regler, Aus::ReglerartNicht1, Fenster::M},
    {MENU_MENU2_PUNKT4, Da::Regler, Aus::ReglerartNicht1, Fenster::M},
    {MENU_MENU2_PUNKT5, Da::Regler, Aus::ReglerartNicht1, Fenster::M},
    {MENU_MENU2_PUNKT6, Da::Wirkungsgrad, Aus::Wirkungsgrad, Fenster::M},
    {MENU_MENU3, Da::Immer, Aus::Nie, Fenster::Keins},
    {MENU_MENU3_PUNKT1, Da::Regler, Aus::Nur, Fenster::M},
    {MENU_MENU3_PUNKT2, Da::Immer, Aus::Betriebsart, Fenster::M},
    {MENU_MENU3_PUNKT3, Da::Immer, Aus::Nur, Fenster::M},
    {MENU_MENU3_PUNKT4, Da::Immer, Aus::Nur, Fenster::M},
    {MENU_MENU3_PUNKT5, Da::Immer, Aus::Werkseinstellung, Fenster::M},
    {MENU_MENU3_PUNKT6, Da::Immer, Aus::Nur, Fenster::M},
    {MENU_MENU3_PUNKT7, Da::Immer, Aus::Nur, Fenster::M},
    {MENU_MENU3_PUNKT8, Da::Karte2, Aus::Nur, Fenster::M},
    {MENU_MENU3_PUNKT9, Da::Handbedienung, Aus::Nie, Fenster::Keins},
    {MENU_MENU3_PUNKT10, Da::AdcSkalierung, Aus::Offline, Fenster::A},
    {MENU_MENU4, Da::Immer, Aus::Nie, Fenster::Keins},
    {MENU_MENU4_PUNKT1, Da::Immer, Aus::VentilBetaetigung, Fenster::M},
    {MENU_MENU4_PUNKT2, Da::Statusbytes, Aus::OnlineUndDisable, Fenster::M},
    {MENU_MENU4_PUNKT3, Da::Statusbytes, Aus::Freigabe, Fenster::M},
    {MENU_MENU4_PUNKT4, Da::Karte2, Aus::Handbetrieb, Fenster::M},
    {MENU_MENU4_PUNKT5, Da::Sollwertvorgabe, Aus::Sollwertvorgabe, Fenster::M},
    {MENU_MENU5, Da::Immer, Aus::Nie, Fenster::Keins},
    {MENU_MENU5_PUNKT1, Da::Immer, Aus::Nur, Fenster::M},
    {MENU_MENU5_PUNKT2, Da::FeldbusBC, Aus::Nur, Fenster::M},
    {MENU_MENU9, Da::Einrichten, Aus::Nie, Fenster::Keins},
    {MENU_MENU9_PUNKT1, Da::Immer, Aus::OnlineUndDisable, Fenster::M},
    {MENU_MENU9_PUNKT2, Da::Immer, Aus::Einrichtmodus, Fenster::Keins},
    {MENU_MENU9_PUNKT3, Da::Immer, Aus::Einrichtmodus, Fenster::Keins},
    {MENU_MENU6, Da::Immer, Aus::Nie, Fenster::Keins},
    {MENU_MENU6_PUNKT1, Da::Immer, Aus::Offline, Fenster::A},
    {MENU_MENU6_PUNKT2, Da::Signalaufzeichnung, Aus::Nie, Fenster::A},
    {MENU_MENU6_PUNKT3, Da::Immer, Aus::Offline, Fenster::M},
    {MENU_MENU6_PUNKT4, Da::Temperatur, Aus::Nur, Fenster::M},
    {MENU_MENU7, Da::Immer, Aus::Nie, Fenster::Keins},
    {MENU_MENU7_PUNKT1, Da::Immer, Aus::Nie, Fenster::Keins},
    {MENU_MENU7_PUNKT2, Da::Immer, Aus::Nie, Fenster::Keins},
    {MENU_MENU7_PUNKT3, Da::NichtFamilie2, Aus::Nie, Fenster::Keins},
    {MENU_MENU7_PUNKT4, Da::Immer, Aus::Offline, Fenster::M},
    {MENU_MENU7_PUNKT5, Da::Immer, Aus::Nie, Fenster::Keins},
    {MENU_MENU7_PUNKT6, Da::Immer, Aus::Nie, Fenster::Keins},
    {MENU_MENU7_PUNKT7, Da::Familie2, Aus::Nie, Fenster::Keins},
}};

// Returns a pointer into the constant table, valid for the whole run, or nullptr for an id without
// a row. The first match wins, so an id listed twice would use its upper row.
const Regel* RegelZu(int id) {
    for (const Regel& r : kRegeln)
        if (r.id == id) return &r;
    return nullptr;
}

// The second character of the class string of parameter 601 is "0": it exists on card type 0.
bool HandbedienungVorhanden() {
    // Zeroed, so that the answer is "no" if nothing is written. The first character is tested
    // before the second: "10" gives true, "12" and "1" give false.
    char klasse[8] = {};
    iGetParamKlasse(klasse, 601);
    return klasse[0] != '\0' && klasse[1] == '0';
}

bool Vorhanden(Da da) {
    switch (da) {
        case Da::Immer:
            return true;
        case Da::KlOptimierung:
            return GET_KL_OPTIMIERUNG() != 0;
        case Da::Karte2OderProfil:
            return GET_KARTENTYP() == 2 || GET_PROFILGENERATOR() != 0;
        case Da::Regler:
            return GET_REGLER() != 0;
        case Da::Wirkungsgrad:
            return GET_WIRKUNGSGRAD_1() != 0 || GET_WIRKUNGSGRAD_2() != 0;
        case Da::Karte2:
            return GET_KARTENTYP() == 2;
        case Da::Handbedienung:
            return GET_VL6_FAMILIE() == 1 && HandbedienungVorhanden();
        case Da::AdcSkalierung:
            return GET_ADC_SKALIERUNG() != 0;
        case Da::Statusbytes:
            return GET_STATUS_VERFUEGBAR() != 0;
        case Da::Sollwertvorgabe:
            return GET_SOLLWERTVORGABE() != 0;
        case Da::FeldbusBC:
            return GET_BUSTYP() == 'B' || GET_BUSTYP() == 'C';
        case Da::Einrichten: {
            // The values -9 and -10 of parameter 41 both bring the menu; -9 alone also plays a
            // part in the dimming of the operating-mode item and of Handbetrieb.
            const int modus = iGetParamInt(41, 0);
            return modus == -9 || modus == -10;
        }
        case Da::Signalaufzeichnung:
            return GET_SIGNALAUFZEICHNUNG() != 0;
        case Da::Temperatur:
            return GET_TEMPERATUR() != 0;
        // This and the next case are exact opposites, so one of MENU_MENU7_PUNKT3 and
        // MENU_MENU7_PUNKT7 exists at any time. The number in the names is not the value tested,
        // which is 1.
        case Da::NichtFamilie2:
            return GET_VL6_FAMILIE() != 1;
        case Da::Familie2:
            return GET_VL6_FAMILIE() == 1;
    }
    // Reached only by a value outside the enumerators; such an entry would be kept.
    return true;
}

// The operating-mode item, in the order of its rule: the capability, controller mode -9 and an
// amplifier never dim it; ON-Line outside the 'Disable' state dims it; otherwise controller kind 1
// does.
bool BetriebsartGesperrt(bool on, bool dis) {
    if (GET_FEATURE_42()) return false;
    if (iGetParamInt(41, 0) == -9) return false;
    if (!GET_REGLER()) return false;
    if (on && !dis) return true;
    // Reached OFF-Line as well as ON-Line in the 'Disable' state.
    return GET_REGLERART() == 1;
}

bool Gesperrt(Aus aus) {
    const bool on = GET_ONLINE() != 0;
    // Bit 0 of status byte 1 is the 'Disable' state; the other bits are masked out.
    const bool dis = (GET_STATUSBYTE(1) & 0x01) != 0;
    const bool lc = GET_LOCAL_CONTROL() != 0;
    const bool en = GET_FREIGABE() != 0;
    const bool sb = GET_STATUS_VERFUEGBAR() != 0;
    switch (aus) {
        case Aus::Nie:
        case Aus::Nur:
            return false;
        case Aus::Online:
            return on;
        case Aus::Offline:
            return !on;
        case Aus::KeineDatei:
            // Only the value 1 counts as an assigned file; anything else dims the entry.
            return GET_DATEI_ZUGEORDNET() != 1;
        case Aus::Reglerart1:
            return GET_REGLERART() == 1;
        case Aus::ReglerartNicht1:
            // The opposite of the case before: controller kind 1 dims MENU_MENU2_PUNKT2 and frees
            // MENU_MENU2_PUNKT3 to PUNKT5, while other kinds do the reverse.
            return GET_REGLERART() != 1;
        case Aus::Wirkungsgrad:
            // Either of the two modes is enough to free the entry.
            return !GET_MODUS_MINUS3() && !GET_MODUS_MINUS4();
        case Aus::Betriebsart:
            return BetriebsartGesperrt(on, dis);
        case Aus::Werkseinstellung:
            // Without status bytes ON-Line alone is enough. With them the 'Disable' state is
            // required too: on = 1 and dis = 0 dims the entry if sb is 1, but not if sb is 0.
            return sb ? !(on && dis) : !on;
        case Aus::VentilBetaetigung:
            // The same split with other states: given status bytes, local control and the release
            // must both be present. With sb = 1, on = 1, lc = 1 and en = 0 the entry is dimmed.
            return sb ? !(on && lc && en) : !on;
        case Aus::OnlineUndDisable:
            return !(on && dis);
        case Aus::Freigabe:
            // The release itself is left out of the test, so the entry can be chosen whether it is
            // set or not.
            return !(on && lc);
        case Aus::Handbetrieb:
            // All five conditions must hold to free the entry; controller kind 0 or the value -9
            // in parameter 41 is enough to dim it.
            return !(on && lc && en && GET_REGLERART() != 0 && iGetParamInt(41, 0) != -9);
        case Aus::Sollwertvorgabe:
            return !(on && lc && en);
        case Aus::Einrichtmodus:
            return iGetParamInt(901, 0) == 0;
    }
    return false;
}

bool FensterSperrt(Fenster fenster) {
    switch (fenster) {
        case Fenster::Keins:
            return false;
        case Fenster::M:
            // M includes the analysis windows, so it dims whenever A would and beside a command
            // window as well.
            return iBefehlFensterOffen() != 0 || iAnalyseFensterOffen() != 0;
        case Fenster::A:
            return iAnalyseFensterOffen() != 0;
    }
    return false;
}

// The refresh order is the table's order: one list.
constexpr std::array<int, MENUE_PUNKT_ANZAHL> Nummern() {
    // The braces are needed: before C++20 a constexpr function may not hold an uninitialised
    // variable.
    std::array<int, MENUE_PUNKT_ANZAHL> nummern{};
    for (std::size_t i = 0; i < kRegeln.size(); ++i) nummern[i] = kRegeln[i].id;
    return nummern;
}

}  // namespace

// Computed at compile time, so the list is ready even for initialisers in other files that run
// before main.
const std::array<int, MENUE_PUNKT_ANZAHL> MenuePunktNummern = Nummern();

int iMenuPunktVorhanden(int id) {
    const Regel* r = RegelZu(id);
    // The null test comes first and stops the evaluation, so the row is read only when there is
    // one.
    return r == nullptr || Vorhanden(r->da) ? 1 : 0;
}

int iMenuPunktGesperrt(int id) {
    const Regel* r = RegelZu(id);
    if (r == nullptr) return 0;
    // Either part is enough: MENU_MENU1_PUNKT1 OFF-Line is free by its own condition, but an open
    // command window still gives 1.
    return Gesperrt(r->aus) || FensterSperrt(r->fenster) ? 1 : 0;
}
