// Parameter-set files: round trips of every card type (both sets, solenoid rows, 50 profile
// sequences, header texts with blanks, "!" and "PD"), the ident with its input-kind "3", older
// versions and the older format, damaged files that leave the data set as it was, a save that fails
// half-way, the questions and the file selection of the menu, and the header stamp.
#include "app/param_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/dataset_info.h"
#include "app/defaults.h"
#include "app/frame_values.h"
#include "app/ident.h"
#include "devsim/testing.h"
#include "link/special_transfers.h"
#include "platform/gui/gui.h"
#include "platform/util/files.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/profiles.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "state/window_codes.h"
#include "support/box_answers.h"
#include "support/scripted_user.h"
#include "ui/message_box.h"
#include "ui_link/choice_dialogs.h"
#include "ui_link/limit_check.h"

namespace {

constexpr const char* kTitel = "TERV QMR/VL6";
constexpr const char* kVersion = "1.5.1.6";

std::string Lesen(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void Schreiben(const std::string& pfad, const std::string& bytes) {
    std::ofstream(pfad, std::ios::binary) << bytes;
}

std::string Text(int nr) {
    char t[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(nr, 0, t, sizeof t);
    return t;
}

bool Gespeichert(int nr) {
    char klasse[8] = "", typ[4] = "";
    iGetParamKlasse(klasse, nr);
    KARTENTYP_TEXT(typ);
    return std::string(klasse).find('p') != std::string::npos &&
           std::string(klasse).find(typ) != std::string::npos;
}

// Runs f(set, row) with every parameter set and solenoid row of the number selected.
template <typename F>
void JedeAblage(int nr, F f) {
    int zweiter = 0;
    const int saetze = iGetParamSatzAnzahl(nr, &zweiter);
    const int zeilen = (nr == 223 || nr == 224) ? GET_ANZAHL_MAGNETE() : 1;
    const int magnet = GET_MAGNET();
    for (int s = 0; s < saetze; ++s) {
        piSetParamSatz(s);
        for (int z = 0; z < zeilen; ++z) {
            if (zeilen > 1) SET_MAGNET(z);
            f(s, z);
        }
    }
    SET_MAGNET(magnet);
    piSetParamSatz(0);
}

int Elemente(int nr, int typ) {
    if (typ == 3) return iGetParamGroesse(typ, nr) / static_cast<int>(sizeof(int));
    if (typ == 4) return iGetParamGroesse(typ, nr) / static_cast<int>(sizeof(double));
    return 1;
}

// The card's step of a real of parameter `nr` in the present state (its linear factor); 0 none.
double Schritt(int nr) {
    double f = 0.0;
    return iGetParamFaktorGesamt(&f, nr) == 1 && f > 0.0 ? f : 0.0;
}

// Every stored value of the data set (both sets, every solenoid row), the ident, family, interface,
// file flags and the profiles, as texts by key; `schritte` (if given) receives the card's step of
// every real by its key.
std::map<std::string, std::string> Abbild(std::map<std::string, double>* schritte = nullptr) {
    std::map<std::string, std::string> a;
    for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
        const int nr = ParameterNummern[i];
        const int typ = ParameterTypen[i];
        if (!Gespeichert(nr)) continue;
        if (typ == 0) {
            a[std::to_string(nr)] = Text(nr);
            continue;
        }
        JedeAblage(nr, [&](int s, int z) {
            for (int e = 0; e < Elemente(nr, typ); ++e) {
                int t = -1;
                const void* w = piGetParamAdresse(&t, nr, e);
                if (!w) continue;
                const std::string key = std::to_string(nr) + "/" + std::to_string(s) + "/" +
                                        std::to_string(z) + "/" + std::to_string(e);
                std::ostringstream o;
                o.precision(17);
                if (t == 1 || t == 3) {
                    o << *static_cast<const int*>(w);
                } else {
                    o << *static_cast<const double*>(w);
                    if (schritte) (*schritte)[key] = Schritt(nr);
                }
                a[key] = o.str();
            }
        });
    }
    a["ident"] = GET_GERAETEKENNUNG(0);
    a["family"] = std::to_string(GET_VL6_FAMILIE());
    a["usb"] = std::to_string(GET_USB());
    a["feature46"] = std::to_string(GET_FEATURE_46());
    for (int p = 0; p < 7; ++p) {
        std::ostringstream o;
        int n = 0;
        for (const SequenzDaten* q = ProfilListen[p]; q && q->next != q; q = q->next, ++n) {
            // Target position, speed, acceleration, deceleration and stop time are 185 to 189.
            const double werte[] = {q->dZielPosition, q->dGeschwindigkeit, q->dBeschleunigung, q->dVerzoegerung,
                                    q->dStopzeit};
            for (int k = 0; k < 5; ++k) {
                const std::string key = "profile" + std::to_string(p) + "/" + std::to_string(n) + "/" +
                                        std::to_string(k);
                std::ostringstream w;
                w.precision(17);
                w << werte[k];
                a[key] = w.str();
                if (schritte) (*schritte)[key] = Schritt(185 + k);
            }
            o << q->iSequenzAusgang << "," << q->iSequenzEnde << "," << q->iProfilEnde << ";";
        }
        a["profile" + std::to_string(p)] = o.str();
    }
    return a;
}

// Sets every stored value to one derived from `saat`, except the selectors and the device texts.
void Fuellen(int saat) {
    for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
        const int nr = ParameterNummern[i];
        const int typ = ParameterTypen[i];
        if (!Gespeichert(nr) || nr == 61 || nr == 221 || nr == 20001 || (nr >= 541 && nr <= 547)) continue;
        if (typ == 0) {
            const std::string t = "T" + std::to_string(saat) + " " + std::to_string(nr);
            iSetParamWert(nr, 0, t.c_str(), 0, 0.0);
            continue;
        }
        JedeAblage(nr, [&](int s, int z) {
            for (int e = 0; e < Elemente(nr, typ); ++e) {
                int t = -1;
                void* w = piGetParamAdresse(&t, nr, e);
                if (!w) continue;
                const int k = saat * 1000 + nr + 17 * e + 101 * s + 211 * z;
                if (t == 1 || t == 3)
                    *static_cast<int*>(w) = k % 7 - 3 + (k % 13) * 1000;
                else
                    *static_cast<double*>(w) = k * 0.1 - 7.3 / (e + 1);
            }
        });
    }
}

void ProfileFuellen(int saat) {
    iLoescheAlleProfile();
    int n = 0;
    for (int p = 0; p < 7; ++p) {
        SequenzDaten* ende = ProfilListen[p];
        const int anzahl = p < 6 ? 7 : 8;  // 50 in all
        for (int s = 0; s < anzahl; ++s, ++n) {
            SequenzEdit.dZielPosition = saat + n * 1.5;
            SequenzEdit.dGeschwindigkeit = 10.1 + n;
            SequenzEdit.dBeschleunigung = 0.3 * n;
            SequenzEdit.dVerzoegerung = -0.7 * n;
            SequenzEdit.dStopzeit = n / 3.0;
            SequenzEdit.iSequenzAusgang = n % 4;
            SequenzEdit.iSequenzEnde = n % 2;
            SequenzEdit.iProfilEnde = s + 1 == anzahl ? 1 : 0;
            ASSERT_NE(pSetSequenz(ende), nullptr);
            ende = ende->next;
        }
    }
}

class ParDateien : public ::testing::Test {
  protected:
    // Start-up installs the program's limit check, which a load runs after its values are in; the
    // values these tests plant lie outside the limits on purpose, and its correction list would wait
    // for the user. The tests of the check install their own.
    void SetUp() override {
        pruefung_ = GET_GRENZWERT_PRUEFUNG_P();
        SET_GRENZWERT_PRUEFUNG_P(nullptr);
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
        ParameterTypenFuellen();
        vInitProfile();
        SET_SPRACHE(1);
        boxen.emplace();
    }
    void TearDown() override {
        boxen.reset();
        SetWriteFailureAfter(-1);
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
        SET_GRENZWERT_PRUEFUNG_P(pruefung_);
    }

    // A new OFF-Line data set of the family and card type.
    void Geraet(int familie, int kartentyp) {
        SET_VL6_FAMILIE(familie);
        SET_USB(familie);
        SET_GERAETEKENNUNG(pStandardKennung(familie, kartentyp));
        ASSERT_EQ(KENNUNG_AUSWERTEN(pKartenTypText(familie, kartentyp), 1, 0), 0);
        PARAMETER_INITIALISIEREN(0);
        SET_SPRACHE(1);
    }
    int Speichern(int mode, std::string pfad) {
        std::vector<char> name(pfad.begin(), pfad.end());
        name.push_back('\0');
        return iParameterSpeichern(mode, name.data(), 25, kTitel, kVersion);
    }
    int LadenStill(const std::string& pfad) {
        name_.assign(pfad.begin(), pfad.end());
        name_.resize(std::max<std::size_t>(name_.size() + 1, 32), '\0');
        return iParameterLaden(name_.data(), 25, kTitel, kVersion, 1);
    }
    int LadenMenue() {
        name_.assign(32, '\0');
        return iParameterLaden(name_.data(), 25, kTitel, kVersion, 0);
    }
    std::string Name() const { return name_.data(); }

    devsim::TempDir dir;
    std::optional<BoxWaechter> boxen;
    std::vector<char> name_;
    GrenzwertPruefungPFunktion pruefung_ = nullptr;
};

struct Karte {
    int familie, kartentyp;
};

TEST_F(ParDateien, EveryCardTypeComesBackWhole) {
    for (const Karte k : {Karte{0, 0}, Karte{0, 1}, Karte{1, 0}, Karte{1, 1}, Karte{1, 2}}) {
        SCOPED_TRACE("family " + std::to_string(k.familie) + " card type " + std::to_string(k.kartentyp));
        Geraet(k.familie, k.kartentyp);
        Fuellen(1);
        iSetParamWert(645, 0, "PD Bearbeiter", 0, 0.0);
        iSetParamWert(646, 0, "Achtung!  zwei Blanks!", 0, 0.0);
        iSetParamWert(647, 0, "  vorne und hinten  ", 0, 0.0);
        iSetParamWert(648, 0, "Größe ü 5 1 2!", 0, 0.0);
        ASSERT_EQ(SET_MAGNET(1), 0);
        if (k.kartentyp == 2) ProfileFuellen(3);
        ANTRIEB_PARAMETER_LESEN();  // the drive values as a load computes them
        const std::string pfad =
            dir.File("satz" + std::to_string(k.familie) + std::to_string(k.kartentyp) + ".par");
        ASSERT_EQ(Speichern(2, pfad), 1);
        // A real comes back on the card's step it had (written without the noise of its conversion),
        // a real without a step exactly.
        std::map<std::string, double> schritte;
        const auto vorher = Abbild(&schritte);
        EXPECT_EQ(Text(643), "satz" + std::to_string(k.familie) + std::to_string(k.kartentyp) + ".par");
        // The bytes of the file: Windows-1252 with CR LF.
        const std::string bytes = Lesen(pfad);
        EXPECT_EQ(bytes.rfind("TERV QMR/VL6\r\n1.5.1.6\r\n" + std::to_string(k.familie) + "\r\n", 0), 0u);
        EXPECT_NE(bytes.find("Gr\xf6\xdf"
                             "e \xfc 5 1 2! 0 648 0!\r\n"),
                  std::string::npos);

        Geraet(k.familie == 1 ? 0 : 1, 0);  // another data set of the other family
        Fuellen(2);
        ASSERT_EQ(LadenStill(pfad), 1);
        EXPECT_EQ(Name(), "satz" + std::to_string(k.familie) + std::to_string(k.kartentyp) + ".par");
        EXPECT_EQ(GET_DATEI_ZUGEORDNET(), 1);
        EXPECT_EQ(std::string(GET_DATENVERZEICHNIS()), pfad);
        const auto nachher = Abbild();
        for (const auto& [key, wert] : vorher) {
            const auto it = nachher.find(key);
            ASSERT_NE(it, nachher.end()) << key;
            const auto schritt = schritte.find(key);
            if (schritt != schritte.end() && schritt->second > 0.0) {
                const double a = std::stod(wert) / schritt->second, b = std::stod(it->second) / schritt->second;
                EXPECT_EQ(std::llround(a), std::llround(b)) << key << ": " << wert << " " << it->second;
            } else {
                EXPECT_EQ(it->second, wert) << key;
            }
        }
        EXPECT_TRUE(boxen->Meldungen().empty());
    }
}

// Reals are written in fixed-point notation with a point and the decimals the value has on the
// card: a value read from the card holds no noise of its conversion; a value between two steps of
// the card keeps its exact text. The reader takes any decimal real, with or without a point.
TEST_F(ParDateien, RealsWithAPointAndTheirDecimals) {
    Geraet(1, 2);
    double f = 0.0;
    ASSERT_EQ(iGetParamFaktorGesamt(&f, 12), 1);
    struct Fall {
        const char* was;
        int nr;
        double wert;
        const char* zeile;
    };
    const Fall faelle[] = {
        {"a whole value", 12, 700.0, "700.00000"},
        {"read from the card: a step times the factor", 12, 12345 * f, "0.70734"},
        {"a whole frequency", 111, 50.0, "50.0"},
        // The card takes a period: the frequency of a period of 7 keeps every digit.
        {"a frequency from a period", 111, 1000.0 / 7, "142.85714285714286"},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.was);
        iSetParamWert(c.nr, 0, nullptr, 0, c.wert);
        const std::string pfad = dir.File("reell.par");
        ASSERT_EQ(Speichern(2, pfad), 1);
        const std::string bytes = Lesen(pfad);
        const std::string ende = " 2 " + std::to_string(c.nr) + " 0!\r\n";
        const auto bis = bytes.find(ende);
        ASSERT_NE(bis, std::string::npos);
        const auto von = bytes.rfind('\n', bis) + 1;
        EXPECT_EQ(bytes.substr(von, bis - von), c.zeile);
    }
    // Whatever the writer chose, a value line with or without a point is read.
    for (const char* text : {"700", "700.5", "7.005e2", "-0.25"}) {
        SCOPED_TRACE(text);
        Geraet(1, 2);
        const std::string pfad = dir.File("gelesen.par");
        Schreiben(pfad, std::string("TERV QMR/VL6\r\n1.5.1.6\r\n1\r\n") + pStandardKennung(1, 2) + "\r\n" + text +
                            " 2 12 0!\r\n");
        ASSERT_EQ(LadenStill(pfad), 1);
        double wert = 0.0;
        int i = 0;
        iGetParamWert(12, 0, nullptr, &i, &wert);
        EXPECT_DOUBLE_EQ(wert, std::strtod(text, nullptr));
    }
}

TEST_F(ParDateien, InputKindThreeIsWrittenAndAsksNoQuestion) {
    Geraet(0, 0);
    SET_GERAETEKENNUNG("311101014A02100H");
    ASSERT_EQ(KENNUNG_AUSWERTEN("-1", -1, 0), 0);
    ASSERT_EQ(GET_FEATURE_46(), 1);
    ASSERT_EQ(std::string(GET_GERAETEKENNUNG(0)), "011101014A02100H");
    const std::string pfad = dir.File("art.par");
    ASSERT_EQ(Speichern(2, pfad), 1);
    EXPECT_NE(Lesen(pfad).find("\r\n311101014A02100H\r\n"), std::string::npos);

    ScriptAnswerPopup(1, pfad);
    ASSERT_EQ(LadenMenue(), 1);
    EXPECT_TRUE(boxen->Meldungen().empty()) << boxen->Meldungen()[0].text;
    EXPECT_EQ(GET_FEATURE_46(), 1);
    EXPECT_EQ(std::string(GET_GERAETEKENNUNG(0)), "011101014A02100H");
}

// A file of a version older than 1.5.1.6 has six lines per sequence (1.5.1.10 counts as older):
// sequence end and profile end read as 0.
TEST_F(ParDateien, OlderVersionsHaveSixProfileLines) {
    for (const char* version : {"1.5.1.5", "1.5.1.10", "1.5.2.0"}) {
        SCOPED_TRACE(version);
        Geraet(1, 2);
        ProfileFuellen(1);
        const std::string pfad = dir.File("v.par");
        std::vector<char> name(pfad.begin(), pfad.end());
        name.push_back('\0');
        ASSERT_EQ(iParameterSpeichern(2, name.data(), 25, kTitel, version), 1);
        const auto vorher = Abbild();
        iLoescheAlleProfile();
        ASSERT_EQ(LadenStill(pfad), 1);
        const auto nachher = Abbild();
        const bool sechs = ParVersionAlt(version);
        for (int prof = 0; prof < 7; ++prof) {
            const std::string key = "profile" + std::to_string(prof);
            if (!sechs) {
                EXPECT_EQ(nachher.at(key), vorher.at(key));
                continue;
            }
            EXPECT_EQ(std::count(nachher.at(key).begin(), nachher.at(key).end(), ';'),
                      std::count(vorher.at(key).begin(), vorher.at(key).end(), ';'));
            EXPECT_EQ(nachher.at(key).find(",1;"), std::string::npos) << nachher.at(key);
        }
    }
}

TEST_F(ParDateien, SequencesBeyondFiftyAreNotRead) {
    Geraet(1, 2);
    std::string bytes =
        "TERV QMR/VL6\r\n1.5.1.6\r\n1\r\n" + std::string(pStandardKennung(1, 2)) + "\r\nPD\r\n";
    for (int p = 0; p < 7; ++p) {
        for (int s = 0; s < 8; ++s) bytes += "PD1.5\r\nPD2\r\nPD3\r\nPD4\r\nPD0.5\r\nPD1\r\nPD0\r\nPD0\r\n";
        bytes += "PDE\r\n";
    }
    Schreiben(dir.File("voll.par"), bytes);
    ASSERT_EQ(LadenStill(dir.File("voll.par")), 1);
    EXPECT_EQ(iSequenzenZaehlen(0, 0), 50);
}

TEST_F(ParDateien, TwoSolenoidRowsAndTwoSets) {
    Geraet(1, 2);
    ASSERT_EQ(GET_ANZAHL_MAGNETE(), 2);
    ASSERT_EQ(GET_PARAMETERSATZ_2(), 1);
    Fuellen(5);
    SET_MAGNET(1);
    const std::string pfad = dir.File("reihen.par");
    ASSERT_EQ(Speichern(2, pfad), 1);
    const std::string bytes = Lesen(pfad);
    // 223: solenoid 0's row, then solenoid 1's, each from index 0.
    const auto erste = bytes.find(" 223 0!");
    const auto zweite = bytes.find(" 223 0!", erste + 1);
    ASSERT_NE(zweite, std::string::npos);
    EXPECT_NE(bytes.find(" 223 10!"), std::string::npos);
    EXPECT_LT(bytes.find(" 223 10!"), zweite);
    // A two-set parameter: set 1 at index 0 directly followed by set 2 at index 1.
    int zweiter = 0;
    for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
        const int nr = ParameterNummern[i];
        if (!Gespeichert(nr) || iGetParamSatzAnzahl(nr, &zweiter) < 2) continue;
        const std::string zeile0 = " " + std::to_string(nr) + " 0!\r\n";
        const auto p0 = bytes.find(zeile0);
        ASSERT_NE(p0, std::string::npos) << nr;
        const auto p1 = bytes.find(" " + std::to_string(nr) + " 1!\r\n", p0);
        EXPECT_EQ(bytes.find("\r\n", p0 + 2) + 2, bytes.rfind("\r\n", p1 - 1) + 2) << nr;
        break;
    }
    Fuellen(6);
    SET_MAGNET(0);
    ASSERT_EQ(LadenStill(pfad), 1);
    EXPECT_EQ(GET_MAGNET(), 1);
}

TEST_F(ParDateien, UnusableValueLinesAreSkippedAndKeepTheirDefaults) {
    Geraet(0, 0);
    const std::string kennung = pStandardKennung(0, 0);
    char vorgabe[PARAM_TEXT_MAX_BYTES];
    std::string kopf = "TERV QMR/VL6\r\n1.5.1.6\r\n0\r\n" + kennung + "\r\n";
    Schreiben(dir.File("d.par"), kopf +
                                     "Bearbeiter 0 645 0!\r\n"
                                     "99999999999 1 41 0!\r\n"  // beyond 32 bits
                                     "abc 2 11 0!\r\n"          // not a number
                                     "5 1 41 7!\r\n"            // an element a single value lacks
                                     "5 1 99999 0!\r\n"         // no such parameter
                                     "garbage line\r\n"
                                     "1.5 1 12 0!\r\n");  // a real where the line says integer
    Fuellen(9);
    ASSERT_EQ(LadenStill(dir.File("d.par")), 1);
    EXPECT_EQ(Text(645), "Bearbeiter");
    int typ = 0;
    double d = 0;
    void* a = piGetParamAdresse(&typ, 41, 0);
    ASSERT_NE(a, nullptr);
    iGetParamDefault(vorgabe, 41, 0);
    EXPECT_EQ(*static_cast<int*>(a), *reinterpret_cast<int*>(vorgabe));
    iGetParamWert(12, 0, nullptr, nullptr, &d);
    EXPECT_DOUBLE_EQ(d, 1.5);
}

struct SchadenFall {
    const char* name;
    std::string bytes;
    const char* meldung;
};

TEST_F(ParDateien, DamagedFilesLeaveTheDataSetAsItWas) {
    const std::string k2 = pStandardKennung(1, 2);
    const std::string kopf = "TERV QMR/VL6\r\n1.5.1.6\r\n1\r\n" + k2 + "\r\n";
    const SchadenFall faelle[] = {
        {"empty", "", "is not a TERV QMR/VL6 file"},
        {"truncated header", "TERV QMR/VL6\r\n1.5.1.6\r\n", "is not a TERV QMR/VL6 file"},
        {"garbage", "\x01\x02\xff garbage\r\nmore\r\n", "is not a TERV QMR/VL6 file"},
        {"NUL bytes", std::string("TERV QMR/VL6\r\n1.5.1.6\r\n1\r\n\0\0\0\r\n", 31),
         "is not a TERV QMR/VL6 file"},
        {"overlong lines", std::string(5000, 'x') + "\r\n" + std::string(5000, 'y'),
         "is not a TERV QMR/VL6 file"},
        {"wrong header", "TERV QMR/VL7\r\n1.5.1.6\r\n1\r\n" + k2 + "\r\n", "is not a TERV QMR/VL6 file"},
        {"family 2", "TERV QMR/VL6\r\n1.5.1.6\r\n2\r\n" + k2 + "\r\n", "is not a TERV QMR/VL6 file"},
        {"invalid ident", "TERV QMR/VL6\r\n1.5.1.6\r\n1\r\nXYZ\r\n", "is not a TERV QMR/VL6 file"},
        // A file whose ident the evaluation refuses is a file: the evaluation names the refusal.
        {"card type 2 of family one", "TERV QMR/VL6\r\n1.5.1.6\r\n0\r\n011101010A222009\r\n",
         "is not\nsupported by the loaded TERV Software!"},
        {"profile cut by the end", kopf + "7 1 41 0!\r\nPD\r\nPD1.5\r\nPD2\r\n",
         "is not a TERV QMR/VL6 file"},
        {"profile line shorter than two",
         kopf + "PD\r\nP\r\nPD2\r\nPD3\r\nPD4\r\nPD0.5\r\nPD1\r\nPD1\r\nPD0\r\n",
         "is not a TERV QMR/VL6 file"},
        {"older format, second line too long", "TERV QMR\r\n10\r\n011101014A02100H\r\n",
         "is not a TERV QMR/VL6 file"},
        {"older format, ident of a card type family one lacks",
         "TERV QMR\r\n0\r\n" + k2 + "\r\n17-03-2009\r\n", "is not\nsupported by the loaded TERV Software!"},
    };
    Geraet(1, 2);
    Fuellen(4);
    ProfileFuellen(2);
    SET_DATEI_ZUGEORDNET(1);
    const auto vorher = Abbild();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        boxen->Leeren();
        SET_PROGRAMMSTATUS(0);
        Schreiben(dir.File("kaputt.par"), f.bytes);
        EXPECT_EQ(LadenStill(dir.File("kaputt.par")), 0);
        EXPECT_EQ(GET_PROGRAMMSTATUS(), 4);
        EXPECT_EQ(boxen->Anzahl(f.meldung), 1);
        EXPECT_EQ(boxen->MitKnoepfen(), 1) << "one message names the refusal";
        EXPECT_TRUE(Abbild() == vorher);
        EXPECT_EQ(ScriptPopups().size(), 0u) << "no file selection in a silent load";
    }
    boxen->Leeren();
    EXPECT_EQ(LadenStill(dir.File("fehlt.par")), 0);
    EXPECT_EQ(boxen->Anzahl("could not be opened"), 1);
    EXPECT_TRUE(Abbild() == vorher);
}

TEST_F(ParDateien, AFailedSaveKeepsTheOldFileByteForByte) {
    Geraet(1, 2);
    Fuellen(1);
    const std::string pfad = dir.File("alt.par");
    ASSERT_EQ(Speichern(2, pfad), 1);
    const std::string alt = Lesen(pfad);
    Fuellen(2);
    SET_DATEN_GEAENDERT(1);
    SetWriteFailureAfter(200);
    EXPECT_EQ(Speichern(2, pfad), 0);
    SetWriteFailureAfter(-1);
    EXPECT_EQ(Lesen(pfad), alt);
    EXPECT_EQ(GET_PROGRAMMSTATUS(), 5);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
    EXPECT_EQ(GET_DATEI_ZUGEORDNET(), 0);
    EXPECT_EQ(boxen->Anzahl("The file could not be saved"), 1);
    EXPECT_EQ(std::filesystem::directory_iterator(dir.Path())->path(), pfad) << "no temporary file remains";
}

// A folder, a FIFO without a writer, a device that never ends and a sparse file of 1 GB are
// refused at once, before a byte is read, and the data set stays as it was.
TEST_F(ParDateien, WhatIsNoParameterFileIsRefusedUnread) {
    const std::string ordner = dir.File("x.par");
    std::filesystem::create_directory(ordner);
    const std::string fifo = dir.File("fifo.par");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string gross = dir.File("huge.par");
    Schreiben(gross, "TERV QMR/VL6\r\n");
    std::filesystem::resize_file(gross, std::uintmax_t{1} << 30);
    Geraet(1, 2);
    Fuellen(4);
    const auto vorher = Abbild();
    for (const std::string& pfad : {ordner, fifo, std::string("/dev/zero"), gross}) {
        SCOPED_TRACE(pfad);
        boxen->Leeren();
        SET_PROGRAMMSTATUS(0);
        EXPECT_EQ(LadenStill(pfad), 0);
        EXPECT_EQ(GET_PROGRAMMSTATUS(), 4);
        EXPECT_EQ(boxen->Anzahl("is not a TERV QMR/VL6 file"), 1);
        EXPECT_TRUE(Abbild() == vorher);
    }
}

// Saving to a link writes the file the link names and keeps the link; a link to a device is
// refused with the reason and leaves link and device as they were.
TEST_F(ParDateien, SaveThroughALinkWritesTheFileItNames) {
    Geraet(1, 2);
    Fuellen(1);
    const std::string ziel = dir.File("ziel.par");
    Schreiben(ziel, "old");
    std::filesystem::permissions(ziel, std::filesystem::perms(0640));
    const std::string link = dir.File("link.par");
    std::filesystem::create_symlink("ziel.par", link);
    ASSERT_EQ(Speichern(2, link), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Lesen(ziel).rfind("TERV QMR/VL6\r\n", 0), 0u) << "the target holds the data set";
    EXPECT_EQ(std::filesystem::status(ziel).permissions(), std::filesystem::perms(0640));

    const std::string voll = dir.File("voll.par");
    std::filesystem::create_symlink("/dev/full", voll);
    SET_DATEN_GEAENDERT(1);
    EXPECT_EQ(Speichern(2, voll), 0);
    EXPECT_EQ(GET_PROGRAMMSTATUS(), 5);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
    EXPECT_EQ(boxen->Anzahl("The file could not be saved"), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(voll));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(ParDateien, CommandLineStampTakesTheNameWithoutItsDirectory) {
    Geraet(0, 1);
    const std::string tief = dir.File("ein-sehr-langer-verzeichnisname-fuer-den-test");
    std::filesystem::create_directories(tief);
    iSetParamWert(645, 0, "Meier", 0, 0.0);
    ASSERT_EQ(Speichern(2, tief + "/kurz.par"), 1);
    EXPECT_EQ(Text(643), "kurz.par");
    EXPECT_EQ(Text(645), "Meier");
    EXPECT_EQ(Text(641).size(), 10u);
    EXPECT_EQ(Text(642).size(), 8u);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
    EXPECT_EQ(std::string(GET_DATENVERZEICHNIS()), tief + "/kurz.par");
}

TEST_F(ParDateien, CancelledSaveAsKeepsTheDataSetsFile) {
    Geraet(0, 0);
    SET_DATEI_ZUGEORDNET(1);
    SET_DATENVERZEICHNIS("/daten/alt.par");
    ScriptAnswerPopup(0);
    EXPECT_EQ(Speichern(0, "alt.par"), 0);
    EXPECT_EQ(GET_DATEI_ZUGEORDNET(), 1);
    EXPECT_EQ(std::string(GET_DATENVERZEICHNIS()), "/daten/alt.par");
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
    EXPECT_EQ(GET_PROGRAMMSTATUS(), 5);
    ASSERT_EQ(ScriptPopups().size(), 1u);
    EXPECT_EQ(ScriptPopups()[0].title, "Name of File to Save");
}

TEST_F(ParDateien, SaveAsAsksForTheHeaderAndCancelReturnsToTheSelection) {
    Geraet(0, 0);
    const std::string pfad = dir.File("neu.par");
    // First choice: the header dialog is cancelled, the selection shows again; second: saved.
    ScriptAnswerPopup(1, pfad);
    ScriptAnswerPopup(1, pfad);
    boxen->Aktion([] { ScriptCommit(GetActivePanel(), DATINFO_ABBR); });
    boxen->Aktion([] {
        const int panel = GetActivePanel();
        EXPECT_EQ(ScriptSetValue(panel, DATINFO_FELD1 + 4, "Müller"), 0);
        ScriptCommit(panel, DATINFO_OK);
    });
    ASSERT_EQ(Speichern(0, ""), 1);
    EXPECT_EQ(ScriptPopups().size(), 2u);
    EXPECT_EQ(Text(643), "neu.par");
    EXPECT_EQ(Text(645), "Müller");
    EXPECT_NE(Lesen(pfad).find("M\xfcller 0 645 0!\r\n"), std::string::npos);
    EXPECT_EQ(GET_DATEI_ZUGEORDNET(), 1);
    EXPECT_EQ(std::string(GET_DATENVERZEICHNIS()), pfad);
}

TEST_F(ParDateien, SaveToTheDataSetsOwnFile) {
    Geraet(0, 0);
    const std::string pfad = dir.File("eigen.par");
    ASSERT_EQ(Speichern(2, pfad), 1);
    iSetParamWert(646, 0, "zweiter Stand", 0, 0.0);
    SET_DATEN_GEAENDERT(1);
    ASSERT_EQ(Speichern(1, "eigen.par"), 1);
    EXPECT_TRUE(ScriptPopups().empty());
    EXPECT_NE(Lesen(pfad).find("zweiter Stand 0 646 0!"), std::string::npos);
}

TEST_F(ParDateien, MenuLoadAsksBeforeAnotherFamilyAndNoKeepsTheDataSet) {
    Geraet(0, 0);
    const std::string pfad = dir.File("vl6.par");
    Geraet(1, 1);
    ASSERT_EQ(Speichern(2, pfad), 1);
    Geraet(0, 0);
    Fuellen(3);
    const auto vorher = Abbild();
    // No: the selection shows again and is cancelled.
    ScriptAnswerPopup(1, pfad);
    ScriptAnswerPopup(0);
    boxen->Antwort(TASTE_NEIN, "does not correspond to the current device type");
    EXPECT_EQ(LadenMenue(), 0);
    EXPECT_TRUE(Abbild() == vorher);
    EXPECT_EQ(GET_PROGRAMMSTATUS(), 4);
    // Yes: loaded, with the interface of the family.
    boxen->Leeren();
    ScriptAnswerPopup(1, pfad);
    boxen->Antwort(TASTE_JA, "does not correspond to the current device type");
    EXPECT_EQ(LadenMenue(), 1);
    EXPECT_EQ(GET_VL6_FAMILIE(), 1);
    EXPECT_EQ(GET_USB(), 1);
    EXPECT_EQ(Name(), "vl6.par");
}

TEST_F(ParDateien, MenuLoadAsksBeforeAnotherConfigurationAndToSaveChanges) {
    Geraet(1, 1);
    const std::string pfad = dir.File("konf.par");
    ASSERT_EQ(Speichern(2, pfad), 1);
    Geraet(1, 0);
    SET_DATEN_GEAENDERT(1);
    // Cancel at the save question: nothing else is asked.
    boxen->Antwort(TASTE_ABBR, "Save changes?");
    EXPECT_EQ(LadenMenue(), 0);
    EXPECT_TRUE(ScriptPopups().empty());
    // No: the file is chosen, the other configuration asked about.
    boxen->Leeren();
    boxen->Antwort(TASTE_NEIN, "Save changes?");
    boxen->Antwort(TASTE_JA, "does not correspond to the current configuration");
    ScriptAnswerPopup(1, pfad);
    EXPECT_EQ(LadenMenue(), 1);
    EXPECT_EQ(GET_KARTENTYP(), 1);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1) << "a load leaves the modified mark";
}

TEST_F(ParDateien, RenamedFileIsNoticedFromTheMenuOnly) {
    Geraet(0, 0);
    ASSERT_EQ(Speichern(2, dir.File("original.par")), 1);
    std::filesystem::rename(dir.File("original.par"), dir.File("kopie.par"));
    ASSERT_EQ(LadenStill(dir.File("kopie.par")), 1);
    EXPECT_TRUE(boxen->Meldungen().empty());
    ScriptAnswerPopup(1, dir.File("kopie.par"));
    ASSERT_EQ(LadenMenue(), 1);
    EXPECT_EQ(boxen->Anzahl("presumably renamed,\noriginal name: original.par"), 1);
}

// An older-format file: values by position for the numbers of the older list that the card type
// stores, out-of-range values corrected, and the characteristic-correction flag set back.
TEST_F(ParDateien, OlderFormatByPosition) {
    Geraet(0, 0);
    const std::string kennung = GET_GERAETEKENNUNG(0);
    // The lines the older list needs for this card type, in order.
    std::vector<std::string> zeilen;
    for (const int* nr = AltParameterNummern; *nr; ++nr) {
        int typ = -1;
        if (!Gespeichert(*nr) || !piGetParamAdresse(&typ, *nr, 0)) continue;
        int n = Elemente(*nr, typ);
        if (*nr == 151) n = GET_TABELLENWERT(0);
        if (*nr == 171) n = GET_TABELLENWERT(1);
        for (int e = 0; e < n; ++e) {
            if (typ == 0)
                zeilen.push_back(*nr == 643 ? "alt.par" : *nr == 645 ? "Alter Bearbeiter" : Text(*nr));
            else if (*nr == 111)
                zeilen.push_back("-999999");  // outside its limits
            else
                zeilen.push_back("");  // an empty line stores nothing
        }
    }
    std::string bytes = "TERV QMR\r\n0\r\n" + kennung + "\r\n";
    for (const auto& z : zeilen) bytes += z + "\r\n";
    Schreiben(dir.File("alt.par"), bytes);
    const int korrektur = GET_KENNLINIENKORREKTUR();
    boxen->Aktion([] { ScriptCommit(GetActivePanel(), P_ERROR_OK); });  // the list of corrected values
    // The older format lacks the newer parameters by its nature: no list of a damaged file.
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(LadenStill(dir.File("alt.par")), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    char vorgabe[16];
    iGetParamDefault(vorgabe, 111, 0);
    double d111 = 0;
    iGetParamWert(111, 0, nullptr, nullptr, &d111);
    EXPECT_EQ(d111, *reinterpret_cast<double*>(vorgabe));
    EXPECT_EQ(Text(645), "Alter Bearbeiter");
    EXPECT_EQ(GET_KENNLINIENKORREKTUR(), korrektur);
    EXPECT_EQ(GET_DATEI_ZUGEORDNET(), 1);
    EXPECT_EQ(Name(), "alt.par");

    // One line short: refused, and the data set as it was.
    const auto vorher = Abbild();
    bytes = "TERV QMR\r\n0\r\n" + kennung + "\r\n";
    for (std::size_t i = 0; i + 1 < zeilen.size(); ++i) bytes += "1\r\n";
    Schreiben(dir.File("kurz.par"), bytes);
    EXPECT_EQ(LadenStill(dir.File("kurz.par")), 0);
    EXPECT_TRUE(Abbild() == vorher);
    EXPECT_EQ(GET_KENNLINIENKORREKTUR(), korrektur);
}

// ---- every data set the program makes passes its own limit check ----------------------------

// The limit check that a load runs (with the drive values), recording what it corrected.
std::vector<std::string> gKorrigiert;
void PruefungAufzeichnen() {
    iGrenzwertPruefung("p", 0);
    for (const auto& z : GrenzwertListe)
        gKorrigiert.push_back(std::to_string(z.iParamNummer) + "[" + std::to_string(z.iElement) + "] " +
                              z.sParamName + ": " + z.sAktWert + " (" + z.sMinWert + " .. " + z.sMaxWert +
                              ") -> " + z.sDefaultWert);
}

// One data set the program makes: a name and how it is made.
struct Datensatz {
    std::string name;
    std::function<void()> machen;
};

// Datei > Neu: the card type chosen for family one (with its solenoid count), or the model choice of
// family two; then the new data set.
Datensatz NeuQmr(int kartentyp, char magnete) {
    return {"QMR card type " + std::to_string(kartentyp) + ", " + magnete + " solenoids", [=] {
                SET_VL6_FAMILIE(0);
                SET_USB(0);
                iStandardKennungMagnete(0, kartentyp, magnete);
                SET_GERAETEKENNUNG(pStandardKennung(0, kartentyp));
                ASSERT_EQ(KENNUNG_AUSWERTEN(pKartenTypText(0, kartentyp), 1, 0), 0);
                ASSERT_EQ(NEUER_DATENSATZ(0, 0), 1);
            }};
}
Datensatz NeuVl6(const KartentypWahl& w) {
    std::string modell;
    const std::string code = KartentypCode(w, nullptr, &modell);
    return {"VL6 " + modell + " model " + std::to_string(w.modell) + " " + code, [=] {
                SET_VL6_FAMILIE(1);
                SET_USB(1);
                SET_GERAETEKENNUNG(code.c_str());
                iSetParamWert(541, 0, modell.c_str(), 0, 0.0);
                ASSERT_EQ(KENNUNG_AUSWERTEN(pKartenTypText(1, w.modell <= 2 ? w.modell : 0), -1, 0), 0);
                ASSERT_EQ(NEUER_DATENSATZ(0, 0), 1);
            }};
}
// Demo: the configured ident evaluated, then the new data set of the start.
Datensatz Demo(int familie, int kartentyp) {
    return {"demo, family " + std::to_string(familie) + " card type " + std::to_string(kartentyp), [=] {
                SET_DEMO(1);
                SET_VL6_FAMILIE(familie);
                SET_USB(familie);
                SET_GERAETEKENNUNG(pStandardKennung(familie, kartentyp));
                ASSERT_EQ(KENNUNG_AUSWERTEN("-1", -1, 0), 0);
                PARAMETER_INITIALISIEREN(0);
                ASSERT_EQ(NEUER_DATENSATZ(0, 0), 1);
            }};
}
// The simulated card's family and card type: its ident and firmware evaluated as a reading does,
// then the defaults its memory starts from.
Datensatz Karte(devsim::Family familie, int kartentyp) {
    const int f = familie == devsim::Family::Vl6 ? 1 : 0;
    return {"simulated card, family " + std::to_string(f) + " card type " + std::to_string(kartentyp), [=] {
                SET_VL6_FAMILIE(f);
                SET_USB(f);
                SET_GERAETEKENNUNG(devsim::DefaultIdent(familie, kartentyp).c_str());
                iSetParamWert(542, 0, devsim::DefaultFirmware(familie).c_str(), 0, 0.0);
                ASSERT_EQ(KENNUNG_AUSWERTEN(devsim::DefaultTypeText(familie, kartentyp).c_str(), -1, 0), 0);
                PARAMETER_INITIALISIEREN(0);
            }};
}

struct DatensatzGruppe {
    const char* name;
    std::vector<Datensatz> (*faelle)();
};

// Every choice of the model dialog of family two for one model: solenoids, single mode, fieldbus
// and the input kinds, where the model offers them.
std::vector<Datensatz> Vl6Modell(int modell) {
    std::vector<Datensatz> v;
    for (int magnete = 1; magnete <= 2; ++magnete)
        for (int einzeln = 0; einzeln <= (modell == 0 ? 1 : 0); ++einzeln)
            for (int profibus = 0; profibus <= (modell <= 2 ? 1 : 0); ++profibus)
                for (int strom = 0; strom <= 1; ++strom) {
                    KartentypWahl w;
                    w.modell = modell;
                    w.magnete = magnete;
                    w.einzeln = einzeln;
                    w.profibus = profibus;
                    for (int& s : w.strom) s = strom;
                    w.strom[1] = 1 - strom;  // mixed input kinds as well
                    v.push_back(NeuVl6(w));
                }
    return v;
}

const DatensatzGruppe kGruppen[] = {
    {"NewQmr",
     [] {
         return std::vector<Datensatz>{NeuQmr(0, '1'), NeuQmr(0, '2'), NeuQmr(1, '1'), NeuQmr(1, '2')};
     }},
    {"NewVl6Amplifier", [] { return Vl6Modell(0); }},
    {"NewVl6Basic", [] { return Vl6Modell(1); }},
    {"NewVl6Enhanced", [] { return Vl6Modell(2); }},
    {"NewVl6FixedCommandValues", [] { return Vl6Modell(3); }},
    {"NewVl6ManualOperation", [] { return Vl6Modell(4); }},
    {"Demo",
     [] {
         return std::vector<Datensatz>{Demo(0, 0), Demo(0, 1), Demo(1, 0), Demo(1, 1), Demo(1, 2)};
     }},
    {"SimulatedCard",
     [] {
         using devsim::Family;
         return std::vector<Datensatz>{Karte(Family::Qmr, 0), Karte(Family::Qmr, 1), Karte(Family::Vl6, 0),
                                       Karte(Family::Vl6, 1), Karte(Family::Vl6, 2)};
     }},
};

void PrintTo(const DatensatzGruppe& g, std::ostream* os) {
    *os << g.name;
}

class JederDatensatz : public ParDateien, public ::testing::WithParamInterface<DatensatzGruppe> {};

// The data set as made passes the check with nothing corrected; saved and loaded again it gives no
// correction, no list of a damaged file and the same values.
TEST_P(JederDatensatz, PassesItsOwnLimitCheckAndComesBackFromItsFile) {
    int nummer = 0;
    for (const Datensatz& d : GetParam().faelle()) {
        SCOPED_TRACE(d.name);
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
        ParameterTypenFuellen();
        SET_GRENZWERT_PRUEFUNG_P(nullptr);
        SET_SPRACHE(1);
        d.machen();
        if (::testing::Test::HasFatalFailure()) return;

        EXPECT_EQ(iGrenzwertPruefung("p", 0), 0);
        for (const auto& z : GrenzwertListe)
            ADD_FAILURE() << "corrected " << z.iParamNummer << "[" << z.iElement << "] " << z.sParamName
                          << ": " << z.sAktWert << " (" << z.sMinWert << " .. " << z.sMaxWert << ") -> "
                          << z.sDefaultWert;

        const std::string pfad = dir.File("neu" + std::to_string(nummer++) + ".par");
        ASSERT_EQ(Speichern(2, pfad), 1);
        const auto vorher = Abbild();
        gKorrigiert.clear();
        SET_GRENZWERT_PRUEFUNG_P(PruefungAufzeichnen);
        ::testing::internal::CaptureStderr();
        const int geladen = LadenStill(pfad);
        const std::string fehler = ::testing::internal::GetCapturedStderr();
        SET_GRENZWERT_PRUEFUNG_P(nullptr);
        ASSERT_EQ(geladen, 1);
        EXPECT_EQ(fehler, "");
        for (const auto& k : gKorrigiert) ADD_FAILURE() << "corrected at the load: " << k;
        const auto nachher = Abbild();
        for (const auto& [key, wert] : vorher) {
            const auto it = nachher.find(key);
            ASSERT_NE(it, nachher.end()) << key;
            EXPECT_EQ(it->second, wert) << key;
        }
        EXPECT_TRUE(boxen->Meldungen().empty());
        boxen->Leeren();
    }
}

INSTANTIATE_TEST_SUITE_P(ParDateien, JederDatensatz, ::testing::ValuesIn(kGruppen),
                         [](const ::testing::TestParamInfo<DatensatzGruppe>& i) {
                             return std::string(i.param.name);
                         });

// ---- a damaged parameter file says so --------------------------------------------------------

// The lines of a file (without their CR LF).
std::vector<std::string> Zeilen(const std::string& bytes) {
    std::vector<std::string> z;
    std::istringstream in(bytes);
    for (std::string zeile; std::getline(in, zeile);) {
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        z.push_back(zeile);
    }
    return z;
}

// The name the list gives element 0 of a parameter, in the current language.
std::string ListenName(int nr) {
    return sGrenzwertName(nr, 0);
}

// A file cut short and a file with a garbage line: both load, and the list names the file, each line
// that could not be read and each parameter the file lacked, with the default that stands in; the
// parameters after the cut hold their defaults. Without a main window the list goes to standard
// error and nothing waits.
TEST_F(ParDateien, DamagedFileIsNamedWithWhatWasMissingOrUnreadable) {
    Geraet(1, 2);
    Fuellen(5);
    ProfileFuellen(1);
    const std::string ganz = dir.File("card.par");
    ASSERT_EQ(Speichern(2, ganz), 1);
    const std::string bytes = Lesen(ganz);
    const std::vector<std::string> zeilen = Zeilen(bytes);

    // head -c 300: the header, some value lines and one cut in the middle.
    Schreiben(dir.File("cut.par"), bytes.substr(0, 300));
    const std::vector<std::string> geschnitten = Zeilen(bytes.substr(0, 300));
    Geraet(0, 0);
    Fuellen(6);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(LadenStill(dir.File("cut.par")), 1);
    std::string fehler = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(boxen->Meldungen().empty()) << "nothing waits without a window";
    EXPECT_NE(fehler.find(" Damaged parameter file\n"), std::string::npos) << fehler;
    EXPECT_NE(fehler.find("The file \"cut.par\" is incomplete or damaged."), std::string::npos) << fehler;
    // The last line, cut in its middle, cannot be read.
    const std::string letzte = geschnitten.back();
    EXPECT_NE(
        fehler.find("Line " + std::to_string(geschnitten.size()) + ": " + letzte.substr(0, 30) + " -> \n"),
        std::string::npos)
        << fehler;
    // The parameter of the cut line and those behind it are missing and hold their defaults; the
    // header texts before the cut came in.
    EXPECT_NE(letzte.find(" 2 12 "), std::string::npos) << "the cut falls into the line of 12";
    EXPECT_NE(fehler.find(ListenName(12) + ": missing -> 700\n"), std::string::npos) << fehler;
    EXPECT_EQ(fehler.find(ListenName(641) + ": missing"), std::string::npos) << "641 stands before the cut";
    double d12 = 0;
    iGetParamWert(12, 0, nullptr, nullptr, &d12);
    EXPECT_EQ(d12, 700.0);
    EXPECT_EQ(GET_DATEI_ZUGEORDNET(), 1);

    // A garbage line among whole lines: that line only.
    std::string mitMuell;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        mitMuell += zeilen[i] + "\r\n";
        if (i == 6) mitMuell += "\x01garbage line\r\n";
    }
    Schreiben(dir.File("garbage.par"), mitMuell);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(LadenStill(dir.File("garbage.par")), 1);
    fehler = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(fehler.find("The file \"garbage.par\""), std::string::npos) << fehler;
    EXPECT_NE(fehler.find("Line 8: \x01garbage line -> \n"), std::string::npos) << fehler;
    EXPECT_EQ(fehler.find(": missing"), std::string::npos) << fehler;

    // A value that does not convert: the line and its parameter, which keeps its default.
    std::string kaputt;
    for (const std::string& z : zeilen) {
        const bool strom = z.size() > 8 && z.compare(z.size() - 8, 8, " 2 12 0!") == 0;
        kaputt += (strom ? std::string("abc 2 12 0!") : z) + "\r\n";
    }
    Schreiben(dir.File("value.par"), kaputt);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(LadenStill(dir.File("value.par")), 1);
    fehler = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(fehler.find(": abc 2 12 0! -> \n"), std::string::npos) << fehler;
    EXPECT_NE(fehler.find(ListenName(12) + ": missing -> 700\n"), std::string::npos) << fehler;

    // The whole file: no list.
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(LadenStill(ganz), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// With the main window the list is a table window of it, in German and English; OK goes on.
TEST_F(ParDateien, DamagedFileListInAWindow) {
    Geraet(0, 1);
    const std::string ganz = dir.File("card.par");
    ASSERT_EQ(Speichern(2, ganz), 1);
    const std::string bytes = Lesen(ganz);
    Schreiben(dir.File("cut.par"), bytes.substr(0, 300));
    iHauptPanel = NewPanel(0, "TERV", 0, 0, 400, 700);
    ASSERT_GT(iHauptPanel, 0);
    struct Fall {
        int sprache;
        const char* titel;
        const char* kopf;
        const char* spalte2;
        const char* fehlt;
        const char* png;
    } faelle[] = {
        {0, " Parameterdatei beschädigt",
         "Die Datei \"cut.par\" ist unvollständig oder beschädigt.\nWas fehlt oder nicht lesbar ist, erhält "
         "den "
         "Default Wert:",
         "In der Datei", "fehlt", "damaged_file_de.png"},
        {1, " Damaged parameter file",
         "The file \"cut.par\" is incomplete or damaged.\nWhat is missing or unreadable takes its default "
         "value:",
         "In the file", "missing", "damaged_file_en.png"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.png);
        SET_SPRACHE(f.sprache);
        std::string titel, kopf, spalte2, zelle, hilfe;
        int hilfeSichtbar = -1, eltern = -1;
        boxen->Aktion([&]() {
            const int p = GetActivePanel();
            int tabelle = 0, n = 0;
            for (int c = 1; c < 20 && !tabelle; ++c)
                if (GetNumTableRows(p, c, &n) == 0) tabelle = c;
            ASSERT_GT(tabelle, 0);
            GetPanelAttribute(p, ATTR_TITLE, &titel);
            GetPanelAttribute(p, ATTR_PANEL_PARENT, &eltern);
            GetCtrlVal(p, P_ERROR_TEXT, &kopf);
            GetCtrlAttribute(p, P_ERROR_HILFE, ATTR_VISIBLE, &hilfeSichtbar);
            GetTableColumnAttribute(p, tabelle, 2, ATTR_LABEL_TEXT, &spalte2);
            GetTableCellVal(p, tabelle, TablePoint{2, n > 3 ? 3 : 1}, &zelle);
            if (const char* base = std::getenv("TERV_TEST_OUTPUT")) {
                std::filesystem::create_directories(base);
                EXPECT_EQ(ScriptGrabPanel(p, std::string(base) + "/" + f.png), 0);
            }
            ScriptCommit(p, P_ERROR_OK);
        });
        ASSERT_EQ(LadenStill(dir.File("cut.par")), 1);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(titel, f.titel);
        EXPECT_EQ(kopf, f.kopf);
        EXPECT_EQ(spalte2, f.spalte2);
        EXPECT_EQ(zelle, f.fehlt);
        EXPECT_EQ(hilfeSichtbar, 0) << "no help topic: OK alone";
        EXPECT_EQ(eltern, iHauptPanel);
        EXPECT_EQ(GET_DATEI_ZUGEORDNET(), 1);
    }
    DiscardPanel(iHauptPanel);
    iHauptPanel = 0;
}

}  // namespace
