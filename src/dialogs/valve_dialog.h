// The valve window (window code "1"): dead bands, the four solenoid current limits, the solenoid-
// change current, the dither and the characteristic-optimisation settings; the live feedback
// value on controller cards; direct actuation of the solenoids; and, when the card offers
// characteristic optimisation, one page per solenoid with its curve (dialogs/curve_editor.h). It
// runs on the parameter-window frame (dialogs/param_frame.h): every accepted edit is written to the
// card at once, OK keeps the changes on the card, Cancel restores and discards them. Main thread only.
#pragma once

#include "dialogs/param_frame.h"

// Records of the window.
constexpr int VENTIL_EINTRAEGE = 20;         // main list
constexpr int VENTIL_KURVEN_EINTRAEGE = 44;  // curve list: 22 per solenoid

// Opens the window, runs it until OK or Cancel and closes it; returns at once when the user answers
// No to the opening question of a family-one card, or when memory or the layout is missing.
void vParameterVentile();

// The state of one opening, for the window's own passes and for tests.
struct VentilZustandTyp {
    int iOnlineAlt = 0;         // ON-Line at opening
    int iBetaetigung = 0;       // direct actuation on
    int iBetaetigungSlot = -1;  // main slot of the direct-actuation entry
    int iSNummern[3] = {};      // numbers and types of the class-s parameters (501 to 503)
    int iSTypen[3] = {};
    int iPvAnzahl = 0;  // process values (controller cards)
    int iPvNummern[VENTIL_EINTRAEGE] = {};
    int iPvTypen[VENTIL_EINTRAEGE] = {};
    bool bLive = false;  // the live-value exchange runs
    int iStatus1 = 0;    // last status bytes taken from it
    int iStatus2 = 0;
    double dIstwert = 0.0;  // last feedback value shown
    int iOptimierung = 0;   // the optimisation state shown on the curve pages (parameter 222)
    int iLetzteSeite = 0;   // last page handled: -1 none, 0 solenoid A, 1 solenoid B
    int iFreigabe = 0;      // service password: 0 locked, 1 just unlocked, 2 handled
    int iMagnete = 0;       // solenoids with a curve page (0 without curve pages)
    int iHilfeSeiten = 0;   // help id of the Help button while the curve pages exist
    // Per main slot.
    int iMagnet[VENTIL_EINTRAEGE] = {};       // solenoid driven after its write (0 A, 1 B)
    int iAnsteuerung[VENTIL_EINTRAEGE] = {};  // drive value: 0, 1 or full scale
    int iPartner[VENTIL_EINTRAEGE] = {};      // slot of the order partner, -1 none
    bool bUnterer[VENTIL_EINTRAEGE] = {};     // the lower of its pair
    // Remembered slots, -1 when the parameter is not in the window.
    int iSlot2 = -1, iSlot4 = -1, iSlot11 = -1, iSlot12 = -1, iSlot13 = -1, iSlot14 = -1, iSlot19 = -1,
        iSlot221 = -1, iSlot222 = -1;
    int iStartSlot[2] = {-1, -1};                    // the start-value entry of each solenoid
    double dKurveAlt[VENTIL_KURVEN_EINTRAEGE] = {};  // undo copy of the curve entries
    double dAlterWert = 0.0;  // a current limit before its edit (order check of valve type 1)
};
extern VentilZustandTyp VentilZustand;

// The drive value of full scale: 1FFFFFFh on family two for controllers or with feature 45, else
// 1023.
int iVentilVollausschlag();
// The notice that direct actuation could not be switched off (the valve may still be driven), in
// the language row `sprache`.
const char* pDirektNichtAusText(int sprache);
