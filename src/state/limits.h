// Minimum, maximum and default of every parameter element for the connected device and the current
// data set, and the reset of the signal-scaling parameters to their defaults. Nothing is cached:
// every answer is computed at the call.
#pragma once

// Each writes its answer for element `idx` of parameter `nr` into `value` in the parameter's type:
// one int for types 1 and 3, one double for types 2 and 4, a NUL-terminated text for type 0
// (defaults only). Result 1 when the lookup knows the number, 0 when it does not (the buffer is left
// untouched). Minimum and maximum of the texts 641-643 return 1 and write nothing.
// iGetParamDefault may be given the element's own storage as `value`.
signed char iGetParamMin(void* value, int nr, int idx);
signed char iGetParamMax(void* value, int nr, int idx);
signed char iGetParamDefault(void* value, int nr, int idx);

// Mode 1: shows the warning that the scaling parameters will be set to their defaults, then sets
// the 25 scaling parameters to their defaults in the data set; nothing is sent to the device. Any
// other mode does nothing.
void vSkalierungDefault(int mode);

// The range of a setpoint or feedback quantity by setpoint kind (row 0-2) and display unit (column
// 0-5). Both indexes come from the data set; a value outside the table is clamped into it.
double dSollwertBereich(int kind, int unit);
