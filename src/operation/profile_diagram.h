// The profile diagram on the graph of the profile panel: axes scaled to the points, each travelling
// sequence a polyline coloured by its relation to the current sequence, the start marker, the stop
// crosses, and a redraw that touches only what changes with the current sequence. Also the distance
// measures that locate a click, and two formulas of the kinematics.
#pragma once

// The axis range of a table's points 0 to `letzter`: the values' range widened by a tenth on each
// side and rounded outward to the power of ten of that margin (0.1 when all values are equal).
void vAchseSkalieren(const double werte[], int letzter, double* minimum, double* maximum);

// Draws the diagram. Modes: -1 clears it; 0 full drawing after a computation (scales the axes,
// writes the five scale factors, draws every item); 1 redraw after a change of the current
// sequence (parameter 183): only the items whose highlighting changes. Returns 0.
int vZeichneProfil(int diagrammFlag, const int blockStart[], const double abszisse[], const double ordinate[],
                   const double stopzeit[], double skalierung[5], int marke[], int elemente[], int kreuze[],
                   int punktAnzahl, int modus);

// One item of the diagram: item 0 the start point with its marker, item j (1 to n) the polyline of
// sequence j, item n + 1 the end point. Modes: -1 clear all; 0 redraw the item; 1 draw it; 2 redraw
// its stop cross; 3 draw its stop cross; 4 bring its stop cross to the front. Returns 0.
int iZeichneSequenz(int diagrammFlag, const double ordinatenBereich[2], const int blockStart[],
                    const double abszisse[], const double ordinate[], const double stopzeit[], int marke[],
                    int elemente[], int kreuze[], const double skalierung[5], int punktAnzahl, int element,
                    int modus);

// A cross of two lines at (x, y), 2 % of the graph height in both directions. Returns 0.
int iZeichneKreuz(int panel, int control, double x, double y, int farbe, int dicke, int handles[2],
                  const double skalierung[5]);

// The start marker: a disc with two arrows pointing at it (both from the left when mirrored).
// Mode -1 deletes its nine plots; 0 and 1 draw it thin, 2 bold. Returns 0.
int iZeichneSequenzMarke(int panel, int control, double x, double y, int handles[9],
                         const double skalierung[5], int spiegeln, int modus, int farbe);

// Squared distance of two points, both axes scaled to the graph's height by the scale factors.
double dAbstandQuadrat(double x1, double y1, double x2, double y2, const double skalierung[5]);

// Squared scaled distance of (x, y) from the segment from (xs[0], ys[0]) to (xs[1], ys[1]); a
// point beyond an end, or a segment of no length, gives the distance of the nearer end.
double dAbstandPunktStrecke(const double xs[2], const double ys[2], double x, double y,
                            const double skalierung[5], int modus);

// The position at which a speed change from `von` to `nach` under *pa, begun at x, ends (*pa turned
// negative-going for a falling speed and written back). Returns 0; 1 (result x) for an acceleration
// of 0 with a change of speed.
int iUebergangsPosition(double* pa, double x, double* ergebnis, double von, double nach);

// Meeting point of the acceleration parabola from (X[0], Y[0]) with a and the deceleration parabola
// into (X[3], Y[3]) with d, into X[1] = X[2] and Y[1] = Y[2]. Returns 0; 4 when a or d is 0, 2 when
// d - a is 0, 3 when no real peak exists, 1 when the meeting point lies outside the segment.
int iDreieckProfil(double X[4], double Y[4], double a, double d);

// The drawing state kept between calls: the current item and its block at the last drawing.
int iZuletztAktuellesElement();
