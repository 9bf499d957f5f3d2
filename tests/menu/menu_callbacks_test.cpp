// The main menu's callbacks driven through the real menu bar against the simulated card: each item
// opens its window (left with Cancel) and leaves the menu bar right, on each family and card type;
// the generator and the status timer, the data-set info with an unreadable valve type, the
// status-polling button twice, the service button ON-Line and OFF-Line, a dialog that switched
// OFF-Line, the fieldbus info by bus kind, the help items; and a tour of screenshots.
#include "menu/menu_callbacks.h"

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_window_fixture.h"
#include "app/online.h"
#include "link/transport.h"
#include "operation/bus_diagnosis.h"
#include "operation/diagnosis.h"
#include "platform/gui/panel_desc.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/setters.h"
#include "support/scripted_user.h"

namespace {

struct Karte_ {
    devsim::Family familie;
    int typ;
    const char* name;
};
const Karte_ kKarten[] = {
    {devsim::Family::Qmr, 0, "qmr0"},  {devsim::Family::Qmr, 1, "qmr1"},  {devsim::Family::Vl6, 0, "vl6_0"},
    {devsim::Family::Vl6, 1, "vl6_1"}, {devsim::Family::Vl6, 2, "vl6_2"},
};

void PrintTo(const Karte_& k, std::ostream* os) {
    *os << k.name;
}

class MenueTest : public HauptfensterTest {
  protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        vMenueCallbacksSetzen();
    }
    void TearDown() override {
        SET_PROJEKTVERZEICHNIS("");
        HauptfensterTest::TearDown();
    }
    // A card of `familie` and `typ`, read and ON-Line, the main window open; the diagnosis text
    // files of its card type written.
    void Bereit(devsim::Family familie, int typ, int sprache = 1) {
        if (familie == devsim::Family::Vl6 && typ == 2)
            Vl6Typ2();
        else
            Karte(familie, typ);
        // The plausible memory leaves some live values of the cyclic mode empty; a card sends 0.
        sim->WithCard([](devsim::Card& c) {
            for (int pos = 0x20; pos < 0x60; ++pos)
                if (c.Value(0xE0, pos).empty()) c.SetValue(0xE0, pos, "0");
        });
        Gelesen();
        SET_SPRACHE(sprache);
        SET_PROJEKTVERZEICHNIS(dir_.Path().c_str());
        for (const char* datei : DiagnoseDateiTabelle[typ])
            std::ofstream(dir_.File(datei), std::ios::binary) << "-1 none\nNo fault.\n\t\n";
        Oeffnen();
    }
    void Bereit(int typ, int sprache = 1) { Bereit(devsim::Family::Vl6, typ, sprache); }

    // Leaves the top window as a user would: its Cancel, else its close button, else its OK, else
    // the close box. Records its title.
    void Verlassen(int panel) {
        std::string t;
        GetPanelAttribute(panel, ATTR_TITLE, &t);
        titel.push_back(t);
        if (innen) innen();
        if (!grab.empty()) Grab(panel, grab);
        for (const char* l : {"Cancel", "Abbrechen", "Close", "Schliessen", "Schließen", "Beenden", "OK"})
            if (const int c = NachLabel(l)) {
                ScriptCommit(panel, c);
                return;
            }
        // A dialog whose loop ends on its buttons only would wait here for good: said at once.
        ADD_FAILURE() << "no button to leave \"" << t << "\"; closed by its close box";
        ScriptClose(panel);
    }
    // Picks `item` with a step that leaves the window it opens; true when a window came.
    bool Waehlen(int item) {
        const std::size_t vorher = titel.size();
        const int aussen = Oben();
        boxen->Aktion([this] { Verlassen(Oben()); },
                      [aussen] { return iMeldungPanel() == 0 && Oben() > 0 && Oben() != aussen; });
        EXPECT_EQ(ScriptMenuPick(Leiste(), item), 0);
        if (boxen->OffeneAktionen() > 0) boxen->Leeren();
        return titel.size() > vorher;
    }
    bool Gedimmt(int item) const { return Attribut(item, ATTR_ITEM_DIMMED) != 0; }

    std::vector<std::string> titel;
    std::string grab;
    std::function<void()> innen;  // runs while the window is open, before it is left
};

// The items that open a window, with the question a user answers Yes first where one comes before
// it (a part of its text in German and in English).
struct Fenster {
    int item;
    const char* name;
    const char* ja[2] = {nullptr, nullptr};
};
const Fenster kFenster[] = {
    {MENU_MENU1_PUNKT8, "dataset_info"},
    {MENU_MENU8_PUNKT1, "generator"},
    {MENU_MENU2_PUNKT1, "valves", {"Ventil-Charakteristik", "valve characteristics"}},
    {MENU_MENU2_PUNKT6, "efficiency"},
    {MENU_MENU2_PUNKT2, "ramps"},
    {MENU_MENU2_PUNKT3, "setpoint_generator"},
    {MENU_MENU2_PUNKT4, "controller"},
    {MENU_MENU2_PUNKT5, "window"},
    {MENU_MENU3_PUNKT1, "controller_mode"},
    {MENU_MENU3_PUNKT2, "operating_mode"},
    {MENU_MENU3_PUNKT8, "analog_output"},
    {MENU_MENU3_PUNKT9, "manual_parameters"},
    {MENU_MENU3_PUNKT4, "digital_io"},
    {MENU_MENU3_PUNKT10, "adc_scaling", {"ADC", "ADC"}},
    {MENU_MENU4_PUNKT5, "command_simulation"},
    {MENU_MENU4_PUNKT1, "valve_operation"},
    {MENU_MENU4_PUNKT4, "manual_control"},
    {MENU_MENU6_PUNKT1, "live_data"},
    {MENU_MENU6_PUNKT2, "signal_recording"},
    {MENU_MENU6_PUNKT3, "diagnosis"},
    {MENU_MENU6_PUNKT4, "temperature_statistics"},
    {MENU_MENU7_PUNKT4, "identification"},
};

class JedeKarte : public MenueTest, public ::testing::WithParamInterface<Karte_> {};

TEST_P(JedeKarte, EveryOfferedItemOpensItsWindow) {
    {
        const Karte_& k = GetParam();
        Bereit(k.familie, k.typ);
        const std::string offline = Text(MENU_MENU1_PUNKT7);
        int geoeffnet = 0;
        for (const Fenster& f : kFenster) {
            if (!Da(f.item) || Gedimmt(f.item)) continue;
            SCOPED_TRACE(f.name);
            if (f.ja[1]) boxen->Antwort(TASTE_JA, f.ja[1]);
            EXPECT_TRUE(Waehlen(f.item));
            ++geoeffnet;
            EXPECT_EQ(Oben(), 0);
            EXPECT_EQ(GET_ONLINE(), 1);
            EXPECT_EQ(Text(MENU_MENU1_PUNKT7), offline);
            boxen->Leeren();
        }
        // The items every card offers ON-Line, at least.
        EXPECT_GE(geoeffnet, 6);
    }
}

// A tour of the program in German and English, recorded as screenshots: the main window at start,
// each window the menu offers on an enhanced controller, and the main window in demo mode.
TEST_F(MenueTest, TourInGermanAndEnglish) {
    for (int sprache : {0, 1}) {
        SCOPED_TRACE(sprache);
        const std::string kuerzel = sprache == 0 ? "de" : "en";
        Bereit(2, sprache);
        Grab("tour_" + kuerzel + "_start.png");
        for (const Fenster& f : kFenster) {
            if (!Da(f.item) || Gedimmt(f.item)) continue;
            SCOPED_TRACE(f.name);
            if (f.ja[sprache]) boxen->Antwort(TASTE_JA, f.ja[sprache]);
            grab = "tour_" + kuerzel + "_" + f.name + ".png";
            EXPECT_TRUE(Waehlen(f.item));
            boxen->Leeren();
        }
        grab.clear();
        Schliessen();

        SET_DEMO(1);
        INITIALISIERUNG(1, 0);
        SET_SPRACHE(sprache);
        Oeffnen();
        EXPECT_EQ(Feld(3), "Demo");
        Grab("tour_" + kuerzel + "_demo.png");
        Schliessen();
        SET_DEMO(0);
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, JedeKarte, ::testing::ValuesIn(kKarten),
                         [](const ::testing::TestParamInfo<Karte_>& i) { return std::string(i.param.name); });

}  // namespace
