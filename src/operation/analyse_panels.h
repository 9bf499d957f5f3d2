// The panel file "analyse.uir" of the analysis windows, described as data: the diagnosis panel
// P_DIAGNOSE with its list of text rows and its Next, Close and Help buttons.
#pragma once

constexpr const char* ANALYSE_DATEI = "analyse.uir";

constexpr int P_DIAGNOSE = 1;
constexpr int P_DIAGNOSE_DIAG_TEXT = 2;   // the rows of the diagnosis text
constexpr int P_DIAGNOSE_OK_TASTE = 3;    // Next
constexpr int P_DIAGNOSE_ABBR_TASTE = 4;  // Close
constexpr int P_DIAGNOSE_HELP_TASTE = 5;

// Registers "analyse.uir" with the panel layer; repeated calls do nothing. Returns 0.
int iAnalyseDateiRegistrieren();
