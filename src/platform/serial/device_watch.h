// Arrival and removal of bridges, reported from a worker thread: libusb hot-plug events for the
// real bridges, and for each pseudo bridge of TERV_USB_BRIDGES its path appearing or vanishing.
// The handler runs on the worker thread with (arrived 1 or 0, link name as SI_GetProductString
// gives it), never inside the USB stack's event handling, so it may wait (for a transfer to end);
// whatever it touches must be guarded by its owner.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class DeviceWatcher {
  public:
    using Handler = std::function<void(int arrived, const std::string& linkName)>;

    // `pollSeconds` (program clock) is how often the pseudo bridges' paths are checked.
    explicit DeviceWatcher(Handler handler, double pollSeconds = 0.2);
    ~DeviceWatcher();  // stops and joins
    DeviceWatcher(const DeviceWatcher&) = delete;
    DeviceWatcher& operator=(const DeviceWatcher&) = delete;

    // Starts the worker. Returns false when it runs already or TERV_USB_BRIDGES is malformed
    // (nothing is watched then). Real bridges are watched when the USB stack offers hot-plug.
    bool Start();
    // Stops the worker and waits for it; the handler is not called afterwards.
    void Stop();
    bool Running() const { return thread_.joinable(); }

  private:
    void Run();

    Handler handler_;
    double pollSeconds_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool usbWatched_ = false;
    std::map<std::string, bool> pseudo_;              // path -> present at the last look
    std::deque<std::pair<int, std::string>> events_;  // hot-plug events not yet delivered
};
