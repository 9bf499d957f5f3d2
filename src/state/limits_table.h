// The constant part of the limits and defaults: one row per parameter range with its value type and,
// for minimum, maximum and default, a fixed value, a rule computed from the device state, nothing
// written, or no answer; with the step class of the answer.
#pragma once

#include <cstdint>

enum class GrenzArt : std::uint8_t {
    Keine,  // no answer: result 0, buffer untouched
    Fest,   // the fixed value
    Regel,  // computed from the device state and the data set
    Leer    // result 1, nothing written
};

struct GrenzZelle {
    GrenzArt art = GrenzArt::Keine;
    std::int8_t klasse = 0;  // step class 1-5, 0 none
    double wert = 0.0;
};

enum class WertTyp : std::uint8_t { Text, Ganzzahl, Real, Beliebig };

struct GrenzZeile {
    int von;
    int bis;
    WertTyp typ;
    GrenzZelle min;
    GrenzZelle max;
    GrenzZelle def;
    const char* text;  // text default
};

// The row that holds parameter nr, or null for a number without limits or default.
const GrenzZeile* GrenzZeileSuchen(int nr);

// Every row, sorted by number, and their count (for tests).
const GrenzZeile* GrenzZeilen(int* count);
