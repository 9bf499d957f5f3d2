// Entry point of every test program: the program's hooks as start-up sets them, one QApplication
// (offscreen under the test runner, on a screen the size of a common laptop's), then GoogleTest.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/hooks.h"

namespace {

// Qt's offscreen platform offers an 800 x 600 screen, smaller than any screen the program runs on,
// so windows would scroll and their pictures be cut. The test screen is 1366 x 768 logical pixels
// (a common laptop), in device pixels times QT_SCALE_FACTOR.
std::string OffscreenPlatform() {
    double scale = 1.0;
    if (const char* s = std::getenv("QT_SCALE_FACTOR")) scale = std::max(1.0, std::atof(s));
    const int width = static_cast<int>(std::lround(1366 * scale));
    const int height = static_cast<int>(std::lround(768 * scale));
    const auto path = std::filesystem::temp_directory_path() /
                      ("terv-screen-" + std::to_string(width) + "x" + std::to_string(height) + ".json");
    const auto temp = path.string() + "." + std::to_string(::getpid());
    {
        std::ofstream out(temp);
        out << R"({"screens":[{"name":"test","x":0,"y":0,"width":)" << width << R"(,"height":)" << height
            << R"(,"logicalDpiX":96,"logicalDpiY":96}]})";
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) return "offscreen";
    return "offscreen:configfile=" + path.string();
}

}  // namespace

int main(int argc, char** argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) == "offscreen")
        setenv("QT_QPA_PLATFORM", OffscreenPlatform().c_str(), 1);
    vHooksSetzen();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
