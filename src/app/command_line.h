// The command line of the program: options recognised as case-insensitive substrings, tested in
// the order demo, .par (first argument only), load, save, send, noshow, usb; the first argument
// that matches none ends the walk.
#pragma once

#include <string>

struct Befehlszeile {
    bool demo = false;
    bool laden = false;      // a file to load was named (".par" first, or "load FILE")
    bool speichern = false;  // "save": with a file, or empty for the file selection
    bool senden = false;     // "send": only with a file to load; clears "save"
    bool noshow = false;     // no window; the program status is the exit code
    bool usb = false;        // "usb DESCRIPTION": the wanted USB device
    std::string ladeDatei;
    std::string speicherDatei;
    std::string usbGeraet;
    // The first argument no option matched (the walk ended there); empty when none.
    std::string unbekannt;
    // Set when the unknown word came after "noshow": the run must end before the card is touched,
    // since it would do less than asked and still report success.
    bool abbrechen = false;
};

// Exit code of a run without window that ended at an unknown word after "noshow".
constexpr int EXIT_BEFEHLSZEILE = 6;
// Exit code of an end that could not give the card back: the enable or Local Control that the
// program took, or a solenoid or motion it started, may still be active (the card did not answer).
constexpr int EXIT_KARTE_OFFEN = 7;

// Evaluates the arguments argv[1] .. argv[argc - 1]; sets no program state. An option that takes
// the next argument when there is none takes an empty text.
Befehlszeile BefehlszeileAuswerten(int argc, const char* const* argv);

// The usage text for standard error.
const char* pBefehlszeileHilfe();
