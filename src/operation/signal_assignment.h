// The signal assignment dialog of the recording: per channel whether it records, its signal (with a
// supplementary choice where a signal exists more than once), scale per division and offset; the
// trigger channel, level and slope; the sample time with the resulting recording time. Edits go
// into the data set at once; OK writes the changed recording parameters to the card (group 80h)
// and keeps them (A4h), Cancel puts the values found back and discards (A5h).
#pragma once

#include "state/signal_table.h"

// Replaces the row controls SIGNAL0-5 and ACHSE0-5 of the assignment panel by rings made at run
// time at the places of the panel file (their ids go to SignalListe and ZusatzListe).
void vZuordnungListenAnlegen(int zuordPanel);

// Runs the dialog. Returns 0 (cancelled or nothing changed), 1 (enables, signals, sample time or
// trigger changed: recorded data are no longer valid) or 2 (only scales or offsets changed).
int iSignalZuordnung(int zuordPanel, int hauptPanel, SignalEintrag* tabelle);

// Mode 0: first set-up (placement, texts, rows from parameter 540 on hidden and the dialog made
// lower, the signal lists), then mode 1; mode 1: the controls from the data set; mode 2: the
// recording-time text. Other modes do nothing.
void vZuordnungPanelSetup(int zuordPanel, int hauptPanel, SignalEintrag* tabelle, int modus);

// Settles channel `kanal` on list position `position`: mode 0 rebuilds its supplementary list,
// unit labels and steps; both modes set parameter 303 of the channel from the choice and the
// trigger fields. Returns 1 when no signal fits the choice, else 0.
int iKanalZuordnungSetzen(int zuordPanel, SignalEintrag* tabelle, int kanal, int position, int modus);

// Fills the six signal lists with the offered signals (one item per list position up to 38).
// Returns 1 when positions above 38 were left out, else 0.
int iSignalListenFuellen(int zuordPanel, SignalEintrag* tabelle);

// Reads an integer control held to min..max (a held arrow speeds up after 50 changes); a value
// outside, or text that is no number, is refused with the setting range: *aus is set, the control
// shows the value the program gave it again, keeps the focus with its text selected, and that value
// is returned. A value cut to the range would give the card a channel nobody typed.
int iWertEingabe(int panel, int control, int* aus, int min, int max);

// The index in ParameterNummern of the n-th value (from 1) of the write group (80h).
int iAufzParamIndex(int gruppe, int n);

// One remembered value of the write snapshot.
struct AufzWert {
    int i = 0;
    double d = 0.0;
};

// Remembers `anzahl` values of the group from position `erste` (1 = parameter 301) with the element
// of the current channel (302). Returns the number remembered; 0 while OFF-Line.
int iAufzParamMerken(AufzWert* werte, int* nummern, int* indizes, int gruppe, int erste, int anzahl);

// Writes the values that differ from the remembered ones, in runs (a new signal widens its run up
// to the trigger level, a new trigger channel to the level, a channel value begins with 302), and
// remembers them. Returns 0, the first failing write's result, or 0 while OFF-Line.
int iAufzParamSenden(AufzWert* werte, int* nummern, int* indizes, int gruppe, int erste, int anzahl);

// *fokus := the panel's active control; 1 when it is `control`, -1 another control of the list, 0
// otherwise.
int iFokusWechsel(int panel, const int* liste, int control, int* fokus, int n);

// Reads (Lesen) or writes (Setzen) the values of the list's controls (control -1: all, else that
// one); type 1 integer, 2 real, others have no value. Return 0 or the first library error.
int iCtrlWerteLesen(int panel, int control, AufzWert* werte, const int* liste, const int* typen, int n);
int iCtrlWerteSetzen(int panel, int control, const AufzWert* werte, const int* liste, const int* typen,
                     int n);
