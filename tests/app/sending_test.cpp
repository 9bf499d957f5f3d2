// Sending the data set to the simulated card: the steps in their order with either send option, the
// mismatch, and failures that stop the sending with nothing written after them.
#include "app/online.h"

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/initialisation.h"
#include "app/main_window.h"
#include "app/param_files.h"
#include "link/search.h"
#include "spine_fixture.h"
#include "state/device_ident.h"
#include "ui_link/choice_dialogs.h"

namespace {

using devsim::Family;

class SendingTest : public SpineTest {
  protected:
    // A family-two enhanced controller with CANopen, read, then OFF-Line as after a file load.
    void Gelesen2() {
        Vl6Typ2();
        Gelesen();
        OFFLINE_SCHALTEN();
        OfflineErlaubt();
        SET_PROGRAMMSTATUS(0);
    }
    void Option(const char* label) {
        Im("Parameter selection", [label](int panel) {
            ScriptSetValue(panel, NachLabel(label), 1);
            ScriptCommit(panel, NachLabel("OK"));
        });
    }
};

// All parameters (after a command-line load): every step in the table's order.
TEST_F(SendingTest, AllParametersInOrder) {
    Gelesen2();
    SET_STEUERBYTE(1, 1);
    DATENSATZ_SENDEN(2);
    const auto s = Schritte();
    EXPECT_EQ(
        InFolge(s, {"read B2 20-21", "read B2 23-23",  "cmd AA 00 40",   "read B1 21-22",  "write C5",
                    "write C8",      "write CB",       "read B1 20-",    "read B3",        "write 83 20-20",
                    "write C0",      "write CC",       "write 83 20-20", "write C1",       "write C3",
                    "write CA",      "write 83 20-20", "write C9 20-20", "write C9",       "write 80",
                    "write CF",      "write 84",       "write BA",       "write 8A 20-20", "write 8A 21-21",
                    "write B6",      "cmd A4",         "read B2 24-24",  "cmd AA 00 C0",   "cmd AA 00 00"}),
        "")
        << Liste(s);
    EXPECT_EQ(s.back(), "cmd AA 00 00");
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(GET_PROGRAMMSTATUS(), 0);
    EXPECT_EQ(iSendeErgebnis(), 0);
    // Control byte 1 went as 0 and is stored so: Local Control is no longer shown.
    EXPECT_EQ(sim->WithCard([](devsim::Card& c) { return c.Control(0); }), 0);
    EXPECT_EQ(GET_STEUERBYTE(1), 0);
}

// Only the characteristic optimisation: the R steps alone, the program OFF-Line afterwards, the
// fieldbus address and baud rate in memory -1.
TEST_F(SendingTest, CharacteristicOptionOnly) {
    Gelesen2();
    Option("only characteristic optimisation parameters");
    DATENSATZ_SENDEN(1);
    const auto s = Schritte();
    EXPECT_EQ(InFolge(s, {"read B2 20-21", "write 83 20-20", "write C1", "write C3", "write CA",
                          "write 83 20-20", "read B1", "read B1", "write C2", "write C9", "write CF",
                          "write 84", "write 8A", "write B6", "cmd A4", "read B2 24-24"}),
              "")
        << Liste(s);
    for (const char* nie : {"cmd AA", "write C5", "write C0 ", "write 80", "write BA", "read DD"})
        EXPECT_FALSE(Hat(s, nie)) << nie << "\n" << Liste(s);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(GET_BUSADRESSE(0), -1);
    EXPECT_EQ(iSendeErgebnis(), 0);
}

// A card of another card type than the data set: the mismatch message, only the reads, the data set
// keeps its card type.
TEST_F(SendingTest, MismatchSendsNothing) {
    Gelesen2();
    std::string ident = devsim::DefaultIdent(Family::Vl6, 1);
    sim.reset();
    devsim::ServeOptions o;
    o.card.family = Family::Vl6;
    o.card.cardType = 1;
    o.linkPath = dir_.File("card");
    std::string error;
    sim = devsim::DevSim::Start(o, error);
    ASSERT_TRUE(sim) << error;
    env_.clear();
    env_.push_back(std::make_unique<devsim::ScopedEnv>("TERV_COM7", sim->Path()));
    env_.push_back(std::make_unique<devsim::ScopedEnv>("TERV_USB_BRIDGES",
                                                       sim->BridgeEntry("SIM0001", "VL6 simulated")));
    DATENSATZ_SENDEN(2);
    const auto s = Schritte();
    for (const auto& x : s) EXPECT_EQ(x.rfind("read", 0), 0u) << Liste(s);
    EXPECT_EQ(boxen->Anzahl("does\nnot correspond"), 1);
    EXPECT_EQ(GET_KARTENTYP(), 2);
    EXPECT_EQ(GET_PROGRAMMSTATUS(), 3);
}

// A data set loaded from the file of another family or card type than the card's: the send is
// refused with nothing written, and the data set keeps its family, card type, ident and title; saved
// again it is the file it was loaded from (but for date, time and name). One test per case: each
// reads two cards, on the real clock.
struct FremdeDatei {
    const char* name;
    Family dateiFamilie;
    int dateiTyp;
    Family kartenFamilie;
    int kartenTyp;
};
const FremdeDatei kFremdeDateien[] = {
    {"Vl6Type0FileToAQmrType0Card", Family::Vl6, 0, Family::Qmr, 0},
    {"QmrType1FileToAVl6Type1Card", Family::Qmr, 1, Family::Vl6, 1},
    {"Vl6Type2FileToAVl6Type1Card", Family::Vl6, 2, Family::Vl6, 1},
};

void PrintTo(const FremdeDatei& f, std::ostream* os) {
    *os << f.name;
}

class Verweigert : public SendingTest, public ::testing::WithParamInterface<FremdeDatei> {};

TEST_P(Verweigert, RefusedSendKeepsTheLoadedDataSet) {
    const FremdeDatei& f = GetParam();
    const auto speichern = [](const std::string& pfad) {
        std::vector<char> name(pfad.begin(), pfad.end());
        name.push_back('\0');
        return iParameterSpeichern(2, name.data(), 25, GET_PROGRAMMTITEL(), SOFTWARE_VERSION);
    };
    const std::string datei = dir_.File("loaded.par"), wieder = dir_.File("again.par");
    Karte(f.dateiFamilie, f.dateiTyp);
    Gelesen();
    ASSERT_EQ(speichern(datei), 1);

    Karte(f.kartenFamilie, f.kartenTyp);
    Gelesen();
    std::vector<char> name(datei.begin(), datei.end());
    name.resize(name.size() + 32, '\0');
    ASSERT_EQ(iParameterLaden(name.data(), 25, GET_PROGRAMMTITEL(), SOFTWARE_VERSION, 1), 1);
    const std::string kennung = GET_GERAETEKENNUNG(0);
    const int familie = GET_VL6_FAMILIE();
    const std::string titel = sFensterTitel("loaded.par");
    ASSERT_EQ(familie, f.dateiFamilie == Family::Vl6 ? 1 : 0);
    sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    boxen->Leeren();

    DATENSATZ_SENDEN(1);
    EXPECT_EQ(boxen->Anzahl("does\nnot correspond"), 1);
    const auto s = Schritte();
    EXPECT_FALSE(Hat(s, "write")) << Liste(s);
    EXPECT_EQ(GET_VL6_FAMILIE(), familie);
    EXPECT_EQ(GET_KARTENTYP(), f.dateiTyp);
    EXPECT_EQ(GET_GERAETEKENNUNG(0), kennung);
    EXPECT_EQ(sFensterTitel("loaded.par"), titel);
    ASSERT_EQ(speichern(wieder), 1);
    EXPECT_EQ(ParWerte(wieder), ParWerte(datei));
}

INSTANTIATE_TEST_SUITE_P(SendingTest, Verweigert, ::testing::ValuesIn(kFremdeDateien),
                         [](const ::testing::TestParamInfo<FremdeDatei>& i) {
                             return std::string(i.param.name);
                         });

// Failures: the card stops answering inside the parameter groups, or the C2h write fails; nothing
// is written after the failure (no keep command), OFF-Line, program status 3, the repeat question
// once (answered No), the notice of a card that does not answer, and after a load the sending's
// message.
struct AbbruchFall {
    const char* name;
    const char* fehler;
    const char* option;  // nullptr: all parameters after a load
};
const AbbruchFall kAbbruchFaelle[] = {
    {"WithinTheParameterGroups", "silent:code=C4,onward", nullptr},
    {"TheC2Write", "silent:code=C2,onward", "only characteristic optimisation parameters"},
};

void PrintTo(const AbbruchFall& f, std::ostream* os) {
    *os << f.name;
}

class Abbruch : public SendingTest, public ::testing::WithParamInterface<AbbruchFall> {};

TEST_P(Abbruch, FailuresStopTheSending) {
    const AbbruchFall& f = GetParam();
    Gelesen2();
    Fehler(f.fehler);
    if (f.option) Option(f.option);
    boxen->Erlaubt("is not possible");
    DATENSATZ_SENDEN(f.option ? 1 : 2);
    const auto s = Schritte();
    EXPECT_FALSE(Hat(s, "cmd A4")) << Liste(s);
    EXPECT_FALSE(Hat(s, "write C9")) << Liste(s);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(GET_PROGRAMMSTATUS(), 3);
    EXPECT_NE(iSendeErgebnis(), 0);
    EXPECT_EQ(boxen->Anzahl("Do you want to repeat the process"), 1);  // answered No
    // After No: OFF-Line, the one notice of a card that does not answer, and the sending's own word
    // that the card may hold a data set written in part.
    EXPECT_EQ(boxen->Anzahl("is not possible"), 1);
    if (!f.option) {
        EXPECT_EQ(boxen->Anzahl("Communication was stopped"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(SendingTest, Abbruch, ::testing::ValuesIn(kAbbruchFaelle),
                         [](const ::testing::TestParamInfo<AbbruchFall>& i) {
                             return std::string(i.param.name);
                         });

// Family one from the going-ON-Line choice, keeping the card's valve-specific settings: they are
// read before anything is written; LVDT settings and temperature statistics where the card has them.
TEST_F(SendingTest, FamilyOneKeepsTheValveSettings) {
    Karte(Family::Qmr, 1);
    Gelesen();
    OFFLINE_SCHALTEN();
    sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    Im("Activate On Line", [](int panel) { ScriptCommit(panel, TASTE_PR); });
    boxen->Antwort(TASTE_JA, "really want to reprogram");
    Im("Send parameter", [](int panel) {
        int ohne = 0;
        GetCtrlVal(panel, SEND_NOT_ALL, &ohne);
        if (!ohne) ScriptCommit(panel, SEND_NOT_ALL);
        ScriptCommit(panel, OK_TASTE);
    });
    DATENSATZ_SENDEN(0);
    const auto s = Schritte();
    EXPECT_EQ(GET_ONLINE(), 1) << Liste(s);
    EXPECT_EQ(iSendeErgebnis(), 0);
    // Single reads between the identification and the first write: the valve-specific settings.
    std::size_t erstesSchreiben = 0, einzeln = 0;
    while (erstesSchreiben < s.size() && s[erstesSchreiben].rfind("write", 0) != 0) ++erstesSchreiben;
    for (std::size_t i = 2; i < erstesSchreiben; ++i)
        if (s[i].rfind("read", 0) == 0) ++einzeln;
    EXPECT_GT(einzeln, 0u) << Liste(s);
    EXPECT_EQ(Hat(s, "read DE"), GET_LVDT() != 0) << Liste(s);
    EXPECT_EQ(Hat(s, "read DD"), GET_TEMPERATUR() != 0) << Liste(s);
    EXPECT_EQ(InFolge(s, {"write C0", "write B6", "cmd A4", "read B2 24-24"}), "") << Liste(s);
}

}  // namespace
