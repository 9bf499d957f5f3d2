// The operating-mode and controller-mode windows, driven by the scripted user against the simulated
// card: the rules after an edit as tables (what is asked, changed and written, in which order), the
// controller mode's OK chain in the card's order with a fault in its middle and OFF-Line, the PDO
// notice per fieldbus letter, the analog-output reference range per output signal, list values from
// outside their lists, and the windows' pictures in German and English.
#include <algorithm>

#include "card_steps.h"
#include "konfig_fixture.h"
#include "link/transfers.h"
#include "state/limits.h"

namespace {

void Ventiltyp() {
    SET_FEATURE_42(1);
    SET_FEATURE_50(1);
}
void Einzeln() {
    SET_FEATURE_42(1);
    SET_FEATURE_IDENT_BIT2(1);
}
void Analogausgang() {
    SET_SOLLWERTVORGABE(1);
}

// A mode of controller kind 0 (open loop).
constexpr int kOffen = 3;

class Betriebsart : public KonfigTest {};

TEST_P(Betriebsart, RulesAfterAnEdit) {
    struct Fall {
        const char* was;
        void (*faehigkeiten)();
        devsim::Family familie;  // 251 exists on family QMR only
        std::string kennung;
        int online;
        void (*vorher)();
        int nr, wert;
        int antwort;                     // to the valve-type question; 0 none asked
        std::vector<int> reihenfolge;    // written in this order
        std::vector<int> ungeschrieben;  // not written
        const char* meldung;             // a box that must have been shown
        void (*danach)();
    };
    const Fall faelle[] = {
        {"mode 2 to 1 with controller kind 0: input A follows, 191 and 1 first, then the mode group",
         nullptr,
         devsim::Family::Vl6,
         {},
         1,
         []() {
             SetzeInt(121, 2);
             SetzeInt(131, 1);
             Real(191, 10.0);
         },
         121,
         1,
         0,
         {191, 1, 121, 131},
         {},
         "Der Signaltyp wird angepasst!",
         []() {
             EXPECT_EQ(Int(131), 0);
             EXPECT_EQ(GET_ZUORDNUNG_WERT(0), 0);
             EXPECT_NEAR(Wert(191), 20.0, 1e-9);
         }},
        {"valve type confirmed: written, then the mode's default, then the current limits",
         Ventiltyp,
         devsim::Family::Qmr,
         {},
         1,
         []() {
             SetzeInt(121, 2);
             SetzeInt(131, 1);
             Real(11, 100.0);
         },
         252,
         1,
         TASTE_JA,
         {252, 121, 11, 12, 13, 14},
         {191, 131},
         "'Imin A', 'Imax A'",
         []() {
             EXPECT_EQ(Int(252), 1);
             int modus = 0;
             iGetParamDefault(&modus, 121, 0);
             EXPECT_EQ(Int(121), modus);
             double imin = 0;
             iGetParamDefault(&imin, 11, 0);
             EXPECT_NEAR(Wert(11), imin, 1e-9);
         }},
        {"valve type refused: nothing changes",
         Ventiltyp,
         devsim::Family::Qmr,
         {},
         1,
         []() { SetzeInt(121, 1); },
         252,
         1,
         TASTE_NEIN,
         {},
         {252, 121, 11},
         "Der Ventiltyp muss",
         []() {
             EXPECT_EQ(Int(252), 0);
             EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
         }},
        {"251 in mode 3 with shared inputs: the reset inputs reach the card",
         Einzeln,
         devsim::Family::Qmr,
         {},
         1,
         []() {
             SetzeInt(121, 3);
             SetzeInt(131, 0);
             SetzeInt(132, 1);
             SetzeInt(135, 0);
             SetzeInt(136, 1);
         },
         251,
         1,
         0,
         {131, 132, 135, 136, 251},
         {},
         nullptr,
         []() {
             EXPECT_EQ(Int(132), 0);
             EXPECT_EQ(Int(136), 1);
         }},
        {"mode-3 reset on another ident: the classes of the defaults stored",
         Einzeln,
         devsim::Family::Qmr,
         "101101014A02100H",
         1,
         []() {
             SetzeInt(121, 3);
             SetzeInt(132, 1);
             SetzeInt(136, 1);
             SET_ZUORDNUNG_WERT(0, 0);  // classes other than those of the defaults
             SET_ZUORDNUNG_WERT(2, 1);
         },
         251,
         1,
         0,
         {131, 251},
         {},
         nullptr,
         []() {
             EXPECT_EQ(Int(131), 2);
             EXPECT_EQ(Int(135), 0);
             EXPECT_EQ(GET_ZUORDNUNG_WERT(0), 1);
             EXPECT_EQ(GET_ZUORDNUNG_WERT(1), 0);
         }},
        {"OFF-Line: the rules run, nothing is sent, OFF-Line again after the event",
         nullptr,
         devsim::Family::Vl6,
         {},
         0,
         []() {
             SetzeInt(121, 2);
             SetzeInt(131, 1);
         },
         121,
         1,
         0,
         {},
         {121, 131, 191, 1},
         "Der Signaltyp wird angepasst!",
         []() {
             EXPECT_EQ(Int(131), 0);
             EXPECT_EQ(iFeldbusListenNeuLesen, 1) << "OFF-Line switched again";
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Konfig(0, f.familie, f.kennung, f.faehigkeiten);
        KlassenNachSignaltyp();
        f.vorher();
        KarteHaeltDatensatz(Vorhandene());
        SET_ONLINE(f.online);
        iFeldbusListenNeuLesen = 0;
        if (f.antwort) boxen->Antwort(f.antwort, "Der Ventiltyp muss");
        Waehlen(f.nr, f.wert);
        if (f.antwort == TASTE_NEIN)
            Tun([]() {
                int v = -1;
                GetCtrlVal(Eintrag(252)->iPanel, Eintrag(252)->iCtrl, &v);
                EXPECT_EQ(v, 0) << "the control shows the stored valve type again";
            });
        Ok();
        AusMenue(vKonfigBetriebsart);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
        if (f.meldung) {
            EXPECT_EQ(boxen->Anzahl(f.meldung), 1) << f.meldung;
        }
        const auto w = Schreibzugriffe();
        int zuletzt = -1;
        for (int nr : f.reihenfolge) {
            const int k = Stelle(w, nr);
            EXPECT_GT(k, zuletzt) << nr << " in " << Liste(w);
            zuletzt = std::max(zuletzt, k);
        }
        for (int nr : f.ungeschrieben) EXPECT_EQ(Stelle(w, nr), -1) << nr << " in " << Liste(w);
        f.danach();
        if (f.online) KarteGleichDatensatz(Vorhandene());
    }
}

// After a valve-type change the window shows the new mode, offers no mode 3 and dims 251.
TEST_P(Betriebsart, ValveTypeRefreshesTheLists) {
    boxen->Erlaubt("auf Defaultwerte gesetzt");
    Konfig(0, devsim::Family::Qmr, {}, [] {
        Ventiltyp();
        SET_FEATURE_IDENT_BIT2(1);
    });
    Waehlen(252, 1);
    boxen->Antwort(TASTE_JA, "Der Ventiltyp muss");
    Tun([]() {
        const ParamEintrag* e = Eintrag(121);
        for (int k = 0; k < e->iAuswahlAnzahl; ++k)
            EXPECT_FALSE(e->iAuswahlWert[k] == 3 && e->sAuswahlText[k][0] != '\0') << "mode 3 offered";
        int v = -1;
        GetCtrlVal(e->iPanel, e->iCtrl, &v);
        EXPECT_EQ(v, Int(121));
        EXPECT_EQ(Eintrag(251)->bGesperrt, 1);
    });
    Abbrechen();
    AusMenue(vKonfigBetriebsart);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    // Cancel: the window's values and the limits its rules reset come back.
    EXPECT_EQ(Int(252), 0);
    KarteGleichDatensatz(Vorhandene());
}

class ReglerModus : public KonfigTest {
  protected:
    // The card of the controller-mode tests: an enhanced controller with both parameter sets.
    void Karte2(void (*faehigkeiten)() = nullptr, const std::string& kennung = {}) {
        Konfig(2, devsim::Family::Vl6, kennung, faehigkeiten);
    }
};

class ReglerModusRegel : public ReglerModus {
  protected:
    // Case `nur` of the table below.
    void Regel(std::size_t nur) {
        struct Fall {
            const char* was;
            void (*faehigkeiten)();
            void (*vorher)();
            int modus;
            int antwort;        // to the first question (a button or VAL_ENTER_VKEY); 0 the guard's answer
            const char* frage;  // the text of that question
            int modusDanach;    // 41 after the edit
            std::vector<std::pair<int, int>> reihenfolge;  // (number, element) written in this order
            std::vector<std::pair<int, int>> ungeschrieben;
            void (*danach)();
        };
        const Fall faelle[] = {
            {"-10 to an open-loop mode with 131 at 7, OK: the scaling resets, then the mode",
             nullptr,
             []() {
                 SetzeInt(41, -10);
                 SetzeInt(131, 7);
             },
             kOffen,
             TASTE_JA,
             "Einige Parameter der Sollwert",
             kOffen,
             {{131, 0}, {10137, 0}, {41, 0}},
             {},
             []() { EXPECT_NE(Int(131), 7); }},
            {"-10 to an open-loop mode with 131 at 7, Cancel: -10 stays, nothing written",
             nullptr,
             []() {
                 SetzeInt(41, -10);
                 SetzeInt(131, 7);
             },
             kOffen,
             TASTE_NEIN,
             "Einige Parameter der Sollwert",
             -10,
             {},
             {{131, 0}, {41, 0}},
             []() { EXPECT_EQ(Int(131), 7); }},
            {"to -10 with 10138 at 1: the sensor type to its default first",
             nullptr,
             []() {
                 SetzeInt(41, kOffen);
                 SetzeInt(10138, 1);
                 SetzeInt(139, 0);
                 SET_ZUORDNUNG_WERT(0, 2);
             },
             -10,
             0,
             "Sensor Typ (Druck)",
             -10,
             {{10138, 0}, {41, 0}},
             {},
             []() { EXPECT_EQ(Int(10138), 0); }},
            {"171 at 3, open-loop mode: digital output 2 to its default first",
             nullptr,
             []() {
                 SetzeInt(41, -9);
                 SetzeInt(171, 3, 1);
             },
             kOffen,
             0,
             nullptr,
             kOffen,
             {{171, 1}, {41, 0}},
             {},
             []() { EXPECT_EQ(Int(171, 1), 2); }},
            {"171 at 3, mode -9: digital output 2 stays",
             nullptr,
             []() {
                 SetzeInt(41, kOffen);
                 SetzeInt(171, 3, 1);
             },
             -9,
             0,
             nullptr,
             -9,
             {{41, 0}},
             {{171, 1}},
             []() { EXPECT_EQ(Int(171, 1), 3); }},
            {"analog output 2, open-loop mode, Yes: 1198 and its range first, then the mode",
             Analogausgang,
             []() {
                 SetzeInt(41, -10);
                 SetzeInt(1198, 2);
             },
             kOffen,
             TASTE_JA,
             "Signal Analogausgang",
             kOffen,
             {{1198, 0}, {1199, 0}, {1200, 0}, {41, 0}},
             {},
             []() {
                 EXPECT_EQ(Int(1198), 0);
                 double max = 0;
                 iGetParamMax(&max, 1200, 0);
                 EXPECT_NEAR(Wert(1200), max, 1e-9);
             }},
            {"analog output 2, open-loop mode, No: the old mode is written, nothing else changes",
             Analogausgang,
             []() {
                 SetzeInt(41, -9);
                 SetzeInt(1198, 2);
                 SetzeInt(171, 3, 1);
             },
             kOffen,
             TASTE_NEIN,
             "Signal Analogausgang",
             -9,
             {{41, 0}},
             {{1198, 0}, {1199, 0}, {171, 1}},
             []() {
                 EXPECT_EQ(Int(1198), 2);
                 EXPECT_EQ(Int(171, 1), 3);
                 EXPECT_EQ(iFeldbusListenNeuLesen, 0) << "no mode change";
             }},
            // The question's Yes changes what drives the axis while the set-point simulation runs: a
            // stray Return answers No.
            {"analog output 2, open-loop mode, Return: as No",
             Analogausgang,
             []() {
                 SetzeInt(41, -9);
                 SetzeInt(1198, 2);
                 SetzeInt(171, 3, 1);
             },
             kOffen,
             VAL_ENTER_VKEY,
             "Signal Analogausgang",
             -9,
             {{41, 0}},
             {{1198, 0}, {1199, 0}, {171, 1}},
             []() {
                 EXPECT_EQ(Int(1198), 2);
                 EXPECT_EQ(iFeldbusListenNeuLesen, 0) << "no mode change";
             }},
        };
        {
            ASSERT_LT(nur, std::size(faelle));
            const Fall& f = faelle[nur];
            SCOPED_TRACE(f.was);
            Karte2(f.faehigkeiten);
            KlassenNachSignaltyp();
            f.vorher();
            KarteHaeltDatensatz(Vorhandene());
            if (f.antwort == VAL_ENTER_VKEY)
                boxen->Taste(f.antwort, f.frage);
            else if (f.antwort)
                boxen->Antwort(f.antwort, f.frage);
            Waehlen(41, f.modus);
            Tun([&]() {
                int v = 0;
                GetCtrlVal(Eintrag(41)->iPanel, Eintrag(41)->iCtrl, &v);
                EXPECT_EQ(v, f.modusDanach) << "the control";
                EXPECT_EQ(Int(41), f.modusDanach);
                f.danach();
            });
            Abbrechen();
            AusMenue(vKonfigReglerModus);
            EXPECT_EQ(boxen->OffeneAktionen(), 0);
            EXPECT_EQ(boxen->OffeneAntworten(), 0);
            if (f.frage) {
                EXPECT_EQ(boxen->Anzahl(f.frage), 1) << f.frage;
            }
            // What the rules did, as the card received it, before Cancel put it back.
            const auto w = Schreibzugriffe();
            int zuletzt = -1;
            for (auto [nr, el] : f.reihenfolge) {
                const int k = Stelle(w, nr, el);
                EXPECT_GT(k, zuletzt) << nr << " in " << Liste(w);
                zuletzt = std::max(zuletzt, k);
            }
            for (auto [nr, el] : f.ungeschrieben)
                EXPECT_EQ(Stelle(w, nr, el), -1) << nr << " in " << Liste(w);
            // Cancel brings back the values at opening.
            KarteGleichDatensatz(Vorhandene());
        }
    }
};
INSTANTIATE_TEST_SUITE_P(Rs232, ReglerModusRegel, ::testing::Values(Weg::Rs232), WegName);

// One test per case of the table, so that each stays short on a busy machine.
TEST_P(ReglerModusRegel, RuleForTheModeCase1) {
    Regel(0);
}
TEST_P(ReglerModusRegel, RuleForTheModeCase2) {
    Regel(1);
}
TEST_P(ReglerModusRegel, RuleForTheModeCase3) {
    Regel(2);
}
TEST_P(ReglerModusRegel, RuleForTheModeCase4) {
    Regel(3);
}
TEST_P(ReglerModusRegel, RuleForTheModeCase5) {
    Regel(4);
}
TEST_P(ReglerModusRegel, RuleForTheModeCase6) {
    Regel(5);
}
TEST_P(ReglerModusRegel, RuleForTheModeCase7) {
    Regel(6);
}
TEST_P(ReglerModusRegel, RuleForTheModeCase8) {
    Regel(7);
}

// OK after a mode change: the notice, the values of the reference scaling, the drive factors and
// 201 read back, the values in reference units, the profiles, then A4h; each step only after the
// ones before it succeeded.
TEST_P(ReglerModus, OkChainInTheCardsOrder) {
    Karte2();
    SetzeInt(41, -9);
    KarteHaeltDatensatz(Vorhandene());
    Waehlen(41, kOffen);
    Ok();
    AusMenue(vKonfigReglerModus);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(boxen->Anzahl("Durch das Verändern des Parameter 'Reglermodus'"), 1);
    EXPECT_EQ(boxen->Anzahl("PDOs"), 0) << "no CANopen";
    EXPECT_EQ(GET_ONLINE(), 1);
    const auto steps = sim->WithCard([](devsim::Card& c) { return c.Steps(); });
    const int modus = Schreiben(steps, 41);
    const int referenz = Schreiben(steps, 199, modus);
    const int faktor = Lesen(steps, 526, modus);
    const int n201 = Lesen(steps, 201, modus);
    const int einheiten = Schreiben(steps, 21, n201 < 0 ? 0 : n201);
    const int behalten = Schritt(steps, devsim::ExchangeStep::Kind::Command, 0xA4, 0, modus);
    EXPECT_GE(modus, 0);
    EXPECT_GT(referenz, modus);
    EXPECT_GT(faktor, referenz);
    EXPECT_GT(n201, faktor);
    EXPECT_GT(einheiten, n201);
    EXPECT_GT(behalten, einheiten);
    EXPECT_EQ(iFeldbusListenNeuLesen, 1);
}

// A fault of the card in the middle of the chain stops it: nothing more is sent, A4h neither, the
// program is OFF-Line and the window closed.
TEST_P(ReglerModus, OkChainStopsAtACardFault) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    boxen->Erlaubt("Durch das Verändern des Parameter 'Reglermodus'");
    Karte2();
    SetzeInt(41, -9);
    KarteHaeltDatensatz(Vorhandene());
    int g201 = 0;
    const int p201 = iGetParamLeseBefehl(&g201, 201, 0);
    Waehlen(41, kOffen);
    Tun([&]() {
        char fehler[64];
        std::snprintf(fehler, sizeof fehler, "no-echo:code=%02X,pos=%02X", g201, p201);
        sim->SetFaults({Fehler(fehler)});
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    });
    Ok();
    AusMenue(vKonfigReglerModus);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
    const auto steps = sim->WithCard([](devsim::Card& c) { return c.Steps(); });
    EXPECT_GE(Lesen(steps, 526), 0) << "the chain ran up to the fault";
    EXPECT_EQ(Schreiben(steps, 21), -1);
    EXPECT_EQ(Schritt(steps, devsim::ExchangeStep::Kind::Command, 0xA4, 0), -1);
}

// OFF-Line: no adaption notice; the drive factors are computed; the mode stays changed.
TEST_P(ReglerModus, OkOffLineComputesTheDriveFactors) {
    Karte2();
    SetzeInt(41, -9);
    Real(526, 12345.0);
    SET_ONLINE(0);
    Waehlen(41, kOffen);
    Ok();
    AusMenue(vKonfigReglerModus);
    EXPECT_EQ(boxen->Anzahl("Durch das Verändern"), 0);
    EXPECT_EQ(Int(41), kOffen);
    EXPECT_NE(Wert(526), 12345.0);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
    EXPECT_TRUE(Schreibzugriffe().empty());
}

// The PDO notice after a mode change on a CANopen card, ON-Line and OFF-Line; none elsewhere.
TEST_P(ReglerModus, PdoNoticeByFieldbusLetter) {
    boxen->Erlaubt("Durch das Verändern des Parameter 'Reglermodus'");
    struct Fall {
        char bus;
        int online;
        int hinweise;
    };
    const Fall faelle[] = {{'C', 1, 1}, {'C', 0, 1}, {'B', 0, 0}, {'A', 0, 0}, {'A', 1, 0}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.bus << (f.online ? " ON-Line" : " OFF-Line"));
        std::string kennung = devsim::DefaultIdent(devsim::Family::Vl6, 2);
        kennung[9] = f.bus;
        Karte2(nullptr, kennung);
        SetzeInt(41, -9);
        KarteHaeltDatensatz(Vorhandene());
        SET_ONLINE(f.online);
        Waehlen(41, kOffen);
        Ok();
        AusMenue(vKonfigReglerModus);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->Anzahl("neu gemappt werden"), f.hinweise);
    }
}

// The full range of the analog output for each output signal, in the data set and on the card.
TEST_P(ReglerModus, AnalogOutputRangeFollowsTheSignal) {
    Karte2(Analogausgang);
    for (int signal = 0; signal <= 3; ++signal) {
        SCOPED_TRACE(signal);
        SetzeInt(1198, signal);
        Real(1199, 0.5);
        Real(1200, 0.6);
        vSetAnaAusDefaults();
        double min = 0, max = 0;
        iGetParamMin(&min, 1199, 0);
        iGetParamMax(&max, 1200, 0);
        EXPECT_NEAR(Wert(1199), min, 1e-9);
        EXPECT_NEAR(Wert(1200), max, 1e-9);
        ParFensterTest::KarteGleichDatensatz({1199, 1200});
    }
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
}

// Values from outside their lists (a file, a card) are shown without harm and kept until the
// user chooses one: an edit of another entry leaves them.
TEST_P(ReglerModus, ListValuesOutsideTheirListsAreKept) {
    struct Fall {
        int nr, element, wert;
    };
    const Fall faelle[] = {{41, 0, 99}, {1198, 0, 9}, {171, 1, 77}, {10138, 0, 5}, {131, 0, 12}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nr);
        Karte2(Analogausgang);
        SetzeInt(f.nr, f.wert, f.element);
        KlassenNachSignaltyp();
        Tun([]() {
            const ParamEintrag* e = Eintrag(42);
            ASSERT_TRUE(e && e->iCtrl > 0);
            EXPECT_EQ(ScriptSetValue(e->iPanel, e->iCtrl, Int(42) == 0 ? 1 : 0), 0);
        });
        Ok();
        AusMenue(vKonfigReglerModus);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(Int(f.nr, f.element), f.wert);
    }
}

TEST_P(Betriebsart, SignalTypeOutsideItsListIsKept) {
    Konfig(0);
    SetzeInt(121, 1);
    SetzeInt(131, 12);
    Waehlen(121, 2);  // bipolar needs type 1: the type is adapted
    Abbrechen();
    AusMenue(vKonfigBetriebsart);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(Int(131), 12) << "back after Cancel";
    Konfig(0);
    SetzeInt(121, 1);
    SetzeInt(131, 12);
    Waehlen(121, 4);
    Ok();
    AusMenue(vKonfigBetriebsart);
    EXPECT_EQ(Int(131), 12) << "a unipolar mode leaves it";
}

// Both windows in German and English, every entry shown.
TEST_P(ReglerModus, Pictures) {
    for (int sprache : {0, 1}) {
        const char* kuerzel = sprache == 0 ? "de" : "en";
        Karte2([] {
            Analogausgang();
            SET_FEATURE_51(1);
        });
        Sprache(sprache);
        Bild(std::string("konfig_reglermodus_") + kuerzel);
        Abbrechen();
        AusMenue(vKonfigReglerModus);
        Konfig(0, devsim::Family::Qmr, {}, [] {
            Ventiltyp();
            SET_FEATURE_IDENT_BIT2(1);
        });
        Sprache(sprache);
        Bild(std::string("konfig_betriebsart_") + kuerzel);
        Abbrechen();
        AusMenue(vKonfigBetriebsart);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, Betriebsart, ::testing::Values(Weg::Rs232), WegName);
INSTANTIATE_TEST_SUITE_P(Rs232, ReglerModus, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
