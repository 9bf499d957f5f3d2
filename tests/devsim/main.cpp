// terv-devsim: a simulated card on a pseudo-terminal, for trying the tool by hand.
// Prints the device path as its first line (and with --bridge the TERV_USB_BRIDGES entry as the
// second), then serves until SIGINT or SIGTERM. SIGUSR1 restarts the card into its boot loader
// (as switching it off and on does), for trying the firmware download.
#include <signal.h>

#include <cstdio>
#include <fstream>

#include "devsim/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    devsim::ProgramOptions options;
    std::string error;
    if (!devsim::ParseOptions(args, options, error)) {
        std::fprintf(stderr, "terv-devsim: %s\n%s", error.c_str(), devsim::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(devsim::Usage(), stdout);
        return 0;
    }
    if (options.printIdent) {
        const auto& card = options.serve.card;
        std::printf(
            "%s\n",
            (card.ident.empty() ? devsim::DefaultIdent(card.family, card.cardType) : card.ident).c_str());
        return 0;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the serving thread inherits the mask

    auto sim = devsim::DevSim::Start(options.serve, error);
    if (!sim) {
        std::fprintf(stderr, "terv-devsim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", sim->Path().c_str());
    if (options.bridge)
        std::printf("TERV_USB_BRIDGES=%s\n",
                    sim->BridgeEntry(options.bridgeSerial, options.bridgeDescription).c_str());
    std::fflush(stdout);

    int sig = 0;
    while (sigwait(&signals, &sig) == 0 && sig == SIGUSR1) sim->Restart();
    sim->Stop();
    if (!options.dumpFile.empty()) {
        std::ofstream out(options.dumpFile);
        out << sim->WithCard([](devsim::Card& c) { return c.DumpMemory(); });
        if (!out) {
            std::fprintf(stderr, "terv-devsim: cannot write %s\n", options.dumpFile.c_str());
            return 1;
        }
    }
    return 0;
}
