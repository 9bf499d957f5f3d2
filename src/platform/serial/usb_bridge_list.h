// Inside the bridge library: the pseudo bridges named by TERV_USB_BRIDGES.
#pragma once

#include <string>
#include <vector>

#include "platform/serial/usb_io.h"

// Parses a TERV_USB_BRIDGES value (entries "path|serial|description|VID|PID" separated by ';';
// empty entries are skipped). Returns false with a reason in `error` when an entry is malformed;
// the link name of a pseudo bridge is its path.
bool ParsePseudoBridges(const std::string& text, std::vector<UsbDeviceInfo>& out, std::string& error);

// The pseudo bridges of the environment; false with `error` when the variable is malformed.
bool PseudoBridgesFromEnvironment(std::vector<UsbDeviceInfo>& out, std::string& error);
