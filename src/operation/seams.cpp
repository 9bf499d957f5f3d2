#include "operation/seams.h"

#include "app/frame_hooks.h"
#include "operation/live_requests.h"
#include "operation/recording_data.h"
#include "operation/recording_window.h"

void vBetriebSeamsSetzen() {
    vAufzeichnungSeamsSetzen();
    pfAnaDatenAktualisieren = vAnaNeuBewertenAnfordern;
    vSigAufzSeamSetzen();
}
