// Set-up of the start-up tests: a simulated card as it starts (a plausible memory) on a pseudo-terminal,
// reached over RS-232 (COM 7) and as a USB pseudo bridge, the configuration file naming its family
// and ident, the settings in a private folder, every message box answered by the guard. Its end fails
// a test that saw a box it did not expect, or went OFF-Line after the set-up's card read brought it
// ON-Line (support/card_window_check.h); a test that expects either says so (OfflineErlaubt,
// VerbindungsfehlerErlaubt, boxen->Erlaubt).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ident.h"
#include "app/initialisation.h"
#include "devsim/server.h"
#include "devsim/testing.h"
#include "link/protocol.h"
#include "link/transport.h"
#include "operation/seams.h"
#include "platform/util/clock.h"
#include "platform/util/files.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/box_answers.h"
#include "support/card_window_check.h"
#include "support/popup_steps.h"
#include "ui/message_box.h"
#include "ui_link/limit_check.h"

class SpineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The start-up paths allocate and clear the recording buffer through the frame's seams, which
        // the program points at the recording at start.
        vBetriebSeamsSetzen();
        // The real clock: the card must answer in these tests, and the link's waits for its answers
        // keep their full length in real time. A faster clock shortens them in real time while the
        // simulated card's delays on a busy machine (its thread waiting for a processor) do not
        // shrink with it, and a late answer costs the program a try or takes it OFF-Line. A test
        // runs the clock faster only where nothing must come (a card silent or gone).
        SetClockSpeed(1);
        Zuruecksetzen();
        SetProgramDirectory(dir_.Path());
        boxen.emplace();
        erwartung_ = {};
    }
    void TearDown() override {
        if (boxen) KartenfensterPruefen(*boxen, erwartung_);
        boxen.reset();
        SER_SCHNITTSTELLE(0);
        Zuruecksetzen();
        SetProgramDirectory("");
        env_.clear();
        sim.reset();
        SetClockSpeed(1);
    }
    static void Zuruecksetzen() {
        LinkZuruecksetzen();
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
    }

    // Starts a card of `family` and `cardType` (ident: the family's default, or `ident`) with a
    // plausible memory, and writes the configuration naming the same card unless `konfigKennung`
    // names another ident. Language English.
    void Karte(devsim::Family family, int cardType, std::string ident = {}, devsim::ServeOptions o = {},
               std::string konfigKennung = {}) {
        sim.reset();
        if (ident.empty()) ident = devsim::DefaultIdent(family, cardType);
        o.card.family = family;
        o.card.cardType = cardType;
        o.card.ident = ident;
        o.linkPath = dir_.File("card");
        o.plausible = true;
        std::string error;
        sim = devsim::DevSim::Start(o, error);
        ASSERT_TRUE(sim) << error;
        Zuruecksetzen();
        env_.clear();
        env_.push_back(std::make_unique<devsim::ScopedEnv>("TERV_COM7", sim->Path()));
        env_.push_back(std::make_unique<devsim::ScopedEnv>("TERV_USB_BRIDGES",
                                                           sim->BridgeEntry("SIM0001", "VL6 simulated")));
        const bool vl6 = family == devsim::Family::Vl6;
        Konfig(konfigKennung.empty() ? ident : konfigKennung, vl6);
    }
    // A family-two enhanced controller with CANopen, its log cleared.
    static std::string Vl6Typ2Kennung() {
        std::string ident = devsim::DefaultIdent(devsim::Family::Vl6, 2);
        ident[9] = 'C';
        return ident;
    }
    void Vl6Typ2(devsim::ServeOptions o = {}) {
        Karte(devsim::Family::Vl6, 2, Vl6Typ2Kennung(), o);
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
        ParameterTypenFuellen();
    }
    // The configuration: English, COM 7, the ident, the interface (by default USB for family two,
    // RS-232 for family one) and the family.
    void Konfig(const std::string& kennung, bool vl6, std::optional<bool> usb = {}) {
        std::ofstream(dir_.File("konfig.kon"), std::ios::binary) << "1\r\n7\r\n"
                                                                 << kennung << "\r\n0\r\n"
                                                                 << (usb.value_or(vl6) ? "1" : "0") << "\r\n"
                                                                 << (vl6 ? "1" : "0") << "\r\n";
    }
    void Fehler(const std::string& text) {
        devsim::Fault f;
        std::string error;
        ASSERT_TRUE(devsim::ParseFault(text, f, error)) << error;
        sim->SetFaults({f});
    }
    // The exchange list without the brackets, identification and status polls.
    std::vector<std::string> Schritte() {
        std::vector<std::string> s;
        for (const auto& t : sim->Steps())
            if (t != "cmd A2" && t != "cmd A3" && t != "cmd A0" && t != "cmd A8") s.push_back(t);
        return s;
    }
    static std::string Liste(const std::vector<std::string>& s) {
        std::string t;
        for (const auto& x : s) t += x + "\n";
        return t;
    }
    // Checks that the exchanges begin, in this order, with the texts given (each a prefix of one
    // exchange), other exchanges allowed between them. Returns "" or what is missing.
    static std::string InFolge(const std::vector<std::string>& ist, const std::vector<std::string>& soll) {
        std::size_t i = 0;
        for (const auto& s : soll) {
            while (i < ist.size() && ist[i].rfind(s, 0) != 0) ++i;
            if (i == ist.size()) return "missing in order: " + s;
            ++i;
        }
        return {};
    }
    // Closes the next correction list of the limit check with OK once it is shown, recording its rows.
    void ListeSchliessen() {
        boxen->Aktion(
            [this] {
                for (const auto& z : GrenzwertListe)
                    listen.push_back(std::to_string(z.iParamNummer) + "[" + std::to_string(z.iElement) +
                                     "] " + z.sAktWert + " (" + z.sMinWert + ".." + z.sMaxWert + ") -> " +
                                     z.sDefaultWert);
                ScriptCommit(GetActivePanel(), P_ERROR_OK);
            },
            [] {
                std::string titel;
                GetPanelAttribute(GetActivePanel(), ATTR_TITLE, &titel);
                return titel.find("Limiting error") != std::string::npos;
            });
    }
    // Runs `f` on the top popup once a popup whose title holds `titel` is on top (another popup than
    // the one the previous such step ran on: a dialog shown again is a new popup).
    void Im(const std::string& titel, std::function<void(int panel)> f) {
        boxen->Aktion(
            [this, f] {
                letztes_ = Oben();
                f(letztes_);
            },
            [this, titel] {
                std::string t;
                return Oben() > 0 && Oben() != letztes_ && GetPanelAttribute(Oben(), ATTR_TITLE, &t) == 0 &&
                       t.find(titel) != std::string::npos;
            });
    }
    // The file a test may write its window grab to (TERV_TEST_OUTPUT), or "" without that folder.
    static std::string Ausgabe(const std::string& name) {
        const char* base = std::getenv("TERV_TEST_OUTPUT");
        if (!base || !*base) return {};
        std::filesystem::create_directories(base);
        return std::string(base) + "/" + name;
    }
    // Reads the whole group of the card as the program did in a reading: a card read, then OFF-Line.
    // The read is the set-up here, not what is tested. A test that finds no card stops here, also
    // from inside its helpers: the exception ends the test, where an assertion would only leave this
    // function and the test would go on OFF-Line, waiting for windows that never come.
    void Gelesen() {
        INITIALISIERUNG(1, 0);
        if (GET_ONLINE() != 1) throw std::runtime_error("the card read of the set-up ended OFF-Line");
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
        boxen->Leeren();
        erwartung_.online = true;
    }
    // The test takes the program OFF-Line (or may): its end lets that pass.
    void OfflineErlaubt() { erwartung_.offlineErlaubt = true; }
    // The test makes exchanges fail on purpose: OFF-Line and the link's boxes about the failure pass.
    void VerbindungsfehlerErlaubt() { VerbindungsfehlerErlauben(*boxen, erwartung_); }
    // The lines of a parameter file as values: without the date, time and name (641 to 643) that
    // each save stamps anew, and a real (type 2 or 4) as the number its text gives, whatever
    // decimals the writer chose under the scaling of the moment.
    static std::vector<std::string> ParWerte(const std::string& pfad) {
        std::ifstream in(pfad, std::ios::binary);
        std::vector<std::string> werte;
        for (std::string z; std::getline(in, z);) {
            if (!z.empty() && z.back() == '\r') z.pop_back();
            const auto b3 = z.rfind(' '), b2 = b3 == std::string::npos || b3 == 0 ? b3 : z.rfind(' ', b3 - 1),
                       b1 = b2 == std::string::npos || b2 == 0 ? b2 : z.rfind(' ', b2 - 1);
            if (b1 == std::string::npos || z.back() != '!') {
                werte.push_back(z);
                continue;
            }
            const std::string typ = z.substr(b1 + 1, b2 - b1 - 1), nr = z.substr(b2 + 1, b3 - b2 - 1);
            if (nr == "641" || nr == "642" || nr == "643") continue;
            if (typ == "2" || typ == "4") {
                char wert[32];
                std::snprintf(wert, sizeof wert, "%.17g", std::strtod(z.substr(0, b1).c_str(), nullptr));
                z = wert + z.substr(b1);
            }
            werte.push_back(z);
        }
        return werte;
    }
    static bool Hat(const std::vector<std::string>& ist, const std::string& praefix) {
        for (const auto& s : ist)
            if (s.rfind(praefix, 0) == 0) return true;
        return false;
    }

    devsim::TempDir dir_;
    std::unique_ptr<devsim::DevSim> sim;
    std::vector<std::unique_ptr<devsim::ScopedEnv>> env_;
    std::optional<BoxWaechter> boxen;
    std::vector<std::string> listen;    // rows of the correction lists closed
    int letztes_ = 0;                   // the popup the last Im step ran on
    KartenfensterErwartung erwartung_;  // what the test declared, for the check at its end
};
