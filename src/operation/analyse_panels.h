// The diagnosis panel of the analysis panel file "analyse.uir" (ANALYSE_DATEI, shared with the
// recording's panels), described as data: the list of text rows and the Next, Close and Help buttons.
#pragma once

constexpr const char* ANALYSE_DATEI = "analyse.uir";

#include "operation/recording_panels.h"

constexpr int P_DIAGNOSE = 1;
constexpr int P_DIAGNOSE_DIAG_TEXT = 2;   // the rows of the diagnosis text
constexpr int P_DIAGNOSE_OK_TASTE = 3;    // Next
constexpr int P_DIAGNOSE_ABBR_TASTE = 4;  // Close
constexpr int P_DIAGNOSE_HELP_TASTE = 5;

// Adds the diagnosis panel to the analysis panel file (keeping its other panels); repeated calls
// do nothing.
void vDiagnosePanelRegistrieren();
