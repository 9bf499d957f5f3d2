// Program state: the one-byte state and capability flags behind their setters and getters, the
// program status, the program and data directories and the help-file paths of the connected device.
//
// Every plain setter takes an int of which only the low byte counts, read as a signed character;
// it stores 0 or 1 and ignores every other value. Every getter returns the stored byte widened with
// its sign. The exceptions are noted at their declarations.
#pragma once

// Run state.
void SET_ONLINE(int value);
int GET_ONLINE();
// The demo flag is also read by the device-removal thread; it is stored atomically.
void SET_DEMO(int value);
int GET_DEMO();
void SET_DATEN_GEAENDERT(int value);
int GET_DATEN_GEAENDERT();
void SET_DATEI_ZUGEORDNET(int value);
int GET_DATEI_ZUGEORDNET();
// The open dialogs are to close without a question (another party changed the card's data); also
// 1 while the program ends at the window system's request (GET_PROGRAMM_ENDET).
void SET_DIALOGE_SCHLIESSEN(int value);
int GET_DIALOGE_SCHLIESSEN();
// 1 from the window system's request to end the program (a signal, the session's end) on, until
// that end is called off; the end's request sets it (start-up points the GUI's end at it). While
// it is set no exchange is repeated and the link is not reset: a card that does not answer holds
// the end up no longer than one exchange. Not reset with the rest of the state.
void SET_PROGRAMM_ENDET(int value);
int GET_PROGRAMM_ENDET();
void SET_DIALOG_OFFEN(int value);
int GET_DIALOG_OFFEN();
void SET_INKONSISTENZ_BESTAETIGT(int value);
int GET_INKONSISTENZ_BESTAETIGT();
void SET_UEBERTRAGUNG_AKTIV(int value);
int GET_UEBERTRAGUNG_AKTIV();
void SET_UEBERTRAGUNG_2(int value);
int GET_UEBERTRAGUNG_2();
void SET_TEMPERATUR_MENUE(int value);
int GET_TEMPERATUR_MENUE();
// Set while the per-solenoid transfer runs (it sets the flag around its transfer); on devices with
// characteristic optimisation it makes groups C9h and D9h available.
void SET_FLAG_79(int value);
int GET_FLAG_79();

// Interface and device family.
void SET_USB(int value);
int GET_USB();
// Stores 0 or 1 and then lets the main window (when one exists) lay itself out for the family.
void SET_VL6_FAMILIE(int value);
int GET_VL6_FAMILIE();
void SET_QMR_GERAET(int value);
// 0 while device family two is selected, else the stored flag.
int GET_QMR_GERAET();

// Capability flags derived from the device ident.
// Stores the scaling capability under the plain setter rule; returns 1 when it stored, else 0.
// The full setter (which also rescales two parameters) is built on it.
int iFeatureSkalierungSpeichern(int value);
int GET_FEATURE_SKALIERUNG();
void SET_FEATURE_VERSTAERKER(int value);
void SET_KENNLINIENKORREKTUR(int value);
int GET_KENNLINIENKORREKTUR();
void SET_KL_OPTIMIERUNG(int value);
int GET_KL_OPTIMIERUNG();
void SET_FEATURE_IDENT_BIT2(int value);
int GET_FEATURE_IDENT_BIT2();
// Stores 0 or 1 and sets status byte 1 to 07h (flag 0) or 00h (flag 1); other values change nothing.
void SET_STATUS_VERFUEGBAR(int value);
int GET_STATUS_VERFUEGBAR();
void SET_FEATURE_BUSTYP(int value);
int GET_FEATURE_BUSTYP();
// Takes the card-type digit value: stores 0 for 0 and 1 for 1 and 2; other values change nothing.
void SET_REGLER(int value);
int GET_REGLER();
// Capability 40 from the ident: the fieldbus parameters 201-209 (and the family-two forms of 210
// and 1211) are offered. The getter answers 0 while the fieldbus letter is "A", else the flag.
void SET_FEATURE_40(int value);
int GET_FEATURE_40();
void SET_CLEAR_EEPROM(int value);
int GET_CLEAR_EEPROM();
// Capability 42 from the ident: parameter 251 and its window formats and menu entries; cleared for
// the load of a file of the older format. The getter answers 0 on device family two, else the flag.
void SET_FEATURE_42(int value);
int GET_FEATURE_42();
// Capability 43 from the ident: parameters 103-105 are offered and the group DAh parameters from 91
// on sit one position later.
void SET_FEATURE_43(int value);
int GET_FEATURE_43();
// Capability 44 from the ident: decides which signals can be recorded.
void SET_FEATURE_44(int value);
int GET_FEATURE_44();
// Capability 45 from the ident: the extended input set (the input counts of GET_ANZAHL_EINGAENGE
// and eight assignments), with its own factors of 521-523 and the 32768-fold display factors.
void SET_FEATURE_45(int value);
int GET_FEATURE_45();
// Scaling variant from the ident: 1 makes the scaling of command input A (parameter 131 = 0)
// tenfold, 2 that of input B (parameter 135 = 0); 0 neither. Stores 0, 1 or 2 and ignores every
// other value.
void SET_FEATURE_46(int value);
int GET_FEATURE_46();
void SET_WIRKUNGSGRAD_1(int value);
int GET_WIRKUNGSGRAD_1();
void SET_WIRKUNGSGRAD_2(int value);
int GET_WIRKUNGSGRAD_2();
void SET_FEATURE_49(int value);
int GET_FEATURE_49();
void SET_FEATURE_50(int value);
int GET_FEATURE_50();
void SET_FEATURE_51(int value);
int GET_FEATURE_51();
void SET_FEATURE_52(int value);
int GET_FEATURE_52();
void SET_FEATURE_53(int value);
int GET_FEATURE_53();
void SET_PROFILGENERATOR(int value);
int GET_PROFILGENERATOR();
void SET_PARAMETERSATZ_2(int value);
int GET_PARAMETERSATZ_2();
void SET_SOLLWERTVORGABE(int value);
int GET_SOLLWERTVORGABE();
void SET_FEATURE_57(int value);
int GET_FEATURE_57();
void SET_BUSDIAGNOSE(int value);
int GET_BUSDIAGNOSE();
void SET_FEATURE_59(int value);
int GET_FEATURE_59();
void SET_FEATURE_60(int value);
int GET_FEATURE_60();
void SET_ADC_SKALIERUNG(int value);
int GET_ADC_SKALIERUNG();
void SET_SIGNALAUFZEICHNUNG(int value);
int GET_SIGNALAUFZEICHNUNG();
void SET_TEMPERATUR(int value);
int GET_TEMPERATUR();
void SET_LVDT(int value);
int GET_LVDT();

// Program status: the exit code of a run without window (0, or the code of the last failed step).
void SET_PROGRAMMSTATUS(int status);
int GET_PROGRAMMSTATUS();

// Program and data directory. A path longer than the buffer is cut at a character boundary;
// a null path stores the empty text. The getters return the module buffer.
constexpr int VERZEICHNIS_PUFFER = 4096;
void SET_PROJEKTVERZEICHNIS(const char* path);
void SET_DATENVERZEICHNIS(const char* path);
const char* GET_PROJEKTVERZEICHNIS();
const char* GET_DATENVERZEICHNIS();

// The number of recording channels, the integer value of parameter 540 (0 without storage).
int GET_ANZAHL_AUFZEICHNUNGSKANAELE();

// Builds the paths of the help file and the step-by-step help for the device family, card type and
// language and hands them to vSetHilfeDateien. A card type or language outside 0-2 uses entry 0.
void HILFEDATEIEN_SETZEN();

// Returns every flag, the status and control bytes, the ident, the directories, the help-file table
// and every parameter value to their program-start state. Only tests call it, between cases.
void ZustandZuruecksetzen();
