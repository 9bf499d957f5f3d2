// The card lost while the quit question that Datei > Beenden (chosen by keys) asked is up: the
// status timer finds the loss under the question and the main window rebuilds its menu bar there.
// The Datei menu, whose key handler chose Beenden and still runs under the question, outlives the
// question; Ja ends the program, and the old menu is freed afterwards.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <string>

#include "app/main_window.h"
#include "app/main_window_fixture.h"
#include "app/online.h"
#include "menu/menu_callbacks.h"
#include "platform/gui/gui_internal.h"
#include "platform/util/clock.h"
#include "state/program_state.h"
#include "ui/main_file.h"
#include "ui/message_box.h"

namespace {

using devsim::Family;

class KarteUnterDerFrage : public HauptfensterTest {
  protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        vMenueCallbacksSetzen();
    }
    void TearDown() override {
        ScriptSetLoopHook({});
        ScriptEnd();
        ResumeTimerCallbacks();  // a confirmed exit stopped the timers; the tests after this need them
        // The guard back, so that the check at the end sees whether the program went OFF-Line (the
        // boxes are answered by the test's own hook).
        if (!boxen) boxen.emplace();
        HauptfensterTest::TearDown();
    }
};

constexpr const char* kBeenden = "Wollen Sie TERV beenden?";

TEST_F(KarteUnterDerFrage, LostUnderTheQuitQuestionChosenByKeys) {
    Karte(Family::Qmr, 1);
    ParameterTypenFuellen();
    Gelesen();
    OfflineErlaubt();  // the card goes under the question
    ASSERT_EQ(GET_STATUS_VERFUEGBAR(), 1);
    iSetParamWert(61, 0, nullptr, 0, 0.0);  // in German
    Oeffnen();
    sim->WithCard([](devsim::Card& c) { c.SetStatus(0x46, 0x00); });
    ASSERT_EQ(Tick(), 1);
    ASSERT_EQ(GET_ONLINE(), 1);
    // The Datei menu of the bar that the keys open.
    gui::MenuBar* leiste = gui::FindMenuBar(Leiste());
    ASSERT_NE(leiste, nullptr);
    QPointer<QMenu> datei = leiste->entries.at(leiste->entries.at(MENU_MENU1_PUNKT10).menu).qmenu.data();
    ASSERT_FALSE(datei.isNull());

    // Under the question the card goes, and the status timer ticks on its own (as the real timer
    // does inside the question's loop) until the program has found the loss; then Ja.
    boxen.reset();
    ScriptBegin();
    int frage = 0;
    bool verloren = false, daNachVerlust = false;
    int nachVerlust = 0;
    ScriptSetLoopHook([&] {
        const int panel = iMeldungPanel();
        if (panel <= 0) return;
        std::string text;
        GetCtrlVal(panel, TEXTMSG, &text);
        if (text.find(kBeenden) == std::string::npos) {
            ScriptCommit(panel, TASTE_NEIN);  // OK or No to anything else
            return;
        }
        if (frage == 0) {
            frage = panel;
            sim->Vanish();
            vStatusTimerSetzen(0.05, 1);
            return;
        }
        if (!verloren) {
            verloren = GET_ONLINE() == 0;
            return;
        }
        // A few passes of the question's loop after the loss: deferred work runs there.
        if (++nachVerlust < 5) return;
        daNachVerlust = !datei.isNull();
        vStatusTimerSetzen(1000.0, 1);
        ScriptCommit(panel, TASTE_JA);
    });
    // The main window has the keyboard, as after the user's click into it.
    QWidget* fenster = gui::FindPanel(iHauptPanel)->window;
    fenster->activateWindow();
    ProcessSystemEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), fenster->windowHandle());
    ScriptKey(iHauptPanel, 0, 'd' | VAL_UNDERLINE_MODIFIER);  // the Datei menu opens
    ScriptKey(iHauptPanel, 0, 'b');                           // Beenden, in the open menu
    ASSERT_NE(frage, 0) << "the quit question came";
    EXPECT_TRUE(verloren) << "the loss was found under the question";
    EXPECT_TRUE(daNachVerlust) << "the menu whose key handler asked outlived the question";
    EXPECT_EQ(iBeendenBestaetigt(), 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    // Freed once its handler has returned.
    const double ende = Timer() + 10.0;
    int p = 0, c = 0;
    while (!datei.isNull() && Timer() < ende) GetUserEvent(0, &p, &c);
    EXPECT_TRUE(datei.isNull());
}

}  // namespace
