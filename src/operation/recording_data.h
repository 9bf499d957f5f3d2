// The data every part of the signal recording shares: the sample buffer with its counters and
// state, the channel enables, the date and time of the recording, the table of the recordable
// signals with their short names and the channel colours, and the operations that clear the
// recording, rescale stored samples and scale the channels to the recorded values.
//
// Samples are stored in chart units: a physical value v of channel c with scale s (parameter 304,
// element c, per division) and offset o (parameter 305, element c) is stored as (v + o) / (3 s),
// so that +1 and -1 are the edges of the chart. Slot j of a sample holds the j-th enabled channel.
#pragma once

#include "state/signal_table.h"

// The sample buffer SigAufzPuffer (250 samples of six reals, sample k at 6k to 6k + 5; null until
// start-up allocates it) and the recording's state iSigAufzStatus (0 no buffer, -1 recording
// impossible, 1 ready without samples, 2 samples present, 3 finished or full) belong to the frame,
// which allocates the buffer at start-up (vSigAufzPufferAnlegen), frees it at the end
// (vSigAufzPufferFreigeben) and clears it through vClearAufzeichnung, whose seam
// vAufzeichnungSeamsSetzen points at vAufzeichnungLeeren.
#include "app/frame_hooks.h"

constexpr int AUFZ_MAX_MESSPUNKTE = 250;  // samples the buffer holds
constexpr int AUFZ_KANAELE = 6;           // reals per sample

// Samples received in the current recording (the next one is stored at this index).
extern int iSigAufzAnzahl;
// Samples already drawn (never more than iSigAufzAnzahl); the export and the autoscale read these.
extern int iSigAufzGezeichnet;

// 1 for each channel that records.
extern int KanalAktiv[AUFZ_KANAELE];

// Date (DD-MM-YYYY) and time (HH:MM:SS) at which sample 0 was completed; empty after clearing.
constexpr int AUFZ_DATUM_GROESSE = 16;
extern char AufzeichnungsDatum[AUFZ_DATUM_GROESSE];
extern char AufzeichnungsStartzeit[AUFZ_DATUM_GROESSE];

// The recordable signals as the recording window last filled them (InitSignalTabelle).
extern SignalEintrag SignalTabelle[SIGNAL_TABELLE_GROESSE];

// Short signal names for the channel texts, per language (German, English, French) and selection
// entry. Slots 6, 7 and 22 to 38 hold 16 blanks until the recording window fills them (at most 16
// characters, UTF-8); the others are fixed.
constexpr int SIGNAL_NAMEN_SLOTS = 39;
constexpr int SIGNAL_NAME_GROESSE = 16 * 4 + 1;
extern char SignalNamen[3][SIGNAL_NAMEN_SLOTS][SIGNAL_NAME_GROESSE];

// Trace colour of each channel: red, green, blue (0-255).
extern const int KanalFarben[AUFZ_KANAELE][3];

// Start-up: points the frame's clearing seam at vAufzeichnungLeeren, so that the allocation of
// the buffer (status 2, then cleared: 1 while ON-Line or in demo mode) and every clearing of the
// frame clear the recording.
void vAufzeichnungSeamsSetzen();

// The capacity, parameter 539, bounded to 0 .. AUFZ_MAX_MESSPUNKTE: it bounds every loop over
// samples, so that a bad value from a file or a card never reaches past the buffer.
int iAufzKapazitaet();

// The scale per division of channel c (parameter 304) as the chart units divide by it: a scale of 0
// counts as the channel's scale step, so that no conversion divides by zero.
double dAufzKanalSkala(int kanal);
// A physical value of channel c in chart units.
double dDiagrammEinheit(double physisch, int kanal);

// The lowest signal index whose list position and supplementary code equal both arguments, -1
// when there is none.
int iSignalSuchen(const SignalEintrag* tabelle, int listenPosition, int zusatzCode);

// Clears the recording when it holds samples (status 2 or 3): buffer, counters, date and time; the
// status becomes 1 while ON-Line or in demo mode, else -1. Other states are left as they are.
void vAufzeichnungLeeren();

// Rescales the stored samples of every slot (below `slots`) whose factor or offset changed:
// x := (x - old offset) * new factor / old factor + new offset. A slot whose old factor is 0 keeps
// its samples. Returns 1 when a slot was rescaled, else 0.
int iUmskalieren(const double* altFaktor, const double* altOffset, const double* neuFaktor,
                 const double* neuOffset, int slots);

// Sets scale (304) and offset (305) of every enabled channel whose flag (indexed by channel) is
// set so that the drawn samples fill the chart: the scale rounded up to the next coarser step,
// between 1 and 65535 scale steps; the offset centring the range, within +-32767 offset steps.
// A range of 0.001 chart units or less keeps the scale.
void vAutoSkalierung(const int* auswahl, int slots);

// Frees the buffer and returns counters, enables, texts and names to their program-start state
// (tests).
void AufzeichnungZuruecksetzen();
