// The characteristic-curve editor on the solenoid pages of the valve window: the 11-point curve of
// each solenoid (command values 0 to 100 and solenoid currents) on its page's graph with the two
// marker lines of the start value, the 22 point numerics, dragging a point with the mouse, the
// point edit that the valve window runs for a committed numeric, and the rescale of points 2 to 10
// when the solenoid's start value (its dead band) changes. Main thread only.
#pragma once

#include "ui/param_entry.h"
#include "ui/window_builder.h"
#include "ui/window_format.h"

// ---- The pages KLK_MAGA (solenoid A) and KLK_MAGB (solenoid B) of "panelFormat.uir" ----
constexpr int KLK_MAGA = TAB_PANEL_KLK_MAGA;
constexpr int KLK_MAGB = TAB_PANEL_KLK_MAGB;
// Their controls; both pages use the same ids.
constexpr int KLK_GRAPH = 2;          // the curve graph; cursor 1 is the drag cursor
constexpr int KLK_IN1 = 11;           // IN1 .. IN11: KLK_IN1 + point - 1 (command values)
constexpr int KLK_OUT1 = 31;          // OUT1 .. OUT11 (currents)
constexpr int KLK_E_IN1 = 51;         // E_IN1 .. E_IN11: the texts beside the command values
constexpr int KLK_E_OUT1 = 71;        // E_OUT1 .. E_OUT11: the texts beside the currents
constexpr int KLK_TEXTMSG_IN = 91;    // column heading of the command values
constexpr int KLK_TEXTMSG_OUT = 92;   // column heading of the currents
constexpr int KLK_TEXTMSG = 93;       // name of the start-value parameter (point 1's row)
constexpr int KLK_INFO_KLK_EIN = 94;  // the optimisation state
constexpr int KLK_TEXTMSG_2 = 102;    // TEXTMSG_2 .. TEXTMSG_11: the point numbers 2 to 11

// Registers "panelFormat.uir" and the callbacks its pages bind by name; repeated calls do nothing.
void vKennlinienPanelsRegistrieren();

constexpr int KLK_PUNKTE = 11;
constexpr int KLK_SLOTS = 22;  // per solenoid: command values of points 1-11, then currents 1-11

// The controls of the 22 point slots of a solenoid and their bound rules.
struct KlkCtrlTabelleTyp {
    int iNumerik[KLK_SLOTS];  // IN1..IN11, OUT1..OUT11
    int iText[KLK_SLOTS];     // E_IN1..E_IN11, E_OUT1..E_OUT11
    int iErsterSlot[2];       // first slot of solenoid A and B in the valve window's curve list
    int iGraph;
    bool bUntenVomVorigen[KLK_SLOTS];   // lower bound from the previous slot (slots 2-11)
    bool bObenVomNaechsten[KLK_SLOTS];  // upper bound from the next slot (slots 1-10)
};
extern const KlkCtrlTabelleTyp KlkCtrlTabelle;

// Drag gesture on a graph.
enum KlkZug { KLK_RUHE = 0, KLK_BEREIT = 1, KLK_GEGRIFFEN = 2, KLK_VERFEHLT = 3 };
// The point commits a release leaves for the valve window's loop.
enum KlkAusstehend { KLK_KEINE = 0, KLK_SOLLWERT_NAECHST = 1, KLK_STROM_NAECHST = 2 };

struct KennlinienDatenTyp {
    double dX[2][KLK_PUNKTE];  // command values per solenoid
    double dY[2][KLK_PUNKTE];  // currents
    double dB[2][KLK_PUNKTE];  // backup of the command values, the base of every rescale
    int iPanel[2];             // the solenoid's page; 0 none
    int iKurve[2];             // plot of the curve; 0 none
    int iMarke[2][2];          // plots of the two marker lines
    // Bounds of the 22 point numerics per solenoid: the entry's limits or the neighbours' values.
    // The numerics themselves take any number typed, so that the point edit sees a value beyond
    // its bounds and names the setting range when it clamps it.
    double dMin[2][KLK_SLOTS];
    double dMax[2][KLK_SLOTS];
    int iAktiv;                // active page: -1 none, 0 A, 1 B (set by the valve window every pass)
    int iZug;                  // KlkZug
    int iPunkt;                // the grabbed point (1 to 9, index into dX and dY)
    int iZugMagnet;            // solenoid of the gesture
    double dLo, dHi;           // drag bounds of the grabbed command value
    double dSchrittX, dSchrittY;
    int iAusstehend;        // KlkAusstehend
    int iAusstehendMagnet;  // solenoid of the pending commits
    int iAusstehendPunkt;   // their point (index)
};
extern KennlinienDatenTyp KennlinienDaten;

// Forgets everything of an earlier opening: no pages, no plots, no active page, no gesture, no
// pending commit. The valve window calls it before it fills the pages.
void vKennlinienZuruecksetzen();

// Draws solenoid m's curve anew (red line with a marker at every point).
void vKennlinieZeichnen(int m);
// Draws the two marker lines of start value `start` on solenoid m's graph anew.
void vKennlinienMarken(int m, double start);

// Makes point 1 of solenoid m the start value and rescales points 2 to 10 from the backup of the
// command values (taken first when `sichern` is set), setting point 2's minimum and the neighbour
// bounds of the numerics (dMin, dMax) and of the entries in `kurve` (the valve window's 44 curve
// entries). When point 1
// already equals `start` it only redraws the marker lines (with `markenWennGleich`). Returns 1
// when it rescaled, else 0. An old start value of 100 leaves no span to rescale: points 2 to 10
// keep their backup values, each raised to at least the new start.
int iKennlinienStartSetzen(double start, ParamEintrag* kurve, int m, int markenWennGleich, int sichern);

// Callback of the 22 point numerics: a value change or click takes the numeric's value into the
// active solenoid's curve and redraws it. Returns 0.
int iGraphUpdate(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Callback of the graphs: the drag gesture (a click arms it, cursor moves drag, the release queues
// the grabbed point's two commits). Returns 0.
int iCursorEvent(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// One drag step (cursor 1 of the active page's graph).
void vKennlinienPunktZiehen();

// Ends a gesture that has not been released: white numerics again, idle, timers resumed; a grabbed
// point returns to what its entries hold. Nothing is queued. Does nothing while idle.
void vKennlinienGesteBeenden(const ParamEintrag* kurve);
// Drops pending commits of a solenoid whose page was left: its curve and numerics return to what
// the entries hold.
void vKennlinienAusstehendVerwerfen(const ParamEintrag* kurve);
// Copies solenoid m's entry values into the curve arrays and numerics and redraws.
void vKennlinieAusEintraegen(const ParamEintrag* kurve, int m);

// The point edit of slot `slot` (0 to 43) of `kurve`: reads the numeric between the entry's limits
// or its neighbours' values (the entry's own limits where the neighbours cross), stores it, takes it
// into the curve, moves the neighbours' bounds and rescales from the new backup if point 1 no longer
// equals `start`. *bereichsFehler (may be null) tells whether the input was refused (then nothing
// changes and the numeric shows the point it had). Returns the point's value.
double dKennlinienPunktBearbeiten(ParamEintrag* kurve, int slot, double start, int* bereichsFehler);
