// The panel of the ADC scaling dialog without a card: the channel list and the channel table by
// card type, controller mode and used inputs (with the notices for two entries on one input and a
// stored channel the card does not offer), the actuation group's enabled state, the texts by
// language and the picture.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialogs/adc_scaling.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/box_answers.h"

namespace {

// Each case sets the program state, builds the panel through Aufbauen and reads the controls back.
// State and box guard are global to the test program's dialogs, so the fixture resets them around
// each test, and the tests with tables reset the state again where their cases would otherwise
// mix.
class AdcPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        iSkalierungDateiRegistrieren();
        boxen.emplace();
    }
    // The panel goes first, while the box guard is still there, and the state is reset last, so
    // that the next test starts without this one's parameters.
    void TearDown() override {
        if (panel_ > 0) DiscardPanel(panel_);
        boxen.reset();
        ZustandZuruecksetzen();
    }
    // A card of `typ` with `magnete` solenoids; controller mode `modus`.
    static void Karte(int typ, int magnete, int modus) {
        // Digits 10 and 11 of the identification, counted from 0, carry the type and the number of
        // solenoids: type 2 with one solenoid gives "MIXXXXXX0A211003". Both must be single
        // digits. In the cases below type 0 is the amplifier, 1 the basic and 2 the enhanced
        // controller.
        std::string kennung = "MIXXXXXX0A021003";
        kennung[10] = static_cast<char>('0' + typ);
        kennung[11] = static_cast<char>('0' + magnete);
        SET_GERAETEKENNUNG(kennung.c_str());
        SET_REGLER(typ > 0 ? 1 : 0);
        iSetParamWert(41, 0, nullptr, modus, 0.0);
    }
    // Integer parameters go in the fourth argument, real ones in the fifth. ASSERT leaves only
    // this helper when a value is refused; the test itself runs on.
    static void Int(int nr, int v) { ASSERT_EQ(iSetParamWert(nr, 0, nullptr, v, 0.0), 0) << nr; }
    // Can be called once per case: the panel of the case before is discarded first, so that one is
    // loaded at a time. The checks use EXPECT because ASSERT needs a function that returns void.
    int Aufbauen(int sprache = 0) {
        if (panel_ > 0) DiscardPanel(panel_);
        panel_ = LoadPanel(0, SKALIERUNG_DATEI, P_ADC_SKAL);
        EXPECT_GT(panel_, 0);
        vADCSkalierungAnzeige(panel_, ADC_AUFBAUEN, sprache);
        return panel_;
    }
    // The list as "label=channel" entries.
    std::vector<std::string> Liste() const {
        // Entries are taken in index order, so a comparison with the expected list checks the
        // order as well as labels and channels.
        int n = 0;
        GetNumListItems(panel_, P_ADC_SKAL_KANAL, &n);
        std::vector<std::string> l;
        for (int i = 0; i < n; ++i) {
            std::string label;
            int wert = 0;
            GetLabelFromIndex(panel_, P_ADC_SKAL_KANAL, i, &label);
            GetValueFromIndex(panel_, P_ADC_SKAL_KANAL, i, &wert);
            l.push_back(label + "=" + std::to_string(wert));
        }
        return l;
    }
    static std::string Text(const std::vector<std::string>& l) {
        std::string t;
        for (const auto& s : l) t += "[" + s + "] ";
        return t;
    }
    bool Gedimmt(int control) const {
        // Starts as enabled, so a read that leaves it untouched cannot pass for a dimmed control.
        int d = 0;
        GetCtrlAttribute(panel_, control, ATTR_DIMMED, &d);
        return d != 0;
    }

    std::optional<BoxWaechter> boxen;
    // 0 stands for no panel; a loaded one has a handle above 0.
    int panel_ = 0;
};

// Follows one build per case from the parameters to the list, the channel table, the notices and
// the channel chosen. A used input n is channel n + 2, so input 1 in 132 gives "Analogeingang
// Sollwert=3"; channels 0 and 1 are the solenoids and 6 is the analog output.
TEST_F(AdcPanel, ChannelListByCardTypeModeAndInputs) {
    struct Fall {
        const char* was;
        int typ, magnete, modus;
        std::vector<std::pair<int, int>> werte;  // parameter values
        // Both cases that set it also put 3 in 121, and their inputs are then labelled A and B in
        // place of the command value.
        bool bit2;
        int kanal911;
        std::vector<std::string> liste;
        // Only the rows named here are compared; an empty list checks nothing. The tolerance goes
        // with the signal kind: on the same input, 131 at 0 gives 0.2 and at 3 gives 0.3.
        std::vector<std::pair<int, double>> zeilen;  // channel, tolerance; the parameter in `mess`
        std::vector<std::pair<int, int>> mess;       // channel, measured-value parameter
        int hinweise;                                // notices shown
        int gewaehlt;                                // the channel chosen (and 911 afterwards)
    };
    // A stored channel that is in the list is kept, and one that is not becomes 0: 5 is refused
    // where the list ends at 2, as are 9 and -2. The inputs outside 0 to 3 matter because n + 2
    // would turn -1 into solenoid B's channel 1 and 4 into the output's channel 6.
    const Fall faelle[] = {
        {"amplifier, one solenoid, command value on input 1 (voltage)",
         0,
         1,
         0,
         {{132, 1}, {131, 0}},
         false,
         3,
         {"Magnetausgang A=0", "Analogeingang Sollwert=3"},
         {{0, 60.0}, {3, 0.2}},
         {{0, 1008}, {3, 1002}},
         0,
         3},
        {"the same input with 4...20 mA",
         0,
         1,
         0,
         {{132, 1}, {131, 3}},
         false,
         0,
         {"Magnetausgang A=0", "Analogeingang Sollwert=3"},
         {{3, 0.3}},
         {},
         0,
         0},
        {"amplifier with inputs A and B",
         0,
         2,
         0,
         {{132, 0}, {131, 2}, {136, 2}, {135, 0}, {121, 3}},
         true,
         4,
         {"Magnetausgang A=0", "Magnetausgang B=1", "Analogeingang A=2", "Analogeingang B=4"},
         {{1, 60.0}, {2, 0.3}, {4, 0.2}},
         {{1, 1009}, {2, 1002}, {4, 1004}},
         0,
         4},
        {"inputs A and B on one input: notice T6, no B",
         0,
         1,
         0,
         {{132, 2}, {136, 2}, {121, 3}},
         true,
         0,
         {"Magnetausgang A=0", "Analogeingang A=4"},
         {},
         {},
         1,
         0},
        {"basic controller, feedback on the command input: notice T5",
         1,
         2,
         4,
         {{132, 0}, {140, 0}},
         false,
         2,
         {"Magnetausgang A=0", "Magnetausgang B=1", "Analogeingang Sollwert=2"},
         {},
         {},
         1,
         2},
        {"the same with 911 not offered: T5 twice, channel 0",
         1,
         2,
         4,
         {{132, 0}, {140, 0}},
         false,
         5,
         {"Magnetausgang A=0", "Magnetausgang B=1", "Analogeingang Sollwert=2"},
         {},
         {},
         2,
         0},
        {"basic controller with its feedback on input 1",
         1,
         2,
         4,
         {{132, 0}, {140, 1}, {139, 2}},
         false,
         3,
         {"Magnetausgang A=0", "Magnetausgang B=1", "Analogeingang Sollwert=2", "Analogeingang Istwert=3"},
         {{3, 0.3}},
         {{3, 1020}},
         0,
         3},
        {"basic controller without a controller kind: no feedback entry",
         1,
         2,
         0,
         {{132, 0}, {140, 1}},
         false,
         0,
         {"Magnetausgang A=0", "Magnetausgang B=1", "Analogeingang Sollwert=2"},
         {},
         {},
         0,
         0},
        {"enhanced controller in mode -9, both commands on Profile",
         2,
         2,
         -9,
         {{131, 7}, {10131, 7}, {132, 0}, {140, 1}, {10140, 2}, {10138, 0}},
         false,
         6,
         {"Magnetausgang A=0", "Magnetausgang B=1", "Analogeingang Istwert Position=3",
          "Analogeingang Istwert Druck=4", "Analogausgang=6"},
         {{4, 0.2}, {6, 0.5}},
         {{3, 1020}, {4, 11033}, {6, 1027}},
         0,
         6},
        {"mode -10 with two pressure feedbacks, the position feedback on the command input",
         2,
         2,
         -10,
         {{131, 0}, {132, 0}, {140, 0}, {10131, 0}, {10132, 1}, {10138, 1}, {10140, 2}, {10147, 3}},
         false,
         5,
         {"Magnetausgang A=0", "Magnetausgang B=1", "Analogeingang Sollwert Position=2",
          "Analogeingang Sollwert Druck=3", "Analogeingang Istwert Druck p1=4",
          "Analogeingang Istwert Druck p2=5", "Analogausgang=6"},
         {},
         {{3, 11031}, {4, 11033}, {5, 11035}},
         0,
         5},
        {"enhanced controller outside -9 and -10 lists as the basic one, with the output",
         2,
         2,
         4,
         {{132, 1}, {140, 2}},
         false,
         6,
         {"Magnetausgang A=0", "Magnetausgang B=1", "Analogeingang Sollwert=3", "Analogeingang Istwert=4",
          "Analogausgang=6"},
         {},
         {},
         0,
         6},
        // Used inputs outside 0 to 3 (from a file or a card) name no channel.
        {"used inputs -1, -3 and 4",
         2,
         2,
         -10,
         {{131, 0}, {132, -1}, {140, 4}, {10131, 0}, {10132, -3}, {10138, 1}, {10140, 4}, {10147, 1}},
         false,
         0,
         {"Magnetausgang A=0", "Magnetausgang B=1", "Analogeingang Istwert Druck p2=3", "Analogausgang=6"},
         {},
         {},
         0,
         0},
        {"911 out of range from a file",
         0,
         1,
         0,
         {{132, 0}},
         false,
         9,
         {"Magnetausgang A=0", "Analogeingang Sollwert=2"},
         {},
         {},
         0,
         0},
        {"911 negative",
         0,
         1,
         0,
         {{132, 0}},
         false,
         -2,
         {"Magnetausgang A=0", "Analogeingang Sollwert=2"},
         {},
         {},
         0,
         0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // A case lists only the parameters it needs, so those of the case before, such as 140 or
        // 10138, must not remain.
        ZustandZuruecksetzen();
        Karte(f.typ, f.magnete, f.modus);
        SET_FEATURE_IDENT_BIT2(f.bit2 ? 1 : 0);
        for (const auto& [nr, v] : f.werte) Int(nr, v);
        // Set without a check of the result, unlike Int, since the table also holds channels that
        // do not exist.
        iSetParamWert(911, 0, nullptr, f.kanal911, 0.0);
        // The guard lives for the whole test; emptied here, it counts just the boxes of this
        // build.
        boxen->Leeren();
        Aufbauen();
        EXPECT_EQ(Liste(), f.liste) << Text(Liste());
        for (const auto& [kanal, toleranz] : f.zeilen)
            EXPECT_EQ(ADCKanalTabelle[kanal].dToleranz, toleranz) << kanal;
        for (const auto& [kanal, nr] : f.mess) EXPECT_EQ(ADCKanalTabelle[kanal].iMessParameter, nr) << kanal;
        EXPECT_EQ(boxen->MitKnoepfen(), f.hinweise);
        // The notices for T5 and T6 share these words, so any other box that the build raises
        // fails here.
        for (const auto& k : boxen->Kaesten())
            EXPECT_NE(k.text.find("gleiche Analogeingang"), std::string::npos);
        // The build writes its choice back to 911, so parameter and control must agree even where
        // the stored channel was replaced.
        EXPECT_EQ(iGetParamInt(911, 0), f.gewaehlt);
        // -1 is no expected channel; with 0 a read that fails could pass in the cases that fall
        // back to channel 0.
        int wert = -1;
        GetCtrlVal(panel_, P_ADC_SKAL_KANAL, &wert);
        EXPECT_EQ(wert, f.gewaehlt);
    }
}

// Two conditions are stacked: the group needs ON-Line, Local Control and the enable together, and
// the solenoid switch needs the group plus a second solenoid or a valve type that allows
// switching.
TEST_F(AdcPanel, ActuationGroupOnlyWithLocalControlAndEnable) {
    struct Fall {
        const char* was;
        // In the control byte 1 is Local Control and 2 the enable, so 3 holds both and 1 or 2
        // alone leaves the group dimmed.
        int online, steuerbyte, magnete, f50, p252;
        bool gruppe, wechsel;  // enabled
    };
    // The last two rows differ only in parameter 252: with one solenoid and the capability set, 1
    // enables the switch and 0 leaves it dimmed.
    const Fall faelle[] = {
        {"ON-Line with Local Control and enable, two solenoids", 1, 3, 2, 0, 0, true, true},
        {"Local Control without the enable", 1, 1, 2, 0, 0, false, false},
        {"the enable without Local Control", 1, 2, 2, 0, 0, false, false},
        {"OFF-Line", 0, 3, 2, 0, 0, false, false},
        {"one solenoid", 1, 3, 1, 0, 0, true, false},
        {"one solenoid, switch allowed by the valve type", 1, 3, 1, 1, 1, true, true},
        {"one solenoid, capability without the valve type", 1, 3, 1, 1, 0, true, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        ZustandZuruecksetzen();
        Karte(0, f.magnete, 0);
        SET_ONLINE(f.online);
        SET_STEUERBYTE(1, f.steuerbyte);
        SET_FEATURE_50(f.f50);
        Int(252, f.p252);
        Aufbauen();
        for (int c : {P_ADC_SKAL_STROM, P_ADC_SKAL_START, P_ADC_SKAL_TEXTMSG})
            EXPECT_EQ(Gedimmt(c), !f.gruppe) << c;
        EXPECT_EQ(Gedimmt(P_ADC_SKAL_MAGNET_AB), !f.wechsel);
        // Starts at 1 so that the 0 has to come from the control: a freshly built panel never
        // shows the actuation as running, even where the group is enabled.
        int an = 1;
        GetCtrlVal(panel_, P_ADC_SKAL_START, &an);
        EXPECT_EQ(an, 0);
    }
}

TEST_F(AdcPanel, TextsPointsAndResultByLanguage) {
    struct Fall {
        int sprache;
        const char* titel;
        const char* ergebnis;
        const char* bild;
    };
    const Fall faelle[] = {
        {0, " ADC Skalierung", "=> Offset:\n=> Verstärkung:", "adcskal_d.png"},
        {1, " ADC scaling", "=> Offset:\n=> Amplification:", "adcskal_e.png"},
        {2, " Calibrage ADC", "=> Offset:\n=> Amplification:", "adcskal_f.png"},
    };
    // Set once for all languages: the loop changes only the language given to the build, so a
    // difference between the cases comes from the texts alone.
    Karte(0, 1, 0);
    // Input 0 has to be in use for its channel to be offered; otherwise the build would replace
    // 911 by channel 0, a solenoid, whose points have no decimals.
    Int(132, 0);
    iSetParamWert(911, 0, nullptr, ADC_EINGANG_0, 0.0);
    iSetParamWert(912, 0, nullptr, 0, -1.25);
    // Chosen with a fourth decimal, so that the three shown tell rounding from cutting off: 1.063,
    // not 1.062.
    iSetParamWert(913, 0, nullptr, 0, 1.0626);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.sprache);
        Aufbauen(f.sprache);
        std::string t;
        GetPanelAttribute(panel_, ATTR_TITLE, &t);
        EXPECT_EQ(t, f.titel);
        GetCtrlVal(panel_, P_ADC_SKAL_TXT_RES_1, &t);
        EXPECT_EQ(t, f.ergebnis);
        GetCtrlVal(panel_, P_ADC_SKAL_TXT_RES_2, &t);
        EXPECT_EQ(t, "-1.250\n1.063");
        EXPECT_STREQ(pADCBildDatei(f.sprache), f.bild);
        // Points: row 1 open, row 2 and the calculation closed, decimals of an input.
        EXPECT_FALSE(Gedimmt(P_ADC_SKAL_WERT_P1));
        // Row 2 opens once point 1 is taken and the calculation once both are, so a new panel must
        // keep them closed.
        EXPECT_TRUE(Gedimmt(P_ADC_SKAL_WERT_P2));
        EXPECT_TRUE(Gedimmt(P_ADC_SKAL_OK_P2));
        EXPECT_TRUE(Gedimmt(P_ADC_SKAL_BERECHNEN));
        int stellen = -1;
        GetCtrlAttribute(panel_, P_ADC_SKAL_WERT_P1, ATTR_PRECISION, &stellen);
        EXPECT_EQ(stellen, 2);
        // The focus starts on the first value, the only point that can be entered now.
        EXPECT_EQ(GetActiveCtrl(panel_), P_ADC_SKAL_WERT_P1);
        // The solenoid switch names the solenoid it drives: off solenoid A (502), on solenoid B (503).
        std::string aus, an;
        GetCtrlAttribute(panel_, P_ADC_SKAL_MAGNET_AB, ATTR_OFF_TEXT, &aus);
        GetCtrlAttribute(panel_, P_ADC_SKAL_MAGNET_AB, ATTR_ON_TEXT, &an);
        // The same letters are expected in each language, unlike the title and the result labels.
        EXPECT_EQ(aus, "A");
        EXPECT_EQ(an, "B");
    }
}

}  // namespace
