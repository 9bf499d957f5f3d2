// Device commands, status and control bytes, the status-code list, the cyclic reads and the
// fieldbus exchanges against the simulated card.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>
#include <tuple>
#include <vector>

#include "link/card_left_on.h"
#include "link/commands.h"
#include "link/fieldbus_lists.h"
#include "link/search.h"
#include "link2_fixture.h"
#include "state/factors.h"

using devsim::Family;

namespace {

// Up to `n` process values of group E0h that exist on the connected card type.
std::vector<int> Prozesswerte(int n) {
    std::vector<int> out;
    for (int nr = 1; nr < 20000 && static_cast<int>(out.size()) < n; ++nr) {
        int g = 0, type = -1;
        const int p = iGetParamLeseBefehl(&g, nr, 0);
        if (g != 0xE0 || p < 0x20 || !KlasseHat(nr) || !piGetParamAdresse(&type, nr, 0)) continue;
        if (type == 1 || type == 2) out.push_back(nr);
    }
    return out;
}

}  // namespace

using Commands = Link2Test;
INSTANTIATE_TEST_SUITE_P(Both, Commands, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);

TEST_P(Commands, EachDeviceCommandIsSentInsideItsBracket) {
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    for (int befehl : {BEF_UEBERNEHMEN, BEF_VERWERFEN, BEF_WERKSEINST_LADEN, BEF_WERKSEINST_SPEICHERN,
                       BEF_BUS_WERKSEINST_SPEICHERN}) {
        EXPECT_EQ(KARTE_BEFEHL(befehl), 0) << std::hex << befehl;
        EXPECT_EQ(sim->WithCard([befehl](devsim::Card& c) {
            return c.CommandCount(static_cast<std::uint8_t>(befehl));
        }),
                  1)
            << std::hex << befehl;
    }
    // A4h wrote the data-set stamp first: the card holds the time of parameter 563.
    char zeit[PARAM_TEXT_MAX_BYTES];
    iGetParamText(563, 0, zeit, sizeof zeit);
    EXPECT_EQ(std::strlen(zeit), 6u);
    EXPECT_EQ(sim->Value(0xB5, 0x22), zeit);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
}

TEST_P(Commands, AFailingCommandTriesTwiceAndEmptiesTheStampTexts) {
    SetClockSpeed(20);
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    for (int nr : {541, 561, 562, 563}) iSetParamWert(nr, 0, "x", 0, 0.0);
    sim->SetFaults({Fehler("no-echo")});
    EXPECT_NE(KARTE_BEFEHL(BEF_VERWERFEN), 0);
    for (int nr : {541, 561, 562, 563}) {
        char t[PARAM_TEXT_MAX_BYTES] = "?";
        iGetParamText(nr, 0, t, sizeof t);
        EXPECT_STREQ(t, "") << nr;
    }
    EXPECT_EQ(Empfangen(BEF_RESET, 1), 1) << "the reset fails too, which ends the command";
    EXPECT_EQ(GET_ONLINE(), 1) << "going OFF-Line is the caller's decision";
}

// A card that refuses only the command: both attempts run, each after a reset that succeeds,
// with one stamp write per attempt.
TEST_P(Commands, ACommandRefusedTwiceWhileTheResetsSucceed) {
    SetClockSpeed(4);  // every echo is waited for up to its exchange's time-out (at least 0.25 s)
    devsim::ServeOptions o;
    o.faults = {Fehler("no-echo:code=A4")};
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0, o);
    EXPECT_NE(KARTE_BEFEHL(BEF_UEBERNEHMEN), 0);
    EXPECT_EQ(Empfangen(BEF_UEBERNEHMEN, 6), 6) << "two attempts of three tries";
    EXPECT_EQ(Empfangen(BEF_RESET, 2), 2) << "a reset after each failed attempt";
    EXPECT_EQ(sim->WithCard([](devsim::Card& c) { return c.CommandCount(0xB6); }), 2) << "one stamp each";
    // The second failure's message; a bridge's own status codes have none.
    EXPECT_EQ(boxen->MitKnoepfen(), Usb() ? 0 : 1);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
}

TEST_P(Commands, StatusBytesKeepBitSevenOnlyWithTheirFeatures) {
    struct Case {
        Family family;
        bool busTyp;
        unsigned char erwartet[2];
    } cases[] = {
        {Family::Qmr, false, {0x05, 0x01}},
        {Family::Vl6, false, {0x85, 0x01}},
        {Family::Vl6, true, {0x85, 0x81}},
    };
    for (const auto& c : cases) {
        devsim::ServeOptions o;
        o.card.status = {0x85, 0x81};
        Geraet(c.family, 0, o);
        SET_FEATURE_BUSTYP(c.busTyp ? 1 : 0);
        unsigned char b[2] = {0, 0};
        EXPECT_EQ(STATUSBYTES_TRANSFER(1, BEF_STATUS, 2, b), 0);
        EXPECT_EQ(b[0], c.erwartet[0]);
        EXPECT_EQ(b[1], c.erwartet[1]);
        sim.reset();
    }
}

TEST_P(Commands, ControlBytesReachTheCard) {
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    unsigned char b[2] = {0x03, 0x00};
    EXPECT_EQ(STATUSBYTES_TRANSFER(0, BEF_STEUERBYTES, 2, b), 0);
    EXPECT_EQ(sim->WithCard([](devsim::Card& c) { return c.Control(0); }), 0x03);
    SET_ONLINE(0);
    EXPECT_EQ(STATUSBYTES_TRANSFER(1, BEF_STATUS, 2, b), -1);
}

// The COM port's or the pseudo bridge's path now leads to another card: the pseudo-terminal of the
// line gone and its path taken by a new one (as an unplugged adapter's name by the next one plugged
// in), free or held by another program. That is the line gone, not the card, and not a port in
// use: the release reaches no other card, no box comes, and the enable and Local Control that the
// card the program held may still have stay listed for the end.
TEST_P(Commands, APortWhosePathLeadsToAnotherCardIsALineGone) {
    for (const bool gehalten : {false, true}) {
        SCOPED_TRACE(gehalten ? "the other card's line held by another program"
                              : "the other card's line free");
        NochAktiv().Vergessen();
        const Family familie = Usb() ? Family::Vl6 : Family::Qmr;
        devsim::ServeOptions o;
        o.card.family = familie;
        Geraet(familie, 0, o);
        ASSERT_EQ(STEUERBYTES_SENDEN(0x03, 0), 0);
        ASSERT_EQ(GET_STEUERBYTE(1), 0x03);
        // The first card's line goes; a second card answers at its path. A device node carries the
        // time of the system's coarse clock it was made at: the second card's comes a tick later, as
        // any device that takes the place of another does (an adapter takes far longer to plug in).
        struct stat erste {};
        ASSERT_EQ(stat(sim->Path().c_str(), &erste), 0);
        sim.reset();
        const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (timespec jetzt{}; clock_gettime(CLOCK_REALTIME_COARSE, &jetzt) == 0 &&
                               std::tie(jetzt.tv_sec, jetzt.tv_nsec) <=
                                   std::tie(erste.st_ctim.tv_sec, erste.st_ctim.tv_nsec);) {
            ASSERT_LT(std::chrono::steady_clock::now(), bis) << "the coarse clock did not move on";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::string error;
        o.linkPath = dir_.File("card");
        sim = devsim::DevSim::Start(o, error);
        ASSERT_TRUE(sim) << error;
        const int halter = gehalten ? ::open(sim->Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
        if (gehalten) {
            ASSERT_GE(halter, 0);
            ASSERT_EQ(flock(halter, LOCK_EX | LOCK_NB), 0);
        }
        vKarteZurueckgeben();
        if (halter >= 0) ::close(halter);
        EXPECT_TRUE(bLeitungWeg());
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_TRUE(sim->Trace().empty()) << "the release reached the other card: " << sim->Trace().front();
        EXPECT_EQ(NochAktiv().Liste(), (std::vector<std::string>{"the enable", "Local Control"}));
        EXPECT_EQ(boxen->Meldungen().size(), 0u) << boxen->Bericht();
    }
}

TEST_P(Commands, StatusCodeListEndsWithItsEndCode) {
    struct Case {
        std::vector<int> codes;
        std::vector<int> erwartet;  // codes[1] on
    } cases[] = {
        {{}, {CODELISTE_ENDE}},
        {{5, 7}, {5, 7, CODELISTE_ENDE}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        devsim::ServeOptions o;
        o.card.codes = c.codes;
        Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0, o);
        int codes[10] = {};
        EXPECT_EQ(STATUS_LESEN_E1(codes), 0);
        for (std::size_t i = 0; i < c.erwartet.size(); ++i) EXPECT_EQ(codes[i + 1], c.erwartet[i]) << i + 1;
        sim.reset();
    }
}

TEST_P(Commands, CyclicReadStoresScaledLiveValues) {
    SetClockSpeed(2);
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 2);
    std::vector<int> nummern = Prozesswerte(4);
    ASSERT_GE(nummern.size(), 2u);
    std::vector<int> typen;
    for (std::size_t k = 0; k < nummern.size(); ++k) {
        int g = 0, type = -1;
        piGetParamAdresse(&type, nummern[k], 0);
        typen.push_back(type);
        sim->SetValue(0xE0, iGetParamLeseBefehl(&g, nummern[k], 0), std::to_string(10 + k));
    }
    char key[4];
    KARTENTYP_TEXT(key);
    ASSERT_EQ(WERTE_LESEN(ZYKLUS_START_LESEN, 0x20, static_cast<int>(nummern.size()), 0xE0, nummern.data(),
                          typen.data(), key),
              0);
    EXPECT_TRUE(sim->WithCard([](devsim::Card& c) { return c.InCyclic(); }));
    for (std::size_t k = 0; k < nummern.size(); ++k) {
        int i = 0;
        double r = 0;
        iGetParamWert(nummern[k], 0, nullptr, &i, &r);
        double f = 1.0;
        iGetParamFaktor(&f, nummern[k]);
        if (typen[k] == 1)
            EXPECT_EQ(i, static_cast<int>(10 + k)) << nummern[k];
        else
            EXPECT_NEAR(r, (10.0 + k) * f, 1e-9) << nummern[k];
    }
    // A real answer that does not scan leaves the stored value; polling keeps the mode.
    int g = 0;
    for (std::size_t k = 0; k < nummern.size(); ++k)
        sim->SetValue(0xE0, iGetParamLeseBefehl(&g, nummern[k], 0), "x");
    std::vector<double> vorher;
    for (int nr : nummern) {
        double r = 0;
        iGetParamWert(nr, 0, nullptr, nullptr, &r);
        vorher.push_back(r);
    }
    ASSERT_EQ(WERTE_LESEN(ZYKLUS_LESEN, 0x20, static_cast<int>(nummern.size()), 0xE0, nummern.data(),
                          typen.data(), key),
              0);
    for (std::size_t k = 0; k < nummern.size(); ++k) {
        if (typen[k] != 2) continue;
        double r = 0;
        iGetParamWert(nummern[k], 0, nullptr, nullptr, &r);
        EXPECT_EQ(r, vorher[k]) << nummern[k];
    }
    EXPECT_EQ(WERTE_LESEN(ZYKLUS_STOP, 0x20, 0, 0, nullptr, nullptr, key), 0);
    EXPECT_FALSE(sim->WithCard([](devsim::Card& c) { return c.InCyclic() || c.InBracket(); }));
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

TEST_P(Commands, CyclicReadGivesATextItsOwnAnswer) {
    Geraet(Family::Vl6, 2);
    int nummern[2] = {1018, 1021};
    int typen[2] = {0, 2};
    int g = 0;
    sim->SetValue(0xE0, iGetParamLeseBefehl(&g, 1018, 0), "1");
    sim->SetValue(0xE0, iGetParamLeseBefehl(&g, 1021, 0), "7.5");
    char key[4];
    KARTENTYP_TEXT(key);
    ASSERT_EQ(WERTE_LESEN(ZYKLUS_EINMAL, 0x20, 2, 0xE0, nummern, typen, key), 0);
    char text[PARAM_TEXT_MAX_BYTES] = "";
    double r = 0;
    iGetParamWert(1018, 0, text, nullptr, nullptr);
    iGetParamWert(1021, 0, nullptr, nullptr, &r);
    double f = 1.0;
    iGetParamFaktor(&f, 1021);
    EXPECT_STREQ(text, "1");
    EXPECT_NEAR(r, 7.5 * f, 1e-9);  // the real after the text takes the real's answer
}

TEST_P(Commands, CyclicReadAnsweredNoGoesOffLine) {
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 2);
    std::vector<int> nummern = Prozesswerte(2);
    std::vector<int> typen(nummern.size(), 2);
    char key[4];
    KARTENTYP_TEXT(key);
    ASSERT_EQ(WERTE_LESEN(ZYKLUS_START, 0x20, static_cast<int>(nummern.size()), 0xE0, nummern.data(),
                          typen.data(), key),
              0);
    // From here on the card answers nothing: its time-outs may pass quickly.
    SetClockSpeed(20);
    sim->SetFaults({Fehler("no-echo")});
    sim->WithCard([](devsim::Card& c) {
        c.RegisterCyclicRequest(devsim::code::kCycleEnd,
                                [](devsim::Card&, std::uint8_t, std::vector<devsim::Answer>&) {});
        return 0;
    });
    EXPECT_EQ(WERTE_LESEN(ZYKLUS_LESEN, 0x20, static_cast<int>(nummern.size()), 0xE0, nummern.data(),
                          typen.data(), key),
              1);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_GE(boxen->Anzahl("repeat"), 1);
}

// A card that echoes E0h later than the exchange's time-out once (as a busy machine serves the
// simulated card, or a card busy with itself): the start of the cyclic read resets the card and
// opens its transfer bracket again before E0h, the reset having closed it, and reads; the program
// stays ON-Line with no box with buttons. (E0h alone after the reset was refused by the card outside
// the bracket, and that second failure switched OFF-Line.) Over RS-232, where the copies of E0h wait
// a byte's time only, the echo misses its time-out.
TEST_P(Commands, ALateEchoOfTheCyclicStartIsOvercomeByTheReset) {
    Geraet(Family::Vl6, 2);
    std::vector<int> nummern = Prozesswerte(2);
    std::vector<int> typen(nummern.size(), 2);
    char key[4];
    KARTENTYP_TEXT(key);
    SetClockSpeed(4);  // the reset's pauses; the late echo and the time-out it misses scale alike
    const long neustarts = lKartenNeustarts();
    // The echo comes after the step's tries have waited for it: over RS-232 the time-out and two
    // short waits (1.3 s), over the bridge the time-out and two reads of its own half second (2 s).
    sim->SetFaults({Fehler(Usb() ? "late=3000:code=E0,part=echo,once" : "late=1500:code=E0,part=echo,once")});
    EXPECT_EQ(WERTE_LESEN(ZYKLUS_EINMAL, 0x20, static_cast<int>(nummern.size()), 0xE0, nummern.data(),
                          typen.data(), key),
              0);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
    EXPECT_FALSE(sim->TraceHas("refused E0"));
    EXPECT_EQ(lKartenNeustarts() - neustarts, 1);
    int zyklen = 0;
    for (const auto& s : sim->Steps()) zyklen += s.rfind("cmd E0", 0) == 0 ? 1 : 0;
    EXPECT_GE(zyklen, 2) << "E0h again after the reset";
}

TEST_P(Commands, FieldbusProcessDataAndStateInsideTheCyclicMode) {
    SetClockSpeed(2);
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 2);
    sim->WithCard([](devsim::Card& c) {
        auto einmal = [](std::string antwort) {
            return
                [antwort, n = 0](devsim::Card& card, std::uint8_t, std::vector<devsim::Answer>& out) mutable {
                    if (n++ == 0) card.Send(antwort, out);  // the follow-up request stays unanswered
                };
        };
        c.RegisterCyclicRequest(0x36, einmal(std::string("+12\0-5\0", 7)));
        c.RegisterCyclicRequest(0x37, einmal(std::string("Bereit\0Fehler \x84\0", 16)));
        return 0;
    });
    std::vector<int> nummern = Prozesswerte(1);
    std::vector<int> typen(nummern.size(), 2);
    char key[4];
    KARTENTYP_TEXT(key);
    ASSERT_EQ(WERTE_LESEN(ZYKLUS_START, 0x20, 1, 0xE0, nummern.data(), typen.data(), key), 0);
    double werte[2] = {0, 0};
    const double faktoren[2] = {1.0, 0.5};
    EXPECT_EQ(FELDBUS_DIAGNOSE_LESEN(werte, 1, 2, faktoren), 4);
    EXPECT_EQ(werte[0], 257.0) << "\"+\" then digits 1 and 2 (least significant first)";
    EXPECT_EQ(werte[1], -2.5);
    char a[64], b[64];
    char* texte[2] = {a, b};
    EXPECT_EQ(FELDBUS_DIAGNOSE_SENDEN(texte, 1, 2), 4);
    EXPECT_STREQ(a, "Bereit");
    EXPECT_STREQ(b, "Fehler „");
    SER_SCHNITTSTELLE(3);
    EXPECT_EQ(WERTE_LESEN(ZYKLUS_STOP, 0x20, 0, 0, nullptr, nullptr, key), 0);
}
