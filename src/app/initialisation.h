// The initialisation: sets up the data set at program start and connects to the card and reads
// it, with its checks, questions and control bytes. Main thread only.
#pragma once

// Program title and versions that files, the splash and the data-set stamp carry.
constexpr const char* PROGRAMM_TITEL = "TERV QMR/VL6";
constexpr const char* SOFTWARE_VERSION = "1.5.1.6";
constexpr const char* FIRMWARE_VERSION = "1.0";

// Help ids of the messages at the end of a failed reading: VL6 and QMR.
constexpr int HILFE_GERAETETYP_VL6 = 7610;
constexpr int HILFE_GERAETETYP_QMR = 1;

// `mode` 1 at program start, 2 at program start with a file to load (no card is touched), 0 to
// read a card already connected again (no search, no set-up). `noshow` 1 takes another card type
// without a question. No result: a success leaves the program ON-Line on the card's data set (or
// on a new default data set in demo mode); a failure leaves it OFF-Line on a new default data set
// with program status 2, after the message that says why.
void INITIALISIERUNG(int mode, char noshow);

// The result of the last reading pass with its checks (0 success; 1 to 8 as the end messages
// tell them apart), for the callers' tests.
int iInitialisierungErgebnis();
