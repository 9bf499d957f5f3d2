// The computations behind validated numeric input: rounding to a step, the realisable dither
// frequency, the value conversions of the device texts, the limit check between two controls, the
// last accepted values of the controls and the texts of the range messages.
#pragma once

#include <cstddef>
#include <string>

// The value rounded to the nearest multiple of `schritt` (ties away from zero; for values of 2^31
// steps or more the step grows tenfold, at most ten times). With `begrenzen` set, a result below
// the minimum is raised by one step, else a result above the maximum is lowered by one step; a
// result off a limit only by the rounding noise of the multiplication is not corrected. A step of
// 0 or one that is not finite leaves the value unrounded; a negative step counts by its magnitude.
double dRundeAufRaster(double wert, double schritt, int begrenzen, double minimum, double maximum);

// What the dictionary says of the dither frequency (parameter 111): its period unit (the whole part
// of its conversion factor) and its limits.
struct DitherDaten {
    int iPeriodenEinheit;
    double dMin;
    double dMax;
};

// The realisable dither frequency nearest below f for the given period unit, clamped into the
// limits, as a whole number; *zaehler (may be null) receives the period count the increment table
// uses. A frequency of 0 or below, or one that is not finite, has no finite period: it gives the
// clamped 0 and the largest count. A period unit below 1 counts as 1.
double dSchrittweiteRechnen(double f, const DitherDaten& dither, int* zaehler);

// The increment of a dither-frequency control for a period count: 50 or more 2; 16-49 5; 12-15 10;
// 10-11 20; 8-9 25; 6-7 45; 4-5 85; below 4 250.
int iSchrittweiteInkrement(int zaehler);

// Sets where the dither data come from (tests install their own). By default, and after null, they
// come from the dictionary (DitherDatenLesen).
void vSetDitherQuelle(DitherDaten (*quelle)());

// Largest number of characters of a device value text.
constexpr int WERTTEXT_LAENGE = 22;

// Converts between a device text and the program's value for the parameters with a special
// conversion: kind 2 reciprocal (dither frequency and period, `parameter` the period unit),
// kind 3 offset (`parameter` added when reading), any other kind plain with 4 decimals.
// Direction 0 writes `*wert` as text (the text buffer must hold WERTTEXT_LAENGE + 1 bytes);
// any other direction reads `*wert` from the text, which stays unchanged when the text holds no
// number. Numbers always use "." as the decimal point.
void vWertUmrechnen(char* text, double* wert, int art, int parameter, int richtung);

// Reads a real number at the start of a text (leading blanks and "+" allowed, "." as the point).
// Returns false when the text does not begin with a number.
bool bRealLesen(const char* text, double* wert);

// Reads a whole number in decimal from the start of `text` (leading blanks and a sign allowed).
// False, with *wert untouched, when no number stands there or it does not fit 32 bits.
bool bGanzLesen(const char* text, int* wert);

// The limit check of a value against another control's value. `kleiner` set: the value must be
// less than the limit (`gleich` set: or equal), a break gives *ergebnis 1 and the value becomes
// limit - step, at least *paramGrenze when given. `kleiner` clear: it must be greater, a break
// gives *ergebnis 2 and the value becomes limit + step, at most *paramGrenze when given. Without a
// break *ergebnis is 0 and the value comes back unchanged.
double dGrenzeBerechnen(double wert, int* ergebnis, double grenze, int kleiner, double schritt, int gleich,
                        const double* paramGrenze);

// The message of a broken limit: "'own' has to be less than 'other'" (result 1) or "... greater
// than ..." (result 2) in the given language; "" for another result.
std::string sGrenzeMeldung(int ergebnis, const char* eigenesLabel, const char* anderesLabel, int sprache);

// The range message of a real control: "Setting range:", a blank, the minimum, " - ", the maximum,
// both with `dezimalen` decimals when that is 1 to 6, else with none.
std::string sEinstellbereichReal(double minimum, double maximum, int dezimalen, int sprache);

// The message for a typed number whose comma may as well separate thousands (ReadTypedNumber): the
// text as typed in quotes, that it is ambiguous and why, and the two ways to write what it may
// mean, the reading without the comma first ("'1,000' is ambiguous: ... Please write 1000 or 1.").
std::string sTausenderKommaMeldung(const std::string& getippt, double dezimal, double tausender,
                                   int sprache);

// The range message of an integer control: the label, a blank, minimum, " - ", maximum.
std::string sEinstellbereichInt(int minimum, int maximum, int sprache);

// The request to set the drive limits, shown after the range message of an integer control whose
// minimum and maximum are equal.
const char* pGrenzwerteSetzenText(int sprache);

// The last accepted value of a control, by control id and index 0 to 9: 0.0 when no row of the
// undo copy belongs to the control or the index is outside 0 to 9.
double dLetzterWert(int control, int index);

// Stores the last accepted value in every row of the undo copy that belongs to the control; an
// index outside 0 to 9 stores nothing.
void vLetzterWertSetzen(int control, int index, double wert);

// Rows of the undo copy, and the size of its text.
constexpr int WERTECACHE_ZEILEN = 80;
constexpr std::size_t WERTECACHE_TEXT = 1000;

// One row of the undo copy of the open parameter window.
struct WerteCacheZeile {
    int iWert[10];
    double dWert[10];
    double dLetzterWert[10];
    char sText[WERTECACHE_TEXT];
    int iControl;
};

// The undo copy: row i belongs to entry i of the window that saved its values last.
extern WerteCacheZeile WerteCache[WERTECACHE_ZEILEN];

// Checks a configuration text; the text is left unchanged. Always 0.
int iKonfigTextPruefen(int flag, const char* text);

// --- fitting a panel onto the screen -------------------------------------------------------------

// Scroll bars a fitted panel shows (bit flags).
constexpr int SCROLL_KEINE = 0;
constexpr int SCROLL_HORIZONTAL = 1;
constexpr int SCROLL_VERTIKAL = 2;

// The sizes that fit a panel onto the screen.
struct PanelAnpassung {
    bool bSkaliert;     // the panel is first resized with its contents scaled along ...
    int iSkalHoehe;     // ... to this height
    int iSkalBreite;    // ... and this width
    int iHoehe;         // then set to this height
    int iBreite;        // and this width, without scaling the contents
    int iScrollBalken;  // SCROLL_ flags of the bars to show
};

// Computes how a panel of the given size fits onto the screen: a panel larger than the screen is
// scaled with its contents to 90 % of the screen (at least `minProzent` percent of its size), and
// a panel still above 95 % of the screen height or 98 % of its width is cut with scroll bars.
// With `proportionen` set both dimensions change together. Returns -1 when a size is not above
// 0, else 0.
int iPanelAnpassungRechnen(int bildHoehe, int bildBreite, int panelHoehe, int panelBreite, int minProzent,
                           int proportionen, PanelAnpassung* ergebnis);

// --- file selection ------------------------------------------------------------------------------

// The file pattern of a file kind: 1 "*.txt", 2 "*.mhx", any other "*.par".
const char* pDateiMuster(int art);

// Checks a chosen path: 0 when it is usable, 1 when it holds no directory (an invalid path),
// 2 when its file name is longer than `maxLaenge` - 2 characters.
int iDateiPfadPruefen(const char* pfad, int maxLaenge);

// The messages of the file selection in the given language.
const char* pPfadUngueltigText(int sprache);
// "Filename too long! (max. " the maximum less 6 " characters)".
std::string sDateinameZuLangText(int maxLaenge, int sprache);
const char* pUeberschreibenText(int sprache);
const char* pSchreibgeschuetztText(int sprache);

// --- input from the controls ----------------------------------------------------------------------

// Reads a real control once its value has stood still for 0.1 s (pending events run meanwhile).
// A value outside minimum and maximum, or text that was no number, is refused: *aus is set, the
// setting range is shown, the control shows again the value the program last gave it (the value
// the card holds) with the focus and its text selected, and that value is returned; the caller
// writes nothing then. An accepted value is rounded (`rundung` 1: to `raster` within the limits;
// 2: to a realisable dither frequency; other: none), written back and returned. With
// `letzterIndex` 0 to 9 the accepted value is stored as this control's last accepted value. `aus`
// may be null.
double dRealEingabe(int panel, int control, int* aus, double minimum, double maximum, int rundung,
                    double raster, int letzterIndex);

// Reads an integer control once its value has stood still for 0.05 s (0.5 s with `langsam`); a
// held arrow multiplies the increment by 10 after every 51 changes, and the increment is restored
// afterwards. Outside the range the value is refused as dRealEingabe refuses one: *aus set, the
// setting range shown when `zeigen` is set (and, unless `zeigen` is INT_BEREICH_NUR_ZEIGEN, the
// request to set the drive limits when minimum and maximum are equal), the program's value back in
// the control with the focus, and returned. Else the value is written back and returned. `aus` may
// be null.
int iIntEingabe(int panel, int control, int* aus, int minimum, int maximum, int zeigen, int langsam);
// `zeigen` of iIntEingabe for a range that is no drive limit: the setting range alone.
constexpr int INT_BEREICH_NUR_ZEIGEN = 2;

// Fits a panel onto the screen (iPanelAnpassungRechnen), with the caller's height and width where
// not -1, and centres it. Returns 0, or -1 when the screen or panel size cannot be read.
int iPanelAnpassen(int panel, int minProzent, int hoehe, int breite, int proportionen);

// Checks a control's value against a limit taken from another control: with `kleiner` set it must
// be less than the limit (`gleich` set: or equal), else greater (or equal). A break sets *ergebnis
// to 1 (too large) or 2 (too small), shows "'own' has to be less/greater than 'other'" and gives
// the control the focus: the value is refused, the caller writes nothing and shows again the value
// the card holds. The control's value is returned unchanged either way (nothing is corrected to
// one step beside the partner, a value nobody typed). `nr`, `idx` and `schritt` are kept for the
// callers; the refusal needs none of them. `ergebnis` may be null.
double dGrenzePruefen(int panel, int control, int nr, int idx, int* ergebnis, double grenze, int kleiner,
                      double schritt, const char* eigenesLabel, const char* anderesLabel, int gleich);
