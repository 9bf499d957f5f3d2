// Parameter-window records: allocation defaults, the closing reset and the copy between records.
#include "ui/param_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Deleter that hands the array back to iFreeParamEintraege, the counterpart of pNewParamEintraege,
// instead of delete[]. A unique_ptr holding null does not call it.
struct Freigabe {
    void operator()(ParamEintrag* e) const { iFreeParamEintraege(e); }
};
using Eintraege = std::unique_ptr<ParamEintrag[], Freigabe>;

// Checks the fields that allocation and reset bring to the same state. The lamp colours and the
// conversion factor are left out because a reset keeps them, so each test checks those four
// itself.
void ExpectDefaults(const ParamEintrag& e) {
    EXPECT_EQ(e.iNummer, 0);
    EXPECT_EQ(e.iTyp, -1);
    for (void* p : e.pWert) EXPECT_EQ(p, nullptr);
    EXPECT_STREQ(e.sKlasse, "");
    EXPECT_EQ(e.iNachkomma, 0);
    EXPECT_EQ(e.dInkrement, 1.0);
    EXPECT_EQ(e.dRaster, 1.0);
    EXPECT_EQ(e.iRundung, 1);
    EXPECT_EQ(e.dMin, 0.0);
    EXPECT_EQ(e.dMax, 0.0);
    EXPECT_EQ(e.bGesperrt, 0);
    EXPECT_EQ(e.bSichtbar, 1);
    EXPECT_EQ(e.iAuswahlAnzahl, -1);
    for (int q = 0; q < PARAM_AUSWAHL_MAX; ++q) {
        EXPECT_STREQ(e.sAuswahlText[q], "");
        // An unused choice has its own index as its value, so choice 3 starts with 3 and not with
        // 0.
        EXPECT_EQ(e.iAuswahlWert[q], q);
        EXPECT_STREQ(e.sAuswahlAnzeige[q], "");
        EXPECT_EQ(e.iAuswahlAnzeigeCtrl[q], 0);
    }
    EXPECT_STREQ(e.sName, "");
    EXPECT_STREQ(e.sEinheit, "");
    EXPECT_EQ(e.iPosition, -1);
    EXPECT_EQ(e.iSeite, 0);
    EXPECT_EQ(e.iPanel, 0);
    EXPECT_EQ(e.iCtrl, 0);
    EXPECT_EQ(e.iEinheitCtrl, 0);
    EXPECT_EQ(e.iCtrlStyle, -1);
    EXPECT_EQ(e.iCtrlModus, 1);
    EXPECT_EQ(e.iAttr737, 1);
    EXPECT_EQ(e.iAttr700, 16);
    EXPECT_EQ(e.iMaxLaenge, 0);
    EXPECT_EQ(e.iSchreibPos, 0);
    EXPECT_EQ(e.iLesePos, 0);
    EXPECT_EQ(e.iSchreibBefehl, 0);
    EXPECT_EQ(e.iLeseBefehl, 0);
    EXPECT_STREQ(e.sEinText, "");
    EXPECT_STREQ(e.sAusText, "");
}

// Fills every kind of field with something other than its default.
void Beschreiben(ParamEintrag& e, int nr) {
    // Static, because the record keeps only the address, which must stay valid after this function
    // returns.
    static int wert = 0;
    e.iNummer = nr;
    e.iTyp = 2;
    e.pWert[0] = &wert;
    std::strcpy(e.sKlasse, "p012");
    e.dMin = -5.0;
    e.dMax = 5.0;
    e.iAuswahlAnzahl = 2;
    std::strcpy(e.sAuswahlText[1], "zwei");
    e.iAuswahlWert[1] = 9;
    std::strcpy(e.sName, "Rampe Auf");
    std::strcpy(e.sEinheit, "[s]");
    e.iPanel = 4;
    e.iCtrl = 7;
    e.iCtrlStyle = 100;
    std::strcpy(e.sEinText, "Ein");
    e.iEinFarbe = 0x00FF00;
    e.iAusFarbe = -1;
    e.iFaktorCode = 3;
    e.dFaktor = 0.25;
}

TEST(ParamEntry, EveryAllocatedRecordHasTheDefaults) {
    Eintraege e(pNewParamEintraege(3));
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectDefaults(e[i]);
        EXPECT_EQ(e[i].iEinFarbe, 0);
        EXPECT_EQ(e[i].iAusFarbe, 0);
        EXPECT_EQ(e[i].iFaktorCode, 1);
        EXPECT_EQ(e[i].dFaktor, 1.0);
    }
    // A count of zero or less yields null, and freeing null is accepted with 0.
    EXPECT_EQ(pNewParamEintraege(0), nullptr);
    EXPECT_EQ(pNewParamEintraege(-4), nullptr);
    EXPECT_EQ(iFreeParamEintraege(nullptr), 0);
}

TEST(ParamEntry, ResetKeepsLampColoursAndConversionFactor) {
    Eintraege e(pNewParamEintraege(1));
    Beschreiben(e[0], 111);
    vParamEintragReset(&e[0]);
    ExpectDefaults(e[0]);
    // These are the values Beschreiben wrote, not the allocation defaults 0, 0, 1 and 1.0.
    EXPECT_EQ(e[0].iEinFarbe, 0x00FF00);
    EXPECT_EQ(e[0].iAusFarbe, -1);
    EXPECT_EQ(e[0].iFaktorCode, 3);
    EXPECT_EQ(e[0].dFaktor, 0.25);
}

TEST(ParamEntry, CopyRefusesEqualAndNegativeIndices) {
    Eintraege e(pNewParamEintraege(3));
    Beschreiben(e[0], 11);
    Beschreiben(e[2], 22);
    struct Fall {
        int von, nach, ergebnis;
    };
    // The source index is judged before the target: -2 -> -3 has two negative indices and answers
    // 2, the code for a bad source. Equal indices answer 1, a negative target alone 3.
    for (const Fall& f : {Fall{0, 0, 1}, Fall{-1, 1, 2}, Fall{0, -1, 3}, Fall{-2, -3, 2}}) {
        SCOPED_TRACE(testing::Message() << f.von << " -> " << f.nach);
        EXPECT_EQ(iParamEintragKopieren(e.get(), f.von, f.nach), f.ergebnis);
        // A refused copy must write nothing: record 1 still has its defaults and record 0 its
        // number.
        ExpectDefaults(e[1]);
        EXPECT_EQ(e[0].iNummer, 11);
    }
    EXPECT_EQ(iParamEintragKopieren(e.get(), 0, 1), 0);
    EXPECT_EQ(e[1].iNummer, 11);
    // The copy takes over the address, so both records then refer to the same value.
    EXPECT_EQ(e[1].pWert[0], e[0].pWert[0]);
    EXPECT_STREQ(e[1].sKlasse, "p012");
    EXPECT_EQ(e[1].dMin, -5.0);
    EXPECT_STREQ(e[1].sAuswahlText[1], "zwei");
    EXPECT_EQ(e[1].iAuswahlWert[1], 9);
    EXPECT_STREQ(e[1].sEinheit, "[s]");
    EXPECT_STREQ(e[1].sEinText, "Ein");
    EXPECT_EQ(e[1].dFaktor, 0.25);
    // Record 2 was filled beforehand to show that copying 0 to 1 does not run on into its
    // neighbour.
    EXPECT_EQ(e[2].iNummer, 22);
}

}  // namespace
