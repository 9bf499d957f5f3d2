// The kinematics of a motion profile: from the sequences of the current profile the points of the
// diagram (four per travelling sequence: start, end of acceleration, start of deceleration, end),
// the effective acceleration and deceleration each shape needs, and for the stroke-over-time
// diagram the time of every point. Plain arithmetic on doubles, except the driver, which also draws.
#pragma once

#include "state/parameters.h"

constexpr int PROFIL_PUNKTE = 200;         // points of the two point tables
constexpr int PROFIL_SEQ_TABELLE = 50;     // entries of the per-sequence tables
constexpr int PROFIL_MARKE_PLOTS = 9;      // the disc and eight lines of the start marker
constexpr int PROFIL_ELEMENT_PLOTS = 102;  // per item i: 2i the polyline, 2i + 1 the stop segment
constexpr int PROFIL_KREUZ_PLOTS = 100;    // per item i: the two lines of its stop cross

// Diagram types.
constexpr int DIAGRAMM_GESCHW_WEG = 0;  // speed over stroke
constexpr int DIAGRAMM_WEG_ZEIT = 2;    // stroke over time

// The point tables of the current profile and the drawing's work areas, kept by the dialog.
struct ProfilKurve {
    double dX[PROFIL_PUNKTE];             // stroke of each point
    double dY[PROFIL_PUNKTE];             // speed of each point; the time of each point for stroke over time
    int iBlockStart[PROFIL_SEQ_TABELLE];  // sequence at whose start the drive last stood still
    double dEffBeschl[PROFIL_SEQ_TABELLE];  // acceleration the computed shape uses
    double dEffVerz[PROFIL_SEQ_TABELLE];    // deceleration the computed shape uses (negative)
    double dFahrzeit[PROFIL_SEQ_TABELLE];   // travel time (stroke over time only)
    double dStopzeit[PROFIL_SEQ_TABELLE];   // stop time, negative before a backwards travel
    double dSkalierung[5];                  // distance scales of the diagram
    int iMarke[PROFIL_MARKE_PLOTS];         // plot handles of the drawing, 0 none
    int iElemente[PROFIL_ELEMENT_PLOTS];
    int iKreuze[PROFIL_KREUZ_PLOTS];
    int iPunktAnzahl;  // index of the last meaningful point (4n + 1 for n travelling sequences)
};

// Empty tables with the scale factors at 1.0.
void vProfilKurveLeeren(ProfilKurve* kurve);

// Computes and draws the current profile (parameter 182) on the profile panel's graph. Modes: -1
// clears the diagram; 0 computes the tables and draws them; 1 draws the existing tables again to
// mark a new current sequence (parameter 183). After drawing, the current sequence's speed, travel
// time and field colours are shown and, while *grenzwarnung is set, the limit warning (the flag is
// then cleared). Returns 0; 1 for diagram type 1; -1 for another unknown type, or when the profile
// holds more travelling sequences than the tables (nothing drawn then).
int iProfilKurveBerechnen(ProfilKurve* kurve, int diagrammTyp, int modus, int* grenzwarnung);

// Shapes one segment: on entry X[0], X[3] hold start and end position and Y[0], Y[3] the speeds
// there; *pa the acceleration (positive), *pd the deceleration (negative). Fills X[1], X[2], Y[1],
// Y[2] and may change both accelerations to the values the shape needs. A backwards segment gives
// negative speeds. Returns 0 trapezoid or triangle with the input values, 1 triangle whose speeds
// all lie below (or none below) the sequence speed, 2/3 a straight ramp in the acceleration slot
// (effective value larger / not larger than the input), 4/5 the same in the deceleration slot,
// 6 no travel (equal positions).
int iSegmentKinematik(double X[4], double Y[4], double v, double* pa, double* pd);

// A straight ramp from point 0 to point 3; *pacc becomes its acceleration. Returns 0 when that
// equals the input (or the ramp has no length), 1 when it is larger in magnitude, -1 when not.
int iLineareRampe(double X[4], double Y[4], double* pacc);

// The speed at the end of the node's sequence, travelled toward `endPosition` in `richtung` (1
// forward, 0 backwards, -1 not yet known): 0 before a stop, the end of the profile, a speed of 0
// or a reversal; else the speed at which the next sequence is entered.
double dUebergangsGeschwindigkeit(const SequenzDaten* node, double endPosition, int richtung);

// Duration of one sequence's travel over its points 0 to 4 from time t0. With `schreiben` set,
// Y[0] to Y[3] receive the time of each point (Y[4] is left to the next sequence). A piece
// travelled at no speed lasts 29999999.9 s.
double dSegmentDauer(double Y[5], double X[5], double a, double d, double t0, int schreiben);

// Replaces the speeds of the point table by the time of each point, stops included, and fills the
// travel times. Returns 0.
int iZeitachseBerechnen(double Y[], double X[], double T[], double S[], double A[], double D[], int anzahl);

// Adjusts the speed, or the acceleration with the deceleration in proportion, until one sequence
// from speed y0 to y3 over X[0] to X[3] lasts T. Returns 0 when met within 0.001 s, else 1.
int iDauerAnpassen(double T, double y0, double y3, double X[4], double* pv, double* pa, double* pd);
