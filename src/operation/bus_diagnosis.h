// The fieldbus diagnosis window: the fieldbus node of the connected card on three tab pages, its
// settings (node address, baud rate, telegram type or command value source, written to the card at
// once), its state texts and its process data (PZD) values, kept up to date while the window is
// open; OK makes the card keep the settings written (A4h), Cancel discard them (A5h). What it shows
// is described by the fieldbus descriptor lists (link/fieldbus_lists.h), read when missing or
// outdated; until then the defaults of vBusTabellenInit stand in. Main thread only.
#pragma once

#include <cstddef>
#include <string>

// The panel file "busDiagnose.uir": the window and its three tab pages.
constexpr const char* BUS_DIAGNOSE_DATEI = "busDiagnose.uir";
constexpr int BUS_DIAG = 1;
constexpr int BUS_DIAG_TAB = 2;
constexpr int BUS_DIAG_OK_TASTE = 3;
constexpr int BUS_DIAG_ABBR_TASTE = 4;
constexpr int BUS_DIAG_HELP_TASTE = 5;
constexpr int EINST = 2;
constexpr int EINST_KNOTADRESSE = 2;
constexpr int EINST_SOLL_QUELLE = 3;
constexpr int EINST_TELEGRAMMTYP = 4;
constexpr int EINST_TELEGRAMMTYP1 = 5;
constexpr int EINST_BAUDRATE = 6;
constexpr int EINST_BAUDRATE1 = 7;
constexpr int ZUSTAND = 3;
constexpr int ZUSTAND_FELD1 = 2;  // FELD1 to FELD8: 2 to 9
constexpr int DATEN = 4;

// Tab indexes.
constexpr int BUS_TAB_EINSTELLUNGEN = 0;
constexpr int BUS_TAB_ZUSTAND = 1;
constexpr int BUS_TAB_DATEN = 2;

// Runs the window for bus kind `art` (0 internal, 1 external bus); `telegramm` 1 when the card has a
// telegram type (Profibus DP). Returns when the window is closed, or after the no-node message when
// the card has no node of that kind (always in demo mode).
void InitBusDiagnose(int art, int telegramm);

// The callback of the tab control: on a change of the active tab (event data 1 the tab entered,
// event data 2 the tab left, as the panel layer reports them) stops the exchange of the tab left
// and starts that of the tab entered. Returns 0.
int RunActiveTab(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// The window's panel while its loop waits for the user's next event, else 0.
int iBusDiagnosePanel();
// The PZD table of the open window (the control on the page DATEN), 0 while no window is open.
int iBusPzdTabelle();

// Builds the defaults of the node-address range, baud-rate and telegram-type lists of both bus kinds
// (every parameter initialisation calls it).
void vBusTabellenInit();
// Chooses the external bus's default baud rates from the device ident: CANopen (fieldbus letter "C")
// or Profibus DP (any other).
void vCanBaudratenSetzen();

// The text of a baud rate: "9600.000000 Baud", "125.000000 kBaud", "1.500000 MBaud".
void vBaudrateText(char* text, std::size_t groesse, int baudrate);
// The 16 bits of the value (two's complement for a negative one), bit 15 first; `text` holds 17 bytes.
void vBinaerText(int wert, char* text);
// The text of a PZD value by its descriptor's format code: 1 to 3 decimals, -1 hexadecimal in upper
// case, -2 the 16 bits, any other code no decimals. A value that is not a whole number within the
// 32-bit range gives "Format failure" under -1 and -2, a value that is none (NaN: beyond the range
// of the card's answer) under every code.
std::string sPzdText(double wert, int format);
