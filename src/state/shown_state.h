// The card's state as the status line shows it, between the card's status answers.
#pragma once

// The card's state as the status line shows it. A status answer (SET_STATUSBYTE 1) is the card's
// word; a control byte 1 that the card took from the program after it (vSteuerbyteGenommen) changes
// what it shows of Local Control (bits 20h and 40h) and the enable (bits 02h and 04h) until the next
// answer: GET_STATUSBYTE_GEZEIGT gives status byte 1 so changed. Manual operation that the card took
// after it (vHandbetriebGenommen) changes, on a family-two enhanced controller, what it shows of the
// manual mode (bit 80h, "Manual" while on, "Automatic" once off). A card that did not answer an
// exchange (vKartenzustandUnbekannt) has an unknown state until its next answer.
void vSteuerbyteGenommen(int byte1);
// The card took a manual-operation word: `an` 0 switched manual operation off, else on (standing
// or travelling).
void vHandbetriebGenommen(int an);
int GET_STATUSBYTE_GEZEIGT();
void vKartenzustandUnbekannt();
int iKartenzustandUnbekannt();
