// The operating-mode window: operating mode (121), solenoid state on error (251) and valve type
// (252). After every accepted edit the signal type of analog input A follows the operating mode
// (with the used input, the setpoint scaling 191 and offset A sent again), operating mode 3 resets
// the input assignment when it is not in order, and a valve-type change, confirmed first, resets
// the operating mode and the solenoid current limits.
#include "dialogs/konfig_frame.h"
#include "dialogs/konfig_menu.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/setters.h"
#include "ui/message_box.h"
#include "ui_link/plausibility.h"

namespace {

constexpr KonfigFenster kFenster = {"L", 3, "Fenster 'Konfiguration_Betriebsart' nicht gefunden!", 220, 7810,
                                    21,  0};

constexpr int kGruppeBetriebsart = 0xC5;
constexpr int kGruppeSkalierung = 0xC8;
constexpr int kGruppeOffset = 0xC2;
constexpr int kErstePosition = 0x20;
constexpr int kModusEinzeln = 3;

constexpr TextZeile kVentiltypFrage = {
    "Der Ventiltyp muss dem vorhandenen Ventil entsprechen.\nSonst können Fehlfunktionen vorkommen.\n"
    "Wollen Sie weiterfahren?",
    "The valve typ must correspond to the existing valve.\nOtherwise, malfunctions can occur.\n"
    "Would you like to continue?",
    "La type de valve doit être la même que la valve existant.\nSi non, dysfonctionnements peuvent se "
    "produire.\nVoulez-vous continuer?",
    ""};

int* Alle() {
    return const_cast<int*>(ParameterNummern);
}

// One value of the whole data set's lists to the card, at its own group and position.
int Einzeln(int gruppe, int position) {
    return GRUPPEN_SCHREIBEN(gruppe, 1, position, ParameterTypen, Alle(), ANZAHL_PARAMETER);
}

class BetriebsartDialog : public KonfigFensterDialog {
  public:
    BetriebsartDialog() : KonfigFensterDialog(kFenster) {}

    void Vorbereiten() override {
        i121_ = -1;
        for (int i = 0; i < ParDialog.iAnzahl; ++i)
            if (ParFenster.pEintraege[i].iNummer == 121) i121_ = i;
        vKonfigAbhaengigeMerken({131, 132, 135, 136, 191, 11, 12, 13, 14});
        // The operating mode, the solenoid driven on an error and the valve type (which resets the
        // operating mode) select what drives the valve: keys operate them only where the user put the
        // focus, and the window opens on a button.
        vParBewegtMarkieren({121, 251, 252});
    }

  protected:
    bool Einlesen(int i) override {
        ParamEintrag& e = ParFenster.pEintraege[i];
        if (e.iNummer == 252 &&
            MELDUNG(MELDUNG_JA_NEIN, MELDUNG_FRAGE, 0, "", pKonfigText(kVentiltypFrage), 0) != 2) {
            // The valve type stays: its control shows the stored value again.
            if (e.pWert[0]) SetCtrlVal(e.iPanel, e.iCtrl, *static_cast<int*>(e.pWert[0]));
            return false;
        }
        return KonfigFensterDialog::Einlesen(i);
    }

    // The rules after the value was taken, whichever of the three was edited.
    void NachEinlesen(int /*i*/, int& /*erster*/, int& /*werte*/) override {
        eingaengeGeaendert_ = false;
        if (iSignalTypAnpassen(1)) {
            iEingangZuordnungPruefen(2, 1, SLOT_EINGANG_A);
            vKonfigAufDefault(191);
            eingaengeGeaendert_ = true;
            ParDialog.iKomFehler = Einzeln(kGruppeSkalierung, kErstePosition);
            ParDialog.iKomFehler = Einzeln(kGruppeOffset, kErstePosition);
        }
        if (GET_PARAMETER_121() == kModusEinzeln && iEingangZuordnungPruefen(0, 0, SLOT_EINGANG_A) != 0) {
            for (int nr : {131, 132, 135, 136}) vKonfigAufDefault(nr);
            // The classes of the signal types just stored (they follow the device's ident).
            SET_ZUORDNUNG_WERT(GET_ANALOGAUSGANG_PARAM(SLOT_EINGANG_A), SLOT_EINGANG_A);
            SET_ZUORDNUNG_WERT(GET_ANALOGAUSGANG_PARAM(SLOT_EINGANG_B), SLOT_EINGANG_B);
            eingaengeGeaendert_ = true;
        }
    }

    // The operating mode, and every edit after which the rules changed the inputs of A and B, goes
    // with the whole operating-mode group, so that the card gets those changes too; 251 and 252
    // otherwise alone. Nothing after a failed write of the rules.
    int Schreiben(int erster, int werte) override {
        if (ParDialog.iKomFehler != 0) return ParDialog.iKomFehler;
        if (ParFenster.pEintraege[erster].iNummer != 121 && !eingaengeGeaendert_)
            return KonfigFensterDialog::Schreiben(erster, werte);
        signed char anzahl = 0;
        iBefehlWertAnzahl(&anzahl, kGruppeBetriebsart);
        return GRUPPEN_SCHREIBEN(kGruppeBetriebsart, anzahl, kErstePosition, ParameterTypen, Alle(),
                                 ANZAHL_PARAMETER);
    }

    // After a valve-type change, also when the write failed: the operating mode's default alone,
    // the current limits at their defaults one by one, and the window shows the new lists.
    void NachSchreiben(int i, int /*werte*/) override {
        if (ParFenster.pEintraege[i].iNummer != 252) return;
        if (i121_ >= 0) {
            int modus = 0;
            iGetParamDefault(&modus, ParFenster.pEintraege[i121_].iNummer, 0);
            if (SET_PARAMETER_121(modus) == 0) PARAMETER_SCHREIBEN(121, 0, nullptr);
        }
        if (iStromgrenzenPruefen(1, 2) != 0)
            for (int nr : {11, 12, 13, 14}) PARAMETER_SCHREIBEN(nr, 0, nullptr);
        vKonfigFuellenUndAnzeigen();
    }

  private:
    int i121_ = -1;
    bool eingaengeGeaendert_ = false;
};

}  // namespace

void vKonfigBetriebsart() {
    BetriebsartDialog dialog;
    vKonfigFenster(dialog);
}
