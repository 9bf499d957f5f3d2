// Default values of the data set and the new data set: the defaults against the dictionary, the save
// question, and the card-type choice driven by the scripted user.
#include "app/defaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_values.h"
#include "app/ident.h"
#include "link/fieldbus_lists.h"
#include "platform/gui/gui_internal.h"
#include "state/device_ident.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/profiles.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "support/box_answers.h"
#include "support/popup_steps.h"
#include "ui/message_box.h"
#include "ui/modeless.h"
#include "ui_link/choice_dialogs.h"

namespace {

constexpr int kJunkInt = 12345;
constexpr double kJunkReal = 1234.5;
constexpr const char* kJunkText = "junk";

// Every element of a parameter in the selected set and solenoid row.
void JedesElement(int nr, int typ, const std::function<void(int e, void* adresse)>& f) {
    const int breite = (typ == 1 || typ == 3) ? 4 : 8;
    const int elemente = iGetParamGroesse(typ, nr) / breite;
    for (int e = 0; e < elemente; ++e) {
        int t = -1;
        if (void* a = piGetParamAdresse(&t, nr, e)) f(e, a);
    }
}

// Runs f for every set and solenoid row a parameter has.
void JedeAblage(int nr, const std::function<void()>& f) {
    int art = 0;
    const int saetze = iGetParamSatzAnzahl(nr, &art);
    for (int s = 0; s < saetze; ++s) {
        piSetParamSatz(art == 1 ? s : 0);
        for (int row = 0; row < ((nr == 223 || nr == 224) ? 2 : 1); ++row) {
            if (nr == 223 || nr == 224) {
                ASSERT_EQ(SET_MAGNET(row), 0);
            }
            f();
        }
    }
    SET_MAGNET(0);
    piSetParamSatz(0);
}

void AllesVerderben() {
    for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
        const int nr = ParameterNummern[i];
        const int typ = ParameterTypen[i];
        if (nr == 221 || nr == 20001) continue;  // the selectors themselves
        if (typ == 0) {
            iSetParamWert(nr, 0, kJunkText, 0, 0.0);
            continue;
        }
        JedeAblage(nr, [&]() {
            JedesElement(nr, typ, [&](int, void* a) {
                if (typ == 1 || typ == 3) {
                    *static_cast<int*>(a) = kJunkInt;
                } else {
                    *static_cast<double*>(a) = kJunkReal;
                }
            });
        });
    }
}

std::string Text(int nr) {
    char t[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(nr, 0, t, sizeof t);
    return t;
}

class DefaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
        ParameterTypenFuellen();
        iSetParamWert(61, 0, nullptr, 1, 0.0);  // English
        boxen.emplace();
    }
    void TearDown() override {
        EXPECT_EQ(boxen->OffeneAktionen(), 0) << "every scripted step was used";
        boxen.reset();
        vSetParameterSpeichern(nullptr);
        vSetMenueAktualisieren(nullptr);
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
    }

    // A data set of the family and card type, evaluated OFF-Line.
    void Geraet(int familie, int kartentyp) {
        SET_VL6_FAMILIE(familie);
        SET_GERAETEKENNUNG(pStandardKennung(familie, kartentyp));
        ASSERT_EQ(KENNUNG_AUSWERTEN(pKartenTypText(familie, kartentyp), 1, 0), 0);
    }

    void Klick(const std::string& label) {
        boxen->Aktion([label]() {
            const int c = NachLabel(label);
            ASSERT_NE(c, 0) << label;
            ScriptSetValue(Oben(), c, 1);
        });
    }
    void Druecken(int control) {
        boxen->Aktion([control]() { ScriptCommit(Oben(), control); });
    }

    std::optional<BoxWaechter> boxen;
};

}  // namespace

// Every element of both parameter sets and both solenoid rows gets the dictionary's default; a
// parameter without default keeps its value.
TEST_F(DefaultsTest, EveryParameterGetsItsDefaultPerFamilyAndCardType) {
    for (auto [familie, kartentyp] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}}) {
        SCOPED_TRACE(std::to_string(familie) + "/" + std::to_string(kartentyp));
        Geraet(familie, kartentyp);
        EXPECT_EQ(GET_PARAMETERSATZ_2(), familie == 1 && kartentyp == 2 ? 1 : 0);
        AllesVerderben();
        iSetParamWert(53, 0, nullptr, 5, 0.0);
        iSetParamWert(61, 0, nullptr, 1, 0.0);
        iSetParamWert(20001, 0, nullptr, 1, 0.0);
        std::map<int, std::string> texte;  // as stored (a short text parameter holds less)
        for (int i = 0; i < ANZAHL_PARAMETER; ++i)
            if (ParameterTypen[i] == 0) texte[ParameterNummern[i]] = Text(ParameterNummern[i]);
        PARAMETER_INITIALISIEREN(0);

        int geprueft = 0;
        for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
            const int nr = ParameterNummern[i];
            const int typ = ParameterTypen[i];
            // Set by the initialisation itself, or moved by the input-assignment check.
            if (nr == 542 || nr == 543 || nr == 132 || nr == 136 || nr == 140 || nr == 20001) continue;
            // 644 is stored in the type text of the family (541 or 545).
            if (nr == 541 || nr == 545 || nr == 53 || nr == 61) continue;  // 53, 61: below
            if (typ == 0) {
                char d[PARAM_TEXT_MAX_BYTES] = "";
                const bool hat = iGetParamDefault(d, nr, 0);
                EXPECT_EQ(Text(nr), hat ? std::string(d) : texte[nr]) << nr;
                continue;
            }
            JedeAblage(nr, [&]() {
                JedesElement(nr, typ, [&](int e, void* a) {
                    ++geprueft;
                    if (typ == 1 || typ == 3) {
                        int d = kJunkInt;
                        iGetParamDefault(&d, nr, e);
                        EXPECT_EQ(*static_cast<int*>(a), d)
                            << nr << "[" << e << "] set " << iGetParamSatz() << " row " << GET_MAGNET();
                    } else {
                        double d = kJunkReal;
                        iGetParamDefault(&d, nr, e);
                        EXPECT_DOUBLE_EQ(*static_cast<double*>(a), d)
                            << nr << "[" << e << "] set " << iGetParamSatz() << " row " << GET_MAGNET();
                    }
                });
            });
        }
        EXPECT_GT(geprueft, ANZAHL_PARAMETER);
        EXPECT_EQ(iGetParamInt(53, 0), 5) << "COM port has no default";
        EXPECT_EQ(iGetParamInt(61, 0), 1) << "language has no default";
        EXPECT_EQ(Text(547), texte[547]);
        EXPECT_EQ(Text(542), pFirmwareMaximum(familie));
        EXPECT_EQ(Text(543), "1.0");
        EXPECT_EQ(iGetParamSatz(), 0);
        EXPECT_EQ(GET_MAGNET(), 0);
        EXPECT_EQ(iGetParamInt(901, 0), 0);
        EXPECT_EQ(iGetParamInt(902, 0), 0);
        double pegel = 0;
        iGetParamWert(521, 0, nullptr, nullptr, &pegel);
        EXPECT_DOUBLE_EQ(dFaktorPegel, 2.0 * pegel);
    }
}

// The firmware texts in modes 0 and 2 only, the scaling flag in mode 0 only.
TEST_F(DefaultsTest, FirmwareTextsAndScalingFlagByMode) {
    Geraet(1, 0);
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        iSetParamWert(542, 0, "9.9.9.9", 0, 0.0);
        iSetParamWert(543, 0, "9.9", 0, 0.0);
        iFeatureSkalierungSpeichern(0);
        PARAMETER_INITIALISIEREN(mode);
        EXPECT_EQ(Text(542), mode == 1 ? "9.9.9.9" : "1.1.3.4");
        EXPECT_EQ(Text(543), mode == 1 ? "9.9" : "1.0");
        EXPECT_EQ(GET_FEATURE_SKALIERUNG(), mode == 0 ? 1 : 0);
    }
}

// The least form of the fieldbus defaults releases the lists of an earlier device; an installed
// one is called instead.
TEST_F(DefaultsTest, FieldbusListsAreReleasedOrSetByTheInstalledHook) {
    FeldbusListen[0].liste93 = {2, {1, 2}};
    FeldbusListen[1].liste92 = {1, {FeldbusWertepaar{1, 2}}};
    PARAMETER_INITIALISIEREN(1);
    EXPECT_EQ(FeldbusListen[0].liste93.anzahl, -1);
    EXPECT_TRUE(FeldbusListen[1].liste92.eintraege.empty());
    static int aufrufe = 0;
    vSetBusTabellenInit([]() { ++aufrufe; });
    PARAMETER_INITIALISIEREN(1);
    EXPECT_EQ(aufrufe, 1);
    vSetBusTabellenInit(nullptr);
}

// The save question of a new data set: text, buttons and what each answer does.
TEST_F(DefaultsTest, SaveQuestionTable) {
    struct Fall {
        int ask;
        int geaendert;
        int datei;
        int antwort;        // button pressed; -1 no question expected
        int speichernGibt;  // result of the installed save (-1: none installed)
        const char* frage;
        bool abbrechen;  // Cancel offered
        int ergebnis;
        bool ersetzt;
    } faelle[] = {
        {0, 1, 1, -1, -1, "", false, 1, true},
        {1, 0, 1, -1, -1, "", false, 1, true},
        {1, 1, 0, TASTE_NEIN, -1, "Would you like to save the data in a file?", false, 1, true},
        {1, 1, 1, TASTE_NEIN, -1, "Save changes?", false, 1, true},
        {2, 1, 1, TASTE_ABBR, -1, "Save changes?", true, 0, false},
        {2, 1, 1, TASTE_JA, -1, "Save changes?", true, 0, false},  // nothing saves yet
        {2, 1, 0, TASTE_JA, 0, "Would you like to save the data in a file?", true, 0, false},
        {2, 1, 0, TASTE_JA, 1, "Would you like to save the data in a file?", true, 1, true},
    };
    static int gespeichert = 0;
    static int speichernGibt = 0;
    static std::string gespeichertAls;
    boxen.reset();  // this test answers the boxes itself
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.ask) + std::to_string(f.geaendert) + std::to_string(f.datei) +
                     std::to_string(f.antwort));
        Geraet(0, 0);
        iSetParamWert(643, 0, "mine.par", 0, 0.0);
        iSetParamWert(53, 0, nullptr, 1, 0.0);
        SET_DATEN_GEAENDERT(f.geaendert);
        SET_DATEI_ZUGEORDNET(f.datei);
        iSetParamWert(521, 0, nullptr, 0, -77.0);  // a value the new data set replaces
        gespeichert = 0;
        speichernGibt = f.speichernGibt;
        gespeichertAls.clear();
        ParameterSpeichernFunktion speichern = [](int mode, char* name, int limit, const char* titel,
                                                  const char* version) {
            ++gespeichert;
            gespeichertAls =
                std::to_string(mode) + "|" + name + "|" + std::to_string(limit) + "|" + titel + "|" + version;
            return speichernGibt;
        };
        vSetParameterSpeichern(f.speichernGibt < 0 ? nullptr : speichern);
        std::vector<std::string> texte;
        bool abbrechen = false;
        ScriptBegin();
        const int antwort = f.antwort;
        ScriptSetLoopHook([&]() {
            const int panel = iMeldungPanel();
            if (panel <= 0 || !texte.empty()) return;
            std::string t;
            GetCtrlVal(panel, TEXTMSG, &t);
            texte.push_back(t);
            int sichtbar = 0;
            GetCtrlAttribute(panel, TASTE_ABBR, ATTR_VISIBLE, &sichtbar);
            abbrechen = sichtbar != 0;
            ScriptCommit(panel, antwort);
        });
        EXPECT_EQ(NEUER_DATENSATZ(f.ask, 0), f.ergebnis);
        ScriptSetLoopHook({});
        ScriptEnd();

        if (f.antwort < 0) {
            EXPECT_TRUE(texte.empty());
        } else {
            ASSERT_EQ(texte.size(), 1u);
            EXPECT_EQ(texte[0], f.frage);
            EXPECT_EQ(abbrechen, f.abbrechen);
        }
        EXPECT_EQ(Text(643), f.ersetzt ? "noname" : "mine.par");
        EXPECT_EQ(GET_DATEI_ZUGEORDNET(), f.ersetzt ? 0 : f.datei);
        if (f.antwort == TASTE_NEIN) {
            EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
        }
        if (f.antwort == TASTE_ABBR) {
            EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
        }
        if (f.speichernGibt >= 0) {
            EXPECT_EQ(gespeichert, 1);
            EXPECT_EQ(gespeichertAls, "1|mine.par|25|TERV QMR/VL6|1.5.1.6");
        }
        double wert = 0;
        iGetParamWert(521, 0, nullptr, nullptr, &wert);
        if (f.ersetzt) {
            EXPECT_NE(wert, -77.0);
        } else {
            EXPECT_EQ(wert, -77.0);
        }
    }
    boxen.emplace();
}

// A new data set: no file, no profiles, the menu bar rebuilt, the ident evaluated again.
TEST_F(DefaultsTest, NewDataSetWithoutQuestions) {
    static std::vector<int> menue;
    static std::string pruefung;
    menue.clear();
    pruefung.clear();
    vSetMenueAktualisieren([](int neu) { menue.push_back(neu); });
    vSetGrenzwertPruefung([](const char* klasse, int gruppe) -> signed char {
        pruefung = std::string(klasse) + std::to_string(gruppe);
        return 0;
    });
    Geraet(1, 2);
    SET_DATEI_ZUGEORDNET(1);
    iSetParamWert(643, 0, "x.par", 0, 0.0);
    EXPECT_EQ(NEUER_DATENSATZ(0, 0), 1);
    EXPECT_EQ(Text(643), "noname");
    EXPECT_EQ(GET_DATEI_ZUGEORDNET(), 0);
    EXPECT_EQ(menue, std::vector<int>{1});
    EXPECT_EQ(pruefung, "p0");
    vSetGrenzwertPruefung(nullptr);
    EXPECT_EQ(GET_PARAMETERSATZ_2(), 1);
    EXPECT_EQ(Text(542), "1.1.3.4");
}

// The card-type choice: family one, basic controller with one solenoid; the solenoid digit stays
// in the default ident of that card type for the rest of the run.
TEST_F(DefaultsTest, ChosenCardTypeAndSolenoidCarryIntoLaterDefaults) {
    Geraet(0, 0);
    boxen->Antwort(TASTE_NEIN, "retain");
    Klick("QMR");
    Druecken(OK_TASTE);
    Klick("Basic Controller");
    Druecken(OK_TASTE);
    Klick("1-solenoid");
    Druecken(OK_TASTE);
    EXPECT_EQ(NEUER_DATENSATZ(0, 1), 1);
    EXPECT_STREQ(GET_GERAETEKENNUNG(0), "011101010A112009");
    EXPECT_EQ(GET_KARTENTYP(), 1);
    EXPECT_EQ(GET_REGLER(), 1);
    EXPECT_STREQ(pStandardKennung(0, 1), "011101010A112009");
    // A later default of card type 1 carries the digit.
    SET_GERAETEKENNUNG("011101010A122009");
    SET_ONLINE(0);
    EXPECT_EQ(KENNUNG_AUSWERTEN("PX830", 1, 0), 0);
    EXPECT_STREQ(GET_GERAETEKENNUNG(0), "011101010A112009");
    EXPECT_STREQ(pStandardKennung(0, 0), "011101014A02100H") << "other card types keep theirs";
}

// Cancelling the choice (keeping the configuration) still replaces the data set, without the final
// evaluation; cancelling the model choice of family two keeps family two.
TEST_F(DefaultsTest, CancelledChoicesStillGiveANewDataSet) {
    Geraet(0, 1);
    iSetParamWert(643, 0, "a.par", 0, 0.0);
    boxen->Antwort(TASTE_JA, "retain");
    EXPECT_EQ(NEUER_DATENSATZ(0, 1), 1);
    EXPECT_EQ(Text(643), "noname");
    EXPECT_STREQ(GET_GERAETEKENNUNG(0), "011101010A122009");
    EXPECT_EQ(GET_VL6_FAMILIE(), 0);

    boxen->Antwort(TASTE_NEIN, "retain");
    Klick("VL6");
    Druecken(OK_TASTE);
    Druecken(ABBR_TASTE);  // the model choice
    EXPECT_EQ(NEUER_DATENSATZ(0, 1), 1);
    EXPECT_EQ(GET_VL6_FAMILIE(), 1);
    EXPECT_EQ(Text(643), "noname");
}

// The model choice of family two stores its ident, which the evaluation keeps.
TEST_F(DefaultsTest, ModelChoiceOfFamilyTwoKeepsItsIdent) {
    Geraet(1, 0);
    boxen->Antwort(TASTE_NEIN, "retain");
    Klick("VL6");
    Druecken(OK_TASTE);
    boxen->Aktion([]() { ScriptSetValue(Oben(), WAHL_1_5, 1); });  // enhanced controller
    Druecken(OK_TASTE);
    EXPECT_EQ(NEUER_DATENSATZ(0, 1), 1);
    EXPECT_EQ(GET_VL6_FAMILIE(), 1);
    EXPECT_EQ(GET_KARTENTYP(), 2);
    EXPECT_EQ(GET_PARAMETERSATZ_2(), 1);
}
