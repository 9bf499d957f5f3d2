// The set-up mode of the two-solenoid controller modes: on or off (901) and what is set up,
// position or pressure (902), switched from the Einrichten menu and written to the card at once.
#include "dialogs/fieldbus_menu.h"
#include "link/transfers.h"
#include "state/parameters.h"
#include "ui/main_file.h"

namespace {

constexpr int kAktiv = 901;
constexpr int kAchse = 902;
constexpr int kPosition = 0;
constexpr int kDruck = 1;

void Setzen(int nr, int wert) {
    iSetParamWert(nr, 0, nullptr, wert, 0.0);
    PARAMETER_SCHREIBEN(nr, 0, nullptr);
}

}  // namespace

void vInitEinrichten(int /*menueLeiste*/, int menuePunkt) {
    const int aktiv = iGetParamInt(kAktiv, 0);
    switch (menuePunkt) {
        case MENU_MENU9_PUNKT1:
            Setzen(kAktiv, aktiv == 0 ? 1 : 0);
            break;
        case MENU_MENU9_PUNKT2:
            Setzen(kAchse, kPosition);
            break;
        case MENU_MENU9_PUNKT3:
            Setzen(kAchse, kDruck);
            break;
        default:
            break;
    }
}
