// Every window of the Parameter menu built against the simulated card in German and English and
// grabbed to TERV_TEST_OUTPUT, each tab page on its own, for a person to look at.
#include "par_fixture.h"
#include "support/native_check.h"

namespace {

struct Ansicht {
    const char* name;
    void (*oeffnen)();
    int karte;
    int modus;  // parameter 41
    int seiten;
};

class WindowPictures : public ParFensterTest {
  protected:
    // The window built and grabbed in German and in English, left with Cancel.
    void BeideSprachen(const Ansicht& a) {
        for (int sprache : {0, 1}) {
            SCOPED_TRACE(std::string(a.name) + (sprache ? " in English" : " in German"));
            Karte(a.karte);
            SET_PROFILGENERATOR(1);
            SET_FEATURE_43(1);
            SET_FEATURE_49(1);
            SET_WIRKUNGSGRAD_1(1);
            SET_WIRKUNGSGRAD_2(1);
            iSetParamWert(41, 0, nullptr, a.modus, 0.0);
            for (int nr :
                 {31, 32,   33,   34,   35,   36,   38,   39,   91,   92,   93,   94,   95,   96,  97, 98,
                  99, 100,  101,  102,  103,  104,  105,  106,  107,  108,  21,   22,   23,   24,  25, 26,
                  6,  1031, 1032, 1033, 1034, 1035, 1036, 1181, 1182, 1183, 1184, 1185, 1186, 1187})
                Defaults({nr});
            iSetParamWert(61, 0, nullptr, sprache, 0.0);
            const std::string name = std::string(a.name) + (sprache ? "_en" : "_de");
            if (a.seiten == 0) {
                Bild(name);
            } else {
                for (int s = 0; s < a.seiten; ++s) {
                    Seite(s);
                    Bild(name + "_page" + std::to_string(s + 1));
                }
                Seite(0);
            }
            Tun([name]() { ExpectOnlyWindowsNative(name); });
            Abbrechen();
            AusMenue([&]() { a.oeffnen(); });
            EXPECT_EQ(boxen->OffeneAktionen(), 0);
        }
    }
};

// One test per window and mode, so that each stays short on a busy machine.
TEST_P(WindowPictures, Ramps) {
    BeideSprachen({"ramps", vParameterRampe, 2, 1, 0});
}
TEST_P(WindowPictures, SetpointGenerator) {
    BeideSprachen({"setpoint_generator", vParameterSollwertGenerator, 2, 1, 0});
}
TEST_P(WindowPictures, FixedSetpoints) {
    BeideSprachen({"fixed_setpoints", vFestsollwerte, 0, 0, 0});
}
TEST_P(WindowPictures, EfficiencyMode4) {
    BeideSprachen({"efficiency_m4", vParameterWirkungsgrad, 2, -4, 0});
}
TEST_P(WindowPictures, EfficiencyMode3) {
    BeideSprachen({"efficiency_m3", vParameterWirkungsgrad, 2, -3, 0});
}
TEST_P(WindowPictures, SetpointGeneratorPQ) {
    BeideSprachen({"setpoint_generator_pq", vParameterSollwertGeneratorPQ, 2, -10, 2});
}
TEST_P(WindowPictures, Controller) {
    BeideSprachen({"controller", vParameterRegler, 2, 1, 0});
}
TEST_P(WindowPictures, ControllerPQ) {
    BeideSprachen({"controller_pq", vParameterRegler, 2, -9, 0});
}
TEST_P(WindowPictures, ControllerAlternating) {
    BeideSprachen({"controller_alternating", vParameterRegler, 2, -10, 2});
}
TEST_P(WindowPictures, General) {
    BeideSprachen({"general", vParameterAllgemein, 2, 1, 0});
}
TEST_P(WindowPictures, GeneralAlternating) {
    BeideSprachen({"general_alternating", vParameterAllgemein, 2, -10, 2});
}

INSTANTIATE_TEST_SUITE_P(Rs232, WindowPictures, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
