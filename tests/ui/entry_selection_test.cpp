// Selection of a window's records from the dictionary and their filling: element counts by device,
// shared addresses, the two parameter sets, the array's capacity, failed addresses, and what the
// filling writes (limits per element, colours, the transfer list).
#include "ui/entry_selection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "state/device_ident.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/window_codes.h"

namespace {

// An array from pNewParamEintraege goes back through iFreeParamEintraege; without this deleter the
// unique_ptr would call delete[] on it.
struct Loeschen {
    void operator()(ParamEintrag* e) const { iFreeParamEintraege(e); }
};
using Eintraege = std::unique_ptr<ParamEintrag[], Loeschen>;

// The same number sizes the array and is the default limit of a selection, so a selection cannot
// be told of more room than was allocated.
constexpr int kPlatz = 400;

// The card type goes to two places, the identification string and SET_REGLER, and both must agree.
void Geraet(int familieZwei, int kartentyp, int profilgenerator = 0) {
    char ident[] = "011101014A02100H";
    // Only the character after the 'A' changes, so the card type must be a single digit: 2 turns
    // the string into "011101014A22100H".
    ident[10] = static_cast<char>('0' + kartentyp);
    SET_GERAETEKENNUNG(ident);
    SET_REGLER(kartentyp);
    SET_VL6_FAMILIE(familieZwei);
    SET_PROFILGENERATOR(profilgenerator);
    // Characteristic correction and optimisation, and feature 57, bring 211, 221-224 and 601.
    SET_KENNLINIENKORREKTUR(1);
    SET_KL_OPTIMIERUNG(1);
    SET_FEATURE_57(1);
}

std::string Kartentyp() {
    char typ[4] = {};
    KARTENTYP_TEXT(typ);
    return typ;
}

// The window code and class letter under which parameter nr is selected (its first of each).
struct Wahl {
    std::string code;
    std::string klasse;
};
// Both buffers start zeroed and only their first character is used, so a parameter listed under
// several windows or classes is selected through the first of each.
Wahl WahlFuer(int nr) {
    char codes[8] = {}, klassen[16] = {};
    iGetParamFenster(codes, nr);
    iGetParamKlasse(klassen, nr);
    return {std::string(1, codes[0]), std::string(1, klassen[0])};
}

// Each test gets its own working directory, because the error log is written under a relative
// name, and its own empty record array. The program state is global, so it is reset before and
// after the test.
class EntrySelection : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/terv-selection-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        ZustandZuruecksetzen();
        e_.reset(pNewParamEintraege(kPlatz));
    }
    void TearDown() override {
        ZustandZuruecksetzen();
        // The working directory is restored before the removal; otherwise the process would stand
        // in a deleted directory and the next test's current_path() would fail.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    // Selects the window of nr from record 0; returns the number of records made.
    int Auswahl(int nr, int platz = kPlatz) {
        // A platz below kPlatz makes the selection treat the array as shorter than it is, so that
        // a test can look at the records behind the limit.
        const Wahl w = WahlFuer(nr);
        return iParamEintraegeSuchen(w.code.c_str(), Kartentyp().c_str(), w.klasse.c_str(), e_.get(), 0,
                                     platz);
    }
    // The indices come out in ascending order, so front() and back() are the first and last record
    // of nr among the first n.
    std::vector<int> Records(int nr, int n) const {
        std::vector<int> r;
        for (int i = 0; i < n; ++i)
            if (e_[i].iNummer == nr) r.push_back(i);
        return r;
    }
    static std::string Log() {
        // A log that was never written cannot be opened and reads as an empty string.
        std::ifstream in("ZEB_Error.err");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    Eintraege e_;
    std::filesystem::path dir_, previous_;
};

// One row is a device and the number of records expected for nr on it: {1, 2, 0, 1010, 8} means
// family two, card type 2, no profile generator, eight records of 1010.
struct Anzahl {
    int familieZwei;
    int kartentyp;
    int profilgenerator;
    int nr;
    int erwartet;
};

TEST_F(EntrySelection, ElementCountsFollowTheDevice) {
    // Parameter 1010 shows how the device decides: one record for {0, 0, 0}, two with family two
    // on card 0, eight with family two on card 2. The profile generator brings eight as well, on
    // card 2 without family two and on card 0 with it.
    const Anzahl faelle[] = {
        {0, 0, 0, 1010, 1}, {0, 2, 0, 1011, 1}, {1, 0, 0, 1010, 2}, {1, 1, 0, 1011, 2}, {1, 2, 0, 1010, 8},
        {1, 2, 0, 1011, 4}, {0, 2, 1, 1010, 8}, {1, 0, 1, 1010, 8}, {1, 2, 0, 151, 8},  {1, 2, 0, 171, 4},
        {0, 2, 0, 151, 1},  {0, 2, 0, 171, 1},  {1, 2, 0, 211, 10}, {1, 0, 0, 601, 15}, {1, 2, 0, 223, 11},
        {1, 2, 0, 224, 11}, {1, 2, 0, 583, 1},  {1, 2, 0, 584, 1},
    };
    for (const Anzahl& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.nr << " family two " << f.familieZwei << " card "
                                          << f.kartentyp << " profiles " << f.profilgenerator);
        // State and array start anew for every row, so neither an earlier device nor its records
        // can count towards this one.
        ZustandZuruecksetzen();
        Geraet(f.familieZwei, f.kartentyp, f.profilgenerator);
        e_.reset(pNewParamEintraege(kPlatz));
        const int n = Auswahl(f.nr);
        const std::vector<int> r = Records(f.nr, n);
        EXPECT_EQ(static_cast<int>(r.size()), f.erwartet);
        // The elements of one parameter are consecutive.
        if (!r.empty()) {
            // Eight records at 12 to 19 give 19 - 12 + 1 = 8; a foreign record in between would
            // make the span larger than the count.
            EXPECT_EQ(r.back() - r.front() + 1, static_cast<int>(r.size()));
        }
    }
}

TEST_F(EntrySelection, DigitalInputsShareOneAddressAndOneLabel) {
    Geraet(1, 2);
    const int n = Auswahl(1010);
    const std::vector<int> r = Records(1010, n);
    // This must stop the test on a mismatch, because r[0] is read below.
    ASSERT_EQ(r.size(), 8u);
    // The two output lists are optional: with nullptr only the records are filled.
    iParamEintraegeFuellen(WahlFuer(1010).code.c_str(), e_.get(), 0, n, nullptr, nullptr);
    for (int i : r) {
        EXPECT_EQ(e_[i].pWert[0], e_[r[0]].pWert[0]);
        EXPECT_STREQ(e_[i].sName, e_[r[0]].sName);
        EXPECT_NE(e_[i].sKlasse[0], '\0');
    }
}

TEST_F(EntrySelection, ArrayElementsGetTheirOwnAddressesAndLimits) {
    Geraet(1, 2);
    const int n = Auswahl(211);
    const std::vector<int> r = Records(211, n);
    ASSERT_EQ(r.size(), 10u);
    iParamEintraegeFuellen(WahlFuer(211).code.c_str(), e_.get(), 0, n, nullptr, nullptr);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const ParamEintrag& e = e_[r[k]];
        int typ = -1;
        EXPECT_EQ(e.pWert[0], piGetParamAdresse(&typ, 211, k));
        EXPECT_EQ(e.iTyp, typ);
        // The comparison values start as the record's own limits, so where a query supplies no
        // limit the check passes by itself. For integer fields a limit counts only when the query
        // returns 1.
        double min = e.dMin, max = e.dMax;
        if (typ == PARAM_TYP_INT_FELD) {
            int a = 0, b = 0;
            if (iGetParamMin(&a, 211, k) == 1) min = a;
            if (iGetParamMax(&b, 211, k) == 1) max = b;
        } else {
            iGetParamMin(&min, 211, k);
            iGetParamMax(&max, 211, k);
        }
        EXPECT_EQ(e.dMin, min);
        EXPECT_EQ(e.dMax, max);
    }
}

TEST_F(EntrySelection, UnknownWindowCodeMakesNoRecord) {
    // The result is the index after the last record made, not a count: starting at 7 and finding
    // nothing gives 7.
    EXPECT_EQ(iParamEintraegeSuchen("#", Kartentyp().c_str(), "p", e_.get(), 7, kPlatz), 7);
    EXPECT_EQ(e_[7].iTyp, PARAM_TYP_LEER);
}

TEST_F(EntrySelection, StopsAtTheCapacityOfTheArray) {
    Geraet(1, 2);
    const int alle = Auswahl(211);
    // With five records or fewer the limit used below would not bind and the test would prove
    // nothing.
    ASSERT_GT(alle, 5);
    // A fresh array is needed, since the first selection has already filled record 5.
    e_.reset(pNewParamEintraege(kPlatz));
    EXPECT_EQ(Auswahl(211, 5), 5);
    EXPECT_EQ(e_[5].iTyp, PARAM_TYP_LEER);  // nothing written past the capacity
    EXPECT_EQ(e_[5].iNummer, 0);
    // A selection that begins at a full array makes nothing.
    EXPECT_EQ(iParamEintraegeSuchen(WahlFuer(211).code.c_str(), Kartentyp().c_str(), "p", e_.get(), 5, 5), 5);
    EXPECT_EQ(e_[5].iNummer, 0);
}

TEST_F(EntrySelection, SecondParameterSetGivesTheSameParametersWithItsOwnAddresses) {
    Geraet(1, 2);
    SET_PARAMETERSATZ_2(1);
    const std::string typ = Kartentyp();
    piSetParamSatz(0);
    const int n0 = iParamEintraegeSuchen("3", typ.c_str(), "p", e_.get(), 0, kPlatz);
    ASSERT_GT(n0, 0);
    std::vector<void*> satz0;
    // The addresses are kept before the second selection runs, to show afterwards that it leaves
    // the first set's records alone.
    for (int i = 0; i < n0; ++i) satz0.push_back(e_[i].pWert[0]);
    piSetParamSatz(1);
    const int n1 = iParamEintraegeSuchen("3", typ.c_str(), "p", e_.get(), n0, kPlatz);
    // The second selection starts at n0 and returns an end index, so equal counts give twice n0:
    // 30 records in the first set would give 60.
    ASSERT_EQ(n1, 2 * n0);
    int verschieden = 0;
    for (int i = 0; i < n0; ++i) {
        EXPECT_EQ(e_[i].iNummer, e_[n0 + i].iNummer);
        EXPECT_EQ(e_[i].pWert[0], satz0[i]);
        verschieden += e_[i].pWert[0] != e_[n0 + i].pWert[0];
    }
    // A single differing address is enough; parameters may have the same address in both sets.
    EXPECT_GT(verschieden, 0);
    piSetParamSatz(0);
}

TEST_F(EntrySelection, MissingAddressIsLoggedAndEndsTheSelection) {
    Geraet(1, 2);
    // Parameter 221 selects the characteristic-curve row; a value outside 0-1 has no row.
    int typ = -1;
    int* magnet = static_cast<int*>(piGetParamAdresse(&typ, 221, 0));
    ASSERT_NE(magnet, nullptr);
    *magnet = 5;
    // The first record already lacks its address, so the selection ends with none.
    EXPECT_EQ(Auswahl(223), 0);
    *magnet = 0;
    const std::string log = Log();
    const auto speicher = log.find("Param-Nr = 223, Param-Idx = 0, Param-Fenster = -2");
    const auto auswahl = log.find("Param-Nr = 223, Param-Idx = 0, Param-Fenster = -1");
    ASSERT_NE(speicher, std::string::npos) << log;
    ASSERT_NE(auswahl, std::string::npos) << log;
    // The two entries differ only in the window field, and the one with -2 has to stand before the
    // one with -1.
    EXPECT_LT(speicher, auswahl);
}

TEST_F(EntrySelection, FillingWritesTheTransferListAndLampColours) {
    Geraet(1, 2);
    const std::string typ = Kartentyp();
    const int n = iParamEintraegeSuchen("A", typ.c_str(), "v", e_.get(), 0, kPlatz);
    ASSERT_GT(n, 0);
    // The lists have one element more than there are records, and the marker -7 in it shows a
    // write past the end.
    std::vector<int> nummern(n + 1, -7), typen(n + 1, -7);
    EXPECT_EQ(iParamEintraegeFuellen("A", e_.get(), 0, n, nummern.data(), typen.data()), 0);
    const int gruen[] = {1010, 1011, 1018, 1019, 1022, 11040, 11041, 11042, 504};
    for (int i = 0; i < n; ++i) {
        const ParamEintrag& e = e_[i];
        SCOPED_TRACE(e.iNummer);
        EXPECT_EQ(nummern[i], e.iNummer);
        EXPECT_EQ(typen[i], e.iTyp);
        EXPECT_EQ(e.iAusFarbe, -1);
        const bool istGruen = std::find(std::begin(gruen), std::end(gruen), e.iNummer) != std::end(gruen);
        // The listed numbers get pure green as their on colour; the others keep -1, as the off
        // colour does throughout.
        EXPECT_EQ(e.iEinFarbe, istGruen ? 0x00FF00 : -1);
        if (e.iAuswahlAnzahl > 0) {
            EXPECT_STREQ(e.sEinheit, "");
        }
    }
    EXPECT_EQ(nummern[n], -7);
}

TEST_F(EntrySelection, EmptyRangeFillsNothing) {
    Geraet(1, 2);
    const int n = Auswahl(211);
    ASSERT_GT(n, 2);
    int nummern[1] = {-7}, typen[1] = {-7};
    // The end index is exclusive: 2 to 2 is empty, and 2 to 1, with the end before the start, is
    // treated the same way.
    EXPECT_EQ(iParamEintraegeFuellen("3", e_.get(), 2, 2, nummern, typen), 0);
    EXPECT_EQ(iParamEintraegeFuellen("3", e_.get(), 2, 1, nummern, typen), 0);
    EXPECT_EQ(nummern[0], -7);
    // The selection leaves -1 in these fields, so the value still being there shows that the
    // filling did not touch record 2.
    EXPECT_EQ(e_[2].iPosition, -1);
    EXPECT_EQ(e_[2].iCtrlStyle, -1);
}

}  // namespace
