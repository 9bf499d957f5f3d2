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
// The file is the process's own and is removed once Qt has read it at start-up: a shared file could
// be removed under a starting test by another program's clean-up of the temporary folder.
std::string OffscreenPlatform(std::filesystem::path& file) {
    double scale = 1.0;
    if (const char* s = std::getenv("QT_SCALE_FACTOR")) scale = std::max(1.0, std::atof(s));
    const int width = static_cast<int>(std::lround(1366 * scale));
    const int height = static_cast<int>(std::lround(768 * scale));
    file = std::filesystem::temp_directory_path() / ("terv-screen-" + std::to_string(width) + "x" +
                                                     std::to_string(height) + "." + std::to_string(::getpid()) + ".json");
    std::ofstream out(file);
    out << R"({"screens":[{"name":"test","x":0,"y":0,"width":)" << width << R"(,"height":)" << height
        << R"(,"logicalDpiX":96,"logicalDpiY":96}]})";
    out.close();
    if (!out) return "offscreen";
    return "offscreen:configfile=" + file.string();
}

}  // namespace

int main(int argc, char** argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::filesystem::path screenFile;
    if (!platform || std::string(platform) == "offscreen")
        setenv("QT_QPA_PLATFORM", OffscreenPlatform(screenFile).c_str(), 1);
    vHooksSetzen();
    QApplication app(argc, argv);
    if (!screenFile.empty()) {
        std::error_code ec;
        std::filesystem::remove(screenFile, ec);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
