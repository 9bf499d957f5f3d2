/*
 * Turns the argument list into a Befehlszeile by one walk from left to right, in which an option
 * may also consume the argument behind it. Conflicts between the options found are settled after
 * the walk, so their order on the command line does not matter for send and save.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cctype>

namespace {

bool Hat(const std::string& argument, const char* option) {
    // Only the argument is lowered, so the option texts passed in must be lower case.
    std::string klein = argument;
    std::transform(klein.begin(), klein.end(), klein.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return klein.find(option) != std::string::npos;
}

}  // namespace

Befehlszeile BefehlszeileAuswerten(int argc, const char* const* argv) {
    Befehlszeile b;
    // Takes i by reference: a consumed argument is skipped by the loop. At the end of the list i
    // stays put.
    const auto naechstes = [&](int& i) -> std::string {
        if (i + 1 >= argc || !argv[i + 1]) return {};
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i] ? argv[i] : "";
        if (Hat(a, "demo")) {
            b.demo = true;
        } else if (i == 1 && !b.laden && Hat(a, ".par")) {
            b.ladeDatei = a;
            b.laden = true;
        } else if (Hat(a, "load")) {
            b.ladeDatei = naechstes(i);
            b.laden = true;
        } else if (Hat(a, "save")) {
            b.speichern = true;
            b.speicherDatei.clear();
            // Without ".par" the next argument stays an option: in "save send" the word send is
            // still evaluated.
            if (i + 1 < argc && argv[i + 1] && Hat(argv[i + 1], ".par")) b.speicherDatei = naechstes(i);
        } else if (Hat(a, "send")) {
            b.senden = true;
        } else if (Hat(a, "noshow")) {
            b.noshow = true;
        } else if (Hat(a, "usb")) {
            b.usb = true;
            b.usbGeraet = naechstes(i);
        } else {
            b.unbekannt = a;
            // Takes noshow as read so far: "noshow xyz" sets it, "xyz noshow" does not.
            b.abbrechen = b.noshow;
            break;
        }
    }
    // The order matters: "save send" without a file drops send first and so keeps save.
    if (b.senden && !b.laden) b.senden = false;
    if (b.senden) b.speichern = false;
    return b;
}

const char* pBefehlszeileHilfe() {
    return "usage: terv [FILE.par | load FILE] [save [FILE.par]] [send] [demo] [noshow] [usb DESCRIPTION]\n"
           "       terv set-password NAME\n"
           "  demo      work without a card, as if ON-Line\n"
           "  FILE.par  (first argument) or load FILE: load a parameter file, OFF-Line\n"
           "  send      send the loaded file to the card\n"
           "  save      read the card and save its data set (to FILE.par, else chosen in a dialog)\n"
           "  noshow    no window; the exit code says what failed:\n"
           "            0 success, 1 device search, 2 reading the card, 3 sending, 4 loading,\n"
           "            5 saving, 6 an unknown word after noshow (nothing done)\n"
           "  usb DESCRIPTION  the USB bridge to use when several are connected\n";
}
