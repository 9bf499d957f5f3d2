// The fieldbus descriptor lists that a card with a fieldbus interface delivers on the read
// commands 90h to 94h (process data names, units and scaling; state names; bus settings), kept
// per fieldbus kind, and the data-set stamp (name, date and time, write group B6h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of the process-data list (90h); texts are UTF-8.
struct FeldbusPzdEintrag {
    std::string name;     // at most 24 characters
    std::string einheit;  // at most 10 characters
    std::int32_t ganz = 0;
    double real = 0.0;
};
// One entry of the 92h list.
struct FeldbusWertepaar {
    std::int32_t a = 0;
    std::int32_t b = 0;
};

// A list of one kind: count -1 after it was cleared (not read), 0 when the card reports none or
// the last read failed, else the number of entries held.
template <typename T>
struct FeldbusListe {
    int anzahl = -1;
    std::vector<T> eintraege;
};

struct FeldbusListenSatz {
    FeldbusListe<FeldbusPzdEintrag> pzd;  // 90h
    FeldbusListe<std::string> zustaende;  // 91h, names of at most 14 characters
    FeldbusListe<FeldbusWertepaar> liste92;
    FeldbusListe<std::int32_t> liste93;
    FeldbusListe<std::int32_t> liste94;
};

// The lists of the fieldbus kinds 0 and 1; the kind in use is the value of parameter 581.
extern FeldbusListenSatz FeldbusListen[2];
// The kind in use (parameter 581): 1 for 1, 0 for every other value.
int iFeldbusArt();

// Not 0 when the fieldbus lists must be read again: 1 at program start and after going OFF-Line,
// 2 while a configuration window has changed what the lists describe (it turns 2 into 1 on OK);
// the fieldbus diagnosis clears it once it has read them.
extern int iFeldbusListenNeuLesen;

// Results of the list readers.
constexpr int FELDBUS_UEBERTRAGUNGSFEHLER = -2;
constexpr int FELDBUS_UNGUELTIG = -3;
constexpr int FELDBUS_SPEICHER = -4;
constexpr int FELDBUS_INTERN = -5;

// Mode 0 clears the list of the current kind and returns -1; mode 1 reads it from the card and
// returns the number of entries (0 if none), or -2 (transfer error), -3 (invalid data); any other
// mode returns -5. A failed read leaves the list empty (count 0). They expect an open transfer
// bracket (A2h sent) and allocated answer buffers.
int FELDBUS_LISTE_90_LESEN(int mode);
int FELDBUS_LISTE_91_LESEN(int mode);
int FELDBUS_LISTE_92_LESEN(int mode);
int FELDBUS_LISTE_93_LESEN(int mode);
int FELDBUS_LISTE_94_LESEN(int mode);

// Reads the list of command `group` (90h to 94h) on answer buffers of its own; shows the invalid-
// data and internal-error messages. Returns 0 on success, 1 on any failure.
int FELDBUS_LISTEN_LESEN(int group);

// Stamps the data set: with `withName` 0 writes date and time as far as they changed; with 1 also
// takes the name from the file name (parameter 643) and writes the whole group B6h. `types` is
// ParameterTypen. Returns the group write's result, or 0 when nothing had to be written.
int DATENSATZ_INFO_SCHREIBEN(char withName, int types[]);

// The stamp name of a file name: its characters up to the first '.', a name of eight or more
// characters cut to seven followed by "»". Written into `out` of `size` bytes.
void DatensatzName(char* out, int size, const char* dateiname);
