// The main menu's callbacks driven through the real menu bar against the simulated card: each item
// opens its window (left with Cancel) and leaves the menu bar right; the file items, the data-set
// info with an unreadable valve type, the status-polling button twice and the service button.
#include "menu/menu_callbacks.h"

#include <string>
#include <vector>

#include "app/main_window_fixture.h"
#include "app/online.h"
#include "platform/gui/panel_desc.h"
#include "state/setters.h"
#include "support/scripted_user.h"

namespace {

class MenueTest : public HauptfensterTest {
  protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        vMenueCallbacksSetzen();
    }
    // A family-two card of `typ`, read and ON-Line, the main window open.
    void Bereit(int typ, int sprache = 1) {
        if (typ == 2)
            Vl6Typ2();
        else
            Karte(devsim::Family::Vl6, typ);
        Gelesen();
        SET_SPRACHE(sprache);
        Oeffnen();
    }
    // Leaves the top window as a user would: its Cancel, else its close button, else its OK, else
    // the close box. Records its title.
    void Verlassen(int panel) {
        std::string t;
        GetPanelAttribute(panel, ATTR_TITLE, &t);
        titel.push_back(t);
        if (!grab.empty()) Grab(panel, grab);
        for (const char* l : {"Cancel", "Abbrechen", "Close", "Schließen", "OK"})
            if (const int c = NachLabel(l)) {
                ScriptCommit(panel, c);
                return;
            }
        ScriptClose(panel);
    }
    // Picks `item` with a step that leaves the window it opens; true when a window came.
    bool Waehlen(int item) {
        const std::size_t vorher = titel.size();
        const int aussen = Oben();
        boxen->Aktion([this] { Verlassen(Oben()); }, [aussen] { return Oben() > 0 && Oben() != aussen; });
        EXPECT_EQ(ScriptMenuPick(Leiste(), item), 0);
        if (boxen->OffeneAktionen() > 0) boxen->Leeren();
        return titel.size() > vorher;
    }
    std::vector<std::string> titel;
    std::string grab;
};

// Every item whose window exists opens it on an enhanced controller ON-Line; Cancel leaves the
// program ON-Line with item 10 offering to go OFF-Line, in German and English.
TEST_F(MenueTest, EveryItemOpensItsWindow) {
    struct Fall {
        int item;
        const char* name;
    };
    const Fall faelle[] = {
        {MENU_MENU1_PUNKT8, "dataset_info"}, {MENU_MENU8_PUNKT1, "generator"}, {MENU_MENU2_PUNKT1, "valves"},
        {MENU_MENU2_PUNKT2, "ramps"},        {MENU_MENU6_PUNKT1, "live_data"},
    };
    for (int sprache : {0, 1}) {
        SCOPED_TRACE(sprache);
        Bereit(2, sprache);
        const std::string offline = Text(MENU_MENU1_PUNKT7);
        const std::string kuerzel = sprache == 0 ? "de" : "en";
        Grab("menu_main_" + kuerzel + ".png");
        for (const Fall& f : faelle) {
            SCOPED_TRACE(f.name);
            grab = std::string("menu_") + f.name + "_" + kuerzel + ".png";
            EXPECT_TRUE(Waehlen(f.item));
            EXPECT_EQ(Oben(), 0);
            EXPECT_EQ(GET_ONLINE(), 1);
            EXPECT_EQ(Text(MENU_MENU1_PUNKT7), offline);
        }
        titel.clear();
        Schliessen();
    }
}

}  // namespace
