// The command line: which options each argument list gives, as the walk's order and its first
// unknown word decide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Table-driven check of the command line parser: a row pairs an argument list with the field
// values expected from it. Auswerten turns the list into an argc/argv pair and calls the parser,
// and the test compares the result field by field. Rows share no state, so their order is free.
struct Fall {
    const char* name;
    std::vector<std::string> args;
    // Rows fill the fields by position, so two swapped flags would still compile.
    bool demo, laden, speichern, senden, noshow;
    std::string ladeDatei, speicherDatei, unbekannt;
    // Defaulted so that rows may stop at unbekannt; a row that sets usb must spell this one out
    // first.
    bool abbrechen = false;
    std::string usb = {};
};

Befehlszeile Auswerten(const std::vector<std::string>& args) {
    // Slot 0 is the program name, so the arguments start at index 1.
    std::vector<const char*> argv{"terv"};
    // Bound by reference because argv borrows the characters: a copy per pass would leave dangling
    // pointers.
    for (const auto& a : args) argv.push_back(a.c_str());
    // The count includes the program name: "load a.par" gives 3. No null pointer ends the array,
    // so the count is its only bound.
    return BefehlszeileAuswerten(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, OptionsInTheirOrder) {
    // clang-format off
    const Fall faelle[] = {
        {"none", {}, false, false, false, false, false, "", "", ""},
        {"demo any case inside a word", {"xDeMoy"}, true, false, false, false, false, "", "", ""},
        {"par first", {"a.par"}, false, true, false, false, false, "a.par", "", ""},
        {"par second is unknown", {"demo", "a.par"}, true, false, false, false, false, "", "", "a.par"},
        {"demo.par is demo", {"demo.par"}, true, false, false, false, false, "", "", ""},
        {"LOAD file", {"LOAD", "file"}, false, true, false, false, false, "file", "", ""},
        {"download counts as load", {"download", "f.par"}, false, true, false, false, false, "f.par", "", ""},
        {"load without file", {"load"}, false, true, false, false, false, "", "", ""},
        {"send alone dropped", {"send"}, false, false, false, false, false, "", "", ""},
        {"load send save: no save", {"load", "a.par", "send", "save", "b.par"},
         false, true, false, true, false, "a.par", "b.par", ""},
        {"save with file", {"save", "out.par", "noshow"}, false, false, true, false, true, "", "out.par", ""},
        {"save without par leaves the next argument", {"save", "noshow"},
         false, false, true, false, true, "", "", ""},
        {"save then unknown", {"save", "out.txt"}, false, false, true, false, false, "", "", "out.txt"},
        {"unknown before noshow hides it", {"bogus", "noshow", "save", "x.par"},
         false, false, false, false, false, "", "", "bogus"},
        {"unknown after noshow ends the run", {"noshow", "sav", "out.par"},
         false, false, false, false, true, "", "", "sav", true},
        {"usb takes the next", {"usb", "SIM 1", "demo"},
         true, false, false, false, false, "", "", "", false, "SIM 1"},
        {"usb without description", {"usb"}, false, false, false, false, false, "", "", "", false, ""},
    };
    // clang-format on
    for (const auto& f : faelle) {
        // Names the row in a failure, since the checks below are the same lines for all rows.
        SCOPED_TRACE(f.name);
        const Befehlszeile b = Auswerten(f.args);
        EXPECT_EQ(b.demo, f.demo);
        EXPECT_EQ(b.laden, f.laden);
        EXPECT_EQ(b.speichern, f.speichern);
        EXPECT_EQ(b.senden, f.senden);
        EXPECT_EQ(b.noshow, f.noshow);
        EXPECT_EQ(b.ladeDatei, f.ladeDatei);
        // Checked apart from speichern: "load a.par send save b.par" expects no save, yet still
        // b.par here.
        EXPECT_EQ(b.speicherDatei, f.speicherDatei);
        EXPECT_EQ(b.unbekannt, f.unbekannt);
        // "noshow sav out.par" expects true; "bogus noshow save x.par" expects false, with noshow
        // unset too.
        EXPECT_EQ(b.abbrechen, f.abbrechen);
        // Empty both without usb and for usb as the last argument.
        EXPECT_EQ(b.usbGeraet, f.usb);
    }
}

}  // namespace
