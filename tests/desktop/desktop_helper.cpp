// terv-desktop-helper: what the desktop tests need to know from the program's own code.
//   factors             on the display of $DISPLAY: Qt pixels per layout pixel, horizontal and
//                       vertical, as the program converts a panel's layout (prints "fx fy")
//   window TITLE WIDTH  on the display of $DISPLAY: a plain window titled TITLE, WIDTH pixels wide,
//                       until the helper is ended (the window manager's title bar shows TITLE as it
//                       does where its window has room for it)
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gui/gui_internal.h"

namespace {

int Factors(int argc, char** argv) {
    QApplication app(argc, argv);
    std::printf("%.6f %.6f\n", gui::PixelFactor(gui::Axis::Horizontal),
                gui::PixelFactor(gui::Axis::Vertical));
    return 0;
}

int Window(int argc, char** argv) {
    if (argc < 4) return 2;
    const QString title = QString::fromUtf8(argv[2]);
    const int width = std::atoi(argv[3]);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(title);
    window.setFixedSize(width, 80);
    window.show();
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "factors") return Factors(argc, argv);
    if (command == "window") return Window(argc, argv);
    std::fputs("usage: terv-desktop-helper factors | window TITLE WIDTH\n", stderr);
    return 2;
}
