// The command windows: direct solenoid actuation (modeless kind 32) and manual operation (kind 34),
// each with its own loop, plus the Local Control and enable toggles of control byte 1. While a live
// data or recording window is open beside a command window, the command window's loop runs one
// cycle of it per pass and brackets every own transfer with that window's stop and restart
// requests (operation/live_requests.h). Main thread only.
#pragma once

// What the loops of the command windows share: their panel, the buttons that an analysis window
// beside them dims, and the two display flags.
struct BefehlFensterAnzeige {
    int iPanel = 0;
    int iKnoepfe[2] = {0, 0};  // controls dimmed while an analysis window is open (0: none)
    unsigned char bNachVorne = 1;
    unsigned char bGedimmt = 0;
    unsigned char bAusgang = 0;  // the Escape key or the close box asked for the way out
    long lNeustarts = 0;         // the card's restarts the window has seen (link/search.h)
};

// Runs one cycle of the open analysis window (recording or live data); nothing without one.
void vAnalyseZyklus();
// Closes an open analysis window as its own close button would (the live data window leaves the
// cyclic read, the recording closes its stream); nothing without one.
void vAnalyseFensterSchliessen();
// The start of every pass: without an analysis window the buttons are undimmed and the panel is
// brought to the front again next time one opens; with one, one cycle of it runs, the buttons are
// dimmed and the own panel is shown once.
void vBefehlDurchlaufBeginn(BefehlFensterAnzeige& a);
// Takes the next event without waiting into *panel and *control: the next user event, or with
// `ausListe` the pending event of the own panel that its controls' callbacks posted in the list of
// modeless windows. Returns 1 when it belongs to the own panel, 0 otherwise (no event: the loop
// idles briefly).
int iBefehlEreignis(const BefehlFensterAnzeige& a, int* panel, int* control, int ausListe);
// 1 while a command window's loop waits for its next event (tests act on the window then).
int iBefehlFensterWartet();
// The closing step of the command window that opens (direct actuation off, manual operation off,
// the preset off) and its stop (`anhalten`, the motion stopped with the window open: none for a
// window that runs none); both null when it closes.
void vBefehlSchlussSetzen(void (*schluss)(), void (*anhalten)() = nullptr);
// The open command window of kind `art` may move the machine while `bewegt` says so: a card that
// stops answering under it brings boxes that name that first (link/card_left_on.h, sBewegungText),
// and the notice after them is the window's notice that it could not be switched off
// (vNichtAusMelden), said once; `verloren`, when given, runs just before that notice (the card
// lost: the window shows what it can no longer switch). Null: nothing moves
// (vBefehlSchlussSetzen(nullptr) clears it too).
void vBefehlBewegungSetzen(int art, bool (*bewegt)(), void (*verloren)() = nullptr);
// Stops the motion of the open command window by its own stop, before a question of the program
// (the quit question of the main window's close box). Nothing without one, or once its closing
// step has run.
void vBefehlFensterAnhalten();
// The program ends: an open command window's closing step runs now, after an analysis window
// beside it is closed as its own button would; called from inside that window's cycle, the close
// is posted and the step runs in the command window's next pass. Nothing without a command window.
void vBefehlFensterBeenden();
// 1 once the program's end has run the open window's closing step (its loop then just ends);
// runs a step that waited for the analysis window once that is closed.
int iBefehlFensterBeendet();
// Lets the Escape key and the close box of the window's panel ask for its way out, and takes the
// card's restarts so far as seen.
void vBefehlFensterBegleiten(BefehlFensterAnzeige& a);
// 1 once after the Escape key or the close box asked for the window's way out.
int iBefehlAusgang(BefehlFensterAnzeige& a);
// 1 once after the card restarted (a link reset it answered) since the window last looked: the card
// no longer does what the window had it do.
int iBefehlKarteNeugestartet(BefehlFensterAnzeige& a);
// Tells the user that the card restarted and so switched off what the command window of kind
// `art` (FENSTER_DIREKTANSTEUERUNG, FENSTER_SOLLWERTVORGABE, FENSTER_HANDBETRIEB) had it do.
void vKarteNeugestartetMelden(int art);

// The test travel of the profile generator, for the message below (it has no window kind).
constexpr int BEFEHL_TESTFAHRT = 1;
// Tells the user that what the command window of kind `art` (the kinds above, or BEFEHL_TESTFAHRT)
// had the card do could not be switched off and that the card may still do it. Said once until a
// command window's pass finds the program ON-Line again (iBefehlKarteVerloren): a lost card, whose
// every switch-off fails, is said once. Each call lists what the card may still do for the end's
// verdict (link/card_left_on.h), whether the notice is shown or not: the window and, for the direct
// actuation, the solenoids it may drive ("solenoid A of Ventil Betätigung").
void vNichtAusMelden(int art);
// The card lost under the command window of kind `art`: 1 when the program is OFF-Line. Nothing
// else goes OFF-Line while a command window is open, so the card was lost: its state is unknown
// and the window can switch nothing off any more. An analysis window beside it is closed as its
// own button would, and when the window may have something switched on in the card (`an`) the user
// learns that it may still be on (vNichtAusMelden). The caller then closes the window at once,
// sending nothing. 0 while ON-Line.
int iBefehlKarteVerloren(int art, int an);

// Around the own transfer of a user action: the stop request, one cycle and the own panel shown
// again (before); the restart request (after). Nothing without an analysis window.
void vBefehlAktionVorher(const BefehlFensterAnzeige& a);
void vBefehlAktionNachher();

// The direct solenoid actuation window: the warning question, then the window until Close (with
// the question again). Returns 0.
int iVentilBetaetigung();
// Mode 0: captions, ranges and the initial state; both modes: the slide's colours by the state of
// the start switch.
void vVentilBetLabels(int panel, int mode, int sprache);
// The drive value of a percentage: p × (full scale ÷ 100), the division first; 0 % gives 0.
int iVentilBetWert(int prozent);

// The manual operation window: word 1 at opening, the direction buttons, word 0 at Close.
// Returns 0.
int iHandbetrieb();
void WriteHandBetrieb(int panel, int sprache);

// Flip bit 0 (Local Control) or bit 1 (enable) of control byte 1 and send the control bytes with
// AAh (the second one 0). The stored control byte changes only when the card took it.
void vLocalControlUmschalten();
void vFreigabeUmschalten();

// The panel of the open direct actuation or manual operation window, 0 when none (tests).
int iVentilBetPanel();
int iHandBetrPanel();
