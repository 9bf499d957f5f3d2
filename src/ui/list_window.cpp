#include "ui/list_window.h"

#include <algorithm>

#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/gui/table.h"
#include "state/device_ident.h"
#include "state/program_state.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/tables.h"
#include "ui/texts.h"

namespace {

// The table's designed place and size, its row labels and row height, and what a column needs
// beyond its widest text (the cell's margins and grid line), a frame and a vertical scroll bar take
// (layout pixels).
constexpr int kTabelleOben = 70;
constexpr int kTabelleLinks = 5;
constexpr int kTabelleHoehe = 177;
constexpr int kTabelleBreite = 600;
constexpr int kZeilenLabel = 19;
constexpr int kZeilenHoehe = 19;
constexpr int kSpaltenTitel = 20;
constexpr int kZellRand = 10;
constexpr int kTabellenRahmen = 4;
constexpr int kRollbalken = 20;

struct DialogZustand {
    bool geschlossen = false;
};

int PanelCallback(int, int event, void* data, int, int) {
    if (event == EVENT_CLOSE && data) static_cast<DialogZustand*>(data)->geschlossen = true;
    return 0;
}

// The width of each column: as designed, or as wide as its title or its widest text needs. A
// left-justified cell shows its text after a blank (TABELLE_ZELLE_FORMATIEREN).
std::vector<int> SpaltenBreiten(const ListenFenster& f) {
    const auto breite = [](const std::string& text) {
        const int b = GetTextWidth(VAL_DIALOG_FONT, text);
        return b > 0 ? b + kZellRand : 0;
    };
    std::vector<int> breiten;
    for (const ListenSpalte& s : f.spalten) breiten.push_back(std::max(s.breite, breite(s.titel)));
    for (const auto& zeile : f.zeilen)
        for (std::size_t c = 0; c < breiten.size() && c < zeile.size(); ++c)
            breiten[c] = std::max(breiten[c], breite(f.spalten[c].links ? " " + zeile[c] : zeile[c]));
    return breiten;
}

}  // namespace

bool bListenFensterZeigen(const ListenFenster& f) {
    iMeldungDateiRegistrieren();
    const int panel = LoadPanel(pfHauptPanel(), MELDUNG_DATEI, P_ERROR);
    if (panel < 0) return false;
    const int sprache = GET_SPRACHE();
    SetPanelAttribute(panel, ATTR_TITLE, f.titel);
    SetCtrlVal(panel, P_ERROR_TEXT, f.kopf);
    SetCtrlAttribute(panel, P_ERROR_OK, ATTR_LABEL_TEXT, pTextAllg(2, sprache));
    SetCtrlAttribute(panel, P_ERROR_HILFE, ATTR_LABEL_TEXT, pTextAllg(4, sprache));
    int hilfeKontext = f.hilfeKontext;
    if (hilfeKontext >= 0) {
        InstallCtrlCallback(panel, P_ERROR_HILFE, FindCtrlCallback("showHelp"), &hilfeKontext);
    } else {
        // Without a help topic OK stands alone in the middle, where the two buttons stood.
        int okLinks = 0, hilfeLinks = 0, knopfBreite = 0;
        GetCtrlAttribute(panel, P_ERROR_OK, ATTR_LEFT, &okLinks);
        GetCtrlAttribute(panel, P_ERROR_HILFE, ATTR_LEFT, &hilfeLinks);
        GetCtrlAttribute(panel, P_ERROR_HILFE, ATTR_WIDTH, &knopfBreite);
        SetCtrlAttribute(panel, P_ERROR_HILFE, ATTR_VISIBLE, 0);
        SetCtrlAttribute(panel, P_ERROR_OK, ATTR_LEFT, (okLinks + hilfeLinks) / 2);
    }

    const int anzahl = static_cast<int>(f.zeilen.size());
    const int spalten = static_cast<int>(f.spalten.size());
    const int zeilen = std::max(f.mindestZeilen, anzahl);
    std::vector<TabellenZeile> zeile(static_cast<std::size_t>(zeilen), TabellenZeile{"", kZeilenHoehe});
    // A vertical scroll bar above 10 rows, and also as soon as the rows do not all fit below the
    // titles: a row out of sight would otherwise be out of reach.
    constexpr int kSichtbar = (kTabelleHoehe - kSpaltenTitel) / kZeilenHoehe;
    const int rollbalken = anzahl > 10 || anzahl > kSichtbar ? 2 : 0;
    const std::vector<int> breiten = SpaltenBreiten(f);
    std::vector<TabellenSpalte> spalte;
    for (int c = 0; c < spalten; ++c) {
        const ListenSpalte& s = f.spalten[static_cast<std::size_t>(c)];
        spalte.push_back({s.titel.c_str(), breiten[static_cast<std::size_t>(c)], VAL_CELL_STRING, 0,
                          s.links ? VAL_CELL_LEFT_JUSTIFIED : VAL_CELL_CENTER_JUSTIFIED});
    }
    // The table holds the row labels, the columns and the scroll bar; wider than designed, the panel
    // grows with it and its buttons stay in the middle.
    int tabelleBreite = kZeilenLabel + kTabellenRahmen + (rollbalken ? kRollbalken : 0);
    for (const int b : breiten) tabelleBreite += b;
    tabelleBreite = std::max(tabelleBreite, kTabelleBreite);
    const int mehr = tabelleBreite - kTabelleBreite;
    if (mehr > 0) {
        int panelBreite = 0;
        GetPanelAttribute(panel, ATTR_WIDTH, &panelBreite);
        SetPanelAttribute(panel, ATTR_WIDTH, panelBreite + mehr);
        for (const int knopf : {P_ERROR_OK, P_ERROR_HILFE}) {
            int links = 0;
            GetCtrlAttribute(panel, knopf, ATTR_LEFT, &links);
            SetCtrlAttribute(panel, knopf, ATTR_LEFT, links + mehr / 2);
        }
    }
    const int table =
        TABELLE_ERSTELLEN(panel, "", kTabelleOben, kTabelleLinks, kTabelleHoehe, tabelleBreite, spalten,
                          zeilen, 1, 1, kZeilenLabel, kSpaltenTitel, rollbalken, 1, 0, zeile, spalte);
    if (table > 0) {
        DefaultCtrl(panel, table);
        for (int c = 1; c <= spalten; ++c) SetTableColumnAttribute(panel, table, c, ATTR_USE_LABEL_TEXT, 1);
        for (int i = 0; i < anzahl; ++i) {
            const auto& z = f.zeilen[static_cast<std::size_t>(i)];
            for (int c = 0; c < spalten && c < static_cast<int>(z.size()); ++c)
                TABELLE_ZELLE_FORMATIEREN(panel, table, i + 1, c + 1, z[static_cast<std::size_t>(c)].c_str());
        }
    }

    SetPanelAttribute(panel, ATTR_PANEL_SIZABLE, 0);
    DialogZustand zustand;
    InstallPanelCallback(panel, PanelCallback, &zustand);
    InstallPopup(panel);
    SetActiveCtrl(panel, P_ERROR_OK);
    for (;;) {
        int p = 0, c = 0;
        const int event = GetUserEvent(0, &p, &c);
        if (zustand.geschlossen || GET_DIALOGE_SCHLIESSEN()) break;
        if (event == EVENT_COMMIT && p == panel && c == P_ERROR_OK) break;
    }
    InstallPanelCallback(panel, nullptr, nullptr);
    RemovePopup(0);
    DiscardPanel(panel);
    return true;
}
