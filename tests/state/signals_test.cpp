// The recordable signals: offered parameters per family and state, properties, channel factors,
// labels and step sizes.
#include "state/signals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dict_helpers.h"
#include "state/factors.h"
#include "state/names.h"
#include "state_fixture.h"

namespace {

// StateTest::SetUp runs first and removes the old error log, so a test that expects LogEntries()
// to be 0 sees only its own entries. The signals code then has a reset of its own, because it
// keeps values between calls, such as the stored channel factors and the current channel.
class Signals : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        SignaleZuruecksetzen();
    }
};

// The parameters of the signals offered in `column`, -1 for the others.
std::vector<int> Angeboten(int column) {
    // The return value alone decides between offered and not offered. Starting at -2 exposes a
    // lookup that says yes without writing a number, as -2 occurs in no expected list.
    std::vector<int> v;
    for (int s = 0; s < ANZAHL_SIGNALE; ++s) {
        int nr = -2;
        v.push_back(iGetSignalParam(&nr, column, s) ? nr : -1);
    }
    return v;
}

// A list of 54 entries, -1 everywhere except at the given signals.
std::vector<int> Liste(std::initializer_list<std::pair<int, int>> gesetzt) {
    // The index is not checked, so a signal must lie in 0 to 53.
    std::vector<int> v(ANZAHL_SIGNALE, -1);
    for (const auto& [signal, nr] : gesetzt) v[static_cast<std::size_t>(signal)] = nr;
    return v;
}

TEST_F(Signals, FamilyOneTable) {
    Geraet(0, 1);
    EXPECT_EQ(Angeboten(0), Liste({{0, 1002},
                                   {2, 1003},
                                   {9, 1006},
                                   {10, 1007},
                                   {11, 1008},
                                   {12, 1009},
                                   {13, 1001},
                                   {14, 1010},
                                   {15, 1011}}));
    EXPECT_EQ(Angeboten(1), Liste({{0, 1002},
                                   {2, 1003},
                                   {6, 1020},
                                   {7, 1021},
                                   {8, 1017},
                                   {9, 1006},
                                   {10, 1007},
                                   {11, 1008},
                                   {12, 1009},
                                   {13, 1001},
                                   {14, 1010},
                                   {15, 1011},
                                   {16, 1018},
                                   {17, 1019},
                                   {18, 1022}}));
    EXPECT_EQ(Angeboten(2), Liste({}));
    // Signals 25 and 50 are both not offered, yet they leave different numbers, -1 and 0. The
    // variable holds another value before each call, so both numbers are proved to be written.
    // Callers must go by the return value, not by the number.
    int nr = 0;
    iGetSignalParam(&nr, 0, 25);
    EXPECT_EQ(nr, -1);
    iGetSignalParam(&nr, 0, 50);
    EXPECT_EQ(nr, 0);
}

TEST_F(Signals, FamilyTwoTables) {
    Geraet(1, 0);
    EXPECT_EQ(Angeboten(0), Liste({{0, 1002},
                                   {2, 1003},
                                   {9, 1006},
                                   {10, 1007},
                                   {11, 1008},
                                   {12, 1009},
                                   {13, 1001},
                                   {14, 1010},
                                   {22, 1011}}));
    Geraet(1, 2);
    SET_FEATURE_52(1);
    // Column 1 on card type 2 reads column 2.
    std::vector<int> erwartet = Liste({{0, 1002},
                                       {2, 1003},
                                       {6, 1020},
                                       {7, 1021},
                                       {8, 1017},
                                       {9, 1006},
                                       {10, 1007},
                                       {11, 1008},
                                       {12, 1009},
                                       {13, 1001},
                                       {26, 1018},
                                       {27, 1019},
                                       {28, 1022},
                                       {32, 1026},
                                       {33, 1027},
                                       {34, 10001},
                                       {35, 10002},
                                       {36, 10003}});
    // Each digital word takes a run of signals that share one parameter. The additional code tells
    // them apart, for example 1007 for signal 21 and 1003 for signal 25 in the Properties test.
    for (int s = 14; s <= 21; ++s) erwartet[static_cast<std::size_t>(s)] = 1010;
    for (int s = 22; s <= 25; ++s) erwartet[static_cast<std::size_t>(s)] = 1011;
    EXPECT_EQ(Angeboten(1), erwartet);
    EXPECT_EQ(Angeboten(2), erwartet);
}

TEST_F(Signals, StateRules) {
    struct Case {
        const char* name;
        int familie, karte;
        char bus;
        void (*zustand)();
        int column, signal, offered;
    } cases[] = {
        {"fieldbus offers the bus command", 0, 0, 'B', [] {}, 0, 1, 1},
        {"no fieldbus", 0, 0, 'A', [] {}, 0, 1, 0},
        {"ident bit 2", 1, 0, 'A', [] { SET_FEATURE_IDENT_BIT2(1); }, 0, 5, 1},
        {"ident bit 2 only column 0", 1, 0, 'A', [] { SET_FEATURE_IDENT_BIT2(1); }, 1, 5, 0},
        {"temperature with 44", 0, 1, 'A',
         [] {
             SET_TEMPERATUR(1);
             SET_FEATURE_44(1);
         },
         1, 19, 1},
        {"temperature without 44", 0, 1, 'A', [] { SET_TEMPERATUR(1); }, 1, 19, 0},
        {"LVDT", 0, 0, 'A', [] { SET_LVDT(1); }, 0, 21, 1},
        {"family one plain column 1", 0, 1, 'A', [] {}, 1, 22, 0},
        {"mode -4 offers 22", 0, 1, 'A',
         [] {
             // Mode -4 brings signal 22 but not 24, while mode -3 brings 24. The plain row before
             // shows that 22 is missing without such a mode.
             SET_WIRKUNGSGRAD_2(1);
             Int(41, -4);
         },
         1, 22, 1},
        {"mode -4 not 24", 0, 1, 'A',
         [] {
             SET_WIRKUNGSGRAD_2(1);
             Int(41, -4);
         },
         1, 24, 0},
        {"mode -3 offers 24", 0, 1, 'A',
         [] {
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
         },
         1, 24, 1},
        {"setpoint input", 1, 1, 'A', [] { SET_SOLLWERTVORGABE(1); }, 0, 37, 1},
        {"setpoint input not on card 0", 1, 0, 'A', [] { SET_SOLLWERTVORGABE(1); }, 0, 37, 0},
        {"card 2 bit 3", 1, 2, 'A', [] {}, 1, 16, 1},
        {"card 1 bit 3", 1, 1, 'A', [] {}, 1, 16, 0},
        {"pQ mode", 1, 2, 'A', [] { Int(41, -9); }, 1, 46, 1},
        {"pQ mode not on card 1", 1, 1, 'A', [] { Int(41, -10); }, 1, 46, 0},
        {"signal 54", 1, 2, 'A', [] {}, 0, 54, 0},
        {"signal -1", 1, 2, 'A', [] {}, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture resets only once per test, so each row resets again; otherwise a flag such
        // as SET_LVDT would still hold for the rows after it.
        ZustandZuruecksetzen();
        Geraet(c.familie, c.karte, 2, c.bus);
        c.zustand();
        int nr = 0;
        EXPECT_EQ(iGetSignalParam(&nr, c.column, c.signal), c.offered);
        // Outside 0 to 53 the number must also become -1, which differs from the 0 it starts with.
        if (c.signal < 0 || c.signal > 53) {
            EXPECT_EQ(nr, -1);
        }
    }
}

// Properties 0, 1 and 2 are what the signal table carries as listenPosition, zusatzCode and art:
// signal 46 in mode -9 gives 24, 2001 and 2 in both places. Signal 16 on card 1 shows a condition
// that is not met: without the profile generator, position and code are 0 and -1 instead of 14 and
// 1002, while art stays 3.
TEST_F(Signals, Properties) {
    struct Case {
        int familie, karte, modus;
        bool profil;
        int signal;
        int p0, p1, p2;
    } cases[] = {
        {0, 0, 0, false, 14, 14, -1, 3},     {0, 0, 0, false, 40, 0, 0, 0},
        {1, 0, 0, false, 15, 14, 1001, 3},   {1, 1, 0, false, 16, 0, -1, 3},
        {1, 1, 0, true, 16, 14, 1002, 3},    {1, 2, 0, false, 21, 14, 1007, 3},
        {1, 2, 0, false, 25, 15, 1003, 3},   {1, 1, 0, false, 25, 0, -1, 3},
        {1, 2, -9, false, 46, 24, 2001, 2},  {1, 2, -9, false, 26, 16, 2000, 3},
        {1, 2, -10, false, 50, 17, 2001, 3}, {1, 2, -9, false, 51, 38, -1, 3},
        {1, 2, 0, false, 46, 0, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "family " << c.familie << " card " << c.karte << " signal " << c.signal);
        ZustandZuruecksetzen();
        Geraet(c.familie, c.karte);
        Int(41, c.modus);
        SET_PROFILGENERATOR(c.profil);
        EXPECT_EQ(iGetSignalEigenschaft(c.signal, 0), c.p0);
        EXPECT_EQ(iGetSignalEigenschaft(c.signal, 1), c.p1);
        EXPECT_EQ(iGetSignalEigenschaft(c.signal, 2), c.p2);
        EXPECT_EQ(iGetSignalEigenschaft(c.signal, 3), 0);
        EXPECT_EQ(iGetSignalEigenschaft(c.signal, 4), 0);
        EXPECT_EQ(iGetSignalEigenschaft(c.signal, 5), -1);
    }
    EXPECT_EQ(iGetSignalEigenschaft(54, 0), -1);
    EXPECT_EQ(iGetSignalEigenschaft(-1, 0), -1);
}

// A channel finds its factor through its signal: parameter 303 at index n holds the signal of
// channel n. Channel 0 has signal 9 and takes the 1.5 stored in 521; channel 1 has signal 13 and
// takes the 0.04 of 525. A signal that is not offered, or a channel out of range, gives the
// neutral 1.0.
TEST_F(Signals, ChannelFactors) {
    Real(521, 1.5);
    Real(525, 0.04);
    Int(303, 9, 0);   // solenoid current command
    Int(303, 13, 1);  // supply voltage
    Int(303, 1, 2);   // not offered
    EXPECT_DOUBLE_EQ(dGetKanalFaktor(0), 1.5);
    EXPECT_DOUBLE_EQ(dGetKanalFaktor(1), 0.04);
    EXPECT_DOUBLE_EQ(dGetKanalFaktor(2), 1.0);
    EXPECT_DOUBLE_EQ(dGetKanalFaktor(6), 1.0);
    EXPECT_DOUBLE_EQ(dKanalFaktoren(0, 0), 0.0);  // not refreshed yet
    // A second argument of 1 refreshes the whole stored table, not just the channel asked for:
    // this call names channel 3, and after it channels 0 and 1 have their factors. With 0 the
    // stored entry is returned, so the later change of 521 to 3.0 does not show.
    EXPECT_DOUBLE_EQ(dKanalFaktoren(3, 1), 1.0);
    EXPECT_DOUBLE_EQ(dKanalFaktoren(0, 0), 1.5);
    EXPECT_DOUBLE_EQ(dKanalFaktoren(1, 0), 0.04);
    Real(521, 3.0);
    EXPECT_DOUBLE_EQ(dKanalFaktoren(0, 0), 1.5);  // the stored entry
    EXPECT_DOUBLE_EQ(dKanalFaktoren(9, 0), 1.0);
}

// Mode -3 gives certain signals the coarse steps 0.1 and 1.0 instead of 0.01 and 0.1. With 126 at
// 1, signal 8 stays fine but signal 23 is coarse; signal 13 stays fine even in mode -3.
TEST_F(Signals, StepSizes) {
    struct Case {
        int signal;
        bool m3;
        int p126;
        double skala, offset;
    } cases[] = {{2, true, 0, 0.1, 1.0},  {8, true, 1, 0.01, 0.1},  {24, true, 0, 0.1, 1.0},
                 {23, true, 1, 0.1, 1.0}, {2, false, 0, 0.01, 0.1}, {23, false, 0, 0.01, 0.1},
                 {13, true, 0, 0.01, 0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        SET_WIRKUNGSGRAD_1(1);
        Int(41, c.m3 ? -3 : 0);
        Int(126, c.p126);
        Int(303, c.signal, 4);
        EXPECT_DOUBLE_EQ(dKanalSkalaSchritt(4), c.skala);
        EXPECT_DOUBLE_EQ(dKanalOffsetSchritt(4), c.offset);
    }
    // A channel out of range gets the fine steps and logs nothing. The negative case uses -2
    // because -1 means the current channel.
    EXPECT_DOUBLE_EQ(dKanalSkalaSchritt(6), 0.01);
    EXPECT_DOUBLE_EQ(dKanalOffsetSchritt(-2), 0.1);
    EXPECT_EQ(LogEntries(), 0);
}

// A first argument of 0 stores the second as the current channel. With 1 or 7 the call only
// returns the stored one, so the 5 is ignored and channel 0 stays. Once the channel is 3, its
// signal 23 gives the coarse steps in mode -3.
TEST_F(Signals, CurrentChannel) {
    SET_WIRKUNGSGRAD_1(1);
    Int(41, -3);
    Int(303, 23, 3);
    EXPECT_EQ(iAktuellerKanal(1, 5), 0);
    EXPECT_DOUBLE_EQ(dKanalOffsetSchritt(-1), 0.1);  // channel 0: signal 0
    EXPECT_EQ(iAktuellerKanal(0, 3), 3);
    EXPECT_EQ(iAktuellerKanal(7, 0), 3);
    EXPECT_DOUBLE_EQ(dKanalOffsetSchritt(-1), 1.0);
    EXPECT_DOUBLE_EQ(dKanalSkalaSchritt(-1), 0.1);
    // The factors of 304 and 305 are the steps of the current channel.
    double f = 0;
    iGetParamFaktor(&f, 305);
    EXPECT_DOUBLE_EQ(f, 1.0);
    iAktuellerKanal(0, 40);  // a channel that does not exist
    EXPECT_DOUBLE_EQ(dKanalSkalaSchritt(-1), 0.01);
    EXPECT_EQ(LogEntries(), 0);
}

// A digital signal is labelled with the parameter's name and a bit number counted from 1, so code
// 1000 ends in "Nr.1", or "No.1" in French. A channel with nothing to show gets one blank, not an
// empty text.
TEST_F(Signals, ChannelLabels) {
    Geraet(1, 1);
    Int(303, 14, 0);  // bit 0 of the digital input word: code 1000
    Int(303, 1, 1);   // not offered
    Int(303, 9, 2);
    char name1010[KANAL_NAME_GROESSE] = "";
    char name1006[KANAL_NAME_GROESSE] = "";
    char text[KANAL_NAME_GROESSE] = "x";
    for (int sprache : {0, 1, 2}) {
        SCOPED_TRACE(sprache);
        Int(61, sprache);
        iGetParamName(name1010, 1010, 0, 0);
        iGetParamName(name1006, 1006, 0, 0);
        vGetKanalName(text, 0);
        EXPECT_EQ(std::string(text), std::string(name1010) + (sprache == 2 ? " No.1" : " Nr.1"));
        vGetKanalName(text, 1);
        EXPECT_STREQ(text, " ");
        vGetKanalName(text, 2);
        EXPECT_STREQ(text, name1006);
        vGetKanalName(text, 6);
        EXPECT_STREQ(text, " ");
    }
    EXPECT_GT(std::string(name1006).size(), 0u);
    // The form with a size keeps room for the terminator, so 4 bytes hold three characters.
    // name1010 still holds the French text of the last pass, and the language has not changed
    // since.
    char kurz[4] = "abc";
    vGetKanalName(kurz, sizeof kurz, 0);
    EXPECT_EQ(std::string(kurz), std::string(name1010).substr(0, 3));
}

}  // namespace
