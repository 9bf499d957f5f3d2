// The main menu's callbacks driven through the real menu bar against the simulated card: each item
// opens its window (left with Cancel) and leaves the menu bar right, on each family and card type;
// the generator and the status timer, the data-set info with an unreadable valve type, the
// status-polling button twice, the service button ON-Line and OFF-Line, a dialog that switched
// OFF-Line, the fieldbus info by bus kind, the help items, the status line while On Line gehen
// asks; and a tour of screenshots.
#include "menu/menu_callbacks.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_window_fixture.h"
#include "app/online.h"
#include "dialogs/param_frame.h"
#include "link/search.h"
#include "link/transport.h"
#include "operation/bus_diagnosis.h"
#include "operation/diagnosis.h"
#include "platform/gui/panel_desc.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/setters.h"
#include "support/popup_steps.h"
#include "support/scripted_user.h"
#include "ui/help.h"
#include "ui_link/choice_dialogs.h"

namespace {

struct Karte_ {
    devsim::Family familie;
    int typ;
    const char* name;
};
const Karte_ kKarten[] = {
    {devsim::Family::Qmr, 0, "qmr0"},  {devsim::Family::Qmr, 1, "qmr1"},  {devsim::Family::Vl6, 0, "vl6_0"},
    {devsim::Family::Vl6, 1, "vl6_1"}, {devsim::Family::Vl6, 2, "vl6_2"},
};

class MenueTest : public HauptfensterTest {
  protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        vMenueCallbacksSetzen();
    }
    void TearDown() override {
        // Timer callbacks run again, as at program start (a test may end with the polling off).
        ResumeTimerCallbacks();
        SET_PROJEKTVERZEICHNIS("");
        HauptfensterTest::TearDown();
    }
    // A card of `familie` and `typ`, read and ON-Line, the main window open; the diagnosis text
    // files of its card type written.
    // `kennung`, when given, is the card's ident.
    void Bereit(devsim::Family familie, int typ, int sprache = 1, std::string kennung = {}) {
        if (familie == devsim::Family::Vl6 && typ == 2 && kennung.empty())
            Vl6Typ2();
        else
            Karte(familie, typ, kennung);
        // The plausible memory leaves some live values of the cyclic mode empty; a card sends 0.
        sim->WithCard([this](devsim::Card& c) {
            for (int pos = 0x20; pos < 0x60; ++pos)
                if (c.Value(0xE0, pos).empty()) c.SetValue(0xE0, pos, "0");
            if (speicher) speicher(c);
        });
        Gelesen();
        SET_SPRACHE(sprache);
        SET_PROJEKTVERZEICHNIS(dir_.Path().c_str());
        // A program loads its main window once: each window of a test starts as at program start.
        vHauptfensterZuruecksetzen(0);
        for (const char* datei : DiagnoseDateiTabelle[typ])
            std::ofstream(dir_.File(datei), std::ios::binary) << "-1 none\nNo fault.\n\t\n";
        Oeffnen();
    }
    void Bereit(int typ, int sprache = 1, std::string kennung = {}) {
        Bereit(devsim::Family::Vl6, typ, sprache, std::move(kennung));
    }
    // A key combination of the main panel, as the user presses it.
    void Taste(int taste) { ScriptKey(iHauptPanel, 0, taste); }

    // Leaves the top window as a user would: its Cancel, else its close button, else its OK, else
    // the close box. Records its title.
    void Verlassen(int panel) {
        std::string t;
        GetPanelAttribute(panel, ATTR_TITLE, &t);
        titel.push_back(t);
        if (innen) innen();
        if (!grab.empty()) Grab(panel, grab);
        for (const char* l : {"Cancel", "Abbrechen", "Close", "Schliessen", "Schließen", "Beenden", "OK"})
            if (const int c = NachLabel(l)) {
                ScriptCommit(panel, c);
                return;
            }
        // A dialog whose loop ends on its buttons only would wait here for good: said at once.
        ADD_FAILURE() << "no button to leave \"" << t << "\"; closed by its close box";
        ScriptClose(panel);
    }
    // Picks `item` with a step that leaves the window it opens; true when a window came. The step
    // waits for the window itself: a message or a progress box on top is not it (leaving a
    // progress box instead would leave a polling window open with nothing left to end it).
    bool Waehlen(int item) {
        const std::size_t vorher = titel.size();
        const int aussen = Oben();
        boxen->Aktion([this] { Verlassen(Oben()); },
                      [aussen] {
                          return iMeldungPanel() == 0 && Oben() > 0 && Oben() != aussen &&
                                 Oben() != iFortschrittPanel();
                      });
        EXPECT_EQ(ScriptMenuPick(Leiste(), item), 0);
        if (boxen->OffeneAktionen() > 0) boxen->Leeren();
        return titel.size() > vorher;
    }
    bool Gedimmt(int item) const { return Attribut(item, ATTR_ITEM_DIMMED) != 0; }

    std::vector<std::string> titel;
    std::string grab;
    std::function<void()> innen;                  // runs while the window is open, before it is left
    std::function<void(devsim::Card&)> speicher;  // fills the card's memory before it is read
};

// The items that open a window, with the question a user answers Yes first where one comes before
// it (a part of its text in German and in English).
struct Fenster {
    int item;
    const char* name;
    const char* ja[2] = {nullptr, nullptr};
};
const Fenster kFenster[] = {
    {MENU_MENU1_PUNKT8, "dataset_info"},
    {MENU_MENU8_PUNKT1, "generator"},
    {MENU_MENU2_PUNKT1, "valves", {"Ventil-Charakteristik", "valve characteristics"}},
    {MENU_MENU2_PUNKT6, "efficiency"},
    {MENU_MENU2_PUNKT2, "ramps"},
    {MENU_MENU2_PUNKT3, "setpoint_generator"},
    {MENU_MENU2_PUNKT4, "controller"},
    {MENU_MENU2_PUNKT5, "window"},
    {MENU_MENU3_PUNKT1, "controller_mode"},
    {MENU_MENU3_PUNKT2, "operating_mode"},
    {MENU_MENU3_PUNKT3, "signal_scaling"},
    {MENU_MENU3_PUNKT8, "analog_output"},
    {MENU_MENU3_PUNKT9, "manual_parameters"},
    {MENU_MENU3_PUNKT4, "digital_io"},
    {MENU_MENU3_PUNKT10, "adc_scaling", {"ADC", "ADC"}},
    {MENU_MENU3_PUNKT6, "interface"},
    {MENU_MENU3_PUNKT7, "language"},
    {MENU_MENU5_PUNKT2, "fieldbus_parameters"},
    {MENU_MENU4_PUNKT5, "command_simulation"},
    {MENU_MENU4_PUNKT1, "valve_operation"},
    {MENU_MENU4_PUNKT4, "manual_control"},
    {MENU_MENU6_PUNKT1, "live_data"},
    {MENU_MENU6_PUNKT2, "signal_recording"},
    {MENU_MENU6_PUNKT3, "diagnosis"},
    {MENU_MENU6_PUNKT4, "temperature_statistics"},
    {MENU_MENU7_PUNKT4, "identification"},
};

// Each card's windows go in two halves, which run in parallel, so that each stays short on a busy
// machine.
struct KartenHaelfte {
    Karte_ karte;
    int haelfte;
};
void PrintTo(const KartenHaelfte& k, std::ostream* os) {
    *os << k.karte.name << ", half " << k.haelfte + 1;
}
class JedeKarte : public MenueTest, public ::testing::WithParamInterface<KartenHaelfte> {};

TEST_P(JedeKarte, EveryOfferedItemOpensItsWindow) {
    const Karte_& k = GetParam().karte;
    const bool erste = GetParam().haelfte == 0;
    Bereit(k.familie, k.typ);
    const std::string offline = Text(MENU_MENU1_PUNKT7);
    int angeboten = 0;
    for (const Fenster& f : kFenster)
        if (Da(f.item) && !Gedimmt(f.item)) ++angeboten;
    // The items every card offers ON-Line, at least.
    EXPECT_GE(angeboten, 6);
    const std::size_t mitte = std::size(kFenster) / 2;
    for (std::size_t i = erste ? 0 : mitte; i < (erste ? mitte : std::size(kFenster)); ++i) {
        const Fenster& f = kFenster[i];
        if (!Da(f.item) || Gedimmt(f.item)) continue;
        SCOPED_TRACE(f.name);
        if (f.ja[1]) boxen->Antwort(TASTE_JA, f.ja[1]);
        EXPECT_TRUE(Waehlen(f.item));
        EXPECT_EQ(Oben(), 0);
        EXPECT_EQ(GET_ONLINE(), 1);
        EXPECT_EQ(Text(MENU_MENU1_PUNKT7), offline);
        boxen->Leeren();
    }
}

// The generator: on an amplifier card (fixed setpoints) the status timer keeps ticking; on an
// enhanced controller (profile generator) it is suspended while the window is open and resumed
// afterwards, unless the user had switched the status polling off; the link-free flag is as before.
struct GeneratorFall {
    const char* name;
    int typ;
    bool festwerte;  // the fixed-setpoint option in the ident
    bool abfrage;    // status polling on
    int tickInnen, tickDanach;
};
const GeneratorFall kGeneratorFaelle[] = {
    {"FixedSetpoints", 0, true, true, 1, 1},
    {"ProfileGenerator", 2, false, true, 0, 1},
    {"ProfileGeneratorPollingOff", 2, false, false, 0, 0},
};

void PrintTo(const GeneratorFall& f, std::ostream* os) {
    *os << f.name;
}

class Generator : public MenueTest, public ::testing::WithParamInterface<GeneratorFall> {};

TEST_P(Generator, GeneratorAndTheStatusTimer) {
    const GeneratorFall& f = GetParam();
    std::string kennung;
    if (f.festwerte) {
        kennung = devsim::DefaultIdent(devsim::Family::Vl6, f.typ);
        kennung[8] = '8';  // the fixed-setpoint option
    }
    Bereit(f.typ, 1, kennung);
    ASSERT_TRUE(Da(MENU_MENU8_PUNKT1));
    if (!f.abfrage) Taste(TASTE_STATUSABFRAGE);
    const int frei = bSchnittstelleFrei.load();
    int tick = -1;
    innen = [&] { tick = Tick(); };
    EXPECT_TRUE(Waehlen(MENU_MENU8_PUNKT1));
    innen = nullptr;
    EXPECT_EQ(tick, f.tickInnen);
    EXPECT_EQ(Tick(), f.tickDanach);
    EXPECT_EQ(bSchnittstelleFrei.load(), frei);
    EXPECT_EQ(GET_ONLINE(), 1);
}

INSTANTIATE_TEST_SUITE_P(MenueTest, Generator, ::testing::ValuesIn(kGeneratorFaelle),
                         [](const ::testing::TestParamInfo<GeneratorFall>& i) {
                             return std::string(i.param.name);
                         });

// The status-polling key twice suspends the status timer and resumes it again.
TEST_F(MenueTest, StatusPollingKeyTwice) {
    Bereit(2);
    EXPECT_EQ(Tick(), 1);
    Taste(TASTE_STATUSABFRAGE);
    EXPECT_EQ(GET_STATUSABFRAGE(), 0);
    EXPECT_EQ(Tick(), 0);
    Taste(TASTE_STATUSABFRAGE);
    EXPECT_EQ(GET_STATUSABFRAGE(), 1);
    EXPECT_EQ(Tick(), 1);
}

// A read that fails switches OFF-Line and the menu bar is rebuilt for it, in which item 10 offers
// to go ON-Line; no window opens. Datensatz-Info when the valve type (545) cannot be read, and a
// dialog that went OFF-Line (the ADC scaling, whose opening read of 1528 failed).
struct LesefehlerFall {
    const char* name;
    int item;
    int parameter;
    const char* ja;  // the opening question answered Yes
};
constexpr LesefehlerFall kLesefehler[] = {{"DatensatzInfo", MENU_MENU1_PUNKT8, 545, nullptr},
                                          {"AdcScaling", MENU_MENU3_PUNKT10, 1528, "ADC"}};

class MenueLesefehler : public MenueTest, public ::testing::WithParamInterface<LesefehlerFall> {};

TEST_P(MenueLesefehler, FailedReadLeavesTheMenuOffLine) {
    const LesefehlerFall& f = GetParam();
    Bereit(2, 0);
    int gruppe = 0;
    const int pos = iGetParamLeseBefehl(&gruppe, f.parameter, 0);
    char fehler[64];
    std::snprintf(fehler, sizeof fehler, "no-echo:code=%02X,pos=%02X", gruppe, pos);
    Fehler(fehler);
    VerbindungsfehlerErlaubt();  // the card is made to fail
    if (f.ja) boxen->Antwort(TASTE_JA, f.ja);
    EXPECT_FALSE(Waehlen(f.item));
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(Text(MENU_MENU1_PUNKT7), "__On Line gehen... ");
    EXPECT_NE(Attribut(f.item, ATTR_ITEM_DIMMED), 0);
    Schliessen();
}

INSTANTIATE_TEST_SUITE_P(MenueTest, MenueLesefehler, ::testing::ValuesIn(kLesefehler),
                         [](const ::testing::TestParamInfo<LesefehlerFall>& i) {
                             return std::string(i.param.name);
                         });

// The service key: ON-Line it adds the service items once however often it is pressed; each
// service item picked runs its action (here up to its password, cancelled) and takes the service
// items away again. OFF-Line only the items that need no card come, and the card identification
// becomes selectable.
TEST_F(MenueTest, ServiceKeyOnLineAndOffLine) {
    // A family-one controller with characteristic correction and LVDT.
    Bereit(devsim::Family::Qmr, 1, 1, "011101010A122042");
    const char* const punkte[] = {"Werkseinstellungen speichern", "Bus-Werkseinstellungen speichern",
                                  "Kennlinienkorrektur", "Limiten setzen", "LVDT Einstellungen"};
    for (const char* text : punkte) {
        SCOPED_TRACE(text);
        Taste(TASTE_SERVICE);
        Taste(TASTE_SERVICE);
        for (const char* t : punkte) EXPECT_EQ(Anzahl(t), 1) << t;
        const int item = Finden(text);
        ASSERT_GT(item, 0);
        EXPECT_TRUE(Waehlen(item));
        EXPECT_EQ(Oben(), 0);
        for (const char* t : punkte) EXPECT_EQ(Anzahl(t), 0) << t;
        EXPECT_EQ(GET_ONLINE(), 1);
    }

    OfflineErlaubt();
    boxen->Antwort(TASTE_JA, "broken off");       // OK
    ScriptMenuPick(Leiste(), MENU_MENU1_PUNKT7);  // OFF-Line
    ASSERT_EQ(GET_ONLINE(), 0);
    EXPECT_NE(Attribut(MENU_MENU7_PUNKT4, ATTR_ITEM_DIMMED), 0);
    Taste(TASTE_SERVICE);
    EXPECT_EQ(Anzahl("Werkseinstellungen speichern"), 0);
    EXPECT_EQ(Anzahl("Clear EEPROM"), 0);
    EXPECT_EQ(Anzahl("Limiten setzen"), 1);
    EXPECT_EQ(Anzahl("LVDT Einstellungen"), 1);
    EXPECT_EQ(Attribut(MENU_MENU7_PUNKT4, ATTR_ITEM_DIMMED), 0);

    // The card identification, opened OFF-Line, runs with the status timer suspended.
    int tick = -1;
    innen = [&] { tick = Tick(); };
    EXPECT_TRUE(Waehlen(MENU_MENU7_PUNKT4));
    innen = nullptr;
    EXPECT_EQ(tick, 0);
    EXPECT_EQ(Tick(), 1);
}

// The set-up mode items of controller mode -9 on a card that allows it (bit 0 of status byte 1):
// Einrichten ein switches 901 on and the item then reads "Einrichten aus"; Druck sets 902 to 1 and
// carries the check mark.
TEST_F(MenueTest, SetupModeItems) {
    speicher = [](devsim::Card& c) { c.SetStatus(0x41, 0); };
    Bereit(2, 0);
    iSetParamWert(41, 0, nullptr, -9, 0.0);
    Tick();
    MENUE_AKTUALISIEREN(1);
    ASSERT_TRUE(Da(MENU_MENU9_PUNKT1));
    ASSERT_FALSE(Gedimmt(MENU_MENU9_PUNKT1));
    EXPECT_EQ(ScriptMenuPick(Leiste(), MENU_MENU9_PUNKT1), 0);
    EXPECT_EQ(iGetParamInt(901, 0), 1);
    EXPECT_EQ(Text(MENU_MENU9_PUNKT1), "__Einrichten aus");
    EXPECT_EQ(ScriptMenuPick(Leiste(), MENU_MENU9_PUNKT3), 0);
    EXPECT_EQ(iGetParamInt(902, 0), 1);
    EXPECT_EQ(Attribut(MENU_MENU9_PUNKT3, ATTR_ITEM_CHECKED), 1);
    EXPECT_EQ(Attribut(MENU_MENU9_PUNKT2, ATTR_ITEM_CHECKED), 0);
}

// Signal Skalierung opens the pQ scaling window in the controller modes -9 and -10 and the standard
// one in every other mode.
class MenueReglerart : public MenueTest, public ::testing::WithParamInterface<int> {};

TEST_P(MenueReglerart, SignalScalingByControllerMode) {
    // The windows told apart by their entries: 41 in the standard window, 49 in the pQ window.
    const int modus = GetParam();
    SCOPED_TRACE(modus);
    Bereit(2, 1);
    iSetParamWert(41, 0, nullptr, modus, 0.0);
    int eintraege = 0;
    innen = [&] { eintraege = ParFenster.iKapazitaet; };
    ASSERT_TRUE(Waehlen(MENU_MENU3_PUNKT3));
    innen = nullptr;
    EXPECT_EQ(eintraege, modus < 0 ? 49 : 41);
    EXPECT_EQ(GET_ONLINE(), 1);
    Schliessen();
}

INSTANTIATE_TEST_SUITE_P(MenueTest, MenueReglerart, ::testing::Values(3, -9, -10),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "Mode" + std::string(i.param < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(i.param));
                         });

// Feldbus-Info opens the fieldbus window with the telegram type for Profibus DP (bus letter "B")
// and without it for CANopen ("C").
TEST_F(MenueTest, FieldbusInfoByBusKind) {
    for (char bus : {'B', 'C'}) {
        SCOPED_TRACE(bus);
        std::string kennung = Vl6Typ2Kennung();
        kennung[9] = bus;
        // The node settings in group B7h, node addresses 0 to 125.
        speicher = [](devsim::Card& c) {
            c.SetValue(0xB7, 0x22, "5");
            c.SetValue(0xB7, 0x23, "1500000");
            c.SetValue(0xB7, 0x24, "1");
            c.SetList(0x92, {{"0"}, {"0", "0", "125"}});
        };
        Bereit(2, 1, kennung);
        int telegramm = -1;
        innen = [&] {
            int seite = 0;
            GetPanelHandleFromTabPage(Oben(), BUS_DIAG_TAB, BUS_TAB_EINSTELLUNGEN, &seite);
            int a = 0, b = 0;
            GetCtrlAttribute(seite, EINST_TELEGRAMMTYP, ATTR_VISIBLE, &a);
            GetCtrlAttribute(seite, EINST_TELEGRAMMTYP1, ATTR_VISIBLE, &b);
            telegramm = a || b;
        };
        EXPECT_TRUE(Waehlen(MENU_MENU5_PUNKT1));
        innen = nullptr;
        EXPECT_EQ(telegramm, bus == 'B' ? 1 : 0);
        EXPECT_EQ(GET_ONLINE(), 1);
        Schliessen();
    }
}

// The help items ask the help display for their topic: the function description by family, the
// contents, the index (family one) and the step-by-step guide (family two).
struct HilfeFall {
    const char* name;
    devsim::Family familie;
    int item;
    int daten;
};
const HilfeFall kHilfeFaelle[] = {
    {"FunctionDescriptionFamilyTwo", devsim::Family::Vl6, MENU_MENU7_PUNKT1, 4200},
    {"FunctionDescriptionFamilyOne", devsim::Family::Qmr, MENU_MENU7_PUNKT1, 50},
    {"Contents", devsim::Family::Vl6, MENU_MENU7_PUNKT2, 0},
    {"IndexFamilyOne", devsim::Family::Qmr, MENU_MENU7_PUNKT3, 0},
    {"StepByStepGuideFamilyTwo", devsim::Family::Vl6, MENU_MENU7_PUNKT7, 0},
};

void PrintTo(const HilfeFall& f, std::ostream* os) {
    *os << f.name;
}

class Hilfe : public MenueTest, public ::testing::WithParamInterface<HilfeFall> {};

TEST_P(Hilfe, HelpItemsAskForTheirTopic) {
    const HilfeFall& f = GetParam();
    const std::string hilfe = dir_.File("hilfe.chm"), schritte = dir_.File("schritte.pdf");
    std::ofstream(hilfe) << "help";
    std::ofstream(schritte) << "steps";
    Bereit(f.familie, 1);
    vSetHilfeDateien(hilfe.c_str(), schritte.c_str());
    ScriptClearHelpRequests();
    ASSERT_TRUE(Da(f.item));
    EXPECT_EQ(ScriptMenuPick(Leiste(), f.item), 0);
    ASSERT_EQ(ScriptHelpRequests().size(), 1u);
    EXPECT_EQ(ScriptHelpRequests()[0].file, f.item == MENU_MENU7_PUNKT7 ? schritte : hilfe);
    if (f.daten) {
        EXPECT_EQ(ScriptHelpRequests()[0].data, f.daten);
    }
}

INSTANTIATE_TEST_SUITE_P(MenueTest, Hilfe, ::testing::ValuesIn(kHilfeFaelle),
                         [](const ::testing::TestParamInfo<HilfeFall>& i) {
                             return std::string(i.param.name);
                         });

// Speichern saves to the data set's own file without asking, Speichern unter asks for the file;
// with the temperature capability both read the temperature statistics (group DDh) first.
TEST_F(MenueTest, SaveAndSaveAsReadTheTemperatureStatisticsFirst) {
    Bereit(devsim::Family::Qmr, 1);
    ASSERT_EQ(GET_TEMPERATUR(), 1);
    const std::string datei = dir_.File("satz.par");
    SET_DATENVERZEICHNIS(datei.c_str());
    SET_DATEI_ZUGEORDNET(1);
    auto gelesen = [this] {
        int n = 0;
        for (const auto& s : sim->Steps()) n += s.rfind("read DD", 0) == 0;
        return n;
    };
    auto dateiwahl = [] {
        int n = 0;
        for (const auto& p : ScriptPopups()) n += p.kind == "file";
        return n;
    };
    EXPECT_EQ(ScriptMenuPick(Leiste(), MENU_MENU1_PUNKT3), 0);
    EXPECT_EQ(gelesen(), 1);
    EXPECT_EQ(dateiwahl(), 0);
    EXPECT_TRUE(std::filesystem::exists(datei));
    EXPECT_EQ(ScriptMenuPick(Leiste(), MENU_MENU1_PUNKT4), 0);
    EXPECT_EQ(gelesen(), 2);
    EXPECT_EQ(dateiwahl(), 1);
    EXPECT_EQ(GET_ONLINE(), 1);
}

// After going OFF-Line the data set's valve type decides the standalone mark: "QMR" at its start,
// with that case, and nothing else.
// Each valve type on its own, so that each stays short on a busy machine.
struct MarkenFall {
    const char* name;
    const char* typ;
    int marke;
};
const MarkenFall kMarkenFaelle[] = {
    {"QmrS", "QMR-S 10", 1},
    {"LowerCase", "qmr-s 10", 0},
    {"OtherValve", "4WRPEH 10", 0},
};

void PrintTo(const MarkenFall& f, std::ostream* os) {
    *os << f.name;
}

class MenueMarke : public MenueTest, public ::testing::WithParamInterface<MarkenFall> {};

TEST_P(MenueMarke, OffLineSetsTheStandaloneMarkFromTheValveType) {
    const MarkenFall& f = GetParam();
    Bereit(devsim::Family::Qmr, 1);
    iSetParamWert(545, 0, f.typ, 0, 0.0);
    SET_QMR_GERAET(1 - f.marke);
    OfflineErlaubt();
    boxen->Antwort(TASTE_JA, "broken off");  // OK
    EXPECT_EQ(ScriptMenuPick(Leiste(), MENU_MENU1_PUNKT7), 0);
    ASSERT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(GET_QMR_GERAET(), f.marke);
    Schliessen();
}

INSTANTIATE_TEST_SUITE_P(MenueTest, MenueMarke, ::testing::ValuesIn(kMarkenFaelle),
                         [](const ::testing::TestParamInfo<MarkenFall>& i) {
                             return std::string(i.param.name);
                         });

// A tour of the program in German and English, recorded as screenshots: the main window at start,
// each window the menu offers on an enhanced controller, and the main window in demo mode. Each
// language's tour goes in two halves, which run in parallel: the main window at start and the first
// half of the windows, then the other half and demo mode.
struct TourTeil {
    int sprache;
    int haelfte;
};
void PrintTo(const TourTeil& t, std::ostream* os) {
    *os << (t.sprache == 0 ? "German" : "English") << ", half " << t.haelfte + 1;
}
class Tour : public MenueTest, public ::testing::WithParamInterface<TourTeil> {};

TEST_P(Tour, TourInGermanAndEnglish) {
    const int sprache = GetParam().sprache;
    const bool erste = GetParam().haelfte == 0;
    const std::string kuerzel = sprache == 0 ? "de" : "en";
    Bereit(2, sprache);
    if (erste) Grab("tour_" + kuerzel + "_start.png");
    const std::size_t mitte = std::size(kFenster) / 2;
    for (std::size_t i = erste ? 0 : mitte; i < (erste ? mitte : std::size(kFenster)); ++i) {
        const Fenster& f = kFenster[i];
        if (!Da(f.item) || Gedimmt(f.item)) continue;
        SCOPED_TRACE(f.name);
        if (f.ja[sprache]) boxen->Antwort(TASTE_JA, f.ja[sprache]);
        grab = "tour_" + kuerzel + "_" + f.name + ".png";
        EXPECT_TRUE(Waehlen(f.item));
        boxen->Leeren();
    }
    grab.clear();
    Schliessen();
    if (erste) return;

    SET_DEMO(1);
    INITIALISIERUNG(1, 0);
    SET_SPRACHE(sprache);
    vHauptfensterZuruecksetzen(0);
    Oeffnen();
    EXPECT_EQ(Feld(3), "Demo");
    Grab("tour_" + kuerzel + "_demo.png");
    Schliessen();
    SET_DEMO(0);
}

INSTANTIATE_TEST_SUITE_P(MenueTest, Tour,
                         ::testing::Values(TourTeil{0, 0}, TourTeil{0, 1}, TourTeil{1, 0}, TourTeil{1, 1}),
                         [](const ::testing::TestParamInfo<TourTeil>& i) {
                             return std::string(i.param.sprache == 0 ? "German" : "English") +
                                    (i.param.haelfte == 0 ? "FirstHalf" : "SecondHalf");
                         });

std::vector<KartenHaelfte> KartenHaelften() {
    std::vector<KartenHaelfte> v;
    for (const Karte_& k : kKarten)
        for (int h : {0, 1}) v.push_back({k, h});
    return v;
}
INSTANTIATE_TEST_SUITE_P(Menu, JedeKarte, ::testing::ValuesIn(KartenHaelften()),
                         [](const ::testing::TestParamInfo<KartenHaelfte>& i) {
                             return std::string(i.param.karte.name) +
                                    (i.param.haelfte == 0 ? "FirstHalf" : "SecondHalf");
                         });

// Datei > On Line gehen, chosen in the main loop, asks whether to take over the card's data: the
// status line stays OFF-Line while the question is open and says ON-Line only once the program is
// ON-Line (after "Daten übernehmen"); after "Abbrechen" it is OFF-Line, and Datei offers "On Line
// gehen" again.
TEST_F(MenueTest, StatusLineSaysOnLineOnlyOnceOnLine) {
    struct Fall {
        const char* name;
        int knopf;               // the answer to the question
        const char* nachher;     // status field 2 afterwards
        const char* menuePunkt;  // what Datei offers afterwards
    };
    const Fall faelle[] = {
        {"Daten übernehmen", TASTE_UEB, "ON-Line", "__Off Line gehen..."},
        {"Abbrechen", TASTE_ABBR, "OFF-Line", "__On Line gehen... "},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Vl6Typ2();
        Gelesen();
        OfflineErlaubt();
        iSetParamWert(61, 0, nullptr, 0, 0.0);  // German
        Oeffnen();
        OFFLINE_SCHALTEN(0);
        MENUE_AKTUALISIEREN(1);
        ASSERT_EQ(Feld(2), "OFF-Line");
        ASSERT_EQ(Text(MENU_MENU1_PUNKT7), "__On Line gehen... ");

        std::string waehrend;
        bool beantwortet = false;
        boxen->Aktion([this] { EXPECT_EQ(ScriptMenuPick(Leiste(), MENU_MENU1_PUNKT7), 0); });
        Im("On Line gehen", [&](int panel) {
            waehrend = Feld(2);
            EXPECT_EQ(ScriptCommit(panel, f.knopf), 0);
            beantwortet = true;
        });
        boxen->Aktion([] { QuitUserInterface(0); },
                      [&] { return beantwortet && Oben() == 0 && iMeldungPanel() == 0; });
        EXPECT_EQ(RunUserInterface(), 0);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(waehrend, "OFF-Line") << "the status line while the question was open";
        EXPECT_EQ(Feld(2), f.nachher);
        EXPECT_EQ(Text(MENU_MENU1_PUNKT7), f.menuePunkt);
        boxen->Leeren();
        Schliessen();
    }
}

}  // namespace
