// The device notification on the platform's hot-plug watcher: one watcher thread for the process,
// a list of registrations, and each event handed to every registered handler on that thread.
#include "link/device_notify.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/serial/device_watch.h"

struct DEVNOTIFY_EINTRAG {
    std::uint32_t tag = 0;  // kTag while registered
    DEVNOTIFY_HANDLER handler = nullptr;
    DEVNOTIFY_KLASSE klasse{};
};

namespace {

constexpr std::uint32_t kTag = 0x49133461;

struct Notify {
    std::mutex mutex;     // guards the list and the worker
    std::mutex dispatch;  // held while handlers run, so a withdrawal can wait for them
    std::vector<DEVNOTIFY_EINTRAG*> eintraege;
    DeviceWatcher* watcher = nullptr;
    bool exitHook = false;  // WorkerBeenden is registered once for the process
};

// Lives until the process ends: the worker runs until then. An exit hook stops the worker first,
// while the platform it calls still exists.
Notify& State() {
    static Notify* state = new Notify;
    return *state;
}

bool GleicheKlasse(const DEVNOTIFY_KLASSE& a, const DEVNOTIFY_KLASSE& b) {
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
           std::memcmp(a.data4, b.data4, sizeof a.data4) == 0;
}

void Verteilen(int arrived, const std::string& name) {
    Notify& s = State();
    std::lock_guard running(s.dispatch);
    std::vector<DEVNOTIFY_EINTRAG*> eintraege;
    {
        std::lock_guard lock(s.mutex);
        eintraege = s.eintraege;
    }
    for (auto* e : eintraege)
        if (e->tag == kTag && e->handler) e->handler(arrived ? 1 : 0, name.c_str());
}

void WorkerBeenden() {
    Notify& s = State();
    DeviceWatcher* w;
    {
        std::lock_guard lock(s.mutex);
        w = s.watcher;
    }
    if (w) w->Stop();
}

// Starts the worker when none runs (caller holds the list mutex). False when it cannot start.
bool WorkerStarten(Notify& s) {
    if (s.watcher) return true;
    auto* w = new DeviceWatcher(Verteilen);
    if (!w->Start()) {
        delete w;
        return false;
    }
    s.watcher = w;
    if (!s.exitHook) std::atexit(WorkerBeenden);
    s.exitHook = true;
    return true;
}

}  // namespace

DEVNOTIFY_EINTRAG* DEVNOTIFY_REGISTRIEREN(const DEVNOTIFY_KLASSE& klasse, DEVNOTIFY_HANDLER handler) {
    if (!handler || !GleicheKlasse(klasse, kBridgeInterfaceClass)) return nullptr;
    Notify& s = State();
    std::lock_guard lock(s.mutex);
    if (!WorkerStarten(s)) return nullptr;
    auto* e = new DEVNOTIFY_EINTRAG;
    e->tag = kTag;
    e->handler = handler;
    e->klasse = klasse;
    s.eintraege.push_back(e);
    return e;
}

void DEVNOTIFY_ZURUECKSETZEN() {
    Notify& s = State();
    DeviceWatcher* w;
    {
        std::lock_guard lock(s.mutex);
        w = s.watcher;
        s.watcher = nullptr;
    }
    // Stopped outside the list mutex: a delivery in progress takes it.
    if (w) w->Stop();
    delete w;
    std::lock_guard running(s.dispatch);
    std::lock_guard lock(s.mutex);
    for (auto* e : s.eintraege) {
        e->tag = 0;
        delete e;
    }
    s.eintraege.clear();
}

int DEVNOTIFY_ABMELDEN(DEVNOTIFY_EINTRAG* eintrag) {
    if (!eintrag) return 0;
    Notify& s = State();
    {
        std::lock_guard lock(s.mutex);
        auto it = std::find(s.eintraege.begin(), s.eintraege.end(), eintrag);
        if (it == s.eintraege.end()) return 0;
        s.eintraege.erase(it);
    }
    {
        std::lock_guard running(s.dispatch);  // a delivery in progress ends first
        eintrag->tag = 0;
    }
    delete eintrag;
    return 1;
}
