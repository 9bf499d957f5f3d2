// The status timer against the simulated card: status bytes shown and followed, the code list of a
// device without status bytes, the polling flag, Local Control withdrawn by the card, the
// inconsistency question, a card that falls silent or vanishes, and the ticks that must not touch
// the link.
#include "app/main_window.h"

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
    int Lesungen() {
        int n = 0;
        for (const auto& s : sim->Steps()) n += s.rfind("cmd A1", 0) == 0 ? 1 : 0;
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

// An inconsistency the card reports is asked once; acknowledged, later ticks only refresh.
TEST_F(StatusTimerTest, InconsistencyAskedOnce) {
    Verbunden();
    SET_FEATURE_BUSTYP(1);  // the card's bit 80h of status byte 2 reaches the program
    Status(0x46, 0x80);
    boxen->Antwort(TASTE_NEIN, "Some parameters");
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(boxen->Anzahl("Some parameters"), 1);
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
    Beantworten(true, true);
    Tick();
    EXPECT_EQ(Anzahl("Do you want to repeat"), 1);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(GET_STATUSBYTE(1) & 0xFF, 0x46);
    EXPECT_EQ(Feld(10), "Active");
}

// No: the message, OFF-Line with both bytes 0, "OFF-Line" in red, and no message at later ticks;
// likewise for a card unplugged between ticks.
TEST_F(StummeKarte, NoGoesOffLine) {
    for (const char* fehler : {"silent:code=A1", "vanish:code=A1"}) {
        SCOPED_TRACE(fehler);
        Verbunden();
        Status(0x46, 0x00);
        Tick();
        Fehler(fehler);
        Beantworten(false, false);
        Tick();
        EXPECT_EQ(Anzahl("Do you want to repeat"), 1);
        EXPECT_EQ(Anzahl("OFF-Line mode is acitve"), 1);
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
        Grab(std::string("status_timer_offline_") + (fehler[0] == 's' ? "silent" : "vanish") + ".png");
        ScriptSetLoopHook({});
        ScriptEnd();
        texte.clear();
        boxen.emplace();
        Schliessen();
    }
}

}  // namespace
