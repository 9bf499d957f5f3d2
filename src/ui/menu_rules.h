// The main menu bar: its menus and items by number (menu bar 1 of "main.uir"), the list of the ids
// that the menu refresh walks, and the two rules that decide, per id, whether an entry exists for
// the connected device and whether it is dimmed now. The rules read only state held elsewhere.
#pragma once

#include <array>

#include "ui/main_file.h"

// The ids the menu refresh walks: every menu in the order of the bar, each followed by its items in
// the order of their item constants (separators are not in it).
constexpr int MENUE_PUNKT_ANZAHL = 58;
extern const std::array<int, MENUE_PUNKT_ANZAHL> MenuePunktNummern;

// 1 when the entry exists for the connected device, 0 when a rebuild removes it (a menu with its
// items). An id without a rule (a separator, any number outside the bar) answers 1.
int iMenuPunktVorhanden(int id);
// 1 when the entry is dimmed now, 0 when it can be chosen. An id without a rule answers 0.
int iMenuPunktGesperrt(int id);
