// The export of a recording: the choice of the number format in the choice popup, the file
// selection with its checks, and the file compared byte for byte (Windows-1252, CR LF), with its
// failure paths (an unwritable target, a write that fails part-way, a popup that keeps failing).
#include <filesystem>
#include <fstream>
#include <sstream>

#include "operation/choice_popup.h"
#include "operation/recording_export.h"
#include "operation/recording_panels.h"
#include "operation/signal_assignment.h"
#include "platform/util/files.h"
#include "recording_fixture.h"
#include "support/popup_steps.h"

namespace {

// Binary mode keeps each CR LF as two bytes, so a comparison sees the file exactly as written. A
// file that can't be opened gives an empty string, so a caller can't tell missing from empty by
// this alone.
std::string Lesen(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Builds the state of a finished recording straight in the program's globals and panels, so no
// samples have to come from the card. A test first queues what the user will do (Format, the
// answers to the file popup and to the boxes) and only then calls Exportieren, because the popups
// open and are answered inside that call.
class RecordingExport : public RecordingTest {
  protected:
    void SetUp() override {
        RecordingTest::SetUp();
        vAufzeichnungSeamsSetzen();
        SET_ONLINE(1);
        vSigAufzPufferAnlegen();
        ASSERT_NE(SigAufzPuffer, nullptr);
        vAnalyseDateiRegistrieren();
        panel = LoadPanel(0, ANALYSE_DATEI, P_SIGAUFZ);
        zuord = LoadPanel(panel, ANALYSE_DATEI, P_SIGZUORD);
        ASSERT_GT(panel, 0);
        ASSERT_GT(zuord, 0);
        // Parameters 541 to 543 supply the card type and the two version texts that kKopf expects;
        // a change here has to be made there too.
        iSetParamWert(541, 0, "QMR-A1", 0, 0.0);
        iSetParamWert(542, 0, "2.10", 0, 0.0);
        iSetParamWert(543, 0, "3.07", 0, 0.0);
        iSetParamWert(539, 0, nullptr, 4, 0.0);
        // The sample time in seconds; the rows of the file are therefore stamped 0.000, 0.125 and
        // 0.250.
        iSetParamWert(306, 0, nullptr, 0, 0.125);
        iSetParamWert(304, 0, nullptr, 0, 1.0 / 3.0);  // factor 1 back from chart units
        iSetParamWert(304, 2, nullptr, 0, 0.5);        // factor 1.5
        // Channels 0 and 2 record; the channel texts carry their scale after the name.
        KanalAktiv[0] = KanalAktiv[2] = 1;
        // The export keeps only the name in front of the bracket, and the unit in the column title
        // matches the label set on the assignment panel below: "Feedback(1) [0.333333 mm/Div]"
        // becomes "Feedback(1) [mm]".
        SetCtrlVal(panel, SIGAUFZ_TEXT_KAN[0], "Feedback(1) [0.333333 mm/Div]");
        SetCtrlVal(panel, SIGAUFZ_TEXT_KAN[2], "Command  [0.500000 V/Div]");
        SetCtrlAttribute(zuord, SIGZUORD_SKALIER[0], ATTR_LABEL_TEXT, "[mm]");
        SetCtrlAttribute(zuord, SIGZUORD_SKALIER[2], ATTR_LABEL_TEXT, "[V]");
        // Each sample takes six places in the buffer, and the recording channels fill them from
        // the front, so channel 2 lies in slot 1 and not in slot 2.
        for (int k = 0; k < 4; ++k) {
            // The export subtracts the offset and multiplies by the factor: for k = 2, (2.1 - 0.1)
            // * 1 gives 2.000000 in the file.
            SigAufzPuffer[k * 6 + 0] = 0.1 + k;        // slot 0 with its chart offset 0.1
            // For k = 2 the buffer holds 0.4 / 1.5 = 0.2667, and the factor 1.5 brings it back to
            // 0.400000.
            SigAufzPuffer[k * 6 + 1] = 0.2 * k / 1.5;  // slot 1: 0.2 k physical
        }
        // Four samples are filled but three count, so a fourth row in the file would show that the
        // export reads past the drawn ones.
        iSigAufzAnzahl = iSigAufzGezeichnet = 3;
        iSigAufzStatus = 2;
        std::snprintf(AufzeichnungsDatum, sizeof AufzeichnungsDatum, "13-12-2026");
        std::snprintf(AufzeichnungsStartzeit, sizeof AufzeichnungsStartzeit, "09:41:07");
        SetProgramDirectory(ordner.Path());
        // The export stores the last choice in this global, so each test has to start from the
        // decimal point again.
        iExportZahlenformat = 0;
        boxen->Vergessen();
    }
    void TearDown() override {
        // The popup pointer and the write limit are globals that outlive the test; left changed,
        // they would make later exports fail.
        pfExportDateiPopup = gStandardPopup;
        SetWriteFailureAfter(-1);
        SetProgramDirectory("");
        DiscardPanel(panel);
        RecordingTest::TearDown();
    }

    // The user picks the decimal point (0) or comma (1) in the choice popup and presses OK, or
    // Cancel (-1).
    void Format(int wahl, std::string bild = {}) {
        // Only queues the step, which runs once the choice popup is open. The lambda captures by
        // value because Format has returned by then.
        boxen->Aktion(
            [wahl, bild]() {
                const int p = iAuswahlPopupPanel();
                ASSERT_GT(p, 0);
                if (!bild.empty() && std::getenv("TERV_TEST_OUTPUT")) {
                    std::filesystem::create_directories(std::getenv("TERV_TEST_OUTPUT"));
                    EXPECT_EQ(ScriptGrabPanel(p, std::string(std::getenv("TERV_TEST_OUTPUT")) + "/" + bild),
                              0);
                }
                // Cancel is pressed by its control constant and so works in any language, while
                // the choices below are found by their English label. Format(0) and Format(1)
                // therefore need the program in English.
                if (wahl < 0) {
                    EXPECT_EQ(ScriptCommit(p, AUSWAHL_ABBR_TASTE), 0);
                    return;
                }
                const int knopf = NachLabel(wahl == 0 ? "Decimal point [13.564]" : "Decimal comma [13,564]");
                ASSERT_GT(knopf, 0);
                EXPECT_EQ(ScriptCommit(p, knopf), 0);
                EXPECT_EQ(ScriptCommit(p, AUSWAHL_OK_TASTE), 0);
            },
            []() { return iAuswahlPopupPanel() != 0; });
    }
    void Exportieren() {
        // One offset per slot, not per channel: 0.1 belongs to slot 0 as filled in SetUp, and the
        // remaining elements are zero.
        const double offsets[6] = {0.1, 0.0};
        vExportAufzeichnung(panel, SIGAUFZ_TEXT_KAN, zuord, SIGZUORD_SKALIER, offsets, 2);
        // A step still waiting means that a popup the test counted on never opened.
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }

    int panel = 0, zuord = 0;
    devsim::TempDir ordner;
    // Taken when the fixture is constructed, before a test body can replace the pointer, so
    // TearDown can put the original back.
    int (*gStandardPopup)(const std::string&, const char*, const char*, std::string*) = pfExportDateiPopup;
};
INSTANTIATE_TEST_SUITE_P(Rs232, RecordingExport, ::testing::Values(Weg::Rs232), WegName);

const char* const kKopf =
    "Software: TERV QMR/VL6\r\nVersion: 1.5.1.6\r\nCard type: QMR-A1\r\nSW-Version: 2.10\r\n"
    "FW-Version: 3.07\r\n";

TEST_P(RecordingExport, FilesWithPointCommaWithoutDateAndOneChannel) {
    struct Fall {
        const char* was;
        int komma;
        bool demo;         // a demo recording has no date and start time
        bool einKanal;     // channel 2 switched off
        // With 0 the file still gets the row of the first sample.
        int gezeichnet;    // samples drawn
        std::string rest;  // the file after the card's header lines
    };
    // Times have three decimals and values six, separated by tabs, and the last row ends without
    // CR LF. The decimal comma changes the rows alone; version numbers in the header keep their
    // points.
    const Fall faelle[] = {
        {"decimal point", 0, false, false, 3,
         "Recording date [dd-mm-yy]: 13-12-2026\r\nStarting time [hh:mm:ss]: 09:41:07\r\n"
         "Time [s]\tFeedback(1) [mm]\tCommand  [V]\r\n"
         "0.000\t0.000000\t0.000000\r\n0.125\t1.000000\t0.200000\r\n0.250\t2.000000\t0.400000"},
        {"decimal comma: the rows only", 1, false, false, 3,
         "Recording date [dd-mm-yy]: 13-12-2026\r\nStarting time [hh:mm:ss]: 09:41:07\r\n"
         "Time [s]\tFeedback(1) [mm]\tCommand  [V]\r\n"
         "0,000\t0,000000\t0,000000\r\n0,125\t1,000000\t0,200000\r\n0,250\t2,000000\t0,400000"},
        {"demo recording, nothing drawn yet: one row", 0, true, false, 0,
         "Recording date [dd-mm-yy]: --\r\nStarting time [hh:mm:ss]: \r\n"
         "Time [s]\tFeedback(1) [mm]\tCommand  [V]\r\n0.000\t0.000000\t0.000000"},
        {"one channel: two columns", 0, false, true, 2,
         "Recording date [dd-mm-yy]: 13-12-2026\r\nStarting time [hh:mm:ss]: 09:41:07\r\n"
         "Time [s]\tFeedback(1) [mm]\r\n0.000\t0.000000\r\n0.125\t1.000000"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // An empty date comes out as "--", since the two separators are written even when the
        // parts between them are empty.
        std::snprintf(AufzeichnungsDatum, sizeof AufzeichnungsDatum, "%s", f.demo ? "" : "13-12-2026");
        std::snprintf(AufzeichnungsStartzeit, sizeof AufzeichnungsStartzeit, "%s", f.demo ? "" : "09:41:07");
        KanalAktiv[2] = f.einKanal ? 0 : 1;
        iSigAufzGezeichnet = f.gezeichnet;
        const std::string pfad = ordner.File("export.txt");
        // The cases share one file name; a file left by the case before would raise the overwrite
        // question, which no answer is queued for.
        std::remove(pfad.c_str());
        Format(f.komma, f.komma ? "" : "export_choice_en.png");
        ScriptAnswerPopup(1, pfad);
        Exportieren();
        EXPECT_EQ(Lesen(pfad), kKopf + f.rest);
        EXPECT_EQ(boxen->MitKnoepfen(), 0);
        EXPECT_EQ(iExportZahlenformat, f.komma);  // kept for the next export
    }
}

TEST_P(RecordingExport, FrenchTextsAreWindows1252) {
    iSetParamWert(61, 0, nullptr, 2, 0.0);
    const std::string pfad = ordner.File("fr.txt");
    // Confirms the preset format without choosing one, as Format would look for the English
    // labels.
    boxen->Aktion([]() { EXPECT_EQ(ScriptCommit(iAuswahlPopupPanel(), AUSWAHL_OK_TASTE), 0); },
                  []() { return iAuswahlPopupPanel() != 0; });
    ScriptAnswerPopup(1, pfad);
    Exportieren();
    const std::string datei = Lesen(pfad);
    // In Windows-1252 the accented e is the single byte E9; in UTF-8 it would be C3 A9, which the
    // next check rules out.
    EXPECT_NE(datei.find("Heure de d\xE9marrage [hh:mm:ss]: 09:41:07\r\n"), std::string::npos) << datei;
    EXPECT_EQ(datei.find("\xC3"), std::string::npos);  // no UTF-8 byte
}

TEST_P(RecordingExport, CancelInTheFormatPopupOrTheFileSelectionWritesNothing) {
    iSetParamWert(61, 0, nullptr, 0, 0.0);
    Format(-1, "export_choice_de.png");
    Exportieren();
    // Back to English, because Format(0) looks its button up by the English label.
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    Format(0);
    ScriptAnswerPopup(0);
    Exportieren();
    // The first export ended at the format choice, so it must not have reached the file selection.
    EXPECT_EQ(ScriptPopups().size(), 1u);  // the file popup of the second export only
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

TEST_P(RecordingExport, NameLengthAndOverwriteQuestion) {
    // The extension counts towards the limit: 20 + 4 = 24 characters just fit, 21 + 4 = 25 are one
    // too many.
    const std::string n24 = std::string(20, 'a') + ".txt", n25 = std::string(21, 'b') + ".txt";
    // 25 characters: the message with the limit, then the selection again with 24.
    Format(0);
    ScriptAnswerPopup(1, ordner.File(n25));
    ScriptAnswerPopup(1, ordner.File(n24));
    Exportieren();
    ASSERT_EQ(boxen->Meldungen().size(), 1u);
    EXPECT_EQ(boxen->Meldungen()[0].text, "Filename too long\n(max. 24 characters)");
    EXPECT_FALSE(Lesen(ordner.File(n24)).empty());
    EXPECT_FALSE(std::ifstream(ordner.File(n25)).good());

    // An existing file: No asks for another file (the popup again in the same folder), Yes overwrites.
    boxen->Leeren();
    std::ofstream(ordner.File(n24), std::ios::binary) << "old";
    Format(0);
    ScriptAnswerPopup(1, ordner.File(n24));
    ScriptAnswerPopup(1, ordner.File(n24));
    boxen->Antwort(TASTE_NEIN, "overwrite");
    boxen->Antwort(TASTE_JA, "overwrite");
    // The popups of the first part are still in the list, so only the growth counts: one selection
    // at the start and one more after No.
    const size_t vorher = ScriptPopups().size();
    Exportieren();
    EXPECT_EQ(boxen->Anzahl("overwrite the existing file"), 2);
    EXPECT_EQ(ScriptPopups().size(), vorher + 2);
    // rfind with position 0 matches only at the start of the text, so this shows that "old" was
    // replaced and not appended to.
    EXPECT_EQ(Lesen(ordner.File(n24)).rfind("Software: ", 0), 0u);
}

TEST_P(RecordingExport, UnwritableTargetAndFailedWriteLeaveNoCutFile) {
    // A folder that takes no file: the write-protection message, nothing written.
    const std::string gesperrt = ordner.File("fehlt");
    Format(0);
    ScriptAnswerPopup(1, gesperrt + "/x.txt");
    Exportieren();
    EXPECT_EQ(boxen->Anzahl("File is likely write protected !"), 1);
    EXPECT_FALSE(std::ifstream(gesperrt + "/x.txt").good());

    // A disk that fills up part-way: reported, and the earlier file stays whole.
    boxen->Leeren();
    const std::string pfad = ordner.File("voll.txt");
    std::ofstream(pfad, std::ios::binary) << "earlier";
    SetWriteFailureAfter(40);
    Format(0);
    ScriptAnswerPopup(1, pfad);
    boxen->Antwort(TASTE_JA, "overwrite");
    Exportieren();
    EXPECT_EQ(boxen->Anzahl("The recording data could not be written:"), 1);
    // The user agreed to overwrite, yet the old content must survive. The export may therefore
    // replace the target only after the new text has been written completely.
    EXPECT_EQ(Lesen(pfad), "earlier");
    int dateien = 0;
    for (const auto& e : std::filesystem::directory_iterator(ordner.Path()))
        dateien += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(dateien, 1);  // no temporary file left
}

TEST_P(RecordingExport, FileSelectionThatKeepsFailingEnds) {
    // A lambda converts to a plain function pointer only without captures, so the counter has to
    // be static; it is reset because it keeps its value if the test is repeated.
    static int aufrufe = 0;
    aufrufe = 0;
    pfExportDateiPopup = [](const std::string&, const char*, const char*, std::string*) {
        ++aufrufe;
        return -1;
    };
    std::string verzeichnis = ordner.Path(), datei = "*.*", voll;
    EXPECT_EQ(iExportDateiWahl(verzeichnis, datei, voll, "*.txt", "*.txt", "t", 1, 0), 0);
    // One call only: a failing popup must end the selection with 0 instead of being opened again,
    // which would loop for as long as it fails.
    EXPECT_EQ(aufrufe, 1);
    EXPECT_EQ(boxen->Anzahl("The file selection failed !"), 1);
    EXPECT_EQ(datei, "*.*");
}

TEST(RecordingExportTexts, ChannelNamesAndDates) {
    EXPECT_EQ(sExportKanalName("Feedback(1) [2.500000 mm/Div]"), "Feedback(1)");
    // Just one space before the bracket is cut. The second stays with the name, which is why the
    // column title reads "Command  [V]" with two spaces.
    EXPECT_EQ(sExportKanalName("Command  [2.500000 mm/Div]"), "Command ");
    // A text that starts with the bracket has no name in front of it and is returned whole.
    EXPECT_EQ(sExportKanalName("[0.1/Div]"), "[0.1/Div]");
    EXPECT_EQ(sExportKanalName("no scale"), "no scale");
    std::string aus;
    // Day and month change places, the year stays last.
    vDatumUmstellen(aus, "13-12-2026");
    EXPECT_EQ(aus, "12-13-2026");
    vDatumUmstellen(aus, "");
    EXPECT_EQ(aus, "--");
    vDatumUmstellen(aus, "13-1");  // shorter than a date: empty parts, nothing read past its end
    EXPECT_EQ(aus, "1-13-");
}

}  // namespace
