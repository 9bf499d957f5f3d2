// The identification window (the card's identification values, window code "B") with the
// hardware-configuration editor of the ident code and its bit editor. Main thread only.
#pragma once

// Opens the identification window. ON-Line: view mode on the values just read (the hardware
// configuration can be looked at, not changed). OFF-Line: asks for the service password, connects
// the card and reads its identification (group B2h), then set mode: every edit is written to the
// card at once (BBh), OK keeps the changes (A4h), Cancel writes the values of the opening back and
// keeps them. The program's ident code is as before afterwards, in every case.
void vKartenIdentifikation();

// The hardware-configuration editor on the ident text `kennung` (UTF-8, 16 characters), `ansicht`
// 1 in view mode. Returns 1 when OK took a valid ident (written to `kennung`), else 0.
int iHardwareKonfiguration(char* kennung, int groesse, int ansicht);

// The bit editor on one ident byte (the character's Windows-1252 code), `ansicht` 1 in view mode.
// Returns 1 with the new byte in *byte after OK, 0 when nothing changed.
int iBitEditor(unsigned char* byte, int ansicht);

// The bytes a bit-coded ident byte can hold: its value plus 30h stays within one byte.
constexpr int BIT_WERT_MAX = 0xCF;
