// The end of the program's GUI at the end of main.
#pragma once

#include <memory>

class QApplication;

// Ends the application: every window is deleted while the application still runs, so that the
// window system has taken them down before its connection closes, then the application goes. Qt's
// Wayland connection can wait for ever for its event thread while it closes; should the application
// take longer than a second to go, the process ends there (the program's own work is done by then).
// Returns `code`.
int EndApplication(std::unique_ptr<QApplication> application, int code);
