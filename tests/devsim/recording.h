// The simulated card's recorder. Recording commands arrive as group writes of 80h: 301 at 20h the
// command (1 stop or pause, 2 start, 3 continue, 4 channel mask, 5 set a value), 302 at 21h its
// argument. A started recording takes one sample every `306` (81h/25h) times `538` (B1h/2Fh, 4 when
// unset) milliseconds of the program clock, up to the capacity `539` (B1h/30h, 250 when unset), of the
// channels in the mask (at start every channel below `540`, B1h/31h), and runs on while the stream is closed.
// Each channel's values follow the signal assigned to it (303, kept per channel): signal mod 4 gives a ramp,
// a sine, a square wave or a two-state signal.
//
// The stream, inside the cyclic mode: 'Q' is answered by the index line and one line per channel
// (NUL-terminated, sign and base-128 digits, least significant first), by "$" and the index while
// the next sample is not taken yet, by "!" once the last one has been acknowledged; 'P'
// acknowledges a sample, after which the card sends the next sample's channel lines by itself as
// soon as it is taken (without the index line), or "!" after the last. F2h is echoed and ends the
// cyclic mode.
#pragma once

#include <string>
#include <vector>

#include "devsim/card.h"

namespace devsim {

// Named faults of the recorder (the trace notes them as "fault NAME"). The first four spoil the
// card's next `count` answers (-1 every one, 0 none); beyond-capacity is a number of samples.
struct RecorderFaults {
    int overlongLine = 0;     // overlong-line: the answer's first line has 20 characters
    int badMark = 0;          // bad-mark: the answer's first line begins with "x"
    int indexOutOfRange = 0;  // index-out-of-range: an index line carrying the capacity
    int noEndEcho = 0;        // no-end-echo: F2h goes unechoed (the cyclic mode is left all the same)
    int beyondCapacity = 0;   // beyond-capacity: the recording runs this many samples past it
};

struct Recorder {
    bool started = false;  // a recording was started (command 2)
    bool running = false;  // taking samples (not stopped or paused)
    double since = 0;      // program time of the last start or continue
    double before = 0;     // recording time taken before it
    int capacity = 250;
    int mask = -1;                // channels in the mask; -1 every channel below 540
    int next = 0;                 // the sample the tool gets next (samples acknowledged)
    bool awaiting = false;        // sample `next` went out and waits for 'P'
    double dueAt = Card::kNever;  // when the unasked lines of sample `next` go out
    long session = 0;             // the cyclic mode they belong to
    std::vector<int> commands;    // the commands received, in order
    RecorderFaults faults;
};

// A value as the card sends it: sign and base-128 digits, least significant first.
std::string RecorderLine(long value);

// The raw value of `signal` in sample `k`.
long RecorderSignal(int signal, int k);

// The samples taken at program time `now`.
int RecorderTaken(const Card& card, const Recorder& recorder, double now);

}  // namespace devsim
