/*
 * Shows two message boxes about the consequences of a changed controller mode, with the texts held
 * here in German, English and French. Both pick their text by ParDialog.iSprache at the moment of
 * the call, so that field must already hold the window's language.
 */
#include "dialogs/mode_change_notices.h"

#include "dialogs/param_frame.h"
#include "state/device_ident.h"
#include "ui/message_box.h"
#include "ui/texts.h"

namespace {

// The pair goes to iParHilfeId, which yields the help id for the information box.
constexpr int kHilfeVl6 = 7805;
constexpr int kHilfeQmr = 20;
constexpr int kCanOpen = 'C';

// The order of the strings is the language order pTextWahl selects by. Adjacent literals join
// without a separator, so a piece that ends between two words needs its trailing blank.
constexpr TextZeile kAnpassen = {
    "Durch das Verändern des Parameter 'Reglermodus' müssen\neinige Werte auf der angeschlossenen Karte "
    "angepasst werden!",
    "Because the parameter 'Mode of controller' has been changed,\nsome values on the connected card must be "
    "adapted!",
    "Le paramètre 'Genre de régulateur' a subi une modification.\nPar conséquent, quelques valeurs de la "
    "carte "
    "raccordée doivent être adaptées",
    ""};
// The line breaks and hyphens lay the steps out as a list: OFF-Line, reset or power cycle, then
// ON-Line again.
constexpr TextZeile kPdo = {
    "Damit bei geändertem Reglermodus die PDOs auf der angeschlossene Elektronik\nneu gemappt werden, muss "
    "folgendes gemacht werden:\n\n- TERV in OFF-Line Modus bringen\n- auf der angeschlossenen Elektronik "
    "einen "
    "Reset durchführen (Reset Application)\n  oder angeschlossenen Elektronik aus- und wieder einschalten\n- "
    "TERV in ON-Line Modus bringen (Parameter übernehmen)",
    "Because the mode of controller has changed, the PDOs on the connected electronic\nhad to be mapped new. "
    "For this, the following procedure is necessary:\n\n- set the TERV in OFF-Line mode\n- reset the "
    "connected "
    "electronic (Reset Application) or\n- switch off and on again the connected electronic\n- set the TERV "
    "in "
    "ON-Line mode (take over the parameters)",
    "Parce que le genre de réguglateur a changé, la mapping des PDOs sur la carte doit\nfaire de nouvelle. "
    "Pour "
    "ça, il faut faire le processus suivant:\n\n- mettre le TERV en mode OFF-Line\n- faire une Reset sur la "
    "carte connectée (Reset Application) ou\n- mettre hors de service et en service la carte connectée\n- "
    "mettre le TERV en mode ON-Line (importer les paramètres",
    ""};

}  // namespace

int iModusAnpassenHinweis() {
    return MELDUNG(MELDUNG_OK, MELDUNG_INFO, 0, "", pTextWahl(&kAnpassen, ParDialog.iSprache),
                   iParHilfeId(kHilfeVl6, kHilfeQmr));
}

// Tests the fieldbus letter itself, so callers need no check of their own. The box has help id 0,
// and its result is dropped.
void vPdoWarnung() {
    if (GET_BUSTYP() == kCanOpen)
        MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 0, "", pTextWahl(&kPdo, ParDialog.iSprache), 0);
}
