// The entries of the Feldbus and Einrichten menus: the fieldbus parameter window and the set-up
// mode. The menu callbacks call them and bring the menu bar up to date afterwards. Main thread only.
#pragma once

// The fieldbus parameters (201 to 210, 1211; window code "E") as a modal window: every edit goes
// to the card at once. OK keeps the changes on the card (A4h); after a change of the fieldbus's
// controller mode (201) it first brings the card's mode-dependent values up to date (ON-Line: the
// mode read back, the scaled values, the drive factors and the profiles; OFF-Line: the drive
// factors computed) and, on a CANopen card, says how to have the PDOs mapped anew. When that
// update fails, nothing is kept and the program goes OFF-Line. Cancel puts the values at opening
// back and has the card discard its changes (A5h).
void vKonfigFeldbusParameter();

// The set-up mode from the Einrichten menu (`menueLeiste` not used): item 51 (Aktiv) switches 901
// between 0 and 1, item 53 (Position) sets 902 to 0, item 54 (Druck) to 1; the value is stored and
// written to the card (set-up group 8Ah; a failed write is reported by the write, the data set
// keeps the new value). Other items do nothing.
void vInitEinrichten(int menueLeiste, int menuePunkt);
