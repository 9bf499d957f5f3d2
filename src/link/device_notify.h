// Arrival and removal of devices of one device-interface class, reported on a worker thread.
// One worker serves every registration of the process; it starts with the first registration and
// runs until the program ends or DEVNOTIFY_ZURUECKSETZEN stops it. The handler is called on that worker with
// (arrived 1 or 0, the device's link name), concurrently with the main thread: what it touches, its owner
// must guard.
//
// On this platform the hot-plug watcher reports the cards' USB bridges (and the pseudo bridges of
// TERV_USB_BRIDGES), so the bridge driver's class is the one class that can be registered.
#pragma once

#include <cstdint>

struct DEVNOTIFY_KLASSE {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
};

// The device-interface class of the USB bridge driver.
constexpr DEVNOTIFY_KLASSE kBridgeInterfaceClass = {
    0x3C5E1462, 0x5695, 0x4E18, {0x87, 0x6B, 0xF3, 0xF3, 0xD0, 0x8A, 0xAF, 0x18}};

using DEVNOTIFY_HANDLER = void (*)(int arrived, const char* name);

// A registration; its handle for DEVNOTIFY_ABMELDEN.
struct DEVNOTIFY_EINTRAG;

// Registers `handler` for the devices of class `klasse`, starting the worker if needed. Returns
// the registration, or null when the worker cannot start (a malformed TERV_USB_BRIDGES), the
// class is not one the platform reports, or the handler is null.
DEVNOTIFY_EINTRAG* DEVNOTIFY_REGISTRIEREN(const DEVNOTIFY_KLASSE& klasse, DEVNOTIFY_HANDLER handler);

// Withdraws a registration: once it returns the handler is not called again and the record is
// freed. Returns 1 when it was registered, 0 for null or an unknown record.
int DEVNOTIFY_ABMELDEN(DEVNOTIFY_EINTRAG* eintrag);

// Stops the worker and withdraws every registration, as at program start (their records are freed;
// no handler is called once it returns). The next registration starts a new worker, which reads
// TERV_USB_BRIDGES afresh. Lets one process run several independent starts, as a test program does.
void DEVNOTIFY_ZURUECKSETZEN();
