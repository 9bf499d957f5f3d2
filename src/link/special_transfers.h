// Transfers that the group transfers cannot do alone, each for one purpose: the values that
// depend on the signal scaling, direct actuation of the solenoids (group B0h), the manual-
// operation word (BDh), the per-solenoid groups, the valve-specific settings kept when a data
// set is sent, the drive resolution factors and the recording parameters channel by channel.
// Results are the transfer results of link/comm_errors.h unless a function says otherwise.
#pragma once

// Sends the values that depend on the scaling of `kind` (1 the reference-scaling values, 2 the
// values in reference units), each rounded to its total factor and written alone; with
// `progress` under the progress panel, whose Cancel asks whether to stop. Returns 0, -1 OFF-Line,
// 1 a value without write position, 2 cancelled, or the failing write's result; every failure
// switches OFF-Line.
int SKALIERTE_PARAMETER_SENDEN(int kind, int progress);

// Direct actuation (group B0h, parameters 501 to 503 in `numbers`, their types in `types`):
// `on` 0 switches it off (501 = 1, 502 = 0, 503 = 0 in one write); otherwise 501 := 0 first and
// the value goes to solenoid A (selector 0, 2, 3) or B (selector 1), the other one cleared in the
// same write. Returns 0, -1 OFF-Line, 1 when 501 to 503 have no storage (nothing sent), or the
// first failing write's result (the write has reported it).
int GRUPPE_B0_SCHREIBEN(int selector, int value, int on, int numbers[3], int types[3]);

// The manual-operation word at BDh/20h: 0 off; else 1, plus 2 fast, plus 4 for direction 1 or 8
// for direction 2. Returns the result of the write (-1 OFF-Line).
int WERT_BD_SENDEN(int on, int fast, int direction);

// The per-solenoid group for every solenoid in turn: selects it (parameter 221, sent), then
// writes (direction 0) or reads (1) the whole group over the lists (ParameterTypen and
// ParameterNummern or lists of the same length). Solenoid 0 is selected again on every way out.
// Returns 0, -2 for another direction or without storage of 221, else the failing step's result.
int MAGNETWEISE_UEBERTRAGEN(int direction, int types[], int numbers[]);

// Asks whether the valve-specific settings of the card are kept when the data set is sent; if
// so, reads them into the data set. Returns 0 proceed, -1 cancelled or OFF-Line, 2 cancelled
// during the reading, or the failing read's result (then OFF-Line).
int VENTILPARAMETER_LESEN(int progress);

// The drive resolution factors: read from the card ON-Line (each only after the earlier reads
// succeeded), computed from the defaults of 522 and 523 OFF-Line. Returns 0 or the failing read's
// result.
int ANTRIEB_PARAMETER_LESEN();

// The recording parameters channel by channel (at most six): direction 0 writes them, 1 reads
// them. The link stays open after the recorder groups. Returns 0, 2 cancelled, or the failing
// transfer's result; it does not switch OFF-Line itself.
int AUFZEICHNUNG_PARAMETER_UEBERTRAGEN(int direction);

// The send-choice dialog (0 send all, 1 keep the valve-specific settings, -1 cancelled); start-up
// points it at the dialog. The default answers -1: nothing is read or sent.
extern int (*pfParameterSendenAuswahl)();

// The limit check of the stored parameters of class "p": corrects the values out of range and
// shows their list. Start-up points it at the program's check; the default checks nothing.
using GrenzwertPruefungPFunktion = void (*)();
void SET_GRENZWERT_PRUEFUNG_P(GrenzwertPruefungPFunktion f);
GrenzwertPruefungPFunktion GET_GRENZWERT_PRUEFUNG_P();
