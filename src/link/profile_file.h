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

// The profile generator's window and its controls.
constexpr int P_GENERAT = 2;
// The diagram-type popup.
constexpr int P_GR_KTXT = 3;

namespace pgen {
constexpr int PROFNR = 1;
constexpr int SEQNR = 2;
constexpr int SEQ_DOWN = 3;
constexpr int SEQ_UP = 4;
constexpr int SOLLPOS = 5;
constexpr int SOLLDRUCK = 6;
constexpr int GESCHW = 7;
constexpr int BESCHL = 8;
constexpr int VERZOEG = 9;
constexpr int STOPZEIT = 10;
constexpr int WEGZEIT = 11;
constexpr int SEQAUSG = 12;
constexpr int SEQENDE = 13;
constexpr int PROFENDE = 14;
constexpr int UEBERNEHM_TASTE = 15;
constexpr int EINFUEG_TASTE = 16;
constexpr int LOESCH_TASTE = 17;
constexpr int FREIG = 18;
constexpr int PROFIL_GANZ = 19;
constexpr int START = 20;
constexpr int HOME = 21;
constexpr int OK_TASTE = 22;
constexpr int ABBR_TASTE = 23;
constexpr int HILFE_TASTE = 24;
constexpr int ISTPOS = 25;
constexpr int GRAPH = 26;
constexpr int TEXTANTR = 27;
constexpr int DIAGRAMM = 28;
constexpr int SOLLPOS_EINH = 29;
constexpr int ISTWERT_EINH = 30;
constexpr int SOLLDRUCK_EINH = 31;
constexpr int GESCHW_EINH = 32;
constexpr int BESCHL_EINH = 33;
constexpr int VERZ_EINH = 34;
constexpr int STOPZEIT_EINH = 35;
constexpr int WEGZEIT_EINH = 36;
}  // namespace pgen

namespace pktxt {
constexpr int WAHL_V_S = 1;  // speed over stroke
constexpr int WAHL_S_T = 2;  // stroke over time
constexpr int ENTER = 3;     // keys, operated by their shortcut only
constexpr int ESCAPE = 4;
constexpr int PFEIL_AB = 5;
constexpr int PFEIL_AUF = 6;
}  // namespace pktxt

// Registers the file with the panel layer (repeated calls do nothing). Returns 0.
int iProfilDateiRegistrieren();
