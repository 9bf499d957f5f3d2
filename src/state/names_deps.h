// Program-state getters that the parameter names read. Stand-in declarations until the program
// state headers exist; removed then.
#pragma once

int GET_SPRACHE();
int GET_VL6_FAMILIE();
int GET_MAGNET();
int GET_SOLLWERTART();
int GET_MODUS_MINUS3();
int GET_MODUS_MINUS4();
int GET_REGLER();
int GET_PARAMETERSATZ_2();
int GET_FEATURE_IDENT_BIT2();
int GET_FEATURE_46();
int GET_FEATURE_50();
int iGetParamInt(int nr, int idx);
int iGetParamSatz();
int iGetParamSatzAnzahl(int nr, int* second);
