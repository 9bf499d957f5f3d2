#include "app/startup.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame_hooks.h"
#include "app/frame_values.h"
#include "app/initialisation.h"
#include "app/online.h"
#include "app/param_files.h"
#include "link/commands.h"
#include "link/search.h"
#include "link/transport.h"
#include "platform/gui/gui.h"
#include "platform/util/files.h"
#include "state/device_ident.h"
#include "state/hooks.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/modeless.h"
#include "ui/status_line.h"

namespace {

constexpr int kNameGrenze = 25;
constexpr int kStatusFelder = 12;

// A writable copy of a path for the file functions, with room for at least their name limit.
std::vector<char> Puffer(const std::string& text) {
    std::vector<char> p(std::max<std::size_t>(text.size() + 1, kNameGrenze + 1), '\0');
    std::memcpy(p.data(), text.c_str(), text.size());
    return p;
}

int HauptfensterCallback(int, int event, void*, int, int) {
    if (event == EVENT_CLOSE) {
        PROGRAMM_BEENDEN();
        return 1;
    }
    return 0;
}

// The main window until the frame provides its own: a plain top-level window with the title that
// asks before it ends the program.
int StandardHauptfenster() {
    const int panel = NewPanel(0, PROGRAMM_TITEL, VAL_AUTO_CENTER, VAL_AUTO_CENTER, 400, 600);
    if (panel > 0) InstallPanelCallback(panel, HauptfensterCallback, nullptr);
    return panel;
}

// Sizes the main window to the screen less 20 pixels each way and centres it.
void HauptfensterAnpassen(int panel) {
    int hoehe = 0, breite = 0;
    if (GetScreenSize(&hoehe, &breite) != 0 || hoehe <= 40 || breite <= 40) return;
    SetPanelSize(panel, hoehe - 20, breite - 20);
    SetPanelAttribute(panel, ATTR_TOP, VAL_AUTO_CENTER);
    SetPanelAttribute(panel, ATTR_LEFT, VAL_AUTO_CENTER);
}

}  // namespace

int iProgrammLauf(const Befehlszeile& b) {
    const char noshow = b.noshow ? 1 : 0;
    SuspendTimerCallbacks();
    SetWaitCursor(1);
    if (pfInfoFenster) pfInfoFenster(0, PROGRAMM_TITEL, SOFTWARE_VERSION, FIRMWARE_VERSION);
    SET_PROJEKTVERZEICHNIS(ProgramDirectory().c_str());
    SET_DEMO(b.demo ? 1 : 0);
    USB_SET_WUNSCHGERAET(b.usb ? b.usbGeraet.c_str() : "no desired usb device");

    if (!noshow) {
        iHauptPanel = pfHauptPanelLaden ? pfHauptPanelLaden() : StandardHauptfenster();
        if (iHauptPanel <= 0) {
            iHauptPanel = 0;
            return -1;
        }
        HauptfensterAnpassen(iHauptPanel);
    }

    if (b.laden) {
        INITIALISIERUNG(2, noshow);
        OFFLINE_SCHALTEN();
        std::vector<char> name = Puffer(b.ladeDatei);
        // Without a window the list of a damaged file goes to standard error and nobody answers it:
        // such a file counts as not loaded, so that no default standing in for a lost value reaches
        // the card.
        if (!iParameterLaden(name.data(), kNameGrenze, PROGRAMM_TITEL, SOFTWARE_VERSION, 1) ||
            (noshow && iParameterUnvollstaendig()))
            SET_PROGRAMMSTATUS(4);
        else if (b.senden)
            DATENSATZ_SENDEN(2);
    } else {
        INITIALISIERUNG(1, noshow);
        if (b.speichern && GET_PROGRAMMSTATUS() != 2) {
            std::vector<char> name = Puffer(b.speicherDatei);
            const int modus = b.speicherDatei.empty() ? 0 : 2;
            if (!iParameterSpeichern(modus, name.data(), kNameGrenze, PROGRAMM_TITEL, SOFTWARE_VERSION))
                SET_PROGRAMMSTATUS(5);
        }
    }

    if (!noshow) {
        vQmrGeraetPruefen();
        HILFEDATEIEN_SETZEN();
        SET_DATEN_GEAENDERT(0);
        SetWaitCursor(0);
        if (pfInfoFenster) pfInfoFenster(2, nullptr, nullptr, nullptr);
        int breiten[kStatusFelder] = {9, 8, 8, 8, 16, 9, 7, 7, 7, 7, 7, 7};
        STATUSZEILE_ERSTELLEN(iHauptPanel, breiten, kStatusFelder);
        DisplayPanel(iHauptPanel);
        vMenueAktualisieren(1);
        if (pfStatusTimer) pfStatusTimer(2.0, 1);
        pfKartenStatus(iHauptPanel, 0, EVENT_NONE, nullptr, 0, 0);
        ResumeTimerCallbacks();
        InstallQuitRequestCallback(vBeendenAngefordert);
        RunUserInterface();
        // Ended at the window system's request, the ending state stays until the main window is
        // gone, so that no popup waits for a user meanwhile.
        const bool angefordert = UserInterfaceEnding() != 0;
        if (!angefordert) InstallQuitRequestCallback(nullptr);
        // Should the card still be held (the main loop ended by another way), it is given back now
        // that every window has ended (nothing when it was given back already).
        vKarteZurueckgebenAmEnde();
        DiscardPanel(iHauptPanel);
        iHauptPanel = 0;
        if (angefordert) InstallQuitRequestCallback(nullptr);
        return iEndeUrteil();
    }
    // Without a window the splash stands until the program ends.
    if (pfInfoFenster) pfInfoFenster(2, nullptr, nullptr, nullptr);
    return GET_PROGRAMMSTATUS();
}

void vQmrGeraetPruefen() {
    char typ[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(545, 0, typ, sizeof typ);
    SET_QMR_GERAET(std::strncmp(typ, "QMR", 3) == 0 ? 1 : 0);
}
