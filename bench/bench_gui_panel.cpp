// Building a parameter-sized window: a panel with a tab control of 3 pages and 60 numeric fields,
// shown and discarded. Goal: at most 10 ms per panel.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "gui_main.h"
#include "platform/gui/gui.h"

// Nothing is built outside the timed loop, so a pass covers creation, painting and removal, and
// the next one starts without a panel.
static void BM_PanelWith60NumericsOn3Pages(benchmark::State& state) {
    for (auto _ : state) {
        int panel = NewPanel(0, "Parameter", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 600, 700);
        int tab = NewCtrl(panel, CTRL_TAB, "", 10, 10);
        SetCtrlAttribute(panel, tab, ATTR_WIDTH, 680);
        SetCtrlAttribute(panel, tab, ATTR_HEIGHT, 540);
        for (int page = 0; page < 3; ++page) {
            // Position -1 appends, so the new page's index equals `page`, which the lookup of its
            // panel relies on.
            InsertTabPage(panel, tab, -1, "Seite " + std::to_string(page + 1));
            int pagePanel = 0;
            GetPanelHandleFromTabPage(panel, tab, page, &pagePanel);
            for (int i = 0; i < 20; ++i) {
                // Two columns of ten: i = 13 gives top 20 + 3 * 30 = 110 and left 150 + 300 = 450,
                // its label at 330.
                int c = NewCtrl(pagePanel, CTRL_NUMERIC, "Parameter " + std::to_string(i), 20 + (i % 10) * 30,
                                150 + (i / 10) * 300);
                SetCtrlAttribute(pagePanel, c, ATTR_DATA_TYPE, VAL_DOUBLE);
                SetCtrlAttribute(pagePanel, c, ATTR_PRECISION, 2);
                SetCtrlAttribute(pagePanel, c, ATTR_TEXT_BGCOLOR, VAL_WHITE);
                SetCtrlAttribute(pagePanel, c, ATTR_LABEL_LEFT, 30 + (i / 10) * 300);
                SetCtrlVal(pagePanel, c, i * 1.5);
            }
        }
        DisplayPanel(panel);
        // Handles the pending events, so that painting counts in the pass.
        ProcessSystemEvents();
        DiscardPanel(panel);
        // Delivers pending deferred deletions here; otherwise they could pile up over the passes
        // and go untimed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
// With no fixed iteration count, the library chooses how many panels to build.
BENCHMARK(BM_PanelWith60NumericsOn3Pages)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return GuiBenchmarkMain(argc, argv);
}
