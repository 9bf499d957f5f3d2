// Start-up's first step: points every hook through which a lower folder reaches a higher one at
// the function that serves it.
#pragma once

// Sets the hooks of the program state, the UI services and the device link to the message box, the
// error log, the help display, the dither step, the frame's values and the USB device dialog.
// Repeated calls set the same. The main window's own hooks (its panel callback, its status line)
// are set by the frame when it creates the window.
void vHooksSetzen();
