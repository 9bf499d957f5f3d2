// The ADC scaling procedure: the opening warning and transfers (the channel's calibration read, the
// neutral one written), the live read of the card's measured value, the two points, the calculation
// with its checks, the write that the card keeps, the channel change, the direct actuation, and the
// closing that stops the actuation and lets the card return to its stored calibration.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "dialogs/adc_scaling.h"
#include "dialogs/modal_loop.h"
#include "link/commands.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/special_transfers.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/texts.h"

namespace {

const TextZeile kWarnung = {
    "Die ADC Skalierung wurde ab Werk vorgenommen.\nUnsachgemässes Verändern dieser Einstellung kann zu "
    "Fehlfunktionen führen!\nWollen Sie trotzdem weiterfahren?",
    "The ADC scaling was done at the factory.\nDisruptive change of this setting can lead to "
    "malfunction!\nDo "
    "you want to continue anyway?",
    "La calibrage ADC a été fait à l'usine.\nChangement perturbateur de ce réglage peut entraîner des "
    "dysfonctionnements!\nVoulez-vous continuer quand même?"};
const TextZeile kAusserhalb = {"Ungültige Eingabe!\nEinstellbereich: ", "Invalid input\nSetting range: ",
                               "Entrée invalide\nPlage de réglage: "};
const TextZeile kUngueltig = {"Die Berechnung ergab ein ungültiges Resultat!\n",
                              "The calculation yielded an invalid result!\n",
                              "Le calculation a donné un résultat non valide\n"};
const TextZeile kNeuEingeben = {"Geben Sie bitte die Werte neu ein.", "Please reenter the values.",
                                "Entrez s.v.p. encore une fois les valeurs"};

constexpr int kKanalWahl = 911;
constexpr int kOffset = 912;
constexpr int kGain = 913;
// The current command is the percentage times the 25-bit full scale divided by 100.
constexpr int kStromSchritt = 33554431 / 100;
constexpr double kNieGezeigt = -10000.0;

int hilfeKontext = ADC_HILFE;

class AdcDialog : public ModalDialog {
  public:
    AdcDialog(int panel, int sprache) : panel_(panel), sprache_(sprache) { KARTENTYP_TEXT(schluessel_); }

    // The opening transfers of the channel in 911; false when one failed.
    bool Oeffnen() {
        kanal_ = iGetParamInt(kKanalWahl, 0);
        int kanal = kanal_;
        Schritt([&] { return PARAMETER_SCHREIBEN(kKanalWahl, 0, &kanal); });
        KalibrierungLesen();
        NeutralSchreiben();
        if (ergebnis_ != 0) return false;
        liste_[0] = ADCKanalTabelle[kanal_].iMessParameter;
        return true;
    }

    void Ok(ModalZustand& zustand) override { Schliessen(zustand); }
    // The close-all-dialogs request closes the dialog as its close button does.
    void Abbrechen(ModalZustand& zustand) override {
        if (zustand.iErzwungen) SET_DIALOGE_SCHLIESSEN(0);
        Schliessen(zustand);
    }
    void Ereignis(ModalZustand& zustand) override {
        if (zustand.iPanel != panel_) return;
        switch (zustand.iControl) {
            case P_ADC_SKAL_KANAL:
                KanalWechsel();
                break;
            case P_ADC_SKAL_WERT_P1:
            case P_ADC_SKAL_OK_P1:
                Punkt(1);
                break;
            case P_ADC_SKAL_WERT_P2:
            case P_ADC_SKAL_OK_P2:
                Punkt(2);
                break;
            case P_ADC_SKAL_BERECHNEN:
                Berechnen();
                break;
            case P_ADC_SKAL_RESET:
                vADCSkalierungAnzeige(panel_, ADC_PUNKTE_LEEREN, sprache_);
                break;
            case P_ADC_SKAL_START:
                Start();
                break;
            case P_ADC_SKAL_STROM:
                GetCtrlVal(panel_, P_ADC_SKAL_STROM, &prozent_);
                strom_ = prozent_ * kStromSchritt;
                if (laeuft_) Antreiben(strom_);
                break;
            case P_ADC_SKAL_MAGNET_AB:
                GetCtrlVal(panel_, P_ADC_SKAL_MAGNET_AB, &magnet_);
                if (laeuft_) Antreiben(strom_);
                break;
            default:
                break;
        }
    }
    void DurchlaufEnde(ModalZustand& zustand) override {
        if (zustand.iEreignis == 0 && ergebnis_ == 0) LiveLesen();
        FehlerPruefen();
    }

  private:
    // Runs a transfer only while every earlier one succeeded; its result becomes the dialog's.
    template <typename F>
    void Schritt(F transfer) {
        if (ergebnis_ == 0) ergebnis_ = transfer();
    }
    // 1528, 1529, then the channel's calibration into the data set.
    void KalibrierungLesen() {
        for (int nr : {1528, 1529, kOffset, kGain}) Schritt([nr] { return PARAMETER_LESEN(nr, 0, nullptr); });
    }
    // The card runs the channel uncalibrated; the data set keeps what was read.
    void NeutralSchreiben() {
        double null = 0.0, eins = 1.0;
        Schritt([&] { return PARAMETER_SCHREIBEN(kOffset, 0, &null); });
        Schritt([&] { return PARAMETER_SCHREIBEN(kGain, 0, &eins); });
    }
    // After a failed transfer the program goes OFF-Line once in this opening.
    void FehlerPruefen() {
        if (ergebnis_ != 0 && !offline_) {
            OFFLINE_SCHALTEN();
            offline_ = true;
        }
    }
    void LiveLesen() {
        int typen[1] = {2};
        ergebnis_ = WERTE_LESEN(ZYKLUS_EINMAL, 0x20, 1, BEF_ZYKLUS, liste_, typen, schluessel_);
        if (ergebnis_ != 0) return;
        double wert = 0.0;
        iGetParamWert(liste_[0], 0, nullptr, nullptr, &wert);
        if (wert != gezeigt_) {
            SetCtrlVal(panel_, P_ADC_SKAL_VL6_WERT, wert);
            gezeigt_ = wert;
        }
    }

    void KanalWechsel() {
        GetCtrlVal(panel_, P_ADC_SKAL_KANAL, &kanal_);
        iSetParamWert(kKanalWahl, 0, nullptr, kanal_, 0.0);
        Schritt([] { return KARTE_BEFEHL(BEF_VERWERFEN); });
        Schritt([] { return PARAMETER_SCHREIBEN(kKanalWahl, 0, nullptr); });
        KalibrierungLesen();
        NeutralSchreiben();
        vADCSkalierungAnzeige(panel_, ADC_PUNKTE_LEEREN, sprache_);
        vADCSkalierungAnzeige(panel_, ADC_ERGEBNIS, sprache_);
        liste_[0] = ADCKanalTabelle[kanal_].iMessParameter;
    }

    void Punkt(int n) {
        const int feld = n == 1 ? P_ADC_SKAL_WERT_P1 : P_ADC_SKAL_WERT_P2;
        double x = 0.0, y = 0.0;
        GetCtrlVal(panel_, P_ADC_SKAL_VL6_WERT, &x);
        GetCtrlVal(panel_, feld, &y);
        const double toleranz = ADCKanalTabelle[kanal_].dToleranz;
        double unten = x - toleranz;
        const double oben = x + toleranz;
        // Measured values are not negative unless the channel itself is (a +/-10 V input): only
        // then may the band reach below 0.
        if (unten < 0.0 && x >= 0.0) unten = 0.0;
        // Text that was no number, or a value outside the field's own range, is outside the band
        // too: the field shows its value again, and no point is taken.
        const bool zurueckgewiesen = TakeRefusedCtrlEntry(panel_, feld) == 1;
        if (zurueckgewiesen || !(y >= unten && y <= oben)) {
            const int stellen = iADCNachkomma(kanal_);
            char text[256];
            std::snprintf(text, sizeof text, "%s %.*f - %.*f", pTextWahl(&kAusserhalb, sprache_), stellen,
                          unten, stellen, oben);
            MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", text, 0);
            if (zurueckgewiesen)
                RefuseCtrlEntry(panel_, feld);
            else
                SetActiveCtrl(panel_, feld);
            return;
        }
        if (n == 1) {
            x1_ = x;
            y1_ = y;
            vADCPunktZeile(panel_, 1, 0);
            vADCPunktZeile(panel_, 2, 1);
            SetActiveCtrl(panel_, P_ADC_SKAL_WERT_P2);
        } else {
            x2_ = x;
            y2_ = y;
            vADCPunktZeile(panel_, 2, 0);
            SetCtrlAttribute(panel_, P_ADC_SKAL_BERECHNEN, ATTR_DIMMED, 0);
            SetCtrlAttribute(panel_, P_ADC_SKAL_BERECHNEN, ATTR_BACKCOLOR, VAL_GREEN);
            SetActiveCtrl(panel_, P_ADC_SKAL_BERECHNEN);
        }
    }

    void Berechnen() {
        // The analog output is calibrated the other way round: X and Y change roles. A divisor of 0
        // gives no result.
        const bool ausgang = kanal_ == ADC_ANALOGAUSGANG;
        const double dx = ausgang ? y2_ - y1_ : x2_ - x1_;
        const double dy = ausgang ? x2_ - x1_ : y2_ - y1_;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double gain = dx != 0.0 ? dy / dx : nan;
        const double offset =
            gain != 0.0 && !std::isnan(gain) ? (ausgang ? y1_ - x1_ / gain : x1_ - y1_ / gain) : nan;
        double minO = 0, maxO = 0, minG = 0, maxG = 0;
        iGetParamMin(&minO, kOffset, 0);
        iGetParamMax(&maxO, kOffset, 0);
        iGetParamMin(&minG, kGain, 0);
        iGetParamMax(&maxG, kGain, 0);
        // Comparisons with a NaN are false: a result that is not a number fails.
        const bool gueltig = offset >= minO && offset <= maxO && gain >= minG && gain <= maxG;
        if (!gueltig) {
            char text[512];
            std::snprintf(text, sizeof text, "%sOffset = %s   Gain = %s\n%s",
                          pTextWahl(&kUngueltig, sprache_), Zahl(offset).c_str(), Zahl(gain).c_str(),
                          pTextWahl(&kNeuEingeben, sprache_));
            MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", text, 0);
            vADCSkalierungAnzeige(panel_, ADC_PUNKTE_LEEREN, sprache_);
            return;
        }
        iSetParamWert(kOffset, 0, nullptr, 0, offset);
        iSetParamWert(kGain, 0, nullptr, 0, gain);
        Schritt([] { return PARAMETER_SCHREIBEN(kOffset, 0, nullptr); });
        Schritt([] { return PARAMETER_SCHREIBEN(kGain, 0, nullptr); });
        Schritt([] { return KARTE_BEFEHL(BEF_UEBERNEHMEN); });
        vADCSkalierungAnzeige(panel_, ADC_ERGEBNIS, sprache_);
    }
    static std::string Zahl(double v) {
        if (!std::isfinite(v)) return "---";
        char t[64];
        std::snprintf(t, sizeof t, "%f", v);
        return t;
    }

    // The direct actuation; its writes do not touch the dialog's transfer result.
    void Antreiben(int strom) {
        int nummern[3] = {501, 502, 503};
        int typen[3] = {1, 1, 1};
        GRUPPE_B0_SCHREIBEN(magnet_, strom, 1, nummern, typen);
    }
    void Aus() {
        int nummern[3] = {501, 502, 503};
        int typen[3] = {1, 1, 1};
        GRUPPE_B0_SCHREIBEN(0, 0, 0, nummern, typen);
    }
    void Start() {
        GetCtrlVal(panel_, P_ADC_SKAL_START, &laeuft_);
        if (laeuft_) {
            GetCtrlVal(panel_, P_ADC_SKAL_MAGNET_AB, &magnet_);
            GetCtrlVal(panel_, P_ADC_SKAL_STROM, &prozent_);
            strom_ = prozent_ * kStromSchritt;
            // 0 would not start the actuation: the smallest current starts it.
            Antreiben(strom_ == 0 ? 1 : strom_);
        } else {
            Aus();
        }
        vADCSkalierungAnzeige(panel_, ADC_BETAETIGUNG, sprache_);
    }

    void Schliessen(ModalZustand& zustand) {
        if (ergebnis_ == 0) Aus();
        Schritt([] { return KARTE_BEFEHL(BEF_VERWERFEN); });
        FehlerPruefen();
        zustand.iEnde = 1;
    }

    int panel_;
    int sprache_;
    char schluessel_[4] = {};
    int kanal_ = 0;
    int ergebnis_ = 0;
    bool offline_ = false;
    int liste_[1] = {0};
    double gezeigt_ = kNieGezeigt;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
    int laeuft_ = 0;
    int magnet_ = 0;
    int prozent_ = 0;
    int strom_ = 0;
};

}  // namespace

void vKonfigADCSkalierung() {
    const int sprache = GET_SPRACHE();
    if (MELDUNG(MELDUNG_JA_NEIN_HILFE, MELDUNG_WARNUNG, 0, "", pTextWahl(&kWarnung, sprache), ADC_HILFE) != 2)
        return;
    iSkalierungDateiRegistrieren();
    const int panel = LoadPanel(pfHauptPanel(), SKALIERUNG_DATEI, P_ADC_SKAL);
    if (panel < 0) return;
    vADCSkalierungAnzeige(panel, ADC_AUFBAUEN, sprache);
    AdcDialog dialog(panel, sprache);
    if (!dialog.Oeffnen()) {
        OFFLINE_SCHALTEN();
        DiscardPanel(panel);
        return;
    }
    // The result lines show the calibration just read for the channel.
    vADCSkalierungAnzeige(panel, ADC_ERGEBNIS, sprache);
    InstallCtrlCallback(panel, P_ADC_SKAL_HELP_TASTE, showHelp, &hilfeKontext);
    InstallPopup(panel);
    ModalZustand zustand;
    vModalSchleife({panel, P_ADC_SKAL_OK_TASTE, 0}, zustand, dialog);
    RemovePopup(0);
    DiscardPanel(panel);
}
