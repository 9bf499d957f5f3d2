// Shared set-up of the data-set tests: every test program of this folder runs in a fresh temporary
// working directory (the error log is written there), and every test starts from the program-start
// state.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "state/hooks.h"
#include "state/program_state.h"

class TempWorkingDir : public ::testing::Environment {
  public:
    void SetUp() override {
        char pattern[] = "/tmp/terv-state-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

  private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

inline ::testing::Environment* const kTempWorkingDir =
    ::testing::AddGlobalTestEnvironment(new TempWorkingDir);

class StateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        pfPanelCallback = nullptr;
        std::filesystem::remove("ZEB_Error.err");
    }
    void TearDown() override { pfPanelCallback = nullptr; }

    // The error log's whole text ("" when it does not exist).
    static std::string LogText() {
        std::ifstream in("ZEB_Error.err", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Number of entries in the error log.
    static int LogEntries() {
        const std::string text = LogText();
        int n = 0;
        for (std::size_t p = text.find("Param-Nr"); p != std::string::npos; p = text.find("Param-Nr", p + 1))
            ++n;
        return n;
    }
    static void ClearLog() { std::filesystem::remove("ZEB_Error.err"); }
};
