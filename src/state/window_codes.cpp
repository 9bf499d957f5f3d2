/*
 * Answers, for a parameter number, which window codes it has and which class string applies at the
 * moment of the call. Both lookups search a constexpr table of number ranges. Window codes are
 * stored ready to copy except for two numbers, while a class entry names a rule that Klasse
 * evaluates. Rules with two outcomes go on to Bedingung, which asks the device getters and so
 * selects one of the entry's two strings; rules with more outcomes are resolved in Klasse itself.
 * Nothing is kept between calls, so a changed device state shows up at the next call.
 */
#include "state/window_codes.h"
#include "state/range_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"

namespace {

// Both bounds are inclusive, so an entry for a single number repeats it, as in {1, 1, "48"}. The
// ranges are cut independently of those in kKlassen: 41 to 48 share one entry here but need three
// there, because 47 and 48 follow their own rules.
struct Fensterbereich {
    int von;
    int bis;
    const char* codes;
};

// Sorted by number. 541 and 545 depend on the family and are answered in code.
constexpr Fensterbereich kFenster[] = {
    {1, 1, "48"},      {2, 2, "1"},         {3, 3, "4"},        {4, 4, "1"},        {6, 6, "R"},
    {11, 14, "1"},     {19, 19, "1"},       {21, 26, "3"},      {31, 34, "GV"},     {35, 36, "FV"},
    {38, 39, "FV"},    {41, 48, "H"},       {51, 56, "6"},      {61, 61, "7"},      {81, 86, "6"},
    {91, 108, "2"},    {111, 112, "1"},     {121, 121, "L"},    {122, 123, "48"},   {124, 127, "4"},
    {131, 132, "48"},  {133, 133, "4"},     {134, 134, "48"},   {135, 138, "4"},    {139, 141, "48"},
    {142, 144, "4"},   {151, 151, "5"},     {171, 171, "5"},    {191, 191, "48"},   {192, 192, "4"},
    {193, 200, "48"},  {201, 210, "E"},     {211, 211, "M"},    {221, 222, "1"},    {223, 224, "P"},
    {251, 252, "L"},   {301, 309, "J"},     {321, 321, "S"},    {322, 324, "T"},    {325, 332, "S"},
    {351, 366, "O"},   {501, 503, "1"},     {504, 515, "0"},    {542, 544, "B"},    {546, 547, "B"},
    {561, 563, "D"},   {581, 586, "I"},     {601, 601, "W"},    {641, 648, "C"},    {801, 801, "K"},
    {1001, 1012, "A"}, {1013, 1014, "A1"},  {1015, 1020, "A"},  {1021, 1021, "A1"}, {1022, 1030, "A"},
    {1031, 1036, "R"}, {1181, 1187, "U"},   {1191, 1195, "48"}, {1196, 1200, "Q"},  {1201, 1204, "4"},
    {1211, 1211, "E"}, {10131, 10154, "8"}, {11031, 11044, "A"}};

// What decides a class string: always the first string, a condition choosing between two strings,
// or one of the rules with several conditions.
enum Regel {
    // Must stay the first enumerator, because its value 0 is handed out by iGetParamKlassenRegel
    // as the mark of a fixed string.
    kFest,
    kParametersatz2,
    kSollwertvorgabe,
    kSignalaufzeichnung,
    kTemperatur,
    kLvdt,
    kAdcSkalierung,
    kKlOptimierung,
    kKennlinienkorrektur,
    kProfilgenerator,
    kFeatureSkalierung,
    kClearEeprom,
    kFeature40,
    kFeature42,
    kFeature43,
    kFeature49,
    kFeature50,
    kFeature51,
    kFeature57,
    kFeature59,
    kStatusVerfuegbar,
    kUsb,
    kWirkungsgrad,
    kBus,
    kFamilie2,
    // This rule, kBit2Regler, kReglerLvdt and kBetriebsartBus each have more than two possible
    // results. Klasse therefore spells the strings out, and the two strings in their table entries
    // stay empty and are not read.
    kReglerOderBit2,     // 3, 4, 135-138, 192
    kBit2Regler,         // 1004, 1005
    kReglerLvdt,         // 529, 530, 533, 534
    // Two conditions but only two outcomes, so this rule is joined in Bedingung and still uses the
    // strings of the table. That lets 210 yield "p012" and 1211 yield "p12" under the same rule.
    kFeature40Familie2,  // 210, 1211
    kBetriebsartBus      // 1016
};

// Maps an inclusive number range to the rule that decides its class string. Neighbouring numbers
// need separate entries as soon as the rule or either string differs, as with 201 to 205 ("p012")
// and 206 to 209 ("p12"), which share kFeature40.
struct Klassenbereich {
    int von;
    int bis;
    Regel regel;
    // Chosen when the condition holds, and also the string of a kFest entry. The order of the two
    // strings carries the polarity of a rule: with kUsb true, 51 to 56 get "t" and lose their card
    // types, while 81 to 86 get "t012".
    const char* wahr;
    // Chosen when the condition fails. It usually keeps the class letter and drops the digits, so
    // the parameter still has a class but matches no card type; for 701 and 20001 it is entirely
    // empty.
    const char* falsch;
};

// Sorted by number; every number of the data set is in exactly one entry.
constexpr Klassenbereich kKlassen[] = {{1, 2, kFest, "p012", ""},
                                       {3, 4, kReglerOderBit2, "", ""},
                                       {6, 6, kWirkungsgrad, "p12", "p"},
                                       {11, 14, kFest, "p012", ""},
                                       {19, 19, kWirkungsgrad, "p12", "p"},
                                       {21, 26, kFest, "p12", ""},
                                       {31, 34, kFest, "p012", ""},
                                       {35, 36, kFest, "p12", ""},
                                       {38, 39, kFest, "p2", ""},
                                       {41, 46, kFest, "p12", ""},
                                       {47, 47, kFeature51, "p12", "p"},
                                       {48, 48, kParametersatz2, "p2", "p"},
                                       {51, 56, kUsb, "t", "t012"},
                                       {61, 61, kFest, "l012", ""},
                                       {81, 86, kUsb, "t012", "t"},
                                       {91, 102, kFest, "p12", ""},
                                       {103, 105, kFeature43, "p12", "p"},
                                       {106, 107, kFeature49, "p12", "p"},
                                       {108, 108, kParametersatz2, "p2", "p"},
                                       {111, 112, kFest, "p012", ""},
                                       {121, 121, kFest, "p012", ""},
                                       {122, 123, kFest, "p12", ""},
                                       {124, 127, kWirkungsgrad, "p12", "p"},
                                       {131, 134, kFest, "p012", ""},
                                       {135, 138, kReglerOderBit2, "", ""},
                                       {139, 141, kFest, "p12", ""},
                                       {142, 144, kWirkungsgrad, "p12", "p"},
                                       {151, 151, kFest, "p012", ""},
                                       {171, 171, kFest, "p012", ""},
                                       {181, 190, kFest, "r2", ""},
                                       {191, 191, kFest, "p012", ""},
                                       {192, 192, kReglerOderBit2, "", ""},
                                       {193, 200, kFest, "p12", ""},
                                       {201, 205, kFeature40, "p012", "p"},
                                       {206, 209, kFeature40, "p12", "p"},
                                       {210, 210, kFeature40Familie2, "p012", "p"},
                                       {211, 211, kKennlinienkorrektur, "p012", "p"},
                                       {221, 224, kKlOptimierung, "p012", "p"},
                                       {251, 251, kFeature42, "p012", "p"},
                                       {252, 252, kFeature50, "p012", "p"},
                                       {301, 309, kSignalaufzeichnung, "p012", "p"},
                                       {321, 332, kTemperatur, "pe012", "pe"},
                                       {351, 366, kLvdt, "p012", "p"},
                                       {501, 503, kFest, "s012", ""},
                                       {504, 510, kSollwertvorgabe, "p012", "p"},
                                       {511, 515, kParametersatz2, "p012", "p"},
                                       {520, 520, kKlOptimierung, "f012", "f"},
                                       {521, 526, kFest, "f012", ""},
                                       {527, 527, kFeatureSkalierung, "f012", "f"},
                                       {528, 528, kFest, "f12", ""},
                                       {529, 530, kReglerLvdt, "", ""},
                                       {531, 532, kFest, "f12", ""},
                                       {533, 534, kReglerLvdt, "", ""},
                                       {535, 535, kFest, "f12", ""},
                                       {536, 536, kTemperatur, "f012", "f"},
                                       {538, 540, kSignalaufzeichnung, "p012", "p"},
                                       {541, 541, kFamilie2, "im012", "i012"},
                                       {542, 544, kFest, "i012", ""},
                                       {545, 545, kFamilie2, "i012", "im012"},
                                       {546, 547, kFest, "i012", ""},
                                       {561, 563, kFest, "m012", ""},
                                       {581, 582, kFest, "b012", ""},
                                       {583, 584, kFest, "pb012", ""},
                                       {585, 585, kFest, "b012", ""},
                                       {586, 586, kFest, "pb012", ""},
                                       {601, 601, kFeature57, "p0", "p"},
                                       {641, 648, kFest, "pd012", ""},
                                       {701, 701, kClearEeprom, "012", ""},
                                       {801, 801, kFest, "l012", ""},
                                       {901, 902, kParametersatz2, "g2", "g"},
                                       {911, 914, kAdcSkalierung, "h012", "h"},
                                       {1001, 1003, kFest, "v012", ""},
                                       {1004, 1005, kBit2Regler, "", ""},
                                       {1006, 1011, kFest, "v012", ""},
                                       {1012, 1012, kStatusVerfuegbar, "v", "v012"},
                                       {1013, 1014, kStatusVerfuegbar, "v012", "v"},
                                       {1015, 1015, kBus, "v012", "v"},
                                       {1016, 1016, kBetriebsartBus, "", ""},
                                       {1017, 1022, kFest, "v12", ""},
                                       {1023, 1023, kTemperatur, "v012", "v"},
                                       {1024, 1025, kLvdt, "v012", "v"},
                                       {1026, 1027, kFest, "v2", ""},
                                       {1028, 1030, kWirkungsgrad, "v12", "v"},
                                       {1031, 1036, kWirkungsgrad, "p12", "p"},
                                       {1085, 1085, kParametersatz2, "r2", "r"},
                                       {1086, 1087, kFeature59, "r2", "r"},
                                       {1181, 1187, kProfilgenerator, "p0", "p"},
                                       {1191, 1197, kFest, "p2", ""},
                                       {1198, 1200, kSollwertvorgabe, "p2", "p"},
                                       {1201, 1204, kWirkungsgrad, "p12", "p"},
                                       {1211, 1211, kFeature40Familie2, "p12", "p"},
                                       {1521, 1521, kFest, "f2", ""},
                                       {1522, 1522, kWirkungsgrad, "f12", "f"},
                                       {1523, 1526, kParametersatz2, "f2", "f"},
                                       {1527, 1527, kSollwertvorgabe, "f012", "f"},
                                       {1528, 1529, kAdcSkalierung, "h012", "h"},
                                       {10131, 10154, kParametersatz2, "p2", "p"},
                                       {11031, 11038, kParametersatz2, "v2", "v"},
                                       {11039, 11039, kSollwertvorgabe, "v12", "v"},
                                       {11040, 11044, kParametersatz2, "v2", "v"},
                                       {20001, 20001, kParametersatz2, "012", ""}};

// Evaluated at compile time, which is why both tables have to be constexpr. A new range must go in
// at its place by number, since an edit that makes either check false stops the build.
static_assert(BereicheSortiert(kFenster));
static_assert(BereicheSortiert(kKlassen));

// Bus types 'B' and 'C' count as a bus here; any other type makes the rules for 1015 and 1016
// behave as if there were none.
bool Bus() {
    return GET_BUSTYP() == 'B' || GET_BUSTYP() == 'C';
}

// Evaluates the rules that come down to one yes or no, reading the getters afresh each time. A new
// rule of that kind needs a case here as well as an enumerator, otherwise it falls to the default
// and its entries always take the string wahr.
bool Bedingung(Regel regel) {
    switch (regel) {
        case kParametersatz2:
            return GET_PARAMETERSATZ_2();
        case kSollwertvorgabe:
            return GET_SOLLWERTVORGABE();
        case kSignalaufzeichnung:
            return GET_SIGNALAUFZEICHNUNG();
        case kTemperatur:
            return GET_TEMPERATUR();
        case kLvdt:
            return GET_LVDT();
        case kAdcSkalierung:
            return GET_ADC_SKALIERUNG();
        case kKlOptimierung:
            return GET_KL_OPTIMIERUNG();
        case kKennlinienkorrektur:
            return GET_KENNLINIENKORREKTUR();
        case kProfilgenerator:
            return GET_PROFILGENERATOR();
        case kFeatureSkalierung:
            return GET_FEATURE_SKALIERUNG();
        case kClearEeprom:
            return GET_CLEAR_EEPROM();
        case kFeature40:
            return GET_FEATURE_40();
        case kFeature42:
            return GET_FEATURE_42();
        case kFeature43:
            return GET_FEATURE_43();
        case kFeature49:
            return GET_FEATURE_49();
        case kFeature50:
            return GET_FEATURE_50();
        case kFeature51:
            return GET_FEATURE_51();
        case kFeature57:
            return GET_FEATURE_57();
        case kFeature59:
            return GET_FEATURE_59();
        case kStatusVerfuegbar:
            return GET_STATUS_VERFUEGBAR();
        case kUsb:
            return GET_USB();
        case kWirkungsgrad:
            // Either of the two getters is enough; the class strings do not tell which one was
            // true.
            return GET_WIRKUNGSGRAD_1() || GET_WIRKUNGSGRAD_2();
        case kBus:
            return Bus();
        case kFamilie2:
            return GET_VL6_FAMILIE();
        case kFeature40Familie2:
            return GET_FEATURE_40() && GET_VL6_FAMILIE();
        // Klasse does not get here with the present rules: it answers kFest and the rules with
        // more than two results itself, and every other rule has a case above.
        default:
            return true;
    }
}

// Turns a table entry into the class string for the current state. The result points to a string
// literal, from the table or from this function, so it stays valid and must not be freed.
const char* Klasse(const Klassenbereich& k) {
    switch (k.regel) {
        case kFest:
            return k.wahr;
        case kReglerOderBit2:
            // The first getter outranks the second: if GET_REGLER is true the result is "p012"
            // whatever bit 2 says. Without it, bit 2 alone leaves card type 0 ("p0"), and with
            // neither no card type remains ("p").
            if (GET_REGLER()) return "p012";
            return GET_FEATURE_IDENT_BIT2() ? "p0" : "p";
        case kBit2Regler:
            // Here bit 2 is the precondition, so it is tested first. Without it the result is "v"
            // even if GET_REGLER is true; with it the two outcomes split the card types into "v12"
            // and "v0".
            if (!GET_FEATURE_IDENT_BIT2()) return "v";
            return GET_REGLER() ? "v12" : "v0";
        case kReglerLvdt:
            // The two getters act on different digits. GET_REGLER adds card type 2, GET_LVDT adds
            // card type 0, and either one brings in 1. For 529 with the first true and the second
            // false the result is "f12"; the other way round it is "f01".
            if (GET_REGLER()) return GET_LVDT() ? "f012" : "f12";
            return GET_LVDT() ? "f01" : "f";
        case kBetriebsartBus: {
            // The only rule that depends on a parameter value: changing parameter 41 can change
            // the class string of 1016, so a string fetched before such a change may no longer
            // apply.
            const int modus = iGetParamInt(41, 0);
            // In these modes a bus is sufficient but gives card type 2 only.
            if (IstModus910(modus)) return Bus() ? "v2" : "v";
            // The && binds tighter than the conditional operator, so "v012" needs both the bus and
            // bit 2; one of them alone gives "v".
            return Bus() && GET_FEATURE_IDENT_BIT2() ? "v012" : "v";
        }
        default:
            return Bedingung(k.regel) ? k.wahr : k.falsch;
    }
}

// Copies the terminator too, and does nothing for a null text. The buffer size is not known here,
// so the longest strings set what callers must provide: "BD" takes 3 bytes and "pe012" takes 6. A
// longer string in a table means enlarging the callers' buffers first.
void Schreiben(char* text, const char* wert) {
    if (text) std::memcpy(text, wert, std::strlen(wert) + 1);
}

}  // namespace

void iGetParamFenster(char* text, int nr) {
    // 541 and 545 swap their codes with the family: when GET_VL6_FAMILIE is true 541 gets "BD" and
    // 545 gets "B", otherwise the reverse. Both must be answered before the search, because they
    // lie in gaps of kFenster and would come out as "?".
    if (nr == 541) return Schreiben(text, GET_VL6_FAMILIE() ? "BD" : "B");
    if (nr == 545) return Schreiben(text, GET_VL6_FAMILIE() ? "B" : "BD");
    const Fensterbereich* f = BereichSuchen(kFenster, nr);
    // "?" also covers numbers that have a class but no window entry, such as 181 to 190.
    Schreiben(text, f ? f->codes : "?");
}

void iGetParamKlasse(char* text, int nr) {
    const Klassenbereich* k = BereichSuchen(kKlassen, nr);
    // An empty class string is a valid answer for a known number, for instance 701 while
    // GET_CLEAR_EEPROM is false; only a number outside every range gives "?".
    Schreiben(text, k ? Klasse(*k) : "?");
}

static_assert(kFest == 0, "a fixed class string is rule 0");

// Reports the rule itself and not its present outcome, so the answer does not change with the
// device state. 51 and 81 return the same number although their strings react in opposite ways,
// and 9 lies in no range and returns -1. The nonzero values follow the order of the enumerators,
// so compare them with each other and do not store them.
int iGetParamKlassenRegel(int nr) {
    const Klassenbereich* k = BereichSuchen(kKlassen, nr);
    return k ? static_cast<int>(k->regel) : -1;
}
