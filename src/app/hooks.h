// Start-up's first step: points every hook through which a lower folder reaches a higher one at
// the function that serves it.
#pragma once

// Sets the hooks of the program state, the UI services and the device link to the message box, the
// error log, the help display, the dither step, the frame's values, the USB device and send-choice
// dialogs, the status line, the limit checks and the parameter-file save; registers the window
// callbacks by name (help buttons) and the main window's menu file. Repeated calls set the same. The main
// window's own hooks (its panel callback, its status line) are set by the frame when it creates the window.
void vHooksSetzen();
