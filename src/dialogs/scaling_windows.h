// The signal-scaling windows of the Konfiguration menu on the configuration-window frame
// (konfig_frame.h): the standard window of the analog inputs and the window of the controller
// modes -9 and -10 for the position and pressure signals. Each takes no argument, runs its window
// modally and returns when it has been closed; the menu callback of the signal-scaling item calls
// the one that fits parameter 41 and refreshes the menu bar afterwards. Main thread only.
#pragma once

// Signal type, used input, inversion, cable break, interface and reference range of command value A,
// command value B, feedback and second feedback, and the displayed units; window code "4". For
// every controller mode other than -9 and -10.
void vKonfigSollwertSkalierung();

// The same for the position command value, the position feedback, the pressure command value and
// one or two pressure sensors, with the units of position and pressure; window code "8". For the
// controller modes -9 and -10.
void vKonfigSollwertSkalierungPQ();
