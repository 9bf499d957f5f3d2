// The main window's panel, its sizing to the screen with the device picture, its title, its menu
// bar (texts in three languages, existence and dimming, the service items) and the seams through
// which the start-up and the lower folders reach it.
#include "app/main_window.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "app/frame_hooks.h"
#include "app/frame_values.h"
#include "app/help_panels.h"
#include "app/online.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/util/charset.h"
#include "platform/util/files.h"
#include "state/device_ident.h"
#include "state/hooks.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/main_toolbar.h"
#include "ui/menu_rules.h"
#include "ui/modeless.h"
#include "ui/status_line.h"

int (*pfBildschirmGroesse)(int* hoehe, int* breite) = GetScreenSize;

namespace {

constexpr int kRand = 20;          // the screen area less this many pixels each way
constexpr int kTitelZeichen = 81;  // the leading blank and 80 more
constexpr double kBildVerhaeltnis = 1.33;

int g_hoehe = 0;  // screen area as last applied
int g_breite = 0;
int g_breit = 0;           // 1 when the stored width exceeds 800
int g_ersteKorrektur = 1;  // the one correction of an oversized panel is still due
const char* g_bild = "";
int g_serviceAnfrage = 0;
int g_onlineGezeigt = -1;  // the ON-Line state that item 10 and its picture offer the switch from

// ---------------- Device picture ----------------

const char* BildName() {
    if (!GET_VL6_FAMILIE()) {
        if (GET_QMR_GERAET()) return g_breit ? "sta_1024.pcx" : "sta_800.pcx";
        return g_breit ? "qmr_1024.pcx" : "qmr_800.pcx";
    }
    if (GET_KARTENTYP() == 2) return g_breit ? "vl6eh_1024.pcx" : "vl6eh_800.pcx";
    return g_breit ? "vl6_1024.pcx" : "vl6_800.pcx";
}

// Shows the picture of the family and card type; a file that cannot be read leaves the area empty.
void BildZeigen(int panel) {
    g_bild = BildName();
    DisplayImageFile(panel, MAINPANEL_BACKGROUND, g_bild);
}

void Zentrieren(int panel) {
    SetPanelAttribute(panel, ATTR_TOP, VAL_AUTO_CENTER);
    SetPanelAttribute(panel, ATTR_LEFT, VAL_AUTO_CENTER);
}

// ---------------- Menu texts ----------------

struct MenueText {
    int id;
    const char* text[3];
};

constexpr MenueText kMenueTexte[] = {
    {MENU_MENU1, {"__Datei", "__File", "__Fichier"}},
    {MENU_MENU1_PUNKT1, {"__Neu", "__New", "__Nouveau"}},
    {MENU_MENU1_PUNKT2, {"__Laden...", "__Open...", "__Charger..."}},
    {MENU_MENU1_PUNKT3, {"__Speichern", "__Save", "En__registrer"}},
    {MENU_MENU1_PUNKT4, {"Speichern __unter...", "Save __as...", "Enregistrer __sous..."}},
    {MENU_MENU1_PUNKT5, {"D__rucken...", "__Print...", "Im__primer..."}},
    {MENU_MENU1_PUNKT6, {"Datei-__Info", "File-__Info", "Fichier-__Info"}},
    {MENU_MENU1_PUNKT11, {"__Parameter senden", "Send __parameters", "__Transmettre paramètres"}},
    {MENU_MENU1_PUNKT8, {"__Datensatz-Info", "__Datarecord-Info", "Info de __jeu de données "}},
    {MENU_MENU1_PUNKT9, {"S__oftware Download", "S__oftware Download", "S__oftware Download"}},
    {MENU_MENU1_PUNKT10, {"__Beenden", "E__xit", "__Quitter"}},
    {MENU_MENU8_PUNKT1, {"__Generator", "__Generator", "__Générateur"}},
    {MENU_MENU2, {"__Parameter", "__Parameters", "__Paramètres"}},
    {MENU_MENU2_PUNKT1, {"__Ventile", "__Valves", "__Valves"}},
    {MENU_MENU2_PUNKT6, {"__Hydromotor", "__Hydraulic motor", "__Hydro moteur"}},
    {MENU_MENU2_PUNKT2, {"__Rampen", "__Ramps", "__Rampes"}},
    {MENU_MENU2_PUNKT3,
     {"__Sollwert Generator", "__Command value generator", "__Génerateur valeur de consigne"}},
    {MENU_MENU2_PUNKT4, {"__Regler", "__Controller", "Rég__ulateur"}},
    {MENU_MENU2_PUNKT5, {"__Fenster", "__Window", "__Fenêtre"}},
    {MENU_MENU3, {"__Konfiguration", "__Configuration", "__Configuration"}},
    {MENU_MENU3_PUNKT1, {"__Reglermodus", "__Control mode", "__Genre de réglulateur"}},
    {MENU_MENU3_PUNKT2, {"__Betriebsart", "__Mode of operation", "G__enre de service"}},
    {MENU_MENU3_PUNKT3, {"__Signal Skalierung", "__Signal scaling", "__Calibrage signaux"}},
    {MENU_MENU3_PUNKT8, {"__Analogausgang", "__Analog output", "__Sortie analogique"}},
    {MENU_MENU3_PUNKT9,
     {"__Handbedienungs Parameter", "Manual __operation parameters", "__Paramètres opération à main"}},
    {MENU_MENU3_PUNKT4, {"__Digitale E/A", "__Digital I/O", "E/S __digitales"}},
    {MENU_MENU3_PUNKT5, {"__Werkseinstellung laden", "De__fault setting", "__Réglage d'usine"}},
    {MENU_MENU3_PUNKT10, {"ADC S__kalierung", "ADC sca__ling", "C__alibrage ADC"}},
    {MENU_MENU3_PUNKT6, {"Schn__ittstelle", "__Interface", "__Interface"}},
    {MENU_MENU3_PUNKT7, {"S__prache", "__Language", "__Langue"}},
    {MENU_MENU4, {"__Befehle", "C__ommands", "C__ommandes"}},
    {MENU_MENU4_PUNKT5, {"S__ollwertvorgabe", "__Command simulation", "__Simulation valeur de consigne"}},
    {MENU_MENU4_PUNKT1, {"__Ventil Betätigung", "__Valve operation", "Opération de __valve"}},
    {MENU_MENU4_PUNKT4, {"__Handbetrieb", "__Manual control", "Opération __manuel"}},
    {MENU_MENU5, {"__Feldbus", "Field__bus", "__Bus de terrain"}},
    {MENU_MENU5_PUNKT1, {"__Feldbus-Info", "__Fieldbus-Info", "__Information bus de terrain"}},
    {MENU_MENU5_PUNKT2, {"__Feldbus Parameter", "__Fieldbus Parameters", "__Paramètres bus de terrain"}},
    {MENU_MENU9, {"__Einrichtmodus", "__Setup mode", "__Mode d'installation"}},
    {MENU_MENU9_PUNKT2, {"__Position", "__Position", "__Position"}},
    {MENU_MENU9_PUNKT3, {"__Druck", "P__ressure", "P__ression"}},
    {MENU_MENU6, {"__Analyse", "__Analysis", "__Analyse"}},
    {MENU_MENU6_PUNKT1, {"Da__ten", " __Values", "__Valeurs"}},
    {MENU_MENU6_PUNKT2, {"__Signalaufzeichnung", "__Signal recording", "__Enregistrement"}},
    {MENU_MENU6_PUNKT3, {"__Diagnose", "__Diagnostics", "__Diagnose"}},
    {MENU_MENU6_PUNKT4, {"Tem__peratur-Statistik", "__Temperature statistics", "__Statistique température"}},
    {MENU_MENU7, {"__Hilfe", "__Help", "A__ide"}},
    {MENU_MENU7_PUNKT1,
     {"__Funktionsbeschreibung", "Description of the __function", "__Description de fonction"}},
    {MENU_MENU7_PUNKT2, {"__Inhalt", "__Contents", "__Contenu"}},
    {MENU_MENU7_PUNKT3, {"Inde__x", "Inde__x", "Inde__x"}},
    {MENU_MENU7_PUNKT7,
     {"__Schritt für Schritt Anleitung", "__Step by Step Guide", "I__nstructions étape par étape"}},
    {MENU_MENU7_PUNKT4, {"__Karten Identifikation", "__Card Identification", "Id__entification de la carte"}},
    {MENU_MENU7_PUNKT6, {"__MORVELAN im Web", "__MORVELAN on the Web", "__MORVELAN en Web"}},
    {MENU_MENU7_PUNKT5, {"I__nfo", "__Info", "__Info"}},
};

// The items whose text follows a state: the text while the state is clear, then while it is set.
struct ZustandsText {
    int id;
    const char* aus[3];
    const char* an[3];
};
constexpr ZustandsText kOnline{MENU_MENU1_PUNKT7,
                               {"__On Line gehen... ", "Activate __On Line... ", "Activer __On Line... "},
                               {"__Off Line gehen...", "Activate __Off Line...", "Activer __Off Line..."}};
constexpr ZustandsText kFestsollwerte{
    MENU_MENU8,
    {"P__rofile", "P__rofiles", "P__rofils"},
    {"Fest__sollwerte", "Command __value fixe", "__Valeur de consigne fixe"}};
constexpr ZustandsText kLokal{MENU_MENU4_PUNKT2,
                              {"__TERV Bedienung", "__TERV Control", "__Opération TERV"},
                              {"__Lokale Bedienung", "__Local Control", "__Opération local"}};
constexpr ZustandsText kFreigabe{MENU_MENU4_PUNKT3,
                                 {"__Freigabe", "__Enable", "__En service"},
                                 {"__Sperren", "__Disable", "__Hors service"}};
constexpr ZustandsText kEinrichten{MENU_MENU9_PUNKT1,
                                   {"__Einrichten ein", "__Setup on", "__Installation en service"},
                                   {"__Einrichten aus", "__Setup off", "__Installation hors service"}};

int MenueLeiste() {
    return iHauptPanel > 0 ? GetPanelMenuBar(iHauptPanel) : 0;
}

void ZustandSetzen(int bar, const ZustandsText& t, bool an, int sprache) {
    SetMenuBarAttribute(bar, t.id, ATTR_ITEM_NAME, an ? t.an[sprache] : t.aus[sprache]);
}

// Item 10 offers the switch away from the program's ON-Line state, with the picture of that switch
// (a file that cannot be read leaves the item without one). Written again only when the state
// differs from what the item offers, so that every refresh can call it.
void OnlineSchalterZeigen(int bar, int sprache) {
    const int online = GET_ONLINE() != 0 ? 1 : 0;
    if (online == g_onlineGezeigt) return;
    g_onlineGezeigt = online;
    ZustandSetzen(bar, kOnline, online != 0, sprache);
    SetMenuBarAttribute(bar, MENU_MENU1_PUNKT7, ATTR_ITEM_BITMAP,
                        JoinPath(ProgramDirectory(), online ? "off.ico" : "on.ico"));
}

// ---------------- Service items ----------------

// Stands in for a service callback until it is registered, and calls it by name once it is.
void ServiceAufruf(int bar, int item, void* name, int panel);

struct ServicePunkt {
    int menue;
    bool vorEintrag34;   // before item 34, else at the end of the menu
    bool trennerDavor;   // a separator before the item
    bool trennerDanach;  // a separator at the end of the menu after the item
    const char* callback;
    int (*bedingung)();
    const char* text[3];  // German in every language except the temperature item
};

int Online() {
    return GET_ONLINE();
}
int Immer() {
    return 1;
}
int OnlineKorrektur() {
    return GET_ONLINE() && GET_KENNLINIENKORREKTUR();
}
int OnlineClear() {
    return GET_ONLINE() && GET_CLEAR_EEPROM();
}

constexpr int kServiceAnzahl = 7;
const ServicePunkt kService[kServiceAnzahl] = {
    {MENU_MENU3,
     true,
     false,
     false,
     "KonfWerkSave",
     Online,
     {"Werkseinstellungen speichern", "Werkseinstellungen speichern", "Werkseinstellungen speichern"}},
    {MENU_MENU3,
     true,
     false,
     true,
     "KonfBusWerkSave",
     Online,
     {"Bus-Werkseinstellungen speichern", "Bus-Werkseinstellungen speichern",
      "Bus-Werkseinstellungen speichern"}},
    {MENU_MENU3,
     false,
     true,
     false,
     "KonfSetKLinieKorr",
     OnlineKorrektur,
     {"Kennlinienkorrektur", "Kennlinienkorrektur", "Kennlinienkorrektur"}},
    {MENU_MENU3,
     false,
     false,
     false,
     "KonfSetLimit",
     Immer,
     {"Limiten setzen", "Limiten setzen", "Limiten setzen"}},
    {MENU_MENU3,
     false,
     true,
     false,
     "KonfClearEEPROM",
     OnlineClear,
     {"Clear EEPROM", "Clear EEPROM", "Clear EEPROM"}},
    {MENU_MENU2,
     false,
     true,
     false,
     "ParTempMessEinst",
     GET_TEMPERATUR,
     {" Temperaturüberwachung", " Temperature monitoring", " Surveillance de température"}},
    {MENU_MENU3,
     false,
     true,
     false,
     "KonfLVDT",
     GET_LVDT,
     {"LVDT Einstellungen", "LVDT Einstellungen", "LVDT Einstellungen"}},
};

// Per service item: its id and the ids of its separators (0 none), and whether it was added.
struct ServiceZustand {
    int punkt = 0;
    int trenner[2] = {0, 0};
    bool hinzugefuegt = false;
};
std::array<ServiceZustand, kServiceAnzahl> g_service{};

void ServiceAufruf(int bar, int item, void* name, int panel) {
    const MenuCallbackPtr f = FindMenuCallback(static_cast<const char*>(name));
    if (f && f != ServiceAufruf) f(bar, item, nullptr, panel);
}

void ServicePunkteHinzufuegen(int bar) {
    const int sprache = Sprache();
    for (int i = 0; i < kServiceAnzahl; ++i) {
        const ServicePunkt& p = kService[i];
        ServiceZustand& z = g_service[i];
        if (z.hinzugefuegt || !p.bedingung()) continue;
        const int vor = p.vorEintrag34 ? MENU_MENU3_PUNKT5 : -1;
        if (p.trennerDavor) z.trenner[0] = std::max(0, InsertSeparator(bar, p.menue, vor));
        z.punkt = std::max(
            0, NewMenuItem(bar, p.menue, vor, p.text[sprache], ServiceAufruf, const_cast<char*>(p.callback)));
        if (p.trennerDanach) z.trenner[1] = std::max(0, InsertSeparator(bar, p.menue, -1));
        z.hinzugefuegt = true;
        if (p.menue == MENU_MENU2) SET_TEMPERATUR_MENUE(1);
    }
    if (!GET_ONLINE()) SetMenuBarAttribute(bar, MENU_MENU7_PUNKT4, ATTR_ITEM_DIMMED, 0);
}

void ServicePunkteEntfernen(int bar) {
    for (ServiceZustand& z : g_service) {
        for (int id : {z.punkt, z.trenner[0], z.trenner[1]})
            if (id > 0 && bar > 0) DiscardMenuItem(bar, id);
        z = ServiceZustand{};
    }
    SET_TEMPERATUR_MENUE(0);
}

// ---------------- Rebuild and refresh ----------------

constexpr ToolbarArgumente kToolbarPunkte{MENU_MENU1_PUNKT1,
                                          MENU_MENU1_PUNKT2,
                                          MENU_MENU1_PUNKT3,
                                          MENU_MENU1_PUNKT5,
                                          MENU_MENU1_PUNKT7,
                                          MENU_MENU8_PUNKT1,
                                          MENU_MENU6_PUNKT1,
                                          0,
                                          0,
                                          MENU_MENU6_PUNKT2,
                                          MENU_MENU6_PUNKT3,
                                          MENU_MENU7_PUNKT2};

void Neuaufbau() {
    if (const int alt = MenueLeiste(); alt > 0) DiscardMenuBar(alt);
    const int bar = LoadMenuBar(iHauptPanel, MAIN_DATEI, MENU);
    // The panel's size leaves room for the menu bar, which comes after the first sizing.
    PanelCallback(iHauptPanel, EVENT_PANEL_SIZE, nullptr, 0, 0);
    MENUE_BILDER();
    if (const int r = TOOLBAR_ERSTELLEN(iHauptPanel, kToolbarPunkte); r != 0) TOOLBAR_FEHLER(r);
    for (ServiceZustand& z : g_service) z = ServiceZustand{};
    for (int id : MenuePunktNummern) {
        if (iMenuPunktVorhanden(id)) continue;
        int istMenue = 0;
        if (GetMenuBarAttribute(bar, id, ATTR_ITEM_IS_MENU, &istMenue) != 0) continue;
        if (istMenue)
            DiscardMenu(bar, id);
        else
            DiscardMenuItem(bar, id);
    }
    STATUSZEILE_SCHREIBEN("TERV State:", 0, 1, 0);
    STATUSZEILE_SCHREIBEN("Device State:", 5, 1, 0);
}

void Auffrischen() {
    const int bar = MenueLeiste();
    OnlineSchalterZeigen(bar, Sprache());
    for (int id : MenuePunktNummern) SetMenuBarAttribute(bar, id, ATTR_ITEM_DIMMED, iMenuPunktGesperrt(id));
    if (iBeendenBestaetigt()) return;
    ToolbarArgumente aktiv{};
    for (std::size_t i = 0; i < aktiv.size(); ++i)
        aktiv[i] = kToolbarPunkte[i] != 0 && iMenuPunktVorhanden(kToolbarPunkte[i]) ? 1 : 0;
    if (const int r = TOOLBAR_AKTUALISIEREN(GET_ONLINE(), aktiv); r != 0) TOOLBAR_FEHLER(r);
}

void Aktualisieren(int neuAufbauen) {
    MENUE_AKTUALISIEREN(neuAufbauen);
}

}  // namespace

// ---------------- Panel ----------------

// Sizes the main panel to the screen and centres it until it has been placed on the screen; from
// then on the window keeps the place the user gave it: a rebuilt menu bar, a new title or a family
// change lays out its inside only, and a screen of another size (or a menu bar of another height)
// gives it the new size where it stands.
int PanelCallback(int panel, int event, void*, int, int) {
    if (event == EVENT_CLOSE) {
        if (panel == iHauptPanel && !iBeendenBestaetigt()) PROGRAMM_BEENDEN();
        return 1;
    }
    if (event == -1 && panel <= 0) panel = iHauptPanel;  // the family change names no panel
    if ((event != EVENT_PANEL_SIZE && event != -1) || panel <= 0) return 0;
    int sichtbar = 0;
    GetPanelAttribute(panel, ATTR_VISIBLE, &sichtbar);
    const bool platziert = sichtbar != 0 && g_hoehe > 0;
    int hoehe = 0, breite = 0;
    if (!pfBildschirmGroesse || pfBildschirmGroesse(&hoehe, &breite) != 0) return 0;
    // The menu bar sits above the client area: the window with it fits on the screen.
    int menue = 0;
    GetPanelAttribute(panel, ATTR_MENU_HEIGHT, &menue);
    // A screen smaller than the panel's least size still gives the panel that size.
    hoehe = std::max(hoehe - kRand - menue, HAUPTPANEL_MIN_HOEHE);
    breite = std::max(breite - kRand, HAUPTPANEL_MIN_BREITE);
    if (hoehe != g_hoehe || breite != g_breite) {
        g_hoehe = hoehe;
        g_breite = breite;
        g_breit = g_breite > 800 ? 1 : 0;
        SetPanelSize(panel, g_hoehe, g_breite);
        SetCtrlAttribute(panel, MAINPANEL_BACKGROUND, ATTR_WIDTH, g_breite);
        SetCtrlAttribute(panel, MAINPANEL_BACKGROUND, ATTR_HEIGHT,
                         static_cast<int>(g_breite / kBildVerhaeltnis));
        if (!platziert) Zentrieren(panel);
        BildZeigen(panel);
    } else if (event == -1) {
        g_breit = g_breite > 800 ? 1 : 0;
        BildZeigen(panel);  // the other picture in the window where it stands
    }
    int b = 0, h = 0, oben = 0, links = 0;
    GetPanelAttribute(panel, ATTR_WIDTH, &b);
    GetPanelAttribute(panel, ATTR_HEIGHT, &h);
    GetPanelAttribute(panel, ATTR_TOP, &oben);
    GetPanelAttribute(panel, ATTR_LEFT, &links);
    if (!platziert && g_ersteKorrektur && (b + links > g_breite || h + oben > g_hoehe)) {
        // A place beyond half the area (a window on a second screen) would give a negative size:
        // the panel keeps at least its least size, and centring keeps it on its screen.
        SetPanelSize(panel, std::max(g_hoehe - 2 * oben, HAUPTPANEL_MIN_HOEHE),
                     std::max(g_breite - 2 * links, HAUPTPANEL_MIN_BREITE));
        Zentrieren(panel);
        g_ersteKorrektur = 0;
    }
    STATUSZEILE_ANORDNEN();
    return 0;
}

const char* pHauptBild() {
    return g_bild;
}

std::string sFensterTitel(const char* dateiname) {
    const char* trenner = "  -  ";
    std::string titel = std::string(" ") + GET_PROGRAMMTITEL() + trenner + (dateiname ? dateiname : "") +
                        trenner + GET_KARTENTYPNAME(GET_KARTENTYP()) + trenner +
                        GET_FAMILIENNAME(GET_VL6_FAMILIE(), 1);
    return Utf8Cut(titel, kTitelZeichen);
}

void FENSTERTITEL_SETZEN(const char* dateiname) {
    if (iHauptPanel > 0) SetPanelAttribute(iHauptPanel, ATTR_TITLE, sFensterTitel(dateiname));
}

// ---------------- Menu ----------------

void MENUE_BILDER() {
    const int bar = MenueLeiste();
    if (bar <= 0) return;
    const int sprache = Sprache();
    char datei[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(643, 0, datei, sizeof datei);
    FENSTERTITEL_SETZEN(datei);
    for (const MenueText& t : kMenueTexte) SetMenuBarAttribute(bar, t.id, ATTR_ITEM_NAME, t.text[sprache]);
    g_onlineGezeigt = -1;  // the texts are written anew
    OnlineSchalterZeigen(bar, sprache);
    ZustandSetzen(bar, kFestsollwerte, GET_PROFILGENERATOR() != 0, sprache);
    ZustandSetzen(bar, kLokal, GET_LOCAL_CONTROL() != 0, sprache);
    ZustandSetzen(bar, kFreigabe, GET_FREIGABE() != 0, sprache);
    const int einrichten = iGetParamInt(901, 0);
    const int achse = iGetParamInt(902, 0);
    ZustandSetzen(bar, kEinrichten, einrichten != 0, sprache);
    SetMenuBarAttribute(bar, MENU_MENU9_PUNKT2, ATTR_ITEM_CHECKED, einrichten != 0 && achse == 0 ? 1 : 0);
    SetMenuBarAttribute(bar, MENU_MENU9_PUNKT3, ATTR_ITEM_CHECKED, einrichten != 0 && achse != 0 ? 1 : 0);
}

void MENUE_AKTUALISIEREN(int modus) {
    if (modus != 3) g_serviceAnfrage = 0;
    if (iHauptPanel <= 0) return;
    if (modus == 1) Neuaufbau();
    if (modus == 0 || modus == 1) Auffrischen();
    if (modus == 0 || modus == 1 || modus == 5) vStatuszeileAktualisieren();
    if (modus == 3 && g_serviceAnfrage) ServicePunkteHinzufuegen(MenueLeiste());
    if (modus == 4) ServicePunkteEntfernen(MenueLeiste());
}

void SET_SERVICE_ANFRAGE(int an) {
    g_serviceAnfrage = an ? 1 : 0;
}

int GET_SERVICE_ANFRAGE() {
    return g_serviceAnfrage;
}

// ---------------- Seams ----------------

void vStatusTimerSetzen(double intervall, int an) {
    if (iHauptPanel <= 0) return;
    SetCtrlAttribute(iHauptPanel, MAINPANEL_TIMER, ATTR_INTERVAL, intervall);
    SetCtrlAttribute(iHauptPanel, MAINPANEL_TIMER, ATTR_ENABLED, an ? 1 : 0);
}

int iHauptPanelLaden() {
    iMainDateiRegistrieren();
    const int panel = LoadPanel(0, MAIN_DATEI, MAINPANEL);
    if (panel < 0) return panel;
    pfPanelCallback = PanelCallback;
    pfKartenStatus = GetKartenStatus;
    vSetMenueAktualisieren(Aktualisieren);
    PanelCallback(panel, -1, nullptr, 0, 0);
    return panel;
}

void vHauptfensterHooksSetzen() {
    RegisterPanelCallback("PanelCallback", PanelCallback);
    RegisterCtrlCallback("GetKartenStatus", GetKartenStatus);
    pfHauptPanelLaden = iHauptPanelLaden;
    pfInfoFenster = vInfoFenster;
    pfStatusTimer = vStatusTimerSetzen;
}

void vHauptfensterZuruecksetzen(int ersteKorrektur) {
    g_hoehe = 0;
    g_breite = 0;
    g_breit = 0;
    g_ersteKorrektur = ersteKorrektur ? 1 : 0;
    g_bild = "";
    g_serviceAnfrage = 0;
    g_onlineGezeigt = -1;
    for (ServiceZustand& z : g_service) z = ServiceZustand{};
    vStatusTimerZuruecksetzen();
}
