// The entry point of terv: the set-password command, else the command line and the program's run.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "app/command_line.h"
#include "app/hooks.h"
#include "app/startup.h"
#include "menu/menu_callbacks.h"
#include "operation/seams.h"
#include "platform/gui/application_end.h"
#include "platform/util/clock.h"
#include "ui/password_command.h"

namespace {

bool Gesetzt(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// A display exists when Qt was told its platform or a desktop session is there.
bool AnzeigeVorhanden() {
    return Gesetzt("QT_QPA_PLATFORM") || Gesetzt("DISPLAY") || Gesetzt("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    if (iIstPasswortBefehl(argc, argv)) return iPasswortSetzenBefehl(argc, argv);

    if (const std::string hinweis = ClockSpeedNotice(); !hinweis.empty())
        std::fprintf(stderr, "%s\n", hinweis.c_str());
    const Befehlszeile befehle = BefehlszeileAuswerten(argc, argv);
    if (!befehle.unbekannt.empty()) {
        std::fprintf(stderr, "terv: unknown option \"%s\"; the options after it are ignored\n%s",
                     befehle.unbekannt.c_str(), pBefehlszeileHilfe());
        if (befehle.abbrechen) {
            std::fprintf(stderr, "terv: nothing done (exit code %d)\n", EXIT_BEFEHLSZEILE);
            return EXIT_BEFEHLSZEILE;
        }
    }

    // Without any display a run without window still works: messages go to standard error and
    // every question takes its Cancel or No answer, so the job ends with its exit code.
    std::unique_ptr<QApplication> anwendung;
    if (AnzeigeVorhanden()) {
        anwendung = std::make_unique<QApplication>(argc, argv);
    } else if (!befehle.noshow) {
        std::fprintf(stderr,
                     "terv: no display found (DISPLAY, WAYLAND_DISPLAY); use noshow to run "
                     "command-line jobs without a window\n");
        return -1;
    }
    vHooksSetzen();
    vBetriebSeamsSetzen();
    vMenueCallbacksSetzen();
    const int code = iProgrammLauf(befehle);
    return EndApplication(std::move(anwendung), code);
}
