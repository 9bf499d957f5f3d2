// The order checks of the efficiency window (three strictly ordered pairs, the zero exemption of
// the two speed pairs, the step from parameter 1522) and of the controller window (the integrator
// windows with equality allowed, the symmetric copy), as tables of value, partner, message and the
// value written to the simulated card.
#include <cmath>

#include "par_fixture.h"
#include "state/device_ident.h"
#include "state/factors.h"

namespace {

class PairChecks : public ParFensterTest {
  protected:
    // The last value write the card received ("" none).
    std::string Letzter() {
        const auto w = Schreibzugriffe();
        return w.empty() ? "" : w.back();
    }
};

// A value that breaks its pair's order is refused: the message, the value before stays in the data
// set and on the card, and nothing is written (no value one step beside the partner, which nobody
// typed).
TEST_P(PairChecks, EfficiencyPairsStayStrictlyOrdered) {
    struct Fall {
        int nr;
        double wert;
        int partner;
        double partnerWert;
        double schritt;       // parameter 1522
        const char* meldung;  // "" none: the value typed is written
    };
    const double kSchritt = 0.5;
    const Fall faelle[] = {
        {1031, 5.0, 1032, 5.0, kSchritt,
         "'Untere Drehzahl Limite' muss kleiner sein als 'Obere Drehzahl Limite'"},
        {1032, 1.0, 1031, 3.0, kSchritt,
         "'Obere Drehzahl Limite' muss grösser sein als 'Untere Drehzahl Limite'"},
        {1032, 7.0, 1031, 2.0, kSchritt, ""},
        {1031, 0.0, 1032, 0.0, kSchritt, ""},  // both speed limits 0: exempt
        // The displacement pair has no exemption.
        {1035, 0.0, 1036, 0.0, kSchritt, "muss kleiner sein als"},
        {1031, 5.0, 1032, 5.0, 0.0, "muss kleiner sein als"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.nr) + " = " + std::to_string(f.wert) + ", step " +
                     std::to_string(f.schritt));
        Karte(2);
        SET_WIRKUNGSGRAD_2(1);
        iSetParamWert(41, 0, nullptr, -4, 0.0);
        Defaults({1031, 1032, 1033, 1034, 1035, 1036, 6});
        // The typed field starts elsewhere: typing the text a field already shows changes nothing.
        for (int nr = 1031; nr <= 1036; ++nr)
            Real(nr, nr == f.partner ? f.partnerWert : nr == f.nr ? f.wert + 1.0 : 0.0);
        Real(1522, f.schritt);
        boxen->Vergessen();
        Tippen(f.nr, f.wert);
        Ok();
        AusMenue(vParameterWirkungsgrad);
        const auto w = Schreibzugriffe();
        if (*f.meldung) {
            EXPECT_EQ(boxen->Anzahl(f.meldung), 1);
            EXPECT_NEAR(Wert(f.nr), f.wert + 1.0, 1e-9);
            EXPECT_EQ(w.size(), 0u) << Liste(w);
        } else {
            EXPECT_EQ(boxen->MitKnoepfen(), 0);
            EXPECT_NEAR(Wert(f.nr), f.wert, 1e-9);
            ASSERT_EQ(w.size(), 1u) << Liste(w);
            EXPECT_NE(w[0].find("'" + Draht(f.nr) + "'"), std::string::npos) << w[0];
        }
        EXPECT_EQ(Wert(f.partner), f.partnerWert);  // the partner is never changed or written
    }
}

TEST_P(PairChecks, EfficiencyAloneInModeMinus3) {
    Karte(2);
    SET_WIRKUNGSGRAD_1(1);
    iSetParamWert(41, 0, nullptr, -3, 0.0);
    Defaults({1031, 1032, 1033, 1034, 1035, 1036, 6});
    Tun([]() {
        for (int nr = 1031; nr <= 1036; ++nr) EXPECT_EQ(Eintrag(nr)->iCtrl, 0) << nr;
        EXPECT_GT(Eintrag(6)->iCtrl, 0);
    });
    Abbrechen();
    AusMenue(vParameterWirkungsgrad);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

class ControllerChecks : public PairChecks {
  protected:
    void Oeffnen(int modus = 1) {
        Karte(2);
        SET_FEATURE_43(1);
        iSetParamWert(41, 0, nullptr, modus, 0.0);
        Defaults({91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108});
        boxen->Vergessen();
    }
};

TEST_P(ControllerChecks, IntegratorWindowsOrderedAndSymmetricPairs) {
    // Values in steps of the card's resolution, so that the rounding of an edit changes nothing; a
    // value that breaks the order is refused: it keeps its value before and nothing is written.
    struct Fall {
        const char* was;
        bool symmetrisch;
        int nr;
        int wert;
        int p97, p98, p103, p104;  // stored before the edit
        const char* meldung;
        int e97, e98, e103, e104;     // after, in steps
        std::vector<int> positionen;  // write positions in CAh
    };
    const Fall faelle[] = {
        {"outer window below the inner",
         false,
         97,
         8,
         16,
         16,
         10,
         10,
         "'I-Fenster Aussen positiv' muss grösser sein als 'I-Fenster Innen positiv'",
         16,
         16,
         10,
         10,
         {}},
        {"inner window equal to the outer", false, 103, 16, 16, 16, 10, 10, "", 16, 16, 16, 10, {0x2D}},
        {"inner window above the outer",
         false,
         103,
         20,
         16,
         16,
         10,
         10,
         "'I-Fenster Innen positiv' muss kleiner sein als 'I-Fenster Aussen positiv'",
         16,
         16,
         10,
         10,
         {}},
        {"symmetric copy", true, 98, 12, 16, 16, 4, 4, "", 12, 12, 4, 4, {0x27, 0x28}},
        // Only the edited value is compared: the copy into 98 goes below 104 without a message.
        {"symmetric copy below the partner's inner window",
         true,
         97,
         8,
         16,
         16,
         4,
         10,
         "",
         8,
         8,
         4,
         10,
         {0x27, 0x28}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Oeffnen();
        double r = 0;
        iGetParamFaktorGesamt(&r, 97);
        ASSERT_GT(r, 0.0);
        RegSymmetrisch[0] = f.symmetrisch ? 1 : 0;
        const int nummern[4] = {97, 98, 103, 104};
        const int vorher[4] = {f.p97, f.p98, f.p103, f.p104};
        const int nachher[4] = {f.e97, f.e98, f.e103, f.e104};
        for (int i = 0; i < 4; ++i) Real(nummern[i], vorher[i] * r);
        Tippen(f.nr, f.wert * r);
        Ok();
        AusMenue(vParameterRegler);
        if (*f.meldung) {
            EXPECT_EQ(boxen->Anzahl(f.meldung), 1);
        } else {
            EXPECT_EQ(boxen->MitKnoepfen(), 0);
        }
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(nummern[i]);
            EXPECT_NEAR(Wert(nummern[i]), nachher[i] * r, 1e-9);
        }
        const auto w = OhneSatzwahl();
        // The first set is chosen before the first write.
        if (!w.empty()) {
            EXPECT_EQ(Schreibzugriffe()[0], "83/20 '0'");
        }
        ASSERT_EQ(w.size(), f.positionen.size()) << Liste(w);
        for (std::size_t i = 0; i < w.size(); ++i) {
            char t[8];
            std::snprintf(t, sizeof t, "CA/%02X", f.positionen[i]);
            EXPECT_EQ(w[i].substr(0, 5), t);
        }
        EXPECT_EQ(GET_ONLINE(), 1);
    }
}

TEST_P(ControllerChecks, CheckBoxIsKeptAndParameter105RefreshesTheDimming) {
    Oeffnen();
    SET_FEATURE_49(1);
    Tun([]() {
        const ParamEintrag& kasten = ParFenster.pEintraege[0];
        ASSERT_GT(kasten.iCtrl, 0);
        ScriptSetValue(kasten.iPanel, kasten.iCtrl, 1);
    });
    Waehlen(105, 2);
    Tun([]() { EXPECT_EQ(Eintrag(106)->bGesperrt, 0); });
    Waehlen(105, 0);
    Tun([]() { EXPECT_EQ(Eintrag(106)->bGesperrt, 1); });
    Ok();
    AusMenue(vParameterRegler);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(RegSymmetrisch[0], 1);
    EXPECT_EQ(RegSymmetrisch[1], 0);
    // The check box changes no value and sends nothing; 105 went out twice.
    const auto w = OhneSatzwahl();
    ASSERT_EQ(w.size(), 2u) << Liste(w);
    EXPECT_EQ(w[0], "CA/20 '2'");
    EXPECT_EQ(w[1], "CA/20 '0'");
}

INSTANTIATE_TEST_SUITE_P(Rs232, PairChecks, ::testing::Values(Weg::Rs232), WegName);
INSTANTIATE_TEST_SUITE_P(Rs232, ControllerChecks, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
