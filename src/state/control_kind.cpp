/*
 * Answers how the control of a parameter looks and behaves: style, mode, two numbered attributes,
 * text length and colour. Most answers come from a sorted table of number ranges, and a number
 * without a row gets the default of the function that asks. The mode also depends on whether a
 * device is online and on its state, so it has to be asked again when that changes.
 */
#include "state/control_kind.h"

#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/range_table.h"

namespace {

// The meaning of wert depends on the table: a style, a rule of Modus or an attribute value. In
// kNur737 and kGruen only the presence of a row counts and wert is not read.
struct Wertbereich {
    int von;
    int bis;
    int wert;
};

// Only deviations are listed. A number left out, such as 1, is shown with the numeric style.
constexpr Wertbereich kStile[] = {{41, 48, STIL_LISTE},       {51, 52, STIL_TEXT},
                                  {53, 53, STIL_LISTE},       {54, 56, STIL_TEXT},
                                  {61, 61, STIL_LISTE},       {81, 86, STIL_TEXT},
                                  {105, 105, STIL_LISTE},     {108, 108, STIL_LISTE},
                                  {121, 122, STIL_LISTE},     {123, 123, STIL_TEXT},
                                  {124, 124, STIL_LISTE},     {125, 125, STIL_TEXT},
                                  {126, 126, STIL_LISTE},     {127, 127, STIL_TEXT},
                                  {131, 144, STIL_LISTE},     {151, 151, STIL_LISTE},
                                  {171, 171, STIL_LISTE},     {201, 210, STIL_LISTE},
                                  {221, 222, STIL_LISTE},     {251, 252, STIL_LISTE},
                                  {352, 352, STIL_LISTE},     {504, 504, STIL_SOLLWERTVORGABE},
                                  {509, 510, STIL_STUFE},     {541, 547, STIL_TEXT},
                                  {561, 563, STIL_TEXT},      {601, 601, STIL_LISTE},
                                  {641, 648, STIL_TEXT},      {1010, 1011, STIL_ANZEIGE},
                                  {1018, 1019, STIL_ANZEIGE}, {1022, 1022, STIL_ANZEIGE},
                                  {1198, 1198, STIL_LISTE},   {1211, 1211, STIL_LISTE},
                                  {10131, 10133, STIL_LISTE}, {10138, 10141, STIL_LISTE},
                                  {10146, 10148, STIL_LISTE}, {10153, 10153, STIL_LISTE},
                                  {10154, 10154, STIL_TEXT},  {11040, 11042, STIL_ANZEIGE}};
static_assert(BereicheSortiert(kStile));

// Control mode rules.
enum Modus { kNurAnzeige, kOffline, kOfflineOderStatus, kAbstand140 };

// Holds rules and not finished modes, because some of them need the device state at the time of
// the call.
constexpr Wertbereich kModi[] = {{1, 1, kOfflineOderStatus},
                                 {3, 3, kOfflineOderStatus},
                                 {41, 48, kOfflineOderStatus},
                                 {51, 52, kNurAnzeige},
                                 {54, 56, kNurAnzeige},
                                 {81, 86, kNurAnzeige},
                                 {121, 127, kOfflineOderStatus},
                                 {131, 139, kOfflineOderStatus},
                                 {140, 140, kAbstand140},
                                 {141, 144, kOfflineOderStatus},
                                 {191, 200, kOfflineOderStatus},
                                 {251, 252, kOfflineOderStatus},
                                 {325, 332, kNurAnzeige},
                                 {541, 541, kOffline},
                                 {542, 543, kNurAnzeige},
                                 {544, 547, kOffline},
                                 {561, 563, kNurAnzeige},
                                 {641, 644, kNurAnzeige},
                                 {1001, 1011, kNurAnzeige},
                                 {1015, 1030, kNurAnzeige},
                                 {1191, 1195, kOfflineOderStatus},
                                 {1201, 1204, kOfflineOderStatus},
                                 {10131, 10154, kOfflineOderStatus},
                                 {11031, 11044, kNurAnzeige}};
static_assert(BereicheSortiert(kModi));

// Parameters whose attribute 737 is 0 (values only shown).
constexpr Wertbereich kNur737[] = {{325, 332, 0},   {541, 547, 0},     {641, 648, 0},
                                   {1001, 1011, 0}, {1015, 1017, 0},   {1020, 1021, 0},
                                   {1023, 1030, 0}, {11031, 11039, 0}, {11043, 11044, 0}};
static_assert(BereicheSortiert(kNur737));

// Attribute 700 by number; every other number follows its value type.
constexpr Wertbereich kAttr700[] = {{51, 56, 32},   {61, 61, 32},  {81, 86, 32},     {123, 123, 0},
                                    {125, 125, 0},  {127, 127, 0}, {541, 547, 32},   {561, 563, 32},
                                    {641, 644, 32}, {645, 648, 0}, {10154, 10154, 0}};
static_assert(BereicheSortiert(kAttr700));

// These are the same numbers that kStile gives STIL_SOLLWERTVORGABE or STIL_ANZEIGE, so a change
// to one table should be compared with the other.
constexpr Wertbereich kGruen[] = {
    {504, 504, 1}, {1010, 1011, 1}, {1018, 1019, 1}, {1022, 1022, 1}, {11040, 11042, 1}};
static_assert(BereicheSortiert(kGruen));

}  // namespace

int iGetParamCtrlStyle(int nr) {
    const auto* b = BereichSuchen(kStile, nr);
    return b ? b->wert : STIL_NUMERISCH;
}

int iGetParamCtrlModus(int nr) {
    const auto* b = BereichSuchen(kModi, nr);
    // A number without a rule has mode 1, online or not.
    if (!b) return 1;
    switch (b->wert) {
        case kNurAnzeige:
            return 0;
        case kOffline:
            // Mode 1 is given only while no device is online.
            return GET_ONLINE() ? 0 : 1;
        case kOfflineOderStatus:
            // Offline gives 1 without looking at the status byte. Online, bit 0 of status byte 1
            // decides: 03h gives 1, 02h gives 0.
            return !GET_ONLINE() || (GET_STATUSBYTE(1) & 0x01) ? 1 : 0;
        case kAbstand140:
            // Number 140 does not depend on being online. The family is compared with exactly 1
            // here, and either of the two modes is enough on its own.
            return GET_VL6_FAMILIE() == 1 || GET_MODUS_MINUS3() || GET_MODUS_MINUS4() ? 1 : 0;
        default:
            return 1;
    }
}

int iGetParamAttr737(int nr) {
    return BereichSuchen(kNur737, nr) ? 0 : 1;
}

int iGetParamAttr700(int nr) {
    // Tests the row and not its value, because 0 is a valid answer: 123 returns 0 here and must
    // not fall through to the value type.
    if (const auto* b = BereichSuchen(kAttr700, nr)) return b->wert;
    // Starts at a type that matches neither test below, so the result is 16 if the call leaves it
    // unchanged. Only the type is used; the returned address is dropped.
    int typ = -1;
    piGetParamAdresse(&typ, nr, 0);
    // Types 1 and 3 give 32, all others 16.
    return typ == 1 || typ == 3 ? 32 : 16;
}

// One less than the text length, so a length of 8 gives 7 and a length of 0 gives -1.
int iGetParamMaxLaenge(int nr) {
    return iGetParamTextLaenge(nr) - 1;
}

// Only colour slot 1 can be green; for any other slot the number is not looked up.
int iGetParamFarbe(int nr, int which) {
    if (which != 1) return KEINE_FARBE;
    return BereichSuchen(kGruen, nr) ? FARBE_GRUEN : KEINE_FARBE;
}
