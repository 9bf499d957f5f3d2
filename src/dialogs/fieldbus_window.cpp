// The fieldbus parameter window: the mode and function parameters of the fieldbus (201 to 210,
// 1211) on the parameter-window frame, without a help button. A change of the fieldbus's
// controller mode (201) makes the card change its controller mode (41), so that its scaled values,
// drive factors and profiles must follow: OK brings them up to date before the card keeps them.
// The controller mode, the operating mode (202) and the command-value mode (210) select what
// drives the axis: keys operate them only where the user put the focus.
#include "dialogs/fieldbus_menu.h"
#include "dialogs/mode_change_notices.h"
#include "dialogs/param_frame.h"
#include "link/commands.h"
#include "link/profile_transfer.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/special_transfers.h"
#include "link/transfers.h"
#include "state/program_state.h"

namespace {

constexpr const char* kCode = "E";
constexpr int kEintraege = 11;
constexpr int kKeineHilfe = -1;
constexpr const char* kNichtGefunden = "Fenster 'Feldbus Parameter' nicht gefunden!";
constexpr int kBusModus = 201;
constexpr int kBedienungsModus = 202;
constexpr int kSollwertModus = 210;
constexpr int kModus = 41;
constexpr int kReferenzSkalierung = 1;
constexpr int kReferenzEinheiten = 2;
constexpr int kOhneFortschritt = 0;
constexpr int kMitFortschritt = 1;
constexpr int kSenden = 1;

// ON-Line after a mode change: the card's new controller mode into the data set, then the values
// that follow it to the card, each step only after the ones before succeeded. 0 when all went
// through (no profiles to send, or a card without profiles, counts as done); else the failing
// step's result, whose failure that step has reported.
int ModusFolgen() {
    int ergebnis = PARAMETER_LESEN(kModus, 0, nullptr);
    if (ergebnis == 0) ergebnis = SKALIERTE_PARAMETER_SENDEN(kReferenzSkalierung, kOhneFortschritt);
    if (ergebnis == 0) ergebnis = ANTRIEB_PARAMETER_LESEN();
    if (ergebnis == 0) ergebnis = SKALIERTE_PARAMETER_SENDEN(kReferenzEinheiten, kMitFortschritt);
    if (ergebnis == 0) {
        ergebnis = PROFILDATEN_UEBERTRAGEN(kSenden);
        if (ergebnis < 0) ergebnis = 0;
    }
    return ergebnis;
}

class FeldbusDialog : public ParFensterDialog {
  public:
    // OK: with the data set marked modified, the mode's values follow a change of 201, then the
    // card keeps the changes (A4h) - only when they followed: a card left with a new mode and half
    // its values adapted must not keep that, neither when a close-all request ended the notice
    // before the values could follow. Any failure switches OFF-Line. The mark stays set.
    void Ok(ModalZustand& zustand) override {
        if (GET_DATEN_GEAENDERT()) {
            int ergebnis = 0;
            bool behalten = true;
            if (modusGeaendert_) {
                if (!GET_ONLINE())
                    ANTRIEB_PARAMETER_LESEN();
                else if (iModusAnpassenHinweis() != 0)
                    ergebnis = ModusFolgen();
                else
                    behalten = false;
                vPdoWarnung();
            }
            if (ergebnis == 0 && behalten) ergebnis = KARTE_BEFEHL(BEF_UEBERNEHMEN);
            if (ergebnis != 0) OFFLINE_SCHALTEN();
        }
        ParDialog.iKomFehler = 0;
        zustand.iEnde = 1;
    }

  protected:
    void NachEinlesen(int i, int& /*ersterEintrag*/, int& /*werte*/) override {
        if (ParFenster.pEintraege[i].iNummer == kBusModus) modusGeaendert_ = true;
    }

  private:
    // Set by any edit of 201, also one that brings the value back.
    bool modusGeaendert_ = false;
};

}  // namespace

void vKonfigFeldbusParameter() {
    FeldbusDialog dialog;
    vParFensterStandard(kCode, kEintraege, kKeineHilfe, kNichtGefunden, dialog,
                        {kBusModus, kBedienungsModus, kSollwertModus});
}
