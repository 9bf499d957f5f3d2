// Small utilities: allocation, texts, number texts, dates, device texts and small mathematics.
#include "ui/utilities.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/gui/gui.h"
#include "platform/util/charset.h"
#include "platform/util/clock.h"

// --- memory -------------------------------------------------------------------------------------

void* pMalloc(std::size_t bytes) {
    return std::malloc(bytes);
}

// The old block is released even when the allocation fails, so the caller must replace its pointer
// with the result in every case, null included.
char* pStrKopie(char* vorher, const char* text) {
    if (text == nullptr) text = "";
    // Copy before releasing, so that a text inside the previous block survives.
    std::size_t laenge = std::strlen(text);
    auto* block = static_cast<char*>(std::malloc(laenge + 1));
    if (block != nullptr) std::memcpy(block, text, laenge + 1);
    std::free(vorher);
    return block;
}

void vFree(void* block) {
    std::free(block);
}

// --- dates and times -----------------------------------------------------------------------------

namespace {

std::tm LocalTime(std::time_t zeit) {
    // localtime_r fills this local structure instead of the buffer localtime shares between calls,
    // so two results can be held side by side.
    std::tm tm{};
    localtime_r(&zeit, &tm);
    return tm;
}

std::time_t SystemTime() {
    return std::time(nullptr);
}

// Byte length of the first `zeichen` characters of a UTF-8 text.
std::size_t CutBytes(const char* text, int zeichen) {
    // Without this test the cast below would turn a negative count into a huge one and nothing
    // would be cut.
    if (zeichen <= 0) return 0;
    return Utf8Cut(text, static_cast<std::size_t>(zeichen)).size();
}

}  // namespace

std::string sDatumText(std::time_t zeit) {
    std::tm tm = LocalTime(zeit);
    char text[32];
    // tm_mon counts from 0 and tm_year from 1900, so month 10, day 18, year 113 gives
    // "11-18-2013".
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    return text;
}

std::string sZeitText(std::time_t zeit) {
    std::tm tm = LocalTime(zeit);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

void vDatumUmformen(char* datum) {
    // Ten bytes are read and rewritten below, so a shorter text must not get past here. Anything
    // after the tenth byte stays as it is.
    if (datum == nullptr || std::strlen(datum) < 10) return;
    // Day and month swap places, so the fields are read from a copy. It has no terminator and is
    // used by index only.
    char alt[10];
    std::memcpy(alt, datum, 10);  // month 0-1, day 3-4, year 6-9
    datum[0] = alt[3];
    datum[1] = alt[4];
    datum[2] = '-';
    datum[3] = alt[0];
    datum[4] = alt[1];
    datum[5] = '-';
    std::memcpy(datum + 6, alt + 6, 4);
}

void vDatumZeitLesenVon(char* datum, char* zeit, std::time_t (*jetzt)()) {
    // Read the time, then date and time again, until the seconds did not change in between, so
    // the date never belongs to another day than the time.
    std::string zeitText = sZeitText(jetzt());
    std::string datumText;
    char sekunde;
    // If the first reading is 23:59:59 and the next one 00:00:00, the last digits 9 and 0 differ,
    // so date and time are read once more and compared with the 0. `jetzt` is therefore called at
    // least three times.
    do {
        sekunde = zeitText.back();
        datumText = sDatumText(jetzt());
        zeitText = sZeitText(jetzt());
    } while (zeitText.back() != sekunde);
    // Ten characters and the terminator; the time below needs eight and one. The order is changed
    // in the caller's buffer, after the copy.
    std::memcpy(datum, datumText.c_str(), 11);
    vDatumUmformen(datum);
    std::memcpy(zeit, zeitText.c_str(), 9);
}

void vDatumZeitLesen(char* datum, char* zeit) {
    vDatumZeitLesenVon(datum, zeit, SystemTime);
}

// --- texts and number texts -----------------------------------------------------------------------

void vLeerzeichenAbschneiden(char* text, int laenge) {
    if (text == nullptr) return;
    // The cut comes first, so blanks that only become trailing through it are removed too. Only
    // the blank itself counts; a tab stops the search.
    std::size_t ende = CutBytes(text, laenge);
    while (ende > 0 && text[ende - 1] == ' ') --ende;
    text[ende] = '\0';
}

int iNullenAbschneiden(char* text, int laenge) {
    if (text == nullptr) return -1;
    // The length before the cut decides about -1: "12" cut to 0 characters ends up empty but
    // returns 0.
    std::size_t alteLaenge = std::strlen(text);
    text[CutBytes(text, laenge)] = '\0';
    if (alteLaenge == 0) return -1;
    char* punkt = std::strchr(text, '.');
    if (punkt == nullptr) return 0;
    std::size_t ende = std::strlen(text);
    while (ende > static_cast<std::size_t>(punkt - text) + 1 && text[ende - 1] == '0') --ende;
    // The search stops right behind the point at the latest. "12.500" leaves "12.5" and returns 1;
    // "12.000" leaves "12.", which ends in the point and loses it below.
    if (text[ende - 1] != '.') {
        text[ende] = '\0';
        return 1;
    }
    if (punkt == text) {  // ".000"
        std::strcpy(text, "0");
    } else {
        *punkt = '\0';
    }
    return 0;
}

void vRealZuText(char* ziel, double wert, int dezimalen, int laenge) {
    if (ziel == nullptr) return;
    if (dezimalen < 0 || dezimalen > 10) dezimalen = 6;
    // to_chars is independent of the locale, so the point stays a point under any user setting.
    std::array<char, 400> text{};
    // The largest double has 309 digits before the point; with sign, point and 10 decimals it fits
    // in 400 characters. The last element is held back for the terminator.
    auto [ende, fehler] =
        std::to_chars(text.data(), text.data() + text.size() - 1, wert, std::chars_format::fixed, dezimalen);
    if (fehler != std::errc()) ende = text.data();
    *ende = '\0';
    // The cut does not round: 12.3456 with 4 decimals and `laenge` 5 becomes "12.34". A `laenge`
    // of 0 or less gives an empty text.
    std::size_t bytes = std::min(std::strlen(text.data()), laenge > 0 ? static_cast<std::size_t>(laenge) : 0);
    std::memcpy(ziel, text.data(), bytes);
    ziel[bytes] = '\0';
    iNullenAbschneiden(ziel, laenge);
}

char* pLeerzeichen(char* puffer, int anzahl) {
    if (puffer == nullptr) return puffer;
    if (anzahl < 0 || anzahl > 80) anzahl = 0;
    std::memset(puffer, ' ', static_cast<std::size_t>(anzahl));
    puffer[anzahl] = '\0';
    return puffer;
}

// --- device texts ----------------------------------------------------------------------------------

namespace {

// Code page 437 bytes from 80h up that have a Windows-1252 byte; all others become "#".
struct Umsetzung {
    unsigned char von, nach;
};
// The search takes the first pair whose `von` matches, so a source byte may stand here only once;
// the order of the pairs has no effect.
constexpr Umsetzung kHoheZeichen[] = {
    {0x80, 0xC7}, {0x81, 0xFC}, {0x82, 0xE9}, {0x83, 0xE2}, {0x84, 0xE4}, {0x85, 0xE0}, {0x86, 0xE5},
    {0x87, 0xE7}, {0x88, 0xEA}, {0x89, 0xEB}, {0x8A, 0xE8}, {0x8B, 0xEF}, {0x8C, 0xEE}, {0x8D, 0xEC},
    {0x8E, 0xC4}, {0x8F, 0xC5}, {0x90, 0xC9}, {0x91, 0xE6}, {0x92, 0xC6}, {0x93, 0xF4}, {0x94, 0xF6},
    {0x95, 0xF2}, {0x96, 0xFB}, {0x97, 0xF9}, {0x98, 0xFF}, {0x99, 0xD6}, {0x9A, 0xDC}, {0x9B, 0xA2},
    {0x9C, 0xA3}, {0x9D, 0xA5}, {0x9F, 0x83}, {0xA0, 0xE1}, {0xA1, 0xED}, {0xA3, 0xFA}, {0xA4, 0xF1},
    {0xA5, 0xD1}, {0xA8, 0xBF}, {0xAA, 0xAC}, {0xAB, 0xBD}, {0xAC, 0xBC}, {0xAD, 0xA1}, {0xAE, 0xAB},
    {0xAF, 0xBB}, {0xC4, 0x96}, {0xE6, 0xB5}, {0xED, 0xF8}, {0xF1, 0xB1}, {0xF6, 0xF7}, {0xF8, 0xBA},
    {0xF9, 0xB7}, {0xFD, 0x94},
};

}  // namespace

unsigned char ucZeichenUmsetzen(unsigned char zeichen) {
    if (zeichen == 0x14) return 0xB6;  // pilcrow
    if (zeichen == 0x15) return 0xA7;  // section sign
    if (zeichen == 0x7C) return 0xA6;  // broken bar
    // The three cases above lie below 7Fh as well, so they must be tested before this line passes
    // such bytes through unchanged.
    if (zeichen < 0x7F) return zeichen;
    for (const auto& u : kHoheZeichen)
        if (u.von == zeichen) return u.nach;
    // Reached by 7Fh and by every higher byte without a pair in the table, such as 9Eh.
    return '#';
}

std::string sGeraeteTextZuUtf8(std::string_view cp437) {
    std::string cp1252;
    // Each device byte gives exactly one byte here; characters grow to several bytes only in the
    // UTF-8 conversion at the end.
    cp1252.reserve(cp437.size());
    for (char c : cp437) cp1252 += static_cast<char>(ucZeichenUmsetzen(static_cast<unsigned char>(c)));
    return Cp1252ToUtf8(cp1252);
}

std::int32_t iAsciiZuInt(const char* text, bool* ueberlauf) {
    if (ueberlauf != nullptr) *ueberlauf = false;
    if (text == nullptr || text[0] == '\0') return 0;
    // Accumulate in 64 bits and hold the magnitude at a bound far beyond the 32-bit range: once
    // there, later digits cannot bring the value back, and value * 128 cannot overflow.
    constexpr std::int64_t kGrenze = std::int64_t{1} << 40;
    std::size_t laenge = std::strlen(text);
    std::int64_t wert = 0;
    // The most significant digit stands last, so the loop runs from the end towards the sign. In
    // "+12" the digits are 1 and 2: first 2, then 2 * 128 + 1 = 257. A sign alone has length 1 and
    // skips the loop.
    for (std::size_t i = laenge - 1; i >= 1; --i) {
        wert = wert * 128 + (static_cast<unsigned char>(text[i]) - 0x30);
        if (wert > kGrenze) wert = kGrenze;
        // Bytes below 30h count as negative digits, 20h as -16 for example, so the magnitude needs
        // a bound on this side too.
        if (wert < -kGrenze) wert = -kGrenze;
    }
    if (text[0] == '-') wert = -wert;
    const std::int64_t gesaettigt = std::clamp<std::int64_t>(wert, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max());
    // Any difference means that the clamp has changed the value; the two ends of the 32-bit range
    // themselves do not count as an overflow.
    if (ueberlauf != nullptr) *ueberlauf = gesaettigt != wert;
    return static_cast<std::int32_t>(gesaettigt);
}

// --- small mathematical helpers -------------------------------------------------------------------

double dBetrag(double wert) {
    return std::fabs(wert);
}

int iMaximum(int a, int b) {
    return a >= b ? a : b;
}

double dMinimum(double a, double b) {
    return a <= b ? a : b;
}

int iVorzeichen(double wert) {
    // Negative zero and NaN are not less than 0.0 and give 1.
    return wert < 0.0 ? -1 : 1;
}

double dNormieren(double wert, double* faktor) {
    double f = 1.0;
    // Infinity must leave here, because multiplying it by 0.1 never brings it down to 10 and the
    // second loop would not end.
    if (!std::isfinite(wert)) {
        if (faktor != nullptr) *faktor = f;
        return wert;
    }
    int vorzeichen = iVorzeichen(wert);
    double x = std::fabs(wert);
    // Zero would stay below 1.0 for ever in the first loop.
    if (x < 1e-15) {
        if (faktor != nullptr) *faktor = 0.0;
        return 0.0;
    }
    // `x` and `f` move in opposite directions, so their product keeps the magnitude. 0.0372
    // becomes 3.72 with f = 0.01, and the truncated 3 gives 0.03; -480 becomes 4.8 with f = 100
    // and gives -400.
    while (x < 1.0) {
        x *= 10.0;
        f *= 0.1;
    }
    while (x > 10.0) {
        x *= 0.1;
        f *= 10.0;
    }
    if (faktor != nullptr) *faktor = f;
    return vorzeichen * std::trunc(x) * f;
}

// --- arrow-key acceleration -------------------------------------------------------------------------

namespace {
// Time of the previous call; a gap of more than 1 s to it counts as a pause.
double gLetzterAufruf = 0.0;
// Start of the running 2 s interval: the last reset, pause or step.
double gLetzterSchritt = 0.0;
// Increment reached so far, kept between calls.
int gInkrement = 0;
}  // namespace

int iTastenBeschleunigungSchritt(double jetzt, int basis, int maximum, int reset, int* inkrement) {
    int setzen = 0;
    if (reset) {
        gInkrement = basis;
        gLetzterSchritt = jetzt;
    } else if (jetzt - gLetzterAufruf > 1.0) {
        gInkrement = basis;  // a pause starts again from the base; the control keeps its increment
        gLetzterSchritt = jetzt;
    } else if (jetzt - gLetzterSchritt > 2.0) {
        // The interval starts anew even when the maximum forbids the step, so the next attempt
        // comes more than 2 s later.
        gLetzterSchritt = jetzt;
        // The product is formed in 64 bits, so a large increment cannot overflow. With basis 1 and
        // maximum 50 the increment goes to 10 and stays there, since 100 exceeds 50.
        if (static_cast<long long>(gInkrement) * 10 <= maximum) {
            gInkrement *= 10;
            setzen = 1;
        }
    }
    // Stored last, because the pause test above needs the time of the previous call.
    gLetzterAufruf = jetzt;
    if (inkrement != nullptr) *inkrement = gInkrement;
    return setzen;
}

int iTastenBeschleunigung(int panel, int control, int basis, int maximum, int reset) {
    int inkrement = basis;
    // The control is touched only on a tenfold step. After a reset or a pause the state returns to
    // `basis`, but the control's own attribute is left alone here.
    if (iTastenBeschleunigungSchritt(Timer(), basis, maximum, reset, &inkrement))
        SetCtrlAttribute(panel, control, ATTR_INCR_VALUE, static_cast<double>(inkrement));
    return 1;
}
