// What the benchmarks that talk to the simulated card share: pointing the link at the card.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <string>

#include "devsim/server.h"
#include "link/transport.h"
#include "platform/serial/usb_bridge.h"
#include "state/parameters.h"
#include "state/program_state.h"

// Points the link at the card: over a pseudo bridge (the last bridge listed), or over RS-232 as
// COM port `port` (parameter 53). The link stays closed.
inline void LinkZurKarte(const devsim::DevSim& sim, bool usb, int port) {
    iSetParamWert(53, 0, nullptr, port, 0.0);
    if (usb) {
        setenv("TERV_USB_BRIDGES", sim.BridgeEntry("B1", "Bench").c_str(), 1);
        std::uint32_t n = 0;
        SI_GetNumDevices(&n);
        USB_SET_GERAETENUMMER(static_cast<int>(n) - 1);
        SET_USB(1);
    } else {
        setenv(("TERV_COM" + std::to_string(port)).c_str(), sim.Path().c_str(), 1);
        SET_USB(0);
    }
}
