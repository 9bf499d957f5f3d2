// The RS-232 port library: numbered COM ports on POSIX terminals, with one library-wide error
// value. COM port n opens /dev/ttyS(n-1), or the device that TERV_COM<n> names.
//
// Every call sets the error value (_GetRs232Err): 0 on success, else the negative error number
// that it also returns. Reads and writes wait event-driven (poll) up to the port time-out, which
// runs on the program clock; on the GUI thread the event loop runs meanwhile, and a call from a
// callback that it runs then is refused with -4.
#pragma once

#include <string>

// Error numbers of the library (a subset of the full table; the texts live with the link).
enum Rs232Error : int {
    kRs232UnknownSystemError = -1,
    kRs232InvalidPort = -2,
    kRs232PortNotOpen = -3,
    kRs232IoError = -4,
    kRs232NoSerialPort = -6,
    kRs232CannotOpen = -7,
    kRs232InvalidParameter = -13,
    kRs232InvalidBaudRate = -14,
    kRs232InvalidParity = -24,
    kRs232InvalidDataBits = -34,
    kRs232InvalidStopBits = -44,
    kRs232InvalidCount = -94,
    kRs232Timeout = -99,
    kRs232InvalidInQueue = -114,
    kRs232InvalidOutQueue = -124,
    kRs232NullBuffer = -152,
};

// Highest COM port number.
constexpr int kRs232MaxPort = 256;

// Port time-out in force right after a port has been opened, in seconds.
constexpr double kRs232DefaultTimeout = 5.0;

// Opens COM port `port` (1..kRs232MaxPort); an open port is closed first. `deviceName` empty or
// "COM<k>" takes the device from the port number; a name beginning with "/" is used as the path.
// Parity 0 none, 1 odd, 2 even, 3 mark, 4 space; queue sizes must not be negative.
// Returns 0, or -2 bad port, -6 no such device, -7 cannot open (busy, no permission, no tty),
// -13 malformed TERV_COM<n>, -14/-24/-34/-44 bad line setting, -114/-124 bad queue size.
int OpenComConfig(int port, const char* deviceName, long baudRate, int parity, int dataBits, int stopBits,
                  int inputQueueSize, int outputQueueSize);

// Closes the port. Returns 0, or -2 bad port, -3 not open.
int CloseCom(int port);

// Discards the bytes received (FlushInQ) or not yet sent (FlushOutQ). Returns 0, -2, -3, -4.
int FlushInQ(int port);
int FlushOutQ(int port);

// Number of bytes in the input (output) queue, or -2, -3, -4.
int GetInQLen(int port);
int GetOutQLen(int port);

// Waits until the input queue holds a byte or `seconds` of program time have passed (0 looks
// once). Returns the queue length (above 0), 0 when nothing came, or -2, -3, -4 (hang-up).
int ComWaitInQ(int port, double seconds);

// Reads one byte: returns 0..255, or -99 when none came within the port time-out, -2, -3, -4
// (the device vanished or failed).
int ComRdByte(int port);

// Writes one byte: returns 1, or -99 when it could not be queued within the time-out, -2, -3, -4.
int ComWrtByte(int port, int byte);

// Reads up to `count` bytes into `buffer`, stopping after the terminator, which is neither
// stored nor counted. Returns the number of bytes stored; when the time-out ends the read the
// bytes gathered so far are returned and the error value is -99. Errors: -2, -3, -4, -94, -152.
int ComRdTerm(int port, char* buffer, int count, int terminationByte);

// Writes `count` bytes. Returns the number written (fewer with error -99 when the time-out ran
// out). Errors: -2, -3, -4, -94, -152.
int ComWrt(int port, const char* buffer, int count);

// Sets the port time-out in seconds (0 or more). Returns 0, or -2, -3, -13.
int SetComTime(int port, double timeoutSeconds);

// The library's error value: the result of its last call (0 or a negative error number).
int _GetRs232Err();

// The device path of COM port `port` (TERV_COM<n> or /dev/ttyS(n-1)). Returns 0 and the path,
// or -2 for a bad port number, -13 for a malformed TERV_COM<n> (empty or not an absolute path).
int ComDevicePath(int port, std::string& path);

// Which device the path of COM port `port` leads to now (serial_tty::Identity), asked without opening
// it: another one than before means that the path now leads to another device. Empty when there is
// none.
std::string ComDeviceIdentity(int port);

// A one-line reason for the last failed open (which device, which system error); empty after
// a successful open.
std::string Rs232OpenFailureText();

// True when the last open failed because another program (or another port number of this one)
// holds the device; false after a successful open.
bool Rs232PortInUse();
