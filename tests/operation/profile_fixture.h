// Set-up of the profile generator tests: the seven profiles built from small sequence lists, the
// profile panel loaded (for the drawing and the panel services), and grabs of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "operation/profile_diagram.h"
#include "operation/profile_kinematics.h"
#include "operation/profile_panel.h"
#include "platform/gui/graph.h"
#include "platform/gui/gui.h"
#include "state/parameters.h"
#include "state/profiles.h"
#include "support/scripted_user.h"

// One sequence: target position, speed, acceleration, deceleration, stop time.
struct Seq {
    double pos;
    double v = 10;
    double a = 1;
    double d = 1;
    double stop = 0;
};

// Replaces profile p by the sequences (the first is the start of the profile).
inline void ProfilBauen(int p, const std::vector<Seq>& seqs) {
    iSetParamWert(182, 0, nullptr, p, 0.0);
    iLoescheProfil(ProfilListen);
    for (const Seq& s : seqs) {
        int n = iSequenzenZaehlen(p, 1);
        SequenzDaten* ende = pGetSequenz(p, &n);
        SequenzEdit = SequenzDaten{s.pos, 0.0, s.v, s.a, s.d, s.stop, 0, 0, 0, nullptr};
        ASSERT_NE(pSetSequenz(ende), nullptr);
    }
}

// Sequences 1 .. n after a start at 0, each 10 further.
inline std::vector<Seq> Kette(int n, double stopAmStart = 0) {
    std::vector<Seq> s{{0, 10, 1, 1, stopAmStart}};
    for (int i = 1; i <= n; ++i) s.push_back({10.0 * i, 10, 1, 1, 0});
    return s;
}

inline void Grab(int panel, const std::string& name) {
    const char* aus = std::getenv("TERV_TEST_OUTPUT");
    if (!aus) return;
    std::filesystem::create_directories(aus);
    EXPECT_EQ(ScriptGrabPanel(panel, std::string(aus) + "/" + name + ".png"), 0);
}

// The profile panel shown, the store emptied, profile 0 and sequence 0 current.
class ProfilPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vInitProfile();
        iSetParamWert(182, 0, nullptr, 0, 0.0);
        iSetParamWert(183, 0, nullptr, 0, 0.0);
        iSetParamWert(61, 0, nullptr, 0, 0.0);
        iProfilPanelsRegistrieren();
        iProfilPanel = LoadPanel(0, PROFIL_DATEI, P_GENERAT);
        ASSERT_GT(iProfilPanel, 0);
        DisplayPanel(iProfilPanel);
        vProfilKurveLeeren(&kurve);
        vZeichneProfil(0, kurve.iBlockStart, kurve.dX, kurve.dY, kurve.dStopzeit, kurve.dSkalierung,
                       kurve.iMarke, kurve.iElemente, kurve.iKreuze, 0, -1);
        for (auto& g : ProfilGrenzen) g = ProfilGrenzwerte{0, 0, 0, 100, 10};
    }
    void TearDown() override {
        DiscardPanel(iProfilPanel);
        iProfilPanel = 0;
        pProfilKopf = nullptr;
        vInitProfile();
    }
    int Farbe(int control, int attribut = ATTR_TEXT_BGCOLOR) {
        int f = -1;
        GetCtrlAttribute(iProfilPanel, control, attribut, &f);
        return f;
    }
    ProfilKurve kurve{};
};
