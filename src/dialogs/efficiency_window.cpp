// The efficiency window: the efficiency (controller mode -3) or the three ordered pairs of motor
// limits (mode -4), each pair kept strictly ordered after every edit, and the whole window
// refreshed after every edit.
#include <cmath>

#include "dialogs/param_frame.h"
#include "dialogs/parameter_menu.h"
#include "state/factors.h"
#include "state/names.h"
#include "ui/entry_selection.h"
#include "ui/input.h"
#include "ui/param_windows.h"

namespace {

constexpr const char* kCode = "R";
constexpr int kEintraege = 7;

class WirkungsgradDialog : public ParFensterDialog {
  public:
    // The pair bookkeeping, from the parameter number of each slot (0 in an unfilled slot).
    void PaareBilden() {
        for (int i = 0; i < kEintraege; ++i) {
            const int nr = i < ParDialog.iAnzahl ? ParFenster.pEintraege[i].iNummer : 0;
            mitglied_[i] = nr >= 1031 && nr <= 1036;
            unteres_[i] = nr == 1031 || nr == 1033 || nr == 1035;
            if (nr >= 1031 && nr <= 1034) index_[nr - 1031] = i;
        }
    }

  protected:
    void NachEinlesen(int i, int& /*ersterEintrag*/, int& /*werte*/) override {
        ParamEintrag* e = ParFenster.pEintraege;
        if (e[i].iTyp != PARAM_TYP_REAL || !mitglied_[i]) return;
        const int nr = e[i].iNummer;
        if ((nr == 1033 || nr == 1034) && BeideNull(2, 3)) return;
        if ((nr == 1031 || nr == 1032) && BeideNull(0, 1)) return;
        const int partner = unteres_[i] ? i + 1 : i - 1;
        if (partner < 0 || partner >= ParDialog.iAnzahl || !mitglied_[partner] || !e[partner].pWert[0])
            return;
        char name[PARAM_NAME_GROESSE] = "", partnerName[PARAM_NAME_GROESSE] = "";
        iGetParamName(name, nr, 0, 0);
        iGetParamName(partnerName, e[partner].iNummer, 0, 0);
        iGetParamAnzeigeFaktor(&schritt_, nr);
        // The display step of the motor limits is parameter 1522, which a file or the card may give
        // as 0: the correction would then equal the partner. The entry's own rounding step stands in.
        if (!(schritt_ > 0.0) || !std::isfinite(schritt_)) schritt_ = e[i].dRaster;
        if (!(schritt_ > 0.0) || !std::isfinite(schritt_)) schritt_ = 1.0;
        *Wert(i) = dGrenzePruefen(e[i].iPanel, e[i].iCtrl, nr, 0, &ParDialog.iBereichsFehler, *Wert(partner),
                                  unteres_[i], schritt_, name, partnerName, 0);
    }

    void NachSchreiben(int /*i*/, int /*werte*/) override {
        iParamEintraegeFuellen(kCode, ParFenster.pEintraege, 0, ParDialog.iAnzahl, ParDialog.iFensterNummern,
                               ParDialog.iFensterTypen);
        iParamFensterAnzeigen(ParFenster.pEintraege, ParDialog.iAnzahl, "p", 0, 0, 1);
    }

  private:
    static double* Wert(int i) { return static_cast<double*>(ParFenster.pEintraege[i].pWert[0]); }
    // Both members of the pair at index_[a] and index_[b] stored as exactly 0.0.
    bool BeideNull(int a, int b) const {
        const int i = index_[a], j = index_[b];
        if (i < 0 || j < 0 || !ParFenster.pEintraege[i].pWert[0] || !ParFenster.pEintraege[j].pWert[0])
            return false;
        return *Wert(i) == 0.0 && *Wert(j) == 0.0;
    }

    int mitglied_[kEintraege] = {};
    int unteres_[kEintraege] = {};
    int index_[4] = {-1, -1, -1, -1};  // slots of 1031 to 1034
    double schritt_ = 1.0;
};

}  // namespace

void vParameterWirkungsgrad() {
    WirkungsgradDialog dialog;
    if (!bParFensterAnlegen(kEintraege)) return;
    ParDialog.iAnzahl = iParWaehlen(kCode, "p", 0);
    vParFuellen(kCode, 0, ParDialog.iAnzahl);
    if (bParLayout(kCode, "Fenster 'Parameter_Wirkungsgrad' nicht gefunden!")) {
        vParAufbauen(iParHilfeId(7720, 14));
        dialog.PaareBilden();
        vParAnzeigen("p");
        vParSichern();
        vParSchleife(dialog);
    }
    vParFensterSchliessen();
}
