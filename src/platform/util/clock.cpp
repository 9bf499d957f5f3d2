#include "platform/util/clock.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

using Steady = std::chrono::steady_clock;

const Steady::time_point& Start() {
    static const Steady::time_point start = Steady::now();
    return start;
}

double SpeedFromEnvironment() {
    const char* text = std::getenv("TERV_CLOCK_SPEED");
    if (!text || !*text) return 1.0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value) || value <= 0.0) return 1.0;
    return value;
}

std::atomic<double>& Speed() {
    static std::atomic<double> speed{SpeedFromEnvironment()};
    return speed;
}

}  // namespace

void SetClockSpeed(double factor) {
    if (factor > 0.0 && std::isfinite(factor)) Speed().store(factor);
}

double ClockSpeed() {
    return Speed().load();
}

double Timer() {
    auto real = Steady::now() - Start();
    return std::chrono::duration<double>(real).count() * ClockSpeed();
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
std::atomic<WaitHook> g_waitHook{nullptr};
}

void SetWaitHook(WaitHook hook) {
    g_waitHook.store(hook);
}

void Delay(double seconds) {
    auto real = ClockToReal(seconds);
    if (real.count() <= 0) return;
    if (WaitHook hook = g_waitHook.load(); hook && hook(real)) return;
    std::this_thread::sleep_for(real);
}
