// The fieldbus diagnosis window against the simulated card: the texts of baud rates, bit patterns
// and PZD values, the default lists, the cases without a node, the settings tab of a CANopen and a
// Profibus DP card with OK and Cancel, and the PZD values of the data tab.
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <string>
#include <vector>

#include "devsim/faults.h"
#include "devsim/fieldbus.h"
#include "link/fieldbus_lists.h"
#include "live_fixture.h"
#include "operation/bus_diagnosis.h"
#include "platform/gui/table.h"
#include "state/device_ident.h"
#include "ui/message_box.h"

namespace {

using Steps = std::vector<std::vector<std::string>>;

TEST(BusDiagnosisTexts, BaudRatesBitPatternsAndPzdFormats) {
    const struct {
        int baud;
        const char* text;
    } raten[] = {{300, "300.000000 Baud"},
                 {9600, "9.600000 kBaud"},
                 {10000, "10.000000 kBaud"},
                 {1000000, "1.000000 MBaud"},
                 {1500000, "1.500000 MBaud"}};
    for (const auto& r : raten) {
        char t[64];
        vBaudrateText(t, sizeof t, r.baud);
        EXPECT_STREQ(t, r.text);
    }
    const struct {
        double wert;
        int format;
        const char* text;
    } werte[] = {
        {0.5, 1, "0.5"},
        {1.25, 2, "1.25"},
        {2.0, 3, "2.000"},
        {7.6, 0, "8"},
        {7.0, 9, "7"},
        {255.0, -1, "FF"},
        {-1.0, -1, "FFFFFFFF"},
        {5.0, -2, "0000000000000101"},
        {-1.0, -2, "1111111111111111"},
        {2.5, -2, "Format failure"},
        {2.5, -1, "Format failure"},
        {5e9, -1, "Format failure"},
        {-5e9, -2, "Format failure"},
    };
    for (const auto& w : werte) EXPECT_EQ(sPzdText(w.wert, w.format), w.text) << w.wert << " " << w.format;
}

class BusDiagnosis : public AnalyseTest {
  protected:
    // A card whose ident carries the fieldbus letter; its group B7h holds the node settings.
    void BusKarte(char bus, const std::string& baud, const std::string& typ) {
        Karte(1, devsim::Family::Qmr);
        std::string kennung = GET_GERAETEKENNUNG(0);
        kennung[8] = bus;
        SET_GERAETEKENNUNG(kennung.c_str());
        vBusTabellenInit();
        iFeldbusListenNeuLesen = 1;
        sim->WithCard([&](devsim::Card& c) {
            c.SetValue(0xB7, 0x22, "5");
            c.SetValue(0xB7, 0x23, baud);
            c.SetValue(0xB7, 0x24, typ);
            c.SetList(0x92, {{"0"}, {"0", "0", "125"}});  // node addresses 0 to 125
        });
    }
    void Listen(int gruppe, Steps steps) {
        sim->WithCard([&](devsim::Card& c) { c.SetList(gruppe, steps); });
    }
    // A list of plain entries: the count step, then one step per value.
    static Steps Werte(const std::vector<std::string>& werte) {
        Steps s{{std::to_string(static_cast<int>(werte.size()) - 1)}};
        for (size_t k = 0; k < werte.size(); ++k) s.push_back({std::to_string(k), werte[k]});
        return s;
    }
    static bool Bereit() {
        return iBusDiagnosePanel() != 0 && Oben() == iBusDiagnosePanel() && iMeldungPanel() == 0;
    }
    void Tun(std::function<void()> f) { boxen->Aktion(std::move(f), Bereit); }
    static int Seite(int index) {
        int p = 0;
        GetPanelHandleFromTabPage(Oben(), BUS_DIAG_TAB, index, &p);
        return p;
    }
    static int Sichtbar(int panel, int control) {
        int v = -1;
        GetCtrlAttribute(panel, control, ATTR_VISIBLE, &v);
        return v;
    }
    static std::string Text(int panel, int control) {
        std::string t;
        GetCtrlVal(panel, control, &t);
        return t;
    }
    static std::vector<std::string> Eintraege(int panel, int control) {
        int n = 0;
        GetNumListItems(panel, control, &n);
        std::vector<std::string> e(n);
        for (int i = 0; i < n; ++i) GetLabelFromIndex(panel, control, i, &e[i]);
        return e;
    }
    int Wert(int nr) { return iGetParamInt(nr, 0); }
    // The user clicks the tab `index` of the window's tab control; the tab control reports the
    // change to its callback.
    static void TabKlicken(int index) {
        const gui::Control* c = gui::FindControl(Oben(), BUS_DIAG_TAB);
        auto* tabs = c ? qobject_cast<QTabWidget*>(c->widget.data()) : nullptr;
        ASSERT_NE(tabs, nullptr);
        QTabBar* leiste = tabs->tabBar();
        const QPointF mitte = leiste->tabRect(index).center();
        for (QEvent::Type art : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(art, mitte, leiste->mapToGlobal(mitte), Qt::LeftButton,
                          art == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(leiste, &e);
        }
    }
};

TEST_P(BusDiagnosis, DefaultListsFollowTheIdent) {
    for (char bus : {'C', 'B'}) {
        std::string kennung = devsim::DefaultIdent(devsim::Family::Qmr, 1);
        kennung[8] = bus;
        SET_GERAETEKENNUNG(kennung.c_str());
        vBusTabellenInit();
        const auto& extern_ = FeldbusListen[1];
        ASSERT_EQ(extern_.liste93.anzahl, bus == 'C' ? 8 : 7);
        EXPECT_EQ(extern_.liste93.eintraege.back(), bus == 'C' ? 1000000 : 1500000);
        EXPECT_EQ(extern_.liste92.eintraege.at(0).b, 125);
        EXPECT_EQ(extern_.liste94.eintraege, (std::vector<std::int32_t>{1, 2}));
        EXPECT_EQ(FeldbusListen[0].liste92.eintraege.at(0).b, 10);
        EXPECT_EQ(FeldbusListen[0].liste93.eintraege, (std::vector<std::int32_t>{9600, 19200}));
        EXPECT_EQ(FeldbusListen[0].liste94.anzahl, 0);
    }
}

TEST_P(BusDiagnosis, NoNodeOpensNoWindow) {
    struct Fall {
        const char* was;
        int art;
        char bus;
        bool demo;
        const char* text;
    };
    const Fall faelle[] = {
        {"bus letter A", 1, 'A', false, "external bus port"},
        {"demo mode", 1, 'B', true, "external bus port"},
        {"internal bus without its ident character", 0, 'B', false, "internal bus port"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        BusKarte(f.bus, "1500000", "1");
        iSetParamWert(583, 0, nullptr, 7, 0.0);
        SET_DEMO(f.demo ? 1 : 0);
        boxen->Vergessen();
        InitBusDiagnose(f.art, 1);
        SET_DEMO(0);
        ASSERT_EQ(boxen->Meldungen().size(), 1u);
        EXPECT_NE(boxen->Meldungen()[0].text.find(f.text), std::string::npos) << boxen->Meldungen()[0].text;
        EXPECT_EQ(Wert(583), 7);  // the data set keeps its node address
        EXPECT_TRUE(gui::PopupStack().empty());
        EXPECT_EQ(Befehle(0xA2), 0);
    }
}

TEST_P(BusDiagnosis, CanOpenSettingsWithCancel) {
    BusKarte('C', "125000", "0");
    iSetParamWert(584, 0, nullptr, 50000, 0.0);  // the data set's baud rate before the window
    Listen(0x93, Werte({"10000", "20000", "50000", "125000", "250000", "500000", "800000", "1000000"}));
    const int a5 = Befehle(0xA5);
    Tun([this]() {
        const int einst = Seite(BUS_TAB_EINSTELLUNGEN);
        EXPECT_EQ(Sichtbar(einst, EINST_BAUDRATE), 1);
        EXPECT_EQ(Sichtbar(einst, EINST_BAUDRATE1), 0);
        EXPECT_EQ(Sichtbar(einst, EINST_TELEGRAMMTYP), 0);
        const auto e = Eintraege(einst, EINST_BAUDRATE);
        ASSERT_EQ(e.size(), 8u);
        EXPECT_EQ(e.front(), "10.000000 kBaud");
        EXPECT_EQ(e.back(), "1.000000 MBaud");
        int baud = 0, adresse = 0;
        GetCtrlVal(einst, EINST_BAUDRATE, &baud);
        GetCtrlVal(einst, EINST_KNOTADRESSE, &adresse);
        EXPECT_EQ(baud, 125000);
        EXPECT_EQ(adresse, 5);
        EXPECT_EQ(iFeldbusListenNeuLesen, 0);
        BildVon(Oben(), "bus_diagnosis_canopen_en");
        EXPECT_EQ(ScriptSetValue(einst, EINST_BAUDRATE, 250000), 0);
    });
    Tun([this]() {
        EXPECT_EQ(sim->Value(0xB7, 0x23), "250000");  // written at once
        EXPECT_EQ(ScriptCommit(Oben(), BUS_DIAG_ABBR_TASTE), 0);
    });
    AusMenue([&]() { InitBusDiagnose(1, 0); });
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(Befehle(0xA5), a5 + 1);
    EXPECT_EQ(Wert(584), 50000);  // the value at opening back in the data set
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_TRUE(gui::PopupStack().empty());
}

// Escape is the window's Cancel: the discard command goes to the card and the window closes.
TEST_P(BusDiagnosis, EscapeCancels) {
    BusKarte('C', "125000", "0");
    const int a5 = Befehle(0xA5);
    Tun([this]() { EXPECT_EQ(ScriptKey(Seite(BUS_TAB_EINSTELLUNGEN), EINST_KNOTADRESSE, VAL_ESC_VKEY), 1); });
    Tun([]() {
        ADD_FAILURE() << "Escape left the window open";
        ScriptCommit(Oben(), BUS_DIAG_ABBR_TASTE);
    });
    AusMenue([&]() { InitBusDiagnose(1, 0); });
    EXPECT_EQ(boxen->OffeneAktionen(), 1);
    EXPECT_EQ(Befehle(0xA5), a5 + 1);
    EXPECT_TRUE(gui::PopupStack().empty());
    boxen.reset();
    boxen.emplace();
}

// Cancel whose discard command A5h fails for good: the card may still hold what the window wrote,
// so the program goes OFF-Line.
TEST_P(BusDiagnosis, FailedDiscardGoesOffLine) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    BusKarte('C', "125000", "0");
    Tun([this]() {
        devsim::Fault fehler;
        std::string grund;
        ASSERT_TRUE(devsim::ParseFault("silent:code=A5", fehler, grund)) << grund;
        SetClockSpeed(4);  // the discard's tries wait for an answer that does not come
        sim->SetFaults({fehler});
        EXPECT_EQ(ScriptCommit(Oben(), BUS_DIAG_ABBR_TASTE), 0);
    });
    AusMenue([&]() { InitBusDiagnose(1, 0); });
    sim->SetFaults({});
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_TRUE(gui::PopupStack().empty());
}

TEST_P(BusDiagnosis, ProfibusSettingsWithOk) {
    BusKarte('B', "1500000", "-3");
    Listen(0x94, Werte({"1", "3"}));
    const int a4 = Befehle(0xA4);
    for (int sprache : {0, 1}) {
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        Tun([sprache]() {
            const int einst = Seite(BUS_TAB_EINSTELLUNGEN);
            EXPECT_EQ(Sichtbar(einst, EINST_BAUDRATE), 0);
            EXPECT_EQ(Text(einst, EINST_BAUDRATE1), "1.500000 MBaud");
            EXPECT_EQ(Sichtbar(einst, EINST_TELEGRAMMTYP), 0);
            EXPECT_EQ(Sichtbar(einst, EINST_TELEGRAMMTYP1), 1);
            EXPECT_EQ(Text(einst, EINST_TELEGRAMMTYP1), "3");
            int adresse = 0;
            GetCtrlVal(einst, EINST_KNOTADRESSE, &adresse);
            EXPECT_EQ(adresse, 5);
            BildVon(Oben(), std::string("bus_diagnosis_profibus_") + (sprache ? "en" : "de"));
            EXPECT_EQ(ScriptCommit(Oben(), BUS_DIAG_OK_TASTE), 0);
        });
        AusMenue([&]() { InitBusDiagnose(1, 1); });
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
    EXPECT_EQ(Befehle(0xA4), a4 + 2);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

TEST_P(BusDiagnosis, PzdValuesOnTheDataTab) {
    BusKarte('B', "1500000", "1");
    // Eleven descriptors: the table shows eight, all eleven values are read; the last one of the
    // eight comes beyond the 32-bit range.
    Steps pzd{{"10"},
              {"0", "Druck", "bar", "1", "0.1"},
              {"1", "Status", "", "-1", "1"},
              {"2", "Bits", "", "-2", "1"}};
    // The fourth name has 24 characters: its column shows it whole.
    pzd.push_back({"3", "Drehzahl Istwert Achse 1", "1/min", "0", "1"});
    for (int k = 4; k < 11; ++k) pzd.push_back({std::to_string(k), "P" + std::to_string(k), "", "0", "1"});
    Listen(0x90, pzd);
    sim->WithCard([](devsim::Card& c) {
        devsim::SetFieldbusData(c, {5, 255, -1, 3, 4, 5, 6, 1LL << 40, 8, 9, 10}, 0, {});
    });
    for (int sprache : {1, 0}) {
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        Tun([]() { TabKlicken(BUS_TAB_DATEN); });
        Tun([this, sprache]() {
            const int daten = Seite(BUS_TAB_DATEN);
            const int tabelle = iBusPzdTabelle();
            auto zelle = [&](int spalte, int zeile) {
                std::string t;
                GetTableCellVal(daten, tabelle, TablePoint{spalte, zeile}, &t);
                return t;
            };
            EXPECT_EQ(zelle(1, 1), " Druck");
            EXPECT_EQ(zelle(2, 1), "0.5 ");
            EXPECT_EQ(zelle(2, 2), "FF ");
            EXPECT_EQ(zelle(2, 3), "1111111111111111 ");
            EXPECT_EQ(zelle(2, 7), "6 ");
            EXPECT_EQ(zelle(2, 8), "Format failure ");
            EXPECT_EQ(zelle(1, 8), " P7");
            int breite = 0, name = 0;
            GetTableColumnAttribute(daten, tabelle, 1, ATTR_COLUMN_WIDTH, &breite);
            GetCtrlTextWidth(daten, tabelle, zelle(1, 4), &name);
            EXPECT_LT(name + 4, breite) << zelle(1, 4);
            EXPECT_GT(sim->WithCard([](devsim::Card& c) { return devsim::PzdPolls(c); }), 0);
            BildVon(Oben(), std::string("bus_diagnosis_pzd_") + (sprache ? "en" : "de"));
            TabKlicken(BUS_TAB_EINSTELLUNGEN);
        });
        Tun([this]() {
            // Leaving the data tab ended the cyclic mode; the settings tab polls group B7h again.
            EXPECT_FALSE(ImZyklus());
            int aktiv = -1;
            GetActiveTabPage(Oben(), BUS_DIAG_TAB, &aktiv);
            EXPECT_EQ(aktiv, BUS_TAB_EINSTELLUNGEN);
            EXPECT_EQ(ScriptCommit(Oben(), BUS_DIAG_OK_TASTE), 0);
        });
        AusMenue([&]() { InitBusDiagnose(1, 1); });
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
    EXPECT_FALSE(sim->WithCard([](devsim::Card& c) { return c.InCyclic(); }));
}

TEST_P(BusDiagnosis, ListsReadWhenOutdated) {
    BusKarte('B', "1500000", "1");
    auto gelesen = [this]() {
        int n = 0;
        for (const auto& s : sim->Steps()) n += s == "read 90 20-20";  // the count step of each read
        return n;
    };
    auto oeffnen = [this]() {
        Tun([]() { EXPECT_EQ(ScriptCommit(Oben(), BUS_DIAG_ABBR_TASTE), 0); });
        AusMenue([&]() { InitBusDiagnose(1, 1); });
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    };
    // A read may repeat a list whose exchange a busy machine let run late (over the bridge its
    // time-outs are 100 ms), so a read counts as at least one more count step; no read, as none.
    AusMenue(oeffnen);  // the flag is set: read
    int vorher = gelesen();
    EXPECT_GE(vorher, 1);
    EXPECT_EQ(iFeldbusListenNeuLesen, 0);
    AusMenue(oeffnen);  // nothing changed: not read
    EXPECT_EQ(gelesen(), vorher);
    sim->SetValue(0xB7, 0x24, "-2");  // the card's telegram type changed
    AusMenue(oeffnen);
    EXPECT_GT(gelesen(), vorher);
    vorher = gelesen();
    iFeldbusListenNeuLesen = 1;
    AusMenue(oeffnen);
    EXPECT_GT(gelesen(), vorher);
}

TEST_P(BusDiagnosis, NodeAddressBeyondTheLimitsIsRefused) {
    BusKarte('C', "125000", "0");
    const int a4 = Befehle(0xA4);
    const std::string vorher = sim->Value(0xB7, 0x22);
    Tun([]() { EXPECT_EQ(ScriptSetValue(Seite(BUS_TAB_EINSTELLUNGEN), EINST_KNOTADRESSE, 200), 0); });
    Tun([this, vorher]() {
        // The range message came, the card's address is shown again and nothing is written; the OK
        // that follows only ends the entry.
        EXPECT_EQ(boxen->MitKnoepfen(), 1);
        int adresse = 0;
        GetCtrlVal(Seite(BUS_TAB_EINSTELLUNGEN), EINST_KNOTADRESSE, &adresse);
        EXPECT_EQ(std::to_string(adresse), vorher);
        EXPECT_EQ(sim->Value(0xB7, 0x22), vorher);
        EXPECT_EQ(ScriptCommit(Oben(), BUS_DIAG_OK_TASTE), 0);
    });
    Tun([this, a4]() {
        EXPECT_EQ(Befehle(0xA4), a4);
        EXPECT_EQ(ScriptCommit(Oben(), BUS_DIAG_OK_TASTE), 0);
    });
    AusMenue([&]() { InitBusDiagnose(1, 0); });
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(Befehle(0xA4), a4 + 1);
    EXPECT_TRUE(gui::PopupStack().empty());
}

// A new telegram type, picked by the user or changed by the card under the window, asks whether to
// reload the lists: Yes reads them and rebuilds the window, No closes it as Cancel.
TEST_P(BusDiagnosis, TelegramTypeChangeAsksToReloadTheLists) {
    const struct {
        const char* was;
        bool karte;  // the card changes the type, not the user
        bool neuLaden;
    } faelle[] = {
        {"picked, reload", false, true}, {"picked, no reload", false, false}, {"card, reload", true, true}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        BusKarte('B', "1500000", "1");
        Listen(0x94, Werte({"1", "3"}));
        iSetParamWert(585, 0, nullptr, 1, 0.0);
        boxen->Leeren();
        const int a5 = Befehle(0xA5);
        int gelesen = 0;
        auto listenGelesen = [this]() {
            int n = 0;
            for (const auto& s : sim->Steps()) n += s == "read 90 20-20";
            return n;
        };
        boxen->Antwort(f.neuLaden ? TASTE_JA : TASTE_NEIN, "reload");
        Tun([&]() {
            gelesen = listenGelesen();
            const int einst = Seite(BUS_TAB_EINSTELLUNGEN);
            ASSERT_EQ(Sichtbar(einst, EINST_TELEGRAMMTYP), 1);
            if (f.karte)
                sim->SetValue(0xB7, 0x24, "3");
            else
                EXPECT_EQ(ScriptSetValue(einst, EINST_TELEGRAMMTYP, 3), 0);
        });
        if (f.neuLaden) {
            Tun([&]() {
                EXPECT_EQ(sim->Value(0xB7, 0x24), "3");
                EXPECT_EQ(listenGelesen(), gelesen + 1);
                int typ = 0;
                GetCtrlVal(Seite(BUS_TAB_EINSTELLUNGEN), EINST_TELEGRAMMTYP, &typ);
                EXPECT_EQ(typ, 3);
                EXPECT_EQ(ScriptCommit(Oben(), BUS_DIAG_OK_TASTE), 0);
            });
        }
        AusMenue([&]() { InitBusDiagnose(1, 1); });
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
        EXPECT_EQ(boxen->Anzahl("will be closed"), f.neuLaden ? 0 : 1);
        EXPECT_EQ(Befehle(0xA5), a5 + (f.neuLaden ? 0 : 1));
        // Declined: the data set holds the telegram type of the opening again.
        EXPECT_EQ(Wert(585), f.neuLaden ? 3 : 1);
        EXPECT_TRUE(gui::PopupStack().empty());
    }
}

// What the card's lists may lack: no baud rates (the text keeps what it shows), no node-address
// range (the baud-rate and telegram-type controls are dimmed, the address is not bounded).
TEST_P(BusDiagnosis, EmptyListsFromTheCard) {
    boxen->Erlaubt("Setting range");
    const struct {
        int gruppe;
        bool dimmed;
    } faelle[] = {{0x93, false}, {0x92, true}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.gruppe);
        BusKarte('B', "1500000", "1");
        Listen(f.gruppe, {{"-1"}});
        Tun([&]() {
            const int einst = Seite(BUS_TAB_EINSTELLUNGEN);
            EXPECT_EQ(Text(einst, EINST_BAUDRATE1), f.gruppe == 0x93 ? "" : "1.500000 MBaud");
            for (int c : {EINST_BAUDRATE1, EINST_TELEGRAMMTYP}) {
                int dimmed = -1;
                GetCtrlAttribute(einst, c, ATTR_DIMMED, &dimmed);
                EXPECT_EQ(dimmed, f.dimmed ? 1 : 0) << c;
            }
            EXPECT_EQ(ScriptSetValue(einst, EINST_KNOTADRESSE, 200), 0);
        });
        const std::string vorher = sim->Value(0xB7, 0x22);
        Tun([&]() {
            // Beyond 125 only where the card gave no range; else refused, the address kept.
            EXPECT_EQ(sim->Value(0xB7, 0x22), f.gruppe == 0x92 ? "200" : vorher);
            EXPECT_EQ(ScriptCommit(Oben(), BUS_DIAG_ABBR_TASTE), 0);
        });
        AusMenue([&]() { InitBusDiagnose(1, 1); });
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
}

TEST_P(BusDiagnosis, StateTextsWrittenOnlyWhenChanged) {
    BusKarte('B', "1500000", "1");
    Listen(0x91, Werte({"Zustand 1", "Zustand 2"}));
    // A state text as long as the line passes it: 15 characters, over the bridge 13 (its read
    // counts the NUL against the 15 bytes).
    const std::string lang = Usb() ? "Feldbus aktiv" : "Bus im Betrieb!";
    sim->WithCard([&lang](devsim::Card& c) { devsim::SetFieldbusData(c, {}, 0, {"Bus OK", lang}); });
    auto zustandTab = []() { TabKlicken(BUS_TAB_ZUSTAND); };
    Tun(zustandTab);
    Tun([&lang]() {
        const int zustand = Seite(BUS_TAB_ZUSTAND);
        EXPECT_EQ(Text(zustand, ZUSTAND_FELD1), "Bus OK");
        EXPECT_EQ(Text(zustand, ZUSTAND_FELD1 + 1), lang);
        // A field the window did not write keeps what stands in it while the card's text stays.
        SetCtrlVal(zustand, ZUSTAND_FELD1, "stale");
    });
    Tun([this]() {
        const int zustand = Seite(BUS_TAB_ZUSTAND);
        EXPECT_EQ(Text(zustand, ZUSTAND_FELD1), "stale");
        sim->WithCard([](devsim::Card& c) { devsim::SetFieldbusData(c, {}, 0, {"Bus OK", "Stop"}); });
    });
    Tun([]() {});
    Tun([]() {
        const int zustand = Seite(BUS_TAB_ZUSTAND);
        EXPECT_EQ(Text(zustand, ZUSTAND_FELD1), "stale");
        EXPECT_EQ(Text(zustand, ZUSTAND_FELD1 + 1), "Stop");
        EXPECT_EQ(ScriptCommit(Oben(), BUS_DIAG_OK_TASTE), 0);
    });
    AusMenue([&]() { InitBusDiagnose(1, 1); });
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_FALSE(ImZyklus());
}

// The data tab, once its values are shown: the card goes (the window goes OFF-Line with its
// message), or stops answering the PZD request (the retry question; Yes polls again, No stops the
// polls and the window stays ON-Line).
TEST_P(BusDiagnosis, DataTabLosesTheCard) {
    const struct {
        const char* was;
        const char* fehler;
        bool offline;
    } faelle[] = {{"card vanishes", "vanish", true}, {"no answer to 36h", "silent:pos=36", false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        SetClockSpeed(1);  // the window opens with the card's answers, which must come in time
        BusKarte('B', "1500000", "1");
        Listen(0x90, Steps{{"0"}, {"0", "Druck", "bar", "0", "1"}});
        sim->WithCard([](devsim::Card& c) { devsim::SetFieldbusData(c, {5}, 1, {}); });
        boxen->Leeren();
        if (!f.offline) boxen->Antwort(TASTE_JA, "No PZD-values available!");
        Tun([]() { TabKlicken(BUS_TAB_DATEN); });
        Tun([this, &f]() {
            devsim::Fault fehler;
            std::string grund;
            ASSERT_TRUE(devsim::ParseFault(f.fehler, fehler, grund)) << grund;
            SetClockSpeed(4);  // the card is gone or silent at 36h: its waits are for what does not come
            sim->SetFaults({fehler});
        });
        auto pollsBisher = [this]() {
            return sim->WithCard([](devsim::Card& c) { return devsim::PzdPolls(c); });
        };
        int polls = 0;
        // A set of answers requested before the fault may still come: the check waits for the
        // window to have gone OFF-Line, or for the second question.
        auto soweit = [this, &f]() {
            return Bereit() &&
                   (f.offline ? GET_ONLINE() == 0 : boxen->Anzahl("No PZD-values available!") >= 2);
        };
        boxen->Aktion(
            [this, &f, &polls, &pollsBisher]() {
                polls = pollsBisher();
                EXPECT_EQ(GET_ONLINE(), f.offline ? 0 : 1);
                EXPECT_EQ(boxen->Anzahl("No communication possible!"), f.offline ? 1 : 0);
                // Asked, retried on Yes, asked again and stopped on No: no further question.
                EXPECT_EQ(boxen->Anzahl("No PZD-values available!"), f.offline ? 0 : 2);
                int aktiv = -1, dimmed = 0;
                GetActiveTabPage(Oben(), BUS_DIAG_TAB, &aktiv);
                EXPECT_EQ(aktiv, f.offline ? BUS_TAB_EINSTELLUNGEN : BUS_TAB_DATEN);
                for (int tab : {BUS_TAB_ZUSTAND, BUS_TAB_DATEN}) {
                    GetTabPageAttribute(Oben(), BUS_DIAG_TAB, tab, ATTR_DIMMED, &dimmed);
                    EXPECT_EQ(dimmed, f.offline ? 1 : 0) << tab;
                }
                BildVon(Oben(), std::string("bus_diagnosis_lost_") + (f.offline ? "offline" : "silent"));
            },
            soweit);
        Tun([this, &polls, &pollsBisher]() {
            // The polls stopped: the card sees no further request.
            EXPECT_EQ(pollsBisher(), polls);
            EXPECT_EQ(ScriptCommit(Oben(), BUS_DIAG_ABBR_TASTE), 0);
        });
        AusMenue([&]() { InitBusDiagnose(1, 1); });
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
        EXPECT_TRUE(gui::PopupStack().empty());
        sim->SetFaults({});
        if (!f.offline) {
            EXPECT_FALSE(ImZyklus());
        }
    }
}

// A card with an internal bus node beside its Profibus DP node: the window for the internal bus
// shows, reads and writes the internal node's own values and lists; the data set keeps the
// external bus's values.
TEST_P(BusDiagnosis, InternalBusHasItsOwnValues) {
    BusKarte('B', "1500000", "1");
    std::string kennung = GET_GERAETEKENNUNG(0);
    kennung[11] = '1';  // the card has an internal bus node
    SET_GERAETEKENNUNG(kennung.c_str());
    devsim::BusNode intern{
        "3", "19200", "0", {{0x92, {{"0"}, {"0", "1", "31"}}}, {0x93, Werte({"9600", "19200"})}}};
    devsim::BusNode extern_{"5", "1500000", "1", {{0x92, {{"0"}, {"0", "0", "125"}}}}};
    sim->WithCard([&](devsim::Card& c) { devsim::SetBusNodes(c, intern, extern_); });
    for (int nr : {583, 584, 585}) iSetParamWert(nr, 0, nullptr, nr == 583 ? 7 : nr == 584 ? 500000 : 2, 0.0);
    iSetParamWert(61, 0, nullptr, 0, 0.0);
    Tun([this]() {
        const int einst = Seite(BUS_TAB_EINSTELLUNGEN);
        std::string titel;
        GetPanelAttribute(Oben(), ATTR_TITLE, &titel);
        EXPECT_EQ(titel, " Interner Bus");
        int adresse = 0;
        GetCtrlVal(einst, EINST_KNOTADRESSE, &adresse);
        EXPECT_EQ(adresse, 3);
        EXPECT_EQ(Text(einst, EINST_BAUDRATE1), "19.200000 kBaud");
        EXPECT_EQ(Sichtbar(einst, EINST_TELEGRAMMTYP), 0);
        EXPECT_EQ(FeldbusListen[0].liste92.eintraege.at(0).b, 31);
        EXPECT_EQ(FeldbusListen[0].liste93.eintraege, (std::vector<std::int32_t>{9600, 19200}));
        BildVon(Oben(), "bus_diagnosis_internal_de");
        EXPECT_EQ(ScriptSetValue(einst, EINST_KNOTADRESSE, 9), 0);
    });
    Tun([this]() {
        EXPECT_EQ(sim->Value(0xB7, 0x22), "9");  // the internal node's address
        EXPECT_EQ(Wert(583), 7);
        EXPECT_EQ(ScriptCommit(Oben(), BUS_DIAG_OK_TASTE), 0);
    });
    AusMenue([&]() { InitBusDiagnose(0, 0); });
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
    // The data set holds the external bus's values as before; the card's external node is untouched.
    EXPECT_EQ(Wert(583), 7);
    EXPECT_EQ(Wert(584), 500000);
    EXPECT_EQ(Wert(585), 2);
    sim->SetValue(0xB7, 0x20, "1");
    EXPECT_EQ(sim->Value(0xB7, 0x22), "5");
}

INSTANTIATE_TEST_SUITE_P(Both, BusDiagnosis, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);

}  // namespace
