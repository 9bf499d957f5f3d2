// The USB-bridge library: the cards' USB-to-UART bridges (VID 10C4, PID 81C3) driven directly
// through libusb, plus pseudo bridges that are serial devices listed in TERV_USB_BRIDGES.
//
// Device numbers count the real bridges first, then the pseudo bridges, in the order of the
// last SI_GetNumDevices (which enumerates anew). Every call returns one of the status codes
// below. Read and write time-outs (SI_SetTimeouts) run on the program clock.
//
// TERV_USB_BRIDGES holds entries separated by ';', each "path|serial|description|VID|PID" with
// an absolute device path and VID and PID as four hexadecimal digits, for example
//   TERV_USB_BRIDGES='/dev/pts/7|SIM0001|VL6 simulated|10C4|81C3'
#pragma once

#include <cstdint>
#include <string>

// Status codes. 2, 3, 13 and 14 are the ones the link's error texts know.
enum SiStatus : int {
    SI_SUCCESS = 0,
    SI_INVALID_HANDLE = 1,
    SI_READ_ERROR = 2,
    SI_WRITE_ERROR = 3,
    SI_INVALID_PARAMETER = 6,
    SI_INVALID_REQUEST_LENGTH = 7,
    SI_SYSTEM_ERROR_CODE = 8,
    SI_INVALID_BAUDRATE = 9,
    SI_READ_TIMED_OUT = 13,
    SI_WRITE_TIMED_OUT = 14,
    SI_DEVICE_IO_FAILED = 15,
    SI_DEVICE_NOT_FOUND = 0xFF,
};

// Product-string kinds of SI_GetProductString.
enum SiProductString : std::uint32_t {
    SI_RETURN_SERIAL_NUMBER = 0,
    SI_RETURN_DESCRIPTION = 1,
    SI_RETURN_LINK_NAME = 2,
    SI_RETURN_VID = 3,
    SI_RETURN_PID = 4,
};

// Receive-queue states of SI_CheckRXQueue.
enum SiQueueStatus : std::uint32_t { SI_RX_EMPTY = 0, SI_RX_OVERRUN = 1, SI_RX_READY = 2 };

// Size of the buffer that SI_GetProductString fills (terminator included); longer texts are cut.
constexpr std::uint32_t SI_MAX_DEVICE_STRLEN = 256;

// Largest block one SI_Read or SI_Write moves.
constexpr std::uint32_t SI_MAX_READ_SIZE = 65536;
constexpr std::uint32_t SI_MAX_WRITE_SIZE = 4096;

// The bridges the cards use.
constexpr std::uint16_t kBridgeVid = 0x10C4;
constexpr std::uint16_t kBridgePid = 0x81C3;

struct SiDevice;
using SI_HANDLE = SiDevice*;

// Enumerates the bridges. Returns 0, or SI_INVALID_PARAMETER when TERV_USB_BRIDGES is malformed
// (count 0; UsbBridgeConfigError tells why), SI_INVALID_PARAMETER for a null pointer.
int SI_GetNumDevices(std::uint32_t* numDevices);

// Copies a product string of device `deviceNum` (kinds above; VID and PID as four hex digits)
// into `buffer` of SI_MAX_DEVICE_STRLEN bytes. Returns 0, SI_DEVICE_NOT_FOUND, SI_INVALID_PARAMETER.
int SI_GetProductString(std::uint32_t deviceNum, char* buffer, std::uint32_t kind);

// Opens device `deviceNum`. Returns 0 and the handle, or SI_DEVICE_NOT_FOUND (no such number, or
// the device is gone, busy or not permitted; UsbBridgeOpenFailureText tells which),
// SI_INVALID_PARAMETER.
int SI_Open(std::uint32_t deviceNum, SI_HANDLE* handle);

// Closes a handle. Returns 0 or SI_INVALID_HANDLE (null, unknown or already closed).
int SI_Close(SI_HANDLE handle);

// Reads up to `toRead` bytes, waiting up to the read time-out for all of them. Returns 0 when all
// came, SI_READ_TIMED_OUT when fewer came (`*got` says how many), SI_READ_ERROR when the device
// failed or vanished, SI_INVALID_HANDLE, SI_INVALID_REQUEST_LENGTH (0 or more than SI_MAX_READ_SIZE).
int SI_Read(SI_HANDLE handle, void* buffer, std::uint32_t toRead, std::uint32_t* got);

// Writes `toWrite` bytes within the write time-out. Returns 0, SI_WRITE_TIMED_OUT (`*written`
// says how many left), SI_WRITE_ERROR, SI_INVALID_HANDLE, SI_INVALID_REQUEST_LENGTH.
int SI_Write(SI_HANDLE handle, const void* buffer, std::uint32_t toWrite, std::uint32_t* written);

// Discards the transmit and/or receive buffers. Returns 0, SI_INVALID_HANDLE, SI_DEVICE_IO_FAILED.
int SI_FlushBuffers(SI_HANDLE handle, std::uint8_t flushTransmit, std::uint8_t flushReceive);

// Beyond the vendor library: drops the received bytes that have reached the host and wait to be
// read, without a request to the bridge (bytes the bridge still holds stay there); `*dropped` gets
// their count. Returns 0, SI_INVALID_HANDLE, SI_INVALID_PARAMETER, SI_DEVICE_IO_FAILED.
int SI_DropReceived(SI_HANDLE handle, std::uint32_t* dropped);

// Sets the read and write time-outs of all handles in milliseconds (program clock; 1000 each
// until set; 0 takes what is there without waiting, there is no endless wait). Returns 0.
int SI_SetTimeouts(std::uint32_t readTimeoutMs, std::uint32_t writeTimeoutMs);

// Bytes waiting and the queue state. Returns 0, SI_INVALID_HANDLE, SI_DEVICE_IO_FAILED.
int SI_CheckRXQueue(SI_HANDLE handle, std::uint32_t* numBytes, std::uint32_t* queueStatus);

// Beyond the vendor library: waits up to `timeoutMs` (program clock) until received bytes are
// there, woken by their arrival. Returns 0 with the bytes waiting (0 when none came),
// SI_INVALID_HANDLE, SI_INVALID_PARAMETER, SI_DEVICE_IO_FAILED.
int SI_WaitRXQueue(SI_HANDLE handle, std::uint32_t timeoutMs, std::uint32_t* numBytes);

// Sets the baud rate. Returns 0, SI_INVALID_BAUDRATE, SI_INVALID_HANDLE, SI_DEVICE_IO_FAILED.
int SI_SetBaudRate(SI_HANDLE handle, std::uint32_t baud);

// Sets the line: bits 0-3 stop bits (0 one, 2 two), bits 4-7 parity (0 none, 1 odd, 2 even,
// 3 mark, 4 space), bits 8-15 data bits (5-8); 0800h is 8N1. Returns 0, SI_INVALID_PARAMETER,
// SI_INVALID_HANDLE, SI_DEVICE_IO_FAILED.
int SI_SetLineControl(SI_HANDLE handle, std::uint16_t lineControl);

// Versions as two words each (high word major.minor, low word release.build). Return 0.
int SI_GetDLLVersion(std::uint32_t* high, std::uint32_t* low);
int SI_GetDriverVersion(std::uint32_t* high, std::uint32_t* low);

// Why TERV_USB_BRIDGES was refused by the last enumeration; empty when it was fine.
std::string UsbBridgeConfigError();

// Beyond the vendor library, as the RS-232 library tells of its ports: a one-line reason for the
// last failed SI_Open (which bridge, which system reason, "in use by another program" when
// another program holds it), and whether that reason was another program holding the bridge.
// Both are cleared by a successful open and by an enumeration (SI_GetNumDevices).
std::string UsbBridgeOpenFailureText();
bool UsbBridgePortInUse();
// Which bridge device number `deviceNum` leads to now, asked without opening it: for a pseudo
// bridge its terminal (serial_tty::Identity), for a USB bridge its place on the bus and its serial
// number. Another one than before means that the number now leads to another device. Empty when
// there is none.
std::string UsbBridgeIdentity(std::uint32_t deviceNum);
// Whether the last failed SI_Open found the bridge no longer there (unplugged, its device node
// gone), not merely busy or refused. Cleared as the two above.
bool UsbBridgeGone();
