// Switching OFF-Line, the link reset and the device search over the USB bridge and RS-232.
#pragma once

// Switches the program OFF-Line, the one way there for every caller: closes the port (ending a
// transfer that gave up), gives the card back while the program holds it and its line is there
// (vKarteZurueckgeben: the enable, then Local Control, one exchange each without retry or
// message), clears the ON-Line flag, repairs a fieldbus address of -1, clears the fieldbus lists
// 90h and 91h, clears the status and control bytes, clears the set-up mode values, sets the USB
// flag from the device family and has the menu, the toolbar and the status line refreshed from the
// state (vMenueAktualisieren(0)): the status line says OFF-Line from here. When it switches an ON-Line
// program whose line is gone (bLeitungWeg), it then says so in the one notice of the broken
// connection; when the card may still hold the enable or Local Control (the release was not taken,
// KarteNochAktiv), the notice says that too, or says it alone with a card that did not answer. No
// notice when `melden` is 0 (the end of the program, the exit questions). Never fails.
void OFFLINE_SCHALTEN(int melden = 1);
// Whether the last switch from ON-Line to OFF-Line has been told to the user (OFFLINE_SCHALTEN's
// notice, or vKeineKommunikationMelden's), and the mark that it has: one notice per lost card.
bool bOfflineGemeldet();
void vOfflineGemeldet();
// Selects the USB bridge as the device search does (a new connection: the bridges counted afresh, so
// that one plugged in again, also after a loss, is found; the wanted device, the one bridge, or the
// user's choice among several). Only while no connection is open. 0
// selected, 1 none to select (a wanted device that is missing has been said), 2 no bridge counted.
int iUsbGeraetWaehlen();

// Re-opens the link and resets the card (A8h after 2.0 s, then A0h after 1.0 s) under a please-
// wait box. Returns the transfer result of the last step (0 success); with `showMessages` a failure
// is also reported. A line that is gone (bLeitungWeg) fails at the re-open, without the box, the
// waits or the report.
int KARTE_RESET(char showMessages);
// How many resets the card has answered since the program started. Each one restarted the card,
// which then left what the tool had it do (direct actuation, manual operation, the preset value):
// windows that drive the card compare it to see that.
long lKartenNeustarts();

// Searches the card on the selected interface (and, with `mayTryOther`, once on the other one)
// and identifies it (A0h answered by 11h); a new connection (vLeitungNeu). Returns 0 when a card answered,
// else 1 (the program status is then 1). The port is closed afterwards in every case. A COM port or USB
// bridge held by another program is reported (SCHNITTSTELLEN_FEHLERMELDUNG) even without `showMessages`.
int GERAET_SUCHEN(char showMessages, char mayTryOther);

// The choice among `count` matching USB bridges: the device number of the chosen one, or -1 when
// cancelled. Start-up points it at the USB device dialog; the default chooses none (-1).
extern int (*pfUsbGeraetAuswahl)(int count);
