// The two notices after the controller mode of a card has been changed in a window (the controller
// mode itself, or the fieldbus's controller mode): the information that values on the card are
// adapted, and on a CANopen card how to have its process-data objects mapped anew. Both in the
// language of the open window (ParDialog). Main thread only.
#pragma once

// The information box (OK only; help 7805 on family VL6, 20 on QMR). Returns MELDUNG's result:
// 2 after OK, 0 when the close-all-dialogs request closed it.
int iModusAnpassenHinweis();
// On a CANopen card (fieldbus letter "C") the warning box about the PDO mapping; nothing on others.
void vPdoWarnung();
