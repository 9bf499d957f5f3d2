// Window layouts: the layout of every window code in chosen device states and languages, written out
// as text and compared whole; the fields a lookup may not touch; unknown codes; allocation and reset.
#include "ui/window_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "platform/util/charset.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/texts.h"
#include "ui/window_texts.h"

namespace {

// A record from pNewFensterFormat goes back through iFreeFensterFormat and not through delete. As
// the deleter of FormatPtr it also runs when a failed ASSERT leaves a test early, and unique_ptr
// does not call it for a null pointer.
struct FormatLoeschen {
    void operator()(FensterFormat* f) const { iFreeFensterFormat(f); }
};
using FormatPtr = std::unique_ptr<FensterFormat, FormatLoeschen>;

FormatPtr NeuesFormat() {
    FormatPtr f(pNewFensterFormat(1));
    // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile
    // in a function that returns one.
    EXPECT_NE(f, nullptr);
    return f;
}

// The device as the tests set it up: the ident (fieldbus letter, card-type digit, solenoids) and the
// controller flag that the ident evaluation derives from the card type.
void Karte(char bus, int kartentyp, int magnete = 2) {
    // Letter, card type and solenoid count replace the characters at index 9, 10 and 11:
    // Karte('B', 2, 1) gives "011101014B21100H". The two numbers must be single digits, since they
    // are added to the character '0'.
    char ident[] = "011101014A02100H";
    ident[9] = bus;
    ident[10] = static_cast<char>('0' + kartentyp);
    ident[11] = static_cast<char>('0' + magnete);
    SET_GERAETEKENNUNG(ident);
    // Card types 1 and 2 both set the controller flag and 0 clears it. A test that wants card type
    // 2 without the flag has to call SET_REGLER(0) after Karte, or this line sets it again.
    SET_REGLER(kartentyp);
}
void Sprache(int sprache) {
    // Parameter 61 holds the language: 0 German, 1 English, 2 French, the same order as the
    // entries of kOah.
    iSetParamWert(61, 0, nullptr, sprache, 0.0);
}
void Modus(int modus) {
    // Parameter 41 holds the mode. Negative values are modes of their own: -3 and -4 choose
    // efficiency variants on a controller with the matching capability, and -9 and -10 choose
    // two-solenoid layouts in several windows.
    iSetParamWert(41, 0, nullptr, modus, 0.0);
}

// The layout as text: the title, the tab labels (as many as there are tab pages), per page its
// groups as [caption] entries/columns, and the three button labels.
std::string Beschreibung(const FensterFormat& f) {
    // The brackets make leading blanks visible, so "[ Parameter Ventile]" and "[Sollwertvorgabe]"
    // differ in the comparison. Entries and columns follow each caption, so "[Magnetstrom] 4/2"
    // stands for four entries in two columns.
    std::ostringstream o;
    o << "[" << f.sText[0] << "]\n";
    if (f.iAnzahlTabs != 0) {
        o << "tabs " << f.iAnzahlTabs << ":";
        // Entry 0 of sText is the window title, so the label of tab t stands at index t. The
        // second condition keeps a tab count that is too large from reading past the array; the
        // loops below are bounded in the same way.
        for (int t = 1; t <= f.iAnzahlTabs && t < FENSTER_SEITEN; ++t) o << " [" << f.sText[t] << "]";
        o << "\n";
    }
    // Page 0 is the window's own panel and pages 1 to iAnzahlTabs are the tab pages. A window with
    // tabs therefore prints a bare "0:" line first, and one without tabs prints page 0 alone.
    for (int p = 0; p <= f.iAnzahlTabs && p < FENSTER_SEITEN; ++p) {
        o << p << ":";
        for (int g = 0; g < f.iAnzahlGruppen[p] && g < FENSTER_GRUPPEN; ++g)
            o << " [" << f.sGruppenText[p][g] << "] " << f.iGruppenEintraege[p][g] << "/"
              << f.iGruppenSpalten[p][g];
        o << "\n";
    }
    o << "buttons: [" << f.sOkText << "] [" << f.sAbbrechenText << "] [" << f.sHilfeText << "]\n";
    return o.str();
}

class WindowFormat : public ::testing::Test {
  protected:
    // Starts from a German amplifier with two solenoids, fieldbus letter A and mode 0. A table row
    // then states only how its device differs: RampsFrench sets nothing but the language.
    void SetUp() override {
        ZustandZuruecksetzen();
        Karte('A', 0);
        Sprache(0);
        Modus(0);
    }
};

// One table row. The name becomes part of the test name, the code goes to the lookup, geraet
// changes the state left by SetUp, and erwartet is the whole text that Beschreibung must give. The
// button line may be left out of erwartet when the window has OK, Cancel and Help.
struct Fall {
    const char* name;
    const char* code;
    std::function<void()> geraet;
    const char* erwartet;
};

// OK, Cancel and Help in German, English and French.
const char* const kOah[] = {"buttons: [__OK] [__Abbrechen] [__Hilfe]\n",
                            "buttons: [__OK] [__Cancel] [__Help]\n",
                            "buttons: [__OK] [__Annuler] [__Aide]\n"};

// clang-format off
const Fall kFaelle[] = {
    {"DataSetInfoFrench", "D", [] { Sprache(2); },
     "[ Info de jeu de données]\n"
     "0: [Morvelan-Electronique connecté] 1/1 [Dernier modificaton] 2/1 [Fichier de source] 1/1\n"
     "buttons: [__OK] [] []\n"},
    {"FixedSetpointsEnglish", "U", [] { Sprache(1); },
     "[ Fixed command values]\n"
     "0: [Fixed command values] 7/1\n"
     "buttons: [__OK] [__Cancel] [__Help]\n"},

    // Valves: controller groups, current entries with efficiency, set-point entries, optimisation tabs.
    {"ValvesAmplifier", "1", [] { SET_WIRKUNGSGRAD_1(1); },
     "[ Parameter Ventile]\n"
     "0: [Optionen] 1/1 [Magnetstrom] 4/2 [Dithersignal] 2/2 [Sollwert Signal] 1/2\n"},
    {"ValvesControllerEnglish", "1", [] { Sprache(1); Karte('A', 1); },
     "[ Parameters Valves]\n"
     "0: [Acutal values] 1/1 [Options] 1/1 [Solenoid current] 4/2 [Dither signal] 2/2 "
     "[Command value signal] 1/2\n"
     "buttons: [__OK] [__Cancel] [__Help]\n"},
    {"ValvesControllerEfficiencyFrench", "1",
     [] { Sprache(2); Karte('A', 2); SET_WIRKUNGSGRAD_2(1); SET_FEATURE_IDENT_BIT2(1); },
     "[ Paramètres Valves]\n"
     "0: [Valeurs actuelles] 1/1 [Option] 1/1 [Courant d'aimant] 5/2 [Signal Dihter] 2/2 "
     "[Valeur de consigne] 2/2\n"
     "buttons: [__OK] [__Annuler] [__Aide]\n"},
    {"ValvesOptimisationOneSolenoid", "1", [] { Karte('A', 0, 1); SET_KL_OPTIMIERUNG(1); },
     "[ Parameter Ventile]\n"
     "tabs 2: [Magnetstrom] [Kennlinienoptimierung Magnet A]\n"
     "0:\n"
     "1: [Optionen] 1/1 [Magnetstrom] 4/2 [Dithersignal] 2/2 [Sollwert Signal] 1/2 "
     "[Kennlinienoptimierung] 2/2\n"
     "2: [] 0/2\n"},
    {"ValvesOptimisationControllerEnglish", "1", [] { Sprache(1); Karte('A', 1, 2); SET_KL_OPTIMIERUNG(1); },
     "[ Parameters Valves]\n"
     "tabs 3: [Solenoid current] [Characteristic optimisation solenoid A] "
     "[Characteristic optimisation solenoid B]\n"
     "0:\n"
     "1: [Acutal values] 1/1 [Options] 1/1 [Solenoid current] 4/2 [Dither signal] 2/2 "
     "[Command value signal] 2/2 [Characteristic optimisation] 2/2\n"
     "2: [] 0/2\n"
     "3: [] 0/2\n"},

    {"RampsFrench", "G", [] { Sprache(2); },
     "[ Paramètres de rampes]\n"
     "0: [Rampes] 4/2\n"
     "buttons: [__OK] [__Annuler] [__Aide]\n"},
    {"EfficiencyModeMinus3", "R", [] { Modus(-3); SET_WIRKUNGSGRAD_1(1); },
     "[ Parameter Dorezuzazov]\n"
     "0: [Wirkungsgrad] 1/1\n"},
    {"EfficiencyModeMinus3WithoutCapability", "R", [] { Sprache(1); Modus(-3); SET_WIRKUNGSGRAD_2(1); },
     "[ Parameters Dorezuzazov]\n"
     "0: [Speed] 7/2\n"},
    {"GeneratorEnhancedFrench", "F", [] { Sprache(2); Karte('A', 2); },
     "[ Paramètres générateur valeur de consigne]\n"
     "0: [Vitesse] 2/2 [Opération manuel] 2/2\n"},
    {"GeneratorBasic", "F", [] { Karte('A', 1); },
     "[ Parameter Sollwert Generator]\n"
     "0: [Geschwindigkeit] 2/2\n"},
    {"GeneratorTwoSolenoidModesEnglish", "V", [] { Sprache(1); },
     "[ Parameters command value generator]\n"
     "tabs 2: [Position] [Pressure]\n"
     "0:\n"
     "1: [Ramps] 4/2 [Speed] 2/2 [Manual operation] 2/2\n"
     "2: [Speed] 2/2\n"
     "buttons: [__OK] [__Cancel] [__Help]\n"},

    // Controller: mode -10 gives two pages whatever the capabilities; the reduction times (49)
    // take a row of each direction there too.
    {"ControllerAlternatingMode", "2",
     [] { Karte('A', 2); Modus(-10); SET_FEATURE_43(1); SET_PARAMETERSATZ_2(1); },
     "[ Parameter Regler]\n"
     "tabs 2: [Position] [Druck]\n"
     "0:\n"
     "1: [Optionen] 1/1 [Positiv und Negative] 2/2 [I-Anteil (Positiv und Negative)] 2/1 [Positiv] 6/2 "
     "[Negativ] 6/2\n"
     "2: [Optionen] 1/1 [Positiv und Negative] 2/2 [I-Anteil (Positiv und Negative)] 2/1 [Positiv] 6/2 "
     "[Negativ] 6/2\n"},
    {"ControllerAlternatingModeReductionTimes", "2",
     [] { Karte('A', 2); Modus(-10); SET_FEATURE_43(1); SET_FEATURE_49(1); SET_PARAMETERSATZ_2(1); },
     "[ Parameter Regler]\n"
     "tabs 2: [Position] [Druck]\n"
     "0:\n"
     "1: [Optionen] 1/1 [Positiv und Negative] 2/2 [I-Anteil (Positiv und Negative)] 2/1 [Positiv] 7/2 "
     "[Negativ] 7/2\n"
     "2: [Optionen] 1/1 [Positiv und Negative] 2/2 [I-Anteil (Positiv und Negative)] 2/1 [Positiv] 7/2 "
     "[Negativ] 7/2\n"},
    {"ControllerFeaturesEnglish", "2",
     [] { Sprache(1); Karte('A', 2); SET_FEATURE_43(1); SET_FEATURE_49(1); SET_PARAMETERSATZ_2(1); },
     "[ Parameters Controller]\n"
     "0: [Options] 1/1 [Positive and Negative] 2/2 [I-Part (Positive and Negative)] 2/1 [Positive] 7/2 "
     "[Negative] 7/2\n"},
    {"ControllerFeature43French", "2", [] { Sprache(2); Karte('A', 1); SET_FEATURE_43(1); },
     "[ Paramètres de régulation]\n"
     "0: [Option] 1/1 [Positif et Negatif] 2/2 [I-Part (Positif et Negatif)] 1/1 [Positif] 6/2 "
     "[Negatif] 6/2\n"},
    {"ControllerPlain", "2", [] { Karte('A', 1); SET_FEATURE_49(1); SET_PARAMETERSATZ_2(1); },
     "[ Parameter Regler]\n"
     "0: [Optionen] 1/1 [Positiv und Negative] 2/2 [I-Anteil (Positiv und Negative)] 5/2 [Positiv] 5/2\n"},

    // General: the third caption follows the current-limit capability.
    {"GeneralAlternatingModeFrench", "3", [] { Sprache(2); Modus(-10); SET_FEATURE_50(1); },
     "[ Paramètres généraux]\n"
     "tabs 2: [Position] [Pression]\n"
     "0:\n"
     "1: [Fenêtre de but] 2/2 [Fenêtre de traînage] 2/2 [Bobine-EnPos fenêtre] 2/2\n"
     "2: [Fenêtre de but] 2/2 [Fenêtre de traînage] 2/2\n"},
    {"GeneralInPosition", "3", [] { SET_FEATURE_50(1); },
     "[ Parameter Allgemein]\n"
     "0: [Ziel Fenster] 2/2 [Schleppfehler Fenster] 2/2 [Magnet-InPos Fenster] 2/2\n"},
    {"GeneralSolenoidOffEnglish", "3", [] { Sprache(1); Modus(-9); },
     "[ Parameters general]\n"
     "0: [Target window] 2/2 [Trailing window] 2/2 [Solenoid-Off window] 2/2\n"},

    {"TemperatureSettingsFrench", "T", [] { Sprache(2); },
     "[ Surveillance de température]\n"
     "0: [] 3/1\n"
     "buttons: [__OK] [__Annuler] []\n"},
    {"ControllerTypeCapabilities", "H", [] { SET_WIRKUNGSGRAD_1(1); SET_PARAMETERSATZ_2(1); },
     "[ Reglermodus]\n"
     "0: [Gerätefunktion] 2/2 [Zusatz Einstellungen] 6/2\n"},
    {"ControllerTypeFrench", "H", [] { Sprache(2); },
     "[ Genre de réglulateur]\n"
     "0: [Fonction de l'appareil] 1/2 [Réglage supplémentaire] 5/2\n"},
    {"OperatingModeFamilyOneEnglish", "L", [] { Sprache(1); SET_FEATURE_42(1); SET_FEATURE_50(1); },
     "[ Mode of operation]\n"
     "0: [] 3/1\n"},
    // The capability 42 reads as clear on family two.
    {"OperatingModeFamilyTwo", "L", [] { SET_VL6_FAMILIE(1); SET_FEATURE_42(1); },
     "[ Betriebsart]\n"
     "0: [] 1/1\n"},

    // Signal scaling.
    {"ScalingModeMinus3", "4", [] { Karte('A', 1); Modus(-3); SET_WIRKUNGSGRAD_1(1); },
     "[ Signal Skalierung]\n"
     "tabs 4: [Exzentrizität] [] [Druck] [Drehmoment]\n"
     "0:\n"
     "1: [Konfiguration] 4/2 [Skalierung] 6/2 [Einheit] 2/2\n"
     "2: [Konfiguration] 4/2 [Skalierung] 2/2\n"
     "3: [Konfiguration] 3/2 [Skalierung] 4/2 [Einheit] 2/2\n"
     "4: [Konfiguration] 3/2 [Skalierung] 4/2 [Einheit] 2/2\n"},
    {"ScalingModeMinus3English", "4", [] { Sprache(1); Karte('A', 2); Modus(-3); SET_WIRKUNGSGRAD_1(1); },
     "[ Signal scaling]\n"
     "tabs 4: [Displacement] [] [Pressiure] [Torque]\n"
     "0:\n"
     "1: [Configuration] 4/2 [Scaling] 6/2 [Unit] 2/2\n"
     "2: [Configuration] 4/2 [Scaling] 2/2\n"
     "3: [Configuration] 3/2 [Scaling] 4/2 [Unit] 2/2\n"
     "4: [Configuration] 3/2 [Scaling] 4/2 [Unit] 2/2\n"},
    {"ScalingModeMinus4English", "4", [] { Sprache(1); Karte('A', 2); Modus(-4); SET_WIRKUNGSGRAD_2(1); },
     "[ Signal scaling]\n"
     "tabs 4: [Command pressure] [] [Feedback pressiure] [Rotary speed]\n"
     "0:\n"
     "1: [Configuration] 4/2 [Scaling] 6/2 [Unit] 2/2\n"
     "2: [Configuration] 4/2 [Scaling] 2/2\n"
     "3: [Configuration] 3/2 [Scaling] 4/2 [Unit] 2/2\n"
     "4: [Configuration] 3/2 [Scaling] 4/2 [Unit] 2/2\n"},
    {"ScalingEnhancedControllerFrench", "4", [] { Sprache(2); Karte('A', 2); },
     "[ Calibrage signal]\n"
     "tabs 4: [Valeur de consigne] [Valeur de consigne B] [Valeur réelle] [Généraux]\n"
     "0:\n"
     "1: [Configuration] 4/2 [Calibrage] 6/2\n"
     "2: [Configuration] 4/2 [Calibrage] 2/2\n"
     "3: [Configuration] 3/2 [Calibrage] 9/2\n"
     "4: [] 2/2\n"
     "buttons: [__OK] [__Annuler] [__Aide]\n"},
    // Mode -3 without the efficiency capability is an ordinary mode.
    {"ScalingBasicController", "4", [] { Karte('A', 1); Modus(-3); SET_WIRKUNGSGRAD_2(1); },
     "[ Signal Skalierung]\n"
     "tabs 4: [Sollwert] [Sollwert B] [Istwert] [Allgemein]\n"
     "0:\n"
     "1: [Konfiguration] 4/2 [Skalierung] 6/2\n"
     "2: [Konfiguration] 4/2 [Skalierung] 2/2\n"
     "3: [Konfiguration] 3/2 [Skalierung] 4/2\n"
     "4: [] 2/2\n"},
    {"ScalingAmplifierTwoInputsEnglish", "4", [] { Sprache(1); SET_FEATURE_IDENT_BIT2(1); },
     "[ Signal scaling]\n"
     "tabs 2: [Command value A] [Command value B]\n"
     "0:\n"
     "1: [] 6/2\n"
     "2: [] 6/2\n"},
    // The efficiency variants need the controller flag.
    {"ScalingAmplifier", "4", [] { Modus(-3); SET_WIRKUNGSGRAD_1(1); },
     "[ Signal Skalierung]\n"
     "0: [] 6/2\n"},
    {"ScalingTwoSolenoidModesFrench", "8", [] { Sprache(2); },
     "[ Calibrage signal]\n"
     "tabs 5: [Valeur de consigne de position] [Valeur réelle de position] [Valeur de consigne de pression] "
     "[Valeur réelle de pression] [Généraux]\n"
     "0:\n"
     "1: [Configuration] 3/2 [Calibrage] 6/2\n"
     "2: [Configuration] 3/2 [Calibrage] 9/2\n"
     "3: [Configuration] 3/2 [Calibrage] 4/2\n"
     "4: [Option] 1/2 [Configuration capteur 1] 3/2 [Calibrage capteur 1] 4/2 [Configuration capteur 2] 3/2 "
     "[Calibrage capteur 2] 4/2\n"
     "5: [Régulation de position] 2/2 [Régulation de pression] 2/2\n"
     "buttons: [__OK] [__Annuler] [__Aide]\n"},
    {"ScalingTwoSolenoidModes", "8", [] {},
     "[ Signal Skalierung]\n"
     "tabs 5: [Sollwert Position] [Istwert Position] [Sollwert Druck] [Istwert Druck] [Allgemein]\n"
     "0:\n"
     "1: [Konfiguration] 3/2 [Skalierung] 6/2\n"
     "2: [Konfiguration] 3/2 [Skalierung] 9/2\n"
     "3: [Konfiguration] 3/2 [Skalierung] 4/2\n"
     "4: [Optionen] 1/2 [Konfiguration Sensor 1] 3/2 [Skalierung Sensor 1] 4/2 [Konfiguration Sensor 2] 3/2 "
     "[Skalierung Sensor 2] 4/2\n"
     "5: [Positions Regelung] 2/2 [Druck Regelung] 2/2\n"},

    // Analog output: the signal group with the set-point preset capability, also on an amplifier.
    {"AnalogOutputPresetFrench", "Q", [] { Sprache(2); SET_SOLLWERTVORGABE(1); },
     "[ Sorite analogique]\n"
     "0: [Signale] 1/1 [Calibrage] 4/2\n"
     "buttons: [__OK] [__Annuler] [__Aide]\n"},
    {"AnalogOutput", "Q", [] { Karte('A', 2); },
     "[ Analogausgang]\n"
     "0: [Skalierung] 2/2\n"},

    // Digital inputs and outputs, counted by family, card type and the profile generator.
    {"DigitalFamilyTwoEnhanced", "5", [] { SET_VL6_FAMILIE(1); Karte('A', 2); },
     "[ Digitale E/A setzen]\n"
     "tabs 2: [Digitale Eingänge] [Digitale Ausgänge]\n"
     "0:\n"
     "1: [] 8/2\n"
     "2: [] 4/2\n"},
    {"DigitalFamilyOneEnglish", "5", [] { Sprache(1); Karte('A', 2); },
     "[ Set digital I/O]\n"
     "tabs 2: [Digital Inputs] [Digital Outputs]\n"
     "0:\n"
     "1: [] 1/2\n"
     "2: [] 1/2\n"},
    {"DigitalProfileGeneratorFrench", "5", [] { Sprache(2); SET_PROFILGENERATOR(1); },
     "[ Placer E/S digitales]\n"
     "tabs 2: [Entrées digitales] [Sorties digitales]\n"
     "0:\n"
     "1: [] 8/2\n"
     "2: [] 1/2\n"},
    {"DigitalFamilyTwoBasicProfileGenerator", "5", [] { SET_VL6_FAMILIE(1); Karte('A', 1); SET_PROFILGENERATOR(1); },
     "[ Digitale E/A setzen]\n"
     "tabs 2: [Digitale Eingänge] [Digitale Ausgänge]\n"
     "0:\n"
     "1: [] 8/2\n"
     "2: [] 2/2\n"},

    {"ManualOperationFrench", "W", [] { Sprache(2); },
     "[ Paramètres opération à main]\n"
     "0: [Position de l'interrupteur] 15/1\n"},
    {"InterfaceRs232", "6", [] {},
     "[ Schnittstelle RS232]\n"
     "0: [] 6/2\n"
     "buttons: [__OK] [__Abbrechen] []\n"},
    {"InterfaceUsbEnglish", "6", [] { Sprache(1); SET_USB(1); },
     "[ Interface USB]\n"
     "0: [] 6/1\n"
     "buttons: [__OK] [] [__Help]\n"},
    {"InterfaceUsbFrench", "6", [] { Sprache(2); SET_USB(1); },
     "[ Interface USB]\n"
     "0: [] 6/1\n"
     "buttons: [__OK] [] [__Aide]\n"},
    {"LanguageFrench", "7", [] { Sprache(2); },
     "[ Choix de langue]\n"
     "0: [] 1/1\n"
     "buttons: [__OK] [__Annuler] []\n"},
    {"LimitsEnglish", "K", [] { Sprache(1); },
     "[ Limit values]\n"
     "0: [] 1/1\n"
     "buttons: [__OK] [] []\n"},
    {"CorrectionEnglish", "M", [] { Sprache(1); },
     "[ Kennlinienkorrektur]\n"
     "0: [] 10/1\n"
     "buttons: [__OK] [__Cancel] []\n"},
    {"LvdtFrench", "O", [] { Sprache(2); },
     "[ LVDT adjustments]\n"
     "tabs 2: [Régulateur] [Valeur réelle]\n"
     "0:\n"
     "1: [Option] 1/2 [I-Part] 1/2 [Régulateur] 6/2\n"
     "2: [Positif] 4/2 [Negatif] 4/2\n"
     "buttons: [__OK] [__Annuler] [__Aide]\n"},
    {"Lvdt", "O", [] {},
     "[ LVDT Einstellungen]\n"
     "tabs 2: [Regler] [Istwert]\n"
     "0:\n"
     "1: [Optionen] 1/2 [I-Anteil] 1/2 [Regler] 6/2\n"
     "2: [Positiv] 4/2 [Negativ] 4/2\n"},
    // The one title without a leading blank.
    {"SetpointPresetEnglish", "0", [] { Sprache(1); },
     "[Command simulation]\n"
     "0: [Enable] 1/1 [Simulation] 3/1 [Step] 3/1\n"
     "buttons: [__OK] [__Cancel] [__Help]\n"},
    {"SetpointPreset", "0", [] {},
     "[Sollwertvorgabe]\n"
     "0: [Freigabe] 1/1 [Vorgabe] 3/1 [Schrittweite] 3/1\n"},

    // Live data.
    {"LiveDataAmplifier", "A", [] {},
     "[ Daten (Online)]\n"
     "tabs 2: [Signale] [Zustände]\n"
     "0:\n"
     "1: [Eingang] 3/2 [Magnet Ausgänge] 4/2\n"
     "2: [Digitale Eingänge] 1/2 [Digitale Ausgänge] 1/2\n"
     "buttons: [__OK] [] [__Hilfe]\n"},
    {"LiveDataFieldbusPQEnglish", "A", [] { Sprache(1); Karte('B', 1); Modus(-9); SET_SOLLWERTVORGABE(1); },
     "[ Values (online)]\n"
     "tabs 2: [Signals] [States]\n"
     "0:\n"
     "1: [Input general] 1/2 [Bus] 2/2 [Input position] 6/2 [Input pressure] 8/2 [Solenoid outputs] 4/2 "
     "[Analog output] 2/2 [State] 6/2\n"
     "2: [Digital inputs] 1/2 [Digital outputs] 1/2\n"
     "buttons: [__OK] [] [__Help]\n"},
    // The two-solenoid modes come before the enhanced card type.
    {"LiveDataPQFrench", "A",
     [] { Sprache(2); SET_VL6_FAMILIE(1); Karte('A', 2); Modus(-10); SET_SOLLWERTVORGABE(1); },
     "[ Valeurs (online)]\n"
     "tabs 2: [Signaux] [Etats]\n"
     "0:\n"
     "1: [Entrée générale] 1/2 [Entrée position] 5/2 [Entrée pression] 8/2 [Sigaux internes] 3/2 "
     "[Sortie de bobine] 4/2 [Sortie analogique] 2/2 [Etat] 6/2\n"
     "2: [Entrées digitales] 8/2 [Sorties digitales] 4/2\n"
     "buttons: [__OK] [] [__Aide]\n"},
    {"LiveDataControllerAllInputs", "A",
     [] {
         // Card type 1 gives a controller without the analog output group, which the controller
         // rows with card type 2 do show. With mode -3, its capability, temperature, LVDT and
         // preset together the input group reaches 12 entries; the controller rows with fewer
         // switches expect 6, 7 and 9.
         Karte('A', 1);
         Modus(-3);
         SET_WIRKUNGSGRAD_1(1);
         SET_TEMPERATUR(1);
         SET_LVDT(1);
         SET_SOLLWERTVORGABE(1);
     },
     "[ Daten (Online)]\n"
     "tabs 2: [Signale] [Zustände]\n"
     "0:\n"
     "1: [Eingang] 12/2 [Magnet Ausgänge] 4/2 [Zustand] 3/2\n"
     "2: [Digitale Eingänge] 1/2 [Digitale Ausgänge] 1/2\n"
     "buttons: [__OK] [] [__Hilfe]\n"},
    {"LiveDataControllerEnhanced", "A", [] { Karte('A', 2); Modus(-4); SET_WIRKUNGSGRAD_2(1); },
     "[ Daten (Online)]\n"
     "tabs 2: [Signale] [Zustände]\n"
     "0:\n"
     "1: [Eingang] 9/2 [Magnet Ausgänge] 4/2 [Analog Ausgang] 2/2 [Zustand] 3/2\n"
     "2: [Digitale Eingänge] 1/2 [Digitale Ausgänge] 1/2\n"
     "buttons: [__OK] [] [__Hilfe]\n"},
    {"LiveDataFieldbusControllerEnhanced", "A", [] { Karte('C', 2); },
     "[ Daten (Online)]\n"
     "tabs 2: [Signale] [Zustände]\n"
     "0:\n"
     "1: [Bus] 1/2 [Eingang] 6/2 [Magnet Ausgänge] 4/2 [Analog Ausgang] 2/2 [Zustand] 3/2\n"
     "2: [Digitale Eingänge] 1/2 [Digitale Ausgänge] 1/2\n"
     "buttons: [__OK] [] [__Hilfe]\n"},
    {"LiveDataFieldbusController", "A", [] { Karte('B', 1); SET_TEMPERATUR(1); },
     "[ Daten (Online)]\n"
     "tabs 2: [Signale] [Zustände]\n"
     "0:\n"
     "1: [Bus] 1/2 [Eingang] 7/2 [Magnet Ausgänge] 4/2 [Zustand] 3/2\n"
     "2: [Digitale Eingänge] 1/2 [Digitale Ausgänge] 1/2\n"
     "buttons: [__OK] [] [__Hilfe]\n"},
    // An amplifier without its preset input: the set-point preset capability counts on controllers only.
    {"LiveDataAmplifierAllFlags", "A",
     [] { SET_FEATURE_IDENT_BIT2(1); SET_LVDT(1); SET_TEMPERATUR(1); SET_SOLLWERTVORGABE(1); },
     "[ Daten (Online)]\n"
     "tabs 2: [Signale] [Zustände]\n"
     "0:\n"
     "1: [Eingang] 9/2 [Magnet Ausgänge] 4/2\n"
     "2: [Digitale Eingänge] 1/2 [Digitale Ausgänge] 1/2\n"
     "buttons: [__OK] [] [__Hilfe]\n"},
    // Card type 2 with the controller flag clear: solenoid and analog outputs swap their counts.
    {"LiveDataFieldbusAmplifierEnhanced", "A",
     [] {
         // Family two accounts for the 8 digital inputs and 4 digital outputs on the second page;
         // the family one rows of this window expect one of each.
         SET_VL6_FAMILIE(1);
         Karte('C', 2);
         // Has to follow Karte, which has just set the controller flag from card type 2.
         SET_REGLER(0);
         SET_FEATURE_IDENT_BIT2(1);
         // The preset raises the input group by one: 5 entries with the ident bit 2 alone become
         // 6. The bus group shows two entries here, as in the other fieldbus row with the preset,
         // while the fieldbus rows without it show one.
         SET_SOLLWERTVORGABE(1);
     },
     "[ Daten (Online)]\n"
     "tabs 2: [Signale] [Zustände]\n"
     "0:\n"
     "1: [Bus] 2/2 [Eingang] 6/2 [Magnet Ausgänge] 2/2 [Analog Ausgang] 4/2\n"
     "2: [Digitale Eingänge] 8/2 [Digitale Ausgänge] 4/2\n"
     "buttons: [__OK] [] [__Hilfe]\n"},
    {"LiveDataAmplifierEnhanced", "A", [] { Karte('A', 2); SET_REGLER(0); SET_LVDT(1); },
     "[ Daten (Online)]\n"
     "tabs 2: [Signale] [Zustände]\n"
     "0:\n"
     "1: [Eingang] 5/2 [Magnet Ausgänge] 4/2 [Analog Ausgang] 2/2\n"
     "2: [Digitale Eingänge] 1/2 [Digitale Ausgänge] 1/2\n"
     "buttons: [__OK] [] [__Hilfe]\n"},
    {"LiveDataFieldbusAmplifier", "A", [] { Karte('B', 0); },
     "[ Daten (Online)]\n"
     "tabs 2: [Signale] [Zustände]\n"
     "0:\n"
     "1: [Bus] 1/2 [Eingang] 3/2 [Magnet Ausgänge] 4/2\n"
     "2: [Digitale Eingänge] 1/2 [Digitale Ausgänge] 1/2\n"
     "buttons: [__OK] [] [__Hilfe]\n"},
    // Another fieldbus letter counts as no fieldbus.
    {"LiveDataUnknownFieldbusLetter", "A", [] { Karte('D', 0); },
     "[ Daten (Online)]\n"
     "tabs 2: [Signale] [Zustände]\n"
     "0:\n"
     "1: [Eingang] 3/2 [Magnet Ausgänge] 4/2\n"
     "2: [Digitale Eingänge] 1/2 [Digitale Ausgänge] 1/2\n"
     "buttons: [__OK] [] [__Hilfe]\n"},

    {"TemperatureStatistics", "S", [] {},
     "[ Temperatur-Statistik]\n"
     "0: [] 2/2 [] 6/2\n"
     "buttons: [__OK] [__Abbrechen] []\n"},
    {"FieldbusController", "E", [] { Sprache(1); Karte('B', 1); },
     "[ Fieldbus parameter]\n"
     "0: [] 10/1\n"
     "buttons: [__OK] [__Cancel] []\n"},
    {"FieldbusAmplifierFamilyTwoFrench", "E", [] { Sprache(2); SET_VL6_FAMILIE(1); },
     "[ Paramètres bus de terre]\n"
     "0: [] 6/1\n"
     "buttons: [__OK] [__Annuler] []\n"},
    {"FieldbusAmplifierFamilyOne", "E", [] {},
     "[ Feldbus Parameter]\n"
     "0: [] 5/1\n"
     "buttons: [__OK] [__Abbrechen] []\n"},
    {"IdentificationOffLine", "B", [] {},
     "[ Karten Identifikation]\n"
     "0: [] 7/1\n"
     "buttons: [__OK] [__Abbrechen] [__Hilfe]\n"},
    {"IdentificationOnLineEnglish", "B", [] { Sprache(1); SET_ONLINE(1); },
     "[ Card identification]\n"
     "0: [] 7/1\n"
     "buttons: [__OK] [] [__Help]\n"},
};
// clang-format on

void PrintTo(const Fall& fall, std::ostream* os) {
    *os << fall.name;
}

// Joins the fixture, which resets the state before each row, with the parameter interface that
// supplies the row. TEST_P and the instantiation below must both name this class, or the rows do
// not reach the test.
class WindowFormatCase : public WindowFormat, public ::testing::WithParamInterface<Fall> {};

TEST_P(WindowFormatCase, Layout) {
    const Fall& fall = GetParam();
    // Has to run before the lookup, because the layout is worked out from the global device state
    // at the moment of the call. SetUp has already run, so nothing from the previous row is left
    // over.
    fall.geraet();
    FormatPtr f = NeuesFormat();
    ASSERT_EQ(iGetFensterFormat(fall.code, f.get()), 0);
    std::string erwartet = fall.erwartet;
    // Cases that do not state the buttons expect OK, Cancel and Help.
    if (erwartet.find("buttons:") == std::string::npos) erwartet += kOah[GET_SPRACHE()];
    // Compares the layout as one text, so a group too many, a wrong caption or a changed count
    // fails in the same way and the message shows both layouts whole.
    const std::string ist = Beschreibung(*f);
    EXPECT_EQ(ist, erwartet);
}

INSTANTIATE_TEST_SUITE_P(Codes, WindowFormatCase, ::testing::ValuesIn(kFaelle),
                         [](const ::testing::TestParamInfo<Fall>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name and wants each name once per instantiation, so a new row needs
                             // a unique name without blanks or hyphens.
                             return std::string(info.param.name);
                         });

// Every code that a window asks for, for the tests that walk all of them.
const char* const kAlleCodes[] = {"D", "U", "1", "G", "R", "F", "V", "2", "3", "T", "H", "L", "4", "8",
                                  "Q", "5", "W", "6", "7", "K", "M", "O", "0", "A", "S", "E", "B"};

// Device states that between them take every code through its variants.
const std::function<void()> kZustaende[] = {
    [] {},
    [] {
        // French enhanced controller on fieldbus B with one solenoid. Mode -10 takes the
        // controller and general windows to their two-page form.
        Sprache(2);
        Karte('B', 2, 1);
        Modus(-10);
        // With optimisation on, the valve window also writes tab-page panels, the one exception
        // that the builder-field test has to make.
        SET_KL_OPTIMIERUNG(1);
        SET_FEATURE_43(1);
        // Switches the interface window to its USB form: one column, and a Help label in place of
        // the Cancel label.
        SET_USB(1);
    },
    [] {
        Sprache(1);
        Karte('C', 1);
        // Mode -3 selects the efficiency layouts of signal scaling only together with the first
        // efficiency capability and the controller flag. Card type 1 above provides the flag and
        // the next line the capability, so dropping one of the three loses that variant here.
        Modus(-3);
        SET_WIRKUNGSGRAD_1(1);
        SET_SOLLWERTVORGABE(1);
        // The identification window has no Cancel label while the device is online, so this state
        // covers that form.
        SET_ONLINE(1);
    },
    [] {
        // Family two on an amplifier. The ident bit 2 below gives signal scaling its form with two
        // tabs, one for each command value input.
        SET_VL6_FAMILIE(1);
        Karte('A', 0);
        SET_FEATURE_IDENT_BIT2(1);
        SET_PROFILGENERATOR(1);
    },
};

TEST_F(WindowFormat, UnknownCodesLeaveTheRecordUnchanged) {
    FormatPtr f = NeuesFormat();
    // A valid lookup fills the record first. The comparison then covers real titles, captions and
    // counts, and a failed call that merely emptied the record would be noticed.
    ASSERT_EQ(iGetFensterFormat("1", f.get()), 0);
    // A lookup does not set this panel id, so it gets a value by hand; a failed call that cleared
    // it would show.
    f->iPanel[0] = 12;
    const FensterFormat vorher = *f;
    // The code must match as a whole and in case. "g" and "a" are lower-case forms of valid codes,
    // "AA", "11" and "1 " begin with a valid character and go on, and the last one is a single
    // letter of two bytes in UTF-8.
    for (const char* code : {"g", "a", "AA", "11", "", "1 ", "X", "Z", "9", "/", "\xc3\x84"}) {
        EXPECT_EQ(iGetFensterFormat(code, f.get()), 1) << code;
        EXPECT_EQ(std::memcmp(&vorher, f.get(), sizeof vorher), 0) << code;
    }
    // A null code and a null record are refused with the same result 1 as an unknown code.
    EXPECT_EQ(iGetFensterFormat(nullptr, f.get()), 1);
    EXPECT_EQ(std::memcmp(&vorher, f.get(), sizeof vorher), 0);
    EXPECT_EQ(iGetFensterFormat("A", nullptr), 1);
}

// A lookup writes the layout fields only: the builder's ids and counters and, except for the valve
// window, the tab-page panels keep what the record held.
TEST_F(WindowFormat, LookupLeavesTheBuilderFieldsAlone) {
    for (const auto& zustand : kZustaende) {
        // The flags are global and stay set until the next reset. Without this call the USB flag
        // or the optimisation of the second state would still be on in the states after it. Karte
        // and Sprache then restore the defaults of SetUp, on which each state builds.
        ZustandZuruecksetzen();
        Karte('A', 0);
        Sprache(0);
        zustand();
        for (const char* code : kAlleCodes) {
            FormatPtr f = NeuesFormat();
            // Each builder field gets its own number, so a value that ends up in the wrong field
            // is noticed as well as one that was cleared. Zeros would not do: a fresh record
            // already holds them in most of these fields, and a lookup that cleared one would
            // pass.
            std::fill(std::begin(f->iPanel), std::end(f->iPanel), 71);
            f->iTabCtrl = 72;
            std::fill(std::begin(f->iSeitenZaehler), std::end(f->iSeitenZaehler), 73);
            f->iOkButton = 74;
            f->iAbbrechenButton = 75;
            f->iHilfeButton = 76;
            std::fill(std::begin(f->iTabPanelRes), std::end(f->iTabPanelRes), 7);
            // Frames and captions are arrays by page and group, so they are filled one page at a
            // time.
            for (int p = 0; p < FENSTER_SEITEN; ++p) {
                std::fill(std::begin(f->iGruppenRahmen[p]), std::end(f->iGruppenRahmen[p]), 78);
                std::fill(std::begin(f->iGruppenTitel[p]), std::end(f->iGruppenTitel[p]), 79);
            }
            // Taken after the markers are in place and before the lookup, as the reference for the
            // comparisons below.
            const FensterFormat vorher = *f;
            ASSERT_EQ(iGetFensterFormat(code, f.get()), 0) << code;
            EXPECT_EQ(std::memcmp(f->iPanel, vorher.iPanel, sizeof vorher.iPanel), 0) << code;
            EXPECT_EQ(f->iTabCtrl, 72) << code;
            EXPECT_EQ(std::memcmp(f->iSeitenZaehler, vorher.iSeitenZaehler, sizeof vorher.iSeitenZaehler), 0);
            EXPECT_EQ(f->iOkButton, 74) << code;
            EXPECT_EQ(f->iAbbrechenButton, 75) << code;
            EXPECT_EQ(f->iHilfeButton, 76) << code;
            EXPECT_EQ(std::memcmp(f->iGruppenRahmen, vorher.iGruppenRahmen, sizeof vorher.iGruppenRahmen), 0);
            EXPECT_EQ(std::memcmp(f->iGruppenTitel, vorher.iGruppenTitel, sizeof vorher.iGruppenTitel), 0);
            // Only the valve window with optimisation on may write the tab-page panels. With
            // optimisation off, code "1" has to leave them alone like the other codes, so the
            // exception depends on both conditions.
            if (std::strcmp(code, "1") != 0 || !GET_KL_OPTIMIERUNG()) {
                EXPECT_EQ(std::memcmp(f->iTabPanelRes, vorher.iTabPanelRes, sizeof vorher.iTabPanelRes), 0)
                    << code;
            }
            // A window with tab pages has none of its groups on its own panel.
            if (f->iAnzahlTabs > 0) {
                EXPECT_EQ(f->iAnzahlGruppen[0], 0) << code;
            }
            // iTabPanelRes has FENSTER_TABS entries, one for each tab page, so a larger count
            // would lead a reader of the record past its end.
            EXPECT_LE(f->iAnzahlTabs, FENSTER_TABS) << code;
        }
    }
}

// With characteristic optimisation the solenoid pages come from the panel file; all three labels
// and panels are written whether the device has one solenoid or two.
TEST_F(WindowFormat, ValveOptimisationPages) {
    Karte('A', 0, 1);
    SET_KL_OPTIMIERUNG(1);
    FormatPtr f = NeuesFormat();
    ASSERT_EQ(iGetFensterFormat("1", f.get()), 0);
    // One page with the groups plus one page for the single solenoid. The label and panel for
    // solenoid B are written all the same, but the count keeps that page out of the window.
    EXPECT_EQ(f->iAnzahlTabs, 2);
    EXPECT_STREQ(f->sText[3], "Kennlinienoptimierung Magnet B");
    // Panels count from 0 and labels from 1, since sText[0] is the title: the panel at index 0
    // belongs to the tab labelled sText[1]. TAB_PANEL_GEBAUT marks the page that carries the
    // groups, and the two entries after it name the solenoid pages.
    EXPECT_EQ(f->iTabPanelRes[0], TAB_PANEL_GEBAUT);
    EXPECT_EQ(f->iTabPanelRes[1], TAB_PANEL_KLK_MAGA);
    EXPECT_EQ(f->iTabPanelRes[2], TAB_PANEL_KLK_MAGB);
    // Entry 3 belongs to a fourth tab, which this window does not have, so it keeps the 0 from the
    // allocation.
    EXPECT_EQ(f->iTabPanelRes[3], 0);
}

// The solenoid count comes from the device ident: a digit beyond two gives no more tab pages than
// there are labels.
TEST_F(WindowFormat, ValveTabCountStaysWithinItsLabels) {
    // The count is one page for the groups plus one for each solenoid, held at three: 0 solenoids
    // give 1 tab and 2 give 3, while 3 and 9 also stay at 3. Nine is the largest value that fits
    // the single digit of the ident.
    const struct {
        int magnete;
        int tabs;
    } faelle[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {9, 3}};
    for (const auto& c : faelle) {
        Karte('A', 1, c.magnete);
        SET_KL_OPTIMIERUNG(1);
        FormatPtr f = NeuesFormat();
        ASSERT_EQ(iGetFensterFormat("1", f.get()), 0);
        EXPECT_EQ(f->iAnzahlTabs, c.tabs) << c.magnete;
    }
}

// The language dialog asks again on the same record after a change of language.
TEST_F(WindowFormat, SecondLookupRelabelsInTheNewLanguage) {
    // Three kinds of layout: a plain window with one group, one with two tabs and captioned
    // groups, and one with four tabs.
    for (const char* code : {"7", "A", "4"}) {
        Karte('A', 1);
        FormatPtr f = NeuesFormat();
        ASSERT_EQ(iGetFensterFormat(code, f.get()), 0);
        Sprache(2);
        ASSERT_EQ(iGetFensterFormat(code, f.get()), 0);
        // A record that has only seen French serves as the reference. A German text left in the
        // reused record would make the two differ.
        FormatPtr frisch = NeuesFormat();
        ASSERT_EQ(iGetFensterFormat(code, frisch.get()), 0);
        EXPECT_EQ(Beschreibung(*f), Beschreibung(*frisch)) << code;
        // The description prints tab labels only up to the tab count. Comparing the label of every
        // page also finds a leftover behind that count.
        for (int p = 0; p < FENSTER_SEITEN; ++p) EXPECT_STREQ(f->sText[p], frisch->sText[p]) << code;
        // Back to German, so that the first lookup of the next code again uses another language
        // than the second.
        Sprache(0);
    }
}

// A language index outside 0 to 2 shows the German texts instead of reading past the table.
TEST_F(WindowFormat, LanguageOutsideTheTableReadsGerman) {
    Sprache(7);
    FormatPtr f = NeuesFormat();
    // Title, group caption and button label are checked one by one, so that each of the three
    // kinds of text has to fall back to German.
    ASSERT_EQ(iGetFensterFormat("0", f.get()), 0);
    EXPECT_STREQ(f->sText[0], "Sollwertvorgabe");
    EXPECT_STREQ(f->sGruppenText[0][2], "Schrittweite");
    EXPECT_STREQ(f->sAbbrechenText, "__Abbrechen");
}

// The amplifier input count of the live-data window for every combination of the ident bit-2,
// LVDT and temperature flags, without and with the set-point preset input of an enhanced card.
TEST_F(WindowFormat, LiveDataAmplifierInputCounts) {
    // The columns are ident bit 2, LVDT, temperature and the expected count. From a base of 3, bit
    // 2 adds 2, LVDT adds 2 and temperature adds 1, so bit 2 with temperature gives 6. With all
    // three the count is 9 and not the sum 8, which is why the combinations are written out one by
    // one.
    const struct {
        int z, l, t, basis;
    } faelle[] = {{0, 0, 0, 3}, {0, 0, 1, 4}, {0, 1, 0, 5}, {0, 1, 1, 6},
                  {1, 0, 0, 5}, {1, 0, 1, 6}, {1, 1, 0, 7}, {1, 1, 1, 9}};
    for (const auto& c : faelle) {
        for (int vorgabe = 0; vorgabe <= 1; ++vorgabe) {
            ZustandZuruecksetzen();
            Karte('A', 2);
            // Card type 2 has just set the controller flag; clearing it selects the amplifier
            // counts while the card stays an enhanced one.
            SET_REGLER(0);
            SET_FEATURE_IDENT_BIT2(c.z);
            SET_LVDT(c.l);
            SET_TEMPERATUR(c.t);
            SET_SOLLWERTVORGABE(vorgabe);
            FormatPtr f = NeuesFormat();
            ASSERT_EQ(iGetFensterFormat("A", f.get()), 0);
            EXPECT_STREQ(f->sGruppenText[1][0], "Eingang");
            // The preset adds one entry in every combination on this card: bit 2 and temperature
            // give 6 without it and 7 with it. On failure the four printed digits are bit 2, LVDT,
            // temperature and preset, in that order.
            EXPECT_EQ(f->iGruppenEintraege[1][0], c.basis + vorgabe) << c.z << c.l << c.t << vorgabe;
        }
    }
}

// Checks the values that a new or reset record must hold. The parameter leaves out the tab-page
// panels, which a reset keeps. The frame and caption ids of the groups are not looked at in either
// case.
void ErwarteLeer(const FensterFormat& f, bool mitTabPanels) {
    for (int p = 0; p < FENSTER_SEITEN; ++p) {
        EXPECT_EQ(f.iPanel[p], 0);
        EXPECT_STREQ(f.sText[p], "");
        EXPECT_EQ(f.iSeitenZaehler[p], 0);
        // Empty does not mean zero everywhere: each page starts with one group, and each group has
        // no entries but two columns. Code that clears a record by filling it with zero bytes
        // would fail here.
        EXPECT_EQ(f.iAnzahlGruppen[p], 1);
        for (int g = 0; g < FENSTER_GRUPPEN; ++g) {
            EXPECT_EQ(f.iGruppenEintraege[p][g], 0);
            EXPECT_EQ(f.iGruppenSpalten[p][g], 2);
            EXPECT_STREQ(f.sGruppenText[p][g], "");
        }
    }
    EXPECT_EQ(f.iTabCtrl, 0);
    EXPECT_EQ(f.iAnzahlTabs, 0);
    EXPECT_EQ(f.iOkButton, 0);
    EXPECT_EQ(f.iAbbrechenButton, 0);
    EXPECT_EQ(f.iHilfeButton, 0);
    EXPECT_STREQ(f.sOkText, "");
    EXPECT_STREQ(f.sAbbrechenText, "");
    EXPECT_STREQ(f.sHilfeText, "");
    if (mitTabPanels) {
        for (int t = 0; t < FENSTER_TABS; ++t) EXPECT_EQ(f.iTabPanelRes[t], 0);
    }
}

TEST_F(WindowFormat, AllocationGivesEmptyLayouts) {
    // One call returns a block of three records, and the deleter gives the block back with a
    // single call.
    FormatPtr f(pNewFensterFormat(3));
    ASSERT_NE(f, nullptr);
    // Looks at each record of the block, so initialising only the first would not pass.
    for (int i = 0; i < 3; ++i) ErwarteLeer(f.get()[i], true);
    // A count of zero or below gives a null pointer and no empty block, and releasing a null
    // pointer reports 0.
    EXPECT_EQ(pNewFensterFormat(0), nullptr);
    EXPECT_EQ(pNewFensterFormat(-1), nullptr);
    EXPECT_EQ(iFreeFensterFormat(nullptr), 0);
}

// The reset empties the layout and the builder's ids but keeps the tab-page panels and the group
// frame and caption ids.
TEST_F(WindowFormat, ResetKeepsTabPanelsAndGroupIds) {
    Karte('A', 2, 2);
    // Optimisation has to be on for the lookup to write solenoid panels. Without them the checks
    // after the reset would have no values to find.
    SET_KL_OPTIMIERUNG(1);
    FormatPtr f = NeuesFormat();
    ASSERT_EQ(iGetFensterFormat("1", f.get()), 0);
    // A lookup leaves these fields alone, so they are set by hand. Panel, tab control, page
    // counter and OK button must be 0 after the reset, while the group frame and caption below
    // must survive it.
    f->iPanel[0] = 5;
    f->iTabCtrl = 6;
    f->iSeitenZaehler[1] = 7;
    f->iOkButton = 8;
    f->iGruppenRahmen[1][3] = 9;
    f->iGruppenTitel[1][3] = 10;
    vFensterFormatReset(f.get());
    // Passes false because the panels of the solenoid pages are meant to be still there; they are
    // checked right after.
    ErwarteLeer(*f, false);
    EXPECT_EQ(f->iTabPanelRes[1], TAB_PANEL_KLK_MAGA);
    EXPECT_EQ(f->iTabPanelRes[2], TAB_PANEL_KLK_MAGB);
    EXPECT_EQ(f->iGruppenRahmen[1][3], 9);
    EXPECT_EQ(f->iGruppenTitel[1][3], 10);
    // A null record has to be tolerated; the call itself is the test, and a crash would be the
    // failure.
    vFensterFormatReset(nullptr);
}

// Every window text and button label fits its field whole, in every language and variant: at most
// n - 1 characters, and in the bytes the field has.
TEST(WindowTexts, EveryTextFitsItsField) {
    for (int zeile = 0; zeile < FENSTER_TEXTE_ANZAHL; ++zeile) {
        for (int variante = 0; variante < 2; ++variante) {
            for (int sprache = 0; sprache < 3; ++sprache) {
                const char* text = FensterTexte[zeile][variante][sprache];
                // Each row needs its first variant in all three languages. The second variant may
                // be missing, as in a row with one triple, and is skipped below.
                if (variante == 0) {
                    ASSERT_NE(text, nullptr) << zeile;
                }
                if (text == nullptr) continue;
                // The limits count characters and bytes separately, because an umlaut is one
                // character but two bytes in UTF-8: "Zustände" has 8 characters and 9 bytes. Both
                // comparisons are strict, which leaves room for the closing zero.
                EXPECT_LT(Utf8Length(text), static_cast<std::size_t>(FENSTER_TEXT_ZEICHEN)) << text;
                EXPECT_LT(std::strlen(text), static_cast<std::size_t>(FENSTER_TEXT_BYTES)) << text;
                // Each text must also consist of characters that exist in code page 1252, so a
                // character outside it fails here even when it fits the field.
                EXPECT_TRUE(IsCp1252Text(text)) << text;
            }
        }
    }
    // The button labels come from the table of general texts and go into smaller fields, so they
    // are measured against the button limits.
    for (int zeile : {2, 3, 4}) {
        for (int sprache = 0; sprache < 3; ++sprache) {
            const char* text = pTextAllg(zeile, sprache);
            EXPECT_LT(Utf8Length(text), static_cast<std::size_t>(FENSTER_KNOPF_ZEICHEN)) << text;
            EXPECT_LT(std::strlen(text), static_cast<std::size_t>(FENSTER_KNOPF_BYTES)) << text;
        }
    }
}

// A field sized for n - 1 characters holds n - 1 characters of the widest kind whole.
TEST(WindowTexts, FieldsHoldTheirCharacterCountInUtf8) {
    FensterFormat f{};
    std::string euro;
    // The euro sign takes three bytes in UTF-8, the most that a character of code page 1252 needs.
    // A field for n characters therefore has to hold 3 * (n - 1) bytes and the closing zero.
    for (int i = 0; i < FENSTER_KNOPF_ZEICHEN - 1; ++i) euro += "\xe2\x82\xac";
    ASSERT_EQ(Utf8Length(euro), static_cast<std::size_t>(FENSTER_KNOPF_ZEICHEN - 1));
    EXPECT_LT(euro.size(), sizeof f.sOkText);
    // Ties the byte constant to the real size of the fields. The length checks in the test above
    // use the constant and would prove little if an array had another size.
    EXPECT_EQ(sizeof f.sText[0], static_cast<std::size_t>(FENSTER_TEXT_BYTES));
    EXPECT_EQ(sizeof f.sGruppenText[0][0], static_cast<std::size_t>(FENSTER_TEXT_BYTES));
}

TEST(WindowTexts, RowChoice) {
    // The arguments are row, language and variant. Variant 1 of this row is the USB title and
    // variant 0 the RS232 one; a call without the third argument takes the first variant.
    EXPECT_STREQ(pFensterText(FT_TITEL_SCHNITTSTELLE, 1, 1), " Interface USB");
    EXPECT_STREQ(pFensterText(FT_TITEL_SCHNITTSTELLE, 0, 0), " Schnittstelle RS232");
    // A row with one triple ignores the variant.
    EXPECT_STREQ(pFensterText(FT_BUS, 2, 1), "bus");
    EXPECT_STREQ(pFensterText(FT_KEIN, 0), "");
    // The row count is the first index behind the table, and it must give an empty text and not a
    // read past the end.
    EXPECT_STREQ(pFensterText(FENSTER_TEXTE_ANZAHL, 0), "");
    // A language below 0 falls back to German, just as one above 2 does in the window lookup.
    EXPECT_STREQ(pFensterText(FT_ZUSTAND, -1), "Zustand");
}

}  // namespace
