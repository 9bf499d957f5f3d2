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

#include "ui/texts.h"

class KarteNochAktiv {
  public:
    // Adds one item for the card on the connection now, in English words for standard error ("the
    // direct actuation of Ventil Betätigung"); an item listed for it already is not added again.
    // `name`: what the status line calls it in the user's language (the window's own name).
    void Eintragen(const std::string& was, const TextZeile* name = nullptr);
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
    // For the status line, over every device listed: the names of the items in `sprache` (each
    // once, in the order added), the bits of control byte 1, and whether a failure behind them heard
    // nothing from the card (it did not answer; else it answered wrongly). Empty and 0 while
    // nothing is listed.
    std::vector<std::string> Namen(int sprache) const;
    int AlleSteuerbits() const;
    bool Stumm() const;

  private:
    struct Geraet {
        std::string schluessel;  // sGeraetDerVerbindung when the first item was added
        std::string name;        // sVerbindungName then
        std::vector<std::string> was;
        std::vector<const TextZeile*> namen;  // the status line's names of `was` (may be null)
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

// What may still move the machine because a window has the card do it now (a travel of
// Handbetrieb, a solenoid of Ventil Betätigung, the preset of Sollwertvorgabe), for the boxes of a
// card that stops answering: the first box with a choice and the one notice after it name it first
// (iKarteStummFolge, OFFLINE_SCHALTEN). The function gives it in `sprache`, "" while nothing may
// move; with `gesagt` the whole notice text, which the user reads now: the window then lists it for
// the end and does not say it again; without, the line that says what may still move (for the
// question). The window that drives the card sets it while it is open; null: nothing moves.
using BewegungTextFunktion = std::string (*)(int sprache, bool gesagt);
void vBewegungTextSetzen(BewegungTextFunktion f);
// The text of what may still move (above), "" when nothing may.
std::string sBewegungText(int sprache, bool gesagt);
// A notice's text with what may still move first: that block, an empty line, then `rest`; `rest`
// alone when nothing may move.
std::string sBewegungZuerst(int sprache, const std::string& rest);
