// The device-ident evaluation: family, ident, firmware range and capability flags, as a table of
// cases without a card, and the read of the ident from the simulated card.
#include "app/ident.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "link/link_fixture.h"
#include "platform/gui/gui_internal.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/box_answers.h"
#include "support/popup_steps.h"
#include "ui_link/choice_dialogs.h"

namespace {

// The getter of each capability flag by its name in the tables.
const std::map<std::string, int (*)()>& Flaggen() {
    // Built on the first call and shared by later ones. Rows look a flag up with at(), so a
    // misspelt name throws instead of passing unnoticed. A second entry under a name already
    // listed would be dropped by the map.
    static const std::map<std::string, int (*)()> f = {
        {"60", GET_FEATURE_60},
        {"BUSDIAGNOSE", GET_BUSDIAGNOSE},
        {"57", GET_FEATURE_57},
        {"SOLLWERTVORGABE", GET_SOLLWERTVORGABE},
        {"PARAMETERSATZ_2", GET_PARAMETERSATZ_2},
        {"59", GET_FEATURE_59},
        {"ADC", GET_ADC_SKALIERUNG},
        {"PROFILGENERATOR", GET_PROFILGENERATOR},
        {"53", GET_FEATURE_53},
        {"50", GET_FEATURE_50},
        {"WIRKUNGSGRAD_1", GET_WIRKUNGSGRAD_1},
        {"WIRKUNGSGRAD_2", GET_WIRKUNGSGRAD_2},
        {"51", GET_FEATURE_51},
        {"49", GET_FEATURE_49},
        {"45", GET_FEATURE_45},
        {"44", GET_FEATURE_44},
        {"43", GET_FEATURE_43},
        {"42", GET_FEATURE_42},
        {"BUSTYP", GET_FEATURE_BUSTYP},
        {"CLEAR_EEPROM", GET_CLEAR_EEPROM},
        {"SIGNALAUFZEICHNUNG", GET_SIGNALAUFZEICHNUNG},
        {"52", GET_FEATURE_52},
        {"TEMPERATUR", GET_TEMPERATUR},
        {"LVDT", GET_LVDT},
        {"REGLER", GET_REGLER},
        {"KL_OPTIMIERUNG", GET_KL_OPTIMIERUNG},
        {"KENNLINIENKORREKTUR", GET_KENNLINIENKORREKTUR},
        {"IDENT_BIT2", GET_FEATURE_IDENT_BIT2},
        {"STATUS_VERFUEGBAR", GET_STATUS_VERFUEGBAR},
        {"SKALIERUNG", GET_FEATURE_SKALIERUNG},
    };
    return f;
}

// How the evaluation is expected to speak up. Keiner and Kasten are judged afterwards from the
// boxes the watcher recorded. Firmware and Vl7 are panels that wait for an OK, so their
// confirmation has to be queued before the evaluation is called.
enum class Dialog { Keiner, Kasten, Firmware, Vl7 };

// One row: the state stored beforehand (family, ident, firmware, ON-Line), the type text and mode
// passed to the evaluation, then the result and the family and ident expected afterwards. A
// refused row can still expect a changed family or ident, because both may be replaced before the
// check that refuses.
struct Fall {
    const char* name;
    const char* typ;
    int familie;
    const char* kennung;
    const char* firmware;
    bool online;
    int mode;
    int ergebnis;
    Dialog dialog;
    const char* text;  // a part of the message, or of the firmware dialog's texts
    int familieNach;
    const char* kennungNach;
    // The defaults let a row end after kennungNach when it has no flags to check; a row that sets
    // a later member has to write {} for the lists before it.
    std::vector<const char*> an = {};   // flags that must be 1
    std::vector<const char*> aus = {};  // flags that must be 0
    // Expected GET_FEATURE_46: 1 for a "3" at character 0 of the ident, 2 for one at character 1,
    // otherwise 0.
    int art46 = 0;
};

// Reads parameter 542 back as a std::string, so that EXPECT_EQ against a literal compares the text
// and not two pointers.
std::string Firmware() {
    char text[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(542, 0, text, sizeof text);
    return text;
}

class IdentTest : public ::testing::Test {
  protected:
    // The state is reset first and the language set after it, since the reset would undo the
    // setting; Pruefen repeats the same order for each row.
    void SetUp() override {
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
        iSetParamWert(61, 0, nullptr, 1, 0.0);  // English
        // The two addresses appear in the refusal texts the table expects. Pruefen does not set
        // them again after its own state reset, so the table relies on them outlasting that reset,
        // and TearDown has to clear them itself.
        vSetDownloadAdresse("https://example.org/terv");
        vSetVertriebsAdresse("sales@example.org");
        boxen.emplace();
    }
    void TearDown() override {
        // An action still queued here means that a dialog the test prepared for did not come up.
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        boxen.reset();
        vSetDownloadAdresse("");
        vSetVertriebsAdresse("");
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
    }

    // Queues the OK of the firmware or newer-generation dialog and records its texts.
    void DialogBestaetigen(Dialog d) {
        // The action runs later, while the evaluation waits in its dialog, when this function has
        // long returned; d is therefore captured by value. Without a panel on top the assertion
        // leaves the action before the OK.
        boxen->Aktion([this, d]() {
            const int panel = Oben();
            ASSERT_NE(panel, 0);
            std::string alles;
            if (d == Dialog::Firmware) {
                for (int i = 0; i < 5; ++i) {
                    std::string t;
                    GetCtrlVal(panel, SW_TEXT + i, &t);
                    alles += t + "|";
                }
            } else {
                GetCtrlVal(panel, VL7_TEXT, &alles);
            }
            // Kept in the fixture before the OK is given, because Pruefen compares the text after
            // the evaluation has returned and the dialog is over.
            dialogText = alles;
            ScriptCommit(panel, OK_TASTE);
        });
    }

    // Runs one row from a fresh state: store the inputs, queue the OK if a panel is expected,
    // evaluate, then compare result, family, ident, dialog and flags. The order matters, as the
    // evaluation does not return from a panel until it is confirmed.
    void Pruefen(const Fall& f) {
        SCOPED_TRACE(f.name);
        ZustandZuruecksetzen();  // flags of the case before
        // The evaluation remembers between calls which ident it wrote itself, and the state reset
        // is a separate call; without this one a row could depend on the row before it.
        vKennungAuswertungZuruecksetzen();
        iSetParamWert(61, 0, nullptr, 1, 0.0);
        SET_VL6_FAMILIE(f.familie);
        SET_GERAETEKENNUNG(f.kennung);
        iSetParamWert(542, 0, f.firmware, 0, 0.0);
        SET_ONLINE(f.online);
        // Clears the record of earlier boxes, so that the counts below and Kaesten()[0] belong to
        // this row alone.
        boxen->Vergessen();
        dialogText.clear();
        if (f.dialog == Dialog::Firmware || f.dialog == Dialog::Vl7) DialogBestaetigen(f.dialog);

        // The last argument 0 keeps back the notice about adapted inputs, which would otherwise
        // count as a box with buttons.
        EXPECT_EQ(KENNUNG_AUSWERTEN(f.typ, f.mode, 0), f.ergebnis);
        EXPECT_EQ(GET_VL6_FAMILIE(), f.familieNach);
        EXPECT_STREQ(GET_GERAETEKENNUNG(0), f.kennungNach);
        switch (f.dialog) {
            case Dialog::Keiner:
                EXPECT_EQ(boxen->MitKnoepfen(), 0);
                break;
            case Dialog::Kasten:
                // Guards the index in the next statement. When it fails, Pruefen returns and this
                // row's flags go unchecked, but the caller's loop still goes on to the next row.
                ASSERT_EQ(boxen->MitKnoepfen(), 1);
                EXPECT_NE(boxen->Kaesten()[0].text.find(f.text), std::string::npos)
                    << boxen->Kaesten()[0].text;
                break;
            case Dialog::Firmware:
            case Dialog::Vl7:
                // Shows that the panel really came and took its OK. A leftover action would
                // otherwise confirm a later row's dialog and blame the wrong case.
                EXPECT_EQ(boxen->OffeneAktionen(), 0);
                EXPECT_NE(dialogText.find(f.text), std::string::npos) << dialogText;
                break;
        }
        for (const char* n : f.an) EXPECT_EQ(Flaggen().at(n)(), 1) << n;
        for (const char* n : f.aus) EXPECT_EQ(Flaggen().at(n)(), 0) << n;
        // The input kind is compared just where the evaluation ran to its end: a refusal returns
        // early, and mode -2 stops after the check, before the flags are set.
        if (f.ergebnis == 0 && f.mode != -2) {
            EXPECT_EQ(GET_FEATURE_46(), f.art46);
        }
    }

    // Optional so that the watcher starts after the state has been reset and ends at a fixed point
    // in TearDown, not with the fixture object.
    std::optional<BoxWaechter> boxen;
    std::string dialogText;
};

// Default idents by family and card type. Counted from 0, character 10 is the card type, so kQmr1
// has "1" there and kVl62 has "2"; character 11 is the digit iStandardKennungMagnete changes. The
// evaluation stores one of these when the type text calls for another family or card type.
constexpr const char* kQmr0 = "011101014A02100H";
constexpr const char* kQmr1 = "011101010A122009";
constexpr const char* kVl60 = "MIXXXXXX0A021003";
constexpr const char* kVl61 = "MMXXXXXX0A122003";
constexpr const char* kVl62 = "MIMIXX2X0A222003";
// The line break belongs to the message. The constant is the part of it that the refusals in the
// table share.
constexpr const char* kNicht = "not\nsupported by the loaded TERV Software";

}  // namespace

TEST_F(IdentTest, EvaluationTable) {
    using D = Dialog;
    const Fall faelle[] = {
        // Family from the type text; only the first three characters of the version count.
        {"VL6 1.1.3.9 accepted",
         "VL630",
         0,
         kQmr0,
         "1.1.3.9",
         true,
         1,
         0,
         D::Keiner,
         "",
         1,
         kVl60,
         {"SOLLWERTVORGABE", "ADC", "45", "53", "43", "STATUS_VERFUEGBAR", "SKALIERUNG", "CLEAR_EEPROM"},
         {"PARAMETERSATZ_2", "44", "42", "TEMPERATUR"}},
        {"QMR too new", "PX830", 0, kQmr0, "1.4.0.0", true, 1, 1, D::Firmware, "Maximum supported", 0, kQmr0},
        {"QMR too new shows maximum and download page", "PX830", 1, kQmr0, "1.4.0.0", true, 1, 1, D::Firmware,
         "1.3.0.8|Please install the newest TERV Software\n(https://example.org/terv)|", 0, kQmr0},
        {"QMR too old shows minimum and sales address", "PX830", 0, kQmr0, "0.9.9.9", true, 1, 1, D::Firmware,
         "|0.9.9.9|Minimum supported software version by the loaded TERV Software:|1.0.0.0|Please check for "
         "possible updates for your\nconnected Morvelan-Electronic (sales@example.org)|",
         0, kQmr0},
        {"QMR at minimum", "PX830", 0, kQmr0, "1.0.0.0", true, 1, 0, D::Keiner, "", 0, kQmr0, {"SKALIERUNG"}},
        {"QMR at maximum",
         "PX830",
         0,
         kQmr0,
         "1.3.0.8",
         true,
         1,
         0,
         D::Keiner,
         "",
         0,
         kQmr0,
         {"53", "49", "44", "42", "STATUS_VERFUEGBAR", "TEMPERATUR", "KL_OPTIMIERUNG"},
         {"SIGNALAUFZEICHNUNG", "KENNLINIENKORREKTUR", "SOLLWERTVORGABE"}},
        {"QMR beyond maximum inside 1.3", "PX830", 0, kQmr0, "1.3.9.9", true, 1, 0, D::Keiner, "", 0, kQmr0},
        {"QMR just above", "PX830", 0, kQmr0, "1.4", true, 1, 1, D::Firmware, "1.3.0.8", 0, kQmr0},
        {"VL6 at minimum",
         "VL633",
         1,
         kVl61,
         "1.0.0.0",
         true,
         1,
         0,
         D::Keiner,
         "",
         1,
         kVl61,
         {"43", "REGLER"},
         {"45", "SOLLWERTVORGABE"}},
        {"VL6 just below", "VL633", 1, kVl61, "0.9.9.9", true, 1, 1, D::Firmware, "1.0.0.0", 1, kVl61},
        {"VL6 just above", "VL633", 1, kVl61, "1.2.0.0", true, 1, 1, D::Firmware, "1.1.3.4", 1, kVl61},
        {"PX8 before VL6", "VL6-PX830", 1, kVl60, "1.3.0.8", true, 1, 0, D::Keiner, "", 0, kQmr0},
        {"VL7 alone", "VL730", 1, kVl60, "1.1.3.4", true, 1, 1, D::Vl7, "VL7 card", 1, kVl60},
        {"neither family", "XY123", 0, kQmr0, "1.3.0.8", true, 1, 1, D::Kasten, kNicht, 0, kQmr0},
        {"letter case counts", "px830", 0, kQmr0, "1.3.0.8", true, 1, 1, D::Kasten, kNicht, 0, kQmr0},
        {"family one card type 2 ON-Line too new", "PX832", 0, "011101010A222009", "1.3.0.8", true, 1, 1,
         D::Firmware, "Maximum supported software version by the loaded TERV Software:|1.3.0.8", 0, kQmr1},
        {"family one card type 2 OFF-Line refused by the mask", "PX832", 0, "011101010A222009", "0.1", false,
         1, 1, D::Kasten, kNicht, 0, kQmr1},
        {"family two card type 2 OFF-Line",
         "VL636",
         1,
         kVl62,
         "0.5",
         false,
         1,
         0,
         D::Keiner,
         "",
         1,
         kVl62,
         {"PARAMETERSATZ_2", "59", "ADC", "REGLER"}},
        // "-1" and "-2": family kept, ident kept in mode -1, no range check.
        {"-1 keeps the ident", "-1", 1, kVl61, "0.1", true, -1, 0, D::Keiner, "", 1, kVl61, {"REGLER"}},
        {"-1 in any case", "-1x", 0, kQmr0, "1.3.0.8", true, -1, 0, D::Keiner, "", 0, kQmr0},
        {"-1 card type 2 of family one", "-1", 0, "011101010A222009", "1.3.0.8", false, -1, 1, D::Kasten,
         kNicht, 0, "011101010A222009"},
        {"-2 skips the card-type check",
         "-2",
         0,
         "011101010A222009",
         "1.3.0.8",
         false,
         -1,
         0,
         D::Keiner,
         "",
         0,
         "011101010A222009",
         {"REGLER", "STATUS_VERFUEGBAR", "SKALIERUNG"}},
        {"-1 card type 7 refused", "-1", 0, "011101014A72100H", "1.3.0.8", false, 1, 1, D::Kasten, kNicht, 0,
         "011101014A72100H"},
        {"-2 card type 7 refused", "-2", 1, "MIXXXXXX0A721003", "1.1.3.4", false, -1, 1, D::Kasten, kNicht, 1,
         "MIXXXXXX0A721003"},
        {"mode -2 stops after the check",
         "-1",
         1,
         kVl62,
         "1.1.3.4",
         false,
         -2,
         0,
         D::Keiner,
         "",
         1,
         kVl62,
         {},
         {"PARAMETERSATZ_2"}},
        // Input kind "3" of family one.
        {"3 at character 0",
         "-1",
         0,
         "311101014A02100H",
         "1.3.0.1",
         false,
         -1,
         0,
         D::Keiner,
         "",
         0,
         "011101014A02100H",
         {},
         {},
         1},
        {"3 at character 1",
         "-1",
         0,
         "131101014A02100H",
         "1.3.0.1",
         false,
         -1,
         0,
         D::Keiner,
         "",
         0,
         "101101014A02100H",
         {},
         {},
         2},
        {"3 before 1.3.0.1 stays",
         "-1",
         0,
         "311101014A02100H",
         "1.3.0.0",
         false,
         -1,
         0,
         D::Keiner,
         "",
         0,
         "311101014A02100H",
         {},
         {},
         0},
        // Options of character 8, 14 and 15; fieldbus letter.
        {"efficiency and CANopen diagnosis",
         "-1",
         0,
         "011101017C122049",
         "1.3.0.6",
         false,
         -1,
         0,
         D::Keiner,
         "",
         0,
         "011101017C122049",
         {"WIRKUNGSGRAD_1", "WIRKUNGSGRAD_2", "51", "49", "50", "BUSTYP", "LVDT", "SIGNALAUFZEICHNUNG",
          "TEMPERATUR", "REGLER"},
         {"BUSDIAGNOSE", "KL_OPTIMIERUNG", "KENNLINIENKORREKTUR"}},
        {"VL6 profile generator and bus type from character 15",
         "-1",
         1,
         "MIXXXXXX8A02107S",
         "1.1.1.6",
         false,
         -1,
         0,
         D::Keiner,
         "",
         1,
         "MIXXXXXX8A02107S",
         {"PROFILGENERATOR", "57", "60", "BUSTYP", "KL_OPTIMIERUNG", "SIGNALAUFZEICHNUNG", "52"},
         {"KENNLINIENKORREKTUR", "TEMPERATUR"}},
        {"VL6 type text character 3 gives the bus type",
         "VL62x",
         1,
         kVl60,
         "1.1.1.6",
         true,
         1,
         0,
         D::Keiner,
         "",
         1,
         kVl60,
         {"BUSTYP", "57"}},
        {"VL6 ON-Line without 2 in the type text",
         "VL630",
         1,
         kVl60,
         "1.1.1.6",
         true,
         1,
         0,
         D::Keiner,
         "",
         1,
         kVl60,
         {"SOLLWERTVORGABE"},
         {"BUSTYP", "57"}},
    };
    // The rows share one test and one process; Pruefen resets the state for each, and its trace
    // names the row that failed.
    for (const Fall& f : faelle) Pruefen(f);
}

// The OFF-Line evaluation puts the range's maximum in place of the firmware version.
TEST_F(IdentTest, OffLineSetsTheFirmwareToTheMaximum) {
    for (auto [typ, familie, maximum] :
         {std::tuple{"PX830", 0, "1.3.0.8"}, std::tuple{"VL633", 1, "1.1.3.4"}}) {
        iSetParamWert(542, 0, "0.0.0.1", 0, 0.0);
        SET_ONLINE(0);
        EXPECT_EQ(KENNUNG_AUSWERTEN(typ, 1, 0), 0);
        EXPECT_EQ(Firmware(), maximum);
        EXPECT_EQ(GET_VL6_FAMILIE(), familie);
    }
}

// The stored "0" of the input kind is not taken for a new ident: the same ident evaluated again
// keeps its kind; the same text stored anew (a file, a card, a default) is evaluated afresh.
TEST_F(IdentTest, InputKindSurvivesARepeatedEvaluation) {
    SET_VL6_FAMILIE(0);
    iSetParamWert(542, 0, "1.3.0.8", 0, 0.0);
    // The first evaluation turns "311101014A02100H" into "011101014A02100H" and keeps the "3" at
    // character 0 as kind 1. From then on the ident text alone no longer tells the kind.
    SET_GERAETEKENNUNG("311101014A02100H");
    ASSERT_EQ(KENNUNG_AUSWERTEN("-1", -1, 0), 0);
    EXPECT_EQ(GET_FEATURE_46(), 1);
    EXPECT_EQ(KENNUNG_AUSWERTEN("-1", -1, 0), 0);
    EXPECT_EQ(GET_FEATURE_46(), 1) << "the evaluation's own ident";
    EXPECT_STREQ(GET_GERAETEKENNUNG(0), "011101014A02100H");

    // The text equals what is already stored, so the act of storing has to mark the ident as new,
    // not a comparison of texts. The kind falls from 1 to 0.
    iSetParamWert(544, 0, "011101014A02100H", 0, 0.0);  // the same text from a file or card
    EXPECT_EQ(KENNUNG_AUSWERTEN("-1", -1, 0), 0);
    EXPECT_EQ(GET_FEATURE_46(), 0);
    // A "3" at character 1 gives kind 2. The plain ident stored after it must bring the kind back
    // to 0, which shows that a remembered kind does not leak into a different ident.
    SET_GERAETEKENNUNG("131101014A02100H");
    EXPECT_EQ(KENNUNG_AUSWERTEN("-1", -1, 0), 0);
    EXPECT_EQ(GET_FEATURE_46(), 2);
    SET_GERAETEKENNUNG("011101014A02100H");
    EXPECT_EQ(KENNUNG_AUSWERTEN("-1", -1, 0), 0);
    EXPECT_EQ(GET_FEATURE_46(), 0);
}

// Parameters 132 and 136 above 3 lose the number of inputs; the notice only with notify 1.
TEST_F(IdentTest, UsedInputsAreAdaptedWithTheNoticeOnRequest) {
    SET_VL6_FAMILIE(0);
    iSetParamWert(542, 0, "1.3.0.8", 0, 0.0);
    // Ident and both parameters are stored anew in each pass, since the first evaluation has
    // already lowered parameter 132 and a second one would find nothing to adapt.
    for (int notify : {0, 1}) {
        SCOPED_TRACE(notify);
        boxen->Vergessen();
        SET_GERAETEKENNUNG(kQmr0);
        iSetParamWert(132, 0, nullptr, 5, 0.0);
        iSetParamWert(136, 0, nullptr, 2, 0.0);
        EXPECT_EQ(KENNUNG_AUSWERTEN("-1", -1, notify), 0);
        // The expected value is derived from the getter, so it follows the number of inputs the
        // ident gives. Parameter 136 holds 2, which is not above 3, and has to stay untouched
        // beside it.
        EXPECT_EQ(iGetParamInt(132, 0), 5 - GET_ANZAHL_EINGAENGE(-1));
        EXPECT_EQ(iGetParamInt(136, 0), 2);
        if (notify == 0) {
            EXPECT_EQ(boxen->MitKnoepfen(), 0);
        } else {
            ASSERT_EQ(boxen->MitKnoepfen(), 1);
            EXPECT_EQ(boxen->Kaesten()[0].text,
                      "The used inputs will be adapted\nto the new Hardware-Configuration!");
        }
    }
    // Values within the inputs show nothing.
    boxen->Vergessen();
    // Parameter 136 still holds 2 from the loop, so both values are now within the limit and even
    // notify 1 has nothing to announce.
    iSetParamWert(132, 0, nullptr, 1, 0.0);
    EXPECT_EQ(KENNUNG_AUSWERTEN("-1", -1, 1), 0);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

// The input assignments follow the ident's input kinds.
TEST_F(IdentTest, AssignmentsFollowTheInputKinds) {
    SET_VL6_FAMILIE(1);
    iSetParamWert(542, 0, "1.1.3.4", 0, 0.0);
    SET_GERAETEKENNUNG("MIXXXXXX0A021003");
    ASSERT_EQ(KENNUNG_AUSWERTEN("-1", -1, 0), 0);
    // Compares the stored assignment characters with the rule that decides them. Mind the argument
    // order: the getter takes the assignment first and the input second, the check takes the input
    // first.
    for (int i = 0; i < GET_ANZAHL_ZUORDNUNGEN(); ++i)
        for (int j = 0; j < GET_ANZAHL_EINGAENGE(-1); ++j)
            EXPECT_EQ(GET_ZUORDNUNG_ZEICHEN(i, j), ZUORDNUNG_PRUEFEN(j, i, j) ? '1' : '0') << i << " " << j;
}

TEST_F(IdentTest, SolenoidDigitOfTheDefaultsCanChangeForTheRun) {
    // Character 11 of the default goes from "2" to "1", turning ...0A122003 into ...0A112003, and
    // the default of card type 0 keeps its text. Digit "3" and card type 3 of family 0 are refused
    // with 1. Asking for the default of card type 7 yields that of card type 0.
    EXPECT_STREQ(pStandardKennung(1, 1), kVl61);
    EXPECT_EQ(iStandardKennungMagnete(1, 1, '1'), 0);
    EXPECT_STREQ(pStandardKennung(1, 1), "MMXXXXXX0A112003");
    EXPECT_STREQ(pStandardKennung(1, 0), kVl60);
    EXPECT_EQ(iStandardKennungMagnete(1, 1, '3'), 1);
    EXPECT_EQ(iStandardKennungMagnete(0, 3, '1'), 1);
    EXPECT_STREQ(pStandardKennung(0, 7), kQmr0);
}

// Mode 0 with a card: the default is stored, then the card's ident is read and checked.
class IdentCard : public LinkTest {
  protected:
    // The link fixture is set up first, and TearDown undoes things in reverse, so the box watcher
    // is gone before the link is taken down.
    void SetUp() override {
        LinkTest::SetUp();
        vKennungAuswertungZuruecksetzen();
        iSetParamWert(61, 0, nullptr, 1, 0.0);
        boxen.emplace();
    }
    void TearDown() override {
        boxen.reset();
        vKennungAuswertungZuruecksetzen();
        LinkTest::TearDown();
    }
    std::optional<BoxWaechter> boxen;
};

TEST_P(IdentCard, IdentReadFromTheCard) {
    // kennung is what the simulated card answers, danach what the program must hold afterwards.
    // Result 2 means that the card's ident was rejected and the default kept; it is distinct from
    // the 1 of a refused type or firmware.
    struct KartenFall {
        const char* name;
        devsim::Family familie;
        int kartentyp;
        const char* kennung;
        int ergebnis;
        const char* danach;
        bool meldung;
    } karten[] = {
        {"valid ident taken", devsim::Family::Vl6, 1, "IMXXXXXX0A112003", 0, "IMXXXXXX0A112003", false},
        {"invalid ident: default and message", devsim::Family::Vl6, 1, "MMXXXXXX0A922003", 2, kVl61, true},
        {"wrong input code", devsim::Family::Qmr, 0, "Z11101014A02100H", 2, kQmr0, true},
    };
    for (const auto& k : karten) {
        SCOPED_TRACE(k.name);
        devsim::ServeOptions o;
        o.card.family = k.familie;
        o.card.cardType = k.kartentyp;
        o.card.ident = k.kennung;
        // Each pass serves a new simulated card. ON-Line is then set by hand, since the test calls
        // the evaluation directly and does not go through the program's own connecting.
        LinkTest::Karte(o);
        SET_ONLINE(1);
        boxen->Vergessen();
        // The type text has to match the card being served: "VL633" leads to the default of card
        // type 1, "PX830" to that of card type 0. The firmware is each family's maximum, so the
        // range check passes and the ident read is reached.
        const char* typ = k.familie == devsim::Family::Vl6 ? "VL633" : "PX830";
        iSetParamWert(542, 0, k.familie == devsim::Family::Vl6 ? "1.1.3.4" : "1.3.0.8", 0, 0.0);
        SET_GERAETEKENNUNG(k.familie == devsim::Family::Vl6 ? kVl61 : kQmr0);
        EXPECT_EQ(KENNUNG_AUSWERTEN(typ, 0, 0), k.ergebnis);
        EXPECT_STREQ(GET_GERAETEKENNUNG(0), k.danach);
        EXPECT_EQ(
            boxen->Anzahl("The Hardwareconfiguration of the connected Morvelan-Electronic is not correct."),
            k.meldung ? 1 : 0);
        // A rejected ident is reported but does not break the connection, in contrast to a card
        // that gives no answer.
        EXPECT_EQ(GET_ONLINE(), 1);
    }
}

// Runs both IdentCard tests once, over the RS232 link.
INSTANTIATE_TEST_SUITE_P(Rs232, IdentCard, ::testing::Values(Weg::Rs232), WegName);

// No answer to the ident read: the retry question is declined, the default ident stays and passes
// the check; the program is OFF-Line, so nothing more goes to the card.
TEST_P(IdentCard, IdentReadWithoutAnswerKeepsTheDefault) {
    devsim::ServeOptions o;
    o.card.family = devsim::Family::Vl6;
    o.card.cardType = 2;
    // Differs from kVl62 on purpose: had the card's ident been taken after all, the comparison
    // with the default below would fail.
    o.card.ident = "IMIMXX2X0A212003";
    o.faults = {Fehler("silent:ident-code,onward")};
    LinkTest::Karte(o);
    SET_ONLINE(1);
    SET_VL6_FAMILIE(1);
    iSetParamWert(542, 0, "1.1.3.4", 0, 0.0);
    SET_GERAETEKENNUNG(kVl62);
    // Returns 0 although the read failed, because the default that stays passes the check; that
    // the card was lost shows in the ON-Line flag alone.
    EXPECT_EQ(KENNUNG_AUSWERTEN("VL636", 0, 0), 0);
    EXPECT_STREQ(GET_GERAETEKENNUNG(0), kVl62);
    // Exactly one box: declining the question must end the attempts, and the message about a wrong
    // hardware configuration must not follow, as no ident was received to judge.
    EXPECT_EQ(boxen->Anzahl("Communication error!"), 1);
    EXPECT_EQ(boxen->Anzahl("Hardwareconfiguration"), 0);
    EXPECT_EQ(GET_ONLINE(), 0);
}

// The firmware-version refusals and the used-input notice as the user sees them, in German and
// English, for a look by eye.
TEST_F(IdentTest, RefusalsGrabbedIntoTheTestOutput) {
    const char* ausgabe = std::getenv("TERV_TEST_OUTPUT");
    // Without a target directory there is nowhere to put the images, so the test reports itself as
    // skipped.
    if (!ausgabe) GTEST_SKIP() << "TERV_TEST_OUTPUT not set";
    std::filesystem::create_directories(ausgabe);
    for (int sprache : {0, 1}) {
        for (const char* firmware : {"0.9.9.9", "1.4.0.0"}) {
            ZustandZuruecksetzen();
            iSetParamWert(61, 0, nullptr, sprache, 0.0);
            SET_ONLINE(1);
            iSetParamWert(542, 0, firmware, 0, 0.0);
            const std::string pfad = std::string(ausgabe) + "/firmware_" +
                                     (firmware[0] == '0' ? "old_" : "new_") + (sprache == 0 ? "de" : "en") +
                                     ".png";
            // Queued before the evaluation, which waits in the dialog. The image has to be taken
            // before the OK, while the panel is still up.
            boxen->Aktion([pfad]() {
                EXPECT_EQ(ScriptGrabPanel(Oben(), pfad), 0);
                ScriptCommit(Oben(), OK_TASTE);
            });
            EXPECT_EQ(KENNUNG_AUSWERTEN("PX830", 1, 0), 1);
            // file_size throws when the file does not exist, so a missing image fails the test
            // just as an empty one does.
            EXPECT_TRUE(std::filesystem::file_size(pfad) > 0);
        }
    }
}
