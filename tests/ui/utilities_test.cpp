// Text, number-text, date, device-text and small mathematical utilities.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/util/clock.h"
#include "ui/utilities.h"

// The length cuts the text first. Trailing zeros then go, but only behind a decimal point:
// "1.2000" at 3 becomes "1.2", while "100" at 2 becomes "10" and keeps its zero. The result is 1
// when decimals remain, 0 for a whole number and -1 for an empty text.
TEST(Utilities, NullenAbschneiden) {
    struct Case {
        const char* ein;
        int laenge;
        const char* aus;
        int ergebnis;
    } cases[] = {
        {"12.500", 22, "12.5", 1},   {"12.000", 22, "12", 0},  {".000", 22, "0", 0},
        {"-0.2500", 22, "-0.25", 1}, {"42", 22, "42", 0},      {"", 22, "", -1},
        {"12.", 22, "12", 0},        {"1.2300", 4, "1.23", 1}, {"1.2000", 3, "1.2", 1},
        {"100", 2, "10", 0},         {"3.050", 22, "3.05", 1},
    };
    for (const auto& c : cases) {
        // The function edits its argument in place, so the literal has to be copied into a
        // writable buffer.
        char text[32];
        std::strcpy(text, c.ein);
        EXPECT_EQ(iNullenAbschneiden(text, c.laenge), c.ergebnis) << c.ein;
        EXPECT_STREQ(text, c.aus) << c.ein;
    }
}

// The number is rounded to its decimals, but a short length cuts without rounding: 123.456 at 4
// decimals is "123.4560", and its first 5 characters are "123.4", not "123.5". Zeros before the
// point stay, as in "1000000".
TEST(Utilities, RealZuText) {
    struct Case {
        double wert;
        int dezimalen, laenge;
        const char* aus;
    } cases[] = {
        {3.14159, 4, 22, "3.1416"}, {3.14159, 0, 22, "3"},
        {2.5, 4, 22, "2.5"},        {0.0, 4, 22, "0"},
        {-12.25, 4, 22, "-12.25"},  {1000000.0, 4, 22, "1000000"},
        {0.5, 11, 22, "0.5"},       {1.0 / 3.0, 10, 22, "0.3333333333"},
        {123.456, 4, 5, "123.4"},
    };
    for (const auto& c : cases) {
        char text[32];
        vRealZuText(text, c.wert, c.dezimalen, c.laenge);
        EXPECT_STREQ(text, c.aus) << c.wert << " " << c.dezimalen;
    }
}

TEST(Utilities, RealZuTextNeverWritesPastTheLength) {
    // The length of 22 leaves out the terminator, which lands in text[22], so text[23] is the
    // first byte that must keep its 'x'. 1e300 has 301 digits before the point and cannot fit.
    std::vector<char> text(23 + 8, 'x');
    vRealZuText(text.data(), 1e300, 4, 22);
    EXPECT_EQ(std::strlen(text.data()), 22u);
    EXPECT_EQ(text[23], 'x');
}

// The length counts characters, not bytes: "Mü ll" at 2 keeps "Mü", which is three bytes in UTF-8.
// The cut comes before the trimming, so "AB  CD" at 4 is first "AB  " and then "AB". Spaces
// between letters stay.
TEST(Utilities, LeerzeichenAbschneiden) {
    struct Case {
        const char* ein;
        int laenge;
        const char* aus;
    } cases[] = {
        {"AB  ", 10, "AB"},        {"ABCD", 2, "AB"},   {"    ", 10, ""},
        {"A B ", 3, "A B"},        {"AB  CD", 4, "AB"}, {"Mü ll", 2, "Mü"},
        {"Grösse  ", 6, "Grösse"}, {"", 5, ""},         {"ABC", 0, ""},
    };
    for (const auto& c : cases) {
        char text[32];
        std::strcpy(text, c.ein);
        vLeerzeichenAbschneiden(text, c.laenge);
        EXPECT_STREQ(text, c.aus) << c.ein << " " << c.laenge;
    }
}

TEST(Utilities, Leerzeichen) {
    // Room for 80 spaces and the terminator. A count outside 0 to 80 gives an empty text and is
    // not clamped to the nearest limit.
    char puffer[81];
    struct Case {
        int anzahl;
        std::size_t laenge;
    } cases[] = {{0, 0}, {3, 3}, {80, 80}, {81, 0}, {-1, 0}, {1000, 0}};
    for (const auto& c : cases) {
        // The fill wipes the terminator of the previous case, so strlen finds the right length
        // only if the call wrote its own.
        std::memset(puffer, 'x', sizeof puffer);
        EXPECT_EQ(pLeerzeichen(puffer, c.anzahl), puffer);
        EXPECT_EQ(std::strlen(puffer), c.laenge) << c.anzahl;
        EXPECT_EQ(std::string(puffer).find_first_not_of(' '), std::string::npos);
    }
}

TEST(Utilities, StrKopieReplacesThePreviousBlock) {
    // The returned block belongs to the caller and takes the place of the one passed in, so the
    // old pointer must be overwritten with the result. A null source gives an empty text, not a
    // null pointer.
    char* block = pStrKopie(nullptr, "Ventil");
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "Ventil");
    block = pStrKopie(block, "Grösse µ");  // the previous block is released (ASan would see a leak)
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "Grösse µ");
    // The "ö" takes two bytes, so "Grösse " is 8 bytes long and block + 8 points at "µ". The
    // source lies in the old block, which therefore may be released only after the copy is made.
    block = pStrKopie(block, block + 8);  // a text inside the previous block
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "µ");
    block = pStrKopie(block, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "");
    vFree(block);
    vFree(nullptr);
}

namespace {

std::time_t Lokal(int jahr, int monat, int tag, int h, int m, int s) {
    std::tm tm{};
    tm.tm_year = jahr - 1900;
    tm.tm_mon = monat - 1;
    tm.tm_mday = tag;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    // With -1, mktime itself decides whether daylight saving time applies to the date; a fixed 0
    // could shift summer dates by an hour.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// A clock that gives one moment per reading.
std::vector<std::time_t> gMomente;
std::size_t gLesung = 0;
std::time_t NaechsterMoment() {
    // Readings past the end repeat the last moment, so a list with one entry is a clock that
    // stands still. The list must not be empty, because size() - 1 would wrap around.
    std::time_t t = gMomente[std::min(gLesung, gMomente.size() - 1)];
    ++gLesung;
    return t;
}

}  // namespace

TEST(Utilities, DateAndTimeTexts) {
    std::time_t t = Lokal(2013, 11, 18, 14, 5, 9);
    EXPECT_EQ(sDatumText(t), "11-18-2013");
    EXPECT_EQ(sZeitText(t), "14:05:09");
    EXPECT_EQ(sZeitText(Lokal(2013, 1, 2, 0, 0, 0)), "00:00:00");

    char datum[16] = "11-18-2013";
    // The first two fields change places, month-day-year to day-month-year. A text without all
    // three fields, such as "11-18" below, stays as it is.
    vDatumUmformen(datum);
    EXPECT_STREQ(datum, "18-11-2013");
    char kurz[16] = "11-18";
    vDatumUmformen(kurz);
    EXPECT_STREQ(kurz, "11-18");
}

TEST(Utilities, DateAndTimeReadAcrossMidnightBelongToTheSameSecond) {
    // Time read at 23:59:59, the date just after midnight: the seconds differ, so it reads again.
    gMomente = {Lokal(2013, 11, 18, 23, 59, 59), Lokal(2013, 11, 19, 0, 0, 0), Lokal(2013, 11, 19, 0, 0, 0),
                Lokal(2013, 11, 19, 0, 0, 0)};
    gLesung = 0;
    // Ten and eight characters, each with its terminator.
    char datum[11], zeit[9];
    vDatumZeitLesenVon(datum, zeit, NaechsterMoment);
    EXPECT_STREQ(datum, "19-11-2013");
    EXPECT_STREQ(zeit, "00:00:00");
    // A pass on a steady clock takes three readings, as the second half shows, and the repeat adds
    // two. The fifth reading is past the four listed moments and gets the last one again.
    EXPECT_EQ(gLesung, 5u);

    // A steady clock needs one pass.
    gMomente = {Lokal(2013, 11, 18, 14, 5, 9)};
    gLesung = 0;
    vDatumZeitLesenVon(datum, zeit, NaechsterMoment);
    EXPECT_STREQ(datum, "18-11-2013");
    EXPECT_STREQ(zeit, "14:05:09");
    EXPECT_EQ(gLesung, 3u);

    vDatumZeitLesen(datum, zeit);  // the system clock: formats only
    EXPECT_EQ(std::strlen(datum), 10u);
    EXPECT_EQ(std::strlen(zeit), 8u);
}

// 0x23 is "#", the substitute for a byte without a counterpart. Control bytes such as 0x00 and
// 0x0A pass unchanged.
TEST(Utilities, ZeichenUmsetzenCases) {
    struct Case {
        unsigned char ein, aus;
    } cases[] = {
        {0x81, 0xFC}, {0xF8, 0xBA}, {0xB3, 0x23}, {0x41, 0x41}, {0x14, 0xB6}, {0x15, 0xA7}, {0x7C, 0xA6},
        {0x7D, 0x7D}, {0x7E, 0x7E}, {0x7F, 0x23}, {0x80, 0xC7}, {0x9D, 0xA5}, {0x9E, 0x23}, {0x9F, 0x83},
        {0xA2, 0x23}, {0xA6, 0x23}, {0xA7, 0x23}, {0xA8, 0xBF}, {0xAF, 0xBB}, {0xC4, 0x96}, {0xE1, 0x23},
        {0xE6, 0xB5}, {0xED, 0xF8}, {0xF1, 0xB1}, {0xF6, 0xF7}, {0xF9, 0xB7}, {0xFA, 0x23}, {0xFD, 0x94},
        {0xFF, 0x23}, {0x00, 0x00}, {0x0A, 0x0A},
    };
    for (const auto& c : cases) EXPECT_EQ(ucZeichenUmsetzen(c.ein), c.aus) << std::hex << int(c.ein);
}

TEST(Utilities, ZeichenUmsetzenKeepsLowBytesAndCountsTheMappedHighOnes) {
    int abgebildet = 0;
    for (int b = 0; b < 256; ++b) {
        unsigned char aus = ucZeichenUmsetzen(static_cast<unsigned char>(b));
        // The three excluded bytes lie in the low range but are mapped; the table in the test
        // above checks their values.
        if (b < 0x7F && b != 0x14 && b != 0x15 && b != 0x7C) {
            EXPECT_EQ(aus, b) << b;
        }
        if (b >= 0x7F && aus != '#') ++abgebildet;
    }
    // There are 129 bytes from 0x7F to 0xFF, so 78 of them become "#". The count notices a mapping
    // gained or lost that no listed case covers.
    EXPECT_EQ(abgebildet, 51);  // 46 characters of the same name and 5 substitutes
}

TEST(Utilities, DeviceTextToUtf8) {
    // The literal is split because a hex escape takes in every hex digit that follows: the "be" of
    // "ber" would become part of it.
    EXPECT_EQ(sGeraeteTextZuUtf8("\x81"
                                 "ber"),
              "über");
    EXPECT_EQ(sGeraeteTextZuUtf8("\x14 1 \x15"), "¶ 1 §");
    EXPECT_EQ(sGeraeteTextZuUtf8("Ger\x84t \xB3"), "Gerät #");
    EXPECT_EQ(sGeraeteTextZuUtf8("\xC4"
                                 "\xFD"),
              "\xE2\x80\x93\xE2\x80\x9D");  // en dash, right quote
}

// After the sign the digits follow in base 128, lowest first, each worth its byte minus 0x30:
// "+12" is 1 + 2 * 128 = 257. A first character other than "-" counts as plus, as "x1" shows.
// Values beyond the 32-bit range stop at its limits and do not wrap.
TEST(Utilities, AsciiZuInt) {
    struct Case {
        const char* text;
        std::int32_t wert;
    } cases[] = {
        {"+12", 257},
        {"-12", -257},
        {"", 0},
        {"-", 0},
        {"+", 0},
        {"+0", 0},
        {"x1", 1},
        {"+/", -1},  // a byte below "0" is a negative digit
        {"+\xFF", 207},
        {"+0001", 128 * 128 * 128},
        {"+\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", INT32_MAX},
        {"-\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(iAsciiZuInt(c.text), c.wert) << c.text;
    EXPECT_EQ(iAsciiZuInt(nullptr), 0);
    // The largest value that fits: 2^31 - 1 = 127 + 127*128 + ... with the top digit 1 (base 128).
    EXPECT_EQ(iAsciiZuInt("+\xAF\xAF\xAF\xAF\x37"), INT32_MAX);
    EXPECT_EQ(iAsciiZuInt("+\x30\x30\x30\x30\x38"), INT32_MAX);  // 8 * 128^4 = 2^31 saturates
}

// The value keeps its leading digit, cut toward zero, and the factor is that digit's power of ten:
// -480 gives -400 and 100. Tiny values such as 1e-16 count as zero, and the factor is then 0, so a
// caller must not divide by it unchecked.
TEST(Utilities, Normieren) {
    struct Case {
        double ein, aus, faktor;
    } cases[] = {
        {0.0372, 0.03, 0.01}, {-480.0, -400.0, 100.0}, {10.0, 10.0, 1.0}, {9.99, 9.0, 1.0},
        {1e-16, 0.0, 0.0},    {0.0, 0.0, 0.0},         {1.0, 1.0, 1.0},   {10.5, 1.0 * 10, 10.0},
    };
    for (const auto& c : cases) {
        // No case expects -7, so a call that leaves the factor unwritten fails.
        double faktor = -7.0;
        EXPECT_NEAR(dNormieren(c.ein, &faktor), c.aus, 1e-12) << c.ein;
        EXPECT_NEAR(faktor, c.faktor, 1e-12) << c.ein;
    }
    double faktor = 0.0;
    EXPECT_TRUE(std::isinf(dNormieren(INFINITY, &faktor)));  // returns, no endless loop
    EXPECT_EQ(faktor, 1.0);
    EXPECT_TRUE(std::isnan(dNormieren(NAN, &faktor)));
}

TEST(Utilities, SmallMathematics) {
    EXPECT_EQ(dBetrag(-2.5), 2.5);
    EXPECT_EQ(iMaximum(3, 7), 7);
    EXPECT_EQ(iMaximum(-3, -7), -3);
    EXPECT_EQ(dMinimum(1.5, 1.5), 1.5);
    EXPECT_EQ(dMinimum(2.0, -1.0), -1.0);
    // Zero counts as positive, with either sign bit, so a caller can multiply by the result
    // without losing a value.
    EXPECT_EQ(iVorzeichen(0.0), 1);
    EXPECT_EQ(iVorzeichen(-0.0), 1);
    EXPECT_EQ(iVorzeichen(-1e-300), -1);
    EXPECT_EQ(iVorzeichen(5.0), 1);
}

// The function remembers the last call and the start of the current step, so the rows form one
// sequence and cannot be reordered. Both limits are exclusive: 102.0 is exactly 2 s after the
// start and stays at 1, and the gap of exactly 1 s from 108.0 to 109.0 is no pause. The result is
// 1 just for a raised increment, not for a reset or a fall back to the base.
TEST(Utilities, KeyAccelerationGrowsTenfoldEveryTwoSeconds) {
    struct Schritt {
        double zeit;
        int reset, gesetzt, inkrement;
    } folge[] = {
        {100.0, 1, 0, 1},                                            // arrow pressed: base
        {100.5, 0, 0, 1},   {101.0, 0, 0, 1},   {102.0, 0, 0, 1},    // not yet 2 s
        {102.5, 0, 1, 10},                                           // more than 2 s: tenfold
        {103.5, 0, 0, 10},  {104.0, 0, 0, 10},  {104.6, 0, 1, 100},  // 2 s later: 100
        {105.5, 0, 0, 100}, {106.5, 0, 0, 100}, {106.7, 0, 0, 100},  // 1000 would exceed the maximum
        {108.0, 0, 0, 1},                                            // pause over 1 s: back to the base
        {109.0, 0, 0, 1},   {110.0, 0, 0, 1},   {110.1, 0, 1, 10},
    };
    for (const auto& s : folge) {
        int inkrement = -1;
        EXPECT_EQ(iTastenBeschleunigungSchritt(s.zeit, 1, 100, s.reset, &inkrement), s.gesetzt) << s.zeit;
        EXPECT_EQ(inkrement, s.inkrement) << s.zeit;
    }
}

TEST(Utilities, KeyAccelerationSetsTheControlsIncrement) {
    // The clock speed is shared by the whole process, so it is put back at the end for the tests
    // that follow.
    const double speed = ClockSpeed();
    SetClockSpeed(2.0);
    int panel = NewPanel(0, "Sequenz", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 100, 200);
    ASSERT_GT(panel, 0);
    int control = NewCtrl(panel, CTRL_NUMERIC, "Nr", 10, 10);
    ASSERT_GT(control, 0);
    double inkrement = 0.0;
    EXPECT_EQ(iTastenBeschleunigung(panel, control, 1, 100, 1), 1);
    // Changes 0.5 s apart: the increment stays 1 for 2 s, then grows to 10.
    for (int i = 0; i < 3; ++i) {
        Delay(0.5);
        iTastenBeschleunigung(panel, control, 1, 100, 0);
        ASSERT_EQ(GetCtrlAttribute(panel, control, ATTR_INCR_VALUE, &inkrement), 0);
        EXPECT_EQ(inkrement, 1.0) << i;
    }
    // Three waits of 0.5 s and this one make 2.2 s since the reset, over the 2 s limit, while no
    // single gap exceeds the 1 s that counts as a pause.
    Delay(0.7);
    iTastenBeschleunigung(panel, control, 1, 100, 0);
    ASSERT_EQ(GetCtrlAttribute(panel, control, ATTR_INCR_VALUE, &inkrement), 0);
    EXPECT_EQ(inkrement, 10.0);
    DiscardPanel(panel);
    SetClockSpeed(speed);
}
