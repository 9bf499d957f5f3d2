// The frame's menu and status refresh as the operation windows call it: mode 0 refreshes the menu
// bar, toolbar and status line, 1 rebuilds them, 4 removes the service items, 5 refreshes the
// status line only. The main window points the seam at its refresh; until then (and in a program
// without a main window) nothing happens. Main thread only.
#pragma once

extern void (*pfMenueAktualisieren)(int modus);

// Calls the seam when it is set.
void vMenueAktualisierenModus(int modus);
