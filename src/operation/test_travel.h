// Test travel of the profile being edited: ending a travel (stop code, whole-profile flag, the
// first stop time sent back), the travel commands through the profile group CFh, and the status
// poll through the cyclic read (status bytes, travel state, actual position).
#pragma once

// Ends a travel. Modes 0 (after an edit) and 1 (profile change, OK, Cancel) end the cyclic read,
// write the stop code 12 and the whole-profile flag, set *fahrbefehl to 1 (mode 1: 2) and send the
// first stop time back when it was raised; mode 3 and above only end the cyclic read. Returns 0;
// 2 when the card did not take the stop code (the travel may go on); else the failure of ending
// the cyclic read, or -1 when sending the stop time back failed.
int iTestfahrtBeenden(int modus, int* zyklusLaeuft, int ganzesProfil, int* fahrbefehl,
                      int* stopzeitAngehoben);

// Travel commands: 0 pause (6, 8, 10 become 7, 9, 11; writes 12), 1 mark running (back; writes
// nothing), 2 start with the travel data (states 6, 8, 10 only), 3 start (writes 11). Returns 0;
// -1 for command 2 in a state without a travel; the result of the group write of command 2 when
// it failed (then no start code is written).
int iTestfahrtBefehl(int* zustand, int befehl);

// Reads the status bytes, travel state and actual position once (starting the cyclic read when
// *zyklusLaeuft is clear) and shows the position. Returns the travel state in states 6, 8 and 10,
// 0 in states 0, 7, 9, 11 and 12, -3 in states -2 (nothing read) and -1; after a failed read
// (the program then OFF-Line) 0 in state 0 and -1 in a travelling state (the cyclic read is then
// closed).
int iTestfahrtStatus(int zustand, int* zyklusLaeuft);

// Forgets the last status values seen (the window calls it when it opens).
void vTestfahrtStatusZuruecksetzen();
