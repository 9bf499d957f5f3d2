// The controller-mode window: the device functions of a controller card (41 to 48). A new
// controller mode (41) adapts what it makes incompatible (the scaling of the alternating control,
// the pressure-sensor type, digital output 2, the analog-output signal) with notices and
// questions; OK re-sends and re-reads what depends on the mode and, on a CANopen card, says how to
// have the process-data objects mapped anew. Also the full reference range of the analog output.
#include <algorithm>
#include <string>

#include "dialogs/konfig_frame.h"
#include "dialogs/konfig_menu.h"
#include "dialogs/mode_change_notices.h"
#include "link/profile_transfer.h"
#include "link/special_transfers.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/limits.h"
#include "state/names.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/units.h"
#include "ui/message_box.h"
#include "ui_link/plausibility.h"

namespace {

constexpr KonfigFenster kFenster = {"H", 8, "Fenster 'Konfiguration_Reglermodus' nicht gefunden!", 150, 7805,
                                    20,  1};

constexpr int kModusWechsel = -10;
constexpr int kModusPq = -9;
constexpr int kModusExzentrizitaet = -3;
constexpr int kBreiteModus = 250;

constexpr TextZeile kLead = {"Der Parameter '", "The parameter '", "Le paramètre '", ""};
constexpr TextZeile kMitte = {"' wird auf '", "' will be set to '", "' est réglé sur '", ""};
constexpr TextZeile kEndeHinweis = {"' gesetzt.", "'.", "'.", ""};
constexpr TextZeile kEndeFrage = {"' gesetzt.\nWollen Sie weiterfahren?", "'.\nWould you like to continue?",
                                  "'.\nVoulez-vous continuer?", ""};
// "The parameter '<name>' will be set to '<text of value>'" with the end given.
std::string Gesetzt(int nr, int wert, const TextZeile& ende) {
    char name[PARAM_NAME_GROESSE] = "";
    char einheit[PARAM_EINHEIT_GROESSE] = "";
    iGetParamName(name, sizeof name, nr, 0, 0);
    iGetParamEinheit(einheit, sizeof einheit, nr, 0, 0, wert);
    return std::string(pKonfigText(kLead)) + name + pKonfigText(kMitte) + einheit + pKonfigText(ende);
}

int Default(int nr, int element = 0) {
    int wert = 0;
    iGetParamDefault(&wert, nr, element);
    return wert;
}

class ReglerModusDialog : public KonfigFensterDialog {
  public:
    ReglerModusDialog() : KonfigFensterDialog(kFenster) {}

    void Vorbereiten() override {
        for (int i = 0; i < ParDialog.iAnzahl; ++i) {
            const ParamEintrag& e = ParFenster.pEintraege[i];
            if (e.iNummer == 41) i41_ = i;
            if (e.iNummer == 45) i45_ = i;
            if (e.iNummer == 46) i46_ = i;
        }
        if (i41_ >= 0 && ParFenster.pEintraege[i41_].iCtrl > 0)
            SetCtrlAttribute(ParFenster.pEintraege[i41_].iPanel, ParFenster.pEintraege[i41_].iCtrl,
                             ATTR_WIDTH, kBreiteModus);
        // Each device function selects how the card drives the valve (the mode, the control sense,
        // the current direction of each output, Imin, the solenoid in position, the device type): keys
        // operate them only where the user put the focus, and the window opens on a button.
        vParBewegtMarkieren({41, 42, 43, 44, 45, 46, 47, 48});
        vKonfigAbhaengigeMerken({10138, 171, 1198, 1199,  1200,  131,   132,   133,   134,   197,
                                 198,   199, 200,  10131, 10132, 10133, 10134, 10135, 10136, 10137});
    }

  protected:
    bool Einlesen(int i) override {
        ParamEintrag& e = ParFenster.pEintraege[i];
        int* wert = static_cast<int*>(e.pWert[0]);
        if (!wert) return false;
        const int alt = *wert;
        if (!KonfigFensterDialog::Einlesen(i)) return false;
        if (e.iNummer != 41) return true;
        const int neu = *wert;
        // The analog-output question comes before anything is changed for the new mode: a No
        // leaves every dependent value as it was.
        const bool ausgang = GET_SOLLWERTVORGABE() && GET_REGLERART() == 0 &&
                             (iGetParamInt(1198, 0) == 3 || iGetParamInt(1198, 0) == 2);
        if (ausgang && MELDUNG(MELDUNG_JA_NEIN, MELDUNG_FRAGE, 0, "",
                               Gesetzt(1198, Default(1198), kEndeFrage).c_str(), 0) != 2) {
            *wert = alt;  // the old mode is written again
            return true;
        }
        if (alt == kModusWechsel) {
            if (iParamAbhaengigkeitPruefen(41, neu, 1) != 0) {
                *wert = alt;  // refused: nothing written
                return false;
            }
        } else if (neu == kModusWechsel &&
                   iParamAbhaengigkeitPruefen(10138, iGetParamInt(10138, 0), 0) != 0) {
            const int sensor = Default(10138);
            MELDUNG(MELDUNG_OK, MELDUNG_INFO, 0, "", Gesetzt(10138, sensor, kEndeHinweis).c_str(), 0);
            iSetParamWert(10138, 0, nullptr, sensor, 0.0);
            PARAMETER_SCHREIBEN(10138, 0, nullptr);
        }
        if (neu != kModusWechsel && neu != kModusPq) iParamAbhaengigkeitPruefen(171, iGetParamInt(171, 1), 0);
        if (ausgang) {
            iSetParamWert(1198, 0, nullptr, Default(1198), 0.0);
            PARAMETER_SCHREIBEN(1198, 0, nullptr);
            vSetAnaAusDefaults();
        }
        modusGeaendert_ = true;
        skalierungZuruecksetzen_ = neu == kModusExzentrizitaet;
        vKonfigFeldbusListenGeaendert();
        return true;
    }

    // The labels of 45 and 46 follow the mode.
    void Aktualisieren() override {
        vKonfigFuellenUndAnzeigen();
        for (int i : {i45_, i46_}) {
            if (i < 0) continue;
            const ParamEintrag& e = ParFenster.pEintraege[i];
            if (e.iCtrl > 0) SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_LABEL_TEXT, e.sName);
        }
    }

    int OkRegel(bool& /*offenLassen*/) override {
        if (skalierungZuruecksetzen_) vSkalierungDefault(1);
        if (!modusGeaendert_) return 0;
        int ergebnis = 0;
        if (GET_ONLINE()) {
            if (iModusAnpassenHinweis() != 0) {
                ergebnis = SKALIERTE_PARAMETER_SENDEN(1, 0);
                if (ergebnis == 0) ergebnis = ANTRIEB_PARAMETER_LESEN();
                if (ergebnis == 0) ergebnis = PARAMETER_LESEN(201, 0, nullptr);
                if (ergebnis == 0) ergebnis = SKALIERTE_PARAMETER_SENDEN(2, 1);
                if (ergebnis == 0) ergebnis = PROFILDATEN_UEBERTRAGEN(1);
                if (ergebnis < 0) ergebnis = 0;  // nothing to transfer
            }
        } else {
            ANTRIEB_PARAMETER_LESEN();
        }
        vPdoWarnung();
        return ergebnis;
    }

  private:
    int i41_ = -1, i45_ = -1, i46_ = -1;
    bool modusGeaendert_ = false;
    bool skalierungZuruecksetzen_ = false;
};

}  // namespace

void vKonfigReglerModus() {
    ReglerModusDialog dialog;
    vKonfigFenster(dialog);
}

void vSetAnaAusDefaults() {
    for (int nr : {1199, 1200}) {
        double wert = 0.0;
        iGetParamDefault(&wert, nr, 0);
        iSetParamWert(nr, 0, nullptr, 0, wert);
        PARAMETER_SCHREIBEN(nr, 0, &wert);
    }
}
