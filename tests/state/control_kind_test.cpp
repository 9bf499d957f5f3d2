// Control style and attributes of the parameters, and the control mode by ON-Line state and status.
#include <gtest/gtest.h>

#include <vector>

#include "dict_helpers.h"
#include "state/control_kind.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state_fixture.h"

namespace {

using ControlKind = StateTest;

// One row is a parameter number and the result expected for it. The tables of styles, attributes
// and text lengths share it, and each check prints nr so that a failing row can be found.
struct Wert {
    int nr;
    int erwartet;
};

TEST_F(ControlKind, Styles) {
    // Style 100 is no sign of a known parameter: 9999 and -1 get it just like 701 and 11. A new
    // parameter that is missing from the lookup would therefore look like an ordinary 100 here.
    const std::vector<Wert> faelle = {
        {41, 301},    {48, 301},   {53, 301},    {61, 301},    {105, 301},   {108, 301},   {122, 301},
        {126, 301},   {131, 301},  {144, 301},   {201, 301},   {210, 301},   {352, 301},   {601, 301},
        {1198, 301},  {1211, 301}, {10133, 301}, {10141, 301}, {10148, 301}, {10153, 301}, {51, 170},
        {52, 170},    {54, 170},   {86, 170},    {123, 170},   {125, 170},   {127, 170},   {541, 170},
        {563, 170},   {648, 170},  {10154, 170}, {1010, 262},  {1019, 262},  {1022, 262},  {11042, 262},
        {509, 200},   {510, 200},  {504, 231},   {701, 100},   {11, 100},    {1020, 100},  {10134, 100},
        {10142, 100}, {9999, 100}, {-1, 100}};
    for (const auto& f : faelle) EXPECT_EQ(iGetParamCtrlStyle(f.nr), f.erwartet) << f.nr;
}

TEST_F(ControlKind, ControlModeFollowsOnlineStateAndStatus) {
    struct Fall {
        int nr;
        int offline;
        int onlineBit0;  // ON-Line, bit 0 of status byte 1 set
        int onlineOhne;  // ON-Line, bit clear
    };
    const std::vector<Fall> faelle = {
        {41, 1, 1, 0},   {1, 1, 1, 0},     {127, 1, 1, 0}, {200, 1, 1, 0}, {1204, 1, 1, 0}, {10154, 1, 1, 0},
        {541, 1, 0, 0},  {547, 1, 0, 0},   {542, 0, 0, 0}, {51, 0, 0, 0},  {641, 0, 0, 0},  {645, 1, 1, 1},
        {1030, 0, 0, 0}, {11044, 0, 0, 0}, {140, 0, 0, 0}, {11, 1, 1, 1},  {9999, 1, 1, 1}};
    // Each row is read three times, and the order matters because both settings outlive the row.
    // For 41 the readings are 1, 1, 0, so ON-Line it depends on the bit. 541 gives 1, 0, 0 and is
    // open only offline, while 645 stays 1 throughout.
    for (const auto& f : faelle) {
        // The row before left ON-Line at 1 and the status byte at 0xFE, so both must be set again
        // before the offline reading.
        SET_ONLINE(0);
        SET_STATUSBYTE(1, 0x01);
        EXPECT_EQ(iGetParamCtrlModus(f.nr), f.offline) << f.nr;
        SET_ONLINE(1);
        EXPECT_EQ(iGetParamCtrlModus(f.nr), f.onlineBit0) << f.nr;
        // 0xFE sets every bit except bit 0, so a check of the wrong bit would show up here.
        SET_STATUSBYTE(1, 0xFE);
        EXPECT_EQ(iGetParamCtrlModus(f.nr), f.onlineOhne) << f.nr;
    }
    // 140: editable on family two and in the efficiency modes, whatever the ON-Line state.
    SET_ONLINE(1);
    // The table above has 140 at 0 in all three states with family one. The status byte is still
    // 0xFE, so the change to 1 comes from the family alone.
    SET_VL6_FAMILIE(1);
    EXPECT_EQ(iGetParamCtrlModus(140), 1);
    SET_VL6_FAMILIE(0);
    SET_WIRKUNGSGRAD_2(1);
    // Family two is off again, so only the efficiency flag together with mode -4 can open 140. The
    // same flag with mode -3 leaves it closed, which shows that flag and mode must match.
    Int(41, -4);
    EXPECT_EQ(iGetParamCtrlModus(140), 1);
    Int(41, -3);
    EXPECT_EQ(iGetParamCtrlModus(140), 0);
}

TEST_F(ControlKind, Attribute737) {
    const std::vector<Wert> faelle = {{1012, 1}, {1013, 1},  {1015, 0},  {1017, 0},  {1018, 1},
                                      {1022, 1}, {11040, 1}, {11043, 0}, {11039, 0}, {325, 0},
                                      {544, 0},  {648, 0},   {1030, 0},  {11, 1},    {9999, 1}};
    for (const auto& f : faelle) EXPECT_EQ(iGetParamAttr737(f.nr), f.erwartet) << f.nr;
}

TEST_F(ControlKind, Attribute700ByTypeAndKind) {
    const std::vector<Wert> faelle = {{53, 32},  {123, 0},   {10154, 0},  {11, 16},  {641, 32},
                                      {644, 32}, {645, 0},   {648, 0},    {61, 32},  {81, 32},
                                      {41, 32},  {151, 32},  {601, 32},   {211, 16}, {223, 16},
                                      {701, 16}, {1010, 16}, {11041, 16}, {546, 32}, {562, 32}};
    for (const auto& f : faelle) EXPECT_EQ(iGetParamAttr700(f.nr), f.erwartet) << f.nr;
    // This must stay ahead of the query for 9999. It shows that none of the numbers in the table
    // caused a log entry, so the single entry counted afterwards belongs to the unknown number.
    EXPECT_EQ(LogEntries(), 0);
    EXPECT_EQ(iGetParamAttr700(9999), 16);
    EXPECT_EQ(LogEntries(), 1) << "an unknown number is logged by the type lookup";
}

TEST_F(ControlKind, MaximumTextLength) {
    // A length of -1 is returned for known numbers such as 11, 51 and 701 as well as for the
    // unknown 9999, so a caller can't use it to detect an invalid number.
    const std::vector<Wert> faelle = {{11, -1},  {545, 40}, {541, 30},  {645, 30}, {561, 24}, {643, 24},
                                      {544, 16}, {547, 13}, {562, 10},  {641, 10}, {542, 9},  {546, 8},
                                      {563, 8},  {642, 8},  {1010, 8},  {123, 5},  {543, 5},  {10154, 5},
                                      {1011, 4}, {1018, 1}, {11042, 1}, {51, -1},  {701, -1}, {9999, -1}};
    for (const auto& f : faelle) EXPECT_EQ(iGetParamMaxLaenge(f.nr), f.erwartet) << f.nr;
    // 644 is kept out of the table because its limit depends on the family: 40 in family one, 30
    // in family two.
    SET_VL6_FAMILIE(0);
    EXPECT_EQ(iGetParamMaxLaenge(644), 40);
    SET_VL6_FAMILIE(1);
    EXPECT_EQ(iGetParamMaxLaenge(644), 30);
}

TEST_F(ControlKind, Colours) {
    // The colour is given only when the second argument is 1. Any other value, negative ones
    // included, yields -1.
    for (int nr : {504, 1010, 1011, 1018, 1019, 1022, 11040, 11042}) {
        EXPECT_EQ(iGetParamFarbe(nr, 1), 0x00FF00) << nr;
        for (int which : {0, 2, -1}) EXPECT_EQ(iGetParamFarbe(nr, which), -1) << nr << " " << which;
    }
    // 1012 and 1021 lie between coloured numbers, so a simple range test in the lookup would fail
    // here.
    for (int nr : {11, 1012, 1021, 9999}) EXPECT_EQ(iGetParamFarbe(nr, 1), -1) << nr;
}

}  // namespace
