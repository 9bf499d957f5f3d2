// The face of the recording window: texts, colours and button availability of its panel, the
// channel rows with their labels, the strip chart over the graph with its grid ticks, the time
// axis, the time cursor with its value readouts, and the display update that appends new samples
// to the strip chart in batches.
//
// The graph spans x 0 to 1000 and y -3 to +3 (six divisions); the strip chart lies over it with a
// transparent plot area and a range of -1 to +1 chart units, one screen holding a whole recording.
#pragma once

// The run-time rings of the assignment dialog: signal list and supplementary list of each row
// (the recording window creates them at set-up; 0 until then).
extern int SignalListe[6];
extern int ZusatzListe[6];

// Mode 0: first set-up of the window (texts, strip chart, slide, grid ticks, channel colours,
// button availability) and the row of channel 0; mode 2: the channel rows (switch states and
// colours, traces, labels; rows from parameter 540 on hidden); mode 3: the channel switches into
// schalter[6] and the readout colours. Other modes do nothing.
void vSigAufzPanelSetup(int panel, int zuordPanel, int* schalter, int modus);

// Whether a recording can be taken: ON-Line, or in demo mode. Without the card Start and New are
// dimmed, as the main menu's rules dim what needs the card.
bool bAufzKarteDa();
// The buttons by the recording status and the card (part of mode 0's set-up): Print and Export
// dimmed without samples (status below 2), New without the card or without a buffer (status 0 or
// below), Start as New and also with the buffer full (status 3).
void vSigAufzTastenSperren(int panel);

// Composes the channel text (short name, "(n)" of the supplementary choice, scale per division
// with its unit) and the readout label (name and unit) of one channel.
void vKanalBeschriftung(int zuordPanel, int panel, int kanal);

// The texts vKanalBeschriftung composes from a name, the unit label of the channel's offset
// control and the channel's scale: the channel text and the readout label.
void vKanalTexte(const char* name, const char* einheit, double skala, char* kanalText, int kanalGroesse,
                 char* anzeigeText, int anzeigeGroesse);

// The time axis: *gesamt := sample time (306) × samples (539); the strip chart's axis and the
// cursor slide (maximum, increment and decimals of 306) follow; the cursor goes back to 0.
void vZeitachseSetzen(int panel, double* gesamt);

// The sample index of the cursor: mode 0 follows the slide (pulled back into the recording), 1
// first recomputes the steps after a time-axis change, 2 returns the current index only.
int iSetCursorPos(int panel, int modus);

// Callback of the cursor slide: a value change moves the cursor.
int CURSOR(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Mode 0 shows the readouts at sample `index` (0.0 beyond the drawn samples); mode 1 recomputes
// the readout factors and takes `offsets` (the slot offsets) for the readouts.
void vCursorWerte(int panel, int index, const double* offsets, int modus);

// The number of decimals a step needs (0.01 gives 2, 2.5 gives 1, 10 gives 0).
int iNachkommaStellen(double x);

// The display update of every pass without an event: new samples go to the strip chart every 10
// passes, or at once when more than 10 wait; the readouts follow a cursor among them.
void vAnzeigeAktualisieren(int panel);

// The redraw counter and the cursor back to their start values (a window that closes).
void vAnzeigeZuruecksetzen();
