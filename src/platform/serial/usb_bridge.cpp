/*
 * Turns numbered bridges and opaque handles into calls on a BridgePort, which drives either the
 * USB chip or a serial device standing in for one. Enumerate builds the numbered list; SI_Open
 * copies an entry, opens the matching port and enters the new device in the handle table. Calls on
 * a handle look it up with Find, lock that device's own mutex and pass the work to its port.
 * g_mutex covers the shared tables and is not held during port I/O, so a slow transfer on one
 * handle does not block the others.
 */
#include "platform/serial/usb_bridge.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/serial/tty.h"
#include "platform/serial/usb_bridge_list.h"
#include "platform/serial/usb_port.h"
#include "platform/util/clock.h"

struct SiDevice {
    std::mutex mutex;  // one call at a time on a handle
    // Null once SI_Close has run. A call may have found the device before that and then waited for
    // the mutex, so the port is tested again after locking.
    std::unique_ptr<BridgePort> port;
};

namespace {

// The flag decides how SI_Open opens the entry: by device path for a pseudo bridge, through
// CurrentUsbIo for a real one.
struct Entry {
    bool pseudo = false;
    UsbDeviceInfo info;
};

std::mutex g_mutex;  // guards the device list, the handle table and the configuration error
std::vector<Entry> g_devices;
// Set even by an enumeration that failed, so DeviceAt does not parse a malformed setting again;
// SI_GetNumDevices still enumerates anew each time.
bool g_enumerated = false;
std::string g_configError;
std::string g_openFailure;  // why the last SI_Open failed; empty after a successful one
bool g_openInUse = false;   // the last SI_Open found the bridge held by another program
bool g_openGone = false;    // the last SI_Open found the bridge no longer there
// Keyed by the handle itself, so an unknown pointer is only compared, not dereferenced. The
// shared_ptr lets a running call outlive the removal of its entry.
std::map<SiDevice*, std::shared_ptr<SiDevice>> g_handles;
std::atomic<std::uint32_t> g_readTimeoutMs{1000};
std::atomic<std::uint32_t> g_writeTimeoutMs{1000};

// Exactly four digits, in either case, so the value fits 16 bits; v stays untouched on failure.
// "10C4" runs through 1, 16, 268 and 4292, which is 0x10C4.
bool ParseHex16(const std::string& s, std::uint16_t& v) {
    if (s.size() != 4) return false;
    unsigned value = 0;
    for (char c : s) {
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        value = value * 16 + static_cast<unsigned>(d);
    }
    v = static_cast<std::uint16_t>(value);
    return true;
}

// Empty parts are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty part. The
// field count in ParsePseudoBridges relies on this.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Enumerates anew (caller holds g_mutex). Returns the status.
int Enumerate() {
    std::vector<Entry> devices;
    for (auto& info : CurrentUsbIo().List(kBridgeVid, kBridgePid))
        devices.push_back({false, std::move(info)});
    std::vector<UsbDeviceInfo> pseudo;
    std::string error;
    bool ok = PseudoBridgesFromEnvironment(pseudo, error);
    // Stored on success too, where it is empty and so clears the error of an earlier enumeration.
    g_configError = error;
    g_enumerated = true;
    if (!ok) {
        // One malformed entry hides the real bridges as well, so device numbers are not handed out
        // from a half-read configuration.
        g_devices.clear();
        return SI_INVALID_PARAMETER;
    }
    for (auto& info : pseudo) devices.push_back({true, std::move(info)});
    g_devices = std::move(devices);
    return SI_SUCCESS;
}

// Caller holds g_mutex. The entry is copied out so that the caller can go on using it after
// unlocking. The status of a first enumeration can be ignored: a failed one leaves the list empty,
// and no number is then found.
bool DeviceAt(std::uint32_t n, Entry& out) {
    if (!g_enumerated) Enumerate();
    if (n >= g_devices.size()) return false;
    out = g_devices[n];
    return true;
}

// The open device of a handle. None for a call from a callback that runs while this thread
// waits on a device (serial_tty::InsideLoopWait): it would come between the bytes of that wait.
std::shared_ptr<SiDevice> Find(SI_HANDLE h) {
    if (serial_tty::InsideLoopWait()) return nullptr;
    std::lock_guard lock(g_mutex);
    auto it = g_handles.find(h);
    return it == g_handles.end() ? nullptr : it->second;
}

// Cuts to 255 bytes plus the terminator: a text of 300 bytes ends with the zero at index 255.
void CopyString(char* buffer, const std::string& text) {
    size_t n = std::min<size_t>(text.size(), SI_MAX_DEVICE_STRLEN - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// Pads with zeros and writes capitals, so an entry given as "81c3" is reported as "81C3".
std::string Hex4(std::uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

// Notes why an open failed (caller holds g_mutex): the bridge by serial number and link name,
// and the reason, the way the RS-232 library words it.
void OpenFailed(const std::string& bridge, int err) {
    g_openInUse = err == EBUSY;
    // Other reasons, such as EACCES or EIO, set neither flag and show only in the text.
    g_openGone = err == ENODEV || err == ENOENT || err == ENXIO;
    g_openFailure = "USB bridge " + bridge + ": " +
                    (g_openInUse ? std::string("in use by another program") : std::strerror(err));
}

// For example "SIM0001 (/dev/pts/7)", or the link name alone when there is no serial number.
std::string BridgeName(const UsbDeviceInfo& info) {
    return info.serial.empty() ? info.linkName : info.serial + " (" + info.linkName + ")";
}

}  // namespace

// Stops at the first malformed entry. Entries parsed before it remain in `out`, which Enumerate
// ignores on failure.
bool ParsePseudoBridges(const std::string& text, std::vector<UsbDeviceInfo>& out, std::string& error) {
    out.clear();
    error.clear();
    int number = 0;
    for (const auto& entry : Split(text, ';')) {
        // Blank entries are not counted either: in "a;;b" an error in b is reported as entry 2.
        if (entry.find_first_not_of(" \t") == std::string::npos) continue;
        ++number;
        auto fields = Split(entry, '|');
        std::string where = "TERV_USB_BRIDGES entry " + std::to_string(number);
        if (fields.size() != 5) {
            error = where + ": expected path|serial|description|VID|PID";
            return false;
        }
        UsbDeviceInfo info;
        // Fields are not trimmed, so a blank between ';' and the path fails here.
        if (fields[0].empty() || fields[0][0] != '/') {
            error = where + ": the path must be absolute";
            return false;
        }
        if (!ParseHex16(fields[3], info.vid) || !ParseHex16(fields[4], info.pid)) {
            error = where + ": VID and PID must be four hexadecimal digits";
            return false;
        }
        info.linkName = fields[0];
        info.serial = fields[1];
        info.description = fields[2];
        out.push_back(std::move(info));
    }
    return true;
}

bool PseudoBridgesFromEnvironment(std::vector<UsbDeviceInfo>& out, std::string& error) {
    const char* text = std::getenv("TERV_USB_BRIDGES");
    // An unset variable means no pseudo bridges and is no error.
    if (!text) {
        out.clear();
        error.clear();
        return true;
    }
    return ParsePseudoBridges(text, out, error);
}

int SI_GetNumDevices(std::uint32_t* numDevices) {
    if (!numDevices) return SI_INVALID_PARAMETER;
    std::lock_guard lock(g_mutex);
    // The device numbers change: a failure of an open before this one no longer applies.
    g_openFailure.clear();
    g_openInUse = false;
    g_openGone = false;
    int r = Enumerate();
    *numDevices = static_cast<std::uint32_t>(g_devices.size());
    return r;
}

int SI_GetProductString(std::uint32_t deviceNum, char* buffer, std::uint32_t kind) {
    if (!buffer || kind > SI_RETURN_PID) return SI_INVALID_PARAMETER;
    std::lock_guard lock(g_mutex);
    Entry e;
    if (!DeviceAt(deviceNum, e)) return SI_DEVICE_NOT_FOUND;
    switch (kind) {
        case SI_RETURN_SERIAL_NUMBER:
            CopyString(buffer, e.info.serial);
            break;
        case SI_RETURN_DESCRIPTION:
            CopyString(buffer, e.info.description);
            break;
        case SI_RETURN_LINK_NAME:
            CopyString(buffer, e.info.linkName);
            break;
        case SI_RETURN_VID:
            CopyString(buffer, Hex4(e.info.vid));
            break;
        // Only SI_RETURN_PID gets here; larger kinds were refused above.
        default:
            CopyString(buffer, Hex4(e.info.pid));
            break;
    }
    return SI_SUCCESS;
}

int SI_Open(std::uint32_t deviceNum, SI_HANDLE* handle) {
    if (!handle) return SI_INVALID_PARAMETER;
    *handle = nullptr;
    Entry e;
    {
        // Held only for the lookup. The open below can take long and works on the copy.
        std::lock_guard lock(g_mutex);
        if (!DeviceAt(deviceNum, e)) {
            OpenFailed("number " + std::to_string(deviceNum), ENODEV);
            return SI_DEVICE_NOT_FOUND;
        }
    }
    int err = 0;
    std::unique_ptr<BridgePort> port;
    if (e.pseudo) {
        port = OpenPseudoBridge(e.info.linkName, err);
    } else if (auto link = CurrentUsbIo().Open(e.info.linkName, err)) {
        port = OpenChipBridge(std::move(link), err);
    }
    if (!port) {
        std::lock_guard lock(g_mutex);
        // A port that failed without giving a reason is reported as EIO, since an errno of 0 would
        // read as success.
        OpenFailed(BridgeName(e.info), err ? err : EIO);
        return SI_DEVICE_NOT_FOUND;
    }
    auto dev = std::make_shared<SiDevice>();
    dev->port = std::move(port);
    std::lock_guard lock(g_mutex);
    g_openFailure.clear();
    g_openInUse = false;
    g_openGone = false;
    g_handles[dev.get()] = dev;
    *handle = dev.get();
    return SI_SUCCESS;
}

int SI_Close(SI_HANDLE handle) {
    if (serial_tty::InsideLoopWait()) return SI_INVALID_HANDLE;  // see Find
    std::shared_ptr<SiDevice> dev;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_handles.find(handle);
        if (it == g_handles.end()) return SI_INVALID_HANDLE;
        // Leaving the table first means no new call can find the handle while the close waits for
        // a running one.
        dev = std::move(it->second);
        g_handles.erase(it);
    }
    std::lock_guard lock(dev->mutex);  // a call still running on the handle ends first
    // Calls still queued on the mutex now find a null port and return SI_INVALID_HANDLE. `dev` is
    // declared before the lock, so the mutex is released before the device can be destroyed.
    dev->port.reset();
    return SI_SUCCESS;
}

int SI_Read(SI_HANDLE handle, void* buffer, std::uint32_t toRead, std::uint32_t* got) {
    auto dev = Find(handle);
    if (!dev) return SI_INVALID_HANDLE;
    if (!buffer || !got) return SI_INVALID_PARAMETER;
    *got = 0;
    if (toRead == 0 || toRead > SI_MAX_READ_SIZE) return SI_INVALID_REQUEST_LENGTH;
    std::lock_guard lock(dev->mutex);
    if (!dev->port) return SI_INVALID_HANDLE;
    // Computed after locking, so time spent waiting for another call on the handle does not count.
    // A time-out of 1500 ms ends 1.5 s from here.
    double deadline = Timer() + g_readTimeoutMs.load() / 1000.0;
    const int r = dev->port->Read(static_cast<std::uint8_t*>(buffer), toRead, deadline, *got);
    // Tests the count, not the status: a read that timed out with 3 of 10 bytes is traffic too.
    if (*got > 0) NoteLineTraffic();
    return r;
}

int SI_Write(SI_HANDLE handle, const void* buffer, std::uint32_t toWrite, std::uint32_t* written) {
    auto dev = Find(handle);
    if (!dev) return SI_INVALID_HANDLE;
    if (!buffer || !written) return SI_INVALID_PARAMETER;
    *written = 0;
    if (toWrite == 0 || toWrite > SI_MAX_WRITE_SIZE) return SI_INVALID_REQUEST_LENGTH;
    std::lock_guard lock(dev->mutex);
    if (!dev->port) return SI_INVALID_HANDLE;
    double deadline = Timer() + g_writeTimeoutMs.load() / 1000.0;
    const int r = dev->port->Write(static_cast<const std::uint8_t*>(buffer), toWrite, deadline, *written);
    if (*written > 0) NoteLineTraffic();
    return r;
}

int SI_FlushBuffers(SI_HANDLE handle, std::uint8_t flushTransmit, std::uint8_t flushReceive) {
    auto dev = Find(handle);
    if (!dev) return SI_INVALID_HANDLE;
    std::lock_guard lock(dev->mutex);
    if (!dev->port) return SI_INVALID_HANDLE;
    // On the chip the two flags combine into one purge value, 0x0005 | 0x000A = 0x000F for both;
    // with neither set no request is sent.
    return dev->port->Flush(flushTransmit != 0, flushReceive != 0);
}

int SI_DropReceived(SI_HANDLE handle, std::uint32_t* dropped) {
    auto dev = Find(handle);
    if (!dev) return SI_INVALID_HANDLE;
    if (!dropped) return SI_INVALID_PARAMETER;
    std::lock_guard lock(dev->mutex);
    if (!dev->port) return SI_INVALID_HANDLE;
    *dropped = 0;
    return dev->port->DropReceived(*dropped);
}

int SI_SetTimeouts(std::uint32_t readTimeoutMs, std::uint32_t writeTimeoutMs) {
    // A transfer already running keeps the deadline it computed; the new values apply to later
    // ones.
    g_readTimeoutMs.store(readTimeoutMs);
    g_writeTimeoutMs.store(writeTimeoutMs);
    return SI_SUCCESS;
}

int SI_CheckRXQueue(SI_HANDLE handle, std::uint32_t* numBytes, std::uint32_t* queueStatus) {
    auto dev = Find(handle);
    if (!dev) return SI_INVALID_HANDLE;
    if (!numBytes || !queueStatus) return SI_INVALID_PARAMETER;
    std::lock_guard lock(dev->mutex);
    if (!dev->port) return SI_INVALID_HANDLE;
    // The port fills both outputs; the chip bridge leaves them unchanged when it fails.
    return dev->port->RxQueue(*numBytes, *queueStatus);
}

int SI_WaitRXQueue(SI_HANDLE handle, std::uint32_t timeoutMs, std::uint32_t* numBytes) {
    auto dev = Find(handle);
    if (!dev) return SI_INVALID_HANDLE;
    if (!numBytes) return SI_INVALID_PARAMETER;
    *numBytes = 0;
    std::lock_guard lock(dev->mutex);
    if (!dev->port) return SI_INVALID_HANDLE;
    // Uses its own time-out, not the shared read one. The device mutex is held throughout, so
    // other calls on this handle wait until it ends.
    return dev->port->WaitRx(Timer() + timeoutMs / 1000.0, *numBytes);
}

int SI_SetBaudRate(SI_HANDLE handle, std::uint32_t baud) {
    auto dev = Find(handle);
    if (!dev) return SI_INVALID_HANDLE;
    std::lock_guard lock(dev->mutex);
    if (!dev->port) return SI_INVALID_HANDLE;
    // The port judges the rate; the chip bridge accepts 300 to 921600.
    return dev->port->SetBaud(baud);
}

int SI_SetLineControl(SI_HANDLE handle, std::uint16_t lineControl) {
    auto dev = Find(handle);
    if (!dev) return SI_INVALID_HANDLE;
    int stop = lineControl & 0x0F;
    int parity = (lineControl >> 4) & 0x0F;
    int data = lineControl >> 8;
    // 0x0722 splits into stop 2, parity 2 and data 7, that is 7E2. A stop code of 1 is refused.
    if ((stop != 0 && stop != 2) || parity > 4 || data < 5 || data > 8) return SI_INVALID_PARAMETER;
    std::lock_guard lock(dev->mutex);
    if (!dev->port) return SI_INVALID_HANDLE;
    // Passes the raw word, which the chip takes as it is, along with the decoded values; stop code
    // 0 becomes one stop bit.
    return dev->port->SetLine(lineControl, data, parity, stop == 2 ? 2 : 1);
}

int SI_GetDLLVersion(std::uint32_t* high, std::uint32_t* low) {
    if (!high || !low) return SI_INVALID_PARAMETER;
    *high = 0x00010000;  // 1.0
    *low = 0x00000000;   // .0.0
    return SI_SUCCESS;
}

int SI_GetDriverVersion(std::uint32_t* high, std::uint32_t* low) {
    if (!high || !low) return SI_INVALID_PARAMETER;
    CurrentUsbIo().Version(*high, *low);
    return SI_SUCCESS;
}

std::string UsbBridgeConfigError() {
    std::lock_guard lock(g_mutex);
    return g_configError;
}

std::string UsbBridgeOpenFailureText() {
    std::lock_guard lock(g_mutex);
    // Returns a copy, so the caller's text survives the next open.
    return g_openFailure;
}

bool UsbBridgePortInUse() {
    std::lock_guard lock(g_mutex);
    return g_openInUse;
}

std::string UsbBridgeIdentity(std::uint32_t deviceNum) {
    Entry e;
    {
        std::lock_guard lock(g_mutex);
        // Answers from the last enumeration and enumerates only if there has been none.
        if (!DeviceAt(deviceNum, e)) return {};
    }
    if (e.pseudo) return serial_tty::Identity(e.info.linkName);
    // The link name names the place on the bus, so the serial number is what tells two bridges
    // plugged into the same port apart.
    return e.info.linkName + " " + e.info.serial;
}

bool UsbBridgeGone() {
    std::lock_guard lock(g_mutex);
    return g_openGone;
}
