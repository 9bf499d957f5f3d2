// What the card may still do that this program had it do and could not take back: the enable or
// Local Control it took, a solenoid it drives, a motion it started, when the card stopped answering
// or the line went before the program could switch it off or give the card back. The program's end
// judges the card by it: exit code 0 only while nothing is listed (see the README's exit codes), and
// one line on standard error names what is listed and the port or bridge.
// Main thread only.
#pragma once

#include <string>
#include <vector>

// Adds one item, in English words for standard error ("the enable", "Local Control", "solenoid A
// of Ventil Betätigung (direct actuation)"); an item already listed is not added again. The port or
// bridge of the connection at this moment is kept with it for the line.
void vKarteOffenMerken(const std::string& was);
// The list is emptied, whatever connection it was made on (a new start of the program's state).
void vKarteOffenVergessen();
// The card on the connection now answered in a way that shows it holds nothing the program started:
// it took a control byte 1 without the enable and Local Control (a release), or it answered a reset
// (it restarted). The list is emptied when it was made on this connection; a card on another port
// or bridge says nothing about the one listed.
void vKarteHaeltNichts();
// Lists the enable and Local Control as the program holds them now (control byte 1 while ON-Line),
// not in the demo: called where the program stops holding them without the card having taken them
// back (the switch OFF-Line after a failed or skipped release, the end's verdict).
void vKarteGehaltenMerken();
// The items listed, in the order they were added.
std::vector<std::string> KarteOffen();
// The port or bridge of the connection now: "COM 2 (/dev/pts/4)" or "the USB bridge SIM0001".
std::string sVerbindungName();
// The one line for standard error, without its line end, or empty while nothing is listed:
// "terv: the card on COM 2 (/dev/pts/4) did not answer: the enable, Local Control may still be
// active".
std::string sKarteOffenZeile();
