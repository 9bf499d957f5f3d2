// The file-selection dialog of the parameter-set files, the report and the firmware download.
#pragma once

#include <cstddef>

// Shows the file popup for the file kind (0 "*.par", 1 "*.txt", 2 "*.mhx", other "*.par") in the
// working directory until the user picks a usable file or cancels. A path without a directory or
// one that does not fit the buffer is refused ("Path or Filename not valid"), a file name longer
// than `maxLaenge` - 2 characters is refused ("Filename too long!"), and the popup shows again.
// Loading takes an existing file only. Saving over an existing file asks first; No, or a file that
// cannot be opened for writing (with its message), shows the popup again. On success the path is
// copied into `pfad` (at most `groesse` bytes with the terminator) and the result is 1; Cancel,
// or a popup that fails, gives 0 and leaves `pfad` untouched.
int iDateiAuswahl(char* pfad, std::size_t groesse, const char* titel, int art, int speichern, int maxLaenge);
