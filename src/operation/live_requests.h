// The requests through which a command window shares the device link with the open live data or
// recording window: it asks the window to leave the cyclic exchange before it sends something and
// to re-enter it afterwards. The window reads and clears them on its next pass. Main thread only.
#pragma once

// Set by SET_ANA_AKTUALISIEREN_1: the open analysis window leaves its cyclic exchange.
extern unsigned char bAnaStopAnfrage;
// Set by SET_ANA_AKTUALISIEREN_2: the open analysis window re-enters its cyclic exchange.
extern unsigned char bAnaNeustartAnfrage;
// Set through vAnaDatenAktualisieren (the frame's seam): the live data window re-evaluates the
// dimming of its values.
extern int iAnaNeuBewerten;

void SET_ANA_AKTUALISIEREN_1();
void SET_ANA_AKTUALISIEREN_2();
// Asks the live data window to re-evaluate its values on its next pass (the frame's seam
// pfAnaDatenAktualisieren points here).
void vAnaNeuBewertenAnfordern();
// Clears all three requests (a window that closes leaves the next one a clean start).
void vAnaAnfragenLoeschen();
