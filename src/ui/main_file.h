// The panel file "main.uir" of the main window, described as data: its menu bar with the menus and
// items by number (numbered depth-first in the order of the bar: each menu, then its entries,
// separators included) and the menu callbacks by name.
#pragma once

// The panel file of the main window and its menu bar.
constexpr const char* MAIN_DATEI = "main.uir";
constexpr int MENU = 1;

// Menus and items, numbered depth-first in the order of the bar (each menu, then its entries).
constexpr int MENU_MENU1 = 2;  // Datei
constexpr int MENU_MENU1_PUNKT1 = 3;
constexpr int MENU_MENU1_PUNKT2 = 4;
constexpr int MENU_MENU1_PUNKT3 = 5;
constexpr int MENU_MENU1_PUNKT4 = 6;
constexpr int MENU_MENU1_PUNKT5 = 7;
constexpr int MENU_MENU1_PUNKT6 = 8;
constexpr int MENU_MENU1_SEPARATOR = 9;
constexpr int MENU_MENU1_PUNKT7 = 10;
constexpr int MENU_MENU1_PUNKT11 = 11;
constexpr int MENU_MENU1_PUNKT8 = 12;
constexpr int MENU_MENU1_SEPARATOR_2 = 13;
constexpr int MENU_MENU1_PUNKT9 = 14;
constexpr int MENU_MENU1_SEPARATOR_5 = 15;
constexpr int MENU_MENU1_PUNKT10 = 16;
constexpr int MENU_MENU8 = 17;  // Profile
constexpr int MENU_MENU8_PUNKT1 = 18;
constexpr int MENU_MENU2 = 19;  // Parameter
constexpr int MENU_MENU2_PUNKT1 = 20;
constexpr int MENU_MENU2_PUNKT6 = 21;
constexpr int MENU_MENU2_PUNKT2 = 22;
constexpr int MENU_MENU2_PUNKT3 = 23;
constexpr int MENU_MENU2_PUNKT4 = 24;
constexpr int MENU_MENU2_PUNKT5 = 25;
constexpr int MENU_MENU3 = 26;  // Konfiguration
constexpr int MENU_MENU3_PUNKT1 = 27;
constexpr int MENU_MENU3_PUNKT2 = 28;
constexpr int MENU_MENU3_PUNKT3 = 29;
constexpr int MENU_MENU3_PUNKT8 = 30;
constexpr int MENU_MENU3_PUNKT9 = 31;
constexpr int MENU_MENU3_PUNKT4 = 32;
constexpr int MENU_MENU3_SEPARATOR_3 = 33;
constexpr int MENU_MENU3_PUNKT5 = 34;
constexpr int MENU_MENU3_PUNKT10 = 35;
constexpr int MENU_MENU3_SEPARATOR_4 = 36;
constexpr int MENU_MENU3_PUNKT6 = 37;
constexpr int MENU_MENU3_SEPARATOR_6 = 38;
constexpr int MENU_MENU3_PUNKT7 = 39;
constexpr int MENU_MENU4 = 40;  // Befehle
constexpr int MENU_MENU4_PUNKT5 = 41;
constexpr int MENU_MENU4_PUNKT1 = 42;
constexpr int MENU_MENU4_PUNKT4 = 43;
constexpr int MENU_MENU4_SEPARATOR_11 = 44;
constexpr int MENU_MENU4_PUNKT2 = 45;
constexpr int MENU_MENU4_PUNKT3 = 46;
constexpr int MENU_MENU5 = 47;  // Feldbus
constexpr int MENU_MENU5_PUNKT1 = 48;
constexpr int MENU_MENU5_PUNKT2 = 49;
constexpr int MENU_MENU9 = 50;  // Einrichten
constexpr int MENU_MENU9_PUNKT1 = 51;
constexpr int MENU_MENU9_SEPARATOR_10 = 52;
constexpr int MENU_MENU9_PUNKT2 = 53;
constexpr int MENU_MENU9_PUNKT3 = 54;
constexpr int MENU_MENU6 = 55;  // Analyse
constexpr int MENU_MENU6_PUNKT1 = 56;
constexpr int MENU_MENU6_PUNKT2 = 57;
constexpr int MENU_MENU6_SEPARATOR_7 = 58;
constexpr int MENU_MENU6_PUNKT3 = 59;
constexpr int MENU_MENU6_PUNKT4 = 60;
constexpr int MENU_MENU7 = 61;  // Hilfe
constexpr int MENU_MENU7_PUNKT1 = 62;
constexpr int MENU_MENU7_PUNKT2 = 63;
constexpr int MENU_MENU7_PUNKT3 = 64;
constexpr int MENU_MENU7_PUNKT7 = 65;
constexpr int MENU_MENU7_SEPARATOR_8 = 66;
constexpr int MENU_MENU7_PUNKT4 = 67;
constexpr int MENU_MENU7_SEPARATOR_9 = 68;
constexpr int MENU_MENU7_PUNKT6 = 69;
constexpr int MENU_MENU7_PUNKT5 = 70;

// The main panel MAINPANEL and its controls.
constexpr int MAINPANEL = 1;
constexpr int MAINPANEL_BACKGROUND = 2;      // the device picture
constexpr int MAINPANEL_TIMER_ENABLE = 3;    // hidden button: status polling on/off (TimerEnable)
constexpr int MAINPANEL_TASTE_HIDDEN_0 = 4;  // hidden button: the service items (HWEnable)
constexpr int MAINPANEL_TIMER = 5;           // the status timer, 2.0 s (GetKartenStatus)
// The key combinations of the two hidden buttons (key codes of the panel layer): Ctrl+Alt+P
// toggles the status polling, Ctrl+Alt+S asks for the service items.
constexpr int TASTE_STATUSABFRAGE = 0x10000 | 0x40000 | 'p';
constexpr int TASTE_SERVICE = 0x10000 | 0x40000 | 's';

// Registers the panel file "main.uir" (its menu bar) with the panel layer; repeated calls do
// nothing. Returns 0. Menu callbacks are bound by name when the bar is loaded; a name that nobody
// has registered before the first call gets a callback that does nothing, which a later
// registration of the name replaces.
int iMainDateiRegistrieren();
