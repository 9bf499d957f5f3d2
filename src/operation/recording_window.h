// The recording window: starts, pauses, continues and clears a recording on the card, collects the
// samples while it is open, draws them with a time cursor and readouts, opens the signal
// assignment, autoscales the channels and exports the recording. Modal when no command window is
// open; beside a command window it is a modeless window (kind 39) and every call runs one pass,
// driven by the stop and restart requests of that window.
#pragma once

// Mode 0 opens the window (set-up on the first call after a closing) and runs its loop: modal until
// it is closed, beside a command window one pass; returns 0. Any other mode only enables the
// channels below parameter 540 and returns 1. The frame reaches it through its RunSigAufz seam.
int iRunSigAufz(int modus);

// The window's channel switches (trace shown or hidden).
extern int KanalSchalter[6];
// -1 nothing pending, 1 just autoscaled, 0 the new scales are written in this pass.
extern int iAutoskalSenden;

// The window's panels while it is open (0 otherwise), for tests and the frame.
int iSigAufzPanel();
int iSigZuordPanel();

// Start-up: points the frame's RunSigAufz seam at iRunSigAufz.
void vSigAufzSeamSetzen();

// The window closed and its state back at program start (tests).
void vSigAufzZuruecksetzen();
