/*
 * Runs the modal bus window of a connected device: it shows and changes the node settings of the
 * internal or external bus and displays bus states and PZD values while their tabs are open.
 * InitBusDiagnose reads the lists from the device if they are out of date, builds the panels and
 * then loops over user events; a pass without an event polls the tab in front. A changed setting
 * goes to the card at once, so OK ends with command A4h while cancelling puts the old values back
 * and sends A5h. The window state sits in F and is reset at each opening, whereas the lists and
 * the internal node values outlive the window. The state and data tabs run a cyclic exchange that
 * has to be stopped before another tab or the end of the window takes over.
 */
#include "operation/bus_diagnosis.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame_values.h"
#include "link/commands.h"
#include "link/fieldbus_lists.h"
#include "link/search.h"
#include "link/transfers.h"
#include "link/transport.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/gui/table.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/selection_lists.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/tables.h"
#include "ui/texts.h"

namespace {

constexpr int kGruppeLesen = 0xB7;
constexpr int kGruppeSchreiben = 0xBA;
// Slots of group BAh as Schreiben uses them: 581 goes to 20h, 583 to 22h, 584 to 23h, and both 585
// and 586 to 24h.
constexpr int kPosArt = 0x20;
constexpr int kPosAdresse = 0x22;
constexpr int kPosBaudrate = 0x23;
constexpr int kPosTyp = 0x24;
// Limits the display and not the exchange: a list with ten states is still transferred whole, and
// the last two are left out on screen. The same holds for kZeilen and the PZD table.
constexpr int kFelder = 8;
constexpr int kZeilen = 8;
// Combined with mode 1 in the settings read that repeats while the window is idle, giving 101h;
// ListenLesen passes the plain 1.
constexpr int kOhneWartezeiger = 0x100;

// ---- texts --------------------------------------------------------------------------------------
const TextZeile kTitel[2] = {{" Interner Bus", " Internal Bus", " Bus intern", ""},
                             {" Externer Bus", " External Bus", " Bus extern", ""}};
// The order has to match the tab page indexes, because Aufbauen labels page t with entry t.
const TextZeile kTabs[3] = {{"Bus Einstellungen", "Bus Adjustments", "Ajustement de Bus", ""},
                            {"Bus Zustand", "Bus State", "Etat de Bus", ""},
                            {"Bus Daten", "Bus Values", "Valeurs de Bus", ""}};
const TextZeile kKnoten = {"Knoten Adresse", "Bus Node Adress", "Adresse Jonction", ""};
const TextZeile kBaud = {"Baudrate", "Baudrate", "Baudrate", ""};
const TextZeile kTyp = {"Telegramm Typ", "Telegram type", "Type de télégram", ""};
const TextZeile kQuelle = {"Sollwert Quelle", "Command value source", "Source valeur de consigne", ""};
const TextZeile kTabelle = {"PZD-Daten", "PZD-Values", "Valeurs PZD", ""};
const TextZeile kSpalten[3] = {
    {"Name", "Name", "Nom", ""}, {"Wert", "Value", "Valeur", ""}, {"Einheit", "Unit", "Unité", ""}};
// Indexed by F.art, which InitBusDiagnose reduces to 0 (internal) or 1 (external).
const TextZeile kKeinKnoten[2] = {{"Die angeschlossene Karte verfügt über keinen internen Busknoten",
                                   "The connected axis controller doesn't provide a internal bus port",
                                   "Le régulateur d'axe connecté ne possède pas de port bus intern", ""},
                                  {"Die angeschlossene Karte verfügt über keinen externen Busknoten",
                                   "The connected axis controller doesn't provide a external bus port",
                                   "Le régulateur d'axe connecté ne possède pas de port bus extern", ""}};
const TextZeile kKeineKommunikation = {"Es ist keine Kommunikation möglich!", "No communication possible!",
                                       "Pas de communication possible!", ""};
const TextZeile kSchliessen = {"Das Fenster \"Bus-Diagnose\" wird geschlossen!",
                               "The window \"Bus-Diagnostic\" will be closed!",
                               "La fenêtre \"Bus-Diagnostic\" sera fermer!", ""};
const TextZeile kNeuLaden = {
    "Der Bus-Telegrammtyp hat geändert.\nSollen die Bus-Konfigurationswerte neu geladen werden?",
    "The bus telegramtyp has changed?\nDo you want to reload the bus-configuration values?",
    "La type de télégramme de bus a changer.\nRecharger les valeurs de configuration de bus?", ""};
const TextZeile kLaden = {"Laden Bus-Konfigurationswerte", "Loading bus-configuration values",
                          "Charger valeurs de configuration de bus", ""};
const TextZeile kKeineZustaende = {"Es sind keine Zustands-Daten vorhanden!\nWiederholen?",
                                   "No State-values available!\nRetry?",
                                   "Pas des valeurs de state existant!\nRépéter?", ""};
const TextZeile kKeinePzd = {"Es sind keine PZD-Daten vorhanden!\nWiederholen?",
                             "No PZD-values available!\nRetry?", "Pas des valeurs PZD existant!\nRépéter?",
                             ""};

// ---- the panel file -----------------------------------------------------------------------------
CtrlDesc Feld(int id, int top) {
    // Unlike Einstellung this sets the control mode to 0. It serves the texts that the program
    // fills and for which the event loop has no branch.
    return CtrlDesc{
        id,
        CTRL_STRING,
        "",
        top,
        140,
        -1,
        165,
        nullptr,
        {AttrInt(ATTR_CTRL_MODE, 0), AttrInt(ATTR_LABEL_LEFT, 12), AttrInt(ATTR_LABEL_TOP, VAL_AUTO_CENTER)},
        {},
        {}};
}
std::vector<CtrlDesc> ZustandsFelder() {
    std::vector<CtrlDesc> c;
    // The control ids have to run on from ZUSTAND_FELD1 without gaps. The fields sit 28 apart,
    // from 14 for the first to 14 + 28 * 7 = 210 for the last, inside the panel height of 240.
    for (int k = 0; k < kFelder; ++k) c.push_back(Feld(ZUSTAND_FELD1 + k, 14 + 28 * k));
    return c;
}
// The caption stays empty here, since it depends on the language; Aufbauen sets it.
CtrlDesc Einstellung(int id, int stil, int top) {
    return CtrlDesc{id,  stil,    "",
                    top, 140,     -1,
                    165, nullptr, {AttrInt(ATTR_LABEL_LEFT, 12), AttrInt(ATTR_LABEL_TOP, VAL_AUTO_CENTER)},
                    {},  {}};
}
// The description is static because its address is handed to RegisterPanelFile and has to outlive
// the call. Several controls on the settings page share a place on purpose: top 60 holds the
// command value source and both telegram type controls, top 100 both baud rate controls. Aufbauen
// and EinstellungenZeigen decide which of them is visible.
const PanelFileDesc& BusDatei() {
    static const PanelFileDesc datei{
        BUS_DIAGNOSE_DATEI,
        {
            PanelDesc{
                BUS_DIAG,
                "",
                VAL_AUTO_CENTER,
                VAL_AUTO_CENTER,
                340,
                424,
                nullptr,
                {
                    CtrlDesc{BUS_DIAG_TAB, CTRL_TAB, "", 8, 8, 280, 408, "RunActiveTab", {}, {}, {}},
                    CtrlDesc{
                        BUS_DIAG_OK_TASTE, CTRL_COMMAND_BUTTON, "", 300, 12, 28, 100, nullptr, {}, {}, {}},
                    CtrlDesc{BUS_DIAG_ABBR_TASTE,
                             CTRL_COMMAND_BUTTON,
                             "",
                             300,
                             162,
                             28,
                             100,
                             nullptr,
                             {AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY)},
                             {},
                             {}},
                    CtrlDesc{
                        BUS_DIAG_HELP_TASTE, CTRL_COMMAND_BUTTON, "", 300, 312, 28, 100, nullptr, {}, {}, {}},
                }},
            PanelDesc{EINST,
                      "",
                      0,
                      0,
                      240,
                      400,
                      nullptr,
                      {Einstellung(EINST_KNOTADRESSE, CTRL_NUMERIC, 20),
                       Einstellung(EINST_SOLL_QUELLE, CTRL_RING, 60),
                       Einstellung(EINST_TELEGRAMMTYP, CTRL_RING, 60), Feld(EINST_TELEGRAMMTYP1, 60),
                       Einstellung(EINST_BAUDRATE, CTRL_RING, 100), Feld(EINST_BAUDRATE1, 100)}},
            PanelDesc{ZUSTAND, "", 0, 0, 240, 400, nullptr, ZustandsFelder()},
            PanelDesc{DATEN, "", 0, 0, 240, 400, nullptr, {}},
        },
        {},
    };
    return datei;
}

// ---- state ---------------------------------------------------------------------------------------
int gListenUngelesen[2] = {1, 1};
int gTelegrammBeimLesen = 0;  // the absolute telegram type at the last read of the lists
// Chosen by vCanBaudratenSetzen and copied into the external list by vBusTabellenInit. Calling the
// first function alone changes this vector but not the list.
std::vector<int> gExterneBaudraten;
int gInternerKnoten[3] = {0, 0, 0};  // node address, baud rate, telegram type of the internal bus

// Everything that belongs to one opening of the window. It is kept outside InitBusDiagnose because
// the tab callback and the two query functions need it too, and because the help button holds the
// address of hilfe.
struct Fenster {
    int art = 1;
    // With 0 the telegram type is neither shown nor read, and list group 94h is skipped.
    int telegramm = 0;
    int sprache = 0;
    int hilfe = 52;
    std::string kennung;
    int panel = 0, einst = 0, zustand = 0, daten = 0, tabelle = 0;
    int aktiverTab = BUS_TAB_EINSTELLUNGEN;
    int gespeichert[4] = {0, 0, 0, 0};  // node address, baud rate, telegram type, command value source
    // Set when the user declines to reload the lists; the event loop sees it on its next check and
    // closes the window as if cancelled.
    bool schliessen = false;
    // Makes the loop swallow one OK after a refused node address. That OK clears it, as does a
    // valid new address.
    bool okIgnorieren = false;
    // The node address limits of the address list. The field itself stays unbounded, so that an
    // entry beyond them reaches the range check and its message instead of being cut silently.
    int adresseMin = INT_MIN, adresseMax = INT_MAX;
    bool schleife = false;  // the loop waits for the user
    // State tab.
    bool zustandLaeuft = false, zustandErster = false, zustandErlaubt = false;
    // Both are sized when the state tab starts its exchange. A field is rewritten when the two
    // differ, so unchanged states cause no redraw.
    std::vector<std::string> zustandAktuell, zustandGezeigt;
    // Data tab.
    bool datenLaeuft = false, datenErster = false, datenErlaubt = false;
    std::vector<double> pzdWert, pzdGezeigt, pzdFaktor;
    // The last values shown on the settings tab.
    int gezeigt[4] = {0, 0, 0, 0};
};
Fenster F;

const char* T(const TextZeile& z) {
    return pTextWahl(&z, F.sprache);
}

// Address of the parameter's storage in the data set, read as int. It may be null: Lesen then
// gives 0 and Setzen does nothing.
int* Wert(int nr) {
    int typ = 0;
    return static_cast<int*>(piGetParamAdresse(&typ, nr, 0));
}
int Lesen(int nr) {
    const int* w = Wert(nr);
    return w ? *w : 0;
}
void Setzen(int nr, int v) {
    if (int* w = Wert(nr)) *w = v;
}
// Returns a reference, so callers read and assign through it. Indexes 0 to 2 map to parameters 583
// to 585 for the external bus. If the parameter has no storage, the reference goes to one shared
// dummy, and a value written there is seen by later reads.
int& Knoten(int art, int welcher) {  // 0 address, 1 baud rate, 2 telegram type
    static int ersatz = 0;
    if (art == 0) return gInternerKnoten[welcher];
    int* w = Wert(583 + welcher);
    return w ? *w : ersatz;
}

FeldbusListenSatz& Listen() {
    return FeldbusListen[F.art == 1 ? 1 : 0];
}
// A negative count is taken as an empty list.
int Anzahl(int n) {
    return n < 1 ? 0 : n;
}

// A transfer of the node values of the window's bus kind. They travel through parameters 583 to
// 585, which hold the external bus's values; for the internal bus its own values stand in them for
// the transfer only, and what the card reports goes back into the internal ones, so that the data
// set keeps the external bus's values.
template <typename Transfer>
int MitKnotenWerten(Transfer transfer) {
    if (F.art == 1) return transfer();
    int extern_[3];
    for (int k = 0; k < 3; ++k) {
        extern_[k] = Lesen(583 + k);
        Setzen(583 + k, gInternerKnoten[k]);
    }
    const int r = transfer();
    // Runs whatever the transfer returned, so the external values come back after a failure too.
    // The internal value has to be fetched before the same parameter is overwritten. With 3
    // internal and 5 external, 583 holds 3 during the transfer; if the card reports 4, the
    // internal address becomes 4 and 583 holds 5 again.
    for (int k = 0; k < 3; ++k) {
        gInternerKnoten[k] = Lesen(583 + k);
        Setzen(583 + k, extern_[k]);
    }
    return r;
}

// Writes parameter `nummer` alone at its position of group BAh. The telegram type (585) and the
// command value source (586) share position 24h: a list of the one parameter makes sure the slot
// carries the value that changed, not whichever of the two comes last in the data set's lists.
int Schreiben(int nummer, int position) {
    // No value is passed along, so callers store the new one through Knoten or Setzen before
    // calling. The type looked up here goes beside the number, because the group call takes a type
    // for each parameter in its list.
    int typ = 0;
    piGetParamAdresse(&typ, nummer, 0);
    return MitKnotenWerten([nummer, position, typ]() {
        int nummern[1] = {nummer};
        int typen[1] = {typ};
        return GRUPPEN_SCHREIBEN(kGruppeSchreiben, 1, position, typen, nummern, 1);
    });
}
// The type ends up in Knoten(F.art, 2), for the internal bus through the copy back in
// MitKnotenWerten.
int TelegrammtypLesen() {
    return MitKnotenWerten([]() { return PARAMETER_LESEN(585, 0, nullptr); });
}

bool Online() {
    return GET_ONLINE() != 0;
}
// Gives a null character beyond the end, so comparisons with a short identifier simply fail
// instead of reading outside the string.
char Kennung(std::size_t i) {
    return i < F.kennung.size() ? F.kennung[i] : '\0';
}
// Decides whether the baud rate is offered as a selectable ring or shown as plain text.
// vCanBaudratenSetzen tests the same ninth character for its list, so the two have to stay in
// step.
bool CanOpen() {
    return Kennung(8) == 'C';
}
// Only reports and switches over; the tabs are dimmed by the Aufbauen(1) call at the end of the
// loop pass.
void KeineKommunikation() {
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", T(kKeineKommunikation), -1);
    OFFLINE_SCHALTEN();
}

// An attribute written only when it differs.
void Attribut(int panel, int control, int attribut, int wert) {
    int alt = 0;
    // A failed read counts as a difference, so the value is written. Aufbauen(1) comes here on
    // each loop pass that does not end the window, and an unchanged attribute then costs a read
    // but no write.
    if (GetCtrlAttribute(panel, control, attribut, &alt) != 0 || alt != wert)
        SetCtrlAttribute(panel, control, attribut, wert);
}
void TabAttribut(int index, int attribut, int wert) {
    int alt = 0;
    if (GetTabPageAttribute(F.panel, BUS_DIAG_TAB, index, attribut, &alt) != 0 || alt != wert)
        SetTabPageAttribute(F.panel, BUS_DIAG_TAB, index, attribut, wert);
}
void TextSetzen(int panel, int control, const std::string& text) {
    std::string alt;
    if (GetCtrlVal(panel, control, &alt) != 0 || alt != text) SetCtrlVal(panel, control, text);
}

// ---- building and enabling -------------------------------------------------------------------------
void Aufbauen(int modus) {
    // Mode 0 labels and fills all controls from the lists and then sets what is enabled; another
    // mode does the second part alone. Mode 0 can run again on an open window after a reload,
    // which is why it discards the old table and clears the rings before filling them.
    FeldbusListenSatz& l = Listen();
    if (modus == 0) {
        if (F.tabelle > 0) DiscardCtrl(F.daten, F.tabelle);
        TabellenZeile zeilen[kZeilen];
        for (auto& z : zeilen) z = {"", 19};
        TabellenSpalte spalten[3] = {
            // Wide enough for a descriptor name of 24 characters and for a 16-bit pattern.
            {T(kSpalten[0]), 176, VAL_CELL_STRING, VAL_CELL_INDICATOR, VAL_CELL_LEFT_JUSTIFIED},
            {T(kSpalten[1]), 136, VAL_CELL_STRING, VAL_CELL_INDICATOR, VAL_CELL_RIGHT_JUSTIFIED},
            {T(kSpalten[2]), 52, VAL_CELL_STRING, VAL_CELL_INDICATOR, VAL_CELL_LEFT_JUSTIFIED}};
        F.tabelle = TABELLE_ERSTELLEN(F.daten, T(kTabelle), 50, 6, 177, 384, 3, kZeilen, 1, 1, 0, 20, 0, 0, 0,
                                      zeilen, spalten);
        SetPanelAttribute(F.panel, ATTR_TITLE, T(kTitel[F.art == 1 ? 1 : 0]));
        for (int t = 0; t < 3; ++t)
            SetTabPageAttribute(F.panel, BUS_DIAG_TAB, t, ATTR_LABEL_TEXT, T(kTabs[t]));
        SetCtrlAttribute(F.panel, BUS_DIAG_OK_TASTE, ATTR_LABEL_TEXT, pTextAllg(2, F.sprache));
        SetCtrlAttribute(F.panel, BUS_DIAG_ABBR_TASTE, ATTR_LABEL_TEXT, pTextAllg(3, F.sprache));
        SetCtrlAttribute(F.panel, BUS_DIAG_HELP_TASTE, ATTR_LABEL_TEXT, pTextAllg(4, F.sprache));
        SetCtrlAttribute(F.einst, EINST_KNOTADRESSE, ATTR_LABEL_TEXT, T(kKnoten));
        SetCtrlVal(F.einst, EINST_KNOTADRESSE, Knoten(F.art, 0));
        for (int c : {EINST_BAUDRATE, EINST_BAUDRATE1})
            SetCtrlAttribute(F.einst, c, ATTR_LABEL_TEXT, T(kBaud));
        for (int c : {EINST_TELEGRAMMTYP, EINST_TELEGRAMMTYP1})
            SetCtrlAttribute(F.einst, c, ATTR_LABEL_TEXT, T(kTyp));
        SetCtrlAttribute(F.einst, EINST_SOLL_QUELLE, ATTR_LABEL_TEXT, T(kQuelle));
        // The first pair of list 92 gives the lowest and highest address. With the start values of
        // vBusTabellenInit that is 0 to 10 for the internal bus and 0 to 125 for the external one.
        // An empty list leaves the limits as they are.
        if (Anzahl(l.liste92.anzahl) > 0 && !l.liste92.eintraege.empty()) {
            F.adresseMin = l.liste92.eintraege[0].a;
            F.adresseMax = l.liste92.eintraege[0].b;
        }
        char text[64];
        if (CanOpen()) {
            SetCtrlAttribute(F.einst, EINST_BAUDRATE1, ATTR_VISIBLE, 0);
            SetCtrlAttribute(F.einst, EINST_BAUDRATE, ATTR_VISIBLE, 1);
            ClearListCtrl(F.einst, EINST_BAUDRATE);
            // The count and the vector are separate fields, so the loop stops at the smaller of
            // the two.
            for (int k = 0; k < Anzahl(l.liste93.anzahl) && k < static_cast<int>(l.liste93.eintraege.size());
                 ++k) {
                vBaudrateText(text, sizeof text, l.liste93.eintraege[k]);
                InsertListItem(F.einst, EINST_BAUDRATE, -1, text, l.liste93.eintraege[k]);
            }
            int index = -1;
            // A rate that is missing from the list yields no index, and the selection is then left
            // alone.
            if (GetIndexFromValue(F.einst, EINST_BAUDRATE, &index, Knoten(F.art, 1)) == 0 && index >= 0)
                SetCtrlIndex(F.einst, EINST_BAUDRATE, index);
        } else {
            SetCtrlAttribute(F.einst, EINST_BAUDRATE, ATTR_VISIBLE, 0);
            SetCtrlAttribute(F.einst, EINST_BAUDRATE1, ATTR_VISIBLE, 1);
        }
        // The command value source and the telegram type occupy the same place on the page and the
        // same slot on the card, so one excludes the other here.
        if (GET_BUSDIAGNOSE()) {
            SetCtrlAttribute(F.einst, EINST_TELEGRAMMTYP, ATTR_VISIBLE, 0);
            SetCtrlAttribute(F.einst, EINST_TELEGRAMMTYP1, ATTR_VISIBLE, 0);
            SetCtrlAttribute(F.einst, EINST_SOLL_QUELLE, ATTR_VISIBLE, 1);
            ClearListCtrl(F.einst, EINST_SOLL_QUELLE);
            const int n = iGetParamAuswahlAnzahl(586, 0);
            for (int q = 0; q < n; ++q) {
                char t[PARAM_TEXT_MAX_BYTES];
                // Starts as the position and is passed by address; whatever it holds after the
                // call becomes the value of the ring item.
                int v = q;
                vGetParamAuswahl(t, sizeof t, &v, 586, 0, 0, q);
                InsertListItem(F.einst, EINST_SOLL_QUELLE, -1, t, v);
            }
            SetCtrlVal(F.einst, EINST_SOLL_QUELLE, Lesen(586));
        } else {
            SetCtrlAttribute(F.einst, EINST_SOLL_QUELLE, ATTR_VISIBLE, 0);
            if (!F.telegramm) {
                SetCtrlAttribute(F.einst, EINST_TELEGRAMMTYP, ATTR_VISIBLE, 0);
                SetCtrlAttribute(F.einst, EINST_TELEGRAMMTYP1, ATTR_VISIBLE, 0);
            } else {
                // Visibility is not touched in this branch: EinstellungenZeigen picks the ring or
                // the text by the sign of the type.
                ClearListCtrl(F.einst, EINST_TELEGRAMMTYP);
                for (int k = 0;
                     k < Anzahl(l.liste94.anzahl) && k < static_cast<int>(l.liste94.eintraege.size()); ++k) {
                    std::snprintf(text, sizeof text, "%d", l.liste94.eintraege[k]);
                    InsertListItem(F.einst, EINST_TELEGRAMMTYP, -1, text, l.liste94.eintraege[k]);
                }
                int index = -1;
                // The stored type can be negative, so its magnitude is looked up: -2 selects the
                // entry 2.
                if (GetIndexFromValue(F.einst, EINST_TELEGRAMMTYP, &index, std::abs(Knoten(F.art, 2))) == 0 &&
                    index >= 0)
                    SetCtrlIndex(F.einst, EINST_TELEGRAMMTYP, index);
            }
        }
        const int zustaende =
            std::min<int>(Anzahl(l.zustaende.anzahl), static_cast<int>(l.zustaende.eintraege.size()));
        if (zustaende > 0) {
            // All fields are hidden first, because a reloaded list may be shorter than the one
            // before it.
            for (int k = 0; k < kFelder; ++k) SetCtrlAttribute(F.zustand, ZUSTAND_FELD1 + k, ATTR_VISIBLE, 0);
            for (int k = 0; k < zustaende && k < kFelder; ++k) {
                SetCtrlAttribute(F.zustand, ZUSTAND_FELD1 + k, ATTR_LABEL_TEXT, l.zustaende.eintraege[k]);
                SetCtrlAttribute(F.zustand, ZUSTAND_FELD1 + k, ATTR_VISIBLE, 1);
            }
        }
        const int pzd = std::min<int>(Anzahl(l.pzd.anzahl), static_cast<int>(l.pzd.eintraege.size()));
        // Table rows and columns count from 1, list entries from 0. Column 2 is left to
        // DatenZeigen.
        for (int n = 1; n <= pzd && n <= kZeilen; ++n) {
            TABELLE_ZELLE_FORMATIEREN(F.daten, F.tabelle, n, 1, l.pzd.eintraege[n - 1].name.c_str());
            TABELLE_ZELLE_FORMATIEREN(F.daten, F.tabelle, n, 3, l.pzd.eintraege[n - 1].einheit.c_str());
        }
    }
    if (!Online()) {
        TabAttribut(BUS_TAB_ZUSTAND, ATTR_DIMMED, 1);
        TabAttribut(BUS_TAB_DATEN, ATTR_DIMMED, 1);
        int aktiv = 0;
        GetActiveTabPage(F.panel, BUS_DIAG_TAB, &aktiv);
        if (aktiv != BUS_TAB_EINSTELLUNGEN) SetActiveTabPage(F.panel, BUS_DIAG_TAB, BUS_TAB_EINSTELLUNGEN);
        // Set here as well, so that the next idle pass polls the settings and not a tab that has
        // just been dimmed.
        F.aktiverTab = BUS_TAB_EINSTELLUNGEN;
        Attribut(F.einst, EINST_BAUDRATE1, ATTR_DIMMED, 1);
        Attribut(F.einst, EINST_TELEGRAMMTYP1, ATTR_DIMMED, 1);
    } else {
        TabAttribut(BUS_TAB_DATEN, ATTR_DIMMED, Anzahl(l.pzd.anzahl) == 0 ? 1 : 0);
        TabAttribut(BUS_TAB_ZUSTAND, ATTR_DIMMED, Anzahl(l.zustaende.anzahl) == 0 ? 1 : 0);
        // The address list decides for all four controls, whatever lists 93 and 94 contain.
        const int leer = Anzahl(l.liste92.anzahl) == 0 ? 1 : 0;
        for (int c : {EINST_BAUDRATE, EINST_BAUDRATE1, EINST_TELEGRAMMTYP, EINST_TELEGRAMMTYP1})
            Attribut(F.einst, c, ATTR_DIMMED, leer);
    }
}

// ---- the lists -------------------------------------------------------------------------------------
int ListenLesen(int neuAufbauen) {
    FORTSCHRITT(1, T(kLaden), 0, 0);
    int prozent = 0;
    int r = 0;
    // Keeps the result of the step and advances the display by 17. With a telegram type there are
    // six steps, 6 * 17 = 102, hence the cap at 100; without one there are four, and the display
    // goes from 68 to 100 at the end.
    auto schritt = [&](int ergebnis) {
        r = ergebnis;
        prozent = std::min(prozent + 17, 100);
        FORTSCHRITT(2, "", prozent, 0);
        return r == 0;
    };
    bool gut = true;
    if (F.telegramm) {
        // The type is read before the groups and its magnitude remembered. InitBusDiagnose
        // compares against it at the next opening to tell whether the lists still fit.
        gut = schritt(TelegrammtypLesen());
        if (gut) gTelegrammBeimLesen = std::abs(Knoten(F.art, 2));
    }
    for (int gruppe : {0x90, 0x94, 0x91, 0x92, 0x93}) {
        // The first failing step ends the sequence, and its result is what the function returns.
        if (!gut) break;
        if (gruppe == 0x94 && !F.telegramm) continue;
        gut = schritt(GRUPPEN_LESEN(gruppe, 1, 0, nullptr, nullptr, 0));
    }
    FORTSCHRITT(3, "", 100, 1);
    // The rebuild does not depend on the result. It needs loaded panels, so InitBusDiagnose passes
    // 0 when it reads the lists before loading them.
    if (neuAufbauen == 1) Aufbauen(0);
    return r;
}

// Returns -2 when the user declines, which EinstellungenZeigen turns into closing the window;
// otherwise the result of the read. Answer 2 is the one that goes ahead.
int ListenNeuLaden(int fragen) {
    if (fragen == 1 &&
        MELDUNG(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_FRAGE, 1, "", T(kNeuLaden), -1) != 2)
        return -2;
    return ListenLesen(1);
}

// ---- the tabs --------------------------------------------------------------------------------------
void EinstellungenZeigen(int modus) {
    // The old values have to be taken before the read below replaces them. Mode 1 then writes all
    // fields, while mode 2 writes those that differ. An address being typed is therefore not
    // overwritten by polling as long as the card keeps reporting the same one.
    const int alt[4] = {Knoten(F.art, 0), Knoten(F.art, 1), Knoten(F.art, 2),
                        GET_BUSDIAGNOSE() ? Lesen(586) : 0};
    F.kennung = GET_GERAETEKENNUNG(0);
    int r = MitKnotenWerten(
        []() { return GRUPPEN_LESEN(kGruppeLesen, 1 | kOhneWartezeiger, 0, nullptr, nullptr, 0); });
    if (r == 0) {
        const int adresse = Knoten(F.art, 0), baud = Knoten(F.art, 1), typ = Knoten(F.art, 2);
        if (modus == 1 || adresse != alt[0]) SetCtrlVal(F.einst, EINST_KNOTADRESSE, adresse);
        if (modus == 1 || baud != alt[1]) {
            if (CanOpen()) {
                Attribut(F.einst, EINST_BAUDRATE1, ATTR_VISIBLE, 0);
                Attribut(F.einst, EINST_BAUDRATE, ATTR_VISIBLE, 1);
                SetCtrlVal(F.einst, EINST_BAUDRATE, baud);
            } else {
                Attribut(F.einst, EINST_BAUDRATE, ATTR_VISIBLE, 0);
                Attribut(F.einst, EINST_BAUDRATE1, ATTR_VISIBLE, 1);
                if (Anzahl(Listen().liste93.anzahl) > 0) {
                    char text[64];
                    vBaudrateText(text, sizeof text, baud);
                    TextSetzen(F.einst, EINST_BAUDRATE1, text);
                }
            }
        }
        if (F.telegramm && (modus == 1 || typ != alt[2])) {
            // A negative type is shown as fixed text without its sign, so -2 appears as "2"; zero
            // and positive types go to the selectable ring.
            if (typ < 0) {
                Attribut(F.einst, EINST_TELEGRAMMTYP, ATTR_VISIBLE, 0);
                Attribut(F.einst, EINST_TELEGRAMMTYP1, ATTR_VISIBLE, 1);
                TextSetzen(F.einst, EINST_TELEGRAMMTYP1, std::to_string(-typ));
            } else {
                Attribut(F.einst, EINST_TELEGRAMMTYP1, ATTR_VISIBLE, 0);
                Attribut(F.einst, EINST_TELEGRAMMTYP, ATTR_VISIBLE, 1);
                SetCtrlVal(F.einst, EINST_TELEGRAMMTYP, typ);
            }
        }
        if (GET_BUSDIAGNOSE() && (modus == 1 || Lesen(586) != alt[3]))
            SetCtrlVal(F.einst, EINST_SOLL_QUELLE, Lesen(586));
        // Magnitudes are compared, because the lists depend on the type and not on its sign: a
        // change from 1 to -1 keeps them, a change from 1 to 2 asks for a reload.
        if (F.telegramm && std::abs(typ) != std::abs(alt[2])) r = ListenNeuLaden(1);
    }
    // A declined reload closes the window, -1 is passed over without a message, and any other
    // failure takes the program OFF-Line.
    if (r == -2) {
        F.schliessen = true;
    } else if (r != 0 && r != -1) {
        KeineKommunikation();
    }
}

// Start and stop of the cyclic exchange pass these same buffers, which is why they live outside
// both functions.
int gZyklusNummern[2] = {0, 0};
int gZyklusTypen[2] = {0, 0};
char gKarte[4] = "";

int ZyklusStarten() {
    KARTENTYP_TEXT(gKarte);
    return WERTE_LESEN(ZYKLUS_START, 0x20, 1, 0xE0, gZyklusNummern, gZyklusTypen, gKarte);
}
void ZyklusBeenden() {
    // Lets a reception in progress run out, for at most 11 queries; after that the stop goes ahead
    // even if reception is still active.
    for (int i = 0; i < 11 && SER_EMPFANG_AKTIV(); ++i) {
    }
    SER_SCHNITTSTELLE(3);
    WERTE_LESEN(ZYKLUS_STOP, 0x20, 1, 0xE0, gZyklusNummern, gZyklusTypen, gKarte);
}

// The result of a 36h or 37h exchange as the tabs take it: the exchange tells only read (4) from
// not read (3); when the line itself reports an error after a failure (the card unplugged, the port
// gone) the result counts as negative, so that the window goes OFF-Line instead of asking to retry
// on a line that cannot answer.
int AustauschErgebnis(int r) {
    // The line is queried only after a failure. A result of 3 becomes -1 if the line reports an
    // error and stays 3 otherwise, which leads to the retry question.
    return r != 4 && SER_WARTE_DATEN(0) < 0 ? -1 : r;
}

// Mode 0 stops the exchange, mode 1 starts it and draws all fields, mode 2 polls once and draws
// changes. OFF-Line all of them return at once.
void ZustandZeigen(int modus) {
    if (!Online()) return;
    FeldbusListenSatz& l = Listen();
    const int n = std::min<int>(Anzahl(l.zustaende.anzahl), static_cast<int>(l.zustaende.eintraege.size()));
    if (modus == 0) {
        // Callers stop both tabs without knowing which was running, so a stop without a start has
        // to do nothing.
        if (!F.zustandLaeuft) return;
        ZyklusBeenden();
        F.zustandAktuell.clear();
        F.zustandGezeigt.clear();
        F.zustandLaeuft = false;
        return;
    }
    // Stays true when polling. A failed start thus skips the first exchange only: the running flag
    // is set regardless, so idle passes try the exchange and leaving the tab still sends the stop.
    bool gestartet = true;
    if (modus == 1) {
        gestartet = ZyklusStarten() == 0;
        F.zustandAktuell.assign(n, std::string());
        F.zustandGezeigt.assign(n, std::string());
        F.zustandLaeuft = true;
        F.zustandErster = true;
        F.zustandErlaubt = true;
    }
    if (!gestartet || !F.zustandErlaubt || !F.zustandLaeuft) return;
    // The call is given no buffer size; each text has 64 bytes to fit into, including its
    // terminator.
    std::vector<std::vector<char>> puffer(n, std::vector<char>(64, '\0'));
    std::vector<char*> texte(n);
    for (int k = 0; k < n; ++k) texte[k] = puffer[k].data();
    const int r = AustauschErgebnis(FELDBUS_DIAGNOSE_SENDEN(texte.data(), F.zustandErster ? 1 : 0, n));
    F.zustandErster = false;
    if (r == 4) {
        // The two vectors got their size when the tab was entered, so the state list must not grow
        // while the exchange is running.
        for (int k = 0; k < n; ++k) {
            F.zustandAktuell[k] = texte[k];
            if (k < kFelder && (modus == 1 || F.zustandAktuell[k] != F.zustandGezeigt[k])) {
                SetCtrlVal(F.zustand, ZUSTAND_FELD1 + k, F.zustandAktuell[k]);
                F.zustandGezeigt[k] = F.zustandAktuell[k];
            }
        }
    } else if (r < 0) {
        KeineKommunikation();
    } else if (MELDUNG(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_FRAGE, 1, "", T(kKeineZustaende), -1) !=
               2) {
        // Declining ends the polling until the tab is entered again; accepting changes nothing,
        // and the next idle pass repeats the exchange.
        F.zustandErlaubt = false;
    }
}

// Follows the same modes and flags as ZustandZeigen, with numbers in place of texts. The vectors
// are left standing at the stop, since the next start assigns them anew.
void DatenZeigen(int modus) {
    if (!Online()) return;
    FeldbusListenSatz& l = Listen();
    const int n = std::min<int>(Anzahl(l.pzd.anzahl), static_cast<int>(l.pzd.eintraege.size()));
    if (modus == 0) {
        if (!F.datenLaeuft) return;
        ZyklusBeenden();
        F.datenLaeuft = false;
        return;
    }
    bool gestartet = true;
    if (modus == 1) {
        gestartet = ZyklusStarten() == 0;
        F.pzdWert.assign(n, 0.0);
        F.pzdGezeigt.assign(n, 0.0);
        F.pzdFaktor.assign(n, 1.0);
        for (int k = 0; k < n; ++k) F.pzdFaktor[k] = l.pzd.eintraege[k].real;
        F.datenLaeuft = true;
        F.datenErster = true;
        F.datenErlaubt = true;
    }
    if (!gestartet || !F.datenErlaubt || !F.datenLaeuft) return;
    const int r = AustauschErgebnis(
        FELDBUS_DIAGNOSE_LESEN(F.pzdWert.data(), F.datenErster ? 1 : 0, n, F.pzdFaktor.data()));
    F.datenErster = false;
    if (r == 4) {
        for (int k = 0; k < n; ++k) {
            // The comparison uses the value after this step and not the raw one, so a change that
            // disappears here does not rewrite the cell.
            const double wert = dRundeAufRaster(F.pzdWert[k], F.pzdFaktor[k], 0, 0.0, 0.0);
            if (modus == 1 || wert != F.pzdGezeigt[k]) {
                F.pzdGezeigt[k] = wert;
                if (k < kZeilen)
                    TABELLE_ZELLE_FORMATIEREN(F.daten, F.tabelle, k + 1, 2,
                                              sPzdText(wert, l.pzd.eintraege[k].ganz).c_str());
            }
        }
    } else if (r < 0) {
        KeineKommunikation();
    } else if (MELDUNG(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_FRAGE, 1, "", T(kKeinePzd), -1) != 2) {
        F.datenErlaubt = false;
    }
}

void Abbrechen() {
    // The cyclic exchanges are stopped before the command goes out. The assignments below change
    // the program's own copies and send nothing; the card is dealt with by A5h.
    DatenZeigen(0);
    ZustandZeigen(0);
    Knoten(F.art, 0) = F.gespeichert[0];
    Knoten(F.art, 1) = F.gespeichert[1];
    // The telegram type the window may have written goes back too: the card discards it with A5h.
    Knoten(F.art, 2) = F.gespeichert[2];
    if (GET_BUSDIAGNOSE()) Setzen(586, F.gespeichert[3]);
    // A discard command that failed for good leaves the card holding what the window wrote: the
    // program goes OFF-Line, as the other windows do on a failed device command.
    if (KARTE_BEFEHL(0xA5) != 0 && Online()) OFFLINE_SCHALTEN();
}

}  // namespace

// Gives the panel while the loop is inside GetUserEvent and 0 while it handles an event or polls,
// so callers get no panel in the middle of a transfer.
int iBusDiagnosePanel() {
    return F.schleife ? F.panel : 0;
}

// Tests the panel because F.tabelle keeps its old handle after the window has closed.
int iBusPzdTabelle() {
    return F.panel > 0 ? F.tabelle : 0;
}

// The panel layer hands over the tab entered in event data 1 and the tab left in event data 2.
int RunActiveTab(int, int, int event, void*, int betreten, int verlassen) {
    if (event != EVENT_ACTIVE_TAB_CHANGE) return 0;
    // The tab being left is stopped before the new one starts, as both use the same cyclic
    // exchange. Each stop checks its own running flag.
    if (verlassen == BUS_TAB_ZUSTAND) ZustandZeigen(0);
    if (verlassen == BUS_TAB_DATEN) DatenZeigen(0);
    switch (betreten) {
        case BUS_TAB_EINSTELLUNGEN:
            EinstellungenZeigen(1);
            F.aktiverTab = betreten;
            break;
        case BUS_TAB_ZUSTAND:
            ZustandZeigen(1);
            F.aktiverTab = betreten;
            break;
        case BUS_TAB_DATEN:
            DatenZeigen(1);
            F.aktiverTab = betreten;
            break;
        default:
            F.aktiverTab = BUS_TAB_EINSTELLUNGEN;
            break;
    }
    return 0;
}

void vCanBaudratenSetzen() {
    // The list follows the ninth character of the identifier; a shorter identifier gets the second
    // list.
    const std::string kennung = GET_GERAETEKENNUNG(0);
    if (kennung.size() > 8 && kennung[8] == 'C')
        gExterneBaudraten = {10000, 20000, 50000, 125000, 250000, 500000, 800000, 1000000};
    else
        gExterneBaudraten = {9600, 19200, 45450, 93750, 187500, 500000, 1500000};
}

// Gives both buses start values for addresses, baud rates and telegram types. They matter when the
// window opens OFF-Line, because ListenLesen is not called then. The state and PZD lists are not
// touched.
void vBusTabellenInit() {
    vCanBaudratenSetzen();
    for (int art = 0; art < 2; ++art) {
        FeldbusListenSatz& l = FeldbusListen[art];
        l.liste92.eintraege = {FeldbusWertepaar{0, art == 1 ? 125 : 10}};
        l.liste92.anzahl = 1;
        if (art == 0) {
            l.liste93.eintraege = {9600, 19200};
        } else {
            l.liste93.eintraege.assign(gExterneBaudraten.begin(), gExterneBaudraten.end());
        }
        // The count has to be set along with the entries, since readers stop at the smaller of the
        // two.
        l.liste93.anzahl = static_cast<int>(l.liste93.eintraege.size());
        if (art == 0) {
            l.liste94.eintraege.clear();
        } else {
            l.liste94.eintraege = {1, 2};
        }
        l.liste94.anzahl = static_cast<int>(l.liste94.eintraege.size());
    }
}

// The unit changes at 1000 and 1000000, and %f prints six decimals: 9600 gives "9.600000 kBaud",
// 1500000 gives "1.500000 MBaud". A text too long for the buffer is cut but still terminated.
void vBaudrateText(char* text, std::size_t groesse, int baudrate) {
    if (!text || groesse == 0) return;
    if (baudrate < 1000)
        std::snprintf(text, groesse, "%f Baud", static_cast<double>(baudrate));
    else if (baudrate < 1000000)
        std::snprintf(text, groesse, "%f kBaud", baudrate / 1000.0);
    else
        std::snprintf(text, groesse, "%f MBaud", baudrate / 1000000.0);
}

// Writes 16 digits, highest bit first, and a terminator, so the buffer needs 17 bytes. Higher bits
// are dropped: 5 gives 0000000000000101, -1 gives sixteen ones and 65536 gives sixteen zeros.
void vBinaerText(int wert, char* text) {
    const unsigned bits = static_cast<unsigned>(wert) & 0xFFFFu;
    for (int b = 15; b >= 0; --b) text[15 - b] = (bits >> b) & 1u ? '1' : '0';
    text[16] = '\0';
}

// Formats 1 to 3 are the number of decimals, so 12.5 with format 2 gives "12.50". Format -1 is
// hexadecimal, where 255 gives "FF" and -1 gives "FFFFFFFF"; -2 is binary; anything else prints
// without decimals.
std::string sPzdText(double wert, int format) {
    char text[64];
    if (!std::isfinite(wert)) return "Format failure";
    // The bit formats convert to int, which is undefined for a double outside the int range, so
    // range and wholeness are settled before any cast.
    const bool ganz =
        std::isfinite(wert) && std::floor(wert) == wert && wert >= -2147483648.0 && wert <= 2147483647.0;
    switch (format) {
        case 1:
        case 2:
        case 3:
            std::snprintf(text, sizeof text, "%.*f", format, wert);
            return text;
        case -1:
            if (!ganz) return "Format failure";
            std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(static_cast<int>(wert)));
            return text;
        case -2:
            if (!ganz) return "Format failure";
            vBinaerText(static_cast<int>(wert), text);
            return text;
        default:
            std::snprintf(text, sizeof text, "%.0f", wert);
            return text;
    }
}

// Blocks until the window is closed. Any bus kind other than 0 counts as external, and assigning a
// fresh Fenster clears what the previous opening left behind.
void InitBusDiagnose(int art, int telegramm) {
    F = Fenster{};
    F.art = art == 0 ? 0 : 1;
    F.telegramm = telegramm ? 1 : 0;
    F.sprache = GET_SPRACHE();
    F.hilfe = GET_VL6_FAMILIE() ? 71210 : 52;
    F.kennung = GET_GERAETEKENNUNG(0);
    // Demo mode has no node; the node address in the data set stays as it is.
    const bool keinKnoten =
        GET_DEMO() || Knoten(F.art, 0) == -1 || (F.art == 0 ? Kennung(11) != '1' : Kennung(8) == 'A');
    // The internal bus needs a '1' as the twelfth character of the identifier, while the external
    // one is ruled out by an 'A' as the ninth. An identifier that is too short therefore refuses
    // the internal bus but not the external one.
    if (keinKnoten) {
        MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", T(kKeinKnoten[F.art]), -1);
        return;
    }
    // Saved before anything is read from the card or changed, because Abbrechen returns to exactly
    // these values.
    F.gespeichert[0] = Knoten(F.art, 0);
    F.gespeichert[1] = Knoten(F.art, 1);
    F.gespeichert[2] = Knoten(F.art, 2);
    if (GET_BUSDIAGNOSE()) F.gespeichert[3] = Lesen(586);
    if (Online()) {
        // The card is told the bus kind first, and the lists are read only if that write
        // succeeded.
        Setzen(581, F.art);
        int r = Schreiben(581, kPosArt);
        bool veraltet = false;
        if (r == 0 && F.telegramm) {
            r = TelegrammtypLesen();
            veraltet = r == 0 && std::abs(Knoten(F.art, 2)) != gTelegrammBeimLesen;
        }
        // Three things lead to a read: a different telegram type, no complete read for this bus so
        // far, or a request through iFeldbusListenNeuLesen. The flags are cleared after success
        // alone, so a failed read is tried again at the next opening.
        if (r == 0 && (veraltet || gListenUngelesen[F.art] || iFeldbusListenNeuLesen)) {
            r = ListenLesen(0);
            if (r == 0) {
                iFeldbusListenNeuLesen = 0;
                gListenUngelesen[F.art] = 0;
                TABELLE_GROESSE(1);
            }
        }
        // The window opens nevertheless; Aufbauen then dims the state and data tabs.
        if (r != 0) OFFLINE_SCHALTEN();
    }
    RegisterPanelFile(&BusDatei());
    // Has to come before LoadPanel, as the panel description refers to the callback by this name.
    RegisterCtrlCallback("RunActiveTab", RunActiveTab);
    F.panel = LoadPanel(iHauptPanel, BUS_DIAGNOSE_DATEI, BUS_DIAG);
    if (F.panel < 0) return;
    F.einst = LoadPanel(F.panel, BUS_DIAGNOSE_DATEI, EINST);
    F.zustand = LoadPanel(F.panel, BUS_DIAGNOSE_DATEI, ZUSTAND);
    F.daten = LoadPanel(F.panel, BUS_DIAGNOSE_DATEI, DATEN);
    InsertPanelAsTabPage(F.panel, BUS_DIAG_TAB, BUS_TAB_EINSTELLUNGEN, F.einst);
    InsertPanelAsTabPage(F.panel, BUS_DIAG_TAB, BUS_TAB_ZUSTAND, F.zustand);
    InsertPanelAsTabPage(F.panel, BUS_DIAG_TAB, BUS_TAB_DATEN, F.daten);
    InstallCtrlCallback(F.panel, BUS_DIAG_HELP_TASTE, showHelp, &F.hilfe);
    // Needs the three pages in place, because it labels them by index and creates the table in the
    // data panel.
    Aufbauen(0);
    InstallPopup(F.panel);
    SetActiveTabPage(F.panel, BUS_DIAG_TAB, BUS_TAB_EINSTELLUNGEN);
    F.aktiverTab = BUS_TAB_EINSTELLUNGEN;
    EinstellungenZeigen(1);

    bool ende = false;
    while (!ende) {
        int p = 0, c = 0;
        F.schleife = true;
        const bool ereignis = GetUserEvent(0, &p, &c) > 0;
        F.schleife = false;
        // Checked ahead of the event, so an input that arrives in the same pass is dropped once
        // closing has been decided.
        if (F.schliessen) {
            MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", T(kSchliessen), -1);
            Abbrechen();
            F.schliessen = false;
            ende = true;
        } else if (!ereignis) {
            // Nothing happened, so the active tab is polled in mode 2, which redraws changes only.
            if (F.aktiverTab == BUS_TAB_ZUSTAND)
                ZustandZeigen(2);
            else if (F.aktiverTab == BUS_TAB_DATEN)
                DatenZeigen(2);
            else
                EinstellungenZeigen(2);
        } else if (p == F.panel && c == BUS_DIAG_ABBR_TASTE) {
            Abbrechen();
            ende = true;
        } else if (p == F.panel && c == BUS_DIAG_OK_TASTE) {
            if (F.okIgnorieren) {
                F.okIgnorieren = false;
            } else {
                // As in Abbrechen, the exchanges are stopped before the command is sent. The
                // settings themselves were already written when they were changed.
                DatenZeigen(0);
                ZustandZeigen(0);
                KARTE_BEFEHL(0xA4);
                ende = true;
            }
        } else if (p == F.einst && c == EINST_KNOTADRESSE) {
            int aus = 0;
            const int alt = Knoten(F.art, 0);
            const int neu = iIntEingabe(F.einst, EINST_KNOTADRESSE, &aus, F.adresseMin, F.adresseMax, 1, 1);
            if (aus != 0) {
                // An address beyond the limits is refused: the card keeps its address, the field
                // shows it again with the focus, and the OK that follows the entry only ends it.
                F.okIgnorieren = true;
                SetActiveCtrl(F.einst, EINST_KNOTADRESSE);
            } else if (neu != alt) {
                // Stored first, because Schreiben sends what the data set or the internal copy
                // holds.
                Knoten(F.art, 0) = neu;
                F.okIgnorieren = false;
                Schreiben(583, kPosAdresse);
            }
        } else if (p == F.einst && c == EINST_SOLL_QUELLE) {
            int v = 0;
            GetCtrlVal(F.einst, EINST_SOLL_QUELLE, &v);
            // Choosing the entry that is already set sends nothing to the card.
            if (v != Lesen(586)) {
                Setzen(586, v);
                Schreiben(586, kPosTyp);
            }
        } else if (p == F.einst && c == EINST_BAUDRATE) {
            int v = 0;
            GetCtrlVal(F.einst, EINST_BAUDRATE, &v);
            if (v != Knoten(F.art, 1)) {
                Knoten(F.art, 1) = v;
                Schreiben(584, kPosBaudrate);
            }
        } else if (p == F.einst && c == EINST_TELEGRAMMTYP) {
            int v = 0;
            GetCtrlVal(F.einst, EINST_TELEGRAMMTYP, &v);
            const int alt = Knoten(F.art, 2);
            if (v != alt) {
                Knoten(F.art, 2) = v;
                Schreiben(585, kPosTyp);
                // The old type is put back so that the read that follows can notice the change.
                // Going from 1 to 2 writes 2, restores 1, then reads 2 from the card and asks
                // about reloading the lists. Without this line old and new would match and the
                // lists would stay those of type 1.
                Knoten(F.art, 2) = alt;
                EinstellungenZeigen(1);
            }
        }
        // Adjusts dimming and the active tab to a connection that may have been lost in this pass;
        // pointless once the panel is about to be discarded.
        if (!ende) Aufbauen(1);
    }
    RemovePopup(0);
    DiscardPanel(F.panel);
    // Makes both query functions return 0 from here on.
    F.panel = 0;
}
