// The file selection: loading and saving, the overwrite question, write-protected files, names
// that are too long and paths that do not fit the caller's buffer.
#include "ui/file_select.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "state/parameters.h"
#include "state/program_state.h"
#include "support/box_answers.h"

namespace {

namespace fs = std::filesystem;

// The popups and boxes are answered from queues filled before the call, because iDateiAuswahl
// returns only when its dialogue with the user is over.
class FileSelect : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/terv-filesel-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        previous_ = fs::current_path();
        fs::current_path(dir_);
        boxen_.emplace();
        SET_DIALOGE_SCHLIESSEN(0);
        // Parameter 61 holds the language; 0 gives the German texts that most tests here compare
        // with.
        iSetParamWert(61, 0, nullptr, 0, 0.0);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test uses it.
        std::ofstream("vorhanden.par") << "TERV\n";
    }
    void TearDown() override {
        boxen_.reset();
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    std::optional<BoxWaechter> boxen_;
    std::string Pfad(const std::string& name) const { return (dir_ / name).string(); }
    int Auswahl(int art, int speichern, int maxLaenge = 25) {
        return iDateiAuswahl(pfad_, sizeof pfad_, "Titel", art, speichern, maxLaenge);
    }
    fs::path dir_, previous_;
    // The initial text shows whether a call wrote to the buffer: after a cancelled selection it
    // must still be there.
    char pfad_[512] = "unverändert";
};

TEST_F(FileSelect, LoadTakesAnExistingFileWithoutAsking) {
    ScriptAnswerPopup(1, "vorhanden.par");
    EXPECT_EQ(Auswahl(0, 0), 1);
    EXPECT_EQ(std::string(pfad_), Pfad("vorhanden.par"));
    EXPECT_TRUE(boxen_->Meldungen().empty());
    ASSERT_EQ(ScriptPopups().size(), 1u);
    EXPECT_EQ(ScriptPopups()[0].kind, "file");
    EXPECT_EQ(ScriptPopups()[0].text, "*.par");
    EXPECT_EQ(ScriptPopups()[0].title, "Titel");
}

TEST_F(FileSelect, CancelLeavesThePathAlone) {
    ScriptAnswerPopup(0);
    EXPECT_EQ(Auswahl(1, 1), 0);
    EXPECT_STREQ(pfad_, "unverändert");
    EXPECT_EQ(ScriptPopups().at(0).text, "*.txt");
}

TEST_F(FileSelect, FileKindsChooseTheirPattern) {
    struct Fall {
        int art;
        const char* muster;
    };
    // Kind 7 stands for an unknown kind, which falls back to the *.par pattern.
    for (const Fall& f : {Fall{0, "*.par"}, Fall{1, "*.txt"}, Fall{2, "*.mhx"}, Fall{7, "*.par"}}) {
        ScriptAnswerPopup(0);
        Auswahl(f.art, 0, 260);
        EXPECT_EQ(ScriptPopups().back().text, f.muster) << f.art;
    }
}

TEST_F(FileSelect, SavingOverAnExistingFileAsksFirst) {
    ScriptAnswerPopup(1, "vorhanden.par");
    boxen_->Antwort(TASTE_NEIN);  // No: the popup comes again
    ScriptAnswerPopup(1, "vorhanden.par");
    boxen_->Antwort(TASTE_JA);
    // One call works through the whole queue: popup, question answered No, popup again, question
    // answered Yes.
    EXPECT_EQ(Auswahl(0, 1), 1);
    EXPECT_EQ(std::string(pfad_), Pfad("vorhanden.par"));
    ASSERT_EQ(boxen_->Meldungen().size(), 2u);
    EXPECT_EQ(boxen_->Meldungen()[0].text, "Soll die existierende Datei überschrieben werden?");
    // The write test leaves the file as it was.
    std::ifstream in(Pfad("vorhanden.par"));
    std::string inhalt;
    std::getline(in, inhalt);
    EXPECT_EQ(inhalt, "TERV");
    // A new name is taken at once.
    ScriptAnswerPopup(1, "neu.par");
    EXPECT_EQ(Auswahl(0, 1), 1);
    EXPECT_EQ(std::string(pfad_), Pfad("neu.par"));
    // Choosing a new name must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(Pfad("neu.par")));
}

TEST_F(FileSelect, AFileThatCannotBeWrittenLeadsBackToThePopup) {
    // A directory under the chosen name cannot be opened for writing, whoever runs the test.
    fs::create_directory("gesperrt.par");
    // Language 1 makes the message compared below the English one.
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    ScriptAnswerPopup(1, "gesperrt.par");
    // The directory counts as an existing file, so the overwrite question comes first; only after
    // Yes does the attempt to write fail and bring the message that OK closes.
    boxen_->Antwort(TASTE_JA);
    boxen_->AntwortOk();
    ScriptAnswerPopup(1, "frei.par");
    EXPECT_EQ(Auswahl(0, 1), 1);
    EXPECT_EQ(std::string(pfad_), Pfad("frei.par"));
    ASSERT_EQ(boxen_->Meldungen().size(), 2u);
    EXPECT_EQ(boxen_->Meldungen()[1].text, "File is likely write protected!");
}

TEST_F(FileSelect, NamesTooLongAreRefusedWithTheLimitWithoutExtension) {
    const std::string lang = std::string(24, 'a') + ".par";  // 28 characters, the limit is 23
    ScriptAnswerPopup(1, lang);
    boxen_->AntwortOk();
    // This name is exactly at the limit: 19 letters and 4 characters of extension make 23, two
    // below the maxLaenge of 25. The message names 19 because it leaves the extension out.
    ScriptAnswerPopup(1, std::string(19, 'b') + ".par");
    EXPECT_EQ(Auswahl(0, 1, 25), 1);
    ASSERT_EQ(boxen_->Meldungen().size(), 1u);
    EXPECT_EQ(boxen_->Meldungen()[0].text, "Dateiname zu lang! (max. 19 Zeichen)");
    EXPECT_EQ(fs::path(pfad_).filename().string(), std::string(19, 'b') + ".par");
}

TEST_F(FileSelect, APathLongerThanTheBufferIsRefusedAsInvalid) {
    // Eight bytes cannot hold the full path: the temporary directory alone has 24 characters.
    char klein[8] = "x";
    ScriptAnswerPopup(1, "neu.par");
    boxen_->AntwortOk();
    ScriptAnswerPopup(0);
    // The length limit of 260 keeps the name itself acceptable, so the buffer is the only reason
    // for refusal. The popup then comes again, and its cancelling gives the 0.
    EXPECT_EQ(iDateiAuswahl(klein, sizeof klein, "", 0, 1, 260), 0);
    EXPECT_STREQ(klein, "x");
    ASSERT_EQ(boxen_->Meldungen().size(), 1u);
    EXPECT_EQ(boxen_->Meldungen()[0].text, "Pfad oder Dateiname ungültig");
}

}  // namespace
