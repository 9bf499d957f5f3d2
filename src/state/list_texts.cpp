/*
 * Turns the numeric value of a selection parameter into the text shown for it, and a unit
 * selection into its unit text. ListenText switches on the parameter number and takes the text
 * from a constant table, from one of the unit functions, or from DigEinAusText for the digital
 * inputs and outputs. Language, device features and the data set are read at each call, so the
 * same position can give another text after one of them changes. A position without an entry gives
 * an empty text, while the boolean result says whether the parameter number is known.
 */
#include "state/list_texts.h"

#include <cstddef>
#include <iterator>

#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/text_buffer.h"
#include "state/unit_links.h"

namespace {

// One text in German, English and French.
struct T3 {
    // The column order is fixed by the values of Sprache(): 0 German, 1 English, 2 French. A
    // further language needs another column in every table.
    const char* t[3];
};

// Sprache() must return 0, 1 or 2, as its result is used directly as the column.
std::string In(const T3& text) {
    return text.t[Sprache()];
}

// Position q of a table of triples; empty outside it.
template <std::size_t N>
std::string Position(const T3 (&tabelle)[N], int q) {
    // N is deduced from the table, so a table can grow without a separate count to maintain. The
    // cast keeps the comparison signed.
    if (q < 0 || q >= static_cast<int>(N)) return {};
    return In(tabelle[q]);
}

// The text value of a free-unit or header parameter.
std::string ParamText(int nr) {
    // The buffer starts as an empty string, so the result is empty if the getter writes nothing.
    char text[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(nr, 0, text, sizeof text);
    return text;
}

// ---- Unit sets ----

constexpr T3 kLeer = {{"", "", ""}};

// The row is the kind of quantity, the column the unit selection: kind 1 with selection 2 gives
// kN. Shorter rows are padded with kLeer to five columns, so kind 0 with selection 3 gives an
// empty text. Selection 5 is the free unit and is handled in RegelgroessenEinheit before the table
// is reached.
constexpr T3 kRegelgroessen[3][5] = {
    {{{"mm", "mm", "mm"}}, {{"Grad", "Deg", "Deg"}}, {{"Zoll", "Inch", "Pouce"}}, kLeer, kLeer},
    {{{"bar", "bar", "bar"}}, {{"psi", "psi", "psi"}}, {{"kN", "kN", "kN"}}, {{"MPa", "MPa", "MPa"}}, kLeer},
    {{{"l/min", "l/min", "l/min"}},
     {{"mm/s", "mm/s", "mm/s"}},
     {{"1/Min", "1/Min", "1/Min"}},
     {{"Zoll/s", "Inch/s", "Pouce/s"}},
     {{"Grad/s", "Deg/s", "Deg/s"}}}};

// These units read the same in all three languages, so plain strings do. The empty entry at
// position 4 keeps the free unit at selection 5, as in kRegelgroessen.
constexpr const char* kSatz2[] = {"bar", "psi", "kN", "MPa", ""};
constexpr const char* kVolumen[] = {"cm3", "inch3"};
constexpr const char* kHardware[] = {"V", "mA", "Inc", ""};
// Indexed by the same signal type as kSignaltypen, so both tables must keep the same order: types
// 0 and 1 are voltages, 2 and 3 currents, and 4 to 7 have no unit.
constexpr const char* kSignaltypEinheiten[] = {"V", "V", "mA", "mA", "", "", "", ""};

// ---- Lists ----

constexpr T3 kBetriebsarten[] = {
    kLeer,
    kLeer,
    kLeer,
    {{"Druck/Mengenventil Steuerung", "Pressure/flow valve open loop", "Valve pression/débit boucle ouvert"}},
    {{"Druck/Mengenventil Regelung (1-Mag)", "Pressure/flow valve closed loop (1-sol)",
      "Valve pression/débit boucle fermé (1-bob)"}},
    kLeer,
    {{"Achsposition gesteuert", "Position open loop", "Position boucle ouvert"}},
    {{"Geschwindigkeitsregelung (2-Mag)", "Speed control closed loop (2-sol)",
      "Régulation de vitesse boucle fermé (2-bob)"}},
    kLeer,
    {{"Achsposition geregelt (2-Mag)", "Position closed loop (2-sol)", "Position boucle fermé (2-bob)"}},
    {{"Exzentrizitäts Regelung", "Displacement closed loop", "Déplacement boucle fermé"}},
    {{"Druck/Geschwindigkeits Regelung", "Pressure/speed control", "Contrôle pression/vitesse"}},
    {{"Druckregelung (2-Mag)", "Pressure control closed loop (2-sol)",
      "Régulation de pression boucle fermé (2-bob)"}},
    {{"pQ-Regelung (2-Mag)", "pQ control (2-sol)", "Régulation pQ (2-bob)"}},
    {{"Ablösende Regelung (2-Mag)", "Alternating control (2-sol)", "Régulation alternance (2-bob)"}}};

constexpr T3 kInvertiert[] = {{{"nicht invertiert", "not invert", "pas invers"}},
                              {{"invertiert", "invert", "invers"}}};
constexpr T3 kStromInvertiert[] = {{{"Strom nicht invertiert", "Current not inverted", "Courant pas invers"}},
                                   {{"Strom invertiert", "Current inverted", "Courant invers"}}};
constexpr T3 kNeinJa[] = {{{"nein", "no", "non"}}, {{"ja", "yes", "oui"}}};
constexpr T3 kAusEin[] = {{{"aus", "off", "hors service"}}, {{"ein", "on", "en service"}}};
constexpr T3 kMittelstellung[] = {{{"in Mittelstellung", "in center position", "Centre de position"}},
                                  {{"geregelt", "controlled", "contrôlé"}}};
constexpr T3 kMotorPumpe[] = {{{"Motor", "Motor", "Moteur"}}, {{"Pumpe", "Pump", "Pompe"}}};
// The three columns are equal on purpose of use: a language appears under its own name whichever
// language is active.
constexpr T3 kSprachen[] = {{{"Deutsch", "Deutsch", "Deutsch"}},
                            {{"English", "English", "English"}},
                            {{"Français", "Français", "Français"}}};
constexpr T3 kReduzierung[] = {{{"auf 0 setzen", "set to 0", "mettre à 0"}},
                               {{"unverändert lassen", "leave value", "valeur inchangé"}},
                               {{"reduzieren", "reduce", "réduire"}}};
// The position is the stored value of parameter 121. kSollwertModiF50 must list the same modes in
// the same order, since the device feature alone decides which of the two tables names the value.
constexpr T3 kSollwertModi[] = {
    {{"Sollwert unipolar (1-Mag)", "Command unipolar (1-sol)", "Consigne unipolaire (1-bob"}},
    {{"Sollwert unipolar (2-Mag)", "Command unipolar (2-sol)", "Consigne unipolaire (2-bob)"}},
    {{"Sollwert bipolar  (2-Mag)", "Command bipolar  (2-sol)", "Consigne bipolar  (2-bob)"}},
    {{"Sollwert unipolar (2-Mag einzeln)", "Command unipolar (2-sol single)",
      "Consigne unipolaire (2-bob seule)"}},
    {{"Sollwert unipolar (2-Mag mit DigEin)", "Command unipolar (2-sol with DigInp)",
      "Consigne unipolaire (2-bob avec EntrDig)"}}};
// Positions 0 and 1 differ only by the number of solenoids in the other table. These texts leave
// that number out, so both read the same.
constexpr T3 kSollwertModiF50[] = {
    {{"Sollwert unipolar", "Command unipolar", "Consigne unipolaire"}},
    {{"Sollwert unipolar", "Command unipolar", "Consigne unipolaire"}},
    {{"Sollwert bipolar", "Command bipolar", "Consigne bipolaire"}},
    {{"Sollwert unipolar einzeln", "Command unipolar single)", "Consigne unipolaire seule)"}},
    {{"Sollwert unipolar mit DigEin2", "Command unipolar with DigInp2",
      "Consigne unipolaire avec EntrDig2"}}};
// Position 0 is the one entry that Signaltyp can replace, when the device has a PWM input.
constexpr const char* kSignaltypen[] = {"0...10 VDC", "+/-10 VDC",  "0...20 mA",  "4...20 mA",
                                        "SSI-Gray",   "SSI-Binary", "Start/Stop", "Profile"};
constexpr T3 kAnalogEingang = {{"AnaEin", "AnaInp", "EntrAna"}};
// ListenText answers position 0 itself, so the empty entry just keeps positions 1 to 3 at their
// index.
constexpr T3 kFehlerzustand[] = {kLeer,  // position 0 follows the valve type
                                 {{"Magnet A bestromt", "Solenoid A on", "Bobine A en service"}},
                                 {{"Magnet B bestromt", "Solenoid B on", "Bobine B en service"}},
                                 {{"Magnet A+B bestromt", "Soelnoid A+B on", "Bobine A+B en service"}}};
constexpr T3 kMagnetGesperrt = {{"Magnet gesperrt", "Solenoid off", "Bobine hors servie"}};
constexpr T3 kMagnetABGesperrt = {{"Magnet A+B gesperrt", "Solenoid A+B off", "Bobine A+B hors servie"}};
// Starts with the hyphen because the number of solenoids is put directly in front of it.
constexpr T3 kStandard = {{"-Magnet", "-solenoid", "-bobine"}};
constexpr T3 kWegeventil = {{"4/3-Wege 1-Magnet", "4/3-way 1-solenoid", "4/3-voies 1-bobine"}};
constexpr T3 kKeinParameter = {
    {"Kein Parameter gewählt", "No parameter selected", "Aucun paramètre sélectionné"}};
constexpr T3 kSequenzEnde[] = {{{"Soll = Ziel", "Command  = Target", "Consigne = But"}},
                               {{"Ist  = Ziel", "Feedback = Target", "Réelle   = But"}}};
constexpr T3 kDrucksensor[] = {
    {{"Absolutes Signal (1 Sensor)", "Absolute signal (1 sensor)", "Signal absolue (1 capteur)"}},
    {{"Differenzdruck   (2 Sensoren)", "Differential pressure (2 sensors)",
      "Pression différentielle (2 capteurs)"}}};

// Names one element of a parameter. The index is needed because 151 and 171 appear twice in the
// selection, with elements 0 and 1.
struct Element {
    int nr;
    int idx;
};
// The parameters that the curve-correction selection (601) names, positions 1 to 22.
constexpr Element kKorrekturParameter[] = {{11, 0},  {12, 0},  {13, 0},  {14, 0},  {111, 0}, {112, 0},
                                           {31, 0},  {32, 0},  {33, 0},  {34, 0},  {191, 0}, {1, 0},
                                           {2, 0},   {121, 0}, {131, 0}, {133, 0}, {134, 0}, {251, 0},
                                           {151, 0}, {151, 1}, {171, 0}, {171, 1}};
// The signals the analog output (1198) can carry, positions 0 to 6.
constexpr int kAnalogausgangSignale[] = {11039, 1003, 1021, 1017, 11032, 11037, 11038};

// ---- Digital inputs and outputs ----

constexpr T3 kEingangFunktionen[] = {
    {{"Aus", "Off", "Hors service"}}, {{"Ein", "On", "En service"}}, {{"Extern", "External", "Externe"}}};
constexpr T3 kAusgangAusEin[] = {{{"Aus", "Off", "Pas active"}}, {{"Ein", "On", "Active"}}};
// Texts of output 0 for positions 2 and 3, valid for both card types. The next two tables share
// positions 4 and 5, and the card type chooses between them.
constexpr T3 kAusgang0[] = {{{"Fehler", "Error", "Erreur"}}, {{"Bereit", "Ready", "Prêt"}}};
constexpr T3 kAusgang0Verstaerker[] = {
    {{"Magnet A aktiv", "Solenoid A active", "Bobine A active"}},
    {{"Magnet A nicht aktiv", "Solenoid A not active", "Bobine A pas active"}}};
constexpr T3 kAusgang0Regler[] = {
    {{"Innerhalb Ziel Fenster", "Inside target window", "En fenêtre de but"}},
    {{"Ausserhalb Ziel Fenster", "Outside target window", "Hors fenêtre de but"}}};
constexpr T3 kAusgang1Gesteuert[] = {
    {{"Magnet B aktiv", "Solenoid B active", "Bobine B active"}},
    {{"Magnet B nicht aktiv", "Solenoid B not active", "Bobine B pas active"}}};
// Four pairs, each with the inside text before the outside text: position, pressure, either, both.
// They belong to the list positions 2 to 9 of output 1.
constexpr T3 kAusgang1Pq[] = {
    {{"Innerhalb Ziel Fenster Position / Seq Ende", "Inside target window position / End of seq",
      "En fenêtre de but position / Fin seq"}},
    {{"Ausserhalb Ziel Fenster Position / Seq läuft", "Outside target window position / Run of seq",
      "Hors fenêtre de but position / Court seq"}},
    {{"Innerhalb Ziel Fenster Druck", "Inside target window pressure", "En fenêtre de but de pression"}},
    {{"Ausserhalb Ziel Fenster Druck", "Outside target window pressure", "Hors fenêtre de but de pression"}},
    {{"Innerhalb Ziel Fenster Position oder Druck", "Inside target window position or pressure",
      "En fenêtre de but de position ou pression"}},
    {{"Ausserhalb Ziel Fenster Position oder Druck", "Outside target window position or pressure",
      "Hors fenêtre de but de position ou pression"}},
    {{"Innerhalb Ziel Fenster Position und Druck", "Inside target window position and pressure",
      "En fenêtre de but de position et pression"}},
    {{"Ausserhalb Ziel Fenster Position und Druck", "Outside target window position and pressure",
      "Hors fenêtre de but de position et pression"}}};
constexpr T3 kAusgang1Geregelt[] = {
    {{"Innerhalb Ziel Fenster / Seq Ende", "Inside target window / End of seq",
      "En fenêtre de but / Fin seq"}},
    {{"Ausserhalb Ziel Fenster / Seq läuft", "Outside target window / Run of seq",
      "Hors fenêtre de but / Court seq"}}};
constexpr T3 kAusgang2[] = {{{"Schleppfehler", "Trailing error", "Erreur de traînage"}},
                            {{"Kein Schleppfehler", "No trailing error", "Pas d'erreur de traînage"}}};
constexpr T3 kAusgang3[] = {
    {{"Profil Ende erreicht", "Profile end reached", "Fin de profile atteint"}},
    {{"Profil Ende nicht erreicht", "Profile end not reached", "Fin de profile pas atteint"}}};

// True when the device has feature 50 and parameter 252 is set to 1, the 4/3-way valve with one
// solenoid. It changes the texts of parameter 46 and of position 0 of parameter 251.
bool F50Ventil() {
    return GET_FEATURE_50() && GET_PARAMETER_252() == 1;
}

// Feature 46 with value 1 or 2 turns type 0 from a voltage into a PWM signal. SignaltypEinheit
// makes the same test for the unit, so the two must change together.
std::string Signaltyp(int q) {
    if (q == 0 && (GET_FEATURE_46() == 1 || GET_FEATURE_46() == 2)) return "0...100% PWM";
    if (q < 0 || q >= static_cast<int>(std::size(kSignaltypen))) return {};
    return kSignaltypen[q];
}

// Position q names input q + 1; the kind of that input (character q of the ident, "I" read as "1",
// "M" and "U" as "0") chooses the row.
std::string AnalogEingang(int q) {
    // Eight positions exist: 0 to 5 can be analog inputs, 6 and 7 digital sensors.
    if (q < 0 || q > 7) return {};
    const char* kennung = GET_GERAETEKENNUNG(1);
    int zeichen = 0;
    // Walks from the start instead of indexing directly, so a short identification ends the search
    // at its terminator. With "001", position 2 reads '1' and gives "AnaInp3 [mA]" in English,
    // while position 3 meets the terminator and gives an empty text.
    for (int k = 0; k <= q; ++k) {
        if (kennung[k] == '\0') return {};
        zeichen = kennung[k];
    }
    switch (zeichen) {
        case '0':
            if (q > 5) return {};
            // Only the first input can be a PWM input. Its label number then comes from feature 46
            // and not from q + 1, so value 2 names position 0 as input 2.
            if (q == 0) {
                switch (GET_FEATURE_46()) {
                    case 1:
                        return In(kAnalogEingang) + "1 [PWM]";
                    case 2:
                        return In(kAnalogEingang) + "2 [PWM]";
                    default:
                        break;
                }
            }
            return In(kAnalogEingang) + std::to_string(q + 1) + " [V]";
        case '1':
            if (q > 5) return {};
            return In(kAnalogEingang) + std::to_string(q + 1) + " [mA]";
        // The kind '2' has a text at positions 6 and 7 alone; at an analog position it gives an
        // empty text.
        case '2':
            if (q == 6) return "DigSens [X3]";
            if (q == 7) return "DigSens [X4]";
            return {};
        default:
            return {};
    }
}

// The result is true even for a position outside the table, because it reports that the parameter
// has a list and not that the position exists. This lets ListenText return the call directly.
template <std::size_t N>
bool Liste(const T3 (&tabelle)[N], int q, std::string& text) {
    text = Position(tabelle, q);
    return true;
}

}  // namespace

// The kind is checked first, so an invalid kind gives an empty text even for the free unit at
// selection 5. That unit is the text the user stored in parameter 123.
std::string RegelgroessenEinheit(int art, int auswahl) {
    if (art < 0 || art > 2) return {};
    if (auswahl == 5) return ParamText(123);
    return Position(kRegelgroessen[art], auswahl);
}

// The free unit is again selection 5, but its text comes from parameter 10154.
std::string Satz2Einheit(int auswahl) {
    if (auswahl == 5) return ParamText(10154);
    if (auswahl < 0 || auswahl >= static_cast<int>(std::size(kSatz2))) return {};
    return kSatz2[auswahl];
}

// The table has two entries, so the free unit, parameter 127, follows at selection 2.
std::string VolumenEinheit(int auswahl) {
    if (auswahl == 2) return ParamText(127);
    if (auswahl < 0 || auswahl >= static_cast<int>(std::size(kVolumen))) return {};
    return kVolumen[auswahl];
}

// Selection 0 is the built-in unit, speed in mode 0 and torque in mode 1; selection 1 is the free
// unit of parameter 125 in both modes. Other modes or selections give an empty text.
std::string DrehzahlEinheit(int modus, int auswahl) {
    if (modus < 0 || modus > 1) return {};
    if (auswahl == 1) return ParamText(125);
    if (auswahl != 0) return {};
    if (modus == 1) return "Nm";
    constexpr T3 kDrehzahl = {{"U/min", "r/min", "r/min"}};
    return In(kDrehzahl);
}

std::string HardwareEinheit(int art) {
    if (art < 0 || art >= static_cast<int>(std::size(kHardware))) return {};
    return kHardware[art];
}

// Type 0 needs the PWM test before the table, which would otherwise answer V.
std::string SignaltypEinheit(int typ) {
    if (typ == 0 && (GET_FEATURE_46() == 1 || GET_FEATURE_46() == 2)) return "%PW";
    if (typ < 0 || typ >= static_cast<int>(std::size(kSignaltypEinheiten))) return {};
    return kSignaltypEinheiten[typ];
}

std::string EigeneEinheitText() {
    constexpr T3 kEigeneEinheit = {{"Eigene Einheit", "Free unit", "Unité propre"}};
    return In(kEigeneEinheit);
}

// Returns false, with the text untouched, for a number without a list. For a known number the text
// is always overwritten, with an empty string if the position has no entry. The element index
// matters for parameter 171 alone, where each output has its own list.
bool ListenText(int nr, int idx, int q, std::string& text) {
    switch (nr) {
        case 41:
            // The position is the mode number itself. Numbers without a text, such as 5 and 8,
            // have empty entries, which must stay so that the later modes keep their index.
            return Liste(kBetriebsarten, q, text);
        case 42:
            return Liste(kInvertiert, q, text);
        case 43:
        case 44:
            return Liste(kStromInvertiert, q, text);
        case 45:
        case 48:
        case 133:
        case 134:
        case 137:
        case 138:
        case 141:
        case 144:
        case 10133:
        case 10141:
        case 10148:
            return Liste(kNeinJa, q, text);
        case 46:
            return F50Ventil() ? Liste(kMittelstellung, q, text) : Liste(kAusEin, q, text);
        case 222:
            return Liste(kAusEin, q, text);
        case 47:
            return Liste(kMotorPumpe, q, text);
        case 53:
            // The port number is the value itself, so the list starts at 1 and position 0 is
            // empty.
            text = q >= 1 && q <= 10 ? "COM" + std::to_string(q) : std::string();
            return true;
        case 61:
            return Liste(kSprachen, q, text);
        case 105:
        case 108:
        case 352:
            return Liste(kReduzierung, q, text);
        case 121:
            return GET_FEATURE_50() ? Liste(kSollwertModiF50, q, text) : Liste(kSollwertModi, q, text);
        case 122:
            // The setpoint kind from the data set picks the row and q the unit, so the texts
            // offered here change with that kind.
            text = RegelgroessenEinheit(GET_SOLLWERTART(), q);
            return true;
        case 124:
            text = DrehzahlEinheit(GET_MODUS_MINUS3(), q);
            return true;
        case 126:
            // The same mode value that gives parameter 124 its speed or torque unit decides here
            // between volume units and the units of the setpoint kind.
            text = GET_MODUS_MINUS3() ? VolumenEinheit(q) : RegelgroessenEinheit(GET_SOLLWERTART(), q);
            return true;
        case 10153:
            text = Satz2Einheit(q);
            return true;
        case 131:
        case 135:
        case 139:
        case 142:
        case 10131:
        case 10139:
        case 10146:
            text = Signaltyp(q);
            return true;
        case 132:
        case 136:
        case 140:
        case 143:
        case 10132:
        case 10140:
        case 10147:
            text = AnalogEingang(q);
            return true;
        case 151:
        case 171:
            return DigEinAusText(nr, idx, q, text);
        case 221:
            text = q == 0 ? "A" : q == 1 ? "B" : "";
            return true;
        case 251:
            // Position 0 depends on the valve: one solenoid is named for the feature 50 valve, A+B
            // otherwise. Positions 1 to 3 come from the table.
            if (q == 0) {
                text = In(F50Ventil() ? kMagnetGesperrt : kMagnetABGesperrt);
                return true;
            }
            return Liste(kFehlerzustand, q, text);
        case 252:
            if (q == 0) {
                // Built from three parts; with two solenoids the English text is "Standard
                // 2-solenoid".
                text = "Standard " + std::to_string(GET_ANZAHL_MAGNETE()) + In(kStandard);
                return true;
            }
            text = q == 1 ? In(kWegeventil) : std::string();
            return true;
        case 601:
            if (q == 0) {
                text = In(kKeinParameter);
            } else if (q >= 1 && q <= static_cast<int>(std::size(kKorrekturParameter))) {
                // Position 0 means no selection, so the table is shifted by one: position 12 reads
                // entry 11, which is parameter 1, element 0. The text is the name of that
                // parameter, not a value of it. Position 22 is the last and matches the maximum of
                // 601 in the limits table.
                const Element& e = kKorrekturParameter[q - 1];
                text = ListenParamName(e.nr, e.idx);
            } else {
                text.clear();
            }
            return true;
        case 1086:
        case 1087:
            return Liste(kSequenzEnde, q, text);
        case 1198:
            if (q >= 0 && q < static_cast<int>(std::size(kAnalogausgangSignale)))
                text = ListenParamName(kAnalogausgangSignale[q], 0);
            else
                text.clear();
            return true;
        case 10138:
            return Liste(kDrucksensor, q, text);
        default:
            return false;
    }
}

// Serves parameters 151 and 171 and returns false for other numbers without touching the text. For
// 151 the element index is not used, since the inputs share one list.
bool DigEinAusText(int nr, int idx, int q, std::string& text) {
    if (nr == 151) {
        text = Position(kEingangFunktionen, q);
        return true;
    }
    if (nr != 171) return false;
    // Clearing first gives an empty text for an output index outside 0 to 3, which still counts as
    // a known parameter.
    text.clear();
    if (idx < 0 || idx > 3) return true;
    // Off and on are common to the four outputs; the positions from 2 upwards depend on the
    // output.
    if (q == 0 || q == 1) {
        text = Position(kAusgangAusEin, q);
        return true;
    }
    // Makes the output-specific tables start at 0. A negative q stays negative here, and Position
    // answers it with an empty text.
    const int p = q - 2;
    switch (idx) {
        case 0:
            if (p <= 1) {
                text = Position(kAusgang0, p);
            } else {
                // The second shift skips the two entries of kAusgang0. For q 5, p is 3 and the
                // entry is 1: "Solenoid A not active" for card type 0, "Outside target window" for
                // the others.
                text = GET_KARTENTYP() == 0 ? Position(kAusgang0Verstaerker, p - 2)
                                            : Position(kAusgang0Regler, p - 2);
            }
            break;
        case 1: {
            const int modus = iGetParamInt(41, 0);
            // The controller kind is tested before the mode, so with kind 0 the solenoid texts
            // apply whatever parameter 41 holds. Positions above 3 have a text in the pQ table
            // only, which reaches up to q 9.
            if (GET_REGLERART() == 0)
                text = Position(kAusgang1Gesteuert, p);
            else if (IstModus910(modus))
                text = Position(kAusgang1Pq, p);
            else
                text = Position(kAusgang1Geregelt, p);
            break;
        }
        case 2:
            text = Position(kAusgang2, p);
            break;
        // Only output 3 arrives here, because the index was checked above.
        default:
            text = Position(kAusgang3, p);
            break;
    }
    return true;
}

// The variant for callers with a character buffer, which must have room for DIG_TEXT_GROESSE
// bytes. With result 0 the buffer is left as it was.
int iDigEinAusText(char* text, int nr, int idx, int bKlammer, int q) {
    std::string t;
    if (!DigEinAusText(nr, idx, q, t)) return 0;
    // Brackets are added for the value 1 exactly, not for other nonzero values. An empty text
    // becomes "[]", so a caller can't recognise a missing entry by an empty buffer in this case.
    if (bKlammer == 1) t = "[" + t + "]";
    TextKopierenBegrenzt(text, DIG_TEXT_GROESSE, t.c_str());
    return 1;
}
