// The wait cursor for the length of a scope: shown, switched off or left as it is on entry, and the
// state found there restored at the end. Main thread only.
#pragma once

#include "platform/gui/gui.h"

class WarteCursor {
  public:
    enum Art { kAn, kUnveraendert, kAus };

    explicit WarteCursor(Art art = kAn) : vorher_(GetWaitCursorState()) {
        if (art != kUnveraendert) SetWaitCursor(art == kAn ? 1 : 0);
    }
    ~WarteCursor() { SetWaitCursor(vorher_ > 0 ? 1 : 0); }
    WarteCursor(const WarteCursor&) = delete;
    WarteCursor& operator=(const WarteCursor&) = delete;

  private:
    int vorher_;
};
