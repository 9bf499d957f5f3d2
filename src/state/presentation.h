// How a parameter is presented for the connected device: printed in the report, checked against
// its limits, given a control in a parameter window, and whether that control is dimmed.
//
// Each answer is computed afresh from the state flags, the device getters and a few parameter
// values; nothing is kept between calls and nothing is reported. A number that no rule names is
// printed, checked, shown and editable.
#pragma once

// 1 when the parameter is printed in the parameter report, else 0.
unsigned char iParamDruckbar(int nr);

// 1 when the value takes part in the limit check, else 0.
unsigned char iParamGrenzwertPruefbar(int nr);

// 1 when a parameter window creates a control for the parameter, else 0. Index and window code
// are not consulted; they are taken so that every presentation lookup is called alike.
unsigned char iParamSichtbar(int nr, int idx, const char* fenster);

// Non-zero when the parameter's control is dimmed, 0 when it is editable. The element index is not
// consulted; of the window code only whether it begins with "V" (null counts as empty).
unsigned char iParamGesperrt(int nr, int idx, const char* fenster);
