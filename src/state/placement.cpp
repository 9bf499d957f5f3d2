/*
 * Answers two questions about the control of a parameter: on which tab page it goes and at which
 * sort position. Each public function looks the number up in its own range table, takes the rule
 * named there and evaluates it against the connected device, the data set and the window code.
 * Nothing is kept between calls, so an answer holds only until the operating mode, the active set
 * or a capability changes. Page and position come from separate tables that have to agree:
 * parameters sharing a page have places laid out around one another, so a change in one table
 * calls for a look at the other.
 */
#include "state/placement.h"

#include <iterator>

#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/range_table.h"

namespace {

// Reads parameter 41 afresh on each call. A refused read gives 0 from iGetParamInt and so counts
// as another mode.
bool Modus10() {
    return iGetParamInt(41, 0) == -10;
}
// Efficiency mode: controller mode -3 or -4 on a device with that variant.
bool Wirkungsgrad() {
    return GET_MODUS_MINUS3() == 1 || GET_MODUS_MINUS4() == 1;
}
bool BusBC() {
    return GET_BUSTYP() == 'B' || GET_BUSTYP() == 'C';
}
// Reduces a flag to exactly 0 or 1 because the result is added to a position: a flag that holds
// some other non-zero value must still move a control by one place only.
int Bit(int flag) {
    return flag ? 1 : 0;
}
// The null test has to come first. An empty code needs no test of its own, since its first
// character is the terminator and matches no letter.
bool Beginnt(const char* fenster, char c) {
    return fenster && fenster[0] == c;
}

// ---- Pages ----

enum class Seite {
    kKennlinie,      // 1 with characteristic optimisation, else 0
    kSatzAbloesend,  // active set + 1 in mode -10, else 0
    kAbloesend,      // 1 in mode -10, else 0
    kPq,             // 1 in mode -9/-10, else 0
    kSollwertA,      // 1 with controller, mode -9/-10 or ident bit 2, else 0
    kSollwertB,      // 0 in mode -9/-10, else 2
    kRueckfuehrung,  // 2 in mode -9/-10, else 3
    kDigitalsensor,  // 0 in efficiency mode, 2 in mode -9/-10, else 3
    kWirkungsgrad4,  // 4 in efficiency mode, else 0
    kVolumen,        // in efficiency mode 1 with controller or ident bit 2, else 0
    kEinheit,        // 3 in efficiency mode, 5 in mode -9/-10, else 4
    kDruck3,         // 3 in mode -9/-10, else 0
    kDruck4,         // 4 in mode -9/-10, else 0
    kDruck5,         // 5 in mode -9/-10, else 0
    kIstwert1021,    // by the window code
    kEins,
    kZwei
};

// Both ends belong to the range; a single number has von equal to bis.
struct SeitenBereich {
    int von;
    int bis;
    Seite regel;
};

// A number needs an entry here only if its page can differ from 0, because iGetParamSeite answers
// 0 for a number without one. Parameter 41, for example, has no entry and stays on page 0.
constexpr SeitenBereich kSeiten[] = {{1, 1, Seite::kSollwertA},
                                     {2, 2, Seite::kKennlinie},
                                     {3, 3, Seite::kSollwertB},
                                     {4, 4, Seite::kKennlinie},
                                     {11, 14, Seite::kKennlinie},
                                     {19, 19, Seite::kKennlinie},
                                     {21, 24, Seite::kSatzAbloesend},
                                     {25, 26, Seite::kAbloesend},
                                     {31, 36, Seite::kPq},
                                     {38, 39, Seite::kPq},
                                     {91, 108, Seite::kSatzAbloesend},
                                     {111, 112, Seite::kKennlinie},
                                     {122, 123, Seite::kEinheit},
                                     {124, 125, Seite::kWirkungsgrad4},
                                     {126, 127, Seite::kVolumen},
                                     {131, 134, Seite::kSollwertA},
                                     {135, 138, Seite::kSollwertB},
                                     {139, 141, Seite::kRueckfuehrung},
                                     {142, 144, Seite::kWirkungsgrad4},
                                     {151, 151, Seite::kEins},
                                     {171, 171, Seite::kZwei},
                                     {191, 191, Seite::kSollwertA},
                                     {192, 192, Seite::kSollwertB},
                                     {193, 196, Seite::kRueckfuehrung},
                                     {197, 200, Seite::kSollwertA},
                                     {221, 222, Seite::kKennlinie},
                                     {351, 358, Seite::kEins},
                                     {359, 366, Seite::kZwei},
                                     {1001, 1009, Seite::kEins},
                                     {1010, 1011, Seite::kZwei},
                                     {1015, 1020, Seite::kEins},
                                     {1021, 1021, Seite::kIstwert1021},
                                     {1022, 1030, Seite::kEins},
                                     {1191, 1195, Seite::kDigitalsensor},
                                     {1201, 1204, Seite::kWirkungsgrad4},
                                     {10131, 10137, Seite::kDruck3},
                                     {10138, 10152, Seite::kDruck4},
                                     {10153, 10154, Seite::kDruck5},
                                     {11031, 11044, Seite::kEins}};
// A new range has to go in at its numeric place; out of order, it stops the build here instead of
// upsetting the lookup at run time.
static_assert(BereicheSortiert(kSeiten));

// Evaluates one page rule with the device state of the moment. The window code matters to
// kIstwert1021 alone; the other rules give the same page in every window.
int SeiteVon(Seite regel, const char* fenster) {
    switch (regel) {
        case Seite::kKennlinie:
            return GET_KL_OPTIMIERUNG() == 1 ? 1 : 0;
        case Seite::kSatzAbloesend:
            // A set number outside 0-1 (from a file) is no page: it counts as the first set.
            if (!Modus10()) return 0;
            return iGetParamSatz() == 1 ? 2 : 1;
        case Seite::kAbloesend:
            return Modus10() ? 1 : 0;
        case Seite::kPq:
            return Modus910() ? 1 : 0;
        case Seite::kSollwertA:
            // The conditional operator binds more loosely than ||, so the whole chain of three
            // conditions chooses between 1 and 0.
            return GET_REGLER() || Modus910() || GET_FEATURE_IDENT_BIT2() ? 1 : 0;
        case Seite::kSollwertB:
            return Modus910() ? 0 : 2;
        case Seite::kRueckfuehrung:
            return Modus910() ? 2 : 3;
        case Seite::kDigitalsensor:
            // Efficiency mode is asked first and therefore decides before modes -9/-10 are looked
            // at; kEinheit below keeps the same order.
            if (Wirkungsgrad()) return 0;
            return Modus910() ? 2 : 3;
        case Seite::kWirkungsgrad4:
            return Wirkungsgrad() ? 4 : 0;
        case Seite::kVolumen:
            return Wirkungsgrad() && (GET_REGLER() || GET_FEATURE_IDENT_BIT2()) ? 1 : 0;
        case Seite::kEinheit:
            if (Wirkungsgrad()) return 3;
            return Modus910() ? 5 : 4;
        case Seite::kDruck3:
            return Modus910() ? 3 : 0;
        case Seite::kDruck4:
            return Modus910() ? 4 : 0;
        case Seite::kDruck5:
            return Modus910() ? 5 : 0;
        case Seite::kIstwert1021:
            // In window "1" the parameter goes by the same test as kKennlinie, elsewhere it is
            // fixed on page 1. The two differ only without characteristic optimisation, when
            // window "1" gives page 0.
            if (Beginnt(fenster, '1')) return GET_KL_OPTIMIERUNG() == 1 ? 1 : 0;
            return 1;
        case Seite::kEins:
            return 1;
        case Seite::kZwei:
            return 2;
    }
    // Reached only for a value outside the enumeration, as each enumerator returns above. A new
    // enumerator without a case would end up here on page 0.
    return 0;
}

// ---- Positions ----

// How the position of a range is found. Most ranges number their parameters from `erste` on.
enum class Platz {
    // Parameter 10135 in the range 10133-10137 with erste 3 gets 3 + (10135 - 10133) = 5.
    kFest,         // erste + (nr - von)
    kVorgabe,      // as kFest, 4 further in window "V"
    kAuswahl,      // as kFest, 1 further with capability 51
    kVentilR,      // as kFest, + R
    kVentilRE,     // as kFest, + R + E
    kVentilRBE,    // as kFest, + R + B + E
    kEinheit,      // as kFest, 7 further in efficiency mode
    kQ,            // as kFest, + S
    kKennung541,   // 0 in window "D", else 5
    kElement,      // the element index (211)
    // Interleaves the two columns of a curve: element 3 of 223 gets 6 and element 3 of 224 gets 7,
    // so each pair stands together.
    kKurve,        // 2 x element index, + (nr - von) (223, 224)
    kRegler,       // window "2" row
    kLive,         // window "A" row
    kIstwert1021,  // 0 in window "1", else its place in window "A"
    kFeldbus       // window "E" row
};

// erste is the position of the number von before the device-dependent shift that art may add.
struct PlatzBereich {
    int von;
    int bis;
    int erste;
    Platz art;
};

// Numbers whose order on the page differs from their numeric order need entries of their own: 43
// and 44 take 1 and 2, 42 takes 3, 46 takes 4, 45 takes 5. A number missing here gets -1, that is
// no control, whereas one missing from kSeiten merely gets page 0.
constexpr PlatzBereich kPlaetze[] = {
    {1, 1, 5, Platz::kFest},         {2, 2, 7, Platz::kVentilRE},     {3, 3, 5, Platz::kFest},
    {4, 4, 8, Platz::kVentilRE},     {6, 6, 0, Platz::kFest},         {11, 14, 1, Platz::kVentilR},
    {19, 19, 5, Platz::kVentilR},    {21, 26, 0, Platz::kFest},       {31, 34, 0, Platz::kFest},
    {35, 36, 0, Platz::kVorgabe},    {38, 39, 2, Platz::kVorgabe},    {41, 41, 0, Platz::kFest},
    {42, 42, 3, Platz::kAuswahl},    {43, 44, 1, Platz::kAuswahl},    {45, 45, 5, Platz::kAuswahl},
    {46, 46, 4, Platz::kAuswahl},    {47, 47, 1, Platz::kFest},       {48, 48, 6, Platz::kAuswahl},
    {51, 51, 0, Platz::kFest},       {52, 52, 2, Platz::kFest},       {53, 53, 4, Platz::kFest},
    {54, 54, 1, Platz::kFest},       {55, 55, 3, Platz::kFest},       {56, 56, 4, Platz::kFest},
    {61, 61, 0, Platz::kFest},       {81, 86, 0, Platz::kFest},       {91, 108, 0, Platz::kRegler},
    {111, 112, 5, Platz::kVentilRE}, {121, 121, 0, Platz::kFest},     {122, 123, 0, Platz::kEinheit},
    {124, 125, 7, Platz::kFest},     {126, 127, 10, Platz::kFest},    {131, 134, 0, Platz::kFest},
    {135, 138, 0, Platz::kFest},     {139, 141, 0, Platz::kFest},     {142, 144, 0, Platz::kFest},
    {151, 151, 0, Platz::kFest},     {171, 171, 0, Platz::kFest},     {191, 191, 4, Platz::kFest},
    {192, 192, 4, Platz::kFest},     {193, 196, 3, Platz::kFest},     {197, 200, 6, Platz::kFest},
    {201, 210, 0, Platz::kFeldbus},  {211, 211, 0, Platz::kElement},  {221, 222, 8, Platz::kVentilRBE},
    {223, 224, 0, Platz::kKurve},    {251, 252, 1, Platz::kFest},     {322, 324, 0, Platz::kFest},
    {325, 327, 0, Platz::kFest},     {328, 328, 4, Platz::kFest},     {329, 329, 6, Platz::kFest},
    {330, 330, 3, Platz::kFest},     {331, 331, 5, Platz::kFest},     {332, 332, 7, Platz::kFest},
    {351, 358, 0, Platz::kFest},     {359, 359, 0, Platz::kFest},     {360, 360, 4, Platz::kFest},
    {361, 361, 1, Platz::kFest},     {362, 362, 5, Platz::kFest},     {363, 363, 2, Platz::kFest},
    {364, 364, 6, Platz::kFest},     {365, 365, 3, Platz::kFest},     {366, 366, 7, Platz::kFest},
    {504, 504, 0, Platz::kFest},     {505, 505, 1, Platz::kFest},     {506, 506, 4, Platz::kFest},
    {507, 508, 2, Platz::kFest},     {509, 510, 5, Platz::kFest},     {541, 541, 0, Platz::kKennung541},
    {542, 543, 3, Platz::kFest},     {544, 544, 6, Platz::kFest},     {545, 547, 0, Platz::kFest},
    {561, 561, 3, Platz::kFest},     {562, 563, 1, Platz::kFest},     {601, 601, 0, Platz::kFest},
    {641, 648, 0, Platz::kFest},     {801, 801, 0, Platz::kFest},     {1001, 1009, 0, Platz::kLive},
    {1010, 1011, 0, Platz::kFest},   {1015, 1020, 0, Platz::kLive},   {1021, 1021, 0, Platz::kIstwert1021},
    {1022, 1030, 0, Platz::kLive},   {1031, 1036, 1, Platz::kFest},   {1181, 1187, 0, Platz::kFest},
    {1191, 1195, 7, Platz::kFest},   {1196, 1197, 0, Platz::kQ},      {1198, 1198, 0, Platz::kFest},
    {1199, 1200, 3, Platz::kFest},   {1201, 1204, 3, Platz::kFest},   {1211, 1211, 0, Platz::kFeldbus},
    {10131, 10132, 0, Platz::kFest}, {10133, 10137, 3, Platz::kFest}, {10138, 10140, 0, Platz::kFest},
    {10141, 10145, 4, Platz::kFest}, {10146, 10147, 9, Platz::kFest}, {10148, 10152, 12, Platz::kFest},
    {10153, 10154, 2, Platz::kFest}, {11031, 11044, 0, Platz::kLive}};
static_assert(BereicheSortiert(kPlaetze));

// Window "2": the controller parameters numbered from 1 in the order of the row for the device;
// 108 is numbered only while the second parameter set exists.
constexpr int kRegler1[] = {91, 92, 108, 93, 95, 97, 99, 101, 94, 96, 98, 100, 102};
// Compared with kRegler1 this row adds 105, 103 and 104.
constexpr int kRegler2[] = {91, 92, 105, 108, 93, 95, 97, 103, 99, 101, 94, 96, 98, 104, 100, 102};
// Adds 106 and 107 to the numbers of kRegler2 and moves 103 and 104 up to stand directly behind 93
// and 94.
constexpr int kRegler3[] = {91, 92, 105, 108, 93, 103, 95, 97, 106, 99, 101, 94, 104, 96, 98, 107, 100, 102};

// Finds a place by counting the entries in front of it. In kRegler2, parameter 93 gets 5 with a
// second set (after 91, 92, 105, 108) and 4 without one, as the later entries close the gap.
template <std::size_t N>
int ReglerPlatz(const int (&reihe)[N], int nr) {
    int platz = 1;
    for (int p : reihe) {
        // The skip stands before the comparison, so without a second set 108 itself is not found
        // either and gets -1.
        if (p == 108 && !GET_PARAMETERSATZ_2()) continue;
        if (p == nr) return platz;
        ++platz;
    }
    // The row of this device does not contain the number, as with 106 in kRegler1; the caller then
    // places no control.
    return -1;
}

// Outside window "2" the controller parameters get no place at all. Capability 49 is asked before
// 43, so a device with both uses the longest row.
int ReglerPosition(int nr, const char* fenster) {
    if (!Beginnt(fenster, '2')) return -1;
    if (GET_FEATURE_49()) return ReglerPlatz(kRegler3, nr);
    return GET_FEATURE_43() ? ReglerPlatz(kRegler2, nr) : ReglerPlatz(kRegler1, nr);
}

// Window "A": conditions of the entries of a row.
enum class Live {
    kImmer,
    kBus,
    kBusBit2,
    kBit2,
    kLvdt,
    kTemperatur,
    kS,            // takes a number; the count advances past it only while S is set
    kSOhneZusatz,  // as kS, while neither LVDT nor temperature is present
    kKarte2
};

// One place of a row: the number and the condition under which the device has it. The order of the
// entries is the order in the window.
struct LiveEintrag {
    int nr;
    Live bedingung;
};

// The row for devices without controller; LivePosition chooses among the other four for devices
// with one.
constexpr LiveEintrag kLiveA[] = {
    {1015, Live::kBus},   {1016, Live::kBusBit2},    {1002, Live::kImmer},        {1003, Live::kImmer},
    {1004, Live::kBit2},  {1005, Live::kBit2},       {1024, Live::kLvdt},         {1025, Live::kLvdt},
    {1001, Live::kImmer}, {1023, Live::kTemperatur}, {11039, Live::kSOhneZusatz}, {1006, Live::kImmer},
    {1007, Live::kImmer}, {1008, Live::kImmer},      {1009, Live::kImmer}};
// Has no conditions, so the index is the position. Its 29 entries reach 28, the largest position
// this module gives.
constexpr int kLiveB[] = {1001,  1002,  1003,  1020,  1021,  1017,  11031, 11032, 11033, 11034,
                          11035, 11036, 11038, 11037, 11043, 11039, 11044, 1006,  1007,  1008,
                          1009,  1026,  1027,  1018,  1019,  1022,  11040, 11041, 11042};
// The counterpart of kLiveB for bus types B and C: 1015 and 1016 come in behind 1001, while 11043
// and 11044 drop out. Because of the kS entry, 11031 gets 9 with S set and otherwise 8, the same
// number as 11039.
constexpr LiveEintrag kLiveC[] = {
    {1001, Live::kImmer},  {1015, Live::kImmer},  {1016, Live::kImmer},  {1002, Live::kImmer},
    {1003, Live::kImmer},  {1020, Live::kImmer},  {1021, Live::kImmer},  {1017, Live::kImmer},
    {11039, Live::kS},     {11031, Live::kImmer}, {11032, Live::kImmer}, {11033, Live::kImmer},
    {11034, Live::kImmer}, {11035, Live::kImmer}, {11036, Live::kImmer}, {11038, Live::kImmer},
    {11037, Live::kImmer}, {1006, Live::kImmer},  {1007, Live::kImmer},  {1008, Live::kImmer},
    {1009, Live::kImmer},  {1026, Live::kImmer},  {1027, Live::kImmer},  {1018, Live::kImmer},
    {1019, Live::kImmer},  {1022, Live::kImmer},  {11040, Live::kImmer}, {11041, Live::kImmer},
    {11042, Live::kImmer}};
constexpr int kLiveD[] = {1002, 1003, 1020, 1021, 1028, 1029, 1030, 1017, 1001,
                          1023, 1006, 1007, 1008, 1009, 1018, 1019, 1022};
// The row for every device with a controller that the narrower tests in LivePosition do not pick
// out, so most of its entries that depend on equipment carry a condition.
constexpr LiveEintrag kLiveE[] = {
    {1015, Live::kBus},    {1002, Live::kImmer},      {1003, Live::kImmer},        {1020, Live::kImmer},
    {1021, Live::kImmer},  {1001, Live::kImmer},      {1017, Live::kImmer},        {1024, Live::kLvdt},
    {1025, Live::kLvdt},   {1023, Live::kTemperatur}, {11039, Live::kSOhneZusatz}, {1006, Live::kImmer},
    {1007, Live::kImmer},  {1008, Live::kImmer},      {1009, Live::kImmer},        {1026, Live::kKarte2},
    {1027, Live::kKarte2}, {1018, Live::kImmer},      {1019, Live::kImmer},        {1022, Live::kImmer}};

// Tells whether an entry belongs to the row at all. kS is true here even without S, since S
// affects only the counting in LivePlatz and not the presence of the entry.
bool LiveGilt(Live b) {
    switch (b) {
        case Live::kImmer:
        case Live::kS:
            return true;
        case Live::kBus:
            return BusBC();
        case Live::kBusBit2:
            return BusBC() && GET_FEATURE_IDENT_BIT2();
        case Live::kBit2:
            return GET_FEATURE_IDENT_BIT2() != 0;
        case Live::kLvdt:
            return GET_LVDT() != 0;
        case Live::kTemperatur:
            return GET_TEMPERATUR() != 0;
        case Live::kSOhneZusatz:
            return !GET_LVDT() && !GET_TEMPERATUR();
        case Live::kKarte2:
            return GET_KARTENTYP() == 2;
    }
    return false;
}

// Counts the entries that apply in front of the number. With kLiveA on a device without bus B/C,
// ident bit 2, LVDT and temperature, 1002, 1003 and 1001 get 0, 1 and 2 and 11039 gets 3; 1006
// then gets 4 with S set and 3 without.
template <std::size_t N>
int LivePlatz(const LiveEintrag (&reihe)[N], int nr) {
    int platz = 0;
    for (const auto& e : reihe) {
        // An entry that does not apply is passed over before its number is compared, so asking for
        // it gives -1 and not the place of its neighbour.
        if (!LiveGilt(e.bedingung)) continue;
        if (e.nr == nr) return platz;
        const bool sMarke = e.bedingung == Live::kS || e.bedingung == Live::kSOhneZusatz;
        if (!sMarke || GET_SOLLWERTVORGABE()) ++platz;
    }
    return -1;
}

// Overload for rows of plain numbers, chosen by the element type of the array. The index is the
// position; the fieldbus rows use it as well.
template <std::size_t N>
int LivePlatz(const int (&reihe)[N], int nr) {
    for (std::size_t i = 0; i < N; ++i)
        if (reihe[i] == nr) return static_cast<int>(i);
    return -1;
}

// Picks the row for the device, from the narrowest case to the general one. The two special tests
// cannot both hold, since one requires card type 2 and the other excludes it; kLiveE takes what is
// left.
int LivePosition(int nr) {
    if (!GET_REGLER()) return LivePlatz(kLiveA, nr);
    const bool ohneZusatz = !GET_LVDT() && !GET_TEMPERATUR();
    if (GET_KARTENTYP() == 2 && Modus910() && ohneZusatz)
        return BusBC() ? LivePlatz(kLiveC, nr) : LivePlatz(kLiveB, nr);
    if (GET_KARTENTYP() != 2 && Wirkungsgrad() && !BusBC() && GET_TEMPERATUR() && !GET_LVDT())
        return LivePlatz(kLiveD, nr);
    return LivePlatz(kLiveE, nr);
}

// Window "E": the fieldbus parameters in the order of the row for the device.
constexpr int kBusQmr0[] = {201, 202, 203, 204, 205};
// 209 occurs in this row alone and stands ahead of 206-208.
constexpr int kBusQmr12[] = {201, 202, 203, 204, 205, 209, 206, 207, 208};
constexpr int kBusVl60[] = {201, 202, 210, 203, 204, 205};
// The only row with 1211, which therefore gets -1 on every other device.
constexpr int kBusVl612[] = {201, 202, 210, 1211, 203, 204, 205, 206, 207, 208};

// Card type 0 selects the short row of the family and any other card type the long one. The
// position of 203 shows the effect: 2 in both kBusQmr rows, 3 in kBusVl60 and 4 in kBusVl612.
int FeldbusPosition(int nr) {
    const bool verstaerker = GET_KARTENTYP() == 0;
    if (GET_VL6_FAMILIE() == 1) return verstaerker ? LivePlatz(kBusVl60, nr) : LivePlatz(kBusVl612, nr);
    return verstaerker ? LivePlatz(kBusQmr0, nr) : LivePlatz(kBusQmr12, nr);
}

// Works out the position for one table entry. The kinds that number their parameters consecutively
// start from fest and add shifts that make room for controls present only on some devices; the
// others ignore fest and use the element index or a row.
int Position(const PlatzBereich& b, int nr, const char* fenster, int idx) {
    const int fest = b.erste + (nr - b.von);
    const int r = Bit(GET_REGLER());
    const int e = Bit(Wirkungsgrad());
    switch (b.art) {
        case Platz::kFest:
            return fest;
        case Platz::kVorgabe:
            return fest + (Beginnt(fenster, 'V') ? 4 : 0);
        case Platz::kAuswahl:
            // With capability 51 all kAuswahl entries move on by one, which leaves position 1 to
            // parameter 47.
            return fest + Bit(GET_FEATURE_51());
        case Platz::kVentilR:
            return fest + r;
        case Platz::kVentilRE:
            // Efficiency mode moves 111 from 5 to 6 (before R is added), which leaves 5 to
            // parameter 19, an entry that R alone shifts.
            return fest + r + e;
        case Platz::kVentilRBE:
            // Ident bit 2 moves 221 and 222 one further than parameter 4, so that 4 keeps position
            // 8 + R + E for itself.
            return fest + r + Bit(GET_FEATURE_IDENT_BIT2()) + e;
        case Platz::kEinheit:
            // In efficiency mode 122 and 123 share page 3 with 139-141 (positions 0-2) and 193-196
            // (3-6), hence 7 and 8.
            return fest + (e ? 7 : 0);
        case Platz::kQ:
            return fest + Bit(GET_SOLLWERTVORGABE());
        case Platz::kKennung541:
            return Beginnt(fenster, 'D') ? 0 : 5;
        case Platz::kElement:
            return idx >= 0 && idx <= 9 ? idx : -1;
        case Platz::kKurve:
            // Indices 0-10 for two parameters fill positions 0-21; an index outside gives -1
            // before it can run into other places.
            return idx >= 0 && idx <= 10 ? 2 * idx + (nr - b.von) : -1;
        case Platz::kRegler:
            return ReglerPosition(nr, fenster);
        case Platz::kLive:
            return LivePosition(nr);
        case Platz::kIstwert1021:
            return Beginnt(fenster, '1') ? 0 : LivePosition(nr);
        case Platz::kFeldbus:
            return FeldbusPosition(nr);
    }
    return -1;
}

}  // namespace

// The rules give 0-5, so the cast loses nothing.
unsigned char iGetParamSeite(int nr, int /*reserved*/, const char* fenster) {
    const auto* b = BereichSuchen(kSeiten, nr);
    return static_cast<unsigned char>(b ? SeiteVon(b->regel, fenster) : 0);
}

// The result type has to be signed, as -1 is the answer for "no control". Callers must test for it
// before using the value for sorting.
signed char iGetParamPosition(int nr, int /*reserved*/, const char* fenster, int idx) {
    const auto* b = BereichSuchen(kPlaetze, nr);
    return static_cast<signed char>(b ? Position(*b, nr, fenster, idx) : -1);
}
