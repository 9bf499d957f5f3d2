// The choice dialogs, each answered by the scripted user.
#include "ui_link/choice_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "support/scripted_user.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/box_answers.h"
#include "support/popup_steps.h"
#include "ui/message_box.h"

namespace {

// Lets the free helpers below queue steps on the fixture's watcher. It points to a live object
// between SetUp and TearDown of a ChoiceDialogs test; the helpers use it without a null check, so
// a plain TEST must not call them.
BoxWaechter* g_boxen = nullptr;

class ChoiceDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        iSetParamWert(61, 0, nullptr, 1, 0.0);  // English
        boxen.emplace();
        g_boxen = &*boxen;
    }
    void TearDown() override {
        // Steps still queued mean that a dialog ended earlier than its script. The count has to be
        // read before the reset below destroys the watcher.
        EXPECT_EQ(boxen->OffeneAktionen(), 0) << "every scripted step was used";
        g_boxen = nullptr;
        boxen.reset();
        ZustandZuruecksetzen();
    }
    std::optional<BoxWaechter> boxen;
};

// Queues a click on the choice labelled `label` in the dialog that will be open.
void Klick(const std::string& label) {
    // The label is looked up when the step runs, not when it is queued, because the panel does not
    // exist until the tested function opens it. The lambda holds its own copy of the text. A
    // missing label ends this one step through the assertion; the test itself goes on.
    g_boxen->Aktion([label]() {
        const int c = NachLabel(label);
        ASSERT_NE(c, 0) << label;
        ScriptSetValue(Oben(), c, 1);
    });
}

// Queues the button press. Like the other helpers it must be called before the dialog function,
// which returns once the script has answered it.
void Druecken(int control) {
    g_boxen->Aktion([control]() { ScriptCommit(Oben(), control); });
}

// Reads something of the open dialog when the script reaches it.
void Ansehen(std::function<void(int panel)> f) {
    g_boxen->Aktion([f]() { f(Oben()); });
}

bool An(int panel, int control) {
    // The start value -1 makes a control that yields no value count as not switched on.
    int v = -1;
    GetCtrlVal(panel, control, &v);
    return v == 1;
}

}  // namespace

// Shows how the choices spell out the code. In the first row the flags {1, 0, 1, 0} become IMIM.
// In the fourth row the third and fourth flags are set too, yet the code reads MIXX: those two
// places stay X unless the first number is 2.
TEST(ChoiceCode, ModelChoiceBuildsTheTypeCode) {
    struct Case {
        KartentypWahl w;
        const char* code;
        const char* name;
    } cases[] = {
        {{2, {1, 0, 1, 0}, 2, 0, 1}, "IMIMXX2X0B222003", "VL636"},
        {{3, {0, 0, 0, 0}, 1, 0, 1}, "MMXXXXXX8A011003", "VL630"},
        {{0, {1, 1, 0, 0}, 2, 1, 0}, "IIXXXXXX0A021007", "VL630"},
        {{1, {0, 1, 1, 1}, 1, 1, 1}, "MIXXXXXX0B112003", "VL633"},
        {{4, {0, 0, 0, 0}, 2, 0, 1}, "MMXXXXXX0A021003", "VL620"},
    };
    for (const auto& c : cases) {
        std::string name;
        // The same base code goes in for every row, so the differences between the results come
        // from the choice alone.
        EXPECT_EQ(KartentypCode(c.w, "MIXXXXXX0A021003", &name), c.code);
        EXPECT_EQ(name, c.name) << c.code;
    }
}

// The clicked option outlives the call. After a click and Cancel the function returns -1, but the
// next opening already shows that option switched on, and a plain OK then returns 1 for it.
TEST_F(ChoiceDialogs, SendOptionRemembersTheLastClickAlsoAfterCancel) {
    Klick("only characteristic optimisation parameters");
    g_boxen->Aktion([]() { ScriptCommit(Oben(), NachLabel("Cancel")); });
    EXPECT_EQ(SENDE_OPTION_DIALOG(), -1);
    Ansehen(
        [](int panel) { EXPECT_TRUE(An(panel, NachLabel("only characteristic optimisation parameters"))); });
    Druecken(OK_TASTE);
    EXPECT_EQ(SENDE_OPTION_DIALOG(), 1);
    Klick("all parameters");
    Druecken(OK_TASTE);
    EXPECT_EQ(SENDE_OPTION_DIALOG(), 0);
}

TEST_F(ChoiceDialogs, GoingOnLineHasThreeAnswers) {
    struct Case {
        int knopf;
        int ergebnis;
    } cases[] = {{TASTE_UEB, 2}, {TASTE_PR, 1}, {TASTE_ABBR, 0}};
    for (const auto& c : cases) {
        // Queued anew in each round, ahead of the button: the title and the preselected button
        // must be the same whichever answer was given the time before.
        Ansehen([](int panel) {
            std::string titel;
            GetPanelAttribute(panel, ATTR_TITLE, &titel);
            EXPECT_EQ(titel, " Activate On Line");
            EXPECT_EQ(GetActiveCtrl(panel), TASTE_UEB);
        });
        Druecken(c.knopf);
        EXPECT_EQ(ONLINE_DATEN_AUSWAHL(), c.ergebnis);
    }
}

TEST_F(ChoiceDialogs, ValveParametersAreOverwrittenOnlyAfterTheQuestion) {
    // OK with no click before it, so the 1 below is what the dialog starts with.
    Druecken(OK_TASTE);
    EXPECT_EQ(PARAMETER_SENDEN_AUSWAHL(), 1) << "the start value";
    // SEND_ALL, OK, question answered No: the dialog stays; OK again, Yes: 0.
    g_boxen->Aktion([]() { ScriptSetValue(Oben(), SEND_ALL, 1); });
    Druecken(OK_TASTE);
    // Answering No must leave the dialog open with SEND_ALL still on; the next look and the second
    // OK reach the same call, which has not returned yet.
    boxen->Antwort(TASTE_NEIN, "overwritten");
    Ansehen([](int panel) { EXPECT_TRUE(An(panel, SEND_ALL)); });
    Druecken(OK_TASTE);
    boxen->Antwort(TASTE_JA, "overwritten");
    EXPECT_EQ(PARAMETER_SENDEN_AUSWAHL(), 0);
    // Two questions, one for each OK with SEND_ALL on. The very first OK, given with the start
    // value, asked nothing.
    EXPECT_EQ(boxen->Anzahl("The valve specific parameters will be overwritten!"), 2);
    // Cancel keeps the choice last shown.
    Druecken(ABBR_TASTE);
    EXPECT_EQ(PARAMETER_SENDEN_AUSWAHL(), -1);
    Ansehen([](int panel) { EXPECT_TRUE(An(panel, SEND_ALL)); });
    g_boxen->Aktion([]() { ScriptSetValue(Oben(), SEND_NOT_ALL, 1); });
    Druecken(OK_TASTE);
    EXPECT_EQ(PARAMETER_SENDEN_AUSWAHL(), 1);
}

TEST_F(ChoiceDialogs, CardTypeChoiceKeptWhenTheUserRetainsTheConfiguration) {
    // No dialog step is queued: answering Yes to this question must end the call with -1 before
    // any panel opens.
    boxen->Antwort(TASTE_JA, "retain");
    char magnete = '1';
    EXPECT_EQ(KARTENTYP_AUSWAHL(0, &magnete), -1);
    EXPECT_TRUE(gui::PopupStack().empty());
}

TEST_F(ChoiceDialogs, FamilyOneFromAnEnhancedControllerPreselectsTheBasicController) {
    // The state starts as family 1 with an enhanced ident, so the Basic Controller found
    // preselected later follows from the device type click and is not simply the old state.
    SET_VL6_FAMILIE(1);
    SET_GERAETEKENNUNG("MIMIXX2X0A222003");
    boxen->Antwort(TASTE_NEIN, "retain");
    Klick("QMR");  // device type
    Druecken(OK_TASTE);
    Ansehen([](int panel) { EXPECT_TRUE(An(panel, NachLabel("Basic Controller"))); });
    // This OK and the next one go to two further dialogs. Neither gets a click, so their
    // preselected values are what the function takes over.
    Druecken(OK_TASTE);  // card type untouched
    Druecken(OK_TASTE);  // solenoid count untouched
    // A placeholder that is no digit, so the '2' expected below proves that the call wrote the
    // character.
    char magnete = '?';
    EXPECT_EQ(KARTENTYP_AUSWAHL(2, &magnete), 1);
    EXPECT_EQ(GET_VL6_FAMILIE(), 0);
    EXPECT_EQ(GET_USB(), 0);
    EXPECT_EQ(magnete, '2') << "the ident's solenoid digit";
}

TEST_F(ChoiceDialogs, FamilyTwoLeavesForTheModelChoice) {
    // Only the device type dialog is scripted. The result -2 has to come straight after it, since
    // any further dialog would find no step waiting.
    boxen->Antwort(TASTE_NEIN, "retain");
    Klick("VL6");
    Druecken(OK_TASTE);
    char magnete = '1';
    EXPECT_EQ(KARTENTYP_AUSWAHL(0, &magnete), -2);
    EXPECT_EQ(GET_VL6_FAMILIE(), 1);
    EXPECT_EQ(GET_USB(), 1);
}

TEST_F(ChoiceDialogs, StandaloneIsMarkedAtItsClick) {
    // Both values start at 1, the opposite of what is expected, so the zeros below must come from
    // the choice.
    SET_VL6_FAMILIE(1);
    SET_USB(1);
    Klick("QMR Standalone");
    Druecken(OK_TASTE);
    EXPECT_EQ(GERAETETYP_AUSWAHL(), 1);
    EXPECT_EQ(GET_VL6_FAMILIE(), 0);
    EXPECT_EQ(GET_USB(), 0);
    EXPECT_EQ(GET_QMR_GERAET(), 1);
}

// Escape and the close box answer as the dialog's way out: Cancel, or OK where OK is its only button
// (the device type then takes the choice clicked).
TEST_F(ChoiceDialogs, EscapeAndTheCloseBoxAnswerAsTheWayOut) {
    struct Fall {
        const char* dialog;
        std::function<int()> zeigen;
        // The device type case packs two answers into one number: 11 is ten times the return value
        // 1, plus family 1 from the VL6 click.
        int ergebnis;
    };
    const Fall faelle[] = {
        {"device type", [] { return GERAETETYP_AUSWAHL() * 10 + GET_VL6_FAMILIE(); }, 11},
        {"send option", [] { return SENDE_OPTION_DIALOG(); }, -1},
        {"going ON-Line", [] { return ONLINE_DATEN_AUSWAHL(); }, 0},
        {"parameters to send", [] { return PARAMETER_SENDEN_AUSWAHL(); }, -1},
    };
    const std::pair<const char*, std::function<void()>> wege[] = {
        {"Escape", [] { ScriptKey(Oben(), 0, VAL_ESC_VKEY); }},
        {"close box", [] { EXPECT_EQ(ScriptClose(Oben()), 0); }},
    };
    for (const auto& [weg, tun] : wege) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.dialog) + ", " + weg);
            // Each round starts from family 0. Without this the 1 left by the first way out would
            // let the second pass even if the click had no effect.
            SET_VL6_FAMILIE(0);
            // This click must be queued before the way out, because the step after it closes the
            // dialog.
            if (std::string(f.dialog) == "device type") Klick("VL6");
            g_boxen->Aktion(tun);
            EXPECT_EQ(f.zeigen(), f.ergebnis);
            EXPECT_TRUE(gui::PopupStack().empty());
        }
    }
}

TEST_F(ChoiceDialogs, ModelChoiceStoresIdentAndModelName) {
    SET_VL6_FAMILIE(1);
    SET_GERAETEKENNUNG("MIXXXXXX0A021003");
    // Sixteen characters and the terminator; the function writes the new code back into this
    // buffer.
    char code[17] = "MIXXXXXX0A021003";
    // Looks at the dialog before any click, because the clicks that follow change the model.
    Ansehen([](int panel) {
        int dimmed = 0;
        GetCtrlAttribute(panel, WAHL_2_3_1, ATTR_DIMMED, &dimmed);
        EXPECT_EQ(dimmed, 1) << "inputs 3 and 4 only for the enhanced controller";
    });
    // One step for each click, run in the order of this list. Together they give the same code and
    // name as the first row of the type code test.
    for (int c : {WAHL_1_5, WAHL_2_1_2, WAHL_2_2_1, WAHL_2_3_2, WAHL_3_2, WAHL_5_2})
        g_boxen->Aktion([c]() { ScriptSetValue(Oben(), c, 1); });
    Druecken(OK_TASTE);
    EXPECT_EQ(OFFLINE_KARTENTYP_WAHL(code), 2);
    EXPECT_STREQ(code, "IMIMXX2X0B222003");
    EXPECT_STREQ(GET_GERAETEKENNUNG(0), "IMIMXX2X0B222003");
    char name[PARAM_TEXT_MAX_BYTES];
    iGetParamText(541, 0, name, sizeof name);
    EXPECT_STREQ(name, "VL636");

    Druecken(ABBR_TASTE);
    EXPECT_EQ(OFFLINE_KARTENTYP_WAHL(code), -1);
    EXPECT_STREQ(GET_GERAETEKENNUNG(0), "IMIMXX2X0B222003") << "Cancel changes nothing";
}

TEST_F(ChoiceDialogs, RefusalsShowTheirTextsUntilOk) {
    Ansehen([](int panel) {
        std::string t;
        // The texts sit in consecutive controls in argument order, counted from 0, so SW_TEXT + 3
        // holds the fourth argument, the minimum version.
        GetCtrlVal(panel, SW_TEXT + 3, &t);
        EXPECT_EQ(t, "1.1.0.0");
        GetPanelAttribute(panel, ATTR_TITLE, &t);
        EXPECT_EQ(t, "Software Incompatibility");
    });
    Druecken(OK_TASTE);
    FIRMWARE_VERSION_FEHLER("Version:", "0.9.0.0", "Minimum:", "1.1.0.0", "Please update");
    // Set before the dialog opens, so that its text can carry the address in brackets.
    vSetDownloadAdresse("example.org/terv");
    Ansehen([](int panel) {
        std::string t;
        GetCtrlVal(panel, VL7_TEXT, &t);
        EXPECT_NE(t.find("VL7 card"), std::string::npos);
        EXPECT_NE(t.find("(example.org/terv)"), std::string::npos);
    });
    Druecken(OK_TASTE);
    VL7_NICHT_UNTERSTUETZT();
    EXPECT_TRUE(gui::PopupStack().empty());
}
