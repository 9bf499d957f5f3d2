// Set-up of the profile generator window tests: an enhanced controller card (simulated), ON-Line,
// the tool holding Local Control, the profiles of the store built by the test, a scripted user who
// acts once the window waits in its loop, and what the card received in the profile group.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "devsim/live_values.h"
#include "devsim/special.h"
#include "dialogs/par_fixture.h"
#include "link/transport.h"
#include "operation/profile_generator.h"
#include "platform/gui/gui.h"
#include "platform/util/clock.h"
#include "profile_fixture.h"
#include "state/addressing.h"
#include "state/program_state.h"
#include "state/setters.h"

class ProfilFensterTest : public ParFensterTest {
  protected:
    void SetUp() override {
        ParFensterTest::SetUp();
        iGrafikEreignis = iGrafikMausModus = 0;
    }
    void TearDown() override {
        vInitProfile();
        ParFensterTest::TearDown();
    }

    // An enhanced controller in a position mode, ON-Line, Local Control held; profile 0 starts at
    // 0 with a stop and travels to 100, 200 (stopping) and 300.
    void ProfilKarte(devsim::ServeOptions o = {}) {
        Karte(2, devsim::Family::Vl6, o);
        iSetParamWert(41, 0, nullptr, 9, 0.0);  // position control
        SET_FEATURE_59(1);
        SET_STEUERBYTE(1, 1);
        SET_DATEN_GEAENDERT(0);
        vInitProfile();
        ProfilBauen(0, {{0, 10, 1, 1, 1}, {100, 10, 1, 1, 0}, {200, 10, 1, 1, 2}, {300, 10, 1, 1, 0}});
        iSetParamWert(182, 0, nullptr, 0, 0.0);
        boxen->Vergessen();
    }

    // Opens the window as its menu item does (timers suspended, link-free flag kept) and runs it
    // until the scripted steps close it.
    void Generator() {
        const int frei = bSchnittstelleFrei.load();
        AusMenue([]() {
            SuspendTimerCallbacks();
            iProfilgenerator(nullptr);
            ResumeTimerCallbacks();
        });
        bSchnittstelleFrei.store(frei);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(pProfilDialog(), nullptr);
        EXPECT_EQ(iProfilPanel, 0);
    }

    static bool Bereit() { return pProfilDialog() && pProfilDialog()->bSchleife; }
    static const ProfilDialogZustand& D() { return *pProfilDialog(); }
    void Tun(std::function<void()> f) { boxen->Aktion(std::move(f), Bereit); }
    void Klick(int control) {
        Tun([control]() { EXPECT_EQ(ScriptCommit(iProfilPanel, control), 0) << control; });
    }
    template <typename V>
    void Wert(int control, V v) {
        Tun([control, v]() { EXPECT_EQ(ScriptSetValue(iProfilPanel, control, v), 0) << control; });
    }
    void Ok() { Klick(pgen::OK_TASTE); }
    void Abbrechen() { Klick(pgen::ABBR_TASTE); }
    void Bild(const std::string& name) {
        Tun([name]() { Grab(iProfilPanel, name); });
    }
    // Marks the card's write log; CF() gives what was written to the profile group since.
    void Marke() {
        Tun([this]() { marke_ = sim->Writes().size(); });
    }
    // The profile-group writes since the mark, as "21=0 22=1 23=2 ..." in order.
    std::string CF() {
        std::string s;
        const auto w = sim->Writes();
        for (std::size_t i = marke_; i < w.size(); ++i) {
            if (w[i].group != 0xCF) continue;
            char t[64];
            std::snprintf(t, sizeof t, "%s%02X=%s", s.empty() ? "" : " ", w[i].position, w[i].value.c_str());
            s += t;
        }
        return s;
    }
    int Befehle(int code) {
        int n = 0;
        for (const auto& e : sim->Log())
            n += e.kind == devsim::Exchange::Kind::Command && e.code == code ? 1 : 0;
        return n;
    }
    static int Gruppe() {
        signed char n = 0;
        iBefehlWertAnzahl(&n, 0xCF);
        return n;
    }
    static int Gedimmt(int control) {
        int d = 0;
        GetCtrlAttribute(iProfilPanel, control, ATTR_DIMMED, &d);
        return d;
    }
    // A step once `bedingung` holds (or after 20 s of program time, when the check inside fails).
    void Sobald(std::function<bool()> bedingung, std::function<void()> f) {
        const double ende = Timer() + 20.0;
        boxen->Aktion(std::move(f), [=]() { return Bereit() && (bedingung() || Timer() > ende); });
    }
    std::size_t marke_ = 0;
};
