// The characteristic-correction, limit-values and LVDT windows on the configuration frame. Each asks
// its password first (the characteristic correction its own, the others the common service
// password), then runs as the frame's windows do, without the status check and without the tab-page
// exchange (each edit is written once as it is made). The limit values hold
// the ON-Line flag while they are open when the program was OFF-Line, have OK only and restore
// nothing; the LVDT window writes each value on its own and lays out the label of its option 352.
#include "dialogs/service_windows.h"

#include <string>

#include "dialogs/konfig_frame.h"
#include "platform/gui/gui.h"
#include "state/names.h"
#include "state/program_state.h"
#include "ui/password_dialog.h"
#include "ui/window_callbacks.h"

namespace {

constexpr KonfigFenster kKennlinienKorrektur = {
    "M", 10, "Fenster 'Kennlinienkorrektur' nicht gefunden!", 0, -1, -1, 1};
constexpr KonfigFenster kLimiten = {"K", 1, "Fenster 'Konfiguration_Limiten Werte' nicht gefunden!", 0, -1,
                                    -1,  1};
constexpr KonfigFenster kLvdt = {"O", 20, "Fenster 'Konfiguration_LVDT' nicht gefunden!", 0, -1, -1, 1};

// The option of the LVDT window whose label is laid out anew, and the places of that layout.
constexpr int kLvdtOption = 352;
constexpr int kLabelLinks = 30;
constexpr int kOptionBreite = 150;

bool PasswortAngenommen(PasswortEinstellung einstellung) {
    return iPasswortDialog(einstellung, KEIN_PASSWORT, 0, ParDialog.iSprache) != 0;
}

class KennlinienKorrekturDialog : public KonfigFensterDialog {
  public:
    KennlinienKorrekturDialog() : KonfigFensterDialog(kKennlinienKorrektur) {}
    bool Statuspruefung() const override { return false; }
    bool Seitentausch() const override { return false; }

    // The wait cursor shows from the dialog-open flag until the undo copy has been taken.
    bool Zulassen() override {
        if (!PasswortAngenommen(sKennlinienPasswort)) return false;
        SetWaitCursor(1);
        return true;
    }
    void VorFehlermeldung() override { SetWaitCursor(0); }
    void Gesichert() override { SetWaitCursor(0); }
};

class LimitenDialog : public KonfigFensterDialog {
  public:
    LimitenDialog() : KonfigFensterDialog(kLimiten) {}
    bool Statuspruefung() const override { return false; }
    bool Seitentausch() const override { return false; }
    const char* Klasse() const override { return "l"; }

    // Opened OFF-Line, the program counts as ON-Line until the window has gone: the edits and the
    // keep command go to the card over the selected interface.
    bool Zulassen() override {
        if (!PasswortAngenommen(sServicePasswort)) return false;
        onlineErzwungen_ = GET_ONLINE() == 0;
        if (onlineErzwungen_) SET_ONLINE(1);
        return true;
    }
    void Beenden() override {
        if (onlineErzwungen_) SET_ONLINE(0);
        onlineErzwungen_ = false;
    }
    // No Cancel button: only the close-all request comes here. It closes without restoring and
    // without a command; the modified mark stays as it is.
    void Abbrechen(ModalZustand& zustand) override {
        ParDialog.iKomFehler = 0;
        zustand.iEnde = 1;
    }

  private:
    bool onlineErzwungen_ = false;
};

class LvdtDialog : public KonfigFensterDialog {
  public:
    LvdtDialog() : KonfigFensterDialog(kLvdt) {}
    bool Statuspruefung() const override { return false; }
    bool Seitentausch() const override { return false; }
    bool Zulassen() override { return PasswortAngenommen(sServicePasswort); }

    // The option's label shows its full name from the left edge and the list starts past it.
    void Vorbereiten() override {
        for (int i = 0; i < ParDialog.iAnzahl; ++i) {
            const ParamEintrag& e = ParFenster.pEintraege[i];
            if (e.iNummer != kLvdtOption || e.iCtrl <= 0) continue;
            char name[PARAM_NAME_GROESSE] = {};
            iGetParamName(name, kLvdtOption, 0, 0);
            std::string schrift;
            GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_TEXT_FONT, &schrift);
            const int breite = iTextBreite(name, schrift.empty() ? nullptr : schrift.c_str(), 0);
            SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_LEFT, breite + kLabelLinks);
            SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_LABEL_LEFT, kLabelLinks);
            SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_LABEL_VISIBLE, 1);
            SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_LABEL_TEXT, name);
            SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_WIDTH, kOptionBreite);
            return;
        }
    }

  protected:
    int Schreiben(int erster, int /*werte*/) override { return iKonfigWertSenden(erster); }
};

}  // namespace

void vKonfigKennlinienKorrektur() {
    KennlinienKorrekturDialog dialog;
    vKonfigFenster(dialog);
}

void vKonfigLimiten() {
    LimitenDialog dialog;
    vKonfigFenster(dialog);
}

void vKonfigLVDT() {
    LvdtDialog dialog;
    vKonfigFenster(dialog);
}
