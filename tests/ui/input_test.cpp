// Step rounding, dither frequency, value conversions, limit checks and range-message texts.
#include <gtest/gtest.h>

#include <climits>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ui/input.h"

// Checks the arithmetic and text helpers behind numeric entry, mostly by running a table of inputs
// and expected results through one loop, so a new case is a new row. The dither tests form a
// chain: dSchrittweiteRechnen turns a frequency into a whole period and back, its counter picks
// the increment in iSchrittweiteInkrement, and kind 2 of vWertUmrechnen shows the same conversion
// as text. The result code of dGrenzeBerechnen selects the sentence in sGrenzeMeldung. The dither
// source and WerteCache outlive a single test, so the tests that use them set or reset them first.
TEST(Input, RundeAufRaster) {
    struct Case {
        double wert, schritt;
        int begrenzen;
        double min, max, aus;
    } cases[] = {
        {0.123456, 0.001, 1, 0, 10, 0.123},
        {10.0004, 0.001, 1, 0, 10, 10.0},  // 10.000 is not above the maximum
        {-0.0004, 0.001, 1, 0, 10, 0.0},
        {0.7, 0.5, 1, 0.8, 10, 1.0},    // 0.5 lies below the minimum: one step up
        {10.3, 0.5, 1, 0, 10.2, 10.0},  // 10.5 lies above the maximum: one step down
        {0.7, 0.5, 0, 0.8, 10, 0.5},    // without the clamp flag no correction
        {-3.0, 0.5, 1, 0, 10, -2.5},    // only one step is corrected
        {0.3, 0.1, 1, 0, 0.3, 0.3},     // 3 * 0.1 is the maximum, not above it
        {0.1, 0.1, 1, 0.1, 1, 0.1},
        {2.26, 0.25, 1, 0, 10, 2.25},
        {2.26, -0.25, 1, 0, 10, 2.25},               // a negative step counts by its magnitude
        {7.3, 0.0, 1, 0, 5, 7.3},                    // no step: unrounded
        {3000000004.0, 1.0, 0, 0, 0, 3000000000.0},  // over 2^31 steps: the step grows tenfold
    };
    for (const auto& c : cases) {
        // The value becomes a whole number of steps: 2.26 / 0.25 = 9.04 gives 9 steps, 2.25. In
        // binary, 3 * 0.1 comes out slightly above 0.3, so the comparison with the maximum needs a
        // tolerance; a strict one would step down to 0.2. A clamped result can still lie outside
        // the limits, as -2.5 does with a minimum of 0.
        double aus = dRundeAufRaster(c.wert, c.schritt, c.begrenzen, c.min, c.max);
        EXPECT_NEAR(aus, c.aus, 1e-12) << c.wert << " / " << c.schritt;
    }
    // EXPECT_NEAR takes -0.0 and 0.0 as equal, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(dRundeAufRaster(-0.0004, 0.001, 1, 0, 10)));  // 0, not -0
    // A step that is not a number acts like step 0: the value comes back unrounded.
    EXPECT_EQ(dRundeAufRaster(5.0, std::nan(""), 1, 0, 10), 5.0);
}

// The period is 1000 / f in milliseconds, cut to a whole number, and the frequency is computed
// back from it and rounded down. 15 Hz gives 66.7, so 66, then 15.15 Hz, which ends as 14; 21 Hz
// gives 47, then 21.3 Hz, which ends as 20.
TEST(Input, SchrittweiteWithUnitOneAndLooseLimits) {
    const DitherDaten lose{1, 0.0, 1e6};
    struct Case {
        double f;
        double aus;
        int zaehler, inkrement;
    } cases[] = {
        {333.0, 330.0, 3, 250},   {15.0, 14.0, 66, 2},      {100.0, 100.0, 10, 20},
        {1000.0, 1000.0, 1, 250}, {5000.0, 1000.0, 1, 250},  // the period never drops below the unit
        {21.0, 20.0, 47, 5},
    };
    for (const auto& c : cases) {
        int zaehler = -1;
        EXPECT_EQ(dSchrittweiteRechnen(c.f, lose, &zaehler), c.aus) << c.f;
        EXPECT_EQ(zaehler, c.zaehler) << c.f;
        EXPECT_EQ(iSchrittweiteInkrement(zaehler), c.inkrement) << c.f;
    }
}

TEST(Input, SchrittweiteUnitLimitsAndZero) {
    int zaehler = -1;
    EXPECT_EQ(dSchrittweiteRechnen(333.0, {5, 0.0, 1e6}, &zaehler), 200.0);  // period 5 units
    // The counter holds milliseconds, not multiples of the unit: 333 Hz needs 3 ms, which is
    // raised to one unit of 5.
    EXPECT_EQ(zaehler, 5);
    EXPECT_EQ(dSchrittweiteRechnen(30.0, {5, 0.0, 1e6}, &zaehler), 30.0);  // 33.3 -> 30 -> 33 Hz -> 30
    EXPECT_EQ(zaehler, 30);
    // The limits apply after the rounding, and the counter may be null when only the frequency is
    // wanted.
    EXPECT_EQ(dSchrittweiteRechnen(333.0, {1, 50.0, 200.0}, nullptr), 200.0);
    EXPECT_EQ(dSchrittweiteRechnen(15.0, {1, 50.0, 200.0}, nullptr), 50.0);
    EXPECT_EQ(dSchrittweiteRechnen(333.0, {0, 0.0, 1e6}, nullptr), 330.0);  // unit 0 counts as 1
    // No finite period: no division by zero, the lowest frequency the limits allow.
    for (double f : {0.0, -5.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        // Infinity also ends at the lower limit, not the upper one.
        EXPECT_EQ(dSchrittweiteRechnen(f, {1, 40.0, 400.0}, &zaehler), 40.0) << f;
        // The counter is not derived from the limited result: 40 Hz would mean 25 ms and increment
        // 5, while 2 belongs to periods from 50 ms up.
        EXPECT_EQ(iSchrittweiteInkrement(zaehler), 2);
    }
}

TEST(Input, SchrittweiteIncrementTable) {
    struct Case {
        int zaehler, inkrement;
    } cases[] = {{1000, 2}, {50, 2}, {49, 5}, {16, 5}, {15, 10}, {12, 10}, {11, 20}, {10, 20},
                 {9, 25},   {8, 25}, {7, 45}, {6, 45}, {5, 85},  {4, 85},  {3, 250}, {0, 250}};
    // The rows sit on both sides of each threshold, such as 50 and 49 or 16 and 15, so a
    // comparison that is off by one fails here. Short periods get large increments.
    for (const auto& c : cases) EXPECT_EQ(iSchrittweiteInkrement(c.zaehler), c.inkrement) << c.zaehler;
}

namespace {
// Stands in as a dither source with unit 1 and limits of 50 to 200 Hz, narrow enough that 333 Hz
// is visibly clamped.
DitherDaten EngeGrenzen() {
    return {1, 50.0, 200.0};
}
}  // namespace

// Kinds 0 and 1 print at most four decimals without trailing zeros. Kind 3 drops the fraction
// before subtracting the parameter: 95.2 becomes 95, minus 100 is -5, where cutting the difference
// -4.8 would give -4. Kind 2 prints the period of the already rounded frequency: 15 Hz becomes 14
// Hz, and 1000 / 14 gives 71, not 66.
TEST(Input, WertUmrechnenValueToText) {
    struct Case {
        double wert;
        int art, parameter;
        const char* text;
    } cases[] = {
        {3.14159, 0, 0, "3.1416"}, {-2.5, 1, 7, "-2.5"}, {12.0, 0, 0, "12"}, {105.7, 3, 100, "5"},
        {95.2, 3, 100, "-5"},      {-0.4, 3, 0, "0"},    {333.0, 2, 1, "3"}, {333.0, 2, 2, "2"},
        {15.0, 2, 1, "71"},        {333.0, 2, 0, "3"},
    };
    for (const auto& c : cases) {
        char text[WERTTEXT_LAENGE + 1];
        double wert = c.wert;
        vWertUmrechnen(text, &wert, c.art, c.parameter, 0);
        EXPECT_STREQ(text, c.text) << c.wert << " kind " << c.art;
        // Writing the text must not touch the value, even when kind 2 rounds the frequency on the
        // way.
        EXPECT_EQ(wert, c.wert);
    }
}

// With the last argument 1 the text is the input. Kind 3 reads a whole number and adds the
// parameter, so "7.9" gives 7 + 100 = 107. Kind 2 takes the text as a period: 66 ms is 15.15 Hz,
// which rounds to 14.
TEST(Input, WertUmrechnenTextToValue) {
    struct Case {
        const char* text;
        int art, parameter;
        double wert;
    } cases[] = {
        {"12.5", 0, 0, 12.5},   {" +7.25", 1, 0, 7.25}, {"-3", 0, 0, -3.0}, {"7", 3, 100, 107.0},
        {"7.9", 3, 100, 107.0}, {"-5", 3, 100, 95.0},   {"3", 2, 1, 330.0}, {"66", 2, 1, 14.0},
    };
    for (const auto& c : cases) {
        char text[WERTTEXT_LAENGE + 1];
        std::strcpy(text, c.text);
        // No row expects -99, so a conversion that writes nothing fails.
        double wert = -99.0;
        vWertUmrechnen(text, &wert, c.art, c.parameter, 1);
        EXPECT_DOUBLE_EQ(wert, c.wert) << c.text << " kind " << c.art;
    }
}

// Text without a number differs from the text "0": for kind 2 a zero period yields the lowest
// frequency, while here the old value stays.
TEST(Input, WertUmrechnenLeavesTheValueWhenTheTextHoldsNoNumber) {
    for (int art : {0, 2, 3}) {
        char text[WERTTEXT_LAENGE + 1] = "Fehler";
        double wert = 42.0;
        vWertUmrechnen(text, &wert, art, 1, 1);
        EXPECT_EQ(wert, 42.0) << art;
    }
}

TEST(Input, WertUmrechnenTextIsBounded) {
    // The eight extra bytes are a guard zone behind the longest permitted text and its terminator.
    std::vector<char> text(WERTTEXT_LAENGE + 1 + 8, 'x');
    for (int art : {0, 3}) {
        // Written out in full, 1e300 has 301 digits, and it is far beyond the range of an int,
        // which matters for kind 3.
        double wert = 1e300;
        vWertUmrechnen(text.data(), &wert, art, 0, 0);
        EXPECT_LE(std::strlen(text.data()), static_cast<std::size_t>(WERTTEXT_LAENGE));
        EXPECT_EQ(text[WERTTEXT_LAENGE + 1], 'x');
    }
}

TEST(Input, WertUmrechnenReciprocalUsesTheDitherSource) {
    vSetDitherQuelle(EngeGrenzen);
    char text[WERTTEXT_LAENGE + 1] = "0";
    double wert = 0.0;
    vWertUmrechnen(text, &wert, 2, 1, 1);  // a period of 0: no division, the lowest frequency
    EXPECT_EQ(wert, 50.0);
    wert = 333.0;
    vWertUmrechnen(text, &wert, 2, 1, 0);  // 333 Hz is clamped to 200 Hz: period 5
    EXPECT_STREQ(text, "5");
    // The source is global. Left in place, it would clamp kind 2 in other tests, turning the
    // expected "3" for 333 Hz into "5".
    vSetDitherQuelle(nullptr);
    vWertUmrechnen(text, &wert, 2, 1, 0);
    EXPECT_STREQ(text, "3");
}

TEST(Input, GrenzeBerechnen) {
    // These are passed by address as the outer bound of the corrected value; a null pointer means
    // there is none.
    const double min38 = 3.8, max21 = 2.05;
    struct Case {
        double wert, grenze;
        int kleiner;
        double schritt;
        // Equality only decides whether the value is accepted. Once it is rejected, the correction
        // still goes one step past the limit: 1.5 against 2.0 becomes 2.1, not 2.0.
        int gleich;
        const double* param;
        double aus;
        // 0 means accepted and unchanged, 1 that the value had to be less, 2 that it had to be
        // greater.
        int ergebnis;
    } cases[] = {
        {2.0, 2.0, 0, 0.1, 0, nullptr, 2.1, 2},  // maximum must be greater than the minimum 2.0
        {2.0, 2.0, 0, 0.1, 1, nullptr, 2.0, 0},  // equality allowed
        {1.5, 2.0, 0, 0.1, 1, nullptr, 2.1, 2},
        {2.0, 2.0, 0, 0.1, 0, &max21, 2.05, 2},  // not above the parameter's maximum
        {3.0, 2.0, 0, 0.1, 0, nullptr, 3.0, 0},
        {5.0, 4.0, 1, 0.5, 0, nullptr, 3.5, 1},  // must be less
        {4.0, 4.0, 1, 0.5, 0, nullptr, 3.5, 1},
        {4.0, 4.0, 1, 0.5, 1, nullptr, 4.0, 0},
        {5.0, 4.0, 1, 0.5, 0, &min38, 3.8, 1},  // not below the parameter's minimum
        {1.0, 4.0, 1, 0.5, 0, nullptr, 1.0, 0},
    };
    for (const auto& c : cases) {
        int ergebnis = -1;
        EXPECT_DOUBLE_EQ(
            dGrenzeBerechnen(c.wert, &ergebnis, c.grenze, c.kleiner, c.schritt, c.gleich, c.param), c.aus)
            << c.wert << " vs " << c.grenze;
        EXPECT_EQ(ergebnis, c.ergebnis) << c.wert << " vs " << c.grenze;
    }
}

TEST(Input, MessageTexts) {
    // The last argument selects the language: 0 German, 1 English, 2 French.
    EXPECT_EQ(sGrenzeMeldung(2, "Maximum", "Minimum", 0), "'Maximum' muss grösser sein als 'Minimum'");
    EXPECT_EQ(sGrenzeMeldung(1, "Min", "Max", 1), "'Min' has to be less than 'Max'");
    EXPECT_EQ(sGrenzeMeldung(1, "Min", "Max", 2), "'Min' doit être moins que 'Max'");
    EXPECT_EQ(sGrenzeMeldung(0, "Min", "Max", 0), "");

    EXPECT_EQ(sEinstellbereichReal(0.0, 100.0, 2, 0), "Einstellbereich: 0.00 - 100.00");
    EXPECT_EQ(sEinstellbereichReal(-1.5, 2.25, 6, 1), "Setting range: -1.500000 - 2.250000");
    // The limits are rounded, not cut, to the requested decimals, so 99.6 shows as 100.
    EXPECT_EQ(sEinstellbereichReal(0.0, 99.6, 0, 2), "Plage de réglage: 0 - 100");
    // Six decimals are still accepted; 7 falls back to none.
    EXPECT_EQ(sEinstellbereichReal(0.0, 100.0, 7, 0), "Einstellbereich: 0 - 100");
    EXPECT_EQ(sEinstellbereichInt(0, 0, 0), "Einstellbereich: 0 - 0");
    EXPECT_EQ(sEinstellbereichInt(-5, 30, 1), "Setting range: -5 - 30");
    EXPECT_STREQ(pGrenzwerteSetzenText(0),
                 "Bitte setzen Sie die Grenzwerte im Menü\n'Parameter Antrieb Begrenzungen'");
    EXPECT_STREQ(pGrenzwerteSetzenText(1), "Please set limits in menu 'Drive Parameters limits'");
}

TEST(Input, LastAcceptedValues) {
    // The cache is global, so rows left by other code could otherwise match the control numbers
    // used below.
    for (auto& zeile : WerteCache) zeile = WerteCacheZeile{};
    WerteCache[3].iControl = 17;
    WerteCache[9].iControl = 17;
    WerteCache[4].iControl = 21;
    vLetzterWertSetzen(17, 0, 2.5);
    EXPECT_EQ(WerteCache[3].dLetzterWert[0], 2.5);
    EXPECT_EQ(WerteCache[9].dLetzterWert[0], 2.5);  // every row of the control
    EXPECT_EQ(WerteCache[4].dLetzterWert[0], 0.0);
    // Makes the two rows of control 17 differ, so the next read shows which one answers.
    WerteCache[9].dLetzterWert[0] = 7.0;
    EXPECT_EQ(dLetzterWert(17, 0), 2.5);  // the first row of the control
    // An unknown control reads as 0.0, which a caller cannot tell from a stored zero.
    EXPECT_EQ(dLetzterWert(99, 0), 0.0);
    vLetzterWertSetzen(17, 10, 1.0);  // index outside the row: nothing written
    vLetzterWertSetzen(17, -1, 1.0);
    EXPECT_EQ(dLetzterWert(17, 10), 0.0);
    EXPECT_EQ(dLetzterWert(17, 0), 2.5);
    EXPECT_EQ(iKonfigTextPruefen(1, "abc"), 0);
}

TEST(Input, PanelAnpassung) {
    struct Case {
        // prozent is the least scale allowed, and prop makes the other dimension follow. For 2000
        // x 1000 on a 1005 high screen, 90 % of the height is 904, a scale of 45 %, so 60 %
        // applies: 1200 x 600. That is still too tall and is cut to 904, with the width following
        // to 452.
        int bildH, bildB, panelH, panelB, prozent, prop;
        bool skaliert;
        // skalH and skalB are the size after scaling, h and b the visible size after cutting. A
        // width is cut to 95 % of the screen, 1529 of 1610, a height to 90 %.
        int skalH, skalB, h, b, scroll;
    } cases[] = {
        {1005, 1610, 500, 800, 60, 1, false, 500, 800, 500, 800, SCROLL_KEINE},  // fits
        // Taller than the screen: scaled to at least 60 %, then cut to 90 % with both bars.
        {1005, 1610, 2000, 1000, 60, 1, true, 1200, 600, 904, 452, SCROLL_VERTIKAL | SCROLL_HORIZONTAL},
        // Wider than the screen, width alone: scaled to 90 %, still above 98 %: cut with one bar.
        {1005, 1610, 800, 2100, 90, 0, true, 800, 1890, 800, 1529, SCROLL_HORIZONTAL},
        // Smaller than the screen but above 95 % of its height: only cut.
        {1005, 1610, 980, 500, 60, 0, false, 980, 500, 904, 500, SCROLL_VERTIKAL},
        // 100 %: never scaled, only cut.
        {1005, 1610, 2000, 1000, 100, 0, false, 2000, 1000, 904, 1000, SCROLL_VERTIKAL},
        // Scaled to 90 % of the screen height when that is above the least percentage.
        {1005, 1610, 1100, 500, 60, 1, true, 904, 411, 904, 411, SCROLL_KEINE},
    };
    for (const auto& c : cases) {
        PanelAnpassung a{};
        ASSERT_EQ(iPanelAnpassungRechnen(c.bildH, c.bildB, c.panelH, c.panelB, c.prozent, c.prop, &a), 0);
        EXPECT_EQ(a.bSkaliert, c.skaliert) << c.panelH << "x" << c.panelB;
        EXPECT_EQ(a.iSkalHoehe, c.skalH) << c.panelH << "x" << c.panelB;
        EXPECT_EQ(a.iSkalBreite, c.skalB) << c.panelH << "x" << c.panelB;
        EXPECT_EQ(a.iHoehe, c.h) << c.panelH << "x" << c.panelB;
        EXPECT_EQ(a.iBreite, c.b) << c.panelH << "x" << c.panelB;
        EXPECT_EQ(a.iScrollBalken, c.scroll) << c.panelH << "x" << c.panelB;
    }
    PanelAnpassung a{};
    // A zero screen or panel dimension is refused with -1.
    EXPECT_EQ(iPanelAnpassungRechnen(0, 1600, 500, 800, 60, 1, &a), -1);
    EXPECT_EQ(iPanelAnpassungRechnen(1000, 1600, 500, 0, 60, 1, &a), -1);
}

TEST(Input, DateiPfadPruefen) {
    struct Case {
        const char* pfad;
        int max, ergebnis;
    } cases[] = {
        {"/home/u/abcdefghijklmnopqrstuvwx.par", 25, 2},  // 24 characters and ".par"
        {"/home/u/abcdefghijklmnopqrs.par", 25, 0},       // 19 characters and ".par"
        {"/home/u/abcdefghijklmnopqrst.par", 25, 2},
        {"/d/äöüäöüäöüäöüäöüä.par", 25, 0},  // characters, not bytes
        {"/a.par", 25, 0},
        {"datei.par", 25, 1},
        {"", 25, 1},
        {"/home/u/abcdefghijklmnopqrstuvwx.mhx", 260, 0},
    };
    // Only the name after the last slash counts, extension included, and it may have at most max -
    // 2 characters: with 25, 19 + 4 = 23 passes and 20 + 4 = 24 does not. Result 1 stands for an
    // empty or relative path, 2 for a name that is too long.
    for (const auto& c : cases) EXPECT_EQ(iDateiPfadPruefen(c.pfad, c.max), c.ergebnis) << c.pfad;
    EXPECT_EQ(iDateiPfadPruefen(nullptr, 25), 1);
    // The number shown is the maximum less 6, the two reserved characters and the four of ".par":
    // 25 gives 19, 260 gives 254.
    EXPECT_EQ(sDateinameZuLangText(25, 0), "Dateiname zu lang! (max. 19 Zeichen)");
    EXPECT_EQ(sDateinameZuLangText(260, 2), "Nom du fichier trop long! (max. 254 caractères)");
    EXPECT_STREQ(pPfadUngueltigText(1), "Path or Filename not valid");
    EXPECT_STREQ(pUeberschreibenText(0), "Soll die existierende Datei überschrieben werden?");
    EXPECT_STREQ(pSchreibgeschuetztText(2), "Le fichier est apparamment procédé!");
    EXPECT_STREQ(pDateiMuster(0), "*.par");
    EXPECT_STREQ(pDateiMuster(1), "*.txt");
    EXPECT_STREQ(pDateiMuster(2), "*.mhx");
    // An unknown file kind falls back to the pattern of kind 0.
    EXPECT_STREQ(pDateiMuster(7), "*.par");
}

// Leading blanks are skipped and reading stops at the first character that is no digit, so " -7x"
// gives -7. Numbers outside the int range are refused, not wrapped or clamped; the 20-digit row
// does not even fit 64 bits.
TEST(Input, WholeNumbersFromCardAnswers) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"42", true, 42},         {" -7x", true, -7},           {"", false, 0},
                 {"abc", false, 0},        {"2147483647", true, INT_MAX}, {"2147483648", false, 0},
                 {"-2147483649", false, 0}, {"99999999999999999999", false, 0}};
    for (const auto& c : cases) {
        int v = 0;
        EXPECT_EQ(bGanzLesen(c.text, &v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    EXPECT_FALSE(bGanzLesen(nullptr, nullptr));
}
