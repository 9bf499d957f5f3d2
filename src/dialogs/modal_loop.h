// The event loop of a modal dialog that runs its own loop (the parameter windows, the valve
// dialog): each pass lets the dialog look at its pages first, then takes an event the dialog holds
// pending itself (a point commit left by a drag), else looks at the close-all-dialogs request, which
// turns the pass into a forced Cancel, else takes the next pending user event without waiting. A pass that
// finds no event has yielded in the GUI layer's event loop (timers, callbacks and repaints ran, the processor
// was not kept busy), so the loop acts on a close-all request without user input. Main thread only.
#pragma once

// What one pass found, and whether the loop is to end. A dialog's own state record may derive from
// it, so that its fields carry these names.
struct ModalZustand {
    int iEreignis = 0;   // user event of the pass (EVENT_COMMIT ...), 1 for a forced Cancel, 0 none
    int iPanel = 0;      // panel of the event; a forced Cancel keeps the one of the last event
    int iControl = 0;    // control of the event; a forced Cancel sets the Cancel button
    int iEnde = 0;       // 1 when the loop is to end
    int iErzwungen = 0;  // 1 when the pass was forced by the close-all-dialogs request
};

// What a pass's event means for the dialog.
enum ModalWahl {
    MODAL_NICHTS = 0,     // no event
    MODAL_OK = 1,         // the OK button of the dialog's own panel
    MODAL_ABBRECHEN = 2,  // the Cancel button of the dialog's own panel, or a forced Cancel
    MODAL_ANDERES = 3,    // any other control or panel
};

// The dialog's own panel and its two buttons. A control of another panel (a tab page) with the id
// of a button is not that button.
struct ModalKnoepfe {
    int iPanel = 0;
    int iOk = 0;
    int iAbbrechen = 0;
};

// One pass: fills `zustand` (iEreignis, iPanel, iControl, iErzwungen) and returns what the event is.
ModalWahl eModalDurchlauf(const ModalKnoepfe& knoepfe, ModalZustand& zustand);
// What the panel and control of `zustand` are for the dialog (an event that came in, not a forced one).
ModalWahl eModalWahl(const ModalKnoepfe& knoepfe, const ModalZustand& zustand);

// What a dialog does with the passes of vModalSchleife.
class ModalDialog {
  public:
    virtual ~ModalDialog() = default;
    // OK and Cancel (also a forced one, zustand.iErzwungen = 1); setting zustand.iEnde ends the loop.
    virtual void Ok(ModalZustand& zustand) = 0;
    virtual void Abbrechen(ModalZustand& zustand) = 0;
    // An event of any other control.
    virtual void Ereignis(ModalZustand& /*zustand*/) {}
    // The start of every pass, before its event is taken (the page tracking of the valve dialog).
    virtual void DurchlaufAnfang(ModalZustand& /*zustand*/) {}
    // An event the dialog holds pending itself: it comes before the close-all request and the poll.
    // True with zustand.iPanel and iControl set to the control it commits (OK and Cancel count as
    // such).
    virtual bool AusstehendesEreignis(ModalZustand& /*zustand*/) { return false; }
    // A user event the poll took, before it is told apart: the dialog may put another panel and
    // control in its place (the tab-page bookkeeping of the configuration windows).
    virtual void EreignisTauschen(ModalZustand& /*zustand*/) {}
    // The end of every pass that did not end the loop, also of a pass without an event.
    virtual void DurchlaufEnde(ModalZustand& /*zustand*/) {}
};

// Runs passes from zustand.iEnde = 0 until a handler sets it to 1.
void vModalSchleife(const ModalKnoepfe& knoepfe, ModalZustand& zustand, ModalDialog& dialog);
