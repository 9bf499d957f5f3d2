// Program state: the setter rules of every flag, the filtered getters, the status and family
// side effects, the directories and the help-file paths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/util/charset.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state_fixture.h"
#include "ui/help.h"

namespace {

// Setter and getter are plain function pointers, so one loop can drive every flag. The name is
// printed on failure and also compared with strcmp to pick out the flags that follow rules of
// their own.
struct FlagPair {
    const char* name;
    void (*set)(int);
    int (*get)();
};

// FLAG(USB) becomes FlagPair{"USB", SET_USB, GET_USB}. One token gives the printed name and both
// function names, so a row cannot pair the setter of one flag with the getter of another.
#define FLAG(N)              \
    FlagPair {               \
#N, SET_##N, GET_##N \
    }
// Every flag with the plain 0/1 rule and an unfiltered getter.
const std::vector<FlagPair> kPlainFlags = {
    FLAG(ONLINE),
    FLAG(DEMO),
    FLAG(DATEN_GEAENDERT),
    FLAG(DATEI_ZUGEORDNET),
    FLAG(DIALOGE_SCHLIESSEN),
    FLAG(DIALOG_OFFEN),
    FLAG(INKONSISTENZ_BESTAETIGT),
    FLAG(UEBERTRAGUNG_AKTIV),
    FLAG(UEBERTRAGUNG_2),
    FLAG(TEMPERATUR_MENUE),
    FLAG(FLAG_79),
    FLAG(USB),
    FLAG(VL6_FAMILIE),
    FLAG(KENNLINIENKORREKTUR),
    FLAG(KL_OPTIMIERUNG),
    FLAG(FEATURE_IDENT_BIT2),
    FLAG(STATUS_VERFUEGBAR),
    FLAG(FEATURE_BUSTYP),
    FLAG(CLEAR_EEPROM),
    FLAG(FEATURE_43),
    FLAG(FEATURE_44),
    FLAG(FEATURE_45),
    FLAG(WIRKUNGSGRAD_1),
    FLAG(WIRKUNGSGRAD_2),
    FLAG(FEATURE_49),
    FLAG(FEATURE_50),
    FLAG(FEATURE_51),
    FLAG(FEATURE_52),
    FLAG(FEATURE_53),
    FLAG(PROFILGENERATOR),
    FLAG(PARAMETERSATZ_2),
    FLAG(SOLLWERTVORGABE),
    FLAG(FEATURE_57),
    FLAG(BUSDIAGNOSE),
    FLAG(FEATURE_59),
    FLAG(FEATURE_60),
    FLAG(ADC_SKALIERUNG),
    FLAG(SIGNALAUFZEICHNUNG),
    FLAG(TEMPERATUR),
    FLAG(LVDT),
    FLAG(FEATURE_40),
    FLAG(FEATURE_42),
    FLAG(QMR_GERAET),
    FLAG(REGLER),
    FLAG(FEATURE_46),
    FlagPair{"FEATURE_SKALIERUNG", [](int v) { iFeatureSkalierungSpeichern(v); }, GET_FEATURE_SKALIERUNG}};
#undef FLAG

using StateFlags = StateTest;

// Only the low byte counts: 0 and 1 are stored, other values leave the old one in place. So 257
// (0x101) stores 1 and 256 stores 0, while -1 and 0x1FF both end in 0xFF and leave the 1 that was
// there.
TEST_F(StateFlags, PlainSetterKeepsOnlyZeroAndOneOfTheLowByte) {
    struct Case {
        int before;
        int value;
        int after;
    };
    const Case cases[] = {{0, 1, 1},   {1, 0, 0},   {0, 2, 0},      {1, 2, 1},    {1, -1, 1},
                          {0, 257, 1}, {1, 256, 0}, {0, 0x7F01, 1}, {1, 0x1FF, 1}};
    SET_GERAETEKENNUNG("011101014B02100H");  // a fieldbus, so that the capability-40 getter does not filter
    for (const auto& flag : kPlainFlags) {
        for (const auto& c : cases) {
            flag.set(c.before);
            flag.set(c.value);
            // Scaling variant and controller take more values than 0 and 1; their own test covers them.
            if ((std::strcmp(flag.name, "FEATURE_46") == 0 || std::strcmp(flag.name, "REGLER") == 0) &&
                (c.value & 0xFF) <= 2)
                continue;
            // For FEATURE_46 and REGLER only -1 and 0x1FF get this far, because their low byte
            // 0xFF is above 2; both flags must refuse them as the plain ones do.
            EXPECT_EQ(flag.get(), c.after) << flag.name << " " << c.before << " then " << c.value;
        }
        // The last case leaves the flag at 1. A VL6_FAMILIE still set would make the getters of
        // FEATURE_42 and QMR_GERAET, which come later in the table, read 0.
        flag.set(0);
    }
}

// Sets one flag on a freshly reset state and reads the others, which catches two flags sharing one
// variable and a setter that also writes a neighbour.
TEST_F(StateFlags, EveryFlagHasStorageOfItsOwn) {
    SET_GERAETEKENNUNG("011101014B02100H");
    for (const auto& flag : kPlainFlags) {
        ZustandZuruecksetzen();
        SET_GERAETEKENNUNG("011101014B02100H");
        flag.set(1);
        // A hard stop, because the zeros read below prove nothing if the flag itself was not set.
        ASSERT_EQ(flag.get(), 1) << flag.name;
        for (const auto& other : kPlainFlags) {
            if (&other == &flag) continue;
            // Family two filters these two getters to 0; they are not set by it.
            const bool filtered =
                std::strcmp(flag.name, "VL6_FAMILIE") == 0 &&
                (std::strcmp(other.name, "FEATURE_42") == 0 || std::strcmp(other.name, "QMR_GERAET") == 0);
            if (!filtered) {
                EXPECT_EQ(other.get(), 0) << other.name << " changed by setting " << flag.name;
            }
        }
    }
}

TEST_F(StateFlags, ScalingVariantAndControllerTakeTheirOwnValues) {
    struct Case {
        void (*set)(int);
        int (*get)();
        int value;
        int expected;
    };
    // The rows run in order without a reset, so a refused value shows the result of the row
    // before. FEATURE_46 takes 0 to 2, refuses 3 and reads 0x102 as 2. REGLER turns 2 into 1; its
    // 3 is tried after a 1 and again after a 0, which shows that 3 is refused and not turned into
    // 1 as well.
    const Case cases[] = {{SET_FEATURE_46, GET_FEATURE_46, 2, 2},
                          {SET_FEATURE_46, GET_FEATURE_46, 3, 2},
                          {SET_FEATURE_46, GET_FEATURE_46, 1, 1},
                          {SET_FEATURE_46, GET_FEATURE_46, -1, 1},
                          {SET_FEATURE_46, GET_FEATURE_46, 0x102, 2},
                          {SET_FEATURE_46, GET_FEATURE_46, 0, 0},
                          {SET_REGLER, GET_REGLER, 2, 1},
                          {SET_REGLER, GET_REGLER, 0, 0},
                          {SET_REGLER, GET_REGLER, 1, 1},
                          {SET_REGLER, GET_REGLER, -1, 1},
                          {SET_REGLER, GET_REGLER, 3, 1},
                          {SET_REGLER, GET_REGLER, 0x100, 0},
                          {SET_REGLER, GET_REGLER, 3, 0}};
    for (const auto& c : cases) {
        c.set(c.value);
        EXPECT_EQ(c.get(), c.expected) << "value " << c.value;
    }
}

// The three flags are stored once and then read under changing conditions, so the filter must sit
// in the getters. FEATURE_40 reads 0 while the tenth ident character is A, and its stored 1 comes
// back with B or C.
TEST_F(StateFlags, FilteredGetters) {
    SET_FEATURE_40(1);
    SET_FEATURE_42(1);
    SET_QMR_GERAET(1);
    SET_GERAETEKENNUNG("011101014A02100H");
    EXPECT_EQ(GET_FEATURE_40(), 0);
    SET_GERAETEKENNUNG("011101014B02100H");
    EXPECT_EQ(GET_FEATURE_40(), 1);
    SET_GERAETEKENNUNG("011101014C02100H");
    EXPECT_EQ(GET_FEATURE_40(), 1);
    EXPECT_EQ(GET_FEATURE_42(), 1);
    EXPECT_EQ(GET_QMR_GERAET(), 1);
    SET_VL6_FAMILIE(1);
    EXPECT_EQ(GET_FEATURE_42(), 0);
    EXPECT_EQ(GET_QMR_GERAET(), 0);
    SET_VL6_FAMILIE(0);
    EXPECT_EQ(GET_FEATURE_42(), 1) << "the stored flag survives family two";
    EXPECT_EQ(GET_QMR_GERAET(), 1);
}

TEST_F(StateFlags, StatusAvailableSetsStatusByteOne) {
    struct Case {
        int value;
        int flag;
        int byte1;
    };
    SET_STATUSBYTE(1, 0x55);
    // The rows build on each other. A refused 5 leaves flag and byte alone, first at the marker
    // 0x55 and later at 0x00; an accepted 0 writes 0x07, an accepted 1 writes 0x00, and 0x100
    // counts as 0.
    const Case cases[] = {{5, 0, 0x55}, {0, 0, 0x07}, {1, 1, 0x00}, {5, 1, 0x00}, {0x100, 0, 0x07}};
    for (const auto& c : cases) {
        SET_STATUS_VERFUEGBAR(c.value);
        EXPECT_EQ(GET_STATUS_VERFUEGBAR(), c.flag) << c.value;
        EXPECT_EQ(GET_STATUSBYTE(1), c.byte1) << c.value;
    }
}

struct PanelCall {
    int panel, event, data1, data2;
    void* callbackData;
};
// Kept outside the test because RecordPanel is called through a plain function pointer and has no
// other way to hand its arguments back.
std::vector<PanelCall> gPanelCalls;
int RecordPanel(int panel, int event, void* callbackData, int d1, int d2) {
    gPanelCalls.push_back({panel, event, d1, d2, callbackData});
    return 0;
}

TEST_F(StateFlags, FamilyChangeLaysOutTheMainWindowOnlyWhenOneExists) {
    SET_VL6_FAMILIE(1);  // no main window: nothing to call
    EXPECT_EQ(GET_VL6_FAMILIE(), 1);

    gPanelCalls.clear();
    // A callback that is set stands for an existing main window; the first call above ran without
    // one and had nothing to lay out.
    pfPanelCallback = RecordPanel;
    SET_VL6_FAMILIE(2);
    EXPECT_TRUE(gPanelCalls.empty()) << "a refused value does no further work";
    SET_VL6_FAMILIE(0);
    ASSERT_EQ(gPanelCalls.size(), 1u);
    EXPECT_EQ(gPanelCalls[0].panel, 0);
    EXPECT_EQ(gPanelCalls[0].event, -1);
    EXPECT_EQ(gPanelCalls[0].data1, 0);
    EXPECT_EQ(gPanelCalls[0].data2, 0);
    EXPECT_EQ(gPanelCalls[0].callbackData, nullptr);
    EXPECT_EQ(GET_VL6_FAMILIE(), 0) << "the flag is stored before the window lays itself out";
}

TEST_F(StateFlags, ProgramStatusKeepsAnyValue) {
    for (int v : {0, 5, -3, 1000}) {
        SET_PROGRAMMSTATUS(v);
        EXPECT_EQ(GET_PROGRAMMSTATUS(), v);
    }
}

TEST_F(StateFlags, DirectoriesAreCopiedAndCutAtACharacterBoundary) {
    SET_PROJEKTVERZEICHNIS("/opt/terv");
    SET_DATENVERZEICHNIS("/home/anwender/Parameter");
    EXPECT_STREQ(GET_PROJEKTVERZEICHNIS(), "/opt/terv");
    EXPECT_STREQ(GET_DATENVERZEICHNIS(), "/home/anwender/Parameter");
    SET_DATENVERZEICHNIS(nullptr);
    EXPECT_STREQ(GET_DATENVERZEICHNIS(), "");

    // With one odd byte in front, every two-byte character starts at an odd offset, and the text
    // is far longer than the buffer. A cut at an arbitrary byte could therefore leave half a
    // character at the end.
    std::string lang = "/";
    while (lang.size() < 2 * VERZEICHNIS_PUFFER) lang += "ü";  // two bytes each, after one odd byte
    SET_PROJEKTVERZEICHNIS(lang.c_str());
    const std::string stored = GET_PROJEKTVERZEICHNIS();
    EXPECT_LT(stored.size(), static_cast<std::size_t>(VERZEICHNIS_PUFFER));
    // Together the two limits allow just VERZEICHNIS_PUFFER - 1 and - 2 bytes: one byte is needed
    // for the terminator, and at most one more may be given up to avoid splitting a character.
    EXPECT_GT(stored.size(), static_cast<std::size_t>(VERZEICHNIS_PUFFER) - 3);
    EXPECT_TRUE(IsCp1252Text(stored)) << "no character is split";
    EXPECT_EQ(lang.compare(0, stored.size(), stored), 0);
}

TEST_F(StateFlags, RecordingChannelCountIsParameter540) {
    EXPECT_EQ(GET_ANZAHL_AUFZEICHNUNGSKANAELE(), 0);
    iSetParamWert(540, 0, nullptr, 4, 0.0);
    EXPECT_EQ(GET_ANZAHL_AUFZEICHNUNGSKANAELE(), 4);
}

using HelpFiles = StateTest;

TEST_F(HelpFiles, PathsFollowFamilyCardTypeAndLanguage) {
    struct Case {
        int family2;
        int standalone;
        const char* ident;
        int language;
        const char* help;
        const char* steps;
    };
    // The card type is the digit after the ident's letter. In the first row family one, digit 2
    // and language 1 give px81 plus e; family two with the same digit and language gives vl636ba
    // plus e. Languages 1 and 2 both lead to the e files and StepByStepEn, 0 to the d files and
    // StepByStepDt.
    const Case cases[] = {
        {0, 0, "011101014A22100H", 1, "/opt/terv/px81e.hlp", "/opt/terv/StepByStepEn.chm"},
        {0, 0, "011101014A02100H", 0, "/opt/terv/px80d.hlp", "/opt/terv/StepByStepDt.chm"},
        {0, 1, "011101014A12100H", 2, "/opt/terv/px81ae.hlp", "/opt/terv/StepByStepEn.chm"},
        {1, 1, "011101014A12100H", 0, "/opt/terv/vl633bad.chm", "/opt/terv/StepByStepDt.chm"},
        {1, 0, "011101014A22100H", 1, "/opt/terv/vl636bae.chm", "/opt/terv/StepByStepEn.chm"},
        // Card type and language out of range use entry 0 instead of reading past the table.
        {1, 0, "011101014A92100H", 7, "/opt/terv/vl6x0bad.chm", "/opt/terv/StepByStepDt.chm"},
        {0, 0, "011101014A22100H", -1, "/opt/terv/px81d.hlp", "/opt/terv/StepByStepDt.chm"},
    };
    SET_PROJEKTVERZEICHNIS("/opt/terv");
    for (const auto& c : cases) {
        SET_VL6_FAMILIE(c.family2);
        SET_QMR_GERAET(c.standalone);
        SET_GERAETEKENNUNG(c.ident);
        iSetParamWert(61, 0, nullptr, c.language, 0.0);
        HILFEDATEIEN_SETZEN();
        EXPECT_STREQ(pcGetHilfeDatei(), c.help) << c.ident << " language " << c.language;
        EXPECT_STREQ(pcGetSchrittHilfeDatei(), c.steps);
    }
}

// Once the paths are built with PROFILGENERATOR at 1, the base name changes from vl6x0ba to
// vl632ba, and setting the flag back to 0 does not undo it. Language still works afterwards: going
// from 2 to 0 changes only the last letter, e to d.
TEST_F(HelpFiles, ProfileGeneratorChangesTheAmplifierRowForTheRestOfTheRun) {
    SET_PROJEKTVERZEICHNIS("/opt/terv");
    SET_VL6_FAMILIE(1);
    SET_GERAETEKENNUNG("011101014A02100H");
    iSetParamWert(61, 0, nullptr, 2, 0.0);
    HILFEDATEIEN_SETZEN();
    EXPECT_STREQ(pcGetHilfeDatei(), "/opt/terv/vl6x0bae.chm");
    SET_PROFILGENERATOR(1);
    HILFEDATEIEN_SETZEN();
    EXPECT_STREQ(pcGetHilfeDatei(), "/opt/terv/vl632bae.chm");
    SET_PROFILGENERATOR(0);
    HILFEDATEIEN_SETZEN();
    EXPECT_STREQ(pcGetHilfeDatei(), "/opt/terv/vl632bae.chm");
    iSetParamWert(61, 0, nullptr, 0, 0.0);
    HILFEDATEIEN_SETZEN();
    EXPECT_STREQ(pcGetHilfeDatei(), "/opt/terv/vl632bad.chm");
}

}  // namespace
