// The hold of the user's input during the waits of the GUI thread (held_input.cpp), as the waits
// (waits.cpp) begin and end it.
#pragma once

namespace gui {

// From its start to its end, a wait of the GUI thread holds the user's input back; once no wait
// runs any more, the next loop that polls for the user (or the event loop the caller returns to)
// delivers what was held.
class HeldDuringWait {
  public:
    HeldDuringWait();
    ~HeldDuringWait();
    HeldDuringWait(const HeldDuringWait&) = delete;
    HeldDuringWait& operator=(const HeldDuringWait&) = delete;

  private:
    bool wasHolding_;
};

// Installs the application's filter that holds the user's input back during waits.
void InstallInputGate();

}  // namespace gui
