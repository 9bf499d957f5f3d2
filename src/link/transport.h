// The lowest layer of the device link: one byte-level interface (open, close and flush the link,
// read and write a byte, read up to a terminator, write a block, query the receive queue) over
// either the USB bridge or the RS-232 port. Every call picks the transport by the USB flag
// (GET_USB); the RS-232 port is parameter 53 (GET_COMPORT). In demo mode the link control does
// no input or output at all.
//
// Link status: one value carries the failures of both transports, the RS-232 library's error
// value after each of its calls (0 or a negative error number) and, after each USB primitive
// called through the SER_ functions, the bridge library's result (0 or a positive code). The
// protocol reads it after every byte exchange. While it holds a negative number, the RS-232 byte
// read and write and the receive and send waits return it at once without touching the port.
//
// Threads: everything runs on the main thread except USB_ENTFERNT_CALLBACK, which the device
// notification runs on its worker. One lock keeps the two apart: the main thread holds it from
// opening the link (modes 1, 2 and 4) until closing it (mode 0), and the removal handler waits
// for it, so a removal never closes the bridge in the middle of a transfer.
#pragma once

#include <atomic>
#include <string>

// 1 while no transfer holds the link: set when the link is closed (and by the removal handler and
// the bridge identification), cleared when it is opened (also by an open that fails). 0 at start.
extern std::atomic<int> bSchnittstelleFrei;

// The line of the connection is gone: the COM port or the USB bridge itself is no longer there
// (unplugged, its device removed), not a card that is silent on a line that is still there. Set
// when an open of the link (SER_SCHNITTSTELLE modes 1, 2 and 4) finds its device missing after an
// open of the same connection had succeeded, or finds another device at the COM port's path or the
// bridge's number than the connection's first open did (it is not opened then); cleared by the
// next open that succeeds and by a new connection (vLeitungNeu). While it holds, the link shows no
// error box, no reset and no repeat question about it: the switch OFF-Line says once that the
// program is OFF-Line.
bool bLeitungWeg();
// A new connection begins (the device search): a line that was there or gone is forgotten.
void vLeitungNeu();
// The device of the connection: its COM port or bridge number and the device the port library
// found behind it at the connection's first open. Another device at the same path or number (a
// pseudo-terminal's number taken again, an adapter replaced) gives another text. Empty before the
// connection's first open.
std::string sGeraetDerVerbindung();

// The link status described above, and setting it (the protocol's result rule does).
int SER_STATUS();
void SER_STATUS_SETZEN(int status);

// ---- Transport-neutral primitives -------------------------------------------------------------

// True when no read or wait of the primitives below has found a byte from the card since a byte or
// block was last written to it: the card did not answer what it was sent last.
bool SER_STILL_SEIT_SCHREIBEN();

// Link control. Modes: 0 close, 1 open (only empties an open link: over USB as before a request,
// see USB_EINGANG_LEEREN, with the transmit side), 2 reopen, 3 flush both queues, 4 reopen at
// 38400 baud, 5 register the bridge removal notification (USB only).
// Returns 0, or the library's result of the failing call (a USB code, a negative RS-232 number).
// Demo mode returns 0 and does nothing. Modes 1, 2 and 4 clear bSchnittstelleFrei, also when the
// open fails; mode 0 sets it.
int SER_SCHNITTSTELLE(int mode);

// One byte from the link. USB: 0..255, or 0 when none came within five reads of 100 ms (the
// link status holds the USB error). RS-232: 0..255, -1 when none came within 0.15 s (link status
// unchanged), 0 when the port reports an error (the link status holds it).
int SER_LESE_BYTE();

// One byte from the link, waited for up to `seconds` of program time (never shorter than
// SER_LESE_BYTE waits): the echo of a byte that the card takes late, before anything is written
// again. Returns as SER_LESE_BYTE; when nothing came, RS-232 gives -1 with the link status
// unchanged, USB 0 with the bridge's read time-out in the link status.
int SER_LESE_BYTE_BIS(double seconds);

// One byte to the link; both transports first discard what has been received. USB: 1, or 0 on
// failure (link status holds the USB error). RS-232: writes, waits for the output queue to
// empty: 1 sent, -1 still queued after 0.27 s, or the negative RS-232 error.
int SER_SCHREIBE_BYTE(int byte);

// Waits until received bytes are present and their count is stable. USB: 1 at once. RS-232:
// 1 data present, -1 nothing within 0.15 s, or the negative error.
int SER_WARTE_AUF_EMPFANG();

// Waits until the output queue is empty. USB: 1 at once. RS-232: 1 empty, -1 not empty after
// 0.27 s, or the negative error.
int SER_WARTE_SENDEPUFFER_LEER();

// Bytes waiting in the receive queue; negative on error (USB: -1 also for an overrun).
int SER_EMPFANGSPUFFER_LAENGE();
int SER_DATEN_VORHANDEN();

// Reads up to the terminator, at most `maximum` bytes. USB: USB_LESE_BIS_ENDEZEICHEN. RS-232:
// once data is present, the port's terminated read; the terminator and a NUL are stored after
// the n bytes read and n + 1 is returned; 0 when nothing arrived. `buffer` must hold
// maximum + 2 bytes. `status` (may be null) receives the link status. `flush` is used over USB.
int SER_LESE_TERM(char* buffer, int* status, int terminator, int maximum, int flush);

// Writes a block. USB: USB_SCHREIBE. RS-232: the port's block write, then the send wait; the
// count written, or 0 when the output queue did not empty. `status` receives the link status.
int SER_SCHREIBE_STRING(const char* buffer, int length, int* status);

// Line activity: compares the receive-queue length before and after 0.05 s. Returns 1 when it
// changed, 0 when not, or the link status when it holds an error. Over USB it asks the bridge.
int SER_EMPFANG_AKTIV();

// What the byte protocol needs beyond the primitives above; each dispatches on the USB flag.

// Sets the time-out of the exchange that begins: the RS-232 port time-out, or the bridge's
// 100 ms read and write time-outs. The result becomes the link status and is returned.
int SER_ZEITLIMIT(double seconds);

// Reads up to the terminator with the transport's own counting: RS-232 stores at most `maximum`
// bytes and drops the terminator (a time-out returns what came, with -99 in the link status);
// USB keeps the terminator and fails with -1 when the count reaches `maximum`. `buffer` must
// hold `maximum` bytes. Returns the count or a negative value.
int SER_LESE_TEXT(char* buffer, int maximum, int terminator, int flush);

// Discard the receive queue (before a block write, after an unexpected answer, after a cycle that
// ended wrongly) or the RS-232 send queue (after a failed text transfer; over USB this does
// nothing). Return the library's result.
int SER_EINGANG_LEEREN();
int SER_AUSGANG_LEEREN();

// Waits up to `seconds` for received data. Returns the bytes waiting, 0 when none came, or a
// negative error.
int SER_WARTE_DATEN(double seconds);

// Before texts of a stream that come together are read (the channels of one sample): waits, at
// most `seconds`, for their first byte when none is there, then sleeps the line time of the bytes
// still missing for `texts` texts of the length the stream's texts had so far (at most 50 ms), so
// that they are read in one go instead of with a wake-up each. Returns the bytes waiting, 0 when
// none came, or a negative error. USB: the wait for the first byte alone.
int SER_WARTE_TEXTE(int texts, double seconds);

// ---- USB bridge -------------------------------------------------------------------------------

// Size of each text that USB_GERAETE_INFO writes (terminator included).
constexpr int USB_TEXT_LAENGE = 256;

// USB link control; modes as SER_SCHNITTSTELLE, others return 0. The result is also the last
// USB status. Demo mode returns 0 and stores nothing.
int USB_SCHNITTSTELLE(int mode);

// One byte in up to five reads of 100 ms; 0 when none came. `status` gets 0 or the read's error.
unsigned char USB_LESE_BYTE(int* status);
// One byte as USB_LESE_BYTE, but waited for up to `seconds` (at least the five reads of it).
unsigned char USB_LESE_BYTE_BIS(double seconds, int* status);
// Writes one byte; returns the count written (1 or 0). `status` gets the library result.
int USB_SCHREIBE_BYTE(unsigned char byte, int* status);
// Reads bytes, the terminator included, until the terminator. Returns the count stored (no NUL
// added), or -1 with status 1 when the count reaches `maximum`. A read that fails ends with the
// bytes so far and its error in `status`. `flush`: nothing after this answer is awaited, so an
// over-long answer has the bridge purged before the next request (a whole one needs no purge:
// USB_EINGANG_LEEREN before the next request drops what follows it).
int USB_LESE_BIS_ENDEZEICHEN(char* buffer, int* status, int terminator, int maximum, int flush);
// Writes a block; returns the count written. `status` gets the library result.
int USB_SCHREIBE(const char* buffer, int length, int* status);
// Bytes in the receive queue; -1 for an overrun or a failed query.
int USB_EMPFANGSPUFFER_LAENGE();
// Waits up to `seconds` for received bytes, woken by their arrival. Returns the bytes waiting
// (0 when none came), or -1 when the bridge failed.
int USB_WARTE_DATEN(double seconds);
// Flushes the chosen bridge buffers; the library's result.
int USB_PUFFER_LEEREN(int transmit, int receive);
// Empties the receive side before a request, so that no stale byte passes for its answer: drops
// what has reached the host, and purges the bridge too where stale bytes were found there or a
// step before failed or came late (its answer may still be on its way). The library's result.
int USB_EINGANG_LEEREN();
// Sets the bridge's read and write time-outs to 100 ms. Returns 0.
int USB_SET_TIMEOUTS();

// Number of attached bridges. With filter 1 only bridges with VID 10C4 and PID 81C3 count (each
// is identified through USB_GERAETE_INFO, which opens and closes it) and `last` receives the
// index of the last one that counted. Returns the result of the enumeration.
int USB_GERAETE_ZAEHLEN(int filter, int* count, int* last);

// Identification texts of bridge `number` (which becomes the selected device): serial number,
// description, VID, PID, driver and library version; each output holds USB_TEXT_LAENGE bytes
// (null outputs are skipped). Returns 0 or the first failing library result; on failure the
// texts are "No Device available" and "----".
int USB_GERAETE_INFO(int number, char* serial, char* description, char* vid, char* pid, char* driver,
                     char* library);

void USB_SET_GERAETENUMMER(int number);
int USB_GET_GERAETENUMMER();

// The wanted device's description from the command line ("no desired usb device" when none).
void USB_SET_WUNSCHGERAET(const char* text);
const char* USB_GET_WUNSCHGERAET();
// 1 when a wanted device was named, else 0.
int USB_WUNSCHGERAET_GESETZT();

// The removal handler: for a removal of the open bridge (link names equal without regard to
// case) closes the USB link as mode 0 does, once no transfer holds it. Arrivals are ignored, and
// so is everything in demo mode.
void USB_ENTFERNT_CALLBACK(int arrived, const char* name);

// The link name of the bridge opened last (empty before the first open).
const char* USB_LINKNAME();
// The serial number of the bridge opened last, by which the user names it (empty before the first
// open).
const char* USB_SERIENNUMMER();

// Returns the link's module state to its program-start values (closing an open port or bridge,
// withdrawing the removal notification and stopping the device-notify worker, so that the next
// USB_SCHNITTSTELLE(5) registers afresh). Only tests call it, between cases.
void LinkZuruecksetzen();
