// The general window: the target, trailing and solenoid-off windows of the first set, of the
// second set (mode -9) or of both sets on the pages "Position" and "Druck" (mode -10).
#include "dialogs/param_frame.h"
#include "dialogs/parameter_menu.h"
#include "state/parameters.h"

int ParTabMerkerAllgemein = 0;

namespace {

constexpr const char* kCode = "3";
constexpr int kEintraege = 12;

class AllgemeinDialog : public ParSatzDialog {
  public:
    explicit AllgemeinDialog(int modus) : ParSatzDialog(modus, ParTabMerkerAllgemein) {}

    void Waehlen() {
        piSetParamSatz(Pq() ? 1 : 0);
        if (Pq()) iParSatzSenden();
        const int erster = iParWaehlen(kCode, "p", 0);
        ParDialog.iAnzahl = erster;
        if (!ZweiSeiten()) {
            vParFuellen(kCode, 0, ParDialog.iAnzahl);
            return;
        }
        piSetParamSatz(1);
        ParDialog.iAnzahl = iParWaehlen(kCode, "p", erster);
        piSetParamSatz(0);
        vParFuellen(kCode, 0, erster);
        piSetParamSatz(1);
        // The solenoid-off window is kept once for both sets: its second selection stays unfilled,
        // gets no control, sends nothing and holds 0 in the window's lists.
        for (int i = erster; i < ParDialog.iAnzahl; ++i) {
            const int nr = ParFenster.pEintraege[i].iNummer;
            if (nr != 25 && nr != 26) vParFuellen(kCode, i, i + 1);
        }
        piSetParamSatz(ParTabMerkerAllgemein);
    }
};

}  // namespace

void vParameterAllgemein() {
    AllgemeinDialog dialog(iGetParamInt(41, 0));
    if (!bParFensterAnlegen(kEintraege)) return;
    dialog.Waehlen();
    if (bParLayout(kCode, "Fenster 'Parameter_Allgemein' nicht gefunden!")) {
        vParAufbauen(iParHilfeId(7730, 15));
        vParAnzeigen("p");
        vParSichern();
        vParSchleife(dialog);
    }
    vParFensterSchliessen();
}
