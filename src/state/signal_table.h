// The table of the 54 recordable signals as the recording works with it: per signal the
// process-value parameter the device offers it on, and its properties.
#pragma once

#include <cstddef>

// One recordable signal: parameter (-1 when the device does not offer the signal), list position,
// supplementary code, kind, and two reserved fields that are always 0.
struct SignalEintrag {
    int parameter;
    int listenPosition;
    int zusatzCode;
    int art;
    int reserviert1;
    int reserviert2;
};

constexpr int SIGNAL_TABELLE_GROESSE = 54;

// Fills the 54 entries of `table` from the recordable-signal lookups for the current controller
// kind. Returns 0.
int InitSignalTabelle(SignalEintrag* table);

// Buffer size GetSignalEinheit needs.
constexpr std::size_t SIGNAL_EINHEIT_GROESSE = 320;

// Writes the unit of parameter nr in brackets (element 0) into `text` (SIGNAL_EINHEIT_GROESSE
// bytes) as the unit lookup gives it, "[?]" when the lookup writes nothing, "n.a." for the number -1.
void GetSignalEinheit(char* text, int nr);
