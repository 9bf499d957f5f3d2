// The byte protocol between the PC and the card, the same over the USB bridge and RS-232: single
// command bytes that the card echoes, framed raw reads and writes, group reads and writes whose
// values travel as texts addressed by position bytes, the number list, the cyclic mode, and the
// answer buffers in which all value texts are exchanged. It calls only the transport-neutral
// primitives of link/transport.h.
//
// Results of every exchange: 0 success; 1 a step failed without a link error (also: a value that
// the answer buffers cannot hold); 2 cancelled in the progress panel, or a cycle
// that did not end with "1998"; otherwise the link status (a negative RS-232 error number or a
// positive USB code). In demo mode every exchange returns 0 at once (SER_WARTE_ANTWORT excepted).
#pragma once

#include <cstdint>

// Command codes.
constexpr int BEF_KENNUNG = 0xA0;
constexpr int BEF_STATUS = 0xA1;
constexpr int BEF_OEFFNEN = 0xA2;
constexpr int BEF_SCHLIESSEN = 0xA3;
constexpr int BEF_UEBERNEHMEN = 0xA4;
constexpr int BEF_VERWERFEN = 0xA5;
constexpr int BEF_WERKSEINST_LADEN = 0xA6;
constexpr int BEF_RESET = 0xA8;
constexpr int BEF_WERKSEINST_SPEICHERN = 0xA9;
constexpr int BEF_STEUERBYTES = 0xAA;
constexpr int BEF_BUS_WERKSEINST_SPEICHERN = 0xAB;
constexpr int BEF_ZYKLUS = 0xE0;
constexpr int BEF_CODELISTE = 0xE1;
constexpr int RAHMEN_SENDEN = 0xF0;
constexpr int RAHMEN_DATEN = 0xF1;
constexpr int RAHMEN_ENDE = 0xF2;
constexpr int ZYKLUS_ENDE = 0x2A;
constexpr int BUS_PZD_LESEN = 0x36;
constexpr int BUS_ZUSTAND_LESEN = 0x37;
constexpr int AUFZ_ABFRAGE = 0x51;
constexpr int AUFZ_WEITER = 0x50;
// End value of the code list.
constexpr int CODELISTE_ENDE = 0xFB;

// Answer buffers: 50 slots of 44 characters and a NUL in one block; slot k carries position
// 1Fh + k (slot 1 is position 20h, slot 49 position 50h); slot 0 takes the cycle's end answer.
constexpr int ANTWORT_SLOTS = 50;
constexpr int ANTWORT_ZEICHEN = 44;
constexpr int ANTWORT_SLOTGROESSE = ANTWORT_ZEICHEN + 1;
extern char* Antwortpuffer[ANTWORT_SLOTS];

// Create (not 0): allocates a block and points the 50 slots at it (a block they pointed at is
// freed first). Release (0): frees the block and nulls the pointers; releasing twice is harmless.
// Returns 0, or -1 when the block cannot be allocated (the slots are null then).
int ANTWORTPUFFER_ANLEGEN(char** slots, int create);
// Fills every slot with 44 blanks and a NUL, then pattern 1 (01h and 43 blanks: no value came)
// or 2 ("BnS": a group write skips the slot); pattern 0 leaves the blanks.
void ANTWORTPUFFER_FUELLEN(char** slots, int pattern);
// True when the slot still holds the fill of pattern 1 or 2: no value came into it.
bool bSlotOhneWert(const char* slot);

// Progress panel for the next group reads and writes: on 1 shows it with the title.
void SER_SET_FORTSCHRITT(int on, const char* title);

// One command byte with its echo (A4h, A5h, A6h and A9h read the echo 1.0 s after the write; A8h
// reads none).
int SER_BEFEHL(int command);
// E0h with its echo: enters the cyclic mode.
int SER_BEFEHL_E0();
// Raw read of `count` bytes after the command (A0h, A1h).
int SER_LESE_BYTES(int command, unsigned char* buffer, int count);
// Raw write of `count` bytes after the command (AAh), each after F1h. `gesendet` (may be null)
// receives how many of the bytes went out on the line, whether or not their echo came: a write
// that failed may still have reached the card with those.
int SER_SCHREIBE_BYTES(int command, const unsigned char* buffer, int count, int* gesendet = nullptr);
// Numbers as decimal texts from slot 1 on until `end` (stored too). A list that does not fit the
// slots (end value beyond slot 49) ends with 1.
int SER_LESE_ZAHLENLISTE(int command, int end, char** slots);
// Group read of `count` values from position `first` (or, with a position list, from the list's
// entries first - 20h on) into the slots of their positions. A position outside slots 1..49
// ends the read with 1. `list` must hold the entries the read reaches.
int SER_LESE_GRUPPE(int command, int first, int count, char** slots, const unsigned char* list);
// Group write of `count` values from position `first`; slots holding "BnS" (any case) are
// skipped. A position outside slots 1..49 ends the write with 1.
int SER_SCHREIBE_GRUPPE(int command, int first, int count, char** slots);
// One step: kind -1 the byte `value` without echo; kind 0 with its echo; kind 3 the text of slot
// `value` with its echoed text (1 when the echo differs). Results as above.
int SER_TEXT_TRANSFER(int value, int kind, char** slots);
// One cycle of the cyclic mode: the positions list[first - 20h ...] (count of them), then 2Ah;
// the answers end with ETX. 2 when the end answer is not 1998.
int SER_LESE_TEXTE(int first, int count, char** slots, const unsigned char* list);
// The NUL-terminated answer line inside the cyclic mode (the fieldbus answers to 36h and 37h, the
// recording's lines) into `slot` (0..49): waits up to 1.0 s for its first byte unless `wait` is 0
// and nothing is waiting. An answer may hold `maxChars` characters over RS-232 (15 for the
// fieldbus, 14 for the recording) and 13 over the bridge, whose read counts the NUL against its
// 15 bytes. Returns 1 with the answer in the slot, 0 (no wait asked and nothing waiting), or a
// negative value after a pause of 1.0 s and a flush of both queues (neither once the end has found
// the card silent: see bKarteStummAmEnde). A wait that found nothing counts as a step that heard
// nothing from the card (bLetzterFehlschlagStumm).
int SER_WARTE_ANTWORT(int slot, int wait, char** slots, int maxChars = 15);

// How the link repeats what failed: one rule, which the program's end sets and every repeat of the
// link reads. While the program runs every repeat is made: each step's tries, the link reset with
// its please-wait box, the repeat question and the fieldbus repeat. As the program ends at the
// window system's request (a signal, the session's end) a step keeps its tries, so that a lost echo
// or a garbled answer is overcome as before, but nothing beyond them is made (no reset, repeat
// question or fieldbus repeat; a reset under way stops at its next pause or step); a try that follows
// one which heard nothing waits briefly (0.15 s) instead of the exchange's time-out. Once a step failed
// with nothing at all from the card after its last byte the card counts as silent: the end asks it
// nothing more (bKarteStummAmEnde; every exchange then fails at once without a byte on the line), and
// a card that is wholly silent holds the end up by one step: its time-out once and its short copies.
struct Wiederholregel {
    bool zuruecksetzen = true;       // the link reset (KARTE_RESET) is made
    bool nachfragen = true;          // the repeat question is asked
    bool feldbusWiederholen = true;  // a fieldbus exchange is made a second time
    bool stummBeendet = false;       // a step that heard nothing ends the card's exchanges
};
// The rule of the program's run (0) or of its end (1). Setting it forgets a card found silent.
void vWiederholregelSetzen(int ende);
const Wiederholregel& Wiederholung();
// Under the end's rule: a step failed with nothing from the card after its last byte. The end then asks the
// card nothing more: the release would only wait another time-out, and what it would give back is
// listed as still active instead.
bool bKarteStummAmEnde();
// The last step that failed heard nothing from the card after its last byte (or none failed yet):
// the card did not answer, as opposed to one that answered wrongly.
bool bLetzterFehlschlagStumm();
// Ends a step of the caller's own bytes (the recording's stream close) whose tries all failed, by the
// rule of the link's own steps: a step that heard nothing counts as silent (under the end's rule the
// card is then asked nothing more). Returns the link's error, else 1 (which the link status holds).
int SER_SCHRITT_FEHLGESCHLAGEN();
// Notes that a step of the caller's own heard nothing from the card (the recording's sample whose
// line did not come), as a failed step of the link's own that heard nothing: under the end's rule
// the card is then asked nothing more.
void SER_SCHRITT_STUMM();

// Converts a card text in place: kind 0 makes a text of ESC alone empty and every other ESC a
// blank; kind 2 converts every character from code page 437 to Windows-1252.
void TEXT_UMSETZEN(char* text, int kind);

// The progress panel the group exchanges open (mode 1, caption), update (mode 2, percent; 1 when
// the user cancelled) and close (mode 3, keep open = the exchange failed or was cancelled).
int SER_FORTSCHRITT(int mode, const char* caption, int percent, int keepOpen);
// Replaces the panel SER_FORTSCHRITT shows (tests); null restores the program's progress panel.
using FortschrittFunktion = int (*)(int mode, const char* caption, int percent, int keepOpen);
void SER_FORTSCHRITT_SETZEN(FortschrittFunktion f);
