// The small modal choice dialogs of the message panel file: card type, device type, solenoid count
// and model of a new OFF-Line data set, what to send, going ON-Line, the USB device, and the
// refusals of unsupported firmware and of the newer card generation. Each loads its panel with the
// main window as parent, runs its own loop until a button ends it and releases the panel. Choices
// return the chosen index, or -1 for Cancel. Main thread only.
#pragma once

#include <string>

// Panels of the message panel file used here.
constexpr int P_FUNKTION = 10;
constexpr int P_ACHSR_PR = 11;
constexpr int P_USB = 12;
constexpr int P_SW_ERROR = 13;
constexpr int PARAM_SEND = 14;
constexpr int P_FWAHL = 15;
constexpr int P_VL7 = 16;

// Controls: OK, Cancel and Help buttons, and the message box's TASTE_ABBR, PICTURE and TEXTMSG
// (ui/message_box.h) on P_ACHSR_PR and PARAM_SEND.
constexpr int OK_TASTE = 2;
constexpr int ABBR_TASTE = 3;
constexpr int HELP_TASTE = 4;
// P_FUNKTION: the template of a choice.
constexpr int EINGABE_1 = 8;
// P_ACHSR_PR.
constexpr int TASTE_UEB = 8;
constexpr int TASTE_PR = 9;
// P_USB.
constexpr int SELECTION = 8;
constexpr int T_TITEL = 9;
constexpr int T_SNR = 10;
constexpr int T_BESCHR = 11;
constexpr int T_PID = 12;
constexpr int T_VID = 13;
// P_SW_ERROR: TEXT1 to TEXT5 are SW_TEXT + 0 .. 4; P_VL7: VL7_TEXT.
constexpr int SW_TEXT = 8;
constexpr int VL7_TEXT = 8;
// PARAM_SEND.
constexpr int SEND_ALL = 8;
constexpr int SEND_NOT_ALL = 9;
// P_FWAHL: captions and the 19 choice buttons.
constexpr int FW_TEXT1 = 10, FW_TEXT2 = 11, FW_TEXT2_1 = 12, FW_TEXT2_2 = 13, FW_TEXT2_3 = 14,
              FW_TEXT2_4 = 15, FW_TEXT3 = 16, FW_TEXT4 = 17, FW_TEXT5 = 18;
constexpr int WAHL_1_1 = 20, WAHL_1_2 = 21, WAHL_1_3 = 22, WAHL_1_4 = 23, WAHL_1_5 = 24;
constexpr int WAHL_2_1_1 = 25, WAHL_2_1_2 = 26, WAHL_2_2_1 = 27, WAHL_2_2_2 = 28, WAHL_2_3_1 = 29,
              WAHL_2_3_2 = 30, WAHL_2_4_1 = 31, WAHL_2_4_2 = 32;
constexpr int WAHL_3_1 = 33, WAHL_3_2 = 34, WAHL_4_1 = 35, WAHL_4_2 = 36, WAHL_5_1 = 37, WAHL_5_2 = 38;

// Adds the panels of these dialogs to the message panel file (repeated calls do nothing).
int iAuswahlDateiRegistrieren();

// Card-type choice of a new OFF-Line data set: -1 keep the configuration (also when neither family
// nor card type changed), -2 device family two chosen, else the card type of family one. Writes the
// chosen solenoid count as a digit into *solenoid.
int KARTENTYP_AUSWAHL(int currentCardType, char* solenoid);
// Device type: 1 when the user clicked a choice, else 0; sets the family, USB and standalone flags.
int GERAETETYP_AUSWAHL();
// Solenoid count: 1 when the user clicked a choice, else 0; *solenoid gets the count as a digit.
int MAGNETANZAHL_AUSWAHL(char* solenoid);

// The seven choice values of the model choice.
struct KartentypWahl {
    int modell = 0;               // 0 amplifier, 1 basic, 2 enhanced, 3 fixed setpoints, 4 manual
    int strom[4] = {0, 0, 0, 0};  // inputs 1-4: 1 current, 0 voltage
    int magnete = 1;              // 1 or 2
    int einzeln = 0;              // single-solenoid mode
    int profibus = 0;
};
// Model choice of device family two on the 16-character type code (in and out): -1 cancelled,
// else 0 (amplifier variants), 1 (basic) or 2 (enhanced); OK stores the code as the device ident
// and the model name as parameter 541.
int OFFLINE_KARTENTYP_WAHL(char* typeCode);
// Shows the values on the model choice's panel and dims what the model does not allow.
void KARTENTYP_WAHL_ANZEIGE(int panel, const KartentypWahl& wahl);
// The type code and model name the model choice builds from its values and the caller's code.
std::string KartentypCode(const KartentypWahl& wahl, const char* typeCode, std::string* modellName);

// 0 all parameters, 1 only the characteristic optimisation parameters, -1 cancelled.
int SENDE_OPTION_DIALOG();
// 2 take over the card's data, 1 program the card with the current data, 0 cancelled.
int ONLINE_DATEN_AUSWAHL();
// The device number of the chosen bridge among the `count` matching ones (also stored with
// USB_SET_GERAETENUMMER), or -1 when cancelled.
int USB_GERAET_AUSWAHL(int count);
// Shows the five texts until OK.
void FIRMWARE_VERSION_FEHLER(const char* text1, const char* text2, const char* text3, const char* text4,
                             const char* text5);
// Shows the newer-generation notice until OK.
void VL7_NICHT_UNTERSTUETZT();
// 0 send all (confirmed), 1 all but the valve-specific parameters, -1 cancelled.
int PARAMETER_SENDEN_AUSWAHL();

// The maker's download page named in brackets after the newer-generation notice (a setting; none
// is named until it is set).
void vSetDownloadAdresse(const char* address);
// The download page as set ("" until set).
const char* pGetDownloadAdresse();
// The maker's sales e-mail address named in brackets after the too-old firmware advice (a setting
// of the same kind; "" until set).
void vSetVertriebsAdresse(const char* address);
const char* pGetVertriebsAdresse();
