// terv-desktop-helper: what the desktop tests need to know from the program's own code.
//   factors             on the display of $DISPLAY: Qt pixels per layout pixel, horizontal and
//                       vertical, as the program converts a panel's layout (prints "fx fy")
//   card-memory qmr|vl6 [CARD-TYPE]
//                       a plausible memory for terv-devsim --memory: the program reads such a card
//                       without a correction list or question
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "devsim/card.h"
#include "devsim/plausible.h"
#include "platform/gui/gui_internal.h"

namespace {

int Factors(int argc, char** argv) {
    QApplication app(argc, argv);
    std::printf("%.6f %.6f\n", gui::PixelFactor(gui::Axis::Horizontal), gui::PixelFactor(gui::Axis::Vertical));
    return 0;
}

int CardMemory(const std::string& family, int cardType) {
    devsim::CardConfig config;
    config.family = family == "qmr" ? devsim::Family::Qmr : devsim::Family::Vl6;
    config.cardType = cardType;
    devsim::Card card(config);
    devsim::FillPlausible(card, config.family, cardType);
    std::fputs(card.DumpMemory().c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "factors") return Factors(argc, argv);
    if (command == "card-memory" && argc > 2 && (std::string(argv[2]) == "qmr" || std::string(argv[2]) == "vl6"))
        return CardMemory(argv[2], argc > 3 ? std::atoi(argv[3]) : 0);
    std::fputs("usage: terv-desktop-helper factors | card-memory qmr|vl6 [CARD-TYPE]\n", stderr);
    return 2;
}
