// The panel file "hilfe.uir": the hardware-configuration editor SETHW, its bit editor SETBIT and
// the about box P_INFO, described as data; and the about box and start splash on P_INFO.
// Main thread only.
#pragma once

constexpr const char* HILFE_DATEI = "hilfe.uir";

// Panel SETHW: 16 byte fields BYTE_0 .. BYTE_15 (ids SETHW_BYTE_0 + i), the whole text, a "Bit"
// button beside bytes 8, 13, 14 and 15, the note, OK and Cancel (EXIT).
constexpr int SETHW = 1;
constexpr int SETHW_BYTE_0 = 2;  // .. 17
constexpr int SETHW_KONFIG = 18;
constexpr int SETHW_BIT_8 = 19;
constexpr int SETHW_BIT_13 = 20;
constexpr int SETHW_BIT_14 = 21;
constexpr int SETHW_BIT_15 = 22;
constexpr int SETHW_TEXTMSG = 23;
constexpr int SETHW_OK = 24;
constexpr int SETHW_EXIT = 25;
// Panel SETBIT: check boxes "Bit 0" .. "Bit 7" (ids SETBIT_BIT_0 + k), the value, the note, OK and
// Cancel (EXIT).
constexpr int SETBIT = 2;
constexpr int SETBIT_BIT_0 = 2;  // .. 9
constexpr int SETBIT_BYTE = 10;
constexpr int SETBIT_TEXTMSG = 11;
constexpr int SETBIT_OK = 12;
constexpr int SETBIT_EXIT = 13;
// Panel P_INFO: product line, description, three contact lines, the two version labels with their
// values, the legal notice and the picture.
constexpr int P_INFO = 3;
constexpr int P_INFO_TEXT1 = 2;
constexpr int P_INFO_TEXT2 = 3;
constexpr int P_INFO_TEXT3A = 4;
constexpr int P_INFO_TEXT3B = 5;
constexpr int P_INFO_TEXT3C = 6;
constexpr int P_INFO_TEXT4 = 7;
constexpr int P_INFO_TEXT5 = 8;
constexpr int P_INFO_TEXT6 = 9;
constexpr int P_INFO_TEXT7 = 10;
constexpr int P_INFO_TEXT8 = 11;
constexpr int P_INFO_PICTURE = 12;

// Registers "hilfe.uir" with the panel layer; repeated calls do nothing. Returns 0.
int iHilfeDateiRegistrieren();

// Mode 0 shows the start splash (English, without the description, shorter) and returns at once;
// mode 1 the about box in the current language, closed by CloseInfo; mode 2 closes whichever is
// open. Without a display nothing is shown.
void vInfoFenster(int mode, const char* product, const char* softwareVersion, const char* firmwareVersion);
// The open splash or about box, 0 when none.
int iInfoPanel();
// Panel callback of the about box: a left or right click, a key press or the close box close it.
// Returns 0.
int CloseInfo(int panel, int event, void* callbackData, int eventData1, int eventData2);
