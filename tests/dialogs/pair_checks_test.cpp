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

TEST_P(PairChecks, EfficiencyPairsStayStrictlyOrdered) {
    struct Fall {
        int nr;
        double wert;
        int partner;
        double partnerWert;
        double schritt;       // parameter 1522
        const char* meldung;  // "" none
        double ergebnis;      // NAN: one step beside the partner, within the own limits
    };
    const double kSchritt = 0.5;
    const Fall faelle[] = {
        {1031, 5.0, 1032, 5.0, kSchritt,
         "'Untere Drehzahl Limite' muss kleiner sein als 'Obere Drehzahl Limite'", 4.5},
        {1032, 1.0, 1031, 3.0, kSchritt,
         "'Obere Drehzahl Limite' muss grösser sein als 'Untere Drehzahl Limite'", 3.5},
        {1032, 7.0, 1031, 2.0, kSchritt, "", 7.0},
        {1031, 0.0, 1032, 0.0, kSchritt, "", 0.0},  // both speed limits 0: exempt
        // The displacement pair has no exemption: 0 below 0 becomes its minimum at most.
        {1035, 0.0, 1036, 0.0, kSchritt, "muss kleiner sein als", NAN},
        // A step of 0 from a file or the card: the correction must still leave the partner.
        {1031, 5.0, 1032, 5.0, 0.0, "muss kleiner sein als", NAN},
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
        if (*f.meldung)
            EXPECT_EQ(boxen->Anzahl(f.meldung), 1);
        else
            EXPECT_EQ(boxen->MitKnoepfen(), 0);
        const double v = Wert(f.nr);
        if (std::isnan(f.ergebnis)) {
            double min = 0;
            iGetParamMin(&min, f.nr, 0);
            if (min < f.partnerWert) {
                EXPECT_LT(v, f.partnerWert);
                EXPECT_GE(v, min);
            } else {
                EXPECT_EQ(v, min);  // the correction stops at the own minimum
            }
        } else {
            EXPECT_NEAR(v, f.ergebnis, 1e-9);
        }
        EXPECT_EQ(Wert(f.partner), f.partnerWert);  // the partner is never changed or written
        const auto w = Schreibzugriffe();
        ASSERT_EQ(w.size(), 1u) << Liste(w);
        EXPECT_NE(w[0].find("'" + Draht(f.nr) + "'"), std::string::npos) << w[0];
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
    // corrected value lies 0.01 beyond its ordered partner.
    struct Fall {
        const char* was;
        bool symmetrisch;
        int nr;
        int wert;
        int p97, p98, p103, p104;  // stored before the edit
        const char* meldung;
        int e97, e98, e103, e104;     // after, in steps
        int korrigiert;               // the parameter set to its partner +/- 0.01 (0 none)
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
         0,
         16,
         10,
         10,
         97,
         {0x27}},
        {"inner window equal to the outer", false, 103, 16, 16, 16, 10, 10, "", 16, 16, 16, 10, 0, {0x2D}},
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
         0,
         10,
         103,
         {0x2D}},
        {"symmetric copy", true, 98, 12, 16, 16, 4, 4, "", 12, 12, 4, 4, 0, {0x27, 0x28}},
        // Only the edited value is compared: the copy into 98 goes below 104 without a message.
        {"symmetric copy below the partner's inner window", true, 97, 8, 16, 16, 4, 10, "", 8, 8, 4, 10, 0,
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
            double soll = nachher[i] * r;
            if (nummern[i] == f.korrigiert) {
                const int partner = nummern[i] < 103 ? i + 2 : i - 2;
                soll = Wert(nummern[partner]) + (nummern[i] < 103 ? 0.01 : -0.01);
            }
            EXPECT_NEAR(Wert(nummern[i]), soll, 1e-9);
        }
        EXPECT_EQ(Schreibzugriffe()[0], "83/20 '0'");  // the first set, before the first write
        const auto w = OhneSatzwahl();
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
