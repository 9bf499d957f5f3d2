// The simulated card's memories beyond the plain parameter memory: the kept and factory copies of
// the parameter groups (A4h keeps the working memory, A5h restores the kept one, A6h loads the
// factory set, the memory the card started with; identification and stamp texts stay), the
// recorder channels (303 to 305 per channel 302), the per-solenoid rows (C9h/D9h per solenoid
// 221), the seven motion profiles with their processing flags (CFh/DFh), and the firmware boot
// loader entered by a restart.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devsim/card.h"

namespace devsim {

// One profile sequence: the value texts by position (24h to 2Dh, 2Ah never).
using ProfileSequence = std::map<int, std::string>;

// Faults of the profile exchange, each for the whole session.
struct ProfileFaults {
    bool total = false;  // the list request announces `totalValue` sequences
    int totalValue = 0;
    int outputAt = -1;         // the n-th sequence read (from 0) answers sequence output 3
    bool notEchoed = false;    // a first-sequence request answers another sequence number
    int announceOffset = 0;    // announced total = held total + offset (-1: one too many held)
    bool noEndRecord = false;  // after a profile's last sequence the card repeats it
};

// Faults of the boot loader, for the next restart only.
struct LoaderFaults {
    int silentFrom = 0;           // no acknowledgement from record n on (1-based; 0 none)
    bool nak = false;             // every record answered with NAK (15h)
    bool lfOnly = false;          // the restart line ends in LF alone, and nothing follows
    bool reversedPrompt = false;  // the prompt ends CR, LF, ">"
    bool crLfEcho = false;        // "HEXDWL" echoed as CR, LF, "HEXDWL"
};

struct SpecialMemory {
    struct Store {
        std::map<std::pair<int, int>, std::string> plain;
        std::map<std::pair<int, int>, std::string> recorder;  // (channel, position)
        std::map<std::pair<int, int>, std::string> solenoid;  // (solenoid, position)
        std::array<std::vector<ProfileSequence>, 7> profiles;
    };
    bool begun = false;  // kept and factory taken at the first byte
    Store kept;
    Store factory;
    Store work;  // everything but `plain`, which is the card's own memory

    // Profile exchange.
    std::map<int, std::string> written;  // positions of the CFh write in progress
    std::map<int, std::string> answer;   // what DFh answers now
    int readProfile = 0;
    int readSequence = 0;
    int sequencesRead = 0;
    int writeProfile = -1;
    std::vector<int> flags;  // processing flags received, in order
    ProfileFaults profileFaults;
    // Test travel: processing code 11 starts it, 12 stops it. While it runs, each cyclic read of
    // the feedback value (1021) moves it toward `target`, reaching it at the `reads`-th read; the
    // travel state (1018) is "0" from the start until then, "1" after.
    struct Travel {
        bool running = false;
        int readsLeft = 0;
        int reads = 3;
        double target = 0.0;
    } travel;

    // Boot loader.
    bool loader = false;
    bool hexMode = false;
    std::string line;
    std::vector<std::string> records;  // records received in the current session
    int restarts = 0;
    bool started = false;  // "GO" received
    LoaderFaults nextLoaderFaults;
    LoaderFaults loaderFaults;
};

// Takes the kept and factory copies from the memory as it stands (once; the card does it at the
// first byte it receives).
void BeginSpecial(Card& card);

// The card keeps its working memory, as A4h does (a test sets up a card that holds a data set it
// has kept).
void Keep(Card& card);

// The profiles of the working (or kept) memory, as the test sets or reads them.
void SetProfiles(Card& card, const std::array<std::vector<ProfileSequence>, 7>& profiles);

// The restart of the card (switched off and on): it enters the boot loader and announces itself;
// the answers go into `out`. Only at 38400 baud does the tool understand them; at another speed the
// loader sends nothing and the note says so.
void EnterLoader(Card& card, std::vector<Answer>& out);

}  // namespace devsim
