// Looks at a panel on screen as a user would: every shown control's text fits its control (and its
// label's text its label), every control and label lies within the panel's client area, and no two
// of them overlap (a frame that groups controls may hold others). Each finding is a test failure
// that names `what` and the controls.
#pragma once

#include <string>

void ExpectNothingCut(int panel, const std::string& what);
