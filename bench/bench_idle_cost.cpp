// What windows that wait for their user cost: CPU seconds per wall second (counter "cpu_per_wall")
// with the main window and a modal panel open and untouched, while the panel's loop polls for
// events as the program's dialogs do; the same for a message box; and for a loop that paces
// itself with a Delay between polls, as the command windows do. Goal: below 0.01 for the dialogs
// that wait for their user.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>

#include "gui_main.h"
#include "platform/gui/gui.h"
#include "platform/util/clock.h"
#include "state/program_state.h"
#include "ui/message_box.h"

namespace {

constexpr auto kWindow = std::chrono::seconds(1);

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Measures the CPU time of one run of `body` against its wall time.
template <typename F>
void Measure(benchmark::State& state, F body) {
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state) {
        const double c0 = CpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        body();
        cpu += CpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    }
    state.counters["cpu_per_wall"] = wall > 0.0 ? cpu / wall : 0.0;
}

// The main window with a status timer that ticks every 2 s, as the program's does.
struct MainWindow {
    int panel = 0;
    MainWindow() {
        panel = NewPanel(0, "TERV", 20, 20, 500, 800);
        NewCtrl(panel, CTRL_COMMAND_BUTTON, "Parameter", 20, 20);
        const int timer = NewCtrl(panel, CTRL_TIMER, "", 0, 0);
        SetCtrlAttribute(panel, timer, ATTR_INTERVAL, 2.0);
        DisplayPanel(panel);
    }
    ~MainWindow() { DiscardPanel(panel); }
};

void BM_ModalPanelPollingUntouched(benchmark::State& state) {
    SetClockSpeed(1);
    MainWindow main;
    const int popup = NewPanel(0, "Rampen", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 300, 400);
    for (int i = 0; i < 20; ++i) NewCtrl(popup, CTRL_NUMERIC, "Wert", 10 + 12 * i, 20);
    NewCtrl(popup, CTRL_COMMAND_BUTTON, "OK", 270, 40);
    InstallPopup(popup);
    ProcessSystemEvents();
    Measure(state, []() {
        const auto end = std::chrono::steady_clock::now() + kWindow;
        while (std::chrono::steady_clock::now() < end) {
            int p = 0, c = 0;
            GetUserEvent(0, &p, &c);
        }
    });
    RemovePopup(0);
    DiscardPanel(popup);
}
BENCHMARK(BM_ModalPanelPollingUntouched)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int EndTheBox(int, int, int event, void*, int, int) {
    if (event == EVENT_TIMER_TICK) SET_DIALOGE_SCHLIESSEN(1);  // as the status timer ends dialogs
    return 0;
}

void BM_MessageBoxUntouched(benchmark::State& state) {
    SetClockSpeed(1);
    MainWindow main;
    const int timer = NewCtrl(main.panel, CTRL_TIMER, "", 0, 0);
    InstallCtrlCallback(main.panel, timer, EndTheBox, nullptr);
    SetCtrlAttribute(main.panel, timer, ATTR_INTERVAL, 1.0);
    Measure(state, [&]() {
        SET_DIALOGE_SCHLIESSEN(0);
        SetCtrlAttribute(main.panel, timer, ATTR_ENABLED, 1);
        MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", "Einstellbereich: 0.00 - 51.00", 0);
        SetCtrlAttribute(main.panel, timer, ATTR_ENABLED, 0);
    });
    SET_DIALOGE_SCHLIESSEN(0);
}
BENCHMARK(BM_MessageBoxUntouched)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window whose loop polls, then waits 10 ms (the command windows); it keeps its pace of about
// 100 passes a second.
void BM_DelayPacedLoopUntouched(benchmark::State& state) {
    SetClockSpeed(1);
    MainWindow main;
    const int popup = NewPanel(0, "Ventil Betätigung", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 300, 400);
    NewCtrl(popup, CTRL_COMMAND_BUTTON, "Start", 20, 20);
    InstallPopup(popup);
    long passes = 0;
    Measure(state, [&]() {
        const auto end = std::chrono::steady_clock::now() + kWindow;
        while (std::chrono::steady_clock::now() < end) {
            int p = 0, c = 0;
            if (GetUserEvent(0, &p, &c) == 0) Delay(0.01);
            ++passes;
        }
    });
    state.counters["passes_per_s"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
    RemovePopup(0);
    DiscardPanel(popup);
}
BENCHMARK(BM_DelayPacedLoopUntouched)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return GuiBenchmarkMain(argc, argv);
}
