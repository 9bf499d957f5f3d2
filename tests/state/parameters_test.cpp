// The data set: the list of numbers, the types, the storage of every value, refused accesses and
// the error log, the parameter sets, the solenoid rows and the shared storage.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/util/charset.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/window_codes.h"
#include "state_fixture.h"

namespace {

using DataSet = StateTest;

// Second parameter set in use: the flag and an enhanced controller.
void SecondSetDevice() {
    // Both settings are needed. ParameterSetsKeepTwoValues takes away first the card type and then
    // the flag, and each time set 0 is all that is left.
    SET_PARAMETERSATZ_2(1);
    SET_GERAETEKENNUNG("011101014A22100H");
}

// The position in the list is also the index into ParameterTypen, so positions matter and not just
// membership. The landmarks pin a few of them: a number inserted or removed near the front shifts
// the later ones and fails here.
TEST_F(DataSet, ListHasItsLandmarksAndNoDuplicates) {
    const std::map<int, int> landmarks = {{641, 0},   {1, 8},       {131, 92},  {151, 137},
                                          {541, 183}, {1001, 200},  {51, 244},  {61, 256},
                                          {181, 269}, {20001, 282}, {301, 302}, {366, 338}};
    std::set<int> seen;
    int count = 0;
    // The list ends with a 0, which is no parameter number and is not included in
    // ANZAHL_PARAMETER.
    for (; ParameterNummern[count] != 0; ++count) {
        // insert() reports false in `second` when the number is already in the set, so a duplicate
        // is named at its second occurrence.
        EXPECT_TRUE(seen.insert(ParameterNummern[count]).second) << ParameterNummern[count];
        EXPECT_EQ(iParamListenPosition(ParameterNummern[count]), count);
    }
    EXPECT_EQ(count, ANZAHL_PARAMETER);
    for (const auto& [nr, pos] : landmarks) EXPECT_EQ(ParameterNummern[pos], nr) << nr;
    // The lookup has to answer -1 for unknown numbers. The 0 matters most: it does occur in the
    // array as the end mark, but must not be found as an entry.
    for (int nr : {-5, 0, 5, 7, 537, 1088, 20000, 20002, 99999})
        EXPECT_EQ(iParamListenPosition(nr), -1) << nr;
}

// The types are 0 text, 1 integer, 2 real, 3 integer array and 4 real array. They say little about
// the index: 303 and 304 have six elements each but carry the types 1 and 2.
TEST_F(DataSet, TypesAreFilledFromTheDictionary) {
    // Checks that the table starts out empty. As 0 is also the type of a text, an entry that was
    // never filled would look like a text, which is why the totals below are compared.
    for (int t : ParameterTypen) ASSERT_EQ(t, 0);
    ParameterTypenFuellen();
    int counts[5] = {};
    for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
        // ASSERT and not EXPECT, because the value indexes `counts` right after and a type outside
        // 0 to 4 would write past the array.
        ASSERT_GE(ParameterTypen[i], 0);
        ASSERT_LE(ParameterTypen[i], 4);
        ++counts[ParameterTypen[i]];
    }
    // The five totals add up to 339 (42 + 93 + 196 + 5 + 3), which agrees with the landmark 366 at
    // the last position, 338. A parameter that changes its type on purpose moves two of these
    // numbers.
    EXPECT_EQ(counts[0], 42);
    EXPECT_EQ(counts[1], 93);
    EXPECT_EQ(counts[2], 196);
    EXPECT_EQ(counts[3], 5);
    EXPECT_EQ(counts[4], 3);
    EXPECT_EQ(LogEntries(), 0);
    const std::map<int, int> samples = {{641, 0},   {41, 1},    {111, 2}, {151, 3},  {211, 4},  {303, 1},
                                        {304, 2},   {583, 3},   {585, 1}, {1085, 2}, {1086, 1}, {544, 0},
                                        {20001, 1}, {11031, 2}, {644, 0}, {181, 1},  {190, 1},  {185, 2}};
    // A number missing from the list would give position -1 and read in front of the array, so
    // samples must be listed numbers.
    for (const auto& [nr, type] : samples) EXPECT_EQ(ParameterTypen[iParamListenPosition(nr)], type) << nr;
}

// Every number of the list, on every card type, has storage, a type, a class string and window codes.
TEST_F(DataSet, EveryNumberIsCompleteOnEveryCardType) {
    // The three idents differ in the character that holds the card type: 0, 1 and 2.
    for (const char* ident : {"011101014A02100H", "011101014A12100H", "011101014A22100H"}) {
        SET_GERAETEKENNUNG(ident);
        for (int family2 : {0, 1}) {
            SET_VL6_FAMILIE(family2);
            for (int i = 0; ParameterNummern[i] != 0; ++i) {
                const int nr = ParameterNummern[i];
                int type = -1;
                // Index 0 is valid for every listed number, array or not, so one call per number
                // is enough.
                EXPECT_NE(piGetParamAdresse(&type, nr, 0), nullptr) << nr;
                EXPECT_GE(type, 0) << nr;
                char window[3];
                char klass[6];
                // Cleared first, so that strlen below finds an end within the three bytes and an
                // untouched buffer counts as length 0.
                std::memset(window, 0, sizeof window);
                iGetParamFenster(window, nr);
                iGetParamKlasse(klass, nr);
                EXPECT_GE(std::strlen(window), 1u) << nr;
                EXPECT_STRNE(klass, "?") << nr;
            }
        }
    }
    // Checked once after all combinations: a single refused number on one card type is enough to
    // fail.
    EXPECT_EQ(LogEntries(), 0);
}

// Writes a distinct value into every element of every parameter (both sets, both rows), then reads
// them all back: a value that two parameters share by mistake shows the later write.
TEST_F(DataSet, EveryValueHasStorageOfItsOwn) {
    SecondSetDevice();
    // The numbers that keep a value of their own in each parameter set; all others have one value
    // for both.
    const std::set<int> perSet = {21, 22, 23, 24,  35,  36,  91,  92,  93,  94,  95,  96,
                                  97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108};
    // Number of separate storage places per parameter. 583 and 585 accept two indices but fall
    // under the default of 1, since both indices lead to the same place.
    auto elements = [](int nr) {
        switch (nr) {
            case 151:
                return 8;
            case 171:
                return 4;
            case 211:
                return 10;
            case 223:
            case 224:
                return 11;
            case 303:
            case 304:
            case 305:
                return 6;
            case 601:
                return 15;
            default:
                return 1;
        }
    };
    struct Slot {
        int nr, idx, set, row;
        // std::map needs an ordering of its keys; std::tie compares the four members one after the
        // other.
        bool operator<(const Slot& o) const {
            return std::tie(nr, idx, set, row) < std::tie(o.nr, o.idx, o.set, o.row);
        }
    };
    // Makes the set and the solenoid row current before an access. The access functions take
    // neither as an argument but read both from the program state.
    auto select = [](const Slot& s) {
        piSetParamSatz(s.set);
        iSetParamWert(221, 0, nullptr, s.row, 0.0);
    };
    // Maps a storage place to the last value written there. If two slots were one place in memory,
    // the earlier one would read back the value of the later.
    std::map<Slot, int> expected;
    int seed = 1;
    for (int set = 0; set < 2; ++set)
        for (int row = 0; row < 2; ++row)
            for (int i = 0; ParameterNummern[i] != 0; ++i) {
                const int nr = ParameterNummern[i];
                // 221, 20001 and the ident 544 choose the row, the set and the card type; 644 and 11031
                // share storage on purpose.
                if (nr == 221 || nr == 20001 || nr == 544 || nr == 644 || nr == 11031) continue;
                // The seed grows with every element and is never reused, so no two writes carry
                // the same value.
                for (int idx = 0; idx < elements(nr); ++idx, ++seed) {
                    // The key names the place and not the moment of writing: set and row become 0
                    // wherever the parameter does not depend on them. Parameter 41 is written four
                    // times, each time under the key {41, 0, 0, 0}, and the last seed is the one
                    // expected.
                    const Slot slot{nr, idx, perSet.count(nr) ? set : 0, nr == 223 || nr == 224 ? row : 0};
                    // Uses the real set and row of the loops, not the reduced key, so that the
                    // write happens under the selection being tested.
                    select(Slot{nr, idx, set, row});
                    const std::string text = std::to_string(seed);
                    // Text, integer and real are all passed, and the parameter's type decides
                    // which one is stored. The real gets an extra 0.5, so an integer converted by
                    // mistake is noticed.
                    ASSERT_EQ(iSetParamWert(nr, idx, text.c_str(), seed, seed + 0.5), 0) << nr;
                    expected[slot] = seed;
                }
            }
    // The map runs by parameter number and not in writing order, so set and row have to be
    // selected again for each slot.
    for (const auto& [slot, value] : expected) {
        select(slot);
        int type = -1;
        piGetParamAdresse(&type, slot.nr, slot.idx);
        char text[PARAM_TEXT_MAX_BYTES];
        int iv = -1;
        double rv = -1;
        ASSERT_EQ(iGetParamWert(slot.nr, slot.idx, text, &iv, &rv), 0);
        const std::string where = std::to_string(slot.nr) + "[" + std::to_string(slot.idx) + "] set " +
                                  std::to_string(slot.set) + " row " + std::to_string(slot.row);
        // Short texts hold only the first digits of the seed.
        if (type == 0) {
            // A short text keeps only the start of the seed, so the test asks whether the stored
            // text is a prefix: a one-character field holding "1" is right for 1234.
            EXPECT_EQ(std::to_string(value).rfind(text, 0), 0u) << where << ": " << text;
        }
        if (type == 0) {
            // The empty text is a prefix of everything and would pass the check above, so it is
            // ruled out separately.
            EXPECT_GE(std::strlen(text), 1u) << where;
        }
        if (type == 1 || type == 3) {
            EXPECT_EQ(iv, value) << where;
        }
        if (type == 2 || type == 4) {
            // Comparing for equality is sound here: whole numbers of this size plus 0.5 are exact
            // in a double.
            EXPECT_EQ(rv, value + 0.5) << where;
        }
    }
    EXPECT_EQ(LogEntries(), 0);
}

// The access can fail in two ways that `type` tells apart. An unknown number leaves it as it was;
// a known number with a bad index still reports its type, so 151 with index 8 gives null and type
// 3.
TEST_F(DataSet, RefusedAccessesWriteOneLogEntryEach) {
    struct Case {
        int nr;
        int idx;
        bool accepted;
        int typeAfter;  // -1: left as it was
    };
    // For the arrays the last valid index is mostly listed next to the first invalid one, such as
    // 601 with 14 and 15. The scalars 41 and 641 accept any index, even a negative one, while 585
    // refuses -1 although its two indices share one place.
    const Case cases[] = {
        {7, 0, false, -1},   {0, 0, false, -1},   {537, 3, false, -1}, {151, 8, false, 3},
        {151, 7, true, 3},   {151, -1, false, 3}, {171, 4, false, 3},  {303, 6, false, 1},
        {303, 5, true, 1},   {304, 6, false, 2},  {305, 5, true, 2},   {211, 10, false, 4},
        {211, 9, true, 4},   {223, 11, false, 4}, {224, 10, true, 4},  {601, 15, false, 3},
        {601, 14, true, 3},  {583, 1, true, 3},   {583, 2, false, 3},  {585, 1, true, 1},
        {585, -1, false, 1}, {41, -5, true, 1},   {41, 100, true, 1},  {641, 9, true, 0},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the expected count is exactly 0 or 1.
        ClearLog();
        int type = -1;
        void* address = piGetParamAdresse(&type, c.nr, c.idx);
        EXPECT_EQ(address != nullptr, c.accepted) << c.nr << "[" << c.idx << "]";
        EXPECT_EQ(type, c.typeAfter) << c.nr << "[" << c.idx << "]";
        EXPECT_EQ(LogEntries(), c.accepted ? 0 : 1) << c.nr << "[" << c.idx << "]";
        if (!c.accepted) {
            // The entry is looked at before the write and read calls below, as a refused access
            // through those adds to the log as well.
            const std::string expected = "Param-Nr = " + std::to_string(c.nr) +
                                         ", Param-Idx = " + std::to_string(c.idx) +
                                         ", Param-Fenster = -2\r\n";
            EXPECT_NE(LogText().find(expected), std::string::npos) << LogText();
            // Refusal reaches the value functions as return code 1. The output variable keeps its
            // 5, whereas iGetParamInt has no error channel and answers 0, which a caller cannot
            // tell from a stored 0.
            EXPECT_EQ(iSetParamWert(c.nr, c.idx, "x", 1, 1.0), 1);
            int iv = 5;
            EXPECT_EQ(iGetParamWert(c.nr, c.idx, nullptr, &iv, nullptr), 1);
            EXPECT_EQ(iv, 5);
            EXPECT_EQ(iGetParamInt(c.nr, c.idx), 0);
        }
    }
}

// Compares addresses, since equal values alone would not prove that two indices share one element.
TEST_F(DataSet, IndexedValuesThatShareOneElement) {
    int type = 0;
    EXPECT_EQ(piGetParamAdresse(&type, 583, 0), piGetParamAdresse(&type, 583, 1));
    EXPECT_EQ(piGetParamAdresse(&type, 585, 0), piGetParamAdresse(&type, 585, 1));
    EXPECT_NE(piGetParamAdresse(&type, 583, 0), piGetParamAdresse(&type, 584, 0));
    EXPECT_EQ(piGetParamAdresse(&type, 41, 0), piGetParamAdresse(&type, 41, 77))
        << "a scalar ignores the index";
    EXPECT_EQ(piGetParamAdresse(&type, 41, 0), piGetParamAdresse(&type, 41, 0)) << "addresses stay put";
}

// Values are written under set 0 and then set 1, and reading after switching back shows that
// neither overwrote the other. 25 is the counterexample: written under set 1, it reads the same
// under set 0.
TEST_F(DataSet, ParameterSetsKeepTwoValues) {
    SecondSetDevice();
    piSetParamSatz(0);
    iSetParamWert(21, 0, nullptr, 0, 1.25);
    iSetParamWert(105, 0, nullptr, 7, 0.0);
    piSetParamSatz(1);
    EXPECT_EQ(iGetParamSatz(), 1);
    iSetParamWert(21, 0, nullptr, 0, 2.5);
    iSetParamWert(105, 0, nullptr, 9, 0.0);
    iSetParamWert(25, 0, nullptr, 0, 3.0);  // one value for both sets
    double r = 0;
    iGetParamWert(21, 0, nullptr, nullptr, &r);
    EXPECT_EQ(r, 2.5);
    piSetParamSatz(0);
    iGetParamWert(21, 0, nullptr, nullptr, &r);
    EXPECT_EQ(r, 1.25);
    EXPECT_EQ(iGetParamInt(105, 0), 7);
    iGetParamWert(25, 0, nullptr, nullptr, &r);
    EXPECT_EQ(r, 3.0);

    // Without the second set on the device, set 0 is used whatever 20001 held.
    piSetParamSatz(1);
    // The card type changes after set 1 was chosen. The set in use drops to 0 at once, and 21
    // reads 1.25 again, the value written under set 0.
    SET_GERAETEKENNUNG("011101014A12100H");
    EXPECT_EQ(iGetParamSatz(), 0);
    iGetParamWert(21, 0, nullptr, nullptr, &r);
    EXPECT_EQ(r, 1.25);
    piSetParamSatz(1);
    EXPECT_EQ(iGetParamInt(20001, 0), 0) << "without the second set 0 is stored";
    // The other half of the condition: the card type fits again, but the flag is off, and choosing
    // set 1 still stores 0.
    SET_PARAMETERSATZ_2(0);
    SET_GERAETEKENNUNG("011101014A22100H");
    piSetParamSatz(1);
    EXPECT_EQ(iGetParamInt(20001, 0), 0);
    EXPECT_EQ(LogEntries(), 0);
}

// The selectors themselves accept any number; the check comes when a value that depends on them is
// accessed. Otherwise a set number of 1000 would be used as an index far outside the storage.
TEST_F(DataSet, SetAndRowNumbersFromOutsideAreChecked) {
    SecondSetDevice();
    // 20001 and 221 may come from a file or the device holding anything.
    for (int bad : {2, -1, 1000}) {
        ClearLog();
        iSetParamWert(20001, 0, nullptr, bad, 0.0);
        EXPECT_EQ(iSetParamWert(21, 0, nullptr, 0, 9.0), 1) << bad;
        EXPECT_EQ(LogEntries(), 1);
        // Back to a valid set before the row is tested, so that the second refusal has only one
        // possible cause.
        iSetParamWert(20001, 0, nullptr, 0, 0.0);
        iSetParamWert(221, 0, nullptr, bad, 0.0);
        EXPECT_EQ(iSetParamWert(223, 3, nullptr, 0, 9.0), 1) << bad;
        // The log was not cleared in between, so 2 means one entry for the set and one for the
        // row.
        EXPECT_EQ(LogEntries(), 2);
        iSetParamWert(221, 0, nullptr, 0, 0.0);
    }
    // Starts at -1 so that a read that delivers nothing is noticed. The 0.0 then shows that the
    // refused writes of 9.0 did not land in the first set, nor below in the first row.
    double r = -1;
    iGetParamWert(21, 0, nullptr, nullptr, &r);
    EXPECT_EQ(r, 0.0);
    iGetParamWert(223, 3, nullptr, nullptr, &r);
    EXPECT_EQ(r, 0.0);
}

// 223 and 224 have one row of values per solenoid, and 221 decides which row an access reaches.
// The same call with index 10 gives 11.0 under solenoid 1 and 10.0 under solenoid 0.
TEST_F(DataSet, CurveRowsFollowTheSelectedSolenoid) {
    iSetParamWert(221, 0, nullptr, 0, 0.0);
    iSetParamWert(223, 10, nullptr, 0, 10.0);
    iSetParamWert(224, 0, nullptr, 0, 20.0);
    iSetParamWert(221, 0, nullptr, 1, 0.0);
    iSetParamWert(223, 10, nullptr, 0, 11.0);
    double r = 0;
    iGetParamWert(223, 10, nullptr, nullptr, &r);
    EXPECT_EQ(r, 11.0);
    iGetParamWert(224, 0, nullptr, nullptr, &r);
    // Row 1 of 224 was never written and reads 0.0, so the 20.0 stays confined to row 0.
    EXPECT_EQ(r, 0.0);
    iSetParamWert(221, 0, nullptr, 0, 0.0);
    iGetParamWert(223, 10, nullptr, nullptr, &r);
    EXPECT_EQ(r, 10.0);
    iGetParamWert(224, 0, nullptr, nullptr, &r);
    EXPECT_EQ(r, 20.0);
}

// 11031 and 1028 are two numbers for one value, in both directions. 644 is a second name for
// either 541 or 545, and the family flag decides which one at the time of the access.
TEST_F(DataSet, SharedStorage) {
    iSetParamWert(11031, 0, nullptr, 0, 4.5);
    double r = 0;
    iGetParamWert(1028, 0, nullptr, nullptr, &r);
    EXPECT_EQ(r, 4.5);
    iSetParamWert(1028, 0, nullptr, 0, 5.5);
    iGetParamWert(11031, 0, nullptr, nullptr, &r);
    EXPECT_EQ(r, 5.5);

    char text[PARAM_TEXT_MAX_BYTES];
    SET_VL6_FAMILIE(1);
    // The length follows the target too: 31 while 644 stands for 541, and 41 while it stands for
    // 545.
    EXPECT_EQ(iGetParamTextLaenge(644), 31);
    iSetParamWert(644, 0, "Karte VL6", 0, 0.0);
    iGetParamWert(541, 0, text, nullptr, nullptr);
    EXPECT_STREQ(text, "Karte VL6");
    iGetParamWert(545, 0, text, nullptr, nullptr);
    EXPECT_STREQ(text, "");
    SET_VL6_FAMILIE(0);
    EXPECT_EQ(iGetParamTextLaenge(644), 41);
    iSetParamWert(644, 0, "Ventil QMR", 0, 0.0);
    iGetParamWert(545, 0, text, nullptr, nullptr);
    EXPECT_STREQ(text, "Ventil QMR");
    iGetParamWert(644, 0, text, nullptr, nullptr);
    EXPECT_STREQ(text, "Ventil QMR");
    // Changing the family redirects 644 but moves no data, so the text stored earlier under 541 is
    // still there.
    iGetParamWert(541, 0, text, nullptr, nullptr);
    EXPECT_STREQ(text, "Karte VL6");
}

// These parameters are stored straight in the profile editing structures, so code that uses
// SequenzEdit or ProfilAchse directly sees a parameter write without any copying step.
TEST_F(DataSet, ProfileValuesLiveInTheProfileRecords) {
    iSetParamWert(181, 0, nullptr, 1, 0.0);
    iSetParamWert(185, 0, nullptr, 0, 12.5);
    iSetParamWert(1085, 0, nullptr, 0, 80.0);
    iSetParamWert(186, 0, nullptr, 0, 1.0);
    iSetParamWert(187, 0, nullptr, 0, 2.0);
    iSetParamWert(188, 0, nullptr, 0, 3.0);
    iSetParamWert(189, 0, nullptr, 0, 4.0);
    iSetParamWert(190, 0, nullptr, 1, 0.0);
    iSetParamWert(1086, 0, nullptr, 1, 0.0);
    iSetParamWert(1087, 0, nullptr, 1, 0.0);
    EXPECT_EQ(ProfilAchse[0], 1);
    EXPECT_EQ(SequenzEdit.dZielPosition, 12.5);
    EXPECT_EQ(SequenzEdit.dZielDruck, 80.0);
    EXPECT_EQ(SequenzEdit.dGeschwindigkeit, 1.0);
    EXPECT_EQ(SequenzEdit.dBeschleunigung, 2.0);
    EXPECT_EQ(SequenzEdit.dVerzoegerung, 3.0);
    EXPECT_EQ(SequenzEdit.dStopzeit, 4.0);
    EXPECT_EQ(SequenzEdit.iSequenzAusgang, 1);
    EXPECT_EQ(SequenzEdit.iSequenzEnde, 1);
    EXPECT_EQ(SequenzEdit.iProfilEnde, 1);
}

TEST_F(DataSet, TextsAreCutToTheirLengthInCharacters) {
    // Must outlive the table, which keeps only the pointer from c_str().
    const std::string longText(200, 'u');
    struct Case {
        int nr;
        const char* in;
        const char* stored;
    };
    // The text length includes the terminator, so 1011 with length 5 keeps four characters. The
    // limit counts characters and not bytes: the five characters of 123 take eleven bytes in
    // UTF-8. 545 is cut after 40 characters and keeps the trailing blank.
    const Case cases[] = {
        {1011, "ABCDEFG", "ABCD"},
        {1018, "xy", "x"},
        {123, "äöüß€x", "äöüß€"},  // five characters of up to three bytes each
        {545, "Proportional-Druckbegrenzungsventil mit Elektronik",
         "Proportional-Druckbegrenzungsventil mit "},
        {82, longText.c_str(), nullptr},  // a display text: its buffer of 128 bytes
        {641, "", ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(iSetParamWert(c.nr, 0, c.in, 0, 0.0), 0);
        char text[PARAM_TEXT_MAX_BYTES];
        ASSERT_EQ(iGetParamWert(c.nr, 0, text, nullptr, nullptr), 0);
        // A null `stored` marks the long text, for which only the length is checked: 127
        // characters and the terminator fill its buffer.
        if (c.stored) {
            EXPECT_STREQ(text, c.stored) << c.nr;
        } else
            EXPECT_EQ(std::strlen(text), 127u);
        EXPECT_TRUE(IsCp1252Text(text));
    }
    // A missing text is a different error from a refused access: 2 means that the argument for the
    // parameter's type was not supplied, 1 that the parameter or index does not exist.
    EXPECT_EQ(iSetParamWert(641, 0, nullptr, 0, 0.0), 2);
}

TEST_F(DataSet, BoundedTextRead) {
    iSetParamWert(547, 0, "Prüfstand-12", 0, 0.0);
    // Six bytes are just enough for "Prüf": the ü takes two, which makes five, plus the
    // terminator.
    char out[6];
    EXPECT_EQ(iGetParamText(547, 0, out, sizeof out), 0);
    EXPECT_STREQ(out, "Prüf");
    // 41 is an integer, and asking for it as text gives 1; a null buffer or a size of 0 gives 2.
    EXPECT_EQ(iGetParamText(41, 0, out, sizeof out), 1);
    EXPECT_EQ(iGetParamText(547, 0, nullptr, 10), 2);
    EXPECT_EQ(iGetParamText(547, 0, out, 0), 2);
}

// The type of the parameter alone decides which output pointer is needed. Others may be passed but
// do not help: 111 is a real and returns 2 even though text and integer outputs are there.
TEST_F(DataSet, TypedReadsNeedTheirOutput) {
    iSetParamWert(41, 0, nullptr, -9, 0.0);
    iSetParamWert(111, 0, nullptr, 0, 200.0);
    char text[PARAM_TEXT_MAX_BYTES] = "unchanged";
    EXPECT_EQ(iGetParamWert(61, 0, text, nullptr, nullptr), 2);
    EXPECT_STREQ(text, "unchanged");
    int iv = 0;
    EXPECT_EQ(iGetParamWert(111, 0, text, &iv, nullptr), 2);
    EXPECT_EQ(iGetParamWert(641, 0, nullptr, &iv, nullptr), 2);
    EXPECT_EQ(iGetParamInt(111, 0), 0) << "a real gives 0";
    EXPECT_EQ(iGetParamInt(641, 0), 0) << "a text gives 0";
    EXPECT_EQ(iGetParamInt(41, 0), -9);
    iSetParamWert(151, 7, nullptr, 33, 0.0);
    EXPECT_EQ(iGetParamInt(151, 7), 33);
}

// Lengths include the terminator. A 0 does not mean an empty text: it also comes back for the
// integer 41, for the unknown number 7 and for the display text 82, which is limited by its buffer
// instead.
TEST_F(DataSet, TextLengths) {
    const std::map<int, int> lengths = {{1018, 2}, {11042, 2}, {1011, 5}, {10154, 6}, {546, 9},  {542, 10},
                                        {641, 11}, {547, 14},  {544, 17}, {643, 25},  {541, 31}, {648, 31},
                                        {545, 41}, {51, 0},    {82, 0},   {701, 0},   {41, 0},   {7, 0}};
    for (const auto& [nr, len] : lengths) EXPECT_EQ(iGetParamTextLaenge(nr), len) << nr;
}

// Sizes are in bytes, with 4 per integer and 8 per real: 303 gives 6 * 4 = 24, 304 gives 6 * 8 =
// 48 and 223 gives 11 * 8 = 88.
TEST_F(DataSet, SizesOfTheElementsInUse) {
    struct Case {
        int family2;
        const char* ident;
        int profile;
        int type;
        int nr;
        int size;
    };
    // For 151 the size depends on the device. Family 0 uses one element (4 bytes); family 1 uses
    // two on card type 0 (8 bytes), but all eight (32 bytes) on card type 2 or with the profile
    // generator. A type that does not fit the number, or does not exist, gives 0.
    const Case cases[] = {
        {0, "011101014A22100H", 0, 0, 641, 1},  {0, "011101014A22100H", 0, 1, 41, 4},
        {0, "011101014A22100H", 0, 1, 303, 24}, {0, "011101014A22100H", 0, 2, 304, 48},
        {0, "011101014A22100H", 0, 2, 1, 8},    {0, "011101014A22100H", 0, 3, 151, 4},
        {0, "011101014A22100H", 1, 3, 151, 4},  {1, "011101014A02100H", 0, 3, 151, 8},
        {1, "011101014A22100H", 0, 3, 151, 32}, {1, "011101014A02100H", 1, 3, 151, 32},
        {1, "011101014A22100H", 0, 3, 171, 16}, {1, "011101014A12100H", 0, 3, 171, 8},
        {0, "011101014A22100H", 0, 4, 211, 80}, {0, "011101014A22100H", 0, 4, 223, 88},
        {0, "011101014A22100H", 0, 3, 583, 4},  {0, "011101014A22100H", 0, 3, 601, 60},
        {0, "011101014A22100H", 0, 3, 41, 0},   {0, "011101014A22100H", 0, 7, 41, 0},
    };
    for (const auto& c : cases) {
        // All three settings are made for every row, so the order of the rows does not matter.
        SET_VL6_FAMILIE(c.family2);
        SET_GERAETEKENNUNG(c.ident);
        SET_PROFILGENERATOR(c.profile);
        EXPECT_EQ(iGetParamGroesse(c.type, c.nr), c.size) << c.nr << " type " << c.type;
    }
}

// The number of sets is 2 only if the flag is on and the parameter belongs to the two-set group.
// 36 and 37 mark an edge of that group: the first has two values, the second has one.
TEST_F(DataSet, SetCountOfATwoSetParameter) {
    struct Case {
        int flag;
        int nr;
        int result;
        int second;
    };
    const Case cases[] = {{1, 105, 2, 1}, {1, 21, 2, 1}, {1, 36, 2, 1},  {1, 108, 2, 1}, {1, 25, 1, 0},
                          {1, 37, 1, 0},  {1, 91, 2, 1}, {0, 105, 1, 0}, {0, 25, 1, 0}};
    for (const auto& c : cases) {
        SET_PARAMETERSATZ_2(c.flag);
        // Preset to 7, which is neither answer, so the check also shows that the output is written
        // when there is no second set.
        int second = 7;
        EXPECT_EQ(iGetParamSatzAnzahl(c.nr, &second), c.result) << c.nr;
        EXPECT_EQ(second, c.second) << c.nr;
    }
}

}  // namespace
