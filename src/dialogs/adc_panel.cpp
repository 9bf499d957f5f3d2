// The panel of the ADC scaling dialog: its description as data, and its set-up and updates (texts,
// channel list with the channel table, picture, actuation group, points and result lines).
#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/adc_scaling.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/util/files.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/units.h"
#include "ui/message_box.h"
#include "ui/texts.h"
#include "ui/window_callbacks.h"

// Describes the scaling window as a static table and fills the opened panel from the data set.
// vADCSkalierungAnzeige is the way in for opening and for later updates, and its mode selects
// which steps run. This table is the shared state: KanalListe writes a channel's row when it lists
// that channel, and PunkteLeeren reads the row's measuring parameter to find the unit, so the list
// must be built before the points are reset. The chosen channel is held in parameter 911, and the
// result lines come from parameters 912 and 913.
AdcKanal ADCKanalTabelle[ADC_KANAELE];

namespace {

constexpr int kOrange = 0xFFCC99;  // on colour of the actuation switch
// Betaetigung also uses this colour, to fill the current slide while the actuation switch is on.
constexpr int kGruen = 0x00FF00;   // the calculate button once both points are taken

// Controls of the panel that stand there more than once.
CtrlDesc ExternerWert(int id, const char* label, int top) {
    // Both points share this form, so they accept the same range of -1000000 to 1000000 and line
    // up at left 20 with width 130. Their unit texts stand at left 160, just right of the field
    // and 3 lower, for example 168 for a field at 165.
    return CtrlDesc{id,
                    CTRL_NUMERIC,
                    label,
                    top,
                    20,
                    -1,
                    130,
                    nullptr,
                    {AttrInt(ATTR_DATA_TYPE, VAL_DOUBLE), AttrInt(ATTR_SHOW_INCDEC_ARROWS, 0),
                     AttrDouble(ATTR_MIN_VALUE, -1e6), AttrDouble(ATTR_MAX_VALUE, 1e6)},
                    {},
                    {}};
}
// Starts empty because the content depends on the channel or the language: PunkteLeeren writes the
// units, Texte the switch captions and Ergebnis the result labels.
CtrlDesc Text(int id, int top, int left) {
    return CtrlDesc{id, CTRL_TEXT_MSG, "", top, left, -1, -1, nullptr, {}, {}, {}};
}
// The nullptr stands where the slide and the switches name their callback, so a button made here
// has none in the description.
CtrlDesc Knopf(int id, const char* label, int top, int left, int width) {
    return CtrlDesc{id, CTRL_COMMAND_BUTTON, label, top, left, 26, width, nullptr, {}, {}, {}};
}
// The window's one way out: the Escape key operates it, and so does the close box.
CtrlDesc Schliessen(int id, int top, int left, int width) {
    CtrlDesc knopf = Knopf(id, "__Schliessen", top, left, width);
    // The shortcut is added to the finished button, so the close button otherwise has the same
    // form as the others.
    knopf.attributes.push_back(AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY));
    return knopf;
}

// The labels here are German placeholders that Texte replaces in the user's language when the
// panel is set up. The object is built at program start by calls to the helpers above, so it must
// not be registered from a static initialiser of another source file. It lives until the program
// ends, which keeps the address handed to RegisterPanelFile valid.
const PanelFileDesc kSkalierungDatei{
    SKALIERUNG_DATEI,
    {PanelDesc{P_ADC_SKAL,
               " ADC Skalierung",
               VAL_AUTO_CENTER,
               VAL_AUTO_CENTER,
               440,
               640,
               nullptr,
               {
                   CtrlDesc{P_ADC_SKAL_KANAL, CTRL_RING, "Kanal", 30, 20, -1, 280, nullptr, {}, {}, {}},
                   CtrlDesc{P_ADC_SKAL_VL6_WERT,
                            CTRL_NUMERIC,
                            "Intern gemessener Wert VL6",
                            90,
                            20,
                            -1,
                            130,
                            nullptr,
                            {AttrInt(ATTR_CTRL_MODE, 0), AttrInt(ATTR_DATA_TYPE, VAL_DOUBLE),
                             AttrInt(ATTR_SHOW_INCDEC_ARROWS, 0)},
                            {},
                            {}},
                   Text(P_ADC_SKAL_VL6_WERT_EH, 93, 160),
                   ExternerWert(P_ADC_SKAL_WERT_P1, "Extern gemessener Wert P1\n(Mulitmeter)", 165),
                   Text(P_ADC_SKAL_WERT_P1_EH, 168, 160),
                   Knopf(P_ADC_SKAL_OK_P1, "Ü__bernehmen", 163, 200, 110),
                   ExternerWert(P_ADC_SKAL_WERT_P2, "Extern gemessener Wert P2\n(Mulitmeter)", 240),
                   Text(P_ADC_SKAL_WERT_P2_EH, 243, 160),
                   Knopf(P_ADC_SKAL_OK_P2, "Ü__bernehmen", 238, 200, 110),
                   Knopf(P_ADC_SKAL_BERECHNEN, "__Berechnen", 290, 20, 130),
                   Knopf(P_ADC_SKAL_RESET, "__Zurückstellen", 290, 170, 140),
                   Text(P_ADC_SKAL_TXT_RES_1, 335, 20),
                   CtrlDesc{P_ADC_SKAL_TXT_RES_2,
                            CTRL_TEXT_MSG,
                            "",
                            335,
                            170,
                            -1,
                            -1,
                            nullptr,
                            {AttrInt(ATTR_TEXT_JUSTIFY, VAL_RIGHT_JUSTIFIED)},
                            {},
                            {}},
                   CtrlDesc{P_ADC_SKAL_PICTURE, CTRL_PICTURE, "", 20, 340, 150, 280, nullptr, {}, {}, {}},
                   CtrlDesc{P_ADC_SKAL_DECOA_1, CTRL_DECORATION, "", 190, 340, 180, 280, nullptr, {}, {}, {}},
                   CtrlDesc{P_ADC_SKAL_TEXTMSG,
                            CTRL_TEXT_MSG,
                            "",
                            198,
                            352,
                            -1,
                            -1,
                            nullptr,
                            {AttrInt(ATTR_LABEL_BOLD, 1)},
                            {},
                            {}},
                   CtrlDesc{P_ADC_SKAL_STROM,
                            CTRL_NUMERIC_SLIDE,
                            "Strom [%]",
                            250,
                            360,
                            -1,
                            240,
                            "iParameterEingabe_cb",
                            {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER), AttrInt(ATTR_MIN_VALUE, 0),
                             AttrInt(ATTR_MAX_VALUE, 100)},
                            {},
                            {}},
                   Text(P_ADC_SKAL_START_TEXT, 285, 360),
                   Text(P_ADC_SKAL_MAGNET_AB_TEXT, 285, 480),
                   CtrlDesc{P_ADC_SKAL_START,
                            CTRL_BINARY_SWITCH,
                            "__Betätigung",
                            305,
                            360,
                            -1,
                            110,
                            "iParameterEingabe_cb",
                            {AttrText(ATTR_ON_TEXT, "Stop"), AttrText(ATTR_OFF_TEXT, "Start"),
                             AttrInt(ATTR_ON_COLOR, kOrange)},
                            {},
                            {}},
                   CtrlDesc{P_ADC_SKAL_MAGNET_AB,
                            CTRL_BINARY_SWITCH,
                            "__Magnetwechsel",
                            305,
                            480,
                            -1,
                            110,
                            "iParameterEingabe_cb",
                            {AttrText(ATTR_ON_TEXT, "B"), AttrText(ATTR_OFF_TEXT, "A")},
                            {},
                            {}},
                   Schliessen(P_ADC_SKAL_OK_TASTE, 395, 340, 130),
                   Knopf(P_ADC_SKAL_HELP_TASTE, "__Hilfe", 395, 490, 130),
               }}},
    {}};

// Texts of the panel, German, English, French.
const TextZeile kTitel = {" ADC Skalierung", " ADC scaling", " Calibrage ADC"};
// The two underscores stand before the shortcut letter, here the b in German and the T in English.
// Where the same text serves as a plain caption, OhneKuerzel removes them.
const TextZeile kUebernehmen = {"Ü__bernehmen", "__Take over", "__Accepter"};
const TextZeile kZurueck = {"__Zurückstellen", "__Return", "__Réinitialiser"};
const TextZeile kBerechnen = {"__Berechnen", "__Calculate", "__Calculer"};
const TextZeile kKanal = {"Kanal", "Channel", "Canal"};
const TextZeile kIntern = {"Intern gemessener Wert VL6", "Internal measured value VL6",
                           "Valeur mésurée interne VL6"};
const TextZeile kExtern1 = {"Extern gemessener Wert P1\n(Mulitmeter)",
                            "External measured value P1\n(Multimeters)",
                            "Valeur P1 mésurée externe\n(Multimètres)"};
const TextZeile kExtern2 = {"Extern gemessener Wert P2\n(Mulitmeter)",
                            "External measured value P2\n(Multimeters)",
                            "Valeur P2 mésurée externe\n(Multimètres)"};
const TextZeile kMagnetstrom = {"Magnetstrom", "Solenoid current", "Courant de bobine"};
const TextZeile kStrom = {"Strom [%]", "Current [%]", "Courant [%]"};
const TextZeile kBetaetigung = {"__Betätigung", "__Operation", "__Commande"};
const TextZeile kMagnetwechsel = {"__Magnetwechsel", "__Solenoid change", "Changer de __bobine"};
// This is the second line of the result labels; Ergebnis puts it under the offset label, so the
// gain has to be the second number in the value text.
const TextZeile kVerstaerkung = {"=> Verstärkung:", "=> Amplification:", "=> Amplification:"};

const TextZeile kMagnetA = {"Magnetausgang A", "Solenoid output A", "Sorite bobine A"};
const TextZeile kMagnetB = {"Magnetausgang B", "Solenoid output B", "Sortie bobine B"};
// The captions from here on name the signal, not the terminal: the same input can be listed as
// command value, feedback value or input A, depending on the card type and mode that Aufbauen
// finds.
const TextZeile kEingangA = {"Analogeingang A", "Analog input A", "Entrée analogique A"};
const TextZeile kEingangB = {"Analogeingang B", "Analog input B", "Entrée analogique B"};
const TextZeile kSollwert = {"Analogeingang Sollwert", "Analog input command value",
                             "Entrée analogique valeur consigne"};
const TextZeile kIstwert = {"Analogeingang Istwert", "Analog input feedback value",
                            "Entrée analogique valeur réelle"};
const TextZeile kSollPosition = {"Analogeingang Sollwert Position", "Analog input command value position",
                                 "Entrée analogique valeur consigne position"};
const TextZeile kIstPosition = {"Analogeingang Istwert Position", "Analog input feedback value position",
                                "Entrée analogique valeur réelle position"};
const TextZeile kSollDruck = {"Analogeingang Sollwert Druck", "Analog input command value pressure",
                              "Entrée analogique valeur consigne pression"};
const TextZeile kIstDruck = {"Analogeingang Istwert Druck", "Analog input feedback value pressure",
                             "Entrée analogique valeur réelle pression"};
const TextZeile kIstDruck1 = {"Analogeingang Istwert Druck p1", "Analog input feedback value pressure p1",
                              "Entrée analogique valeur réelle pression p1"};
const TextZeile kIstDruck2 = {"Analogeingang Istwert Druck p2", "Analog input feedback value pressure p2",
                              "Entrée analogique valeur réelle pression p2"};
const TextZeile kAnalogausgang = {"Analogausgang", "Analog output", "Sorite analogique"};
// Shown when parameters 140 and 132 name the same input, so that the user knows why the feedback
// value is absent from the list.
const TextZeile kGleicherEingang = {
    "Für den Soll- und Istwert ist der gleiche Analogeingang gewählt.\nDeshalb wird nur der Analogeingang "
    "Sollwert angezeigt.",
    "The same analog input is selected for the command and actual value.\nTherefore, only the analog input "
    "command value is displayed.",
    "La même entrée analogique est sélectionnée pour la valeur consigne et réelle.\nPar conséquent, seule "
    "l'entrée analogique valeur consigne est affichée."};
const TextZeile kGleicherEingangAB = {
    "Für den Sollwert A und B ist der gleiche Analogeingang gewählt.\nDeshalb wird nur der Analogeingang "
    "Sollwert A angezeigt.",
    "The same analog input is selected for the command value A and B.\nTherefore, only the analog input "
    "command value A is displayed.",
    "La même entrée analogique est sélectionnée pour la valeur consigne A et B.\nPar conséquent, seule "
    "l'entrée analogique valeur consigne A est affichée."};

// Aufbauen compares it with the signal types in parameters 131 and 10131 in the position and
// pressure branch, and leaves out the command input concerned.
constexpr int kProfil = 7;  // signal type "Profile": no analog input

// Builds the channel list of the ring and writes the rows of the channels it lists.
class KanalListe {
  public:
    KanalListe(int panel, int sprache) : panel_(panel), sprache_(sprache) {}

    // Chooses the entries from the card type, the operating mode and the input assignments in the
    // data set. It can be run again at any time, since it empties the ring first. Table rows of
    // channels that are not listed keep what they held before, so only the row of a listed channel
    // is meaningful.
    void Aufbauen() {
        ClearListCtrl(panel_, P_ADC_SKAL_KANAL);
        // Solenoid output A is listed without a condition. KanalWahl relies on this, because it
        // falls back to this channel when the stored one is not in the list.
        Kanal(ADC_MAGNET_A, kMagnetA, 1008, 60.0);
        if (GET_ANZAHL_MAGNETE() > 1) Kanal(ADC_MAGNET_B, kMagnetB, 1009, 60.0);
        const int typ = GET_KARTENTYP();
        const int modus = GET_BETRIEBSART();
        // In these two modes a card of type 2 has separate command and feedback inputs for
        // position and for pressure; in its other modes it is treated like type 1.
        const bool pq = modus == -9 || modus == -10;
        if (typ == 1 || (typ == 2 && !pq)) {
            Eingang(132, 131, kSollwert, 1002);
            // Without a controller there is no feedback value to scale, so only the command input
            // is listed.
            if (GET_REGLERART() != 0) {
                // Both parameters hold an input number, and the table has one row per input. With
                // 132 and 140 both at 1, a second entry would overwrite measuring parameter 1002
                // with 1020 in the same row, so the input is listed once, as command value, and a
                // notice is shown.
                if (Int(140) == Int(132))
                    Hinweis(kGleicherEingang);
                else
                    Eingang(140, 139, kIstwert, 1020);
            }
        } else if (typ == 2) {
            if (Int(131) != kProfil) Eingang(132, 131, kSollPosition, 1002);
            // Here a feedback input equal to the command input is left out without a notice.
            if (Int(140) != Int(132)) Eingang(140, 139, kIstPosition, 1020);
            if (Int(10131) != kProfil) Eingang(10132, 10131, kSollDruck, 11031);
            // The value 1 means two pressure feedback inputs, p1 and p2, each with its own input
            // number and signal type; any other value means a single one.
            if (Int(10138) == 1) {
                Eingang(10140, 10139, kIstDruck1, 11033);
                Eingang(10147, 10146, kIstDruck2, 11035);
            } else {
                Eingang(10140, 10139, kIstDruck, 11033);
            }
        } else if (GET_FEATURE_IDENT_BIT2() && GET_PARAMETER_121() == 3) {
            // Two command inputs, one for A and one for B. The same rule holds as for command and
            // feedback: if 136 equals 132, only A is listed and a notice says so.
            Eingang(132, 131, kEingangA, 1002);
            if (Int(136) == Int(132))
                Hinweis(kGleicherEingangAB);
            else
                Eingang(136, 135, kEingangB, 1004);
        } else {
            // The remaining cards have one command input and no feedback entry.
            Eingang(132, 131, kSollwert, 1002);
        }
        // The analog output exists as a channel for card type 2 only, and is appended last.
        if (typ == 2) Kanal(ADC_ANALOGAUSGANG, kAnalogausgang, 1027, 0.5);
    }

  private:
    static int Int(int nr) { return iGetParamInt(nr, 0); }
    void Kanal(int kanal, const TextZeile& text, int messParameter, double toleranz) {
        // The index -1 appends at the end. The item's value is the channel number, not its
        // position, which lets KanalWahl find and select an entry by channel although the list
        // differs from card to card.
        InsertListItem(panel_, P_ADC_SKAL_KANAL, -1, pTextWahl(&text, sprache_), kanal);
        // The channel is used directly as the row index, so callers must pass one below
        // ADC_KANAELE. Eingang ensures this by its check of the input number.
        ADCKanalTabelle[kanal] = {messParameter, toleranz};
    }
    // An input entry counts only for an input from 0 to 3: a used input outside (from a file or a
    // card) would name no channel of the card.
    void Eingang(int benutzt, int signaltyp, const TextZeile& text, int messParameter) {
        const int n = Int(benutzt);
        if (n < 0 || n > 3) return;
        const int typ = Int(signaltyp);
        // The tolerance depends on the signal type: 0.3 for types 2 and 3, otherwise 0.2. For
        // example, input 2 with signal type 3 becomes channel ADC_EINGANG_0 + 2 with a tolerance
        // of 0.3.
        Kanal(ADC_EINGANG_0 + n, text, messParameter, typ == 2 || typ == 3 ? 0.3 : 0.2);
    }
    void Hinweis(const TextZeile& text) {
        MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", pTextWahl(&text, sprache_), 0);
    }

    int panel_;
    int sprache_;
};

int AktuellerKanal() {
    // The number comes from the data set and may not fit the connected card. KanalWahl therefore
    // looks it up in the ring, and PunkteLeeren checks its range before using it as an index.
    return iGetParamInt(911, 0);
}

// A button label without its shortcut marks ("__"), for a caption.
std::string OhneKuerzel(std::string text) {
    // The search starts afresh after each removal until no mark is left, so a mark may stand
    // anywhere: "Changer de __bobine" becomes "Changer de bobine".
    for (auto p = text.find("__"); p != std::string::npos; p = text.find("__")) text.erase(p, 2);
    return text;
}

void Texte(int panel, int sprache) {
    // Picks the text in the user's language from the panel's own table. The close and help buttons
    // take theirs from the common texts through pTextAllg instead.
    auto t = [sprache](const TextZeile& z) { return pTextWahl(&z, sprache); };
    SetPanelAttribute(panel, ATTR_TITLE, t(kTitel));
    SetCtrlAttribute(panel, P_ADC_SKAL_OK_P1, ATTR_LABEL_TEXT, t(kUebernehmen));
    SetCtrlAttribute(panel, P_ADC_SKAL_OK_P2, ATTR_LABEL_TEXT, t(kUebernehmen));
    SetCtrlAttribute(panel, P_ADC_SKAL_RESET, ATTR_LABEL_TEXT, t(kZurueck));
    SetCtrlAttribute(panel, P_ADC_SKAL_BERECHNEN, ATTR_LABEL_TEXT, t(kBerechnen));
    SetCtrlAttribute(panel, P_ADC_SKAL_OK_TASTE, ATTR_LABEL_TEXT, pTextAllg(6, sprache));
    SetCtrlAttribute(panel, P_ADC_SKAL_HELP_TASTE, ATTR_LABEL_TEXT, pTextAllg(4, sprache));
    SetCtrlAttribute(panel, P_ADC_SKAL_KANAL, ATTR_LABEL_TEXT, t(kKanal));
    SetCtrlAttribute(panel, P_ADC_SKAL_VL6_WERT, ATTR_LABEL_TEXT, t(kIntern));
    SetCtrlAttribute(panel, P_ADC_SKAL_WERT_P1, ATTR_LABEL_TEXT, t(kExtern1));
    SetCtrlAttribute(panel, P_ADC_SKAL_WERT_P2, ATTR_LABEL_TEXT, t(kExtern2));
    SetCtrlVal(panel, P_ADC_SKAL_TEXTMSG, t(kMagnetstrom));
    SetCtrlAttribute(panel, P_ADC_SKAL_STROM, ATTR_LABEL_TEXT, t(kStrom));
    SetCtrlAttribute(panel, P_ADC_SKAL_STROM, ATTR_MIN_VALUE, 0);
    SetCtrlAttribute(panel, P_ADC_SKAL_STROM, ATTR_MAX_VALUE, 100);
    SetCtrlAttribute(panel, P_ADC_SKAL_START, ATTR_LABEL_TEXT, t(kBetaetigung));
    // The actuation switch is set to off at every opening. This has to happen before Betaetigung
    // reads it, so that the current slide starts out grey.
    SetCtrlVal(panel, P_ADC_SKAL_START, 0);
    SetCtrlAttribute(panel, P_ADC_SKAL_START, ATTR_ON_TEXT, "Stop");
    SetCtrlAttribute(panel, P_ADC_SKAL_START, ATTR_OFF_TEXT, "Start");
    SetCtrlAttribute(panel, P_ADC_SKAL_START, ATTR_ON_COLOR, kOrange);
    SetCtrlAttribute(panel, P_ADC_SKAL_MAGNET_AB, ATTR_LABEL_TEXT, t(kMagnetwechsel));
    // The captions above the switches are display text only, so the shortcut marks are taken out;
    // the labels of the switches keep them.
    SetCtrlVal(panel, P_ADC_SKAL_START_TEXT, OhneKuerzel(t(kBetaetigung)));
    SetCtrlVal(panel, P_ADC_SKAL_MAGNET_AB_TEXT, OhneKuerzel(t(kMagnetwechsel)));
    // The switch shows the solenoid that gets the current: off drives solenoid A, on solenoid B.
    SetCtrlAttribute(panel, P_ADC_SKAL_MAGNET_AB, ATTR_ON_TEXT, "B");
    SetCtrlAttribute(panel, P_ADC_SKAL_MAGNET_AB, ATTR_OFF_TEXT, "A");
}

// The channel list; a stored channel the card does not offer becomes channel 0 (the list is built
// again, with its notices).
void KanalWahl(int panel, int sprache) {
    KanalListe liste(panel, sprache);
    liste.Aufbauen();
    int index = -1;
    // The index stays at -1 if no entry carries the stored channel, so the second test catches a
    // lookup that reports no error but finds nothing.
    if (GetIndexFromValue(panel, P_ADC_SKAL_KANAL, &index, AktuellerKanal()) < 0 || index < 0) {
        // The correction is written into the data set, not just shown, because PunkteLeeren reads
        // parameter 911 again afterwards.
        iSetParamWert(911, 0, nullptr, ADC_MAGNET_A, 0.0);
        liste.Aufbauen();
    }
    // Selects by the item's value, which is the channel number; the list position would be wrong
    // as soon as a channel before it is missing.
    SetCtrlVal(panel, P_ADC_SKAL_KANAL, AktuellerKanal());
}

// The actuation group is usable only while the program is ON-Line and holds Local Control and the
// enable; set once at opening.
void Betaetigungsgruppe(int panel) {
    // All three conditions are needed. A change of one of them while the window is open does not
    // reach these controls, since the group is set only in the ADC_AUFBAUEN mode.
    const bool frei = GET_ONLINE() && GET_LOCAL_CONTROL() && GET_FREIGABE();
    // Changing the solenoid makes sense with two solenoid outputs, or where feature 50 is present
    // and parameter 252 is 1.
    const bool wechsel = (GET_FEATURE_50() && GET_PARAMETER_252() == 1) || GET_ANZAHL_MAGNETE() >= 2;
    for (int c : {P_ADC_SKAL_STROM, P_ADC_SKAL_START, P_ADC_SKAL_TEXTMSG, P_ADC_SKAL_START_TEXT})
        SetCtrlAttribute(panel, c, ATTR_DIMMED, frei ? 0 : 1);
    // The change switch needs both conditions. With ON-Line, Local Control and enable given but
    // one solenoid and no feature 50, the slide and the start switch are usable while this switch
    // stays dimmed.
    for (int c : {P_ADC_SKAL_MAGNET_AB, P_ADC_SKAL_MAGNET_AB_TEXT})
        SetCtrlAttribute(panel, c, ATTR_DIMMED, frei && wechsel ? 0 : 1);
}

// Makes the slide's colour follow the actuation switch: green while it is on, grey while it is
// off. It only reads the switch and sends nothing to the card, so it can be called for a repaint
// at any time.
void Betaetigung(int panel) {
    int an = 0;
    GetCtrlVal(panel, P_ADC_SKAL_START, &an);
    SetCtrlAttribute(panel, P_ADC_SKAL_STROM, ATTR_FILL_COLOR, an ? kGruen : VAL_GRAY);
}

// Puts the two-point measurement back to its start for the channel in parameter 911. It must
// follow a change of channel, because units and decimals belong to the channel and points taken on
// the old one do not apply to the new one.
void PunkteLeeren(int panel) {
    const int kanal = AktuellerKanal();
    // A channel number outside the table falls back to solenoid A, which keeps the index valid
    // whatever the data set holds.
    const int k = kanal >= 0 && kanal < ADC_KANAELE ? kanal : ADC_MAGNET_A;
    char einheit[PARAM_EINHEIT_GROESSE] = {};
    // The unit is that of the channel's measuring parameter, for example 1008 for solenoid A. The
    // same text goes beside the internal value and both external values, so that all three are
    // read in one unit.
    iGetParamEinheit(einheit, sizeof einheit, ADCKanalTabelle[k].iMessParameter, 0, 0, 0);
    for (int c : {P_ADC_SKAL_VL6_WERT_EH, P_ADC_SKAL_WERT_P1_EH, P_ADC_SKAL_WERT_P2_EH})
        SetCtrlVal(panel, c, einheit);
    for (int c : {P_ADC_SKAL_VL6_WERT, P_ADC_SKAL_WERT_P1, P_ADC_SKAL_WERT_P2})
        SetCtrlAttribute(panel, c, ATTR_PRECISION, iADCNachkomma(k));
    // Point 1 is open while point 2 and the calculation are locked, which makes the user take the
    // points in order.
    vADCPunktZeile(panel, 1, 1);
    vADCPunktZeile(panel, 2, 0);
    SetCtrlAttribute(panel, P_ADC_SKAL_BERECHNEN, ATTR_DIMMED, 1);
    int farbe = 0;
    // The reset button's colour serves as the normal button colour; copying it removes any
    // highlight the calculate button had.
    GetCtrlAttribute(panel, P_ADC_SKAL_RESET, ATTR_BACKCOLOR, &farbe);
    SetCtrlAttribute(panel, P_ADC_SKAL_BERECHNEN, ATTR_BACKCOLOR, farbe);
    SetCtrlVal(panel, P_ADC_SKAL_WERT_P1, 0.0);
    SetCtrlVal(panel, P_ADC_SKAL_WERT_P2, 0.0);
    // Comes after row 1 has been released, so the focus goes to a field that can be used.
    SetActiveCtrl(panel, P_ADC_SKAL_WERT_P1);
}

// Fills two text controls that stand side by side, labels on the left and right-justified numbers
// on the other. Both hold two lines in the same order, offset then gain, so a change to one must
// be made in the other.
void Ergebnis(int panel, int sprache) {
    char text[128];
    std::snprintf(text, sizeof text, "%s\n%s", "=> Offset:", pTextWahl(&kVerstaerkung, sprache));
    SetCtrlVal(panel, P_ADC_SKAL_TXT_RES_1, text);
    // Zero is the starting value of both, so the lines have defined numbers even if a parameter is
    // not delivered.
    double offset = 0.0, gain = 0.0;
    iGetParamWert(912, 0, nullptr, nullptr, &offset);
    iGetParamWert(913, 0, nullptr, nullptr, &gain);
    // Three decimals, rounded: an offset of 1.5 and a gain of 0.9876 appear as 1.500 above 0.988.
    std::snprintf(text, sizeof text, "%.3f\n%.3f", offset, gain);
    SetCtrlVal(panel, P_ADC_SKAL_TXT_RES_2, text);
}

}  // namespace

// Releases or dims the value field, unit and take-over button of one point together, so that a row
// is never half usable. Any point number other than 1 addresses row 2.
void vADCPunktZeile(int panel, int punkt, int frei) {
    const int wert = punkt == 1 ? P_ADC_SKAL_WERT_P1 : P_ADC_SKAL_WERT_P2;
    const int einheit = punkt == 1 ? P_ADC_SKAL_WERT_P1_EH : P_ADC_SKAL_WERT_P2_EH;
    const int knopf = punkt == 1 ? P_ADC_SKAL_OK_P1 : P_ADC_SKAL_OK_P2;
    for (int c : {wert, einheit, knopf}) SetCtrlAttribute(panel, c, ATTR_DIMMED, frei ? 0 : 1);
}

// Solenoid channels are shown in whole numbers and the others with two decimals. This fits the
// tolerances in the channel table, 60.0 for the solenoids against 0.2 to 0.5 for the rest.
int iADCNachkomma(int kanal) {
    return kanal == ADC_MAGNET_A || kanal == ADC_MAGNET_B ? 0 : 2;
}

// Language 0 takes the German picture and 2 the French one; every other number gets the English
// one, so there is always a file name.
const char* pADCBildDatei(int sprache) {
    return sprache == 0 ? "adcskal_d.png" : sprache == 2 ? "adcskal_f.png" : "adcskal_e.png";
}

// ADC_AUFBAUEN runs every step, while each of the other modes repeats just its own part on a panel
// that is already set up. The order matters for the full set-up: the texts switch the actuation
// off before its colour is derived, and the channel choice settles parameter 911 and the table row
// before the points take their unit from them.
void vADCSkalierungAnzeige(int panel, int modus, int sprache) {
    if (modus == ADC_AUFBAUEN) {
        Texte(panel, sprache);
        KanalWahl(panel, sprache);
        // A missing picture leaves the picture empty.
        DisplayImageFile(panel, P_ADC_SKAL_PICTURE, JoinPath(ProgramDirectory(), pADCBildDatei(sprache)));
        Betaetigungsgruppe(panel);
    }
    if (modus == ADC_AUFBAUEN || modus == ADC_BETAETIGUNG) Betaetigung(panel);
    if (modus == ADC_AUFBAUEN || modus == ADC_PUNKTE_LEEREN) PunkteLeeren(panel);
    if (modus == ADC_AUFBAUEN || modus == ADC_ERGEBNIS) Ergebnis(panel, sprache);
}

// May be called before each opening of the window: the static local does the registration on the
// first call, and later calls return at once.
int iSkalierungDateiRegistrieren() {
    static const bool registriert = [] {
        // The callbacks are registered first because the panel description refers to
        // iParameterEingabe_cb by name rather than by address.
        vFensterCallbacksRegistrieren();
        return RegisterPanelFile(&kSkalierungDatei) == 0;
    }();
    (void)registriert;
    return 0;
}
