/*
 * Installs functions of the operation folder behind hook pointers and setters, so that code
 * calling through a hook such as pfMenueAktualisieren reaches them; a direct assignment replaces
 * whatever the pointer held before.
 */
#include "operation/seams.h"

#include "app/defaults.h"
#include "app/frame_hooks.h"
#include "app/main_window.h"
#include "operation/bus_diagnosis.h"
#include "operation/command_windows.h"
#include "operation/live_requests.h"
#include "operation/menu_refresh.h"
#include "operation/recording_data.h"
#include "operation/recording_window.h"

void vBetriebSeamsSetzen() {
    vAufzeichnungSeamsSetzen();
    pfAnaDatenAktualisieren = vAnaNeuBewertenAnfordern;
    vSigAufzSeamSetzen();
    vSetBusTabellenInit(vBusTabellenInit);
    pfMenueAktualisieren = MENUE_AKTUALISIEREN;
    pfBefehlFensterBeenden = vBefehlFensterBeenden;
    pfBefehlFensterAnhalten = vBefehlFensterAnhalten;
}
