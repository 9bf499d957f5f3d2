// The analog-output window (1196 to 1200), the manual-operation parameters (the elements of 601)
// and the digital inputs and outputs (the elements of 151 and 171) on the configuration frame.
// The analog output writes each value on its own and follows an output-signal change with the
// reference range of the new signal; the digital window moves two outputs of 171 left on cards
// that control. Each edit is written once as it is made; a change of tab page writes nothing.
#include "dialogs/konfig_frame.h"
#include "dialogs/konfig_menu.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/parameters.h"

namespace {

constexpr KonfigFenster kAnalogausgang = {
    "Q", 5, "Fenster 'Konfiguration_Analogausgang' nicht gefunden!", 0, 7825, 0, 0};
constexpr KonfigFenster kHandbedienung = {
    "W", 15, "Fenster 'Konfiguration_Handbedienungs Parameter' nicht gefunden!", 260, 7822, 7822, 0};
constexpr KonfigFenster kDigEinAus = {
    "5", 12, "Fenster 'Konfiguration_Digitale Ein-/Ausgaenge' nicht gefunden!", 150, 7830, 0, 0};

constexpr int kAusgangssignal = 1198;
constexpr int kAusgangssignalBreite = 150;
// Controller modes with a pressure loop beside the flow: the outputs of 171 get longer texts.
constexpr int kModusPq = -9;
constexpr int kModusWechsel = -10;
constexpr int kDigVerschiebung = 20;
constexpr int kDigBreite = 230;

int Eintrag(int nr, int element) {
    int gefunden = 0;
    for (int i = 0; i < ParDialog.iAnzahl; ++i) {
        if (ParFenster.pEintraege[i].iNummer != nr) continue;
        if (gefunden++ == element) return i;
    }
    return -1;
}

class AnalogausgangDialog : public KonfigFensterDialog {
  public:
    AnalogausgangDialog() : KonfigFensterDialog(kAnalogausgang) {}
    // Opened without the status check and its hint line.
    bool Statuspruefung() const override { return false; }
    bool Seitentausch() const override { return false; }

    void Vorbereiten() override {
        vKonfigAbhaengigeMerken({1199, 1200});
        const int i = Eintrag(kAusgangssignal, 0);
        if (i >= 0 && ParFenster.pEintraege[i].iCtrl > 0)
            SetCtrlAttribute(ParFenster.pEintraege[i].iPanel, ParFenster.pEintraege[i].iCtrl, ATTR_WIDTH,
                             kAusgangssignalBreite);
    }

  protected:
    // Each value goes on its own, converted as the dictionary says.
    int Schreiben(int erster, int /*werte*/) override { return iKonfigWertSenden(erster); }
    // A new output signal brings the reference range of its full scale, shown at once.
    void NachSchreiben(int i, int /*werte*/) override {
        if (ParFenster.pEintraege[i].iNummer != kAusgangssignal) return;
        vSetAnaAusDefaults();
        vKonfigFuellenUndAnzeigen();
    }
};

class HandbedienungDialog : public KonfigFensterDialog {
  public:
    HandbedienungDialog() : KonfigFensterDialog(kHandbedienung) {}
    // Opened without the status check and its hint line.
    bool Statuspruefung() const override { return false; }
    bool Seitentausch() const override { return false; }
};

class DigEinAusDialog : public KonfigFensterDialog {
  public:
    DigEinAusDialog() : KonfigFensterDialog(kDigEinAus) {}
    // Opened without the status check and its hint line.
    bool Statuspruefung() const override { return false; }
    bool Seitentausch() const override { return false; }

    void Vorbereiten() override {
        // Return in a field ends the entry and then operates OK.
        const FensterFormat& f = *ParFenster.pFormat;
        if (f.iOkButton > 0) SetPanelAttribute(f.iPanel[0], ATTR_DEFAULT_CTRL, f.iOkButton);
        const int modus = iGetParamInt(41, 0);
        if (modus != kModusPq && modus != kModusWechsel && GET_REGLERART() == 0) return;
        const int e1 = Eintrag(171, 1), e3 = Eintrag(171, 3);
        if (e1 < 0 || e3 < 0) return;
        const ParamEintrag& a = ParFenster.pEintraege[e1];
        const ParamEintrag& b = ParFenster.pEintraege[e3];
        if (a.iCtrl <= 0 || b.iCtrl <= 0) return;
        int links = 0;
        GetCtrlAttribute(a.iPanel, a.iCtrl, ATTR_LEFT, &links);
        SetCtrlAttribute(a.iPanel, a.iCtrl, ATTR_LEFT, links - kDigVerschiebung);
        SetCtrlAttribute(b.iPanel, b.iCtrl, ATTR_LEFT, links - kDigVerschiebung);
        SetCtrlAttribute(a.iPanel, a.iCtrl, ATTR_WIDTH, kDigBreite);
    }
};

}  // namespace

void vKonfigAnalogausgang() {
    AnalogausgangDialog dialog;
    vKonfigFenster(dialog);
}

void vKonfigHandbedienung() {
    HandbedienungDialog dialog;
    vKonfigFenster(dialog);
}

void vKonfigDigEinAus() {
    DigEinAusDialog dialog;
    vKonfigFenster(dialog);
}
