#include "ui/step_width.h"

#include <cmath>

#include "platform/gui/gui.h"
#include "state/factors.h"
#include "state/limits.h"

int iSchrittweiteInkrement(double count) {
    if (count >= 50) return 2;
    if (count >= 16) return 5;
    if (count >= 12) return 10;
    if (count >= 10) return 20;
    if (count >= 8) return 25;
    if (count >= 6) return 45;
    if (count >= 4) return 85;
    return 250;
}

double iSchrittweite(double value, int setFlag, int panel, int control, int attribute) {
    double faktor = 1.0;
    iGetParamFaktor(&faktor, 111);
    // The time base in whole units; a factor below 1 would make every period a multiple of 0.
    double basis = std::trunc(faktor);
    if (!(basis >= 1.0)) basis = 1.0;

    double f = 0.0;
    double zaehler = 0.0;
    if (value > 0.0 && std::isfinite(value)) {
        double periode = std::trunc(1000.0 / value);
        if (periode <= basis) {
            periode = basis;
        } else {
            periode -= std::fmod(periode, basis);  // the largest multiple of the base not above it
        }
        zaehler = periode;
        f = std::trunc(1000.0 / periode);
        f -= std::fmod(f, f < 20.0 ? 2.0 : 5.0);
    }

    double minimum = 0.0;
    double maximum = 0.0;
    if (iGetParamMin(&minimum, 111, 0) && f < minimum) f = minimum;
    if (iGetParamMax(&maximum, 111, 0) && f > maximum) f = maximum;

    if (setFlag) SetCtrlAttribute(panel, control, attribute, iSchrittweiteInkrement(zaehler));
    return std::trunc(f);
}
