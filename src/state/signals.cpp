/*
 * Answers which process-value parameter carries a recordable signal, whether the device offers it
 * and how a recording channel presents it. A constant table gives the base data per device family;
 * the feature and card queries then adjust its column mask and properties on each call, so answers
 * follow the current device state. The channel functions read the signal number from parameter 303
 * and look it up there. Conversion factors are the exception: they are kept in a shared array that
 * must be refreshed before it is read and again after a change.
 */
#include "state/signals.h"

#include <cstdint>
#include <string>

#include "state/device_ident.h"
#include "state/factors.h"
#include "state/names.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/text_buffer.h"

double KanalFaktorTabelle[ANZAHL_KANAELE];

namespace {

int gAktuellerKanal = 0;

// Columns in which a signal is offered, one bit per column (bit 0 column 0 ...).
constexpr std::uint8_t K0 = 1, K1 = 2, K2 = 4, KALLE = K0 | K1 | K2;

// Several signals can share a list position and differ only in the code: on family two, signals 14
// and 15 both stand at position 14 with codes 1000 and 1001. A code of -1 adds no number to the
// label.
struct Eigenschaften {
    std::int16_t position;  // list position
    std::int16_t code;      // sub-choice code
    std::int8_t art;        // 2 analog, 3 on/off, 0 no signal
};

// The row index is the signal number held in parameter 303, so inserting or moving a row changes
// what stored channel settings refer to. A mask of K1 | K2 is 6: the signal is offered in columns
// 1 and 2 but not in 0.
struct Signal {
    int parameter1;  // family one
    std::uint8_t spalten1;
    Eigenschaften e1;
    int parameter2;  // family two
    std::uint8_t spalten2;
    Eigenschaften e2;  // card types 0 and 1
};

// clang-format off
constexpr Signal kSignale[ANZAHL_SIGNALE] = {
    {1002, K0 | K1, {0, -1, 2},  1002, KALLE,   {0, -1, 2}},
    {1015, 0,       {1, -1, 2},  1015, 0,       {1, -1, 2}},
    {1003, K0 | K1, {2, -1, 2},  1003, KALLE,   {2, -1, 2}},
    {1004, 0,       {3, -1, 2},  1004, 0,       {3, -1, 2}},
    {1016, 0,       {4, -1, 2},  1016, 0,       {4, -1, 2}},
    {1005, 0,       {5, -1, 2},  1005, 0,       {5, -1, 2}},
    {1020, K1,      {6, -1, 2},  1020, K1 | K2, {6, -1, 2}},
    {1021, K1,      {7, -1, 2},  1021, K1 | K2, {7, -1, 2}},
    {1017, K1,      {8, -1, 2},  1017, K1 | K2, {8, -1, 2}},
    {1006, K0 | K1, {9, -1, 2},  1006, KALLE,   {9, -1, 2}},
    {1007, K0 | K1, {10, -1, 2}, 1007, KALLE,   {10, -1, 2}},
    {1008, K0 | K1, {11, -1, 2}, 1008, KALLE,   {11, -1, 2}},
    {1009, K0 | K1, {12, -1, 2}, 1009, KALLE,   {12, -1, 2}},
    {1001, K0 | K1, {13, -1, 2}, 1001, KALLE,   {13, -1, 2}},
    {1010, K0 | K1, {14, -1, 3}, 1010, KALLE,   {14, 1000, 3}},
    {1011, K0 | K1, {15, -1, 3}, 1010, K1 | K2, {14, 1001, 3}},
    {1018, K1,      {16, -1, 3}, 1010, K2,      {0, -1, 3}},
    {1019, K1,      {17, -1, 3}, 1010, K2,      {0, -1, 3}},
    {1022, K1,      {18, -1, 3}, 1010, K2,      {0, -1, 3}},
    {1023, 0,       {19, -1, 2}, 1010, K2,      {0, -1, 3}},
    {1024, 0,       {20, -1, 2}, 1010, K2,      {0, -1, 3}},
    {1025, 0,       {21, -1, 2}, 1010, K2,      {0, -1, 3}},
    {1028, 0,       {22, -1, 2}, 1011, KALLE,   {15, 1000, 3}},
    {1029, 0,       {23, -1, 2}, 1011, K1 | K2, {15, 1001, 3}},
    {1030, 0,       {24, -1, 2}, 1011, K2,      {0, -1, 3}},
    {-1,   0,       {0, -1, 2},  1011, K2,      {0, -1, 3}},
    {-1,   0,       {0, -1, 2},  1018, K1 | K2, {16, -1, 3}},
    {-1,   0,       {0, -1, 2},  1019, K1 | K2, {17, -1, 3}},
    {-1,   0,       {0, -1, 2},  1022, K1 | K2, {18, -1, 3}},
    {-1,   0,       {0, -1, 2},  1023, 0,       {19, -1, 2}},
    {-1,   0,       {0, -1, 2},  1024, 0,       {20, -1, 2}},
    {-1,   0,       {0, -1, 2},  1025, 0,       {21, -1, 2}},
    {-1,   0,       {0, -1, 2},  1026, K2,      {22, -1, 2}},
    {-1,   0,       {0, -1, 2},  1027, K2,      {23, -1, 2}},
    {-1,   0,       {0, -1, 2},  10001, 0,      {24, -1, 2}},
    {-1,   0,       {0, 0, 0},   10002, 0,      {25, -1, 2}},
    {-1,   0,       {0, 0, 0},   10003, 0,      {26, -1, 2}},
    {-1,   0,       {0, 0, 0},   11039, 0,      {29, -1, 2}},
    {-1,   0,       {0, 0, 0},   11031, 0,      {30, -1, 2}},
    {-1,   0,       {0, 0, 0},   11032, 0,      {31, -1, 2}},
    {-1,   0,       {0, 0, 0},   11033, 0,      {32, -1, 2}},
    {-1,   0,       {0, 0, 0},   11034, 0,      {33, -1, 2}},
    {-1,   0,       {0, 0, 0},   11035, 0,      {34, -1, 2}},
    {-1,   0,       {0, 0, 0},   11036, 0,      {35, -1, 2}},
    {-1,   0,       {0, 0, 0},   11037, 0,      {36, -1, 2}},
    {-1,   0,       {0, 0, 0},   11038, 0,      {37, -1, 2}},
    {-1,   0,       {0, 0, 0},   10004, 0,      {0, -1, 2}},
    {-1,   0,       {0, 0, 0},   10005, 0,      {0, -1, 2}},
    {-1,   0,       {0, 0, 0},   10006, 0,      {0, -1, 2}},
    {0,    0,       {0, 0, 0},   11040, 0,      {0, -1, 3}},
    {0,    0,       {0, 0, 0},   11041, 0,      {0, -1, 3}},
    {0,    0,       {0, 0, 0},   11042, 0,      {0, -1, 3}},
    {0,    0,       {0, 0, 0},   11043, 0,      {27, -1, 2}},
    {0,    0,       {0, 0, 0},   11044, 0,      {28, -1, 2}},
};
// clang-format on

void Setzen(std::uint8_t& spalten, std::uint8_t bits, bool an) {
    spalten = an ? static_cast<std::uint8_t>(spalten | bits) : static_cast<std::uint8_t>(spalten & ~bits);
}

// The columns in which the connected device offers `signal` (0-53) now.
std::uint8_t Spalten(int signal) {
    const Signal& s = kSignale[signal];
    const bool vl6 = GET_VL6_FAMILIE() != 0;
    std::uint8_t spalten = vl6 ? s.spalten2 : s.spalten1;
    const int bus = GET_BUSTYP();
    if (signal == 1 && (bus == 'B' || bus == 'C')) spalten = KALLE;
    if ((signal == 3 || signal == 5) && GET_FEATURE_IDENT_BIT2()) spalten |= K0;
    // The two families use some signal numbers for different parameters, so their rules are kept
    // apart: signal 22 is parameter 1028 on family one and 1011 on family two.
    if (!vl6) {
        if (signal == 19 && GET_TEMPERATUR()) spalten = GET_FEATURE_44() ? KALLE : 0;
        if ((signal == 20 || signal == 21) && GET_LVDT()) spalten = KALLE;
        const bool m3 = GET_MODUS_MINUS3() != 0;
        if (signal == 22 || signal == 23) Setzen(spalten, K1, m3 || GET_MODUS_MINUS4());
        if (signal == 24) Setzen(spalten, K1, m3);
    } else {
        const int karte = GET_KARTENTYP();
        if (signal == 37 && karte != 0 && GET_SOLLWERTVORGABE()) spalten = KALLE;
        if (signal >= 34 && signal <= 36 && GET_FEATURE_52()) spalten |= K1 | K2;
        // The table gives these two signals column 2 only; card type 2 adds column 0, which makes
        // the mask 4 | 1 = 5.
        if ((signal == 32 || signal == 33) && karte == 2) spalten |= K0;
        if (signal >= 38 && Modus910()) spalten |= K2;
    }
    return spalten;
}

// The signal on `channel` (0-5, -1 the current channel), or -1 when no signal can be read.
int KanalSignal(int channel) {
    // The substitution comes before the range check because the current channel is stored
    // unchecked; one outside 0-5 therefore ends as -1 too.
    if (channel == -1) channel = gAktuellerKanal;
    if (channel < 0 || channel >= ANZAHL_KANAELE) return -1;
    return iGetParamInt(303, channel);
}

// True when the channel's signal asks for the coarse steps (0.1 and 1.0).
bool GrobeSchritte(int channel) {
    const int signal = KanalSignal(channel);
    if (!GET_MODUS_MINUS3()) return false;
    // On family one these signals carry parameters 1003, 1017 and 1030, whose unit in this mode
    // follows parameter 126; the coarse steps apply only while that is 0. Signal 23 gets them
    // whatever 126 holds.
    if (signal == 2 || signal == 8 || signal == 24) return iGetParamInt(126, 0) == 0;
    return signal == 23;
}

}  // namespace

int iGetSignalParam(int* nr, int column, int signal) {
    if (signal < 0 || signal >= ANZAHL_SIGNALE) {
        if (nr) *nr = -1;
        return 0;
    }
    const bool vl6 = GET_VL6_FAMILIE() != 0;
    // Card type 2 has its own controller column; the remapping precedes both the range check and
    // the mask test, so callers can go on passing 0 or 1.
    if (vl6 && column == 1 && GET_KARTENTYP() == 2) column = 2;
    // The number is written before the offer is tested, so a caller that gets 0 back must not take
    // *nr as an offered parameter.
    if (nr) *nr = vl6 ? kSignale[signal].parameter2 : kSignale[signal].parameter1;
    if (column < 0 || column > 2) return 0;
    return (Spalten(signal) >> column) & 1;
}

int iGetSignalEigenschaft(int signal, int property) {
    if (signal < 0 || signal >= ANZAHL_SIGNALE || property < 0 || property > 4) return -1;
    if (property > 2) return 0;
    Eigenschaften e = kSignale[signal].e1;
    if (GET_VL6_FAMILIE()) {
        e = kSignale[signal].e2;
        const int karte = GET_KARTENTYP();
        // These signals are further bits of the word in parameter 1010, so they move to its list
        // position with consecutive codes: signal 18 gets 1002 + 2 = 1004, which the label shows
        // as number 5.
        if ((karte == 2 || GET_PROFILGENERATOR()) && signal >= 16 && signal <= 21) {
            e.position = 14;
            e.code = static_cast<std::int16_t>(1002 + (signal - 16));
        }
        if (karte == 2 && (signal == 24 || signal == 25)) {
            e.position = 15;
            e.code = static_cast<std::int16_t>(1002 + (signal - 24));
        }
        // Two groups share list positions here and are told apart by code: signals 34-36 and 46-48
        // at 24-26, signals 26-27 and 49-50 at 16-17, the first of each pair with 2000 and the
        // second with 2001. Both codes lie outside 1000-1999, so no number is added to the label.
        if (karte == 2 && Modus910()) {
            if (signal == 26 || signal == 27 || (signal >= 34 && signal <= 36)) e.code = 2000;
            if (signal >= 46 && signal <= 48) {
                e.position = static_cast<std::int16_t>(24 + (signal - 46));
                e.code = 2001;
            }
            if (signal == 49 || signal == 50) {
                e.position = static_cast<std::int16_t>(16 + (signal - 49));
                e.code = 2001;
            }
            if (signal == 51) e.position = 38;
        }
    }
    switch (property) {
        case 0:
            return e.position;
        case 1:
            return e.code;
        default:
            return e.art;
    }
}

double dGetKanalFaktor(int channel) {
    if (channel < 0 || channel >= ANZAHL_KANAELE) return 1.0;
    int nr = -1;
    if (!iGetSignalParam(&nr, GET_REGLERART(), iGetParamInt(303, channel))) return 1.0;
    double faktor = 1.0;
    iGetParamFaktor(&faktor, nr);
    return faktor;
}

double dKanalFaktoren(int channel, int refresh) {
    // A refresh ignores `channel`. Until the first one the array holds zeros, so a read before it
    // returns 0 rather than a neutral 1.0.
    if (refresh) {
        for (int k = 0; k < ANZAHL_KANAELE; ++k) KanalFaktorTabelle[k] = dGetKanalFaktor(k);
        return 1.0;
    }
    if (channel < 0 || channel >= ANZAHL_KANAELE) return 1.0;
    return KanalFaktorTabelle[channel];
}

void vGetKanalName(char* text, int channel) {
    vGetKanalName(text, KANAL_NAME_GROESSE, channel);
}

void vGetKanalName(char* text, std::size_t size, int channel) {
    if (!text || size == 0) return;
    const int signal = KanalSignal(channel);
    int nr = -1;
    // The channel is checked here again because KanalSignal accepts -1 as the current channel,
    // while a label for -1 must be blank.
    if (channel < 0 || channel >= ANZAHL_KANAELE || !iGetSignalParam(&nr, GET_REGLERART(), signal)) {
        TextKopierenBegrenzt(text, size, " ");
        return;
    }
    char name[PARAM_NAME_GROESSE] = "";
    iGetParamName(name, sizeof name, nr, 0, 0);
    std::string label = name;
    const int code = iGetSignalEigenschaft(signal, 1);
    if (code >= 1000 && code <= 1999) {
        label += GET_SPRACHE() == 2 ? " No." : " Nr.";
        label += std::to_string(code - 999);
    }
    TextKopierenBegrenzt(text, size, label.c_str());
}

double dKanalSkalaSchritt(int channel) {
    return GrobeSchritte(channel) ? 0.1 : 0.01;
}

double dKanalOffsetSchritt(int channel) {
    return GrobeSchritte(channel) ? 1.0 : 0.1;
}

int iAktuellerKanal(int mode, int value) {
    if (mode == 0) gAktuellerKanal = value;
    return gAktuellerKanal;
}

void SignaleZuruecksetzen() {
    for (double& f : KanalFaktorTabelle) f = 0.0;
    gAktuellerKanal = 0;
}
