// The choice dialogs: their panels as data, and the dialogs that run on them.
#include "ui_link/choice_dialogs.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "link/transport.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/util/charset.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/text_buffer.h"
#include "ui/message_box.h"
#include "ui/texts.h"

namespace {

using T3 = const char* const[3];

// Picks the literal for the language set at the moment of the call, so a dialog keeps the language
// it was opened in. There is no range check: Sprache() has to be 0, 1 or 2.
const char* Wahl(T3& t) {
    return t[Sprache()];
}

// TEXT_ALLG rows of the button labels.
constexpr int kOk = 2, kAbbrechen = 3, kHilfe = 4;

// The caption stays empty here because the panel descriptions are built once, while the language
// can differ at each opening; the dialogs set it with Label.
CtrlDesc Knopf(int id, int top, int left) {
    return CtrlDesc{id, CTRL_COMMAND_BUTTON, "", top, left, 26, 90, nullptr, {}, {}, {}};
}
// The dialog's way out (Cancel, or OK where it is the only answer): the Escape key operates it, and
// so does the close box.
CtrlDesc Ausweg(CtrlDesc knopf) {
    // The helpers take and return the description by value, so they can be nested, as in
    // Ausweg(Breit(Knopf(...))). Each panel below has exactly one such button.
    knopf.attributes.push_back(AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY));
    return knopf;
}
// A button wide enough for the captions of the going-ON-Line choice.
CtrlDesc Breit(CtrlDesc knopf) {
    knopf.width = 130;
    return knopf;
}
CtrlDesc Text(int id, int top, int left) {
    // Height and width are given as -1 instead of a fixed size; FIRMWARE_VERSION_FEHLER reads the
    // real width back after setting the text.
    return CtrlDesc{id, CTRL_TEXT_MSG, "", top, left, -1, -1, nullptr, {}, {}, {}};
}
// A radio button of the exclusive group `gruppe`.
CtrlDesc Wahlknopf(int id, int top, int left, int gruppe = 0) {
    return CtrlDesc{
        id, CTRL_RADIO_BUTTON, "", top, left, -1, -1, nullptr, {AttrInt(ATTR_RADIO_GROUP, gruppe)}, {}, {}};
}
// The id is fixed to PICTURE, so a panel can hold only one of these.
CtrlDesc Bild(int top, int left) {
    return CtrlDesc{PICTURE, CTRL_PICTURE, "", top, left, 32, 32, nullptr, {}, {}, {}};
}

// Describes the panels with positions and ids but without texts. Ids such as OK_TASTE recur on
// several panels, so a control id means something only together with its panel.
// iAuswahlDateiRegistrieren moves the result into the shared panel file.
std::vector<PanelDesc> AuswahlPanels() {
    std::vector<PanelDesc> p;
    // Only a template: RadioDialog hides EINGABE_1, makes one copy of it per choice and replaces
    // the size given here.
    p.push_back(PanelDesc{P_FUNKTION,
                          "",
                          VAL_AUTO_CENTER,
                          VAL_AUTO_CENTER,
                          150,
                          300,
                          nullptr,
                          {Wahlknopf(EINGABE_1, 30, 60), Ausweg(Knopf(OK_TASTE, 90, 105))}});
    // The three buttons are 130 wide with gaps of 25, and the last ends at 345 + 130 = 475, which
    // leaves the same margin of 35 as on the left. A wider caption needs new positions as well as
    // a new width in Breit.
    p.push_back(PanelDesc{P_ACHSR_PR,
                          "",
                          VAL_AUTO_CENTER,
                          VAL_AUTO_CENTER,
                          230,
                          510,
                          nullptr,
                          {Breit(Knopf(TASTE_UEB, 190, 35)), Breit(Knopf(TASTE_PR, 190, 190)),
                           Ausweg(Breit(Knopf(TASTE_ABBR, 190, 345))), Bild(16, 14), Text(TEXTMSG, 16, 60)}});
    {
        // Laid out for one device: the list is a single row of 22, and USB_GERAET_AUSWAHL
        // stretches list and panel for more. The headings at 207, 347 and 415 use the same numbers
        // as the column positions set there, so they have to be changed together.
        PanelDesc d{
            P_USB,
            "",
            VAL_AUTO_CENTER,
            VAL_AUTO_CENTER,
            170,
            500,
            nullptr,
            {Text(T_TITEL, 10, 60), Bild(10, 14), Text(T_SNR, 50, 10), Text(T_BESCHR, 50, 207),
             Text(T_PID, 50, 347), Text(T_VID, 50, 415),
             CtrlDesc{SELECTION, CTRL_LIST_BOX, "", 70, 10, 22, 480, nullptr, {}, {}, {}},
             Knopf(OK_TASTE, 120, 90), Ausweg(Knopf(ABBR_TASTE, 120, 205)), Knopf(HELP_TASTE, 120, 320)}};
        p.push_back(d);
    }
    {
        PanelDesc d{P_SW_ERROR, "", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 220, 420, nullptr, {}};
        // The five ids from SW_TEXT on must be consecutive; FIRMWARE_VERSION_FEHLER addresses them
        // the same way.
        for (int i = 0; i < 5; ++i) d.controls.push_back(Text(SW_TEXT + i, 15 + 30 * i, 20));
        // Centred for the width of 420: (420 - 90) / 2 = 165. When the panel is widened at run
        // time, the button is centred again.
        d.controls.push_back(Ausweg(Knopf(OK_TASTE, 180, 165)));
        p.push_back(d);
    }
    p.push_back(PanelDesc{
        PARAM_SEND,
        "",
        VAL_AUTO_CENTER,
        VAL_AUTO_CENTER,
        260,
        640,
        nullptr,
        {Text(TEXTMSG, 15, 60), Bild(15, 14), Wahlknopf(SEND_ALL, 140, 60), Wahlknopf(SEND_NOT_ALL, 170, 60),
         Knopf(OK_TASTE, 215, 160), Ausweg(Knopf(ABBR_TASTE, 215, 275)), Knopf(HELP_TASTE, 215, 390)}});
    {
        PanelDesc d{P_FWAHL, "", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 440, 620, nullptr, {}};
        // Runs parallel to textOben, entry by entry. Entries 2 to 5 are the four input captions;
        // they are indented to 30, and their tops 175 to 250 match the rows of radio buttons built
        // below.
        const int texte[] = {FW_TEXT1,   FW_TEXT2, FW_TEXT2_1, FW_TEXT2_2, FW_TEXT2_3,
                             FW_TEXT2_4, FW_TEXT3, FW_TEXT4,   FW_TEXT5};
        const int textOben[] = {10, 150, 175, 200, 225, 250, 285, 340, 395};
        for (int i = 0; i < 9; ++i)
            d.controls.push_back(Text(texte[i], textOben[i], i >= 2 && i <= 5 ? 30 : 10));
        // Groups: 1 the model, 2 to 5 the inputs, 6 the solenoids, 7 the mode, 8 the fieldbus.
        for (int i = 0; i < 5; ++i) d.controls.push_back(Wahlknopf(WAHL_1_1 + i, 30 + 22 * i, 30, 1));
        // One row and one exclusive group per analog input, voltage on the left and current on the
        // right. For i = 2 this makes WAHL_2_3_1 and WAHL_2_3_2 at top 225 in group 4. The eight
        // ids must be consecutive, because the drawing and the click handling compute them in the
        // same way.
        for (int i = 0; i < 4; ++i) {
            d.controls.push_back(Wahlknopf(WAHL_2_1_1 + 2 * i, 175 + 25 * i, 120, 2 + i));
            d.controls.push_back(Wahlknopf(WAHL_2_1_2 + 2 * i, 175 + 25 * i, 240, 2 + i));
        }
        // Each pair sits 20 below its heading: 285, 340 and 395 in textOben. The ids from WAHL_3_1
        // to WAHL_5_2 must be consecutive too; i = 1 gives WAHL_4_1 and WAHL_4_2 in group 7.
        const int oben[] = {305, 360, 415};
        for (int i = 0; i < 3; ++i) {
            d.controls.push_back(Wahlknopf(WAHL_3_1 + 2 * i, oben[i], 30, 6 + i));
            d.controls.push_back(Wahlknopf(WAHL_3_2 + 2 * i, oben[i], 300, 6 + i));
        }
        d.controls.push_back(Knopf(OK_TASTE, 10, 500));
        d.controls.push_back(Ausweg(Knopf(ABBR_TASTE, 45, 500)));
        d.controls.push_back(Knopf(HELP_TASTE, 80, 500));
        p.push_back(d);
    }
    p.push_back(PanelDesc{P_VL7,
                          "",
                          VAL_AUTO_CENTER,
                          VAL_AUTO_CENTER,
                          230,
                          560,
                          nullptr,
                          {Text(VL7_TEXT, 15, 20), Ausweg(Knopf(OK_TASTE, 190, 235))}});
    return p;
}

// The panel of one dialog for the duration of its call.
class Dialog {
  public:
    // With cursorAus a wait cursor that is on is switched off while the user has to answer, and
    // cursor_ remembers this so that the destructor turns it on again. If none was on, the
    // destructor leaves the cursor alone.
    Dialog(int id, bool cursorAus) {
        if (cursorAus && GetWaitCursorState() > 0) {
            cursor_ = true;
            SetWaitCursor(0);
        }
        // Must come before LoadPanel, which looks the panel up by file name and id. Calling it for
        // each dialog costs little, since it returns early once the combined file is registered.
        iAuswahlDateiRegistrieren();
        // A result of 0 or less means the panel could not be loaded. Every dialog function tests
        // Ok() right after construction and returns before touching a control.
        panel_ = LoadPanel(pfHauptPanel(), MELDUNG_DATEI, id);
    }
    // Runs on each return path of the dialog functions, so none of them discards the panel or
    // restores the cursor itself.
    ~Dialog() {
        if (panel_ > 0) DiscardPanel(panel_);
        if (cursor_) SetWaitCursor(1);
    }
    // A copy would discard the same panel a second time.
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    int Panel() const { return panel_; }
    bool Ok() const { return panel_ > 0; }
    // Called after texts, positions and start values are set, so the user does not see a
    // half-filled panel.
    void Zeigen() { InstallPopup(panel_); }
    // The control of the next commit on this panel; 0 when the wait ended without an event (it
    // never does for a real user): the dialog then ends as cancelled.
    int Warten() const {
        // Events that are not commits, and commits on other panels, are dropped and the wait goes
        // on. A click on Help does come back as a control id; the callers have no branch for it,
        // because its callback does the work, and simply wait again.
        for (;;) {
            int p = 0, c = 0;
            const int ereignis = GetUserEvent(1, &p, &c);
            if (ereignis == 0) return 0;
            if (ereignis == EVENT_COMMIT && p == panel_) return c;
        }
    }
    // The next user event of any kind ends the wait.
    void IrgendeinEreignis() const {
        // For panels that only inform: neither the kind of event nor its panel matters, so the
        // results are thrown away.
        int p = 0, c = 0;
        GetUserEvent(1, &p, &c);
    }

  private:
    int panel_ = 0;
    bool cursor_ = false;
};

void Label(int panel, int control, const char* text) {
    SetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, text);
}

// A dialog of choices stacked on P_FUNKTION. Labels that are empty are not shown; `an` is the
// choice on at the start. `klick` runs at each click with the index. The result is the index on at
// OK, -1 for Cancel (only with `abbrechbar`); *geklickt tells whether the user clicked a choice.
struct RadioArt {
    const char* titel;
    // An empty label keeps its index, so a caller can use the position as a code even if some
    // codes are not on offer.
    std::vector<std::string> labels;
    // Counts the empty labels too. With -1 no choice is on at the start.
    int an;
    int links;
    bool abbrechbar;  // the send option's layout with a Cancel button
    // May be empty. It runs at once at the click, not at OK, so what it stores remains even if the
    // dialog then ends with Cancel.
    std::function<void(int)> klick;
};

// Copies the template once per shown label, sizes the panel to the longest one and then handles
// clicks until OK or Cancel. A result of -1 can also mean that the panel did not load, or that no
// choice was on at OK, so callers that need the difference look at *geklickt or use klick.
int RadioDialog(const RadioArt& art, bool* geklickt) {
    if (geklickt) *geklickt = false;
    Dialog d(P_FUNKTION, false);
    if (!d.Ok()) return -1;
    const int panel = d.Panel();
    SetPanelAttribute(panel, ATTR_TITLE, art.titel);
    // The template must not appear as a choice itself; each copy is made visible separately below.
    SetCtrlAttribute(panel, EINGABE_1, ATTR_VISIBLE, 0);
    int vorlageLinks = 0, labelLinks = 0;
    GetCtrlAttribute(panel, EINGABE_1, ATTR_LEFT, &vorlageLinks);
    GetCtrlAttribute(panel, EINGABE_1, ATTR_LABEL_LEFT, &labelLinks);
    // The distance from the radio button's left edge to its label, needed for the panel width
    // because the label starts to the right of the button. It is held at 0 or more.
    const int versatz = std::max(0, labelLinks - vorlageLinks);
    // Parallel to the labels, with 0 for those not shown, so that a clicked control can be turned
    // back into its label index.
    std::vector<int> ctrl(art.labels.size(), 0);
    int gezeigt = 0;
    std::size_t laengstes = 0;
    std::string laengsterText;
    for (std::size_t i = 0; i < art.labels.size(); ++i) {
        if (art.labels[i].empty()) continue;
        // The row follows the number of choices shown, not i, so skipped labels leave no gap. With
        // labels A, empty, C the copies stand at 30 and 60, and a click on C still reports index
        // 2.
        ctrl[i] = DuplicateCtrl(panel, EINGABE_1, panel, art.labels[i], 30 + 30 * gezeigt, art.links);
        SetCtrlAttribute(panel, ctrl[i], ATTR_VISIBLE, 1);
        SetCtrlVal(panel, ctrl[i], static_cast<int>(i) == art.an ? 1 : 0);
        ++gezeigt;
        // Counts characters, not bytes: an accented letter takes two bytes in UTF-8 and would make
        // the panel too wide.
        const std::size_t n = Utf8Length(art.labels[i]);
        if (n > laengstes) {
            laengstes = n;
            laengsterText = art.labels[i];
        }
    }
    // The start values equal those in Knopf and give the layout sensible numbers to begin with.
    int okHoehe = 26, okBreite = 90;
    GetCtrlAttribute(panel, OK_TASTE, ATTR_HEIGHT, &okHoehe);
    GetCtrlAttribute(panel, OK_TASTE, ATTR_WIDTH, &okBreite);
    Label(panel, OK_TASTE, pTextAllg(kOk, Sprache()));
    int abbr = 0;
    int breite = 0, okOben = 0;
    if (art.abbrechbar) {
        // Uses the measured text width. With links 40, an offset of 20 and a text of 250 the panel
        // is 340 wide; OK goes to 140 and Cancel to 240, leaving 10 to the right of a 90 wide
        // button.
        breite = art.links + versatz + std::max(0, GetTextWidth(VAL_DIALOG_FONT, laengsterText)) + 30;
        // A fixed row, which leaves room for choices at 30, 60 and 90; the one caller with Cancel
        // has two.
        okOben = 120;
        SetCtrlAttribute(panel, OK_TASTE, ATTR_LEFT, breite - 200);
        // The copy has to be made while OK still has its Escape key, since it inherits the key;
        // clearing it first would leave the dialog with none. A nonzero abbr also tells the loop
        // below that Cancel exists.
        abbr = DuplicateCtrl(panel, OK_TASTE, panel, pTextAllg(kAbbrechen, Sprache()), okOben, breite - 100);
        // Cancel, the copy of OK, takes over OK's Escape key.
        SetCtrlAttribute(panel, OK_TASTE, ATTR_SHORTCUT_KEY, 0);
    } else {
        // Estimates 8 pixels per character. The first 60 stands for the left position, which the
        // callers without Cancel pass as links. With an offset of 20 and 20 characters the width
        // is 60 + 20 + 160 + 2 + 60 = 302.
        breite = 60 + versatz + 8 * static_cast<int>(laengstes) + 2 + 60;
        // Leaves one empty row above OK: two choices at 30 and 60 put the button at 120.
        okOben = 30 + (gezeigt + 1) * 30;
        SetCtrlAttribute(panel, OK_TASTE, ATTR_LEFT, (breite - okBreite) / 2);
    }
    SetCtrlAttribute(panel, OK_TASTE, ATTR_TOP, okOben);
    SetPanelSize(panel, okOben + okHoehe + 30, breite);
    SetActiveCtrl(panel, OK_TASTE);
    d.Zeigen();
    int an = art.an;
    for (;;) {
        const int c = d.Warten();
        // Without a Cancel button a wait that ends without an event counts like OK and returns the
        // current choice, so the loop cannot spin on 0.
        if (c == OK_TASTE || (c == 0 && !abbr)) return an;
        // The changed index is not handed back here, but whatever klick has stored stays stored.
        if (abbr && (c == abbr || c == 0)) return -1;
        // A control that matches no entry falls through the loop without effect, and the dialog
        // waits again. Entries with 0 are labels that were not shown.
        for (std::size_t i = 0; i < ctrl.size(); ++i) {
            if (ctrl[i] == 0 || ctrl[i] != c) continue;
            an = static_cast<int>(i);
            // Sets each shown button explicitly, so exactly one is on afterwards, even when the
            // user clicks the one that was already on.
            for (std::size_t k = 0; k < ctrl.size(); ++k)
                if (ctrl[k]) SetCtrlVal(panel, ctrl[k], k == i ? 1 : 0);
            // Also true for a click on the choice that was already on: it reports that the user
            // clicked, not that something changed.
            if (geklickt) *geklickt = true;
            if (art.klick) art.klick(an);
        }
    }
}

// 0 for all parameters, 1 for the characteristic optimisation only. Written at the click and kept
// for the run, so the next opening starts with the last choice.
int g_sendeOption = 0;
// 0 sends all parameters, 1 leaves out the valve specific ones. It starts at 1, so overwriting the
// factory alignment takes a deliberate click.
int g_parameterSenden = 1;
std::string g_downloadAdresse;
std::string g_vertriebsAdresse;

T3 kTitelFunktion = {" Wahl der Funktion", " Selection of the function", " Choix de fonction"};
T3 kFrageBeibehalten = {"Möchten Sie die aktuelle Konfiguration beibehalten?",
                        "Would you like to retain the current configuration?",
                        "Voulez-vous garder la configuration acutelle?"};
T3 kSwTitel = {"Software Inkompatibilität", "Software Incompatibility", "Incompatibilité de logiciels"};

}  // namespace

// Builds one panel file from the message panels and the dialogs here and registers it under the
// shared name. The object is static because the registry works with its address: finding that same
// address again is how later calls see that the work is done.
int iAuswahlDateiRegistrieren() {
    static PanelFileDesc kombiniert;
    // The message panels have to be registered first, otherwise there is nothing to take over and
    // the combined file would lack them.
    iMeldungDateiRegistrieren();
    const PanelFileDesc* vorhanden = FindPanelFile(MELDUNG_DATEI);
    if (vorhanden == &kombiniert) return 0;
    // The message panels and these dialogs share one panel file.
    kombiniert.fileName = MELDUNG_DATEI;
    // Assigned, not appended, so building the file again would not double the panels. If no file
    // was found, both lists start empty.
    kombiniert.panels = vorhanden ? vorhanden->panels : std::vector<PanelDesc>{};
    kombiniert.menuBars = vorhanden ? vorhanden->menuBars : std::vector<MenuBarDesc>{};
    // The file is complete before it is registered, so a lookup by name does not meet a version
    // without these dialogs.
    for (auto& p : AuswahlPanels()) kombiniert.panels.push_back(std::move(p));
    RegisterPanelFile(&kombiniert);
    return 0;
}

// Offers the device families and stores the choice. The result tells only whether the user
// clicked; family and USB setting are written back in either case.
int GERAETETYP_AUSWAHL() {
    static T3 titel = {" Gerätetyp", " Device type", " Type d'appareil"};
    std::vector<std::string> labels;
    // The name "No Device" is the sole end of this loop. Index 2 is not a family of its own but
    // the standalone form of family 0, so it asks for the name with a second argument of 1 and
    // shows its own label.
    for (int i = 0;; ++i) {
        const std::string name = GET_FAMILIENNAME(i, i == 2 ? 1 : 0);
        if (name == "No Device") break;
        labels.push_back(i == 2 ? "QMR Standalone" : name);
    }
    int familie = GET_VL6_FAMILIE() ? 1 : 0;
    // Family 0 with the QMR flag set to 1 preselects entry 2; otherwise the entry number is the
    // family.
    const int an = familie == 0 && GET_QMR_GERAET() == 1 ? 2 : familie;
    bool geklickt = false;
    // Translates the entry back into two settings: entry 2 becomes QMR 1 with family 0, the others
    // QMR 0 with the entry as family. QMR is set at the click, while the family is only collected
    // by reference and stored after the dialog has closed.
    RadioArt art{Wahl(titel), labels, an, 60, false, [&familie](int i) {
                     SET_QMR_GERAET(i == 2 ? 1 : 0);
                     familie = i == 2 ? 0 : i;
                 }};
    RadioDialog(art, &geklickt);
    SET_VL6_FAMILIE(familie);
    SET_USB(familie);
    return geklickt ? 1 : 0;
}

// Asks for one or two solenoids and hands the answer back as the character '1' or '2'. The device
// ident is only read, so storing the answer is up to the caller.
int MAGNETANZAHL_AUSWAHL(char* solenoid) {
    static T3 titel = {" Anzahl Magnete", " Number of solenoids", " Nombre des bobines"};
    static T3 eins = {"1-Magnet", "1-solenoid", "1-bobine"};
    static T3 zwei = {"2-Magnete", "2-solenoids", "2-bobines"};
    // Position 11 of the ident holds the solenoid digit, the same place KartentypCode writes. The
    // ident has to be at least 12 characters long.
    const char ziffer = GET_GERAETEKENNUNG(0)[11];
    // A character other than '1' or '2' leaves both choices off.
    const int an = ziffer == '1' ? 0 : (ziffer == '2' ? 1 : -1);
    bool geklickt = false;
    RadioArt art{Wahl(titel), {Wahl(eins), Wahl(zwei)}, an, 60, false, nullptr};
    const int gewaehlt = RadioDialog(art, &geklickt);
    // Index 0 becomes '1' and index 1 becomes '2'; with no choice made, the character from the
    // ident is handed back unchanged. Only one character is written, without a terminator.
    if (solenoid) *solenoid = gewaehlt >= 0 ? static_cast<char>('1' + gewaehlt) : ziffer;
    return geklickt ? 1 : 0;
}

// Leads through device type, function and number of solenoids. The result is the new card type, -1
// if none was chosen, or -2 if GET_VL6_FAMILIE() is set after the device choice.
int KARTENTYP_AUSWAHL(int currentCardType, char* solenoid) {
    // The question is whether to keep the configuration, so only the answer 1, a No, goes on. Any
    // other result leaves everything as it is, including *solenoid.
    if (MELDUNG(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_FRAGE, 0, "", Wahl(kFrageBeibehalten), -1) != 1)
        return -1;
    // Taken before the device dialog, which overwrites the family.
    const int familieVorher = GET_VL6_FAMILIE();
    GERAETETYP_AUSWAHL();
    int ergebnis = -1;
    // Card type 2 is replaced by 1 when the family is 0. The value is both preselection and
    // result, so it is returned even if the user clicks nothing in the next dialog.
    if (!GET_VL6_FAMILIE() && GET_KARTENTYP() == 2) {
        currentCardType = ergebnis = 1;
    } else if (GET_VL6_FAMILIE() != familieVorher) {
        currentCardType = ergebnis = GET_KARTENTYP();
    }
    // This family needs neither the function nor the solenoid question, so *solenoid stays
    // untouched.
    if (GET_VL6_FAMILIE()) return -2;
    const std::string maske = GET_KENNUNG_MASKE();
    std::vector<std::string> labels;
    // The mask has one character per card type, and types not offered get an empty label so that
    // index and card type stay equal. The mask "1101" shows types 0, 1 and 3 in three rows, and a
    // click on the third gives 3.
    for (std::size_t i = 0; i < maske.size(); ++i)
        labels.push_back(maske[i] == '1' ? GET_KARTENTYPNAME(static_cast<int>(i)) : "");
    // The click handler records the type, so the return value of RadioDialog is not needed. A
    // preselected type that is merely confirmed does not change ergebnis.
    RadioArt art{
        Wahl(kTitelFunktion), labels, currentCardType, 60, false, [&ergebnis](int i) { ergebnis = i; }};
    RadioDialog(art, nullptr);
    MAGNETANZAHL_AUSWAHL(solenoid);
    return ergebnis;
}

int SENDE_OPTION_DIALOG() {
    static T3 titel = {" Parameterauswahl", " Parameter selection", " Choix des paramètres"};
    static T3 alle = {"alle Parameter", "all parameters", "tous les paramètres"};
    static T3 kl = {"nur Kennlinienoptimierungs-Parameter", "only characteristic optimisation parameters",
                    "seulement les paramètres d'optimisation de caractéristique"};
    // The handler writes g_sendeOption at each click; the value returned after OK is therefore the
    // choice shown at that moment.
    RadioArt art{Wahl(titel), {Wahl(alle), Wahl(kl)},          g_sendeOption, 40,
                 true,        [](int i) { g_sendeOption = i; }};
    const int r = RadioDialog(art, nullptr);
    // -1 covers Cancel as well as a panel that could not be loaded.
    return r < 0 ? -1 : g_sendeOption;
}

// Returns 2 to take the data over from the card, 1 to program the card, and 0 for Cancel or if the
// panel could not be loaded, so a failure starts no transfer in either direction.
int ONLINE_DATEN_AUSWAHL() {
    static T3 titel = {" On Line gehen", " Activate On Line", " Activer On Line"};
    static T3 text = {
        "Möchten Sie die Daten\nvon der Morvelan-Elektronik übernehmen\n\noder\n\ndie "
        "Morvelan-Elektronik neu\nmit den aktuellen Daten\nprogrammieren?",
        "Do you want to take over\nthe Morvelan-Electronic data\n\nor\n\ndo you want to "
        "progam\nthe Morvelan-Electronic with the new\nactual data?",
        "Voulez-vous importer les données\nde la Morvelan-Electronic\n\nou\n\nvoulez-vous "
        "reprogrammer\nla Morvelan-Electronic avec\nles nouvelles données actuelles?"};
    Dialog d(P_ACHSR_PR, true);
    if (!d.Ok()) return 0;
    const int panel = d.Panel();
    SetPanelSize(panel, 230, 510);
    SetPanelAttribute(panel, ATTR_TITLE, Wahl(titel));
    static T3 uebernehmen = {"Daten __übernehmen", "__Take over data", "__Importer les données"};
    static T3 programmieren = {"Neu __programmieren", "__Program the card", "__Reprogrammer"};
    Label(panel, TASTE_UEB, Wahl(uebernehmen));
    Label(panel, TASTE_PR, Wahl(programmieren));
    Label(panel, TASTE_ABBR, pTextAllg(kAbbrechen, Sprache()));
    SetCtrlVal(panel, TEXTMSG, Wahl(text));
    SetActiveCtrl(panel, TASTE_UEB);
    d.Zeigen();
    for (;;) {
        const int c = d.Warten();
        if (c == TASTE_UEB) return 2;
        if (c == TASTE_PR) return 1;
        if (c == TASTE_ABBR || c == 0) return 0;
    }
}

// Lists the matching USB devices and returns the number of the chosen one, or -1. The count passed
// in only sizes the window; the entries come from an enumeration of its own further down.
int USB_GERAET_AUSWAHL(int count) {
    static T3 titel = {" USB-Geräte", " USB-Devices", " Appareils USB"};
    static T3 kopf = {
        "Es wurden mehrere Morvelan-Geräte am USB-Bus gefunden\nBitte wählen Sie das gewünschte "
        "Gerät aus:",
        "Several Morvelan devices are found on the USB-Bus\nPlease select the desired device:",
        "Plusieurs d'appareils Morvelan sont trouvés en bus USB\nVeuillez s.v.p. choisir "
        "l'appareil désirable:"};
    static T3 snr = {"Serienummer", "Serial number", "Numéro de serie"};
    static T3 beschr = {"Beschreibung", "Description", "Description"};
    // Read before the devices are queried, because querying them changes the current number.
    const int gespeichert = USB_GET_GERAETENUMMER();
    Dialog d(P_USB, true);
    if (!d.Ok()) return -1;
    const int panel = d.Panel();
    SetPanelAttribute(panel, ATTR_TITLE, Wahl(titel));
    Label(panel, OK_TASTE, pTextAllg(kOk, Sprache()));
    Label(panel, ABBR_TASTE, pTextAllg(kAbbrechen, Sprache()));
    Label(panel, HELP_TASTE, pTextAllg(kHilfe, Sprache()));
    // Static because the callback gets the address of the number and reads it through that
    // pointer; it has to stay valid as long as Help can be clicked.
    static int hilfeVl6 = 9500, hilfeQmr = 104;
    InstallCtrlCallback(panel, HELP_TASTE, FindCtrlCallback("showHelp"),
                        GET_VL6_FAMILIE() ? &hilfeVl6 : &hilfeQmr);
    SetCtrlVal(panel, T_TITEL, Wahl(kopf));
    SetCtrlVal(panel, T_SNR, Wahl(snr));
    SetCtrlVal(panel, T_BESCHR, Wahl(beschr));
    SetCtrlVal(panel, T_PID, "PID");
    SetCtrlVal(panel, T_VID, "VID");
    // 13 pixels for each device after the first. With three devices 26 are added: the buttons move
    // from 120 to 146, the panel grows from 170 to 196 and the list from 22 to 48. Counts of 0 and
    // 1 keep the basic layout.
    const int zusatz = 13 * std::max(0, count - 1);
    for (int knopf : {OK_TASTE, ABBR_TASTE, HELP_TASTE}) {
        int oben = 0;
        GetCtrlAttribute(panel, knopf, ATTR_TOP, &oben);
        SetCtrlAttribute(panel, knopf, ATTR_TOP, oben + zusatz);
    }
    int hoehe = 0, breite = 0;
    GetPanelAttribute(panel, ATTR_HEIGHT, &hoehe);
    GetPanelAttribute(panel, ATTR_WIDTH, &breite);
    SetPanelSize(panel, hoehe + zusatz, breite);

    // Starts at 0, so a count that could not be read leaves the list empty.
    int gesamt = 0;
    USB_GERAETE_ZAEHLEN(0, &gesamt, nullptr);
    // Changes only the letters a to z, so other bytes, such as parts of UTF-8 characters, stay
    // intact.
    auto gross = [](std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return s;
    };
    int vorwahl = 0, eintraege = 0;
    for (int i = 0; i < gesamt; ++i) {
        char s[USB_TEXT_LAENGE], b[USB_TEXT_LAENGE], v[USB_TEXT_LAENGE], p[USB_TEXT_LAENGE];
        // A device whose texts cannot be read is left out; the others are still listed.
        if (USB_GERAETE_INFO(i, s, b, v, p, nullptr, nullptr) != 0) continue;
        // Keeps only devices with this vendor and product id, in either letter case. Others on the
        // bus still count in i, so list position and device number can differ.
        if (strcasecmp(v, "10C4") != 0 || strcasecmp(p, "81C3") != 0) continue;
        // The tabs separate the columns set below. The product id goes before the vendor id to
        // match the headings, although USB_GERAETE_INFO delivers them the other way round.
        const std::string text = " " + gross(s) + "\t" + b + "\t" + gross(p) + "\t" + gross(v);
        // The device number is stored as the value of the entry. If devices 0 and 2 match, they
        // stand at positions 0 and 1 with the values 0 and 2, and a stored number of 2 preselects
        // position 1.
        InsertListItem(panel, SELECTION, -1, text, i);
        if (i == gespeichert) vorwahl = eintraege;
        ++eintraege;
    }
    USB_SET_GERAETENUMMER(gespeichert);  // reading the texts selected each bridge in turn
    // Columns: serial number, a line at 187, the description from 207, a line at 327, the PID from
    // 347, a line at 395, the VID from 415.
    SetListColumns(panel, SELECTION, {207, 347, 415}, {187, 327, 395});
    int listenHoehe = 0;
    GetCtrlAttribute(panel, SELECTION, ATTR_HEIGHT, &listenHoehe);
    SetCtrlAttribute(panel, SELECTION, ATTR_HEIGHT, listenHoehe + zusatz);
    // The highlighted entry carries the check mark.
    SetCtrlAttribute(panel, SELECTION, ATTR_CHECK_MODE, 1);
    // Captures the number of entries by value, so it has to be defined after the list is filled.
    // With no highlighted entry markiert is -1 and no entry is checked.
    auto haken = [panel, eintraege]() {
        int markiert = -1;
        GetCtrlIndex(panel, SELECTION, &markiert);
        for (int k = 0; k < eintraege; ++k) CheckListItem(panel, SELECTION, k, k == markiert ? 1 : 0);
    };
    // An empty list has no position that could be selected.
    if (eintraege > 0) SetCtrlIndex(panel, SELECTION, vorwahl);
    haken();
    SetActiveCtrl(panel, SELECTION);
    d.Zeigen();
    for (;;) {
        const int c = d.Warten();
        if (c == ABBR_TASTE || c == 0) return -1;
        // A commit on the list moves the check mark to the new entry; the dialog stays open.
        if (c == SELECTION) haken();
        // With an empty list OK does nothing, and Cancel is the way out.
        if (c == OK_TASTE && eintraege > 0) {
            int nummer = 0;
            // Reads the value of the entry, which is the device number, and not its position. On
            // Cancel the number restored after the enumeration stays in force.
            GetCtrlVal(panel, SELECTION, &nummer);
            USB_SET_GERAETENUMMER(nummer);
            return nummer;
        }
    }
}

// Shows up to five lines and closes at the next user event. Null lines are shown empty, so a
// caller with fewer lines need not pass empty strings.
void FIRMWARE_VERSION_FEHLER(const char* text1, const char* text2, const char* text3, const char* text4,
                             const char* text5) {
    Dialog d(P_SW_ERROR, true);
    if (!d.Ok()) return;
    const int panel = d.Panel();
    SetPanelAttribute(panel, ATTR_TITLE, Wahl(kSwTitel));
    const char* texte[5] = {text1, text2, text3, text4, text5};
    // The panel grows with its longest text, so that no label is cut.
    int breite = 420;
    for (int i = 0; i < 5; ++i) {
        SetCtrlVal(panel, SW_TEXT + i, texte[i] ? texte[i] : "");
        int w = 0;
        // Read after the text has been set, since the width depends on it. The added 40 is a
        // margin of 20 on each side: a text of 500 gives a panel of 540 and puts a 90 wide OK at
        // 225.
        GetCtrlAttribute(panel, SW_TEXT + i, ATTR_WIDTH, &w);
        breite = std::max(breite, w + 40);
    }
    // With shorter texts the described layout already fits and stays as it is.
    if (breite > 420) {
        int hoehe = 0;
        int knopf = 0;
        GetPanelAttribute(panel, ATTR_HEIGHT, &hoehe);
        GetCtrlAttribute(panel, OK_TASTE, ATTR_WIDTH, &knopf);
        SetPanelSize(panel, hoehe, breite);
        SetCtrlAttribute(panel, OK_TASTE, ATTR_LEFT, (breite - knopf) / 2);
    }
    Label(panel, OK_TASTE, "OK");
    SetActiveCtrl(panel, OK_TASTE);
    d.Zeigen();
    d.IrgendeinEreignis();
}

// Keeps a copy, so the caller's buffer may go away afterwards. Null clears the address.
void vSetDownloadAdresse(const char* address) {
    g_downloadAdresse = address ? address : "";
}

// Points into the stored string: not null, but valid only until the address is set again.
const char* pGetDownloadAdresse() {
    return g_downloadAdresse.c_str();
}

void vSetVertriebsAdresse(const char* address) {
    g_vertriebsAdresse = address ? address : "";
}

// The same lifetime as above: a caller that needs the text beyond the next vSetVertriebsAdresse
// has to copy it.
const char* pGetVertriebsAdresse() {
    return g_vertriebsAdresse.c_str();
}

void VL7_NICHT_UNTERSTUETZT() {
    static T3 text = {
        "Die angeschlossene Morvelan-Elektronik ist eine VL7 Karte.\n\nDiese TERV Software unterstützt nur "
        "VL6 "
        "Karten!\n\nUm mit der angeschlossenen VL7 Karte zu kommunizieren, wird das\nTERV VL7 benötigt. "
        "Bitte "
        "installieren Sie die neuste TERV VL7 Software\n",
        "The connected Morvelan-Electronic is a VL7 card.\n\nThis TERV Software supports only VL6 "
        "cards!\n\nTo "
        "communicate with the connected VL7 card, the TERV VL7 is needed.\nPlease install the newest TERV "
        "VL7 "
        "Software ",
        "L'éléctronique connectée est une carte VL7.\n\nCette logiciel TERV ne supporte que les cartes "
        "VL6!\n\n"
        "Pour communiquer avec la carte VL7 connectée, le TERV VL7 est nécessaire.\nVeuillez s.v.p. "
        "installer le "
        "logiciel TERV VL7 le plus nouveau\n"};
    Dialog d(P_VL7, true);
    if (!d.Ok()) return;
    const int panel = d.Panel();
    SetPanelAttribute(panel, ATTR_TITLE, Wahl(kSwTitel));
    // A copy of the literal, so that the address can be appended.
    std::string notiz = Wahl(text);
    // Without a stored address the brackets are left out too.
    if (!g_downloadAdresse.empty()) notiz += "(" + g_downloadAdresse + ")";
    SetCtrlVal(panel, VL7_TEXT, notiz);
    Label(panel, OK_TASTE, "OK");
    SetActiveCtrl(panel, OK_TASTE);
    d.Zeigen();
    d.IrgendeinEreignis();
}

// Asks which parameters to send: 1 without the valve specific ones, 0 for all of them, -1 for
// Cancel or a panel that could not be loaded. Sending all needs a second confirmation.
int PARAMETER_SENDEN_AUSWAHL() {
    static T3 titel = {" Parameter Senden", " Send parameter", " Transmettre paramètre"};
    static T3 text = {
        "Die ventilspezifischen Parameter Imin, Imax, Dither Frequenz, Dither Pegel und Totband\nwurden ab "
        "Werk "
        "optimal aufs Ventil abgeglichen. Werden diese Parameter\nüberschrieben, wird die "
        "Ventil-Charakeristik "
        "verändert.\n\nBitte wählen Sie, welche Parameter überschrieben werden sollen:",
        "The valve specific parameters Imin, Imax, Dither frequency, Dither level and deadband\nare aligned "
        "to "
        "the valve from the factory. If these parameters will be overwritten,\nthe valve charakeristik will "
        "changed\n\nPlease select which parameters to be preserved:",
        "Les paramètres spécifiques de la valve Imin, Imax, Dither fréqunce, Dither niveau et bande "
        "morte\nsont "
        "mis au mieux de valve en cours de l'usine. Si ces paramètres sont remplacés, la charakeristik\nde "
        "la "
        "valve change.\n\nVeuillez choisir les paramètres qui doivent être remplacés:"};
    static T3 alle = {"alle Parameter senden", "send all parameters", "transmettre tous les paramètres"};
    static T3 ohne = {"alle Parameter senden ohne die ventilspezifischen Parameter",
                      "send all parameters without the valve specific parameters",
                      "transmettre tous les paramètres sans les paramétres spécifiques de la valve"};
    static T3 frage = {"Die ventilspezifischen Parameter werden überschrieben!\n\nWollen Sie weiterfahren?",
                       "The valve specific parameters will be overwritten!\n\nWould you like to continue?",
                       "Les paramètres spécifiques de la valve sont remplacés!\n\nVoulez-vous continuer?"};
    static int hilfe = 105;
    Dialog d(PARAM_SEND, false);
    if (!d.Ok()) return -1;
    const int panel = d.Panel();
    SetPanelAttribute(panel, ATTR_TITLE, Wahl(titel));
    SetCtrlVal(panel, TEXTMSG, Wahl(text));
    Label(panel, SEND_ALL, Wahl(alle));
    Label(panel, SEND_NOT_ALL, Wahl(ohne));
    Label(panel, OK_TASTE, pTextAllg(kOk, Sprache()));
    Label(panel, ABBR_TASTE, pTextAllg(kAbbrechen, Sprache()));
    Label(panel, HELP_TASTE, pTextAllg(kHilfe, Sprache()));
    InstallCtrlCallback(panel, HELP_TASTE, FindCtrlCallback("showHelp"), &hilfe);
    // Draws both buttons from g_parameterSenden, the one place where the choice is kept, so the
    // display cannot drift from what OK will return.
    auto zeigen = [panel]() {
        SetCtrlVal(panel, SEND_ALL, g_parameterSenden == 0 ? 1 : 0);
        SetCtrlVal(panel, SEND_NOT_ALL, g_parameterSenden == 1 ? 1 : 0);
    };
    zeigen();
    SetActiveCtrl(panel, OK_TASTE);
    d.Zeigen();
    for (;;) {
        const int c = d.Warten();
        if (c == SEND_ALL || c == SEND_NOT_ALL) {
            // Radio buttons: the clicked one is the choice (a click on the one already on keeps it).
            g_parameterSenden = c == SEND_ALL ? 0 : 1;
            zeigen();
        } else if (c == ABBR_TASTE || c == 0) {
            return -1;
        } else if (c == OK_TASTE) {
            // Leaving the valve parameters alone needs no further question.
            if (g_parameterSenden == 1) return 1;
            // 2 is the Yes to the warning. With any other answer the loop goes on, the dialog is
            // still open and the choice is still on all parameters.
            if (MELDUNG(MELDUNG_JA_NEIN, MELDUNG_FRAGE, 0, "", Wahl(frage), -1) == 2) return 0;
        }
    }
}

// Builds the 16 character type code from a template, overwriting the positions that depend on the
// choice, without touching program state. Example: model 3 with voltage on input 1, current on
// input 2, one solenoid and no fieldbus gives "MIXXXXXX8A011003" and the name VL630.
std::string KartentypCode(const KartentypWahl& w, const char* typeCode, std::string* modellName) {
    static const char* const kVorlagen[3] = {"MIXXXXXX0A021003", "MMXXXXXX0A122003", "MIMIXX2X0A222003"};
    static const char* const kNamen[3] = {"VL630", "VL633", "VL636"};
    (void)typeCode;
    // A model outside 0-4 is treated as 0, which keeps the template index in range.
    const int m = w.modell >= 0 && w.modell <= 4 ? w.modell : 0;
    // Models 3 and 4 are variants of model 0 and share its template; the two lines further down
    // mark the difference.
    const int basis = m <= 2 ? m : 0;
    std::string code = kVorlagen[basis];
    std::string name = kNamen[basis];
    // Sets bit 3 in the character code: '0' (0x30) becomes '8' (0x38).
    if (m == 3) code[8] = static_cast<char>(code[8] | 8);
    // Turns VL630 into VL620. Model 4 differs from model 0 in the name, while position 8 of the
    // code stays '0'.
    if (m == 4) name[3] = '2';
    // 'I' stands for a current input and 'M' for a voltage input; the letters of the template are
    // replaced in any case.
    code[0] = w.strom[0] ? 'I' : 'M';
    code[1] = w.strom[1] ? 'I' : 'M';
    // Only model 2 has inputs 3 and 4. For the others an 'X' is written, whatever the struct still
    // holds from an earlier click.
    code[2] = m == 2 ? (w.strom[2] ? 'I' : 'M') : 'X';
    code[3] = m == 2 ? (w.strom[3] ? 'I' : 'M') : 'X';
    code[11] = static_cast<char>('0' + (w.magnete == 2 ? 2 : 1));
    // Works on the digit's value: the templates end in 3, so bit 2 makes it 7. It is set only for
    // model 0 with two solenoids, so a leftover einzeln from another combination has no effect.
    int z15 = code[15] - '0';
    if (m == 0 && w.magnete == 2 && w.einzeln)
        z15 |= 4;
    else
        z15 &= ~4;
    code[15] = static_cast<char>('0' + z15);
    // Models 3 and 4 get 'A' even if profibus is set, matching the fieldbus buttons that are
    // dimmed for them.
    code[9] = (m == 3 || m == 4 || !w.profibus) ? 'A' : 'B';
    if (modellName) *modellName = name;
    return code;
}

// Redraws the whole panel from w, marks and dimming alike, and changes nothing in w. Choices that
// are dimmed keep their values, so they reappear when the user returns to a model that allows
// them.
void KARTENTYP_WAHL_ANZEIGE(int panel, const KartentypWahl& w) {
    // The index is the model number, while the buttons stand in another order on the panel:
    // WAHL_1_4 is model 1 and WAHL_1_2 is model 4. The switch in OFFLINE_KARTENTYP_WAHL has to use
    // the same assignment.
    static const int modellKnopf[5] = {WAHL_1_1, WAHL_1_4, WAHL_1_5, WAHL_1_3, WAHL_1_2};  // by model
    for (int m = 0; m < 5; ++m) SetCtrlVal(panel, modellKnopf[m], w.modell == m ? 1 : 0);
    for (int i = 0; i < 4; ++i) {
        SetCtrlVal(panel, WAHL_2_1_1 + 2 * i, w.strom[i] ? 0 : 1);
        SetCtrlVal(panel, WAHL_2_1_2 + 2 * i, w.strom[i] ? 1 : 0);
    }
    SetCtrlVal(panel, WAHL_3_1, w.magnete == 2 ? 0 : 1);
    SetCtrlVal(panel, WAHL_3_2, w.magnete == 2 ? 1 : 0);
    SetCtrlVal(panel, WAHL_4_1, w.einzeln ? 0 : 1);
    SetCtrlVal(panel, WAHL_4_2, w.einzeln ? 1 : 0);
    SetCtrlVal(panel, WAHL_5_1, w.profibus ? 0 : 1);
    SetCtrlVal(panel, WAHL_5_2, w.profibus ? 1 : 0);
    // 1 means dimmed, so the condition is inverted: inputs 3 and 4 can be operated only with model
    // 2.
    const int ohneEingang34 = w.modell == 2 ? 0 : 1;
    for (int c : {WAHL_2_3_1, WAHL_2_3_2, WAHL_2_4_1, WAHL_2_4_2, FW_TEXT2_3, FW_TEXT2_4})
        SetCtrlAttribute(panel, c, ATTR_DIMMED, ohneEingang34);
    // Follows the model alone; KartentypCode asks in addition for two solenoids before it uses the
    // choice.
    for (int c : {WAHL_4_1, WAHL_4_2}) SetCtrlAttribute(panel, c, ATTR_DIMMED, w.modell == 0 ? 0 : 1);
    for (int c : {WAHL_5_1, WAHL_5_2})
        SetCtrlAttribute(panel, c, ATTR_DIMMED, w.modell == 3 || w.modell == 4 ? 1 : 0);
}

// Starts from the current device state, lets the user change a copy of it and writes back only at
// OK. typeCode is read for the input kinds and overwritten with the new code; it may be null.
// Returns the card type 0, 1 or 2, or -1 if nothing was changed.
int OFFLINE_KARTENTYP_WAHL(char* typeCode) {
    // Inside this function the name hides the helper Knopf used for the panel descriptions. It
    // pairs an id with its three captions, for buttons and for text fields.
    struct Knopf {
        int id;
        T3 label;
    };
    static const Knopf kKnoepfe[] = {
        {WAHL_1_1, {"Verstärker", "Amplifier", "Amplificateur"}},
        {WAHL_1_2,
         {"Verstärker mit Handbedienung", "Amplifier with manual operation",
          "Amplificateur avec service manuel"}},
        {WAHL_1_3,
         {"Verstärker mit Fest-Sollwerten", "Amplifier with fixed command values",
          "Amplificateur avec valeur de consigne fixe"}},
        {WAHL_1_4, {"Basic Regler", "Basic Controller", "Régulateur Basic"}},
        {WAHL_1_5, {"Enhanced Regler", "Enhanced Controller", "Régulateur Enhanced"}},
        {WAHL_3_1, {"1-Magnet", "1-solenoid", "1-bobine"}},
        {WAHL_3_2, {"2-Magnet", "2-solenoid", "2-bobine"}},
        {WAHL_4_1,
         {"ohne Betriebsart 'Magnet einzeln'", "without mode of operation 'Solenoid single'",
          "sans genre de service 'Bobine seule'"}},
        {WAHL_4_2,
         {"mit Betriebsart 'Magnet einzeln'", "with mode of operation 'Solenoid single'",
          "avec genre de service 'Bobine seule'"}},
        {WAHL_5_1, {"ohne Feldbus", "without Fieldbus", "sans bus de terrain"}},
        {WAHL_5_2, {"mit Profibus DP", "with Profibus DP", "avec Profibus DP"}},
    };
    static T3 spannung = {"Spannung", "voltage", "tension"};
    static T3 strom = {"Strom", "current", "courant"};
    static const Knopf kTexte[] = {
        {FW_TEXT1, {"Funktion", "Function", "Fonction"}},
        {FW_TEXT2, {"Analogeingänge", "Analog inputs", "Entrées analogiques"}},
        {FW_TEXT3, {"Anzahl Magnete", "Number of solenoids", "Nombre de bobines"}},
        {FW_TEXT4, {"Betriebsart", "Mode of operation", "Genre de service"}},
        {FW_TEXT5, {"Feldbus", "Fieldbus", "Bus de terrain"}},
    };
    static T3 eingang = {"Eingang ", "Input ", "Entrée "};
    static int hilfe = 7610;

    KartentypWahl w;
    // The order matters: the two checks that follow override the card type, and the second wins
    // over the first if both apply.
    w.modell = GET_KARTENTYP();
    if (GET_PROFILGENERATOR()) w.modell = 3;
    if (GET_FEATURE_57()) w.modell = 4;
    // The length test keeps a short code from being read past its end. A missing character, 'M'
    // and 'X' all count as voltage.
    for (int i = 0; i < 4; ++i)
        w.strom[i] = typeCode && std::strlen(typeCode) > static_cast<std::size_t>(i) && typeCode[i] == 'I';
    // Reduces the count to the two cases the panel can show: 0 and 1 become 1, anything from 2 up
    // becomes 2.
    w.magnete = GET_ANZAHL_MAGNETE() < 2 ? 1 : 2;
    w.einzeln = GET_FEATURE_IDENT_BIT2() ? 1 : 0;
    w.profibus = GET_BUSTYP() == 'B' ? 1 : 0;

    Dialog d(P_FWAHL, false);
    if (!d.Ok()) return -1;
    const int panel = d.Panel();
    static T3 titel = {" Wahl der Funktion", " Selection of the function", " Choix de fonction"};
    SetPanelAttribute(panel, ATTR_TITLE, Wahl(titel));
    // These are text controls, so the text is their value; the buttons further down take theirs
    // through Label.
    for (const auto& t : kTexte) SetCtrlVal(panel, t.id, Wahl(t.label));
    for (int i = 0; i < 4; ++i) {
        // Gives "Input 1" to "Input 4"; the word carries its own trailing blank, and the four ids
        // must be consecutive.
        SetCtrlVal(panel, FW_TEXT2_1 + i, std::string(Wahl(eingang)) + std::to_string(i + 1));
        Label(panel, WAHL_2_1_1 + 2 * i, Wahl(spannung));
        Label(panel, WAHL_2_1_2 + 2 * i, Wahl(strom));
    }
    for (const auto& k : kKnoepfe) Label(panel, k.id, Wahl(k.label));
    Label(panel, OK_TASTE, pTextAllg(kOk, Sprache()));
    Label(panel, ABBR_TASTE, pTextAllg(kAbbrechen, Sprache()));
    Label(panel, HELP_TASTE, pTextAllg(kHilfe, Sprache()));
    InstallCtrlCallback(panel, HELP_TASTE, FindCtrlCallback("showHelp"), &hilfe);
    // The first drawing comes before the panel is shown, so marks and dimming are right from the
    // start.
    KARTENTYP_WAHL_ANZEIGE(panel, w);
    d.Zeigen();
    for (;;) {
        const int c = d.Warten();
        if (c == ABBR_TASTE || c == 0) return -1;
        if (c == OK_TASTE) break;
        // Each click changes one field of w; the breaks leave only the switch, so the redraw below
        // follows every click.
        switch (c) {
            case WAHL_1_1:
                w.modell = 0;
                break;
            case WAHL_1_2:
                w.modell = 4;
                break;
            case WAHL_1_3:
                w.modell = 3;
                break;
            case WAHL_1_4:
                w.modell = 1;
                break;
            case WAHL_1_5:
                w.modell = 2;
                break;
            case WAHL_3_1:
                w.magnete = 1;
                break;
            case WAHL_3_2:
                w.magnete = 2;
                break;
            case WAHL_4_1:
                w.einzeln = 0;
                break;
            case WAHL_4_2:
                w.einzeln = 1;
                break;
            case WAHL_5_1:
                w.profibus = 0;
                break;
            case WAHL_5_2:
                w.profibus = 1;
                break;
            default:
                // The pairs are consecutive, so the offset divided by 2 is the input and the
                // remainder the kind. WAHL_2_3_2 has offset 5: input index 2, current. Ids outside
                // the range, such as Help, change nothing.
                if (c >= WAHL_2_1_1 && c <= WAHL_2_4_2) w.strom[(c - WAHL_2_1_1) / 2] = (c - WAHL_2_1_1) % 2;
                break;
        }
        // Redraws everything, because a change of model also changes which other buttons are
        // dimmed.
        KARTENTYP_WAHL_ANZEIGE(panel, w);
    }
    std::string name;
    // Reached only through OK. Up to here only w has changed, so Cancel leaves ident and typeCode
    // as they were.
    const std::string code = KartentypCode(w, typeCode, &name);
    SET_GERAETEKENNUNG(code.c_str());
    iSetParamWert(541, 0, name.c_str(), 0, 0.0);
    // Copies the terminator as well, so the caller's buffer needs room for 17 bytes.
    if (typeCode) std::memcpy(typeCode, code.c_str(), code.size() + 1);
    // Models 3 and 4 are amplifier variants and count as card type 0; what sets them apart is in
    // the ident and the name stored above.
    return w.modell == 1 ? 1 : (w.modell == 2 ? 2 : 0);
}
