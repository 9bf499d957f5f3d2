/*
 * Reads the dither limits and period unit afresh at each call, rounds a frequency with them and
 * can set a control's increment to match.
 */
#include "ui/step_width.h"

#include <climits>
#include <cmath>

#include "platform/gui/gui.h"
#include "state/factors.h"
#include "state/limits.h"

DitherDaten DitherDatenLesen() {
    double faktor = 1.0;
    iGetParamFaktor(&faktor, 111);
    // A factor below 1 (or not a number) would make every period a multiple of 0.
    int einheit = 1;
    // Converting a double beyond int's range is undefined, so a huge factor is capped first. NaN
    // fails both tests and keeps 1.
    if (faktor >= static_cast<double>(INT_MAX))
        einheit = INT_MAX;
    else if (faktor >= 1.0)
        einheit = static_cast<int>(faktor);
    DitherDaten d{einheit, 2.0, 500.0};
    iGetParamMin(&d.dMin, 111, 0);
    iGetParamMax(&d.dMax, 111, 0);
    return d;
}

double iSchrittweite(double value, int setFlag, int panel, int control, int attribute) {
    int zaehler = 0;
    const double f = dSchrittweiteRechnen(value, DitherDatenLesen(), &zaehler);
    if (setFlag) SetCtrlAttribute(panel, control, attribute, iSchrittweiteInkrement(zaehler));
    return f;
}
