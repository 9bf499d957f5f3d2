// Parameter names: the texts picked by language and device state, the numbered elements, the axis
// suffixes of the controller modes -9 and -10, and the caller's buffer.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/util/charset.h"
#include "state/device_ident.h"
#include "state/names.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state_fixture.h"

namespace {

// The device state that the names read, as the tests set it.
struct Geraet {
    // Index of the language: 0 gives the German texts, 1 the English and 2 the French ones. It is
    // stored as parameter 61, and the table below feeds a 7 to show that a value outside this
    // range falls back to German.
    int sprache = 0;
    // Decides what 644 is called: with 0 it is named as the valve type, with 1 as the card type.
    int vl6 = 0;
    // With 1 the solenoid letter disappears from names such as "Offset A", and 131 and 134 lose
    // their reference to analog input A.
    int regler = 0;
    int modus = 0;  // parameter 41
    int satz2 = 0;  // second parameter set exists
    int satz = 0;   // active set (parameter 20001)
    // Numbers the command values: 1003 reads "Command value 1" with the bit and plain "Sollwert"
    // without it. Modes -9 and -10 take precedence, so 1015 names the position in mode -9 even
    // when the bit is set.
    int bit2 = 0;
    // Selects which command input can be PWM: variant 1 concerns 1002 together with p131, variant
    // 2 concerns 1004 together with p135. The other pairing keeps the analog name.
    int f46 = 0;
    // Starts at 1, not 0, because 0 is the value that turns the input into a PWM input once f46
    // matches. A case that sets only f46 therefore still expects the analog name; the same holds
    // for p135.
    int p131 = 1;
    int p135 = 1;
    int f50 = 0;
    // Not only a flag: a nonzero value also makes Anwenden replace `modus` by -3, so a case does
    // not set both.
    int minus3 = 0;       // efficiency variant 1 in controller mode -3
    int minus4 = 0;       // efficiency variant 2 in controller mode -4
    // Overrides `modus` as well, and is looked at after minus3 and minus4, so it wins if a case
    // sets several of them.
    int sollwertart = 0;  // 1 and 2 by controller modes 3 and 7
    int sensortyp = 0;    // parameter 10138
    int magnet = 0;       // parameter 221
};

// Sets the program state to `geraet` through the real setters.
void Anwenden(const Geraet& geraet) {
    // The reset comes before the setters, since it would otherwise undo them. Below it every field
    // of Geraet is written on each call, defaults included, so a table row cannot inherit a value
    // from the row before it.
    ZustandZuruecksetzen();
    // Card type 2 (character 10), so that the second parameter set can be active.
    SET_GERAETEKENNUNG("011101014A22100H");
    SET_VL6_FAMILIE(geraet.vl6);
    SET_REGLER(geraet.regler);
    SET_PARAMETERSATZ_2(geraet.satz2);
    SET_FEATURE_IDENT_BIT2(geraet.bit2);
    SET_FEATURE_46(geraet.f46);
    SET_FEATURE_50(geraet.f50);
    SET_WIRKUNGSGRAD_1(geraet.minus3);
    SET_WIRKUNGSGRAD_2(geraet.minus4);
    // The controller mode is worked out locally and written once. The tests run one after the
    // other and the last match wins: minus3 = 1 with sollwertart = 1 would end as mode 3, not -3.
    int modus = geraet.modus;
    if (geraet.minus3) modus = -3;
    if (geraet.minus4) modus = -4;
    if (geraet.sollwertart == 1) modus = 3;
    if (geraet.sollwertart == 2) modus = 7;
    iSetParamWert(41, 0, nullptr, modus, 0.0);
    iSetParamWert(61, 0, nullptr, geraet.sprache, 0.0);
    iSetParamWert(131, 0, nullptr, geraet.p131, 0.0);
    iSetParamWert(135, 0, nullptr, geraet.p135, 0.0);
    iSetParamWert(10138, 0, nullptr, geraet.sensortyp, 0.0);
    iSetParamWert(221, 0, nullptr, geraet.magnet, 0.0);
    // Stored directly as a parameter value and not through a set-switching call, so that a number
    // such as 2, which is no existing set, also reaches the naming code.
    iSetParamWert(20001, 0, nullptr, geraet.satz, 0.0);
}

// One table row: a device state, the call made on it and what must come back. `fenster` picks the
// form of the name; 0 is the long one and 1 the short one where the two differ, as with 352.
struct NameFall {
    Geraet geraet;
    int nr;
    int idx;
    int fenster;
    const char* erwartet;
    // Defaults to 1, the usual return value, so only rows that expect 0 spell it out.
    int ergebnis = 1;
};

// Brings the device into the given state, asks for one name and returns a copy of it. The result
// code goes out through `ergebnis`, which must not be null.
std::string Name(const Geraet& geraet, int nr, int idx, int fenster, int* ergebnis) {
    Anwenden(geraet);
    char text[PARAM_NAME_GROESSE];
    // Old content must not pass for a result: if the call writes nothing, the returned string is a
    // run of x characters and matches none of the expected names.
    std::memset(text, 'x', sizeof text);
    // The terminator in the last byte keeps the conversion to std::string inside the array even
    // when the call leaves the buffer alone.
    text[sizeof text - 1] = '\0';
    *ergebnis = iGetParamName(text, nr, idx, fenster);
    return text;
}

// Runs a table row by row. The checks are EXPECT and not ASSERT, so a failing row is reported with
// its number, index, form and language while the remaining rows still run.
void Pruefen(const NameFall* faelle, std::size_t anzahl) {
    for (std::size_t i = 0; i < anzahl; ++i) {
        const NameFall& f = faelle[i];
        // Starts at -1, which no row expects.
        int ergebnis = -1;
        std::string name = Name(f.geraet, f.nr, f.idx, f.fenster, &ergebnis);
        EXPECT_EQ(name, f.erwartet) << "nr " << f.nr << " idx " << f.idx << " form " << f.fenster
                                    << " language " << f.geraet.sprache;
        EXPECT_EQ(ergebnis, f.ergebnis) << "nr " << f.nr;
    }
}

// Every case also checks that naming reads no parameter without storage (no error-log entry).
class Namen : public StateTest {
  protected:
    // The log is checked before the base class gets its turn, while the entries of the test body
    // are still there to be counted and printed.
    void TearDown() override {
        EXPECT_EQ(LogEntries(), 0) << LogText();
        StateTest::TearDown();
    }
};

// German with all other fields at their defaults; En and Fr differ from it in the language alone.
constexpr Geraet De{};
constexpr Geraet En{.sprache = 1};
constexpr Geraet Fr{.sprache = 2};

// Names that depend on nothing but number, language and form. The return value is a separate
// matter from the text: 647 has an empty name and still returns 1, whereas 1010 and 1011 write a
// name and return 0.
TEST_F(Namen, FixedNamesInThreeLanguages) {
    // Texts are compared character by character, including the line break inside 1035 and 1034.
    // Similar numbers may differ on purpose, so one row does not stand for another: 91 and 351
    // share a text, while 41 and 201 do not in French.
    const NameFall faelle[] = {
        {De, 3, 0, 0, "Offset B"},
        {En, 2, 0, 0, "Deadband A"},
        {Fr, 6, 0, 0, "Degré d'efficacité"},
        {Fr, 41, 0, 0, "Mode de réguglateur"},
        {Fr, 201, 0, 0, "Mode de régulateur"},
        {En, 91, 0, 0, "Command feed forward"},
        {En, 351, 0, 1, "Command feed forward"},
        {En, 105, 0, 0, "I-Term, if control deviation > I-Window outside"},
        {En, 352, 0, 0, "I-Proportion, if Control deviation > I-Window outside"},
        {En, 352, 0, 1, "I-Proportion"},
        {Fr, 105, 0, 1, "I-Part, quand différence de régualtion > Fenêtre I dehors"},
        {De, 138, 0, 0, "Kabelbruch Sollwert"},
        {De, 137, 0, 0, "Invertierung Analogeingang B"},
        {De, 193, 0, 1, "Min. Interface"},
        {De, 197, 0, 1, "Min. Interface"},
        {Fr, 252, 0, 0, "Type de valve"},
        {Fr, 545, 0, 0, "Type de la valve"},
        {En, 211, 3, 0, "Kennlinien-Korrekturwert 4"},
        {Fr, 521, 0, 0, "Faktor Magnetstrom"},
        {De, 539, 0, 0, "Max record datas"},
        {Fr, 327, 0, 0, "< -30°C"},
        {En, 528, 0, 0, "Faktor Istwert Auflösung"},
        {En, 1522, 0, 0, "Faktor Istwert Auflösung"},
        {Fr, 11032, 0, 0, "Valeur de consigne"},
        {En, 10154, 0, 0, "Free unit (Pressure"},
        {En, 10154, 0, 1, "Free unit"},
        {De, 1035, 0, 0, "Max. Exzentrizität\nunterhalb Solldruck"},
        {Fr, 1034, 0, 1, "Supérieure vitesse de rotation\nde maintien de charge"},
        {De, 1181, 0, 0, "Festsollwert 1"},
        {Fr, 1187, 0, 1, "Valeur consigne fixe 7"},
        {En, 10003, 0, 0, "D-part"},
        {De, 647, 0, 0, ""},
        {En, 648, 0, 1, ""},
        {De, 1010, 0, 0, "Digitaleingang", 0},
        {Fr, 1011, 0, 1, "Sortie digitale", 0},
        {Geraet{.sprache = 7}, 61, 0, 0, "Sprache"},  // a damaged language index reads as German
    };
    // std::size takes the row count from the array itself, so rows can be added without touching a
    // number.
    Pruefen(faelle, std::size(faelle));
}

// Each group of rows flips one condition and keeps the rest at the defaults, so a wrong name
// points to the rule behind it. Both sides of a condition are listed, for example 1028 with -3
// (torque) and with -4 (speed).
TEST_F(Namen, DeviceRulesPickTheCase) {
    // Designated initializers have to follow the order in which Geraet declares its fields; moving
    // a field there breaks the build of these rows.
    const NameFall faelle[] = {
        // Controller flag: the solenoid letter and the analog input A.
        {Geraet{.regler = 0}, 1, 0, 1, "Offset A"},
        {Geraet{.regler = 1}, 1, 0, 1, "Offset"},
        {Geraet{.sprache = 1, .regler = 1}, 2, 0, 0, "Deadband"},
        {Geraet{.regler = 0}, 131, 0, 0, "Signaltyp Analogeingang A"},
        {Geraet{.sprache = 1, .regler = 1}, 131, 0, 0, "Signal type command value"},
        {Geraet{.sprache = 2, .regler = 1}, 131, 0, 1, "Type de signal"},
        {Geraet{.sprache = 2, .regler = 0}, 134, 0, 0, "Rupture de câble entrée analogique"},
        {Geraet{.regler = 1}, 134, 0, 1, "Kabelbruch Überwachung"},
        // Family.
        {Geraet{.sprache = 1, .vl6 = 0}, 644, 0, 0, "Valve type"},
        {Geraet{.sprache = 2, .vl6 = 1}, 644, 0, 1, "Type de la carte"},
        {Geraet{.vl6 = 1}, 541, 0, 0, "Kartentyp"},
        // Modes -9 and -10 before ident bit 2.
        {Geraet{.modus = -9}, 45, 0, 1, "Imin immer aktiv (Position)"},
        {Geraet{.modus = -3}, 45, 0, 0, "Imin immer aktiv"},
        {Geraet{.sprache = 1, .modus = -10}, 46, 0, 0, "Solenoid 'In position' (Position)"},
        {Geraet{.modus = -9, .bit2 = 1}, 1015, 0, 0, "Bus-Sollwert Position"},
        {Geraet{.modus = 0, .bit2 = 1}, 1015, 0, 0, "Bus-Sollwert 1"},
        {Geraet{.modus = 0, .bit2 = 0}, 1016, 0, 1, "Bus-Sollwert"},
        {Geraet{.sprache = 2, .modus = -10}, 1016, 0, 0, "Valeur de consigne pression Bus"},
        {Geraet{.modus = -10}, 1018, 0, 0, "Ziel Fenster erreicht"},
        {Geraet{.modus = -10}, 1018, 0, 1, "Ziel Fenster Position erreicht"},
        {Geraet{.modus = 5}, 1018, 0, 1, "Ziel Fenster erreicht"},
        {Geraet{.sprache = 1, .modus = -9}, 1019, 0, 1, "Trailing error position"},
        {Geraet{.sprache = 1, .modus = -9}, 1019, 0, 0, "Trailing error"},
        // Ident bit 2.
        {Geraet{.sprache = 1, .bit2 = 1}, 1003, 0, 0, "Command value 1"},
        {Geraet{.bit2 = 0}, 1003, 0, 0, "Sollwert"},
        // PWM command input: 1002 with variant 1 and 131 at 0, 1004 with variant 2 and 135 at 0.
        {Geraet{.f46 = 1, .p131 = 0}, 1002, 0, 0, "PWM Eingang Sollwert"},
        {Geraet{.bit2 = 1, .f46 = 1, .p131 = 0}, 1002, 0, 1, "PWM Eingang Sollwert"},
        {Geraet{.bit2 = 1, .f46 = 1, .p131 = 2}, 1002, 0, 0, "Analogeingang Sollwert 1"},
        {Geraet{.f46 = 2, .p131 = 0}, 1002, 0, 0, "Analogeingang Sollwert"},
        {Geraet{.sprache = 2, .f46 = 2, .p135 = 0}, 1004, 0, 0, "Entrée PWM consigne"},
        {Geraet{.sprache = 1, .f46 = 1, .p135 = 0}, 1004, 0, 0, "Analog input command 2"},
        {Geraet{.sprache = 2, .f46 = 2, .p135 = 3}, 1004, 0, 1, "Entrée analogique consigne 2"},
        // Capability 50.
        {Geraet{.f50 = 1}, 1022, 0, 0, "Magnet-InPos Fenster erreicht"},
        {Geraet{.sprache = 1, .f50 = 0}, 1022, 0, 0, "Solenoid-Off window reached"},
        // Torque and pressure modes: 1020/1021 follow -3 and -4, 1028/1029 only -3.
        {Geraet{.sprache = 1, .minus3 = 1}, 1020, 0, 0, "Analog input\nactual value pressure"},
        {Geraet{.sprache = 2, .minus4 = 1}, 1021, 0, 0, "Valeur réelle pression"},
        {De, 1021, 0, 0, "Istwert"},
        {Geraet{.minus3 = 1}, 1028, 0, 0, "Analogeingang\nIstwert Drehmoment"},
        {Geraet{.minus4 = 1}, 1028, 0, 0, "Analogeingang\nIstwert Drehzahl"},
        {Geraet{.sprache = 1, .minus3 = 1}, 1029, 0, 1, "Feedback value torque"},
        // Setpoint kind.
        {Geraet{.sollwertart = 0}, 185, 0, 0, "Sollposition"},
        {Geraet{.sprache = 1, .sollwertart = 1}, 185, 0, 0, "Command pressure"},
        {Geraet{.sprache = 2, .sollwertart = 2}, 186, 0, 1, "Gradient débit"},
        // Pressure sensor type.
        {Geraet{.sensortyp = 1}, 11033, 0, 0, "Analogeingang Istwert p1"},
        {Geraet{.sprache = 1, .sensortyp = 1}, 11037, 0, 0, "Feedback value p1-p2"},
        {Geraet{.sensortyp = 0}, 11037, 0, 0, "Istwert"},
        {Geraet{.sensortyp = 0}, 11034, 0, 0, "Istwert"},
        {Geraet{.sensortyp = 1}, 11034, 0, 0, "Istwert p1"},
    };
    Pruefen(faelle, std::size(faelle));
}

// The index counts from 0 and the name shows it plus one, so 151 with index 7 ends in 8. Outside
// its range the number is dropped but the name stays: 151 with index 8 is just "DigEin". A
// parameter without elements, such as 41, ignores the index altogether.
TEST_F(Namen, ElementRule) {
    // Three rules stand out. 302 has no range, and its number is computed wider than int, so
    // INT_MAX gives 2147483648 rather than an overflow. 601 counts 1 to 9 and goes on with
    // letters, so index 9 is A and index 14 is F. 223 and 224 also append the solenoid chosen by
    // parameter 221, with 0 as A and 3 as D.
    const NameFall faelle[] = {
        {De, 151, 0, 0, "DigEin 1"},
        {En, 151, 7, 1, "DigInp 8"},
        {De, 151, 8, 0, "DigEin"},
        {De, 151, -1, 0, "DigEin"},
        {Fr, 171, 3, 0, "SortDig 4"},
        {De, 171, 4, 0, "DigAus"},
        {De, 211, 9, 0, "Kennlinien-Korrekturwert 10"},
        {De, 211, 10, 0, "Kennlinien-Korrekturwert"},
        {Geraet{.sprache = 2, .magnet = 1}, 223, 0, 0, "OC valeur de consigne 1 Bobine B"},
        {Geraet{.sprache = 2, .magnet = 1}, 223, 11, 0, "OC valeur de consigne"},
        {Geraet{.sprache = 1, .magnet = 1}, 224, 10, 1, "CO solenoid current 11 Solenoid B"},
        {Geraet{.magnet = 0}, 224, 4, 0, "KlO Magnetstrom 5 Magnet A"},
        {Geraet{.magnet = 3}, 223, 1, 0, "KLO Sollwert 2 Magnet D"},
        {Geraet{.magnet = 7}, 224, 4, 0, "KlO Magnetstrom 5"},  // a damaged selection names no solenoid
        {De, 302, -1, 0, "Aufz.Kanalnr. 0"},
        {De, 302, 20, 1, "Aufz.Kanalnr. 21"},
        {En, 302, 0, 0, "Record Channelnr. 1"},
        {De, 302, INT_MAX, 0, "Aufz.Kanalnr. 2147483648"},
        {De, 302, INT_MIN, 0, "Aufz.Kanalnr. -2147483647"},
        {De, 601, 0, 0, "Stellung 1"},
        {De, 601, 8, 0, "Stellung 9"},
        {De, 601, 9, 0, "Stellung A"},
        {De, 601, 14, 0, "Stellung F"},
        {De, 601, 15, 0, "Stellung"},
        {De, 601, -1, 0, "Stellung"},
        {En, 601, 9, 1, "Position A"},
        {De, 303, 3, 0, "Signalzuordnung"},
        {De, 304, 5, 0, "Aufz.Aufl."},
        {De, 41, 5, 0, "Reglermodus"},
    };
    Pruefen(faelle, std::size(faelle));
}

// The suffix needs three things at once: mode -9 or -10, the flag of the second set and the long
// form. The rows for 11031 take them away one at a time (form 1, mode -5, flag 0) and expect the
// bare name each time.
TEST_F(Namen, AxisSuffixesOfTheTwoAxisModes) {
    // For a two-set parameter the set number decides: 0 means position, while 1 and also 2 mean
    // pressure. For a one-set parameter the number itself decides, so 11038 is pressure and 1017
    // position in the same mode. The suffix goes on after the device rules have picked the text,
    // as 1002 with its PWM name shows.
    const NameFall faelle[] = {
        // Two-set parameters: by the active set.
        {Geraet{.modus = -10, .satz2 = 1, .satz = 0}, 21, 0, 0, "Schwelle Ziel Fenster (Position)"},
        {Geraet{.modus = -10, .satz2 = 1, .satz = 0}, 21, 0, 1, "Schwelle"},
        {Geraet{.modus = -9, .satz2 = 1, .satz = 1}, 21, 0, 0, "Schwelle Ziel Fenster (Druck)"},
        {Geraet{.sprache = 1, .modus = -9, .satz2 = 1, .satz = 1}, 21, 0, 0,
         "Threshold target window (Pressure)"},
        {Geraet{.sprache = 2, .modus = -9, .satz2 = 1, .satz = 1}, 21, 0, 0,
         "Palier fenêtre de but (Pression)"},
        {Geraet{.modus = -9, .satz2 = 1, .satz = 2}, 35, 0, 0, "Geschwindigkeit + (Druck)"},
        {Geraet{.sprache = 2, .modus = -10, .satz2 = 1, .satz = 0}, 91, 0, 0,
         "Accouplement valeur de consigne (Position)"},
        {Geraet{.sprache = 2, .modus = -10, .satz2 = 1, .satz = 0}, 351, 0, 0,
         "Accouplement valeur de consigne"},
        {Geraet{.modus = -10, .satz2 = 1, .satz = 1}, 108, 0, 0,
         "I-Anteil, wenn Regler nicht aktiv ist (Druck)"},
        // One-set parameters of the position and the pressure axis.
        {Geraet{.sprache = 1, .modus = -9, .satz2 = 1}, 11031, 0, 0, "Analog input command (Pressure)"},
        {Geraet{.sprache = 1, .modus = -9, .satz2 = 1}, 11031, 0, 1, "Analog input command"},
        {Geraet{.sprache = 1, .modus = -5, .satz2 = 1}, 11031, 0, 0, "Analog input command"},
        {Geraet{.sprache = 1, .modus = -9, .satz2 = 0}, 11031, 0, 0, "Analog input command"},
        {Geraet{.sprache = 1, .modus = -10, .satz2 = 1}, 11038, 0, 0, "Control deviation (Pressure)"},
        {Geraet{.sprache = 1, .modus = -10, .satz2 = 1}, 1017, 0, 0, "Control deviation (Position)"},
        {Geraet{.modus = -9, .satz2 = 1}, 131, 0, 0, "Signaltyp Analogeingang A (Position)"},
        {Geraet{.modus = -9, .satz2 = 1, .f46 = 1, .p131 = 0}, 1002, 0, 0, "PWM Eingang Sollwert (Position)"},
        {Geraet{.modus = -9, .satz2 = 1}, 200, 0, 0, "Max. Reference Sollwert (Position)"},
        {Geraet{.modus = -9, .satz2 = 1, .sensortyp = 1}, 11037, 0, 0, "Istwert p1-p2 (Druck)"},
        // Names that carry their axis already, and numbers outside both axes.
        {Geraet{.modus = -9, .satz2 = 1}, 45, 0, 0, "Imin immer aktiv (Position)"},
        {Geraet{.modus = -9, .satz2 = 1}, 48, 0, 0, "Imin immer aktiv (Druck)"},
        {Geraet{.modus = -9, .satz2 = 1}, 25, 0, 0, "Schwelle MagAus Fenster"},
        {Geraet{.modus = -9, .satz2 = 1}, 142, 0, 0, "Signaltyp Istwert"},
        {Geraet{.modus = -9, .satz2 = 1}, 1010, 0, 0, "Digitaleingang", 0},
    };
    Pruefen(faelle, std::size(faelle));
}

// Guards the size of the caller's buffer against the longest combination: French, long form and
// pressure suffix.
TEST_F(Namen, LongestNameFitsSixtyEightCharacters) {
    int ergebnis = 0;
    std::string name = Name(Geraet{.sprache = 2, .modus = -9, .satz2 = 1, .satz = 1}, 105, 0, 0, &ergebnis);
    EXPECT_EQ(name, "I-Part, quand différence de régualtion > Fenêtre I dehors (Pression)");
    // Counts characters, not bytes. Three letters carry accents and take two bytes each in UTF-8,
    // so the name needs 71 bytes plus the terminator; a buffer sized by the 68 would be too small.
    EXPECT_EQ(Utf8Length(name), 68u);
}

// Numbers without a name return 0, and the caller's buffer keeps every byte. Zero, negative
// numbers and both ends of int are included, as is 20001, which is a real parameter but has no
// name.
TEST_F(Namen, NumberWithoutNameLeavesTheBufferUntouched) {
    for (int nr : {5, 0, -1, 7, 321, 367, 501, 585, 701, 1012, 2026, 20001, INT_MIN, INT_MAX}) {
        char text[PARAM_NAME_GROESSE];
        // The pattern changes from byte to byte (1, 8, 15 and so on), so even a single stray write
        // shows up, wherever it lands. It is not a string, hence the memcmp over the full size
        // instead of a text comparison.
        for (std::size_t i = 0; i < sizeof text; ++i) text[i] = static_cast<char>(i * 7 + 1);
        char vorher[sizeof text];
        std::memcpy(vorher, text, sizeof text);
        // Mode -9 with the second set is the state in which suffixes are added, so this also shows
        // that no suffix is written where there is no name to carry it.
        Anwenden(Geraet{.modus = -9, .satz2 = 1});
        EXPECT_EQ(iGetParamName(text, nr, 0, 0), 0) << nr;
        EXPECT_EQ(std::memcmp(text, vorher, sizeof text), 0) << nr;
    }
}

// Only the frame of the name is checked, the label in front and the closing bracket; the signal
// text between them is left open.
TEST_F(Namen, NameOfTheAnalogOutputValueCarriesTheSignal) {
    for (int sprache : {0, 1, 2}) {
        for (int fenster : {0, 1}) {
            int ergebnis = 0;
            std::string name =
                Name(Geraet{.sprache = sprache, .modus = -9, .satz2 = 1}, 1026, 0, fenster, &ergebnis);
            // Indexed by `sprache`, so a language added to the outer loop needs an entry here too.
            const char* label[] = {"Signal (", "Signal (", "Signale ("};
            EXPECT_EQ(ergebnis, 1);
            // rfind with start position 0 can only match at the very beginning, which makes it a
            // test for the prefix.
            EXPECT_EQ(name.rfind(label[sprache], 0), 0u) << name;
            EXPECT_EQ(name.back(), ')') << name;
        }
    }
}

// The size counts bytes and includes the terminator. "Degré" takes six bytes, so size 7 holds it;
// with size 6 only the first byte of the é would fit, and the whole letter is left out, giving
// "Degr".
TEST_F(Namen, SizedBufferCutsAtACharacterBoundary) {
    Anwenden(Fr);
    struct {
        std::size_t size;
        const char* erwartet;
    } faelle[] = {{7, "Degré"}, {6, "Degr"}, {5, "Degr"}, {1, ""}, {64, "Degré d'efficacité"}};
    for (const auto& f : faelle) {
        char text[64];
        std::memset(text, '#', sizeof text);
        // A shortened name still counts as success, so the return value does not tell a caller
        // that text was lost.
        EXPECT_EQ(iGetParamName(text, f.size, 6, 0, 0), 1);
        EXPECT_STREQ(text, f.erwartet) << f.size;
        // Everything from `size` on must keep its filler, which shows that the function goes by
        // the size passed in and not by the real 64 bytes.
        for (std::size_t i = f.size; i < sizeof text; ++i) EXPECT_EQ(text[i], '#') << "wrote past " << f.size;
    }
    // With size 0 there is no room even for a terminator, so the byte must survive, yet the return
    // value remains 1.
    char unberuehrt = 'q';
    EXPECT_EQ(iGetParamName(&unberuehrt, 0, 6, 0, 0), 1);
    EXPECT_EQ(unberuehrt, 'q');
}

}  // namespace
