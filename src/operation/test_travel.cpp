// Test travel commands and status poll of the profile window.
#include "operation/test_travel.h"

#include "link/commands.h"
#include "link/search.h"
#include "link/transfers.h"
#include "operation/profile_panel.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/hooks.h"
#include "state/parameters.h"
#include "state/profile_params.h"
#include "ui_link/profile_sequences.h"

namespace {

constexpr int kProfilGruppe = 0xCF;
constexpr int kPosBearbeitung = 0x23;
constexpr int kPosGanzesProfil = 0x2A;
constexpr int kStart = 11;
constexpr int kStop = 12;

constexpr int kZyklus = 0xE0;
int kNummern[4] = {1013, 1014, 1018, 1021};
int kTypen[4] = {1, 1, 0, 2};

int gStatus1 = 0;
int gStatus2 = 0;
double gIstwert = 0.0;

int WertSchreiben(int position, int wert) {
    return WERT_SENDEN(1, &wert, kProfilGruppe, position, 0, 0.0);
}

}  // namespace

void vTestfahrtStatusZuruecksetzen() {
    gStatus1 = gStatus2 = 0;
    gIstwert = 0.0;
}

int iTestfahrtBeenden(int modus, int* zyklusLaeuft, int ganzesProfil, int* fahrbefehl,
                      int* stopzeitAngehoben) {
    int zyklus = 0;
    if (*zyklusLaeuft) {
        zyklus = WERTE_LESEN(ZYKLUS_STOP, 0x20, 4, kZyklus, kNummern, kTypen, nullptr);
        *zyklusLaeuft = 0;
    }
    if (modus >= 3) return zyklus;
    // A stop that the card did not take (or that was not sent, OFF-Line) outweighs the rest: the
    // travel may go on.
    const bool gestoppt = WertSchreiben(kPosBearbeitung, kStop) == 0;
    if (zyklus != 0) return gestoppt ? zyklus : 2;
    *fahrbefehl = 1;
    WertSchreiben(kPosGanzesProfil, ganzesProfil);
    if (modus == 1) *fahrbefehl = 2;
    const int stopzeit = *stopzeitAngehoben ? iSequenzStopzeitSenden(0, stopzeitAngehoben) : 0;
    if (!gestoppt) return 2;
    return stopzeit == -1 ? -1 : 0;
}

int iTestfahrtBefehl(int* zustand, int befehl) {
    switch (befehl) {
        case 0:
            if (*zustand == 6 || *zustand == 8 || *zustand == 10) ++*zustand;
            WertSchreiben(kPosBearbeitung, kStop);
            return 0;
        case 1:
            if (*zustand == 7 || *zustand == 9 || *zustand == 11) --*zustand;
            return 0;
        case 2: {
            if (*zustand != 6 && *zustand != 8 && *zustand != 10) return -1;
            WertSchreiben(kPosGanzesProfil, *zustand == 6 ? 1 : 0);
            if (*zustand != 6) {
                const int r = GRUPPEN_SCHREIBEN(kProfilGruppe, 3, 0x21, ProfilParamTypen, ProfilParamNummern,
                                                PROFIL_PARAM_ANZAHL);
                // The card was not told which block: it must not start one.
                if (r != 0) return r;
            }
            WertSchreiben(kPosBearbeitung, kStart);
            return 0;
        }
        case 3:
            WertSchreiben(kPosBearbeitung, kStart);
            return 0;
        default:
            return 0;
    }
}

int iTestfahrtStatus(int zustand, int* zyklusLaeuft) {
    if (zustand == -2) return -3;
    // The card-type digit as the class key: only the values that exist for this card type are
    // stored (the status bytes not on a card that delivers none).
    char kartentyp[4] = {};
    KARTENTYP_TEXT(kartentyp);
    const int r = WERTE_LESEN(*zyklusLaeuft ? ZYKLUS_LESEN : ZYKLUS_START_LESEN, 0x20, 4, kZyklus, kNummern,
                              kTypen, kartentyp);
    *zyklusLaeuft = 1;
    if (r != 0) {
        // The link reported the failure; a port that could not be opened leaves the program
        // ON-Line, with the card's state unknown all the same: OFF-Line, as after any other.
        OFFLINE_SCHALTEN();
        if (zustand == -1) return -3;
        if (zustand == 0) return 0;
        if (zustand > 0) *zyklusLaeuft = 0;
        return -1;
    }
    const int s1 = iGetParamInt(1013, 0);
    const int s2 = iGetParamInt(1014, 0);
    bool status = false;
    if (s1 != gStatus1) {
        gStatus1 = s1;
        SET_STATUSBYTE(1, s1 & 0xFF);
        status = true;
    }
    if (s2 != gStatus2) {
        gStatus2 = s2;
        SET_STATUSBYTE(2, s2 & 0xFF);
        status = true;
    }
    if (status) pfKartenStatus(0, 0, -1, nullptr, 0, 0);
    char fahrt[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamWert(1018, 0, fahrt, nullptr, nullptr);
    const int fahrzustand = fahrt[0] - '0';
    double ist = 0.0;
    iGetParamWert(1021, 0, nullptr, nullptr, &ist);
    if (ist != gIstwert) {
        gIstwert = ist;
        if (iProfilPanel > 0) SetCtrlVal(iProfilPanel, pgen::ISTPOS, ist);
    }
    if (zustand == -1) return -3;
    if (zustand == 6 || zustand == 8 || zustand == 10) return fahrzustand;
    return 0;
}
