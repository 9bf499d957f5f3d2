// Seams of the main window and of the recording: the start-up and the ON-Line switch call them;
// the main window and the recording set them when they exist. Each has a safe default (a null
// seam does nothing). Main thread only.
#pragma once

// The start splash: mode 0 shows it with the program title, the software and firmware versions,
// mode 2 closes it. Null: nothing is shown.
extern void (*pfInfoFenster)(int mode, const char* title, const char* software, const char* firmware);
// Loads the main panel and returns its handle (< 0 when it cannot be loaded). Null: a plain
// top-level window with the program title.
extern int (*pfHauptPanelLaden)();
// Sets the status timer's interval (seconds) and enables (1) or disables (0) it. Null: nothing.
extern void (*pfStatusTimer)(double interval, int enable);

// The recording buffer of 250 samples of six reals, allocated at start; null without one.
constexpr int SIGAUFZ_PROBEN = 250;
constexpr int SIGAUFZ_KANAELE = 6;
extern double* SigAufzPuffer;
// 0 no buffer, 2 the buffer is allocated.
extern int iSigAufzStatus;
// Clears the recording (the buffer). The recording sets the seam; the default zeroes the buffer.
extern void (*pfClearAufzeichnung)();
void vClearAufzeichnung();
// Refreshes the recording window's channel settings (mode 1). Default: nothing.
extern void (*pfRunSigAufz)(int mode);
void RunSigAufz(int mode);
// Asks an open live data window to re-evaluate which of its values are dimmed (the status line
// calls it when the control source or the manual mode changes). Default: nothing.
extern void (*pfAnaDatenAktualisieren)();
void vAnaDatenAktualisieren();
// Allocates the buffer (status 2, cleared) or leaves it null (status 0); a second call keeps it.
void vSigAufzPufferAnlegen();
// Frees the buffer when one was allocated; status 0.
void vSigAufzPufferFreigeben();
// Runs the closing step of an open command window when the program ends (direct actuation off,
// manual operation off, the preset off), so that no valve stays driven by a program that has
// gone. Null: nothing.
extern void (*pfBefehlFensterBeenden)();
// Stops the motion that an open command window runs, as the window's own stop does (the axis of
// Handbetrieb standing, the solenoids of Ventil Betätigung at 0), the window staying open: called
// before the quit question. Null: nothing.
extern void (*pfBefehlFensterAnhalten)();
