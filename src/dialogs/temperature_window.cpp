// The temperature-measurement settings window: the service password first, then the current
// derating and the two thresholds (322 to 324) on the parameter-window frame, without help. While
// the window is open the transfer flag makes group CDh carry these three settings alone, so that
// each edit goes out in a group of three values.
#include "dialogs/param_frame.h"
#include "dialogs/parameter_menu.h"
#include "platform/gui/gui.h"
#include "state/program_state.h"
#include "ui/password_dialog.h"

namespace {

constexpr const char* kCode = "T";
constexpr int kEintraege = 3;

void WartezeigerAus() {
    SetWaitCursor(0);
}

}  // namespace

void vTempMessEinstellungen() {
    ParFensterDialog dialog;
    if (!bParSpeicherAnlegen(kEintraege)) return;
    // Either service password opens the same window; Cancel closes without one.
    if (iPasswortDialog(sServicePasswort, sTemperaturPasswort, 0, ParDialog.iSprache) == 0) {
        vParFensterSchliessen();
        return;
    }
    vParFensterOeffnen();
    SetWaitCursor(1);
    ParDialog.iAnzahl = iParWaehlen(kCode, "e", 0);
    vParFuellen(kCode, 0, ParDialog.iAnzahl);
    if (!bParLayout(kCode, "Fenster 'Temperatur-Messung Einstellungen' nicht gefunden!", WartezeigerAus)) {
        vParFensterSchliessen();
        return;
    }
    SET_UEBERTRAGUNG_AKTIV(1);
    vParAufbauen(-1);
    vParAnzeigen("p");
    vParSichern();
    WartezeigerAus();
    vParSchleife(dialog);
    vParFensterSchliessen();
    // No other transfer of the program sees the flag once the window has gone.
    SET_UEBERTRAGUNG_AKTIV(0);
}
