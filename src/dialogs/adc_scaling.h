// The ADC scaling dialog: calibrates, channel by channel, the measured currents of the two solenoid
// outputs, the analog inputs and the analog output of the card, each with an offset (912) and a gain
// (913) computed from two points that compare the card's own measured value with an external meter.
// The card runs the channel with the neutral calibration while the points are taken. The dialog
// also drives the valve directly with a fixed solenoid current. Main thread only.
#pragma once

// The panel file "skalierung.uir": panel P_ADC_SKAL and its controls.
constexpr const char* SKALIERUNG_DATEI = "skalierung.uir";
constexpr int P_ADC_SKAL = 1;
constexpr int P_ADC_SKAL_KANAL = 2;        // ring: the channel, value = channel number
constexpr int P_ADC_SKAL_VL6_WERT = 3;     // display: the card's own measured value
constexpr int P_ADC_SKAL_VL6_WERT_EH = 4;  // its unit
constexpr int P_ADC_SKAL_WERT_P1 = 5;      // external value of point 1
constexpr int P_ADC_SKAL_WERT_P1_EH = 6;
constexpr int P_ADC_SKAL_WERT_P2 = 7;  // external value of point 2
constexpr int P_ADC_SKAL_WERT_P2_EH = 8;
constexpr int P_ADC_SKAL_OK_P1 = 9;  // take point 1
constexpr int P_ADC_SKAL_OK_P2 = 10;
constexpr int P_ADC_SKAL_BERECHNEN = 11;
constexpr int P_ADC_SKAL_RESET = 12;
constexpr int P_ADC_SKAL_OK_TASTE = 13;  // close
constexpr int P_ADC_SKAL_HELP_TASTE = 14;
constexpr int P_ADC_SKAL_TEXTMSG = 15;    // caption of the actuation group
constexpr int P_ADC_SKAL_STROM = 16;      // slide: current of the direct actuation in percent
constexpr int P_ADC_SKAL_MAGNET_AB = 17;  // switch: off solenoid A, on solenoid B
constexpr int P_ADC_SKAL_START = 18;      // switch: on runs the direct actuation
constexpr int P_ADC_SKAL_TXT_RES_1 = 19;  // labels of the result lines
constexpr int P_ADC_SKAL_TXT_RES_2 = 20;  // offset and gain of the data set
constexpr int P_ADC_SKAL_PICTURE = 21;
constexpr int P_ADC_SKAL_DECOA_1 = 22;
// Captions above the two switches (a switch shows its state texts only).
constexpr int P_ADC_SKAL_START_TEXT = 23;
constexpr int P_ADC_SKAL_MAGNET_AB_TEXT = 24;

// Channel numbers (values of P_ADC_SKAL_KANAL and parameter 911).
constexpr int ADC_MAGNET_A = 0;
constexpr int ADC_MAGNET_B = 1;
constexpr int ADC_EINGANG_0 = 2;  // analog input n is channel n + 2
constexpr int ADC_ANALOGAUSGANG = 6;
constexpr int ADC_KANAELE = 7;

// The help topic of the dialog and its opening warning.
constexpr int ADC_HILFE = 7870;

// Per channel: the parameter of the card's measured value and the half width of the band around it
// in which an external value must lie. Written by each build of the channel list for the channels
// it lists; kept for the whole run.
struct AdcKanal {
    int iMessParameter = 0;
    double dToleranz = 0.0;
};
extern AdcKanal ADCKanalTabelle[ADC_KANAELE];

// Modes of vADCSkalierungAnzeige.
constexpr int ADC_AUFBAUEN = 0;     // texts, channel list and table, picture, actuation group; then 1 to 3
constexpr int ADC_BETAETIGUNG = 1;  // the running state of the actuation on P_ADC_SKAL_STROM
constexpr int ADC_PUNKTE_LEEREN = 2;
constexpr int ADC_ERGEBNIS = 3;  // offset and gain of the data set

// Sets up or updates the panel in the language `sprache` (0 German, 1 English, 2 French). Mode 0
// sets parameter 911 of the data set to 0 when the channel it names is not offered by the card. No
// card traffic.
void vADCSkalierungAnzeige(int panel, int modus, int sprache);

// Enables (frei 1) or dims the row of point 1 or 2: its input, unit and take-over button.
void vADCPunktZeile(int panel, int punkt, int frei);

// Decimals of a channel's values: 0 for the solenoid currents, 2 for the others.
int iADCNachkomma(int kanal);

// The file of the calibration picture for a language, in the program's folder.
const char* pADCBildDatei(int sprache);

// Registers "skalierung.uir" and the callbacks it names; repeated calls do nothing. Returns 0.
int iSkalierungDateiRegistrieren();

// The dialog (menu item ADC-Skalierung): the opening warning, the opening transfers, the loop until
// the close button, and the closing transfers.
void vKonfigADCSkalierung();
