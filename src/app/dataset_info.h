// The data-set information: the device window that shows what the card holds about the data set
// last stored in it, the file-header dialog of the parameter-set files, and the entry of the
// firmware download. Main thread only.
#pragma once

// The panel file "fileio.uir" and its panel DATINFO with the eight header fields.
constexpr const char* FILEIO_DATEI = "fileio.uir";
constexpr int DATINFO = 1;
constexpr int DATINFO_TEXTMSG1 = 2;
constexpr int DATINFO_TEXTMSG2 = 3;
constexpr int DATINFO_FELD1 = 4;  // FELD1 to FELD8 follow in order
constexpr int DATINFO_FELDER = 8;
constexpr int DATINFO_OK = 12;
constexpr int DATINFO_ABBR = 13;

// Shows the card's data-set information (valve type 545, file name 561, date 562, time 563, as
// read just before) in the window of code "D" until OK. Formats 561 to 563 in the data set: ".par"
// appended where it fits, a date of eight and a time of six characters with their separators.
void vDatensatzInfo();

// The header texts of a parameter file (parameters 641 to 648). mode 0 stamps date, time and
// `fileName` (its part behind the last "/") into 641 to 643 without showing anything; 1 asks for
// the header when saving under `fileName` (the clock kept current), Save copies the eight fields;
// 3 shows the header of the data set. Returns 1 confirmed (and always in mode 0), 0 cancelled (the
// header is then unchanged).
int iDateiInfoDialog(int mode, const char* fileName);

// The firmware download from the menu: asks for the download or service password once per run,
// lets the user choose a "*.mhx" file and runs the download, which reports its own result.
void iSoftwareDownload();

// Program-start state of the once-per-run password flag (tests).
void vSoftwareDownloadZuruecksetzen();
