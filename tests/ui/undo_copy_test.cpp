// The undo copy: what a window's Cancel restores, which classes take part, and the last accepted
// values of the controls.
#include "ui/undo_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

struct Freigabe {
    void operator()(ParamEintrag* e) const { iFreeParamEintraege(e); }
};

// A window of six entries over values of its own: one per type and class.
class UndoCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        e_.reset(pNewParamEintraege(kAnzahl));
        Eintrag(0, PARAM_TYP_REAL, "p012", &real_, 11);
        Eintrag(1, PARAM_TYP_INT, "i2", &ganz_, 12);
        Eintrag(2, PARAM_TYP_TEXT, "l", text_, 13);
        Eintrag(3, PARAM_TYP_REAL_FELD, "v012", &istwert_, 14);  // process value: not restored
        Eintrag(4, PARAM_TYP_INT_FELD, "t01", &feld_, 15);
        Eintrag(5, PARAM_TYP_REAL, "", &ohneKlasse_, 16);
    }
    void Eintrag(int i, int typ, const char* klasse, void* wert, int ctrl) {
        e_[i].iTyp = typ;
        std::strcpy(e_[i].sKlasse, klasse);
        e_[i].pWert[0] = wert;
        e_[i].iCtrl = ctrl;
    }
    void Aendern() {
        real_ = -1.0;
        ganz_ = -1;
        std::strcpy(text_, "geändert");
        istwert_ = -1.0;
        feld_ = -1;
        ohneKlasse_ = -1.0;
    }
    static constexpr int kAnzahl = 6;
    std::unique_ptr<ParamEintrag[], Freigabe> e_;
    double real_ = 2.5;
    int ganz_ = 7;
    char text_[64] = "Ventil Größe 6";
    double istwert_ = 40.0;
    int feld_ = 3;
    double ohneKlasse_ = 9.0;
};

TEST_F(UndoCopy, CancelRestoresStoredSettingsAndLeavesProcessValues) {
    iWerteSichern(e_.get(), kAnzahl, 0);
    Aendern();
    iWerteZuruecksetzen(e_.get(), kAnzahl, 0);
    EXPECT_EQ(real_, 2.5);
    EXPECT_EQ(ganz_, 7);
    EXPECT_STREQ(text_, "Ventil Größe 6");
    EXPECT_EQ(feld_, 3);
    EXPECT_EQ(istwert_, -1.0);
    EXPECT_EQ(ohneKlasse_, -1.0);
}

TEST_F(UndoCopy, SavedRealsBecomeTheLastAcceptedValuesOfTheirControls) {
    iWerteSichern(e_.get(), kAnzahl, 0);
    EXPECT_EQ(dLetzterWert(11, 0), 2.5);
    EXPECT_EQ(dLetzterWert(999, 0), 0.0);  // no row: 0
    vLetzterWertSetzen(11, 0, 4.75);
    EXPECT_EQ(dLetzterWert(11, 0), 4.75);
    // The accepted value is not the saved one: Cancel still restores the opening value.
    real_ = 4.75;
    iWerteZuruecksetzen(e_.get(), kAnzahl, 0);
    EXPECT_EQ(real_, 2.5);
}

TEST_F(UndoCopy, ALaterWindowOverwritesOnlyItsOwnRows) {
    iWerteSichern(e_.get(), kAnzahl, 0);
    double anderer = 1.0;
    std::unique_ptr<ParamEintrag[], Freigabe> klein(pNewParamEintraege(1));
    klein[0].iTyp = PARAM_TYP_REAL;
    std::strcpy(klein[0].sKlasse, "p");
    klein[0].pWert[0] = &anderer;
    klein[0].iCtrl = 21;
    iWerteSichern(klein.get(), 1, 0);
    EXPECT_EQ(WerteCache[0].dWert[0], 1.0);
    EXPECT_EQ(WerteCache[0].iControl, 21);
    EXPECT_EQ(WerteCache[1].iWert[0], 7);  // row 1 keeps the first window's value
    EXPECT_EQ(dLetzterWert(11, 0), 0.0);
}

TEST_F(UndoCopy, CountsAndSlotsOutsideTheCopyAreBounded) {
    // More entries than rows: only the rows that exist are used.
    std::unique_ptr<ParamEintrag[], Freigabe> viele(pNewParamEintraege(WERTECACHE_ZEILEN + 5));
    int werte[WERTECACHE_ZEILEN + 5];
    for (int i = 0; i < WERTECACHE_ZEILEN + 5; ++i) {
        werte[i] = i;
        viele[i].iTyp = PARAM_TYP_INT;
        std::strcpy(viele[i].sKlasse, "p");
        viele[i].pWert[0] = &werte[i];
    }
    iWerteSichern(viele.get(), WERTECACHE_ZEILEN + 5, 0);
    for (int& w : werte) w = -1;
    iWerteZuruecksetzen(viele.get(), WERTECACHE_ZEILEN + 5, 0);
    EXPECT_EQ(werte[WERTECACHE_ZEILEN - 1], WERTECACHE_ZEILEN - 1);
    EXPECT_EQ(werte[WERTECACHE_ZEILEN], -1);
    // A slot outside the record does nothing.
    iWerteSichern(e_.get(), kAnzahl, PARAM_WERT_SLOTS);
    iWerteZuruecksetzen(e_.get(), kAnzahl, -1);
    iWerteSichern(nullptr, kAnzahl, 0);
}

}  // namespace
