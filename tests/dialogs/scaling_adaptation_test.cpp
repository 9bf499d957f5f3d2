// The adaptation of dependent scaling values and the re-send of the reference-scaling values,
// against the simulated card of type 2.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/scaling_adaptation.h"
#include "konfig_fixture.h"
#include "state/limits.h"
#include "state/names.h"

namespace {

class SkalierungAnpassenTest : public KonfigTest {
  protected:
    static double Max(int nr) {
        double m = 0.0;
        iGetParamMax(&m, nr, 0);
        return m;
    }
    static double Min(int nr) {
        double m = 0.0;
        iGetParamMin(&m, nr, 0);
        return m;
    }
};

// Every dependent value beyond its maximum gets one notice, in the table's order, becomes its
// maximum (within the range) and is written alone; a parameter outside the window's list is
// skipped and a value within its limits left alone.
TEST_P(SkalierungAnpassenTest, UnitChangeCutsReferenceValuesInOrder) {
    Konfig(2);
    const std::vector<int> liste = {122, 199, 200, 195, 196};
    for (int nr : {199, 200, 196}) Real(nr, Max(nr) + 1000.0);
    Real(195, Max(195));             // at its limit: untouched
    Real(1193, Max(1193) + 1000.0);  // not in the list: skipped
    const double alt1193 = Wert(1193);
    const auto vorher = Schreibzugriffe().size();
    EXPECT_TRUE(bSkalierungAnpassen(SkalierungsFenster::Standard, 122, liste.data(),
                                    static_cast<int>(liste.size()), false));
    const auto k = boxen->Meldungen();
    ASSERT_EQ(k.size(), 3u);
    for (std::size_t n = 0; n < k.size(); ++n) {
        char name[PARAM_NAME_GROESSE] = "";
        iGetParamName(name, sizeof name, std::vector<int>{199, 200, 196}[n], 0, 0);
        EXPECT_EQ(k[n].text, std::string("Der Parameter '") + name + "' wird angepasst!");
    }
    for (int nr : {199, 200, 196}) {
        EXPECT_LE(Wert(nr), Max(nr)) << nr;
        EXPECT_GE(Wert(nr), Min(nr)) << nr;
        EXPECT_NEAR(Wert(nr), Max(nr), 1.0) << nr;
    }
    EXPECT_EQ(Wert(1193), alt1193);
    auto w = Schreibzugriffe();
    w.erase(w.begin(), w.begin() + static_cast<long>(vorher));
    EXPECT_EQ(w.size(), 3u) << Liste(w);
    EXPECT_LT(Stelle(w, 199), Stelle(w, 200));
    EXPECT_LT(Stelle(w, 200), Stelle(w, 196));
    KarteGleichDatensatz({199, 200, 196});
}

// Signal-type rows test the minimum first, then the maximum; their conditions gate the row.
TEST_P(SkalierungAnpassenTest, SignalTypeRowsAndConditions) {
    Konfig(2);
    const std::vector<int> liste = {131, 139, 193, 194, 197, 198};
    struct Fall {
        SkalierungsFenster fenster;
        int geaendert;
        bool abloesend;
        int abhaengig;
        bool angepasst;
    };
    const Fall faelle[] = {
        {SkalierungsFenster::Standard, 139, false, 193, true},
        {SkalierungsFenster::Pq, 139, false, 194, true},
        {SkalierungsFenster::Pq, 131, false, 197, false},  // mode -9: no adaptation of 197/198
        {SkalierungsFenster::Pq, 131, true, 198, true},    // controller in mode -10
    };
    for (const Fall& f : faelle) {
        Real(f.abhaengig, Min(f.abhaengig) - 1000.0);
        boxen->Vergessen();
        EXPECT_EQ(bSkalierungAnpassen(f.fenster, f.geaendert, liste.data(), static_cast<int>(liste.size()),
                                      f.abloesend),
                  f.angepasst)
            << f.geaendert << " " << f.abhaengig;
        EXPECT_EQ(boxen->Meldungen().size(), f.angepasst ? 1u : 0u) << f.abhaengig;
        if (f.angepasst) {
            EXPECT_NEAR(Wert(f.abhaengig), Min(f.abhaengig), 1.0) << f.abhaengig;
        }
        Real(f.abhaengig, Min(f.abhaengig));
    }
}

// The re-send runs only while the mode condition holds, for a flagged parameter or once a
// reference value changed; it sets the flag.
TEST_P(SkalierungAnpassenTest, ResendConditions) {
    Konfig(2);
    struct Fall {
        SkalierungsFenster fenster;
        bool modus;
        int nr;
        bool gesetzt;
        bool erwartet;
    };
    const Fall faelle[] = {
        {SkalierungsFenster::Pq, true, 1193, false, true},
        {SkalierungsFenster::Pq, true, 10138, false, false},
        {SkalierungsFenster::Pq, true, 10138, true, true},
        {SkalierungsFenster::Pq, false, 122, false, false},
        {SkalierungsFenster::Standard, true, 126, false, true},
        {SkalierungsFenster::Standard, true, 122, false, false},
    };
    for (const Fall& f : faelle) {
        bool referenz = f.gesetzt;
        vSkalierungNeuSenden(f.fenster, f.modus, f.nr, referenz);
        EXPECT_EQ(referenz, f.erwartet) << f.nr;
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, SkalierungAnpassenTest, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
