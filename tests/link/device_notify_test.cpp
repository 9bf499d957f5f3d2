// Registrations for device arrival and removal. The worker watches the bridges that
// TERV_USB_BRIDGES names when it starts, so each test sets the variable before its first
// registration; every test ends with the worker stopped, so the next starts a new one.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "devsim/server.h"
#include "devsim/testing.h"
#include "link/device_notify.h"
#include "platform/util/clock.h"

namespace {

// One handler call as the worker made it. The name is copied into a std::string, so the record
// holds whatever becomes of the caller's pointer, and the thread id lets a test check where the
// handler ran.
struct Aufruf {
    int handler;
    int arrived;
    std::string name;
    std::thread::id thread;
};

// Guards g_aufrufe: handlers append on the worker's thread while the test's thread reads and
// clears.
std::mutex g_mutex;
std::condition_variable g_changed;
std::vector<Aufruf> g_aufrufe;

void Merken(int handler, int arrived, const char* name) {
    std::lock_guard lock(g_mutex);
    g_aufrufe.push_back({handler, arrived, name, std::this_thread::get_id()});
    g_changed.notify_all();
}
void Erster(int arrived, const char* name) {
    Merken(1, arrived, name);
}
void Zweiter(int arrived, const char* name) {
    Merken(2, arrived, name);
}

// Waits until at least n calls are recorded or the time, in program-clock seconds, runs out, and
// returns a copy taken under the lock. A time-out is not reported, so callers must check the size
// before they index the result.
std::vector<Aufruf> Warten(size_t n, double seconds = 10.0) {
    std::unique_lock lock(g_mutex);
    g_changed.wait_for(lock, ClockToReal(seconds), [&] { return g_aufrufe.size() >= n; });
    return g_aufrufe;
}

struct Karte {
    Karte(const devsim::TempDir& dir, const char* name) {
        devsim::ServeOptions o;
        o.linkPath = dir.File(name);
        std::string error;
        sim = devsim::DevSim::Start(o, error);
        // EXPECT, because gtest's ASSERT macros cannot be used in a constructor. Each test
        // therefore asserts sim itself before using it.
        EXPECT_TRUE(sim) << error;
    }
    std::unique_ptr<devsim::DevSim> sim;
};

class DeviceNotify : public ::testing::Test {
  protected:
    void SetUp() override { Vergessen(); }
    void TearDown() override {
        // The worker is stopped before the records are cleared; the other way round, a call still
        // under way could leave a record behind.
        DEVNOTIFY_ZURUECKSETZEN();
        Vergessen();
    }
    static void Vergessen() {
        std::lock_guard lock(g_mutex);
        g_aufrufe.clear();
    }
};

}  // namespace

TEST_F(DeviceNotify, TwoRegistrationsShareOneWorker) {
    devsim::TempDir dir;
    Karte karte(dir, "bridge");
    ASSERT_TRUE(karte.sim);
    devsim::ScopedEnv env("TERV_USB_BRIDGES", karte.sim->BridgeEntry("S1", "Card"));
    DEVNOTIFY_EINTRAG* a = DEVNOTIFY_REGISTRIEREN(kBridgeInterfaceClass, Erster);
    DEVNOTIFY_EINTRAG* b = DEVNOTIFY_REGISTRIEREN(kBridgeInterfaceClass, Zweiter);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    karte.sim->Vanish();
    auto aufrufe = Warten(2);
    ASSERT_EQ(aufrufe.size(), 2u);
    // The checks hold for both records alike, so it does not matter which handler was called
    // first.
    for (const auto& x : aufrufe) {
        EXPECT_EQ(x.arrived, 0);
        EXPECT_EQ(x.name, karte.sim->Path());
        EXPECT_NE(x.thread, std::this_thread::get_id());
        EXPECT_EQ(x.thread, aufrufe[0].thread) << "one worker";
    }
    EXPECT_EQ(DEVNOTIFY_ABMELDEN(a), 1);
    EXPECT_EQ(DEVNOTIFY_ABMELDEN(b), 1);
}

TEST_F(DeviceNotify, ArrivalAndRemovalOfTheSameDevice) {
    devsim::TempDir dir;
    Karte karte(dir, "bridge");
    ASSERT_TRUE(karte.sim);
    const std::string path = karte.sim->Path();
    devsim::ScopedEnv env("TERV_USB_BRIDGES", karte.sim->BridgeEntry("S1", "Card"));
    DEVNOTIFY_EINTRAG* a = DEVNOTIFY_REGISTRIEREN(kBridgeInterfaceClass, Erster);
    ASSERT_TRUE(a);
    karte.sim->Vanish();
    // The removal must be recorded before the path is put back; otherwise the link could return
    // before the worker noticed that it was gone.
    ASSERT_EQ(Warten(1).size(), 1u);
    // Only the path comes back, not the card: a link to /dev/null at the same place is enough to
    // count as an arrival.
    ASSERT_EQ(symlink("/dev/null", path.c_str()), 0);  // plugged in again
    auto aufrufe = Warten(2);
    ASSERT_EQ(aufrufe.size(), 2u);
    EXPECT_EQ(aufrufe[1].arrived, 1);
    EXPECT_EQ(aufrufe[1].name, path);
    unlink(path.c_str());
    EXPECT_EQ(DEVNOTIFY_ABMELDEN(a), 1);
}

TEST_F(DeviceNotify, WithdrawnHandlerIsNotCalled) {
    devsim::TempDir dir;
    Karte eins(dir, "one"), zwei(dir, "two");
    ASSERT_TRUE(eins.sim && zwei.sim);
    devsim::ScopedEnv env("TERV_USB_BRIDGES",
                          eins.sim->BridgeEntry("S1", "Card") + ";" + zwei.sim->BridgeEntry("S2", "Card"));
    DEVNOTIFY_EINTRAG* a = DEVNOTIFY_REGISTRIEREN(kBridgeInterfaceClass, Erster);
    DEVNOTIFY_EINTRAG* b = DEVNOTIFY_REGISTRIEREN(kBridgeInterfaceClass, Zweiter);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(DEVNOTIFY_ABMELDEN(a), 1);
    // Handler 1 is already withdrawn, so this removal must yield a single record, from handler 2.
    eins.sim->Vanish();
    auto aufrufe = Warten(1);
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_EQ(aufrufe[0].handler, 2);
    EXPECT_EQ(DEVNOTIFY_ABMELDEN(b), 1);
    // A second card is needed here, since the first has already vanished and can cause no further
    // removal.
    zwei.sim->Vanish();
    // Asks for a second record that must not come, so a passing run waits out the full 0.6 s and
    // still finds the one from before.
    EXPECT_EQ(Warten(2, 0.6).size(), 1u) << "nobody is registered any more";
}

TEST_F(DeviceNotify, RefusedRegistrations) {
    EXPECT_EQ(DEVNOTIFY_ABMELDEN(nullptr), 0);
    DEVNOTIFY_KLASSE andere = kBridgeInterfaceClass;
    // Flipping one bit gives a class that is sure to differ from the bridges' class.
    andere.data1 ^= 1;
    EXPECT_EQ(DEVNOTIFY_REGISTRIEREN(andere, Erster), nullptr) << "the platform reports only the bridges";
    EXPECT_EQ(DEVNOTIFY_REGISTRIEREN(kBridgeInterfaceClass, nullptr), nullptr);
    {
        // The inner block confines the malformed list to this one attempt, so the registration
        // below shows that a failed start does not block later ones.
        devsim::ScopedEnv env("TERV_USB_BRIDGES", "not a bridge list");
        EXPECT_EQ(DEVNOTIFY_REGISTRIEREN(kBridgeInterfaceClass, Erster), nullptr)
            << "the worker cannot start";
    }
    devsim::ScopedEnv env("TERV_USB_BRIDGES", std::nullopt);
    DEVNOTIFY_EINTRAG* a = DEVNOTIFY_REGISTRIEREN(kBridgeInterfaceClass, Erster);
    EXPECT_TRUE(a) << "a later registration starts the worker";
    EXPECT_EQ(DEVNOTIFY_ABMELDEN(a), 1);
}
