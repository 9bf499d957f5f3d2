// The recording's table of signals and the unit text of a signal.
#include "state/signal_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/signals.h"

namespace {

class SignalTable : public ::testing::Test {
  protected:
    void SetUp() override { ZustandZuruecksetzen(); }
};

TEST_F(SignalTable, FilledFromTheLookupsForTheControllerKind) {
    SET_GERAETEKENNUNG("011101014A22100H");
    SET_VL6_FAMILIE(1);
    SET_REGLER(2);
    iSetParamWert(41, 0, nullptr, -9, 0.0);  // pQ mode: a controller, signals 38-53 offered
    ASSERT_EQ(GET_REGLERART(), 1);
    SignalEintrag t[SIGNAL_TABELLE_GROESSE];
    std::memset(t, 0x5a, sizeof t);
    EXPECT_EQ(InitSignalTabelle(t), 0);
    for (int i = 0; i < SIGNAL_TABELLE_GROESSE; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(t[i].parameter == -1 || t[i].parameter >= 1000) << "every entry written";
        EXPECT_EQ(t[i].reserviert1, 0);
        EXPECT_EQ(t[i].reserviert2, 0);
    }
    struct Zeile {
        int signal, parameter, listenPosition, zusatzCode, art;
    };
    const Zeile zeilen[] =
        {
            {0, 1002, 0, -1, 2},      // offered in every column
            {1, -1, 1, -1, 2},        // the bus command value needs a fieldbus
            {6, 1020, 6, -1, 2},      // a controller signal
            {16, 1010, 14, 1002, 3},  // the digital word's bits move under the enhanced controller
            {21, 1010, 14, 1007, 3},  {24, 1011, 15, 1002, 3},
            {26, 1018, 16, 2000, 3},  // the pQ form of the code
            {38, 11031, 30, -1, 2},   // offered only in the pQ modes
            {46, 10004, 24, 2001, 2}, {49, 11040, 16, 2001, 3},
            {51, 11042, 38, -1, 3},   {53, 11044, 28, -1, 2},
        };
    for (const Zeile& z : zeilen) {
        SCOPED_TRACE(z.signal);
        EXPECT_EQ(t[z.signal].parameter, z.parameter);
        EXPECT_EQ(t[z.signal].listenPosition, z.listenPosition);
        EXPECT_EQ(t[z.signal].zusatzCode, z.zusatzCode);
        EXPECT_EQ(t[z.signal].art, z.art);
    }
}

TEST_F(SignalTable, AmplifierColumn) {
    SET_GERAETEKENNUNG("011101014A02100H");
    SignalEintrag t[SIGNAL_TABELLE_GROESSE];
    InitSignalTabelle(t);
    EXPECT_EQ(t[0].parameter, 1002);
    EXPECT_EQ(t[6].parameter, -1);  // a controller signal
    EXPECT_EQ(t[15].parameter, 1011);
    EXPECT_EQ(t[49].parameter, -1);  // family one carries 0 there, and does not offer it
}

TEST_F(SignalTable, UnitText) {
    char text[SIGNAL_EINHEIT_GROESSE] = "";
    GetSignalEinheit(text, -1);
    EXPECT_STREQ(text, "n.a.");
    GetSignalEinheit(text, 1006);
    EXPECT_STREQ(text, "[mA]");
    GetSignalEinheit(text, 1001);
    EXPECT_STREQ(text, "[V]");
    GetSignalEinheit(text, 1010);
    EXPECT_STREQ(text, "") << "the digital word has no unit in either form";
    GetSignalEinheit(text, 9999);
    EXPECT_STREQ(text, "n.a.");
}

}  // namespace
