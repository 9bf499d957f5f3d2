// The configuration file "konfig.kon" in the settings folder (platform/util/files.h): six lines
// holding the language, the COM port, the device ident, the controller flag, the interface (0 RS-232,
// 1 USB) and the device family, kept from one run to the next. Windows-1252 text; lines end in CR LF
// when written and in CR LF or LF when read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr const char* KONFIG_DATEI = "konfig.kon";

// The values of a configuration file as read, before the setters decide what is taken. Numbers
// beyond 32 bits are held whole so that they can be refused.
struct KonfigWerte {
    std::int64_t sprache = 0;
    std::int64_t comport = 0;
    std::string kennung;  // the first word of line 3 (at most 19 characters), as UTF-8
    std::int64_t regler = 0;
    std::int64_t usb = 0;
    std::int64_t familie = 0;
};

// Reads the bytes of a configuration file: at most 19 characters of each line count, the rest of a
// longer line is skipped; lines 1, 2, 4, 5, 6 give the decimal number at their start (0 without
// one), line 3 its first word; lines 5 and 6 may be missing (0). Returns true when the file holds at
// least four lines, false when it counts as missing.
bool KonfigZerlegen(std::string_view bytes, KonfigWerte& werte);

// Reads the file and stores what the setters take (family first, then the ident check; an invalid
// ident becomes the configured family's default), then evaluates the ident. Returns 1 when the file
// was read; 0 when it is missing or has fewer than four lines: the defaults are taken and the
// set-up error is shown in German.
int KONFIG_LESEN();

// Writes the file anew with the current values (the ident with "3" back at its input-kind position),
// atomically: a failed write leaves the previous file as it was. Returns 0 written; 1 not written,
// after a message naming the file and the reason.
int KONFIG_SCHREIBEN();
