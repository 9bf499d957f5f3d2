// The diagnosis window against the simulated card: the pages of code lists (one page per code,
// the closing section after the last, Next dimmed there), the text lookup in small ".hlf" files,
// a missing file, what is no text file at the file's name, the repeat question after a failed
// read of the code list, and the window in German and English.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "devsim/faults.h"
#include "live_fixture.h"
#include "operation/analyse_panels.h"
#include "operation/diagnosis.h"
#include "platform/util/files.h"
#include "state/device_ident.h"
#include "ui/message_box.h"
#include "ui/texts.h"

namespace {

// Sections for the code lists: -1 no code, -2 after the last code, and 0, 3, 17 and 1 to 9.
const char* const kTexte =
    "-1 no code\nThe card reports no fault.\n\t\n"
    "-2 end\nNo further faults.\n\t\n"
    "0 zero\nCode zero\n\t\n"
    "3 supply\nSupply voltage too low.\nCheck the power supply.\n\t\n"
    "17 cable\nCable break at input A.\n\t\n"
    "1 one\nCode one\n\t\n2 two\nCode two\n\t\n4 four\nCode four\n\t\n5 five\nCode five\n\t\n"
    "6 six\nCode six\n\t\n7 seven\nCode seven\n\t\n8 eight\nCode eight\n\t\n9 nine\nCode nine\n";

class Diagnosis : public AnalyseTest {
  protected:
    void SetUp() override {
        AnalyseTest::SetUp();
        SetProgramDirectory(ordner_.Path());
        SET_PROJEKTVERZEICHNIS(ordner_.Path().c_str());
        vDiagnosePanelRegistrieren();
    }
    void TearDown() override {
        AnalyseTest::TearDown();
        SET_PROJEKTVERZEICHNIS("");
        SetProgramDirectory("");
    }

    // Writes the text file of the connected card type and language.
    void Datei(const std::string& bytes) {
        const int typ = GET_KARTENTYP(), sprache = GET_SPRACHE();
        std::ofstream(ordner_.File(DiagnoseDateiTabelle[typ][sprache]), std::ios::binary) << bytes;
    }

    static std::vector<std::string> Zeilen(int panel) {
        int n = 0;
        GetNumListItems(panel, P_DIAGNOSE_DIAG_TEXT, &n);
        std::vector<std::string> z(n);
        for (int i = 0; i < n; ++i) GetLabelFromIndex(panel, P_DIAGNOSE_DIAG_TEXT, i, &z[i]);
        return z;
    }
    static bool Bereit() { return Oben() != 0 && iMeldungPanel() == 0; }

    struct Seite {
        std::vector<std::string> zeilen;
        bool weiterGedimmt;
    };
    // Queues `seiten` steps: each notes the page shown and presses Next, the last one Close.
    void Blaettern(int seiten, std::vector<Seite>& gesehen) {
        for (int s = 0; s < seiten; ++s) {
            boxen->Aktion(
                [&gesehen, letzte = s + 1 == seiten]() {
                    const int p = Oben();
                    int gedimmt = 0;
                    GetCtrlAttribute(p, P_DIAGNOSE_OK_TASTE, ATTR_DIMMED, &gedimmt);
                    gesehen.push_back({Zeilen(p), gedimmt != 0});
                    EXPECT_EQ(ScriptCommit(p, letzte ? P_DIAGNOSE_ABBR_TASTE : P_DIAGNOSE_OK_TASTE), 0);
                },
                Bereit);
        }
    }

    devsim::TempDir ordner_;
};

TEST_P(Diagnosis, CodeListsGiveOnePagePerCodeThenTheClosingSection) {
    struct Fall {
        const char* was;
        std::vector<int> codes;                // the card's list (the end mark follows); empty: demo mode
        std::vector<std::string> ersteZeilen;  // first row of each page
    };
    const Fall faelle[] = {
        {"no code: section -1, Next dimmed", {}, {"The card reports no fault."}},
        {"3 and 17, then section -2",
         {3, 17},
         {"Supply voltage too low.", "Cable break at input A.", "No further faults."}},
        {"nine codes without end mark: section -2 after the ninth",
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {"Code one", "Code two", "Supply voltage too low.", "Code four", "Code five", "Code six",
          "Code seven", "Code eight", "Code nine", "No further faults."}},
        {"demo mode: nine zeros, then section -2",
         {},
         {"Code zero", "Code zero", "Code zero", "Code zero", "Code zero", "Code zero", "Code zero",
          "Code zero", "Code zero", "No further faults."}},
    };
    Karte(1, devsim::Family::Vl6);
    Datei(kTexte);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const bool demo = f.ersteZeilen.size() == 10 && f.codes.empty();
        SET_DEMO(demo ? 1 : 0);
        sim->WithCard([&](devsim::Card& c) { c.SetCodes(f.codes); });
        std::vector<Seite> gesehen;
        Blaettern(static_cast<int>(f.ersteZeilen.size()), gesehen);
        AusMenue(RunAnaDiagnose);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        ASSERT_EQ(gesehen.size(), f.ersteZeilen.size());
        for (size_t s = 0; s < gesehen.size(); ++s) {
            ASSERT_FALSE(gesehen[s].zeilen.empty());
            EXPECT_EQ(gesehen[s].zeilen[0], f.ersteZeilen[s]) << "page " << s + 1;
            EXPECT_EQ(gesehen[s].weiterGedimmt, s + 1 == gesehen.size()) << "page " << s + 1;
        }
        EXPECT_TRUE(gui::PopupStack().empty());
        EXPECT_EQ(boxen->MitKnoepfen(), 0);
        EXPECT_EQ(GET_ONLINE(), 1);
    }
    SET_DEMO(0);
    // A page lists every row of its section.
    sim->WithCard([](devsim::Card& c) { c.SetCodes({3}); });
    std::vector<Seite> gesehen;
    Blaettern(1, gesehen);
    AusMenue(RunAnaDiagnose);
    ASSERT_EQ(gesehen.size(), 1u);
    EXPECT_EQ(gesehen[0].zeilen,
              (std::vector<std::string>{"Supply voltage too low.", "Check the power supply."}));
}

TEST_P(Diagnosis, TextLookupInTheFile) {
    struct Fall {
        const char* was;
        std::string datei;
        int code;
        std::vector<std::string> zeilen;
    };
    const std::string lang = std::string(100, 'x') + std::string(50, 'y');
    const Fall faelle[] = {
        {"a code without section", "-1\nnone\n\t\n", 5, {"<No Entry>"}},
        {"a TAB line right after the head", "5 head\n\tend\n6\nsix\n", 5, {"<No Entry>"}},
        {"a section to the end of the file", "4\nfour\n\t\n5\nline a\nline b", 5, {"line a", "line b"}},
        {"an empty line gives an empty row", "5\na\n\nb\n\t\n", 5, {"a", "", "b"}},
        {"a text line beginning with 17 is found first",
         "3\nintro\n17 apples\nsecond\n\t\n17\nreal\n\t\n",
         17,
         {"second"}},
        {"head 101 reads as 10", "101\nhundred one\n\t\n", 10, {"hundred one"}},
        {"code 101 finds no section", "101\nhundred one\n\t\n", 101, {"<No Entry>"}},
        {"a line of 150 characters shows 100, the rest is skipped",
         "5\n" + lang + "\nnext\n",
         5,
         {std::string(100, 'x'), "next"}},
        {"CR LF line ends", "5\r\nfirst\r\nsecond\r\n\t\r\n", 5, {"first", "second"}},
        {"Windows-1252 text",
         "5\nGr\xFC\xDF"
         "e 3\xB0\n",
         5,
         {"Grüße 3°"}},
    };
    Karte(0, devsim::Family::Qmr);
    const int panel = LoadPanel(0, ANALYSE_DATEI, P_DIAGNOSE);
    ASSERT_GT(panel, 0);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Datei(f.datei);
        ClearListCtrl(panel, P_DIAGNOSE_DIAG_TEXT);
        EXPECT_EQ(LeseDiagnoseText(f.code, panel), 0);
        EXPECT_EQ(Zeilen(panel), f.zeilen);
    }
    // Rows are appended after those already there.
    Datei("5\nagain\n");
    EXPECT_EQ(LeseDiagnoseText(5, panel), 0);
    EXPECT_EQ(Zeilen(panel).back(), "again");
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
    DiscardPanel(panel);
}

TEST_P(Diagnosis, MissingFileNamesItsPathAndClosesTheWindow) {
    struct Fall {
        int kartentyp;
        int sprache;
        const char* datei;
        const char* text;
    };
    const Fall faelle[] = {
        {0, 1, "diae0.hlf", "Unable to open file\n\""},
        {2, 2, "diaf1.hlf", "Le fichier \""},
        {1, 0, "diad1.hlf", "Datei \""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        Karte(f.kartentyp, devsim::Family::Vl6);
        iSetParamWert(61, 0, nullptr, f.sprache, 0.0);
        sim->WithCard([](devsim::Card& c) { c.SetCodes({3}); });
        boxen->Vergessen();
        AusMenue(RunAnaDiagnose);
        ASSERT_EQ(boxen->Meldungen().size(), 1u);
        const std::string pfad = JoinPath(ordner_.Path(), f.datei);
        EXPECT_EQ(boxen->Meldungen()[0].text.rfind(std::string(f.text) + pfad + "\"", 0), 0u)
            << boxen->Meldungen()[0].text;
        EXPECT_TRUE(gui::PopupStack().empty());
    }
}

// What stands at the text file's name is read only when it is a regular file of a text file's
// size: a folder, a FIFO, a device or a huge file is refused with the open-failure message, at
// once and without reading on; a read that fails after the open gives the read-error message.
TEST_P(Diagnosis, OnlyARegularTextFileIsRead) {
    Karte(0, devsim::Family::Qmr);
    const std::string pfad = ordner_.File(DiagnoseDateiTabelle[GET_KARTENTYP()][GET_SPRACHE()]);
    const std::string oeffnen = "Unable to open file\n\"" + pfad + "\"!\nPlease reinstall the TERV software";
    const std::string lesen = "Read Error in file\n" + pfad;
    struct Fall {
        const char* was;
        std::function<void()> anlegen;
        std::string meldung;
    };
    const Fall faelle[] = {
        {"a folder", [&]() { ASSERT_EQ(mkdir(pfad.c_str(), 0755), 0); }, oeffnen},
        {"a FIFO without a writer", [&]() { ASSERT_EQ(mkfifo(pfad.c_str(), 0600), 0); }, oeffnen},
        {"a link to /dev/zero", [&]() { ASSERT_EQ(symlink("/dev/zero", pfad.c_str()), 0); }, oeffnen},
        {"a link to nothing", [&]() { ASSERT_EQ(symlink("gone.hlf", pfad.c_str()), 0); }, oeffnen},
        {"a file of 1 GB",
         [&]() {
             Datei("5\nfive\n");
             ASSERT_EQ(truncate(pfad.c_str(), 1L << 30), 0);
         },
         oeffnen},
        {"a file whose read fails", [&]() { ASSERT_EQ(symlink("/proc/self/mem", pfad.c_str()), 0); }, lesen},
    };
    const int panel = LoadPanel(0, ANALYSE_DATEI, P_DIAGNOSE);
    ASSERT_GT(panel, 0);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.anlegen();
        ClearListCtrl(panel, P_DIAGNOSE_DIAG_TEXT);
        boxen->Vergessen();
        EXPECT_EQ(LeseDiagnoseText(5, panel), 2);
        ASSERT_EQ(boxen->Meldungen().size(), 1u);
        EXPECT_EQ(boxen->Meldungen()[0].text, f.meldung);
        EXPECT_TRUE(Zeilen(panel).empty());
        ASSERT_EQ(remove(pfad.c_str()), 0);
    }
    // A regular file at the same name is read again.
    Datei("5\nfive\n");
    EXPECT_EQ(LeseDiagnoseText(5, panel), 0);
    EXPECT_EQ(Zeilen(panel), std::vector<std::string>{"five"});
    DiscardPanel(panel);
}

TEST_P(Diagnosis, FailedReadAsksToRepeat) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    SetClockSpeed(4);
    // The family of the RS-232 link: going OFF-Line keeps the interface, so the repeat reaches it.
    Karte(1, devsim::Family::Qmr);
    Datei(kTexte);
    sim->WithCard([](devsim::Card& c) { c.SetCodes({17}); });
    devsim::Fault fehler;
    std::string grund;
    // The first reading gives up (two failed brackets), the repeat reads the list.
    ASSERT_TRUE(devsim::ParseFault("no-echo@6:code=A2", fehler, grund)) << grund;
    sim->SetFaults({fehler});
    boxen->Antwort(TASTE_JA, "repeat the process");
    std::vector<Seite> gesehen;
    Blaettern(1, gesehen);
    AusMenue(RunAnaDiagnose);
    EXPECT_EQ(boxen->OffeneAntworten(), 0);
    ASSERT_EQ(gesehen.size(), 1u);
    EXPECT_EQ(gesehen[0].zeilen, std::vector<std::string>{"Cable break at input A."});
    EXPECT_EQ(GET_ONLINE(), 1);

    // No: OFF-Line, then the one notice of a silent card, no page.
    ASSERT_TRUE(devsim::ParseFault("no-echo:code=A2", fehler, grund)) << grund;
    sim->SetFaults({fehler});
    boxen->Vergessen();
    AusMenue(RunAnaDiagnose);
    const auto& m = boxen->Meldungen();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, "Communication error!\nDo you want to repeat the process?");
    EXPECT_EQ(m[1].text, pTextAllg(16, 1));
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_TRUE(gui::PopupStack().empty());
}

TEST_P(Diagnosis, CloseAllRequestEndsTheWindow) {
    Karte(1, devsim::Family::Vl6);
    Datei(kTexte);
    sim->WithCard([](devsim::Card& c) { c.SetCodes({3, 17}); });
    boxen->Aktion([]() { SET_DIALOGE_SCHLIESSEN(1); }, Bereit);
    AusMenue(RunAnaDiagnose);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_TRUE(gui::PopupStack().empty());
    SET_DIALOGE_SCHLIESSEN(0);
}

// Escape, with the focus in the list, and the close box end the window as Close does, on the
// first page of two.
TEST_P(Diagnosis, EscapeAndTheCloseBoxCloseTheWindow) {
    Karte(1, devsim::Family::Vl6);
    Datei(kTexte);
    sim->WithCard([](devsim::Card& c) { c.SetCodes({3, 17}); });
    const std::function<void()> wege[] = {
        []() { ScriptKey(Oben(), P_DIAGNOSE_DIAG_TEXT, VAL_ESC_VKEY); },
        []() { EXPECT_EQ(ScriptClose(Oben()), 0); },
    };
    for (const auto& weg : wege) {
        boxen->Aktion(weg, Bereit);
        AusMenue(RunAnaDiagnose);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_TRUE(gui::PopupStack().empty());
        EXPECT_EQ(boxen->MitKnoepfen(), 0);
    }
}

TEST_P(Diagnosis, InGermanAndEnglish) {
    Karte(1, devsim::Family::Vl6);
    sim->WithCard([](devsim::Card& c) { c.SetCodes({3}); });
    for (int sprache : {0, 1}) {
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        Datei(sprache ? "3\nSupply voltage too low (below 18 V).\nCheck the power supply and its fuse.\n\t\n"
                      : "3\nVersorgungsspannung zu tief (unter 18 V).\nPr\xFC"
                        "fen Sie die Speisung und ihre Sicherung.\n\t\n");
        const std::string name = std::string("diagnosis_") + (sprache ? "en" : "de");
        boxen->Aktion([name]() { BildVon(Oben(), name); }, Bereit);
        boxen->Aktion([]() { EXPECT_EQ(ScriptCommit(Oben(), P_DIAGNOSE_ABBR_TASTE), 0); }, Bereit);
        AusMenue(RunAnaDiagnose);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, Diagnosis, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
