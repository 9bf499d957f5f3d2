// The configuration file "konfig.kon" in the settings folder (platform/util/files.h): six lines
// holding the language, the COM port, the device ident, the controller flag, the interface (0 RS-232,
// 1 USB) and the device family, kept from one run to the next. Windows-1252 text; lines end in CR LF
// when written and in CR LF or LF when read.
#pragma once

#include "app/konfig_reader.h"

constexpr const char* KONFIG_DATEI = "konfig.kon";

// Reads the file and stores what the setters take (family first, then the ident check; an invalid
// ident becomes the configured family's default), then evaluates the ident with the firmware texts
// of a data set without a card (app/defaults.h), so that the capabilities that follow the firmware
// version are already those of the default data set that the start makes. Returns 1 when the file
// was read; 0 when it is missing or has fewer than four lines: the defaults are taken and the
// set-up error is shown in German.
int KONFIG_LESEN();

// Writes the file anew with the current values (the ident with "3" back at its input-kind position),
// atomically: a failed write leaves the previous file as it was. Returns 0 written; 1 not written,
// after a message naming the file and the reason.
int KONFIG_SCHREIBEN();
