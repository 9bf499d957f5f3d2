// The reader of a parameter-set file's bytes, on its own (no program state), so that it can be
// tested and fuzzed alone: the whole file is taken apart and checked before the data set is
// touched, so that a damaged file is refused with the data set as it was.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// One value line: "<value> <type> <number> <index>!", the value a text that may hold blanks and
// "!" (the three last blanks before the closing "!" are the separators). The value is UTF-8.
struct ParWertZeile {
    std::string wert;
    int typ = 0;
    int nummer = 0;
    int index = 0;
    int zeile = 0;  // the line's number in the file (from 1); 0 when not read from a file
};

// One sequence of a motion profile as the file holds it.
struct ParSequenz {
    double dZielPosition = 0.0;
    double dGeschwindigkeit = 0.0;
    double dBeschleunigung = 0.0;
    double dVerzoegerung = 0.0;
    double dStopzeit = 0.0;
    int iSequenzAusgang = 0;
    int iSequenzEnde = 0;
    int iProfilEnde = 0;
};

constexpr int PAR_PROFILE = 7;

enum class ParArt {
    Aktuell,  // the current format
    Alt,      // the older format: values by position
    Fremd,    // not a file of this program (first lines), or damaged beyond use
};

// A line of the current format that the reader could not take apart: its number in the file
// (from 1) and its text (UTF-8, cut as the reader cuts it).
struct ParZeilenFehler {
    int zeile = 0;
    std::string text;
};

struct ParInhalt {
    ParArt art = ParArt::Fremd;
    std::string version;  // line 2 of the current format
    int familie = 0;      // line 3: 0 or 1
    std::string kennung;  // the ident line (at most 19 characters), UTF-8
    // Current format: the value lines in file order.
    std::vector<ParWertZeile> werte;
    // Current format: the lines between the ident and the profile block that are neither value
    // lines nor empty, in file order.
    std::vector<ParZeilenFehler> unlesbar;
    // Current format, card type 2: the profile block was present; the sequences of the profiles.
    bool profilBlock = false;
    std::array<std::vector<ParSequenz>, PAR_PROFILE> profile;
    // Older format: the controller-flag line and the value lines after the ident (each at most
    // 80 characters), UTF-8.
    std::string regler;
    std::vector<std::string> zeilen;
};

// The first line of the older format.
constexpr const char* PAR_ALT_TITEL = "TERV QMR";
// Version from which a profile sequence has eight lines (compared over seven characters).
constexpr const char* PAR_VERSION_8_ZEILEN = "1.5.1.6";

// Takes the file's bytes apart. `titel` is the expected first line of the current format. Lines
// end in CR LF or LF; of each line at most 99 bytes count (the ident line 19, the older format's
// lines 80), the rest is skipped. A file is Fremd when its first lines name neither format, when
// the family line is not 0 or 1, when the ident line is missing, when it holds a NUL byte, or when
// the profile block of a card-type-2 file is damaged (a line without "PD" and a value, a value
// that is no number, a sequence cut by the file's end). Lines without the value-line shape (or
// whose numbers do not parse) are left out of the values and listed in `unlesbar`, and so is a last
// value line that ends without its "!" and without a line end (the file's end cut it); empty lines
// and, outside card type 2, "PD" lines are passed over.
ParInhalt ParDateiZerlegen(std::string_view bytes, std::string_view titel);

// One value line (UTF-8, without line end) taken apart; false when it does not have the shape.
bool ParWertZeileZerlegen(std::string_view zeile, ParWertZeile& aus);

// A version below `than` (first seven characters, bytewise, letters without case).
bool ParVersionAelter(std::string_view version, std::string_view than);

// A version below 1.5.1.6 (ParVersionAelter) has six lines per profile sequence.
bool ParVersionAlt(std::string_view version);

// Replaces every blank of `line` (of `length` bytes, or up to its terminator) except the last three
// by 17h, so that the blanks of a text value survive the split of a value line at its separators.
void vLeerzeichenSchuetzen(char* line, int length);

// Turns every 17h of the text back into a blank.
void vLeerzeichenZurueck(char* text);

// Strict number texts: the whole text must be the number (decimal, C locale). An integer beyond
// 32 bits is refused; a real must be finite.
bool ParGanzzahl(std::string_view text, int& wert);
bool ParReal(std::string_view text, double& wert);

// The part of a path behind its last "/" (the whole text without one; "" for null).
const char* ParDateiName(const char* pfad);
