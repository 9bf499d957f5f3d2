// The windows of the Parameter menu and the fixed-setpoint window of the Profile menu. Each takes
// no argument, runs its window modally on the parameter-window frame and returns when it has been
// closed; the menu callbacks call them and refresh the menu bar afterwards. Main thread only.
#pragma once

// Ramps, window code "G".
void vParameterRampe();
// Setpoint generator, window code "F" (controller modes other than -9 and -10).
void vParameterSollwertGenerator();
// Fixed setpoints of amplifier cards, window code "U".
void vFestsollwerte();
// Efficiency and the ordered motor limits, window code "R".
void vParameterWirkungsgrad();
// Setpoint generator of the controller modes -9 and -10: ramps and speeds per parameter set on the
// pages "Position" and "Druck", window code "V".
void vParameterSollwertGeneratorPQ();
// Controller values of one set or, in mode -10, of both sets on two pages, window code "2".
void vParameterRegler();
// Target, trailing and solenoid-off windows of one set or, in mode -10, of both sets, window
// code "3".
void vParameterAllgemein();
// Temperature-measurement settings behind the service password, window code "T".
void vTempMessEinstellungen();

// Kept for the run of the program: the tab page (the parameter set) last used in each window with
// the pages "Position" and "Druck", and the symmetric check boxes of the controller window (element
// 0 the only or first set, 1 the second set). All 0 at program start.
extern int ParTabMerkerSollGenPQ;
extern int ParTabMerkerRegler;
extern int ParTabMerkerAllgemein;
extern int RegSymmetrisch[2];
