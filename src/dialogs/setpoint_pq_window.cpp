// The setpoint generator of the controller modes -9 and -10: ramps, speeds and manual-operation
// speeds on the page "Position", the speeds of the second set once more on the page "Druck"; the
// active set follows the page in use and goes to the card before every write.
#include <initializer_list>

#include "dialogs/param_frame.h"
#include "dialogs/parameter_menu.h"
#include "state/parameters.h"

int ParTabMerkerSollGenPQ = 0;

namespace {

constexpr const char* kCode = "V";
constexpr int kEintraege = 10;

class SollGenPQDialog : public ParFensterDialog {
  public:
    void Waehlen() {
        piSetParamSatz(0);
        const int n = iParWaehlen(kCode, "p", 0);
        ParDialog.iAnzahl = n;
        vParFuellen(kCode, 0, n);
        piSetParamSatz(1);
        // The speeds once more, bound to the second set's values, on page 2.
        ParamEintrag* e = ParFenster.pEintraege;
        int position = 0;
        for (int nr : {35, 36}) {
            for (int i = 0; i < n && ParDialog.iAnzahl < kEintraege; ++i) {
                if (e[i].iNummer != nr) continue;
                const int d = ParDialog.iAnzahl++;
                iParamEintragKopieren(e, i, d);
                int typ = e[d].iTyp;
                e[d].pWert[0] = piGetParamAdresse(&typ, nr, 1);
                e[d].iTyp = typ;
                vParFuellen(kCode, d, d + 1);
                e[d].bGesperrt = 0;
                e[d].iSeite = 2;
                e[d].iPosition = position++;
                break;
            }
        }
        piSetParamSatz(ParTabMerkerSollGenPQ);
    }

  protected:
    void VorSchreiben(int i) override {
        // The set the data set holds (the page's while the second set exists), not the page itself.
        ParTabMerkerSollGenPQ = iParEintragSatz(i);
        iParSatzSenden();
    }

    void DurchlaufEnde(ModalZustand& /*zustand*/) override {
        ParTabMerkerSollGenPQ = iParSeitenSatz(ParTabMerkerSollGenPQ);
    }
};

}  // namespace

void vParameterSollwertGeneratorPQ() {
    SollGenPQDialog dialog;
    if (!bParFensterAnlegen(kEintraege)) return;
    dialog.Waehlen();
    if (bParLayout(kCode, "Fenster 'Parameter_Sollwert Generator pQ-Regler' nicht gefunden!")) {
        vParAufbauen(7750);
        vParAnzeigen("p");
        vParSeiteZeigen(ParTabMerkerSollGenPQ);
        vParSichern();
        vParSchleife(dialog);
    }
    vParFensterSchliessen();
}
