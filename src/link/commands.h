// Card exchanges that are not group transfers of stored parameters: the device commands (keep or
// discard the changes, factory settings), the cyclic read of live values, the fieldbus process
// data and state read inside the cyclic mode, the status-code list and the status and control
// bytes. Results follow the transfer results of link/comm_errors.h unless stated.
#pragma once

#include <string>

// Sends a device command (A4h, A5h, A6h, A9h, ABh) between A2h and A3h; A4h first writes the data-
// set stamp. Two attempts with a link reset between them; each failed attempt empties the texts of
// 541, 561, 562 and 563, the second failure is reported. Returns 0, the failure's result, or -1
// when OFF-Line (nothing sent).
int KARTE_BEFEHL(int command);

// The variant the signal recording uses: no data-set stamp, and after a success the link stays
// open for the recording exchange. A failed open or a second failure closes the link. Returns
// as KARTE_BEFEHL.
int KARTE_BEFEHL_2(int command);

// Modes of WERTE_LESEN.
constexpr int ZYKLUS_START_LESEN = 0;
constexpr int ZYKLUS_LESEN = 1;
constexpr int ZYKLUS_STOP = 2;
constexpr int ZYKLUS_START = 3;
constexpr int ZYKLUS_EINMAL = 4;

// The cyclic read of live values: start (A2h, E0h), read (one cycle of the positions of the list's
// parameters, stored scaled into the data set), stop (F2h, A3h), as `mode` says. `count` -1 takes
// the number of values of group E0h. Only parameters whose class string holds `classKey` take
// part. Returns 0, or 1 on failure (a failed start or stop, and a No to the repeat question,
// switch OFF-Line; a port that does not open only reports).
int WERTE_LESEN(int mode, int firstPosition, int count, int group, int numbers[], int types[],
                const char* classKey);

// Fieldbus process data inside a running cyclic mode: writes 36h (with `sendFirst`, and on a
// second attempt), reads `count` signed base-128 answers into values[] times factors[], and
// requests the next set; a value beyond the 32-bit range is stored as NaN. Returns 4 on success,
// 3 after two failed attempts.
int FELDBUS_DIAGNOSE_LESEN(double values[], int sendFirst, int count, const double factors[]);
// The same exchange with 37h: the state texts (at most 15 characters, UTF-8) into texts[], each of
// at least 64 bytes.
int FELDBUS_DIAGNOSE_SENDEN(char* texts[], int sendFirst, int count);

// The status-code list (E1h) into codes[1] to codes[9], ending with FBh. Returns 0, 1 (failure;
// OFF-Line), 3 (port not opened; OFF-Line) or -1 when OFF-Line.
int STATUS_LESEN_E1(int codes[]);
// The same list for a window that shows it (the diagnosis window): a card that does not answer
// brings the one sequence of a silent card (iKarteStummFolge) instead of the end without a question.
int iStatusListeMitFrage(int codes[]);

// Direction 1 reads the status bytes (command A1h) into bytes[], 0 writes the control bytes
// (AAh) from bytes[]; `count` bytes (2). Afterwards bit 7 of bytes[0] is cleared unless the device
// is of family two or has the temperature feature, bit 7 of bytes[1] unless it has the fieldbus-
// type feature. Returns 0, 1 after the retry, the open error, or -1 when OFF-Line.
int STATUSBYTES_TRANSFER(int direction, int command, int count, unsigned char bytes[]);

// Writes control bytes 1 and 2 with AAh. After a success both are stored as the transfer leaves
// them, so the stored bytes say what the card holds; after a failure control byte 2 is stored as
// left and control byte 1 keeps its value. Returns as STATUSBYTES_TRANSFER.
int STEUERBYTES_SENDEN(int byte1, int byte2);

// The bits of control byte 1 that the Befehle toggles set: Local Control (TERV Bedienung) and the
// enable (Freigabe).
constexpr int STEUERBIT_LOCAL_CONTROL = 0x01;
constexpr int STEUERBIT_FREIGABE = 0x02;

// A card that answers neither an exchange nor the link reset after it brings the repeat question
// and, after No, the switch OFF-Line (iKarteStummFolge). While `an` is 1 the caller asks the
// question itself and repeats more than the one exchange (the reading of the card): the exchange
// fails instead.
void vWiederholfrageBeimAufrufer(int an);

// The one sequence of a card that answered neither an exchange nor the silent link reset after it,
// whatever window runs the exchange: the repeat question in the session's language, after what a
// window's motion may still move (sBewegungText; the status line shows the card's state as unknown
// under it); Yes resets the link (silently, its wait box
// titled in that language) and asks again while the card does not answer it; No switches OFF-Line,
// so that the status line says so at once, and then gives the one notice that the card did not
// answer and what it may still hold (vKeineKommunikationMelden). No box about the failed exchange.
// Returns kStummWiederholen (Yes, the card answered the reset: the exchange is made again),
// kStummAufgegeben (No: OFF-Line and said), or kStummNichtGefragt (an end under way, or a caller
// that asks the question itself: nothing asked, nothing switched; the exchange fails).
constexpr int kStummWiederholen = 0;
constexpr int kStummAufgegeben = 1;
constexpr int kStummNichtGefragt = 2;
int iKarteStummFolge();
// The sequence for an exchange that gives up OFF-Line: true, make the exchange again (Yes, the card
// answered the reset); false, the program is OFF-Line (after No said once; an end under way, or a
// caller that asks the question itself: switched here, without a notice of its own).
bool bKarteStummNochmal();
// One step of an exchange (a bracket byte, the opening or closing of a stream of answers) with the
// one handling of a card that does not answer it: the first failure is mended by the silent link
// reset and the step is made again, as `nachReset` when one is given (the reset brought the card
// back to its start, out of anything the steps before opened; one that returns 0 at once for a
// step that the reset itself does); a card that answers neither the step nor the reset brings the
// one sequence of a silent card (iKarteStummFolge), whose Yes makes the step again (as
// `nachReset`). True once the step is done; false when the program gave up (OFF-Line, said once).
bool bSchrittMitStummFolge(int (*schritt)(), int (*nachReset)() = nullptr);
// The same end for an exchange that gives up without the question (the group and single reads):
// OFF-Line, then the one notice; an end under way, and a caller that asks the question itself, only
// switch OFF-Line.
void vKarteStummAufgeben();

// The write of a Befehle toggle: `bit` of control byte 1 set (`setzen` 1) or cleared, sent with
// control byte 2 as 0 (STEUERBYTES_SENDEN). `einmal` 1: one exchange without reset, retry or
// message. Returns as STEUERBYTES_SENDEN.
int iSteuerbitSenden(int bit, int setzen, int einmal = 0);

// 1 when the program holds the card: ON-Line with the enable or Local Control taken.
int iKarteGehalten();

// Gives the card back as the program ends or goes OFF-Line: the enable taken back, then Local
// Control given back (the toggles' writes, each only when held, or listed as what the card may hold
// after a write of it that went out unconfirmed), one exchange each without reset, retry or message. A card
// that does not take a write gets no second one: the program switches OFF-Line without a notice
// (OFFLINE_SCHALTEN(0)), so that nothing waits for that card again. Does nothing while a transfer holds the
// link (a window's cyclic mode): the caller comes again once that has ended. OFFLINE_SCHALTEN calls it first,
// so every way OFF-Line gives the card back.
void vKarteZurueckgeben();
// The release as the program ends: a transfer that still holds the link is ended first (its link
// closed), then the card is given back (vKarteZurueckgeben). What the card does not take back is
// listed (link/card_left_on.h).
void vKarteZurueckgebenAmEnde();
