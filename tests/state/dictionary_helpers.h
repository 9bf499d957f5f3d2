// Small set-up helpers for the dictionary tests: a device ident from its parts and integer values.
#pragma once

#include <string>

#include "state/device_ident.h"
#include "state/parameters.h"

// Sets the ident with fieldbus letter, card-type digit and solenoid count (the rest as the default).
inline void Geraet(char bus, int kartentyp, int magnete) {
    std::string ident = "011101014A02100H";
    ident[9] = bus;
    ident[10] = static_cast<char>('0' + kartentyp);
    ident[11] = static_cast<char>('0' + magnete);
    SET_GERAETEKENNUNG(ident.c_str());
}

inline void Int(int nr, int value, int idx = 0) {
    iSetParamWert(nr, idx, nullptr, value, 0.0);
}

inline void Text(int nr, const char* value) {
    iSetParamWert(nr, 0, value, 0, 0.0);
}
