// The controller window: the controller values of the first set, of the second set (mode -9) or
// of both sets on the pages "Position" and "Druck" (mode -10); a check box per set that keeps the
// positive and negative member of each pair equal; the integrator windows kept ordered; a refresh
// after parameter 105; the placement of the two list controls.
#include <cstring>
#include <initializer_list>
#include <string>

#include "dialogs/param_frame.h"
#include "dialogs/parameter_menu.h"
#include "platform/gui/gui.h"
#include "state/names.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/input.h"
#include "ui/param_windows.h"
#include "ui/texts.h"
#include "ui/window_callbacks.h"

int ParTabMerkerRegler = 0;
int RegSymmetrisch[2] = {0, 0};

namespace {

constexpr const char* kCode = "2";
constexpr int kEintraege = 38;
constexpr double kOrdnungsSchritt = 0.01;

constexpr TextZeile kSymmetrisch = {"Symmetrische Einstellung", "Symmetrical adjustments",
                                    "Réglage symmétrique", ""};

// The partner of a symmetric pair: +1 for the first member, -1 for the second, 0 none.
int SymmetriePartner(int nr) {
    switch (nr) {
        case 93:
        case 95:
        case 97:
        case 99:
        case 101:
        case 103:
        case 106:
            return 1;
        case 94:
        case 96:
        case 98:
        case 100:
        case 102:
        case 104:
        case 107:
            return -1;
        default:
            return 0;
    }
}

// The ordered partner of the integrator windows (0 none) and whether the value must stay below it.
int OrdnungsPartner(int nr, bool* kleiner) {
    *kleiner = nr == 103 || nr == 104;
    switch (nr) {
        case 97:
        case 98:
            return GET_FEATURE_43() ? nr + 6 : 0;
        case 103:
        case 104:
            return nr - 6;
        default:
            return 0;
    }
}

ParamEintrag* E() {
    return ParFenster.pEintraege;
}
double* Wert(int i) {
    return static_cast<double*>(E()[i].pWert[0]);
}

class ReglerDialog : public ParSatzDialog {
  public:
    explicit ReglerDialog(int modus) : ParSatzDialog(modus, ParTabMerkerRegler) {}

    // Selection: the first set from slot 1, in mode -10 the second set from the slot after the
    // first part's last; the check boxes in slot 0 and, in mode -10, slot k.
    void Waehlen() {
        piSetParamSatz(Pq() ? 1 : 0);
        if (Pq()) iParSatzSenden();
        k_ = iParWaehlen(kCode, "p", 1);
        if (k_ < 1) k_ = 1;  // a selection that failed leaves the check box alone
        n_ = k_;
        if (ZweiSeiten()) {
            piSetParamSatz(1);
            n_ = iParWaehlen(kCode, "p", k_ + 1);
            if (n_ <= k_) n_ = k_ + 1;
        }
        ParDialog.iAnzahl = n_;
        Kontrollkaestchen(0, ZweiSeiten() ? 1 : 0);
        if (ZweiSeiten()) Kontrollkaestchen(k_, 2);
        Fuellen();
    }

    // Both sets filled under their own set, then the page's set active again.
    void Fuellen() {
        if (ZweiSeiten()) {
            piSetParamSatz(0);
            vParFuellen(kCode, 1, k_);
            piSetParamSatz(1);
            vParFuellen(kCode, k_ + 1, n_);
            piSetParamSatz(ParTabMerkerRegler);
        } else {
            vParFuellen(kCode, 1, n_);
        }
    }

    // Places the list controls of 105 and 108 side by side behind one label column, and moves the
    // integrator-window rows down where the reduction times take a row.
    void Platzieren() {
        int breite = 0;
        for (int i = 1; i < n_; ++i)
            if (E()[i].iNummer == 105 && E()[i].iCtrl > 0) breite = ListePlatzieren(E()[i], 0);
        for (int i = 1; i < n_; ++i)
            if (E()[i].iNummer == 108 && E()[i].iCtrl > 0) ListePlatzieren(E()[i], breite);
        if (!GET_FEATURE_49()) return;
        for (int i = 1; i < n_; ++i) {
            const int nr = E()[i].iNummer;
            if (E()[i].iCtrl <= 0 ||
                !(nr == 97 || nr == 98 || nr == 99 || nr == 100 || nr == 103 || nr == 104))
                continue;
            Tiefer(E()[i].iPanel, E()[i].iCtrl);
            if (E()[i].iEinheitCtrl > 0) Tiefer(E()[i].iPanel, E()[i].iEinheitCtrl);
        }
    }

    void KaestchenZeigen() {
        SetCtrlVal(E()[0].iPanel, E()[0].iCtrl, RegSymmetrisch[0]);
        if (ZweiSeiten()) SetCtrlVal(E()[k_].iPanel, E()[k_].iCtrl, RegSymmetrisch[1]);
    }

  protected:
    bool Sonderereignis() override {
        for (int kasten : {0, ZweiSeiten() ? k_ : -1}) {
            if (kasten < 0 || E()[kasten].iCtrl <= 0) continue;
            if (E()[kasten].iPanel == ParDialog.iPanel && E()[kasten].iCtrl == ParDialog.iControl) {
                GetCtrlVal(E()[kasten].iPanel, E()[kasten].iCtrl, &RegSymmetrisch[kasten == 0 ? 0 : 1]);
                return true;
            }
        }
        return false;
    }

    void NachEinlesen(int i, int& erster, int& werte) override {
        if (E()[i].iTyp != PARAM_TYP_REAL) return;
        Ordnen(i);
        if (ParDialog.iBereichsFehler != 0) return;
        const int off = SymmetriePartner(E()[i].iNummer);
        const int partner = i + off;
        const int s = ZweiSeiten() && i >= k_ ? 1 : 0;  // the check box of the entry's set
        if (!RegSymmetrisch[s] || off == 0 || !ImSatz(i, partner) || !E()[partner].pWert[0]) return;
        // The copy is not compared with the partner's own ordered partner: only the value the user
        // edited is checked, and no message names a value the user did not touch.
        *Wert(partner) = *Wert(i);
        if (E()[partner].iCtrl > 0) SetCtrlVal(E()[partner].iPanel, E()[partner].iCtrl, *Wert(partner));
        erster = off > 0 ? i : partner;
        werte = 2;
    }

    void NachSchreiben(int i, int werte) override {
        if (E()[i].iNummer == 105) {
            Fuellen();
            vParAnzeigen("p");
        } else if (werte == 2) {
            vParAnzeigen("p");
        }
    }

  private:
    void Kontrollkaestchen(int slot, int seite) {
        ParamEintrag& e = E()[slot];
        vParamEintragDefault(&e);
        e.iNummer = 0;
        e.iTyp = PARAM_TYP_LEER;
        std::strncpy(e.sName, pTextWahl(&kSymmetrisch, ParDialog.iSprache), sizeof e.sName - 1);
        e.sEinheit[0] = '\0';
        e.sKlasse[0] = '\0';
        e.bSichtbar = 1;
        e.iPosition = 0;
        e.iSeite = seite;
        e.iCtrlStyle = CTRL_CHECK_BOX;
        e.iCtrlModus = 1;
        ParDialog.iFensterNummern[slot] = 0;
        ParDialog.iFensterTypen[slot] = 0;
    }

    // Both slots in the same set.
    bool ImSatz(int a, int b) const {
        if (b < 1 || b >= n_ || (ZweiSeiten() && b == k_)) return false;
        return (a >= k_) == (b >= k_) || !ZweiSeiten();
    }

    // The order check of the integrator windows for slot i; the checked value is stored.
    void Ordnen(int i) {
        bool kleiner = false;
        const int partnerNr = OrdnungsPartner(E()[i].iNummer, &kleiner);
        if (partnerNr == 0 || E()[i].iCtrl <= 0) return;
        const int von = ZweiSeiten() && i >= k_ ? k_ + 1 : 1, bis = ZweiSeiten() && i < k_ ? k_ : n_;
        for (int j = von; j < bis; ++j) {
            if (E()[j].iNummer != partnerNr || !E()[j].pWert[0]) continue;
            char name[PARAM_NAME_GROESSE] = "", anderer[PARAM_NAME_GROESSE] = "";
            iGetParamName(name, E()[i].iNummer, 0, 0);
            iGetParamName(anderer, partnerNr, 0, 0);
            *Wert(i) =
                dGrenzePruefen(E()[i].iPanel, E()[i].iCtrl, E()[i].iNummer, 0, &ParDialog.iBereichsFehler,
                               *Wert(j), kleiner ? 1 : 0, kOrdnungsSchritt, name, anderer, 1);
            return;
        }
    }

    // Label at 30, the control behind the label column `breite` (0: the label's own width), 150
    // wide. Returns the width used.
    static int ListePlatzieren(const ParamEintrag& e, int breite) {
        std::string label;
        GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_LABEL_TEXT, &label);
        if (breite <= 0) breite = iTextBreite(label.c_str(), nullptr, 0);
        SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_LABEL_LEFT, 30);
        SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_LEFT, breite + 30);
        SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_WIDTH, 150);
        SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_LABEL_TEXT, label);
        return breite;
    }

    static void Tiefer(int panel, int ctrl) {
        int top = 0;
        if (GetCtrlAttribute(panel, ctrl, ATTR_TOP, &top) == 0)
            SetCtrlAttribute(panel, ctrl, ATTR_TOP, top + 30);
    }

    int k_ = 1;
    int n_ = 1;
};

}  // namespace

void vParameterRegler() {
    const int modus = iGetParamInt(41, 0);
    ReglerDialog dialog(modus);
    if (!bParFensterAnlegen(kEintraege)) return;
    dialog.Waehlen();
    if (bParLayout(kCode, "Fenster 'Parameter_Regler' nicht gefunden!")) {
        vParAufbauen(iParHilfeId(7740, 13));
        dialog.Platzieren();
        vParAnzeigen("p");
        if (ParFenster.pFormat->iAnzahlTabs > 0) vParSeiteZeigen(ParTabMerkerRegler);
        vParSichern();
        dialog.KaestchenZeigen();
        vParSchleife(dialog);
    }
    vParFensterSchliessen();
}
