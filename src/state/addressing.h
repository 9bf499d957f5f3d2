// Device addressing of the parameters: the command groups that read and write a parameter, its
// position byte in them (20h + index within the group), how many values a group carries and whether
// the connected device offers a group.
#pragma once

// Read group (into *group) and read position of element idx of parameter nr. Without a read group,
// and for unknown numbers: group 0 and -1. A position below 20h means the value is not transferred.
int iGetParamLeseBefehl(int* group, int nr, int idx);

// The same for the write group and write position.
int iGetParamSchreibBefehl(int* group, int nr, int idx);

// Value count of a command group (low byte of `group`) on the connected device into *count;
// result 1 for a group the count table knows, else count 0 and result 0.
int iBefehlWertAnzahl(signed char* count, int group);

// 1 when the connected device offers the command group (low byte of `group`), else 0.
// Groups without a rule, also groups that exist nowhere, give 1.
int iBefehlVerfuegbar(int group);
