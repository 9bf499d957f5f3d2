// Command-line options of the simulated card (terv-devsim), parsed into what the server takes.
#pragma once

#include <string>
#include <vector>

#include "devsim/server.h"

namespace devsim {

struct ProgramOptions {
    ProgramOptions() { serve.plausible = true; }  // the program plays a believable card
    ServeOptions serve;
    std::string memoryFile;  // read into serve.memoryText by ParseOptions
    std::string dumpFile;    // memory written here when the program ends
    bool bridge = false;     // print the TERV_USB_BRIDGES entry
    std::string bridgeSerial = "SIM0001";
    std::string bridgeDescription = "Simulated card";
    bool help = false;
    bool printIdent = false;  // print the card's ident code and end
};

// Parses the arguments (without the program name). Returns false with a reason in `error`.
bool ParseOptions(const std::vector<std::string>& args, ProgramOptions& out, std::string& error);

// The usage text.
const char* Usage();

}  // namespace devsim
