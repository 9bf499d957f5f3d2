// Computations behind validated numeric input: step rounding, dither frequency, value conversions,
// limit checks between controls, last accepted values and range-message texts.
#include "ui/input.h"
#include "ui/step_width.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/gui/gui.h"
#include "platform/util/charset.h"
#include "ui/texts.h"
#include "ui/utilities.h"

WerteCacheZeile WerteCache[WERTECACHE_ZEILEN];

namespace {

// A whole number or a real with fixed decimals, "." as the point, -0 written as 0.
std::string FixedText(double wert, int dezimalen) {
    // The largest double has 309 digits before the point; with a sign, the point and the at most 6
    // decimals the callers ask for, it fits into 400 characters.
    std::array<char, 400> text{};
    auto [ende, fehler] = std::to_chars(text.data(), text.data() + text.size(), wert + 0.0,
                                        std::chars_format::fixed, dezimalen);
    if (fehler != std::errc()) return "";
    std::string s(text.data(), ende);
    // Adding 0.0 clears only a true -0. A small negative value that rounds to zero still prints a
    // sign, so it is removed here: -0.001 with 2 decimals gives "-0.00" and then "0.00".
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
    return s;
}

// Copies a number text into a device value buffer, at most WERTTEXT_LAENGE characters.
void ValueTextSetzen(char* text, const std::string& s) {
    // The target needs WERTTEXT_LAENGE + 1 bytes, since the terminator comes after the characters
    // counted here.
    std::size_t bytes = std::min<std::size_t>(s.size(), WERTTEXT_LAENGE);
    std::memcpy(text, s.data(), bytes);
    text[bytes] = '\0';
}

// While this is null, DitherLesen falls back to the dictionary.
DitherDaten (*gDitherQuelle)() = nullptr;

DitherDaten DitherLesen() {
    return gDitherQuelle != nullptr ? gDitherQuelle() : DitherDatenLesen();
}

// The period for a realisable frequency: the period unit when the whole period does not exceed
// it, else the whole period lowered to a multiple of the unit.
double PeriodeAufEinheit(double periode, int einheit) {
    // The unit must be at least 1, which the callers ensure, because fmod by 0 is not a number.
    // Example with unit 4: a period of 47.6 becomes 47 and then 44, while a period of 3 becomes 4.
    double ganz = std::trunc(periode);
    if (ganz <= einheit) return einheit;
    return ganz - std::fmod(ganz, einheit);
}

}  // namespace

double dRundeAufRaster(double wert, double schritt, int begrenzen, double minimum, double maximum) {
    if (schritt == 0.0 || !std::isfinite(schritt)) return wert;
    schritt = std::fabs(schritt);
    // Coarsens the step until the value is fewer than 2^31 steps away from 0. Example: 3e9 with
    // step 1 is too many steps, so the step becomes 10 and the count 3e8.
    for (int i = 0; i < 10 && std::fabs(std::trunc(wert)) / schritt >= 2147483648.0; ++i) schritt *= 10.0;
    double ergebnis = std::round(wert / schritt) * schritt + 0.0;  // + 0.0 turns -0 into 0
    if (begrenzen) {
        // A result that matches a limit up to the rounding noise of n * step is not beyond it.
        double rauschen = schritt * 1e-9;
        // Rounding can leave the range even when the value lies inside it. Example: value 0.7,
        // step 0.5 and minimum 0.7 round to 0.5, which is raised to 1.0. Only one correction by
        // one step is made, so the result stays a multiple of the step.
        if (ergebnis < minimum - rauschen) {
            ergebnis += schritt;
        } else if (ergebnis > maximum + rauschen) {
            ergebnis -= schritt;
        }
    }
    return ergebnis;
}

double dSchrittweiteRechnen(double f, const DitherDaten& dither, int* zaehler) {
    int einheit = std::max(1, dither.iPeriodenEinheit);
    int c = INT_MAX;
    if (f > 0.0 && std::isfinite(f)) {
        // The frequency is derived again from the whole period, then lowered to an even number
        // below 20 and to a multiple of 5 from 20 on. Example with unit 1: 60 gives the period 16,
        // 1000 / 16 gives 62, and the result is 60; 15 gives 66, then 15, then 14.
        double p = PeriodeAufEinheit(1000.0 / f, einheit);
        // The count is capped because converting a double above INT_MAX to int is undefined.
        c = p >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(p);
        double ganz = std::trunc(1000.0 / p);
        f = ganz < 20.0 ? ganz - std::fmod(ganz, 2.0) : ganz - std::fmod(ganz, 5.0);
    } else {
        f = 0.0;  // no finite period: the limit of ever lower frequencies
    }
    // std::clamp requires a lower bound that is not above the upper one. Taking the smaller limit
    // as the lower bound keeps to that even when the limits are crossed; the result is then dMax.
    f = std::clamp(f, std::min(dither.dMin, dither.dMax), dither.dMax);
    if (zaehler != nullptr) *zaehler = c;
    return std::trunc(f) + 0.0;
}

int iSchrittweiteInkrement(int zaehler) {
    // Neighbouring periods lie further apart in frequency the shorter they are: 1000 / 50 and 1000
    // / 49 differ by about 0.4, 1000 / 5 and 1000 / 4 by 50. The increment therefore grows as the
    // count falls. The tests run from the top down and the first match decides, so their order
    // matters.
    if (zaehler >= 50) return 2;
    if (zaehler >= 16) return 5;
    if (zaehler >= 12) return 10;
    if (zaehler >= 10) return 20;
    if (zaehler >= 8) return 25;
    if (zaehler >= 6) return 45;
    if (zaehler >= 4) return 85;
    return 250;
}

void vSetDitherQuelle(DitherDaten (*quelle)()) {
    // The source applies to both directions of the reciprocal conversion in vWertUmrechnen.
    gDitherQuelle = quelle;
}

bool bGanzLesen(const char* text, int* wert) {
    if (text == nullptr || wert == nullptr) return false;
    char* ende = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number fail.
    errno = 0;
    long v = std::strtol(text, &ende, 10);
    // The comparison with the int limits matters where long has 64 bits. Text after the number is
    // ignored: "12abc" gives 12.
    if (ende == text || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *wert = static_cast<int>(v);
    return true;
}

bool bRealLesen(const char* text, double* wert) {
    if (text == nullptr) return false;
    while (*text == ' ' || *text == '\t') ++text;
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are skipped first.
    // It ignores the locale, which is why "1,5" reads as 1.
    if (*text == '+') ++text;
    double gelesen = 0.0;
    auto [ende, fehler] = std::from_chars(text, text + std::strlen(text), gelesen);
    if (fehler != std::errc() || ende == text) return false;
    // A null target turns the call into a mere test for a number.
    if (wert != nullptr) *wert = gelesen;
    return true;
}

void vWertUmrechnen(char* text, double* wert, int art, int parameter, int richtung) {
    if (text == nullptr || wert == nullptr) return;
    if (art == 2) {  // reciprocal: frequency in the program, period in the device
        if (richtung == 0) {
            // This unit shapes the period written to the text, while dSchrittweiteRechnen uses the
            // unit of the dither data. Example with both units 1 and limits that admit 60: the
            // value 60 is written as "16", and reading "16" gives 62.5, which is lowered to 60
            // again.
            int einheit = std::max(1, parameter);
            double f = dSchrittweiteRechnen(*wert, DitherLesen(), nullptr);
            double p = f != 0.0 ? PeriodeAufEinheit(1000.0 / f, einheit) : 0.0;
            ValueTextSetzen(text, FixedText(std::trunc(p), 0));
        } else {
            double r;
            if (!bRealLesen(text, &r)) return;
            // A period of 0 is passed on as frequency 0 instead of being divided by;
            // dSchrittweiteRechnen then clamps it into the limits.
            if (r != 0.0) r = 1000.0 / r;
            *wert = dSchrittweiteRechnen(r, DitherLesen(), nullptr);
        }
    } else if (art == 3) {  // offset
        // Both directions drop the fraction before the offset is applied. Example with offset 10:
        // 25.7 is written as "15", and "15" is read back as 25.
        if (richtung == 0) {
            ValueTextSetzen(text, FixedText(std::trunc(*wert) - parameter, 0));
        } else {
            double r;
            if (!bRealLesen(text, &r)) return;
            *wert = std::trunc(r) + parameter;
        }
    } else if (richtung == 0) {
        vRealZuText(text, *wert, 4, WERTTEXT_LAENGE);
    } else {
        bRealLesen(text, wert);
    }
}

double dGrenzeBerechnen(double wert, int* ergebnis, double grenze, int kleiner, double schritt, int gleich,
                        const double* paramGrenze) {
    int bruch = 0;
    if (kleiner) {
        // Without `gleich`, a value equal to the limit is already a break. Example: value 100,
        // limit 100 and step 5 give 95, or 97 when *paramGrenze is 97. That bound is applied only
        // after a break; an unbroken value is not compared with it.
        if (gleich ? wert > grenze : wert >= grenze) {
            bruch = 1;
            wert = grenze - schritt;
            if (paramGrenze != nullptr) wert = std::max(wert, *paramGrenze);
        }
    } else if (gleich ? wert < grenze : wert <= grenze) {
        bruch = 2;
        wert = grenze + schritt;
        if (paramGrenze != nullptr) wert = std::min(wert, *paramGrenze);
    }
    if (ergebnis != nullptr) *ergebnis = bruch;
    return wert;
}

namespace {
// The text tables here hold German, English and French in this order, followed by a null entry. A
// new table must keep this order so that one language number selects the same language in each of
// them.
const char* const kKleinerAls[4] = {"muss kleiner sein als", "has to be less than", "doit être moins que",
                                    nullptr};
const char* const kGroesserAls[4] = {"muss grösser sein als", "has to be greater than", "doit être plus que",
                                     nullptr};
const char* const kEinstellbereich[4] = {"Einstellbereich:", "Setting range:", "Plage de réglage:", nullptr};
const char* const kMehrdeutig[4] = {
    "ist nicht eindeutig: ein Komma vor drei Ziffern kann auch Tausender trennen.\nBitte schreiben Sie",
    "is ambiguous: a comma before three digits can also separate thousands.\nPlease write",
    "est ambigu: une virgule devant trois chiffres peut aussi séparer les milliers.\nVeuillez écrire",
    nullptr};
const char* const kOder[4] = {"oder", "or", "ou", nullptr};

// The shortest text that reads back as the value, "." as the point, -0 written as 0.
std::string KurzText(double wert) {
    std::array<char, 64> text{};
    auto [ende, fehler] = std::to_chars(text.data(), text.data() + text.size(), wert + 0.0);
    if (fehler != std::errc()) return "";
    return std::string(text.data(), ende);
}
const char* const kGrenzwerteSetzen[4] = {
    "Bitte setzen Sie die Grenzwerte im Menü\n'Parameter Antrieb Begrenzungen'",
    "Please set limits in menu 'Drive Parameters limits'",
    "Veuillez introduire la gamme des paramètres de commande\nsous 'Paramètres_Commande_Limites'", nullptr};
}  // namespace

std::string sGrenzeMeldung(int ergebnis, const char* eigenesLabel, const char* anderesLabel, int sprache) {
    if (ergebnis != 1 && ergebnis != 2) return "";
    const char* wort = pTextWahl(ergebnis == 1 ? &kKleinerAls : &kGroesserAls, sprache);
    // A null label is replaced by the empty text, because building a std::string from a null
    // pointer is undefined.
    return std::string("'") + (eigenesLabel ? eigenesLabel : "") + "' " + wort + " '" +
           (anderesLabel ? anderesLabel : "") + "'";
}

std::string sEinstellbereichReal(double minimum, double maximum, int dezimalen, int sprache) {
    if (dezimalen < 1 || dezimalen > 6) dezimalen = 0;
    return std::string(pTextWahl(&kEinstellbereich, sprache)) + " " + FixedText(minimum, dezimalen) + " - " +
           FixedText(maximum, dezimalen);
}

std::string sTausenderKommaMeldung(const std::string& getippt, double dezimal, double tausender,
                                   int sprache) {
    return "'" + getippt + "' " + pTextWahl(&kMehrdeutig, sprache) + " " + KurzText(tausender) + " " +
           pTextWahl(&kOder, sprache) + " " + KurzText(dezimal) + ".";
}

std::string sEinstellbereichInt(int minimum, int maximum, int sprache) {
    return std::string(pTextWahl(&kEinstellbereich, sprache)) + " " + std::to_string(minimum) + " - " +
           std::to_string(maximum);
}

const char* pGrenzwerteSetzenText(int sprache) {
    return pTextWahl(&kGrenzwerteSetzen, sprache);
}

double dLetzterWert(int control, int index) {
    if (index < 0 || index > 9) return 0.0;
    // The first matching row is enough, since vLetzterWertSetzen writes the value to every row of
    // the control.
    for (const auto& zeile : WerteCache)
        if (zeile.iControl == control) return zeile.dLetzterWert[index];
    return 0.0;
}

void vLetzterWertSetzen(int control, int index, double wert) {
    if (index < 0 || index > 9) return;
    for (auto& zeile : WerteCache)
        if (zeile.iControl == control) zeile.dLetzterWert[index] = wert;
}

int iKonfigTextPruefen(int /*flag*/, const char* /*text*/) {
    return 0;
}

// --- fitting a panel onto the screen -------------------------------------------------------------

namespace {

// One pass of the scaling with contents: a dimension above the screen shrinks to 90 % of the
// screen, but not below `minProzent` percent; with proportions the other dimension shrinks alike.
void SkalierPass(int bild, int& mass, int& anderes, int minProzent, bool proportionen) {
    // Both sizes are references, so a pass changes what the next pass sees. Example: size 1200 on
    // a screen of 1000 asks for 75 percent; with a minimum of 80 it becomes 960, which still
    // exceeds 95 percent of the screen and is left to the cutting step.
    if (mass <= bild) return;
    double k = 90.0 * bild / mass;
    if (k < minProzent) k = minProzent;
    mass = static_cast<int>(std::trunc(mass * k / 100.0));
    if (proportionen) anderes = static_cast<int>(std::trunc(anderes * k / 100.0));
}

}  // namespace

int iPanelAnpassungRechnen(int bildHoehe, int bildBreite, int panelHoehe, int panelBreite, int minProzent,
                           int proportionen, PanelAnpassung* ergebnis) {
    if (bildHoehe <= 0 || bildBreite <= 0 || panelHoehe <= 0 || panelBreite <= 0 || ergebnis == nullptr)
        return -1;
    bool prop = proportionen != 0;
    int h = panelHoehe, b = panelBreite;
    // The relatively larger dimension goes first: height / width above the screen's ratio.
    bool hoeheZuerst = static_cast<long long>(h) * bildBreite > static_cast<long long>(bildHoehe) * b;
    // The ratios are compared by cross-multiplication in 64 bits, which avoids both rounding and
    // int overflow. Example with proportions: a panel 1200 high and 1600 wide on a screen of 1000
    // by 1600 shrinks by its height to 900 by 1200, and the second pass has nothing left to do.
    if (hoeheZuerst) {
        SkalierPass(bildHoehe, h, b, minProzent, prop);
        SkalierPass(bildBreite, b, h, minProzent, prop);
    } else {
        SkalierPass(bildBreite, b, h, minProzent, prop);
        SkalierPass(bildHoehe, h, b, minProzent, prop);
    }
    PanelAnpassung a{};
    // The scaled sizes are saved before the cutting below changes h and b, because the caller
    // needs both stages separately.
    a.bSkaliert = h != panelHoehe || b != panelBreite;
    a.iSkalHoehe = h;
    a.iSkalBreite = b;
    // What still does not fit is cut and scrolled.
    if (h > 0.95 * bildHoehe) {
        // This also applies to a panel that was not scaled: a height of 960 on a screen of 1000
        // exceeds 950 and is cut to about 900.
        double g = 0.9 * bildHoehe / h;
        h = static_cast<int>(std::trunc(h * g));
        a.iScrollBalken |= SCROLL_VERTIKAL;
        if (prop) {
            b = static_cast<int>(std::trunc(b * g));
            // With proportions the width is cut too, although it may have fitted, so its contents
            // need a scroll bar as well.
            a.iScrollBalken |= SCROLL_HORIZONTAL;
        }
    }
    // The width tested here may already have been reduced by the height cut, which can make a
    // second cut unnecessary.
    if (b > 0.98 * bildBreite) {
        double g = 0.95 * bildBreite / b;
        b = static_cast<int>(std::trunc(b * g));
        a.iScrollBalken |= SCROLL_HORIZONTAL;
        if (prop) {
            h = static_cast<int>(std::trunc(h * g));
            a.iScrollBalken |= SCROLL_VERTIKAL;
        }
    }
    a.iHoehe = h;
    a.iBreite = b;
    *ergebnis = a;
    return 0;
}

// --- file selection ------------------------------------------------------------------------------

namespace {
const char* const kPfadUngueltig[4] = {"Pfad oder Dateiname ungültig", "Path or Filename not valid",
                                       "Sentier ou fichier pas valable", nullptr};
const char* const kNameZuLang[4] = {"Dateiname zu lang! (max. ", "Filename too long! (max. ",
                                    "Nom du fichier trop long! (max. ", nullptr};
const char* const kZeichen[4] = {" Zeichen)", " characters)", " caractères)", nullptr};
const char* const kUeberschreiben[4] = {"Soll die existierende Datei überschrieben werden?",
                                        "Would you like to overwrite the existing file?",
                                        "Voulez-vous remplacer le fichier qui existe?", nullptr};
const char* const kSchreibgeschuetzt[4] = {"Die Datei ist wahrscheinlich schreibgeschützt!",
                                           "File is likely write protected!",
                                           "Le fichier est apparamment procédé!", nullptr};
}  // namespace

const char* pDateiMuster(int art) {
    switch (art) {
        case 1:
            return "*.txt";
        case 2:
            return "*.mhx";
        default:
            return "*.par";
    }
}

int iDateiPfadPruefen(const char* pfad, int maxLaenge) {
    if (pfad == nullptr) return 1;
    // Only "/" counts as a separator; a bare "name.par" is therefore refused as having no
    // directory.
    const char* trenner = std::strrchr(pfad, '/');
    if (trenner == nullptr) return 1;
    // The lower bound of 0 keeps a negative difference from turning into a huge unsigned number.
    // Example: with `maxLaenge` 32, a name of 30 characters passes and one of 31 gives 2.
    if (Utf8Length(trenner + 1) > static_cast<std::size_t>(std::max(0, maxLaenge - 2))) return 2;
    return 0;
}

const char* pPfadUngueltigText(int sprache) {
    return pTextWahl(&kPfadUngueltig, sprache);
}

std::string sDateinameZuLangText(int maxLaenge, int sprache) {
    // The number shown is 4 less than what iDateiPfadPruefen permits, 26 against 30 for a maximum
    // of 32, which equals the length of an extension such as ".par". Changing one of the two
    // offsets calls for a look at the other.
    return std::string(pTextWahl(&kNameZuLang, sprache)) + std::to_string(maxLaenge - 6) +
           pTextWahl(&kZeichen, sprache);
}

const char* pUeberschreibenText(int sprache) {
    return pTextWahl(&kUeberschreiben, sprache);
}

const char* pSchreibgeschuetztText(int sprache) {
    return pTextWahl(&kSchreibgeschuetzt, sprache);
}
