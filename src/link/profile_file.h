// The panel file "profil.uir", described as data: the progress panel of the profile transfer.
// The profile generator's panels join this description.
#pragma once

constexpr const char* PROFIL_DATEI = "profil.uir";

// The progress panel of the profile transfer and its controls.
constexpr int P_UEB_PROF = 1;
constexpr int P_UEB_PROF_PROZENT = 2;    // slide, percent
constexpr int P_UEB_PROF_PROFIL_NR = 3;  // the profile, counted from 1
constexpr int P_UEB_PROF_SEQ_NR = 4;     // the sequence, counted from 1
constexpr int P_UEB_PROF_ABBR = 5;       // Cancel

// Registers the file with the panel layer (repeated calls do nothing). Returns 0.
int iProfilDateiRegistrieren();
