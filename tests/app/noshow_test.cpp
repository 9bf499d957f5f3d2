// Runs without window ("noshow"): the exit code of each command-line job against the simulated card,
// in-process with the scripted user answering every question as Escape would, and as the program
// itself without any display, where no question may wait.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/frame_values.h"
#include "app/initialisation.h"
#include "app/param_files.h"
#include "app/startup.h"
#include "spine_fixture.h"
#include "state/addressing.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/window_codes.h"

extern char** environ;

namespace {

using devsim::Family;

class NoshowTest : public SpineTest {
  protected:
    int Lauf(std::vector<std::string> args) {
        args.insert(args.begin(), "terv");
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        return iProgrammLauf(BefehlszeileAuswerten(static_cast<int>(argv.size()), argv.data()));
    }
    void OhneKarte() {
        Konfig(devsim::DefaultIdent(Family::Qmr, 0), false);
        env_.clear();
        env_.push_back(std::make_unique<devsim::ScopedEnv>("TERV_COM7", dir_.File("nothing")));
        env_.push_back(std::make_unique<devsim::ScopedEnv>("TERV_USB_BRIDGES", std::nullopt));
    }
};

// Jobs whose exit code needs no parameter file written or read; each case on its own, so that each
// stays short on a busy machine.
struct CodeFall {
    const char* name;
    std::vector<std::string> args;
    bool karte;
    const char* fehler;  // fault of the card, "" none
    int code;
    const char* meldung;  // the one box the job shows, "" none beyond those of a failed reading
};
const CodeFall kCodeFaelle[] = {
    {"NoCardSave", {"noshow", "save", "out.par"}, false, "", 2, ""},
    {"CardStopsMidReadingSave", {"noshow", "save", "out.par"}, true, "silent:code=D5,onward", 2, ""},
    {"MissingFileLoad",
     {"noshow", "load", "missing.par"},
     true,
     "",
     4,
     "The selected file could not be opened!"},
    {"SaveWithoutFileTheSelectionCancelled", {"noshow", "save"}, true, "", 5, ""},
};

void PrintTo(const CodeFall& f, std::ostream* os) {
    *os << f.name;
}

class NoshowCode : public NoshowTest, public ::testing::WithParamInterface<CodeFall> {};

TEST_P(NoshowCode, ExitCodes) {
    const CodeFall& f = GetParam();
    Zuruecksetzen();
    if (f.karte) {
        Karte(Family::Qmr, 0);
        if (*f.fehler) {
            Fehler(f.fehler);
            sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
        }
    } else {
        OhneKarte();
    }
    if (f.code == 2) {
        // No card found, or one that stops: the link's boxes about it.
        VerbindungsfehlerErlaubt();
        boxen->Erlaubt("Possibly the selected device type");
        boxen->Erlaubt("Morvelan-Electronic is not possible");
    }
    if (*f.meldung) boxen->Erlaubt(f.meldung);
    boxen->Leeren();
    EXPECT_EQ(Lauf(f.args), f.code);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("out.par")));
}

INSTANTIATE_TEST_SUITE_P(NoshowTest, NoshowCode, ::testing::ValuesIn(kCodeFaelle),
                         [](const ::testing::TestParamInfo<CodeFall>& i) {
                             return std::string(i.param.name);
                         });

// A stored integer of the data set that the card keeps at a write and a read position, and a value
// within its limits other than its value now: what a test changes in a file to see it arrive.
struct Aenderbar {
    int nr = 0, lesegruppe = 0, position = 0, neu = 0;
};
Aenderbar AenderbarSuchen() {
    char kartentyp[4];
    KARTENTYP_TEXT(kartentyp);
    for (int i = 0; i < ANZAHL_PARAMETER && ParameterNummern[i] != 0; ++i) {
        const int nr = ParameterNummern[i];
        char klasse[16];
        iGetParamKlasse(klasse, nr);
        // Not the selectors of the solenoid row and the parameter set, which the reading writes too.
        if (nr == 221 || nr == 20001) continue;
        if (ParameterTypen[i] != 1 || !std::strchr(klasse, 'p') || !std::strstr(klasse, kartentyp)) continue;
        int lese = 0, schreib = 0, min = 0, max = 0;
        const int pos = iGetParamLeseBefehl(&lese, nr, 0);
        if (pos < 0x20 || iGetParamSchreibBefehl(&schreib, nr, 0) < 0x20 || schreib == 0) continue;
        if (!iGetParamMin(&min, nr, 0) || !iGetParamMax(&max, nr, 0) || min >= max) continue;
        // A value on which the limits of others hang may make them wrong: not that one.
        const int alt = iGetParamInt(nr, 0);
        const int neu = min == alt ? min + 1 : min;
        iSetParamWert(nr, 0, nullptr, neu, 0.0);
        iGrenzwertPruefung("p", 0);
        iSetParamWert(nr, 0, nullptr, alt, 0.0);
        if (iGrenzwertAnzahl == 0) return {nr, lese, pos, neu};
    }
    return {};
}

// Sets the value line of element 0 of `nr` in the parameter file to `wert`; false when it has none.
bool WertInDatei(const std::string& pfad, int nr, int wert) {
    std::ifstream in(pfad, std::ios::binary);
    std::string inhalt((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string ende = " " + std::to_string(nr) + " 0!\r\n";
    for (std::size_t a = 0; a < inhalt.size();) {
        const std::size_t e = inhalt.find("\r\n", a);
        if (e == std::string::npos) break;
        const std::string zeile = inhalt.substr(a, e + 2 - a);
        if (zeile.size() > ende.size() && zeile.compare(zeile.size() - ende.size(), ende.size(), ende) == 0) {
            const std::size_t typ = zeile.rfind(' ', zeile.size() - ende.size() - 1);
            inhalt.replace(a, typ, std::to_string(wert));
            std::ofstream(pfad, std::ios::binary) << inhalt;
            return true;
        }
        a = e + 2;
    }
    return false;
}

// The jobs with a parameter file: the card read and saved (0), that file changed, loaded and sent
// (0, the change on the card); a send without a card (1), a card that stops mid-send (3), a target
// that cannot be written (5, no file, nothing left behind). One ctest entry a job, each from the
// card's saved file.
class NoshowDateiJob : public NoshowTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoshowDateiJob, FileJobs) {
    const std::string datei = dir_.File("card.par");
    Karte(Family::Qmr, 0);
    ASSERT_EQ(Lauf({"noshow", "save", datei}), 0);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
    {
        std::ifstream in(datei, std::ios::binary);
        std::string zeile;
        std::getline(in, zeile);
        EXPECT_EQ(zeile, "TERV QMR/VL6\r");
        std::getline(in, zeile);
        std::getline(in, zeile);
        EXPECT_EQ(zeile, "0\r");
        std::getline(in, zeile);
        EXPECT_EQ(zeile, devsim::DefaultIdent(Family::Qmr, 0) + "\r");
    }
    const Aenderbar a = AenderbarSuchen();
    ASSERT_NE(a.nr, 0);
    ASSERT_TRUE(WertInDatei(datei, a.nr, a.neu)) << a.nr;
    const std::string kopie = dir_.File("copy.par");
    std::filesystem::copy_file(datei, kopie);

    struct Fall {
        const char* name;
        std::vector<std::string> args;
        enum { kKarte, kStumm, kKeine } karte;
        int code;
    } faelle[] = {
        {"load and send", {datei, "send", "noshow"}, Fall::kKarte, 0},
        {"load and send, no card", {"noshow", "load", datei, "send"}, Fall::kKeine, 1},
        {"load and send, the card stops at the first group written",
         {datei, "noshow", "send"},
         Fall::kStumm,
         3},
        {"save to a folder that is not there",
         {"noshow", "save", dir_.File("none/out.par")},
         Fall::kKarte,
         5},
    };
    const auto& f = faelle[GetParam()];
    SCOPED_TRACE(f.name);
    Zuruecksetzen();
    if (f.karte == Fall::kKeine) {
        sim.reset();
        OhneKarte();
    } else {
        Karte(Family::Qmr, 0);
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    }
    int gruppe = 0;
    iGetParamSchreibBefehl(&gruppe, a.nr, 0);
    if (f.karte != Fall::kKarte) {
        // No card found, or one that stops: the link's boxes about it.
        VerbindungsfehlerErlaubt();
        boxen->Erlaubt("Possibly the selected device type");
        boxen->Erlaubt("Morvelan-Electronic is not possible");
    }
    if (f.karte == Fall::kStumm) {
        char fehler[48];
        std::snprintf(fehler, sizeof fehler, "silent:code=%02X,onward", gruppe);
        Fehler(fehler);
    }
    boxen->Leeren();
    ListeSchliessen();
    EXPECT_EQ(Lauf(f.args), f.code);
    if (f.code == 5) {
        EXPECT_EQ(boxen->Anzahl("could not be saved"), 1);
    }
    // The card's own values need no correction after the load.
    EXPECT_TRUE(listen.empty()) << listen.front();
    if (sim) {
        const auto s = Schritte();
        char geschrieben[16];
        std::snprintf(geschrieben, sizeof geschrieben, "write %02X", gruppe);
        EXPECT_EQ(Hat(s, geschrieben), f.code == 0 || f.code == 3) << Liste(s);
        EXPECT_EQ(Hat(s, "cmd A4"), f.code == 0) << Liste(s);
        const std::string aufKarte =
            sim->WithCard([&](devsim::Card& c) { return c.Value(a.lesegruppe, a.position); });
        if (f.code == 0) {
            EXPECT_EQ(aufKarte, std::to_string(a.neu));
        }
    }
    // The loaded file stays as it was.
    std::ifstream x(datei, std::ios::binary), y(kopie, std::ios::binary);
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                           std::istreambuf_iterator<char>(y)));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("none")));
}

std::string DateiJobName(const ::testing::TestParamInfo<int>& i) {
    const char* const namen[] = {"LoadAndSend", "NoCard", "CardStops", "FolderNotThere"};
    return namen[i.param];
}

INSTANTIATE_TEST_SUITE_P(NoshowTest, NoshowDateiJob, ::testing::Values(0, 1, 2, 3), DateiJobName);

// The program's own file loads back as it was: the demo data set or the card of every family and
// card type saved by one run, loaded by another as the command line loads (OFF-Line) and saved
// again: no list of a damaged file, nothing for the limit check to correct, the same values but for
// date, time and name. A card of an older firmware writes fewer parameters than the load expects of
// the newest: its file is no damaged file either.
// One test per case, so that each stays short on a busy machine (the twelve in one test took 36 s
// at sixteen jobs beside 32 busy loops).
struct DateiFall {
    const char* name;
    Family familie;
    int kartentyp;
    bool demo;
    const char* firmware;  // "" the newest
};
const DateiFall kDateiFaelle[] = {
    {"DemoQmr0", Family::Qmr, 0, true, ""},
    {"DemoQmr1", Family::Qmr, 1, true, ""},
    {"DemoVl6_0", Family::Vl6, 0, true, ""},
    {"DemoVl6_1", Family::Vl6, 1, true, ""},
    {"DemoVl6_2", Family::Vl6, 2, true, ""},
    {"CardQmr0", Family::Qmr, 0, false, ""},
    {"CardQmr1", Family::Qmr, 1, false, ""},
    {"CardVl6_0", Family::Vl6, 0, false, ""},
    {"CardVl6_1", Family::Vl6, 1, false, ""},
    {"CardVl6_2", Family::Vl6, 2, false, ""},
    {"CardQmr1OlderFirmware", Family::Qmr, 1, false, "1.2.2.4"},
    {"CardVl6_2OlderFirmware", Family::Vl6, 2, false, "1.1.1.0"},
};
void PrintTo(const DateiFall& f, std::ostream* os) {
    *os << f.name;
}
class EigeneDatei : public NoshowTest, public ::testing::WithParamInterface<DateiFall> {};

TEST_P(EigeneDatei, OwnFileLoadsBackAsItWas) {
    const DateiFall& f = GetParam();
    const bool vl6 = f.familie == Family::Vl6;
    const std::string erste = dir_.File("first.par"), zweite = dir_.File("second.par");
    std::filesystem::remove(erste);
    std::filesystem::remove(zweite);
    Zuruecksetzen();
    if (f.demo) {
        sim.reset();
        OhneKarte();
        Konfig(devsim::DefaultIdent(f.familie, f.kartentyp), vl6);
        ASSERT_EQ(Lauf({"noshow", "demo", "save", erste}), 0);
    } else {
        devsim::ServeOptions o;
        o.card.firmware = f.firmware;
        Karte(f.familie, f.kartentyp, {}, o);
        ASSERT_EQ(Lauf({"noshow", "save", erste}), 0);
    }

    Zuruecksetzen();
    boxen->Leeren();
    ::testing::internal::CaptureStderr();
    const int code = Lauf({"noshow", "load", erste});
    const std::string fehler = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fehler.find("Damaged parameter file"), std::string::npos) << fehler;
    EXPECT_EQ(iGrenzwertPruefung("p", 0), 0);
    for (const auto& z : GrenzwertListe)
        ADD_FAILURE() << "corrected " << z.iParamNummer << "[" << z.iElement << "] " << z.sAktWert << " -> "
                      << z.sDefaultWert;
    if (*f.firmware) return;  // the load takes the newest firmware's parameters with their defaults
    std::vector<char> name(zweite.begin(), zweite.end());
    name.push_back('\0');
    ASSERT_EQ(iParameterSpeichern(2, name.data(), 25, GET_PROGRAMMTITEL(), SOFTWARE_VERSION), 1);
    EXPECT_EQ(ParWerte(zweite), ParWerte(erste));
}
INSTANTIATE_TEST_SUITE_P(NoshowTest, EigeneDatei, ::testing::ValuesIn(kDateiFaelle),
                         [](const ::testing::TestParamInfo<DateiFall>& i) {
                             return std::string(i.param.name);
                         });

// The scaling of a VL6 data set that the start makes without a card, in demo or when no card answers,
// is that of the card its configuration names: the device factors, the factors and decimals shown for
// the command value (522) and the solenoid currents (521), and the level factor are those that the
// card gives and that its saved file has again once a new run has loaded it. One ctest entry a card
// type.
class NoshowKartentyp : public NoshowTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoshowKartentyp, DefaultDataSetScalesAsItsLoadedFile) {
    struct Skalierung {
        std::vector<double> werte;
        std::vector<int> stellen;
    };
    const auto Lesen = [] {
        Skalierung s;
        // 526 and 528 are left out: the load computes them again from the signal scaling.
        for (int nr : {520, 521, 522, 523, 524, 525, 527, 529, 530, 531, 532, 533, 534, 535, 536}) {
            double wert = 0.0;
            int ganz = 0;
            char text[PARAM_TEXT_MAX_BYTES];
            iGetParamWert(nr, 0, text, &ganz, &wert);
            s.werte.push_back(wert);
        }
        for (int nr : {1, 2, 11, 12, 13, 14}) {
            double faktor = 0.0;
            int stellen = 0;
            iGetParamAnzeigeFaktor(&faktor, nr);
            iGetParamNachkomma(&stellen, nr);
            s.werte.push_back(faktor);
            s.stellen.push_back(stellen);
        }
        s.werte.push_back(dFaktorPegel);
        return s;
    };
    const auto Zeigen = [](const Skalierung& s) {
        std::ostringstream o;
        for (double w : s.werte) o << w << " ";
        o << "decimals";
        for (int n : s.stellen) o << " " << n;
        return o.str();
    };
    enum Start { kDemo, kOhneKarte, kKarte };
    const int kartentyp = GetParam();
    for (Start start : {kDemo, kOhneKarte, kKarte}) {
        SCOPED_TRACE("VL6 card type " + std::to_string(kartentyp) +
                     (start == kDemo        ? ", demo"
                      : start == kOhneKarte ? ", no card"
                                            : ", card"));
        const std::string datei = dir_.File("set.par");
        std::filesystem::remove(datei);
        Zuruecksetzen();
        if (start == kKarte) {
            Karte(Family::Vl6, kartentyp);
            ASSERT_EQ(Lauf({"noshow"}), 0);
        } else {
            sim.reset();
            OhneKarte();
            Konfig(devsim::DefaultIdent(Family::Vl6, kartentyp), true);
            if (start == kOhneKarte) {
                // The search finds no card: its boxes, and the hint at the device type.
                VerbindungsfehlerErlaubt();
                boxen->Erlaubt("Possibly the selected device type");
            }
            ASSERT_EQ(Lauf(start == kDemo ? std::vector<std::string>{"noshow", "demo"}
                                          : std::vector<std::string>{"noshow"}),
                      start == kDemo ? 0 : 2);
        }
        const Skalierung gemacht = Lesen();
        std::vector<char> name(datei.begin(), datei.end());
        name.push_back('\0');
        ASSERT_EQ(iParameterSpeichern(2, name.data(), 25, GET_PROGRAMMTITEL(), SOFTWARE_VERSION), 1);

        Zuruecksetzen();
        sim.reset();
        OhneKarte();
        Konfig(devsim::DefaultIdent(Family::Vl6, kartentyp), true);
        ASSERT_EQ(Lauf({"noshow", "load", datei}), 0);
        EXPECT_EQ(Zeigen(gemacht), Zeigen(Lesen()));
    }
}

INSTANTIATE_TEST_SUITE_P(NoshowTest, NoshowKartentyp, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "Vl6CardType" + std::to_string(i.param);
                         });

// A noshow run sends no damaged file: a file of any version cut in the middle of a line, or holding
// a line that cannot be read, is not loaded (code 4, its list on standard error, the card
// untouched). A file of an older version that lacks what later versions added is sent as it is, and
// so is a whole file (code 0, the changed value on the card).
// Each case is made from the file that a noshow save wrote of the card, with one value changed in
// it, and runs on its own, so that each stays short on a busy machine.
enum class Schaden { Gekuerzt, Muell, AelterMuell, AelterGekuerzt, AelterOhneAusruf, Aelter, Ganz };
struct SchadenFall {
    const char* name;
    Schaden schaden;
    int code;
};
const SchadenFall kSchadenFaelle[] = {
    {"CutShort", Schaden::Gekuerzt, 4},
    {"ALineThatCannotBeRead", Schaden::Muell, 4},
    {"AnOlderVersionWithALineThatCannotBeRead", Schaden::AelterMuell, 4},
    {"AnOlderVersionCutInTheMiddleOfALine", Schaden::AelterGekuerzt, 4},
    {"AnOlderVersionCutBeforeTheClosingMarkOfItsLastLine", Schaden::AelterOhneAusruf, 4},
    {"AnOlderVersionLackingWhatLaterVersionsAdded", Schaden::Aelter, 0},
    {"Whole", Schaden::Ganz, 0},
};

void PrintTo(const SchadenFall& f, std::ostream* os) {
    *os << f.name;
}

class NoshowSchaden : public NoshowTest, public ::testing::WithParamInterface<SchadenFall> {};

TEST_P(NoshowSchaden, DamagedFileIsNotSent) {
    const SchadenFall& f = GetParam();
    const std::string datei = dir_.File("card.par");
    Karte(Family::Qmr, 0);
    ASSERT_EQ(Lauf({"noshow", "save", datei}), 0);
    const Aenderbar a = AenderbarSuchen();
    ASSERT_NE(a.nr, 0);
    ASSERT_TRUE(WertInDatei(datei, a.nr, a.neu)) << a.nr;
    std::string ganz;
    {
        std::ifstream in(datei, std::ios::binary);
        ganz.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> zeilen;
    {
        std::istringstream in(ganz);
        for (std::string z; std::getline(in, z);) zeilen.push_back(z + "\n");
    }
    ASSERT_GT(zeilen.size(), 40u);
    const std::size_t haelfte = zeilen.size() / 2;
    ASSERT_EQ(zeilen[1], "1.5.1.6\r\n");
    const std::string kAelter = "1.5.1.5\r\n";
    std::string gekuerzt, muell, aelter, aelterMuell;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        if (i < haelfte) gekuerzt += zeilen[i];
        muell += zeilen[i];
        if (i == 6) muell += "garbage\r\n";
        if (i < haelfte) aelter += i == 1 ? kAelter : zeilen[i];
        aelterMuell += i == 1 ? kAelter : zeilen[i];
        if (i == 6) aelterMuell += "garbage\r\n";
    }
    // Cut in the middle of a line; in an older file also just before the closing "!" of a value
    // line, whose fields then still read.
    gekuerzt += zeilen[haelfte].substr(0, zeilen[haelfte].size() / 2);
    const std::string aelterGekuerzt = aelter + zeilen[haelfte].substr(0, zeilen[haelfte].size() / 2);
    ASSERT_EQ(zeilen[haelfte].substr(zeilen[haelfte].size() - 3), "!\r\n");
    const std::string aelterOhneAusruf = aelter + zeilen[haelfte].substr(0, zeilen[haelfte].size() - 3);
    ASSERT_NE(ganz.substr(0, gekuerzt.size()).find(" " + std::to_string(a.nr) + " 0!"), std::string::npos)
        << "the changed value stands before the cut";

    const std::string inhalt[] = {gekuerzt,         muell,  aelterMuell, aelterGekuerzt,
                                  aelterOhneAusruf, aelter, ganz};
    const std::string pfad = dir_.File("send.par");
    std::ofstream(pfad, std::ios::binary) << inhalt[static_cast<int>(f.schaden)];
    Zuruecksetzen();
    Karte(Family::Qmr, 0);
    sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    const std::string speicher = sim->WithCard([](devsim::Card& c) { return c.DumpMemory(); });
    boxen->Leeren();
    ListeSchliessen();
    ::testing::internal::CaptureStderr();
    const int code = Lauf({"noshow", "load", pfad, "send"});
    const std::string fehler = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, f.code);
    const auto s = Schritte();
    if (f.code == 4) {
        EXPECT_NE(fehler.find(" Damaged parameter file\n"), std::string::npos) << fehler;
        EXPECT_FALSE(Hat(s, "write")) << Liste(s);
        EXPECT_EQ(sim->WithCard([](devsim::Card& c) { return c.DumpMemory(); }), speicher);
    } else {
        EXPECT_TRUE(Hat(s, "cmd A4")) << Liste(s);
        EXPECT_EQ(sim->WithCard([&](devsim::Card& c) { return c.Value(a.lesegruppe, a.position); }),
                  std::to_string(a.neu));
    }
}

INSTANTIATE_TEST_SUITE_P(NoshowTest, NoshowSchaden, ::testing::ValuesIn(kSchadenFaelle),
                         [](const ::testing::TestParamInfo<SchadenFall>& i) {
                             return std::string(i.param.name);
                         });

// The program itself with no display at all: messages on standard error, every question answered
// as Escape, the job ends with its exit code; an unknown word after noshow ends the run at once.
struct ProgrammFall {
    const char* name;
    std::vector<std::string> args;  // "read.par" stands for the file in the test's folder
    bool karte;
    int code;
    const char* stderrHat;
};
const ProgrammFall kProgrammFaelle[] = {
    {"NoCardSave", {"noshow", "save", "out.par"}, false, 2, "The communication to the connected"},
    {"UnknownWordAfterNoshow", {"noshow", "sav", "out.par"}, false, 6, "unknown option \"sav\""},
    {"NoDisplayWithoutNoshow", {"demo"}, false, 255, "no display"},
    {"ReadAndSave", {"noshow", "save", "read.par"}, true, 0, ""},
    {"SaveWithoutAFileTheSelectionCannotBeShown", {"noshow", "save"}, true, 5, ""},
};

void PrintTo(const ProgrammFall& f, std::ostream* os) {
    *os << f.name;
}

class OhneAnzeige : public NoshowTest, public ::testing::WithParamInterface<ProgrammFall> {};

TEST_P(OhneAnzeige, ProgramWithoutDisplay) {
    const ProgrammFall& f = GetParam();
    // A copy of the program in the test's folder keeps its settings there.
    const std::string programm = dir_.File("terv");
    const std::string original =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string() + "/terv";
    ASSERT_TRUE(std::filesystem::exists(original)) << original;
    if (::link(original.c_str(), programm.c_str()) != 0) std::filesystem::copy_file(original, programm);

    const std::string gelesen = dir_.File("read.par");
    if (f.karte) {
        Karte(Family::Qmr, 0);
    } else {
        sim.reset();
        OhneKarte();
    }
    // The program's clock runs as fast as the simulated card's.
    std::vector<std::string> env = {"TERV_CLOCK_SPEED=" + std::to_string(ClockSpeed())};
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("TERV_CLOCK_SPEED=", 0) == 0)
            continue;
        env.push_back(v);
    }
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = f.args;
    for (auto& a : args)
        if (a == "read.par") a = gelesen;
    args.insert(args.begin(), programm);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string fehlerDatei = dir_.File("stderr.txt");
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 2, fehlerDatei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&aktionen, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&aktionen);
    int status = 0;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > ende) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the program hangs";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), f.code);
    std::ifstream in(fehlerDatei);
    const std::string fehler((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(fehler.find(f.stderrHat), std::string::npos) << fehler;
    // The faster clock of the tests is told at the start.
    if (ClockSpeed() != 1.0) {
        EXPECT_NE(fehler.find("TERV_CLOCK_SPEED="), std::string::npos) << fehler;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.File("out.par")));
    if (f.code == 0) {
        EXPECT_TRUE(std::filesystem::exists(gelesen));
    }
}

INSTANTIATE_TEST_SUITE_P(NoshowTest, OhneAnzeige, ::testing::ValuesIn(kProgrammFaelle),
                         [](const ::testing::TestParamInfo<ProgrammFall>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
