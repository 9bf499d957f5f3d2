// The panel file "befehle.uir" of the command windows, described as data: the direct solenoid
// actuation panel P_VENTBET and the manual operation panel P_HANDBETR.
#pragma once

constexpr const char* BEFEHLE_DATEI = "befehle.uir";

constexpr int P_VENTBET = 1;
constexpr int P_VENTBET_STROM = 2;      // slide 0 to 100: current in percent
constexpr int P_VENTBET_MAGNET_AB = 3;  // switch: 0 solenoid A, 1 solenoid B
constexpr int P_VENTBET_START = 4;      // switch: 0 stopped, 1 running
constexpr int P_VENTBET_DECOA_1 = 5;
constexpr int P_VENTBET_TEXTMSG = 6;
constexpr int P_VENTBET_ABBR_TASTE = 7;
constexpr int P_VENTBET_HELP_TASTE = 8;
// The layer draws no label beside a switch: these captions carry the switch labels, and the
// display beside the slide shows its percentage.
constexpr int P_VENTBET_TEXT_MAGNET = 9;
constexpr int P_VENTBET_TEXT_START = 10;
constexpr int P_VENTBET_PROZENT = 11;

constexpr int P_HANDBETR = 2;
constexpr int P_HANDBETR_VOR_SLOW = 2;
constexpr int P_HANDBETR_RUECK_SLOW = 3;
constexpr int P_HANDBETR_VOR_FAST = 4;
constexpr int P_HANDBETR_RUECK_FAST = 5;
constexpr int P_HANDBETR_ABBR_TASTE = 6;
constexpr int P_HANDBETR_HELP_TASTE = 7;
constexpr int P_HANDBETR_DECOA_1 = 8;
constexpr int P_HANDBETR_DECOA_2 = 9;
constexpr int P_HANDBETR_TEXT_FAST = 10;
constexpr int P_HANDBETR_TEXT_SLOW = 11;

// Registers "befehle.uir" with the panel layer; repeated calls do nothing. Returns 0.
int iBefehleDateiRegistrieren();
