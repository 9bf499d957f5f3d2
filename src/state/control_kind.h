// Which control a parameter window creates for a parameter and the values of the attributes the
// window engine sets on it, in the numbers of the user-interface layer:
//   styles: 100 numeric, 170 text, 301 list of choices, 262 two-state indicator, 200 the step
//   buttons of 509/510, 231 the control of 504;
//   attribute 620 control mode (1 editable, 0 display only), 737 (1 value entered, 0 value only
//   shown), 700 (0 free text, 32 integer or identification text, 16 real value), 760 maximum text
//   length, 920 on-state colour (RGB, 00FF00h green; -1 leaves the colour as created).
// The answers do not depend on the window nor on the element index.
#pragma once

constexpr int STIL_NUMERISCH = 100;
constexpr int STIL_TEXT = 170;
constexpr int STIL_STUFE = 200;
constexpr int STIL_SOLLWERTVORGABE = 231;
constexpr int STIL_ANZEIGE = 262;
constexpr int STIL_LISTE = 301;
constexpr int FARBE_GRUEN = 0x00FF00;
constexpr int KEINE_FARBE = -1;

// The control style of the parameter; 100 for numbers no rule names.
int iGetParamCtrlStyle(int nr);

// 1 editable, 0 display only, following the ON-Line state, status byte 1 and the controller mode.
int iGetParamCtrlModus(int nr);

// 1 or 0 (value entered or only shown); 1 for numbers no rule names.
int iGetParamAttr737(int nr);

// 0, 16 or 32. Looks up the value type of most numbers; a number that is not in the data set
// writes an error-log entry and gives 16.
int iGetParamAttr700(int nr);

// The text length of a text parameter minus 1; -1 for a parameter that is not a text.
int iGetParamMaxLaenge(int nr);

// which = 1 the first colour, any other value the second. A colour or -1 (none).
int iGetParamFarbe(int nr, int which);
