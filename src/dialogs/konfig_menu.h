// The windows of the Konfiguration menu on the configuration-window frame (konfig_frame.h). Each
// takes no argument, runs its window modally and returns when it has been closed; the menu
// callbacks call them and refresh the menu bar afterwards. Main thread only.
#pragma once

// Controller mode and device functions of controller cards (41 to 48), window code "H".
void vKonfigReglerModus();
// Operating mode, solenoid state on error and valve type (121, 251, 252), window code "L".
void vKonfigBetriebsart();

// The reference range of the analog output (1199 minimum, 1200 maximum) set to the full range of
// the output signal chosen in 1198, in the data set and on the card (results not used; nothing is
// sent OFF-Line). The modified mark is not touched.
void vSetAnaAusDefaults();

// Analog output (1196 to 1200), window code "Q": each value written on its own; a new output
// signal (1198) sets the reference range 1199 and 1200 to its full scale.
void vKonfigAnalogausgang();
// Manual-operation parameters (the elements of 601), window code "W".
void vKonfigHandbedienung();
// Digital inputs and outputs (the elements of 151 and 171), window code "5".
void vKonfigDigEinAus();
