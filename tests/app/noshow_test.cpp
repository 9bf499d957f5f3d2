// Runs without window ("noshow"): the exit code of each command-line job against the simulated card,
// in-process with the scripted user answering every question as Escape would, and as the program
// itself without any display, where no question may wait.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/startup.h"
#include "spine_fixture.h"

extern char** environ;

namespace {

using devsim::Family;

class NoshowTest : public SpineTest {
  protected:
    int Lauf(std::vector<std::string> args) {
        args.insert(args.begin(), "terv");
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        return iProgrammLauf(BefehlszeileAuswerten(static_cast<int>(argv.size()), argv.data()));
    }
    void OhneKarte() {
        Konfig(devsim::DefaultIdent(Family::Qmr, 0), false);
        env_.clear();
        env_.push_back(std::make_unique<devsim::ScopedEnv>("TERV_COM7", dir_.File("nothing")));
        env_.push_back(std::make_unique<devsim::ScopedEnv>("TERV_USB_BRIDGES", std::nullopt));
    }
};

// Jobs whose exit code needs no parameter file written or read.
TEST_F(NoshowTest, ExitCodes) {
    struct Fall {
        const char* name;
        std::vector<std::string> args;
        bool karte;
        const char* fehler;  // fault of the card, "" none
        int code;
    } faelle[] = {
        {"no card: save", {"noshow", "save", "out.par"}, false, "", 2},
        {"card stops mid-reading: save", {"noshow", "save", "out.par"}, true, "silent:code=D5,onward", 2},
        {"missing file: load", {"noshow", "load", "missing.par"}, true, "", 4},
        {"save without file, the selection cancelled", {"noshow", "save"}, true, "", 5},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Zuruecksetzen();
        if (f.karte) {
            Karte(Family::Qmr, 0);
            if (*f.fehler) Fehler(f.fehler);
        } else {
            OhneKarte();
        }
        boxen->Leeren();
        EXPECT_EQ(Lauf(f.args), f.code);
        EXPECT_FALSE(std::filesystem::exists(dir_.File("out.par")));
    }
}

// The program itself with no display at all: messages on standard error, every question answered
// as Escape, the job ends with its exit code; an unknown word after noshow ends the run at once.
TEST_F(NoshowTest, ProgramWithoutDisplay) {
    // A copy of the program in the test's folder keeps its settings there.
    const std::string programm = dir_.File("terv");
    const std::string original =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string() + "/terv";
    ASSERT_TRUE(std::filesystem::exists(original)) << original;
    if (::link(original.c_str(), programm.c_str()) != 0) std::filesystem::copy_file(original, programm);
    OhneKarte();

    struct Fall {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* stderrHat;
    } faelle[] = {
        {"no card: save", {"noshow", "save", "out.par"}, 2, "The communication to the connected"},
        {"unknown word after noshow", {"noshow", "sav", "out.par"}, 6, "unknown option \"sav\""},
        {"no display without noshow", {"demo"}, 255, "no display"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                v.rfind("QT_QPA_PLATFORM=", 0) == 0)
                continue;
            env.push_back(v);
        }
        std::vector<char*> envp;
        for (auto& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = f.args;
        args.insert(args.begin(), programm);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string fehlerDatei = dir_.File("stderr.txt");
        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_addopen(&aktionen, 2, fehlerDatei.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&aktionen, 0, "/dev/null", O_RDONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&aktionen);
        int status = 0;
        const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > ende) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                FAIL() << "the program hangs";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), f.code);
        std::ifstream in(fehlerDatei);
        const std::string fehler((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(fehler.find(f.stderrHat), std::string::npos) << fehler;
        EXPECT_FALSE(std::filesystem::exists(dir_.File("out.par")));
    }
}

}  // namespace
