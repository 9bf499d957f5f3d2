// The status timer against the simulated card: status bytes shown and followed, the code list of a
// device without status bytes, the polling flag, Local Control withdrawn by the card, the
// inconsistency question, a card that falls silent or vanishes, and the ticks that must not touch
// the link.
#include "app/main_window.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "link/transport.h"
#include "main_window_fixture.h"
#include "state/device_ident.h"

namespace {

using devsim::Family;

class StatusTimerTest : public HauptfensterTest {
  protected:
    // A family-two card read and ON-Line, the main window open, the card's log cleared.
    void Verbunden() {
        Vl6Typ2();
        Gelesen();
        ASSERT_EQ(GET_STATUS_VERFUEGBAR(), 1);
        ASSERT_EQ(bSchnittstelleFrei.load(), 1);
        g_schirmHoehe = 1080;  // every status text whole in its field
        g_schirmBreite = 1920;
        Oeffnen();
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
        boxen->Leeren();
    }
    void Status(int s1, int s2) {
        sim->WithCard([=](devsim::Card& c) {
            c.SetStatus(static_cast<std::uint8_t>(s1), static_cast<std::uint8_t>(s2));
        });
    }
    int Lesungen(const std::string& befehl = "cmd A1") {
        int n = 0;
        for (const auto& s : sim->Steps()) n += s.rfind(befehl, 0) == 0 ? 1 : 0;
        return n;
    }
};

// The status bytes are read at every tick and shown; a change on the card shows at the next tick.
TEST_F(StatusTimerTest, StatusBytesFollowTheCard) {
    Verbunden();
    Status(0x46, 0x00);
    ASSERT_EQ(Tick(), 1);
    EXPECT_EQ(GET_STATUSBYTE(1) & 0xFF, 0x46);
    EXPECT_EQ(Feld(10), "Active");
    EXPECT_EQ(Feld(8), "Remote TERV");
    EXPECT_EQ(Feld(11), "Ready");
    Status(0x2A, 0x00);
    Tick();
    EXPECT_EQ(Feld(10), "Disabled");
    EXPECT_EQ(Feld(11), "Error");
    EXPECT_EQ(Feld(8), "Local");
    EXPECT_EQ(Lesungen(), 2);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);  // given back after the read
    Grab("status_timer_online.png");
    // The polling flag clear: nothing read, both bytes count as 0.
    SET_STATUSABFRAGE(0);
    Tick();
    EXPECT_EQ(Lesungen(), 2);
    EXPECT_EQ(GET_STATUSBYTE(1), 0);
    EXPECT_EQ(Feld(10), "Init");
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

// The card's status changing from one read to the next (one A1h per tick, none while the polling
// flag is clear): the status line, the menu's dimming and the live-data refresh follow each change.
TEST_F(StatusTimerTest, StatusFollowedTickByTick) {
    Verbunden();
    iSetParamWert(901, 0, nullptr, 0, 0.0);
    constexpr int kRot = 2, kGruen = 3, kGelb = 4;
    struct Schritt {
        int abfrage;  // the polling flag
        std::uint8_t s1, s2;
        const char *zustand, *fehler, *quelle, *warnung, *hand;
        int farbe;     // of the device state
        int gesperrt;  // item 45 dimmed
        int anaDaten;  // live-data refreshes at this tick; -1 unchecked
    } schritte[] = {
        {1, 0x47, 0x00, "Active", "Ready", "Remote TERV", "", "Automatic", kGruen, 0, -1},
        {1, 0x5F, 0x00, "Active", "Error", "Remote TERV", "Warning", "Automatic", kGruen, 0, 0},
        {1, 0xA3, 0x00, "Disabled", "Ready", "Local", "", "Manual", kRot, 0, 2},
        {1, 0x64, 0x00, "Hold", "Ready", "", "", "Automatic", kGelb, 1, 2},
        {0, 0, 0, "Init", "Ready", "Remote", "", "Automatic", kRot, 1, 1},  // nothing read
        {1, 0x00, 0x00, "Init", "Ready", "Remote", "", "Automatic", kRot, 1, 0},
        {1, 0xC7, 0x00, "Active", "Ready", "Remote TERV", "", "Manual", kGruen, 0, 2},
    };
    std::vector<std::array<std::uint8_t, 2>> skript;
    for (const auto& s : schritte)
        if (s.abfrage) skript.push_back({s.s1, s.s2});
    sim->WithCard([&](devsim::Card& c) { c.ScriptStatus(skript); });
    int tick = 0;
    for (const auto& s : schritte) {
        SCOPED_TRACE(++tick);
        SET_STATUSABFRAGE(s.abfrage);
        const int vorher = g_anaDaten;
        ASSERT_EQ(Tick(), 1);
        EXPECT_EQ(GET_STATUSBYTE(1) & 0xFF, s.s1);
        EXPECT_EQ(Feld(2), "ON-Line");
        EXPECT_EQ(Feld(10), s.zustand);
        EXPECT_EQ(Farbe(10), s.farbe);
        EXPECT_EQ(Feld(11), s.fehler);
        EXPECT_EQ(Feld(8), s.quelle);
        EXPECT_EQ(Feld(9), s.warnung);
        EXPECT_EQ(Feld(6), s.hand);
        EXPECT_EQ(Attribut(MENU_MENU4_PUNKT2, ATTR_ITEM_DIMMED), s.gesperrt);
        if (s.anaDaten >= 0) {
            EXPECT_EQ(g_anaDaten - vorher, s.anaDaten);
        }
    }
    EXPECT_EQ(Lesungen(), static_cast<int>(skript.size()));
    EXPECT_TRUE(sim->TraceHas("status A3 00"));
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

// The card takes Local Control back (40h clear): the stored control byte loses Local Control and
// the enable without anything sent, and item 45 reads "__TERV Bedienung".
TEST_F(StatusTimerTest, LocalControlWithdrawnByTheCard) {
    Verbunden();
    iSetParamWert(61, 0, nullptr, 0, 0.0);
    SET_STEUERBYTE(1, 0x03);
    MENUE_AKTUALISIEREN(1);
    EXPECT_EQ(Text(MENU_MENU4_PUNKT2), "__Lokale Bedienung");
    Status(0x06, 0x00);
    Tick();
    EXPECT_EQ(GET_STEUERBYTE(1) & 0x03, 0);
    EXPECT_EQ(Text(MENU_MENU4_PUNKT2), "__TERV Bedienung");
    EXPECT_EQ(Text(MENU_MENU4_PUNKT3), "__Freigabe");
    for (const auto& s : sim->Steps()) EXPECT_EQ(s.rfind("cmd AA", 0), std::string::npos) << s;
    // Local Control kept, the enable gone (04h clear): only the enable is withdrawn.
    SET_STEUERBYTE(1, 0x03);
    Status(0x42, 0x00);
    Tick();
    EXPECT_EQ(GET_STEUERBYTE(1) & 0x03, 0x01);
}

// An inconsistency the card reports is asked once; No brings the notice that the data set and the
// card differ, once; acknowledged, later ticks only refresh.
TEST_F(StatusTimerTest, InconsistencyAskedOnce) {
    Verbunden();
    SET_FEATURE_BUSTYP(1);  // the card's bit 80h of status byte 2 reaches the program
    Status(0x46, 0x80);
    boxen->Antwort(TASTE_NEIN, "Some parameters");
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(boxen->Anzahl("Some parameters"), 1);
    EXPECT_EQ(boxen->Anzahl("have not the same values"), 1);
    EXPECT_EQ(GET_INKONSISTENZ_BESTAETIGT(), 1);
    EXPECT_EQ(Feld(4), "Parameter inconsistency");
    EXPECT_EQ(Lesungen(), 3);
}

// A device without status bytes: the code list 0Ch FBh shows "Error", FBh alone "Ready"; the
// polling flag clear empties field 11; event -1 shows the status given.
TEST_F(StatusTimerTest, CodeListOfADeviceWithoutStatusBytes) {
    Verbunden();
    SET_STATUS_VERFUEGBAR(0);
    sim->WithCard([](devsim::Card& c) { c.SetCodes({0x0C}); });
    Tick();
    EXPECT_EQ(Feld(11), "Error");
    EXPECT_EQ(Farbe(11), 2);
    sim->WithCard([](devsim::Card& c) { c.SetCodes({}); });
    Tick();
    EXPECT_EQ(Feld(11), "Ready");
    EXPECT_EQ(Farbe(11), 3);
    SET_STATUSABFRAGE(0);
    Tick();
    EXPECT_EQ(Feld(11), "");
    GetKartenStatus(0, 0, -1, nullptr, 1, 0);
    EXPECT_EQ(Feld(11), "Error");
    GetKartenStatus(0, 0, -1, nullptr, 0, 0);
    EXPECT_EQ(Feld(11), "Ready");
    GetKartenStatus(0, 0, -1, nullptr, 7, 0);
    EXPECT_EQ(Feld(11), "");
    EXPECT_EQ(GET_ONLINE(), 1);
}

// Yes to the inconsistency question reads the card again and, with a dialog open, asks the dialogs
// to close; the card, consistent after that reading, is not asked about again.
TEST_F(StatusTimerTest, InconsistencyReadAgainClosesDialogs) {
    Verbunden();
    SET_FEATURE_BUSTYP(1);
    sim->WithCard([](devsim::Card& c) { c.ScriptStatus({{0x46, 0x80}, {0x46, 0x00}}); });
    SET_DIALOG_OFFEN(1);
    boxen->Antwort(TASTE_JA, "Some parameters");
    Tick();
    EXPECT_EQ(boxen->Anzahl("Some parameters"), 1);
    EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 1);
    EXPECT_EQ(GET_INKONSISTENZ_BESTAETIGT(), 0);
    EXPECT_TRUE(Hat(sim->Steps(), "read D0")) << Liste(sim->Steps());
    EXPECT_EQ(GET_ONLINE(), 1);
    SET_DIALOGE_SCHLIESSEN(0);
    SET_DIALOG_OFFEN(0);
    Tick();
    Tick();
    EXPECT_EQ(boxen->Anzahl("Some parameters"), 1);
    EXPECT_EQ(Feld(4), "");
    EXPECT_EQ(Lesungen(), 3);
}

// A device without status bytes: the code list followed tick by tick (one E1h each); a list the
// card no longer answers switches OFF-Line at once, without the repeat question, and says so in one
// notice; later ticks read nothing.
TEST_F(StatusTimerTest, CodeListsFollowedTickByTick) {
    Verbunden();
    SET_STATUS_VERFUEGBAR(0);
    sim->WithCard([](devsim::Card& c) { c.ScriptCodes({{0x0C}, {}, {0x2C, 0x0C}, {}}); });
    const struct {
        const char* text;
        int farbe;
    } erwartet[] = {{"Error", 2}, {"Ready", 3}, {"Error", 2}, {"Ready", 3}};
    for (const auto& e : erwartet) {
        Tick();
        EXPECT_EQ(Feld(11), e.text);
        EXPECT_EQ(Farbe(11), e.farbe);
    }
    EXPECT_EQ(Lesungen("cmd E1"), 4);
    EXPECT_TRUE(sim->TraceHas("code list 2C 0C FB"));
    Fehler("silent:code=E1,onward");
    sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
    OfflineErlaubt();
    Tick();
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(Feld(2), "OFF-Line");
    EXPECT_EQ(Farbe(2), 2);
    EXPECT_EQ(Feld(11), "");
    EXPECT_EQ(boxen->Anzahl("Do you want to repeat"), 0);
    EXPECT_EQ(boxen->Anzahl("The OFF-Line mode is acitve."), 1);
    const std::size_t schritte = sim->Steps().size();
    Tick();
    EXPECT_EQ(sim->Steps().size(), schritte);
}

// A card unplugged between ticks (its port gone): the program goes OFF-Line and says so once, with
// no box about the failed exchange and no repeat question; later ticks say nothing more.
TEST_F(StatusTimerTest, CardUnpluggedBetweenTicks) {
    Verbunden();
    Status(0x46, 0x00);
    Tick();
    sim->Vanish();
    OfflineErlaubt();
    Tick();
    const auto m = boxen->Meldungen();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].text.find("was broken off!\nThe OFF-Line mode is active."), std::string::npos)
        << m[0].text;
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(Feld(2), "OFF-Line");
    EXPECT_EQ(GET_STATUSBYTE(1), 0);
    Tick();
    Tick();
    EXPECT_EQ(boxen->MitKnoepfen(), 1);
}

// Ticks while a transfer holds the link, with two modeless windows open, or in demo mode touch
// nothing.
TEST_F(StatusTimerTest, TicksThatLeaveTheLinkAlone) {
    Verbunden();
    bSchnittstelleFrei = 0;
    Tick();
    EXPECT_EQ(bSchnittstelleFrei.load(), 0);
    bSchnittstelleFrei = 1;
    iFensterAnmelden(FENSTER_ISTWERTE, iHauptPanel);
    iFensterAnmelden(FENSTER_DIREKTANSTEUERUNG, iHauptPanel);
    Tick();
    vFensterListeZuruecksetzen();
    // Demo mode never opens a port, so the link is never free.
    SET_DEMO(1);
    bSchnittstelleFrei = 0;
    Tick();
    SET_DEMO(0);
    bSchnittstelleFrei = 1;
    EXPECT_EQ(sim->Steps(), std::vector<std::string>{});
}

// Answers the boxes itself: the repeat question with `ja` (clearing the card's faults first when
// `wiederDa`), every other box with its second button (No or OK); records the texts.
class StummeKarte : public StatusTimerTest {
  protected:
    void Beantworten(bool ja, bool wiederDa) {
        boxen.reset();
        ScriptBegin();
        ScriptSetLoopHook([this, ja, wiederDa] {
            const int panel = iMeldungPanel();
            if (panel <= 0 || panel == erledigt_) return;
            erledigt_ = panel;
            std::string text;
            GetCtrlVal(panel, TEXTMSG, &text);
            texte.push_back(text);
            if (text.find("Do you want to repeat") != std::string::npos && ja) {
                if (wiederDa) sim->SetFaults({});
                ScriptCommit(panel, TASTE_JA);
            } else {
                ScriptCommit(panel, TASTE_NEIN);
            }
        });
    }
    int Anzahl(const std::string& teil) const {
        int n = 0;
        for (const auto& t : texte) n += t.find(teil) != std::string::npos ? 1 : 0;
        return n;
    }
    void TearDown() override {
        ScriptSetLoopHook({});
        ScriptEnd();
        StatusTimerTest::TearDown();
    }
    std::vector<std::string> texte;
    int erledigt_ = 0;
};

// Yes with the card answering again: the link is reset and the bytes are read.
TEST_F(StummeKarte, YesWithTheCardBack) {
    Verbunden();
    Status(0x46, 0x00);
    Fehler("silent:code=A1");
    sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
    Beantworten(true, true);
    Tick();
    EXPECT_EQ(Anzahl("Do you want to repeat"), 1);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(GET_STATUSBYTE(1) & 0xFF, 0x46);
    EXPECT_EQ(Feld(10), "Active");
}

// A card that falls silent at a status read and answers again only after a link reset: the read's
// own reset finds it silent too, so the question comes; Yes resets the link again, and when the card
// is still silent after that reset the question comes once more. Once it answers, the bytes are read.
// The card is silent from the read's first byte on, so that nothing must come until the last
// question.
struct StummFall {
    const char* name;
    const char* fehler;
    int fragen;
};
const StummFall kStummFaelle[] = {
    {"BackAfterTheSecondReset", "silent:onward,until-reset=2", 1},
    {"BackAfterTheThirdReset", "silent:onward,until-reset=3", 2},
};

void PrintTo(const StummFall& f, std::ostream* os) {
    *os << f.name;
}

class BisZumReset : public StatusTimerTest, public ::testing::WithParamInterface<StummFall> {};

TEST_P(BisZumReset, SilentUntilAReset) {
    const StummFall& f = GetParam();
    Verbunden();
    sim->WithCard([](devsim::Card& c) { c.ScriptStatus({{0x42, 0x00}, {0x46, 0x00}}); });
    Tick();
    Fehler(f.fehler);
    // The card is silent until the last question, whose Yes resets it back: the faster clock until
    // that question, the real one from there.
    SetClockSpeed(4);
    for (int i = 0; i < f.fragen; ++i)
        boxen->Antwort(TASTE_JA, "Do you want to repeat", [i, &f] {
            if (i == f.fragen - 1) SetClockSpeed(1);
        });
    Tick();
    EXPECT_EQ(boxen->Anzahl("Do you want to repeat"), f.fragen);
    EXPECT_EQ(boxen->OffeneAntworten(), 0);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(GET_STATUSBYTE(1) & 0xFF, 0x46);
    EXPECT_EQ(Feld(10), "Active");
    EXPECT_EQ(Lesungen("cmd A8"), f.fragen + 1);
    EXPECT_TRUE(sim->TraceHas("status 46 00"));
}

INSTANTIATE_TEST_SUITE_P(StatusTimerTest, BisZumReset, ::testing::ValuesIn(kStummFaelle),
                         [](const ::testing::TestParamInfo<StummFall>& i) {
                             return std::string(i.param.name);
                         });

// No: the message, OFF-Line with both bytes 0, "OFF-Line" in red, and no message at later ticks;
// likewise for a card unplugged between ticks, whose gone port is said in the one notice of the
// broken connection without the question.
class StummeKarteNein : public StummeKarte, public ::testing::WithParamInterface<const char*> {};

TEST_P(StummeKarteNein, NoGoesOffLine) {
    const std::string fehler = GetParam();
    Verbunden();
    Status(0x46, 0x00);
    Tick();
    Fehler(fehler);
    sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
    Beantworten(false, false);
    Tick();
    const bool weg = fehler.rfind("vanish", 0) == 0;
    EXPECT_EQ(Anzahl("Do you want to repeat"), weg ? 0 : 1);
    EXPECT_EQ(Anzahl(weg ? "was broken off!\nThe OFF-Line mode is active." : "OFF-Line mode is acitve"), 1);
    if (weg) {
        EXPECT_EQ(texte.size(), 1u);
    }
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(GET_STATUSBYTE(1), 0);
    EXPECT_EQ(GET_STATUSBYTE(2), 0);
    EXPECT_EQ(Feld(2), "OFF-Line");
    EXPECT_EQ(Farbe(2), 2);
    EXPECT_EQ(Attribut(MENU_MENU1_PUNKT8, ATTR_ITEM_DIMMED), 1);
    const std::size_t gesehen = texte.size();
    Tick();
    Tick();
    EXPECT_EQ(texte.size(), gesehen);
    Grab("status_timer_offline_" + fehler.substr(0, fehler.find(':')) + ".png");
}

INSTANTIATE_TEST_SUITE_P(StummeKarte, StummeKarteNein, ::testing::Values("silent:code=A1", "vanish:code=A1"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             const std::string f = i.param;
                             return f.rfind("silent", 0) == 0 ? std::string("Silent")
                                                              : std::string("Vanished");
                         });

}  // namespace
