// The main menu's callbacks: each remembers the ON-Line state in a local of its own call (a menu
// chosen from a modeless window while another callback's dialog runs must not overwrite the outer
// call's memory), calls its dialog and rebuilds the menu bar when the state changed, else
// refreshes it.
#include "menu/menu_callbacks.h"

#include <cstring>

#include "app/dataset_info.h"
#include "app/defaults.h"
#include "app/frame_values.h"
#include "app/help_panels.h"
#include "app/identification.h"
#include "app/initialisation.h"
#include "app/main_window.h"
#include "app/online.h"
#include "app/param_files.h"
#include "app/report.h"
#include "app/startup.h"
#include "dialogs/adc_scaling.h"
#include "dialogs/factory_settings.h"
#include "dialogs/fieldbus_menu.h"
#include "dialogs/interface_windows.h"
#include "dialogs/konfig_menu.h"
#include "dialogs/parameter_menu.h"
#include "dialogs/scaling_windows.h"
#include "dialogs/service_windows.h"
#include "dialogs/valve_dialog.h"
#include "link/transfers.h"
#include "link/transport.h"
#include "operation/bus_diagnosis.h"
#include "operation/command_windows.h"
#include "operation/diagnosis.h"
#include "operation/live_data.h"
#include "operation/profile_generator.h"
#include "operation/recording_window.h"
#include "operation/setpoint_preset.h"
#include "operation/temp_statistics.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/help.h"
#include "ui/main_file.h"

namespace {

// The name limit of the data set's file name, as the file dialogs take it.
constexpr int kNameGrenze = 25;

// Rebuilds the menu bar when the ON-Line state differs from `vorher`, else refreshes it.
void NachAenderung(int vorher) {
    MENUE_AKTUALISIEREN(GET_ONLINE() != vorher ? 1 : 0);
}

// Runs `dialog` with the refresh by change around it.
template <typename F>
void MitAenderung(F dialog) {
    const int vorher = GET_ONLINE();
    dialog();
    NachAenderung(vorher);
}

// Runs a service item's action; the service items leave the menu again (mode 4), then the bar is
// refreshed.
void Service(void (*aktion)()) {
    aktion();
    MENUE_AKTUALISIEREN(4);
    MENUE_AKTUALISIEREN(0);
}

// The status timer control of the main panel on or off (no ticks while off).
void StatusTimerAn(int an) {
    if (iHauptPanel > 0) SetCtrlAttribute(iHauptPanel, MAINPANEL_TIMER, ATTR_ENABLED, an);
}

// Resumes the timer callbacks after a long operation, unless the user has turned the status
// polling off (then they stay suspended, as TimerEnable left them).
void TimerFortsetzen() {
    if (GET_STATUSABFRAGE()) ResumeTimerCallbacks();
}

// The file name of the data set (parameter 643).
struct Dateiname {
    char text[PARAM_TEXT_MAX_BYTES] = "";
    Dateiname() { iGetParamText(643, 0, text, sizeof text); }
};

int Pq() {
    const int modus = iGetParamInt(41, 0);
    return modus == -9 || modus == -10;
}

}  // namespace

// ---------------- Datei ----------------

void DatNeu(int, int, void*, int) {
    NEUER_DATENSATZ(2, 1);
    HILFEDATEIEN_SETZEN();
}

void DatLaden(int, int, void*, int) {
    Dateiname name;
    iParameterLaden(name.text, kNameGrenze, PROGRAMM_TITEL, SOFTWARE_VERSION, 0);
    vQmrGeraetPruefen();
    MENUE_AKTUALISIEREN(1);
    HILFEDATEIEN_SETZEN();
}

void DatSpeichern(int, int item, void*, int) {
    if (GET_TEMPERATUR()) {
        // The temperature statistics travel in the file: read them first, also OFF-Line.
        SET_UEBERTRAGUNG_2(1);
        SET_UEBERTRAGUNG_AKTIV(1);
        GRUPPEN_LESEN(0xDD, 1, 0, nullptr, nullptr, 0);
        SET_UEBERTRAGUNG_2(0);
        SET_UEBERTRAGUNG_AKTIV(0);
    }
    Dateiname name;
    iParameterSpeichern(item == MENU_MENU1_PUNKT3 ? 1 : 0, name.text, kNameGrenze, PROGRAMM_TITEL,
                        SOFTWARE_VERSION);
    MENUE_AKTUALISIEREN(1);
}

void DatDateiInfo(int, int item, void*, int) {
    if (item != MENU_MENU1_PUNKT8) {
        iDateiInfoDialog(3, "");
        MENUE_AKTUALISIEREN(0);
        return;
    }
    // A failed read may have switched OFF-Line: the bar is rebuilt and no window opens.
    if (PARAMETER_LESEN(545, 0, nullptr) != 0 || GRUPPEN_LESEN(0xB5, 1, 0, nullptr, nullptr, 0) != 0) {
        MENUE_AKTUALISIEREN(1);
        return;
    }
    vDatensatzInfo();
    MENUE_AKTUALISIEREN(0);
}

void DatDrucken(int, int, void*, int) {
    iDrucken(kNameGrenze, PROGRAMM_TITEL, SOFTWARE_VERSION);
}

void OffLine(int, int, void*, int) {
    StatusTimerAn(0);
    DATENSATZ_SENDEN(0);
    vQmrGeraetPruefen();
    MENUE_AKTUALISIEREN(1);
    HILFEDATEIEN_SETZEN();
    StatusTimerAn(1);
}

void SendParam(int, int, void*, int) {
    StatusTimerAn(0);
    DATENSATZ_SENDEN(1);
    MENUE_AKTUALISIEREN(1);
    StatusTimerAn(1);
}

void DatSoftwareDownload(int, int, void*, int) {
    iSoftwareDownload();
}

void DatBeenden(int, int, void*, int) {
    PROGRAMM_BEENDEN();
}

// ---------------- Profile ----------------

void ProfGenerator(int, int, void*, int) {
    if (GET_KARTENTYP() == 0) {
        MitAenderung(vFestsollwerte);
        return;
    }
    // The generator runs exchanges of its own: the status timer stays off the link meanwhile and
    // finds the link-free flag as it was.
    const int frei = bSchnittstelleFrei.load();
    SuspendTimerCallbacks();
    int online = GET_ONLINE();
    iProfilgenerator(&online);
    MENUE_AKTUALISIEREN(1);
    TimerFortsetzen();
    bSchnittstelleFrei.store(frei);
}

// ---------------- Parameter ----------------

void ParVentil(int, int, void*, int) {
    MitAenderung(vParameterVentile);
}

void ParWirkungsgrad(int, int, void*, int) {
    MitAenderung(vParameterWirkungsgrad);
}

void ParRampe(int, int, void*, int) {
    MitAenderung(vParameterRampe);
}

void ParSollGen(int, int, void*, int) {
    MitAenderung(Pq() ? vParameterSollwertGeneratorPQ : vParameterSollwertGenerator);
}

void ParRegPar(int, int, void*, int) {
    MitAenderung(vParameterRegler);
}

void ParAllgemein(int, int, void*, int) {
    MitAenderung(vParameterAllgemein);
}

void ParTempMessEinst(int, int, void*, int) {
    const int vorher = GET_ONLINE();
    vTempMessEinstellungen();
    MENUE_AKTUALISIEREN(4);
    NachAenderung(vorher);
}

// ---------------- Konfiguration ----------------

void KonfReglerModus(int, int, void*, int) {
    vKonfigReglerModus();
    MENUE_AKTUALISIEREN(1);
}

// Signal scaling: the pQ window in the controller modes -9 and -10, else the standard one.
void KonfEingang(int, int, void*, int) {
    MitAenderung(Pq() ? vKonfigSollwertSkalierungPQ : vKonfigSollwertSkalierung);
}

void KonfBetriebsart(int, int, void*, int) {
    MitAenderung(vKonfigBetriebsart);
}

void KonfAnaAus(int, int, void*, int) {
    MitAenderung(vKonfigAnalogausgang);
}

void KonHandbedParam(int, int, void*, int) {
    MitAenderung(vKonfigHandbedienung);
}

void KonfDigEinAus(int, int, void*, int) {
    MitAenderung(vKonfigDigEinAus);
}

void KonfWerk(int, int, void*, int) {
    MitAenderung(vLadeWerkseinstellungen);
}

// The dialog leaves the menu as it is, unless it switched OFF-Line (a failed transfer): then the
// bar is rebuilt, so that it does not go on offering the ON-Line items.
void KonfADCSkal(int, int, void*, int) {
    const int vorher = GET_ONLINE();
    vKonfigADCSkalierung();
    if (GET_ONLINE() != vorher) MENUE_AKTUALISIEREN(1);
}

// The interface window by the interface in use.
void KonfSchnitt(int, int, void*, int) {
    if (GET_USB())
        vKonfigSchnittstelleUSB();
    else
        vKonfigSchnittstelleRS232();
    MENUE_AKTUALISIEREN(1);
}

// A new language relabels the menu and changes the help files.
void KonfSprachWahl(int, int, void*, int) {
    vKonfigSprache();
    MENUE_AKTUALISIEREN(1);
    HILFEDATEIEN_SETZEN();
}

// The service items: once used, they leave the menu again (mode 4) and the bar is refreshed.
void KonfWerkSave(int, int, void*, int) {
    Service(vSpeichereWerkseinstellungen);
}

void KonfBusWerkSave(int, int, void*, int) {
    Service(vSpeichereBusWerkseinstellungen);
}

void KonfSetKLinieKorr(int, int, void*, int) {
    Service(vKonfigKennlinienKorrektur);
}

void KonfSetLimit(int, int, void*, int) {
    Service(vKonfigLimiten);
}

void KonfClearEEPROM(int, int, void*, int) {
    Service(vLoescheEEPROM);
}

void KonfLVDT(int, int, void*, int) {
    Service(vKonfigLVDT);
}

// ---------------- Feldbus ----------------

// Profibus DP (bus letter "B") has a telegram type.
void BusInfo(int, int, void*, int) {
    MitAenderung([] { InitBusDiagnose(1, GET_BUSTYP() == 'B' ? 1 : 0); });
}

// The fieldbus window may change which items exist (the service items go, mode 4).
void BusParam(int, int, void*, int) {
    const int vorher = GET_ONLINE();
    vKonfigFeldbusParameter();
    MENUE_AKTUALISIEREN(4);
    NachAenderung(vorher);
}

// ---------------- Einrichtmodus ----------------

// Items 51, 53 and 54: the set-up mode changes the texts and check marks of the menu.
void BefEinrichten(int bar, int item, void*, int) {
    vInitEinrichten(bar, item);
    MENUE_AKTUALISIEREN(1);
}

// ---------------- Befehle ----------------

void BefVentBet(int, int, void*, int) {
    MitAenderung(iVentilBetaetigung);
}

void BefSollVorgabe(int, int, void*, int) {
    MitAenderung(iSollwertVorgabe);
}

void BefHandBetrieb(int, int, void*, int) {
    MitAenderung(iHandbetrieb);
}

// The toggles change what the menu shows: it is rebuilt afterwards.
void BefControl(int, int, void*, int) {
    vLocalControlUmschalten();
    MENUE_AKTUALISIEREN(1);
}

void BefFreigabe(int, int, void*, int) {
    vFreigabeUmschalten();
    MENUE_AKTUALISIEREN(1);
}

void AnaDaten(int, int, void*, int) {
    MitAenderung(RunAnaDaten);
}

void AnaSigAufz(int, int, void*, int) {
    const int frei = bSchnittstelleFrei.load();
    const int vorher = GET_ONLINE();
    SuspendTimerCallbacks();
    iRunSigAufz(0);
    NachAenderung(vorher);
    TimerFortsetzen();
    bSchnittstelleFrei.store(frei);
}

void AnaDiagnose(int, int, void*, int) {
    MitAenderung(RunAnaDiagnose);
}

void AnaTempMessStat(int, int, void*, int) {
    const int vorher = GET_ONLINE();
    RunTempMessStat();
    MENUE_AKTUALISIEREN(4);
    NachAenderung(vorher);
}

// ---------------- Hilfe ----------------

void Hilfe(int, int item, void*, int panel) {
    switch (item) {
        case MENU_MENU7_PUNKT1:
            showHelp(panel, 0, -1, nullptr, HILFE_KONTEXT, GET_VL6_FAMILIE() ? 4200 : 50);
            break;
        case MENU_MENU7_PUNKT2:
            showHelp(panel, 0, -1, nullptr, 3, 0);
            break;
        case MENU_MENU7_PUNKT3:
            showHelp(panel, 0, -1, nullptr, 261, 0);
            break;
        case MENU_MENU7_PUNKT7:
            showHelp(panel, 0, -1, nullptr, HILFE_SCHRITT_FUER_SCHRITT, 0);
            break;
        default:
            break;
    }
}

void HilfAchsID(int, int, void*, int) {
    const int vorher = GET_ONLINE();
    if (vorher) {
        if (GRUPPEN_LESEN(0xB2, 1, 0, nullptr, nullptr, 0) == 0) vKartenIdentifikation();
    } else {
        // OFF-Line the window connects the card itself: no status poll in between.
        SuspendTimerCallbacks();
        vKartenIdentifikation();
        TimerFortsetzen();
    }
    NachAenderung(vorher);
}

// The web item has no visible effect yet.
void HilfWeb(int, int, void*, int) {}

void HilfInfo(int, int, void*, int) {
    vInfoFenster(1, PROGRAMM_TITEL, SOFTWARE_VERSION, FIRMWARE_VERSION);
}

// ---------------- Hidden buttons ----------------

int TimerEnable(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    const int an = GET_STATUSABFRAGE() ? 0 : 1;
    SET_STATUSABFRAGE(an);
    if (an)
        ResumeTimerCallbacks();
    else
        SuspendTimerCallbacks();
    return 0;
}

int HWEnable(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    SET_SERVICE_ANFRAGE(1);
    MENUE_AKTUALISIEREN(3);
    return 0;
}

void vMenueCallbacksSetzen() {
    struct Menue {
        const char* name;
        MenuCallbackPtr f;
    };
    static const Menue kMenue[] = {
        {"DatNeu", DatNeu},
        {"DatLaden", DatLaden},
        {"DatSpeichern", DatSpeichern},
        {"DatDateiInfo", DatDateiInfo},
        {"DatDrucken", DatDrucken},
        {"OffLine", OffLine},
        {"SendParam", SendParam},
        {"DatSoftwareDownload", DatSoftwareDownload},
        {"DatBeenden", DatBeenden},
        {"ProfGenerator", ProfGenerator},
        {"ParVentil", ParVentil},
        {"ParWirkungsgrad", ParWirkungsgrad},
        {"ParRampe", ParRampe},
        {"ParSollGen", ParSollGen},
        {"ParRegPar", ParRegPar},
        {"ParAllgemein", ParAllgemein},
        {"ParTempMessEinst", ParTempMessEinst},
        {"KonfReglerModus", KonfReglerModus},
        {"KonfBetriebsart", KonfBetriebsart},
        {"KonfEingang", KonfEingang},
        {"KonfAnaAus", KonfAnaAus},
        {"KonHandbedParam", KonHandbedParam},
        {"KonfDigEinAus", KonfDigEinAus},
        {"KonfWerk", KonfWerk},
        {"KonfADCSkal", KonfADCSkal},
        {"KonfSchnitt", KonfSchnitt},
        {"KonfSprachWahl", KonfSprachWahl},
        {"KonfWerkSave", KonfWerkSave},
        {"KonfBusWerkSave", KonfBusWerkSave},
        {"KonfSetKLinieKorr", KonfSetKLinieKorr},
        {"KonfSetLimit", KonfSetLimit},
        {"KonfClearEEPROM", KonfClearEEPROM},
        {"KonfLVDT", KonfLVDT},
        {"BusInfo", BusInfo},
        {"BusParam", BusParam},
        {"BefEinrichten", BefEinrichten},
        {"BefVentBet", BefVentBet},
        {"BefSollVorgabe", BefSollVorgabe},
        {"BefHandBetrieb", BefHandBetrieb},
        {"BefControl", BefControl},
        {"BefFreigabe", BefFreigabe},
        {"AnaDaten", AnaDaten},
        {"AnaSigAufz", AnaSigAufz},
        {"AnaDiagnose", AnaDiagnose},
        {"AnaTempMessStat", AnaTempMessStat},
        {"Hilfe", Hilfe},
        {"HilfAchsID", HilfAchsID},
        {"HilfWeb", HilfWeb},
        {"HilfInfo", HilfInfo},
    };
    for (const Menue& m : kMenue) RegisterMenuCallback(m.name, m.f);
    RegisterCtrlCallback("TimerEnable", TimerEnable);
    RegisterCtrlCallback("HWEnable", HWEnable);
}
