// The two parameter sets in the setpoint generator of the pQ modes, the controller window and the
// general window, on the simulated card's two set memories: which set an edit reaches, when the
// set choice (20001, group 83h) goes out, and Cancel over both sets.
#include "par_fixture.h"
#include "state/addressing.h"

namespace {

// Oeffnen resets these parameters in both sets. The Cancel test also hands the list to
// KarteHaeltDatensatz and KarteGleichDatensatz, which leave out a slot that two listed parameters
// share.
const std::initializer_list<int> kAlle = {21, 22, 23, 24, 25, 26, 31, 32, 33, 34,  35,  36,  38, 39,
                                          91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 105};

// A window call returns only once its window has closed, so each test queues its steps first and
// opens the window last.
class ParamSets : public ParFensterTest {
  protected:
    // The mode in parameter 41 is set after Karte, which puts the whole data set back to its
    // defaults. Defaults handles set 1 before set 0, so set 0 is active when a window opens. Only
    // the data set is reset here; the card's values are not matched to it.
    void Oeffnen(int modus) {
        Karte(2);
        iSetParamWert(41, 0, nullptr, modus, 0.0);
        Defaults(kAlle);
        SET_DATEN_GEAENDERT(0);
        boxen->Vergessen();
    }
    // Gives the write position alone; the group, returned through the pointer, is dropped because
    // the callers name it themselves.
    static int Position(int nr) {
        int gruppe = 0;
        return iGetParamSchreibBefehl(&gruppe, nr, 0);
    }
};

TEST_P(ParamSets, PqSetpointGeneratorPageDruckEditsTheSecondSetOnly) {
    Oeffnen(-10);
    // Wert switches 20001 to the requested set and then back, so this read leaves the active set
    // as it was.
    const double set0 = Wert(35, 0);
    Tun([]() { EXPECT_EQ(iGetParamInt(20001, 0), 0); });  // "Position" first
    Seite(1);
    Tun([]() { EXPECT_EQ(iGetParamInt(20001, 0), 1); });  // follows the page without a transfer
    Tippen(35, set0 + 3.0, 1);                            // the duplicate on "Druck"
    Ok();
    AusMenue(vParameterSollwertGeneratorPQ);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    const auto w = Schreibzugriffe();
    // Stops the test here on a wrong count, since the lines below index both writes.
    ASSERT_EQ(w.size(), 2u) << Liste(w);
    EXPECT_EQ(w[0], "83/20 '1'");
    EXPECT_EQ(w[1].substr(0, 5), "C1/24");
    EXPECT_NEAR(Wert(35, 1), set0 + 3.0, 1e-3);
    EXPECT_EQ(Wert(35, 0), set0);
    EXPECT_EQ(KartenWert(1, 0xC1, 0x24), Draht(35, 1));
    EXPECT_EQ(KartenWert(0, 0xC1, 0x24), "0");  // set 0 was never written
    EXPECT_EQ(ParTabMerkerSollGenPQ, 1);
}

TEST_P(ParamSets, PageChangeAloneSendsNothingAndTheNextOpeningShowsThatPage) {
    Oeffnen(-10);
    Seite(1);
    Ok();
    AusMenue(vParameterSollwertGeneratorPQ);
    EXPECT_TRUE(Schreibzugriffe().empty());
    EXPECT_EQ(iGetParamInt(20001, 0), 1);
    // Stays -1 if the queued step never runs, so the final check fails instead of passing by
    // chance. Oeffnen is not called again, so what the first window remembered is still there.
    int seite = -1;
    Tun([&]() { GetActiveTabPage(Fenster(), ParFenster.pFormat->iTabCtrl, &seite); });
    Abbrechen();
    AusMenue(vParameterSollwertGeneratorPQ);
    EXPECT_EQ(seite, 1);
}

TEST_P(ParamSets, WithoutSecondSetTheSetChoiceSentIsTheDataSets) {
    Oeffnen(-10);
    // Must follow Oeffnen, because Karte(2) switches the second set on. The page still changes to
    // 1, but 20001 stays 0 and the choice sent is '0'.
    SET_PARAMETERSATZ_2(0);
    Seite(1);
    Tippen(35, Wert(35) + 1.0, 1);
    Ok();
    AusMenue(vParameterSollwertGeneratorPQ);
    const auto w = Schreibzugriffe();
    ASSERT_EQ(w.size(), 2u) << Liste(w);
    EXPECT_EQ(w[0], "83/20 '0'");
    EXPECT_EQ(iGetParamInt(20001, 0), 0);
}

TEST_P(ParamSets, ModeMinus9SendsTheSecondSetOnceAtOpening) {
    // Inside this test the local type hides the fixture's Fenster() function.
    struct Fenster {
        void (*oeffnen)();
        int nr;
        const char* schreiben;
    } fenster[] = {{vParameterRegler, 93, "CA/"}, {vParameterAllgemein, 21, "C3/20"}};
    for (const auto& f : fenster) {
        SCOPED_TRACE(f.nr);
        Oeffnen(-9);
        Tippen(f.nr, Wert(f.nr, 1) + 1.0);
        // Both amounts are computed while queuing, before any edit: from a default d the window
        // gets d+1 and then d+2, not d+3. Two different values make two writes after the single
        // set choice.
        Tippen(f.nr, Wert(f.nr, 1) + 2.0);
        Ok();
        AusMenue(f.oeffnen);
        const auto w = Schreibzugriffe();
        ASSERT_EQ(w.size(), 3u) << Liste(w);
        EXPECT_EQ(w[0], "83/20 '1'");
        EXPECT_EQ(w[1].substr(0, 3), std::string(f.schreiben).substr(0, 3));
        EXPECT_EQ(KartenWert(1, f.nr == 93 ? 0xCA : 0xC3, Position(f.nr)), Draht(f.nr, 1));
        EXPECT_EQ(iGetParamInt(20001, 0), 1);  // closing leaves the second set active
    }
    // Opening and Cancel without an edit: the choice went out, nothing else.
    Oeffnen(-9);
    // Queued first because the direct call below blocks until the window closes. The set choice
    // alone does not count as an edit, so Cancel sends no A5h.
    Abbrechen();
    vParameterAllgemein();
    EXPECT_EQ(Schreibzugriffe(), std::vector<std::string>{"83/20 '1'"});
    EXPECT_EQ(Befehle(0xA5), 0);
}

TEST_P(ParamSets, FirstSetWindowAfterTheSecondSetWasLeftActiveWritesSetZero) {
    struct Fenster {
        void (*oeffnen)();
        int nr;
        int gruppe, position;
    } fenster[] = {{vParameterRegler, 91, 0xCA, 0x20}, {vParameterAllgemein, 23, 0xC3, 0x22}};
    for (const auto& f : fenster) {
        SCOPED_TRACE(f.nr);
        Oeffnen(1);
        // Card and data set are both moved to set 1, after Oeffnen has left set 0 active. The
        // value is placed on the card directly and is not among the three writes counted below.
        sim->SetValue(0x83, 0x20, "1");  // an earlier window left the second set active
        iSetParamWert(20001, 0, nullptr, 1, 0.0);
        Tippen(f.nr, Wert(f.nr, 0) + 1.0);
        Tippen(f.nr, Wert(f.nr, 0) + 2.0);
        Ok();
        AusMenue(f.oeffnen);
        const auto w = Schreibzugriffe();
        ASSERT_EQ(w.size(), 3u) << Liste(w);
        EXPECT_EQ(w[0], "83/20 '0'");  // once, before the first write
        EXPECT_EQ(iGetParamInt(20001, 0), 0);
        EXPECT_EQ(KartenWert(0, f.gruppe, Position(f.nr)), Draht(f.nr, 0));
        // The second set's slot still holds the card's own starting value, so neither edit landed
        // there.
        EXPECT_EQ(KartenWert(1, f.gruppe, Position(f.nr)), "0");
    }
}

TEST_P(ParamSets, AlternatingModeEditsOnBothPagesAndCancelRestoresBothSets) {
    struct Fenster {
        void (*oeffnen)();
        int nr;
        int gruppe, position;
    } fenster[] = {{vParameterAllgemein, 21, 0xC3, 0x20}, {vParameterRegler, 93, 0xCA, 0x23}};
    for (const auto& f : fenster) {
        SCOPED_TRACE(f.nr);
        Oeffnen(-10);
        // Gives the card kept values equal to the data set, which the discard on Cancel brings
        // back and the last check compares.
        KarteHaeltDatensatz(kAlle);
        const double a = Wert(f.nr, 0), b = Wert(f.nr, 1);
        Tippen(f.nr, a + 1.0, 0);
        Seite(1);
        Tippen(f.nr, b + 2.0, 1);
        // Runs before Cancel, while each edit must be found in its own set memory.
        Tun([&]() {
            EXPECT_EQ(KartenWert(0, f.gruppe, Position(f.nr)), Draht(f.nr, 0));
            EXPECT_EQ(KartenWert(1, f.gruppe, Position(f.nr)), Draht(f.nr, 1));
            // The solenoid-off window of the second selection has no control of its own.
            for (int nr : {25, 26}) {
                // The second entry may be absent or present without a control; both pass.
                if (const ParamEintrag* e = Eintrag(nr, 1)) {
                    EXPECT_EQ(e->iCtrl, 0) << nr;
                }
            }
        });
        Abbrechen();
        AusMenue(f.oeffnen);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        const auto w = Schreibzugriffe();
        // Each page's edit sends its set choice and then its value: '0', value, '1', value. A
        // single A5h then undoes both sets.
        ASSERT_EQ(w.size(), 4u) << Liste(w);
        EXPECT_EQ(w[0], "83/20 '0'");
        EXPECT_EQ(w[2], "83/20 '1'");
        EXPECT_EQ(Wert(f.nr, 0), a);
        EXPECT_EQ(Wert(f.nr, 1), b);
        EXPECT_EQ(Befehle(0xA5), 1);
        KarteGleichDatensatz(kAlle);
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, ParamSets, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
