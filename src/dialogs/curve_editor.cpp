/*
 * Edits two 11-point curves as graphs: one shared state, KennlinienDaten, holds the points as
 * drawn, while the parameter entries hold the accepted values. Typing and dragging change only the
 * drawn points. dKennlinienPunktBearbeiten writes an accepted value into its entry, and
 * iKennlinienStartSetzen writes the points it rescales. A mouse press arms a gesture, cursor moves
 * drag the point, and the release leaves a pending commit in the state for the caller. Abandoned
 * gestures and dropped commits are undone by copying the entries back. The panels have to be
 * registered and the state reset before pages are filled.
 */
#include "dialogs/curve_editor.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/gui/graph.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "ui/input.h"

KennlinienDatenTyp KennlinienDaten;

namespace {

constexpr double kSkalaOben = 100.0;  // the command values are a scale from 0 to 100
constexpr int kKurvenFarbe = VAL_RED;
constexpr int kGegriffenFarbe = VAL_YELLOW;
constexpr int kRuheFarbe = VAL_WHITE;

// Slot k and slot k + 11 belong to the same point: slot 3 is control 14 (command value of point 4)
// and slot 14 is control 34 (its current). Code that has a point index reaches the current by
// adding KLK_PUNKTE.
constexpr KlkCtrlTabelleTyp Tabelle() {
    KlkCtrlTabelleTyp t{};
    for (int k = 0; k < KLK_PUNKTE; ++k) {
        t.iNumerik[k] = KLK_IN1 + k;
        t.iNumerik[KLK_PUNKTE + k] = KLK_OUT1 + k;
        t.iText[k] = KLK_E_IN1 + k;
        t.iText[KLK_PUNKTE + k] = KLK_E_OUT1 + k;
    }
    t.iErsterSlot[0] = 0;
    t.iErsterSlot[1] = KLK_SLOTS;
    t.iGraph = KLK_GRAPH;
    for (int k = 2; k <= 11; ++k) t.bUntenVomVorigen[k] = true;
    for (int k = 1; k <= 10; ++k) t.bObenVomNaechsten[k] = true;
    return t;
}

// ---- "panelFormat.uir": the two solenoid pages, the same controls on both ----

constexpr int kSeiteHoehe = 392;
constexpr int kSeiteBreite = 780;
constexpr int kZeileOben = 34;
constexpr int kZeilenAbstand = 26;
constexpr int kLabelLinks = 410;
// The columns must not overlap: the command field ends at 535 + 80 = 615, its unit text starts at
// 619, and the current field follows at 655.
constexpr int kSollLinks = 535;
constexpr int kStromLinks = 655;
constexpr int kFeldBreite = 80;
constexpr int kEinheitAbstand = 4;

CtrlDesc Text(int id, const char* text, int top, int left) {
    return CtrlDesc{id, CTRL_TEXT_MSG, text, top, left, -1, -1, nullptr, {}, {}, {}};
}

// The callback is bound by name, so the string must match the one given to RegisterCtrlCallback in
// vKennlinienPanelsRegistrieren.
CtrlDesc Numerik(int id, int top, int left) {
    return CtrlDesc{id,
                    CTRL_NUMERIC,
                    "",
                    top,
                    left,
                    -1,
                    kFeldBreite,
                    "iGraphUpdate",
                    {AttrInt(ATTR_DATA_TYPE, VAL_DOUBLE), AttrInt(ATTR_LABEL_VISIBLE, 0),
                     AttrInt(ATTR_TEXT_BGCOLOR, kRuheFarbe)},
                    {},
                    {}};
}

PanelDesc Seite(int id) {
    // Indexed by the point number itself, hence the two blanks in front: row k = 1 shows entry 2,
    // the label of point 2. Row 0 has no number because its text control is KLK_TEXTMSG.
    static const char* const kNummern[] = {"", "", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    PanelDesc p{id, "", VAL_AUTO_CENTER, VAL_AUTO_CENTER, kSeiteHoehe, kSeiteBreite, nullptr, {}};
    // The graph spans all eleven rows, 26 * 11 = 286 high, and is 380 wide, so it ends at 390, 20
    // before the labels.
    p.controls.push_back(CtrlDesc{KLK_GRAPH,
                                  CTRL_GRAPH,
                                  "",
                                  kZeileOben - 4,
                                  10,
                                  kZeilenAbstand * KLK_PUNKTE,
                                  kLabelLinks - 30,
                                  "iCursorEvent",
                                  {AttrInt(ATTR_NUM_CURSORS, 1), AttrInt(ATTR_ACTIVE_CURSOR, 1)},
                                  {},
                                  {}});
    p.controls.push_back(Text(KLK_TEXTMSG_IN, "", 10, kSollLinks));
    p.controls.push_back(Text(KLK_TEXTMSG_OUT, "", 10, kStromLinks));
    for (int k = 0; k < KLK_PUNKTE; ++k) {
        const int top = kZeileOben + k * kZeilenAbstand;
        p.controls.push_back(k == 0 ? Text(KLK_TEXTMSG, "", top + 3, kLabelLinks)
                                    : Text(KLK_TEXTMSG_2 + k - 1, kNummern[k + 1], top + 3, kLabelLinks));
        p.controls.push_back(Numerik(KLK_IN1 + k, top, kSollLinks));
        p.controls.push_back(Text(KLK_E_IN1 + k, "%", top + 3, kSollLinks + kFeldBreite + kEinheitAbstand));
        p.controls.push_back(Numerik(KLK_OUT1 + k, top, kStromLinks));
        p.controls.push_back(Text(KLK_E_OUT1 + k, "%", top + 3, kStromLinks + kFeldBreite + kEinheitAbstand));
    }
    p.controls.push_back(Text(KLK_INFO_KLK_EIN, "", kZeileOben + kZeilenAbstand * KLK_PUNKTE + 12, 10));
    return p;
}

// The description is a static object, so the pointer passed to RegisterPanelFile stays valid after
// registration returns.
const PanelFileDesc& Datei() {
    static const PanelFileDesc datei{TAB_PANEL_DATEI, {Seite(KLK_MAGA), Seite(KLK_MAGB)}, {}};
    return datei;
}

int Trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

// The active and gesture solenoid are -1 when there is none. This check must come before such a
// number is used as an array index.
bool Gueltig(int m) {
    return m == 0 || m == 1;
}

// An entry without a value pointer reads as 0, and WertSetzen leaves it alone, so callers need no
// null check of their own.
double Wert(const ParamEintrag& e) {
    return e.pWert[0] ? *static_cast<const double*>(e.pWert[0]) : 0.0;
}

void WertSetzen(ParamEintrag& e, double v) {
    if (e.pWert[0]) *static_cast<double*>(e.pWert[0]) = v;
}

// The numerics of the grabbed point back to white.
void Entfaerben() {
    const int m = KennlinienDaten.iZugMagnet;
    // Acts only while the state is still KLK_GEGRIFFEN, so callers must run it before they set
    // iZug back to idle; otherwise the yellow fields would stay.
    if (KennlinienDaten.iZug != KLK_GEGRIFFEN || !Gueltig(m) || KennlinienDaten.iPanel[m] <= 0) return;
    const int p = KennlinienDaten.iPunkt;
    SetCtrlAttribute(KennlinienDaten.iPanel[m], KlkCtrlTabelle.iNumerik[p], ATTR_TEXT_BGCOLOR, kRuheFarbe);
    SetCtrlAttribute(KennlinienDaten.iPanel[m], KlkCtrlTabelle.iNumerik[KLK_PUNKTE + p], ATTR_TEXT_BGCOLOR,
                     kRuheFarbe);
}

}  // namespace

// Tabelle is constexpr, so the table is filled before any dynamic initialisation and other globals
// may read it.
const KlkCtrlTabelleTyp KlkCtrlTabelle = Tabelle();

void vKennlinienPanelsRegistrieren() {
    // The initialiser of the static runs once, at the first call. A failed registration is
    // therefore not tried again.
    static const bool registriert = [] {
        RegisterCtrlCallback("iGraphUpdate", iGraphUpdate);
        RegisterCtrlCallback("iCursorEvent", iCursorEvent);
        return RegisterPanelFile(&Datei()) == 0;
    }();
    (void)registriert;
}

void vKennlinienZuruecksetzen() {
    KennlinienDaten = KennlinienDatenTyp{};
    // Zero would mean solenoid A, so the three solenoid numbers need -1 after the zero fill.
    KennlinienDaten.iAktiv = -1;
    KennlinienDaten.iZugMagnet = -1;
    KennlinienDaten.iAusstehendMagnet = -1;
}

void vKennlinieZeichnen(int m) {
    if (!Gueltig(m)) return;
    KennlinienDatenTyp& d = KennlinienDaten;
    const int panel = d.iPanel[m];
    if (panel <= 0) return;
    if (d.iKurve[m] > 0) DeleteGraphPlot(panel, KLK_GRAPH, d.iKurve[m], 0);
    const int plot = PlotXY(panel, KLK_GRAPH, d.dX[m], d.dY[m], KLK_PUNKTE, VAL_CONNECTED_POINTS,
                            VAL_SOLID_SQUARE, VAL_SOLID, kKurvenFarbe);
    // A failed plot is kept as 0, so the next redraw does not try to delete a plot that does not
    // exist.
    d.iKurve[m] = plot > 0 ? plot : 0;
}

void vKennlinienMarken(int m, double start) {
    if (!Gueltig(m)) return;
    KennlinienDatenTyp& d = KennlinienDaten;
    const int panel = d.iPanel[m];
    if (panel <= 0) return;
    for (int& marke : d.iMarke[m]) {
        if (marke > 0) DeleteGraphPlot(panel, KLK_GRAPH, marke, 0);
        marke = 0;
    }
    // The marker is an L below the axis: for a start of 20 it runs from (0, -10) to (20, -10) and
    // then up to (20, 0).
    const int a = PlotLine(panel, KLK_GRAPH, 0.0, -10.0, start, -10.0, kKurvenFarbe);
    const int b = PlotLine(panel, KLK_GRAPH, start, -10.0, start, 0.0, kKurvenFarbe);
    d.iMarke[m][0] = a > 0 ? a : 0;
    d.iMarke[m][1] = b > 0 ? b : 0;
}

int iKennlinienStartSetzen(double start, ParamEintrag* kurve, int m, int markenWennGleich, int sichern) {
    if (!Gueltig(m) || !kurve) return 0;
    KennlinienDatenTyp& d = KennlinienDaten;
    double* x = d.dX[m];
    const double* b = d.dB[m];
    // The backup is taken before the comparison below, so it is renewed even when the start value
    // has not changed. Without `sichern`, repeated start changes all rescale from the same backup
    // and rounding does not add up.
    if (sichern)
        for (int i = 0; i < KLK_PUNKTE; ++i) d.dB[m][i] = x[i];
    if (x[0] == start) {
        if (markenWennGleich) vKennlinienMarken(m, start);
        return 0;
    }
    const int erster = KlkCtrlTabelle.iErsterSlot[m];
    // The old start comes from the backup, not from x[0], because the other points are scaled from
    // the backup too and both must describe the same curve.
    const double alt = b[0];
    x[0] = start;
    WertSetzen(kurve[erster], start);

    // Point 2 lies above the start value: at it when the start is whole (to three decimals), else at
    // the next whole number.
    const double min2 = Trunc(start * 1000.0) % 1000 == 0 ? start : Trunc(start) + 1.0;
    // Both copies of a bound are set together: the drag reads dMin and dMax, the point edit reads
    // the entry's limits.
    auto grenze = [&](int index, bool unten, double v) {
        (unten ? d.dMin[m][index] : d.dMax[m][index]) = v;
        (unten ? kurve[erster + index].dMin : kurve[erster + index].dMax) = v;
    };
    grenze(1, true, min2);

    const double spanne = kSkalaOben - alt;
    // Stretches the range from old start to 100 onto new start to 100: with a start going from 0
    // to 20, a point at 50 lands at 20 + 80 * 50 / 100 = 60. Point 11 is not moved.
    for (int i = 1; i <= 9; ++i) {
        // Without a span (an old start of 100) the points keep their places above the new start.
        double v =
            spanne != 0.0 ? start + (kSkalaOben - start) * (b[i] - alt) / spanne : std::max(b[i], start);
        // The lower limit used here is the one the previous pass set from the preceding point, so
        // the points must be handled in ascending order.
        v = dRundeAufRaster(v, 1.0, 1, kurve[erster + i].dMin, kSkalaOben);
        x[i] = v;
        WertSetzen(kurve[erster + i], v);
        grenze(i + 1, true, v);
        if (i >= 2) grenze(i - 1, false, v);
    }
    vKennlinieZeichnen(m);
    vKennlinienMarken(m, start);
    return 1;
}

int iGraphUpdate(int panel, int control, int event, void*, int, int) {
    KennlinienDatenTyp& d = KennlinienDaten;
    const int m = d.iAktiv;
    if ((event != EVENT_VAL_CHANGED && event != EVENT_LEFT_CLICK) || !Gueltig(m) || panel != d.iPanel[m])
        return 0;
    for (int k = 0; k < KLK_SLOTS; ++k) {
        if (KlkCtrlTabelle.iNumerik[k] != control) continue;
        double v = 0.0;
        // Only the drawn point changes here. The entry keeps its last accepted value until the
        // point edit runs, which is what allows the curve to be restored.
        if (GetCtrlVal(panel, control, &v) < 0) return 0;
        (k < KLK_PUNKTE ? d.dX[m][k] : d.dY[m][k - KLK_PUNKTE]) = v;
        vKennlinieZeichnen(m);
        break;
    }
    return 0;
}

int iCursorEvent(int panel, int, int event, void*, int, int) {
    KennlinienDatenTyp& d = KennlinienDaten;
    const int m = d.iAktiv;
    if (!Gueltig(m) || panel != d.iPanel[m]) return 0;
    switch (event) {
        case EVENT_LEFT_CLICK:
            // Only an idle gesture can be armed; a further click during a gesture leaves its state
            // and solenoid as they are.
            if (d.iZug == KLK_RUHE) {
                SuspendTimerCallbacks();
                d.iZug = KLK_BEREIT;
                d.iZugMagnet = m;
            }
            break;
        case EVENT_VAL_CHANGED:
            if (d.iZug != KLK_RUHE) vKennlinienPunktZiehen();
            break;
        case EVENT_COMMIT:
            if (d.iZug == KLK_RUHE) break;
            // A press that missed the points, or one that was never followed by a move, queues
            // nothing.
            if (d.iZug == KLK_GEGRIFFEN && d.iZugMagnet == m) {
                Entfaerben();
                d.iAusstehend = KLK_SOLLWERT_NAECHST;
                d.iAusstehendMagnet = m;
                d.iAusstehendPunkt = d.iPunkt;
            }
            d.iZug = KLK_RUHE;
            ResumeTimerCallbacks();
            break;
        default:
            break;
    }
    return 0;
}

void vKennlinienPunktZiehen() {
    KennlinienDatenTyp& d = KennlinienDaten;
    const int m = d.iAktiv;
    if (d.iZug == KLK_RUHE || !Gueltig(m) || d.iPanel[m] <= 0 || d.iZugMagnet != m) return;
    const int panel = d.iPanel[m];
    double x = 0.0, y = 0.0;
    if (GetGraphCursor(panel, KLK_GRAPH, 1, &x, &y) < 0) return;
    if (d.iZug == KLK_BEREIT) {
        // Assume a miss first: if no point is found, this state stays until the gesture ends, so
        // moving the cursor across a point later does not grab it.
        d.iZug = KLK_VERFEHLT;
        for (int i = 1; i <= 9; ++i) {
            // Whole parts may differ by at most 1 in both directions: a point at 39.0 is hit from
            // 40.9 (39 and 40), but one at 40.9 is not hit from 42.1 (40 and 42). Where points
            // overlap, the lowest index wins. Points 1 and 11 are not searched.
            if (std::abs(Trunc(d.dX[m][i]) - Trunc(x)) > 1 || std::abs(Trunc(d.dY[m][i]) - Trunc(y)) > 1)
                continue;
            d.iPunkt = i;
            d.iZug = KLK_GEGRIFFEN;
            SuspendTimerCallbacks();
            const int soll = KlkCtrlTabelle.iNumerik[i], strom = KlkCtrlTabelle.iNumerik[KLK_PUNKTE + i];
            // The bounds are read once, at the grab, and hold for the whole drag, since the
            // neighbours do not move meanwhile.
            d.dLo = d.dMin[m][i];
            d.dHi = d.dMax[m][i];
            GetCtrlAttribute(panel, soll, ATTR_INCR_VALUE, &d.dSchrittX);
            GetCtrlAttribute(panel, strom, ATTR_INCR_VALUE, &d.dSchrittY);
            SetCtrlAttribute(panel, soll, ATTR_TEXT_BGCOLOR, kGegriffenFarbe);
            SetCtrlAttribute(panel, strom, ATTR_TEXT_BGCOLOR, kGegriffenFarbe);
            break;
        }
        // The press itself is the first move: a grabbed point follows from here on.
        if (d.iZug != KLK_GEGRIFFEN) return;
    }
    if (d.iZug != KLK_GEGRIFFEN) return;
    const int i = d.iPunkt;
    // The cursor is exactly on the point, so there is nothing to redraw.
    if (x == d.dX[m][i] && y == d.dY[m][i]) return;
    if (x < d.dLo) {
        d.dX[m][i] = d.dLo;
    } else if (x > d.dHi) {
        d.dX[m][i] = d.dHi;
    } else {
        d.dX[m][i] = dRundeAufRaster(x, d.dSchrittX, 1, d.dLo, d.dHi);
        SetCtrlVal(panel, KlkCtrlTabelle.iNumerik[i], d.dX[m][i]);
    }
    // A cursor below the axis counts as current 0.
    d.dY[m][i] = dRundeAufRaster(std::max(y, 0.0), d.dSchrittY, 0, 0.0, 0.0);
    SetCtrlVal(panel, KlkCtrlTabelle.iNumerik[KLK_PUNKTE + i], d.dY[m][i]);
    vKennlinieZeichnen(m);
}

void vKennlinieAusEintraegen(const ParamEintrag* kurve, int m) {
    if (!Gueltig(m) || !kurve) return;
    KennlinienDatenTyp& d = KennlinienDaten;
    const int erster = KlkCtrlTabelle.iErsterSlot[m];
    // The arrays are filled even when the solenoid has no page; only the numerics depend on it.
    for (int k = 0; k < KLK_SLOTS; ++k) {
        const double v = Wert(kurve[erster + k]);
        (k < KLK_PUNKTE ? d.dX[m][k] : d.dY[m][k - KLK_PUNKTE]) = v;
        if (d.iPanel[m] > 0) SetCtrlVal(d.iPanel[m], KlkCtrlTabelle.iNumerik[k], v);
    }
    vKennlinieZeichnen(m);
}

void vKennlinienGesteBeenden(const ParamEintrag* kurve) {
    KennlinienDatenTyp& d = KennlinienDaten;
    if (d.iZug == KLK_RUHE) return;
    // Remembered before the state is reset, because only a grabbed point has drawn values that
    // differ from its entries through the drag.
    const bool gegriffen = d.iZug == KLK_GEGRIFFEN;
    Entfaerben();
    d.iZug = KLK_RUHE;
    ResumeTimerCallbacks();
    if (gegriffen) vKennlinieAusEintraegen(kurve, d.iZugMagnet);
}

void vKennlinienAusstehendVerwerfen(const ParamEintrag* kurve) {
    KennlinienDatenTyp& d = KennlinienDaten;
    if (d.iAusstehend == KLK_KEINE) return;
    d.iAusstehend = KLK_KEINE;
    // Uses the solenoid stored with the commit, not the active one, because the active page may
    // have changed since the release.
    vKennlinieAusEintraegen(kurve, d.iAusstehendMagnet);
}

double dKennlinienPunktBearbeiten(ParamEintrag* kurve, int slot, double start, int* bereichsFehler) {
    // Slot 25, for example, gives solenoid 1 and k = 3: the command value of point 4 on solenoid
    // B.
    const int m = slot / KLK_SLOTS;
    const int k = slot % KLK_SLOTS;
    KennlinienDatenTyp& d = KennlinienDaten;
    ParamEintrag& e = kurve[slot];
    // Neighbours are read from the entries, so a value that is drawn but not yet accepted does not
    // narrow the range.
    double lo = KlkCtrlTabelle.bUntenVomVorigen[k] ? Wert(kurve[slot - 1]) : e.dMin;
    double hi = KlkCtrlTabelle.bObenVomNaechsten[k] ? Wert(kurve[slot + 1]) : e.dMax;
    // Neighbours out of order (from a file or the card) would invert the range: the entry's own
    // limits apply then, and nothing is reordered.
    if (lo > hi) {
        lo = e.dMin;
        hi = e.dMax;
    }
    int aus = 0;
    const double v = dRealEingabe(e.iPanel, e.iCtrl, &aus, lo, hi, e.iRundung, e.dRaster, -1);
    if (bereichsFehler) *bereichsFehler = aus;
    (k < KLK_PUNKTE ? d.dX[m][k] : d.dY[m][k - KLK_PUNKTE]) = v;
    if (aus) {
        // A refused point changes nothing: the field and the graph show the point the curve holds.
        vKennlinieZeichnen(m);
        return v;
    }
    WertSetzen(e, v);
    vKennlinieZeichnen(m);
    // An accepted value becomes a bound of its neighbours, which the next drag picks up when it
    // grabs one of them.
    if (KlkCtrlTabelle.bObenVomNaechsten[k]) d.dMin[m][k + 1] = v;
    if (KlkCtrlTabelle.bUntenVomVorigen[k]) d.dMax[m][k - 1] = v;
    // Renews the backup with the accepted edit, so a later start change scales the edited curve.
    // If point 1 itself was edited away from `start`, this puts it back and rescales.
    iKennlinienStartSetzen(start, kurve, m, 0, 1);
    return v;
}
