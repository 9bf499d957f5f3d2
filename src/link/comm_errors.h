// Failure side of the device link: the texts of communication errors (the RS-232 library's own
// error texts, the USB transport's texts and the message kinds in three languages), the boxes
// that show them, and the state the transfers share while they retry.
//
// Transfer results of every transfer of the link: 0 success; 1 transfer error (also after a No
// to the retry question, the program is then OFF-Line); 2 cancelled by the user; 3 the port was
// not opened (the program is then OFF-Line); -1 the program is OFF-Line and nothing was sent;
// another negative number is an RS-232 error number. Every result other than 0 is a failure.
#pragma once

#include <string>

// Consecutive failures of the transfer in progress (set to 0 at its start and after each good
// exchange; at 2 the communication message is shown).
extern int iFehlerZaehler;
// The language of this module's texts (0 German, 1 English, 2 French), refreshed on entry by the
// operations that show texts; 0 before the first refresh.
extern int iSprachIndex;
// iSprachIndex as a row of the three-language text tables (iSprachZeile).
int iSprachIndexZeile();

// Room a caller's buffer needs for RS232_FEHLERTEXT (UTF-8 and terminator).
constexpr int RS232_TEXT_GROESSE = 80;

// Help context ids of the communication messages: device family two, and family one.
constexpr int HILFE_KOMMUNIKATION_VL6 = 9600;
constexpr int HILFE_KOMMUNIKATION_QMR = 103;

// Writes the text of an error number into `text` (RS232_TEXT_GROESSE bytes): the RS-232 library's
// English text, or while the USB interface is selected the USB status text in the language
// iSprachIndex. Unknown numbers give the general text of the interface.
void RS232_FEHLERTEXT(char* text, int number);

// The error's name as a box title shows it, in the language iSprachIndex: the USB status text, the
// RS-232 library's text in an English session, else the language's "communication error".
std::string sFehlerTitelText(int number);

// Whether the last open of the selected interface (the USB bridge or the COM port) failed because
// another program holds it.
bool SchnittstelleBelegt();
// "Serial port cannot be opened" in the text row `zeile` (0 German, 1 English, 2 French) with the
// selected interface's reason for its last failed open as the second line (which port or
// bridge, and the system's reason: "in use by another program", "Permission denied", "No such
// device", ...); the first line alone when no reason was noted.
std::string SchnittstelleOeffnenText(int zeile);

// Builds the communication message of `kind` (0 unspecified, 1 port cannot be opened, 3
// communication error, 4 check the connection or the card) for `number` into `text` of `size`
// bytes, in the language iSprachIndex; over USB always kind 3 with number 0, except when the
// port is held elsewhere. Kind 1 names the port and "in use by another program" as its second
// line when the last open failed for that reason (SchnittstelleBelegt, on either interface).
// Returns the MELDUNG buttons mode the box needs (OK, or OK and Help for the kinds 3 and 4).
int KommunikationFehlerTextBauen(char* text, int size, int kind, int number);

// Refreshes iSprachIndex, builds the message of `kind` and `number` and shows it in an error box;
// returns when the user has closed it. While the line is gone (bLeitungWeg) it shows no box and
// switches OFF-Line instead (OFFLINE_SCHALTEN, which says that once).
void KOMMUNIKATION_FEHLERTEXT(char kind, int number);

// The repeat question after a failed exchange: "Übertragungsfehler!\nSoll der Vorgang wiederholt
// werden?" in `sprache` (Yes and No, Yes focused, help `hilfe`), after `vorher` and an empty line
// when it is given (what may still move). Returns MELDUNG's answer (2 Yes). While the line is gone
// (bLeitungWeg) it returns 1 (No) without asking.
int iWiederholenFrage(int sprache, int hilfe = -1, const std::string& vorher = {});

// A card that stopped answering, given up after No to the repeat question, as every window says it:
// switches OFF-Line when the program is still ON-Line (the status line says so at once), then says
// "Es ist keine Kommunikation … möglich!\nDer OFF-Line Modus ist aktiv." in `sprache`, unless the
// switch OFF-Line has already told it (the line is gone, or the card may still hold the enable or
// Local Control): one notice per lost card, which names what may still move first (sBewegungZuerst).
void vKeineKommunikationMelden(int sprache);

// With 1: the message that the port cannot be opened (kind 1, number 0). Other flags do nothing.
void SCHNITTSTELLEN_FEHLERMELDUNG(char flag);

// Shows the message for a transfer result: 1 kind 4 (check the card), -99 (time-out) kind 4 (check
// the RS-232 connection), another negative number kind 3 with that number; 0, 2, 3 and other
// positive results show nothing.
void KOMMUNIKATION_FEHLERMELDUNG(int result);
// The message kind and number that KOMMUNIKATION_FEHLERMELDUNG shows for a transfer result, or -1
// when it shows nothing.
int KommunikationFehlerArt(int result, int* number);
