// The temperature statistics window: the statistics the card keeps (group DDh) in a parameter
// window of window code "S", view only, or, while the service items are in the menus and after
// the service password, with a Reset button that clears them in the card. Main thread only.
#pragma once

#include <string>

// The settings file that holds the reset pattern's eight guard numbers, and its entry.
constexpr const char* TEMPSTAT_DATEI = "tempstat.kon";
constexpr const char* TEMPSTAT_MUSTER = "ResetMuster";
constexpr int TEMPSTAT_WAECHTER = 8;

// Reads the eight guard numbers of the reset pattern, in the order of the parameters 327, 328,
// 329, 330, 331, 332, 325 and 326, from the line "ResetMuster=n1 n2 ... n8" of the settings file.
// False (nothing written) while the file, the entry or any of the eight numbers is missing or
// malformed: the card's reset protocol decides the numbers, none is built in.
bool bTempStatMusterLesen(double muster[TEMPSTAT_WAECHTER]);

// Runs the window and returns when it is closed, when the password is not given, or when the
// window cannot be built.
void RunTempMessStat();
