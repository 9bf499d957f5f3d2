// The plausibility checks: the input search and the shared-input test, the signal type against the
// operating mode, the ident syntax, the order of the current limits and the parameter dependencies,
// with the messages shown (answered by the scripted user) and, where a check writes, the card's log.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/box_answers.h"
#include "link/link2_fixture.h"
#include "link/search.h"
#include "link/transfers.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui_link/plausibility.h"

namespace {

int Int(int nr, int idx = 0) {
    return iGetParamInt(nr, idx);
}
// A refused value fails with the parameter number in the message. The ASSERT leaves only this
// helper, not the calling test, which goes on to its next line.
void Set(int nr, int v, int idx = 0) {
    ASSERT_EQ(iSetParamWert(nr, idx, nullptr, v, 0.0), 0) << nr;
}
// The status of the read is not looked at, so a call that leaves x alone shows up as 0.0.
double Real(int nr) {
    double x = 0.0;
    iGetParamWert(nr, 0, nullptr, nullptr, &x);
    return x;
}
void SetReal(int nr, double v) {
    ASSERT_EQ(iSetParamWert(nr, 0, nullptr, 0, v), 0) << nr;
}
// Hands an int as the target buffer, so it suits integer parameters only. Real ones go through
// DefaultReal, whose buffer is a double.
int DefaultInt(int nr, int idx = 0) {
    int v = 0;
    iGetParamDefault(&v, nr, idx);
    return v;
}
// True when the element holds its default (integer or real).
bool HatDefault(int nr, int idx = 0) {
    int typ = -1;
    const void* a = piGetParamAdresse(&typ, nr, idx);
    // An element without an address counts as not holding its default, so the caller's EXPECT_TRUE
    // fails instead of a null pointer being read.
    if (!a) return false;
    // Types 2 and 4 are stored as double, so the default needs a double as its target and the
    // stored bytes are read as one. The comparison is exact, with no tolerance.
    if (typ == 2 || typ == 4) {
        double d = 0.0;
        iGetParamDefault(&d, nr, idx);
        return *static_cast<const double*>(a) == d;
    }
    return iGetParamInt(nr, idx) == DefaultInt(nr, idx);
}
double DefaultReal(int nr) {
    double v = 0.0;
    iGetParamDefault(&v, nr, 0);
    return v;
}

// The parameters that must be back on their defaults after a confirmed change of parameter 41. The
// order counts: the card tests walk this list from front to back to build the write log they
// expect.
constexpr int kSkalierung[15] = {131,   132,   133,   134,   197,   198,   199,  200,
                                 10131, 10132, 10133, 10134, 10135, 10136, 10137};

// The English texts of the checks' messages.
const char* const kKeinEingang = "It was not possible to find a corrensponding input.\nNo change were made!";
// These texts are compared whole, spelling and line breaks included, so a change of wording in the
// checks needs the same change here.
const char* const kAngepasst = "The used input will be adapted!";
const char* const kGeteilt = "Several signals are connectd to t he same entry!";
// Expected when the controller kind is 0, where only inputs A and B are compared. kFrage1 is the
// question for the other kind.
const char* const kFrage0 =
    "The command value input for solenoid A and B is equal.\nBecause of that both solenoids are "
    "controlled at the same time.\nWould you retain this?";
const char* const kFrage1 =
    "The used input for the command and feedback value is equal.\nWith it, no correct controller "
    "function is possible.\nWould you retain this?";
const char* const kSignaltyp = "The signal type will be adapt!";
const char* const kStrom =
    "The Parameters 'Imin A', 'Imax A', 'Imin B' and 'Imax B' are set to default values!";

// Fixture for the checks without a card. The state lies outside the fixture object, so it is reset
// before and after each test, and the box guard lives only between those two resets.
class Plausibility : public ::testing::Test {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        ParameterTypenFuellen();
        Set(61, 1);  // English texts
        // The ident has A at index 9, counted from 0. The dependency test swaps in B or C there to
        // reach the fieldbus cases.
        SET_GERAETEKENNUNG("011101014A22100H");
        boxen.emplace();
    }
    void TearDown() override {
        boxen.reset();
        ZustandZuruecksetzen();
    }
    // The texts of the boxes shown, in order.
    std::vector<std::string> Texte() const {
        // Copies the texts out, so the result stays usable after boxen has been replaced by a new
        // guard.
        std::vector<std::string> t;
        for (const auto& k : boxen->Kaesten()) t.push_back(k.text);
        return t;
    }
    // Card with six command-value and eight feedback inputs; signal type 2 allowed on `inputs`.
    void SechsEingaenge(std::initializer_list<int> inputs, int typ = 2) {
        // The whole table of 8 types by 8 inputs is closed before the listed inputs are opened for
        // one type. A call therefore replaces what an earlier one allowed, and an empty list
        // leaves no input allowed.
        SET_FEATURE_45(1);
        for (int t = 0; t < 8; ++t)
            for (int i = 0; i < 8; ++i) ASSERT_EQ(SET_ZUORDNUNG(t, i, '0'), 0);
        for (int i : inputs) ASSERT_EQ(SET_ZUORDNUNG(typ, i, '1'), 0);
    }
    // Used inputs of the six slots all different, no signal from a profile, one pressure sensor.
    void EigeneEingaenge() {
        // Pairs of parameter and input. The inputs 0 to 5 are all different, so a test makes
        // exactly one clash by changing one value: setting 140 to 0 makes it meet 132.
        const int inputs[][2] = {{132, 0}, {136, 1}, {140, 2}, {10132, 3}, {10140, 4}, {10147, 5}};
        for (const auto& p : inputs) Set(p[0], p[1]);
        // Type 7 is the profile, which takes a slot's input out of the comparison, so both command
        // types start at 0. With 10138 at 0 the input in 10147 does not count either.
        Set(131, 0);
        Set(10131, 0);
        Set(10138, 0);
    }
    // Optional so that a loop can call emplace() for every row: the old guard is destroyed before
    // the new one is built, and neither boxes nor queued answers carry over.
    std::optional<BoxWaechter> boxen;
};

}  // namespace

// Modus 2 returns the result of the search itself: 0 when the used input is allowed, 1 when it was
// moved, 5 when none is allowed and 4 when that was also reported. With six inputs, used 4 and
// only 1 allowed, the search goes 4, 5, 0, 1 and returns 1. In the pressure row, used 7 is a legal
// start because the feedback range has eight inputs.
TEST_F(Plausibility, InputSearchEndsForEveryUsedInputAndSlot) {
    struct Case {
        const char* what;
        int slot, modus, melden, typ, used;
        std::vector<int> allowed;
        int result, usedAfter;
        std::vector<std::string> boxes;
    } cases[] = {
        {"starting input allowed", 0, 2, 0, 2, 1, {1, 4}, 0, 1, {}},
        {"wraps from the last input to 0", 0, 2, 0, 2, 4, {1}, 1, 1, {}},
        {"next input", 1, 2, 0, 2, 1, {3, 4}, 1, 3, {}},
        {"none allowed, silent", 0, 2, 0, 2, 2, {}, 5, 2, {}},
        {"none allowed, warned", 0, 2, 1, 2, 2, {}, 4, 2, {kKeinEingang}},
        {"moved, warned", 0, 2, 1, 2, 5, {0}, 1, 0, {kAngepasst}},
        {"used -1 starts at input 0", 0, 2, 0, 2, -1, {3}, 1, 3, {}},
        {"used n starts at input 0", 0, 2, 0, 2, 6, {3}, 1, 3, {}},
        {"used 99 with none allowed keeps 99", 0, 2, 0, 2, 99, {}, 5, 99, {}},
        {"signal type 8 reads no table", 0, 2, 0, 8, 1, {0, 1, 2}, 5, 1, {}},
        {"slot 6 changes nothing", 6, 0, 1, 2, 3, {}, 0, 3, {}},
        {"slot -1 changes nothing", -1, 0, 1, 2, 3, {}, 0, 3, {}},
        {"slot 0 with a profile signal", 0, 0, 1, 7, 3, {}, 0, 3, {}},
        {"pressure slot searches the feedback range", 4, 2, 0, 2, 7, {6}, 1, 6, {}},
    };
    // The index is the slot number, so both arrays must keep the same order: slot 4 has its signal
    // type in 10139 and its used input in 10140.
    const int typParam[] = {131, 135, 139, 10131, 10139, 10146};
    const int usedParam[] = {132, 136, 140, 10132, 10140, 10147};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxen.emplace();
        SechsEingaenge({});
        // A type outside the table: every type of the table allows the inputs.
        for (int t = 0; t < 8; ++t)
            for (int i : c.allowed) {
                // For type 8 each row of the table allows inputs 0, 1 and 2. A search that read
                // some row by mistake would find an input there, so only a search that reads none
                // returns 5.
                if (t == c.typ || c.typ >= 8) {
                    ASSERT_EQ(SET_ZUORDNUNG(t, i, '1'), 0);
                }
            }
        // Slots -1 and 6 have no parameters of their own. They fall back to the pair of slot 0,
        // which keeps the array index legal and shows that 132 was left alone.
        const int s = c.slot >= 0 && c.slot < 6 ? c.slot : 0;
        Set(typParam[s], c.typ);
        Set(usedParam[s], c.used);
        EXPECT_EQ(iEingangZuordnungPruefen(c.modus, c.melden, c.slot), c.result);
        EXPECT_EQ(Int(usedParam[s]), c.usedAfter);
        EXPECT_EQ(Texte(), c.boxes);
    }
}

TEST_F(Plausibility, FeedbackSearchOnAFamilyOneCardWithOneInputEnds) {
    // One feedback input: a used input of 1 lies outside and counts as not allowed.
    SET_VL6_FAMILIE(0);
    // The case depends on there being a single input: only then does a used input of 1 lie outside
    // the range.
    ASSERT_EQ(GET_ANZAHL_EINGAENGE(1), 1);
    Set(139, 0);
    Set(140, 1);
    // The range holds input 0 alone. A search that stopped only on coming back to its start would
    // never end here, because it never meets 1 again.
    EXPECT_EQ(iEingangZuordnungPruefen(2, 0, SLOT_ISTWERT), 5);
    EXPECT_EQ(Int(140), 1);
    ASSERT_EQ(SET_ZUORDNUNG(0, 0, '1'), 0);
    // With input 0 now open for type 0, the same start of 1 leads to 0, and the move is returned
    // as 1.
    EXPECT_EQ(iEingangZuordnungPruefen(2, 0, SLOT_ISTWERT), 1);
    EXPECT_EQ(Int(140), 0);
}

TEST_F(Plausibility, SilentSearchWithoutInputStillMeetsTheSharedInputTest) {
    SechsEingaenge({});
    EigeneEingaenge();
    Set(131, 2);
    Set(136, 0);  // analog inputs A and B on one input, no feedback value
    // The search alone would return 5, as no input is allowed. The 1 comes from the shared-input
    // test that follows it in modus 0, since 132 and 136 both hold input 0.
    EXPECT_EQ(iEingangZuordnungPruefen(0, 0, 0), 1);
    EXPECT_EQ(Int(132), 0);
    EXPECT_TRUE(Texte().empty());
}

TEST_F(Plausibility, SharedInputKeptOverwritesTheSearchResult) {
    SechsEingaenge({3});
    EigeneEingaenge();
    Set(131, 2);
    Set(136, 3);
    // The answer is queued before the call because the box comes up inside it.
    boxen->Antwort(TASTE_JA, "Would you retain this?");
    // The search moves A from 0 to 3, onto B's input; the user keeps it.
    EXPECT_EQ(iEingangZuordnungPruefen(0, 2, 0), 0);
    // The move alone would return 1. The Yes to the question that follows turns the result into 0,
    // yet the moved input stays stored.
    EXPECT_EQ(Int(132), 3);
    EXPECT_EQ(Texte(), (std::vector<std::string>{kAngepasst, kFrage0}));
}

TEST_F(Plausibility, SharedInputRulesByControllerKindAndMode) {
    // regler 0: no feedback value; mode: parameter 41; set: the used inputs changed from distinct.
    struct Case {
        // Each row starts from six different inputs and changes one of them to make a pair. In
        // "-10 b", 140 is set to 3 and meets the 3 in 10132; the next row does the same but sets
        // 10131 to the profile, and the pair no longer counts.
        const char* what;
        int regler, mode, sensor;
        std::vector<std::pair<int, int>> set;
        bool shared;
    } cases[] = {
        {"kind 0: A and B on one input", 0, 0, 0, {{136, 0}}, true},
        {"kind 0: command and feedback do not count", 0, 0, 0, {{140, 0}}, false},
        {"kind 1: command and feedback on one input", 1, 4, 0, {{140, 0}}, true},
        {"kind 1: A and B do not count", 1, 4, 0, {{136, 0}}, false},
        {"-10 a: 132 = 140", 1, -10, 0, {{140, 0}}, true},
        {"-10 a: 132 = 10132", 1, -10, 0, {{10132, 0}}, true},
        {"-10 a: profile skips 132", 1, -10, 0, {{131, 7}, {10132, 0}}, false},
        {"-10 a: 132 = 10147 with one sensor", 1, -10, 0, {{10147, 0}}, false},
        {"-10 a: 132 = 10147 with two sensors", 1, -10, 1, {{10147, 0}}, true},
        {"-10 b: 10132 = 140", 1, -10, 0, {{140, 3}}, true},
        {"-10 b: profile skips 10132", 1, -10, 0, {{10131, 7}, {140, 3}}, false},
        {"-10 c: 140 = 10140", 1, -10, 0, {{10140, 2}}, true},
        {"-10 c: 140 = 10147 with one sensor", 1, -10, 0, {{10147, 2}}, false},
        {"-10 d: 10140 = 10147 with two sensors", 1, -10, 1, {{10147, 4}}, true},
        {"-10 d: 10140 = 10147 with one sensor", 1, -10, 0, {{10147, 4}}, false},
        {"-9 a: 132 = 10140", 1, -9, 0, {{10140, 0}}, true},
        {"-9 a: 132 = 140 does not count", 1, -9, 0, {{140, 0}}, false},
        {"-9 b: 10132 = 10140", 1, -9, 0, {{10140, 3}}, true},
        {"-9 c: 10140 = 10147 with two sensors", 1, -9, 1, {{10147, 4}}, true},
        {"-9 c: 10140 = 10147 with one sensor", 1, -9, 0, {{10147, 4}}, false},
    };
    for (const auto& c : cases) {
        // melden 0 and 1, then 2 answered Yes and No.
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(std::string(c.what) + " step " + std::to_string(step));
            boxen.emplace();
            SET_REGLER(c.regler);
            // Has to come before the values of the row: it rewrites the six used inputs as well as
            // 131, 10131 and 10138, and would wipe out the clash being tested.
            EigeneEingaenge();
            Set(41, c.mode);
            Set(10138, c.sensor);
            for (auto [nr, v] : c.set) Set(nr, v);
            // Steps 0 and 1 are melden itself, silent and told. Steps 2 and 3 both use melden 2,
            // the question, and differ only in the queued answer.
            const int melden = step < 2 ? step : 2;
            if (step == 2) boxen->Antwort(TASTE_JA);
            if (step == 3) boxen->Antwort(TASTE_NEIN);
            const int r = iEingangZuordnungPruefen(1, melden, 0);
            std::vector<std::string> want;
            if (c.shared && melden == 1) want = {kGeteilt};
            if (c.shared && melden == 2) want = {c.regler == 0 ? kFrage0 : kFrage1};
            EXPECT_EQ(Texte(), want);
            // A shared input gives 1 when silent, told or answered No, and 0 only when the user
            // keeps it with Yes. Rows without a clash give 0 and show no box in all four steps.
            EXPECT_EQ(r, c.shared && step != 2 ? 1 : 0);
        }
    }
}

// For kind 0, and for a controller in mode -9 or 0, operating mode 2 turns types 0 and 3 into 1,
// while modes 0, 1, 3 and 4 turn type 1 into 0. Operating modes 5 and 9 change nothing. A
// controller in mode 4 or -10 keeps type 0 even in operating mode 2.
TEST_F(Plausibility, SignalTypeFollowsTheOperatingMode) {
    struct Case {
        int regler, mode, betriebsart, typ;
        int result, typAfter;
    } cases[] = {
        {0, 0, 2, 0, 1, 1},  {0, 0, 2, 3, 1, 1},   {0, 0, 2, 1, 0, 1}, {0, 0, 0, 1, 1, 0},
        {0, 0, 1, 1, 1, 0},  {0, 0, 3, 1, 1, 0},   {0, 0, 4, 1, 1, 0}, {0, 0, 0, 2, 0, 2},
        {0, 0, 5, 1, 0, 1},  {0, 0, 5, 0, 0, 0},   {0, 0, 9, 1, 0, 1}, {1, 4, 2, 0, 0, 0},
        {1, -9, 2, 0, 1, 1}, {1, -10, 2, 0, 0, 0}, {1, 0, 2, 0, 1, 1},  // mode 0 of a controller: kind 0
    };
    for (const auto& c : cases) {
        // The correction must be the same silent or told; melden decides only whether the box
        // appears.
        for (int melden = 0; melden < 2; ++melden) {
            SCOPED_TRACE(::testing::Message() << c.regler << " " << c.mode << " " << c.betriebsart << " "
                                              << c.typ << " melden " << melden);
            boxen.emplace();
            SET_REGLER(c.regler);
            Set(41, c.mode);
            Set(121, c.betriebsart);
            Set(131, c.typ);
            // The first argument is a signal type, the second the slot. Slot 0 starts with the
            // kind that belongs to the type of the row.
            SET_ZUORDNUNG_WERT(c.typ, 0);
            EXPECT_EQ(iSignalTypAnpassen(melden), c.result);
            EXPECT_EQ(Int(131), c.typAfter);
            EXPECT_EQ(Texte().size(), c.result && melden ? 1u : 0u);
            if (c.result && melden) {
                EXPECT_EQ(Texte()[0], kSignaltyp);
            }
            // Slot 0 holds the kind of the new type: voltage for 0 and 1.
            if (c.result) {
                EXPECT_EQ(GET_ZUORDNUNG_WERT(0), 0);
            }
        }
    }
}

// Types 0 and 1 share kind 0, so a change from 1 to 0 does not show by itself whether slot 0 was
// refreshed. Here the kind of type 2, which reads back as 1, is planted first, and only a refresh
// can bring it to 0.
TEST_F(Plausibility, SignalTypeChangeRefreshesTheKindOfSlotZero) {
    Set(121, 0);
    Set(131, 1);
    SET_ZUORDNUNG_WERT(2, 0);  // a current input kind left over
    ASSERT_EQ(GET_ZUORDNUNG_WERT(0), 1);
    EXPECT_EQ(iSignalTypAnpassen(0), 1);
    EXPECT_EQ(GET_ZUORDNUNG_WERT(0), 0);
}

TEST_F(Plausibility, IdentSyntaxByFamily) {
    // Positions in the descriptions count from 0, and length counts characters, not bytes: e acute
    // takes two bytes in UTF-8 but fills one place of the 16. Bytes above 0x7F are negative where
    // char is signed, so the row with e acute at 11 catches a comparison that would take them as
    // less than '2'. The literals are split after \xa9 because a hex escape would otherwise
    // swallow the digits and letters A to F that follow.
    struct Case {
        const char* what;
        const char* ident;
        int family1, family2;  // results with family one and family two
    } cases[] = {
        {"default", "011101014A02100H", 0, 0},
        {"every allowed letter among the first eight", "0123UMIX5C1240zz", 0, 0},
        {"character 9 D", "011101014D02100H", -1, -1},
        {"lower-case letter among the first eight", "01110u014A02100H", -1, -1},
        {"4 among the first eight", "01140101AA02100H", -1, -1},
        {"2 at 10", "011101014A22100H", -1, 0},
        {"3 at 10", "011101014A32100H", -1, -1},
        {"letter at 10", "011101014AX2100H", -1, -1},
        {"15 characters", "011101014A02100", -1, -1},
        {"17 characters", "011101014A02100HH", -1, -1},
        {"3 at 11", "011101014A03100H", -1, -1},
        {"0 at 11", "011101014A00100H", 0, 0},
        {"5 at 12", "011101014A02500H", -1, -1},
        {"4 at 12", "011101014A02400H", 0, 0},
        {"e acute at 11 is above 2",
         "011101014A0\xc3\xa9"
         "100H",
         -1, -1},
        {"e acute at 8 counts as one character",
         "01110101\xc3\xa9"
         "A02100H",
         0, 0},
        {"e acute at 15 counts as one character", "011101014A02100\xc3\xa9", 0, 0},
        {"a character the card cannot hold", "011101014A02100\xe2\x82\xac\xe2\x82\xac", -1, -1},
        {"empty", "", -1, -1},
    };
    for (const auto& c : cases) {
        // The family is set before each call because the same ident can give two results: a 2 at
        // index 10 is refused with family one and accepted with family two.
        SET_VL6_FAMILIE(0);
        EXPECT_EQ(iKennungPruefen(c.ident), c.family1) << c.what;
        SET_VL6_FAMILIE(1);
        EXPECT_EQ(iKennungPruefen(c.ident), c.family2) << c.what;
    }
    EXPECT_EQ(iKennungPruefen(nullptr), -1);
}

TEST_F(Plausibility, CurrentLimitsInOrder) {
    // Every comparison with NaN is false, so a check that only looks for a wrong order would let
    // it pass. The two NaN rows require that the right order is proved instead.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // imaxA, iminA, imaxB, iminB; feature 50, valve type, modus, melden
    struct Case {
        // The order required is Imax A > Imin A > Imax B > Imin B, each strictly, as in 700 > 150
        // > 140 > 10; equal neighbours count as an error. Modus 0 returns 2 and keeps the values,
        // modus 1 returns 3 and resets all four. Modus 2 resets and returns 1 even when the values
        // are in order and the feature is off.
        const char* what;
        double imaxA, iminA, imaxB, iminB;
        int feature, ventil, modus, melden;
        int result;
        bool defaults;
    } cases[] = {
        {"in order", 700, 150, 140, 10, 1, 1, 0, 1, 0, false},
        {"Imin A equal to Imax B", 700, 150, 150, 10, 1, 1, 0, 0, 2, false},
        {"Imin A equal to Imax B, told", 700, 150, 150, 10, 1, 1, 0, 1, 2, false},
        {"Imax A equal to Imin A", 150, 150, 140, 10, 1, 1, 0, 0, 2, false},
        {"Imin B equal to Imax B", 700, 150, 10, 10, 1, 1, 0, 0, 2, false},
        {"out of order, modus 1 resets", 700, 150, 160, 10, 1, 1, 1, 1, 3, true},
        {"a value not a number", 700, nan, 140, 10, 1, 1, 0, 0, 2, false},
        {"a value not a number, modus 1", 700, 150, 140, nan, 1, 1, 1, 0, 3, true},
        {"feature off", 700, 150, 160, 10, 0, 1, 1, 1, 0, false},
        {"other valve type", 700, 150, 160, 10, 1, 2, 1, 1, 0, false},
        {"modus 2 resets whatever", 700, 150, 140, 10, 0, 0, 2, 1, 1, true},
        {"modus 2 silent", 700, 150, 140, 10, 0, 0, 2, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxen.emplace();
        SET_FEATURE_50(c.feature);
        Set(252, c.ventil);
        // The columns run from the largest limit to the smallest, but the parameter numbers do
        // not: 12 and 14 are the maxima, 11 and 13 the minima.
        SetReal(12, c.imaxA);
        SetReal(11, c.iminA);
        SetReal(14, c.imaxB);
        SetReal(13, c.iminB);
        EXPECT_EQ(
            iStromgrenzenPruefen(static_cast<unsigned char>(c.melden), static_cast<unsigned char>(c.modus)),
            c.result);
        const bool told = c.melden && c.result != 0;
        EXPECT_EQ(Texte(), told ? std::vector<std::string>{kStrom} : std::vector<std::string>{});
        if (c.defaults) {
            for (int nr : {11, 12, 13, 14}) EXPECT_EQ(Real(nr), DefaultReal(nr)) << nr;
        } else {
            EXPECT_EQ(Real(12), c.imaxA);
            // NaN is not equal to itself, so comparing the values directly would fail in the very
            // row where the NaN was kept. Only whether it is still NaN is compared.
            EXPECT_EQ(std::isnan(Real(11)), std::isnan(c.iminA));
        }
    }
}

TEST_F(Plausibility, DependenciesWithoutCardWrites) {
    const std::string profilDruck =
        "As long as the parameter 'Command value pressure - Signal type'\nis set to 'Profile', this "
        "selection can not be changed!";
    const std::string profilPos =
        "The selection 'Profile' can only be chosen if the parameter\n'Command value position - Signal "
        "type' is set also to 'Profile'!";
    const std::string diff =
        "The selection 'Differential pressure (2 sensors)' can only be chosen, if either\n- the parameter "
        "'Command value position - Signal type' is set to 'Profile', or\n- the parameter 'Feedback value "
        "position - Signal type' is set to 'SSI-Gray', 'SSI-Binary' or 'Start/Stop'";
    // The longer text is expected for the ident with C at index 9. With the default ident, which
    // has A there, the same refusal ends after the first two alternatives.
    const std::string diffBus = diff +
                                ", or\n- the position command value is set via fieldbus (object 'Device "
                                "Mode' = '1'), or\n- the pressure command value is set via feildbus (object "
                                "'Device Mode pressure' = '1'";
    // nr and wert are the change being asked for and are not stored beforehand; set holds only the
    // other parameters it is judged against. Asking for 7 in 10131 while 131 holds 0 is refused
    // with 1, and the same request passes with 131 at 7. An empty ident stands for the one from
    // SetUp.
    struct Case {
        const char* what;
        const char* ident;
        std::vector<std::pair<int, int>> set;  // data set before
        int feedbackType;                      // signal type whose kind slot 2 holds
        int nr, wert, melden;
        int result;
        std::string box;
    } cases[] = {
        {"131 leaves profile while 10131 is profile", "", {{10131, 7}}, 0, 131, 0, 1, 1, profilDruck},
        {"131 silent", "", {{10131, 7}}, 0, 131, 0, 0, 1, ""},
        {"131 stays profile", "", {{10131, 7}}, 0, 131, 7, 1, 0, ""},
        {"131 free while 10131 is not profile", "", {{10131, 0}}, 0, 131, 2, 1, 0, ""},
        {"10131 profile while 131 is not", "", {{131, 0}}, 0, 10131, 7, 1, 1, profilPos},
        {"10131 profile while 131 is", "", {{131, 7}}, 0, 10131, 7, 1, 0, ""},
        {"10131 other value", "", {{131, 0}}, 0, 10131, 3, 1, 0, ""},
        {"10138 = 0 is not tested", "", {{131, 0}}, 0, 10138, 0, 1, 0, ""},
        {"10138 = 1 with a profile", "", {{131, 7}}, 0, 10138, 1, 1, 0, ""},
        {"10138 = 1 with a digital sensor", "", {{131, 0}}, 4, 10138, 1, 1, 0, ""},
        {"10138 = 1 refused without fieldbus", "", {{131, 0}, {210, 1}}, 0, 10138, 1, 1, 1, diff},
        {"10138 = 1 with fieldbus command", "011101014B22100H", {{131, 0}, {210, 1}}, 0, 10138, 1, 1, 0, ""},
        {"10138 = 1 refused with fieldbus",
         "011101014C22100H",
         {{131, 0}, {210, 0}},
         0,
         10138,
         1,
         1,
         1,
         diffBus},
        {"10138 = 1 refused silently", "", {{131, 0}}, 0, 10138, 1, 0, 1, ""},
        {"41 to -10", "", {{131, 7}}, 0, 41, -10, 1, 0, ""},
        {"41 without profile", "", {{131, 0}}, 0, 41, 4, 1, 0, ""},
        {"171 accepted values", "", {}, 0, 171, 4, 1, 0, ""},
        {"another number", "", {{131, 7}}, 0, 135, 99, 1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxen.emplace();
        // Set in every row, also for the default, because a row before may have left an ident with
        // B or C at index 9.
        SET_GERAETEKENNUNG(*c.ident ? c.ident : "011101014A22100H");
        SET_REGLER(1);
        for (auto [nr, v] : c.set) Set(nr, v);
        // The feedback signal is judged by the kind held in slot 2. Type 4 there lets 10138 = 1
        // through although 131 is no profile; type 0 in the same situation is refused.
        ASSERT_EQ(SET_ZUORDNUNG_WERT(c.feedbackType, 2), 0);
        EXPECT_EQ(iParamAbhaengigkeitPruefen(c.nr, c.wert, c.melden), c.result);
        EXPECT_EQ(Texte(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    }
}

TEST_F(Plausibility, ControllerModeCancelledChangesNothing) {
    Set(131, 7);
    Set(132, 1);
    Set(10131, 7);
    boxen->Antwort(TASTE_NEIN);  // Cancel of the confirmation
    // The question comes up although melden is 0, and a Cancel is returned as 1 with the data set
    // as it was.
    EXPECT_EQ(iParamAbhaengigkeitPruefen(41, 4, 0), 1);
    ASSERT_EQ(Texte().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this tests that the text
    // starts with these words.
    EXPECT_EQ(Texte()[0].rfind("Some parameters of the command value signal scaling", 0), 0u);
    EXPECT_EQ(Int(131), 7);
    EXPECT_EQ(Int(132), 1);
    EXPECT_EQ(Int(10131), 7);
}

TEST_F(Plausibility, OffLineTheDependenciesCorrectTheDataSetOnly) {
    // Makes sure there is no card, so that what follows can only be changes of the data set.
    ASSERT_EQ(GET_ONLINE(), 0);
    Set(131, 7);
    Set(132, 1);
    Set(10131, 7);
    Set(10132, 1);
    boxen->Antwort(TASTE_JA);  // OK
    EXPECT_EQ(iParamAbhaengigkeitPruefen(41, 4, 0), 0);
    for (int nr : kSkalierung) EXPECT_TRUE(HatDefault(nr)) << nr;
    // The check gets only the number 171 and the value 3, no index; the element it puts back to
    // its default is element 1.
    Set(171, 3, 1);
    EXPECT_EQ(iParamAbhaengigkeitPruefen(171, 3, 0), 0);  // silent: as if confirmed
    EXPECT_EQ(Int(171, 1), DefaultInt(171, 1));
    // The one box is the confirmation for parameter 41. Unlike that one, the check of 171 shows
    // nothing when melden is 0.
    EXPECT_EQ(Texte().size(), 1u);
}

TEST_F(Plausibility, DigitalOutputTwoCancelledStays) {
    Set(171, 3, 1);
    boxen->Antwort(TASTE_NEIN);
    EXPECT_EQ(iParamAbhaengigkeitPruefen(171, 3, 1), 1);
    EXPECT_EQ(Int(171, 1), 3);
    EXPECT_EQ(Texte(),
              (std::vector<std::string>{"The parameter 'Digital output 2' is set to default value"}));
}

// ---- with the simulated card ----

namespace {

// One write to the card, cut down to the three fields the tests compare. The defaulted operator==
// lets whole vectors of writes be compared at once.
struct Write {
    int group, position;
    std::string value;
    bool operator==(const Write&) const = default;
};
// Lets a failed comparison print readable writes. std::hex stays set on a stream, so std::dec is
// put back before the value for whatever is printed next.
std::ostream& operator<<(std::ostream& o, const Write& w) {
    return o << std::hex << w.group << "/" << w.position << std::dec << " '" << w.value << "'";
}

// The write that PARAMETER_SCHREIBEN makes of the element's stored value; none for an element
// without a write position.
std::optional<Write> Erwartet(int nr, int idx) {
    int g = 0;
    const int pos = iGetParamSchreibBefehl(&g, nr, idx);
    if (pos < 0x1F) return std::nullopt;
    char text[45];
    // Formats the value stored at this moment, so an expected default can be computed only once
    // the default is in the data set.
    WertZuText(text, nr, idx);
    return Write{g, pos, text};
}

// Fixture for the tests that compare the card's log; sim and Geraet come from the base class.
class PlausibilityCard : public Link2Test {
  protected:
    std::vector<Write> Geschrieben() {
        std::vector<Write> w;
        for (const auto& e : sim->Writes()) w.push_back({e.group, e.position, e.value});
        return w;
    }
};

}  // namespace

TEST_P(PlausibilityCard, ControllerModeOkWritesTheFifteenDefaultsInOrder) {
    Geraet(devsim::Family::Vl6, 2);
    Set(41, -10);
    Set(131, 7);
    Set(132, 1);
    Set(10131, 7);
    Set(10132, 1);
    boxen->Antwort(TASTE_JA, "Some parameters of the command value signal scaling");
    EXPECT_EQ(iParamAbhaengigkeitPruefen(41, 4, 0), 0);
    // Built after the call, when the data set already holds the defaults that Erwartet turns into
    // text. Parameters without a write position add nothing, so the list may be shorter than
    // fifteen.
    std::vector<Write> want;
    for (int nr : kSkalierung) {
        EXPECT_TRUE(HatDefault(nr)) << nr;
        if (auto w = Erwartet(nr, 0)) want.push_back(*w);
    }
    // Keeps the next comparison from passing on two empty or nearly empty lists.
    EXPECT_GE(want.size(), 10u);
    // The log is compared whole, so an extra write, a skipped one or a different order fails.
    EXPECT_EQ(Geschrieben(), want);
    EXPECT_EQ(GET_ONLINE(), 1);
}

TEST_P(PlausibilityCard, DigitalOutputTwoWritesElementOne) {
    Geraet(devsim::Family::Vl6, 2);
    Set(171, 3, 1);
    for (int melden : {0, 1}) {
        // Each round expects exactly one write, so the one from the round before must be gone. The
        // value 3 is set again below because that round put the default back.
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
        Set(171, 3, 1);
        if (melden) boxen->Antwort(TASTE_JA, "Digital output 2");
        EXPECT_EQ(iParamAbhaengigkeitPruefen(171, 3, melden), 0);
        EXPECT_EQ(Int(171, 1), DefaultInt(171, 1));
        auto w = Erwartet(171, 1);
        ASSERT_TRUE(w);
        EXPECT_EQ(Geschrieben(), std::vector<Write>{*w});
    }
}

TEST_P(PlausibilityCard, AFailedWriteAmongTheFifteenEndsTheRunOffLine) {
    Geraet(devsim::Family::Vl6, 2);
    Set(41, -10);
    Set(131, 7);
    Set(132, 1);
    Set(10131, 7);
    Set(10132, 1);
    // The writes the run makes, computed on the defaults; the fifth one fails on the line.
    std::vector<std::pair<int, int>> alt;
    for (int nr : kSkalierung) alt.push_back({nr, Int(nr)});
    std::vector<Write> alle;
    // The fault must name the slot of the fifth write before the run starts, so the expected
    // writes are worked out in advance. The defaults go straight into storage through the address,
    // Erwartet formats them, and the starting values are set again afterwards.
    for (int nr : kSkalierung) {
        int typ = -1;
        void* a = piGetParamAdresse(&typ, nr, 0);
        ASSERT_TRUE(a);
        iGetParamDefault(a, nr, 0);
        if (auto w = Erwartet(nr, 0)) alle.push_back(*w);
    }
    // Ensures a fifth write to fail and at least one after it that must not go out.
    ASSERT_GE(alle.size(), 6u);
    Set(131, 7);
    Set(132, 1);
    Set(10131, 7);
    Set(10132, 1);
    // Index 4 is the fifth write, so exactly the four before it belong in the log.
    const Write fuenfte = alle[4];
    sim->SetFaults({devsim::Fault(devsim::FaultKind::NoEcho, 0, -1,
                                  devsim::FaultTarget::Slot(fuenfte.group, fuenfte.position))});
    boxen->Antwort(TASTE_JA, "Some parameters of the command value signal scaling");
    // The confirmed change still returns 0 when the line fails; the failure shows in GET_ONLINE()
    // and in the log.
    EXPECT_EQ(iParamAbhaengigkeitPruefen(41, 4, 0), 0);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(Geschrieben(), std::vector<Write>(alle.begin(), alle.begin() + 4));
    // The link asked its retry question (answered No); the check adds no message of its own.
    EXPECT_GE(boxen->MitKnoepfen(), 2);
    EXPECT_EQ(boxen->Anzahl("Some parameters of the command value signal scaling"), 1);
    // All parameters reach their defaults in the data set, also those after the failed write that
    // never got to the card.
    for (int nr : kSkalierung) EXPECT_TRUE(HatDefault(nr)) << nr;
}

INSTANTIATE_TEST_SUITE_P(Link, PlausibilityCard, ::testing::Values(Weg::Rs232), WegName);
