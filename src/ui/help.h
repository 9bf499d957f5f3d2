// The two help-file paths that the help display opens by context id.
#pragma once

// Stores copies of the help path and the step-by-step help path (null stores the empty text).
// A path longer than the store is cut at a character boundary. No result.
void vSetHilfeDateien(const char* hilfePfad, const char* schrittPfad);

// The stored paths; empty until vSetHilfeDateien is first called.
const char* pcGetHilfeDatei();
const char* pcGetSchrittHilfeDatei();
