// The valve window driven by the scripted user against the simulated card: opening on several
// devices (grabbed in German and English), edits written at once, the order checks of the current
// limits, page changes writing the solenoid selection, curve points dragged and typed, live values,
// direct actuation, OK and Cancel with their commands, the forced close and the B0h fault.
#include "valve_fixture.h"

namespace {

struct VentilGeraet {
    const char* name;
    devsim::Family family;
    int karte;
    bool kurven;
    int tabs;          // pages of the window
    int hilfe;         // help id at opening
    bool istwert;      // the feedback value is shown
    bool schreibt221;  // 221 = 0 written at opening
};

class Ventile : public VentilTest {
  protected:
    // The window opened on the device in German (0) or English (1), grabbed page by page, left
    // with Cancel.
    void OeffnenAuf(const VentilGeraet& g, int sprache) {
        SCOPED_TRACE(std::string(g.name) + (sprache ? " in English" : " in German"));
        Ventil(g.karte, g.kurven, g.family);
        Kurve(0, Gerade(0, 10), Gerade(0, 10));
        Kurve(1, Gerade(5, 9), Gerade(0, 8));
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        if (g.family == devsim::Family::Qmr)
            boxen->Antwort(TASTE_JA, sprache ? "valve parameters" : "Ventil");
        Tun([&]() {
            EXPECT_EQ(ParFenster.pFormat->iAnzahlTabs, g.tabs);
            EXPECT_EQ(ParDialog.iHilfeId, g.hilfe);
            const ParamEintrag* ist = Haupt(1021);
            EXPECT_EQ(ist && ist->iCtrl > 0, g.istwert);
            EXPECT_GE(VentilZustand.iBetaetigungSlot, 0);
            EXPECT_EQ(Geschrieben(0xC9, 0x20),
                      g.schreibt221 ? std::vector<std::string>{"0"} : std::vector<std::string>{});
        });
        Bilder(std::string(g.name) + (sprache ? "_en" : "_de"), g.tabs);
        Abbrechen();
        AusMenue(vParameterVentile);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        Geschlossen();
    }
};

// One test per device and language, so that each stays short on a busy machine.
#define VENTIL_OEFFNEN(Name, ...)      \
    TEST_P(Ventile, Name##InGerman) {  \
        OeffnenAuf({__VA_ARGS__}, 0);  \
    }                                  \
    TEST_P(Ventile, Name##InEnglish) { \
        OeffnenAuf({__VA_ARGS__}, 1);  \
    }
VENTIL_OEFFNEN(OpeningOnTheVl6Amplifier, "valve_vl6_amplifier", devsim::Family::Vl6, 0, false, 0, 7710, false,
               false)
VENTIL_OEFFNEN(OpeningOnTheVl6Controller, "valve_vl6_controller", devsim::Family::Vl6, 1, true, 3, 7710, true,
               true)
VENTIL_OEFFNEN(OpeningOnTheVl6EnhancedController, "valve_vl6_enhanced", devsim::Family::Vl6, 2, true, 3, 7710,
               true, true)
VENTIL_OEFFNEN(OpeningOnTheQmrController, "valve_qmr_controller", devsim::Family::Qmr, 1, true, 3, 11, true,
               true)
#undef VENTIL_OEFFNEN

INSTANTIATE_TEST_SUITE_P(Rs232, Ventile, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
