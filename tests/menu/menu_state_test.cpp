// What the main window says about the ON-Line state while Datei > On Line gehen, chosen in the main
// loop, asks whether to take over the card's data: the status line stays OFF-Line while the question
// is open, and says ON-Line only once the program is ON-Line (after "Daten übernehmen"); after
// "Abbrechen" it is OFF-Line, and Datei offers "On Line gehen" again.
#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "app/main_window_fixture.h"
#include "link/search.h"
#include "menu/menu_callbacks.h"
#include "state/program_state.h"
#include "support/popup_steps.h"
#include "ui/main_file.h"
#include "ui_link/choice_dialogs.h"

namespace {

class OnlineFrage : public HauptfensterTest {
  protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        vMenueCallbacksSetzen();
    }
    void TearDown() override {
        ResumeTimerCallbacks();
        HauptfensterTest::TearDown();
    }
};

TEST_F(OnlineFrage, StatusLineSaysOnLineOnlyOnceOnLine) {
    struct Fall {
        const char* name;
        int knopf;               // the answer to the question
        const char* nachher;     // status field 2 afterwards
        const char* menuePunkt;  // what Datei offers afterwards
    };
    const Fall faelle[] = {
        {"Daten übernehmen", TASTE_UEB, "ON-Line", "__Off Line gehen..."},
        {"Abbrechen", TASTE_ABBR, "OFF-Line", "__On Line gehen... "},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Vl6Typ2();
        Gelesen();
        OfflineErlaubt();
        iSetParamWert(61, 0, nullptr, 0, 0.0);  // German
        Oeffnen();
        OFFLINE_SCHALTEN(0);
        MENUE_AKTUALISIEREN(1);
        ASSERT_EQ(Feld(2), "OFF-Line");
        ASSERT_EQ(Text(MENU_MENU1_PUNKT7), "__On Line gehen... ");

        std::string waehrend;
        bool beantwortet = false;
        boxen->Aktion([this] { EXPECT_EQ(ScriptMenuPick(Leiste(), MENU_MENU1_PUNKT7), 0); });
        Im("On Line gehen", [&](int panel) {
            waehrend = Feld(2);
            EXPECT_EQ(ScriptCommit(panel, f.knopf), 0);
            beantwortet = true;
        });
        boxen->Aktion([] { QuitUserInterface(0); },
                      [&] { return beantwortet && Oben() == 0 && iMeldungPanel() == 0; });
        EXPECT_EQ(RunUserInterface(), 0);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(waehrend, "OFF-Line") << "the status line while the question was open";
        EXPECT_EQ(Feld(2), f.nachher);
        EXPECT_EQ(Text(MENU_MENU1_PUNKT7), f.menuePunkt);
        boxen->Leeren();
        Schliessen();
    }
}

}  // namespace
