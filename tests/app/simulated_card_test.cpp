// The simulated card as it comes, the one a new user tries the program with: for each family and
// card type it plays, over RS-232 and as a USB bridge, the program's start-up reads it and ends
// ON-Line without a message, a correction list or a question; its live values move and its status
// words agree with its status bytes; a recording of the default length completes in the time the
// card takes for it.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "devsim/options.h"
#include "link/commands.h"
#include "operation/recording_data.h"
#include "operation/recording_exchange.h"
#include "operation/recording_step.h"
#include "spine_fixture.h"
#include "state/signals.h"

namespace {

using devsim::Family;

struct Fall {
    Family family;
    int cardType;
    bool usb;
};

std::string Text(const Fall& f) {
    return std::string(f.family == Family::Vl6 ? "Vl6" : "Qmr") + "Type" + std::to_string(f.cardType) +
           (f.usb ? "Usb" : "Rs232");
}
std::string Name(const ::testing::TestParamInfo<Fall>& info) {
    return Text(info.param);
}
// The card by its name in test output and test lists, not as raw bytes.
[[maybe_unused]] void PrintTo(const Fall& f, std::ostream* os) {
    *os << Text(f);
}

class SimulatedCard : public SpineTest, public ::testing::WithParamInterface<Fall> {
  protected:
    void SetUp() override {
        SpineTest::SetUp();
        AufzeichnungZuruecksetzen();
        AufzeichnungSchrittZuruecksetzen();
        SignaleZuruecksetzen();
    }
    void TearDown() override {
        AufzeichnungZuruecksetzen();
        AufzeichnungSchrittZuruecksetzen();
        SignaleZuruecksetzen();
        SpineTest::TearDown();
    }

    // The card as terv-devsim starts it, the configuration naming its family and interface; the
    // program's start-up reads it.
    void Starten() {
        const Fall f = GetParam();
        devsim::ProgramOptions programm;
        std::string error;
        ASSERT_TRUE(devsim::ParseOptions(
            {"--family", f.family == Family::Vl6 ? "vl6" : "qmr", "--card-type", std::to_string(f.cardType)},
            programm, error))
            << error;
        ASSERT_TRUE(programm.serve.plausible);
        Karte(f.family, f.cardType, {}, programm.serve);
        Konfig(devsim::DefaultIdent(f.family, f.cardType), f.family == Family::Vl6, f.usb);
        ListeSchliessen();
        INITIALISIERUNG(1, 0);
    }

    // One cycle of the live values 1001 (supply voltage) and 1013 (status word 1), as the live data
    // window reads them.
    std::pair<double, int> Live(int modus) {
        int nummern[] = {1001, 1013};
        int typen[] = {2, 1};
        EXPECT_EQ(WERTE_LESEN(modus, 0x20, 2, 0xE0, nummern, typen, ""), 0);
        double spannung = 0;
        iGetParamWert(1001, 0, nullptr, nullptr, &spannung);
        return {spannung, iGetParamInt(1013, 0)};
    }
};

TEST_P(SimulatedCard, StartsOnLineWithoutAMessage) {
    Starten();
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(GET_PROGRAMMSTATUS(), 0);
    EXPECT_EQ(GET_USB(), GetParam().usb ? 1 : 0);
    EXPECT_EQ(boxen->MitKnoepfen(), 0) << (boxen->Meldungen().empty() ? "" : boxen->Meldungen()[0].text);
    EXPECT_TRUE(listen.empty()) << listen.front();
}

TEST_P(SimulatedCard, LiveValuesMoveAndTheStatusWordsAgree) {
    Starten();
    ASSERT_EQ(GET_ONLINE(), 1);
    const auto erste = Live(ZYKLUS_START_LESEN);
    const auto zweite = Live(ZYKLUS_LESEN);
    const auto dritte = Live(ZYKLUS_LESEN);
    ASSERT_EQ(WERTE_LESEN(ZYKLUS_STOP, 0x20, 2, 0xE0, nullptr, nullptr, ""), 0);
    for (const auto& [spannung, status] : {erste, zweite, dritte}) {
        EXPECT_NEAR(spannung, 24.0, 0.5);
        EXPECT_EQ(status, sim->WithCard([](devsim::Card& c) { return c.Status(0); }));
    }
    EXPECT_TRUE(erste.first != zweite.first || zweite.first != dritte.first)
        << erste.first << " " << zweite.first << " " << dritte.first;
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

// A recording of the card's capacity at its default sample time: 250 samples every 40 ms (306 in
// units of 538, 4 ms), 10 s on the program clock.
TEST_P(SimulatedCard, DefaultRecordingCompletes) {
    Starten();
    ASSERT_EQ(GET_ONLINE(), 1);
    if (!GET_SIGNALAUFZEICHNUNG()) GTEST_SKIP() << "the card type records nothing";
    int kapazitaet = 0, einheit = 0;
    double takt = 0;
    iGetParamWert(539, 0, nullptr, &kapazitaet, nullptr);
    iGetParamWert(538, 0, nullptr, &einheit, nullptr);
    iGetParamWert(306, 0, nullptr, nullptr, &takt);
    EXPECT_EQ(kapazitaet, 250);
    EXPECT_DOUBLE_EQ(takt, einheit * 0.01);
    vAufzeichnungSeamsSetzen();
    vSigAufzPufferAnlegen();
    ASSERT_EQ(iSigAufzStatus, 1);
    KanalAktiv[0] = 1;
    int phase = 0, strom = 0, vorbereiten = AUFZ_PHASE_VORBEREITEN;
    ASSERT_EQ(iAufzeichnungBefehl(&phase, &strom, 0, AUFZ_ANFRAGE_KANAELE), 0);
    ASSERT_EQ(iAufzeichnungSchritt(&vorbereiten, &strom, &iAufzAktiveKanaele, SlotFaktor, SlotOffset), 0);
    ASSERT_EQ(iAufzeichnungBefehl(&iAufzPhase, &bAufzStromAktiv, 0, AUFZ_ANFRAGE_START), 0);
    const double start = Timer();
    int r = -1;
    while (Timer() < start + 120 && (r == -1 || r == 0)) {
        r = iAufzeichnungSchritt(&iAufzPhase, &bAufzStromAktiv, &iAufzAktiveKanaele, SlotFaktor, SlotOffset);
        if (r == -1) Delay(0.01);
    }
    const double dauer = Timer() - start;
    EXPECT_TRUE(r == 1 || r == 2) << r;
    EXPECT_EQ(iSigAufzAnzahl, kapazitaet);
    EXPECT_GE(dauer, kapazitaet * takt * 0.95);
    EXPECT_LT(dauer, kapazitaet * takt * 3 + 5);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryCard, SimulatedCard,
                         ::testing::Values(Fall{Family::Qmr, 0, false}, Fall{Family::Qmr, 1, false},
                                           Fall{Family::Qmr, 2, false}, Fall{Family::Qmr, 0, true},
                                           Fall{Family::Vl6, 0, true}, Fall{Family::Vl6, 1, true},
                                           Fall{Family::Vl6, 2, true}, Fall{Family::Vl6, 2, false}),
                         Name);

}  // namespace
