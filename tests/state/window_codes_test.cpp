// Window codes and class strings for the device states that decide them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/window_codes.h"
#include "state_fixture.h"

namespace {

using WindowCodes = StateTest;

// The buffer holds a code of at most two characters, such as "BD" or "48", plus the terminator.
// The call passes no size, so a longer code needs a larger array here. Returning a std::string
// copies the text out before the local array goes away.
std::string Window(int nr) {
    char text[3];
    iGetParamFenster(text, nr);
    return text;
}

// Five characters and the terminator fit, which is what the longest classes in these tests, such
// as "im012" or "pd012", need.
std::string Klass(int nr) {
    char text[6];
    iGetParamKlasse(text, nr);
    return text;
}

// Sets every capability flag (and the controller) to `on`, with the fieldbus letter given.
void AllFlags(int on, char bus) {
    // The loop variable takes one type, so each setter in the list must have the same signature.
    // The list includes SET_VL6_FAMILIE, so switching everything on also selects family two; a
    // caller that wants family one must set it back afterwards.
    for (auto set : {SET_KENNLINIENKORREKTUR,
                     SET_KL_OPTIMIERUNG,
                     SET_FEATURE_IDENT_BIT2,
                     SET_STATUS_VERFUEGBAR,
                     SET_REGLER,
                     SET_FEATURE_40,
                     SET_CLEAR_EEPROM,
                     SET_FEATURE_42,
                     SET_FEATURE_43,
                     SET_FEATURE_49,
                     SET_FEATURE_50,
                     SET_FEATURE_51,
                     SET_FEATURE_57,
                     SET_FEATURE_59,
                     SET_PROFILGENERATOR,
                     SET_PARAMETERSATZ_2,
                     SET_SOLLWERTVORGABE,
                     SET_SIGNALAUFZEICHNUNG,
                     SET_TEMPERATUR,
                     SET_LVDT,
                     SET_ADC_SKALIERUNG,
                     SET_USB,
                     SET_VL6_FAMILIE,
                     SET_WIRKUNGSGRAD_1})
        set(on);
    iFeatureSkalierungSpeichern(on);
    char ident[] = "011101014A22100H";
    // Index 9 is the letter behind the nine leading digits: 'B' turns the identity into
    // 011101014B22100H. The array is a writable copy of the literal, which makes this assignment
    // possible.
    ident[9] = bus;
    SET_GERAETEKENNUNG(ident);
}

TEST_F(WindowCodes, OnlyNumbersOfTheDataSetAreKnown) {
    for (int state : {0, 1}) {
        AllFlags(state, state ? 'B' : 'A');
        // The range runs past both ends on purpose: negative numbers and zero must be rejected,
        // and 20001 from the second parameter set lies just inside the upper end.
        for (int nr = -2; nr <= 20002; ++nr) {
            const bool known = iParamListenPosition(nr) >= 0;
            const std::string klass = Klass(nr);
            if (known) {
                // Only the class tells known from unknown. A known number may have an empty class
                // and still show "?" as its window, as 701 does without the clear EEPROM
                // capability, so the window is not checked in this branch.
                EXPECT_NE(klass, "?") << nr;
                EXPECT_LE(klass.size(), 5u) << nr;
            } else {
                // ASSERT ends the test at the first wrong answer, since most of the range is
                // unknown and a general failure would otherwise print thousands of lines.
                ASSERT_EQ(klass, "?") << nr;
                ASSERT_EQ(Window(nr), "?") << nr;
            }
        }
    }
}

TEST_F(WindowCodes, ClassStringsOfTheDocumentedShape) {
    // Letters first, then ascending card-type digits; two letters only in the known pairs.
    for (int state : {0, 1}) {
        AllFlags(state, 'C');
        // The number list ends with a 0 entry, so 0 can never be a parameter number itself.
        for (int i = 0; ParameterNummern[i] != 0; ++i) {
            const std::string k = Klass(ParameterNummern[i]);
            // "im012" splits at position 2 into "im" and "012". A class without digits gives npos:
            // the first substr then takes the whole string, while the second would throw, hence
            // the test for npos before it.
            const auto digits = k.find_first_of("012");
            const std::string letters = k.substr(0, digits);
            const std::string rest = digits == std::string::npos ? "" : k.substr(digits);
            EXPECT_TRUE(letters.size() <= 1 || letters == "pd" || letters == "pb" || letters == "pe" ||
                        letters == "im")
                << ParameterNummern[i] << " " << k;
            EXPECT_TRUE(rest.empty() || rest == "0" || rest == "1" || rest == "2" || rest == "01" ||
                        rest == "12" || rest == "012")
                << ParameterNummern[i] << " " << k;
            EXPECT_LE(Window(ParameterNummern[i]).size(), 2u);
        }
    }
}

TEST_F(WindowCodes, TwoHundredAndSixClassStringsFollowTheDevice) {
    // Each call reads the device state of that moment. The results keep the order of the number
    // list, so entries of two calls can be compared by index.
    auto all = [] {
        std::vector<std::string> out;
        for (int i = 0; ParameterNummern[i] != 0; ++i) out.push_back(Klass(ParameterNummern[i]));
        return out;
    };
    AllFlags(0, 'A');
    const std::vector<std::string> base = all();
    std::vector<bool> changed(base.size());
    // Every capability on with a fieldbus, once on each family (family two hides capability 42).
    for (int family2 : {1, 0}) {
        AllFlags(1, 'B');
        // This has to follow AllFlags, which has just set the family to two. Number 251 shows why
        // both passes are needed: with capability 42 it reads "p012" on family one but only "p" on
        // family two.
        SET_VL6_FAMILIE(family2);
        const auto now = all();
        // A number that changes in both passes still counts once.
        for (std::size_t i = 0; i < base.size(); ++i) changed[i] = changed[i] || now[i] != base[i];
    }
    int count = 0;
    for (bool c : changed) count += c;
    // The count is exact, so a new parameter or a changed device rule that alters a class moves
    // it.
    EXPECT_EQ(count, 206);
}

TEST_F(WindowCodes, DeviceDependentAnswers) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        int nr;
        const char* window;
        const char* klass;
    };
    const std::vector<Case> cases = {
        {"family one", [] {}, 541, "B", "i012"},
        {"family one", [] {}, 545, "BD", "im012"},
        {"family two", [] { SET_VL6_FAMILIE(1); }, 541, "BD", "im012"},
        {"family two", [] { SET_VL6_FAMILIE(1); }, 545, "B", "i012"},
        {"no clear EEPROM", [] {}, 701, "?", ""},
        {"clear EEPROM", [] { SET_CLEAR_EEPROM(1); }, 701, "?", "012"},
        {"one set", [] {}, 20001, "?", ""},
        {"two sets", [] { SET_PARAMETERSATZ_2(1); }, 20001, "?", "012"},
        {"RS-232", [] {}, 51, "6", "t012"},
        {"RS-232", [] {}, 81, "6", "t"},
        {"USB", [] { SET_USB(1); }, 56, "6", "t"},
        {"USB", [] { SET_USB(1); }, 86, "6", "t012"},
        {"no status bytes", [] {}, 1012, "A", "v012"},
        {"no status bytes", [] {}, 1013, "A1", "v"},
        {"status bytes", [] { SET_STATUS_VERFUEGBAR(1); }, 1012, "A", "v"},
        {"status bytes", [] { SET_STATUS_VERFUEGBAR(1); }, 1014, "A1", "v012"},
        {"mode -9, bus C",
         [] {
             // The mode in the case name is the value stored for parameter 41. Mode, bus letter
             // and bit 2 together decide 1016: -9 with bus C gives "v2", 0 with bus B gives "v012"
             // with bit 2 and "v" without it.
             iSetParamWert(41, 0, nullptr, -9, 0);
             SET_GERAETEKENNUNG("011101014C22100H");
         },
         1016, "A", "v2"},
        {"mode -10, no bus",
         [] {
             // "No bus" means the letter A, which the loop below sets before each setup.
             iSetParamWert(41, 0, nullptr, -10, 0);
             SET_FEATURE_IDENT_BIT2(1);
         },
         1016, "A", "v"},
        {"mode 0, bus B, bit 2",
         [] {
             SET_GERAETEKENNUNG("011101014B22100H");
             SET_FEATURE_IDENT_BIT2(1);
         },
         1016, "A", "v012"},
        {"mode 0, bus B", [] { SET_GERAETEKENNUNG("011101014B22100H"); }, 1016, "A", "v"},
        {"mode 3, no bus, bit 2",
         [] {
             iSetParamWert(41, 0, nullptr, 3, 0);
             SET_FEATURE_IDENT_BIT2(1);
         },
         1016, "A", "v"},
        {"LVDT only", [] { SET_LVDT(1); }, 529, "?", "f01"},
        {"LVDT and controller",
         [] {
             // In these rows LVDT alone gives the digits "01", the controller alone "12", and both
             // together "012".
             SET_LVDT(1);
             SET_REGLER(1);
         },
         533, "?", "f012"},
        {"controller only", [] { SET_REGLER(2); }, 534, "?", "f12"},
        {"neither", [] {}, 530, "?", "f"},
        {"capability 57", [] { SET_FEATURE_57(1); }, 601, "W", "p0"},
        {"no capability 57", [] {}, 601, "W", "p"},
        {"profile generator", [] { SET_PROFILGENERATOR(1); }, 1181, "U", "p0"},
        {"no profile generator", [] {}, 1187, "U", "p"},
        {"controller",
         [] {
             SET_REGLER(1);
             SET_FEATURE_IDENT_BIT2(1);
         },
         3, "4", "p012"},
        {"bit 2", [] { SET_FEATURE_IDENT_BIT2(1); }, 192, "4", "p0"},
        {"neither", [] {}, 135, "4", "p"},
        {"bit 2", [] { SET_FEATURE_IDENT_BIT2(1); }, 1004, "A", "v0"},
        {"bit 2, controller",
         [] {
             // Both are needed for 1005: the controller without bit 2 leaves plain "v" in the next
             // row.
             SET_FEATURE_IDENT_BIT2(1);
             SET_REGLER(1);
         },
         1005, "A", "v12"},
        {"no bit 2", [] { SET_REGLER(1); }, 1005, "A", "v"},
        {"capability 40 without bus",
         [] {
             SET_FEATURE_40(1);
             SET_VL6_FAMILIE(1);
         },
         210, "E", "p"},
        {"capability 40, bus, family two",
         [] {
             SET_FEATURE_40(1);
             SET_VL6_FAMILIE(1);
             SET_GERAETEKENNUNG("011101014B22100H");
         },
         210, "E", "p012"},
        {"capability 40, bus, family two",
         [] {
             // The same state as the row before, but 1211 gets "12" where 210 gets "012". On
             // family one 1211 loses its digits.
             SET_FEATURE_40(1);
             SET_VL6_FAMILIE(1);
             SET_GERAETEKENNUNG("011101014B22100H");
         },
         1211, "E", "p12"},
        {"capability 40, bus, family one",
         [] {
             SET_FEATURE_40(1);
             SET_GERAETEKENNUNG("011101014B22100H");
         },
         1211, "E", "p"},
        {"capability 40, bus",
         [] {
             SET_FEATURE_40(1);
             SET_GERAETEKENNUNG("011101014C22100H");
         },
         206, "E", "p12"},
        {"capability 42 on family two",
         [] {
             SET_FEATURE_42(1);
             SET_VL6_FAMILIE(1);
         },
         251, "L", "p"},
        {"capability 42", [] { SET_FEATURE_42(1); }, 251, "L", "p012"},
        {"efficiency 2", [] { SET_WIRKUNGSGRAD_2(1); }, 1031, "R", "p12"},
        {"efficiency 1", [] { SET_WIRKUNGSGRAD_1(1); }, 1030, "A", "v12"},
        {"bus C", [] { SET_GERAETEKENNUNG("011101014C22100H"); }, 1015, "A", "v012"},
        {"temperature", [] { SET_TEMPERATUR(1); }, 327, "S", "pe012"},
        {"no temperature", [] {}, 322, "T", "pe"},
        {"always", [] {}, 641, "C", "pd012"},
        {"always", [] {}, 583, "I", "pb012"},
        {"always", [] {}, 1026, "A", "v2"},
        {"always", [] {}, 181, "?", "r2"},
        {"always", [] {}, 1, "48", "p012"},
        {"always", [] {}, 10154, "8", "p"},
        {"always", [] {}, 1021, "A1", "v12"},
        {"unknown", [] {}, 0, "?", "?"},
        {"unknown", [] {}, -1, "?", "?"},
        {"unknown", [] {}, 5, "?", "?"},
        {"unknown", [] {}, 537, "?", "?"},
        {"unknown", [] {}, 1088, "?", "?"},
    };
    for (const auto& c : cases) {
        // Without the reset, flags set by one row would leak into the next. The identity comes
        // before the setup so that a row can replace it with a bus letter.
        ZustandZuruecksetzen();
        SET_GERAETEKENNUNG("011101014A22100H");
        c.setup();
        EXPECT_EQ(Window(c.nr), c.window) << c.nr << " " << c.what;
        EXPECT_EQ(Klass(c.nr), c.klass) << c.nr << " " << c.what;
    }
}

// What a window shows: code found in the window codes, letter and card-type digit in the class.
std::vector<int> Selected(char code, char letter, char digit) {
    // All three characters must be found, anywhere in their string. On family one 545 has "BD" and
    // "im012" and so matches D, m, 0, while 541 with "B" and "i012" does not. Results come in list
    // order, which the vector comparisons below rely on.
    std::vector<int> out;
    for (int i = 0; ParameterNummern[i] != 0; ++i) {
        const std::string w = Window(ParameterNummern[i]);
        const std::string k = Klass(ParameterNummern[i]);
        if (w.find(code) != std::string::npos && k.find(letter) != std::string::npos &&
            k.find(digit) != std::string::npos)
            out.push_back(ParameterNummern[i]);
    }
    return out;
}

TEST_F(WindowCodes, WindowSelections) {
    SET_GERAETEKENNUNG("011101014A02100H");
    EXPECT_EQ(Selected('6', 't', '0'), (std::vector<int>{51, 52, 53, 54, 55, 56}));
    // The steps build on each other, as nothing is reset in between. USB moves the digits from 51
    // to 56 over to 81 to 86.
    SET_USB(1);
    EXPECT_EQ(Selected('6', 't', '0'), (std::vector<int>{81, 82, 83, 84, 85, 86}));
    EXPECT_EQ(Selected('D', 'm', '0'), (std::vector<int>{545, 561, 562, 563}));
    // Family two swaps 545 for 541; 561 to 563 stay selected on both.
    SET_VL6_FAMILIE(1);
    EXPECT_EQ(Selected('D', 'm', '0'), (std::vector<int>{541, 561, 562, 563}));
    EXPECT_EQ(Selected('C', 'd', '0').size(), 8u);
    // This must run before the next setter, which fills the selection with nine numbers.
    EXPECT_EQ(Selected('J', 'p', '0').size(), 0u);
    SET_SIGNALAUFZEICHNUNG(1);
    EXPECT_EQ(Selected('J', 'p', '0').size(), 9u);
}

}  // namespace
