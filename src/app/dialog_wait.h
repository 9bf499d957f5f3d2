// The wait of the frame's small fixed dialogs (print dialog, hardware-configuration and bit
// editor): the next commit on the dialog's panel, or its close box. Main thread only.
#pragma once

// Makes the panel's close box answer iPanelWarten (installs the panel's callback).
void vSchliessenMelden(int panel);

// Waits for the next commit of a control of `panel` (events of other panels are dropped) and
// returns the control; 0 when the user closed the panel with its close box, or when no event can
// come (no display). Timers and repaints go on meanwhile.
int iPanelWarten(int panel);
