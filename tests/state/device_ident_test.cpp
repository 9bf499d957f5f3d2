// Device ident decoding, status and control bytes, signal-type assignment, derived modes and the
// small text functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/util/charset.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state_fixture.h"

namespace {

using DeviceIdent = StateTest;

// The ident is read by position: character 9 is the bus letter, 10 the card type and 11 the
// solenoid count. In "011101014C21100H" these are C, 2 and 1. The lower limits differ, since the
// card type falls back to 0 but the solenoid count to 1, for a character below "0" as well as for
// a missing one.
TEST_F(DeviceIdent, DecodesIdentCharacters) {
    struct Case {
        const char* ident;
        int bus;
        int cardType;
        int solenoids;
        const char* cardTypeText;
    };
    const Case cases[] = {
        {"011101014A02100H", 'A', 0, 2, "0"},
        {"011101014B12100H", 'B', 1, 2, "1"},
        {"011101014C21100H", 'C', 2, 1, "2"},
        {"011101014A//100H", 'A', 0, 1, "0"},  // below "0": card type 0, one solenoid
        {"011101014A94100H", 'A', 9, 4, "9"},  // out of range digits are read, tables check them
        {"01110101", 0, 0, 1, "0"},            // short ident: missing characters read as none
        {"", 0, 0, 1, "0"},
    };
    for (const auto& c : cases) {
        SET_GERAETEKENNUNG(c.ident);
        EXPECT_EQ(GET_BUSTYP(), c.bus) << c.ident;
        EXPECT_EQ(GET_KARTENTYP(), c.cardType) << c.ident;
        EXPECT_EQ(GET_ANZAHL_MAGNETE(), c.solenoids) << c.ident;
        // The buffer starts filled, so the comparison passes only if KARTENTYP_TEXT writes both
        // the digit and the terminator.
        char text[4] = "xxx";
        KARTENTYP_TEXT(text);
        EXPECT_STREQ(text, c.cardTypeText) << c.ident;
    }
}

TEST_F(DeviceIdent, IdentIsParameter544AndIsCutToSixteenCharacters) {
    SET_GERAETEKENNUNG("011101014A02100H");
    char text[PARAM_TEXT_MAX_BYTES];
    ASSERT_EQ(iGetParamWert(544, 0, text, nullptr, nullptr), 0);
    EXPECT_STREQ(text, "011101014A02100H");
    // Writing parameter 544 and calling SET_GERAETEKENNUNG change the same stored ident, so either
    // way can be used and the getter sees the result.
    EXPECT_EQ(iSetParamWert(544, 0, "MIMIXX2X0A222003", 0, 0.0), 0);
    EXPECT_STREQ(GET_GERAETEKENNUNG(0), "MIMIXX2X0A222003");

    SET_GERAETEKENNUNG("011101014A02100HEXTRA");
    EXPECT_STREQ(GET_GERAETEKENNUNG(0), "011101014A02100H");
    // The cut counts characters, not bytes. Sixteen of these letters take 32 bytes in UTF-8, so a
    // limit in bytes would keep only half of them or split one.
    SET_GERAETEKENNUNG("ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ");
    EXPECT_EQ(Utf8Length(GET_GERAETEKENNUNG(0)), 16u);
    EXPECT_TRUE(IsCp1252Text(GET_GERAETEKENNUNG(0)));
    EXPECT_EQ(GET_KARTENTYP(), 0) << "a byte of a multi-byte character is no digit";
    // A null ident is stored as an empty text, and the getter still returns a readable string.
    SET_GERAETEKENNUNG(nullptr);
    EXPECT_STREQ(GET_GERAETEKENNUNG(0), "");
}

TEST_F(DeviceIdent, MappedIdentReadsInputLettersAsHardwareTypes) {
    SET_GERAETEKENNUNG("MIMIXX2X0A222003");
    EXPECT_STREQ(GET_GERAETEKENNUNG(1), "0101XX2X0A222003");
    EXPECT_STREQ(GET_GERAETEKENNUNG(0), "MIMIXX2X0A222003") << "the ident itself is untouched";
    // The M at position 8 is left alone, so the mapping covers only the input characters at the
    // front and not every letter in the ident.
    SET_GERAETEKENNUNG("UMIU0000MA222003");
    EXPECT_STREQ(GET_GERAETEKENNUNG(1), "00100000MA222003");
}

TEST_F(DeviceIdent, StatusAndControlBytes) {
    // The bytes are read back signed: 0x88 is 136, and 136 - 256 gives -120. Of 0x180 only the low
    // byte 0x80 is kept, which reads as -128.
    SET_STATUSBYTE(1, 0x88);
    EXPECT_EQ(GET_STATUSBYTE(1), -120);
    SET_STATUSBYTE(2, 0x180);
    EXPECT_EQ(GET_STATUSBYTE(2), -128);
    // Only the indexes 1 and 2 exist. Writes to 0 and 3 are dropped, and the readings below check
    // that the neighbouring bytes were not hit.
    SET_STATUSBYTE(0, 5);
    SET_STATUSBYTE(3, 5);
    EXPECT_EQ(GET_STATUSBYTE(0), 0);
    EXPECT_EQ(GET_STATUSBYTE(3), 0);
    EXPECT_EQ(GET_STATUSBYTE(1), -120);
    EXPECT_EQ(GET_STATUSBYTE(2), -128);

    struct Case {
        int byte1;
        int local;
        int enable;
    };
    // Bit 0 of control byte 1 is the local control and reads as 0 or 1. Bit 1 is the enable and
    // reads as its mask value 2, so callers must not compare it with 1. The row 0xFC sets all the
    // other bits and must give 0 for both.
    for (const Case c :
         {Case{0x00, 0, 0}, Case{0x01, 1, 0}, Case{0x02, 0, 2}, Case{0x03, 1, 2}, Case{0xFC, 0, 0}}) {
        SET_STEUERBYTE(1, c.byte1);
        EXPECT_EQ(GET_LOCAL_CONTROL(), c.local) << c.byte1;
        EXPECT_EQ(GET_FREIGABE(), c.enable) << c.byte1;
    }
    SET_STEUERBYTE(2, 0x80);
    EXPECT_EQ(GET_STEUERBYTE(2), -128);
    // -4 is the 0xFC written by the last row of the loop (252 - 256), so this shows that writing
    // byte 2 left byte 1 alone. Reordering the rows changes the expected value.
    EXPECT_EQ(GET_STEUERBYTE(1), -4);
    EXPECT_EQ(GET_STEUERBYTE(7), 0);
}

TEST_F(DeviceIdent, NamesAndMasks) {
    // Entry 0 becomes "QMR Standalone" only when this flag and the second argument are both set;
    // clearing either one gives plain "QMR". Entry 2 carries the standalone name even with the
    // second argument 0.
    SET_QMR_GERAET(1);
    EXPECT_STREQ(GET_FAMILIENNAME(3, 0), "No Device");
    EXPECT_STREQ(GET_FAMILIENNAME(-1, 0), "No Device");
    EXPECT_STREQ(GET_FAMILIENNAME(0, 1), "QMR Standalone");
    EXPECT_STREQ(GET_FAMILIENNAME(0, 0), "QMR");
    EXPECT_STREQ(GET_FAMILIENNAME(1, 1), "VL6");
    EXPECT_STREQ(GET_FAMILIENNAME(2, 0), "QMR Standalone");
    SET_QMR_GERAET(0);
    EXPECT_STREQ(GET_FAMILIENNAME(0, 1), "QMR");

    // Parameter 61 selects the language column for the card type names: 2 reads the French one, 0
    // the German one. The card type is checked separately, so 5 gives the French amplifier name
    // instead of reading past the table.
    iSetParamWert(61, 0, nullptr, 2, 0.0);
    EXPECT_STREQ(GET_KARTENTYPNAME(1), "Basic Régulateur");
    EXPECT_STREQ(GET_KARTENTYPNAME(5), "Amplificateur");
    iSetParamWert(61, 0, nullptr, 0, 0.0);
    EXPECT_STREQ(GET_KARTENTYPNAME(0), "Verstärker");
    iSetParamWert(61, 0, nullptr, 9, 0.0);  // a language outside the table reads entry 0
    EXPECT_STREQ(GET_KARTENTYPNAME(2), "Enhanced Regler");

    EXPECT_STREQ(GET_KENNUNG_MASKE(), "110");
    SET_VL6_FAMILIE(1);
    EXPECT_STREQ(GET_KENNUNG_MASKE(), "111");
    EXPECT_EQ(GET_GRUPPENANZAHL(), 15);
    EXPECT_STREQ(GET_PROGRAMMTITEL(), "TERV QMR/VL6");
    EXPECT_EQ(GET_TEXTBEFEHL(), 42);
}

TEST_F(DeviceIdent, TableValuesByFamilyAndCardType) {
    struct Case {
        int family2;
        int profile;
        char cardType;
        int row0;
        int row1;
    };
    // Argument 0 reads row0, and 5 reads the same value as 1. In the rows here the profile flag
    // raises only row0 to 8, whereas card type 2 in family two changes both values, to 8 and 4. In
    // family one card type 2 changes nothing.
    const Case cases[] = {
        {0, 0, '0', 1, 1}, {0, 0, '2', 1, 1}, {0, 1, '1', 8, 1}, {1, 0, '0', 2, 2}, {1, 0, '1', 2, 2},
        {1, 0, '2', 8, 4}, {1, 1, '0', 8, 2}, {1, 0, '7', 2, 2},  // card type out of range: entry 0
    };
    for (const auto& c : cases) {
        // A writable array is built anew for each row, because the card type is patched in at
        // position 10.
        char ident[] = "011101014A02100H";
        ident[10] = c.cardType;
        SET_GERAETEKENNUNG(ident);
        SET_VL6_FAMILIE(c.family2);
        SET_PROFILGENERATOR(c.profile);
        EXPECT_EQ(GET_TABELLENWERT(0), c.row0) << c.family2 << c.profile << c.cardType;
        EXPECT_EQ(GET_TABELLENWERT(1), c.row1) << c.family2 << c.profile << c.cardType;
        EXPECT_EQ(GET_TABELLENWERT(5), c.row1);
    }
}

TEST_F(DeviceIdent, InputCounts) {
    struct Case {
        int f45, family2, controller, kind, count;
    };
    // Capability 45 fixes the counts for kinds 0 and 1 at 6 and 8. Without it, kind 1 gives 1 in
    // family one and 2 in family two, and kind 2 gives 2 or 0. A kind outside the known ones, such
    // as -1 or 7, gives the number of input positions, which is 2, or 3 with a controller.
    const Case cases[] = {
        {1, 0, 0, 0, 6}, {1, 0, 0, 1, 8},  {1, 1, 1, 2, 0},  {1, 0, 0, -1, 8},
        {0, 0, 0, 0, 2}, {0, 0, 0, 1, 1},  {0, 1, 0, 1, 2},  {0, 0, 0, 2, 2},
        {0, 1, 0, 2, 0}, {0, 0, 0, -1, 2}, {0, 1, 1, -1, 3}, {0, 0, 1, 7, 3},
    };
    for (const auto& c : cases) {
        SET_FEATURE_45(c.f45);
        SET_VL6_FAMILIE(c.family2);
        SET_REGLER(c.controller);
        EXPECT_EQ(GET_ANZAHL_EINGAENGE(c.kind), c.count)
            << c.f45 << c.family2 << c.controller << " kind " << c.kind;
    }
    SET_FEATURE_45(0);
    EXPECT_EQ(GET_ANZAHL_ZUORDNUNGEN(), 4);
    SET_FEATURE_45(1);
    EXPECT_EQ(GET_ANZAHL_ZUORDNUNGEN(), 8);
}

TEST_F(DeviceIdent, AssignmentTableRefusesOutOfRangeIndexes) {
    // Without capability 45: 2 input positions (no controller), 4 signal types.
    EXPECT_EQ(GET_ZUORDNUNG_ZEICHEN(3, 1), '0');
    // The setter returns 0 for a stored value and 1 for a refused one. The first index is the
    // signal type and the second the input position, so (3, 1) is the last valid cell here.
    EXPECT_EQ(SET_ZUORDNUNG(3, 1, '1'), 0);
    EXPECT_EQ(GET_ZUORDNUNG_ZEICHEN(3, 1), '1');
    EXPECT_EQ(SET_ZUORDNUNG(4, 0, '1'), 1);
    EXPECT_EQ(SET_ZUORDNUNG(0, 2, '1'), 1);
    EXPECT_EQ(SET_ZUORDNUNG(-1, 0, '1'), 1);
    EXPECT_EQ(SET_ZUORDNUNG(0, -1, '1'), 1);
    // Reading is less strict than writing. Type 4 is refused by the setter but still reads as the
    // character '0', whereas 9 or a negative position gives the number 0, which means that there
    // is no such cell.
    EXPECT_EQ(GET_ZUORDNUNG_ZEICHEN(4, 0), '0');
    EXPECT_EQ(GET_ZUORDNUNG_ZEICHEN(9, 0), 0);
    EXPECT_EQ(GET_ZUORDNUNG_ZEICHEN(0, -1), 0);
    // Capability 45 widens the table at once to 8 by 8, so (7, 7) is now accepted and type 8 is
    // the first one refused.
    SET_FEATURE_45(1);
    EXPECT_EQ(SET_ZUORDNUNG(7, 7, '1'), 0);
    EXPECT_EQ(GET_ZUORDNUNG_ZEICHEN(7, 7), '1');
    EXPECT_EQ(SET_ZUORDNUNG(8, 0, '1'), 1);
}

TEST_F(DeviceIdent, AssignmentCheckOfIdentCharacters) {
    // Hardware types needed by signal types 0-7: 0, 0, 1, 1, 2, 2, 2, 3.
    SET_GERAETEKENNUNG("0123IMUX0A02100H");
    struct Case {
        int position;
        int type;
        int fits;
    };
    const Case cases[] = {
        {0, 0, 1}, {0, 2, 0},  {1, 2, 1},  {1, 1, 0}, {2, 4, 1}, {2, 6, 1}, {3, 7, 0},  // "3" fits nothing
        {4, 2, 1}, {4, 0, 0},                                                           // "I" is type 1
        {5, 1, 1}, {5, 3, 0},  {6, 0, 1},                                               // "M", "U" are type 0
        {7, 0, 0}, {7, 7, 0},                                                           // "X" fits nothing
        {0, 8, 0}, {0, -1, 0}, {20, 0, 0},                                              // out of the tables
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZUORDNUNG_PRUEFEN(c.position, c.type, c.position), c.fits)
            << c.position << " type " << c.type;
}

TEST_F(DeviceIdent, AssignmentValues) {
    struct Case {
        int f45, type, input, result, value;
    };
    // Without capability 45 there are 4 types and 2 inputs. Type 4 is still accepted and gives 2,
    // type 5 is refused, and input 2 is refused because no controller is set. A value of -1 marks
    // rows where nothing was stored and no reading is made.
    const Case cases[] = {
        {0, 2, 0, 0, 1},  {0, 4, 1, 0, 2},  // the type equal to the count reads the next character
        {0, 5, 0, 1, -1}, {0, 0, 2, 1, -1}, {0, -1, 0, 1, -1},
        {1, 7, 7, 0, 3},  {1, 8, 3, 0, 0},  // past the last type: hardware type 0
    };
    for (const auto& c : cases) {
        // Stored assignments outlive a row, so the state is reset before each one. The capability
        // flag must be set after the reset.
        ZustandZuruecksetzen();
        SET_FEATURE_45(c.f45);
        EXPECT_EQ(SET_ZUORDNUNG_WERT(c.type, c.input), c.result) << c.type << "/" << c.input;
        if (c.value >= 0) {
            EXPECT_EQ(GET_ZUORDNUNG_WERT(c.input), c.value);
        }
    }
    EXPECT_EQ(GET_ZUORDNUNG_WERT(99), 0);
    // Input 2 has not been assigned since the last reset, so its 1 comes from the efficiency flag
    // combined with mode -3. Input 3 is not affected and keeps 0.
    SET_WIRKUNGSGRAD_1(1);
    iSetParamWert(41, 0, nullptr, -3, 0.0);
    EXPECT_EQ(GET_ZUORDNUNG_WERT(2), 1);
    EXPECT_EQ(GET_ZUORDNUNG_WERT(3), 0);
}

TEST_F(DeviceIdent, SignalTypesOfTheInputs) {
    iSetParamWert(10131, 0, nullptr, 3, 0.0);
    iSetParamWert(10139, 0, nullptr, 1, 0.0);
    iSetParamWert(10146, 0, nullptr, 5, 0.0);
    iSetParamWert(135, 0, nullptr, 2, 0.0);
    iSetParamWert(139, 0, nullptr, 6, 0.0);
    EXPECT_EQ(GET_EINGANG_AKTIV(0), 1);
    EXPECT_EQ(GET_EINGANG_AKTIV(1), 0);
    EXPECT_EQ(GET_EINGANG_AKTIV(2), 0);
    EXPECT_EQ(GET_EINGANG_AKTIV(3), 0);
    // For inputs 3 to 5 the result is a hardware type, not the stored signal type. The stored
    // values 3, 1 and 5 lead to 1, 0 and 2, in line with the type list in
    // AssignmentCheckOfIdentCharacters.
    EXPECT_EQ(GET_SIGNALTYP(3), 1);
    EXPECT_EQ(GET_SIGNALTYP(4), 0);
    EXPECT_EQ(GET_SIGNALTYP(5), 2);
    EXPECT_EQ(GET_SIGNALTYP(1), 1);
    EXPECT_EQ(GET_SIGNALTYP(0), 0);
    EXPECT_EQ(GET_SIGNALTYP(6), 0);
    EXPECT_EQ(GET_ANALOGAUSGANG_PARAM(2), 6);
    iSetParamWert(131, 0, nullptr, 4, 0.0);
    EXPECT_EQ(GET_ANALOGAUSGANG_PARAM(9), 4) << "out of range uses entry 0";
}

TEST_F(DeviceIdent, ControllerAndSetpointKinds) {
    struct Case {
        int mode, controller, regelart, sollwertart;
    };
    // The controller kind is 0 whenever the controller flag is off, whatever the mode. The
    // setpoint kind follows the mode alone: mode 7 gives 2 with and without a controller. Modes
    // outside the known ones, such as 1000, give 0 for both.
    const Case cases[] = {
        {-9, 1, 1, 0}, {-9, 0, 0, 0}, {-10, 1, 1, 0}, {-5, 1, 1, 1},   {-3, 1, 1, 1}, {-4, 0, 0, 1},
        {-1, 1, 0, 0}, {0, 1, 0, 0},  {3, 1, 0, 1},   {4, 1, 1, 1},    {7, 1, 1, 2},  {7, 0, 0, 2},
        {9, 1, 1, 0},  {15, 1, 0, 0}, {16, 1, 0, 0},  {1000, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SET_REGLER(c.controller);
        iSetParamWert(41, 0, nullptr, c.mode, 0.0);
        EXPECT_EQ(GET_REGLERART(), c.regelart) << "mode " << c.mode << " controller " << c.controller;
        EXPECT_EQ(GET_SOLLWERTART(), c.sollwertart) << "mode " << c.mode;
    }
    // The two efficiency modes each need their own flag as well as the value in parameter 41. Mode
    // -3 reads as 0 until flag 1 is set, and mode -4 goes with flag 2.
    iSetParamWert(41, 0, nullptr, -3, 0.0);
    EXPECT_EQ(GET_MODUS_MINUS3(), 0);
    SET_WIRKUNGSGRAD_1(1);
    EXPECT_EQ(GET_MODUS_MINUS3(), 1);
    EXPECT_EQ(GET_MODUS_MINUS4(), 0);
    SET_WIRKUNGSGRAD_2(1);
    iSetParamWert(41, 0, nullptr, -4, 0.0);
    EXPECT_EQ(GET_MODUS_MINUS4(), 1);
}

TEST_F(DeviceIdent, ParameterBackedValues) {
    iSetParamWert(53, 0, nullptr, 3, 0.0);
    iSetParamWert(252, 0, nullptr, 7, 0.0);
    iSetParamWert(121, 0, nullptr, 2, 0.0);
    iSetParamWert(122, 0, nullptr, 11, 0.0);
    iSetParamWert(124, 0, nullptr, 12, 0.0);
    iSetParamWert(126, 0, nullptr, 13, 0.0);
    iSetParamWert(10153, 0, nullptr, 14, 0.0);
    EXPECT_EQ(GET_COMPORT(), 3);
    EXPECT_EQ(GET_PARAMETER_252(), 7);
    EXPECT_EQ(GET_PARAMETER_121(), 2);
    EXPECT_EQ(GET_SIGNALPARAMETER(0), 11);
    EXPECT_EQ(GET_SIGNALPARAMETER(1), 12);
    EXPECT_EQ(GET_SIGNALPARAMETER(2), 13);
    EXPECT_EQ(GET_SIGNALPARAMETER(3), 14);
    // An index past the four signal parameters falls back to the first, so 9 returns the 11 stored
    // in parameter 122.
    EXPECT_EQ(GET_SIGNALPARAMETER(9), 11);

    // The second argument of the setters is not the index to read back with. The address written
    // with 1 is read with 0, and the baud rate written with 0 is found in element 1 of parameter
    // 584.
    SET_BUSADRESSE(17, 1);
    EXPECT_EQ(GET_BUSADRESSE(0), 17);
    SET_BUSBAUDRATE(500, 0);
    EXPECT_EQ(iGetParamInt(584, 1), 500);
    SET_BUSADRESSE(99, 2);  // no such element: nothing stored, one error-log entry
    EXPECT_EQ(GET_BUSADRESSE(0), 17);
    EXPECT_EQ(LogEntries(), 1);

    // The scaling counts as neutral only while both 1031 and 1032 are zero. Negative zero compares
    // equal to zero, so it must not count as a change.
    EXPECT_EQ(GET_SKALIERUNG_NEUTRAL(), 1);
    iSetParamWert(1032, 0, nullptr, 0, 0.5);
    EXPECT_EQ(GET_SKALIERUNG_NEUTRAL(), 0);
    iSetParamWert(1032, 0, nullptr, 0, 0.0);
    iSetParamWert(1031, 0, nullptr, 0, -0.0);
    EXPECT_EQ(GET_SKALIERUNG_NEUTRAL(), 1);
}

TEST_F(DeviceIdent, IdentWithAnM) {
    SET_GERAETEKENNUNG("0M1101014A02100H");
    EXPECT_EQ(KENNUNG_HAT_M(), 1);
    SET_GERAETEKENNUNG("01M101014A02100H");  // position 2 counts only with three inputs
    EXPECT_EQ(KENNUNG_HAT_M(), 0);
    // The ident stays the same here; only the controller flag adds the third input and thereby
    // brings position 2 into the search.
    SET_REGLER(1);
    EXPECT_EQ(KENNUNG_HAT_M(), 1);
}

TEST_F(DeviceIdent, VersionText) {
    struct Case {
        unsigned a, b;
        const char* text;
    };
    // Each argument holds two 16-bit parts, high word first, printed in decimal. 0x001A2DCC splits
    // into 0x001A = 26 and 0x2DCC = 11724. Four parts of at most five digits plus three dots and
    // the terminator need 24 bytes, which is the size of the buffer below.
    const Case cases[] = {
        {0x00030001u, 0x00000007u, "3.1.0.7"},
        {0x00000000u, 0x00090009u, "0.0.9.9"},
        {0x00010000u, 0x001A2DCCu, "1.0.26.11724"},  // libusb 1.0.26: parts above 9 stay numbers
        {0xFFFF00FFu, 0x00000000u, "65535.255.0.0"},
    };
    for (const auto& c : cases) {
        char out[24];
        VERSION_TEXT(out, sizeof out, c.a, c.b);
        EXPECT_STREQ(out, c.text);
    }
    // A short buffer gets the text cut and closed, nothing past it.
    char kurz[9];
    std::memset(kurz, 'z', sizeof kurz);
    // A size of 6 leaves room for five characters and the terminator, although the array has 9
    // bytes. The untouched 'z' at index 6 proves that the passed size is respected.
    VERSION_TEXT(kurz, 6, 0xFFFF00FFu, 0);
    EXPECT_STREQ(kurz, "65535");
    EXPECT_EQ(kurz[6], 'z');
}

TEST_F(DeviceIdent, TextCopyIsBounded) {
    char small[6];
    TEXT_KOPIEREN(small, "Hallo Welt");
    EXPECT_STREQ(small, "Hallo");
    // Five bytes are free beside the terminator: "a" takes one, "ä" and "ö" two each. Copying byte
    // by byte without regard to characters would pass this row too, as the cut falls on a
    // boundary.
    TEXT_KOPIEREN(small, "aäöü");  // 7 bytes: the last character does not fit whole
    EXPECT_STREQ(small, "aäö");
    char big[32];
    TEXT_KOPIEREN(big, 32, "Regler");
    EXPECT_STREQ(big, "Regler");
    // With size 1 only the terminator fits, so the earlier "Regler" must read as empty afterwards.
    TEXT_KOPIEREN(big, 1, "x");
    EXPECT_STREQ(big, "");
}

}  // namespace
