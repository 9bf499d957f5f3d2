/*
 * Keeps one entry per device key with the items, control bits and silent flag listed for it, and
 * turns them into status-line names, lines of text and a bit mask. The adding methods go through
 * Jetzt, which finds or creates the entry of the present connection; KarteHaeltNichts and
 * Steuerbits look up the same key, while the list and text methods run over every entry. Changes
 * to the list refresh the status line while OFF-Line. The motion text is separate: a window
 * registers a function, and the functions at the end call it.
 */
#include "link/card_left_on.h"

#include <algorithm>

#include "link/commands.h"
#include "link/protocol.h"
#include "link/transport.h"
#include "platform/serial/rs232.h"
#include "state/device_ident.h"
#include "state/program_state.h"
#include "ui/modeless.h"

namespace {

constexpr int kSteuerbits = STEUERBIT_FREIGABE | STEUERBIT_LOCAL_CONTROL;

BewegungTextFunktion gBewegungText = nullptr;

// The status line follows what is listed while the program is OFF-Line (ON-Line it shows the
// card's own answer).
void StatuszeileNachziehen() {
    if (!GET_ONLINE()) vMenueAktualisieren(5);
}

}  // namespace

KarteNochAktiv& NochAktiv() {
    static KarteNochAktiv liste;
    return liste;
}

// The reference points into the vector, so it holds only until the next entry is added or erased.
KarteNochAktiv::Geraet& KarteNochAktiv::Jetzt() {
    const std::string schluessel = sGeraetDerVerbindung();
    auto it = std::find_if(geraete_.begin(), geraete_.end(),
                           [&](const Geraet& g) { return g.schluessel == schluessel; });
    if (it != geraete_.end()) return *it;
    // The connection's name is taken once, here, so later lines still name the port or bridge as
    // it was at the first listing.
    geraete_.push_back({schluessel, sVerbindungName(), {}, {}, 0, false});
    return geraete_.back();
}

void KarteNochAktiv::Eintragen(const std::string& was, const TextZeile* name) {
    if (was.empty()) return;
    Geraet& g = Jetzt();
    // Sticky, and set ahead of the duplicate check: listing a known item again can still turn the
    // flag on, and a later wrong answer does not turn it off.
    g.stumm = g.stumm || bLetzterFehlschlagStumm();
    if (std::find(g.was.begin(), g.was.end(), was) != g.was.end()) return;
    g.was.push_back(was);
    g.namen.push_back(name);
    StatuszeileNachziehen();
}

void KarteNochAktiv::SteuerbitsEintragen(int bits) {
    // Other control bits are dropped first; with none left the return comes before Jetzt, so no
    // empty entry is created.
    bits &= kSteuerbits;
    if (bits == 0) return;
    Geraet& g = Jetzt();
    g.stumm = g.stumm || bLetzterFehlschlagStumm();
    g.steuerbits |= bits;
    StatuszeileNachziehen();
}

void KarteNochAktiv::GehaltenesEintragen() {
    if (!GET_ONLINE() || GET_DEMO()) return;
    SteuerbitsEintragen(GET_STEUERBYTE(1));
}

void KarteNochAktiv::KarteHaeltNichts() {
    const std::string schluessel = sGeraetDerVerbindung();
    if (std::erase_if(geraete_, [&](const Geraet& g) { return g.schluessel == schluessel; }) > 0)
        StatuszeileNachziehen();
}

int KarteNochAktiv::Steuerbits() const {
    const std::string schluessel = sGeraetDerVerbindung();
    for (const Geraet& g : geraete_)
        if (g.schluessel == schluessel) return g.steuerbits;
    return 0;
}

void KarteNochAktiv::Vergessen() {
    geraete_.clear();
}

std::vector<std::string> KarteNochAktiv::Namen(int sprache) const {
    std::vector<std::string> namen;
    for (const Geraet& g : geraete_)
        for (const TextZeile* name : g.namen)
            if (const std::string n = name ? pTextWahl(name, sprache) : "";
                !n.empty() && std::find(namen.begin(), namen.end(), n) == namen.end())
                namen.push_back(n);
    return namen;
}

int KarteNochAktiv::AlleSteuerbits() const {
    int bits = 0;
    for (const Geraet& g : geraete_) bits |= g.steuerbits;
    return bits;
}

bool KarteNochAktiv::Stumm() const {
    return std::any_of(geraete_.begin(), geraete_.end(), [](const Geraet& g) { return g.stumm; });
}

std::vector<std::string> KarteNochAktiv::ListeVon(const Geraet& g) const {
    // A copy, so Liste can move the strings out without emptying the stored items.
    std::vector<std::string> liste = g.was;
    if (g.steuerbits & STEUERBIT_FREIGABE) liste.push_back("the enable");
    if (g.steuerbits & STEUERBIT_LOCAL_CONTROL) liste.push_back("Local Control");
    return liste;
}

std::vector<std::string> KarteNochAktiv::Liste() const {
    std::vector<std::string> alles;
    for (const Geraet& g : geraete_)
        for (std::string& was : ListeVon(g)) alles.push_back(std::move(was));
    return alles;
}

std::string KarteNochAktiv::Zeilen() const {
    std::string zeilen;
    for (const Geraet& g : geraete_) {
        std::string liste;
        for (const std::string& was : ListeVon(g)) liste += (liste.empty() ? "" : ", ") + was;
        if (liste.empty()) continue;
        if (!zeilen.empty()) zeilen += "\n";
        // With one stored item "X" and both bits set, the list part reads "X, the enable, Local
        // Control".
        zeilen += "terv: the card on " + g.name +
                  (g.stumm ? " did not answer: " : " gave no valid answer: ") + liste +
                  " may still be active";
    }
    return zeilen;
}

std::string sVerbindungName() {
    if (GET_USB()) {
        const std::string serie = USB_SERIENNUMMER();
        return serie.empty() ? std::string("the USB bridge") : "the USB bridge " + serie;
    }
    const int port = GET_COMPORT();
    std::string text = "COM " + std::to_string(port);
    // The path is added only when the lookup returns 0; otherwise the text stays at "COM 2", for
    // example.
    if (std::string pfad; ComDevicePath(port, pfad) == 0) text += " (" + pfad + ")";
    return text;
}

void vBewegungTextSetzen(BewegungTextFunktion f) {
    gBewegungText = f;
}

std::string sBewegungText(int sprache, bool gesagt) {
    return gBewegungText ? gBewegungText(sprache, gesagt) : std::string();
}

std::string sBewegungZuerst(int sprache, const std::string& rest) {
    // Passing true tells the window that the user reads this text now, so call this only for a
    // notice that is really shown.
    const std::string bewegung = sBewegungText(sprache, true);
    if (bewegung.empty()) return rest;
    return rest.empty() ? bewegung : bewegung + "\n\n" + rest;
}
