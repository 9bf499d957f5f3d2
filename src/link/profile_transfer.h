// The motion profiles between the profile store and an enhanced controller card, one sequence at
// a time through the profile groups (write CFh, read DFh) under a progress panel of their own.
#pragma once

// Direction 0 reads the card's profiles into the store, 1 sends the store to the card. Returns
// 0 success (also OFF-Line: nothing to do), -2 not an enhanced controller card, -1 no profiles
// (none on the card when reading: the store is unchanged; none in the store when sending: the
// card's are deleted), 1 the profile list could not be exchanged, 2 cancelled, 3 the card's data
// is invalid, 4 the card sent more or fewer sequences than it announced. 3 and 4 are reported.
// A send that does not run to its end (cancel or failure) keeps nothing on the card (no A4h);
// the caller reports the card as possibly programmed incompletely.
int PROFILDATEN_UEBERTRAGEN(int direction);

// The please-wait notice while the card keeps the profiles sent: 1 shows it, 0 removes it. The
// operation windows point it at their own notice at start-up; the default is the message box
// without buttons.
using MeldungProfileFunktion = int (*)(int open);
extern MeldungProfileFunktion iMeldungProfileAktualisieren;
int MeldungProfileStandard(int open);
