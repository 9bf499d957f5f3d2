// Points, shapes and times of the profile diagram, and the driver that computes and draws them.
#include "operation/profile_kinematics.h"

#include <algorithm>
#include <cmath>

#include "operation/profile_diagram.h"
#include "operation/profile_panel.h"
#include "platform/gui/graph.h"
#include "platform/gui/gui.h"
#include "state/profiles.h"

namespace {

using namespace pgen;

// A sequence list closes with an end node whose next points to itself, so every walk has to test
// for that instead of for null.
bool IstEnde(const SequenzDaten* s) {
    return s->next == s;
}

// Shows the wait cursor for its lifetime unless it was already on.
class WarteCursor {
  public:
    // Only an instance that found the cursor off switches it on and later off again, so a wait
    // cursor set further out survives. The early return inside the table loop restores it as well.
    WarteCursor() : vorher_(GetWaitCursorState()) {
        if (vorher_ <= 0) SetWaitCursor(1);
    }
    ~WarteCursor() {
        if (vorher_ <= 0) SetWaitCursor(0);
    }
    WarteCursor(const WarteCursor&) = delete;
    WarteCursor& operator=(const WarteCursor&) = delete;

  private:
    int vorher_;
};

// The code of a straight ramp in the acceleration slot (2/3) or the deceleration slot (4/5).
int RampenCode(int ergebnis, int groesser, int kleiner) {
    // The result is never -1, the value that keeps the loop in iSegmentKinematik running, so a
    // straight ramp ends the search for a shape.
    return ergebnis == -1 ? kleiner : ergebnis == 1 ? groesser : 0;
}

// What the window shows of the current sequence after a drawing.
void SequenzAnzeigen(const ProfilKurve& k, int typ, int* grenzwarnung) {
    const int panel = iProfilPanel;
    if (panel <= 0) return;
    const int profil = iGetParamInt(182, 0);
    int kopf = 0;
    const SequenzDaten* erster = pGetSequenz(profil, &kopf);
    if (!erster || IstEnde(erster)) return;
    int nr = iGetParamInt(183, 0);
    const SequenzDaten* knoten = pGetSequenz(profil, &nr);
    if (!knoten || IstEnde(knoten)) {
        vSequenzFelderFaerben(typ == DIAGRAMM_WEG_ZEIT, 0, 0, -1);
        return;
    }
    SetCtrlVal(panel, GESCHW, SequenzEdit.dGeschwindigkeit);
    const bool tabelle = nr >= 0 && nr < PROFIL_SEQ_TABELLE;
    if (typ == DIAGRAMM_WEG_ZEIT && nr > 0 && tabelle) SetCtrlVal(panel, WEGZEIT, k.dFahrzeit[nr]);
    // The cast drops the fraction before the colours are chosen: with an input of 12.5, an
    // effective 12.9 counts as 12 and stays white, while 13.4 counts as 13 and turns the field
    // yellow.
    const int a = tabelle ? static_cast<int>(k.dEffBeschl[nr]) : 0;
    const int d = tabelle ? static_cast<int>(k.dEffVerz[nr]) : 0;
    vSequenzFelderFaerben(typ == DIAGRAMM_WEG_ZEIT, a, d, 0);
    if (grenzwarnung && *grenzwarnung) {
        iProfilGrenzwertMeldung(0, ProfilAchse[std::clamp(profil, 0, PROFIL_ANZAHL - 1)], a, d);
        *grenzwarnung = 0;
    }
}

}  // namespace

void vProfilKurveLeeren(ProfilKurve* k) {
    *k = ProfilKurve{};
    for (double& s : k->dSkalierung) s = 1.0;
    for (int j = 0; j < PROFIL_SEQ_TABELLE; ++j) k->iBlockStart[j] = j;
}

int iLineareRampe(double X[4], double Y[4], double* pacc) {
    X[1] = X[0];
    X[2] = X[3];
    Y[1] = Y[0];
    Y[2] = Y[3];
    if (X[3] - X[0] == 0.0) return 0;
    // Follows from v3² = v0² + 2·a·s. From speed 0 to 10 over a distance of 5 this gives 0.5 · 100
    // / 5 = 10; with an input of 8 the function returns 1, with 20 it returns -1.
    const double a = 0.5 * (Y[3] * Y[3] - Y[0] * Y[0]) / (X[3] - X[0]);
    int ergebnis = 0;
    if (a != *pacc) ergebnis = std::fabs(a) > std::fabs(*pacc) ? 1 : -1;
    *pacc = a;
    return ergebnis;
}

// Works on magnitudes in the forward direction and mirrors the result at the end. It tries a
// trapezoid at speed v first, then a triangle, and last a straight ramp that replaces one of the
// accelerations.
int iSegmentKinematik(double X[4], double Y[4], double v, double* pa, double* pd) {
    if (X[0] == X[3]) {
        X[1] = X[2] = X[0];
        Y[1] = Y[0];
        Y[2] = Y[3];
        *pa = *pd = 0.0;
        return 6;
    }
    // After a backwards sequence the start speed taken over from it is negative, so the sign has
    // to go before the shapes are computed.
    Y[0] = std::fabs(Y[0]);
    Y[3] = std::fabs(Y[3]);
    const bool rueckwaerts = X[0] > X[3];
    // Mirrors the end about the start: a travel from 10 to 4 is computed as one from 10 to 16. The
    // same formula turns the points back below.
    if (rueckwaerts) X[3] = 2.0 * X[0] - X[3];

    const int f1 = iUebergangsPosition(pa, X[0], &X[1], Y[0], v);
    const int f2 = iUebergangsPosition(pd, X[3], &X[2], Y[3], v);
    int code = -1;
    if (X[2] >= X[1] && f1 == 0 && f2 == 0) {
        Y[1] = Y[2] = v;
        code = 0;
    } else {
        // Without a deceleration the whole distance is one ramp, stored in the acceleration slot.
        // The loop below is therefore entered only when both values are nonzero.
        if (*pd == 0.0) code = RampenCode(iLineareRampe(X, Y, pa), 2, 3);
        if (code == -1 && *pa == 0.0) code = RampenCode(iLineareRampe(X, Y, pd), 4, 5);
        // Ends after two triangle attempts at most: the first uses the given signs, the second
        // gives both accelerations the sign of the speed change, and if that fails too the
        // straight ramp is taken. The ramp goes into the deceleration slot because it lies between
        // points 1 and 2, where dSegmentDauer uses that value.
        while (code == -1) {
            if (iDreieckProfil(X, Y, *pa, *pd) == 0) {
                bool unter = false;
                bool nichtUnter = false;
                // Notes whether some speeds lie below v and some do not. With v = 10, the speeds
                // 0, 10, 10, 0 give code 0, and 0, 7, 7, 0 give code 1.
                for (int k = 0; k < 4; ++k) (Y[k] < v ? unter : nichtUnter) = true;
                code = unter && nichtUnter ? 0 : 1;
            } else if (Y[0] < Y[3]) {
                if (*pa > 0.0 && *pd > 0.0) {
                    code = RampenCode(iLineareRampe(X, Y, pd), 4, 5);
                } else {
                    *pa = std::fabs(*pa);
                    *pd = std::fabs(*pd);
                }
            } else {
                if (*pa < 0.0 && *pd < 0.0) {
                    code = RampenCode(iLineareRampe(X, Y, pd), 4, 5);
                } else {
                    *pa = -std::fabs(*pa);
                    *pd = -std::fabs(*pd);
                }
            }
        }
    }
    if (rueckwaerts) {
        for (int k = 1; k <= 3; ++k) X[k] = 2.0 * X[0] - X[k];
        for (int k = 0; k <= 3; ++k) Y[k] = -std::fabs(Y[k]);
    }
    return code;
}

double dUebergangsGeschwindigkeit(const SequenzDaten* node, double endPosition, int richtung) {
    if (node->dStopzeit > 0.0) return 0.0;
    const SequenzDaten* next = node->next;
    if (!next || IstEnde(next) || next->dGeschwindigkeit == 0.0) return 0.0;
    // A next target equal to the end position keeps the present direction, so it does not count as
    // a reversal.
    int naechste = richtung;
    if (endPosition < next->dZielPosition) naechste = 1;
    if (endPosition > next->dZielPosition) naechste = 0;
    if (richtung != -1 && richtung != naechste) return 0.0;
    // Without a deceleration here, the change of speed is left to the next sequence. With speed 5
    // here and 8 next, the result is 5 when the next one has an acceleration, otherwise 8.
    if (node->dVerzoegerung == 0.0 && next->dBeschleunigung != 0.0) return node->dGeschwindigkeit;
    return next->dGeschwindigkeit;
}

double dSegmentDauer(double Y[5], double X[5], double a, double d, double t0, int schreiben) {
    double t = t0;
    for (int k = 1; k <= 4; ++k) {
        const double vorher = t;
        if (X[k] == X[k - 1]) {
            // no travel: no time
        } else if (Y[k] != Y[k - 1]) {
            // A zero value means that one ramp covers the whole change of speed, so the other
            // value applies to every piece. Otherwise the acceleration belongs to the first piece
            // and the deceleration to the rest.
            const double r = d == 0.0 ? a : a == 0.0 ? d : (k == 1 ? a : d);
            if (r != 0.0) t += std::fabs((Y[k] - Y[k - 1]) / r);
        } else if (std::fabs(Y[k]) < 1e-15) {
            t = 29999999.9;
        } else {
            t += std::fabs((X[k] - X[k - 1]) / Y[k]);
        }
        // Written only after both speeds of the piece were read. The points X 0, 2, 8, 10, 10 with
        // Y 0, 2, 2, 0, 0, a = 1 and d = -1 become the times 0, 2, 5, 7, and Y[4] keeps its speed
        // as the start speed of the next sequence.
        if (schreiben) Y[k - 1] = vorher;
    }
    return t - t0;
}

int iZeitachseBerechnen(double Y[], double X[], double T[], double S[], double A[], double D[], int anzahl) {
    double t = std::fabs(S[0]);
    const int n = (anzahl - 1) / 4;
    for (int j = 1; j <= n && j < PROFIL_SEQ_TABELLE; ++j) {
        const int p = 4 * (j - 1) + 1;
        T[j] = dSegmentDauer(Y + p, X + p, A[j], D[j], t, 1);
        // The stop is added after the travel, so it appears as a gap between the end point and the
        // next start point. With S[0] = 1, a travel of 7 and a stop of 2, points 1, 4 and 5 get
        // the times 1, 8 and 10.
        t += T[j] + std::fabs(S[j]);
    }
    // No further sequence overwrites the last point, which still holds a speed until here.
    if (4 * n + 1 < PROFIL_PUNKTE) Y[4 * n + 1] = t;
    return 0;
}

int iDauerAnpassen(double T, double y0, double y3, double X[4], double* pv, double* pa, double* pd) {
    constexpr double kToleranz = 0.001;
    constexpr int kSchritteMax = 1000;
    double dv = 0.5 * *pv;
    double da = 0.5 * *pa;
    double sx[5] = {};
    double sy[5] = {};
    // Each trial shapes the segment on copies, because iSegmentKinematik changes points and
    // accelerations. The shape stays in sx and sy for the choice between speed and acceleration
    // below.
    auto zeit = [&]() {
        sx[0] = X[0];
        sx[3] = X[3];
        sy[0] = y0;
        sy[3] = y3;
        double a = *pa;
        double d = *pd;
        iSegmentKinematik(sx, sy, *pv, &a, &d);
        sx[4] = sx[3];
        sy[4] = sy[3];
        double ty[5];
        std::copy(sy, sy + 5, ty);
        return dSegmentDauer(ty, sx, a, d, 0.0, 0);
    };
    double t = zeit();
    if (t == T) return 0;
    double fehler = std::fabs(t - T);
    double vorher = fehler + 1.0;
    bool beschleunigung = false;
    if (t > T) {
        for (int n = 0; n < kSchritteMax && fehler > kToleranz && fehler < vorher; ++n) {
            const double ka = *pa;
            const double kd = *pd;
            const double kv = *pv;
            // A triangle that does not rise above the sequence speed gets no faster from a higher
            // speed, so from here on the acceleration is raised and the speed stays as it is.
            if (beschleunigung || (sx[1] == sx[2] && std::fabs(sy[1]) <= *pv)) {
                beschleunigung = true;
                *pa += da;
                // Keeps the ratio of the two: raising 2 to 3 turns a deceleration of -4 into -6.
                if (ka != 0.0) *pd = *pa / ka * kd;
            } else {
                *pv += dv;
            }
            t = zeit();
            vorher = fehler;
            fehler = std::fabs(t - T);
            // The step went past the wanted time, so it is taken back and halved.
            if (fehler > kToleranz && t < T) {
                if (beschleunigung) {
                    *pa = ka;
                    *pd = kd;
                    da /= 2.0;
                } else {
                    *pv = kv;
                    dv /= 2.0;
                }
            }
        }
    } else {
        for (int n = 0; n < kSchritteMax && fehler > kToleranz && fehler < vorher; ++n) {
            const double ka = *pa;
            const double kd = *pd;
            const double kv = *pv;
            bool getimt = false;
            if (beschleunigung || (sx[1] == sx[2] && std::fabs(sy[1]) >= *pv)) {
                beschleunigung = true;
                // A step down to zero or below is not tried but halved: from 5 with a step of 5,
                // the next step is 2.5.
                if (*pa - da > 0.0) {
                    *pa -= da;
                    if (ka != 0.0) *pd = *pa / ka * kd;
                    getimt = true;
                }
            } else if (*pv - dv > 0.0) {
                *pv -= dv;
                getimt = true;
            }
            if (getimt) {
                t = zeit();
                vorher = fehler;
                fehler = std::fabs(t - T);
            }
            if (!getimt || (fehler > kToleranz && t > T)) {
                if (beschleunigung) {
                    *pa = ka;
                    *pd = kd;
                    da /= 2.0;
                } else {
                    *pv = kv;
                    dv /= 2.0;
                }
            }
        }
    }
    return fehler < kToleranz ? 0 : 1;
}

int iProfilKurveBerechnen(ProfilKurve* k, int typ, int modus, int* grenzwarnung) {
    if (typ == 1) return 1;
    const bool wegZeit = typ == DIAGRAMM_WEG_ZEIT;
    // Both diagrams share the same tables; only the conversion to times and the axes differ.
    if (wegZeit) typ = DIAGRAMM_GESCHW_WEG;
    if (modus == -1) {
        k->iPunktAnzahl = 0;
        vSequenzFelderFaerben(wegZeit, 0, 0, 2);
        if (iProfilPanel > 0) DeleteGraphPlot(iProfilPanel, GRAPH, -1, 1);
        vZeichneProfil(wegZeit, k->iBlockStart, k->dX, k->dY, k->dStopzeit, k->dSkalierung, k->iMarke,
                       k->iElemente, k->iKreuze, 0, -1);
        return 0;
    }
    if (typ != DIAGRAMM_GESCHW_WEG) return -1;
    if (modus != 0 && modus != 1) return 0;
    const int anzeigeTyp = wegZeit ? DIAGRAMM_WEG_ZEIT : DIAGRAMM_GESCHW_WEG;

    if (modus == 0) {
        vSequenzFelderFaerben(wegZeit, 0, 0, 2);
        k->iPunktAnzahl = 0;
        // No entry of an earlier profile survives past the sequences this one reaches.
        for (int j = 0; j < PROFIL_SEQ_TABELLE; ++j) {
            k->iBlockStart[j] = j;
            k->dEffBeschl[j] = k->dEffVerz[j] = k->dFahrzeit[j] = k->dStopzeit[j] = 0.0;
        }
        std::fill(k->dX, k->dX + PROFIL_PUNKTE, 0.0);
        std::fill(k->dY, k->dY + PROFIL_PUNKTE, 0.0);
        k->iBlockStart[0] = 0;
        const int profil = iGetParamInt(182, 0);
        int kopf = 0;
        const SequenzDaten* erster = pGetSequenz(profil, &kopf);
        if (!erster || IstEnde(erster)) {
            vZeichneProfil(wegZeit, k->iBlockStart, k->dX, k->dY, k->dStopzeit, k->dSkalierung, k->iMarke,
                           k->iElemente, k->iKreuze, 0, -1);
            k->iPunktAnzahl = 0;
            return 0;
        }
        int block = 0;
        // A stop before the first travel makes that travel a block of its own.
        if (erster->dStopzeit != 0.0) {
            k->dStopzeit[0] = erster->dStopzeit;
            block = 1;
        }
        {
            WarteCursor cursor;
            double* X = k->dX;
            double* Y = k->dY;
            X[0] = X[1] = erster->dZielPosition;
            Y[0] = Y[1] = 0.0;
            const SequenzDaten* node = erster->next;
            int j = 1;
            int i = 1;
            int d = node->dZielPosition > X[0] ? 1 : node->dZielPosition < X[0] ? 0 : -1;
            // A sequence with speed 0 ends the diagram just as the end node does.
            while (!IstEnde(node) && node->dGeschwindigkeit != 0.0) {
                // The tables hold 49 travelling sequences after the first node, all the store allows.
                if (j >= PROFIL_SEQ_TABELLE || i + 4 >= PROFIL_PUNKTE) return -1;
                k->iBlockStart[j] = block;
                X[i + 3] = node->dZielPosition;
                Y[i + 3] = dUebergangsGeschwindigkeit(node, X[i + 3], d);
                const SequenzDaten* next = node->next;
                int neu = d;
                if (next->dZielPosition > X[i + 3]) neu = 1;
                if (next->dZielPosition < X[i + 3]) neu = 0;
                d = neu;
                // Gives both values the signs iSegmentKinematik expects, whatever was entered. The
                // call below then replaces them by the effective ones.
                k->dEffBeschl[j] = std::fabs(node->dBeschleunigung);
                k->dEffVerz[j] = -std::fabs(node->dVerzoegerung);
                const double stop = node->dStopzeit;
                k->dStopzeit[j] = stop <= 0.0 ? 0.0 : (neu == 0 ? -stop : stop);
                iSegmentKinematik(X + i, Y + i, node->dGeschwindigkeit, &k->dEffBeschl[j], &k->dEffVerz[j]);
                X[i + 4] = X[i + 3];
                Y[i + 4] = Y[i + 3];
                node = next;
                ++j;
                i += 4;
                // The drive stands still here, so the next sequence opens a new block. If it stops
                // only after the second of three sequences, the block starts are 0, 0 and 3.
                if (Y[i] == 0.0) block = j;
            }
            k->iPunktAnzahl = i;
            // Must follow the loop, since every segment starts from the speed of the one before.
            // Afterwards dY holds times, so a change of diagram type needs mode 0 and not a redraw
            // with mode 1.
            if (wegZeit)
                iZeitachseBerechnen(Y, X, k->dFahrzeit, k->dStopzeit, k->dEffBeschl, k->dEffVerz,
                                    k->iPunktAnzahl);
        }
        vSequenzFelderFaerben(wegZeit, 0, 0, 2);
    }

    const double* erste = wegZeit ? k->dY : k->dX;
    const double* zweite = wegZeit ? k->dX : k->dY;
    const int r = vZeichneProfil(wegZeit, k->iBlockStart, erste, zweite, k->dStopzeit, k->dSkalierung,
                                 k->iMarke, k->iElemente, k->iKreuze, k->iPunktAnzahl, modus == 0 ? 0 : 1);
    SequenzAnzeigen(*k, anzeigeTyp, grenzwarnung);
    return r;
}
