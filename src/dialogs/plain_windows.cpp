// The windows that are the frame alone: ramps, setpoint generator and fixed setpoints.
#include "dialogs/param_frame.h"
#include "dialogs/parameter_menu.h"

void vParameterRampe() {
    ParFensterDialog dialog;
    vParFensterStandard("G", 4, iParHilfeId(7720, 14), "Fenster 'Parameter_Rampe' nicht gefunden!", dialog);
}

void vParameterSollwertGenerator() {
    ParFensterDialog dialog;
    vParFensterStandard("F", 4, iParHilfeId(7750, 16),
                        "Fenster 'Parameter_Sollwert Generator' nicht gefunden!", dialog);
}

void vFestsollwerte() {
    ParFensterDialog dialog;
    vParFensterStandard("U", 7, 72010, "Fenster 'Festsollwerte' nicht gefunden!", dialog);
}
