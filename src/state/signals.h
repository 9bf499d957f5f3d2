// The recordable signals: for each of the 54 signals the process-value parameter that carries it on
// the connected device family, whether the device offers it, and its presentation properties; the
// conversion factor, label and scale and offset steps of the six recording channels; and the
// channel the recording dialog works on.
#pragma once

#include <cstddef>

constexpr int ANZAHL_SIGNALE = 54;
constexpr int ANZAHL_KANAELE = 6;

// The conversion factors of the six channels as last refreshed by dKanalFaktoren; 0 at load.
extern double KanalFaktorTabelle[ANZAHL_KANAELE];

// Writes the process-value parameter of `signal` for the family into *nr (-1 for a signal outside
// 0-53 and for one the family does not carry). Column: 0 no controller, 1 controller (callers pass
// GET_REGLERART); on family two column 1 counts as 2 on card type 2. Returns 1 when the device
// offers the signal in that column, else 0.
int iGetSignalParam(int* nr, int column, int signal);

// Property 0 (list position), 1 (sub-choice code) or 2 (kind) of `signal`; 0 for properties 3 and
// 4; -1 for any other property or a signal outside 0-53.
int iGetSignalEigenschaft(int signal, int property);

// Conversion factor of the signal on `channel` (element of parameter 303); 1.0 when the device does
// not offer it or the channel is outside 0-5.
double dGetKanalFaktor(int channel);

// With `refresh` set: recomputes all six entries of KanalFaktorTabelle and returns 1.0. Without:
// returns the stored entry of `channel` (1.0 for a channel outside 0-5).
double dKanalFaktoren(int channel, int refresh);

// Bytes a channel label needs: a parameter name, a blank, "Nr." and a number.
constexpr std::size_t KANAL_NAME_GROESSE = 288;

// Writes the label of `channel` into `text` (KANAL_NAME_GROESSE bytes): the name of the signal's
// parameter in the current language, followed for a bit of a digital word by " Nr." ("No." in
// French) and the bit number counted from 1; a single blank when the device does not offer the
// signal or the channel is outside 0-5.
void vGetKanalName(char* text, int channel);
// As above, writing at most `size` bytes; a longer label is cut at a character boundary.
void vGetKanalName(char* text, std::size_t size, int channel);

// Step of the scale control and of the offset control of `channel` (0-5, or -1 for the current
// channel). A channel whose signal cannot be read gets 0.01 and 0.1.
double dKanalSkalaSchritt(int channel);
double dKanalOffsetSchritt(int channel);

// Mode 0 stores `value` as the current channel; every mode returns the current channel.
int iAktuellerKanal(int mode, int value);

// Returns the channel factors and the current channel to their load values. Only tests call it.
void SignaleZuruecksetzen();
