// Small helpers of the dictionary tests: set and read values, choose the device or only its ident.
#pragma once

#include <string>

#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"

inline void Real(int nr, double v, int idx = 0) {
    iSetParamWert(nr, idx, nullptr, 0, v);
}
inline void Int(int nr, int v, int idx = 0) {
    iSetParamWert(nr, idx, nullptr, v, 0.0);
}
inline void Text(int nr, const char* value) {
    iSetParamWert(nr, 0, value, 0, 0.0);
}
inline double RealVon(int nr, int idx = 0) {
    double v = -12345.0;
    iGetParamWert(nr, idx, nullptr, nullptr, &v);
    return v;
}

// Chooses family (0 or 1), card type (ident character 10 and the controller flag), solenoid count
// and fieldbus letter on top of the usual ident "011101014A02100H".
inline void Geraet(int familie, int karte, int magnete = 2, char bus = 'A') {
    std::string kennung = "011101014A02100H";
    kennung[9] = bus;
    kennung[10] = static_cast<char>('0' + karte);
    kennung[11] = static_cast<char>('0' + magnete);
    SET_GERAETEKENNUNG(kennung.c_str());
    SET_VL6_FAMILIE(familie);
    SET_REGLER(karte);
}

// Sets only the ident: fieldbus letter, card-type digit and solenoid count on top of the usual
// ident (family and controller flag stay as they are).
inline void Kennung(char bus, int kartentyp, int magnete) {
    std::string kennung = "011101014A02100H";
    kennung[9] = bus;
    kennung[10] = static_cast<char>('0' + kartentyp);
    kennung[11] = static_cast<char>('0' + magnete);
    SET_GERAETEKENNUNG(kennung.c_str());
}
