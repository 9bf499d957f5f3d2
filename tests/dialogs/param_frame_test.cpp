// The parameter-window frame on its three plain windows (ramps "G", setpoint generator "F", fixed
// setpoints "U"), driven by the scripted user against the simulated card: OK and Cancel with the
// data set marked modified or not, the forced close, edits OFF-Line and against a card fault, a
// value typed beyond its limits, and the save question after OK in one window and Cancel in the next.
#include <cmath>

#include "par_fixture.h"

namespace {

struct PlainWindow {
    const char* code;
    void (*oeffnen)();
    int karte;
    int nr;  // the parameter edited
    int gruppe;
    int position;
};

// The parameters of the three windows.
const std::initializer_list<int> kAlle = {31,   32,   33,   34,   35,   36,   38,  39,
                                          1181, 1182, 1183, 1184, 1185, 1186, 1187};

const PlainWindow kFenster[] = {
    {"G", vParameterRampe, 0, 31, 0xC1, 0x20},
    {"F", vParameterSollwertGenerator, 2, 35, 0xC1, 0x24},
    {"U", vFestsollwerte, 0, 1181, 0xCD, 0x20},
};

class Frame : public ParFensterTest {
  protected:
    void Oeffnen(const PlainWindow& w) {
        Karte(w.karte);
        SET_PROFILGENERATOR(1);
        Defaults(kAlle);
        KarteHaeltDatensatz(kAlle);
        boxen->Vergessen();
    }
    std::string Geschrieben(const PlainWindow& w) const {
        char t[16];
        std::snprintf(t, sizeof t, "%02X/%02X '", w.gruppe, w.position);
        return std::string(t) + Draht(w.nr) + "'";
    }
    static void Geschlossen() {
        EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
        EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 0);
        EXPECT_EQ(ParFenster.pEintraege, nullptr);
    }
};

// OK and Cancel in window w, after each case's start: what is sent, the mark, the value kept.
class FensterOkUndAbbrechen : public Frame {
  protected:
    void Pruefen(const PlainWindow& w) {
        struct Fall {
            const char* was;
            bool geaendert;  // the mark when the window opens
            bool tippen;
            bool ok;
            int a4, a5;
            int markeDanach;
        };
        const Fall faelle[] = {
            {"OK, no change, mark clear: nothing sent", false, false, true, 0, 0, 0},
            {"OK, no change, mark left by an earlier window: kept", true, false, true, 1, 0, 1},
            {"edit and OK: written and kept", false, true, true, 1, 0, 1},
            {"Cancel, mark clear: nothing sent", false, false, false, 0, 0, 0},
            {"edit and Cancel: discarded, mark as at opening", false, true, false, 0, 1, 0},
            {"Cancel, mark left by an earlier window: discarded, mark kept", true, false, false, 0, 1, 1},
        };
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(w.code) + ": " + f.was);
            Oeffnen(w);
            const double vorher = Wert(w.nr);
            SET_DATEN_GEAENDERT(f.geaendert ? 1 : 0);
            if (f.tippen) Tippen(w.nr, vorher + 1.5);
            if (f.tippen) Tun([&]() { EXPECT_EQ(sim->Value(w.gruppe, w.position), Draht(w.nr)); });
            f.ok ? Ok() : Abbrechen();
            AusMenue(w.oeffnen);
            EXPECT_EQ(boxen->OffeneAktionen(), 0);
            for (const auto& k : boxen->Kaesten()) ADD_FAILURE() << "box: " << k.text;
            const auto writes = Schreibzugriffe();
            EXPECT_EQ(writes.size(), f.tippen ? 1u : 0u);
            EXPECT_EQ(Befehle(0xA4), f.a4);
            EXPECT_EQ(Befehle(0xA5), f.a5);
            EXPECT_EQ(GET_DATEN_GEAENDERT(), f.markeDanach);
            EXPECT_EQ(GET_ONLINE(), 1);
            EXPECT_NEAR(Wert(w.nr), f.tippen && f.ok ? vorher + 1.5 : vorher, 1e-3);
            KarteGleichDatensatz(kAlle);  // after Cancel from the memory the card kept
            Geschlossen();
        }
    }
};

// One test per window, so that each stays short on a busy machine and names its window.
TEST_P(FensterOkUndAbbrechen, RampWindow) {
    Pruefen(kFenster[0]);
}
TEST_P(FensterOkUndAbbrechen, SetpointGeneratorWindow) {
    Pruefen(kFenster[1]);
}
TEST_P(FensterOkUndAbbrechen, FixedSetpointsWindow) {
    Pruefen(kFenster[2]);
}

TEST_P(Frame, CloseAllRequestClosesAsCancelWithoutDiscard) {
    for (const PlainWindow& w : kFenster) {
        SCOPED_TRACE(w.code);
        Oeffnen(w);
        const double vorher = Wert(w.nr);
        Tippen(w.nr, vorher + 2.0);
        Tun([]() { SET_DIALOGE_SCHLIESSEN(1); });  // as the status timer raises it
        AusMenue(w.oeffnen);
        EXPECT_EQ(Schreibzugriffe().size(), 1u);
        EXPECT_EQ(Befehle(0xA5), 0);
        EXPECT_EQ(Wert(w.nr), vorher);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
        EXPECT_EQ(GET_ONLINE(), 1);
        Geschlossen();
    }
    // A request already set at opening closes the window in its first pass.
    Oeffnen(kFenster[0]);
    SET_DIALOGE_SCHLIESSEN(1);
    AusMenue(vParameterRampe);
    Geschlossen();
}

TEST_P(Frame, EditOffLineOnlyChangesTheDataSet) {
    OfflineErlaubt();
    for (const PlainWindow& w : kFenster) {
        SCOPED_TRACE(w.code);
        Oeffnen(w);
        SET_ONLINE(0);
        const double neu = Wert(w.nr) + 1.0;
        Tippen(w.nr, neu);
        Tun([&]() {
            EXPECT_NEAR(Wert(w.nr), neu, 1e-3);
            EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
        });
        Ok();
        AusMenue(w.oeffnen);
        EXPECT_TRUE(Schreibzugriffe().empty());
        EXPECT_EQ(Befehle(0xA4), 0);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
        Geschlossen();
    }
}

TEST_P(Frame, FailedWriteGoesOffLineAndKeepsTheWindowOpen) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    for (const PlainWindow& w : kFenster) {
        SCOPED_TRACE(w.code);
        Oeffnen(w);
        const double erst = Wert(w.nr) + 1.0, dann = Wert(w.nr) + 2.0;
        Tun([this]() {
            SetClockSpeed(4);  // the card echoes nothing: nothing that must come is waited for
            sim->SetFaults({Fehler("no-echo")});
        });
        Tippen(w.nr, erst);
        Tun([this]() {
            EXPECT_EQ(GET_ONLINE(), 0);
            sim->SetFaults({});
            SetClockSpeed(1);
        });
        Tippen(w.nr, dann);  // OFF-Line now: only the data set
        Ok();
        AusMenue(w.oeffnen);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_NEAR(Wert(w.nr), dann, 1e-3);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
        for (const auto& s : Schreibzugriffe()) EXPECT_EQ(s.find(Draht(w.nr)), std::string::npos) << s;
        Geschlossen();
    }
}

// A value beyond its maximum is refused with the range message: the card and the data set keep the
// value they held, and nothing is written (the maximum would be a value nobody typed).
TEST_P(Frame, ValueBeyondItsMaximumIsRefusedWithTheRangeMessage) {
    for (const PlainWindow& w : kFenster) {
        SCOPED_TRACE(w.code);
        Oeffnen(w);
        const double vorher = Wert(w.nr);
        double max = 0;
        iGetParamMax(&max, w.nr, 0);
        Tippen(w.nr, max * 10 + 1000);
        Ok();
        AusMenue(w.oeffnen);
        EXPECT_EQ(boxen->Anzahl("Einstellbereich: "), 1);
        EXPECT_NEAR(Wert(w.nr), vorher, 1e-9);
        const auto writes = Schreibzugriffe();
        EXPECT_EQ(writes.size(), 0u) << Liste(writes);
    }
}

// A German, English or French user types a real with a decimal comma into a ramp: it is taken as
// with a point. Text that is no number keeps the value and gets the range message of the field in
// the user's language, not a silent return to the old value.
TEST_P(Frame, DecimalCommaIsTakenAndTextThatIsNoNumberGetsTheRangeMessage) {
    struct Fall {
        int sprache;
        const char* bereich;
    };
    const Fall faelle[] = {{0, "Einstellbereich: "}, {1, "Setting range: "}, {2, "Plage de réglage: "}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.bereich);
        Oeffnen(kFenster[0]);
        iSetParamWert(61, 0, nullptr, f.sprache, 0.0);
        const double neu = Wert(31) + 1.5;
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", neu);
        std::string mitKomma = text;
        mitKomma[mitKomma.find('.')] = ',';
        Eingeben(31, mitKomma, 0);
        Tun([&]() {
            EXPECT_NEAR(Wert(31), neu, 1e-6);
            EXPECT_EQ(boxen->Meldungen().size(), 0u);
        });
        Eingeben(31, std::string("1,5x"), 0);
        Tun([&]() {
            EXPECT_NEAR(Wert(31), neu, 1e-6);
            EXPECT_EQ(boxen->Anzahl(f.bereich), 1);
        });
        Ok();
        AusMenue(vParameterRampe);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_NEAR(Wert(31), neu, 1e-6);
        EXPECT_EQ(KartenWert(0, kFenster[0].gruppe, kFenster[0].position), Draht(31));
    }
}

TEST_P(Frame, OkInOneWindowThenCancelInTheNextStillAsksToSave) {
    Oeffnen(kFenster[1]);  // card type 2 shows both windows
    Tippen(31, Wert(31) + 1.0);
    Ok();
    AusMenue(vParameterRampe);
    ASSERT_EQ(GET_DATEN_GEAENDERT(), 1);
    Tippen(35, Wert(35) + 1.0);
    Abbrechen();
    vParameterSollwertGenerator();
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
    EXPECT_EQ(Befehle(0xA4), 1);
    EXPECT_EQ(Befehle(0xA5), 1);
}

INSTANTIATE_TEST_SUITE_P(Rs232, Frame, ::testing::Values(Weg::Rs232), WegName);
INSTANTIATE_TEST_SUITE_P(Rs232, FensterOkUndAbbrechen, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
