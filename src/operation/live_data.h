// The live data window: the card's process values of the cyclic read (group E0h) in a parameter
// window of window code "A", with the digital inputs and outputs as rows of lamps. Opened alone it
// is a modal popup whose loop runs until its OK button; opened beside a command window it is a
// modeless window of kind 40 that runs one cycle per call of the command window's loop, leaving and
// re-entering the cyclic read on that window's requests (operation/live_requests.h). Main thread
// only.
#pragma once

#include <vector>

#include "ui/param_entry.h"
#include "ui/window_format.h"

// The window's state, kept between calls (one window at a time).
struct AnaDatenFensterZustand {
    ParamEintrag* pEintraege = nullptr;  // the entries, allocated for the whole selection
    FensterFormat* pFormat = nullptr;
    int iAnzahl = 0;                  // entries selected
    signed char iWertAnzahl = 0;      // values group E0h carries for the connected device
    int iHilfeKontext = 40;           // 71010 on device family two, 40 on family one
    unsigned char bGeschlossen = 1;   // no window open: the next call builds one
    unsigned char bErsteAnzeige = 1;  // the next display pass also sets the dimming
    int iLetzterStatus[2] = {0, 0};   // status bytes 1 and 2 as last seen in window mode
    int iArt = 0;                     // 0 modal popup, 40 modeless beside a command window
    // The parameter numbers and value types handed to the cyclic read: one per parameter (the
    // lamps of a row share one), padded with zeros up to the number of values of group E0h.
    std::vector<int> iNummern;
    std::vector<int> iTypen;
    char sKartentyp[4] = {};  // the card-type digit as text: the class key of the cyclic read
};
extern AnaDatenFensterZustand AnaDatenFenster;

// Builds and opens the window when none is open, then runs cycles until the window closes (modal)
// or exactly one cycle (beside a command window). A failed cyclic read (reported and handled by
// the link) closes the window without a further exchange.
void RunAnaDaten();

// Writes the current values of the data set into the window's controls, those that changed since
// the last pass over the same entries; with `first` 1 it writes every value and also dims or
// enables every control by its entry's dimmed flag. A dimmed number shows 0.0, a dimmed
// lamp row every lamp off with "(0)". Status byte 2 with the inconsistency bit set leaves the
// cyclic read for the status handling and re-enters it.
void ShowAnaDatenWerte(unsigned char first, ParamEintrag* entries, int count);
