// The record of one parameter element shown in a parameter window, its allocation with the
// defaults, its reset and its copy. Selection and filling from the dictionary work on it, the
// window builder gives it its controls, the refresh, undo copy and validated input read it.
#pragma once

// Text fields hold at most n - 1 characters. Texts are UTF-8, where a character the card and the
// files can hold takes up to 3 bytes, so each field is sized for n - 1 such characters.
constexpr int ParamTextBytes(int zeichen) {
    return 3 * (zeichen - 1) + 1;
}
constexpr int PARAM_KLASSE_BYTES = 16;  // class letters and card-type digits (ASCII)
constexpr int PARAM_WERT_SLOTS = 10;
constexpr int PARAM_AUSWAHL_MAX = 25;
constexpr int PARAM_AUSWAHL_ZEICHEN = 50;
constexpr int PARAM_TEXT_ZEICHEN = 100;
constexpr int PARAM_AUSWAHL_BYTES = ParamTextBytes(PARAM_AUSWAHL_ZEICHEN);
constexpr int PARAM_TEXT_BYTES = ParamTextBytes(PARAM_TEXT_ZEICHEN);

// Value types of an entry.
constexpr int PARAM_TYP_LEER = -1;
constexpr int PARAM_TYP_TEXT = 0;
constexpr int PARAM_TYP_INT = 1;
constexpr int PARAM_TYP_REAL = 2;
constexpr int PARAM_TYP_INT_FELD = 3;
constexpr int PARAM_TYP_REAL_FELD = 4;

struct ParamEintrag {
    int iNummer;                       // parameter number
    int iTyp;                          // PARAM_TYP_*; -1 an empty record
    void* pWert[PARAM_WERT_SLOTS];     // slot 0: the element's value in the data set
    char sKlasse[PARAM_KLASSE_BYTES];  // class letters followed by the card-type digits
    int iNachkomma;                    // decimals of a real value's control
    double dInkrement;                 // increment of a real value's control; 0.0 keeps its own
    double dRaster;                    // raster of the rounding when iRundung is 1
    int iRundung;                      // 1 to dRaster, 2 by the increment, other values none
    double dMin;
    double dMax;
    int bGesperrt;       // 1: the control is dimmed
    int bSichtbar;       // 1: the builder makes a control
    int iAuswahlAnzahl;  // choices of a list control; -1 no list
    char sAuswahlText[PARAM_AUSWAHL_MAX][PARAM_AUSWAHL_BYTES];
    int iAuswahlWert[PARAM_AUSWAHL_MAX];
    char sName[PARAM_TEXT_BYTES];     // label
    char sEinheit[PARAM_TEXT_BYTES];  // unit in brackets
    int iPosition;                    // sort position on its page; -1 no control
    int iSeite;                       // tab page
    int iPanel;                       // panel of the page that holds the control
    int iCtrl;                        // value control
    int iEinheitCtrl;                 // unit text beside it, 0 none
    int iCtrlStyle;                   // control style, -1 none yet
    int iCtrlModus;                   // 1 editable, 0 display only
    int iAttr737;                     // increment arrows shown
    int iAttr700;                     // text justification of the value control
    int iMaxLaenge;                   // maximum entry length of a text control
    int iSchreibPos;
    int iLesePos;
    int iSchreibBefehl;               // write group
    int iLeseBefehl;                  // read group
    char sEinText[PARAM_TEXT_BYTES];  // toggle text in the on state
    char sAusText[PARAM_TEXT_BYTES];  // toggle text in the off state
    int iEinFarbe;                    // lamp colour on; -1 the control's own
    int iAusFarbe;                    // lamp colour off; -1 the control's own
    int iFaktorCode;                  // result of the conversion-factor lookup
    double dFaktor;                   // conversion factor to the device's raw digits
    char sAuswahlAnzeige[PARAM_AUSWAHL_MAX][PARAM_TEXT_BYTES];  // display texts of the choices
    int iAuswahlAnzeigeCtrl[PARAM_AUSWAHL_MAX];                 // their text controls
};

// An array of `anzahl` records with the defaults (empty record, no value, no choices, limits 0.0,
// shown, editable, factors 1.0, choice q standing for the value q). Null when `anzahl` is not
// positive or the memory cannot be had.
ParamEintrag* pNewParamEintraege(int anzahl);

// Frees an array of pNewParamEintraege (null is allowed). Returns 0.
int iFreeParamEintraege(ParamEintrag* eintraege);

// Gives one record the allocation defaults.
void vParamEintragDefault(ParamEintrag* eintrag);

// Gives one record the allocation defaults except the lamp colours and the conversion factor and
// its code, which stay as they are (what closing a window does to its records).
void vParamEintragReset(ParamEintrag* eintrag);

// Copies every field of record `von` onto record `nach` of the same array. Returns 0; 1 when the
// indices are equal, 2 when `von` is negative, 3 when `nach` is negative (nothing copied), 4 for
// a null array. Both indices must lie inside the array.
int iParamEintragKopieren(ParamEintrag* eintraege, int von, int nach);
