// The analog-output, manual-operation and digital inputs-and-outputs windows, driven by the scripted
// user against the simulated card: an edit reaches the card at once, OK keeps it, Cancel puts data
// set and card back; the analog output's reference range after a new output signal; the digital
// window's outputs moved on a controlling card only; the pictures in German and English.
#include "konfig_fixture.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "state/limits.h"

namespace {

void Analogausgang() {
    SET_SOLLWERTVORGABE(1);
}

class AusgangFenster : public KonfigTest {
  protected:
    void Karte() {
        Karte2(Analogausgang);
        KarteHaeltDatensatz({1196, 1197, 1198, 1199, 1200, 601, 151, 171});
        SET_DATEN_GEAENDERT(0);
    }
    void Karte2(void (*faehigkeiten)() = nullptr) { Konfig(2, devsim::Family::Vl6, {}, faehigkeiten); }
    void KarteHaeltDatensatz(std::initializer_list<int> nummern) {
        for (int nr : nummern)
            if (KlasseHat(nr)) ParFensterTest::KarteHaeltDatensatz({nr});
    }
    // Picks in the control of the first shown element of `nr` (returned through `element`) a list
    // value other than the stored one (returned through `alt` and `neu`).
    void AndererWert(int nr, int* element, int* alt_, int* neu) {
        Tun([=]() {
            const ParamEintrag* e = nullptr;
            for (int k = 0; (e = Eintrag(nr, k)) != nullptr && e->iCtrl <= 0; ++k) *element = k + 1;
            ASSERT_TRUE(e && e->iCtrl > 0) << nr;
            const int alt = *static_cast<int*>(e->pWert[0]);
            *alt_ = alt;
            int wert = alt + 1 <= static_cast<int>(e->dMax) ? alt + 1 : alt - 1;
            for (int k = 0; k < e->iAuswahlAnzahl && k < PARAM_AUSWAHL_MAX; ++k)
                if (e->iAuswahlWert[k] != alt) wert = e->iAuswahlWert[k];
            *neu = wert;
            EXPECT_EQ(ScriptSetValue(e->iPanel, e->iCtrl, wert), 0);
        });
    }
};

struct AusgangFall {
    const char* name;
    void (*oeffnen)();
    int nr;
};
const AusgangFall kFaelle[] = {
    {"analog output", vKonfigAnalogausgang, 1198},
    {"digital inputs and outputs", vKonfigDigEinAus, 151},
};

TEST_P(AusgangFenster, EditOkAndCancel) {
    for (const AusgangFall& f : kFaelle) {
        for (bool ok : {true, false}) {
            SCOPED_TRACE(std::string(f.name) + (ok ? " OK" : " Cancel"));
            Karte();
            int element = 0, alt = 0, neu = 0;
            AndererWert(f.nr, &element, &alt, &neu);
            Tun([&]() {
                EXPECT_EQ(Int(f.nr, element), neu);
                EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
                EXPECT_GE(Stelle(Schreibzugriffe(), f.nr, element), 0) << Liste(Schreibzugriffe());
            });
            ok ? Ok() : Abbrechen();
            AusMenue(f.oeffnen);
            EXPECT_EQ(boxen->OffeneAktionen(), 0);
            EXPECT_EQ(Befehle(0xA4), ok ? 1 : 0);
            EXPECT_EQ(Befehle(0xA5), ok ? 0 : 1);
            EXPECT_EQ(Int(f.nr, element), ok ? neu : alt);
            EXPECT_EQ(GET_DATEN_GEAENDERT(), ok ? 1 : 0);
            EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
            ParFensterTest::KarteGleichDatensatz({f.nr});
        }
    }
}

// Return in a field of the digital window, after an edit, ends the entry (written to the card) and
// then operates OK: A4h keeps the edit and the window closes.
TEST_P(AusgangFenster, ReturnInADigitalFieldOperatesOk) {
    Karte();
    int element = 0, alt = 0, neu = 0;
    AndererWert(151, &element, &alt, &neu);
    Tun([&]() {
        const ParamEintrag* e = Eintrag(151, element);
        ASSERT_TRUE(e && e->iCtrl > 0);
        ScriptKey(e->iPanel, e->iCtrl, VAL_ENTER_VKEY);
    });
    AusMenue(vKonfigDigEinAus);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(Befehle(0xA4), 1) << "OK was operated";
    EXPECT_EQ(Befehle(0xA5), 0);
    EXPECT_EQ(Int(151, element), neu);
    EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
    ParFensterTest::KarteGleichDatensatz({151});
}

// A mark set by an earlier window survives a Cancel here; a close-all request closes without A5h.
TEST_P(AusgangFenster, MarkFromBeforeAndForcedClose) {
    for (const AusgangFall& f : kFaelle) {
        SCOPED_TRACE(f.name);
        Karte();
        SET_DATEN_GEAENDERT(1);
        Abbrechen();
        AusMenue(f.oeffnen);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
        Karte();
        int element = 0, alt = 0, neu = 0;
        AndererWert(f.nr, &element, &alt, &neu);
        Tun([]() { SET_DIALOGE_SCHLIESSEN(1); });
        AusMenue(f.oeffnen);
        EXPECT_EQ(Befehle(0xA5), 0);
        EXPECT_EQ(Int(f.nr, element), alt);
        EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 0);
    }
}

// A new output signal shows the full scale of that signal in 1199 and 1200 at once, on the card too.
TEST_P(AusgangFenster, OutputSignalSetsTheReferenceRange) {
    Karte();
    Real(1199, 0.5);
    Real(1200, 0.6);
    int element = 0, alt = 0, neu = 0;
    AndererWert(1198, &element, &alt, &neu);
    Tun([]() {
        double min = 0, max = 0;
        iGetParamMin(&min, 1199, 0);
        iGetParamMax(&max, 1200, 0);
        EXPECT_NEAR(Wert(1199), min, 1e-9);
        EXPECT_NEAR(Wert(1200), max, 1e-9);
        double gezeigt = 0;
        const ParamEintrag* e = Eintrag(1200);
        ASSERT_TRUE(e && e->iCtrl > 0);
        GetCtrlVal(e->iPanel, e->iCtrl, &gezeigt);
        EXPECT_NEAR(gezeigt, max, 1e-6);
    });
    Ok();
    vKonfigAnalogausgang();
    ParFensterTest::KarteGleichDatensatz({1198, 1199, 1200});
}

// Elements 1 and 3 of 171 share one left edge and element 1 is 230 wide on a controlling card; on
// an amplifier the builder's places stay.
TEST_P(AusgangFenster, DigitalOutputsMoveOnAControllingCard) {
    struct Fall {
        const char* was;
        int modus;
        bool verschoben;
    };
    for (const Fall& f : {Fall{"mode -9", -9, true}, Fall{"amplifier", 0, false}}) {
        SCOPED_TRACE(f.was);
        int links[2][2] = {}, breite[2] = {};
        for (int runde = 0; runde < 2; ++runde) {
            Karte();
            SetzeInt(41, runde == 0 ? 0 : f.modus);
            Tun([&, runde]() {
                for (int k = 0; k < 2; ++k) {
                    const ParamEintrag* e = Eintrag(171, 1 + 2 * k);
                    ASSERT_TRUE(e && e->iCtrl > 0);
                    GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_LEFT, &links[runde][k]);
                    if (k == 0) GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_WIDTH, &breite[runde]);
                }
            });
            Abbrechen();
            AusMenue(vKonfigDigEinAus);
        }
        if (f.verschoben) {
            EXPECT_EQ(links[1][0], links[1][1]);
        }
        EXPECT_EQ(breite[1] == 230, f.verschoben);
    }
}

TEST_P(AusgangFenster, Pictures) {
    for (int sprache : {0, 1}) {
        const char* kuerzel = sprache == 0 ? "de" : "en";
        // The manual-operation window has no values on this card (a user cannot open it here, and
        // its buttons lie outside its empty panel): the service window tests picture it on the
        // card that has it.
        const std::pair<const char*, void (*)()> fenster[] = {{"konfig_analogausgang_", vKonfigAnalogausgang},
                                                              {"konfig_digeinaus_", vKonfigDigEinAus}};
        for (const auto& [name, oeffnen] : fenster) {
            Karte();
            SetzeInt(41, -9);
            Sprache(sprache);
            Bild(std::string(name) + kuerzel);
            Abbrechen();
            AusMenue(oeffnen);
            EXPECT_EQ(boxen->OffeneAktionen(), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, AusgangFenster, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
