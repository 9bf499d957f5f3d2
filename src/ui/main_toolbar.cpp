// The main window's toolbar on the panel layer's toolbar: its table, the build from the menu bar,
// the refresh that follows the menu items, and the error popup.
#include "ui/main_toolbar.h"

#include <cstring>
#include <string>

#include "platform/gui/gui.h"
#include "platform/gui/toolbar.h"
#include "platform/util/charset.h"
#include "platform/util/files.h"
#include "state/device_ident.h"

// Keeps a toolbar in step with the panel's menu bar through one table that a fixed layout fills.
// The build stores menu item ids and icons in the table and inserts one toolbar item per entry;
// the refresh later writes the shown flags, displays the toolbar and copies each item's dimming
// from the menu. The handles of the toolbar and menu bar are shared by these steps, so a refresh
// or relabelling before a build ends with code 1. Completed operations with result 0 re-arm the
// error popup, which otherwise stays silent after its first failure.
ToolbarEintrag ToolbarTabelle[TOOLBAR_MAX_EINTRAEGE] = {};

namespace {

constexpr int kEinAus1 = 5;  // table index of the ON-Line button ("on.ico", position 6)
constexpr int kEinAus2 = 6;  // and of the OFF-Line button ("off.ico", position 7)
constexpr int kTipMaxZeichen = 31;

// Per table index: which of the twelve arguments fills it (-1 a separator), and its icon.
struct Platz {
    int argument;
    const char* icon;
};
// Both buttons of the pair use argument 4, so they share one menu item and one shown flag. Twelve
// arguments, one of them used twice, and four separators give 17 entries.
constexpr Platz kPlaetze[] = {
    {0, "new.ico"},   {1, "open.ico"},  {2, "save.ico"},  {3, "print.ico"},  {-1, ""},
    {4, "on.ico"},    {4, "off.ico"},   {-1, ""},         {5, "prof.ico"},   {-1, ""},
    {6, "dat_1.ico"}, {7, "dat_2.ico"}, {8, "dat_3.ico"}, {9, "sigauf.ico"}, {10, "diag.ico"},
    {-1, ""},         {11, "help.ico"},
};
constexpr int kPlaetzeAnzahl = static_cast<int>(sizeof kPlaetze / sizeof kPlaetze[0]);
// Strictly less, because the end mark needs an entry of its own after the last item: index 17 of
// 20.
static_assert(kPlaetzeAnzahl < TOOLBAR_MAX_EINTRAEGE);

int g_toolbar = 0;  // 0: no toolbar
int g_menuBar = 0;
bool g_fehlerGezeigt = false;

// Remembers success: the next failure is shown again.
int Ergebnis(int code) {
    // Early returns with a failure bypass this function, so a partly done build or refresh does
    // not re-arm the popup.
    if (code == 0) g_fehlerGezeigt = false;
    return code;
}

// The tip of a menu item: its label (at most 31 characters) without the first "__" and the first
// "..."; "" when the label cannot be read.
std::string Tip(int menuPunkt) {
    std::string label;
    if (GetMenuBarAttribute(g_menuBar, menuPunkt, ATTR_ITEM_NAME, &label) != 0) return {};
    // The cut comes before the marks are removed, so they count towards the 31 characters.
    // "__Open..." becomes "Open".
    label = Utf8Cut(label, kTipMaxZeichen);
    if (const auto p = label.find("__"); p != std::string::npos) label.erase(p, 2);
    if (const auto p = label.find("..."); p != std::string::npos) label.erase(p, 3);
    return label;
}

// The icon file beside the program.
std::string IconPfad(const char* name) {
    return JoinPath(ProgramDirectory(), name);
}

// Inserts the item of table index i at `position` (0: after the last), made as the build makes it.
int Einfuegen(int i, int position) {
    const ToolbarEintrag& e = ToolbarTabelle[i];
    if (e.iMenuPunkt == TOOLBAR_TRENNER)
        return Toolbar_InsertItem(g_toolbar, position, VAL_TB_SEPARATOR, 1, "", VAL_TB_NO_CALLBACK, 0,
                                  nullptr, nullptr, "");
    if (e.iMenuPunkt == 0)
        return Toolbar_InsertItem(g_toolbar, position, VAL_TB_COMMAND_BUTTON, 1, "", VAL_TB_NO_CALLBACK, 0,
                                  nullptr, nullptr, IconPfad(e.sIcon));
    return Toolbar_InsertItem(g_toolbar, position, VAL_TB_COMMAND_BUTTON, 1, Tip(e.iMenuPunkt),
                              VAL_TB_MENU_CALLBACK, e.iMenuPunkt, nullptr, nullptr, IconPfad(e.sIcon));
}

bool Ende(int i) {
    // The bound is tested first, so the table is not read at index 20 when no end mark was
    // written.
    return i >= TOOLBAR_MAX_EINTRAEGE || ToolbarTabelle[i].iMenuPunkt == TOOLBAR_ENDE;
}

}  // namespace

void TOOLBAR_ICONS() {
    for (int i = 0; i < kPlaetzeAnzahl; ++i) TEXT_KOPIEREN(ToolbarTabelle[i].sIcon, kPlaetze[i].icon);
}

int TOOLBAR_ERSTELLEN(int panel, const ToolbarArgumente& menuPunkte) {
    for (int i = 0; i < kPlaetzeAnzahl; ++i)
        ToolbarTabelle[i].iMenuPunkt =
            kPlaetze[i].argument < 0 ? TOOLBAR_TRENNER : menuPunkte[kPlaetze[i].argument];
    ToolbarTabelle[kPlaetzeAnzahl].iMenuPunkt = TOOLBAR_ENDE;
    // Must be set before the insertions, because Tip reads the labels from this menu bar.
    g_menuBar = GetPanelMenuBar(panel);
    if (g_menuBar < 0) g_menuBar = 0;

    if (g_toolbar != 0) {
        Toolbar_Discard(g_toolbar);
        // Cleared before the new creation, so that a failed one leaves no handle of the discarded
        // toolbar behind.
        g_toolbar = 0;
    }
    int toolbar = 0;
    const int neu = Toolbar_New(panel, g_menuBar, "", 0, 0, 1, 1, &toolbar);
    if (neu < 0) return neu;
    g_toolbar = toolbar;
    // The icon names must be in the table before Einfuegen builds the paths from them.
    TOOLBAR_ICONS();
    for (int i = 0; !Ende(i); ++i)
        if (const int r = Einfuegen(i, 0); r != 0) return r;
    return Ergebnis(Toolbar_SetAttribute(g_toolbar, TOOLBAR_ATTR_SHOW_TIPS, 1));
}

int TOOLBAR_AKTUALISIEREN(int online, const ToolbarArgumente& aktiv) {
    for (int i = 0; i < kPlaetzeAnzahl; ++i)
        ToolbarTabelle[i].iAktiv = kPlaetze[i].argument < 0 ? 1 : aktiv[kPlaetze[i].argument];
    if (g_toolbar == 0) return 1;
    for (int i = 0; !Ende(i); ++i)
        if (const int r = Toolbar_ActivateItem(g_toolbar, i + 1, ToolbarTabelle[i].iAktiv, 0); r != 0)
            return r;
    // The loop above has switched both buttons alike; when they are shown, one is taken away
    // again. With online = 1 position 6 is switched off and position 7 on, with online = 0 the
    // reverse.
    if (ToolbarTabelle[kEinAus1].iAktiv == 1) {
        Toolbar_ActivateItem(g_toolbar, kEinAus1 + 1, online ? 0 : 1, 0);
        if (const int r = Toolbar_ActivateItem(g_toolbar, kEinAus2 + 1, online ? 1 : 0, 0); r != 0) return r;
    }
    Toolbar_Display(g_toolbar);
    int ergebnis = 0;
    for (int i = 0; !Ende(i); ++i) {
        const ToolbarEintrag& e = ToolbarTabelle[i];
        // Separators and buttons without a menu item have no dimming to copy. The pair's hidden
        // button still has iAktiv 1 and is dimmed along with the other.
        if (e.iAktiv != 1 || e.iMenuPunkt == 0 || e.iMenuPunkt == TOOLBAR_TRENNER) continue;
        int gesperrt = 0;
        GetMenuBarAttribute(g_menuBar, e.iMenuPunkt, ATTR_ITEM_DIMMED, &gesperrt);
        ergebnis = Toolbar_DimItem(g_toolbar, i + 1, gesperrt);
    }
    return Ergebnis(ergebnis);
}

int TOOLBAR_LOESCHEN() {
    if (g_toolbar == 0) return 0;
    const int r = Toolbar_Discard(g_toolbar);
    g_toolbar = 0;
    return r;
}

int TOOLBAR_BESCHRIFTEN() {
    if (g_toolbar == 0) return 1;
    Toolbar_Hide(g_toolbar);
    for (int i = 0; !Ende(i); ++i) {
        const int position = i + 1;
        // Removing and inserting at the same position keeps the order, so index plus 1 stays right
        // for the items that follow.
        const int weg = Toolbar_RemoveItem(g_toolbar, position);
        if (weg != 0) {
            // These entries carry no label, so when one cannot be removed it simply stays and the
            // loop goes on.
            if (ToolbarTabelle[i].iMenuPunkt == TOOLBAR_TRENNER || ToolbarTabelle[i].iMenuPunkt == 0)
                continue;
            return weg;
        }
        if (const int r = Einfuegen(i, position); r != 0) return r;
    }
    return Ergebnis(0);
}

void TOOLBAR_FEHLER(int code) {
    std::string beschreibung;
    if (code == 0) {
        beschreibung = "Es ist kein Toolbar Fehler vorhanden!";
    } else {
        if (g_fehlerGezeigt) return;
        g_fehlerGezeigt = true;
        if (code == 1)
            beschreibung =
                "Toolbar wurde noch nicht Initialisiert!\nBitte zuerst die Funktion 'InitToolbar' aufrufen!";
        else if (code == 2)
            beschreibung =
                "Toolbar wurde schon Initialisiert!\nBitte zuerst die Funktion 'DeleteToolbar' aufrufen!";
        else
            beschreibung = UiErrorText(code);
    }
    MessagePopup(" Interner Toolbar Fehler", "Fehler " + std::to_string(code) + "\n\n" + beschreibung);
}

int iToolbarHandle() {
    return g_toolbar;
}

void vToolbarVergessen() {
    g_toolbar = 0;
    g_menuBar = 0;
    g_fehlerGezeigt = false;
    // Zeroed entries hold no end mark; the next build writes it again.
    for (ToolbarEintrag& e : ToolbarTabelle) e = ToolbarEintrag{};
}
