#include "link/card_left_on.h"

#include <algorithm>

#include "link/transport.h"
#include "platform/serial/rs232.h"
#include "state/device_ident.h"
#include "state/program_state.h"

namespace {

std::vector<std::string> g_offen;
std::string g_verbindung;  // the port or bridge when the first item was added

}  // namespace

void vKarteOffenMerken(const std::string& was) {
    if (was.empty() || std::find(g_offen.begin(), g_offen.end(), was) != g_offen.end()) return;
    if (g_offen.empty()) g_verbindung = sVerbindungName();
    g_offen.push_back(was);
}

void vKarteOffenVergessen() {
    g_offen.clear();
    g_verbindung.clear();
}

void vKarteHaeltNichts() {
    if (!g_offen.empty() && g_verbindung == sVerbindungName()) vKarteOffenVergessen();
}

void vKarteGehaltenMerken() {
    if (!GET_ONLINE() || GET_DEMO()) return;
    if (GET_FREIGABE()) vKarteOffenMerken("the enable");
    if (GET_LOCAL_CONTROL()) vKarteOffenMerken("Local Control");
}

std::vector<std::string> KarteOffen() {
    return g_offen;
}

std::string sVerbindungName() {
    if (GET_USB()) {
        const std::string name = USB_LINKNAME();
        return name.empty() ? std::string("the USB bridge") : "the USB bridge " + name;
    }
    const int port = GET_COMPORT();
    std::string text = "COM " + std::to_string(port);
    if (std::string pfad; ComDevicePath(port, pfad) == 0) text += " (" + pfad + ")";
    return text;
}

std::string sKarteOffenZeile() {
    if (g_offen.empty()) return {};
    std::string liste;
    for (const std::string& was : g_offen) liste += (liste.empty() ? "" : ", ") + was;
    return "terv: the card on " + g_verbindung + " did not answer: " + liste + " may still be active";
}
