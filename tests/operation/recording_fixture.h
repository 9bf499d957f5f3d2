// Set-up of the recording tests: the transfer fixture (a simulated card over RS-232 or the USB
// bridge, the program ON-Line, message boxes answered), the recording's data at its start values
// with the sample buffer allocated, and helpers to prepare a recording on the card.
#pragma once

#include <string>
#include <vector>

#include "devsim/recording.h"
#include "devsim/special.h"
#include "link/link2_fixture.h"
#include "operation/recording_data.h"
#include "operation/recording_exchange.h"
#include "operation/recording_step.h"
#include "state/signals.h"

class RecordingTest : public Link2Test {
  protected:
    void SetUp() override {
        Link2Test::SetUp();
        AufzeichnungZuruecksetzen();
        AufzeichnungSchrittZuruecksetzen();
        SignaleZuruecksetzen();
        SetClockSpeed(1);  // the link's own waits at their real length; failure paths speed it up
    }
    void TearDown() override {
        AufzeichnungZuruecksetzen();
        AufzeichnungSchrittZuruecksetzen();
        SignaleZuruecksetzen();
        Link2Test::TearDown();
    }

    // A card of family two and card type 1, ON-Line, recording `capacity` samples of the channels
    // `aktiv` (enabled in the data set too) every `takt` seconds (the card's unit of the sample time,
    // 538, is 1000 ms); the tool's data set agrees. Scales 1/3 and offsets 0, so that a chart unit is
    // the physical value.
    void Rekorder(int capacity, std::vector<int> aktiv, double takt) {
        Geraet(devsim::Family::Vl6, 1);
        SET_SIGNALAUFZEICHNUNG(1);  // the recording parameters exist on the card type
        sim->SetValue(0xB1, 0x30, std::to_string(capacity));
        sim->SetValue(0xB1, 0x31, "6");
        sim->SetValue(0xB1, 0x2F, "1000");
        sim->SetValue(0x81, 0x25, std::to_string(takt));
        iSetParamWert(538, 0, nullptr, 1000, 0.0);
        iSetParamWert(539, 0, nullptr, capacity, 0.0);
        iSetParamWert(540, 0, nullptr, 6, 0.0);
        for (int c = 0; c < AUFZ_KANAELE; ++c) {
            iSetParamWert(304, c, nullptr, 0, 1.0 / 3.0);
            iSetParamWert(305, c, nullptr, 0, 0.0);
        }
        for (int c : aktiv) KanalAktiv[c] = 1;
        vAufzeichnungSeamsSetzen();
        vSigAufzPufferAnlegen();
        ASSERT_NE(SigAufzPuffer, nullptr);
        ASSERT_EQ(iSigAufzStatus, 1);
        int phase = 0, strom = 0;
        ASSERT_EQ(iAufzeichnungBefehl(&phase, &strom, 0, AUFZ_ANFRAGE_KANAELE), 0);
        ASSERT_EQ(iAufzeichnungSchritt(&vorbereiten_, &strom, &iAufzAktiveKanaele, SlotFaktor, SlotOffset),
                  0);
    }

    // The recording in the card started (the tool's phase becomes 1).
    void Starten() {
        ASSERT_EQ(iAufzeichnungBefehl(&iAufzPhase, &bAufzStromAktiv, 0, AUFZ_ANFRAGE_START), 0);
        ASSERT_EQ(iAufzPhase, 1);
    }

    // Waits (program time) until the card has taken `n` samples.
    void Abwarten(int n) {
        const double ende = Timer() + 60.0;
        while (Timer() < ende && Genommen() < n) Delay(0.01);
        ASSERT_GE(Genommen(), n);
    }
    int Genommen() {
        return sim->WithCard(
            [](devsim::Card& c) { return devsim::RecorderTaken(c, c.Recording(), Timer()); });
    }

    int Schritt() {
        return iAufzeichnungSchritt(&iAufzPhase, &bAufzStromAktiv, &iAufzAktiveKanaele, SlotFaktor,
                                    SlotOffset);
    }

    void RekorderFehler(void (*setzen)(devsim::RecorderFaults&)) {
        sim->WithCard([setzen](devsim::Card& c) { setzen(c.Recording().faults); });
    }

    // What the card sends for channel c (signal 303 = 0 unless set) in sample k, in chart units.
    double Erwartet(int slot, int signal, int k) const {
        return static_cast<double>(devsim::RecorderSignal(signal, k)) * SlotFaktor[slot] + SlotOffset[slot];
    }

    int vorbereiten_ = AUFZ_PHASE_VORBEREITEN;
};
