// The parameter report: the data set in memory as aligned text lines, printed (a printer, or a PDF
// file chosen in the printer dialog) or written into a ".txt" file in Windows-1252 with CR LF.
// Main thread only.
#pragma once

#include <string>

// Panels of "fileio.uir" used here: the print dialog and the never-shown panel whose text box
// brings up the printer dialog.
constexpr int P_DRUCKEN = 2;
constexpr int P_DRUCKEN_DRUCKEN = 2;
constexpr int P_DRUCKEN_ABBR = 3;
constexpr int P_DRUCKEN_UMLEITEN = 4;
constexpr int P_OUTPUT = 3;
constexpr int P_OUTPUT_OUTP_TXT = 2;

// Line widths: a report line is cut to 84 characters; it ends at 84 in a file and at 77 on the
// printer, which cuts it to 78 and puts 7 blanks of margin before it.
constexpr int DRUCK_ZEILE_MAX = 84;
constexpr int DRUCK_SPALTE = 55;
constexpr int DRUCK_BREITE_DATEI = 84;
constexpr int DRUCK_BREITE_DRUCKER = 77;
constexpr int DRUCK_DRUCKER_MAX = 78;
constexpr int DRUCK_RAND = 7;

// Runs the print dialog: to the printer (the platform's printer dialog, which can also print into a
// PDF file) or, with "Print to file" ticked, into a ".txt" file chosen by the user (`nameLimit`).
// Returns 1 when a report was produced, 0 when nothing was printed (Cancel at any step, a file that
// cannot be opened). A file whose lines could not all be written is reported by a message naming
// it, and the result is 0.
int iDrucken(int nameLimit, const char* title, const char* version);

// Produces the report: into the open file descriptor `file` (`toFile` 1) or on the printer (`file`
// -1, `toFile` 0). Returns the result of the last line output (0 success), or -1 for `toFile` 1
// without a file.
int iParameterReport(int file, int toFile, const char* title, const char* version, const char* cardDigit);

// Aligns one line (see the widths above) and prints it or writes it to the file. The buffer is cut
// to 84 characters. Returns 0 or the negative result of the output.
int iDruckZeile(char* line, int file, int toFile);

// The aligned form of a line as iDruckZeile outputs it (for the printer with its margin).
std::string sDruckZeile(const std::string& line, int toFile);

// Registers the print dialog's panels in "fileio.uir" (kept together with the panels others add to
// that file). Returns 0.
int iDruckPanelsRegistrieren();
