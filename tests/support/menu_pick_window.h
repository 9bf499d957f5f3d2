// Windows opened as the program opens them: from a menu pick inside the main loop.
#pragma once

#include <functional>

// Runs the main loop (RunUserInterface) beside a window with a menu bar; the scripted user picks its
// item, whose callback runs `window` (a window with its own loop, as a menu pick opens one), and
// the main loop ends once the callback has returned. The scripted user's queued actions meanwhile
// run in the window's loop as they would with the window called directly.
void RunFromMenuPick(const std::function<void()>& window);
