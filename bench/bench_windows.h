// What the benchmarks of the program's windows share: the program of a family-two enhanced
// controller, the live data window beside a command window, and the signal recording of a basic
// controller.
#pragma once

#include "devsim/server.h"
#include "devsim/testing.h"
#include "operation/live_data.h"
#include "operation/live_requests.h"
#include "operation/recording_data.h"
#include "operation/recording_step.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/modeless.h"

// The program of a family-two enhanced controller, with or without the profile generator, ON-Line,
// with no window registered and no live data request left.
inline void ErweiterterReglerOnline(bool profilgenerator) {
    ParameterTypenFuellen();
    vFensterListeZuruecksetzen();
    vAnaAnfragenLoeschen();
    SET_VL6_FAMILIE(1);
    SET_GERAETEKENNUNG(devsim::DefaultIdent(devsim::Family::Vl6, 2).c_str());
    SET_REGLER(2);
    SET_PROFILGENERATOR(profilgenerator ? 1 : 0);
    SET_ONLINE(1);
}

// The program of a family-two enhanced controller with the profile generator, ON-Line, and a
// command window registered, so that the live data window opens beside it and each call of
// RunAnaDaten runs one cycle. Returns the command window's panel.
inline int LiveDatenNebenBefehlsfenster() {
    ErweiterterReglerOnline(true);
    const int befehl = NewPanel(0, "command window", 0, 0, 100, 200);
    iFensterAnmelden(FENSTER_SOLLWERTVORGABE, befehl);
    return befehl;
}

// Closes the live data window by its OK (where it is open) and the command window beside it.
inline void LiveDatenSchliessen(int befehl) {
    if (!AnaDatenFenster.bGeschlossen) {
        vSetEvent(AnaDatenFenster.pFormat->iPanel[0], AnaDatenFenster.pFormat->iOkButton);
        RunAnaDaten();
    }
    iFensterAbmelden(FENSTER_SOLLWERTVORGABE);
    DiscardPanel(befehl);
    vFensterListeZuruecksetzen();
}

// The card's recording: 250 samples of six channels, a sample time of 1000 s on the card's scale.
inline void AufzeichnungDerKarte(devsim::DevSim& sim) {
    sim.SetValue(0xB1, 0x30, "250");
    sim.SetValue(0xB1, 0x31, "6");
    sim.SetValue(0xB1, 0x2F, "1000");  // the sample time in seconds
    sim.SetValue(0x81, 0x25, "0.0001");
}

// The program of a basic controller of family two with the signal recording, ON-Line, every
// channel active with factor 1, its buffer and the recording prepared. False without a buffer.
inline bool AufzeichnungVorbereiten() {
    ParameterTypenFuellen();
    SET_VL6_FAMILIE(1);
    SET_GERAETEKENNUNG(devsim::DefaultIdent(devsim::Family::Vl6, 1).c_str());
    SET_SIGNALAUFZEICHNUNG(1);
    SET_ONLINE(1);
    iSetParamWert(539, 0, nullptr, AUFZ_MAX_MESSPUNKTE, 0.0);
    iSetParamWert(540, 0, nullptr, AUFZ_KANAELE, 0.0);
    for (int c = 0; c < AUFZ_KANAELE; ++c) {
        iSetParamWert(304, c, nullptr, 0, 1.0);
        KanalAktiv[c] = 1;
    }
    vAufzeichnungSeamsSetzen();
    vSigAufzPufferAnlegen();
    if (!SigAufzPuffer) return false;
    int phase = AUFZ_PHASE_VORBEREITEN;
    iAufzeichnungSchritt(&phase, &bAufzStromAktiv, &iAufzAktiveKanaele, SlotFaktor, SlotOffset);
    return true;
}
