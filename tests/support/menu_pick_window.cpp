/*
 * Builds a small window with one menu item, queues a pick of it and runs the main loop; RunWindow
 * then calls the function that g_window points to.
 */
#include "support/menu_pick_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "platform/gui/gui.h"
#include "support/scripted_user.h"

namespace {

// Points to the caller's function, which outlives the loop because RunFromMenuPick returns only
// after it.
const std::function<void()>* g_window = nullptr;
bool g_ran = false;

void RunWindow(int, int, void*, int) {
    g_ran = true;
    if (g_window) (*g_window)();
}

}  // namespace

void RunFromMenuPick(const std::function<void()>& window) {
    const int panel = NewPanel(0, "Hauptfenster", 20, 20, 60, 240);
    const int bar = NewMenuBar(panel);
    const int menu = NewMenu(bar, "Fenster", -1);
    const int item = NewMenuItem(bar, menu, -1, "Öffnen", RunWindow, nullptr);
    DisplayPanel(panel);
    // Kept so that a nested call gives the outer one its window back.
    const std::function<void()>* outer = g_window;
    g_window = &window;
    g_ran = false;
    // The pick, as the main loop's first pass takes it.
    QTimer::singleShot(0, QCoreApplication::instance(), [bar, item]() {
        EXPECT_EQ(ScriptMenuPick(bar, item), 0) << "the menu pick that opens the window";
        EXPECT_TRUE(g_ran) << "the menu item's callback did not run";
        // Reached even when the checks above fail, otherwise the loop would not be ended here.
        QuitUserInterface(0);
    });
    EXPECT_EQ(RunUserInterface(), 0);
    g_window = outer;
    DiscardPanel(panel);
}
