// terv-desktop-helper: what the desktop tests need to know from the program's own code.
//   factors             on the display of $DISPLAY: Qt pixels per layout pixel, horizontal and
//                       vertical, as the program converts a panel's layout (prints "fx fy")
#include <QApplication>
#include <cstdio>
#include <string>

#include "platform/gui/gui_internal.h"

namespace {

int Factors(int argc, char** argv) {
    QApplication app(argc, argv);
    std::printf("%.6f %.6f\n", gui::PixelFactor(gui::Axis::Horizontal),
                gui::PixelFactor(gui::Axis::Vertical));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "factors") return Factors(argc, argv);
    std::fputs("usage: terv-desktop-helper factors\n", stderr);
    return 2;
}
