// Inside the bridge library: one opened bridge, whatever carries it (the bridge chip over
// libusb, or a pseudo bridge on a tty). Results are the library's status codes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/serial/usb_io.h"

class BridgePort {
  public:
    virtual ~BridgePort() = default;
    // Reads up to n bytes until the program-clock deadline; `got` receives the count.
    virtual int Read(std::uint8_t* data, std::uint32_t n, double deadline, std::uint32_t& got) = 0;
    virtual int Write(const std::uint8_t* data, std::uint32_t n, double deadline, std::uint32_t& written) = 0;
    virtual int Flush(bool transmit, bool receive) = 0;
    // Drops what has reached the host's side and waits there to be read, without asking the
    // device anything; `dropped` gets how many bytes went.
    virtual int DropReceived(std::uint32_t& dropped) = 0;
    virtual int RxQueue(std::uint32_t& count, std::uint32_t& status) = 0;
    // Waits until received bytes are there or the program-clock deadline passes; `count` gets
    // the bytes waiting (0 at the deadline).
    virtual int WaitRx(double deadline, std::uint32_t& count) = 0;
    virtual int SetBaud(std::uint32_t baud) = 0;
    // The line word as SI_SetLineControl takes it, already checked, and its decoded fields.
    virtual int SetLine(std::uint16_t word, int dataBits, int parity, int stopBits) = 0;
};

// A pseudo bridge on the tty at `path`; null when it cannot be opened, `err` then holds errno
// (EBUSY when another program holds the line).
std::unique_ptr<BridgePort> OpenPseudoBridge(const std::string& path, int& err);

// The bridge chip behind `link`: enables its interface; null when the chip refuses (`err` EIO).
std::unique_ptr<BridgePort> OpenChipBridge(std::unique_ptr<UsbLink> link, int& err);
