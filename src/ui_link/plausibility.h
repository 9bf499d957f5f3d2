// Checks that related parameters of the data set agree with each other: the analog input each
// signal uses, the signal type of analog input A against the operating mode, the syntax of the
// device ident, the order of the four solenoid current limits and the dependencies of the
// controller mode, the pressure signals and digital output 2. Each may correct the data set and
// tells the user what it did in the current language; only iParamAbhaengigkeitPruefen writes to
// the card. Main thread only.
#pragma once

// Slots of iEingangZuordnungPruefen: the signal whose used input is checked.
constexpr int SLOT_EINGANG_A = 0;    // 131 / 132, command-value inputs
constexpr int SLOT_EINGANG_B = 1;    // 135 / 136, command-value inputs
constexpr int SLOT_ISTWERT = 2;      // 139 / 140, feedback inputs
constexpr int SLOT_DRUCK_SOLL = 3;   // 10131 / 10132, command-value inputs
constexpr int SLOT_DRUCK_IST_1 = 4;  // 10139 / 10140, feedback inputs
constexpr int SLOT_DRUCK_IST_2 = 5;  // 10146 / 10147, feedback inputs
constexpr int EINGANG_SLOTS = 6;

// The used input of `slot` against its signal type and against the other signals' inputs.
// modus 0 both steps, 1 only the shared-input test, 2 only the input search; melden 0 silent,
// 1 warnings, 2 the shared-input test asks whether to keep a shared input.
// Returns 0 nothing to change (or a shared input kept), 1 the used input was moved or an input is
// shared, 4 no fitting input (after the warning), 5 no fitting input (silent). The search moves
// only the used input of the slot, to the next input that can carry the signal type (wrapping to
// input 0); an input outside the device's range counts as unfit and every input is tried once. A
// slot outside 0 to 5 returns 0 and changes nothing. Nothing is written to the card.
signed char iEingangZuordnungPruefen(int modus, int melden, int slot);

// Lets the signal type of analog input A (131) follow the operating mode (121) on a card without
// feedback value or in controller mode -9: bipolar mode 2 needs type 1, the unipolar modes 0, 1,
// 3 and 4 turn type 1 into 0. After a change the input kind of slot 0 is refreshed and, with
// `melden`, a warning is shown. Returns 1 when 131 changed, else 0. Nothing is written to the card.
signed char iSignalTypAnpassen(int melden);

// 0 when `kennung` (UTF-8) is a valid 16-character device ident, else -1 (also for null and for
// characters that the card's character set cannot hold).
signed char iKennungPruefen(const char* kennung);

// The four solenoid current limits 11 to 14 (Imin A, Imax A, Imin B, Imax B).
// modus 2: sets all four to their defaults (after the information with `melden`) and returns 1.
// Otherwise, only with capability 50 and valve type (252) 1: returns 0 when Imax A > Imin A >
// Imax B > Imin B, else shows the information with `melden` and returns 3 after setting the
// defaults (modus 1) or 2 changing nothing (other modus). Without the capability or valve type 0.
// Nothing is written to the card.
signed char iStromgrenzenPruefen(unsigned char melden, unsigned char modus);

// May parameter `nr` take the new value `wert`? Checks 41, 131, 171 (wert: digital output 2),
// 10131 and 10138 against the other parameters; every other number gives 0. Returns 0 allowed
// (possibly after correcting other parameters in the data set and on the card), 1 refused (the
// caller restores the old value). A correction written to the card stops at the first write that
// failed and left the program OFF-Line (the link has told the user); the data set keeps every
// corrected value.
int iParamAbhaengigkeitPruefen(int nr, int wert, int melden);
