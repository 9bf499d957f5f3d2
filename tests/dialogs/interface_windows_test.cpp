// The RS-232 interface window, the USB interface window and the language window, driven by the
// scripted user against the simulated card: the port chosen ON- or OFF-Line with the close question
// or the connection test (a card on the port or none), a status tick while a new port is chosen
// ON-Line, "konfig.kon" after every close; the USB bridge's texts (overlong ones cut to their
// parameters) and no bridge at all; a language chosen, then OK or Cancel; values outside their
// lists; the windows in German and English.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/konfig.h"
#include "app/main_window.h"
#include "dialogs/interface_windows.h"
#include "konfig_fixture.h"
#include "link/commands.h"
#include "link/transport.h"
#include "platform/util/files.h"
#include "ui/message_box.h"
#include "ui/param_windows.h"

namespace {

constexpr int kKartenPort = 7;   // the port the simulated card is reached on (parameter 53)
constexpr int kOhneKarte = 3;    // a port with nothing behind it
constexpr int kZweiterPort = 5;  // another port that leads to the same card

class SchnittstelleTest : public KonfigTest {
  protected:
    void SetUp() override {
        KonfigTest::SetUp();
        SetProgramDirectory(ordner_.Path());
    }
    void TearDown() override {
        KonfigTest::TearDown();
        SetProgramDirectory("");
        ohneKarte_.reset();
        zweiter_.reset();
    }
    void Karte() {
        Konfig(0);
        ohneKarte_.emplace("TERV_COM" + std::to_string(kOhneKarte), ordner_.File("kein-geraet"));
        zweiter_.emplace("TERV_COM" + std::to_string(kZweiterPort), sim->Path());
        boxen->Leeren();
    }
    // The lines of "konfig.kon"; empty when there is none.
    std::vector<std::string> KonfigZeilen() const {
        std::ifstream ein(ordner_.File(KONFIG_DATEI), std::ios::binary);
        std::vector<std::string> zeilen;
        for (std::string z; std::getline(ein, z);) {
            if (!z.empty() && z.back() == '\r') z.pop_back();
            zeilen.push_back(z);
        }
        return zeilen;
    }
    void KonfigLoeschen() { std::remove(ordner_.File(KONFIG_DATEI).c_str()); }

    // The entry of `nr` and what its control shows.
    static int Gezeigt(int nr) {
        const ParamEintrag* e = Eintrag(nr);
        int v = -1;
        if (e && e->iCtrl > 0) GetCtrlVal(e->iPanel, e->iCtrl, &v);
        return v;
    }
    static std::string Text(int nr) {
        const ParamEintrag* e = Eintrag(nr);
        std::string t;
        if (e && e->iCtrl > 0) GetCtrlVal(e->iPanel, e->iCtrl, &t);
        return t;
    }
    static std::string Gespeichert(int nr) {
        char t[PARAM_TEXT_MAX_BYTES] = {};
        iGetParamText(nr, 0, t, sizeof t);
        return t;
    }
    int Statuslesungen() {
        int n = 0;
        for (const auto& s : sim->Steps()) n += s.rfind("cmd A1", 0) == 0 ? 1 : 0;
        return n;
    }

    devsim::TempDir ordner_;
    std::optional<devsim::ScopedEnv> ohneKarte_, zweiter_;
};

class Rs232Fenster : public SchnittstelleTest {};

// OK without a commit counts as a change: ON-Line it asks the close question, OFF-Line it offers
// the test. A port chosen ON-Line is taken only once the close question is answered with OK; a
// failed test sets the port back to the one at opening and keeps the window open.
TEST_P(Rs232Fenster, PortChosenThenOkOrCancel) {
    enum Schritt { kOk, kAbbrechen };
    struct Fall {
        const char* was;
        int online;
        int port;                    // chosen in the list; 0 none
        std::vector<int> antworten;  // the answers to the questions, in order
        std::vector<Schritt> schritte;
        int portDanach;
        int onlineDanach;
        std::vector<std::string> texte;  // the boxes with buttons, in order (a part of each)
    };
    const int ja = TASTE_JA, nein = TASTE_NEIN;
    const Fall faelle[] = {
        {"OFF-Line, OK alone, no test", 0, 0, {nein}, {kOk}, kKartenPort, 0, {"testen"}},
        {"OFF-Line, OK alone, test on the card's port",
         0,
         0,
         {ja},
         {kOk},
         kKartenPort,
         0,
         {"testen", "funktioniert!"}},
        {"OFF-Line, a port without a card: set back, window stays, then Cancel",
         0,
         kOhneKarte,
         {ja},
         {kOk, kAbbrechen},
         kKartenPort,
         0,
         {"testen", "zurückgesetzt"}},
        {"OFF-Line, another port that reaches the card",
         0,
         kZweiterPort,
         {ja},
         {kOk},
         kZweiterPort,
         0,
         {"testen", "funktioniert!"}},
        {"OFF-Line, a port chosen then Cancel", 0, kOhneKarte, {}, {kAbbrechen}, kKartenPort, 0, {}},
        {"ON-Line, a port chosen, close question cancelled, then agreed",
         1,
         kOhneKarte,
         {nein, ja},
         {kOk, kOk},
         kOhneKarte,
         0,
         {"abgebrochen", "abgebrochen"}},
        {"ON-Line, OK alone, close question agreed", 1, 0, {ja}, {kOk}, kKartenPort, 0, {"abgebrochen"}},
        {"ON-Line, a port chosen then Cancel", 1, kOhneKarte, {}, {kAbbrechen}, kKartenPort, 1, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Karte();
        SET_ONLINE(f.online);
        KonfigLoeschen();
        for (int a : f.antworten) boxen->Antwort(a);
        const int lesungen = Statuslesungen();
        if (f.port) {
            Tun([&]() {
                const ParamEintrag* e = Eintrag(53);
                ASSERT_TRUE(e && e->iCtrl > 0);
                EXPECT_EQ(ScriptSetValue(e->iPanel, e->iCtrl, f.port), 0);
            });
        }
        if (f.port && f.online) {
            Tun([&]() {
                // The status timer ticks behind the open window: it still reads the card on the port
                // in use, not the one chosen.
                EXPECT_EQ(GET_COMPORT(), kKartenPort);
                bSchnittstelleFrei = 1;
                GetKartenStatus(0, 0, EVENT_TIMER_TICK, nullptr, 0, 0);
                EXPECT_EQ(GET_ONLINE(), 1);
            });
        }
        for (std::size_t k = 0; k < f.schritte.size(); ++k) {
            if (f.schritte[k] == kOk) Ok();
            if (f.schritte[k] == kAbbrechen) Abbrechen();
            if (k + 1 == f.schritte.size()) break;
            Tun([&]() {
                // Still open: a failed test shows the port of opening again; ON-Line the port in use
                // has not changed.
                if (!f.online) {
                    EXPECT_EQ(Gezeigt(53), kKartenPort);
                }
                EXPECT_EQ(GET_COMPORT(), kKartenPort);
            });
        }
        AusMenue(vKonfigSchnittstelleRS232);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
        const auto m = boxen->Meldungen();
        ASSERT_EQ(m.size(), f.texte.size());
        for (std::size_t k = 0; k < m.size(); ++k)
            EXPECT_NE(m[k].text.find(f.texte[k]), std::string::npos) << m[k].text;
        EXPECT_EQ(GET_COMPORT(), f.portDanach);
        EXPECT_EQ(GET_ONLINE(), f.onlineDanach);
        const auto zeilen = KonfigZeilen();
        ASSERT_GE(zeilen.size(), 2u);
        EXPECT_EQ(zeilen[1], std::to_string(f.portDanach));
        if (f.port && f.online) {
            EXPECT_EQ(Statuslesungen(), lesungen + 1);
        }
        EXPECT_EQ(ParFenster.pEintraege, nullptr);
        EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
    }
}

// A port changed ON-Line while the program holds the card (Local Control, and the enable): the close
// question says that the card is given back, and OK takes the enable back, then gives Local Control
// back, before the connection ends; Cancel writes nothing. Without a hold nothing is written or said.
TEST_P(Rs232Fenster, PortChangedOnLineGivesTheCardBack) {
    constexpr const char* kZeile = "Die Freigabe wird zurückgenommen und die TERV Bedienung beendet.";
    const struct {
        const char* was;
        int gehalten;  // control byte 1: 0 nothing, 1 Local Control, 3 with the enable
        std::vector<std::string> schritte;
    } faelle[] = {
        {"enable and Local Control", 3, {"cmd AA 01 00", "cmd AA 00 00"}},
        {"Local Control", 1, {"cmd AA 00 00"}},
        {"nothing held", 0, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        Karte();
        SET_ONLINE(1);
        if (f.gehalten & STEUERBIT_LOCAL_CONTROL) {
            ASSERT_EQ(iSteuerbitSenden(STEUERBIT_LOCAL_CONTROL, 1), 0);
        }
        if (f.gehalten & STEUERBIT_FREIGABE) {
            ASSERT_EQ(iSteuerbitSenden(STEUERBIT_FREIGABE, 1), 0);
        }
        ASSERT_EQ(GET_STEUERBYTE(1) & 3, f.gehalten);
        const std::size_t ab = sim->Steps().size();
        std::vector<std::string> nachAbbruch;
        boxen->Antwort(TASTE_NEIN, "abgebrochen");
        boxen->Antwort(TASTE_JA, "abgebrochen");
        Tun([&]() {
            const ParamEintrag* e = Eintrag(53);
            ASSERT_TRUE(e && e->iCtrl > 0);
            EXPECT_EQ(ScriptSetValue(e->iPanel, e->iCtrl, kOhneKarte), 0);
        });
        Ok();
        Tun([&]() {
            const auto bisher = sim->Steps();
            nachAbbruch.assign(bisher.begin() + static_cast<std::ptrdiff_t>(ab), bisher.end());
            EXPECT_EQ(GET_ONLINE(), 1);
        });
        Ok();
        AusMenue(vKonfigSchnittstelleRS232);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
        EXPECT_EQ(nachAbbruch, std::vector<std::string>{}) << "Cancel wrote to the card";
        const auto m = boxen->Meldungen();
        ASSERT_EQ(m.size(), 2u);
        for (const auto& k : m)
            EXPECT_EQ(k.text.find(kZeile) != std::string::npos, f.gehalten != 0) << k.text;
        std::vector<std::string> aa;
        const auto steps = sim->Steps();
        for (std::size_t k = ab; k < steps.size(); ++k)
            if (steps[k].rfind("cmd AA", 0) == 0) aa.push_back(steps[k]);
        EXPECT_EQ(aa, f.schritte);
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(GET_STEUERBYTE(1), 0);
        EXPECT_EQ(GET_COMPORT(), kOhneKarte);
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, Rs232Fenster, ::testing::Values(Weg::Rs232), WegName);

// A port from a file that the list does not hold is shown without harm and kept by Cancel; a
// "konfig.kon" that cannot be written gives its message.
TEST_P(Rs232Fenster, PortOutsideTheListAndAFileThatCannotBeWritten) {
    Karte();
    SET_ONLINE(0);
    iSetParamWert(53, 0, nullptr, 99, 0.0);
    // A folder in place of the file: the write fails and leaves the folder as it was.
    KonfigLoeschen();
    std::filesystem::create_directories(ordner_.File(KONFIG_DATEI) + "/inhalt");
    Abbrechen();
    AusMenue(vKonfigSchnittstelleRS232);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(iGetParamInt(53, 0), 99);
    EXPECT_EQ(boxen->Anzahl(KONFIG_DATEI), 1);
    EXPECT_TRUE(std::filesystem::is_directory(ordner_.File(KONFIG_DATEI) + "/inhalt"));
    std::filesystem::remove_all(ordner_.File(KONFIG_DATEI));
}

TEST_P(Rs232Fenster, Pictures) {
    for (int sprache : {0, 1}) {
        Karte();
        Sprache(sprache);
        Bild(sprache == 0 ? "konfig_rs232_de" : "konfig_rs232_en");
        Abbrechen();
        AusMenue(vKonfigSchnittstelleRS232);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
}

class UsbFenster : public SchnittstelleTest {
  protected:
    // A bridge with `serien` and `beschreibung` in place of the card's usual texts.
    void Bruecke(const std::string& serien, const std::string& beschreibung) {
        env_.reset();
        env_.emplace("TERV_USB_BRIDGES", sim->Path() + "|" + serien + "|" + beschreibung + "|10c4|81c3");
        USB_SET_GERAETENUMMER(PseudoNummer(sim->Path()));
    }
    // The length in characters of a UTF-8 text.
    static int Zeichen(const std::string& t) {
        int n = 0;
        for (unsigned char c : t) n += (c & 0xC0) != 0x80 ? 1 : 0;
        return n;
    }
};

// The bridge's texts: serial number, vendor and product id in capitals; texts longer than their
// parameters cut to what each holds (at a character boundary); a bridge plugged in again after the
// last search (the device number left from before) found as the device search finds it; without a
// bridge the message and the placeholders. The data set keeps the texts shown; "konfig.kon" is not
// written.
TEST_P(UsbFenster, BridgeTexts) {
    struct Fall {
        const char* was;
        std::string serien, beschreibung;
        bool bruecke;
        bool neuEingesteckt;  // the device number is one from before the bridge was plugged in again
    };
    const std::string lang = std::string(200, 'q') + "é" + std::string(100, 'r');
    const Fall faelle[] = {
        {"a bridge", "sim0001", "VL6 simulated", true, false},
        {"overlong texts", lang, "Brücke " + lang, true, false},
        {"a bridge plugged in again", "sim0002", "VL6 simulated", true, true},
        {"no bridge", "", "", false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Karte();
        KonfigLoeschen();
        if (f.bruecke) {
            Bruecke(f.serien, f.beschreibung);
            if (f.neuEingesteckt) {
                SET_ONLINE(0);  // the bridge's removal left the program OFF-Line
                USB_SET_GERAETENUMMER(99);
            }
        } else {
            env_.reset();
            USB_SET_GERAETENUMMER(99);
        }
        Tun([&]() {
            for (int nr : {81, 83, 84}) EXPECT_EQ(Text(nr), Gespeichert(nr)) << nr;
            EXPECT_EQ(ParFenster.pFormat->iAbbrechenButton, 0);
        });
        if (&f == &faelle[0]) Bild("konfig_usb_de");
        if (&f == &faelle[1]) Bild("konfig_usb_long_de");
        if (!f.bruecke) Bild("konfig_usb_none_de");
        Ok();
        AusMenue(vKonfigSchnittstelleUSB);
        SET_ONLINE(1);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->Anzahl("MORVELAN"), f.bruecke ? 0 : 1);
        const int laenge[6] = {64, 128, 8, 8, 32, 28};
        for (int k = 0; k < 6; ++k) EXPECT_LE(Zeichen(Gespeichert(81 + k)), laenge[k] - 1) << 81 + k;
        if (f.bruecke) {
            std::string gross = f.serien;
            for (char& c : gross) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_EQ(Gespeichert(81), gross.substr(0, 63));
            EXPECT_EQ(Gespeichert(82).substr(0, 8), f.beschreibung.substr(0, 8));
            EXPECT_EQ(Gespeichert(83), "10C4");
            EXPECT_EQ(Gespeichert(84), "81C3");
        } else {
            EXPECT_EQ(Gespeichert(81), "No Device available");
            EXPECT_EQ(Gespeichert(83), "----");
        }
        EXPECT_TRUE(KonfigZeilen().empty());
        EXPECT_EQ(iGetLayoutMass(LAYOUT_WERT_BREITE), 100);
    }
}

// The bridge lost while ON-Line ("wurde abgebrochen", the program OFF-Line) and plugged in again with
// the same serial number, at the same tty or at another one: the window lists it as the device search
// would find it, without the message that no device was found.
TEST_P(UsbFenster, BridgeLostAndPluggedInAgain) {
    for (const bool andererTty : {false, true}) {
        SCOPED_TRACE(andererTty ? "at another tty" : "at the same tty");
        Karte();
        KonfigLoeschen();
        Bruecke("SIM0001", "VL6 simulated");
        SET_USB(1);
        vLeitungNeu();  // the connection as On Line gehen began it
        unsigned char bytes[2] = {};
        ASSERT_EQ(STATUSBYTES_TRANSFER(1, BEF_STATUS, 2, bytes), 0);
        sim->Vanish();
        EXPECT_NE(STATUSBYTES_TRANSFER(1, BEF_STATUS, 2, bytes), 0);
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(boxen->Anzahl("abgebrochen"), 1);
        // Plugged in again: a new device node, with the same serial number.
        devsim::ServeOptions o;
        o.card.family = devsim::Family::Vl6;
        if (andererTty)
            o.linkPath = ordner_.File("anderer-tty");
        else
            o.linkPath = sim->Path();
        std::string fehler;
        auto wieder = devsim::DevSim::Start(o, fehler);
        ASSERT_TRUE(wieder) << fehler;
        env_.reset();
        env_.emplace("TERV_USB_BRIDGES", wieder->BridgeEntry("SIM0001", "VL6 simulated"));
        Tun([&]() { EXPECT_EQ(Text(81), "SIM0001"); });
        Ok();
        AusMenue(vKonfigSchnittstelleUSB);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->Anzahl("MORVELAN"), 0);
        EXPECT_EQ(Gespeichert(81), "SIM0001");
        EXPECT_EQ(Gespeichert(83), "10C4");
        SET_ONLINE(1);
    }
}

TEST_P(UsbFenster, Pictures) {
    Karte();
    Sprache(1);
    Bild("konfig_usb_en");
    Ok();
    AusMenue(vKonfigSchnittstelleUSB);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

INSTANTIATE_TEST_SUITE_P(Usb, UsbFenster, ::testing::Values(Weg::Usb), WegName);

class SpracheFenster : public SchnittstelleTest {
  protected:
    static std::string Titel() {
        std::string t;
        GetPanelAttribute(Fenster(), ATTR_TITLE, &t);
        return t;
    }
    static std::string Knopf(int knopf) {
        std::string t;
        GetCtrlAttribute(Fenster(), knopf, ATTR_LABEL_TEXT, &t);
        return t;
    }
    static std::string Eintraege() {
        const ParamEintrag* e = Eintrag(61);
        std::string alle;
        int n = 0;
        GetNumListItems(e->iPanel, e->iCtrl, &n);
        for (int k = 0; k < n; ++k) {
            std::string t;
            GetLabelFromIndex(e->iPanel, e->iCtrl, k, &t);
            alle += t + ";";
        }
        return alle;
    }
    static std::string Label() {
        const ParamEintrag* e = Eintrag(61);
        std::string t;
        GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_LABEL_TEXT, &t);
        return t;
    }
};

// Choosing English relabels the label, the list (the same names), title and buttons at once; OK keeps it,
// Cancel brings back the language of opening; "konfig.kon" holds the language after either.
TEST_P(SpracheFenster, ChosenThenOkOrCancel) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Karte();
        KonfigLoeschen();
        std::string titelDe, listeDe;
        Tun([&]() {
            titelDe = Titel();
            listeDe = Eintraege();
            EXPECT_EQ(Gezeigt(61), 0);
            EXPECT_EQ(Knopf(ParFenster.pFormat->iAbbrechenButton), "__Abbrechen");
            EXPECT_EQ(Label(), "Sprache");
        });
        if (ok) Bild("konfig_sprache_de");
        Waehlen(61, 1);
        Tun([&]() {
            EXPECT_EQ(GET_SPRACHE(), 1);
            EXPECT_EQ(Gezeigt(61), 1);
            EXPECT_NE(Titel(), titelDe);
            EXPECT_EQ(Eintraege(), listeDe);
            EXPECT_EQ(Knopf(ParFenster.pFormat->iAbbrechenButton), "__Cancel");
            EXPECT_EQ(Label(), "Language");
        });
        if (ok) Bild("konfig_sprache_en");
        ok ? Ok() : Abbrechen();
        AusMenue(vKonfigSprache);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(GET_SPRACHE(), ok ? 1 : 0);
        const auto zeilen = KonfigZeilen();
        ASSERT_FALSE(zeilen.empty());
        EXPECT_EQ(zeilen[0], ok ? "1" : "0");
        EXPECT_EQ(ParFenster.pEintraege, nullptr);
    }
}

// Return on the language list, after English was chosen, operates OK: the window closes and keeps
// English, in the data set and in "konfig.kon".
TEST_P(SpracheFenster, ReturnOnTheListOperatesOk) {
    Karte();
    KonfigLoeschen();
    Waehlen(61, 1);
    Tun([]() {
        const ParamEintrag* e = Eintrag(61);
        ASSERT_TRUE(e && e->iCtrl > 0);
        ScriptKey(e->iPanel, e->iCtrl, VAL_ENTER_VKEY);
    });
    AusMenue(vKonfigSprache);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(GET_SPRACHE(), 1);
    const auto zeilen = KonfigZeilen();
    ASSERT_FALSE(zeilen.empty());
    EXPECT_EQ(zeilen[0], "1");
    EXPECT_EQ(ParFenster.pEintraege, nullptr) << "the window closed";
}

// A language from a file that the list does not hold opens the window without harm; Cancel keeps it.
TEST_P(SpracheFenster, LanguageOutsideTheList) {
    Karte();
    iSetParamWert(61, 0, nullptr, 5, 0.0);
    Abbrechen();
    AusMenue(vKonfigSprache);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(iGetParamInt(61, 0), 5);
}

INSTANTIATE_TEST_SUITE_P(Rs232, SpracheFenster, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
