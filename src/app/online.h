// Switching ON-Line and OFF-Line, sending the whole data set to the card, the handling of a
// parameter inconsistency the card reports, and the orderly end. Main thread only.
#pragma once

#include <string>

// Help ids of the inconsistency question: VL6 and QMR.
constexpr int HILFE_INKONSISTENZ_VL6 = 7300;
constexpr int HILFE_INKONSISTENZ_QMR = 102;

// Mode 0 toggles ON-Line and OFF-Line (going OFF-Line gives the card back first, going ON-Line
// offers to take over the card's data or to program the card); mode 1 programs the card and leaves
// the program OFF-Line; mode 2 programs it after a command-line load and leaves it ON-Line on
// success. No result: the outcome is the ON-Line flag and, for a failed send, program status 3.
void DATENSATZ_SENDEN(int mode);

// The result of the last sending of DATENSATZ_SENDEN (0 success or nothing sent, else the failing
// step's transfer result), for tests.
int iSendeErgebnis();

// Asks whether to read the card again after another party changed its parameters. Returns 0 when
// it was read again, 1 when the user only acknowledged the difference (not asked again until a
// reading or sending succeeds).
char INKONSISTENZ_BEHANDELN();

// The text of a question before the link ends (going OFF-Line by any way, quitting): `frage`, and
// while the program holds the card (iKarteGehalten) the line that the enable is taken back and
// the TERV Control ended, in `sprache` (0 German, 1 English, 2 French).
std::string sFrageVorTrennung(const char* frage, int sprache);

// Asks whether to quit (saying that the card is given back while the program holds it) and, with a
// modified data set, whether to save it; when confirmed ends the command windows, gives the card
// back (vKarteZurueckgebenAmEnde), writes the configuration, discards the toolbar, frees the recording
// buffer and quits the event loop.
void PROGRAMM_BEENDEN();
// The same end without any question, when the window system ends the program (the session ends, a
// signal).
void vBeendenAngefordert();
// The end's verdict on the card, once the end has given it back: what the program still holds
// (a release that did not come) is listed with what the card did not take back before
// (link/card_left_on.h). Returns 0 when nothing is listed; else writes the one line that names it
// to standard error and returns EXIT_KARTE_OFFEN.
int iEndeUrteil();
// The program ends (1) or runs on (0): the state that its windows and boxes read, and the link's
// rule of repeats that goes with it (link/protocol.h).
void vProgrammEndetSetzen(int an);
// 1 when the last PROGRAMM_BEENDEN (or vBeendenAngefordert) ended the program, 0 when it stays.
int iBeendenBestaetigt();
