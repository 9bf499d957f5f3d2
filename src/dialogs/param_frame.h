// The frame of the parameter windows of the Parameter menu: the dialog state, the opening steps
// (allocation, selection and filling through the parameter-window engine, layout, build, values,
// undo copy), the modal loop with its OK, Cancel and edit paths, and the closing. Each window adds
// what it does differently through the hooks of ParFensterDialog. Only one such window is open at
// a time. Main thread only.
#pragma once

#include <initializer_list>

#include "dialogs/modal_loop.h"
#include "ui/param_entry.h"
#include "ui/window_format.h"

// Entries a parameter window can hold: the size of its number and type lists.
constexpr int PAR_FENSTER_MAX = 52;

// The dialog state of the open parameter window (the pass fields come from ModalZustand).
struct ParDialogZustand : ModalZustand {
    int iSprache = 0;         // language index at opening
    int iKomFehler = 0;       // result of the last transfer or command, 0 success
    int iBereichsFehler = 0;  // not 0 when the value read last was refused (range or pair check)
    int iHilfeId = 0;
    int iIndex = 0;   // entry examined by the edit path
    int iAnzahl = 0;  // entries of the window
    char sKartentyp[16] = {};
    int iFensterNummern[PAR_FENSTER_MAX] = {};  // parameter number of each entry
    int iFensterTypen[PAR_FENSTER_MAX] = {};    // value type of each entry
};
extern ParDialogZustand ParDialog;

// The records of the open window: null while no window is open.
struct ParFensterDaten {
    ParamEintrag* pEintraege = nullptr;
    FensterFormat* pFormat = nullptr;
    ParamEintrag* pZusatz = nullptr;  // a second list of records (the valve window's curve points)
    int iKapazitaet = 0;              // records allocated
    int iGeaendertAlt = 0;            // the data-modified mark when the window opened
    bool bGebaut = false;             // the window has been built
    bool bSchleife = false;           // its loop runs
    bool bEreignis = false;           // an event of another control is being handled (an edit)
};
extern ParFensterDaten ParFenster;

// What a window does on the frame. The defaults are the frame's own paths.
class ParFensterDialog : public ModalDialog {
  public:
    // OK: with the data set marked modified the card keeps the changes (A4h). A transfer of this
    // pass that failed (iKomFehler) keeps nothing: the program goes OFF-Line and the window closes.
    void Ok(ModalZustand& zustand) override;
    // Cancel: with the data set marked modified this window's values return into the data set and,
    // unless forced or after a failed transfer of this pass, the card discards its changes (A5h); a
    // failure switches OFF-Line. The mark returns to its value at opening.
    void Abbrechen(ModalZustand& zustand) override;
    // Another control: Sonderereignis first, else the edit of the entries whose control it is.
    void Ereignis(ModalZustand& zustand) override;

  protected:
    // The edit path of Ereignis.
    void Bearbeiten(ModalZustand& zustand);
    // First step of OK and Cancel (the valve window stops its live-value exchange).
    virtual void VorAbschluss() {}
    // What must end before the window may close (the valve window's direct actuation). `fragen`:
    // the user confirms first (a No keeps the window open: false); else it ends without a question
    // (`erzwungen`: a forced close, which shows its notice). True when the way out may go on.
    virtual bool AbschlussFreigeben(bool /*fragen*/, bool /*erzwungen*/) { return true; }
    // Cancel with the data set marked modified: the saved values back into the data set.
    virtual void Wiederherstellen();
    // Writes the value of entry `erster` (and the `werte` after it) to the card; the result is the
    // transfer's. The frame writes through the window's parameter list.
    virtual int Schreiben(int erster, int werte);
    // An event the window handles itself (a check box); true when handled.
    virtual bool Sonderereignis() { return false; }
    // Whether the control of this pass is one handed over again before another event (a page
    // exchange): its value is checked as any, but written only where it changed, so that the card
    // gets a value typed once, once.
    virtual bool Uebergabe() const { return false; }
    // Reads the value of entry i from its control into the data set (an integer as it stands, a
    // real through the validated input). False for an entry of another type (nothing read).
    virtual bool Einlesen(int i);
    // After the value has been stored: checks and copies. Sets the entry whose write position
    // starts the write and the number of values to write (entry i and 1 as given).
    virtual void NachEinlesen(int /*i*/, int& /*ersterEintrag*/, int& /*werte*/) {}
    // Just before the group write (the parameter-set choice of the two-set windows).
    virtual void VorSchreiben(int /*i*/) {}
    // After the write and the modified mark (refreshes).
    virtual void NachSchreiben(int /*i*/, int /*werte*/) {}
};

// A window of the controller values or the monitoring windows, which exist once per parameter set:
// mode -10 edits both sets on two pages (the set of an entry's page goes to the card before each of
// its writes, and `merker` follows the page in use); mode -9 edits the second set, sent once at
// opening by the window; any other mode edits the first set, and while a second set exists that
// choice goes to the card before the window's first write, since an earlier window may have left
// the other set active there.
class ParSatzDialog : public ParFensterDialog {
  public:
    ParSatzDialog(int modus, int& merker) : zweiSeiten_(modus == -10), pq_(modus == -9), merker_(merker) {}
    bool ZweiSeiten() const { return zweiSeiten_; }
    bool Pq() const { return pq_; }

  protected:
    void VorSchreiben(int i) override;
    void DurchlaufEnde(ModalZustand& zustand) override;

  private:
    bool zweiSeiten_;
    bool pq_;
    int& merker_;
    bool satzGesendet_ = false;
};

// Opening steps up to the dialog-open flag: allocates `kapazitaet` records and one layout, takes
// the language, writes the card-type text, notes the data-modified mark and sets the dialog-open
// flag. False, after the memory-error popup and with nothing else done, when memory is short.
// With `zusatz` > 0 it also allocates that many records into ParFenster.pZusatz.
bool bParFensterAnlegen(int kapazitaet, int zusatz = 0);
// The same in two steps, for a window that asks something in between (a password): the records
// and the language (false as above), then the card-type text, the noted mark and the flag.
bool bParSpeicherAnlegen(int kapazitaet, int zusatz = 0);
void vParFensterOeffnen();
// Selects the entries of window `code`, class `klasse` and the card type from record `start` on;
// returns the index after the last one.
int iParWaehlen(const char* code, const char* klasse, int start);
// Fills records `von` to `bis` - 1 for window `code`, with the window's number and type lists.
void vParFuellen(const char* code, int von, int bis);
// Gets the layout of `code`; false after the internal-error popup with `nichtGefunden`, before
// which `vorMeldung` runs when given.
bool bParLayout(const char* code, const char* nichtGefunden, void (*vorMeldung)() = nullptr);
// Builds the window as a modal popup with the help id (-1 no help).
void vParAufbauen(int hilfeId);
// Marks the controls of the window's entries of parameters `nummern` (every entry of such a number)
// as controls that move the machine, or no longer: their change selects what drives the axis. Keys
// then operate one only where the user put the focus, and a focus that the program left on one goes
// to the first control in the tab order that moves nothing.
void vParBewegtMarkieren(std::initializer_list<int> nummern, bool bewegt = true);
// Shows the values of class `klasse`, dimmed entries as 0.
void vParAnzeigen(const char* klasse);
// Saves the values shown for Cancel.
void vParSichern();
// Makes tab page `index` (0 the first) the shown page and its panel the active one.
void vParSeiteZeigen(int index);
// The set of the page in use at the end of a pass: 1 while page 2 is shown, 0 while page 1 is,
// else `merker` unchanged; the data set's active set follows. A window without tab pages gives 0
// and leaves the active set alone.
int iParSeitenSatz(int merker);
// The set of the page that holds entry i's control (1 on page 2, else 0), made the data set's
// active set: a write then carries the set of the page its control lies on.
int iParEintragSatz(int i);
// Runs the loop until OK, Cancel or a forced Cancel.
void vParSchleife(ParFensterDialog& dialog);
// Closes: removes the window (when built), clears the dialog-open flag and the close-all request,
// frees the records (the second list too).
void vParFensterSchliessen();
// The help id of a window with one id per family: `vl6` for family VL6, else `qmr`.
int iParHilfeId(int vl6, int qmr);

// The whole frame for a window that needs nothing else: select and fill with `code` and class "p",
// layout, build (the entries of parameters `bewegt` marked as moving the machine), show, save,
// loop, close.
void vParFensterStandard(const char* code, int kapazitaet, int hilfeId, const char* nichtGefunden,
                         ParFensterDialog& dialog, std::initializer_list<int> bewegt = {});

// The parameter-set choice of the two-set windows: writes the data set's active set (parameter
// 20001) to the card. The result is the transfer's; the windows do not act on it, since the group
// write that follows reports a broken link.
int iParSatzSenden();
