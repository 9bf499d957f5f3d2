#include "app/hooks.h"

#include "app/defaults.h"
#include "app/frame_values.h"
#include "app/main_window.h"
#include "app/online.h"
#include "app/param_files.h"
#include "link/search.h"
#include "link/special_transfers.h"
#include "platform/gui/dialog_language.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/hooks.h"
#include "state/program_state.h"
#include "ui/error_log.h"
#include "ui/help.h"
#include "ui/main_file.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/step_width.h"
#include "ui/window_callbacks.h"
#include "ui_link/choice_dialogs.h"
#include "ui_link/limit_check.h"

namespace {

// The limit check of class "p" with its list shown (no question).
void GrenzwertPruefungP() {
    iGrenzwertPruefung("p", 0);
    iGrenzwertMeldung(0);
}

}  // namespace

void vHooksSetzen() {
    pfMeldung = MELDUNG;
    pfFehlerLogSchreiben = iFehlerLogSchreiben;
    pfHilfeDateienSetzen = vSetHilfeDateien;
    pfSchrittweite = iSchrittweite;
    pfFaktorPegel = [] { return dFaktorPegel; };
    pfHauptPanel = [] { return iHauptPanel; };
    pfUsbGeraetAuswahl = USB_GERAET_AUSWAHL;
    pfParameterSendenAuswahl = PARAMETER_SENDEN_AUSWAHL;
    vSetGrenzwertPruefung(iGrenzwertPruefung);
    SET_GRENZWERT_PRUEFUNG_P(GrenzwertPruefungP);
    vSetParameterSpeichern(iParameterSpeichern);
    vFensterCallbacksRegistrieren();
    iMainDateiRegistrieren();
    vHauptfensterHooksSetzen();
    // The end at the window system's request tells the program's state and sets the link's rule of
    // repeats for the end, and a loop that holds it up ends with the same verdict on the card as the
    // orderly end.
    SetQuitRequestHooks(vProgrammEndetSetzen, iEndeUrteil);
    SetDialogLanguageHook([] {
        static const char* const kSprachen[3] = {"de", "en", "fr"};
        return kSprachen[Sprache()];
    });
}
