// Drawing of the profile diagram and the distance measures of a graph click.
#include "operation/profile_diagram.h"

#include <algorithm>
#include <cmath>

#include "operation/profile_kinematics.h"
#include "operation/profile_panel.h"
#include "platform/gui/graph.h"
#include "platform/gui/gui.h"
#include "state/parameters.h"
#include "ui/utilities.h"

namespace {

using pgen::GRAPH;

constexpr int kBlauGS = 0x0000FF;  // current block, speed over stroke
constexpr int kRosaWZ = 0xFF09FF;  // current block, stroke over time
constexpr int kSchwarz = 0x000000;
constexpr int kKreuzRot = 0xFF0000;

// Drawing state kept between calls: the current item at the last drawing and its block start.
int gLetztesElement = -1;
int gLetzterBlock = -1;

int Aktuell() {
    return iGetParamInt(183, 0);
}

// The block start of an item; an item beyond the tables is a block of its own.
int Block(const int blockStart[], int element) {
    // The negative case comes first so that blockStart is not indexed below its start.
    if (element < 0) return -1;
    return element < PROFIL_SEQ_TABELLE ? blockStart[element] : element;
}

// Zeroes the handle in the caller's table as well, so a second call for the same slot deletes
// nothing.
void Loeschen(int& handle) {
    if (handle > 0) DeleteGraphPlot(iProfilPanel, GRAPH, handle, 0);
    handle = 0;
}

void Stil(int handle, int farbe, int dicke, int linie) {
    if (handle <= 0) return;
    SetPlotAttribute(iProfilPanel, GRAPH, handle, ATTR_TRACE_COLOR, farbe);
    SetPlotAttribute(iProfilPanel, GRAPH, handle, ATTR_PLOT_THICKNESS, dicke);
    SetPlotAttribute(iProfilPanel, GRAPH, handle, ATTR_LINE_STYLE, linie);
}

}  // namespace

// Gives -1 before the first drawing and after a wipe. During a partial redraw it still names the
// previous item, since the value is replaced last.
int iZuletztAktuellesElement() {
    return gLetztesElement;
}

// letzter is the last valid index, not a count. The range gets a tenth of its span as margin on
// both sides, then both ends are rounded outwards to multiples of p.
void vAchseSkalieren(const double werte[], int letzter, double* minimum, double* maximum) {
    double mn = werte[0];
    double mx = werte[0];
    for (int i = 1; i <= letzter; ++i) {
        mn = std::min(mn, werte[i]);
        mx = std::max(mx, werte[i]);
    }
    double m = 0.1 * (mx - mn);
    double p = 0.0;  // the power of ten of the margin, 0 when all values are equal
    dNormieren(m, &p);
    // Equal values have no span to take a margin from; the fixed 0.1 keeps the axis from shrinking
    // to zero length, by which vZeichneProfil divides.
    if (p == 0.0) {
        m = 0.1;
        p = 0.1;
    }
    mx += m;
    // The half step taken before rounding pushes each end outwards: with p = 1, a range of -3.7 to
    // 40.7 becomes -4 to 41.
    mn -= m;
    *minimum = std::round((mn - p / 2.0) / p) * p;
    *maximum = std::round((mx + p / 2.0) / p) * p;
}

// s[0] * s[4] is graph height over x span and s[1] is height over y span, so a full axis counts
// the same in both directions. On a 600 by 300 graph with spans 10 and 5, dx = 1 gives 900 and dy
// = 1 gives 3600.
double dAbstandQuadrat(double x1, double y1, double x2, double y2, const double s[5]) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return dx * dx * s[0] * s[0] * s[4] * s[4] + dy * dy * s[1] * s[1];
}

// The result is a squared distance, found from the squared sides of the triangle. At unit scale,
// segment (0,0) to (10,0) and point (3,4) give d1 = 25, d2 = 65, d3 = 100, t = 60 and 25 - 3600 /
// 400 = 16.
double dAbstandPunktStrecke(const double xs[2], const double ys[2], double x, double y, const double s[5],
                            int /*modus*/) {
    const double d1 = dAbstandQuadrat(x, y, xs[0], ys[0], s);
    const double d2 = dAbstandQuadrat(x, y, xs[1], ys[1], s);
    const double d3 = dAbstandQuadrat(xs[0], ys[0], xs[1], ys[1], s);
    // Once d1 and d2 differ by d3 or more, the perpendicular misses the inside of the segment and
    // the nearer end counts. The 1e-7 test keeps a segment without length out of the division.
    if (d3 < 1e-7 || d3 <= std::fabs(d1 - d2)) return std::min(d1, d2);
    const double t = d1 + d3 - d2;
    return std::max(0.0, d1 - t * t / (4.0 * d3));
}

// Finds where constant acceleration has brought the speed from von to nach. Pass *pa as a positive
// magnitude: slowing down negates it in the caller's variable, so from 10 to 0 with 5 it becomes
// -5 and the result is x + 10. Returns 1, with x unchanged, when the speed must change but *pa is
// zero.
int iUebergangsPosition(double* pa, double x, double* ergebnis, double von, double nach) {
    if (von == nach) {
        *ergebnis = x;
        return 0;
    }
    if (*pa == 0.0) {
        *ergebnis = x;
        return 1;
    }
    if (von > nach) *pa = -*pa;
    *ergebnis = x + 0.5 * (nach * nach - von * von) / *pa;
    return 0;
}

// Solves for the peak where acceleration a meets the signed deceleration d, and fills the two
// middle points on success alone. From rest to rest over 10 with a = 5 and d = -5, g = -500 and
// delta = -10, so the squared peak speed is 50 and the peak lies at 5. Code 3 means that square
// would be negative.
int iDreieckProfil(double X[4], double Y[4], double a, double d) {
    if (a == 0.0 || d == 0.0) return 4;
    const double delta = d - a;
    if (delta == 0.0) return 2;
    const double g = d * Y[0] * Y[0] - a * Y[3] * Y[3] - 2.0 * a * d * (X[0] - X[3]);
    if ((g > 0.0 && delta < 0.0) || (g < 0.0 && delta > 0.0)) return 3;
    const double xm = X[0] + 0.5 * (g / delta - Y[0] * Y[0]) / a;
    // With X[3] below X[0] every position fails here, so the stretch must run towards larger X.
    if (xm < X[0] || xm > X[3]) return 1;
    X[1] = X[2] = xm;
    Y[1] = Y[2] = std::sqrt(g / delta);
    return 0;
}

int iZeichneKreuz(int panel, int control, double x, double y, int farbe, int dicke, int handles[2],
                  const double s[5]) {
    // s[4] corrects for the graph's shape, so both arms span the same pixels: 2 percent of the
    // height, or 6 at a height of 300.
    const double dx = 0.02 * s[2] * s[4] * 1.0;
    const double dy = 0.02 * s[3] * 1.0;
    handles[0] = PlotLine(panel, control, x + dx, y + dy, x - dx, y - dy, farbe);
    handles[1] = PlotLine(panel, control, x + dx, y - dy, x - dx, y + dy, farbe);
    for (int k = 0; k < 2; ++k) {
        if (handles[k] <= 0) continue;
        SetPlotAttribute(panel, control, handles[k], ATTR_PLOT_THICKNESS, dicke);
        SetPlotAttribute(panel, control, handles[k], ATTR_LINE_STYLE, VAL_SOLID);
    }
    return 0;
}

// Drawing overwrites the nine handles without deleting their plots, so an existing marker must
// first be removed with modus -1.
int iZeichneSequenzMarke(int panel, int control, double x, double y, int handles[9], const double s[5],
                         int spiegeln, int modus, int farbe) {
    if (modus == -1) {
        for (int k = 0; k < 9; ++k) {
            if (handles[k] != 0) DeleteGraphPlot(panel, control, handles[k], 0);
            handles[k] = 0;
        }
        return 0;
    }
    const double fx = 0.02 * s[2] * s[4] / 100.0;
    const double fy = 0.02 * s[3] / 100.0;
    // Points 1 to 12 in marker units; 7 to 12 are 1 to 6 negated.
    const double basis[6][2] = {{100, -100}, {71, -71}, {140, -220}, {220, -140}, {300, -300}, {580, -300}};
    double px[13];
    double py[13];
    for (int k = 1; k <= 6; ++k) {
        const double bx = basis[k - 1][0];
        const double by = basis[k - 1][1];
        // Mirroring flips points 1 to 6 alone, so both arrows then lie left of the circle, one
        // below and one above it.
        px[k] = x + (spiegeln ? -bx : bx) * fx;
        py[k] = y + by * fy;
        px[k + 6] = x - bx * fx;
        py[k + 6] = y - by * fy;
    }
    handles[0] =
        PlotOval(panel, control, x - 100 * fx, y - 100 * fy, x + 100 * fx, y + 100 * fy, farbe, farbe);
    // Each half is an arrowhead (2 to 3, 2 to 4), a shaft (2 to 5) and a horizontal lead (5 to 6).
    // Point 2 at (71, -71) touches the circle of radius 100.
    const int linien[8][2] = {{2, 3}, {2, 4}, {2, 5}, {5, 6}, {8, 9}, {8, 10}, {8, 11}, {11, 12}};
    const bool fett = modus == 2;
    for (int k = 0; k < 8; ++k) {
        const int a = linien[k][0];
        const int b = linien[k][1];
        const int h = PlotLine(panel, control, px[a], py[a], px[b], py[b], farbe);
        handles[k + 1] = h;
        if (h <= 0) continue;
        const bool leiter = k == 3 || k == 7;
        SetPlotAttribute(panel, control, h, ATTR_LINE_STYLE, leiter && !fett ? VAL_DOT : VAL_SOLID);
        SetPlotAttribute(panel, control, h, ATTR_PLOT_THICKNESS, fett ? 2 : 1);
    }
    return 0;
}

// modus 1 draws an item, 0 deletes its plots first, 2 replaces its stop cross, 4 puts the cross
// back on z-plane 0 and -1 wipes everything. Item 2 covers points 5 to 8, and its stop runs from 8
// to 9.
int iZeichneSequenz(int flag, const double bereich[2], const int blockStart[], const double x[],
                    const double y[], const double stopzeit[], int marke[], int elemente[], int kreuze[],
                    const double s[5], int punktAnzahl, int element, int modus) {
    const int panel = iProfilPanel;
    if (modus == -1) {
        std::fill(marke, marke + PROFIL_MARKE_PLOTS, 0);
        std::fill(elemente, elemente + PROFIL_ELEMENT_PLOTS, 0);
        std::fill(kreuze, kreuze + PROFIL_KREUZ_PLOTS, 0);
        DeleteGraphPlot(panel, GRAPH, -1, 0);
        return 0;
    }
    if (element < 0 || 2 * element + 1 >= PROFIL_ELEMENT_PLOTS) return 0;
    // punktAnzahl serves as the last point's index: 13 gives end item 4, whose point is 4 * 3 + 1
    // = 13.
    const int ende = (punktAnzahl - 1) / 4 + 1;
    const double stop = element < PROFIL_SEQ_TABELLE ? stopzeit[element] : 0.0;
    const int anker = element == 0 ? 0 : 4 * element;

    if (modus >= 2) {
        if (2 * element + 1 >= PROFIL_KREUZ_PLOTS) return 0;
        int* k = kreuze + 2 * element;
        if (modus == 4) {
            if (stop != 0.0)
                for (int i = 0; i < 2; ++i)
                    if (k[i] > 0) SetPlotAttribute(panel, GRAPH, k[i], ATTR_PLOT_ZPLANE_POSITION, 0);
            return 0;
        }
        // The old cross goes before the stop test, so a stop time changed to zero also removes it.
        if (modus == 2) {
            Loeschen(k[0]);
            Loeschen(k[1]);
        }
        if (stop == 0.0 || anker + 1 >= PROFIL_PUNKTE) return 0;
        double kx = x[anker];
        double ky = y[anker];
        if (flag) {
            kx = (x[anker] + x[anker + 1]) / 2.0;
        } else {
            const double versatz = 0.01 * (bereich[1] - bereich[0]);
            ky += stop > 0.0 ? versatz : -versatz;
        }
        iZeichneKreuz(panel, GRAPH, kx, ky, kKreuzRot, 2, k, s);
        return 0;
    }

    if (modus == 0) {
        if (element == 0) iZeichneSequenzMarke(panel, GRAPH, 0, 0, marke, s, flag, -1, 0);
        Loeschen(elemente[2 * element]);
        Loeschen(elemente[2 * element + 1]);
    }

    const int aktuell = Aktuell();
    const int hell = flag ? kRosaWZ : kBlauGS;
    int farbe = kSchwarz;
    int dicke = 1;
    int markenModus = 0;
    bool sichtbar = false;  // the end item's point
    // The current item gets colour and thickness, the rest of its block colour alone, and not even
    // that while the end item is current.
    if (element == aktuell) {
        farbe = hell;
        dicke = 3;
        markenModus = 2;
        sichtbar = true;
    } else if (Block(blockStart, element) == Block(blockStart, aktuell) && aktuell != ende) {
        farbe = hell;
        markenModus = 1;
    }

    if (element == ende) {
        const int p = 4 * (ende - 1) + 1;
        if (p >= PROFIL_PUNKTE) return 0;
        elemente[2 * element] =
            PlotPoint(panel, GRAPH, x[p], y[p], sichtbar ? VAL_SOLID_SQUARE : VAL_NO_POINT, farbe);
        return 0;
    }
    if (element == 0) {
        iZeichneSequenzMarke(panel, GRAPH, x[0], y[0], marke, s, flag, markenModus, farbe);
        elemente[0] = PlotPoint(panel, GRAPH, x[0], y[0], VAL_NO_POINT, farbe);
    } else {
        const int erster = 4 * element - 3;
        if (erster + 3 >= PROFIL_PUNKTE) return 0;
        const int h =
            PlotXY(panel, GRAPH, x + erster, y + erster, 4, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, farbe);
        elemente[2 * element] = h;
        Stil(h, farbe, dicke, VAL_SOLID);
    }
    if (flag && stop != 0.0 && anker + 1 < PROFIL_PUNKTE) {
        const int h =
            PlotXY(panel, GRAPH, x + anker, y + anker, 2, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, farbe);
        elemente[2 * element + 1] = h;
        Stil(h, farbe, dicke, VAL_SOLID);
    }
    return 0;
}

// modus 0 computes the axes and s and draws everything, so it must precede modus 1, which redraws
// just the current item and those whose highlighting changes.
int vZeichneProfil(int flag, const int blockStart[], const double x[], const double y[],
                   const double stopzeit[], double s[5], int marke[], int elemente[], int kreuze[],
                   int punktAnzahl, int modus) {
    const int panel = iProfilPanel;
    static double bereich[2] = {0.0, 1.0};
    if (modus == -1) {
        iZeichneSequenz(flag, bereich, blockStart, x, y, stopzeit, marke, elemente, kreuze, s, punktAnzahl, 0,
                        -1);
        gLetztesElement = -1;
        gLetzterBlock = -1;
        return 0;
    }
    const int n = (punktAnzahl + 1) / 4;
    if (modus == 0) {
        int hoehe = 0;
        int breite = 0;
        GetCtrlAttribute(panel, GRAPH, ATTR_HEIGHT, &hoehe);
        GetCtrlAttribute(panel, GRAPH, ATTR_WIDTH, &breite);
        double xmin = 0;
        double xmax = 1;
        vAchseSkalieren(x, punktAnzahl, &xmin, &xmax);
        vAchseSkalieren(y, punktAnzahl, bereich, bereich + 1);
        iZeichneSequenz(flag, bereich, blockStart, x, y, stopzeit, marke, elemente, kreuze, s, punktAnzahl, 0,
                        -1);
        // The axes show exactly the rounded ranges.
        SetAxisRange(panel, GRAPH, VAL_MANUAL, xmin, xmax, VAL_MANUAL, bereich[0], bereich[1]);
        // A 600 by 300 graph with spans 10 and 5 gives s = {60, 60, 10, 5, 0.5}: pixels per unit,
        // spans, then height over width.
        s[2] = std::fabs(xmax - xmin);
        s[3] = std::fabs(bereich[1] - bereich[0]);
        s[0] = breite / s[2];
        s[1] = hoehe / s[3];
        s[4] = breite > 0 ? static_cast<double>(hoehe) / breite : 1.0;
        SetCtrlAttribute(panel, GRAPH, ATTR_REFRESH_GRAPH, 0);
        for (int j = 1; j <= n; ++j)
            iZeichneSequenz(flag, bereich, blockStart, x, y, stopzeit, marke, elemente, kreuze, s,
                            punktAnzahl, j, 1);
        for (int j = 0; j <= n; ++j)
            iZeichneSequenz(flag, bereich, blockStart, x, y, stopzeit, marke, elemente, kreuze, s,
                            punktAnzahl, j, 2);
        // Remembering the current state now leaves the comparison loop below nothing to redraw
        // after a full drawing.
        gLetztesElement = Aktuell();
        gLetzterBlock = Block(blockStart, gLetztesElement);
    } else {
        SetCtrlAttribute(panel, GRAPH, ATTR_REFRESH_GRAPH, 0);
    }

    const int aktuell = Aktuell();
    const int block = Block(blockStart, aktuell);
    auto neu = [&](int j, int m) {
        iZeichneSequenz(flag, bereich, blockStart, x, y, stopzeit, marke, elemente, kreuze, s, punktAnzahl, j,
                        m);
    };
    // Redraws items that lose or gain highlighting. With blocks 1 to 3 and 4 to 6, moving from
    // item 2 to 5 redraws 1, 2, 3, 4 and 6 here; item 5 follows afterwards.
    for (int j = 1; j <= n; ++j) {
        if (j == aktuell) continue;
        const int b = Block(blockStart, j);
        if (j == gLetztesElement || (b == gLetzterBlock && b != block) || (b != gLetzterBlock && b == block))
            neu(j, 0);
    }
    if (modus == 1 && aktuell >= 1 && aktuell <= n) neu(aktuell, 0);
    // A full drawing also relies on this call for the start marker, because its line loop begins
    // at item 1.
    if (aktuell < 1 || gLetztesElement < 1 || modus == 0 || gLetzterBlock == 0 || block == 0) neu(0, 0);
    // Curves plotted again above would otherwise change the stacking against the existing crosses.
    for (int j = 0; j <= n; ++j) neu(j, 4);
    if (aktuell == n + 1 || gLetztesElement == n + 1) neu(n + 1, 0);
    // Must follow all comparisons with the previous item and block.
    gLetztesElement = aktuell;
    gLetzterBlock = block;
    SetCtrlAttribute(panel, GRAPH, ATTR_REFRESH_GRAPH, 1);
    return 0;
}
