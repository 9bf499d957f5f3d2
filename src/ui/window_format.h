// The layout record of a parameter window and its lookup by window code: title, tab pages and their
// labels, the framed groups of each page with captions, entry counts and columns, and the labels of
// the OK, Cancel and Help buttons, in the current language and for the connected device.
#pragma once

// Pages: 0 is the window's own panel, 1 to 5 the tab pages (tab index page - 1).
constexpr int FENSTER_SEITEN = 6;
constexpr int FENSTER_TABS = 5;
constexpr int FENSTER_GRUPPEN = 8;

// Text fields hold at most n - 1 characters. The program keeps its texts as UTF-8, where a
// character the card and the files can hold takes up to 3 bytes, so each field is sized for n - 1
// such characters and the terminator.
constexpr int FENSTER_TEXT_ZEICHEN = 100;  // title, tab labels and group captions
constexpr int FENSTER_KNOPF_ZEICHEN = 20;  // button labels
constexpr int FensterTextBytes(int zeichen) {
    return 3 * (zeichen - 1) + 1;
}
constexpr int FENSTER_TEXT_BYTES = FensterTextBytes(FENSTER_TEXT_ZEICHEN);
constexpr int FENSTER_KNOPF_BYTES = FensterTextBytes(FENSTER_KNOPF_ZEICHEN);

// Panels of the tab-page panel file that a tab page can be taken from (iTabPanelRes).
constexpr int TAB_PANEL_GEBAUT = 0;  // an empty tab page made at run time
constexpr int TAB_PANEL_KLK_MAGA = 1;
constexpr int TAB_PANEL_KLK_MAGB = 2;

struct FensterFormat {
    int iPanel[FENSTER_SEITEN];  // panel per page; written by the window builder
    int iTabCtrl;                // tab control id; written by the window builder
    // [0] the window title, [1]-[5] the labels of tab pages 1-5.
    char sText[FENSTER_SEITEN][FENSTER_TEXT_BYTES];
    int iAnzahlTabs;                     // 0 to 5; 0: no tab control
    int iSeitenZaehler[FENSTER_SEITEN];  // entry controls placed per page (the builder's counter)
    int iAnzahlGruppen[FENSTER_SEITEN];
    int iGruppenEintraege[FENSTER_SEITEN][FENSTER_GRUPPEN];
    int iGruppenSpalten[FENSTER_SEITEN][FENSTER_GRUPPEN];
    char sGruppenText[FENSTER_SEITEN][FENSTER_GRUPPEN][FENSTER_TEXT_BYTES];  // empty: no caption
    int iOkButton;  // button ids; written by the window builder
    int iAbbrechenButton;
    int iHilfeButton;
    char sOkText[FENSTER_KNOPF_BYTES];  // empty label: no such button
    char sAbbrechenText[FENSTER_KNOPF_BYTES];
    char sHilfeText[FENSTER_KNOPF_BYTES];
    int iTabPanelRes[FENSTER_TABS];  // per tab index: TAB_PANEL_GEBAUT, _KLK_MAGA or _KLK_MAGB
    int iGruppenRahmen[FENSTER_SEITEN][FENSTER_GRUPPEN];  // group frame ids; written by the builder
    int iGruppenTitel[FENSTER_SEITEN][FENSTER_GRUPPEN];   // caption ids; written by the builder
};

// Allocates `count` records set to the empty layout (no panel, no tab pages, one group per page,
// no entries and two columns per group, every text empty, every id 0). Returns null when count is
// not positive or the memory cannot be had.
FensterFormat* pNewFensterFormat(int count);

// Frees records of pNewFensterFormat (null is allowed); returns 0.
int iFreeFensterFormat(FensterFormat* format);

// Gives a record the empty layout of pNewFensterFormat again, except iTabPanelRes, iGruppenRahmen
// and iGruppenTitel, which keep their values. Null does nothing. The format half of
// vParamFensterReset.
void vFensterFormatReset(FensterFormat* format);

// Fills the layout of the one-character window `code` in the current language (parameter 61) and
// for the device state of the moment. Writes only the title and tab labels, the tab count, the
// group counts, entries, columns and captions, the tab-page panels and the three button labels, and
// of these only what the code sets. Returns 0, or 1 for a code that is not known (compared as a
// whole text, case-sensitively), a null code or a null record; the record is then left unchanged.
int iGetFensterFormat(const char* code, FensterFormat* format);
