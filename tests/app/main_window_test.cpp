// The main window without a card: sizing to the screen and the device picture, the title, the menu
// texts in three languages with the state-dependent items, the service items, the status line as
// the status bytes make it, the graph's mouse mode and the close box.
#include "app/main_window.h"

#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <array>
#include <filesystem>

#include "app/online.h"
#include "main_window_fixture.h"
#include "platform/gui/graph.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/panel_desc.h"
#include "platform/util/charset.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/native_check.h"

namespace {

// An ident of the family's default with the card-type digit given.
std::string Kennung(bool vl6, int typ) {
    std::string k = devsim::DefaultIdent(vl6 ? devsim::Family::Vl6 : devsim::Family::Qmr, typ);
    return k;
}

void Geraet(bool vl6, int typ, int standalone = 0) {
    SET_GERAETEKENNUNG(Kennung(vl6, typ).c_str());
    SET_VL6_FAMILIE(vl6 ? 1 : 0);
    SET_QMR_GERAET(standalone);
}

// The menu bar's height: the panel leaves room for it.
int Menue() {
    int m = -1;
    EXPECT_EQ(GetPanelAttribute(iHauptPanel, ATTR_MENU_HEIGHT, &m), 0);
    EXPECT_GT(m, 0);
    return m;
}

// The panel follows the screen area less 20 pixels and its menu bar, the picture the width and width / 1.33,
// and the picture's name the family, the card type, the standalone mark and the width.
TEST_F(HauptfensterTest, SizingFollowsTheScreen) {
    struct Fall {
        int schirmH, schirmB;
        bool vl6;
        int typ, standalone;
        int h, b, bildH, bildB;
        const char* bild;
    } faelle[] = {
        {768, 1024, true, 2, 0, 748, 1004, 754, 1004, "vl6eh_1024.pcx"},
        {768, 1024, true, 1, 0, 748, 1004, 754, 1004, "vl6_1024.pcx"},
        {600, 800, false, 1, 0, 580, 780, 586, 780, "qmr_800.pcx"},
        {600, 800, false, 0, 1, 580, 780, 586, 780, "sta_800.pcx"},
        {821, 1100, false, 1, 0, 801, 1080, 812, 1080, "qmr_1024.pcx"},
        // A screen below the panel's least size still gives the least size.
        {200, 250, true, 0, 0, HAUPTPANEL_MIN_HOEHE, HAUPTPANEL_MIN_BREITE, 300, 400, "vl6_800.pcx"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.bild);
        Geraet(f.vl6, f.typ, f.standalone);
        g_schirmHoehe = f.schirmH;
        g_schirmBreite = f.schirmB;
        vHauptfensterZuruecksetzen(0);
        Oeffnen();
        int h = 0, b = 0, bh = 0, bb = 0;
        GetPanelAttribute(iHauptPanel, ATTR_HEIGHT, &h);
        GetPanelAttribute(iHauptPanel, ATTR_WIDTH, &b);
        GetCtrlAttribute(iHauptPanel, MAINPANEL_BACKGROUND, ATTR_HEIGHT, &bh);
        GetCtrlAttribute(iHauptPanel, MAINPANEL_BACKGROUND, ATTR_WIDTH, &bb);
        EXPECT_EQ(h, std::max(f.h - Menue(), HAUPTPANEL_MIN_HOEHE));
        EXPECT_EQ(b, f.b);
        EXPECT_EQ(bh, f.bildH);
        EXPECT_EQ(bb, f.bildB);
        EXPECT_STREQ(pHauptBild(), f.bild);
        Schliessen();
    }
}

// On the screen itself the whole window (menu bar, client area, status line) lies within the
// screen's available area, with nothing to scroll: the status line is seen.
TEST_F(HauptfensterTest, WindowWithItsMenuBarFitsOnTheScreen) {
    pfBildschirmGroesse = GetScreenSize;
    Oeffnen();
    const gui::Panel* p = gui::FindPanel(iHauptPanel);
    ASSERT_TRUE(p && p->window);
    const QRect area = p->window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(p->window->frameGeometry()))
        << "window " << p->window->frameGeometry().height() << " high on " << area.height();
    EXPECT_EQ(p->scroller.data(), nullptr);
    int felder = 0;
    for (const auto& [id, c] : p->controls) {
        if (c->style != CTRL_TEXT_BOX || !c->widget) continue;
        ++felder;
        const QRect feld(c->widget->mapTo(p->window, QPoint(0, 0)), c->widget->size());
        EXPECT_TRUE(p->window->rect().contains(feld)) << "status field " << id;
    }
    EXPECT_EQ(felder, 12);
}

// A panel that runs past the screen area is made smaller once per run; a place beyond half the
// area (a second screen) never gives less than the least size.
TEST_F(HauptfensterTest, FirstFitCorrectionOnce) {
    // On the real screen the panel of the screen area less 20 is centred 10 pixels from the left,
    // so its right edge runs 10 pixels past the area: the correction takes twice the left off.
    int rh = 0, rb = 0;
    Oeffnen();
    ASSERT_EQ(GetScreenSize(&rh, &rb), 0);
    g_schirmHoehe = rh;
    g_schirmBreite = rb;
    vHauptfensterZuruecksetzen(1);
    PanelCallback(iHauptPanel, -1, nullptr, 0, 0);
    int h = 0, b = 0;
    GetPanelAttribute(iHauptPanel, ATTR_HEIGHT, &h);
    GetPanelAttribute(iHauptPanel, ATTR_WIDTH, &b);
    // Places are whole device pixels: the left place read back can be a pixel off. The window's
    // frame is centred with the panel, so the left place is half of what the panel leaves of the
    // screen's width.
    const int schirm =
        static_cast<int>(gui::FindPanel(iHauptPanel)->window->screen()->availableGeometry().width() /
                         gui::PixelFactor(gui::Axis::Horizontal));
    EXPECT_NEAR(b, rb - 20 - (schirm - (rb - 20)), 2);
    EXPECT_LE(h, rh - 20);
    // Spent: the same overrun later changes nothing.
    SetPanelSize(iHauptPanel, rh - 20, rb - 20);
    PanelCallback(iHauptPanel, EVENT_PANEL_SIZE, nullptr, 0, 0);
    GetPanelAttribute(iHauptPanel, ATTR_HEIGHT, &h);
    GetPanelAttribute(iHauptPanel, ATTR_WIDTH, &b);
    EXPECT_EQ(h, rh - 20);
    EXPECT_EQ(b, rb - 20);

    // A small area centred on a larger screen lies beyond half of it (as a window on a second
    // screen would): the correction would go negative, the panel keeps its least size.
    g_schirmHoehe = 340;
    g_schirmBreite = 440;
    vHauptfensterZuruecksetzen(1);
    PanelCallback(iHauptPanel, -1, nullptr, 0, 0);  // 320 x 420, centred on the larger screen
    GetPanelAttribute(iHauptPanel, ATTR_HEIGHT, &h);
    GetPanelAttribute(iHauptPanel, ATTR_WIDTH, &b);
    EXPECT_EQ(h, HAUPTPANEL_MIN_HOEHE);
    EXPECT_EQ(b, 400);
}

// A family change shows the other family's picture without moving the window.
TEST_F(HauptfensterTest, FamilyChangeKeepsThePlace) {
    g_schirmHoehe = 480;
    g_schirmBreite = 640;
    Geraet(false, 1);
    Oeffnen();
    EXPECT_STREQ(pHauptBild(), "qmr_800.pcx");
    SetPanelPos(iHauptPanel, 30, 40);
    int oben = 0, links = 0;
    GetPanelAttribute(iHauptPanel, ATTR_TOP, &oben);
    GetPanelAttribute(iHauptPanel, ATTR_LEFT, &links);
    SET_GERAETEKENNUNG(Kennung(true, 2).c_str());
    SET_VL6_FAMILIE(1);
    EXPECT_STREQ(pHauptBild(), "vl6eh_800.pcx");
    int o2 = 0, l2 = 0, h = 0;
    GetPanelAttribute(iHauptPanel, ATTR_TOP, &o2);
    GetPanelAttribute(iHauptPanel, ATTR_LEFT, &l2);
    GetPanelAttribute(iHauptPanel, ATTR_HEIGHT, &h);
    EXPECT_EQ(o2, oben);
    EXPECT_EQ(l2, links);
    EXPECT_EQ(h, 460 - Menue());
}

// Once on screen the window keeps the place the user gave it and its size through every step that
// rebuilds the menu bar or lays the window out again (Datei > Neu, Speichern unter, going OFF-Line
// all rebuild the menu bar); a screen of another size gives it the new size where it stands, never
// centred again.
TEST_F(HauptfensterTest, ShownWindowKeepsPlaceAndSize) {
    struct Fall {
        const char* schritt;
        void (*tun)();
    } faelle[] = {
        {"menu bar rebuilt", [] { MENUE_AKTUALISIEREN(1); }},
        {"panel size event", [] { PanelCallback(iHauptPanel, EVENT_PANEL_SIZE, nullptr, 0, 0); }},
        {"family picture", [] { PanelCallback(0, -1, nullptr, 0, 0); }},
    };
    g_schirmHoehe = 480;
    g_schirmBreite = 640;
    Oeffnen();
    SetPanelPos(iHauptPanel, 30, 40);  // where the user put it
    const auto lage = [] {
        std::array<int, 4> v{};
        GetPanelAttribute(iHauptPanel, ATTR_TOP, &v[0]);
        GetPanelAttribute(iHauptPanel, ATTR_LEFT, &v[1]);
        GetPanelAttribute(iHauptPanel, ATTR_HEIGHT, &v[2]);
        GetPanelAttribute(iHauptPanel, ATTR_WIDTH, &v[3]);
        return v;
    };
    const auto fenster = [] {
        const QRect r = gui::FindPanel(iHauptPanel)->window->geometry();
        return std::array<int, 4>{r.x(), r.y(), r.width(), r.height()};
    };
    const std::array<int, 4> vorher = lage(), fensterVorher = fenster();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.schritt);
        f.tun();
        EXPECT_EQ(lage(), vorher);
        EXPECT_EQ(fenster(), fensterVorher);
    }
    g_schirmHoehe = 460;
    g_schirmBreite = 620;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string("another screen size, ") + f.schritt);
        f.tun();
        const std::array<int, 4> jetzt = lage();
        EXPECT_EQ(jetzt[0], 30);
        EXPECT_EQ(jetzt[1], 40);
        EXPECT_EQ(jetzt[2], vorher[2] - 20);
        EXPECT_EQ(jetzt[3], vorher[3] - 20);
    }
}

// The title joins program, file, card type and family and is cut to 81 characters, a character
// never split.
// The main window is the only native window of its widgets: its menu bar and client area are
// drawn into it, also while a window of its own (as each dialog is) is open over it.
TEST_F(HauptfensterTest, OnlyTheWindowIsNative) {
    Oeffnen();
    ExpectOnlyWindowsNative("the main window");
    const int dialog = NewPanel(iHauptPanel, "Dialog", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 200, 300);
    ASSERT_GT(dialog, 0);
    DisplayPanel(dialog);
    ExpectOnlyWindowsNative("the main window with a window of its own");
    DiscardPanel(dialog);
}

TEST_F(HauptfensterTest, TitleCutAt81Characters) {
    Geraet(true, 2);
    Oeffnen();
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    const std::string kurz = sFensterTitel("a.par");
    EXPECT_EQ(kurz.rfind(" TERV QMR/VL6  -  a.par  -  ", 0), 0u) << kurz;
    EXPECT_NE(kurz.find("  -  VL6"), std::string::npos) << kurz;
    const std::string lang = sFensterTitel("/home/nutzer/Prüfstände/Übergabe/äußerst_lange_Datensätze/x.par");
    EXPECT_EQ(Utf8Length(lang), 81u);
    EXPECT_TRUE(IsCp1252Text(lang));  // whole characters only
    FENSTERTITEL_SETZEN("/home/nutzer/Prüfstände/Übergabe/äußerst_lange_Datensätze/x.par");
    std::string titel;
    GetPanelAttribute(iHauptPanel, ATTR_TITLE, &titel);
    EXPECT_EQ(titel, lang);
}

// Texts by language and state: item 10 by ON-Line, 45 by Local Control, 46 by the enable, 51 by
// parameter 901, menu 17 by the fixed-setpoint capability; check marks of 53 and 54.
TEST_F(HauptfensterTest, MenuTextsByLanguageAndState) {
    struct Fall {
        int sprache, online, steuer, p901, p902;
        const char *menue2, *p10, *p45, *p46, *p51;
        int haken53, haken54;
    } faelle[] = {
        {0, 0, 0, 0, 0, "__Datei", "__On Line gehen... ", "__TERV Bedienung", "__Freigabe",
         "__Einrichten ein", 0, 0},
        {0, 1, 3, 1, 0, "__Datei", "__Off Line gehen...", "__Lokale Bedienung", "__Sperren",
         "__Einrichten aus", 1, 0},
        {1, 0, 1, 1, 1, "__File", "Activate __On Line... ", "__Local Control", "__Enable", "__Setup off", 0,
         1},
        {2, 1, 0, 0, 1, "__Fichier", "Activer __Off Line...", "__Opération TERV", "__En service",
         "__Installation en service", 0, 0},
        // Values outside their lists (from a file) are shown as they stand.
        {1, 0, 0, 7, -3, "__File", "Activate __On Line... ", "__TERV Control", "__Enable", "__Setup off", 0,
         1},
    };
    Geraet(true, 2);
    SET_STATUS_VERFUEGBAR(1);
    iSetParamWert(41, 0, nullptr, -9, 0.0);
    Oeffnen();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.p51);
        iSetParamWert(61, 0, nullptr, f.sprache, 0.0);
        SET_ONLINE(f.online);
        SET_STEUERBYTE(1, f.steuer);
        iSetParamWert(901, 0, nullptr, f.p901, 0.0);
        iSetParamWert(902, 0, nullptr, f.p902, 0.0);
        MENUE_AKTUALISIEREN(1);
        EXPECT_EQ(Text(MENU_MENU1), f.menue2);
        EXPECT_EQ(Text(MENU_MENU1_PUNKT7), f.p10);
        EXPECT_EQ(Text(MENU_MENU4_PUNKT2), f.p45);
        EXPECT_EQ(Text(MENU_MENU4_PUNKT3), f.p46);
        EXPECT_EQ(Text(MENU_MENU9_PUNKT1), f.p51);
        EXPECT_EQ(Attribut(MENU_MENU9_PUNKT2, ATTR_ITEM_CHECKED), f.haken53);
        EXPECT_EQ(Attribut(MENU_MENU9_PUNKT3, ATTR_ITEM_CHECKED), f.haken54);
    }
    SET_ONLINE(0);
}

// Item 10 shows "on.ico" OFF-Line and "off.ico" ON-Line, looked up beside the program; without the
// files it has no picture.
TEST_F(HauptfensterTest, ItemTenPictureFollowsTheState) {
    Oeffnen();
    std::string bild = "x";
    GetMenuBarAttribute(Leiste(), MENU_MENU1_PUNKT7, ATTR_ITEM_BITMAP, &bild);
    EXPECT_EQ(bild, "");
    // The build puts the icons beside the program, one folder above the test programs.
    const std::filesystem::path icons =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    for (const char* name : {"on.ico", "off.ico"})
        std::filesystem::copy_file(icons / name, std::filesystem::path(dir_.Path()) / name);
    for (int online : {0, 1}) {
        SET_ONLINE(online);
        MENUE_AKTUALISIEREN(1);
        GetMenuBarAttribute(Leiste(), MENU_MENU1_PUNKT7, ATTR_ITEM_BITMAP, &bild);
        EXPECT_EQ(std::filesystem::path(bild).filename(), online ? "off.ico" : "on.ico");
    }
    SET_ONLINE(0);
}

// The menu bar follows the device: items that do not exist are removed, and the dimming follows
// the state; menu 17 reads by the fixed-setpoint capability.
TEST_F(HauptfensterTest, MenuExistenceFollowsTheDevice) {
    Geraet(false, 1);
    SET_STATUS_VERFUEGBAR(0);
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    Oeffnen();
    EXPECT_FALSE(Da(MENU_MENU4_PUNKT2));  // no status bytes: no Local Control item
    EXPECT_FALSE(Da(MENU_MENU8));         // card type 1 without fixed setpoints
    EXPECT_TRUE(Da(MENU_MENU7_PUNKT3));   // Index: family one
    EXPECT_FALSE(Da(MENU_MENU7_PUNKT7));
    EXPECT_EQ(Attribut(MENU_MENU1_PUNKT8, ATTR_ITEM_DIMMED), 1);  // OFF-Line
    Geraet(true, 2);
    SET_STATUS_VERFUEGBAR(1);
    MENUE_AKTUALISIEREN(1);
    EXPECT_TRUE(Da(MENU_MENU4_PUNKT2));
    EXPECT_TRUE(Da(MENU_MENU8));
    EXPECT_EQ(Text(MENU_MENU8), GET_PROFILGENERATOR() ? "Command __value fixe" : "P__rofiles");
    EXPECT_FALSE(Da(MENU_MENU7_PUNKT3));
    EXPECT_TRUE(Da(MENU_MENU7_PUNKT7));
}

// The main window of each family and card type in German and English: picture area empty, menu
// bar, toolbar and status line whole.
// The main window of each card in one language, grabbed; one test per language, so that each stays
// short on a busy machine.
class HauptfensterBilder : public HauptfensterTest {
  protected:
    void Bilder(int sprache) {
        struct Fall {
            bool vl6;
            int typ;
            const char* name;
        } faelle[] = {{false, 0, "qmr0"},
                      {false, 1, "qmr1"},
                      {true, 0, "vl6_0"},
                      {true, 1, "vl6_1"},
                      {true, 2, "vl6_2"}};
        for (const auto& f : faelle) {
            Geraet(f.vl6, f.typ);
            SET_STATUS_VERFUEGBAR(f.vl6 ? 1 : 0);
            iSetParamWert(61, 0, nullptr, sprache, 0.0);
            vHauptfensterZuruecksetzen(0);
            Oeffnen();
            EXPECT_EQ(Feld(0), "TERV State:");
            EXPECT_EQ(Feld(5), "Device State:");
            EXPECT_EQ(Feld(2), "OFF-Line");
            EXPECT_GT(iToolbarHandle(), 0);
            Grab(std::string("main_window_") + f.name + (sprache == 0 ? "_de.png" : "_en.png"));
            Schliessen();
        }
    }
};

TEST_F(HauptfensterBilder, WindowPicturesInGerman) {
    Bilder(0);
}

TEST_F(HauptfensterBilder, WindowPicturesInEnglish) {
    Bilder(1);
}

// The hidden button's request adds each service item once, also when asked twice; a rebuild
// takes them away and the next request adds them again; OFF-Line item 67 becomes selectable; mode
// 4 removes them. A refresh in another mode ends the request.
TEST_F(HauptfensterTest, ServiceItemsAddedOnce) {
    Geraet(true, 2);
    SET_STATUS_VERFUEGBAR(1);
    SET_CLEAR_EEPROM(1);
    SET_TEMPERATUR(1);
    SET_LVDT(1);
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    SET_ONLINE(1);
    Oeffnen();
    for (int runde = 0; runde < 2; ++runde) {
        SCOPED_TRACE(runde);
        SET_SERVICE_ANFRAGE(1);
        MENUE_AKTUALISIEREN(3);
        MENUE_AKTUALISIEREN(3);
        for (const char* t :
             {"Werkseinstellungen speichern", "Bus-Werkseinstellungen speichern", "Limiten setzen",
              "Clear EEPROM", " Temperature monitoring", "LVDT Einstellungen"})
            EXPECT_EQ(Anzahl(t), 1) << t;
        EXPECT_EQ(GET_TEMPERATUR_MENUE(), 1);
        MENUE_AKTUALISIEREN(1);
        EXPECT_EQ(Anzahl("Limiten setzen"), 0);
    }
    // The request ends with any other mode.
    SET_SERVICE_ANFRAGE(1);
    MENUE_AKTUALISIEREN(0);
    MENUE_AKTUALISIEREN(3);
    EXPECT_EQ(Anzahl("Limiten setzen"), 0);

    SET_ONLINE(0);
    MENUE_AKTUALISIEREN(1);
    EXPECT_EQ(Attribut(MENU_MENU7_PUNKT4, ATTR_ITEM_DIMMED), 1);
    SET_SERVICE_ANFRAGE(1);
    MENUE_AKTUALISIEREN(3);
    EXPECT_EQ(Anzahl("Limiten setzen"), 1);
    EXPECT_EQ(Anzahl("Clear EEPROM"), 0);  // ON-Line only
    EXPECT_EQ(Attribut(MENU_MENU7_PUNKT4, ATTR_ITEM_DIMMED), 0);
    Grab("main_window_service_items.png");
    // A service item calls the callback registered under its name when it is picked, also when the
    // name was registered after the item was added.
    static int aufrufe = 0;
    RegisterMenuCallback("KonfSetLimit", [](int, int, void*, int) { ++aufrufe; });
    EXPECT_EQ(ScriptMenuPick(Leiste(), Finden("Limiten setzen")), 0);
    EXPECT_EQ(aufrufe, 1);
    MENUE_AKTUALISIEREN(4);
    EXPECT_EQ(Anzahl("Limiten setzen"), 0);
    EXPECT_EQ(Anzahl(" Temperature monitoring"), 0);
    EXPECT_EQ(GET_TEMPERATUR_MENUE(), 0);
}

// The status line as the stored status bytes make it, per device: each field's text and colour
// code, and the live-data window refreshed once per change of what fields 6 and 8 show.
TEST_F(HauptfensterTest, StatusLineFromStatusBytes) {
    struct Fall {
        bool vl6;
        int typ, s1, s2, p901;
        const char *f4, *f6, *f7, *f8, *f9, *f10, *f11;
        int c10, c11;
        int anaDaten;  // refreshes of the live-data window by this case
    } faelle[] = {
        {true, 2, 0x46, 0x00, 0, "", "Automatic", "", "Remote TERV", "", "Active", "Ready", 3, 3, 1},
        {true, 2, 0x46, 0x00, 0, "", "Automatic", "", "Remote TERV", "", "Active", "Ready", 3, 3, 0},
        {true, 2, 0xA2, 0x01, 0, "", "Manual", "", "Local", "", "Disabled", "Ready", 2, 3, 2},
        {true, 2, 0x0C, 0x00, 1, "", "Automatic", "", "Remote", "Setup mode", "Hold", "Error", 4, 2, 2},
        {true, 2, 0x78, 0x00, 1, "", "Automatic", "", "", "Warning", "Init", "Error", 2, 2, 1},
        {true, 1, 0xFF, 0xFF, 0, "", "Automatic", "", "", "Warning", "Active", "Error", 3, 2, 0},
        {false, 1, 0x86, 0x00, 0, "", "", "", "Remote", "", "Active", "Ready", 3, 3, 1},
    };
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    Geraet(true, 2);
    SET_STATUS_VERFUEGBAR(1);
    SET_ONLINE(1);
    // Wide enough for every text in its field (on 1024 pixels the narrow fields shorten them).
    g_schirmHoehe = 1080;
    g_schirmBreite = 1920;
    Oeffnen();  // status byte 1 is 0: "Remote", "Automatic"
    g_anaDaten = 0;
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.s1) + " " + std::to_string(f.typ));
        Geraet(f.vl6, f.typ);
        SET_STATUS_VERFUEGBAR(1);
        SET_STATUSBYTE(1, f.s1);
        SET_STATUSBYTE(2, f.s2);
        iSetParamWert(901, 0, nullptr, f.p901, 0.0);
        const int vorher = g_anaDaten;
        MENUE_AKTUALISIEREN(5);
        EXPECT_EQ(Feld(1), "COM " + std::to_string(GET_COMPORT()));
        EXPECT_EQ(Feld(2), "ON-Line");
        EXPECT_EQ(Farbe(2), 3);
        EXPECT_EQ(Feld(4), f.f4);
        EXPECT_EQ(Feld(6), f.f6);
        EXPECT_EQ(Feld(7), f.f7);
        EXPECT_EQ(Feld(8), f.f8);
        EXPECT_EQ(Feld(9), f.f9);
        EXPECT_EQ(Feld(10), f.f10);
        EXPECT_EQ(Feld(11), f.f11);
        EXPECT_EQ(Farbe(10), f.c10);
        EXPECT_EQ(Farbe(11), f.c11);
        if (!std::string(f.f9).empty()) {
            EXPECT_EQ(Farbe(9), 4);
        }
        EXPECT_EQ(g_anaDaten - vorher, f.anaDaten);
    }
    // The acknowledged inconsistency, the characteristic optimisation and the family-one derating.
    SET_INKONSISTENZ_BESTAETIGT(1);
    SET_KL_OPTIMIERUNG(1);
    SET_TEMPERATUR(1);
    SET_STATUSBYTE(1, 0x86);
    SET_STATUSBYTE(2, 0x01);
    MENUE_AKTUALISIEREN(5);
    EXPECT_EQ(Feld(4), "Parameter inconsistency");
    EXPECT_EQ(Farbe(4), 4);
    EXPECT_EQ(Feld(7), "KL-Optimierung");
    EXPECT_EQ(Farbe(7), 3);
    EXPECT_EQ(Feld(6), "Derating");
    EXPECT_EQ(Farbe(6), 4);
    Grab("main_window_status_line.png");
    // Demo, USB; OFF-Line empties the device fields.
    SET_DEMO(1);
    SET_USB(1);
    SET_ONLINE(0);
    MENUE_AKTUALISIEREN(5);
    EXPECT_EQ(Feld(1), "USB");
    EXPECT_EQ(Feld(2), "OFF-Line");
    EXPECT_EQ(Farbe(2), 2);
    EXPECT_EQ(Feld(3), "Demo");
    for (int f : {4, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(Feld(f), "") << f;
}

// The mouse mode of the profile graph: Ctrl or Alt with a click gives 0, a commit after a left
// double click 1000, a plain commit 1.
TEST_F(HauptfensterTest, GraphMouseMode) {
    struct Fall {
        int vorher, event, tasten, ereignis, modus;
    } faelle[] = {
        {0, EVENT_LEFT_CLICK, 0, 3, 3},
        {0, EVENT_LEFT_CLICK, VAL_MENUKEY_MODIFIER, 3, 0},
        {0, EVENT_RIGHT_DOUBLE_CLICK, VAL_UNDERLINE_MODIFIER, 6, 0},
        {4, EVENT_COMMIT, 0, 1, 1000},
        {4, EVENT_COMMIT, VAL_MENUKEY_MODIFIER, 1, 1000},
        {3, EVENT_COMMIT, 0, 1, 1},
        {3, EVENT_COMMIT, VAL_UNDERLINE_MODIFIER, 1, 3},
        {5, EVENT_KEYPRESS, 0, 9, 5},
    };
    const int panel = NewPanel(0, "Graph", 10, 10, 200, 300);
    const int graph = NewCtrl(panel, CTRL_GRAPH, "", 10, 10);
    DisplayPanel(panel);
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.event) + " " + std::to_string(f.tasten));
        // The keys held with the last mouse event on the graph are the keys the mode reads.
        ASSERT_EQ(ScriptGraphDrag(panel, graph, 1.0, 1.0, 1.0, 1.0, 1, f.tasten), 0);
        iGrafikEreignis = 9;
        iGrafikMausModus = f.vorher;
        GRAFIK_MAUSMODUS(f.event);
        EXPECT_EQ(iGrafikEreignis, f.ereignis);
        EXPECT_EQ(iGrafikMausModus, f.modus);
    }
    DiscardPanel(panel);
}

// The close box runs the orderly exit: the quit question, answered No, keeps the program.
TEST_F(HauptfensterTest, CloseAsksToQuit) {
    Oeffnen();
    boxen->Antwort(TASTE_NEIN);
    ScriptClose(iHauptPanel);
    EXPECT_EQ(boxen->MitKnoepfen(), 1);
    EXPECT_EQ(iBeendenBestaetigt(), 0);
}

}  // namespace
