// What the profile window does with the current profile through the link and its controls.
#pragma once

// Sends the stop time of the current profile's first sequence for a test travel while ON-Line and
// that stop time is 0.0: mode 1 (with *zustand 0) sends 0.1 and sets *zustand to 1, mode 0 (with
// *zustand not 0) sends 0.0 and sets it to 0, any other mode sends 0.0. The data set is left as
// it was. Returns 1 sent, -1 the group write failed, 0 nothing to do.
int iSequenzStopzeitSenden(int mode, int* zustand);

// Control callback of the sequence-number control: a value change accelerates the control's
// increment (base 1, at most 100); other events are ignored. Returns 0.
int SEQ_NUMMER(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
