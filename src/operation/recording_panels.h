// The two panels of the signal recording in the analysis panel file: the recording window
// P_SIGAUFZ and the signal assignment dialog P_SIGZUORD, with their control ids.
#pragma once

#include <vector>

#include "platform/gui/graph.h"
#include "platform/gui/panel_desc.h"

constexpr const char* ANALYSE_DATEI = "analyse.uir";
constexpr int P_SIGAUFZ = 30;
constexpr int P_SIGZUORD = 31;

// Controls of P_SIGAUFZ.
constexpr int SIGAUFZ_HELP_TASTE = 2;
constexpr int SIGAUFZ_SCHL_TASTE = 3;
constexpr int SIGAUFZ_NUMERIC = 4;
constexpr int SIGAUFZ_EXPORT_TASTE = 5;
constexpr int SIGAUFZ_START_TASTE = 6;
constexpr int SIGAUFZ_NEU_TASTE = 7;
constexpr int SIGAUFZ_SIGZUORD = 8;
constexpr int SIGAUFZ_AUTOSKAL_TASTE = 9;
constexpr int SIGAUFZ_DRUCK_TASTE = 10;
constexpr int SIGAUFZ_STRIPCHART = 11;
constexpr int SIGAUFZ_GRAPH = 12;
constexpr int SIGAUFZ_AUFZ = 13;
constexpr int SIGAUFZ_SKALIERUNG = 14;
constexpr int SIGAUFZ_DARST = 15;
constexpr int SIGAUFZ_DEKO1 = 16;
constexpr int SIGAUFZ_DEKO2 = 17;
constexpr int SIGAUFZ_DEKO3 = 18;
constexpr int SIGAUFZ_KAN[6] = {20, 21, 22, 23, 24, 25};
constexpr int SIGAUFZ_VAL_KAN[6] = {30, 31, 32, 33, 34, 35};
constexpr int SIGAUFZ_TEXT_KAN[6] = {40, 41, 42, 43, 44, 45};

// Controls of P_SIGZUORD. SIGNAL and ACHSE of each row are replaced at run time by rings.
constexpr int SIGZUORD_OK_TASTE = 2;
constexpr int SIGZUORD_ABBR_TASTE = 3;
constexpr int SIGZUORD_TRIGKANAL = 4;
constexpr int SIGZUORD_TRIGLEV = 5;
constexpr int SIGZUORD_LEVEINH = 6;
constexpr int SIGZUORD_TRIGPOL = 7;
constexpr int SIGZUORD_SAMPTIME = 8;
constexpr int SIGZUORD_STEINH = 9;
constexpr int SIGZUORD_TOTAL_TIME = 10;
constexpr int SIGZUORD_TEXTKAN = 11;
constexpr int SIGZUORD_TEXTACHS = 12;
constexpr int SIGZUORD_TEXTSIG = 13;
constexpr int SIGZUORD_TEXTSKAL = 14;
constexpr int SIGZUORD_TEXTOFF = 15;
constexpr int SIGZUORD_TEXTDEKO1 = 16;
constexpr int SIGZUORD_TEXTDEKO2 = 17;
constexpr int SIGZUORD_TEXTDEKO3 = 18;
constexpr int SIGZUORD_DEKO1 = 19;
constexpr int SIGZUORD_DEKO2 = 20;
constexpr int SIGZUORD_DEKO3 = 21;
constexpr int SIGZUORD_KAN[6] = {30, 31, 32, 33, 34, 35};
constexpr int SIGZUORD_SIGNAL[6] = {40, 41, 42, 43, 44, 45};
constexpr int SIGZUORD_ACHSE[6] = {50, 51, 52, 53, 54, 55};
constexpr int SIGZUORD_SKALIER[6] = {60, 61, 62, 63, 64, 65};
constexpr int SIGZUORD_OFFSET[6] = {70, 71, 72, 73, 74, 75};

// Rows of the assignment dialog lie this far apart.
constexpr int SIGZUORD_ZEILE = 30;

// Registers the recording's panels in the analysis panel file (keeping the file's other panels).
void vAnalyseDateiRegistrieren();

// Adds `panels` to the registered panel file `datei` (another part of the program may describe
// other panels of the same file) unless a panel of the first id is there already.
void vPanelDateiErgaenzen(const char* datei, std::vector<PanelDesc> panels);
