// The program's run from its command line: the splash, the main window, the initialisation and the
// command-line file work (load and send, or read and save), then the event loop. Main thread only.
#pragma once

#include "app/command_line.h"

// Runs the program as the evaluated command line says and returns the exit code: with "noshow" the
// program status (0 success, 1 search, 2 reading, 3 sending, 4 loading, 5 saving); otherwise, once
// the event loop has ended, the end's verdict on the card (iEndeUrteil: 0, or EXIT_KARTE_OFFEN), or
// -1 when the main window cannot be loaded. The hooks must be set.
int iProgrammLauf(const Befehlszeile& befehle);

// Family-one standalone mark from the device type text of the data set (parameter 545): set when it
// begins with "QMR" (case-sensitive), else cleared.
void vQmrGeraetPruefen();
