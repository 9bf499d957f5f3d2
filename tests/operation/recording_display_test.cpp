// The face of the recording window: the time cursor moved by the user on its slide, the readouts at
// the cursor, the channel texts and readout labels, the batches of the display update, and the
// choice popup of the export.
#include "operation/choice_popup.h"
#include "recording_window_fixture.h"

namespace {

class RecordingDisplay : public RecordingWindowTest {
  protected:
    void SetUp() override {
        RecordingWindowTest::SetUp();
        Recorder(250, 6, 0.1);
        InitSignalTabelle(SignalTabelle);
        PanelsVorbereiten(&haupt, &zuord);
        InstallCtrlCallback(haupt, SIGAUFZ_NUMERIC, CURSOR, nullptr);
        int phase = AUFZ_PHASE_VORBEREITEN;
        iAufzeichnungSchritt(&phase, &bAufzStromAktiv, &iAufzAktiveKanaele, SlotFaktor, SlotOffset);
        vSigAufzPanelSetup(haupt, zuord, KanalSchalter, 2);
        vCursorWerte(haupt, 0, SlotOffset, 1);
        DisplayPanel(haupt);
    }
    void TearDown() override {
        DiscardPanel(haupt);
        RecordingWindowTest::TearDown();
    }
    double Anzeige(int kanal) {
        double v = -1.0;
        GetCtrlVal(haupt, SIGAUFZ_VAL_KAN[kanal], &v);
        return v;
    }
    double Schieber() {
        double v = -1.0;
        GetCtrlVal(haupt, SIGAUFZ_NUMERIC, &v);
        return v;
    }
    int haupt = 0, zuord = 0;
};
INSTANTIATE_TEST_SUITE_P(Rs232, RecordingDisplay, ::testing::Values(Weg::Rs232), WegName);

TEST_P(RecordingDisplay, CursorStaysInTheRecordingAndReadsDrawnSamplesOnly) {
    double total = 0.0, maximum = 0.0, schritt = 0.0;
    vZeitachseSetzen(haupt, &total);
    EXPECT_DOUBLE_EQ(total, 25.0);
    GetCtrlAttribute(haupt, SIGAUFZ_NUMERIC, ATTR_MAX_VALUE, &maximum);
    GetCtrlAttribute(haupt, SIGAUFZ_NUMERIC, ATTR_INCR_VALUE, &schritt);
    EXPECT_DOUBLE_EQ(maximum, 25.0);
    EXPECT_DOUBLE_EQ(schritt, 0.1);
    // Chart units: channel 0 stores k / 1000, the readout factor is 3 x scale = 1.
    for (int k = 0; k < 250; ++k) SigAufzPuffer[k * 6] = k / 1000.0;
    iSigAufzAnzahl = 250;
    iSigAufzGezeichnet = 100;

    ASSERT_EQ(ScriptSetValue(haupt, SIGAUFZ_NUMERIC, 25.0), 0);
    EXPECT_EQ(iSetCursorPos(haupt, 2), 249);
    EXPECT_NEAR(Schieber(), 24.9, 1e-9);
    double x = 0.0, y = 0.0;
    GetGraphCursor(haupt, SIGAUFZ_GRAPH, 1, &x, &y);
    EXPECT_NEAR(x, 996.0, 1e-9);
    EXPECT_EQ(Anzeige(0), 0.0);  // beyond the drawn samples

    ASSERT_EQ(ScriptSetValue(haupt, SIGAUFZ_NUMERIC, 5.0), 0);
    EXPECT_EQ(iSetCursorPos(haupt, 2), 50);
    EXPECT_NEAR(Anzeige(0), 0.05, 1e-12);

    // The cursor at 15 s shows 0.0 until the display update draws the samples there.
    ASSERT_EQ(ScriptSetValue(haupt, SIGAUFZ_NUMERIC, 15.0), 0);
    EXPECT_EQ(Anzeige(0), 0.0);
    vAnzeigeAktualisieren(haupt);
    EXPECT_EQ(iSigAufzGezeichnet, 250);
    EXPECT_NEAR(Anzeige(0), 0.15, 1e-12);
}

TEST_P(RecordingDisplay, NewSamplesGoToTheChartInBatches) {
    std::vector<double> werte;
    for (int k = 0; k < 30; ++k) SigAufzPuffer[k * 6] = werte.emplace_back(k / 100.0);
    iSigAufzAnzahl = 5;
    for (int i = 0; i < 10; ++i) vAnzeigeAktualisieren(haupt);
    std::vector<double> spur;
    GetStripChartValues(haupt, SIGAUFZ_STRIPCHART, 1, &spur);
    EXPECT_TRUE(spur.empty());  // a few samples wait for the tenth pass
    vAnzeigeAktualisieren(haupt);
    GetStripChartValues(haupt, SIGAUFZ_STRIPCHART, 1, &spur);
    EXPECT_EQ(spur, std::vector<double>(werte.begin(), werte.begin() + 5));
    iSigAufzAnzahl = 30;  // more than ten: drawn at once
    vAnzeigeAktualisieren(haupt);
    GetStripChartValues(haupt, SIGAUFZ_STRIPCHART, 1, &spur);
    EXPECT_EQ(spur, werte);
    EXPECT_EQ(iSigAufzGezeichnet, 30);
}

TEST(RecordingDisplayTexts, ChannelTextAndReadoutLabel) {
    struct Fall {
        const char* name;
        const char* einheit;
        double skala;
        const char* kanal;
        const char* anzeige;
    };
    const Fall faelle[] = {
        {"Feedback(1)", "[mm]", 2.5, "Feedback(1) [2.500000 mm/Div]", "Feedback(1) [mm]"},
        {"Command", "", 0.1, "Command [0.100000/Div]", "Command [0/1]"},
        {"Command", "n.a.", 1.0, "Command [1.000000 .a/Div]", "Command [n.a]"},
        {"Feedback pres. long name", "[bar]", 100.0, "Feedback pres. long name[100.000000 bar/Div]",
         "Feedback pres. long name [bar]"},
    };
    for (const Fall& f : faelle) {
        char kanal[128], anzeige[128];
        vKanalTexte(f.name, f.einheit, f.skala, kanal, sizeof kanal, anzeige, sizeof anzeige);
        EXPECT_STREQ(kanal, f.kanal);
        EXPECT_STREQ(anzeige, f.anzeige);
    }
}

TEST(RecordingDisplayTexts, DecimalsOfASteps) {
    const std::pair<double, int> faelle[] = {{0.01, 2}, {0.1, 1}, {2.5, 1}, {10.0, 0}, {0.001, 3}, {1.0, 0}};
    for (const auto& [x, n] : faelle) EXPECT_EQ(iNachkommaStellen(x), n) << x;
}

class ChoicePopup : public RecordingWindowTest {};
INSTANTIATE_TEST_SUITE_P(Rs232, ChoicePopup, ::testing::Values(Weg::Rs232), WegName);

TEST_P(ChoicePopup, BadArgumentsShowNothing) {
    const char* labels[3] = {"a", "b", "c"};
    const int werte[3] = {5, 6, 7};
    int wert = 6;
    struct Fall {
        int knoepfe, rahmen, anzahl, sprache;
        const char* text;
        const char* maske;
    };
    const Fall faelle[] = {
        {2, 0, 3, 1, "t", "111"}, {1, 2, 3, 1, "t", "111"},          {1, 0, 51, 1, "t", "111"},
        {1, 0, 3, 3, "t", "111"}, {1, 0, 3, 1, "a\nb\nc\nd", "111"}, {1, 0, 3, 1, "t", "000"},
        {1, 0, 3, 1, "t", "1x1"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(iAuswahlPopup(&wert, f.knoepfe, f.rahmen, "T", f.text, f.maske, labels, werte, f.anzahl,
                                f.sprache),
                  -2);
    EXPECT_EQ(wert, 6);
}

TEST_P(ChoicePopup, PreselectionAcceptAndCancel) {
    const char* labels[3] = {"first", "second", "third"};
    const int werte[3] = {5, 6, 7};
    struct Fall {
        int wert;  // before
        const char* maske;
        const char* klick;  // a choice clicked, or null
        bool ok;
        int ergebnis;
        int danach;
    };
    const Fall faelle[] = {
        {6, "111", "third", true, 2, 7},    // accepted: the index, the value
        {6, "111", nullptr, false, -1, 6},  // cancelled with the value among the choices
        {6, "101", nullptr, true, 0, 5},    // 6 is not offered: the first enabled choice
        {6, "101", "third", false, -2, 6},  // cancelled, 6 was not offered
    };
    for (const Fall& f : faelle) {
        int wert = f.wert;
        boxen->Aktion(
            [f]() {
                const int p = iAuswahlPopupPanel();
                if (f.klick) {
                    EXPECT_EQ(ScriptCommit(p, NachLabel(f.klick)), 0);
                }
            },
            []() { return iAuswahlPopupPanel() != 0; });
        boxen->Aktion([f]() {
            EXPECT_EQ(ScriptCommit(iAuswahlPopupPanel(), f.ok ? AUSWAHL_OK_TASTE : AUSWAHL_ABBR_TASTE), 0);
        });
        EXPECT_EQ(
            iAuswahlPopup(&wert, 1, 0, "Please choose...", "Number format", f.maske, labels, werte, 3, 1),
            f.ergebnis);
        EXPECT_EQ(wert, f.danach);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
}

// Up and Down move the focus to the previous or next control, the buttons included and round at
// the ends; Tab and Shift+Tab go round as well, past the key controls that lie outside the view.
// Without buttons the focus on a choice selects it.
TEST_P(ChoicePopup, ArrowsAndTabGoRoundAllControls) {
    const char* labels[3] = {"first", "second", "third"};
    const int werte[3] = {5, 6, 7};
    struct Schritt {
        int taste;         // key code
        const char* ziel;  // label of the control with the focus afterwards; "OK", "Cancel"
    };
    auto id = [](const char* ziel) {
        if (std::string(ziel) == "OK") return AUSWAHL_OK_TASTE;
        if (std::string(ziel) == "Cancel") return AUSWAHL_ABBR_TASTE;
        return NachLabel(ziel);
    };
    const int tab = VAL_TAB_VKEY, zurueck = VAL_TAB_VKEY | VAL_SHIFT_MODIFIER;
    const int ab = VAL_DOWN_ARROW_VKEY, auf = VAL_UP_ARROW_VKEY;
    struct Fall {
        int knoepfe;
        std::vector<Schritt> schritte;
        int ergebnis;  // accepted with Enter (-1: cancelled with Escape)
        int danach;
    };
    const Fall faelle[] = {
        {1,
         {{ab, "third"},
          {ab, "OK"},
          {ab, "Cancel"},
          {ab, "first"},
          {auf, "Cancel"},
          {tab, "first"},
          {zurueck, "Cancel"},
          {auf, "OK"}},
         -1,
         6},
        {0, {{ab, "third"}, {ab, "OK"}, {tab, "first"}, {auf, "OK"}}, 1, 6},
        {-1, {{ab, "third"}, {ab, "first"}, {auf, "third"}, {tab, "first"}, {zurueck, "third"}}, 2, 7},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.knoepfe);
        int wert = 6;
        boxen->Aktion([]() {}, []() { return iAuswahlPopupPanel() != 0; });
        for (const Schritt& s : f.schritte) {
            boxen->Aktion([s, id]() {
                const int p = iAuswahlPopupPanel();
                ScriptKey(p, GetActiveCtrl(p), s.taste);
            });
            boxen->Aktion(
                [s, id]() { EXPECT_EQ(GetActiveCtrl(iAuswahlPopupPanel()), id(s.ziel)) << s.ziel; });
        }
        boxen->Aktion([f]() {
            const int p = iAuswahlPopupPanel();
            ScriptKey(p, GetActiveCtrl(p), f.ergebnis < 0 ? VAL_ESC_VKEY : VAL_ENTER_VKEY);
        });
        EXPECT_EQ(iAuswahlPopup(&wert, f.knoepfe, 0, "Please choose...", "Number format", "111", labels,
                                werte, 3, 1),
                  f.ergebnis);
        EXPECT_EQ(wert, f.danach);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
}

}  // namespace
