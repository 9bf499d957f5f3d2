/*
 * Turns the command line into a ProgramOptions and supplies the help text that goes with it.
 * ParseOptions walks the arguments once, left to right, writing straight into the serve settings,
 * the card settings inside them and the program's own switches. A memory file is read during the
 * walk and a fault text is handed to ParseFault, so the caller ends with either finished settings
 * or a reason for the refusal. Nothing is printed or started here; main does both, depending on
 * the result.
 */
#include "devsim/options.h"

#include <fstream>
#include <sstream>

namespace devsim {
namespace {

// Splits at the commas and takes one or two hex digits per item, so "03,00" gives {3, 0} and each
// value fits a byte. An empty item or an empty text fails, as does a blank or a "0x" prefix. `out`
// is cleared first and may hold the items before the bad one after a failure.
bool ParseByteList(const std::string& text, std::vector<int>& out) {
    out.clear();
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty() || item.size() > 2 ||
            item.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        // The checks above leave only one or two hex digits, so stoi can neither throw nor
        // overflow here.
        out.push_back(std::stoi(item, nullptr, 16));
    }
    return !out.empty();
}

}  // namespace

// One literal joined from its lines, which main prints to stderr after a parse error and to stdout
// for --help. The defaults in brackets are plain text: a changed default or a new option must be
// entered here by hand.
const char* Usage() {
    return "usage: terv-devsim [options]\n"
           "Serves a simulated card on a pseudo-terminal; prints the device path as its first line\n"
           "and serves until interrupted. SIGUSR1 restarts the card into its boot loader.\n"
           "  --family qmr|vl6         device family (vl6)\n"
           "  --card-type 0|1|2        amplifier, basic controller, enhanced controller (0)\n"
           "  --ident TEXT             16-character ident code (the family's default)\n"
           "  --firmware TEXT          software version (the newest the tool supports)\n"
           "  --type TEXT              card-type text (PX83<t> or VL630/VL633/VL636)\n"
           "  --status HH,HH           the two status bytes in hex, fixed (a card at rest that\n"
           "                           follows Local Control and enable: 03,00 and on)\n"
           "  --codes HH,...           status codes of the code list in hex (none)\n"
           "  --memory FILE            initial memory, lines 'GG PP text'\n"
           "  --dump FILE              write the memory there when ending\n"
           "  --trace FILE             trace log of every byte, note and fault\n"
           "  --pace                   send at the pace of 9600 baud 8N1, the boot loader at its\n"
           "                           line's speed (program clock)\n"
           "  --fault FAULT            ACTION[=N][@COUNT][:TARGET,...] (repeatable); actions\n"
           "                           no-echo, wrong-echo, late=MS, garbage[=N], silent,\n"
           "                           vanish[=N], case-echo, wrong-text, no-nul; targets\n"
           "                           code=HH, nth=K, pos=HH, value=K, first=HH, ident-code,\n"
           "                           identification, part=echo|value|text|any,\n"
           "                           byte=f1|f1-text|position|data|text, once, onward,\n"
           "                           until-reset[=K]\n"
           "                           e.g. late=600:code=D5,value=3  silent:ident-code,onward\n"
           "  --link PATH              serve under this path (a symbolic link to the pseudo-terminal)\n"
           "  --bridge SERIAL,DESC     also print the TERV_USB_BRIDGES entry of a pseudo bridge\n"
           "  --lenient                accept writes and commands outside the transfer bracket\n"
           "  --print-ident            print the card's ident code (for the program's konfig.kon)\n"
           "                           and end\n";
}

// Repeating an option replaces its earlier value, except --fault, which adds to the list. Settings
// made before an error stay in `out`, so it is of use only after a true result. --help does not
// end the walk: a bad argument after it still makes the parse fail.
bool ParseOptions(const std::vector<std::string>& args, ProgramOptions& out, std::string& error) {
    auto& card = out.serve.card;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on to the value, so the loop does not read it as an option; `a` still refers
        // to the option itself. A following "--pace" would be taken as the value too.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--pace") {
            out.serve.pace = true;
        } else if (a == "--print-ident") {
            out.printIdent = true;
        } else if (a == "--lenient") {
            // The switches without a value must be tested before this point, because the next
            // condition consumes an argument for whatever is left, even an unknown option.
            card.lenient = true;
        } else if (!value(v)) {
            // As the last argument, "--foo" is reported as needing a value, while a bare "foo"
            // becomes an unknown option.
            if (error.empty() || a.rfind("--", 0) != 0) error = "unknown option " + a;
            return false;
        } else if (a == "--family") {
            if (v == "qmr" || v == "QMR")
                card.family = Family::Qmr;
            else if (v == "vl6" || v == "VL6")
                card.family = Family::Vl6;
            else
                return error = "--family takes qmr or vl6", false;
        } else if (a == "--card-type") {
            // The length is tested first, so an empty value never reaches the digit test.
            if (v.size() != 1 || v[0] < '0' || v[0] > '2')
                return error = "--card-type takes 0, 1 or 2", false;
            card.cardType = v[0] - '0';
        } else if (a == "--ident") {
            card.ident = v;
        } else if (a == "--firmware") {
            card.firmware = v;
        } else if (a == "--type") {
            card.typeText = v;
        } else if (a == "--status") {
            std::vector<int> b;
            if (!ParseByteList(v, b) || b.size() != 2)
                return error = "--status takes two hex bytes HH,HH", false;
            card.status = {static_cast<std::uint8_t>(b[0]), static_cast<std::uint8_t>(b[1])};
        } else if (a == "--codes") {
            if (!ParseByteList(v, card.codes)) return error = "--codes takes hex bytes HH,HH,...", false;
        } else if (a == "--memory") {
            std::ifstream in(v);
            if (!in) return error = "cannot read " + v, false;
            // The whole file is taken as text; its lines are not checked here.
            std::stringstream s;
            s << in.rdbuf();
            out.memoryFile = v;
            out.serve.memoryText = s.str();
        } else if (a == "--dump") {
            out.dumpFile = v;
        } else if (a == "--trace") {
            out.serve.tracePath = v;
        } else if (a == "--link") {
            out.serve.linkPath = v;
        } else if (a == "--fault") {
            Fault f;
            if (!ParseFault(v, f, error)) return false;
            out.serve.faults.push_back(f);
        } else if (a == "--bridge") {
            // Only the first comma separates, so "S1,Desk, left" gives the serial "S1" and the
            // description "Desk, left".
            size_t comma = v.find(',');
            if (comma == std::string::npos || v.find('|') != std::string::npos ||
                v.find(';') != std::string::npos)
                return error = "--bridge takes SERIAL,DESCRIPTION (without '|' or ';')", false;
            out.bridge = true;
            out.bridgeSerial = v.substr(0, comma);
            out.bridgeDescription = v.substr(comma + 1);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace devsim
