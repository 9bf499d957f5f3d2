#include "platform/util/clock.h"

#include <sys/prctl.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Steady = std::chrono::steady_clock;

const Steady::time_point& Start() {
    static const Steady::time_point start = Steady::now();
    return start;
}

// TERV_CLOCK_SPEED as a number above 0; 0 when it is set to anything else, 1 when it is not set.
double SpeedSetting() {
    const char* text = std::getenv("TERV_CLOCK_SPEED");
    if (!text || !*text) return 1.0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value) || value <= 0.0) return 0.0;
    return value;
}

double SpeedFromEnvironment() {
    const double speed = SpeedSetting();
    return speed > 0.0 ? speed : 1.0;
}

// The program time is continuous across a change of speed: a change takes the program time it
// is made at as the new origin, so raising the speed never jumps time ahead (bounds that are
// running would end at once) and lowering it never sets time back.
struct Gang {
    std::mutex mutex;
    double speed = SpeedFromEnvironment();
    double base = 0.0;          // program seconds at `anchor`
    Steady::duration anchor{};  // real time since Start() of the last change
    double unhurried = 0.0;     // the speed to go back to at the end of a hurry; 0: no hurry
};

// Set while a hurry runs, so that a byte on the line looks at the clock's lock only then.
std::atomic<bool> g_hurrying{false};
std::atomic<SpeedChangeHook> g_speedChangeHook{nullptr};

Gang& Uhr() {
    static Gang gang;
    return gang;
}

double ProgramTime(const Gang& g, Steady::duration real) {
    return g.base + std::chrono::duration<double>(real - g.anchor).count() * g.speed;
}

}  // namespace

namespace {

// Under the clock's lock: takes the program time of now as the origin of the new speed.
void ChangeSpeed(Gang& g, double factor) {
    const auto real = Steady::now() - Start();
    g.base = ProgramTime(g, real);
    g.anchor = real;
    g.speed = factor;
}

void SpeedChanged() {
    if (SpeedChangeHook hook = g_speedChangeHook.load()) hook();
}

}  // namespace

void SetClockSpeed(double factor) {
    if (!(factor > 0.0 && std::isfinite(factor))) return;
    Gang& g = Uhr();
    {
        std::lock_guard lock(g.mutex);
        ChangeSpeed(g, factor);
        g.unhurried = 0.0;
        g_hurrying.store(false);
    }
    SpeedChanged();
}

void HurryClock(double factor) {
    if (!(factor > 1.0 && std::isfinite(factor))) return;
    Gang& g = Uhr();
    {
        std::lock_guard lock(g.mutex);
        if (g.unhurried > 0.0) return;
        g.unhurried = g.speed;
        ChangeSpeed(g, g.speed * factor);
        g_hurrying.store(true);
    }
    SpeedChanged();
}

void EndHurry() {
    if (!g_hurrying.load()) return;
    Gang& g = Uhr();
    {
        std::lock_guard lock(g.mutex);
        if (!(g.unhurried > 0.0)) return;
        ChangeSpeed(g, g.unhurried);
        g.unhurried = 0.0;
        g_hurrying.store(false);
    }
    SpeedChanged();
}

void SetSpeedChangeHook(SpeedChangeHook hook) {
    g_speedChangeHook.store(hook);
}

double ClockSpeed() {
    Gang& g = Uhr();
    std::lock_guard lock(g.mutex);
    return g.speed;
}

double Timer() {
    Gang& g = Uhr();
    std::lock_guard lock(g.mutex);
    return ProgramTime(g, Steady::now() - Start());
}

std::chrono::nanoseconds ClockToReal(double seconds) {
    if (!(seconds > 0.0)) return std::chrono::nanoseconds(0);
    double real = seconds / ClockSpeed() * 1e9;
    if (real > 9e18) real = 9e18;
    return std::chrono::nanoseconds(static_cast<long long>(std::ceil(real)));
}

double RealToClock(std::chrono::nanoseconds real) {
    return std::chrono::duration<double>(real).count() * ClockSpeed();
}

int ClockToRealMs(double seconds) {
    auto ns = ClockToReal(seconds).count();
    long long ms = (ns + 999999) / 1000000;
    if (ms > 2147483647LL) ms = 2147483647LL;
    return static_cast<int>(ms);
}

namespace {
thread_local unsigned long t_lineTraffic = 0;
}  // namespace

void NoteLineTraffic() {
    ++t_lineTraffic;
    EndHurry();
}

unsigned long LineTraffic() {
    return t_lineTraffic;
}

namespace {
std::atomic<WaitHook> g_waitHook{nullptr};
std::atomic<ReadyWaitHook> g_readyWaitHook{nullptr};
}  // namespace

void SetWaitHook(WaitHook hook) {
    g_waitHook.store(hook);
}

void SetReadyWaitHook(ReadyWaitHook hook) {
    g_readyWaitHook.store(hook);
}

ReadyWaitHook CurrentReadyWaitHook() {
    return g_readyWaitHook.load();
}

void Delay(double seconds) {
    auto real = ClockToReal(seconds);
    if (real.count() <= 0) return;
    if (WaitHook hook = g_waitHook.load(); hook && hook(Timer() + seconds)) return;
    std::this_thread::sleep_for(real);
}

void ShortDelay(double seconds) {
    const auto real = ClockToReal(seconds);
    if (real.count() <= 0) return;
    // The kernel lets a timed sleep end up to 50 us late by default: on the line time of an
    // answer of a few bytes (about 1 ms each at 9600 baud) that is lost time in every exchange.
    thread_local const bool genau = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)genau;
    timespec t{static_cast<time_t>(real.count() / 1000000000), static_cast<long>(real.count() % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) == EINTR) {
    }
}

std::string ClockSpeedNotice() {
    const char* text = std::getenv("TERV_CLOCK_SPEED");
    const double speed = SpeedSetting();
    if (speed == 1.0) return {};
    if (speed == 0.0)
        return std::string("terv: TERV_CLOCK_SPEED=") + text +
               " is not a number above 0 and is ignored: the clock runs at real time";
    return std::string("terv: TERV_CLOCK_SPEED=") + text + ": every delay, time-out and timer runs " + text +
           " times as fast as real time (a setting for tests)";
}
