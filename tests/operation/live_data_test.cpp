// The live data window driven against the simulated card: the modal window following the card's
// values until OK, its lamps and dimmed values, the inconsistency in status byte 2, a card that
// stops answering, and the window beside a command window, one cycle per call, leaving and
// re-entering the cyclic read on the command window's requests.
#include <cmath>
#include <string>

#include "link/commands.h"
#include "live_fixture.h"
#include "platform/util/clock.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"

namespace {

class LiveData : public AnalyseTest {
  protected:
    void TearDown() override {
        // A failing test may leave the window open: close it so that the next test starts clean.
        if (!AnaDatenFenster.bGeschlossen) {
            bAnaStopAnfrage = 0;
            if (AnaDatenFenster.iArt == FENSTER_ISTWERTE) {
                vSetEvent(Fenster(), AnaDatenFenster.pFormat->iOkButton);
                RunAnaDaten();
            }
        }
        AnalyseTest::TearDown();
    }

    // A family-two enhanced controller with the profile generator: 8 inputs and 4 outputs.
    void Regler(bool statusBytes = false) {
        SET_PROFILGENERATOR(1);
        Karte(2, devsim::Family::Vl6);
        SET_STATUS_VERFUEGBAR(statusBytes ? 1 : 0);
    }

    static bool Offen() { return !AnaDatenFenster.bGeschlossen && AnaDatenFenster.pFormat; }
    static int Fenster() { return AnaDatenFenster.pFormat ? AnaDatenFenster.pFormat->iPanel[0] : 0; }
    // The entry of parameter `nr`; `k` counts the entries of that number (the lamps of a row).
    static const ParamEintrag* Eintrag(int nr, int k = 0) {
        for (int i = 0; i < AnaDatenFenster.iAnzahl; ++i)
            if (AnaDatenFenster.pEintraege[i].iNummer == nr && k-- == 0)
                return &AnaDatenFenster.pEintraege[i];
        return nullptr;
    }
    static int Anzahl(int nr) {
        int n = 0;
        for (int i = 0; i < AnaDatenFenster.iAnzahl; ++i) n += AnaDatenFenster.pEintraege[i].iNummer == nr;
        return n;
    }
    static double Zahl(int nr) {
        const ParamEintrag* e = Eintrag(nr);
        double v = -1.0;
        if (e) GetCtrlVal(e->iPanel, e->iCtrl, &v);
        return v;
    }
    // The lamp of an entry and its text, as "1(1)" or "0(0)".
    static std::string Lampe(int nr, int k = 0) {
        const ParamEintrag* e = Eintrag(nr, k);
        if (!e) return "none";
        int an = -1;
        std::string text;
        GetCtrlVal(e->iPanel, e->iCtrl, &an);
        GetCtrlVal(e->iPanel, e->iEinheitCtrl, &text);
        return std::to_string(an) + text;
    }
    static std::string Reihe(int nr) {
        std::string r;
        for (int k = 0; k < Anzahl(nr); ++k) r += Lampe(nr, k).substr(0, 1);
        return r;
    }
    static std::string Beschriftung(const ParamEintrag* e) {
        std::string t;
        if (e) GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_LABEL_TEXT, &t);
        return t;
    }
    void Tun(std::function<void()> f) { boxen->Aktion(std::move(f), Offen); }
    void Ok() {
        Tun([]() { EXPECT_EQ(ScriptCommit(Fenster(), AnaDatenFenster.pFormat->iOkButton), 0); });
    }
};

TEST_P(LiveData, ModalWindowFollowsTheCardUntilOk) {
    Regler();
    sim->WithCard([](devsim::Card& c) {
        devsim::SetLiveRamp(c, 500, 3);  // card digits of 0.04 V
        c.SetValue(0xE0, devsim::kLiveInputs, "10110001");
        c.SetValue(0xE0, devsim::kLiveOutputs, "01");  // fewer characters than the row has lamps
    });
    double erste = 0.0;
    Tun([&]() {
        EXPECT_EQ(AnaDatenFenster.iArt, 0);
        EXPECT_EQ(iAnalyseFensterOffen(), 0);  // a modal window is not in the modeless list
        ASSERT_EQ(Anzahl(1010), 8);
        ASSERT_EQ(Anzahl(1011), 4);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(Beschriftung(Eintrag(1010, k)), "Digital input " + std::to_string(k + 1));
        EXPECT_EQ(Beschriftung(Eintrag(1011, 3)), "Digital output 4");
        EXPECT_EQ(Reihe(1010), "10110001");
        EXPECT_EQ(Lampe(1010, 0), "1(1)");
        EXPECT_EQ(Lampe(1010, 1), "0(0)");
        EXPECT_EQ(Reihe(1011), "0100");
        EXPECT_EQ(Lampe(1011, 3), "0(0)");
        erste = Zahl(1001);
        sim->WithCard([](devsim::Card& c) {
            c.SetValue(0xE0, devsim::kLiveInputs, "01001110");
            c.SetValue(0xE0, devsim::kLiveOutputs, "1010");
        });
    });
    Tun([&]() {
        // Later cycles show the card's newer values, as the data set holds them, and lamps that
        // changed (a pass writes only what changed since the last one).
        double imSatz = 0.0;
        iGetParamWert(1001, 0, nullptr, nullptr, &imSatz);
        EXPECT_GT(Zahl(1001), erste);
        EXPECT_NEAR(Zahl(1001), imSatz, 1e-9);
        EXPECT_EQ(Reihe(1010), "01001110");
        EXPECT_EQ(Lampe(1010, 0), "0(0)");
        EXPECT_EQ(Lampe(1010, 1), "1(1)");
        EXPECT_EQ(Reihe(1011), "1010");
    });
    Ok();
    AusMenue(RunAnaDaten);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(AnaDatenFenster.bGeschlossen, 1);
    EXPECT_EQ(AnaDatenFenster.pEintraege, nullptr);
    EXPECT_FALSE(ImZyklus());
    EXPECT_EQ(Befehle(0xA3), 1);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
    EXPECT_TRUE(gui::PopupStack().empty());

    // The next opening builds the window again and starts a new cyclic read.
    const int starts = Befehle(0xE0);
    Ok();
    AusMenue(RunAnaDaten);
    EXPECT_EQ(Befehle(0xE0), starts + 1);
    EXPECT_EQ(AnaDatenFenster.bGeschlossen, 1);
}

TEST_P(LiveData, DemoModeCyclesWithoutTheCard) {
    Regler();
    SET_DEMO(1);
    int durchlaeufe = 0;
    for (int i = 0; i < 3; ++i) Tun([&]() { ++durchlaeufe; });
    Ok();
    AusMenue(RunAnaDaten);
    SET_DEMO(0);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(AnaDatenFenster.bGeschlossen, 1);
    EXPECT_EQ(durchlaeufe, 3);
    EXPECT_EQ(Empfangen(0xA2), 0);  // not a byte to the card
}

TEST_P(LiveData, DimmedValuesShowZeroAndDimmedLampsOff) {
    Regler();
    sim->WithCard([](devsim::Card& c) {
        c.SetValue(0xE0, 0x30, "250");  // control deviation (1017)
        c.SetValue(0xE0, devsim::kLiveTargetWindow, "1");
        c.SetValue(0xE0, devsim::kLiveInputs, "11111111");
    });
    Tun([]() {
        for (int nr : {1017, 1018}) {
            const ParamEintrag* e = Eintrag(nr);
            ASSERT_TRUE(e && e->bGesperrt) << nr << " is dimmed on this card in this state";
            int gedimmt = 0;
            GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_DIMMED, &gedimmt);
            EXPECT_EQ(gedimmt, 1) << nr;
        }
        double imSatz = 0.0;
        iGetParamWert(1017, 0, nullptr, nullptr, &imSatz);
        EXPECT_NE(imSatz, 0.0);
        EXPECT_EQ(Zahl(1017), 0.0);
        EXPECT_EQ(Lampe(1018), "0(0)");
        EXPECT_EQ(Reihe(1010), "11111111");
        // A dimmed row shows every lamp off, whatever the card says; enabled again, the card's state.
        auto reihe = [](int gesperrt) {
            for (int i = 0; i < AnaDatenFenster.iAnzahl; ++i)
                if (AnaDatenFenster.pEintraege[i].iNummer == 1010)
                    AnaDatenFenster.pEintraege[i].bGesperrt = gesperrt;
            ShowAnaDatenWerte(1, AnaDatenFenster.pEintraege, AnaDatenFenster.iAnzahl);
        };
        reihe(1);
        EXPECT_EQ(Reihe(1010), "00000000");
        for (int k = 0; k < 8; ++k) EXPECT_EQ(Lampe(1010, k), "0(0)");
        reihe(0);
        EXPECT_EQ(Reihe(1010), "11111111");
    });
    Ok();
    AusMenue(RunAnaDaten);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

TEST_P(LiveData, InconsistencyLeavesAndReentersTheCyclicReadInOnePass) {
    Regler(true);
    sim->WithCard([](devsim::Card& c) { devsim::SetLiveValues(c, 0x03, 0x80, 0.0); });
    std::vector<bool> imZyklus;
    statusHaken = [&]() {
        imZyklus.push_back(ImZyklus());
        // The handling acknowledges the inconsistency: the card clears its bit.
        sim->WithCard([](devsim::Card& c) { devsim::SetLiveValues(c, 0x03, 0x00, 0.0); });
    };
    Tun([&]() {
        EXPECT_EQ(Eintrag(1012), nullptr);
        ASSERT_NE(Eintrag(1014), nullptr);
        // The first pass handed the inconsistency over outside the cyclic read and went back in.
        ASSERT_FALSE(imZyklus.empty());
        EXPECT_FALSE(imZyklus.front());
        EXPECT_EQ(statusAufrufe.front().event, -1);
        EXPECT_EQ(statusAufrufe.front().datum, 0);
        EXPECT_EQ(Befehle(0xE0), 2);
        EXPECT_EQ(Befehle(0xA3), 1);
        EXPECT_TRUE(ImZyklus());
        EXPECT_EQ(GET_STATUSBYTE(1), 3);
    });
    Tun([&]() {
        // Without the bit the status handling runs inside the cyclic read.
        EXPECT_TRUE(imZyklus.back());
        EXPECT_EQ(Befehle(0xE0), 2);
        EXPECT_EQ(GET_STATUSBYTE(2), 0);
    });
    Ok();
    AusMenue(RunAnaDaten);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(Befehle(0xA3), 2);
}

TEST_P(LiveData, CardThatStopsAnsweringClosesTheWindowWithoutStopExchange) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    Regler();
    devsim::Fault stumm;
    std::string fehler;
    // From the third cycle on the card answers nothing at all.
    ASSERT_TRUE(
        devsim::ParseFault("silent:code=E0,value=" + std::to_string(2 * 26 + 1) + ",onward", stumm, fehler))
        << fehler;
    sim->SetFaults({stumm});
    AusMenue(RunAnaDaten);
    EXPECT_EQ(AnaDatenFenster.bGeschlossen, 1);
    EXPECT_EQ(AnaDatenFenster.pEintraege, nullptr);
    EXPECT_TRUE(gui::PopupStack().empty());
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(Empfangen(0xF2), 0);  // no cycle end was sent
    EXPECT_EQ(Befehle(0xA3), 0);
}

TEST_P(LiveData, BesideACommandWindowOneCyclePerCallOnItsRequests) {
    Regler(true);
    const int befehl = NewPanel(0, "command window", 0, 0, 100, 200);
    ASSERT_GE(iFensterAnmelden(FENSTER_SOLLWERTVORGABE, befehl), 0);
    // The window is called from the test body: beside a command window each call is one cycle, as
    // the command window's loop makes it; the test plays that loop.
    // The card's status words start as the status bytes the program holds: none.
    sim->WithCard([](devsim::Card& c) {
        devsim::SetLiveRamp(c, 500, 1);
        c.SetStatus(0x00, 0x00);
    });

    RunAnaDaten();
    ASSERT_TRUE(Offen());
    EXPECT_EQ(AnaDatenFenster.iArt, FENSTER_ISTWERTE);
    EXPECT_EQ(iAnalyseFensterOffen(), 1);
    EXPECT_EQ(iFensterAnzahl(), 2);
    EXPECT_TRUE(ImZyklus());
    const double vorher = Zahl(1001);
    RunAnaDaten();
    RunAnaDaten();
    EXPECT_GT(Zahl(1001), vorher);  // one read per call

    // The status line follows each change of the status bytes once.
    EXPECT_TRUE(menueAufrufe.empty());
    sim->WithCard([](devsim::Card& c) { devsim::SetLiveValues(c, 0x03, 0x00, 0.0); });
    for (int i = 0; i < 4; ++i) RunAnaDaten();
    EXPECT_EQ(menueAufrufe, std::vector<int>{5});
    sim->WithCard([](devsim::Card& c) { devsim::SetLiveValues(c, 0x03, 0x01, 0.0); });
    for (int i = 0; i < 4; ++i) RunAnaDaten();
    EXPECT_EQ(menueAufrufe, (std::vector<int>{5, 5}));

    // Stop before the command window's own transfer, restart after it.
    SET_ANA_AKTUALISIEREN_1();
    RunAnaDaten();
    EXPECT_EQ(bAnaStopAnfrage, 0);
    EXPECT_FALSE(ImZyklus());
    unsigned char status[2] = {};
    EXPECT_EQ(STATUSBYTES_TRANSFER(1, 0xA1, 2, status), 0);  // the command window's own exchange
    SET_ANA_AKTUALISIEREN_2();
    RunAnaDaten();
    EXPECT_EQ(bAnaNeustartAnfrage, 0);
    EXPECT_TRUE(ImZyklus());

    // A re-evaluation request sets the dimming from the card's state again.
    ASSERT_TRUE(Offen());
    AnaDatenFenster.pEintraege[0].bGesperrt = 1;
    vAnaNeuBewertenAnfordern();
    RunAnaDaten();
    ASSERT_TRUE(Offen());
    EXPECT_EQ(AnaDatenFenster.pEintraege[0].bGesperrt, 0);
    EXPECT_EQ(iAnaNeuBewerten, 0);

    // OK: out of the cyclic read, the window gone from the list, the flags clean.
    SET_ANA_AKTUALISIEREN_2();
    EXPECT_EQ(ScriptCommit(Fenster(), AnaDatenFenster.pFormat->iOkButton), 0);
    bAnaNeustartAnfrage = 0;
    RunAnaDaten();
    EXPECT_EQ(AnaDatenFenster.bGeschlossen, 1);
    EXPECT_EQ(iAnalyseFensterOffen(), 0);
    EXPECT_EQ(iFensterAnzahl(), 1);
    EXPECT_FALSE(ImZyklus());
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
    iFensterAbmelden(FENSTER_SOLLWERTVORGABE);
    DiscardPanel(befehl);
}

TEST_P(LiveData, InGermanAndEnglish) {
    Regler();
    sim->WithCard([](devsim::Card& c) {
        devsim::SetLiveRamp(c, 600, 0);
        c.SetValue(0xE0, devsim::kLiveInputs, "10110001");
        c.SetValue(0xE0, devsim::kLiveOutputs, "0110");
        c.SetValue(0xE0, devsim::kLiveTargetWindow, "1");
    });
    for (int sprache : {0, 1}) {
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        const std::string name = std::string("live_data_") + (sprache ? "en" : "de");
        Tun([name]() { BildVon(Fenster(), name + "_signals"); });
        Tun([name]() {
            const FensterFormat& f = *AnaDatenFenster.pFormat;
            EXPECT_EQ(SetActiveTabPage(Fenster(), f.iTabCtrl, 1), 0);
            BildVon(Fenster(), name + "_states");
        });
        Ok();
        AusMenue(RunAnaDaten);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, LiveData, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
