// The error log: its exact entry, appending, and silence when the file cannot be opened.
#include "ui/error_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

// Runs each test in a fresh temporary working directory, where the log is written.
class ErrorLog : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/terv-errlog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // The process has to leave the directory before it is removed, or the next test could not
        // read its current path.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    static std::string Log() {
        // Binary mode hands over the \r\n line ends unchanged, which the comparisons below depend
        // on.
        std::ifstream in("ZEB_Error.err", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

TEST_F(ErrorLog, WritesThreeLinesPerEntry) {
    EXPECT_EQ(iFehlerLogSchreiben(9999, 0, -2), 0);
    // The date is month-day-year and the time runs on 24 hours. An empty line closes the entry.
    const std::regex entry(
        "Date: (0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-20[0-9]{2}, Time: "
        "([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]\r\n"
        "Param-Nr = 9999, Param-Idx = 0, Param-Fenster = -2\r\n"
        "\r\n");
    // regex_match must cover the whole text, so anything before or after the one entry fails the
    // test too.
    EXPECT_TRUE(std::regex_match(Log(), entry)) << Log();
}

TEST_F(ErrorLog, AppendsToWhatIsThere) {
    {
        // The inner block closes the stream, so the old text is in the file before the log appends
        // to it.
        std::ofstream old("ZEB_Error.err", std::ios::binary);
        old << "earlier run\r\n";
    }
    iFehlerLogSchreiben(7, -5, -2);
    iFehlerLogSchreiben(151, 8, -1);
    const std::string log = Log();
    // rfind with position 0 can match only at the very start, so this checks that the old content
    // still leads the file.
    EXPECT_EQ(log.rfind("earlier run\r\n", 0), 0u);
    const auto first = log.find("Param-Nr = 7, Param-Idx = -5, Param-Fenster = -2\r\n\r\n");
    const auto second = log.find("Param-Nr = 151, Param-Idx = 8, Param-Fenster = -1\r\n\r\n");
    ASSERT_NE(first, std::string::npos) << log;
    ASSERT_NE(second, std::string::npos) << log;
    EXPECT_LT(first, second);
    EXPECT_EQ(log.substr(log.size() - 4), "\r\n\r\n");
}

TEST_F(ErrorLog, SilentWhenTheFileCannotBeOpened) {
    std::filesystem::create_directory("ZEB_Error.err");  // a directory cannot be opened for appending
    // The result is 0 here as it is after a written entry, so a caller cannot learn of the failure
    // from it.
    EXPECT_EQ(iFehlerLogSchreiben(1, 2, -2), 0);
    EXPECT_TRUE(std::filesystem::is_directory("ZEB_Error.err"));
    EXPECT_TRUE(std::filesystem::is_empty("ZEB_Error.err"));
}

}  // namespace
