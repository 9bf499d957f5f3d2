// A scripted user for headless runs (tests, QT_QPA_PLATFORM=offscreen): answers popups from a
// queue and records what each showed; performs commits, value changes, key presses, closes and
// menu picks, either at once or when the next event loop waits (GetUserEvent, ProcessSystemEvents),
// so that a dialog that runs its own loop can be driven; fires timers; grabs panels into PNG files.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct PopupRecord {
    std::string kind;  // "message", "confirm", "generic", "prompt", "file"
    std::string title;
    std::string text;                  // message; for "file" the pattern
    std::vector<std::string> buttons;  // button labels as shown (mnemonic marks removed)
};

// Starts scripting: from now on popups do not show but take the queued answers. A popup without
// a queued answer is recorded as unanswered and returns its cancel result.
void ScriptBegin();
// Ends scripting and forgets answers, actions, records and the loop hook.
void ScriptEnd();
bool ScriptActive();

// Answer of the next popup: the button number (MessagePopup: any; ConfirmPopup: 1 Yes, 0 No;
// GenericMessagePopup: 1 to 3 or 0; PromptPopup and FileSelectPopup: 1 OK, 0 Cancel) and the text
// (the prompt's response or the selected file path).
void ScriptAnswerPopup(int button, std::string_view text = {});
const std::vector<PopupRecord>& ScriptPopups();
int ScriptUnansweredPopups();

// Actions performed one per loop wait, in order. panel 0 means the top popup, else the active panel.
void ScriptQueueAction(std::function<void()> action);
void ScriptQueueCommit(int panel, int control);
void ScriptQueueValue(int panel, int control, int value);
void ScriptQueueValue(int panel, int control, double value);
void ScriptQueueValue(int panel, int control, std::string_view value);
void ScriptQueueKey(int panel, int control, int keyCode);
void ScriptQueueClose(int panel);
int ScriptPendingActions();
// A hook called on every loop wait (after the queued action, if any); empty function clears it.
void ScriptSetLoopHook(std::function<void()> hook);

// Immediate actions as a user would do them. Return 0, or the layer's negative error codes.
// Commit: the control's callback gets EVENT_COMMIT and, unswallowed, the commit is queued.
int ScriptCommit(int panel, int control);
// Value change: sets the value, then EVENT_VAL_CHANGED and EVENT_COMMIT.
int ScriptSetValue(int panel, int control, int value);
int ScriptSetValue(int panel, int control, double value);
int ScriptSetValue(int panel, int control, std::string_view value);
// A mouse event (EVENT_LEFT_CLICK, EVENT_LEFT_DOUBLE_CLICK, EVENT_RIGHT_CLICK); control 0: panel.
int ScriptClick(int panel, int control, int event);
// Key press on a control (0: on the panel). Returns 1 when a callback swallowed it, else 0.
int ScriptKey(int panel, int control, int keyCode);
int ScriptFocus(int panel, int control);
int ScriptClose(int panel);
int ScriptMenuPick(int menuBar, int item);
// Lets a timer control's interval elapse once: 1 when its callback ran, 0 when the timer is
// suspended, disabled, dimmed, without callback or still inside its previous tick.
int ScriptFireTimer(int panel, int control);
// Renders the panel into a PNG file. Returns 0, UIE_BAD_PANEL, UIE_NOT_FOUND when writing fails.
int ScriptGrabPanel(int panel, std::string_view pngPath);

namespace gui {
// For the layer: called by popups; true when scripting answered (out filled).
bool ScriptTakePopupAnswer(PopupRecord record, int* button, std::string* text);
// For the layer: called on every loop wait; true when an action ran.
bool ScriptOnLoopWait();
}  // namespace gui
