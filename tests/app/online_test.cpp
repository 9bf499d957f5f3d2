// ON-Line and OFF-Line, the inconsistency question and the exit, driven by the scripted user
// against the simulated card.
#include "app/online.h"

#include "app/frame_hooks.h"
#include "platform/gui/gui.h"
#include "spine_fixture.h"
#include "state/device_ident.h"
#include "ui_link/choice_dialogs.h"

namespace {

using devsim::Family;

using OnlineTest = SpineTest;

// The going-ON-Line choice names what each button does, in German and English.
TEST_F(OnlineTest, GoingOnLineChoiceCaptions) {
    struct Fall {
        int sprache;
        const char *uebernehmen, *programmieren, *abbrechen, *png;
    } faelle[] = {
        {0, "Daten übernehmen", "Neu programmieren", "Abbrechen", "online_choice_de.png"},
        {1, "Take over data", "Program the card", "Cancel", "online_choice_en.png"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.png);
        iSetParamWert(61, 0, nullptr, f.sprache, 0.0);
        int ueb = 0, pr = 0, abbr = 0;
        Im(f.sprache == 0 ? "On Line gehen" : "Activate On Line", [&](int panel) {
            ueb = NachLabel(f.uebernehmen);
            pr = NachLabel(f.programmieren);
            abbr = NachLabel(f.abbrechen);
            if (const std::string png = Ausgabe(f.png); !png.empty()) {
                EXPECT_EQ(ScriptGrabPanel(panel, png), 0);
            }
            ScriptCommit(panel, abbr);
        });
        EXPECT_EQ(ONLINE_DATEN_AUSWAHL(), 0);
        EXPECT_EQ(ueb, TASTE_UEB);
        EXPECT_EQ(pr, TASTE_PR);
        EXPECT_EQ(abbr, TASTE_ABBR);
    }
}

// OFF-Line while ON-Line: Cancel touches nothing; OK reads the temperature statistics of a card
// that keeps them, then goes OFF-Line.
TEST_F(OnlineTest, GoingOffLine) {
    Vl6Typ2();
    Gelesen();
    boxen->Antwort(TASTE_NEIN, "broken off");  // Cancel
    DATENSATZ_SENDEN(0);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(Schritte(), std::vector<std::string>{});
    boxen->Antwort(TASTE_JA, "broken off");
    DATENSATZ_SENDEN(0);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(Hat(Schritte(), "read DD"), GET_TEMPERATUR() != 0) << Liste(Schritte());
    EXPECT_EQ(GET_PROGRAMMSTATUS(), 0);
}

// Going ON-Line with a modified data set: taking over asks to save it; a save that does not happen
// returns to the choice, and Cancel there leaves the program OFF-Line with nothing read.
TEST_F(OnlineTest, CancelledSaveReturnsToTheChoice) {
    Vl6Typ2();
    Gelesen();
    boxen->Antwort(TASTE_JA, "broken off");
    DATENSATZ_SENDEN(0);
    ASSERT_EQ(GET_ONLINE(), 0);
    SET_DATEN_GEAENDERT(1);
    sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    int gezeigt = 0;
    Im("Activate On Line", [&](int panel) {
        ++gezeigt;
        ScriptCommit(panel, TASTE_UEB);
    });
    boxen->Antwort(TASTE_JA, "overwritten");  // save: the file selection is cancelled
    Im("Activate On Line", [&](int panel) {
        ++gezeigt;
        ScriptCommit(panel, TASTE_ABBR);
    });
    DATENSATZ_SENDEN(0);
    EXPECT_EQ(gezeigt, 2);
    EXPECT_EQ(boxen->Anzahl("overwritten"), 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
    EXPECT_FALSE(Hat(Schritte(), "read")) << Liste(Schritte());
}

// Taking over the card's data reads it again (no search question, no save when unmodified).
TEST_F(OnlineTest, TakeOverReadsTheCard) {
    Vl6Typ2();
    Gelesen();
    boxen->Antwort(TASTE_JA, "broken off");
    DATENSATZ_SENDEN(0);
    sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    Im("Activate On Line", [](int panel) { ScriptCommit(panel, TASTE_UEB); });
    DATENSATZ_SENDEN(0);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(InFolge(Schritte(), {"read B2 20-23", "read DB", "cmd AA 00 00"}), "") << Liste(Schritte());
}

// The inconsistency: No acknowledges it (not asked again until a reading clears it); Yes reads the
// card again.
TEST_F(OnlineTest, Inconsistency) {
    Vl6Typ2();
    Gelesen();
    EXPECT_EQ(INKONSISTENZ_BEHANDELN(), 1);
    EXPECT_EQ(GET_INKONSISTENZ_BESTAETIGT(), 1);
    EXPECT_EQ(boxen->Anzahl("have not the same values"), 1);
    EXPECT_EQ(Schritte(), std::vector<std::string>{});

    boxen->Antwort(TASTE_JA, "changed through another subscriber");
    EXPECT_EQ(INKONSISTENZ_BEHANDELN(), 0);
    EXPECT_EQ(GET_INKONSISTENZ_BESTAETIGT(), 0);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(InFolge(Schritte(), {"read B2 20-23", "read DB", "cmd AA 00 00"}), "") << Liste(Schritte());
}

// The exit: No to quitting, or Cancel to saving a modified data set, keeps the program running and
// writes nothing; Yes without saving writes the configuration and frees the recording buffer.
TEST_F(OnlineTest, Exit) {
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    const std::string konfig = dir_.File("konfig.kon");
    vSigAufzPufferAnlegen();  // cleared by the recording: its state says OFF-Line, no samples
    ASSERT_NE(SigAufzPuffer, nullptr);
    PROGRAMM_BEENDEN();  // the guard answers No
    EXPECT_EQ(iBeendenBestaetigt(), 0);
    SET_DATEN_GEAENDERT(1);
    boxen->Antwort(TASTE_JA, "quit");
    boxen->Antwort(TASTE_ABBR, "save the data");
    PROGRAMM_BEENDEN();
    EXPECT_EQ(iBeendenBestaetigt(), 0);
    EXPECT_FALSE(std::filesystem::exists(konfig));
    EXPECT_NE(SigAufzPuffer, nullptr);

    boxen->Antwort(TASTE_JA, "quit");
    boxen->Antwort(TASTE_NEIN, "save the data");
    PROGRAMM_BEENDEN();
    EXPECT_EQ(iBeendenBestaetigt(), 1);
    EXPECT_TRUE(std::filesystem::exists(konfig));
    EXPECT_EQ(iSigAufzStatus, 0);
    EXPECT_EQ(SigAufzPuffer, nullptr);
    // The confirmed exit stopped the timers for good; the tests after this one in the same process
    // need them.
    ResumeTimerCallbacks();
}

// Every question defaults to No, but those whose Yes is harmless say otherwise: the notice before
// going OFF-Line, the quit question and the save question after it have their first button
// focused, so that Return answers it (the save question is then cancelled here).
TEST_F(OnlineTest, HarmlessQuestionsHaveTheirFirstButtonFocused) {
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    Vl6Typ2();
    Gelesen();
    std::vector<int> fokus;
    const auto gesehen = [&fokus]() { fokus.push_back(GetActiveCtrl(iMeldungPanel())); };
    boxen->Antwort(TASTE_NEIN, "broken off", gesehen);  // Cancel
    DATENSATZ_SENDEN(0);
    SET_DATEN_GEAENDERT(1);
    boxen->Antwort(TASTE_JA, "quit", gesehen);
    boxen->Antwort(TASTE_ABBR, "save the data", gesehen);
    PROGRAMM_BEENDEN();
    EXPECT_EQ(iBeendenBestaetigt(), 0);
    EXPECT_EQ(fokus, (std::vector<int>{TASTE_JA, TASTE_JA, TASTE_JA}));
    EXPECT_EQ(boxen->OffeneAntworten(), 0);
}

}  // namespace
