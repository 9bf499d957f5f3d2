// What windows that wait for their user cost: CPU seconds of the program's thread per wall second
// (counter "cpu_per_wall") and how often that thread woke from a sleep ("wakeups_per_s"), with
// the main window (a status timer every 2 s) and one more window open and untouched:
// - a modal panel whose loop polls for events, as the program's dialogs do, once the text cursor of
//   its focused field has stopped blinking (the user stayed away; "blinking_cpu_per_wall" is the
//   time before);
// - a message box, measured from its first moment on screen to its end (building and removing it
//   once is the counter "show_close_ms", outside the idle time);
// - the valve dialog (Befehle > Ventil Betätigung) ON-Line with the simulated card;
// Goal for these three: at most 0.01.
// - a loop that paces itself with a Delay of 10 ms between polls: its pace ("passes_per_s", about
//   100) is what it costs; a reference for what a hundred wake-ups a second cost on this machine.
// - the live data window (Analyse > Daten) following a card that paces the line at 9600 baud:
//   "updates_per_s" is the cycles read per second, "wall_per_wire" the wall time over the time
//   the line was busy with them (cannot be below 1: the values keep the card's pace when it
//   stays near 1), "cpu_per_wire" the CPU seconds per second of line time (the CPU follows the
//   bytes on the line).
// - a running recording (Analyse > Signalaufzeichnung, modal) that streams six channels from the
//   paced card, and the valve dialog with the live data window beside it (the dialog's loop runs
//   the live data window's cycle): the same counters as the live data window; for the recording
//   "wall_per_wire" is the share of the time the card's samples keep the line busy.
// Goal for the last three: at most 10 us of CPU per byte on the line and 100 wake-ups a second.
// - the floor under them (BM_BareCyclePacedCard): the live data window's own cycle replayed by a
//   loop that does nothing but the exchanges, through the program's own port library, with the
//   same counters, in the same run: what one wake-up and the system calls of an exchange cost on
//   this machine.
// The simulated card runs in a thread of this process and stands for the device: its time is not
// the program's and is not counted.
#include <benchmark/benchmark.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_hooks.h"
#include "bench_link.h"
#include "gui_main.h"
#include "link/protocol.h"
#include "operation/command_panels.h"
#include "operation/command_windows.h"
#include "operation/live_data.h"
#include "operation/live_requests.h"
#include "operation/recording_data.h"
#include "operation/recording_exchange.h"
#include "operation/recording_panels.h"
#include "operation/recording_step.h"
#include "operation/recording_window.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "platform/serial/rs232.h"
#include "platform/util/clock.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/signals.h"
#include "support/scripted_user.h"
#include "ui/message_box.h"
#include "ui/modeless.h"

namespace {

constexpr auto kWindow = std::chrono::seconds(1);
constexpr double kWindowSeconds = 2.0;  // the idle time of a dialog run by its steps
constexpr int kPort = 9;
// The card's trace line of "1998" ETX, its answer to the end of a live data cycle.
constexpr const char* kZyklusEnde = "tx 31 39 39 38 03";

double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Sleeps of this thread that ended (voluntary context switches).
long Wakeups() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// CPU time, wall time and wake-ups of the program's thread over the measured stretches.
struct Meter {
    double cpu = 0, wall = 0;
    long wakeups = 0;
    double cpu0 = 0;
    std::chrono::steady_clock::time_point wall0;
    long wakeups0 = 0;
    bool running = false;

    void Start() {
        running = true;
        cpu0 = ThreadCpu();
        wakeups0 = Wakeups();
        wall0 = std::chrono::steady_clock::now();
    }
    void Stop() {
        if (!running) return;
        running = false;
        cpu += ThreadCpu() - cpu0;
        wakeups += Wakeups() - wakeups0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    }
    void Report(benchmark::State& state) const {
        state.counters["cpu_per_wall"] = wall > 0.0 ? cpu / wall : 0.0;
        state.counters["wakeups_per_s"] = wall > 0.0 ? static_cast<double>(wakeups) / wall : 0.0;
    }
};

// Measures each run of `body` whole.
template <typename F>
void Measure(benchmark::State& state, F body) {
    Meter meter;
    for (auto _ : state) {
        meter.Start();
        body();
        meter.Stop();
    }
    meter.Report(state);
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

// The steps of a user acting in a window that runs its own loop, one per tick of a timer control
// of the main window, as the user comes by now and then. A step returns the program seconds until
// the next step, or a value below 0 to be tried again shortly (its window is not there yet); after
// the last step the timer stops. Between steps the timer adds no wake-up of its own.
class Steps {
  public:
    using Step = std::function<double()>;
    Steps(int panel, std::vector<Step> steps) : panel_(panel), steps_(std::move(steps)) {
        timer_ = NewCtrl(panel, CTRL_TIMER, "", 0, 0);
        InstallCtrlCallback(panel, timer_, &Steps::Tick, this);
        Next(kRetry);
    }
    ~Steps() { DiscardCtrl(panel_, timer_); }
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;
    bool Done() const { return next_ >= steps_.size(); }

  private:
    static constexpr double kRetry = 0.05;
    static int Tick(int, int, int event, void* data, int, int) {
        auto* self = static_cast<Steps*>(data);
        if (event != EVENT_TIMER_TICK || self->Done()) return 0;
        const double after = self->steps_[self->next_]();
        if (after >= 0) ++self->next_;
        self->Next(after < 0 ? kRetry : after);
        return 0;
    }
    void Next(double seconds) {
        SetCtrlAttribute(panel_, timer_, ATTR_ENABLED, Done() ? 0 : 1);
        if (!Done()) SetCtrlAttribute(panel_, timer_, ATTR_INTERVAL, std::max(seconds, 0.001));
    }
    int panel_;
    int timer_ = 0;
    std::vector<Step> steps_;
    size_t next_ = 0;
};

// A step that presses `button` of the message box on screen; tried again while none is there.
Steps::Step BoxAnswer(int button) {
    return [button]() {
        const int box = iMeldungPanel();
        if (box <= 0) return -1.0;
        ScriptCommit(box, button);
        return 0.0;
    };
}

void BM_ModalPanelPollingUntouched(benchmark::State& state) {
    SetClockSpeed(1);
    MainWindow main;
    // Twenty fields in two columns beside each other, as a parameter window lays them out (fields
    // stacked over each other would repaint each other at every blink of the text cursor).
    const int popup = NewPanel(0, "Rampen", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 300, 400);
    for (int i = 0; i < 20; ++i)
        NewCtrl(popup, CTRL_NUMERIC, "Wert", 10 + 25 * (i % 10), 20 + 180 * (i / 10));
    NewCtrl(popup, CTRL_COMMAND_BUTTON, "OK", 270, 40);
    InstallPopup(popup);
    ProcessSystemEvents();
    auto untouched = [](std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            int p = 0, c = 0;
            GetUserEvent(0, &p, &c);
        }
    };
    // The first seconds the focused field's text cursor blinks; it rests when the user stays away.
    Meter blinking;
    blinking.Start();
    untouched(std::chrono::milliseconds(gui::kCursorRestMs));
    blinking.Stop();
    untouched(std::chrono::milliseconds(500));
    Measure(state, [&]() { untouched(kWindow); });
    state.counters["blinking_cpu_per_wall"] = blinking.cpu / blinking.wall;
    RemovePopup(0);
    DiscardPanel(popup);
}
BENCHMARK(BM_ModalPanelPollingUntouched)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MessageBoxUntouched(benchmark::State& state) {
    SetClockSpeed(1);
    MainWindow main;
    Meter idle;
    double whole = 0;
    for (auto _ : state) {
        // The box is up at the first step; the second ends it as the status timer ends dialogs.
        Steps steps(main.panel, {[&]() {
                                     if (iMeldungPanel() <= 0) return -1.0;
                                     idle.Start();
                                     return kWindowSeconds;
                                 },
                                 [&]() {
                                     idle.Stop();
                                     SET_DIALOGE_SCHLIESSEN(1);
                                     return 0.0;
                                 }});
        SET_DIALOGE_SCHLIESSEN(0);
        const double c0 = ThreadCpu();
        MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", "Einstellbereich: 0.00 - 51.00", 0);
        whole += ThreadCpu() - c0;
        if (!steps.Done()) return state.SkipWithError("the box did not wait for its user");
    }
    SET_DIALOGE_SCHLIESSEN(0);
    idle.Report(state);
    state.counters["show_close_ms"] =
        state.iterations() ? (whole - idle.cpu) * 1000 / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_MessageBoxUntouched)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window whose loop polls, then waits 10 ms; it keeps its pace of about 100 passes a second.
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
    state.counters["passes_per_s"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
    RemovePopup(0);
    DiscardPanel(popup);
}
BENCHMARK(BM_DelayPacedLoopUntouched)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program ON-Line with a card of `family` and `cardType` on COM port kPort.
void OnLine(const devsim::DevSim& sim, devsim::Family family, int cardType) {
    ZustandZuruecksetzen();
    LinkZuruecksetzen();
    ParameterTypenFuellen();
    vFensterListeZuruecksetzen();
    vAnaAnfragenLoeschen();
    SET_VL6_FAMILIE(family == devsim::Family::Vl6 ? 1 : 0);
    SET_GERAETEKENNUNG(devsim::DefaultIdent(family, cardType).c_str());
    SET_REGLER(cardType);
    LinkZurKarte(sim, false, kPort);
    SET_ONLINE(1);
}

// Befehle > Ventil Betätigung: Yes to the warning, the window waits for its user, then Close and
// Yes. The card takes the entry into direct actuation and its end.
void BM_ValveDialogUntouched(benchmark::State& state) {
    SetClockSpeed(1);
    auto sim = PacedCard(devsim::Family::Qmr, 0);
    if (!sim) return state.SkipWithError("no simulated card");
    OnLine(*sim, devsim::Family::Qmr, 0);
    SET_STATUS_VERFUEGBAR(1);
    for (int nr : {501, 502, 503}) iSetParamWert(nr, 0, nullptr, nr == 501 ? 1 : 0, 0.0);
    MainWindow main;
    Meter idle;
    for (auto _ : state) {
        Steps steps(main.panel, {BoxAnswer(TASTE_JA),
                                 [&]() {
                                     if (iVentilBetPanel() <= 0 || !iBefehlFensterWartet()) return -1.0;
                                     idle.Start();
                                     return kWindowSeconds;
                                 },
                                 [&]() {
                                     idle.Stop();
                                     ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE);
                                     return 0.0;
                                 },
                                 BoxAnswer(TASTE_JA)});
        iVentilBetaetigung();
        if (!steps.Done()) return state.SkipWithError("the valve dialog did not run its steps");
    }
    idle.Report(state);
    LinkZuruecksetzen();
}
BENCHMARK(BM_ValveDialogUntouched)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The live data cycles the card ended in trace lines [from, to).
long Zyklusenden(const std::vector<std::string>& trace, size_t from, size_t to) {
    long n = 0;
    for (size_t i = from; i < std::min(to, trace.size()); ++i)
        if (trace[i].ends_with(kZyklusEnde)) ++n;
    return n;
}

// What the program's thread costs while the card's bytes go over the line: the meter, and the line
// time and bytes of the trace lines the card logged meanwhile.
struct LineMeter {
    explicit LineMeter(devsim::DevSim& card) : sim(card) {}
    devsim::DevSim& sim;
    Meter meter;
    double wire = 0;
    long cycles = 0, bytes = 0;
    size_t from = 0;

    void Start() {
        from = sim.Trace().size();
        meter.Start();
    }
    void Stop() {
        if (!meter.running) return;
        meter.Stop();
        const auto trace = sim.Trace();
        const LineTime t = WireTime(sim.Wire(), from, trace.size());
        wire += t.busy;
        bytes += t.bytes;
        cycles += Zyklusenden(trace, from, trace.size());
    }
    void Report(benchmark::State& state) const {
        meter.Report(state);
        state.counters["updates_per_s"] = meter.wall > 0 ? static_cast<double>(cycles) / meter.wall : 0.0;
        state.counters["wall_per_wire"] = wire > 0 ? meter.wall / wire : 0.0;
        state.counters["cpu_per_wire"] = wire > 0 ? meter.cpu / wire : 0.0;
        state.counters["cpu_us_per_byte"] = bytes > 0 ? meter.cpu * 1e6 / static_cast<double>(bytes) : 0.0;
    }
};

// The live data window's CPU per byte and wake-ups a second, as its benchmark last measured them:
// the floor's benchmark, which runs after it, sets its own beside them (0: not measured in this run).
struct Fensterkosten {
    double cpuProByte = 0;
    double weckenProSekunde = 0;
};
Fensterkosten g_fenster;

// Analyse > Daten of a family-two enhanced controller, alone: the window reads the card's values
// in a cycle until OK.
void BM_LiveDataWindowPacedCard(benchmark::State& state) {
    SetClockSpeed(1);
    auto sim = PacedLiveCard();
    if (!sim) return state.SkipWithError("no simulated card");
    OnLine(*sim, devsim::Family::Vl6, 2);
    SET_PROFILGENERATOR(1);
    MainWindow main;
    LineMeter line(*sim);
    for (auto _ : state) {
        // Measured from the end of the first whole cycle after the window opened: building the
        // window and its first paint (tens of milliseconds, once) are not the cost of following the
        // card, and a measure that began in the loop pass that paints would count them or not.
        size_t offen = 0;
        Steps steps(main.panel, {[&]() {
                                     if (AnaDatenFenster.bGeschlossen || !AnaDatenFenster.pFormat)
                                         return -1.0;
                                     offen = sim->Trace().size();
                                     return 0.0;
                                 },
                                 [&]() {
                                     if (Zyklusenden(sim->Trace(), offen, std::string::npos) < 1) return -1.0;
                                     line.Start();
                                     return kWindowSeconds;
                                 },
                                 [&]() {
                                     line.Stop();
                                     ScriptCommit(AnaDatenFenster.pFormat->iPanel[0],
                                                  AnaDatenFenster.pFormat->iOkButton);
                                     return 0.0;
                                 }});
        RunAnaDaten();
        if (!steps.Done()) return state.SkipWithError("the live data window did not run its steps");
    }
    line.Report(state);
    g_fenster = {state.counters["cpu_us_per_byte"], state.counters["wakeups_per_s"]};
    LinkZuruecksetzen();
}
BENCHMARK(BM_LiveDataWindowPacedCard)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One cycle of the live data window as the card took and answered it (the cycle's end 2Ah the
// last request): the window opens, runs a few cycles and is closed. Empty when none was whole.
std::vector<LineExchange> WindowCycle(devsim::DevSim& sim, const MainWindow& main) {
    Steps steps(main.panel, {[&]() {
                                 if (AnaDatenFenster.bGeschlossen || !AnaDatenFenster.pFormat) return -1.0;
                                 return 0.3;
                             },
                             [&]() {
                                 ScriptCommit(AnaDatenFenster.pFormat->iPanel[0],
                                              AnaDatenFenster.pFormat->iOkButton);
                                 return 0.0;
                             }});
    RunAnaDaten();
    // Between two answers "1998" ETX lie the exchanges of one whole cycle.
    const auto trace = sim.Trace();
    std::vector<size_t> ends;
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i].ends_with(kZyklusEnde)) ends.push_back(i);
    if (ends.size() < 2) return {};
    return Exchanges(trace, ends[ends.size() - 2] + 1, ends.back() + 1);
}

// Sends each exchange's request through the program's RS-232 port library (the port the program
// uses, at its settings) as soon as the answer to the previous one is whole, and reads its answer
// there: whole at its recorded length (an echo) or at its recorded last byte (the terminator of a
// text, which may be a character shorter or longer than when it was recorded). With `sleep` it
// first sleeps the line time of request and answer, so that the read takes the answer in one go
// (the fewest wake-ups); without, the read waits for the bytes as they come. Nothing else: no
// flush, no send-queue check, no check of what came. False when an answer did not come within the
// port time-out.
bool ReplayPort(int port, const std::vector<LineExchange>& exchanges, bool sleep) {
    constexpr double kByte = 10.0 / 9600.0;
    char buffer[256];
    for (const LineExchange& e : exchanges) {
        const int laenge = static_cast<int>(e.request.size());
        if (ComWrt(port, e.request.data(), laenge) != laenge) return false;
        if (e.answer == 0) continue;
        if (sleep) ShortDelay((static_cast<double>(e.request.size() + e.answer) + 0.25) * kByte);
        const int bis = e.answer > 1 ? static_cast<int>(sizeof buffer) : 1;
        if (ComRdTerm(port, buffer, bis, e.last) < 0 || _GetRs232Err() != 0) return false;
    }
    return true;
}

// The floor under the live data window's cost on this machine: the window's own cycle against the
// same card, replayed by a loop that does nothing else (per value a write, one sleep for the line
// time of request and answer, a read, all through the port library the program uses). Its counters
// are the live data window's: what the window costs above them is the program's own; what this
// loop costs is what this machine charges for the wake-up and the system calls of one exchange,
// which the protocol needs per value (each answer must be whole before the next request may go).
void BM_BareCyclePacedCard(benchmark::State& state) {
    SetClockSpeed(1);
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    auto sim = PacedLiveCard();
    if (!sim) return state.SkipWithError("no simulated card");
    OnLine(*sim, devsim::Family::Vl6, 2);
    SET_PROFILGENERATOR(1);
    MainWindow main;
    const std::vector<LineExchange> zyklus = WindowCycle(*sim, main);
    LinkZuruecksetzen();
    if (zyklus.empty() || zyklus.back().request != "*")
        return state.SkipWithError("the window read no whole cycle");
    if (OpenComConfig(kPort, "", 9600, 0, 8, 1, 512, 512) != 0 || SetComTime(kPort, 1.0) != 0)
        return state.SkipWithError("the card's line did not open");
    const std::vector<LineExchange> start{{"\xA2", 1, 0xA2}, {"\xE0", 1, 0xE0}};
    bool gut = ReplayPort(kPort, start, false);
    LineMeter line(*sim);
    for (auto _ : state) {
        line.Start();
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWindowSeconds);
        while (gut && std::chrono::steady_clock::now() < end) gut = ReplayPort(kPort, zyklus, true);
        line.Stop();
    }
    const std::vector<LineExchange> stop{{"\xF2", 1, 0xF2}, {"\xA3", 1, 0xA3}};
    if (gut) gut = ReplayPort(kPort, stop, false);
    CloseCom(kPort);
    if (!gut) return state.SkipWithError("the card did not answer the cycle");
    line.Report(state);
    // The live data window against this floor, both measured in this run: goal at most 1.5 for the
    // CPU per byte and 1.1 for the wake-ups.
    const double cpu = state.counters["cpu_us_per_byte"], wecken = state.counters["wakeups_per_s"];
    if (g_fenster.cpuProByte > 0 && cpu > 0) state.counters["window_per_floor"] = g_fenster.cpuProByte / cpu;
    if (g_fenster.weckenProSekunde > 0 && wecken > 0)
        state.counters["window_wakeups_per_floor"] = g_fenster.weckenProSekunde / wecken;
}
BENCHMARK(BM_BareCyclePacedCard)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Befehle > Ventil Betätigung, then Analyse > Daten beside it: the dialog's loop runs a cycle of the
// live data window per pass until its OK; then Close and Yes.
void BM_ValveDialogBesideLiveData(benchmark::State& state) {
    SetClockSpeed(1);
    auto sim = PacedLiveCard();
    if (!sim) return state.SkipWithError("no simulated card");
    OnLine(*sim, devsim::Family::Vl6, 2);
    SET_PROFILGENERATOR(1);
    SET_STATUS_VERFUEGBAR(1);
    for (int nr : {501, 502, 503}) iSetParamWert(nr, 0, nullptr, nr == 501 ? 1 : 0, 0.0);
    MainWindow main;
    LineMeter line(*sim);
    auto waits = []() { return iVentilBetPanel() > 0 && iBefehlFensterWartet(); };
    for (auto _ : state) {
        Steps steps(
            main.panel,
            {BoxAnswer(TASTE_JA),
             [&]() {
                 if (!waits()) return -1.0;
                 RunAnaDaten();  // as the menu opens it beside the dialog
                 return 0.0;
             },
             [&]() {
                 if (!waits() || iAnalyseFensterOffen() != 1 || bAnaStopAnfrage || bAnaNeustartAnfrage)
                     return -1.0;
                 line.Start();
                 return kWindowSeconds;
             },
             [&]() {
                 line.Stop();
                 ScriptCommit(AnaDatenFenster.pFormat->iPanel[0], AnaDatenFenster.pFormat->iOkButton);
                 return 0.0;
             },
             [&]() {
                 // Alone again: Close usable.
                 int dimmed = 1;
                 if (!waits() || iAnalyseFensterOffen() != 0 ||
                     GetCtrlAttribute(iVentilBetPanel(), P_VENTBET_ABBR_TASTE, ATTR_DIMMED, &dimmed) != 0 ||
                     dimmed)
                     return -1.0;
                 return ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE) == 0 ? 0.0 : -1.0;
             },
             BoxAnswer(TASTE_JA)});
        iVentilBetaetigung();
        if (!steps.Done()) return state.SkipWithError("the valve dialog did not run its steps");
    }
    line.Report(state);
    LinkZuruecksetzen();
}
BENCHMARK(BM_ValveDialogBesideLiveData)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Analyse > Signalaufzeichnung of a family-two card that takes a sample of six channels every 20 ms:
// Start, the window collects what the card streams, then Close (the card's recording goes on).
void BM_RecordingWindowPacedCard(benchmark::State& state) {
    SetClockSpeed(1);
    auto sim = PacedCard(devsim::Family::Vl6, 1);
    if (!sim) return state.SkipWithError("no simulated card");
    OnLine(*sim, devsim::Family::Vl6, 1);
    ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 0);
    SET_SIGNALAUFZEICHNUNG(1);
    constexpr int kKanaele = AUFZ_KANAELE;
    constexpr double kTakt = 0.02;
    sim->SetValue(0xB1, 0x30, std::to_string(AUFZ_MAX_MESSPUNKTE));
    sim->SetValue(0xB1, 0x31, std::to_string(kKanaele));
    sim->SetValue(0xB1, 0x2F, "10");  // the unit of the sample time: 10 ms
    sim->SetValue(0x81, 0x25, std::to_string(kTakt / 0.01));
    iSetParamWert(539, 0, nullptr, AUFZ_MAX_MESSPUNKTE, 0.0);
    iSetParamWert(540, 0, nullptr, kKanaele, 0.0);
    iSetParamWert(306, 0, nullptr, 0, kTakt);
    iSetParamWert(538, 0, nullptr, 10, 0.0);
    for (int c = 0; c < AUFZ_KANAELE; ++c) {
        iSetParamWert(304, c, nullptr, 0, 1.0 / 3.0);
        iSetParamWert(305, c, nullptr, 0, 0.0);
    }
    MainWindow main;
    LineMeter line(*sim);
    for (auto _ : state) {
        AufzeichnungZuruecksetzen();
        AufzeichnungSchrittZuruecksetzen();
        SignaleZuruecksetzen();
        vSigAufzZuruecksetzen();
        vAufzeichnungSeamsSetzen();
        vSigAufzSeamSetzen();
        vSigAufzPufferAnlegen();
        if (iSigAufzStatus != 1) return state.SkipWithError("no sample buffer");
        RunSigAufz(1);
        Steps steps(main.panel, {[&]() {
                                     if (iSigAufzPanel() <= 0) return -1.0;
                                     ScriptCommit(iSigAufzPanel(), SIGAUFZ_START_TASTE);
                                     return 0.0;
                                 },
                                 [&]() {
                                     if (iAufzPhase != AUFZ_PHASE_FOLGEND || iSigAufzAnzahl < 3) return -1.0;
                                     line.Start();
                                     return kWindowSeconds;
                                 },
                                 [&]() {
                                     line.Stop();
                                     ScriptClose(iSigAufzPanel());  // the window's close box
                                     return 0.0;
                                 }});
        iRunSigAufz(0);
        if (!steps.Done()) return state.SkipWithError("the recording window did not run its steps");
        if (iSigAufzStatus == 3) return state.SkipWithError("the recording was full before the end");
    }
    line.Report(state);
    vSigAufzZuruecksetzen();
    AufzeichnungZuruecksetzen();
    AufzeichnungSchrittZuruecksetzen();
    LinkZuruecksetzen();
}
BENCHMARK(BM_RecordingWindowPacedCard)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return GuiBenchmarkMain(argc, argv);
}
