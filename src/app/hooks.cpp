#include "app/hooks.h"

#include "app/defaults.h"
#include "app/frame_values.h"
#include "app/param_files.h"
#include "link/search.h"
#include "link/special_transfers.h"
#include "state/hooks.h"
#include "ui/error_log.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/step_width.h"
#include "ui_link/choice_dialogs.h"

void vHooksSetzen() {
    pfMeldung = MELDUNG;
    pfFehlerLogSchreiben = iFehlerLogSchreiben;
    pfHilfeDateienSetzen = vSetHilfeDateien;
    pfSchrittweite = iSchrittweite;
    pfFaktorPegel = [] { return dFaktorPegel; };
    pfHauptPanel = [] { return iHauptPanel; };
    pfUsbGeraetAuswahl = USB_GERAET_AUSWAHL;
    pfParameterSendenAuswahl = PARAMETER_SENDEN_AUSWAHL;
    vSetParameterSpeichern(iParameterSpeichern);
}
