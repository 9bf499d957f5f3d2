// Small helpers over a POSIX terminal device, shared by the RS-232 ports and the pseudo bridges:
// open raw, set the line, wait for readiness against a deadline of the program clock.
#pragma once

#include <array>
#include <string>

namespace serial_tty {

// Outcome of a wait for readiness.
enum class Wait { Ready, Timeout, Hangup, Error };

// Opens a terminal device for reading and writing (non-blocking, no controlling tty), for this
// descriptor alone: an exclusive lock (flock) and the terminal's exclusive mode (TIOCEXCL).
// Returns the descriptor, or -1 with `err` holding errno (ENOTTY when the path is no terminal,
// EBUSY when another descriptor holds the line).
int Open(const std::string& path, int& err);
// Closes a descriptor from Open, ending the terminal's exclusive mode.
void Close(int fd);
// Which device a path leads to now, as the kernel tells it: the device number of the node the path
// leads to, and which node that is. The first look at a path keeps a reference to its node (a
// descriptor that does not open the device); later looks give the same identity while the path still
// leads to that node and the node is still in its file system. chmod, chown, ACLs, a touch or a udev
// change event keep the node and so the identity. A device that goes takes its node with it, and a new
// one gets a node of its own, also under the same device number (a pseudo-terminal's number taken
// again, an adapter unplugged and another plugged in): another identity. Asked without opening the
// device. Empty when the path leads nowhere.
std::string Identity(const std::string& path);

// Puts the line in raw mode with the given settings. Parity: 0 none, 1 odd, 2 even, 3 mark,
// 4 space. Returns false when the baud rate is not one termios offers or the call fails.
bool Configure(int fd, long baud, int parity, int dataBits, int stopBits);

// True when termios offers this baud rate.
bool IsSupportedBaud(long baud);

// Waits until the descriptor is readable (or writable) or the program-clock deadline passes.
// On the GUI thread the wait runs the event loop (see SetReadyWaitHook in platform/util/clock.h).
Wait WaitReadable(int fd, double deadline);
Wait WaitWritable(int fd, double deadline);

// True while the calling thread waits in this layer with an event loop running. A call of the
// port libraries from a callback that the loop runs meanwhile would put its bytes in the middle of
// the exchange that waits: the libraries refuse it (and would otherwise block on their own lock).
bool InsideLoopWait();
// One pass of the calling thread's event loop over what is pending, as a wait makes (for a wait
// in slices that has no descriptor to hand over); nothing where no loop serves the thread.
void LoopPass();
// True when an event loop serves the calling thread (it is the GUI thread).
bool LoopServesThisThread();

// Bytes waiting in the input queue, bytes still in the output queue; -1 on error.
int InQueue(int fd);
int OutQueue(int fd);

// Reads one byte without waiting: 1 read, 0 nothing there, -1 hangup or error.
int ReadByte(int fd, unsigned char& byte);

// Reads one byte, waiting until the program-clock deadline: 1 read, 0 time-out, -1 hangup or
// error (also a line that polls readable but yields nothing, as a hung-up terminal does).
int ReadByteBefore(int fd, unsigned char& byte, double deadline);

// True when the line is gone: hung up, its far side closed, or the descriptor failed. Looks once,
// without waiting.
bool Gone(int fd);

// The bytes of a terminal's input that a reader has taken from the system ahead of its byte
// reads: one read() takes all that has come (up to the buffer's size) and the byte reads after it
// are served from here, instead of a system call for every byte. Whoever holds one keeps it with
// its descriptor: a flush of the input queue, a close or a hangup drop what it holds, and counts
// of the bytes waiting include it.
class ReadAhead {
  public:
    // Bytes held.
    int Held() const { return end_ - begin_; }
    // Drops what is held (the input queue flushed, the descriptor closed or failed).
    void Clear() {
        begin_ = end_ = 0;
        dry_ = false;
        counted_ = false;
    }

    // Bytes waiting: those held and those in the input queue; -1 on error or when the line is gone
    // (what is held is dropped then). With nothing held it
    // takes what has come (the read that follows needs no system call of its own).
    int Waiting(int fd);
    // Whether the bytes held may be served: none are held, the last count reported them, or the
    // line is still there. A line that is gone (hung up, its far side
    // closed) serves none of the bytes a read left over: they are dropped, and the caller reports
    // the line's failure.
    bool Servable(int fd);
    // Discards the bytes held and those in the input queue. false when the system call fails.
    bool Flush(int fd);

    // Reads one byte, waiting until the program-clock deadline: 1 read, 0 time-out, -1 hangup or
    // error (also a line that polls readable but yields nothing, as a hung-up terminal does).
    int ReadBefore(int fd, unsigned char& byte, double deadline);

  private:
    // One read() of all that has come into the empty buffer: 1 some came, 0 nothing, -1 error.
    int Fill(int fd);

    std::array<unsigned char, 256> data_{};
    int begin_ = 0;
    int end_ = 0;
    // The last read() left the buffer room to spare: the input queue was empty then, and a byte
    // read that finds nothing held waits for the line before it reads, instead of a read() that
    // would most likely find nothing.
    bool dry_ = false;
    // The last count looked at the line and reported the bytes held: the read that follows it
    // serves them without looking again.
    bool counted_ = false;
};

}  // namespace serial_tty
