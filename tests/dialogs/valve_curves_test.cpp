// The valve window's solenoid pages and live values against the simulated card: page changes
// writing the solenoid selection, curve points dragged on the graph (grab, miss, current below 0)
// and typed, with the timers running again after every release, a dragged point written into the
// card's row of solenoid B, the dead band rescaling the curves, and the live values with the
// inconsistency bit of status byte 2.
#include "link/transfers.h"
#include "state/factors.h"
#include "state/hooks.h"
#include "valve_fixture.h"

namespace {

constexpr int kSollPosition = 0x22;   // 223, point 1, in C9h/D9h
constexpr int kStromPosition = 0x2D;  // 224, point 1

int g_timerTicks = 0;
int g_statusRufe = 0;

class VentilKurven : public VentilTest {
  protected:
    void SetUp() override {
        VentilTest::SetUp();
        // A timer of its own tells whether the timer callbacks run.
        uhr_ = NewPanel(0, "timer", 0, 0, 10, 10);
        timer_ = NewCtrl(uhr_, CTRL_TIMER, "", 0, 0);
        InstallCtrlCallback(
            uhr_, timer_,
            [](int, int, int event, void*, int, int) {
                if (event == EVENT_TIMER_TICK) ++g_timerTicks;
                return 0;
            },
            nullptr);
        g_statusRufe = 0;
        pfKartenStatus = [](int, int, int event, void*, int, int) {
            if (event == -1) ++g_statusRufe;
            return 0;
        };
    }
    void TearDown() override {
        pfKartenStatus = [](int, int, int, void*, int, int) { return 0; };
        ResumeTimerCallbacks();
        DiscardPanel(uhr_);
        VentilTest::TearDown();
    }
    void Oeffnen(int karte = 2) {
        Ventil(karte, true);
        Kurve(0, Gerade(0, 10), Gerade(0, 10));
        Kurve(1, Gerade(0, 10), Gerade(0, 10));
        iSetParamWert(222, 0, nullptr, 1, 0.0);
    }
    bool TimerLaeuft() { return ScriptFireTimer(uhr_, timer_) == 1; }
    // The wire text of curve point idx of parameter nr of solenoid m, as a write sends it.
    static std::string DrahtPunkt(int nr, int m, int idx) {
        SET_MAGNET(m);
        char t[48];
        WertZuText(t, nr, idx);
        SET_MAGNET(0);
        return t;
    }

    int uhr_ = 0;
    int timer_ = 0;
    int starts_ = 0;
};

TEST_P(VentilKurven, PageChangesWriteTheSolenoidSelection) {
    Oeffnen();
    Tab(2);
    Tun([]() {
        const int panel = SeitenPanel(1);
        std::string text;
        GetCtrlVal(panel, KLK_INFO_KLK_EIN, &text);
        EXPECT_EQ(text, "Die Kennlinienoptimierung ist eingeschaltet!");
        int farbe = 0;
        GetCtrlAttribute(panel, KLK_INFO_KLK_EIN, ATTR_TEXT_BGCOLOR, &farbe);
        EXPECT_EQ(farbe, VAL_GREEN);
        EXPECT_EQ(GET_MAGNET(), 1);
    });
    Tab(1);
    Tab(0);
    Tab(1);  // A again after the parameter page: written again
    Abbrechen();
    AusMenue(vParameterVentile);
    EXPECT_EQ(Geschrieben(0xC9, 0x20), (std::vector<std::string>{"0", "1", "0", "0"}));
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);  // the selection marks nothing
    Geschlossen();
}

// A drag on solenoid m's graph from (x0, y0) to (x1, y1), then OK.
struct Zug {
    const char* bild;  // the grab of the window after the drag
    int m;
    double x0, y0, x1, y1;
    int punkt;    // index of the point that moves, -1 none
    double x, y;  // where it ends
};

class KurveZiehen : public VentilKurven {
  protected:
    void ZiehenUndOk(const Zug& f) {
        Oeffnen();
        Tab(f.m + 1);
        Ziehen(f.m, f.x0, f.y0, f.x1, f.y1);
        // The release queued the commits; the pass after it writes them.
        Tun([this]() { EXPECT_TRUE(TimerLaeuft()); });
        Bild(f.bild);
        Ok();
        AusMenue(vParameterVentile);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_TRUE(TimerLaeuft());
        if (f.punkt < 0) {
            EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
            EXPECT_EQ(Befehle(0xA4), 0);
            return;
        }
        EXPECT_NEAR(Punkt(223, f.m, f.punkt), f.x, 4.0);
        EXPECT_LE(Punkt(223, f.m, f.punkt), Punkt(223, f.m, f.punkt + 1));
        EXPECT_NEAR(Punkt(224, f.m, f.punkt), f.y, 1.0);
        EXPECT_GE(Punkt(224, f.m, f.punkt), 0.0);
        // Both numerics written into the card's row of the solenoid.
        EXPECT_EQ(Zeile(f.m, kSollPosition + f.punkt), DrahtPunkt(223, f.m, f.punkt));
        EXPECT_EQ(Zeile(f.m, kStromPosition + f.punkt), DrahtPunkt(224, f.m, f.punkt));
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
        EXPECT_EQ(Befehle(0xA4), 1);
    }
};

// One test per drag, so that each stays short on a busy machine.
TEST_P(KurveZiehen, PointThreeOfSolenoidBGrabbedAndMoved) {
    ZiehenUndOk({"valve_drag_0", 1, 20.2, 20.2, 25, 30, 2, 25, 30});
}
TEST_P(KurveZiehen, PointTwoOfSolenoidACurrentHeldAtZero) {
    ZiehenUndOk({"valve_drag_1", 0, 10.2, 10.2, 10.2, -8, 1, 10, 0});
}
// The graph holds the point at its successor; the numeric keeps its last value inside.
TEST_P(KurveZiehen, BeyondTheNextPointHeldAtMostAtItsSuccessor) {
    ZiehenUndOk({"valve_drag_2", 0, 40.2, 40.2, 70, 40.2, 4, 46, 40});
}
TEST_P(KurveZiehen, AwayFromEveryPointNothingMoves) {
    ZiehenUndOk({"valve_drag_3", 0, 55, 20, 70, 60, -1, 0, 0});
}

// A typed command value beyond a neighbour is refused with the message naming the range between the
// two: the point keeps its value (20). A value between them is taken as typed, without a message.
// Either way the neighbours take the point's value as their bound.
class PunktEingabe : public VentilKurven {
  protected:
    // Types `getippt` into the command value of point 3 of solenoid A (between 10 and 30), then its
    // current, then OK.
    void Tippen3(double getippt, double gespeichert, int meldungen) {
        Oeffnen();
        boxen->Vergessen();
        Tab(1);
        PunktTippen(0, 2, getippt);  // point 3
        Tun([gespeichert]() {
            EXPECT_EQ(KennlinienDaten.dX[0][2], gespeichert);
            EXPECT_EQ(KennlinienDaten.dMin[0][3], gespeichert);
            EXPECT_EQ(KennlinienDaten.dMax[0][1], gespeichert);
            double gezeigt = 0;
            GetCtrlVal(SeitenPanel(0), KLK_IN1 + 2, &gezeigt);
            EXPECT_EQ(gezeigt, gespeichert);
        });
        PunktTippen(0, 13, 27);  // current of point 3: its own limits only
        Ok();
        AusMenue(vParameterVentile);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->Anzahl("Einstellbereich: 10"), meldungen);
        EXPECT_EQ(boxen->Anzahl("Einstellbereich"), meldungen);
        EXPECT_NEAR(Punkt(223, 0, 2), gespeichert, 1e-6);
        EXPECT_NEAR(Punkt(224, 0, 2), 27.0, 1e-3);
        // A refused command value is not written; the current is.
        EXPECT_EQ(Zeile(0, kSollPosition + 2), meldungen ? "" : DrahtPunkt(223, 0, 2));
        EXPECT_EQ(Zeile(0, kStromPosition + 2), DrahtPunkt(224, 0, 2));
    }
};

TEST_P(PunktEingabe, BeyondPoint4Refused) {
    Tippen3(45, 20, 1);
}
TEST_P(PunktEingabe, BelowPoint2Refused) {
    Tippen3(5, 20, 1);
}
TEST_P(PunktEingabe, BetweenItsNeighboursTakenAsTyped) {
    Tippen3(25, 25, 0);
}

TEST_P(VentilKurven, DeadBandRescalesTheCurvesInTheDataSetOnly) {
    Oeffnen();
    Tippen(2, 20);
    Tun([]() {
        EXPECT_NEAR(KennlinienDaten.dX[0][0], 20.0, 1e-6);
        EXPECT_EQ(KennlinienDaten.dX[0][1], 28.0);
        EXPECT_EQ(KennlinienDaten.dX[1][1], 28.0);  // B follows parameter 2 outside mode 3
    });
    Tippen(2, 10);
    Ok();
    AusMenue(vParameterVentile);
    // Rescaled from the backup taken at opening: as one change to 10.
    EXPECT_EQ(Punkt(223, 0, 1), 19.0);
    EXPECT_EQ(Punkt(223, 1, 1), 19.0);
    EXPECT_TRUE(Zeile(0, kSollPosition + 1).empty());  // nothing of the points went to the card
    EXPECT_NEAR(Wert(2), 10.0, 1e-4);
}

TEST_P(VentilKurven, LiveValuesAndTheInconsistencyBit) {
    Oeffnen();
    SET_STATUS_VERFUEGBAR(1);  // the status bytes are live values too
    double faktor = 1.0;
    iGetParamFaktor(&faktor, 1021);
    const double istwert = 12.5 * faktor;
    Tun([this]() { sim->WithCard([](devsim::Card& c) { devsim::SetLiveValues(c, 3, 4, 12.5); }); });
    Sobald([=]() { return std::abs(VentilZustand.dIstwert - istwert) < 1e-9 && g_statusRufe > 0; },
           [=, this]() {
               EXPECT_EQ(GET_STATUSBYTE(1), 3);
               EXPECT_EQ(GET_STATUSBYTE(2), 4);
               EXPECT_EQ(g_statusRufe, 1);
               double gezeigt = 0;
               const ParamEintrag* e = Haupt(1021);
               ASSERT_TRUE(e);
               GetCtrlVal(e->iPanel, e->iCtrl, &gezeigt);
               EXPECT_NEAR(gezeigt, istwert, 1e-3);
               starts_ = sim->WithCard([](devsim::Card& c) { return c.CommandCount(devsim::code::kCyclic); });
               sim->WithCard([](devsim::Card& c) { devsim::SetLiveValues(c, 3, 0x84, 12.5); });
           });
    // The bit stops the exchange; the next pass starts it again and the unchanged byte refreshes
    // nothing.
    Sobald(
        [this]() {
            return sim->WithCard([](devsim::Card& c) { return c.CommandCount(devsim::code::kCyclic); }) >=
                   starts_ + 2;
        },
        [this]() {
            EXPECT_EQ(GET_STATUSBYTE(2) & 0xFF, 0x84);
            EXPECT_EQ(g_statusRufe, 2);
            EXPECT_TRUE(sim->TraceHas("cyclic mode left"));
        });
    Tab(1);  // no live values on a curve page
    Tun([this]() { EXPECT_FALSE(sim->WithCard([](devsim::Card& c) { return c.InCyclic(); })); });
    Abbrechen();
    AusMenue(vParameterVentile);
    EXPECT_EQ(g_statusRufe, 2);
    EXPECT_FALSE(sim->WithCard([](devsim::Card& c) { return c.InCyclic(); }));
}

INSTANTIATE_TEST_SUITE_P(Rs232, VentilKurven, ::testing::Values(Weg::Rs232), WegName);
INSTANTIATE_TEST_SUITE_P(Rs232, PunktEingabe, ::testing::Values(Weg::Rs232), WegName);
INSTANTIATE_TEST_SUITE_P(Rs232, KurveZiehen, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
