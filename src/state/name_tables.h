// The parameter name tables: the German, English and French name of every named parameter number,
// one row per device case. The texts are the program's own (UTF-8 inside the program); iGetParamName
// (state/names.h) picks the row and formats it.
#pragma once

#include <cstdint>
#include <span>

// The form or device state for which a row of the name tables holds. A row without a form holds for
// the full name and the window label alike.
enum class NamenFall : std::uint8_t {
    Immer,                    // both forms, every device state
    Voll,                     // full name only
    Label,                    // window label only
    ReglerAus,                // controller flag clear
    ReglerEin,                // controller flag set
    VollReglerAus,            // full name, controller flag clear
    VollReglerEin,            // full name, controller flag set
    Modus910,                 // controller mode (parameter 41) -9 or -10
    AndereModi,               // any other controller mode
    AndereModiBit2Aus,        // other modes, ident bit 2 clear
    AndereModiBit2Ein,        // other modes, ident bit 2 set
    VollOderLabelAndereModi,  // the full name; the window label in other modes
    LabelModus910,            // the window label in mode -9 or -10
    FamilieQmr,               // device family one
    FamilieVl6,               // device family two
    Bit2Aus,                  // ident bit 2 clear
    Bit2Ein,                  // ident bit 2 set
    PwmEingangA,              // scaling variant 1 and parameter 131 at 0: PWM command on input A
    PwmEingangB,              // scaling variant 2 and parameter 135 at 0: PWM command on input B
    KeinPwmEingangB,          // no PWM command on input B
    KeinPwmEingangABit2Aus,   // no PWM command on input A, ident bit 2 clear
    KeinPwmEingangABit2Ein,   // no PWM command on input A, ident bit 2 set
    Feature50Aus,             // capability 50 clear
    Feature50Ein,             // capability 50 set
    Minus3Minus4Aus,          // neither controller mode -3 nor -4 in use
    Minus3OderMinus4,         // controller mode -3 or -4 in use
    Minus3Aus,                // controller mode -3 not in use
    Minus3Ein,                // controller mode -3 in use
    Sollwertart0,             // setpoint kind 0 (position)
    Sollwertart1,             // setpoint kind 1 (pressure)
    Sollwertart2,             // setpoint kind 2 (flow)
    Sensortyp0,               // pressure sensor type (parameter 10138) other than 1
    Sensortyp1,               // pressure sensor type 1 (two sensors)
    Nummeriert,               // the element number is appended (element rule)
    Ergebnis0,                // the text is written, yet the name counts as missing
};

// One row: a parameter number, the case it holds for, and its texts in German, English and French.
struct NamenZeile {
    std::int32_t nr;
    NamenFall fall;
    const char* text[3];
};

// The rows of parameter `nr`, in table order; empty when the number has no name.
std::span<const NamenZeile> NamenZeilen(int nr);

// The two tables whole (numbers 1 to 366, and 501 on), each sorted by number.
std::span<const NamenZeile> NamenTabelleEinstellungen();
std::span<const NamenZeile> NamenTabelleWerte();
