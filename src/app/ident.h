// The evaluation of the device ident: from the device's type text, its firmware version (parameter
// 542) and the ident (parameter 544) it decides the device family, keeps or replaces the ident,
// refuses devices this program cannot serve and sets every capability flag. Main thread only.
#pragma once

#include <string>

// Results of KENNUNG_AUSWERTEN.
constexpr int KENNUNG_OK = 0;
constexpr int KENNUNG_ABGELEHNT = 1;
constexpr int KENNUNG_UNGUELTIG = 2;

// Evaluates the ident. `typeText` is the device's type text (parameter 541) or "-1"/"-2" (first two
// characters), which keep the family and take the card type from the ident; "-2" also skips the
// card-type check. `mode` -1 keeps the ident, 0 stores the default ident and reads 544 from the
// card, 1 stores the default ident, -2 stops after the card-type check. `notify` 1 shows the notice
// that the used inputs were adapted. Returns 0 accepted (flags set), 1 refused with a message
// (unknown family, newer generation, firmware outside the range, card type the family does not
// have; family, ident and flags as before, except a family already selected from the type text),
// 2 the ident read from the card is invalid (the default ident is stored, message shown).
int KENNUNG_AUSWERTEN(const char* typeText, int mode, int notify);

// The family a device's type text names, as the evaluation reads it: 0 for "PX8", 1 for "VL6"
// (searched in that order), -1 for a text that names neither.
int iTyptextFamilie(const char* typeText);

// After a parameter file's ident was evaluated: the position selection of family two's amplifier
// (parameter 601, GET_FEATURE_57) exists exactly when the evaluation allows it and the file holds
// it. The evaluation alone assumes it OFF-Line and refuses it ON-Line without a device answer; the
// file shows what the device it was written for had.
void vPositionswahlNachDatei(int fileHasIt);

// The evaluation's card-type check for an ident that is not stored (a file's): 0 when `family`
// (0 or 1) has the card type of `kennung` (character 10), else 1 after the evaluation's message
// that the type is not supported. Changes nothing.
int iKennungKartentypPruefen(const char* kennung, int family);

// The default ident of a family (0 or 1) and card type (0 to 2) as it stands in this run (its
// solenoid digit may have been changed); a card type outside 0 to 2 gives that of card type 0.
const char* pStandardKennung(int family, int cardType);
// Writes the solenoid digit (character 11) into the default ident of that family and card type for
// the rest of the run. Returns 0, or 1 (nothing changed) for a family, card type or digit out of
// range (the digit must be "0" to "2").
int iStandardKennungMagnete(int family, int cardType, char digit);
// The firmware range of a family and card type: minimum and maximum version texts. Family one with
// card type 2 has no range of its own: the family's maximum is given (used for display only).
const char* pFirmwareMinimum();
const char* pFirmwareMaximum(int family);

// Program-start state of the default idents and of the evaluation's memory (tests).
void vKennungAuswertungZuruecksetzen();

// The ident in the form that files hold (the configuration file, parameter files): the ident as
// held, with "3" back at the position of the input kind (GET_FEATURE_46 1 or 2) that the
// evaluation replaced by "0".
std::string sKennungDateiform();
