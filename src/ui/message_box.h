// The message and question box of the whole program, and the progress panel of long transfers.
// Both show their texts in the current language and load their panels with the main window as
// parent (top-level windows when there is none). Main thread only.
#pragma once

// Buttons modes of MELDUNG. A mode of 0 and above may carry one focus flag or MELDUNG_JA_VORGABE in
// its top bits.
constexpr int MELDUNG_OK = 0;                  // OK alone
constexpr int MELDUNG_OK_ABBRECHEN = 1;        // OK, Cancel
constexpr int MELDUNG_JA_NEIN = 2;             // Yes, No
constexpr int MELDUNG_JA_NEIN_ABBRECHEN = 3;   // Yes, No, Cancel
constexpr int MELDUNG_OK_HILFE = 4;            // OK, Help
constexpr int MELDUNG_JA_NEIN_HILFE = 5;       // Yes, No, Help (6 is the same)
constexpr int MELDUNG_WARTEN_ZEIGEN = -1;      // a box without buttons that stays on screen
constexpr int MELDUNG_WARTEN_SCHLIESSEN = -2;  // removes the box of MELDUNG_WARTEN_ZEIGEN
// Every box that shows No (Cancel beside OK) defaults to it: that button has the focus, so a stray
// or repeated Return answers No, and Escape and the close box answer No (Cancel where the box shows
// one), whatever `escape` says. A question whose first button is harmless (quitting, saving, a
// notice, the link's repeat question) says so with MELDUNG_JA_VORGABE or a focus flag: the first
// button (or the flagged one) then has the focus and Escape answers as `escape` says.
constexpr int MELDUNG_FOKUS_ERSTER = static_cast<int>(0x80000000u);
constexpr int MELDUNG_FOKUS_ZWEITER = 0x40000000;
constexpr int MELDUNG_FOKUS_DRITTER = 0x20000000;
constexpr int MELDUNG_JA_VORGABE = 0x10000000;

// Icon kinds of MELDUNG: 0 and 2 none, 1 (and any unknown kind) question, 3 information,
// 4 warning, 5 error.
constexpr int MELDUNG_OHNE_SYMBOL = 0;
constexpr int MELDUNG_FRAGE = 1;
constexpr int MELDUNG_INFO = 3;
constexpr int MELDUNG_WARNUNG = 4;
constexpr int MELDUNG_FEHLER = 5;

// Most lines of a message, and most characters of a title (a longer title is cut).
constexpr int MELDUNG_MAX_ZEILEN = 10;
constexpr int MELDUNG_MAX_TITEL = 55;

// Shows a modal message box and waits until a button, the Escape key (when `escape` is not 0),
// the close box (as Escape) or the close-all-dialogs request ends it (the default No: see above). An
// empty or null title gives the icon kind's default title; the message may hold "\n" line breaks; a Help
// button opens help topic `hilfeId` when it is 0 or above and leaves the box open. Returns 2 for the first
// button (Yes, OK), 1 for No, 0 for Cancel (Escape and the close-all request count as Cancel, in
// the Yes/No box as No); -1 for a message of more than 10 lines (nothing shown); 0 for the modes
// -1 and -2, and 0 when the box cannot be loaded. An unknown mode shows OK alone.
int MELDUNG(int modus, int symbol, int escape, const char* titel, const char* text, int hilfeId);

// The progress panel. Mode 1 opens it with the caption (a panel still open is closed first);
// mode 2 returns 1 when the user pressed Cancel since the last call (the indicator keeps its
// value), else sets the indicator to `prozent` (0 to 100) and returns 0; mode 3 closes it, with
// `offenLassen` 0 after showing 100 % for 0.5 s, else at once. Modes 2 and 3 without an open
// panel, and any other mode, do nothing. Returns 0 unless mode 2 saw a Cancel.
int FORTSCHRITT(int modus, const char* text, int prozent, int offenLassen);

// How long mode 3 holds the full indicator after a success (program seconds), and how many such
// holds the program has made since it started: benchmarks leave them out of a transfer's line time.
constexpr double FORTSCHRITT_HALTEZEIT = 0.5;
long lFortschrittHalteAnzahl();

// The panel of the box that MELDUNG shows at this moment (also the box left by mode -1), 0 when
// none. For windows that must find it, and for tests.
int iMeldungPanel();
// The open progress panel, 0 when none.
int iFortschrittPanel();

// The panels and controls of the message panel file.
constexpr const char* MELDUNG_DATEI = "meldung.uir";
constexpr int P_FRAGE = 1;  // no icon or the question icon
constexpr int P_FRAGE_I = 2;
constexpr int P_WARNUNG = 3;
constexpr int P_FEHLER = 4;
constexpr int P_STATUS = 5;
constexpr int P_ERROR = 6;  // the correction list of the limit check
// Controls of the four message panels.
constexpr int TASTE_JA = 2;
constexpr int TASTE_NEIN = 3;
constexpr int TASTE_ABBR = 4;
constexpr int TASTE_ESC = 5;
constexpr int PICTURE = 6;
constexpr int TEXTMSG = 7;
// Controls of P_STATUS.
constexpr int PROZENT = 2;
constexpr int ABBR = 3;
// Controls of P_ERROR: the OK and help buttons, the text above the table (the table is made at
// run time below it, at top 70).
constexpr int P_ERROR_OK = 2;
constexpr int P_ERROR_HILFE = 3;
constexpr int P_ERROR_TEXT = 4;

// The main window's panel, the parent of every popup and parameter window; 0 while no main window
// exists (popups are then top-level windows). Start-up points it at the frame's value; the default
// gives 0.
extern int (*pfHauptPanel)();

// Registers the message panel file with the panel layer (done by MELDUNG and FORTSCHRITT on first
// use; repeated calls do nothing). Returns 0.
int iMeldungDateiRegistrieren();
