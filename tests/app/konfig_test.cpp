// The configuration file: damaged files read into sane values, the round trip, the atomic write and
// where the file lives.
#include "app/konfig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "app/defaults.h"
#include "app/ident.h"
#include "devsim/testing.h"
#include "platform/util/files.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "support/box_answers.h"

namespace {

using namespace std::string_literals;

constexpr const char* kQmr0 = "011101014A02100H";
constexpr const char* kVl60 = "MIXXXXXX0A021003";
constexpr const char* kEinrichtFehler =
    "Fehler bei der Initialisation\nBitte überprüfen Sie die Schnittstelle und die Sprache";

std::string Lesen(const std::string& pfad) {
    std::ifstream in(pfad, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Schreiben(const std::string& pfad, const std::string& bytes) {
    std::ofstream(pfad, std::ios::binary) << bytes;
}

// The text as UTF-16 (little-endian, with its byte-order mark), as an editor may save it.
std::string Utf16(const std::string& ascii) {
    std::string bytes = "\xff\xfe";
    for (char c : ascii) bytes += {c, '\0'};
    return bytes;
}

class KonfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
        ParameterTypenFuellen();
        SetProgramDirectory(dir_.Path());
        pfad_ = dir_.File(KONFIG_DATEI);
        boxen.emplace();
    }
    void TearDown() override {
        boxen.reset();
        SetProgramDirectory("");
        SetWriteFailureAfter(-1);
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
    }

    devsim::TempDir dir_;
    std::string pfad_;
    std::optional<BoxWaechter> boxen;
};

}  // namespace

// Each file read without overflow into sane values. Before each read: English, COM 3, USB, family
// one; a value the setters refuse leaves that.
TEST_F(KonfigTest, DamagedFilesTable) {
    struct Fall {
        const char* name;
        std::string bytes;  // "<missing>": no file
        int ergebnis;
        int sprache, comport;
        const char* kennung;
        int usb, familie;
    } faelle[] = {
        {"CR LF", "0\r\n2\r\n011101014A02100H\r\n0\r\n0\r\n0\r\n", 1, 0, 2, kQmr0, 0, 0},
        {"LF", "2\n5\nMIXXXXXX0A021003\n1\n1\n1\n", 1, 2, 5, kVl60, 1, 1},
        {"no final line end", "2\n5\nMIXXXXXX0A021003\n1\n1\n1", 1, 2, 5, kVl60, 1, 1},
        {"four lines: RS-232 and family one", "1\n4\n011101010A122009\n2\n", 1, 1, 4, "011101010A122009", 0,
         0},
        {"three lines", "1\n4\n011101010A122009\n", 0, 0, 2, kQmr0, 0, 0},
        {"empty", "", 0, 0, 2, kQmr0, 0, 0},
        {"missing", "<missing>", 0, 0, 2, kQmr0, 0, 0},
        {"letter only for the port", "0\nX\n011101014A02100H\n0\n1\n0\n", 1, 0, 3, kQmr0, 1, 0},
        {"garbage and binary bytes", "\0\xff\x01\n\xfe\n\x80\x81\n\0\n"s, 0, 0, 2, kQmr0, 0, 0},
        {"NUL bytes in a good file", "0\n2\n011101014A02100H\0\n0\n1\n0\n"s, 0, 0, 2, kQmr0, 0, 0},
        {"UTF-16 with its mark", Utf16("1\n4\n011101010A122009\n2\n1\n0\n"), 0, 0, 2, kQmr0, 0, 0},
        {"a binary file",
         "\x7f"
         "ELF\x02\x01\x01\n3\n\x1b[0m\n0\n1\n1\n"s,
         0, 0, 2, kQmr0, 0, 0},
        {"Windows-1252 letters and tabs are text", "\t1\n4\xe4\n011101010A122009\t\xfc\n2\n", 1, 1, 4,
         "011101010A122009", 0, 0},
        {"what follows the sixth line is not read", "0\n2\n011101014A02100H\n0\n1\n0\n\0\x01"s, 1, 0, 2,
         kQmr0, 1, 0},
        {"negative language, huge port", "-1\n99999999999\n011101014A02100H\n0\n1\n0\n", 1, 1, 3, kQmr0, 1,
         0},
        {"beyond 32 bits", "4294967296\n4294967298\n011101014A02100H\n4294967297\n256\n257\n", 1, 1, 3, kQmr0,
         1, 1},
        {"language above the maximum", "3\n11\n011101014A02100H\n0\n0\n0\n", 1, 1, 3, kQmr0, 0, 0},
        {"overlong lines", "0000000000000000000000001\n7\n011101014A02100H    trailing words\n0\n1\n0\n", 1,
         0, 7, kQmr0, 1, 0},
        {"overlong line with CR LF", "1111111111111111111111111\r\n7\r\n011101014A02100H\r\n0\r\n0\r\n0\r\n",
         1, 1, 7, kQmr0, 0, 0},
        {"family line 2 and controller line 7", "0\n2\n011101014A02100H\n7\n0\n2\n", 1, 0, 2, kQmr0, 0, 1},
        {"ident of 20 characters, family one", "0\n2\n011101014A02100HXXXX\n0\n0\n0\n", 1, 0, 2, kQmr0, 0, 0},
        {"ident of 20 characters, family two", "0\n2\nMIXXXXXX0A021003XXXX\n0\n0\n1\n", 1, 0, 2, kVl60, 0, 1},
        {"invalid ident takes the configured family's default", "0\n2\nnonsense\n0\n1\n1\n", 1, 0, 2, kVl60,
         1, 1},
        {"card-type digit 7", "0\n2\n011101014A72100H\n0\n0\n0\n", 1, 0, 2, kQmr0, 0, 0},
        {"card type 2 in family one", "0\n2\n011101010A222009\n0\n0\n0\n", 1, 0, 2, kQmr0, 0, 0},
        {"solenoid digit 3", "0\n2\nMIXXXXXX0A031003\n0\n0\n1\n", 1, 0, 2, kVl60, 0, 1},
        {"blanks around the ident", "0\n2\n  MIXXXXXX0A021003  \n0\n0\n1\n", 1, 0, 2, kVl60, 0, 1},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
        std::remove(pfad_.c_str());
        if (f.bytes != "<missing>") Schreiben(pfad_, f.bytes);
        ASSERT_EQ(SET_SPRACHE(1), 0);
        ASSERT_EQ(SET_COMPORT(3), 0);
        SET_USB(1);
        SET_VL6_FAMILIE(1);
        boxen->Vergessen();

        EXPECT_EQ(KONFIG_LESEN(), f.ergebnis);
        EXPECT_EQ(GET_SPRACHE(), f.sprache);
        EXPECT_EQ(GET_COMPORT(), f.comport);
        EXPECT_STREQ(GET_GERAETEKENNUNG(0), f.kennung);
        EXPECT_EQ(GET_REGLER(), GET_KARTENTYP() == 0 ? 0 : 1) << "the evaluation sets it from the ident";
        EXPECT_EQ(GET_USB(), f.usb);
        EXPECT_EQ(GET_VL6_FAMILIE(), f.familie);
        EXPECT_EQ(boxen->Anzahl(kEinrichtFehler), f.ergebnis == 0 ? 1 : 0);
        EXPECT_EQ(boxen->MitKnoepfen(), f.ergebnis == 0 ? 1 : 0);
    }
}

// A folder, a FIFO without a writer, a link to a device that never ends and a sparse file of 1 GB
// in the file's place: each counts as a missing file, at once, without a byte read.
TEST_F(KonfigTest, WhatIsNoConfigurationFileCountsAsMissing) {
    const std::string gross = dir_.File("huge");
    Schreiben(gross, "1\n4\n011101010A122009\n2\n");
    std::filesystem::resize_file(gross, std::uintmax_t{1} << 30);
    const struct {
        const char* name;
        std::function<void()> anlegen;
    } faelle[] = {
        {"folder", [&] { std::filesystem::create_directory(pfad_); }},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(pfad_.c_str(), 0600), 0); }},
        {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", pfad_); }},
        {"link to a sparse file of 1 GB", [&] { std::filesystem::create_symlink(gross, pfad_); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        std::filesystem::remove(pfad_);
        f.anlegen();
        ASSERT_EQ(SET_COMPORT(3), 0);
        boxen->Vergessen();
        EXPECT_EQ(KONFIG_LESEN(), 0);
        EXPECT_EQ(GET_COMPORT(), 2);
        EXPECT_EQ(boxen->Anzahl(kEinrichtFehler), 1);
    }
}

// All six values survive a write and a read; a COM port of two digits is written whole; the input
// kind "3" goes back into the file at its place.
TEST_F(KonfigTest, RoundTripOfAllSixValues) {
    SET_SPRACHE(2);
    SET_COMPORT(10);
    SET_USB(1);
    SET_VL6_FAMILIE(0);
    iSetParamWert(542, 0, "1.3.0.8", 0, 0.0);
    SET_GERAETEKENNUNG("311101010A122009");
    ASSERT_EQ(KENNUNG_AUSWERTEN("-1", -1, 0), 0);
    ASSERT_EQ(GET_FEATURE_46(), 1);
    ASSERT_STREQ(GET_GERAETEKENNUNG(0), "011101010A122009");
    EXPECT_EQ(KONFIG_SCHREIBEN(), 0);
    EXPECT_EQ(Lesen(pfad_), "2\r\n10\r\n311101010A122009\r\n1\r\n1\r\n0\r\n");
    EXPECT_EQ(boxen->MitKnoepfen(), 0);

    ZustandZuruecksetzen();
    vKennungAuswertungZuruecksetzen();
    iSetParamWert(542, 0, "1.3.0.8", 0, 0.0);
    EXPECT_EQ(KONFIG_LESEN(), 1);
    EXPECT_EQ(GET_SPRACHE(), 2);
    EXPECT_EQ(GET_COMPORT(), 10);
    EXPECT_STREQ(GET_GERAETEKENNUNG(0), "011101010A122009");
    EXPECT_EQ(GET_FEATURE_46(), 1);
    EXPECT_EQ(GET_REGLER(), 1);
    EXPECT_EQ(GET_USB(), 1);
    EXPECT_EQ(GET_VL6_FAMILIE(), 0);

    // The "3" at character 1.
    SET_GERAETEKENNUNG("131101010A122009");
    ASSERT_EQ(KENNUNG_AUSWERTEN("-1", -1, 0), 0);
    EXPECT_EQ(KONFIG_SCHREIBEN(), 0);
    EXPECT_EQ(Lesen(pfad_), "2\r\n10\r\n131101010A122009\r\n1\r\n1\r\n0\r\n");
}

// A new default data set after a failed reading evaluates the ident again: the input kind stays and
// the file keeps its "3"; a new ident without "3" gives input kind 0.
TEST_F(KonfigTest, InputKindSurvivesANewDataSet) {
    SET_VL6_FAMILIE(0);
    iSetParamWert(542, 0, "1.3.0.8", 0, 0.0);
    SET_GERAETEKENNUNG("311101014A02100H");
    ASSERT_EQ(KENNUNG_AUSWERTEN("-1", -1, 0), 0);
    ASSERT_EQ(NEUER_DATENSATZ(0, 0), 1);
    EXPECT_EQ(GET_FEATURE_46(), 1);
    EXPECT_EQ(KONFIG_SCHREIBEN(), 0);
    EXPECT_NE(Lesen(pfad_).find("\r\n311101014A02100H\r\n"), std::string::npos);

    SET_GERAETEKENNUNG("011101014A02100H");
    ASSERT_EQ(KENNUNG_AUSWERTEN("-1", -1, 0), 0);
    EXPECT_EQ(GET_FEATURE_46(), 0);
    EXPECT_EQ(KONFIG_SCHREIBEN(), 0);
    EXPECT_NE(Lesen(pfad_).find("\r\n011101014A02100H\r\n"), std::string::npos);
}

// The placeholder that demo's exchanges give in place of a card's ident is shown but never stored:
// the file keeps the ident it held (as read at start, or as written last), so the next start with
// a real card begins from a real ident.
TEST_F(KonfigTest, DemoPlaceholderIdentIsNeverStored) {
    SET_VL6_FAMILIE(0);
    iSetParamWert(542, 0, "1.3.0.8", 0, 0.0);
    Schreiben(pfad_, std::string("0\r\n2\r\n") + kQmr0 + "\r\n0\r\n0\r\n0\r\n");
    ASSERT_EQ(KONFIG_LESEN(), 1);
    ASSERT_STREQ(GET_GERAETEKENNUNG(0), kQmr0);

    SET_GERAETEKENNUNG("BnS");
    EXPECT_EQ(KONFIG_SCHREIBEN(), 0);
    EXPECT_EQ(Lesen(pfad_), std::string("0\r\n2\r\n") + kQmr0 + "\r\n0\r\n0\r\n0\r\n");

    // A card's ident is stored, and stays when the placeholder comes again.
    SET_GERAETEKENNUNG("011101010A122009");
    EXPECT_EQ(KONFIG_SCHREIBEN(), 0);
    SET_GERAETEKENNUNG("BnS");
    EXPECT_EQ(KONFIG_SCHREIBEN(), 0);
    EXPECT_NE(Lesen(pfad_).find("\r\n011101010A122009\r\n"), std::string::npos);
}

// A write that fails half-way leaves the previous file byte for byte and says so, naming the file.
TEST_F(KonfigTest, FailedWriteKeepsThePreviousFile) {
    const std::string vorher = "1\r\n4\r\n011101010A122009\r\n1\r\n0\r\n0\r\n";
    Schreiben(pfad_, vorher);
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    SET_GERAETEKENNUNG(kQmr0);
    for (long nach : {0L, 5L, 20L}) {
        SCOPED_TRACE(nach);
        boxen->Vergessen();
        SetWriteFailureAfter(nach);
        EXPECT_EQ(KONFIG_SCHREIBEN(), 1);
        EXPECT_EQ(Lesen(pfad_), vorher);
        ASSERT_EQ(boxen->MitKnoepfen(), 1);
        const std::string text = boxen->Kaesten()[0].text;
        EXPECT_NE(text.find(pfad_), std::string::npos) << text;
        EXPECT_NE(text.find("could not be written"), std::string::npos) << text;
        EXPECT_NE(text.find("No space left on device"), std::string::npos) << text;
    }
    SetWriteFailureAfter(-1);
    EXPECT_EQ(KONFIG_SCHREIBEN(), 0);
    EXPECT_NE(Lesen(pfad_), vorher);
}

// The file lies in the program folder when it is writable, else in the configuration folder.
TEST_F(KonfigTest, FileLivesInTheProgramFolderOrTheConfigurationFolder) {
    SET_SPRACHE(1);
    SET_COMPORT(4);
    SET_GERAETEKENNUNG(kQmr0);
    EXPECT_EQ(KONFIG_SCHREIBEN(), 0);
    EXPECT_FALSE(Lesen(pfad_).empty());

    devsim::ScopedEnv xdg("XDG_CONFIG_HOME", dir_.File("xdg"));
    SetProgramDirectory(dir_.File("not-there/bin"));
    EXPECT_EQ(KONFIG_SCHREIBEN(), 0);
    EXPECT_EQ(Lesen(dir_.File("xdg/terv/konfig.kon")), "1\r\n4\r\n011101014A02100H\r\n0\r\n0\r\n0\r\n");
    SET_COMPORT(6);
    EXPECT_EQ(KONFIG_LESEN(), 1);
    EXPECT_EQ(GET_COMPORT(), 4);
}

// The reader on its own, for values the setters would refuse.
TEST(KonfigZerlegen, HoldsHugeNumbersWhole) {
    KonfigWerte w;
    ASSERT_TRUE(KonfigZerlegen("99999999999999999999\n-5\nabc def\n2\n", w));
    EXPECT_GT(w.sprache, std::int64_t{0xFFFFFFFF});
    EXPECT_EQ(w.comport, -5);
    EXPECT_EQ(w.kennung, "abc");
    EXPECT_EQ(w.regler, 2);
    EXPECT_EQ(w.usb, 0);
    EXPECT_EQ(w.familie, 0);
    EXPECT_FALSE(KonfigZerlegen("1\n2\n3", w));
}
