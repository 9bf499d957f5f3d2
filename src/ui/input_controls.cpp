// Validated numeric input from the controls of a window, and fitting a panel onto the screen.
#include <algorithm>
#include <string>

#include "platform/gui/gui.h"
#include "platform/util/clock.h"
#include "state/device_ident.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/param_entry.h"
#include "ui/step_width.h"

namespace {

constexpr double kRealRuhe = 0.1;
constexpr double kIntRuhe = 0.05;
constexpr double kIntRuheLangsam = 0.5;
// A value that changes more often than this while settling counts as a held arrow.
constexpr int kSchritteBisBeschleunigung = 50;
// One pass of a settling loop yields this long, so the loop does not spin the processor.
constexpr double kDurchlauf = 0.001;

// Reads the control's value until it has stood still for `ruhe` program seconds, dispatching
// pending events meanwhile. The first reading is compared against 0. `aenderung` (may be null) is
// called on every change.
template <typename T, typename F>
T Beruhigen(int panel, int control, double ruhe, F aenderung) {
    T letzter{};
    double seit = Timer();
    for (;;) {
        T wert{};
        GetCtrlVal(panel, control, &wert);
        if (wert != letzter) {
            letzter = wert;
            seit = Timer();
            aenderung();
        } else if (Timer() - seit >= ruhe) {
            return letzter;
        }
        ProcessSystemEvents();
        Delay(kDurchlauf);
    }
}

// The range message of the input: OK, information icon, Escape allowed, default title.
void BereichZeigen(const std::string& text) {
    MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", text.c_str(), 0);
}

// A refused entry whose comma may as well separate thousands: true after its message, which says
// how to write the number, in the same kind of box as the range message.
bool MehrdeutigGezeigt(const std::string& getippt) {
    double dezimal = 0.0, tausender = 0.0;
    if (ReadTypedNumber(getippt, &dezimal, &tausender) != TYPED_THOUSANDS_COMMA) return false;
    BereichZeigen(sTausenderKommaMeldung(getippt, dezimal, tausender, GET_SPRACHE()));
    return true;
}

// After a refused entry: the field shows again the value the program gave it, keeps the focus with
// its text selected, so that the user's next keys replace it, and that value is returned.
template <typename T>
T Zurueckgewiesen(int panel, int control) {
    RefuseCtrlEntry(panel, control);
    T wert{};
    GetCtrlVal(panel, control, &wert);
    return wert;
}

}  // namespace

double dRealEingabe(int panel, int control, int* aus, double minimum, double maximum, int rundung,
                    double raster, int letzterIndex) {
    if (aus) *aus = 0;
    // The keyboard focus stays where the user moved it after the entry (Tab, a click): the keys the
    // user types on meanwhile go to the field they were aimed at, into its text as the move left it
    // (selected after Tab). Only a value that must be corrected takes the focus back (below).
    if (GetActivePanel() != panel) SetActivePanel(panel);

    double wert = Beruhigen<double>(panel, control, kRealRuhe, [] {});

    // A value outside the range, or text that was no number, is refused: the range message (or how
    // to write a number whose comma may as well separate thousands), then the field shows again
    // the value the program gave it, which is what the card holds, and nothing else is taken. A
    // value cut to the range's end would give the card a value nobody typed.
    std::string getippt;
    if (TakeRefusedCtrlEntry(panel, control, &getippt) == 1 || !(wert >= minimum && wert <= maximum)) {
        if (aus) *aus = 1;
        int dezimalen = 0;
        GetCtrlAttribute(panel, control, ATTR_PRECISION, &dezimalen);
        if (!MehrdeutigGezeigt(getippt))
            BereichZeigen(sEinstellbereichReal(minimum, maximum, dezimalen, GET_SPRACHE()));
        return Zurueckgewiesen<double>(panel, control);
    }
    if (rundung == 1)
        wert = dRundeAufRaster(wert, raster, 1, minimum, maximum);
    else if (rundung == 2)
        wert = iSchrittweite(wert, 1, panel, control, ATTR_INCR_VALUE);

    SetCtrlVal(panel, control, wert);
    if (letzterIndex != -1) vLetzterWertSetzen(control, letzterIndex, wert);
    return wert;
}

int iIntEingabe(int panel, int control, int* aus, int minimum, int maximum, int zeigen, int langsam) {
    if (aus) *aus = 0;
    double inkrement = 1.0;
    const bool hatInkrement = GetCtrlAttribute(panel, control, ATTR_INCR_VALUE, &inkrement) == 0;
    int schritte = 0;
    double aktuell = inkrement;
    int wert = Beruhigen<int>(panel, control, langsam ? kIntRuheLangsam : kIntRuhe, [&] {
        if (++schritte > kSchritteBisBeschleunigung) {
            aktuell *= 10.0;
            SetCtrlAttribute(panel, control, ATTR_INCR_VALUE, aktuell);
            schritte = 0;
        }
    });
    if (hatInkrement) SetCtrlAttribute(panel, control, ATTR_INCR_VALUE, inkrement);

    std::string getippt;
    if (TakeRefusedCtrlEntry(panel, control, &getippt) == 1 || wert < minimum || wert > maximum) {
        if (aus) *aus = 1;
        const int sprache = GET_SPRACHE();
        // How to write the number is said also where the range is not shown.
        if (!MehrdeutigGezeigt(getippt) && zeigen) {
            BereichZeigen(sEinstellbereichInt(minimum, maximum, sprache));
            if (minimum == maximum && zeigen != INT_BEREICH_NUR_ZEIGEN)
                BereichZeigen(pGrenzwerteSetzenText(sprache));
        }
        return Zurueckgewiesen<int>(panel, control);
    }
    SetCtrlVal(panel, control, wert);
    return wert;
}

int iPanelAnpassen(int panel, int minProzent, int hoehe, int breite, int proportionen) {
    int bildHoehe = 0, bildBreite = 0, panelHoehe = 0, panelBreite = 0;
    if (GetScreenSize(&bildHoehe, &bildBreite) < 0) return -1;
    if (GetPanelAttribute(panel, ATTR_HEIGHT, &panelHoehe) < 0) return -1;
    if (GetPanelAttribute(panel, ATTR_WIDTH, &panelBreite) < 0) return -1;
    if (hoehe != -1) panelHoehe = hoehe;
    if (breite != -1) panelBreite = breite;
    PanelAnpassung a{};
    if (iPanelAnpassungRechnen(bildHoehe, bildBreite, panelHoehe, panelBreite, minProzent, proportionen, &a) <
        0)
        return -1;
    if (a.bSkaliert) ScalePanelContents(panel, a.iSkalHoehe, a.iSkalBreite);
    SetPanelSize(panel, a.iHoehe, a.iBreite);
    SetPanelAttribute(panel, ATTR_PANEL_HSCROLL, (a.iScrollBalken & SCROLL_HORIZONTAL) ? 1 : 0);
    SetPanelAttribute(panel, ATTR_PANEL_VSCROLL, (a.iScrollBalken & SCROLL_VERTIKAL) ? 1 : 0);
    SetPanelPos(panel, VAL_AUTO_CENTER, VAL_AUTO_CENTER);
    return 0;
}

double dGrenzePruefen(int panel, int control, int /*nr*/, int /*idx*/, int* ergebnis, double grenze,
                      int kleiner, double schritt, const char* eigenesLabel, const char* anderesLabel,
                      int gleich) {
    double wert = 0.0;
    GetCtrlVal(panel, control, &wert);
    int bruch = 0;
    dGrenzeBerechnen(wert, &bruch, grenze, kleiner, schritt, gleich, nullptr);
    if (ergebnis) *ergebnis = bruch;
    if (bruch == 0) return wert;
    const std::string text = sGrenzeMeldung(bruch, eigenesLabel ? eigenesLabel : "",
                                            anderesLabel ? anderesLabel : "", GET_SPRACHE());
    MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", text.c_str(), 0);
    // The pair is refused as a value outside the range is: a value moved one step beyond the
    // partner would be one nobody typed. What the card holds is the caller's to show again (the
    // field's program value is the typed one once its own range check took it).
    SetActivePanel(panel);
    SetActiveCtrl(panel, control);
    return wert;
}
