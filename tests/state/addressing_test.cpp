// Device addressing: groups and positions, value counts, availability.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state_fixture.h"

namespace {

using Addressing = StateTest;

// Pins down how a parameter number and element index become a command group and position, how many
// values a group carries and whether a device offers it. All of these answers depend on the shared
// program state, so each case first resets that state, then switches on its features, and only
// then asks. Read and Write turn the two lookup calls into Lookup values that can be compared and
// printed; Device does the reset and the switching for the count and availability tables. Most
// expectations are literal tables, while one test sweeps the whole parameter list over 16 variants
// for rules that hold between reading and writing.
struct Lookup {
    int group;
    int position;
    bool operator==(const Lookup&) const = default;
};
// Switches back to decimal at the end, so that parameter numbers printed later on the same stream
// stay readable. Being in hex, a position of -1 appears as ffffffff.
std::ostream& operator<<(std::ostream& o, const Lookup& l) {
    return o << std::hex << "group " << l.group << " position " << l.position << std::dec;
}

// The position is the return value and the group comes back through the pointer. The group starts
// at -7, which no table expects, so a lookup that fails to set it is noticed; a number without a
// group must give 0 and -1.
Lookup Read(int nr, int idx = 0) {
    Lookup l{-7, 0};
    l.position = iGetParamLeseBefehl(&l.group, nr, idx);
    return l;
}
// Same scheme as Read, for the write command.
Lookup Write(int nr, int idx = 0) {
    Lookup l{-7, 0};
    l.position = iGetParamSchreibBefehl(&l.group, nr, idx);
    return l;
}

TEST_F(Addressing, GroupsAndPositions) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        int nr;
        int idx;
        // {0, -1} means there is no command in this direction. A group with position -1, as for
        // 124 without eff, means that the group is known but this variant has no place for the
        // parameter in it.
        Lookup read;
        Lookup write;
    };
    const auto eff = [] { SET_WIRKUNGSGRAD_1(1); };
    const auto c43 = [] { SET_FEATURE_43(1); };
    const auto fam2 = [] { SET_VL6_FAMILIE(1); };
    const auto none = [] {};
    // Features move or swap places: 91 goes from 0x20 to 0x21 with c43, and fam2 gives position
    // 0x30 to 210 instead of 209. The index is added where a parameter has elements, so 601[14] is
    // 0x20 + 14 = 0x2E, but 303 stays at 0x22 for index 0 and 5. Some numbers go one way only: 701
    // can only be written, 540 only read.
    const std::vector<Case> cases = {
        {"", none, 91, 0, {0xDA, 0x20}, {0xCA, 0x20}},
        {"c43", c43, 91, 0, {0xDA, 0x21}, {0xCA, 0x21}},
        {"", none, 105, 0, {0xDA, 0x20}, {0xCA, 0x20}},
        {"c43", c43, 105, 0, {0xDA, 0x20}, {0xCA, 0x20}},
        {"", none, 104, 0, {0xDA, 0x2D}, {0xCA, 0x2D}},
        {"", none, 208, 0, {0xDA, 0x2E}, {0xCA, 0x2E}},
        {"c43", c43, 208, 0, {0xDA, 0x2F}, {0xCA, 0x2F}},
        {"", none, 108, 0, {0xDA, 0x31}, {0xCA, 0x31}},
        {"c43", c43, 108, 0, {0xDA, 0x32}, {0xCA, 0x32}},
        {"", none, 914, 0, {0x8C, -1}, {0x8B, 0x23}},
        {"", none, 913, 0, {0x8C, 0x22}, {0x8B, 0x22}},
        {"", none, 1201, 0, {0xD8, 0}, {0xC8, 0}},
        {"eff", eff, 1201, 0, {0xD8, 0x2A}, {0xC8, 0x2A}},
        {"eff", eff, 1204, 0, {0xD8, 0x2D}, {0xC8, 0x2D}},
        {"", none, 1031, 0, {0, -1}, {0, -1}},
        {"eff", eff, 1031, 0, {0xD1, 0x27}, {0xC1, 0x27}},
        {"eff", eff, 38, 0, {0xD1, 0x27}, {0xC1, 0x27}},
        {"eff", eff, 1036, 0, {0xD1, 0x2C}, {0xC1, 0x2C}},
        {"", none, 124, 0, {0xD5, -1}, {0xC5, -1}},
        {"eff", eff, 124, 0, {0xD5, 0x34}, {0xC5, 0x34}},
        {"eff", eff, 142, 0, {0xD5, 0x31}, {0xC5, 0x31}},
        {"", none, 144, 0, {0xD5, -1}, {0xC5, -1}},
        {"", none, 209, 0, {0xD5, 0x30}, {0xC5, 0x30}},
        {"fam2", fam2, 209, 0, {0xD5, -1}, {0xC5, -1}},
        {"", none, 210, 0, {0xD5, -1}, {0xC5, -1}},
        {"fam2", fam2, 210, 0, {0xD5, 0x30}, {0xC5, 0x30}},
        {"", none, 252, 0, {0xD5, 0x36}, {0xC5, 0x36}},
        {"fam2", fam2, 252, 0, {0xD5, 0x32}, {0xC5, 0x32}},
        {"", none, 10138, 0, {0xD5, 0x36}, {0xC5, 0x36}},
        {"", none, 601, 14, {0x89, 0x2E}, {0x88, 0x2E}},
        {"", none, 224, 10, {0xD9, 0x37}, {0xC9, 0x37}},
        {"", none, 223, 0, {0xD9, 0x22}, {0xC9, 0x22}},
        {"", none, 211, 9, {0xD9, 0x29}, {0xC9, 0x29}},
        {"", none, 151, 7, {0xD6, 0x27}, {0xC6, 0x27}},
        {"", none, 171, 3, {0xD7, 0x23}, {0xC7, 0x23}},
        {"", none, 303, 0, {0x81, 0x22}, {0x80, 0x22}},
        {"", none, 303, 5, {0x81, 0x22}, {0x80, 0x22}},
        {"", none, 20001, 0, {0, -1}, {0x83, 0x20}},
        {"", none, 701, 0, {0, -1}, {0x82, 0x20}},
        {"", none, 902, 0, {0, -1}, {0x8A, 0x21}},
        {"", none, 503, 0, {0, -1}, {0xB0, 0x22}},
        {"", none, 540, 0, {0xB1, 0x31}, {0, -1}},
        {"", none, 520, 0, {0xB1, 0x33}, {0, -1}},
        {"", none, 1522, 0, {0xB1, 0x34}, {0, -1}},
        {"", none, 1529, 0, {0xB1, 0x3B}, {0, -1}},
        {"", none, 1030, 0, {0xE0, 0x3D}, {0, -1}},
        {"", none, 11031, 0, {0xE0, 0x3D}, {0, -1}},
        {"", none, 11044, 0, {0xE0, 0x4A}, {0, -1}},
        {"", none, 1021, 0, {0xE0, 0x35}, {0, -1}},
        {"", none, 1013, 0, {0xE0, 0x29}, {0, -1}},
        {"", none, 586, 0, {0xB7, 0x24}, {0xBA, 0x24}},
        {"", none, 1087, 0, {0xDF, 0x2D}, {0xCF, 0x2D}},
        {"", none, 190, 0, {0xDF, 0x29}, {0xCF, 0x29}},
        {"", none, 1187, 0, {0xDD, 0x26}, {0xCD, 0x26}},
        {"", none, 321, 0, {0xDD, 0x23}, {0xCD, 0x23}},
        {"", none, 332, 0, {0xDD, 0x29}, {0xCD, 0x29}},
        {"", none, 10154, 0, {0xDC, 0x21}, {0xCC, 0x21}},
        {"", none, 1200, 0, {0xD8, 0x3F}, {0xC8, 0x3F}},
        {"", none, 10152, 0, {0xD8, 0x3C}, {0xC8, 0x3C}},
        {"", none, 366, 0, {0xDE, 0x2F}, {0xCE, 0x2F}},
        {"", none, 547, 0, {0xB2, 0x26}, {0xBB, 0x26}},
        {"", none, 513, 0, {0x85, 0x27}, {0x84, 0x27}},
        {"", none, 61, 0, {0, -1}, {0, -1}},
        {"", none, 644, 0, {0, -1}, {0, -1}},
        {"", none, 7, 0, {0, -1}, {0, -1}},
        {"", none, -3, 0, {0, -1}, {0, -1}},
    };
    for (const auto& c : cases) {
        // Without the reset, a feature switched on by an earlier row would still apply to this
        // one.
        ZustandZuruecksetzen();
        c.setup();
        EXPECT_EQ(Read(c.nr, c.idx), c.read) << c.nr << "[" << c.idx << "] " << c.what;
        EXPECT_EQ(Write(c.nr, c.idx), c.write) << c.nr << "[" << c.idx << "] " << c.what;
    }
    // Numbers without a command, such as 7 and -3, are a normal answer and not an error to be
    // logged.
    EXPECT_EQ(LogEntries(), 0);
}

// Both directions use the same position (914 excepted), on every device variant and element.
TEST_F(Addressing, ReadAndWritePositionsAgree) {
    // The numbers that have neither a read nor a write group while SET_WIRKUNGSGRAD_1 is on.
    // Without that feature more numbers drop out, 1031 for example, so the list is compared only
    // for odd variants.
    const std::set<int> noGroup = {51,  52,  53,  54,  55,  56,  61,  81,  82,  83,  84,  85, 86,
                                   509, 510, 514, 515, 641, 642, 643, 644, 645, 646, 647, 648};
    // Each bit of the variant is one feature, bit 0 being SET_WIRKUNGSGRAD_1 and bit 3 SET_REGLER.
    // Variant 5, binary 0101, thus switches on SET_WIRKUNGSGRAD_1 and SET_VL6_FAMILIE; 0 to 15
    // covers every combination.
    for (int variant = 0; variant < 16; ++variant) {
        ZustandZuruecksetzen();
        SET_WIRKUNGSGRAD_1(variant & 1);
        SET_FEATURE_43((variant >> 1) & 1);
        SET_VL6_FAMILIE((variant >> 2) & 1);
        SET_REGLER((variant >> 3) & 1);
        // The list ends with a 0 entry, so 0 cannot be a parameter number in it.
        for (int i = 0; ParameterNummern[i] != 0; ++i) {
            const int nr = ParameterNummern[i];
            // Indices 0 to 14 are tried for every number, however many elements it has, so the
            // rules must hold for an index out of range too.
            for (int idx = 0; idx < 15; ++idx) {
                const Lookup r = Read(nr, idx);
                const Lookup w = Write(nr, idx);
                // Comparable only when both directions exist. 914 is left out because it has a
                // write position, 0x23, but reads as -1.
                if (r.group && w.group && nr != 914) {
                    EXPECT_EQ(r.position, w.position) << nr << "[" << idx << "]";
                }
                // Holds in this direction only: a position of -1 may well come with a group, as
                // 124 shows.
                if (r.group == 0) {
                    EXPECT_EQ(r.position, -1) << nr;
                }
                if (w.group == 0) {
                    EXPECT_EQ(w.position, -1) << nr;
                }
                // In this range the write group is the read group less 0x10, for example 0xDA and
                // 0xCA. Groups outside it pair up differently, such as 0xB2 with 0xBB, and are
                // covered by the table only.
                if (r.group >= 0xD0 && r.group <= 0xDF && w.group) {
                    EXPECT_EQ(w.group, r.group - 0x10) << nr;
                }
                if (variant & 1) {
                    EXPECT_EQ(r.group || w.group, !noGroup.count(nr)) << nr;
                }
            }
        }
    }
}

// Everything defaults to 0, so a table row names only what differs from the plain device.
// Designated initialisers must follow the order of declaration, so moving a field can stop the
// rows from compiling.
struct Device {
    int controller = 0, eff = 0, cardType = 0, family2 = 0, bit2 = 0;
    int rec = 0, set2 = 0, busdiag = 0, klopt = 0, kenn = 0, f51 = 0, f59 = 0, temp = 0, ua = 0, u2 = 0,
        lvdt = 0, profile = 0;
    // Resets the whole state first, so that nothing from the row before survives. A flag that is
    // not part of Device has to be set after this call.
    void Apply() const {
        ZustandZuruecksetzen();
        char ident[] = "011101014A02100H";
        // The card type is the character at index 10 of the identification: type 2 gives
        // 011101014A22100H. This works for a single digit only.
        ident[10] = static_cast<char>('0' + cardType);
        SET_GERAETEKENNUNG(ident);
        SET_REGLER(controller);
        // The lookup tests above switch SET_WIRKUNGSGRAD_1 instead, so eff does not stand for the
        // same setter in both places.
        SET_WIRKUNGSGRAD_2(eff);
        SET_VL6_FAMILIE(family2);
        SET_FEATURE_IDENT_BIT2(bit2);
        SET_SIGNALAUFZEICHNUNG(rec);
        SET_PARAMETERSATZ_2(set2);
        SET_BUSDIAGNOSE(busdiag);
        SET_KL_OPTIMIERUNG(klopt);
        SET_KENNLINIENKORREKTUR(kenn);
        SET_FEATURE_51(f51);
        SET_FEATURE_59(f59);
        SET_TEMPERATUR(temp);
        SET_UEBERTRAGUNG_AKTIV(ua);
        SET_UEBERTRAGUNG_2(u2);
        SET_LVDT(lvdt);
        SET_PROFILGENERATOR(profile);
    }
};

TEST_F(Addressing, ValueCounts) {
    struct Case {
        Device device;
        int group;
        int count;
        // 1 for a group the function knows, 0 otherwise. A known group may still hold no values,
        // so 0x80 on the plain device gives count 0 with result 1, while 0xE1 gives 0 with 0.
        int result;
    };
    // Read and write groups of a pair share one count, so the rows mix both. Features may add up:
    // 0xD2 has 5 values, 7 with bit2, 6 with the controller, 10 with controller and eff, and 12
    // with all three. Others need each other: f51 raises 0xCB from 8 to 9 with controller and eff,
    // but without the controller the count stays 0.
    const Case cases[] = {
        {{}, 0x80, 0, 1},
        {{.rec = 1}, 0x81, 9, 1},
        {{}, 0x82, 1, 1},
        {{}, 0x83, 1, 1},
        {{}, 0x84, 0, 1},
        {{.family2 = 1}, 0x85, 5, 1},
        {{.family2 = 1, .set2 = 1}, 0x84, 8, 1},
        {{}, 0x88, 15, 1},
        {{.controller = 1}, 0x89, 0, 1},
        {{}, 0x8A, 0, 0},
        {{}, 0x8B, 4, 1},
        {{}, 0x8C, 3, 1},
        {{}, 0xB0, 3, 1},
        {{}, 0xB1, 28, 1},
        {{}, 0xBB, 7, 1},
        {{}, 0xBC, 1, 1},
        {{}, 0xB6, 3, 1},
        {{}, 0xB7, 5, 1},
        {{.busdiag = 1}, 0xBA, 6, 1},
        {{}, 0xC0, 4, 1},
        {{.eff = 1}, 0xD0, 4, 1},
        {{.controller = 1, .eff = 1}, 0xD0, 5, 1},
        {{.eff = 1}, 0xC1, 4, 1},
        {{.controller = 1}, 0xC1, 6, 1},
        {{.controller = 1, .cardType = 2}, 0xD1, 9, 1},
        {{.controller = 1, .eff = 1}, 0xD1, 13, 1},
        {{.controller = 1, .eff = 1, .cardType = 2}, 0xD1, 16, 1},
        {{}, 0xC2, 5, 1},
        {{.bit2 = 1}, 0xD2, 7, 1},
        {{.controller = 1}, 0xD2, 6, 1},
        {{.controller = 1, .bit2 = 1}, 0xD2, 8, 1},
        {{.controller = 1, .eff = 1}, 0xD2, 10, 1},
        {{.controller = 1, .eff = 1, .bit2 = 1}, 0xC2, 12, 1},
        {{}, 0xD3, 0, 1},
        {{.controller = 1}, 0xC3, 8, 1},
        {{}, 0xD4, 3, 1},
        {{}, 0xC5, 34, 1},
        {{}, 0xD6, 1, 1},
        {{.family2 = 1}, 0xD6, 2, 1},
        {{.cardType = 2, .family2 = 1}, 0xC6, 8, 1},
        {{.profile = 1}, 0xD6, 8, 1},
        {{.cardType = 2, .family2 = 1}, 0xD7, 4, 1},
        {{.cardType = 1, .family2 = 1}, 0xC7, 2, 1},
        {{}, 0xC8, 1, 1},
        {{.bit2 = 1}, 0xD8, 2, 1},
        {{.controller = 1}, 0xD8, 32, 1},
        {{}, 0xD9, 0, 1},
        {{.kenn = 1}, 0xC9, 10, 1},
        {{.klopt = 1, .kenn = 1}, 0xD9, 24, 1},
        {{}, 0xDA, 0, 1},
        {{.controller = 1}, 0xCA, 19, 1},
        {{.controller = 1}, 0xDB, 8, 1},
        {{.controller = 1, .eff = 1}, 0xDB, 8, 1},
        {{.controller = 1, .eff = 1, .f51 = 1}, 0xCB, 9, 1},
        {{.eff = 1, .f51 = 1}, 0xCB, 0, 1},
        {{.controller = 1}, 0xDC, 1, 1},
        {{.controller = 1, .set2 = 1}, 0xDC, 2, 1},
        {{.controller = 1, .eff = 1, .set2 = 1}, 0xCC, 4, 1},
        {{}, 0xDD, 7, 1},
        {{.controller = 1}, 0xDD, 0, 1},
        {{.temp = 1}, 0xCD, 7, 1},
        {{.temp = 1, .ua = 1}, 0xDD, 3, 1},
        {{.temp = 1, .u2 = 1}, 0xDD, 9, 1},
        {{.controller = 1, .temp = 1, .ua = 1, .u2 = 1}, 0xDD, 12, 1},
        {{.ua = 1, .u2 = 1}, 0xDD, 7, 1},
        {{}, 0xDE, 0, 1},
        {{.lvdt = 1}, 0xCE, 16, 1},
        {{}, 0xDF, 0, 1},
        {{.controller = 1}, 0xCF, 12, 1},
        {{.controller = 1, .f59 = 1}, 0xDF, 14, 1},
        {{}, 0x1C0, 4, 1},
        {{}, 0xE1, 0, 0},
        {{}, 0x00, 0, 0},
        {{}, 0x86, 0, 0},
    };
    for (const auto& c : cases) {
        c.device.Apply();
        // Starts at a value no row expects, so the call must write the count even when it rejects
        // the group.
        signed char count = 99;
        EXPECT_EQ(iBefehlWertAnzahl(&count, c.group), c.result) << std::hex << c.group;
        EXPECT_EQ(count, c.count) << std::hex << c.group;
    }
}

// Group 0xE0 has no fixed size. Card type 2 starts from 18 values: eff adds 3 to make 21, set2
// adds 13 to make 31, and the controller changes nothing. On card type 0, lvdt raises 10 to 12.
TEST_F(Addressing, ProcessValueCountFollowsTheDictionary) {
    struct Case {
        Device device;
        int count;
    };
    const Case cases[] = {
        {{.cardType = 0}, 10},
        {{.cardType = 1}, 16},
        {{.cardType = 2}, 18},
        {{.controller = 1, .cardType = 2}, 18},
        {{.eff = 1, .cardType = 2}, 21},  // 1028-1030 exist on card types 1 and 2
        {{.cardType = 0, .lvdt = 1}, 12},
        {{.cardType = 2, .set2 = 1}, 31},  // and the 13 of 11031-11044 but 11039
    };
    for (const auto& c : cases) {
        c.device.Apply();
        signed char count = -1;
        EXPECT_EQ(iBefehlWertAnzahl(&count, 0xE0), 1);
        EXPECT_EQ(count, c.count) << "card type " << c.device.cardType;
    }
}

TEST_F(Addressing, Availability) {
    struct Case {
        Device device;
        int flag79;
        int group;
        // A separate question from the value count: 0x8A is offered here, although its count is
        // refused in ValueCounts.
        int offered;
    };
    // Reading and writing can differ: with lvdt, 0xC0 is withheld while 0xD0 stays, and 0xDE is
    // offered but 0xCE is not. A feature can also block another: kenn alone opens 0xD9, but kenn
    // with klopt does not while flag79 is 0. Likewise temp opens 0xDD, yet not together with
    // family2. 0x42 shows that a group without a rule of its own counts as offered.
    const Case cases[] = {
        {{}, 0, 0xC0, 1},
        {{.lvdt = 1}, 0, 0xC0, 0},
        {{.lvdt = 1}, 0, 0xD0, 1},
        {{.lvdt = 1}, 0, 0x1C0, 0},
        {{}, 0, 0xCE, 0},
        {{.lvdt = 1}, 0, 0xCE, 0},
        {{}, 0, 0xDE, 0},
        {{.lvdt = 1}, 0, 0xDE, 1},
        {{}, 0, 0xD3, 0},
        {{.controller = 1}, 0, 0xC3, 1},
        {{}, 0, 0xCA, 0},
        {{.controller = 1}, 0, 0xDB, 1},
        {{}, 0, 0xDC, 0},
        {{}, 0, 0xC9, 0},
        {{.kenn = 1}, 0, 0xD9, 1},
        {{.klopt = 1, .kenn = 1}, 0, 0xD9, 0},
        {{.klopt = 1}, 1, 0xC9, 1},
        {{}, 0, 0xCD, 0},
        {{.temp = 1}, 0, 0xDD, 1},
        {{.family2 = 1, .temp = 1}, 0, 0xDD, 0},
        {{.family2 = 1, .profile = 1}, 0, 0xCD, 1},
        {{}, 0, 0x8A, 1},
        {{}, 0, 0x42, 1},
        {{}, 0, 0xE0, 1},
    };
    for (const auto& c : cases) {
        c.device.Apply();
        // Has to follow Apply, which resets the state. Only the row with klopt and 0xC9 sets this
        // flag to 1.
        SET_FLAG_79(c.flag79);
        EXPECT_EQ(iBefehlVerfuegbar(c.group), c.offered) << std::hex << c.group;
    }
}

}  // namespace
