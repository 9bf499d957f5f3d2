// The frame of the windows of the Konfiguration menu, on the records and paths of the parameter-
// window frame (ParDialog, ParFenster, param_frame.h): the opening with the window's settings, the
// hint line and the status check that dims OK while the card does not take configuration changes,
// the hand-over of events between tab pages, the edit path with the window's rules and refresh,
// OK with the window's rule, Cancel that puts back the window's values, what its rules changed
// beside them and the assignment classes, and the close. Only one such window is open at a time.
// Main thread only.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "dialogs/param_frame.h"
#include "state/device_ident.h"
#include "ui/texts.h"

// What the configuration frame keeps beside the parameter frame's records for the open window:
// the parameter frame's ParDialog holds the language, the transfer result of the window (iKomFehler),
// the help id, the entry count and the number and type lists; ParFenster the records, the layout
// and the modified mark at opening.
struct KonfigDialogState {
    int iHinweisCtrl = 0;   // control of the hint line; 0 or less: none was made
    int iAktivesPanel = 0;  // the panel active when the last event was taken as it came
    int iFeldbusAlt = 0;    // iFeldbusListenNeuLesen at opening
    int iOnlineAlt = 0;     // ON-Line at opening
    // An event the tab-page exchange set aside for the next pass.
    bool bAusstehend = false;
    int iAusstehendPanel = 0;
    int iAusstehendCtrl = 0;
    // What Cancel puts back beside the window's own values: storage the window's rules may change
    // (the bytes as at opening) and the assignment classes.
    struct Gesichert {
        void* adresse;
        std::vector<unsigned char> bytes;
    };
    std::vector<Gesichert> abhaengige;
    int iZuordnungAlt[ZUORDNUNG_SLOTS] = {};
};
extern KonfigDialogState KonfigDialog;

// The storage of a parameter a window's rule is setting to its default (null while none); windows
// that use it set it to null at their close.
extern void* pKonfigParamWert;

// A window's settings on the frame.
struct KonfigFenster {
    const char* code;           // window code of the selection, the filling and the layout
    int kapazitaet;             // records allocated: the most parameter elements the code selects
    const char* nichtGefunden;  // the German text of the internal-error popup for a missing layout
    int wertBreite;             // width of the value controls; 0 keeps the builder's default
    int hilfeVl6;               // help id on family VL6
    int hilfeQmr;               // help id on family QMR
    int nullWennGesperrt;       // 1: a dimmed number shows 0
};

// The frame's paths; a window overrides the rules it adds. The parameter frame's hooks (Einlesen for
// the window's integer rule, NachEinlesen, Schreiben, NachSchreiben) shape the edit path.
class KonfigFensterDialog : public ParFensterDialog {
  public:
    explicit KonfigFensterDialog(const KonfigFenster& fenster) : fenster_(fenster) {}
    const KonfigFenster& Fenster() const { return fenster_; }

    // OK: with the data set marked modified the window's rule runs, then the card keeps the changes
    // (A4h) when the rule succeeded, else the program goes OFF-Line. A 2 in iFeldbusListenNeuLesen
    // becomes 1; the modified mark stays.
    void Ok(ModalZustand& zustand) override;
    // Cancel and the forced close: with the data set marked modified the window's values and what
    // its rules changed beside them return to their values at opening and, unless forced, the card
    // discards its changes (A5h; a failure switches OFF-Line). The modified mark and a 2 in
    // iFeldbusListenNeuLesen return to their values at opening (1 when the program went OFF-Line
    // in between: the lists were dropped).
    void Abbrechen(ModalZustand& zustand) override;
    // Another control: the edit path, then the window's refresh.
    void Ereignis(ModalZustand& zustand) override;
    // Tab pages (with Seitentausch): the page control remembered from the last click or event goes
    // first when the event comes from another panel; the event is set aside and taken as it came in
    // the next pass.
    void EreignisTauschen(ModalZustand& zustand) override;
    bool AusstehendesEreignis(ModalZustand& zustand) override;
    // The page control taken first while the event waits: written only where its value changed.
    bool Uebergabe() const override;
    // A transfer of the pass that failed switches OFF-Line.
    void DurchlaufEnde(ModalZustand& zustand) override;

    // Preparations after the build, before the values are first shown.
    virtual void Vorbereiten() {}
    // Before the dialog-open flag, after the records have been allocated: false ends the window
    // with nothing shown (a password dialog cancelled).
    virtual bool Zulassen() { return true; }
    // Just before the internal-error popup of a missing layout, and after the undo copy.
    virtual void VorFehlermeldung() {}
    virtual void Gesichert() {}
    // After the close (also after the internal-error popup), when Zulassen let the window open.
    virtual void Beenden() {}
    // The class letter of the selection and of the values shown.
    virtual const char* Klasse() const { return "p"; }
    // The status check and its hint line at opening (the windows whose settings the card takes
    // only in the state 'Disable').
    virtual bool Statuspruefung() const { return true; }
    // Events of the tab pages pass through the page exchange (a control of the page last clicked
    // goes first). Windows that write each edit as it is made and nothing on a page change turn it
    // off: each event is taken as it came.
    virtual bool Seitentausch() const { return true; }

  protected:
    // The window's OK rule; its transfer result (0 nothing failed). `offenLassen` := true keeps
    // the window open (nothing is kept on the card).
    virtual int OkRegel(bool& /*offenLassen*/) { return 0; }
    // The window's Cancel rule around the discard command (also on a forced close).
    virtual void AbbrechenVorBefehl() {}
    virtual void AbbrechenNachBefehl() {}
    // After every event that is neither OK nor Cancel.
    virtual void Aktualisieren() {}

  private:
    KonfigFenster fenster_;
};

// Runs the whole window: allocation, selection, filling, layout, build, preparations, values, hint
// line, status check, undo copy, loop and close.
void vKonfigFenster(KonfigFensterDialog& dialog);

// Keeps the storage of `nummern` (every element; both parameter sets where the card has two) for
// Cancel: the parameters the window's rules may change beside its own values.
void vKonfigAbhaengigeMerken(std::initializer_list<int> nummern);
// Fills the attributes of every entry again from the dictionary and shows the values (choice lists
// and units refilled), as the window shows them at opening.
void vKonfigFuellenUndAnzeigen();
void vKonfigAnzeigen();
// Keeps the shown value of the control whose event the page exchange has set aside (a value not
// yet taken) across a refresh of the window's values, so that the next pass takes what the user
// entered, not the value the refresh put back.
class AusstehendenWertHalten {
  public:
    AusstehendenWertHalten();
    ~AusstehendenWertHalten();
    AusstehendenWertHalten(const AusstehendenWertHalten&) = delete;
    AusstehendenWertHalten& operator=(const AusstehendenWertHalten&) = delete;

  private:
    const ParamEintrag* eintrag_ = nullptr;
    std::string text_;
    double reell_ = 0.0;
    int ganz_ = 0;
};
// The storage of parameter `nr` (element 0) into pKonfigParamWert, set to its default.
void vKonfigAufDefault(int nr);
// The window has changed what the fieldbus lists describe: iFeldbusListenNeuLesen := 2.
void vKonfigFeldbusListenGeaendert();
// The text of `zeile` in the window's language.
const char* pKonfigText(const TextZeile& zeile);
// Writes the value of entry `i` on its own, converted as the dictionary says (WERT_SENDEN); the
// transfer's result.
int iKonfigWertSenden(int i);
