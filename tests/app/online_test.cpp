// ON-Line and OFF-Line, the inconsistency question and the exit, driven by the scripted user
// against the simulated card.
#include "app/online.h"

#include <signal.h>
#include <unistd.h>

#include <ostream>

#include "app/frame_hooks.h"
#include "link/commands.h"
#include "link/transfers.h"
#include "operation/command_windows.h"
#include "platform/gui/gui.h"
#include "spine_fixture.h"
#include "state/device_ident.h"
#include "ui_link/choice_dialogs.h"

namespace {

using devsim::Family;

using OnlineTest = SpineTest;

// The line that the quit and OFF-Line questions add while the program holds the card.
constexpr const char* kZurueckZeile = "The enable will be taken back and the TERV Control ended.";

// A read card under the program's Local Control (TERV Bedienung) and, with `freigabe`, its enable
// (Freigabe), taken with the Befehle toggles; the card's log cleared afterwards.
class KarteGehaltenTest : public SpineTest {
  protected:
    void Gehalten(bool freigabe) {
        Vl6Typ2();
        Gelesen();
        vLocalControlUmschalten();
        if (freigabe) vFreigabeUmschalten();
        ASSERT_EQ(GET_STEUERBYTE(1) & 3, freigabe ? 3 : 1);
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
        boxen->Leeren();
    }
    void TearDown() override {
        ResumeTimerCallbacks();  // a confirmed end suspends them for good
        SpineTest::TearDown();
    }
};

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
    OfflineErlaubt();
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
    OfflineErlaubt();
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
    boxen->Antwort(TASTE_NEIN, "changed through another subscriber");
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
    boxen->Antwort(TASTE_NEIN, "quit");
    PROGRAMM_BEENDEN();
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

// Quitting or going OFF-Line while the program holds the card: the question says that the card is
// given back, and Yes (OK) takes the enable back, then gives Local Control back, before the program
// ends or goes OFF-Line; No (Cancel) writes nothing. Without a hold nothing is written or said.
// One test per case, so that each stays short on a busy machine (the six in one test took 31 s at
// sixteen jobs beside 32 busy loops).
struct ZurueckFall {
    const char* name;
    int gehalten;  // 0 nothing, 1 Local Control, 3 with the enable
    bool beenden;  // quit, else OFF-Line
    std::vector<std::string> schritte;
};
const ZurueckFall kZurueckFaelle[] = {
    {"QuitEnableAndLocalControl", 3, true, {"cmd AA 01 00", "cmd AA 00 00"}},
    {"QuitLocalControl", 1, true, {"cmd AA 00 00"}},
    {"QuitNothingHeld", 0, true, {}},
    {"OffLineEnableAndLocalControl", 3, false, {"cmd AA 01 00", "cmd AA 00 00"}},
    {"OffLineLocalControl", 1, false, {"cmd AA 00 00"}},
    {"OffLineNothingHeld", 0, false, {}},
};
void PrintTo(const ZurueckFall& f, std::ostream* os) {
    *os << f.name;
}
class KarteZurueck : public KarteGehaltenTest, public ::testing::WithParamInterface<ZurueckFall> {};

TEST_P(KarteZurueck, QuitAndOffLineGiveTheCardBack) {
    const ZurueckFall& f = GetParam();
    if (f.gehalten != 0) {
        Gehalten(f.gehalten == 3);
    } else {
        Vl6Typ2();
        Gelesen();
    }
    if (!f.beenden) OfflineErlaubt();
    const char* frage = f.beenden ? "quit" : "broken off";
    auto ausgang = [&f]() {
        if (f.beenden)
            PROGRAMM_BEENDEN();
        else
            DATENSATZ_SENDEN(0);
    };
    boxen->Antwort(TASTE_NEIN, frage);
    ausgang();
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(Schritte(), std::vector<std::string>{});
    boxen->Antwort(TASTE_JA, frage);
    ausgang();
    EXPECT_EQ(boxen->Anzahl(frage), 2);
    EXPECT_EQ(boxen->Anzahl(kZurueckZeile), f.gehalten != 0 ? 2 : 0);
    if (f.beenden) {
        EXPECT_EQ(iBeendenBestaetigt(), 1);
    } else {
        EXPECT_EQ(GET_ONLINE(), 0);
    }
    std::vector<std::string> schritte;
    for (const auto& s : Schritte())
        if (s.rfind("cmd AA", 0) == 0) schritte.push_back(s);
    EXPECT_EQ(schritte, f.schritte) << Liste(Schritte());
    EXPECT_EQ(GET_STEUERBYTE(1), 0);
    ResumeTimerCallbacks();
}
INSTANTIATE_TEST_SUITE_P(KarteGehaltenTest, KarteZurueck, ::testing::ValuesIn(kZurueckFaelle),
                         [](const ::testing::TestParamInfo<ZurueckFall>& i) {
                             return std::string(i.param.name);
                         });

// A transfer that gives up while the program holds the card (the card takes no write of group C5h,
// the repeat question answered No) goes OFF-Line the same way: the enable taken back, then Local
// Control, as the last exchanges; without a hold nothing more is written. One ctest entry a case.
class KarteGehaltenFall : public KarteGehaltenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KarteGehaltenFall, AGivenUpTransferGivesTheCardBack) {
    const bool gehalten = GetParam();
    if (gehalten) {
        Gehalten(true);
    } else {
        Vl6Typ2();
        Gelesen();
    }
    Fehler("silent:code=C5");
    OfflineErlaubt();  // the transfer gives up: OFF-Line after the repeat question
    boxen->Antwort(TASTE_NEIN, "repeat");
    EXPECT_NE(GRUPPEN_SCHREIBEN(0xC5, 1, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(boxen->OffeneAntworten(), 0);
    EXPECT_EQ(boxen->Anzahl("The OFF-Line mode is acitve."), 1);  // the one notice after No
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(GET_STEUERBYTE(1), 0);
    const auto schritte = Schritte();
    std::vector<std::string> aa;
    for (const auto& t : schritte)
        if (t.rfind("cmd AA", 0) == 0) aa.push_back(t);
    if (gehalten) {
        EXPECT_EQ(aa, (std::vector<std::string>{"cmd AA 01 00", "cmd AA 00 00"})) << Liste(schritte);
        ASSERT_GE(schritte.size(), 2u);
        EXPECT_EQ(schritte.back(), "cmd AA 00 00") << Liste(schritte);
    } else {
        EXPECT_EQ(aa, std::vector<std::string>{}) << Liste(schritte);
    }
}

INSTANTIATE_TEST_SUITE_P(KarteGehaltenTest, KarteGehaltenFall, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Held" : "NotHeld"; });

// A card that no longer answers does not hold up the end: one exchange (the bracket that it does
// not open), no reset, no repeat question, no further box; the program ends OFF-Line.
TEST_F(KarteGehaltenTest, SilentCardDelaysTheQuitByOneExchange) {
    Gehalten(true);
    Fehler("silent");
    OfflineErlaubt();  // the end finds the card silent and leaves the program OFF-Line
    SetClockSpeed(4);  // nothing that must come is waited for from here on
    boxen->Antwort(TASTE_JA, "quit");
    PROGRAMM_BEENDEN();
    EXPECT_EQ(iBeendenBestaetigt(), 1);
    EXPECT_TRUE(Hat(sim->Steps(), "cmd A2")) << "no exchange tried to give the card back";
    EXPECT_FALSE(Hat(sim->Steps(), "cmd A8")) << Liste(sim->Steps());
    ASSERT_EQ(boxen->Kaesten().size(), 1u);
    EXPECT_NE(boxen->Kaesten()[0].text.find(kZurueckZeile), std::string::npos);
    EXPECT_EQ(GET_ONLINE(), 0);
}

// SIGTERM while the program runs its main loop: the orderly end without a question, the enable
// taken back, then Local Control, before the loop ends.
TEST_F(KarteGehaltenTest, SigtermGivesTheCardBackAndEnds) {
    Gehalten(true);
    ASSERT_EQ(InstallQuitRequestCallback(vBeendenAngefordert), 0);
    boxen->Aktion([]() { ::kill(::getpid(), SIGTERM); });
    EXPECT_EQ(RunUserInterface(), 0);
    InstallQuitRequestCallback(nullptr);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
    EXPECT_EQ(iBeendenBestaetigt(), 1);
    EXPECT_EQ(Schritte(), (std::vector<std::string>{"cmd AA 01 00", "cmd AA 00 00"})) << Liste(Schritte());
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
