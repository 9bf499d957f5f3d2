// The profile generator window: edits the seven motion profiles of an enhanced controller card one
// sequence at a time, shows the current profile as a diagram, sends every change to the card while
// ON-Line (profile group CFh, kept with A4h on OK, discarded with A5h on Cancel) and runs test
// travels of the drive along the profile. One modal window with its own event loop.
#pragma once

#include "operation/profile_kinematics.h"
#include "state/profiles.h"

// The dialog's own state during one call.
struct ProfilDialogZustand {
    int iSprache = 0;
    int iDiagrammTyp = DIAGRAMM_GESCHW_WEG;
    int iDialogZustand = 0;            // -2 OFF-Line or empty profile, -1 no enable, 0 idle, 6-12 test travel
    SequenzDaten* pAktuell = nullptr;  // the node whose values SequenzEdit holds
    int bProfileGeaendert = 0;
    SequenzDaten* pKopie[PROFIL_ANZAHL] = {};
    int iGruppenAnzahl = 0;
    int bStart = 0;  // shown state of START and HOME
    int bHome = 0;
    int iGanzesProfil = 0;
    int bFreigabe = 0;
    int bStartAktiv = 0;  // an accepted Start or Home that may be paused or resumed
    int bHomeAktiv = 0;
    int iFahrbefehl = 2;  // 0 a travel command was given, 1 ended by an edit, 2 none
    int bZyklusLaeuft = 0;
    int bStopzeitAngehoben = 0;
    int bLangsamEinstellen = 1;
    int bGrenzwarnung = 0;
    int iRefokus = 0;
    int iEreignisErgebnis = 0;  // 1 event, 0 none, -1 handle the stored control again
    int iEreignisControl = 0;
    int iOkVerwerfen = 0;  // a click on OK given while a corrected field took the focus back
    int bFertig = 0;
    int bSchleife = 0;            // the loop waits for the user (tests)
    int bOnline = 0;              // opened ON-Line: the card lost meanwhile closes the window
    int bTeilProfilGemeldet = 0;  // the user was told that a profile reached the card in part
    int bFahrtMoeglich = 0;       // the card took a travel command that no stop or end has ended since
    ProfilKurve kurve{};
};

// Runs the window until OK or Cancel, or until the card is lost while it was opened ON-Line (it
// then closes as OK does OFF-Line, after saying that a test travel under way may go on). The
// argument (the ON-Line state at the menu call) is not read. When the profiles cannot be copied for
// Cancel, reports the memory failure and returns before anything can be edited.
void iProfilgenerator(int* online);

// The running dialog's state; null while the window is closed.
const ProfilDialogZustand* pProfilDialog();

// The 1-based sequence under cursor 1 of the graph: the sequence whose piece of the diagram lies
// nearest (points 0 to `anzahl`); -1 without points.
int iSequenzAusGrafik(int diagrammTyp, const double X[], const double Y[], const double skalierung[5],
                      int anzahl);
