// The libusb side of the bridge library: every libusb call of the program is in this file.
#include <libusb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/serial/usb_io.h"

namespace {

std::string LinkNameOf(libusb_device* dev) {
    std::uint8_t ports[8];
    int n = libusb_get_port_numbers(dev, ports, sizeof ports);
    std::string name = "usb:" + std::to_string(libusb_get_bus_number(dev)) + "-";
    if (n <= 0) return name + "0." + std::to_string(libusb_get_device_address(dev));
    for (int i = 0; i < n; ++i) {
        if (i) name += '.';
        name += std::to_string(ports[i]);
    }
    return name;
}

// The errno value that says why libusb could not open or claim a device.
int OpenErrno(int libusbError) {
    switch (libusbError) {
        case LIBUSB_ERROR_BUSY:
            return EBUSY;
        case LIBUSB_ERROR_ACCESS:
            return EACCES;
        case LIBUSB_ERROR_NO_DEVICE:
        case LIBUSB_ERROR_NOT_FOUND:
            return ENODEV;
        default:
            return EIO;
    }
}

std::string StringDescriptor(libusb_device_handle* h, std::uint8_t index) {
    if (!h || index == 0) return {};
    unsigned char text[256];
    int n = libusb_get_string_descriptor_ascii(h, index, text, sizeof text);
    if (n <= 0) return {};
    return std::string(reinterpret_cast<char*>(text), static_cast<size_t>(n));
}

// An opened bridge. Bulk reads run as one asynchronous transfer that stays submitted between
// calls: a caller waits on its completion (event-driven, no polling), and a wait that ends
// before data came leaves the transfer in place, so no byte can be lost by cancelling it.
class LibusbLink : public UsbLink {
  public:
    LibusbLink(libusb_context* ctx, libusb_device_handle* h)
        : ctx_(ctx), h_(h), in_(libusb_alloc_transfer(0)) {}
    ~LibusbLink() override {
        if (in_ && submitted_) {
            libusb_cancel_transfer(in_);
            while (!done_) {
                timeval tv{0, 100000};
                if (libusb_handle_events_timeout_completed(ctx_, &tv, &done_) != 0) break;
            }
        }
        if (in_ && (!submitted_ || done_)) libusb_free_transfer(in_);
        libusb_release_interface(h_, 0);
        libusb_close(h_);
    }
    int Control(std::uint8_t requestType, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                std::uint8_t* data, std::uint16_t length, unsigned timeoutMs) override {
        return libusb_control_transfer(h_, requestType, request, value, index, data, length, timeoutMs);
    }
    int BulkIn(std::uint8_t* data, int length, int* transferred, unsigned timeoutMs) override {
        *transferred = 0;
        if (!in_) return LIBUSB_ERROR_NO_MEM;
        if (!submitted_) {
            done_ = 0;
            libusb_fill_bulk_transfer(in_, h_, bridge_request::kBulkIn, buffer_, sizeof buffer_,
                                      &LibusbLink::OnDone, this, 0);
            int r = libusb_submit_transfer(in_);
            if (r != 0) return r;
            submitted_ = true;
        }
        // Wait for the completion up to the time-out (0: look once without waiting).
        const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            auto rest = std::chrono::duration_cast<std::chrono::microseconds>(
                ende - std::chrono::steady_clock::now());
            if (rest.count() < 0) rest = std::chrono::microseconds(0);
            timeval tv{static_cast<time_t>(rest.count() / 1000000),
                       static_cast<suseconds_t>(rest.count() % 1000000)};
            int r = libusb_handle_events_timeout_completed(ctx_, &tv, &done_);
            if (done_ || r != 0 || rest.count() == 0) break;
        }
        if (!done_) return LIBUSB_ERROR_TIMEOUT;
        submitted_ = false;
        const int n = std::min(in_->actual_length, length);
        std::copy(buffer_, buffer_ + n, data);
        *transferred = n;
        switch (in_->status) {
            case LIBUSB_TRANSFER_COMPLETED:
                return 0;
            case LIBUSB_TRANSFER_TIMED_OUT:
            case LIBUSB_TRANSFER_CANCELLED:
                return LIBUSB_ERROR_TIMEOUT;
            case LIBUSB_TRANSFER_NO_DEVICE:
                return LIBUSB_ERROR_NO_DEVICE;
            case LIBUSB_TRANSFER_STALL:
                return LIBUSB_ERROR_PIPE;
            default:
                return LIBUSB_ERROR_IO;
        }
    }
    int BulkOut(const std::uint8_t* data, int length, int* transferred, unsigned timeoutMs) override {
        return libusb_bulk_transfer(h_, bridge_request::kBulkOut, const_cast<std::uint8_t*>(data), length,
                                    transferred, timeoutMs);
    }

  private:
    static void LIBUSB_CALL OnDone(libusb_transfer* t) { static_cast<LibusbLink*>(t->user_data)->done_ = 1; }

    libusb_context* ctx_;
    libusb_device_handle* h_;
    libusb_transfer* in_;
    std::uint8_t buffer_[64];
    bool submitted_ = false;
    int done_ = 0;  // set by the completion, which may run on any thread handling events
};

class LibusbIo : public UsbIo {
  public:
    LibusbIo() {
        if (libusb_init(&ctx_) != 0) ctx_ = nullptr;
    }
    ~LibusbIo() override {
        StopHotplug();
        if (ctx_) libusb_exit(ctx_);
    }

    std::vector<UsbDeviceInfo> List(std::uint16_t vid, std::uint16_t pid) override {
        std::vector<UsbDeviceInfo> out;
        if (!ctx_) return out;
        libusb_device** list = nullptr;
        ssize_t n = libusb_get_device_list(ctx_, &list);
        for (ssize_t i = 0; i < n; ++i) {
            libusb_device_descriptor d{};
            if (libusb_get_device_descriptor(list[i], &d) != 0) continue;
            if (d.idVendor != vid || d.idProduct != pid) continue;
            UsbDeviceInfo info;
            info.linkName = LinkNameOf(list[i]);
            info.vid = d.idVendor;
            info.pid = d.idProduct;
            libusb_device_handle* h = nullptr;
            if (libusb_open(list[i], &h) == 0) {
                info.serial = StringDescriptor(h, d.iSerialNumber);
                info.description = StringDescriptor(h, d.iProduct);
                libusb_close(h);
            }
            out.push_back(std::move(info));
        }
        if (list) libusb_free_device_list(list, 1);
        return out;
    }

    std::unique_ptr<UsbLink> Open(const std::string& linkName, int& err) override {
        err = EIO;
        if (!ctx_) return nullptr;
        libusb_device** list = nullptr;
        ssize_t n = libusb_get_device_list(ctx_, &list);
        libusb_device_handle* h = nullptr;
        int r = LIBUSB_ERROR_NO_DEVICE;  // no device of that name
        for (ssize_t i = 0; i < n && !h; ++i) {
            if (LinkNameOf(list[i]) != linkName) continue;
            r = libusb_open(list[i], &h);
            if (r != 0) h = nullptr;
        }
        if (list) libusb_free_device_list(list, 1);
        if (!h) {
            err = OpenErrno(r);
            return nullptr;
        }
        libusb_set_auto_detach_kernel_driver(h, 1);
        // Another program that has claimed the interface (a second instance of this one) makes the
        // claim fail with LIBUSB_ERROR_BUSY.
        r = libusb_claim_interface(h, 0);
        if (r != 0) {
            libusb_close(h);
            err = OpenErrno(r);
            return nullptr;
        }
        err = 0;
        return std::make_unique<LibusbLink>(ctx_, h);
    }

    bool WatchHotplug(std::uint16_t vid, std::uint16_t pid, HotplugHandler handler) override {
        if (!ctx_ || !libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) return false;
        StopHotplug();
        {
            std::lock_guard lock(mutex_);
            handler_ = std::move(handler);
        }
        int r = libusb_hotplug_register_callback(
            ctx_,
            static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                              LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
            LIBUSB_HOTPLUG_NO_FLAGS, vid, pid, LIBUSB_HOTPLUG_MATCH_ANY, &LibusbIo::OnHotplug, this,
            &hotplug_);
        registered_ = r == LIBUSB_SUCCESS;
        return registered_;
    }

    void StopHotplug() override {
        if (registered_ && ctx_) libusb_hotplug_deregister_callback(ctx_, hotplug_);
        registered_ = false;
    }

    void HandleEvents(int timeoutMs) override {
        if (!ctx_) return;
        // What is pending, without waiting inside libusb: a thread that waits there holds libusb's
        // event handling, and each transfer of the link that completes meanwhile (a packet of the
        // card's answer, a write, a control request) is reaped by that thread and handed over to
        // the link's own, which libusb lets wait for it: a second wake-up per packet, which on a
        // busy machine waits for a core. The link's waits handle the events of its transfers (and
        // queue a hot-plug event that comes meanwhile); the rest of the time is slept here.
        timeval now{0, 0};
        libusb_handle_events_timeout_completed(ctx_, &now, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, timeoutMs)));
    }

    void Version(std::uint32_t& high, std::uint32_t& low) override {
        const libusb_version* v = libusb_get_version();
        high = (static_cast<std::uint32_t>(v->major) << 16) | v->minor;
        low = (static_cast<std::uint32_t>(v->micro) << 16) | (v->nano & 0xFFFF);
    }

  private:
    static int LIBUSB_CALL OnHotplug(libusb_context*, libusb_device* dev, libusb_hotplug_event event,
                                     void* self) {
        auto* me = static_cast<LibusbIo*>(self);
        HotplugHandler h;
        {
            std::lock_guard lock(me->mutex_);
            h = me->handler_;
        }
        if (h) h(event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, LinkNameOf(dev));
        return 0;
    }

    libusb_context* ctx_ = nullptr;
    std::mutex mutex_;
    HotplugHandler handler_;
    libusb_hotplug_callback_handle hotplug_{};
    bool registered_ = false;
};

std::mutex g_ioMutex;
std::unique_ptr<UsbIo> g_io;

}  // namespace

std::unique_ptr<UsbIo> MakeLibusbIo() {
    return std::make_unique<LibusbIo>();
}

UsbIo& CurrentUsbIo() {
    std::lock_guard lock(g_ioMutex);
    if (!g_io) g_io = MakeLibusbIo();
    return *g_io;
}

void SetUsbIo(std::unique_ptr<UsbIo> io) {
    std::lock_guard lock(g_ioMutex);
    g_io = std::move(io);
}
