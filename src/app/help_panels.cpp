// "hilfe.uir" as data, and the about box and start splash on its panel P_INFO.
#include "app/help_panels.h"

#include <string>

#include "app/frame_values.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "state/device_ident.h"
#include "ui/texts.h"

namespace {

// A message control with no label and -1 for height and width. The text comes later: the two
// editor notes add it as an attribute, the lines of the info panel get it from vInfoFenster.
CtrlDesc Text(int id, int top, int left) {
    return CtrlDesc{id, CTRL_TEXT_MSG, "", top, left, -1, -1, nullptr, {}, {}, {}};
}

// Every button is 26 high; the caller chooses the width, 40 for the "Bit" buttons and 100 for OK
// and Cancel.
CtrlDesc Knopf(int id, const char* label, int top, int left, int width) {
    return CtrlDesc{id, CTRL_COMMAND_BUTTON, label, top, left, 26, width, nullptr, {}, {}, {}};
}

// The editor's way out: Cancel, which the Escape key and the close box operate.
CtrlDesc Abbrechen(int id, int top, int left) {
    CtrlDesc knopf = Knopf(id, "__Abbrechen", top, left, 100);
    knopf.attributes.push_back(AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY));
    return knopf;
}

// Rows of the byte fields: bytes 0 to 7 in the left column, 8 to 15 in the right one, each with its
// label to the left of the field.
constexpr int kZeilenAbstand = 28;
constexpr int kErsteZeile = 14;
constexpr int kSpalteLabel[2] = {20, 210};
constexpr int kSpalteFeld[2] = {90, 280};

// The row repeats after eight, so both columns share their heights: bytes 5 and 13 both stand at
// 14 + 5 * 28 = 154. The "Bit" buttons use the same function and so stay level with their fields.
int Zeile(int i) {
    return kErsteZeile + (i % 8) * kZeilenAbstand;
}

// i must lie in 0 to 15, since it indexes the labels and, as i / 8, the two column tables. Byte 9
// gets column 1, with its label at 210 and its field at 280. The ids run from SETHW_BYTE_0 without
// a gap up to 17, just below SETHW_KONFIG, so another field would need the later ids moved.
CtrlDesc ByteFeld(int i) {
    static const char* const kLabels[16] = {"Byte 0",  "Byte 1",  "Byte 2",  "Byte 3", "Byte 4",  "Byte 5",
                                            "Byte 6",  "Byte 7",  "Byte 8",  "Byte 9", "Byte 10", "Byte 11",
                                            "Byte 12", "Byte 13", "Byte 14", "Byte 15"};
    const int spalte = i / 8;
    // The range starts at 1, so a field does not accept 0.
    return CtrlDesc{
        SETHW_BYTE_0 + i,
        CTRL_NUMERIC,
        kLabels[i],
        Zeile(i),
        kSpalteFeld[spalte],
        -1,
        60,
        nullptr,
        {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER), AttrInt(ATTR_MIN_VALUE, 1), AttrInt(ATTR_MAX_VALUE, 255),
         AttrInt(ATTR_LABEL_LEFT, kSpalteLabel[spalte]), AttrInt(ATTR_LABEL_TOP, VAL_AUTO_CENTER)},
        {},
        {}};
}

PanelDesc SetHw() {
    // The first position below the eight rows, 14 + 8 * 28 = 238. The text, note, buttons and
    // panel height are all measured from it, so a change of row spacing moves them along.
    constexpr int kUnten = kErsteZeile + 8 * kZeilenAbstand;
    PanelDesc p{SETHW, "Set HW-Konfigbyte", VAL_AUTO_CENTER, VAL_AUTO_CENTER, kUnten + 130, 560, nullptr, {}};
    for (int i = 0; i < 16; ++i) p.controls.push_back(ByteFeld(i));
    // Holds up to 16 characters, as many as there are byte fields. Control mode 0 makes it an
    // indicator: it shows the text and takes no typing.
    p.controls.push_back(CtrlDesc{SETHW_KONFIG,
                                  CTRL_STRING,
                                  "Konfiguration",
                                  kUnten + 8,
                                  130,
                                  -1,
                                  210,
                                  nullptr,
                                  {AttrInt(ATTR_CTRL_MODE, 0), AttrInt(ATTR_MAX_ENTRY_LENGTH, 16),
                                   AttrInt(ATTR_LABEL_LEFT, 20), AttrInt(ATTR_LABEL_TOP, VAL_AUTO_CENTER)},
                                  {},
                                  {}});
    // The four bytes with a bit editor all lie in the right column, whose fields end at 280 + 60 =
    // 340, so one left position of 360 suits all the buttons.
    p.controls.push_back(Knopf(SETHW_BIT_8, "Bit", Zeile(8), 360, 40));
    p.controls.push_back(Knopf(SETHW_BIT_13, "Bit", Zeile(13), 360, 40));
    p.controls.push_back(Knopf(SETHW_BIT_14, "Bit", Zeile(14), 360, 40));
    p.controls.push_back(Knopf(SETHW_BIT_15, "Bit", Zeile(15), 360, 40));
    CtrlDesc note = Text(SETHW_TEXTMSG, kUnten + 44, 20);
    // The note's text is part of the description, so it stands on the panel as soon as it is
    // loaded.
    note.attributes.push_back(
        AttrText(ATTR_CTRL_VAL,
                 "ACHTUNG: Bei den Bit codierten Bytes (Byte 13 - Byte 15) muss immer noch\n"
                 "ein Offset von 0x30 (48 Dez) addiert werden (wegen ASCII-Übertragung)!"));
    p.controls.push_back(note);
    p.controls.push_back(Knopf(SETHW_OK, "__OK", kUnten + 90, 170, 100));
    p.controls.push_back(Abbrechen(SETHW_EXIT, kUnten + 90, 290));
    return p;
}

PanelDesc SetBit() {
    PanelDesc p{SETBIT, "Set HW-Konfigbyte", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 320, 480, nullptr, {}};
    static const char* const kLabels[8] = {"Bit 0", "Bit 1", "Bit 2", "Bit 3",
                                           "Bit 4", "Bit 5", "Bit 6", "Bit 7"};
    // Box k stands for bit k and has the id SETBIT_BIT_0 + k, which ends at 9, directly before
    // SETBIT_BYTE. The last box is at 12 + 7 * 24 = 180, above the note at 215.
    for (int k = 0; k < 8; ++k)
        p.controls.push_back(CtrlDesc{
            SETBIT_BIT_0 + k, CTRL_CHECK_BOX, kLabels[k], 12 + k * 24, 20, -1, -1, nullptr, {}, {}, {}});
    // An indicator like the text on SETHW. Its range includes 0, for no box checked, and ends at
    // 255, for all eight checked.
    p.controls.push_back(CtrlDesc{SETBIT_BYTE,
                                  CTRL_NUMERIC,
                                  "Byte",
                                  14,
                                  200,
                                  -1,
                                  60,
                                  nullptr,
                                  {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER), AttrInt(ATTR_CTRL_MODE, 0),
                                   AttrInt(ATTR_MIN_VALUE, 0), AttrInt(ATTR_MAX_VALUE, 255),
                                   AttrInt(ATTR_LABEL_LEFT, 150), AttrInt(ATTR_LABEL_TOP, VAL_AUTO_CENTER)},
                                  {},
                                  {}});
    CtrlDesc note = Text(SETBIT_TEXTMSG, 215, 12);
    note.attributes.push_back(AttrText(ATTR_CTRL_VAL,
                                       "ACHTUNG: Der Offset von 0x30 (48 Dez) wird beim Verlassen\n"
                                       "des Fensters mit der Taste 'OK' automatisch addiert!"));
    p.controls.push_back(note);
    p.controls.push_back(Knopf(SETBIT_OK, "__OK", 280, 120, 100));
    p.controls.push_back(Abbrechen(SETBIT_EXIT, 280, 240));
    return p;
}

// The about box: the picture and product line with the versions at the top, the description, the
// contact lines and the legal notice below.
constexpr int kBeschreibungOben = 92;
// Used twice: it reserves the room for the description in the layout, and it is the distance by
// which the splash moves the lower lines up and shortens the panel.
constexpr int kBeschreibungHoehe = 74;
// The legal notice starts at 92 + 74 + 84 = 250, which leaves 40 below its top.
constexpr int kInfoHoehe = 290;

// The text controls are created empty; vInfoFenster fills them each time it loads the panel. The
// version labels at 96 and their values at 230 share the heights 42 and 62.
PanelDesc Info() {
    PanelDesc p{P_INFO, " Info", VAL_AUTO_CENTER, VAL_AUTO_CENTER, kInfoHoehe, 540, nullptr, {}};
    p.controls = {
        CtrlDesc{P_INFO_PICTURE, CTRL_PICTURE, "", 14, 14, 64, 64, nullptr, {}, {}, {}},
        Text(P_INFO_TEXT1, 16, 96),
        Text(P_INFO_TEXT4, 42, 96),
        Text(P_INFO_TEXT5, 42, 230),
        Text(P_INFO_TEXT6, 62, 96),
        Text(P_INFO_TEXT7, 62, 230),
        Text(P_INFO_TEXT2, kBeschreibungOben, 16),
        Text(P_INFO_TEXT3A, kBeschreibungOben + kBeschreibungHoehe + 10, 16),
        Text(P_INFO_TEXT3B, kBeschreibungOben + kBeschreibungHoehe + 30, 16),
        Text(P_INFO_TEXT3C, kBeschreibungOben + kBeschreibungHoehe + 50, 16),
        Text(P_INFO_TEXT8, kBeschreibungOben + kBeschreibungHoehe + 84, 16),
    };
    return p;
}

const PanelFileDesc& HilfeDatei() {
    // Registration hands out the address of this object, so it is static: built on the first call
    // and kept until the program ends.
    static const PanelFileDesc datei{HILFE_DATEI, {SetHw(), SetBit(), Info()}, {}};
    return datei;
}

// The project's own texts of the about box, in three languages.
constexpr TextZeile kBeschreibung = {
    "Parametrier- und Diagnosewerkzeug für die Ventilelektroniken der\n"
    "Familien QMR und VL6, angeschlossen über USB oder RS-232.\n"
    "Bei Fragen wenden Sie sich bitte an den Lieferanten Ihrer Elektronik.",
    "Parameterisation and diagnosis tool for the valve electronics of the\n"
    "families QMR and VL6, connected by USB or RS-232.\n"
    "For questions please contact the supplier of your electronics.",
    "Outil de paramétrage et de diagnostic pour les électroniques de valve\n"
    "des familles QMR et VL6, connectées par USB ou RS-232.\n"
    "Pour toute question, veuillez contacter le fournisseur de votre électronique.",
    ""};
constexpr TextZeile kKontakt1 = {"TERV für Linux", "TERV for Linux", "TERV pour Linux", ""};
constexpr TextZeile kKontakt2 = {"Ventilkarten QMR und VL6: Parameter, Befehle, Analyse",
                                 "Valve cards QMR and VL6: parameters, commands, analysis",
                                 "Cartes de valve QMR et VL6 : paramètres, commandes, analyse", ""};
constexpr TextZeile kKontakt3 = {"Unterstützung: Lieferant der Elektronik",
                                 "Support: supplier of the electronics",
                                 "Assistance : fournisseur de l'électronique", ""};
constexpr TextZeile kRecht = {"Dieses Programm wird ohne jede Gewährleistung bereitgestellt.",
                              "This program is provided without any warranty.",
                              "Ce programme est fourni sans aucune garantie.", ""};

// Handle of the open splash or about box, 0 when there is none. Both uses share it, so at most one
// of them is open; only vInfoFenster changes it.
int g_infoPanel = 0;

// The text must not come from a null pointer, because a std::string cannot be built from one;
// vInfoFenster replaces null arguments by "" first.
void Setzen(int panel, int control, const std::string& text) {
    SetCtrlVal(panel, control, text);
}

// Moves a control up by um, counted from where it stands now, so a second call on the same panel
// would move it again. The first contact line goes from 176 to 176 - 74 = 102.
void Verschieben(int panel, int control, int um) {
    int oben = 0;
    GetCtrlAttribute(panel, control, ATTR_TOP, &oben);
    SetCtrlAttribute(panel, control, ATTR_TOP, oben - um);
}

}  // namespace

int iHilfeDateiRegistrieren() {
    // The initialiser of the static runs on the first call only, which keeps later calls from
    // registering the file again.
    static const bool registriert = RegisterPanelFile(&HilfeDatei()) == 0;
    (void)registriert;
    return 0;
}

int iInfoPanel() {
    return g_infoPanel;
}

int CloseInfo(int, int event, void*, int, int) {
    // Other events leave the box open. Closing goes through mode 2, so that the stored handle is
    // cleared together with the panel.
    if (event == EVENT_LEFT_CLICK || event == EVENT_RIGHT_CLICK || event == EVENT_KEYPRESS ||
        event == EVENT_CLOSE)
        vInfoFenster(2, "", "", "");
    return 0;
}

void vInfoFenster(int mode, const char* product, const char* softwareVersion, const char* firmwareVersion) {
    // An open panel is discarded before a new one is loaded, whatever the mode. Mode 2 ends here,
    // also when nothing was open.
    if (mode == 2 || g_infoPanel > 0) {
        if (g_infoPanel > 0) DiscardPanel(g_infoPanel);
        g_infoPanel = 0;
        if (mode == 2) return;
    }
    if (mode != 0 && mode != 1) return;
    const int sprache = mode == 0 ? SPRACHE_ENGLISCH : Sprache();
    // Set for the about box only; both ways out of mode 1 below, the failed load and the normal
    // end, have to take it back.
    if (mode == 1) SetWaitCursor(1);
    // LoadPanel finds the panel by file name, so the file has to be registered first.
    iHilfeDateiRegistrieren();
    // While no main window exists, the parent is 0 and the panel becomes a top-level window.
    const int panel = LoadPanel(iHauptPanel, HILFE_DATEI, P_INFO);
    if (panel < 0) {  // no display: nothing is shown
        if (mode == 1) SetWaitCursor(0);
        return;
    }
    g_infoPanel = panel;
    SetPanelAttribute(panel, ATTR_TITLE, " Info");
    Setzen(panel, P_INFO_TEXT1, product ? product : "");
    Setzen(panel, P_INFO_TEXT2, pTextWahl(&kBeschreibung, sprache));
    Setzen(panel, P_INFO_TEXT3A, pTextWahl(&kKontakt1, sprache));
    Setzen(panel, P_INFO_TEXT3B, pTextWahl(&kKontakt2, sprache));
    Setzen(panel, P_INFO_TEXT3C, pTextWahl(&kKontakt3, sprache));
    Setzen(panel, P_INFO_TEXT4, "Software Version ");
    Setzen(panel, P_INFO_TEXT5, softwareVersion ? softwareVersion : "");
    Setzen(panel, P_INFO_TEXT6, "Firmware Version ");
    Setzen(panel, P_INFO_TEXT7, firmwareVersion ? firmwareVersion : "");
    Setzen(panel, P_INFO_TEXT8, pTextWahl(&kRecht, sprache));
    SetPanelAttribute(panel, ATTR_TOP, VAL_AUTO_CENTER);
    SetPanelAttribute(panel, ATTR_LEFT, VAL_AUTO_CENTER);
    if (mode == 0) {
        // The splash: no description; what stood below it moves up and the panel gets shorter.
        SetCtrlAttribute(panel, P_INFO_TEXT2, ATTR_VISIBLE, 0);
        // These four stand below the description. The product and version lines are above it and
        // keep their places.
        for (int c : {P_INFO_TEXT3A, P_INFO_TEXT3B, P_INFO_TEXT3C, P_INFO_TEXT8})
            Verschieben(panel, c, kBeschreibungHoehe);
        // The height becomes 290 - 74 = 216 and the legal notice now starts at 176, so the space
        // below its top is still 40.
        SetPanelAttribute(panel, ATTR_HEIGHT, kInfoHoehe - kBeschreibungHoehe);
        // Centred again because the first centring was for the full height; without it the shorter
        // splash would sit too high.
        SetPanelAttribute(panel, ATTR_TOP, VAL_AUTO_CENTER);
        // Shown without waiting: the start-up goes on while it stands, painted before its first
        // wait.
        DisplayPanel(panel);
        ProcessSystemEvents();
        return;
    }
    // The about box is modal, and this call does not wait for the user: the function returns, and
    // CloseInfo closes the box later.
    InstallPopup(panel);
    // The splash returned above without a callback, so clicks and keys do not close it; it stands
    // until a call with mode 2 or another opening.
    InstallPanelCallback(panel, CloseInfo, nullptr);
    SetWaitCursor(0);
}
