// The one clock of the program: every delay, time-out and timer goes through it.
// Tests may run it faster (SetClockSpeed, or TERV_CLOCK_SPEED in the environment) so that
// long exchanges stay quick; the simulated card reads the same setting.
#pragma once

#include <chrono>
#include <string>

// Seconds since the clock started, in program time (runs `speed` times faster than real time).
double Timer();

// Waits the given number of program seconds (0 or less returns at once). On a thread with an
// event loop that installed a wait hook (the GUI thread) the wait runs that loop instead of sleeping.
void Delay(double seconds);

// Waits the given number of program seconds on the calling thread alone, to the microsecond and
// without running an event loop: for waits of a few milliseconds whose end matters (the time an
// answer takes on the line). 0 or less returns at once.
void ShortDelay(double seconds);

// A wait until the program time `until` that keeps an event loop running; returns false when the
// calling thread is not the loop's own (Delay then sleeps). The wait follows the clock: a change of
// speed while it runs (see SetSpeedChangeHook) moves its end in real time. nullptr removes the hook.
using WaitHook = bool (*)(double until);
void SetWaitHook(WaitHook hook);

// A wait for a descriptor that keeps an event loop running: waits until the program time `until`
// for `fd` to be ready for `events` (poll's POLLIN or POLLOUT) and returns 1, or 0 when the time
// passed first; -1 when the calling thread is not the loop's own (the caller then waits with
// poll()). fd -1 lets the loop handle what is pending and returns 0 at once; fd -2 only asks (0:
// the loop serves the calling thread). nullptr removes the hook.
using ReadyWaitHook = int (*)(int fd, short events, double until);
void SetReadyWaitHook(ReadyWaitHook hook);
ReadyWaitHook CurrentReadyWaitHook();

// Called, from whichever thread changed it, after each change of the clock's speed: the event loop
// that waits re-reckons the real time left of its wait. nullptr removes the hook.
using SpeedChangeHook = void (*)();
void SetSpeedChangeHook(SpeedChangeHook hook);

// Bytes moved on a line by the calling thread: the serial libraries count each read or write that
// moved some, so that a poll for the user's input can tell a caller that exchanged with the card
// since its last poll (however fast the card answered) from one that does nothing but poll.
void NoteLineTraffic();
unsigned long LineTraffic();

// Program seconds to real time, and back. Negative program time maps to zero.
std::chrono::nanoseconds ClockToReal(double seconds);
double RealToClock(std::chrono::nanoseconds real);

// Program seconds to whole real milliseconds for poll() and timers, rounded up so that a
// wait never ends before its time; negative gives 0.
int ClockToRealMs(double seconds);

// Speed factor: 1 is real time, 10 runs ten times faster. Values of 0 or below are ignored.
// The first use reads TERV_CLOCK_SPEED from the environment when it holds a number above 0.
// A change ends a hurry (below).
void SetClockSpeed(double factor);
double ClockSpeed();

// For tests whose simulated card withholds an answer: the clock runs `factor` times its speed from
// now until a byte next moves on a line of this process (NoteLineTraffic) or EndHurry, so that the
// time-outs of waits for what will not come pass quickly while every wait for an answer runs at the
// speed set. A hurry already running stays as it is.
void HurryClock(double factor);
void EndHurry();

// The line that tells of a TERV_CLOCK_SPEED set to anything but 1 (a setting for tests: whoever
// left it set learns why every time-out runs fast, or that a value that is no number above 0 is
// ignored); "" when it is not set or is 1.
std::string ClockSpeedNotice();
