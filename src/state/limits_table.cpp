/*
 * Holds the constant limits and defaults of the parameters and finds the row for a number. The
 * rows stand in kZeilen grouped by topic, in no numeric order; Sortieren builds a copy ordered by
 * first number while compiling, and a static assertion stops the build if two ranges overlap.
 * GrenzZeileSuchen then does a binary search in the sorted copy, so a new row may be added
 * anywhere in kZeilen. A row says what kind of answer exists; a cell marked as a rule holds no
 * number, and its value must be computed by the code that reads the row.
 */
#include "state/limits_table.h"

#include <algorithm>
#include <array>

namespace {

// The value type tells the reader of a row which column matters. Rows of type T leave the default
// cell at N and keep their default in the text column, while the other types have a null text
// there.
constexpr WertTyp T = WertTyp::Text;
constexpr WertTyp I = WertTyp::Ganzzahl;
constexpr WertTyp R = WertTyp::Real;
// Rows of type X have N in all three cells and a null text, so no value is ever taken from them
// and the type needs no closer definition.
constexpr WertTyp X = WertTyp::Beliebig;

// A fixed cell stores its number as double in integer rows too, so F(9) in row 41 holds 9.0. The
// second argument is the step class: F(50, 1) is the value 50 with class 1, and F(50) has class 0.
// The cast is needed because braces refuse to narrow an int parameter to int8_t.
constexpr GrenzZelle F(double v, int klasse = 0) {
    return {GrenzArt::Fest, static_cast<std::int8_t>(klasse), v};
}
// The 0.0 in a rule cell is filler and must not be read as a limit. The step class is still valid:
// G(2) in row 25 gives class 2 for a maximum whose number is computed elsewhere.
constexpr GrenzZelle G(int klasse = 0) {
    return {GrenzArt::Regel, static_cast<std::int8_t>(klasse), 0.0};
}
// Takes the member defaults of GrenzZelle: no answer, class 0. A row made of N cells is still
// found by the search, so a reader has to check the cell kind as well as the pointer.
constexpr GrenzZelle N{};
// Differs from N in the result alone: the lookup succeeds but writes nothing. It is used for the
// minimum and maximum of the header texts 641 to 643.
constexpr GrenzZelle L{GrenzArt::Leer, 0, 0.0};

// Bounds for rows 325 to 332, close to the ends of the double range and not symmetric about zero.
// The span between them, about 2.58e308, is larger than a double can hold, so maximum minus
// minimum gives infinity.
constexpr double kGross = -1.79769e+308;
constexpr double kGrossOben = 7.79769e+307;

// clang-format off
constexpr GrenzZeile kZeilen[] = {
    // file header texts
    {641, 642, T, L, L, N, ""},            {643, 643, T, L, L, N, "noname"},     {644, 648, T, N, N, N, ""},
    // offsets, solenoid currents, dither
    {1, 1, R, G(), G(), F(0), nullptr},    {3, 3, R, G(), G(), F(0), nullptr},
    {2, 2, R, F(0), F(50, 1), F(0, 1), nullptr},                  {4, 4, R, F(0), F(50, 1), F(0, 1), nullptr},
    {11, 11, R, F(0), G(), G(), nullptr},  {13, 13, R, F(0), G(), F(150), nullptr},
    {12, 12, R, F(0), G(), F(700), nullptr},                      {14, 14, R, F(0), G(), G(), nullptr},
    {19, 19, R, F(0), G(), G(), nullptr},  {31, 34, R, F(0), G(), F(0), nullptr},
    {35, 36, R, G(), F(15000, 1), F(1000, 1), nullptr},           {38, 38, R, G(), F(15000, 1), F(100, 1), nullptr},
    {39, 39, R, G(), F(15000, 1), F(500, 1), nullptr},
    {1031, 1031, R, F(0), F(600), F(400), nullptr},               {1032, 1032, R, F(0), F(600), F(500), nullptr},
    {1033, 1033, R, F(0), F(50), F(10), nullptr},                 {1034, 1034, R, F(0), F(50), F(20), nullptr},
    {1035, 1035, R, F(0), F(300), F(10), nullptr},                {1036, 1036, R, F(0), F(300), F(260), nullptr},
    {111, 111, R, F(2), F(500), F(100), nullptr},                 {112, 112, R, F(0), F(400), F(100), nullptr},
    // controller mode and switches
    {41, 41, I, G(), F(9), G(), nullptr},  {201, 201, I, G(), F(9), G(), nullptr},
    {42, 42, I, F(0), F(2), F(0), nullptr},                       {252, 252, I, F(0), F(2), F(0), nullptr},
    {43, 45, I, F(0), F(1), F(0), nullptr},                       {47, 48, I, F(0), F(1), F(0), nullptr},
    {124, 124, I, F(0), F(1), F(0), nullptr},                     {126, 126, I, F(0), F(1), F(0), nullptr},
    {133, 134, I, F(0), F(1), F(0), nullptr},                     {137, 138, I, F(0), F(1), F(0), nullptr},
    {141, 141, I, F(0), F(1), F(0), nullptr},                     {181, 181, I, F(0), F(1), F(0), nullptr},
    {190, 190, I, F(0), F(1), F(0), nullptr},                     {221, 222, I, F(0), F(1), F(0), nullptr},
    {352, 352, I, F(0), F(1), F(0), nullptr},                     {504, 504, I, F(0), F(1), F(0), nullptr},
    {509, 510, I, F(0), F(1), F(0), nullptr},                     {514, 515, I, F(0), F(1), F(0), nullptr},
    {901, 902, I, F(0), F(1), F(0), nullptr},                     {1086, 1087, I, F(0), F(1), F(0), nullptr},
    {10133, 10133, I, F(0), F(1), F(0), nullptr},                 {10138, 10138, I, F(0), F(1), F(0), nullptr},
    {10141, 10141, I, F(0), F(1), F(0), nullptr},                 {10148, 10148, I, F(0), F(1), F(0), nullptr},
    {46, 46, I, F(0), F(1), F(1), nullptr},                       {108, 108, I, F(0), F(1), F(1), nullptr},
    {136, 136, I, F(0), F(1), F(1), nullptr},                     {202, 202, I, F(0), F(1), F(1), nullptr},
    {204, 205, I, F(0), F(1), F(1), nullptr},                     {208, 208, I, F(0), F(1), F(1), nullptr},
    {309, 309, I, F(0), F(1), F(1), nullptr},                     {501, 501, I, F(0), F(1), F(1), nullptr},
    // windows, controller values
    {21, 21, R, F(0), G(), F(10, 2), nullptr},                    {23, 23, R, F(0), G(), F(10, 2), nullptr},
    {25, 25, R, F(0), G(2), F(10, 2), nullptr},
    {22, 22, R, F(0), F(100), F(50), nullptr},                    {24, 24, R, F(0), F(100), F(50), nullptr},
    {26, 26, R, F(0), F(100), F(50), nullptr},
    {91, 92, R, F(0), F(10), F(0), nullptr},                      {99, 102, R, F(0), F(10), F(0), nullptr},
    {93, 94, R, F(0), F(25), F(5), nullptr},                      {353, 353, R, F(0), F(25), F(5), nullptr},
    {95, 96, R, F(0), F(10), F(0.1), nullptr},
    {97, 98, R, F(0), G(), F(5, 2), nullptr},                     {103, 104, R, F(0), G(), F(0, 2), nullptr},
    {106, 107, R, F(0), F(3.3), F(0.1), nullptr},
    // operating mode and signal scaling
    {121, 121, I, G(), G(), G(), nullptr},                        {251, 251, I, F(0), G(), F(0), nullptr},
    {191, 192, R, G(), G(), G(), nullptr},                        {105, 105, I, F(0), G(), F(1), nullptr},
    {193, 200, R, G(), G(), G(), nullptr},
    {1201, 1201, R, F(0), G(), F(0), nullptr},                    {1202, 1202, R, F(0), G(), G(), nullptr},
    {1203, 1203, R, F(0), F(6500), F(0), nullptr},                {1204, 1204, R, F(0), G(), F(500), nullptr},
    {1191, 1191, R, F(0), G(), F(0), nullptr},                    {1192, 1192, R, F(0.001), F(100), F(0.005), nullptr},
    {1193, 1193, R, F(0), G(), F(100), nullptr},                  {1194, 1194, R, F(1), F(25), F(24), nullptr},
    {1195, 1195, R, F(1), F(5000000), F(5), nullptr},             {1196, 1196, R, F(-10), F(10), F(-10), nullptr},
    {1197, 1197, R, F(-10), F(10), F(10), nullptr},               {1199, 1200, R, G(), G(), G(), nullptr},
    {182, 182, I, F(0), F(6), F(0), nullptr},                     {302, 302, I, F(0), F(6), F(0), nullptr},
    {911, 911, I, F(0), F(6), F(0), nullptr},                     {1198, 1198, I, F(0), F(6), F(0), nullptr},
    {131, 132, I, G(), G(), G(), nullptr},                        {139, 140, I, G(), G(), G(), nullptr},
    {135, 135, I, F(0), F(3), G(), nullptr},
    {10139, 10139, I, F(0), F(3), F(2), nullptr},                 {10146, 10146, I, F(0), F(3), F(2), nullptr},
    {142, 142, I, F(1), F(1), F(1), nullptr},                     {143, 144, I, F(0), F(0), F(0), nullptr},
    {10131, 10131, I, F(0), F(7), F(0), nullptr},                 {10132, 10132, I, F(0), F(4), F(2), nullptr},
    {10134, 10134, R, G(), G(), F(0), nullptr},                   {10142, 10142, R, G(), G(), F(0), nullptr},
    {10149, 10149, R, G(), G(), F(0), nullptr},                   {10135, 10135, R, G(), G(), F(10), nullptr},
    {10143, 10143, R, G(), G(), F(20), nullptr},                  {10150, 10150, R, G(), G(), F(20), nullptr},
    {10136, 10136, R, F(0), G(), F(0), nullptr},                  {10144, 10144, R, F(0), G(), F(0), nullptr},
    {10151, 10151, R, F(0), G(), F(0), nullptr},                  {10137, 10137, R, F(0), G(), F(500), nullptr},
    {10145, 10145, R, F(0), G(), F(500), nullptr},                {10152, 10152, R, F(0), G(), F(500), nullptr},
    {203, 203, I, F(0), F(3), F(3), nullptr},                     {10140, 10140, I, F(0), F(3), F(3), nullptr},
    {10147, 10147, I, F(0), F(3), F(3), nullptr},
    {122, 122, I, F(0), F(5), F(0), nullptr},                     {307, 307, I, F(0), F(5), F(0), nullptr},
    {10153, 10153, I, F(0), F(5), F(0), nullptr},
    {123, 123, T, N, N, N, " "},           {125, 125, T, N, N, N, " "},            {127, 127, T, N, N, N, " "},
    {10154, 10154, T, N, N, N, " "},
    // valves
    {6, 6, R, F(50), F(100), F(80), nullptr},                     {151, 151, I, F(0), F(2), F(2), nullptr},
    {171, 171, I, F(0), G(), F(2), nullptr},                      {211, 211, R, F(-400), F(400), F(0), nullptr},
    {223, 224, R, G(), G(), G(), nullptr},                        {1181, 1187, R, G(), F(100, 1), F(0), nullptr},
    {502, 503, I, F(0), F(1024), F(0), nullptr},
    // device factors
    {520, 536, R, F(1e-10), F(10000), G(), nullptr},              {1521, 1529, R, F(1e-10), F(10000), G(), nullptr},
    {538, 538, I, F(1), F(1000), F(4), nullptr},                  {539, 539, I, F(1), F(250), F(250), nullptr},
    {540, 540, I, F(0), F(6), F(4), nullptr},
    // identification, device-file information, process values, fieldbus: no limits, no default
    {81, 86, X, N, N, N, nullptr},         {541, 547, X, N, N, N, nullptr},        {561, 563, X, N, N, N, nullptr},
    {581, 586, X, N, N, N, nullptr},       {1001, 1030, X, N, N, N, nullptr},      {11031, 11044, X, N, N, N, nullptr},
    {801, 801, R, F(0), F(2800), F(2500), nullptr},
    // interface and language
    {51, 51, T, N, N, N, "RS 232"},        {52, 52, T, N, N, N, "9600"},           {53, 53, I, F(1), F(10), N, nullptr},
    {54, 54, T, N, N, N, "none"},          {55, 55, T, N, N, N, "8"},              {56, 56, T, N, N, N, "1"},
    {61, 61, I, F(0), F(2), N, nullptr},
    // fieldbus and service
    {206, 207, I, F(0), F(2), F(2), nullptr},                     {209, 209, I, F(-1), F(67), F(2), nullptr},
    {210, 210, I, F(1), F(2), G(), nullptr},                      {1211, 1211, I, F(-2), F(0), F(0), nullptr},
    {701, 701, T, N, N, N, "clear"},
    // profiles
    {183, 183, I, F(0), F(49), F(0), nullptr},                    {184, 184, I, F(-2), F(10), F(0), nullptr},
    {185, 185, R, F(0), F(15000, 2), F(0, 2), nullptr},           {186, 186, R, F(0), F(15000, 3), F(0, 3), nullptr},
    {187, 188, R, F(0), F(15000, 4), F(0, 4), nullptr},           {189, 189, R, F(0), F(60), F(0), nullptr},
    {1085, 1085, R, F(0), F(15000, 5), F(0, 5), nullptr},         {20001, 20001, I, N, N, F(0), nullptr},
    // setpoint presets and positions
    {505, 507, R, G(), G(), G(), nullptr},                        {511, 513, R, G(), G(), G(), nullptr},
    {508, 508, R, F(0), F(500), F(0), nullptr},                   {601, 601, I, F(0), F(22), G(), nullptr},
    {912, 912, R, F(-20), F(20), F(0), nullptr},                  {913, 913, R, F(0.5), F(1.5), F(1), nullptr},
    {914, 914, I, F(0), F(-1), F(0), nullptr},
    // recording
    {301, 301, I, F(-1), F(10), F(1), nullptr},                   {303, 303, I, F(0), F(53), F(0), nullptr},
    {304, 304, R, G(), G(), F(10), nullptr},                      {305, 305, R, G(), G(), F(0), nullptr},
    {306, 306, R, G(), F(60), G(), nullptr},                      {308, 308, R, F(-999999), F(999999), F(0), nullptr},
    // temperature, ADC calibration
    {322, 322, R, F(0), F(100), F(80), nullptr},                  {323, 323, R, F(40), F(100), F(80), nullptr},
    {324, 324, R, F(40), F(100), F(90), nullptr},                 {321, 321, R, F(0), F(1), F(0), nullptr},
    {327, 332, R, F(kGross), F(kGrossOben), F(0), nullptr},       {325, 326, R, F(kGross), F(kGrossOben), F(-128), nullptr},
    {351, 351, R, F(0), F(10), F(1), nullptr},                    {354, 354, R, F(0), F(10), F(1), nullptr},
    {355, 356, R, F(0), F(2047), F(0), nullptr},                  {357, 357, R, F(0), F(10), F(5), nullptr},
    {358, 358, R, F(0), F(100), F(5), nullptr},                   {359, 362, R, F(-2047), F(2047), F(0), nullptr},
    {363, 363, R, F(-2047), F(2047), F(2047), nullptr},           {365, 365, R, F(-2047), F(2047), F(2047), nullptr},
    {364, 364, R, F(-2047), F(2047), F(-2047), nullptr},          {366, 366, R, F(-2047), F(2047), F(-2047), nullptr},
};
// clang-format on

constexpr std::size_t kAnzahl = sizeof kZeilen / sizeof kZeilen[0];

// Works on a std::array because a plain array can't be returned from a function and kZeilen itself
// is const. Sorting in a constant expression needs the constexpr std::sort of C++20.
constexpr std::array<GrenzZeile, kAnzahl> Sortieren() {
    std::array<GrenzZeile, kAnzahl> a{};
    for (std::size_t i = 0; i < kAnzahl; ++i) a[i] = kZeilen[i];
    // Comparing the first number is enough: once the ranges are known not to overlap, their last
    // numbers rise in the same order. std::sort may swap rows with equal keys, but two rows with
    // the same first number fail the overlap check, so the result is unambiguous.
    std::sort(a.begin(), a.end(), [](const GrenzZeile& x, const GrenzZeile& y) { return x.von < y.von; });
    return a;
}

// Being constexpr, the sorted table exists before any dynamic initialisation runs, so static
// objects in other sources can use the lookup in their constructors.
constexpr std::array<GrenzZeile, kAnzahl> kSortiert = Sortieren();

// Relies on the sorted order: if each range ends before its successor starts, no two ranges can
// overlap, so comparing neighbours is sufficient. For example 191-192 followed by 193-200 passes
// because 192 is less than 193.
constexpr bool OhneUeberlappung() {
    for (std::size_t i = 0; i < kAnzahl; ++i) {
        // A range written backwards would break the neighbour comparison and could never match a
        // number. A single parameter is written with both ends equal, which passes.
        if (kSortiert[i].von > kSortiert[i].bis) return false;
        // The test on i keeps the first row from reading before the array. Equality counts as an
        // overlap because both ends belong to a range.
        if (i > 0 && kSortiert[i - 1].bis >= kSortiert[i].von) return false;
    }
    return true;
}
// The binary search depends on this property, so a violation has to stop the build; at run time it
// would show up merely as a wrong or missing row.
static_assert(OhneUeberlappung(), "every parameter number has at most one row");

}  // namespace

// The returned pointer refers to the static sorted table: it stays valid for the whole run and
// must not be freed.
const GrenzZeile* GrenzZeileSuchen(int nr) {
    // Finds the first row whose last number is not below nr. The search needs the last numbers in
    // ascending order, which the sort and the overlap check together guarantee. For nr 33 the rows
    // up to 26 are skipped and row 31-34 is found.
    const auto it = std::lower_bound(kSortiert.begin(), kSortiert.end(), nr,
                                     [](const GrenzZeile& z, int n) { return z.bis < n; });
    // The row found ends at or after nr but may also start after it, when nr lies in a gap. For nr
    // 37 the search stops at row 38, whose start is greater, so the answer is null. Numbers above
    // the last row reach end(), which must be tested before the iterator is dereferenced; zero and
    // negative numbers stop at row 1 and fail the start test.
    return it != kSortiert.end() && it->von <= nr ? &*it : nullptr;
}

// Returns the rows in sorted order, not in the order of kZeilen, as one contiguous block that the
// table keeps owning.
const GrenzZeile* GrenzZeilen(int* count) {
    // A caller that does not need the count may pass null.
    if (count) *count = static_cast<int>(kAnzahl);
    return kSortiert.data();
}
