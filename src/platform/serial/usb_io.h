// The one seam between the bridge library and libusb: listing the bridges, opening one, control
// and bulk transfers, hot-plug events. The library's default is the libusb implementation; a
// test installs its own with SetUsbIo and sees every request the bridge logic makes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct UsbDeviceInfo {
    std::string linkName;  // "usb:<bus>-<port path>", stable while the device stays plugged in
    std::uint16_t vid = 0;
    std::uint16_t pid = 0;
    std::string serial;
    std::string description;
};

// An opened device with its interface claimed. Results follow libusb: 0 or a byte count on
// success, a negative libusb error code on failure.
class UsbLink {
  public:
    virtual ~UsbLink() = default;
    virtual int Control(std::uint8_t requestType, std::uint8_t request, std::uint16_t value,
                        std::uint16_t index, std::uint8_t* data, std::uint16_t length,
                        unsigned timeoutMs) = 0;
    // Waits up to timeoutMs (0: does not wait) for data from the bulk-in endpoint. A read that
    // times out may stay pending and bring its data with a later call; none is lost. Returns 0
    // with the bytes, LIBUSB_ERROR_TIMEOUT without any, or another libusb error.
    virtual int BulkIn(std::uint8_t* data, int length, int* transferred, unsigned timeoutMs) = 0;
    virtual int BulkOut(const std::uint8_t* data, int length, int* transferred, unsigned timeoutMs) = 0;
};

class UsbIo {
  public:
    using HotplugHandler = std::function<void(bool arrived, const std::string& linkName)>;
    virtual ~UsbIo() = default;
    // The attached devices with this VID and PID.
    virtual std::vector<UsbDeviceInfo> List(std::uint16_t vid, std::uint16_t pid) = 0;
    // Opens the device of that link name and claims its interface. Null when it is gone or cannot
    // be claimed; `err` then holds the reason as an errno value: ENODEV gone, EBUSY claimed by
    // another program, EACCES no permission, EIO anything else.
    virtual std::unique_ptr<UsbLink> Open(const std::string& linkName, int& err) = 0;
    // Registers for arrival and removal of devices with this VID and PID; false when unsupported.
    virtual bool WatchHotplug(std::uint16_t vid, std::uint16_t pid, HotplugHandler handler) = 0;
    // Withdraws the hot-plug registration.
    virtual void StopHotplug() = 0;
    // Delivers pending hot-plug events, then waits `timeoutMs` real milliseconds without holding
    // the USB stack's event handling (a transfer's own wait handles its events meanwhile).
    virtual void HandleEvents(int timeoutMs) = 0;
    // Version of the USB stack as four numbers packed in two words (high: a.b, low: c.d).
    virtual void Version(std::uint32_t& high, std::uint32_t& low) = 0;
};

// The implementation in use (created on first use: libusb). SetUsbIo replaces it; null restores
// the libusb one. Not to be swapped while handles are open.
UsbIo& CurrentUsbIo();
void SetUsbIo(std::unique_ptr<UsbIo> io);

// The libusb implementation.
std::unique_ptr<UsbIo> MakeLibusbIo();

// The bridge chip's vendor requests (host to device, vendor type, interface recipient).
namespace bridge_request {
constexpr std::uint8_t kRequestTypeOut = 0x41;
constexpr std::uint8_t kIfcEnable = 0x00;
constexpr std::uint8_t kSetLineCtl = 0x03;
constexpr std::uint8_t kPurge = 0x12;
constexpr std::uint8_t kSetBaudRate = 0x1E;
constexpr std::uint16_t kPurgeTransmit = 0x0005;
constexpr std::uint16_t kPurgeReceive = 0x000A;
constexpr std::uint8_t kBulkOut = 0x01;
constexpr std::uint8_t kBulkIn = 0x81;
}  // namespace bridge_request
