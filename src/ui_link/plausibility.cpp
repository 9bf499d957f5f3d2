// The plausibility checks of related parameters. Messages use the program's message box with the
// standard title of their kind; the four box forms of the checks are named below.
#include "ui_link/plausibility.h"

#include <string>

#include "link/transfers.h"
#include "platform/util/charset.h"
#include "state/device_ident.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/message_box.h"
#include "ui/texts.h"

namespace {

// ---- texts ----

const TextZeile kKeinEingang = {
    "Es konnte kein passender Eingang gefunden werden.\nEs wurde keine Änderung vorgenommen!",
    "It was not possible to find a corrensponding input.\nNo change were made!",
    "Il n'était pas possible de trouver une entrée correspontante.\nRien a changé!", nullptr};
const TextZeile kEingangAngepasst = {"Der benutzte Eingang wird angepasst!",
                                     "The used input will be adapted!", "L'entrée utilisée sera adapté!",
                                     nullptr};
const TextZeile kMehrereSignale = {"Es sind mehrere Signale am gleichen Eingang angeschlossen!",
                                   "Several signals are connectd to t he same entry!",
                                   "Plusieurs signals sont connectées à la même entrée!", nullptr};
// Asked when GET_REGLERART() is 0, where the test compares only 132 with 136. Yes keeps the shared
// input.
const TextZeile kFrageGesteuert = {
    "Für den Magnet A und B wurde der gleiche Sollwerteingang gewählt.\nBeide Magnete werden somit "
    "gleichzeit angesteuert.\nWollen Sie dies beibehalten?",
    "The command value input for solenoid A and B is equal.\nBecause of that both solenoids are controlled "
    "at the same time.\nWould you retain this?",
    "L'entrée de consigne pour la bobine A et B est pareille.\nPar là, les deux bobines sont commandés à la "
    "même temps.\nVoulez-vous garder cette fonction?",
    nullptr};
// Asked for every other controller type. The one text serves each pair of signals that
// EingangGeteilt compares there, the pressure signals included.
const TextZeile kFrageGeregelt = {
    "Der benutzte Eingang für das Soll- und Istwertsignal ist identisch.\nEine korrekte Regelfunktion ist "
    "somit nicht möglich.\nWollen Sie dies beibehalten?",
    "The used input for the command and feedback value is equal.\nWith it, no correct controller function "
    "is possible.\nWould you retain this?",
    "L'entrée utilisée pour le signal de consigne et actuel est pareille.\nPar là, une fonction de "
    "régulation correcte n'est pas possible.\nVoulez-vous garder cette fonction?",
    nullptr};
const TextZeile kSignaltypAngepasst = {"Der Signaltyp wird angepasst!", "The signal type will be adapt!",
                                       "Le type de signal sera adapté!", nullptr};
const TextZeile kStromgrenzen = {
    "Die Parameter 'Imin A', 'Imax A', 'Imin B' und 'Imax B' werden auf Defaultwerte gesetzt!",
    "The Parameters 'Imin A', 'Imax A', 'Imin B' and 'Imax B' are set to default values!",
    "Les paramètres 'Imin A', 'Imax A', 'Imin B' et 'Imax B' sont mises en réglage d'usine!", nullptr};
const TextZeile kProfilDruck = {
    "Solange der Parameter 'Sollwert Druck - Signaltyp' auf 'Profile'\ngesetzt ist, kann diese Auswahl "
    "nicht geändert werden!",
    "As long as the parameter 'Command value pressure - Signal type'\nis set to 'Profile', this selection "
    "can not be changed!",
    "Tant que le paramètre 'Valeur de consigne de pression - Type de signal'\nest mis sur 'Profile', on ne "
    "peut pas changer cette sélection!",
    nullptr};
const TextZeile kProfilPosition = {
    "Die Auswahl 'Profile' kann nur gewählt werden, wenn der Parameter\n'Sollwert Position - Signaltyp' "
    "ebenfalls auf 'Profile' gesetzt ist!",
    "The selection 'Profile' can only be chosen if the parameter\n'Command value position - Signal type' is "
    "set also to 'Profile'!",
    "La sélection 'Profile' peut être choisie que si le paramètre \n'Valeur de consigne de position - Type "
    "de signal' est également mis sur 'Profile'",
    nullptr};
// Used while GET_BUSTYP() is 'A'; every other bus type gets the longer text below.
const TextZeile kDifferenzdruck = {
    "Die Auswahl 'Differenzdruck (2 Sensoren)' kann nur gewählt werden, wenn entweder\n- der Parameter "
    "'Sollwert Position - Signaltyp' = 'Profile' ist, oder\n- der Parameter 'Istwert Position - "
    "Signaltyp' = 'SSI-Gray', 'SSI-Binary' oder 'Start/Stop' ist",
    "The selection 'Differential pressure (2 sensors)' can only be chosen, if either\n- the parameter "
    "'Command value position - Signal type' is set to 'Profile', or\n- the parameter 'Feedback value "
    "position - Signal type' is set to 'SSI-Gray', 'SSI-Binary' or 'Start/Stop'",
    "La sélection 'Pression differantielle (2 capteurs)' peut être choisie soit que\n- le paramètre "
    "'Valeur de consigne de position - Type de signal' est mis sur 'Profile', ou\n- le paramètre 'Valeur "
    "réelle de position - Type de signal' est mis sur 'SSI-Gray', 'SSI-Binary' ou 'Start/Stop'",
    nullptr};
const TextZeile kDifferenzdruckFeldbus = {
    "Die Auswahl 'Differenzdruck (2 Sensoren)' kann nur gewählt werden, wenn entweder\n- der Parameter "
    "'Sollwert Position - Signaltyp' = 'Profile' ist, oder\n- der Parameter 'Istwert Position - "
    "Signaltyp' = 'SSI-Gray', 'SSI-Binary' oder 'Start/Stop' ist, oder\n- der Position-Sollwert über "
    "Feldbus vorgegeben wird (Objekt 'Device Mode' = '1'), oder\n- der Druck-Sollwert über Feldbus "
    "vorgegeben wird (Objekt 'Device Mode Druck' = '1'",
    "The selection 'Differential pressure (2 sensors)' can only be chosen, if either\n- the parameter "
    "'Command value position - Signal type' is set to 'Profile', or\n- the parameter 'Feedback value "
    "position - Signal type' is set to 'SSI-Gray', 'SSI-Binary' or 'Start/Stop', or\n- the position "
    "command value is set via fieldbus (object 'Device Mode' = '1'), or\n- the pressure command value is "
    "set via feildbus (object 'Device Mode pressure' = '1'",
    "La sélection 'Pression differantielle (2 capteurs)' peut être choisie soit que\n- le paramètre "
    "'Valeur de consigne de position - Type de signal' est mis sur 'Profile', ou\n- le paramètre 'Valeur "
    "réelle de position - Type de signal' est mis sur 'SSI-Gray', 'SSI-Binary' ou 'Start/Stop', ou\n- la "
    "valeur de consigne de position est spécifiée par bus de terrain (object 'Device Mode' = '1'), ou\n- "
    "la valeur de consigne de pression est spécifiée par bus de terrain (object 'Device Mode pression' = "
    "'1'",
    nullptr};
const TextZeile kReglermodus = {
    "Einige Parameter der Sollwert Signalskalierung sind nicht kompatibel mit dem gewählten "
    "Reglermodus.\n\nOK = Reglermodus wird geändert, alle Parameter der Sollwert Positions- und "
    "Druck-Signalskalierung\n         (Signaltyp, Benutzter Eingang, min/max Interface, min/max Referenz) "
    "werden auf Defaultwerte gesetzt\n\nAbbrechen = Reglermodus wird nicht geändert, alle Parameter der "
    "Signalskalierung bleiben unverändert\n",
    "Some parameters of the command value signal scaling are not compatible with the selected controller "
    "mode\n\nOK = Controller mode is changed, all parameters of the position and pressure command value "
    "signal scaling\n         (Signal type, Used input, min/max interface, min/max reference) are set to "
    "default values\n\nCancel = Controller mode is not changed, all parameters of the command value "
    "singal scaling remain unchanged\n",
    "Certains paramètres du calibrage signal valeur de consigne ne sont pas compatible avec le mode de "
    "régulateur sélectionné.\n\nOK = Mode de régulateur est changé, tous les paramètres du calibrage "
    "signal valeur de consigne position et pression\n         (Type de signal, Entrée utilisée, min/max "
    "interface, min/max reference) sont mis en valeurs par défaut\n\nAnnuler = Mode de régulateur n'est "
    "pas changé, tous les paramètres du calibrage signal valeur de consigne restent inchangés\n",
    nullptr};
const TextZeile kAusgang2 = {"Der Parameter 'Digital Ausgang 2' wird auf den Defaultwert gesetzt",
                             "The parameter 'Digital output 2' is set to default value",
                             "Le paramètre 'Sortie digitale 2' est mis en valuer par défaut", nullptr};

// ---- the four box forms ----

const char* Text(const TextZeile& zeile) {
    // The language is read at each call, so the next message follows a change of language without
    // any refresh here.
    return pTextWahl(&zeile, GET_SPRACHE());
}
void Warnung(const TextZeile& zeile) {
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", Text(zeile), 0);
}
void Information(const TextZeile& zeile) {
    MELDUNG(MELDUNG_OK, MELDUNG_INFO, 0, "", Text(zeile), 0);
}
// True on Yes.
bool Frage(const TextZeile& zeile) {
    // Only the result 2 counts as Yes; anything else the box returns is taken as No, and the
    // shared input is then reported as 1.
    return MELDUNG(MELDUNG_JA_NEIN, MELDUNG_FRAGE, 0, "", Text(zeile), 0) == 2;
}
// True on OK.
bool Bestaetigung(const TextZeile& zeile) {
    // Any result but 2 counts as Cancel. Both callers then refuse the new value with 1 before they
    // have changed anything.
    return MELDUNG(MELDUNG_OK_ABBRECHEN, MELDUNG_INFO, 0, "", Text(zeile), 0) == 2;
}

// ---- data set ----

int Wert(int nr) {
    return iGetParamInt(nr, 0);
}
void Setzen(int nr, int wert) {
    iSetParamWert(nr, 0, nullptr, wert, 0.0);
}
double Real(int nr) {
    double x = 0.0;
    iGetParamWert(nr, 0, nullptr, nullptr, &x);
    return x;
}
// Sets the element to its default in place; an element without default or storage keeps its value.
void AufDefault(int nr, int idx) {
    // Writes the default straight through the element's address, so callers need not know whether
    // it is an integer or a real. Sending it to the card is a separate step that the caller takes.
    int typ = -1;
    if (void* adresse = piGetParamAdresse(&typ, nr, idx)) iGetParamDefault(adresse, nr, idx);
}

// ---- input assignment ----

struct Slot {
    int typ;      // signal-type parameter
    int eingang;  // used-input parameter
    int art;      // GET_ANZAHL_EINGAENGE kind of the inputs searched
};
// Indexed by the SLOT_ constants of the header, so the rows must keep that order: SLOT_ISTWERT (2)
// gives signal type 139, used input 140 and kind 1, the feedback inputs.
constexpr Slot kSlots[EINGANG_SLOTS] = {
    {131, 132, 0}, {135, 136, 0}, {139, 140, 1}, {10131, 10132, 0}, {10139, 10140, 1}, {10146, 10147, 1},
};

constexpr int kProfil = 7;  // signal type "Profile": no analog input

// 1 when the used input `eingang` of `n` inputs can carry signal type `typ`.
bool Erlaubt(int typ, int eingang, int n) {
    // The range is tested first, so the assignment table is asked only for inputs 0 to n - 1; a
    // used input left over from a device with more inputs simply counts as unfit.
    return eingang >= 0 && eingang < n && GET_ZUORDNUNG_ZEICHEN(typ, eingang) == '1';
}

// Searches the first input after the used one (wrapping to 0) that can carry the signal type.
// Returns 0 when the used input already fits, 1 when the used input was moved, 5 when none fits
// (the used input stays). Each input is tried at most once, so the search always ends.
int EingangSuchen(const Slot& s) {
    // Example with 4 inputs and used input 2: the search starts at 3, goes on to 0 and 1 and stops
    // on meeting 2 again. A used input of 9 is out of range, so the search starts at 0 and tries
    // all four. With no inputs at all the loop is not entered, the modulo is never computed and
    // the result is 5.
    const int typ = Wert(s.typ);
    const int alt = Wert(s.eingang);
    const int n = GET_ANZAHL_EINGAENGE(s.art);
    if (Erlaubt(typ, alt, n)) return 0;
    // For the last input, alt + 1 equals n; the modulo in the loop brings it back to 0.
    const int start = alt >= 0 && alt < n ? alt + 1 : 0;
    for (int k = 0; k < n; ++k) {
        const int eingang = (start + k) % n;
        if (eingang == alt) break;  // back at the used input: every other input was tried
        if (Erlaubt(typ, eingang, n)) {
            Setzen(s.eingang, eingang);
            return 1;
        }
    }
    return 5;
}

// 1 when two signals of the current controller mode use one input.
bool EingangGeteilt() {
    // The parameters are compared by input number, and which pairs count depends on the controller
    // mode, because a signal the mode does not use may hold any number without disturbing. A new
    // signal must be added to each mode that uses it.
    const int e132 = Wert(132), e140 = Wert(140), e10132 = Wert(10132), e10140 = Wert(10140);
    const bool zwei = Wert(10138) == 1;  // the second pressure feedback p2 (10147) is in use
    const int e10147 = Wert(10147);
    if (GET_REGLERART() == 0) return e132 == Wert(136);
    const int modus = GET_BETRIEBSART();
    // Mode -10 uses position and pressure signals together, so 132, 10132, 140, 10140 and, with
    // the second sensor, 10147 must all differ. Each step below compares one signal with those not
    // yet paired with it. Example: 132 = 0, 10132 = 1, 140 = 2 and 10140 = 2 pass the first two
    // steps and are found by the third.
    if (modus == -10) {
        // A command value of type Profile occupies no analog input, so its leftover input number
        // must not count as a clash.
        if (Wert(131) != kProfil &&
            (e132 == e140 || e132 == e10132 || e132 == e10140 || (zwei && e132 == e10147)))
            return true;
        if (Wert(10131) != kProfil && (e10132 == e140 || e10132 == e10140 || (zwei && e10132 == e10147)))
            return true;
        if (e140 == e10140 || (zwei && e140 == e10147)) return true;
        return zwei && e10140 == e10147;
    }
    // Mode -9 makes the same comparisons without the position feedback 140.
    if (modus == -9) {
        if (Wert(131) != kProfil && (e132 == e10132 || e132 == e10140 || (zwei && e132 == e10147)))
            return true;
        if (Wert(10131) != kProfil && (e10132 == e10140 || (zwei && e10132 == e10147))) return true;
        return zwei && e10140 == e10147;
    }
    // In the remaining modes only the command value 132 and the feedback value 140 are compared.
    return e132 == e140;
}

}  // namespace

signed char iEingangZuordnungPruefen(int modus, int melden, int slot) {
    // The slot indexes kSlots below, so it has to be in range before anything else is done.
    if (slot < 0 || slot >= EINGANG_SLOTS) return 0;
    // With the signal type Profile there is no input to search for, and the call ends before the
    // shared-input test too, whatever modus asks for.
    if ((slot == SLOT_EINGANG_A && Wert(131) == kProfil) ||
        (slot == SLOT_DRUCK_SOLL && Wert(10131) == kProfil))
        return 0;
    int ergebnis = 0;
    if (modus == 0 || modus == 2) {
        ergebnis = EingangSuchen(kSlots[slot]);
        // With messages on, a failed search ends the call here with 4 and the shared-input test is
        // not made. Silently, the 5 is carried on and is replaced by 1 if that test finds a shared
        // input.
        if (melden != 0 && ergebnis == 5) {
            Warnung(kKeinEingang);
            return 4;
        }
        if (melden != 0 && ergebnis == 1) Warnung(kEingangAngepasst);
    }
    // Runs after the search, so that it judges the input the search may just have chosen; the
    // search itself does not look at what the other signals use.
    if ((modus == 0 || modus == 1) && EingangGeteilt()) {
        if (melden == 1) {
            Warnung(kMehrereSignale);
            ergebnis = 1;
        } else if (melden == 2) {
            // The answer replaces the result of the search: Yes gives 0 even when the used input
            // was moved before.
            ergebnis = Frage(GET_REGLERART() == 0 ? kFrageGesteuert : kFrageGeregelt) ? 0 : 1;
        } else {
            ergebnis = 1;
        }
    }
    return static_cast<signed char>(ergebnis);
}

signed char iSignalTypAnpassen(int melden) {
    // Without feedback value the first condition is false and the mode does not matter; otherwise
    // only mode -9 goes on.
    if (GET_REGLERART() != 0 && GET_BETRIEBSART() != -9) return 0;
    const int betriebsart = Wert(121);
    const int typ = Wert(131);
    int neu = typ;
    // Examples: mode 2 with type 0 gives 1, mode 3 with type 1 gives 0, and mode 3 with type 7
    // stays 7, since the unipolar modes replace type 1 only. Any other operating mode leaves the
    // type alone.
    if (betriebsart == 2 && typ != 1)
        neu = 1;
    else if ((betriebsart == 0 || betriebsart == 1 || betriebsart == 3 || betriebsart == 4) && typ == 1)
        neu = 0;
    if (neu == typ) return 0;
    Setzen(131, neu);
    // The input kind held for slot 0 depends on the signal type, so it has to be renewed together
    // with 131.
    SET_ZUORDNUNG_WERT(neu, 0);
    if (melden != 0) Warnung(kSignaltypAngepasst);
    return 1;
}

signed char iKennungPruefen(const char* kennung) {
    if (!kennung) return -1;
    // The rules compare Windows-1252 character codes, one byte per character.
    std::string k;
    // The length is checked after the conversion because an umlaut takes two bytes in UTF-8 but
    // one on the card: 16 characters with one umlaut arrive as 17 bytes and still count as 16.
    if (!Utf8ToCp1252(kennung, k) || k.size() != KENNUNG_ZEICHEN) return -1;
    // Unsigned, so that codes above 127 compare as greater than the digits; as negative values
    // they would slip through the upper bounds below.
    const auto c = [&k](int i) { return static_cast<unsigned char>(k[static_cast<std::size_t>(i)]); };
    for (int i = 0; i < 8; ++i)
        if (std::string_view("0123UMIX").find(static_cast<char>(c(i))) == std::string_view::npos) return -1;
    if (c(9) != 'A' && c(9) != 'B' && c(9) != 'C') return -1;
    const char* maske = GET_KENNUNG_MASKE();
    // The digit is confined to 0 to 2 before it serves as index into the mask. '1', for example,
    // is accepted only if maske[1] is '1'.
    if (c(10) < '0' || c(10) > '2' || maske[c(10) - '0'] != '1') return -1;
    if (c(11) > '2') return -1;
    if (c(12) > '4') return -1;
    return 0;
}

signed char iStromgrenzenPruefen(unsigned char melden, unsigned char modus) {
    constexpr int kGrenzen[4] = {11, 12, 13, 14};  // Imin A, Imax A, Imin B, Imax B
    const auto defaults = [&]() {
        for (int nr : kGrenzen) AufDefault(nr, 0);
    };
    // Modus 2 resets without looking at the capability, the valve type or the present values.
    if (modus == 2) {
        if (melden != 0) Information(kStromgrenzen);
        defaults();
        return 1;
    }
    if (!GET_FEATURE_50() || GET_PARAMETER_252() != 1) return 0;
    // The order is strict, so equal neighbours fail too. Example: Imin B 0.1, Imax B 0.5, Imin A
    // 0.6, Imax A 1.0 is in order; with Imin A 0.5 it is not.
    const double iminA = Real(11), imaxA = Real(12), iminB = Real(13), imaxB = Real(14);
    // Every comparison with a value that is not a number is false: such a set counts as out of order.
    if (imaxA > iminA && iminA > imaxB && imaxB > iminB) return 0;
    if (melden != 0) Information(kStromgrenzen);
    if (modus == 1) {
        defaults();
        return 3;
    }
    return 2;
}

int iParamAbhaengigkeitPruefen(int nr, int wert, int melden) {
    switch (nr) {
        case 131:
            // Together with case 10131 this keeps one rule: the pressure command value is on
            // Profile only while the position command value is. So 131 has to be switched to
            // Profile first and away from it last.
            if (wert != kProfil && Wert(10131) == kProfil) {
                if (melden != 0) Information(kProfilDruck);
                return 1;
            }
            return 0;
        case 10131:
            if (wert == kProfil && Wert(131) != kProfil) {
                if (melden != 0) Information(kProfilPosition);
                return 1;
            }
            return 0;
        case 10138: {
            if (wert != 1) return 0;
            const bool feldbus = GET_BUSTYP() != 'A';
            // One of the three conditions is enough. The feedback condition asks for the input
            // kind of the slot, not for the type in 139, so that kind must be up to date when this
            // is called.
            if (Wert(131) == kProfil || GET_ZUORDNUNG_WERT(SLOT_ISTWERT) == 2 || (feldbus && Wert(210) == 1))
                return 0;
            if (melden != 0) Information(feldbus ? kDifferenzdruckFeldbus : kDifferenzdruck);
            return 1;
        }
        case 41: {
            // Only mode -10 goes together with a position command value of type Profile, so any
            // other mode needs the scaling reset first.
            if (wert == -10 || Wert(131) != kProfil) return 0;
            // This question comes whatever melden is, unlike the one for 171.
            if (!Bestaetigung(kReglermodus)) return 1;
            constexpr int kSkalierung[15] = {131,   132,   133,   134,   197,   198,   199,  200,
                                             10131, 10132, 10133, 10134, 10135, 10136, 10137};
            bool senden = true;
            // Every pass sets its default, but sending ends once senden is false. If the write of
            // 133 fails and the link is lost, 134 to 10137 are still reset in the data set. A
            // failed write with the link still ON-Line does not stop the following ones.
            for (int p : kSkalierung) {
                AufDefault(p, 0);
                // A failed write has asked its retry question; once the link is OFF-Line the rest
                // stays in the data set only.
                if (senden && PARAMETER_SCHREIBEN(p, 0, nullptr) != 0 && !GET_ONLINE()) senden = false;
            }
            return 0;
        }
        case 171: {
            // These values leave digital output 2 as it is; any other, such as 3, resets element 1
            // of parameter 171.
            if (wert == 0 || wert == 1 || wert == 2 || wert == 4) return 0;
            if (melden != 0 && !Bestaetigung(kAusgang2)) return 1;
            AufDefault(171, 1);
            // The result is not evaluated: the new value is allowed even if this write failed, and
            // the data set keeps the default.
            PARAMETER_SCHREIBEN(171, 1, nullptr);
            return 0;
        }
        default:
            return 0;
    }
}
