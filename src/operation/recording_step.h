// One acquisition step of the signal recording, which the recording window runs on every pass of
// its loop: it opens the card's recording stream when needed and reads one sample (or, in demo
// mode, generates one), and with the phase -10 it prepares the per-slot scaling from raw card
// values to chart units.
#pragma once

#include "operation/recording_data.h"

// Acquisition phases.
constexpr int AUFZ_PHASE_VORBEREITEN = -10;  // prepare the slot scaling
constexpr int AUFZ_PHASE_UNMOEGLICH = -2;    // no buffer, OFF-Line, or a command failed
constexpr int AUFZ_PHASE_BEENDET = -1;       // the card reported the end, or the chart is full
constexpr int AUFZ_PHASE_GESTOPPT = 0;
constexpr int AUFZ_PHASE_FOLGEND = 1;     // running: the next sample comes without a request
constexpr int AUFZ_PHASE_ANFORDERND = 2;  // running: every step asks with 'Q'
constexpr int AUFZ_PHASE_PAUSIERT = 3;

// The acquisition state the recording window keeps: the phase, the stream flag (1 while the
// stream is open), the number of enabled channels and, per slot (the k-th enabled channel), the
// factor and offset from a raw card value to chart units.
extern int iAufzPhase;
extern int bAufzStromAktiv;
extern int iAufzAktiveKanaele;
extern double SlotFaktor[AUFZ_KANAELE];
extern double SlotOffset[AUFZ_KANAELE];

// One step. Phase -10 prepares the slot scaling (factor F of the channel's signal, scale s and
// offset o: factor F × 2 / (6 s), offset 2 o / (6 s)), sets the channel count, clears the drawn
// count and settles the status of existing samples (3 full or finished, else 2); result 0.
// Phases 1 and 2 open the stream when it is closed and read (or generate) one sample. Phase -2 does
// nothing. Any other phase closes an open stream. Results: -1 no new sample now; 0 progress; 1 the
// recording ended (phase -1); 2 the drawn samples reached the capacity (phase -1); 3 failure (the
// stream failed to open or close, or a read failed twice).
int iAufzeichnungSchritt(int* phase, int* strom, int* kanaele, double* faktor, double* offset);

// Demo signal of channel `kanal` (0-5) in sample n of a recording of capacity k (physical value):
// a square wave, a sawtooth, a sine over the recording, a sine over a tenth of it (at least one
// sample), and the two cosines of these periods decaying over a tenth.
double dDemoSignal(int kanal, int n, int k);

// Stores one generated demo sample of the enabled channels. Returns 2 when the capacity is reached,
// 0 while the status is below 1 (nothing stored), else 4.
int iDemoSignale();

// The acquisition state back to its program-start values (tests).
void AufzeichnungSchrittZuruecksetzen();
