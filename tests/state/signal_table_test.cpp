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
        int nr = 0;
        const int angeboten = iGetSignalParam(&nr, 1, i);
        EXPECT_EQ(t[i].parameter, angeboten ? nr : -1);
        EXPECT_EQ(t[i].listenPosition, iGetSignalEigenschaft(i, 0));
        EXPECT_EQ(t[i].zusatzCode, iGetSignalEigenschaft(i, 1));
        EXPECT_EQ(t[i].art, iGetSignalEigenschaft(i, 2));
        EXPECT_EQ(t[i].reserviert1, 0);
        EXPECT_EQ(t[i].reserviert2, 0);
    }
    EXPECT_EQ(t[46].parameter, 10004);
    EXPECT_EQ(t[46].listenPosition, 24);
    EXPECT_EQ(t[46].zusatzCode, 2001);
    EXPECT_EQ(t[1].parameter, -1);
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
