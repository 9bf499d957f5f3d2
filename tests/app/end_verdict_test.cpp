// The end's verdict on the card: exit code 0 once the card was given back or never held, 7 and one
// line on standard error that names what may still be active and the port or bridge, when the card
// did not answer; the end with a silent card as prompt as with one that answers.
#include <signal.h>
#include <unistd.h>

#include "app/command_line.h"
#include "app/frame_hooks.h"
#include "app/online.h"
#include "link/card_left_on.h"
#include "link/commands.h"
#include "link/search.h"
#include "link/special_transfers.h"
#include "link/transport.h"
#include "operation/command_windows.h"
#include "platform/gui/gui.h"
#include "spine_fixture.h"
#include "state/device_ident.h"

namespace {

// A read card under the program's Local Control and enable, taken with the Befehle toggles.
class EndeUrteilTest : public SpineTest {
  protected:
    void Gehalten() {
        Vl6Typ2();
        Gelesen();
        vLocalControlUmschalten();
        vFreigabeUmschalten();
        ASSERT_EQ(GET_STEUERBYTE(1) & 3, 3);
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
        boxen->Leeren();
    }
    // The verdict as the program's run returns it, and what it said on standard error.
    std::pair<int, std::string> Urteil() {
        testing::internal::CaptureStderr();
        const int code = iEndeUrteil();
        return {code, testing::internal::GetCapturedStderr()};
    }
    void TearDown() override {
        InstallQuitRequestCallback(nullptr);
        ResumeTimerCallbacks();  // the end suspends them for good
        SpineTest::TearDown();
    }
};

enum class Weg { Frage, Signal };

struct EndeFall {
    const char* name;
    Weg weg;
    bool still;
};
constexpr EndeFall kEndeFaelle[] = {
    {"QuitAnswering", Weg::Frage, false},
    {"QuitSilent", Weg::Frage, true},
    {"SigtermAnswering", Weg::Signal, false},
    {"SigtermSilent", Weg::Signal, true},
};

class EndeUrteilFall : public EndeUrteilTest, public ::testing::WithParamInterface<EndeFall> {};

// Datei > Beenden with Ja and SIGTERM in the main window, the card answering or silent from the
// moment of the end on: one ctest entry a row.
TEST_P(EndeUrteilFall, TheExitCodeSaysWhetherTheCardWasGivenBack) {
    const EndeFall& f = GetParam();
    Gehalten();
    const std::string verbindung = sVerbindungName();
    if (f.still) {
        Fehler("silent");
        OfflineErlaubt();  // the end finds the card silent and leaves the program OFF-Line
        SetClockSpeed(4);  // nothing that must come is waited for from here on
    }
    sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    if (f.weg == Weg::Frage) {
        boxen->Antwort(TASTE_JA, "quit");
        PROGRAMM_BEENDEN();
        ASSERT_EQ(iBeendenBestaetigt(), 1);
    } else {
        ASSERT_EQ(InstallQuitRequestCallback(vBeendenAngefordert), 0);
        boxen->Aktion([] { ::kill(::getpid(), SIGTERM); });
        EXPECT_EQ(RunUserInterface(), 0);
        EXPECT_EQ(InstallQuitRequestCallback(nullptr), 0);
    }
    std::size_t oeffnungen = 0;  // the brackets the program opened (A2h), each try counted
    for (const auto& t : sim->Steps()) oeffnungen += t == "cmd A2" ? 1 : 0;
    const auto [code, gesagt] = Urteil();
    if (f.still) {
        EXPECT_EQ(code, EXIT_KARTE_OFFEN);
        EXPECT_EQ(gesagt, "terv: the card on " + verbindung +
                              " did not answer: the enable, Local Control may still be active\n");
        // The signal's end takes one step's tries for the release (its first byte and the copies
        // of it), no second attempt, no reset of the link.
        if (f.weg == Weg::Signal) {
            EXPECT_GE(oeffnungen, 1u) << Liste(sim->Steps());
            EXPECT_LE(oeffnungen, 3u) << Liste(sim->Steps());
            EXPECT_FALSE(Hat(sim->Steps(), "cmd A8")) << Liste(sim->Steps());
        }
    } else {
        EXPECT_EQ(code, 0);
        EXPECT_EQ(gesagt, "");
    }
    EXPECT_EQ(GET_STEUERBYTE(1) & 3, 0);
}

INSTANTIATE_TEST_SUITE_P(EndeUrteilTest, EndeUrteilFall, ::testing::ValuesIn(kEndeFaelle),
                         [](const ::testing::TestParamInfo<EndeFall>& i) {
                             return std::string(i.param.name);
                         });

// What the card holds when the program ends by SIGTERM: writes that reached it unconfirmed, a lost
// echo of the release, another card found at the held card's path. One ctest entry a row.
struct HaltFall {
    const char* name;
    void (*vorher)(EndeUrteilTest& t);  // from a read card, the program ON-Line
    int code;
    const char* wie;      // how the card failed, as the line says it
    const char* liste;    // what the line names ("" with exit code 0)
    int steuerbyteKarte;  // control byte 1 on the (first) card at the end
};

class EndeUrteilHalt : public EndeUrteilTest, public ::testing::WithParamInterface<HaltFall> {
  public:
    using EndeUrteilTest::Fehler;
    using EndeUrteilTest::Gelesen;
    using EndeUrteilTest::VerbindungsfehlerErlaubt;
    using EndeUrteilTest::Vl6Typ2;
    // Local Control and the enable taken with the Befehle toggles.
    void BeideGenommen() {
        vLocalControlUmschalten();
        vFreigabeUmschalten();
        ASSERT_EQ(GET_STEUERBYTE(1) & 3, 3);
    }
    // The card takes a control byte and falls silent after its data byte: no echo, nothing more.
    void StummNachDatenbyte() {
        VerbindungsfehlerErlaubt();
        Fehler("silent:code=AA,byte=data,onward");
        sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
    }
    // The held card's line goes (the toggle's write of the enable finds it gone), then another card
    // comes at its path and is read; the program takes the enable back on that one.
    void AndereKarteAmPfad() {
        BeideGenommen();
        VerbindungsfehlerErlaubt();
        Fehler("vanish:code=AA");
        vFreigabeUmschalten();
        OFFLINE_SCHALTEN();
        ASSERT_EQ(GET_ONLINE(), 0);
        devsim::ServeOptions o;
        o.card.family = devsim::Family::Vl6;
        o.card.cardType = 2;
        o.card.ident = Vl6Typ2Kennung();
        o.linkPath = sim->Path();
        o.plausible = true;
        std::string error;
        erste_ = std::move(sim);
        sim = devsim::DevSim::Start(o, error);
        ASSERT_TRUE(sim) << error;
        ParameterTypenFuellen();
        Gelesen();
        ASSERT_EQ(iSteuerbitSenden(STEUERBIT_FREIGABE, 0), 0);
    }
    std::unique_ptr<devsim::DevSim> erste_;  // the card whose line went
};

constexpr HaltFall kHaltFaelle[] = {
    {"LocalControlTakenWithoutAnEcho",
     [](EndeUrteilTest& t) {
         static_cast<EndeUrteilHalt&>(t).StummNachDatenbyte();
         vLocalControlUmschalten();
     },
     EXIT_KARTE_OFFEN, "did not answer", "Local Control", 0x01},
    {"TheEnableTakenWithoutAnEchoUnderLocalControl",
     [](EndeUrteilTest& t) {
         vLocalControlUmschalten();
         ASSERT_EQ(GET_STEUERBYTE(1) & 3, 1);
         static_cast<EndeUrteilHalt&>(t).StummNachDatenbyte();
         vFreigabeUmschalten();
     },
     EXIT_KARTE_OFFEN, "did not answer", "the enable, Local Control", 0x03},
    {"OneLostEchoOfTheRelease",
     [](EndeUrteilTest& t) {
         auto& h = static_cast<EndeUrteilHalt&>(t);
         h.BeideGenommen();
         h.Fehler("no-echo:code=AA,once");
     },
     0, "", "", 0x00},
    {"EveryEchoOfTheReleaseGarbled",
     [](EndeUrteilTest& t) {
         auto& h = static_cast<EndeUrteilHalt&>(t);
         h.BeideGenommen();
         h.Fehler("wrong-echo:code=AA");
         h.VerbindungsfehlerErlaubt();
     },
     EXIT_KARTE_OFFEN, "gave no valid answer", "the enable, Local Control", 0x03},
    {"AnotherCardReadAtTheHeldCardsPath",
     [](EndeUrteilTest& t) { static_cast<EndeUrteilHalt&>(t).AndereKarteAmPfad(); }, EXIT_KARTE_OFFEN,
     "did not answer", "the enable, Local Control", 0x03},
};

TEST_P(EndeUrteilHalt, TheEndNamesWhatTheCardMayHold) {
    const HaltFall& f = GetParam();
    Vl6Typ2();
    Gelesen();
    const std::string verbindung = sVerbindungName();
    EXPECT_EQ(verbindung, "the USB bridge SIM0001") << "the bridge by its serial number";
    f.vorher(*this);
    if (HasFatalFailure()) return;
    ASSERT_EQ(InstallQuitRequestCallback(vBeendenAngefordert), 0);
    boxen->Aktion([] { ::kill(::getpid(), SIGTERM); });
    EXPECT_EQ(RunUserInterface(), 0);
    EXPECT_EQ(InstallQuitRequestCallback(nullptr), 0);
    const auto [code, gesagt] = Urteil();
    EXPECT_EQ(code, f.code);
    if (f.code == 0)
        EXPECT_EQ(gesagt, "");
    else
        EXPECT_EQ(gesagt, "terv: the card on " + verbindung + " " + f.wie + ": " + f.liste +
                              " may still be active\n");
    devsim::DevSim& karte = erste_ ? *erste_ : *sim;
    EXPECT_EQ(karte.WithCard([](devsim::Card& c) { return c.Control(0); }), f.steuerbyteKarte);
    if (erste_) {
        EXPECT_EQ(sim->WithCard([](devsim::Card& c) { return c.Control(0); }), 0) << "the second card";
        sim = std::move(erste_);  // the fixture's end checks the first card's window
    }
}

INSTANTIATE_TEST_SUITE_P(EndeUrteilTest, EndeUrteilHalt, ::testing::ValuesIn(kHaltFaelle),
                         [](const ::testing::TestParamInfo<HaltFall>& i) {
                             return std::string(i.param.name);
                         });

// A window that drives stops its motion first as the program ends. With the card silent, that
// stop's first step (its tries) is all the end waits for: the release that would follow is not sent
// (it would wait a time-out of its own), and the enable and Local Control are named as still active.
TEST_F(EndeUrteilTest, ASilentCardCostsTheSignalEndOneExchangeWhenAWindowStopsFirst) {
    Gehalten();
    const std::string verbindung = sVerbindungName();
    Fehler("silent");
    OfflineErlaubt();  // the end finds the card silent and leaves the program OFF-Line
    SetClockSpeed(4);  // nothing that must come is waited for from here on
    sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    void (*vorher)() = pfBefehlFensterBeenden;
    pfBefehlFensterBeenden = [] { WERT_BD_SENDEN(0, 0, 0); };  // the manual mode's stop
    ASSERT_EQ(InstallQuitRequestCallback(vBeendenAngefordert), 0);
    boxen->Aktion([] { ::kill(::getpid(), SIGTERM); });
    EXPECT_EQ(RunUserInterface(), 0);
    EXPECT_EQ(InstallQuitRequestCallback(nullptr), 0);
    pfBefehlFensterBeenden = vorher;
    std::size_t oeffnungen = 0;  // the brackets the program opened (A2h), each try counted
    for (const auto& t : sim->Steps()) oeffnungen += t == "cmd A2" ? 1 : 0;
    EXPECT_GE(oeffnungen, 1u) << Liste(sim->Steps());
    EXPECT_LE(oeffnungen, 3u) << "the tries of the stop's first step alone: " << Liste(sim->Steps());
    EXPECT_FALSE(Hat(sim->Steps(), "cmd A8")) << Liste(sim->Steps());
    const auto [code, gesagt] = Urteil();
    EXPECT_EQ(code, EXIT_KARTE_OFFEN);
    EXPECT_EQ(gesagt, "terv: the card on " + verbindung +
                          " did not answer: the enable, Local Control may still be active\n");
}

// What a window listed that it could not switch off stands in the line beside the enable and Local
// Control; a card that then takes the release on the same connection holds none of it any more.
TEST_F(EndeUrteilTest, TheLineNamesWhatTheWindowsListed) {
    const std::string magnet = "solenoid A of Ventil Betätigung (direct actuation)";
    Gehalten();
    NochAktiv().Eintragen(magnet);
    Fehler("silent");
    sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
    vKarteZurueckgebenAmEnde();
    auto [code, gesagt] = Urteil();
    EXPECT_EQ(code, EXIT_KARTE_OFFEN);
    EXPECT_NE(gesagt.find(magnet + ", the enable, Local Control may still be active\n"), std::string::npos)
        << gesagt;

    Gehalten();  // the same card answers again, on the same bridge
    NochAktiv().Eintragen(magnet);
    vKarteZurueckgebenAmEnde();
    std::tie(code, gesagt) = Urteil();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(gesagt, "");
}

// The bridge goes while the program holds the card (the toggle's write of the enable finds it gone):
// going OFF-Line then sends no release, and the verdict at the end still names the enable and Local
// Control, which nothing took back, and the bridge.
TEST_F(EndeUrteilTest, ALineThatWentWhileTheCardWasHeldIsRemembered) {
    Gehalten();
    const std::string verbindung = sVerbindungName();
    Fehler("vanish:code=AA");
    VerbindungsfehlerErlaubt();  // the card is made to fail: the broken connection is said
    vFreigabeUmschalten();
    OFFLINE_SCHALTEN();
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(boxen->Anzahl("was broken off"), 1);
    EXPECT_EQ(boxen->Anzahl("The enable and the TERV Control may still be active."), 1)
        << "said with the broken connection";
    const auto [code, gesagt] = Urteil();
    EXPECT_EQ(code, EXIT_KARTE_OFFEN);
    EXPECT_EQ(gesagt, "terv: the card on " + verbindung +
                          " did not answer: the enable, Local Control may still be active\n");
}

// The card falls silent while the program holds it: the switch OFF-Line cannot give it back, and its
// notice tells the user, in the user's language, that the enable and Local Control may still be
// active.
TEST_F(EndeUrteilTest, GoingOffLineFromASilentHeldCardSaysWhatItMayStillHold) {
    Gehalten();
    VerbindungsfehlerErlaubt();
    Fehler("silent");
    sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
    OFFLINE_SCHALTEN();
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(boxen->Anzahl("The Morvelan-Electronic did not answer!\nThe enable and the TERV Control may "
                            "still be active."),
              1);
}

// The end comes while a window's cyclic mode holds the link (its loop did not come back): the
// transfer is ended, then the card is given back, rather than the release skipped and the card left
// held.
TEST_F(EndeUrteilTest, TheEndsReleaseEndsATransferThatHoldsTheLink) {
    Gehalten();
    ASSERT_EQ(WERTE_LESEN(ZYKLUS_START, 0x20, 0, 0, nullptr, nullptr, ""), 0);
    ASSERT_EQ(bSchnittstelleFrei.load(), 0);
    sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    vKarteZurueckgebenAmEnde();
    EXPECT_EQ(Schritte(), (std::vector<std::string>{"cmd AA 01 00", "cmd AA 00 00"})) << Liste(Schritte());
    const auto [code, gesagt] = Urteil();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(gesagt, "");
}

}  // namespace
