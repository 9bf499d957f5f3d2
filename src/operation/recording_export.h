// The export of a recording as a tab-separated text file that spreadsheet programs read: a header
// block with the program, the card and the recording date, a column header with the channel
// names, and one row per recorded sample with its time and the physical value of each enabled
// channel. The file is written as Windows-1252 bytes with CR LF line breaks, with a decimal point
// or a decimal comma.
#pragma once

#include <string>

// Number format of the export: 0 decimal point, 1 decimal comma (any other value counts as 0).
extern int iExportZahlenformat;

// Longest file name the export's file selection takes.
constexpr int EXPORT_MAX_NAME = 24;

// Runs the whole export: the number-format choice, the file selection, then the file. The names of
// the channels come from the text controls namen[6] on `panel` (cut before the blank preceding
// their scale in brackets), their unit labels from the labels of the scale controls skalen[6] on
// `zuordPanel`; slotOffset holds the chart offset of each enabled channel and `kanaele` their
// number. Cancel ends it without a file; a file that cannot be written is reported and leaves any
// earlier file of that name as it was.
void vExportAufzeichnung(int panel, const int namen[6], int zuordPanel, const int skalen[6],
                         const double* slotOffset, int kanaele);

// The file's text (UTF-8, CR LF breaks, no break after the last row) for the given channel names and
// unit labels of the enabled channels in channel order; `komma` 1 writes decimal commas in the rows.
std::string sExportInhalt(const std::string* namen, const std::string* labels, const double* slotOffset,
                          int kanaele, int komma);

// A channel text as its column name: cut before the character that precedes its first "[" (a text
// that begins with "[" stays whole).
std::string sExportKanalName(const std::string& text);

// The file selection of the export. Shows the file popup in `verzeichnis` until the user cancels
// (0), picks an existing file (1; with `fragen` only after Yes to the overwrite question) or a new
// name (2; without `fragen` "File not found" and the popup again). A path without a folder or a
// name longer than EXPORT_MAX_NAME characters is refused with a message and the popup shows again;
// a popup that fails ends the selection with a message (0). On a choice `voll` holds the path,
// `datei` the name and `verzeichnis` the folder; after a cancel `datei` (and with `verzeichnisHalten`
// `verzeichnis`) gets its earlier value back.
int iExportDateiWahl(std::string& verzeichnis, std::string& datei, std::string& voll, const char* muster,
                     const char* musterListe, const char* titel, int fragen, int verzeichnisHalten);

// The file popup the selection shows (FileSelectPopup in save mode); tests put their own here.
extern int (*pfExportDateiPopup)(const std::string& verzeichnis, const char* muster, const char* titel,
                                 std::string* pfad);

// Takes day (characters 1-2), month (4-5) and year (7-10) of a stored date "DD-MM-YYYY" and writes
// "MM-DD-YYYY" into `aus`; parts that a short text does not hold are empty ("--" for an empty date).
void vDatumUmstellen(std::string& aus, const char* datum);
