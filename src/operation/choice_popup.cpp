/*
 * Runs a modal popup in which the user picks one of several enabled choices. The panel is
 * described with empty texts and one template button; each call loads it, duplicates the template
 * for each choice that fits, sizes the panel around text and rows, and stays in its own event loop
 * until a choice is accepted or cancelled. Arrow, Enter and Escape keys reach that loop as commits
 * of invisible controls, next to those of the visible buttons. *wert follows the selection while
 * the popup is open, so accepting only ends the loop, whereas cancelling has to put the old value
 * back.
 */
#include "operation/choice_popup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "operation/recording_panels.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/util/clock.h"
#include "ui/message_box.h"
#include "ui_link/choice_dialogs.h"

namespace {

// The panel handle from InstallPopup until the loop has ended, otherwise 0.
int g_offen = 0;

// The width also fixes the smallest panel: two buttons need 35 + 90 + 16 + 90 + 35 = 266, a single
// one 35 + 90 + 35 = 160. Change these numbers together.
constexpr int kKnopfBreite = 90;
constexpr int kKnopfHoehe = 26;

// Positions and sizes here are only starting values, since iAuswahlPopup sets the texts and moves
// and resizes the parts for each call. The ids must stay those of the header, by which the loop
// recognises the commits.
PanelDesc AuswahlPanel() {
    // The event loop sees the key press as a commit of `id`.
    auto taste = [](int id, int key) {
        // Operated by its key only: a frameless, transparent button outside the visible area.
        return CtrlDesc{id,
                        CTRL_FLAT_BUTTON,
                        "",
                        -20,
                        -20,
                        1,
                        1,
                        nullptr,
                        {AttrInt(ATTR_BACKCOLOR, VAL_TRANSPARENT), AttrInt(ATTR_SHORTCUT_KEY, key)},
                        {},
                        {}};
    };
    return PanelDesc{
        P_AUSWAHL,
        "",
        VAL_AUTO_CENTER,
        VAL_AUTO_CENTER,
        160,
        266,
        nullptr,
        {
            CtrlDesc{AUSWAHL_OK_TASTE,
                     CTRL_COMMAND_BUTTON,
                     "",
                     120,
                     35,
                     kKnopfHoehe,
                     kKnopfBreite,
                     nullptr,
                     {},
                     {},
                     {}},
            CtrlDesc{AUSWAHL_ABBR_TASTE,
                     CTRL_COMMAND_BUTTON,
                     "",
                     120,
                     141,
                     kKnopfHoehe,
                     kKnopfBreite,
                     nullptr,
                     {},
                     {},
                     {}},
            taste(AUSWAHL_PFEIL_AUF, VAL_UP_ARROW_VKEY),
            taste(AUSWAHL_PFEIL_AB, VAL_DOWN_ARROW_VKEY),
            taste(AUSWAHL_ENTER, VAL_ENTER_VKEY),
            taste(AUSWAHL_ESCAPE, VAL_ESC_VKEY),
            CtrlDesc{AUSWAHL_AUSWAHL, CTRL_RADIO_BUTTON, "", 60, 40, -1, -1, nullptr, {}, {}, {}},
            CtrlDesc{AUSWAHL_TXT_MSG,
                     CTRL_TEXT_MSG,
                     "",
                     34,
                     20,
                     -1,
                     -1,
                     nullptr,
                     {AttrInt(ATTR_TEXT_JUSTIFY, VAL_CENTER_JUSTIFIED)},
                     {},
                     {}},
        }};
}

// The choice popup's panel belongs to the message panel file, which the message box and the choice
// dialogs also describe.
void Registrieren() {
    // The file comes first, because the next call adds the panel to it.
    iAuswahlDateiRegistrieren();
    vPanelDateiErgaenzen(MELDUNG_DATEI, {AuswahlPanel()});
}

// Counts line breaks plus one, so "a\nb" gives 2 and a trailing break counts as a further line.
// Null and empty text give 0, which later hides the text control.
int Zeilen(const char* text) {
    if (!text || !*text) return 0;
    return 1 + static_cast<int>(std::count(text, text + std::char_traits<char>::length(text), '\n'));
}

}  // namespace

int iAuswahlPopupPanel() {
    return g_offen;
}

int iAuswahlPopup(int* wert, int knoepfe, int rahmen, const char* titel, const char* text, const char* maske,
                  const char* const* labels, const int* werte, int anzahl, int sprache) {
    // These checks come before anything is loaded or written, so a refused call leaves *wert as it
    // was.
    if (!wert || anzahl < 0 || anzahl > 50 || knoepfe < -1 || knoepfe > 1 || rahmen < -1 || rahmen > 1 ||
        sprache < 0 || sprache > 2 || !maske || !labels || !werte)
        return -2;
    int aktiv = 0;
    for (int i = 0; i < anzahl; ++i) {
        // A mask shorter than `anzahl` is refused here too: its terminating zero is neither "0"
        // nor "1", and reading stops there.
        if (maske[i] != '0' && maske[i] != '1') return -2;
        aktiv += maske[i] == '1';
    }
    const int zeilen = Zeilen(text);
    // The limit of three lines keeps `zeilen` a valid index into the four-entry layout tables
    // below.
    if (zeilen > 3 || aktiv == 0) return -2;

    Registrieren();
    const int panel = LoadPanel(pfHauptPanel ? pfHauptPanel() : 0, MELDUNG_DATEI, P_AUSWAHL);
    if (panel < 0) return -2;
    // The wait cursor is switched off while the user has to choose; its former state is put back
    // at the end. The returns above come before this change and need no restoring.
    const int warten = GetWaitCursorState();
    SetWaitCursor(0);
    const char* const abbrechen[3] = {"__Abbrechen", "__Cancel", "__Annuler"};
    SetPanelAttribute(panel, ATTR_TITLE, titel ? titel : "");

    // The text by its number of lines, the rows 20 below it, 40 apart, while the panel stays below
    // 400 pixels.
    static const int kTextOben[4] = {10, 34, 22, 13}, kTextHoehe[4] = {0, 27, 41, 55};
    // One line of text puts the first row at 34 + 27 + 20 = 81, no text at 10 + 0 + 20 = 30.
    const int ersteZeile = kTextOben[zeilen] + kTextHoehe[zeilen] + 20;
    const int knopfTeil = knoepfe >= 0 ? 66 : 0;
    std::vector<int> knopf, index;
    int breitestes = 0;
    for (int i = 0; i < anzahl; ++i) {
        if (maske[i] != '1') continue;
        const int oben = ersteZeile + 40 * static_cast<int>(knopf.size());
        // Tests the final panel height with this row included. With one line of text and buttons,
        // the sixth row gives 281 + 40 + 66 + 10 = 397 and fits; a seventh would give 437, so the
        // remaining choices are not shown.
        if (oben + 40 + knopfTeil + 10 >= 400) break;
        const int id = DuplicateCtrl(panel, AUSWAHL_AUSWAHL, panel, labels[i] ? labels[i] : "", oben, 40);
        if (id < 0) break;
        SetCtrlVal(panel, id, 0);
        // `knopf` and `index` grow together: row k has the control knopf[k] and stands for the
        // caller's choice index[k]. The mask "0101" gives index {1, 3}, so accepting the second
        // row returns 3.
        knopf.push_back(id);
        index.push_back(i);
        int w = 0;
        GetCtrlAttribute(panel, id, ATTR_WIDTH, &w);
        int lw = 0;
        GetCtrlAttribute(panel, id, ATTR_LABEL_WIDTH, &lw);
        breitestes = std::max(breitestes, w + 6 + lw);
    }
    SetCtrlAttribute(panel, AUSWAHL_AUSWAHL, ATTR_VISIBLE, 0);
    const int reihen = static_cast<int>(knopf.size());
    const int hoehe = ersteZeile + 10 + 40 * reihen + knopfTeil;

    SetCtrlVal(panel, AUSWAHL_TXT_MSG, text ? text : "");
    const int textBreite = std::min(680, std::max(GetTextWidth(VAL_DIALOG_FONT, titel ? titel : ""),
                                                  GetTextWidth(VAL_DIALOG_FONT, text ? text : "")));
    // Starts from the least width for the buttons, then widens for the text with 20 pixels on
    // either side and for the rows, which begin at 40 and keep 20 free on the right. The text
    // limit of 680 plus 40 matches the upper limit of 720.
    int breite = knoepfe == 1 ? 266 : knoepfe == 0 ? 160 : 0;
    breite = std::max({breite, textBreite + 40, breitestes + 40 + 20});
    breite = std::min(breite, 720);
    SetPanelSize(panel, hoehe, breite);
    int tw = 0;
    // The width is read after the text has been set, as centring depends on it.
    GetCtrlAttribute(panel, AUSWAHL_TXT_MSG, ATTR_WIDTH, &tw);
    SetCtrlAttribute(panel, AUSWAHL_TXT_MSG, ATTR_TOP, kTextOben[zeilen]);
    SetCtrlAttribute(panel, AUSWAHL_TXT_MSG, ATTR_LEFT, std::max(0, (breite - tw) / 2));
    SetCtrlAttribute(panel, AUSWAHL_TXT_MSG, ATTR_VISIBLE, zeilen > 0);

    const int knopfOben = ersteZeile + 40 * reihen + 13;
    const int mitte = breite / 2;
    SetCtrlAttribute(panel, AUSWAHL_OK_TASTE, ATTR_LABEL_TEXT, "__OK");
    SetCtrlAttribute(panel, AUSWAHL_ABBR_TASTE, ATTR_LABEL_TEXT, abbrechen[sprache]);
    SetCtrlAttribute(panel, AUSWAHL_OK_TASTE, ATTR_TOP, knopfOben);
    SetCtrlAttribute(panel, AUSWAHL_ABBR_TASTE, ATTR_TOP, knopfOben);
    // At the least width of 266 the middle is 133, which puts OK at 35 and Cancel at 141.
    if (knoepfe == 1) {
        SetCtrlAttribute(panel, AUSWAHL_OK_TASTE, ATTR_LEFT, mitte - 8 - kKnopfBreite);
        SetCtrlAttribute(panel, AUSWAHL_ABBR_TASTE, ATTR_LEFT, mitte + 8);
    } else {
        SetCtrlAttribute(panel, AUSWAHL_OK_TASTE, ATTR_LEFT, mitte - kKnopfBreite / 2);
        SetCtrlAttribute(panel, AUSWAHL_ABBR_TASTE, ATTR_VISIBLE, 0);
        if (knoepfe < 0) SetCtrlAttribute(panel, AUSWAHL_OK_TASTE, ATTR_VISIBLE, 0);
    }
    SetPanelPos(panel, VAL_AUTO_CENTER, VAL_AUTO_CENTER);

    // Preselection: the enabled choice of the current value, else the first one.
    const int vorher = *wert;
    int gewaehlt = 0;
    // Only rows that are shown are searched; if two have the same value, the first wins.
    for (int k = 0; k < reihen; ++k)
        if (werte[index[k]] == vorher) {
            gewaehlt = k;
            break;
        }
    const int vorgewaehlt = gewaehlt;
    // Without a match row 0 is preselected although its value differs, so this is false. Cancel
    // needs the distinction for its result.
    const bool vorherGueltig = reihen > 0 && werte[index[vorgewaehlt]] == vorher;
    if (reihen > 0) {
        *wert = werte[index[gewaehlt]];
        SetCtrlVal(panel, knopf[gewaehlt], 1);
        SetActiveCtrl(panel, knopf[gewaehlt]);
    }

    // The focus order: the choices, then the visible buttons; the key controls come last.
    std::vector<int> ring = knopf;
    if (knoepfe >= 0) ring.push_back(AUSWAHL_OK_TASTE);
    if (knoepfe == 1) ring.push_back(AUSWAHL_ABBR_TASTE);
    int position = 1;
    for (int id : ring) SetCtrlAttribute(panel, id, ATTR_TAB_ORDER_POS, position++);
    // Behind the visible controls, so that Tab leaving the last of them lands on a key control,
    // which the loop detects and redirects.
    for (int id : {AUSWAHL_PFEIL_AUF, AUSWAHL_PFEIL_AB, AUSWAHL_ENTER, AUSWAHL_ESCAPE})
        SetCtrlAttribute(panel, id, ATTR_TAB_ORDER_POS, position++);
    auto istTaste = [](int id) {
        return id == AUSWAHL_PFEIL_AUF || id == AUSWAHL_PFEIL_AB || id == AUSWAHL_ENTER ||
               id == AUSWAHL_ESCAPE;
    };
    // Without buttons, the focus on a choice selects it.
    auto fokusWaehlt = [&](int id) {
        // With buttons, moving the focus leaves the selection alone; a choice then has to be
        // operated itself.
        if (knoepfe >= 0) return;
        auto it = std::find(knopf.begin(), knopf.end(), id);
        if (it == knopf.end()) return;
        SetCtrlVal(panel, knopf[gewaehlt], 0);
        gewaehlt = static_cast<int>(it - knopf.begin());
        SetCtrlVal(panel, knopf[gewaehlt], 1);
        *wert = werte[index[gewaehlt]];
    };
    auto fokus = [&](int id) {
        SetActiveCtrl(panel, id);
        fokusWaehlt(id);
    };

    InstallPopup(panel);
    if (reihen > 0) SetActiveCtrl(panel, knopf[gewaehlt]);
    g_offen = panel;
    int ergebnis = 0;
    bool fertig = false;
    int zuletzt = reihen > 0 ? knopf[gewaehlt] : 0;  // the last visible control with the focus
    while (!fertig) {
        int p = 0, c = 0;
        const int ereignis = GetUserEvent(0, &p, &c);
        // The focus that the Tab key brought to a key control goes on: from the last visible
        // control to the first choice, from anywhere else back to the last visible control.
        const int aktiv = GetActiveCtrl(panel);
        // Runs on every pass, before the event is examined, because a focus change by Tab need not
        // come with a commit.
        if (!ring.empty() && istTaste(aktiv)) {
            fokus(zuletzt == ring.back() ? ring.front() : ring.back());
        } else if (aktiv != zuletzt && std::find(ring.begin(), ring.end(), aktiv) != ring.end()) {
            fokusWaehlt(aktiv);
        }
        if (std::find(ring.begin(), ring.end(), GetActiveCtrl(panel)) != ring.end())
            zuletzt = GetActiveCtrl(panel);
        if (ereignis != EVENT_COMMIT || p != panel) continue;
        if (c == AUSWAHL_OK_TASTE || c == AUSWAHL_ENTER) {
            // The value is already in *wert; only the caller's index is still to be found. Without
            // any row there is nothing to accept.
            ergebnis = reihen > 0 ? index[gewaehlt] : -2;
            fertig = true;
        } else if (c == AUSWAHL_ABBR_TASTE || c == AUSWAHL_ESCAPE) {
            if (reihen > 0) {
                // Clearing before setting matters when both are the same button: it must end up
                // on.
                SetCtrlVal(panel, knopf[gewaehlt], 0);
                SetCtrlVal(panel, knopf[vorgewaehlt], 1);
            }
            *wert = vorher;
            Delay(0.25);
            ergebnis = vorherGueltig ? -1 : -2;
            fertig = true;
        } else if (c == AUSWAHL_PFEIL_AUF || c == AUSWAHL_PFEIL_AB) {
            // The previous or next control of the focus order, round at its ends.
            if (ring.empty()) continue;
            auto it = std::find(ring.begin(), ring.end(), GetActiveCtrl(panel));
            // If a key control holds the focus, the step starts from the last visible control
            // instead.
            if (it == ring.end()) it = std::find(ring.begin(), ring.end(), zuletzt);
            const int n = static_cast<int>(ring.size());
            int k = it == ring.end() ? 0 : static_cast<int>(it - ring.begin());
            // Adding n - 1 steps back without going negative: with four controls, up from 0 gives
            // 3 and down from 3 gives 0.
            k = (k + (c == AUSWAHL_PFEIL_AB ? 1 : n - 1)) % n;
            fokus(ring[k]);
            zuletzt = ring[k];
        } else {
            auto it = std::find(knopf.begin(), knopf.end(), c);
            if (it == knopf.end()) continue;
            // Sets every button, including the one operated, so exactly one is on even if the
            // click had switched it off.
            for (int id : knopf) SetCtrlVal(panel, id, id == c ? 1 : 0);
            gewaehlt = static_cast<int>(it - knopf.begin());
            *wert = werte[index[gewaehlt]];
        }
    }
    // Cleared before the panel is discarded, so iAuswahlPopupPanel does not hand out a dead
    // handle.
    g_offen = 0;
    RemovePopup(0);
    DiscardPanel(panel);
    SetWaitCursor(warten);
    return ergebnis;
}
