// Services of the profile generator's panel: the diagram-type popup, the profile copy taken at
// opening, the colours of the sequence fields by the drive limits and the limit warnings, the
// focus check, the field states by dialog state, captions and units, and the Local Control check.
// The panel is P_GENERAT of "profil.uir", loaded by the dialog into iProfilPanel.
#pragma once

#include "app/main_window.h"
#include "link/profile_file.h"
#include "state/parameters.h"
#include "state/profiles.h"

// The loaded profile panel (0 while none) and the first node of its current profile.
extern int iProfilPanel;
extern SequenzDaten* pProfilKopf;

// The graph mouse state of the profile graph is the main window's (iGrafikEreignis,
// iGrafikMausModus, GRAFIK_MAUSMODUS in app/main_window.h); the dialog reads both values and sets
// them back to 0.
// Callback of the profile graph: passes the event to the graph mouse state. Returns 0.
int Grafik(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Registers "profil.uir" and the callbacks its panels name. Returns 0.
int iProfilPanelsRegistrieren();

// Diagram-type popup P_GR_KTXT at top/left over `parent`: the user picks speed over stroke (type 0)
// or stroke over time (type 2), written through `typ`; Escape restores the type on entry. The title
// and the last argument are not used. Returns 1 when the selection was changed, else 0.
int iDiagrammTypWaehlen(int parent, const char* titel, const char* const texte[2], int* typ, int top,
                        int left, int unbenutzt);

// Profile copy. Mode 1 copies the seven profile lists into `kopie`; mode 0 frees the live lists
// and puts the copy in their place (the copy then belongs to them); mode -1 frees the copy. Every
// mode leaves the current profile at 0. Returns 0; 1 when memory ran out and 2 when a profile held
// more than 50 sequences, both in mode 1: the partial copy is then freed, `kopie` emptied and the
// live lists untouched.
int iProfileSichern(SequenzDaten* kopie[PROFIL_ANZAHL], int modus);
// The allocation of a copied node (tests replace it); null on failure.
extern SequenzDaten* (*pfKopieKnotenAnlegen)();

// Colours the six value fields (modes 0 check, -1 all white) or the graph background (mode 2) by
// the drive limits of the current profile's axis and the effective values of the shape.
void vSequenzFelderFaerben(int wegZeit, int effBeschl, int effVerz, int modus);

// Warns about values outside the drive limits (case 1) or an effective acceleration or
// deceleration above the drive's maximum (cases 3 and 5). Returns 1 when a message was shown.
int iProfilGrenzwertMeldung(int fall, int achse, int effBeschl, int effVerz);

// Stores the control that has the focus on the profile panel; returns -1 when it is one of the
// window's buttons and not `control`, else 1.
int iFokusPruefen(int control, int* aktiv);

// Left edge, width and the common indent of the first eight listed controls. Returns 0.
int iFeldPositionenLesen(const int controls[], int links[], int breiten[], int einzug[]);

// Enables, dims, locks and presses the panel's fields and buttons for the dialog state.
void vProfilPanelZustand(int zustand, int start, int home, int ganzesProfil, int sequenzAusgang,
                         int ersterAufruf);

// Captions, units, formats and values of the panel in the current language; modes 0 (set-up, then
// as 1), 1 (units and axes, then as 2), 2 (sequence, then as 3), 3 (values), 6, 7.
void PROFGEN_BESCHR(int diagrammTyp, int modus);

// 1 when the tool holds Local Control; otherwise shows why a test travel is not possible, 0.
int iLocalControlPruefen();

// Does nothing. Returns 0.
int iProfilPlatzhalter(int);

// Let the panel's pending events run without taking a user event from the queue.
void vProfilEreignisseVerarbeiten();

// Field colours.
constexpr int FARBE_WEISS = 0xFFFFFF;
constexpr int FARBE_HELLCYAN = 0xCCFFFF;
constexpr int FARBE_CYAN = 0x00FFFF;
constexpr int FARBE_HELLGRUEN = 0xCCFFCC;
constexpr int FARBE_GRUEN = 0x66FF99;
constexpr int FARBE_GELB = 0xFFFF00;
constexpr int FARBE_ROT = 0xFF3300;
constexpr int FARBE_GRAU = 0xE0E0E0;
