// The parameter-file reader on its own: value lines by their shape (blanks, "!" and "PD" inside a
// text value), the header of both formats, the profile block by version, and damaged files.
#include "app/param_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Passed to ParDateiZerlegen as the title to match for the current format. The older title "TERV
// QMR" is recognised in the tests below although it is not passed in.
constexpr const char* kTitel = "TERV QMR/VL6";

// One input line with its expected split. In rows with gut false the remaining fields are only
// fillers, because the loop skips them.
struct ZeilenFall {
    const char* zeile;
    bool gut;
    const char* wert;
    int typ, nummer, index;
};

TEST(ParReader, ValueLinesSplitAtTheirLastThreeBlanks) {
    // The split counts blanks from the end, so the value may hold blanks itself: "hinten  0 645
    // 0!" has four, the last three separate the fields and the first stays in the value as "hinten
    // ". 4294967297 is 2^32 + 1, which would wrap to a plausible 1 if it were narrowed without a
    // range check.
    const ZeilenFall faelle[] = {
        {"abc 0 645 0!", true, "abc", 0, 645, 0},
        {"Kommentar mit  Leerzeichen 0 646 0!", true, "Kommentar mit  Leerzeichen", 0, 646, 0},
        {"Achtung! wichtig! 0 647 0!", true, "Achtung! wichtig!", 0, 647, 0},
        {"PD-Ventil 0 644 0!", true, "PD-Ventil", 0, 644, 0},
        {" 0 648 0!", true, "", 0, 648, 0},
        {"hinten  0 645 0!", true, "hinten ", 0, 645, 0},
        {"1.25 2 11 1!", true, "1.25", 2, 11, 1},
        {"-7 3 151 4!", true, "-7", 3, 151, 4},
        {"abc 0 645 0", true, "abc", 0, 645, 0},       // the closing "!" lost
        {"abc 0 645 0!rest", true, "abc", 0, 645, 0},  // behind the fourth field: ignored
        {"abc 0 645!", false, "", 0, 0, 0},            // three fields
        {"abc 0 64x5 0!", false, "", 0, 0, 0},         // a number that does not parse
        {"5 1 4294967297 0!", false, "", 0, 0, 0},     // beyond 32 bits
        {"PD12.5", false, "", 0, 0, 0},                // a profile line
        {"", false, "", 0, 0, 0},
    };
    for (const auto& f : faelle) {
        ParWertZeile z;
        EXPECT_EQ(ParWertZeileZerlegen(f.zeile, z), f.gut) << f.zeile;
        // After a rejected line only the return value is checked; nothing is expected of the
        // contents of z.
        if (!f.gut) continue;
        EXPECT_EQ(z.wert, f.wert) << f.zeile;
        EXPECT_EQ(z.typ, f.typ) << f.zeile;
        EXPECT_EQ(z.nummer, f.nummer) << f.zeile;
        EXPECT_EQ(z.index, f.index) << f.zeile;
    }
}

TEST(ParReader, BlankProtectionKeepsTheLastThreeBlanks) {
    // An array and not a pointer to a literal, because both functions change the text in place.
    char zeile[] = "a b c 0 645 0!";
    // sizeof counts the terminating NUL, so the length passed is one less, here 14.
    vLeerzeichenSchuetzen(zeile, static_cast<int>(sizeof zeile - 1));
    // Of the five blanks the first two become 0x17. The literal is split because a hex escape
    // takes every hex digit that follows, so "\x17b" would be read as a single escape.
    EXPECT_EQ(std::string(zeile),
              "a\x17"
              "b\x17"
              "c 0 645 0!");
    vLeerzeichenZurueck(zeile);
    EXPECT_EQ(std::string(zeile), "a b c 0 645 0!");
    // Exactly three blanks are all separators, so nothing may be replaced.
    char drei[] = "a 0 645 0!";
    vLeerzeichenSchuetzen(drei, static_cast<int>(sizeof drei - 1));
    EXPECT_EQ(std::string(drei), "a 0 645 0!");
}

TEST(ParReader, VersionsBelow1516HaveSixLinesPerSequence) {
    const std::pair<const char*, bool> faelle[] = {{"1.5.1.5", true},  {"1.5.1.6", false}, {"1.5.2.0", false},
                                                   {"1.5.1.10", true}, {"", true},         {"2", false}};
    for (const auto& [version, alt] : faelle) EXPECT_EQ(ParVersionAlt(version), alt) << version;
}

// The bytes are a std::string so that a case can carry a NUL in the middle.
struct KopfFall {
    const char* name;
    std::string bytes;
    ParArt art;
};

// An array, so that sizeof still covers the text behind the embedded NUL; building a string from a
// plain pointer would stop at "ab".
constexpr char kMitNul[] = "TERV QMR/VL6\n1.5.1.6\n0\n011101014A02100H\nab\0c 0 645 0!\n";

TEST(ParReader, FirstLinesDecideTheFormat) {
    const KopfFall faelle[] = {
        {"current, CR LF", "TERV QMR/VL6\r\n1.5.1.6\r\n1\r\nMIXXXXXX0A021003\r\n", ParArt::Aktuell},
        {"current, LF", "TERV QMR/VL6\n1.5.1.6\n0\n011101014A02100H\n", ParArt::Aktuell},
        {"title in other case", "terv qmr/vl6\n1.5.1.6\n0\n011101014A02100H\n", ParArt::Fremd},
        {"family 2", "TERV QMR/VL6\n1.5.1.6\n2\n011101014A02100H\n", ParArt::Fremd},
        {"family not a number", "TERV QMR/VL6\n1.5.1.6\nx\n011101014A02100H\n", ParArt::Fremd},
        {"no ident line", "TERV QMR/VL6\n1.5.1.6\n0\n", ParArt::Fremd},
        {"empty", "", ParArt::Fremd},
        {"NUL byte", std::string(kMitNul, sizeof kMitNul - 1), ParArt::Fremd},
        {"older, flag 1", "TERV QMR\r\n1\r\n011101014A02100H\r\n", ParArt::Alt},
        {"older, empty flag", "TERV QMR\n\n011101014A02100H\n", ParArt::Alt},
        {"older, no second line", "TERV QMR\n", ParArt::Fremd},
        {"older title, long second line", "TERV QMR\n10\n011101014A02100H\n", ParArt::Fremd},
        {"garbage", "\xff\xfe garbage\n", ParArt::Fremd},
    };
    for (const auto& f : faelle) EXPECT_EQ(ParDateiZerlegen(f.bytes, kTitel).art, f.art) << f.name;
}

TEST(ParReader, LinesAreCutAndCarryNoCarriageReturn) {
    // Long enough that the cut removes the " 0 645 0!" at the end, which leaves a line without its
    // three separators.
    const std::string lang(150, 'x');
    const ParInhalt p =
        ParDateiZerlegen("TERV QMR/VL6\r\n1.5.1.6\r\n0\r\n011101014A02100H-zu-lang-fuer-19\r\n" + lang +
                             " 0 645 0!\r\n"
                             "Bearbeiter\xe4 0 645 0!\r\r\n",
                         kTitel);
    ASSERT_EQ(p.art, ParArt::Aktuell);
    // The ident is cut to 19 characters: the 16 of "011101014A02100H" and "-zu".
    EXPECT_EQ(p.kennung, "011101014A02100H-zu");
    // The long line lost its fields with its tail; the Windows-1252 text arrives as UTF-8.
    ASSERT_EQ(p.werte.size(), 1u);
    EXPECT_EQ(p.werte[0].wert, "Bearbeiter\xc3\xa4");
}

// The four header lines of the current format, with family 1; the tests append the body to them.
std::string Kopf(const char* version, const char* kennung) {
    return std::string("TERV QMR/VL6\r\n") + version + "\r\n1\r\n" + kennung + "\r\n";
}
constexpr const char* kKarte2 = "MIMIXX2X0A222003";
const std::string kSequenz6 = "PD1.5\r\nPD2\r\nPD3\r\nPD4\r\nPD0.5\r\nPD1\r\n";
const std::string kSequenz8 = kSequenz6 + "PD1\r\nPD0\r\n";

TEST(ParReader, ProfileBlockByVersion) {
    // "PD" alone opens the block and each "PDE" ends one profile, so both sequences land in
    // profile 0 and profile 1 stays empty. The first line of a sequence gives the target position
    // 1.5, the fifth the stop time 0.5.
    const ParInhalt neu = ParDateiZerlegen(
        Kopf("1.5.1.6", kKarte2) + "7 1 41 0!\r\nPD\r\n" + kSequenz8 + kSequenz8 + "PDE\r\nPDE\r\n", kTitel);
    ASSERT_EQ(neu.art, ParArt::Aktuell);
    EXPECT_TRUE(neu.profilBlock);
    ASSERT_EQ(neu.profile[0].size(), 2u);
    EXPECT_TRUE(neu.profile[1].empty());
    EXPECT_DOUBLE_EQ(neu.profile[0][0].dZielPosition, 1.5);
    EXPECT_DOUBLE_EQ(neu.profile[0][0].dStopzeit, 0.5);
    EXPECT_EQ(neu.profile[0][0].iSequenzAusgang, 1);
    EXPECT_EQ(neu.profile[0][0].iSequenzEnde, 1);
    EXPECT_EQ(neu.werte.size(), 1u);

    const ParInhalt alt =
        ParDateiZerlegen(Kopf("1.5.1.5", kKarte2) + "PD\r\n" + kSequenz6 + "PDE\r\n" + kSequenz6, kTitel);
    ASSERT_EQ(alt.art, ParArt::Aktuell);
    ASSERT_EQ(alt.profile[0].size(), 1u);
    ASSERT_EQ(alt.profile[1].size(), 1u);  // the end of the file ends the block between sequences
    // The six-line form has no lines for these two fields, so they are expected to be 0.
    EXPECT_EQ(alt.profile[1][0].iSequenzEnde, 0);
    EXPECT_EQ(alt.profile[1][0].iProfilEnde, 0);
}

TEST(ParReader, PdLinesOfOtherCardTypesAreSkipped) {
    // If the block were read for this ident, the lone "PD1.5" would be a cut sequence and the file
    // refused. The value line behind the skipped lines must still arrive.
    const ParInhalt p =
        ParDateiZerlegen(Kopf("1.5.1.6", "MIXXXXXX0A021003") + "PD\r\nPD1.5\r\n7 1 41 0!\r\n", kTitel);
    ASSERT_EQ(p.art, ParArt::Aktuell);
    EXPECT_FALSE(p.profilBlock);
    ASSERT_EQ(p.werte.size(), 1u);
    EXPECT_EQ(p.werte[0].nummer, 41);
}

TEST(ParReader, DamagedProfileBlockRefusesTheFile) {
    // Each case breaks one thing in an otherwise plausible block. The first has three of eight
    // lines, unlike an end between two sequences, which is accepted.
    const std::pair<const char*, std::string> faelle[] = {
        {"sequence cut by the end", "PD\r\nPD1.5\r\nPD2\r\nPD3\r\n"},
        {"line shorter than two characters",
         "PD\r\nP\r\nPD2\r\nPD3\r\nPD4\r\nPD0.5\r\nPD1\r\nPD1\r\nPD0\r\n"},
        {"value not a number", "PD\r\nPDx\r\nPD2\r\nPD3\r\nPD4\r\nPD0.5\r\nPD1\r\nPD1\r\nPD0\r\n"},
        {"integer beyond 32 bits", "PD\r\n" + kSequenz6 + "PD99999999999\r\nPD0\r\n"},
        {"line without PD", "PD\r\n1.5\r\nPD2\r\nPD3\r\nPD4\r\nPD0.5\r\nPD1\r\nPD1\r\nPD0\r\n"},
    };
    for (const auto& [name, block] : faelle)
        EXPECT_EQ(ParDateiZerlegen(Kopf("1.5.1.6", kKarte2) + block, kTitel).art, ParArt::Fremd) << name;
}

TEST(ParReader, OlderFormatKeepsLinesByPosition) {
    // The blank line must be kept as an empty entry, otherwise the lines behind it would move up
    // one position. The 100 characters of the last line are cut to 80.
    const ParInhalt p = ParDateiZerlegen(
        "TERV QMR\r\n1\r\n011101014A02100H\r\n17-03-2009\r\n\r\n" + std::string(100, 'y') + "\r\n", kTitel);
    ASSERT_EQ(p.art, ParArt::Alt);
    EXPECT_EQ(p.regler, "1");
    ASSERT_EQ(p.zeilen.size(), 3u);
    EXPECT_EQ(p.zeilen[0], "17-03-2009");
    EXPECT_EQ(p.zeilen[1], "");
    EXPECT_EQ(p.zeilen[2], std::string(80, 'y'));
}

TEST(ParReader, StrictNumbers) {
    int i = 0;
    double r = 0;
    EXPECT_TRUE(ParGanzzahl("-2147483648", i));
    EXPECT_EQ(i, INT32_MIN);
    // One above the largest 32-bit value, while the smallest one above is still accepted.
    EXPECT_FALSE(ParGanzzahl("2147483648", i));
    EXPECT_FALSE(ParGanzzahl("12 ", i));
    EXPECT_FALSE(ParGanzzahl("", i));
    EXPECT_TRUE(ParReal("-0.125", r));
    EXPECT_DOUBLE_EQ(r, -0.125);
    EXPECT_TRUE(ParReal("1e3", r));
    EXPECT_FALSE(ParReal("1,5", r));
    // strtod would accept "nan" and "inf", so a parser built on it has to refuse them separately.
    EXPECT_FALSE(ParReal("nan", r));
    EXPECT_FALSE(ParReal("inf", r));
}

}  // namespace
