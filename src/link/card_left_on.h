// What the card may still do that this program had it do and could not take back: the enable or
// Local Control it took (or may have taken: a control byte that went out and was not confirmed), a
// solenoid it drives, a motion it started, when the card stopped answering or the line went before
// the program could switch it off or give the card back. It is kept per device (the port or bridge
// and the device behind it, sGeraetDerVerbindung): another card found later at the same path or
// number clears nothing of what an earlier one may still do. The program's end judges the cards by
// it: exit code 0 only while nothing is listed (see the README's exit codes), and a line on standard
// error for each device names what is listed and its port or bridge.
// Main thread only.
#pragma once

#include <string>
#include <vector>

class KarteNochAktiv {
  public:
    // Adds one item for the card on the connection now, in English words for standard error ("the
    // direct actuation of Ventil Betätigung"); an item listed for it already is not added again.
    void Eintragen(const std::string& was);
    // Adds the bits of control byte 1 among the enable and Local Control that the card on the
    // connection now may hold (a write of them that went out and was not confirmed).
    void SteuerbitsEintragen(int bits);
    // Adds the enable and Local Control as the program holds them now (control byte 1 while
    // ON-Line), not in the demo: called where the program stops holding them without the card having
    // taken them back (the switch OFF-Line after a failed or skipped release, the end's verdict).
    void GehaltenesEintragen();
    // The card on the connection now answered in a way that shows it holds nothing the program
    // started: it took a control byte 1 without the enable and Local Control (a release), or it
    // answered a reset (it restarted). What is listed for that device goes; what is listed for
    // another device stays.
    void KarteHaeltNichts();
    // The bits of control byte 1 (the enable, Local Control) listed for the card on the connection
    // now: the release gives them back too.
    int Steuerbits() const;
    // Everything listed goes (a new start of the program's state).
    void Vergessen();
    // The items listed, of every device, in the order their devices were first listed: a device's
    // own items in the order they were added, then the enable, then Local Control.
    std::vector<std::string> Liste() const;
    // The lines for standard error, one a device, without the last line end; empty while nothing
    // is listed: "terv: the card on COM 2 (/dev/pts/4) did not answer: the enable, Local Control may
    // still be active". A card that answered, but wrongly, "gave no valid answer".
    std::string Zeilen() const;

  private:
    struct Geraet {
        std::string schluessel;  // sGeraetDerVerbindung when the first item was added
        std::string name;        // sVerbindungName then
        std::vector<std::string> was;
        int steuerbits = 0;
        bool stumm = false;  // a failure that led to an item heard nothing from the card
    };
    Geraet& Jetzt();
    std::vector<std::string> ListeVon(const Geraet& g) const;
    std::vector<Geraet> geraete_;
};

// What the cards may still do, the program's one list.
KarteNochAktiv& NochAktiv();

// The port or bridge of the connection now: "COM 2 (/dev/pts/4)" or "the USB bridge SIM0001" (its
// serial number).
std::string sVerbindungName();
