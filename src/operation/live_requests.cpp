/*
 * Holds three independent request flags that stay set until cleared, so repeated requests before
 * the window's next pass collapse into one.
 */
#include "operation/live_requests.h"

unsigned char bAnaStopAnfrage = 0;
unsigned char bAnaNeustartAnfrage = 0;
int iAnaNeuBewerten = 0;

void SET_ANA_AKTUALISIEREN_1() {
    bAnaStopAnfrage = 1;
}

void SET_ANA_AKTUALISIEREN_2() {
    bAnaNeustartAnfrage = 1;
}

void vAnaNeuBewertenAnfordern() {
    iAnaNeuBewerten = 1;
}

void vAnaAnfragenLoeschen() {
    bAnaStopAnfrage = 0;
    bAnaNeustartAnfrage = 0;
    iAnaNeuBewerten = 0;
}
