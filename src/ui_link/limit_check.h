// The limit check of the data set and its correction list: values outside the limits that the
// dictionary gives for the connected device are set to their defaults and listed; the list is
// shown in a table dialog and, as the caller asks, the corrections are written back to the card.
// Main thread only.
#pragma once

#include <string>
#include <vector>

// One corrected parameter element. The texts are UTF-8, each cut at a character boundary to its
// bound: name 100 characters, the three values 30, the default with its unit 53.
struct GrenzwertEintrag {
    int iParamNummer = 0;
    int iElement = 0;
    std::string sParamName;
    std::string sAktWert;      // the value before the correction ("NaN" for a value not a number)
    std::string sMinWert;      // empty when the element has no minimum
    std::string sMaxWert;      // empty when the element has no maximum
    std::string sDefaultWert;  // the value after the correction; integers with "[unit]"
};

// The rows of the last check in the order found, and their count. The list grows with the check:
// every correction is listed (an element can give two rows, and the arrays hold more elements
// than the data set has parameters).
extern std::vector<GrenzwertEintrag> GrenzwertListe;
extern int iGrenzwertAnzahl;

// Tests every element of the parameters whose class string holds `klasse` and the card-type digit
// (and, with `gruppe` not 0, whose read group is `gruppe`): an integer below its minimum or above
// its maximum, a real more than one display step beyond, and a real that is not a number are set
// to the default and listed. Afterwards the input kinds of slots 0 to 2 are refreshed and the
// signal type of analog input A follows the operating mode (without a row). Returns 0 when nothing
// was corrected, else the kind of the last row: 1 below the minimum, 2 above the maximum.
signed char iGrenzwertPruefung(const char* klasse, int gruppe);

// Shows the list of the last check in a modal dialog until OK (or the close box). modus 0 shows
// only (0); 1 then asks whether to update the card, Yes sends, No gives 0; 2 sends without asking;
// other values show only (0). An empty list shows nothing and returns 1. A send writes every row
// in list order under a progress panel and then keeps the changes on the card (A4h): 1 when every
// write and the keep succeeded; 0 when a write failed (now OFF-Line; later rows unwritten, no
// keep), the user stopped the send, or the keep failed. Without a display the list goes to standard
// error and the question takes No.
signed char iGrenzwertMeldung(int modus);

// The name of element `e` of parameter `nr` as the correction list shows it (current language,
// plain form, at most 100 characters).
std::string sGrenzwertName(int nr, int e);

// The value of element `e` of parameter `nr` as the correction list shows a default: an integer
// with its unit or list text in square brackets, a real as plain decimal text, a text as it
// stands (at most 53 characters).
std::string sGrenzwertDefaultText(int nr, int e);
