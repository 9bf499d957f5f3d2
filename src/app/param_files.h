// Parameter-set files (".par"): saving the data set with its device ident, every stored value and
// the motion profiles of card type 2, loading it back (and loading the older format that holds
// values by position only). Main thread only.
#pragma once

#include "app/param_reader.h"

// Saves the data set to a parameter file. mode 0 always asks for the file; 1 uses the data set's own
// file when it has one, else asks; 2 saves to `name` without asking (command line). `nameLimit` goes
// to the file selection, `title` and `version` become the file's first two lines. Returns 1 saved,
// 0 not saved (cancelled, or the file could not be written; the old file is then left as it was and
// the program status is 5).
int iParameterSpeichern(int mode, char* name, int nameLimit, const char* title, const char* version);

// Loads a parameter file. `silent` 1 (command line) loads `name` without questions or file selection;
// 0 lets the user choose the file. On success `name` (room for `nameLimit` bytes) receives the file's
// name without its directory. Returns 1 loaded, 0 not loaded (the data set is then as it was before,
// the program status is 4).
int iParameterLaden(char* name, int nameLimit, const char* title, const char* version, char silent);

// 1 when the last iParameterLaden took a file that held lines that could not be read (a last line
// cut in its middle among them), whatever its version, or a file of the format `version` names (or
// a newer one) that lacked values its card type has: the list of a damaged file named them, and
// what was missing took its default. 0 otherwise, also for a file of an older version that merely
// lacks what later versions added.
int iParameterUnvollstaendig();

// Loads the file `path` of the older format (values by position); called by iParameterLaden, whose
// result it becomes. Returns 1 loaded, 0 not loaded.
int iParameterLadenAlt(char* name, int nameLimit, const char* title, const char* path);

// The parameter numbers of the older format in the order of their lines, closed by 0.
extern const int AltParameterNummern[];
