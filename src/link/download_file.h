// The panel file "download.uir", described as data: the restart request of the firmware
// download. The file's other panels are not used.
#pragma once

constexpr const char* DOWNLOAD_DATEI = "download.uir";

constexpr int DWL_MSG = 1;
constexpr int DWL_MSG_TEXTMSG = 2;  // the request
constexpr int DWL_MSG_ABBR = 3;     // Cancel

// Registers the file with the panel layer (repeated calls do nothing). Returns 0.
int iDownloadDateiRegistrieren();
