// The set-up mode of the two-solenoid controller modes: on or off (901) and what is set up,
// position or pressure (902), switched from the Einrichten menu and written to the card at once.
#include "dialogs/fieldbus_menu.h"
#include "link/card_left_on.h"
#include "link/transfers.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "ui/main_file.h"
#include "ui/message_box.h"
#include "ui/texts.h"

namespace {

constexpr int kAktiv = 901;
constexpr int kAchse = 902;
constexpr int kPosition = 0;
constexpr int kDruck = 1;

const TextZeile kNichtAus = {
    "Der Einrichtmodus konnte nicht ausgeschaltet werden!\nDie Achse ist möglicherweise im Einrichtmodus.",
    "The setup mode could not be switched off!\nThe axis may be in setup mode.",
    "Le mode d'installation n'a pas pu être mis hors service!\nL'axe est peut-être en mode d'installation.",
    ""};

// Stores the value and writes it; returns the write's result.
int Setzen(int nr, int wert) {
    iSetParamWert(nr, 0, nullptr, wert, 0.0);
    return PARAMETER_SCHREIBEN(nr, 0, nullptr);
}

}  // namespace

void vInitEinrichten(int /*menueLeiste*/, int menuePunkt) {
    const int aktiv = iGetParamInt(kAktiv, 0);
    int r = 0;
    switch (menuePunkt) {
        case MENU_MENU9_PUNKT1:
            r = Setzen(kAktiv, aktiv == 0 ? 1 : 0);
            break;
        case MENU_MENU9_PUNKT2:
            r = Setzen(kAchse, kPosition);
            break;
        case MENU_MENU9_PUNKT3:
            r = Setzen(kAchse, kDruck);
            break;
        default:
            break;
    }
    // A write that failed on the way (the card lost: the program went OFF-Line, which shows the
    // set-up mode off) leaves the card's set-up mode unknown when it was on or being switched on.
    // The end's verdict lists it too (link/card_left_on.h), whether the notice is shown or not.
    const bool vielleichtAn = aktiv != 0 || menuePunkt == MENU_MENU9_PUNKT1;
    if (r != 0 && r != -1 && vielleichtAn) {
        static constexpr TextZeile kName = {"Einrichtmodus", "Setup mode", "Mode d'installation", ""};
        NochAktiv().Eintragen("the set-up mode of Einrichten", &kName);
        MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 0, "", pTextWahl(&kNichtAus, Sprache()), 0);
    }
}
