// The signal recording's own exchange with the card. Recording commands are writes of parameter 301
// (command) and 302 (argument) in group 80h. Samples flow inside the cyclic mode, after A2h and
// E0h: 'Q' asks for a sample, the card answers with one NUL-terminated line for the sample index and
// one per enabled channel, and 'P' acknowledges a complete sample, after which the card sends the
// next sample's channel lines by itself. F2h (echoed) and A3h close the stream.
//
// A line is a mark and a base-128 number: "+" or "-" a value follows, "$" the sample is not taken
// yet, "!" the recording in the card has ended.
#pragma once

#include <cstdint>

// Recording commands (parameter 301).
constexpr int AUFZ_BEF_STOP = 1;
constexpr int AUFZ_BEF_START = 2;
constexpr int AUFZ_BEF_FORTSETZEN = 3;
constexpr int AUFZ_BEF_KANAELE = 4;
constexpr int AUFZ_BEF_WERT = 5;

// Requests of the recording window.
constexpr int AUFZ_ANFRAGE_STOP = 0;
constexpr int AUFZ_ANFRAGE_START = 1;  // start, or continue a paused recording
constexpr int AUFZ_ANFRAGE_PAUSE = 2;
constexpr int AUFZ_ANFRAGE_KANAELE = 3;
constexpr int AUFZ_ANFRAGE_WERT = 4;

// Modes of iAufzeichnungStartStop.
constexpr int AUFZ_STROM_OEFFNEN = 0;
constexpr int AUFZ_STROM_SCHLIESSEN = 2;
constexpr int AUFZ_STROM_OEFFNEN_2 = 3;

// Turns a request of the recording window into a command and a new phase (stop: phase 0; start:
// 1 from phase 0 with command 2, from phase 3 with command 3; pause: 3 from phases 1 and 2 with
// command 1; channel mask and value: commands 4 and 5 unless the phase is -2 outside demo mode),
// closes an open stream (clearing *strom) and writes the command with 301 (and its argument in 302,
// which gets its value back afterwards). Parameter 301 holds the command sent, or -1. Returns the
// write's result, else the closing's result; always 0 in demo mode. A failure sets the phase -2.
int iAufzeichnungBefehl(int* phase, int* strom, int wert, int anfrage);

// Opens (modes 0 and 3) or closes (mode 2) the stream; other modes give 0. Returns -1 while OFF-Line
// (nothing done), 0 on success, 1 after a failure that was reported and switched OFF-Line. Each
// step is tried again once after a link reset; a card that does not answer the reset brings the
// link's repeat question (Yes resets again), and after No it is lost: the link's message for a
// broken connection is then the one box. The closing stops trying F2h once a try got no answer at
// all. The other arguments are not used.
int iAufzeichnungStartStop(int modus, int = 0, int = 0, int = 0);

// Reads one sample of `kanaele` enabled channels into SigAufzPuffer, each value stored as raw ×
// faktor[slot] + offset[slot]; with `anfrage` it first asks with 'Q'. Returns 0 nothing waiting
// (without a request only), 1 the sample is not taken yet, 2 the card's recording ended, 3 two
// failures in a row (under the end's rule one, when a line did not come at all: the end asks a
// silent card nothing more), 4 a complete sample stored. A line that is too long, carries another mark or a
// value beyond 32 bits, an index outside the capacity and a sample at or beyond it are failures.
int iLeseMesspunkt(int kanaele, const double* faktor, const double* offset, int anfrage);

// Reads answer line `zeile` into Antwortpuffer[zeile] (at most 14 characters; 13 over the bridge).
// Without `warten` it returns at once with 0 (or a negative error) when nothing is waiting.
// Returns 1, 0 or a negative error (after a pause of 1.0 s and a flush of the link).
int iLeseAntwortZeile(int zeile, int warten);

// Writes one byte without waiting for an echo (mode -1); nothing while OFF-Line. Returns 0.
int iSendeMitEcho(int byte, int modus);

// The value of a line: sign and base-128 digits, least significant first; a sign alone gives 0. A
// value beyond 32 bits saturates and sets *ueberlauf.
std::int32_t iDecodeMesswert(const char* zeile, bool* ueberlauf = nullptr);

// The recording's error reporting. KOMMUNIKATION_FEHLERTEXT_1 shows the recording's own text of
// kind (0 unspecified, 1 port cannot be opened, 2 port cannot be closed, 3 communication error, 4
// check the RS-232 connection (code 0) or the axis controller) and code in the current language,
// for a negative code of the kinds 1 to 3 with the error text of the code as a second line, in an
// error box with OK alone, the title "Fehler" (in the current language) and no help.
// GetRS232Fehlertext writes the error text of a code (RS232_TEXT_GROESSE bytes; the link's texts).
// SCHNITTSTELLEN_FEHLERMELDUNG_1 with 1 reports a link that cannot be opened. vAufzeichnungFehlermeldung
// reports a command's result (1 check the card, -99 time-out, another negative an RS-232 error; nothing for 0
// and other positive results). vAufzeichnungOffline switches OFF-Line as the link does everywhere
// (OFFLINE_SCHALTEN: the port closed, the status line "OFF-Line").
void KOMMUNIKATION_FEHLERTEXT_1(int kind, int code);
void GetRS232Fehlertext(char* text, int code);
void SCHNITTSTELLEN_FEHLERMELDUNG_1(int welche, int ergebnis);
void vAufzeichnungFehlermeldung(int ergebnis);
void vAufzeichnungOffline();
