// The screen of every program that shows the program's windows offscreen: the test programs and
// the benchmarks.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Qt's offscreen platform offers an 800 x 600 screen, smaller than any screen the program runs on,
// so windows would scroll and their pictures be cut. The test screen is 1366 x 768 logical pixels
// (a common laptop), in device pixels times QT_SCALE_FACTOR.
// The file is the process's own and is removed once Qt has read it at start-up: a shared file could
// be removed under a starting test by another program's clean-up of the temporary folder.
inline std::string TestScreenPlatform(std::filesystem::path& file) {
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

// Puts the program on the test screen unless the environment names another platform than
// offscreen; Read() removes the screen's file once QApplication has read it.
class TestScreen {
  public:
    TestScreen() {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (!platform || std::string(platform) == "offscreen")
            setenv("QT_QPA_PLATFORM", TestScreenPlatform(file_).c_str(), 1);
    }
    void Read() {
        std::error_code ec;
        if (!file_.empty()) std::filesystem::remove(file_, ec);
    }

  private:
    std::filesystem::path file_;
};
