// Where the control of a parameter goes in a parameter window built at run time: its tab page and
// its sort position on that page, for the connected device and the window being built.
//
// Window-code tests look at the first character of the code text (null counts as empty).
#pragma once

// The tab page (0-5) of the parameter. `reserved` is not consulted; the window code only for 1021.
// A number that no rule names is on page 0.
unsigned char iGetParamSeite(int nr, int reserved, const char* fenster);

// The sort position (0-28) of the parameter on its page, or -1 when the window places no control for
// it. `reserved` is not consulted; `idx` is the element index (consulted for 211, 223 and 224; an
// index outside the element range of those gives -1). A number that no rule names gives -1.
signed char iGetParamPosition(int nr, int reserved, const char* fenster, int idx);
