// The recording's data without a card: the buffer's life, clearing, rescaling, autoscale, the
// signal search, the demo signals and the acquisition step's preparation and phases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "operation/recording_data.h"
#include "operation/recording_exchange.h"
#include "operation/recording_step.h"
#include "platform/util/clock.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/signals.h"

namespace {

// The fixture brings the global recording state to a known start, and each test then writes the
// sample buffer, counters, status or parameters directly, calls one function and reads the globals
// back. SetUp resets the state first and then sets ON-Line, the capacity and the channel scales,
// and allocates the buffer last, because its status depends on the mode. The tests share no
// samples: the resets run both before and after each one. The buffer is addressed by slot, and a
// slot is the place of an active channel, not the channel number.
class RecordingData : public ::testing::Test {
  protected:
    void SetUp() override {
        SetClockSpeed(50);
        ZustandZuruecksetzen();
        ParameterTypenFuellen();
        AufzeichnungZuruecksetzen();
        AufzeichnungSchrittZuruecksetzen();
        SignaleZuruecksetzen();
        SET_ONLINE(1);
        Kapazitaet(20);
        // A stored sample is the value divided by 3 x scale, so a scale of 1/3 with offset 0 makes
        // both the same number.
        for (int c = 0; c < AUFZ_KANAELE; ++c) Kanal(c, 1.0 / 3.0, 0.0);  // chart unit = value
        vAufzeichnungSeamsSetzen();
        vSigAufzPufferAnlegen();
        // Proben writes through this pointer unchecked, so a failed allocation has to end the test
        // here.
        ASSERT_NE(SigAufzPuffer, nullptr);
    }
    void TearDown() override {
        AufzeichnungZuruecksetzen();
        AufzeichnungSchrittZuruecksetzen();
        ZustandZuruecksetzen();
        SetClockSpeed(1);
    }
    // Parameter 539 is the capacity in samples; 304 and 305 below are the scale and offset of one
    // channel.
    static void Kapazitaet(int k) { iSetParamWert(539, 0, nullptr, k, 0.0); }
    static void Kanal(int c, double skala, double offset) {
        iSetParamWert(304, c, nullptr, 0, skala);
        iSetParamWert(305, c, nullptr, 0, offset);
    }
    static double Real(int nr, int c) {
        double v = 0;
        iGetParamWert(nr, c, nullptr, nullptr, &v);
        return v;
    }
    // n samples with slot j holding werte(k, j).
    template <typename F>
    static void Proben(int n, F werte) {
        // Samples lie one after another with all slots side by side: slot j of sample k is at k *
        // AUFZ_KANAELE + j.
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < AUFZ_KANAELE; ++j) SigAufzPuffer[k * AUFZ_KANAELE + j] = werte(k, j);
        // Received and drawn counts start equal and the status is 2; a test that needs them
        // otherwise must set them after this call.
        iSigAufzAnzahl = iSigAufzGezeichnet = n;
        iSigAufzStatus = 2;
    }
};

TEST_F(RecordingData, BufferLifeAndClearing) {
    EXPECT_EQ(iSigAufzStatus, 1) << "allocated and cleared ON-Line";
    struct Fall {
        int status;
        int online, demo;
        int neuerStatus;
        bool geleert;
    };
    // Only status 2 and 3 are cleared. The status afterwards depends on the mode: 1 when ON-Line
    // or in demo mode, -1 when neither.
    const Fall faelle[] = {
        {1, 1, 0, 1, false}, {-1, 1, 0, -1, false}, {0, 1, 0, 0, false},  // nothing to clear
        {2, 1, 0, 1, true},  {3, 1, 0, 1, true},                          // ON-Line
        {2, 0, 0, -1, true}, {3, 0, 1, 1, true},                          // OFF-Line, demo
    };
    for (const auto& f : faelle) {
        Proben(3, [](int k, int j) { return k + j + 1.0; });
        iSigAufzStatus = f.status;
        std::strcpy(AufzeichnungsDatum, "13-12-2026");
        std::strcpy(AufzeichnungsStartzeit, "09:41:07");
        SET_ONLINE(f.online);
        SET_DEMO(f.demo);
        vAufzeichnungLeeren();
        EXPECT_EQ(iSigAufzStatus, f.neuerStatus) << f.status;
        EXPECT_EQ(iSigAufzAnzahl, f.geleert ? 0 : 3) << f.status;
        EXPECT_EQ(iSigAufzGezeichnet, f.geleert ? 0 : 3) << f.status;
        // Slot 5 of sample 2 was filled with 2 + 5 + 1 = 8, the last value written, so a clearing
        // that stops early shows here.
        EXPECT_EQ(SigAufzPuffer[2 * 6 + 5], f.geleert ? 0.0 : 8.0) << f.status;
        EXPECT_STREQ(AufzeichnungsDatum, f.geleert ? "" : "13-12-2026") << f.status;
        EXPECT_STREQ(AufzeichnungsStartzeit, f.geleert ? "" : "09:41:07") << f.status;
    }
    SET_DEMO(0);

    // A capacity beyond the buffer (a damaged file) clears the buffer and no more.
    Kapazitaet(100000);
    Proben(3, [](int, int) { return 1.0; });
    vAufzeichnungLeeren();
    EXPECT_EQ(SigAufzPuffer[AUFZ_MAX_MESSPUNKTE * AUFZ_KANAELE - 1], 0.0);

    vSigAufzPufferFreigeben();
    EXPECT_EQ(SigAufzPuffer, nullptr);
}

TEST_F(RecordingData, RescalingConvertsChangedSlotsOnly) {
    // A sample x becomes (x - old offset) * new factor / old factor + new offset. Slot 1 of sample
    // 1 goes from 1.1 to (1.1 - 0.5) * 2 + 0.1 = 1.3. In slot 2 the old factor of 0 would be the
    // divisor, so its samples stay although the new factor is 3.
    const double altF[6] = {1, 1, 0, 1, 1, 1}, altO[6] = {0, 0.5, 0, 0, 0, 0};
    const double neuF[6] = {1, 2, 3, 1, 1, 1}, neuO[6] = {0, 0.1, 0, 0, 0, 0};
    Proben(4, [](int k, int j) { return 0.1 * k + j; });
    iSigAufzAnzahl = 3;  // only received samples change
    EXPECT_EQ(iUmskalieren(altF, altO, altF, altO, 6), 0) << "nothing changed";
    // Compared exactly: with equal factors and offsets the samples must not even pick up a
    // rounding error.
    EXPECT_EQ(SigAufzPuffer[1 * 6 + 1], 1.1);
    EXPECT_EQ(iUmskalieren(altF, altO, neuF, neuO, 3), 1);
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(SigAufzPuffer[k * 6 + 0], 0.1 * k) << "unchanged slot";
        EXPECT_DOUBLE_EQ(SigAufzPuffer[k * 6 + 1], k < 3 ? (0.1 * k + 1 - 0.5) * 2 + 0.1 : 0.1 * k + 1) << k;
        EXPECT_DOUBLE_EQ(SigAufzPuffer[k * 6 + 2], 0.1 * k + 2) << "an old factor of 0 keeps the samples";
    }
    EXPECT_EQ(iUmskalieren(altF, altO, neuF, neuO, 0), 0) << "no slots";
}

TEST_F(RecordingData, AutoscaleFitsTheDrawnSamples) {
    KanalAktiv[0] = KanalAktiv[2] = KanalAktiv[4] = 1;  // slots 0, 1, 2
    const double skala = dKanalSkalaSchritt(2), offset = dKanalOffsetSchritt(2);
    struct Fall {
        const char* name;
        double min, max;  // chart units of slot 1 (channel 2)
        double s0, o0;
        double skala, offset;
    };
    // The new scale is (max - min) * old scale / 2, rounded up: 0.8 * 1 / 2 = 0.4 gives 0.5. The
    // new offset is old offset - 1.5 * (min + max) * old scale: 0 - 1.5 * 0.4 * 1 = -0.6. The last
    // three rows reach the limits of 65535 scale steps and 32767 offset steps either way.
    const Fall faelle[] = {
        {"a range", -0.2, 0.6, 1.0, 0.0, 0.5, -0.6},                         // 0.4 rounds up to 0.5
        {"constant", 0.4, 0.4005, 2.0, 1.0, 2.0, 1.0 - 1.5 * 0.8005 * 2.0},  // only centred
        {"too wide", -1.0, 1.0, 1e9, 0.0, 65535 * skala, 0.0},
        {"offset cut", 0.5, 1.0, 600.0, -1e6, 200.0, -32767 * offset},  // 150 rounds up to 200
        {"offset cut up", -1.0, -0.5, 600.0, 1e6, 200.0, 32767 * offset},
    };
    for (const auto& f : faelle) {
        Kanal(2, f.s0, f.o0);
        Kanal(0, 1.0, 0.25);
        // Only slot 1 varies; the 0.7 in the other slots would spoil the result if the wrong slot
        // were read.
        Proben(5, [&f](int k, int j) { return j == 1 ? (k == 0 ? f.min : f.max) : 0.7; });
        // The choice is indexed by channel, not by slot: entry 2 means channel 2, whose samples
        // are in slot 1.
        const int auswahl[6] = {0, 0, 1, 0, 0, 0};
        vAutoSkalierung(auswahl, 3);
        EXPECT_NEAR(Real(304, 2), f.skala, 1e-9 * f.skala) << f.name;
        // The absolute part of the tolerance is needed for the row that expects an offset of 0.
        EXPECT_NEAR(Real(305, 2), f.offset, 1e-9 + 1e-12 * std::fabs(f.offset)) << f.name;
        EXPECT_EQ(Real(304, 0), 1.0) << "channel not chosen";
        EXPECT_EQ(Real(305, 0), 0.25) << "channel not chosen";
    }
}

TEST_F(RecordingData, SignalSearchFindsTheLowestIndex) {
    SignalEintrag t[SIGNAL_TABELLE_GROESSE] = {};
    // Positions repeat every 39 entries, so position 1 is at 1 and 40 already. With 45 and 47
    // moved there too, three entries match position 1 with code 1001, and 40 must win.
    for (int i = 0; i < SIGNAL_TABELLE_GROESSE; ++i) t[i] = {i, i % 39, -1, 2, 0, 0};
    t[40].zusatzCode = 1001;
    t[45].listenPosition = 1;
    t[45].zusatzCode = 1001;
    t[47].listenPosition = 1;
    t[47].zusatzCode = 1001;
    EXPECT_EQ(iSignalSuchen(t, 1, -1), 1);
    EXPECT_EQ(iSignalSuchen(t, 1, 1001), 40);
    // Position 38 exists, but not with code 5: both must match.
    EXPECT_EQ(iSignalSuchen(t, 38, 5), -1);
    EXPECT_EQ(iSignalSuchen(nullptr, 1, -1), -1);
}

TEST_F(RecordingData, DemoSignals) {
    struct Fall {
        int kanal, n, k;
        double wert;
    };
    const Fall faelle[] = {
        {0, 179, 250, -0.01}, {0, 180, 250, 0.01}, {1, 259, 250, 0.6475},
        {1, 260, 250, 0.0},   {2, 50, 200, 1.0},  // the sine at K / 4
        {3, 5, 200, 1.0},                         // period K / 10 = 20
        {5, 0, 200, 1.0},
    };
    for (const auto& f : faelle)
        EXPECT_NEAR(dDemoSignal(f.kanal, f.n, f.k), f.wert, 1e-6) << f.kanal << "/" << f.n;

    // Stored in chart units: the sine at K / 4 with scale 0.5 is sin(pi/2) / 1.5.
    for (int c = 0; c < AUFZ_KANAELE; ++c) KanalAktiv[c] = 1;
    Kapazitaet(200);
    Kanal(2, 0.5, 0.0);
    iSigAufzAnzahl = 50;
    // The sample goes to index 50, the count before the call, which then rises to 51. The result
    // is 4 for a stored sample, 2 at the capacity and 0 while waiting.
    ASSERT_EQ(iDemoSignale(), 4);
    EXPECT_NEAR(SigAufzPuffer[50 * 6 + 2], 1.0 / 1.5, 1e-7);
    EXPECT_EQ(iSigAufzAnzahl, 51);

    // The generator stops at the capacity and waits while the status is below 1.
    iSigAufzAnzahl = 200;
    EXPECT_EQ(iDemoSignale(), 2);
    iSigAufzAnzahl = 0;
    iSigAufzStatus = 0;
    EXPECT_EQ(iDemoSignale(), 0);
    EXPECT_EQ(iSigAufzAnzahl, 0);

    // A capacity below 10 still gives finite values.
    Kapazitaet(5);
    iSigAufzStatus = 1;
    // With a capacity of 5, K / 10 is 0 in integers, so a period taken from it unguarded would be
    // a zero divisor.
    for (int n = 0; n < 5; ++n) ASSERT_EQ(iDemoSignale(), 4);
    for (int i = 0; i < 5 * 6; ++i) EXPECT_TRUE(std::isfinite(SigAufzPuffer[i])) << i;
}

TEST_F(RecordingData, PreparationGivesSlotsInChannelOrder) {
    KanalAktiv[0] = KanalAktiv[2] = KanalAktiv[5] = 1;
    Kanal(0, 1.0, 0.0);
    Kanal(2, 2.0, 1.0);
    Kanal(5, 0.0, 3.0);  // a scale of 0 counts as the scale step
    iSigAufzGezeichnet = 7;
    int phase = AUFZ_PHASE_VORBEREITEN, strom = 0, n = 0;
    double f[6] = {}, o[6] = {};
    EXPECT_EQ(iAufzeichnungSchritt(&phase, &strom, &n, f, o), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(iSigAufzGezeichnet, 0);
    // The slot factor is the channel's factor * 2 / (6 * scale) and the slot offset 2 * offset /
    // (6 * scale). Channel 2, with scale 2 and offset 1, lands in slot 1 with the offset 2 / 12.
    EXPECT_DOUBLE_EQ(f[0], dKanalFaktoren(0, 0) * 2.0 / 6.0);
    EXPECT_DOUBLE_EQ(o[1], 2.0 * 1.0 / 12.0);
    EXPECT_DOUBLE_EQ(f[1], dKanalFaktoren(2, 0) * 2.0 / 12.0);
    EXPECT_TRUE(std::isfinite(f[2]) && std::isfinite(o[2]));
    EXPECT_DOUBLE_EQ(o[2], 2.0 * 3.0 / (6.0 * dKanalSkalaSchritt(5)));

    for (int& a : KanalAktiv) a = 0;
    EXPECT_EQ(iAufzeichnungSchritt(&phase, &strom, &n, f, o), 0);
    EXPECT_EQ(n, 0);

    // The status of existing samples settles: full or finished 3, else 2.
    struct Fall {
        int anzahl, status, neu;
    };
    // The capacity is 20 here, so 20 samples turn status 2 into 3, while 5 samples turn 1 into 2
    // but leave a finished 3 alone. Without samples, or with status -1, nothing changes.
    for (const Fall& s : {Fall{5, 1, 2}, Fall{20, 2, 3}, Fall{5, 3, 3}, Fall{0, 1, 1}, Fall{5, -1, -1}}) {
        iSigAufzAnzahl = s.anzahl;
        iSigAufzStatus = s.status;
        iAufzeichnungSchritt(&phase, &strom, &n, f, o);
        EXPECT_EQ(iSigAufzStatus, s.neu) << s.anzahl << "/" << s.status;
    }
}

TEST_F(RecordingData, DemoStepsOpenThenStoreUntilFull) {
    SET_DEMO(1);
    KanalAktiv[1] = 1;
    Kapazitaet(3);
    int phase = AUFZ_PHASE_FOLGEND, strom = 0, n = 1;
    double f[6] = {1}, o[6] = {};
    EXPECT_EQ(iAufzeichnungSchritt(&phase, &strom, &n, f, o), 0) << "the first step only opens";
    EXPECT_EQ(strom, 1);
    EXPECT_EQ(iSigAufzAnzahl, 0);
    // Three steps fill the capacity of 3 and still return 0; the end is reported only by the step
    // after them.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(iAufzeichnungSchritt(&phase, &strom, &n, f, o), 0);
    EXPECT_EQ(iSigAufzAnzahl, 3);
    EXPECT_STREQ(AufzeichnungsDatum, "") << "the demo sets no date";
    EXPECT_EQ(iAufzeichnungSchritt(&phase, &strom, &n, f, o), 1) << "full";
    EXPECT_EQ(phase, AUFZ_PHASE_BEENDET);

    // The drawn samples reaching the capacity end the recording too.
    phase = AUFZ_PHASE_ANFORDERND;
    iSigAufzAnzahl = 1;
    iSigAufzGezeichnet = 3;
    // Only one sample counts as received, so it is the drawn count of 3 that ends the recording,
    // told apart by the result 2 instead of 1.
    EXPECT_EQ(iAufzeichnungSchritt(&phase, &strom, &n, f, o), 2);
    EXPECT_EQ(phase, AUFZ_PHASE_BEENDET);

    // A status below 1 gives no new sample.
    phase = AUFZ_PHASE_FOLGEND;
    iSigAufzGezeichnet = 0;
    iSigAufzStatus = 0;
    EXPECT_EQ(iAufzeichnungSchritt(&phase, &strom, &n, f, o), -1);
    SET_DEMO(0);
}

TEST_F(RecordingData, StepsOutsideTheRunningPhases) {
    // The flag is set by hand without opening a stream, which is enough to make the stopped phase
    // try to close one.
    int strom = 1, n = 0;
    double f[6] = {}, o[6] = {};
    int phase = AUFZ_PHASE_UNMOEGLICH;
    EXPECT_EQ(iAufzeichnungSchritt(&phase, &strom, &n, f, o), 0);
    EXPECT_EQ(strom, 1) << "phase -2 does nothing";
    // OFF-Line the closing of an open stream reports -1: a failure, and the flag is cleared.
    SET_ONLINE(0);
    phase = AUFZ_PHASE_GESTOPPT;
    EXPECT_EQ(iAufzeichnungSchritt(&phase, &strom, &n, f, o), 3);
    EXPECT_EQ(strom, 0);
    // The failed closing has cleared the flag, so repeated steps in this phase do not report the
    // failure again.
    EXPECT_EQ(iAufzeichnungSchritt(&phase, &strom, &n, f, o), 0) << "nothing left to close";
}

}  // namespace
