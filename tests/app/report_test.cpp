// The parameter report: the alignment of a line, the report of a card's data set written to a file
// (Windows-1252, CR LF), the parameter sets, solenoids, recording channels and profiles, printing
// into a PDF through the printer dialog, Cancel at every step and a file that cannot be written.
#include "app/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/defaults.h"
#include "main_window_fixture.h"
#include "platform/gui/printing.h"
#include "platform/util/charset.h"
#include "state/names.h"
#include "state/presentation.h"
#include "state/profiles.h"
#include "state/setters.h"
#include "state/window_codes.h"

namespace {

// The 1-based column of the first ":" (0 none) and the length in characters.
struct Form {
    std::size_t spalte, laenge;
};
Form FormVon(const std::string& s) {
    const std::size_t p = s.find(':');
    return {p == std::string::npos ? 0 : Utf8Length(s.substr(0, p)) + 1, Utf8Length(s)};
}

TEST(DruckZeile, Alignment) {
    const std::string l30(30, 'L'), l60(60, 'L'), w40 = ":" + std::string(39, 'W');
    struct Fall {
        const char* was;
        std::string zeile;
        int datei;
        std::size_t spalte, laenge;
    } faelle[] = {
        {"30 characters, 12.50, file", l30 + ": 12.50", 1, 55, 61},
        {"30 characters, 12.50, printer (7 blanks of margin)", l30 + ": 12.50", 0, 55 + 7, 61 + 7},
        {"value part of 40, file", "Label" + w40, 1, 45, 84},
        {"value part of 40, printer", "Label" + w40, 0, 38 + 7, 84},
        {"60 characters are not padded", l60 + ": 1", 1, 61, 63},
        {"86 characters are cut to 84 first", std::string(50, 'a') + ":" + std::string(35, 'b'), 1, 51, 84},
        {"exactly 84", std::string(20, 'a') + ":" + std::string(63, 'b'), 1, 21, 84},
        {"the only colon is the last character: all label", "Kein Wert:", 1, 10, 54},
        {"a value part as wide as the line stays at its start", ":" + std::string(83, 'v'), 1, 1, 84},
        {"umlauts count as characters", "Größe: 1", 1, 55, 57},
        {"printer cut to 78 after the margin", std::string(10, 'x') + ":" + std::string(73, 'y'), 0, 11 + 7,
         78 + 7},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        const Form form = FormVon(sDruckZeile(f.zeile, f.datei));
        EXPECT_EQ(form.spalte, f.spalte);
        EXPECT_EQ(form.laenge, f.laenge);
    }
    EXPECT_EQ(sDruckZeile("Ohne Doppelpunkt", 1), "Ohne Doppelpunkt" + std::string(38, ' '));
    EXPECT_EQ(sDruckZeile("Größe [mm]: 1.5", 1), "Größe [mm]" + std::string(44, ' ') + ": 1.5");
}

class BerichtTest : public HauptfensterTest {
  protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        ordner_ = dir_.Path();
    }
    // The report of the data set into a file: its lines (Windows-1252 decoded, CR LF checked).
    std::vector<std::string> Bericht() {
        const std::string datei = dir_.File("bericht.txt");
        const int fd = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        char typ[4] = "";
        KARTENTYP_TEXT(typ);
        EXPECT_EQ(iParameterReport(fd, 1, "TERV QMR/VL6", "1.5.1.6", typ), 0);
        ::close(fd);
        return Zeilen(datei);
    }
    std::vector<std::string> Zeilen(const std::string& datei) {
        std::ifstream in(datei, std::ios::binary);
        const std::string roh((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> z;
        std::size_t a = 0;
        while (a < roh.size()) {
            const std::size_t e = roh.find("\r\n", a);
            EXPECT_NE(e, std::string::npos) << "line without CR LF at " << a;
            if (e == std::string::npos) break;
            const std::string zeile = roh.substr(a, e - a);
            EXPECT_EQ(zeile.find('\n'), std::string::npos);
            std::string u = Cp1252ToUtf8(zeile);
            while (!u.empty() && u.back() == ' ') u.pop_back();  // labels are padded to the column
            z.push_back(u);
            a = e + 2;
        }
        return z;
    }
    static int Zaehlen(const std::vector<std::string>& z, const std::string& anfang) {
        int n = 0;
        for (const auto& s : z) n += s.rfind(anfang, 0) == 0 ? 1 : 0;
        return n;
    }
    static std::string Alle(const std::vector<std::string>& z) {
        std::string t;
        for (const auto& s : z) t += s + "\n";
        return t;
    }
    std::string ordner_;
};

// A card's data set: title, aligned lines in Windows-1252 with CR LF, the solenoid rows for A and B
// with the selection restored, the recording blocks, the parameter sets by controller mode.
TEST_F(BerichtTest, ReportOfACardsDataSet) {
    Vl6Typ2();
    Gelesen();
    iSetParamWert(61, 0, nullptr, 0, 0.0);
    const int magnet = iGetParamInt(221, 0);
    std::vector<std::string> z = Bericht();
    ASSERT_GT(z.size(), 20u);
    EXPECT_EQ(z[0], "TERV QMR/VL6  Version 1.5.1.6");
    EXPECT_EQ(z[1], "");
    for (const auto& s : z) {
        EXPECT_LE(Utf8Length(s), 84u) << s;
        const std::size_t p = s.find(':');
        if (p != std::string::npos && p + 1 < s.size()) {
            // The ":" in column 55, or further left where the line ends at 84.
            EXPECT_TRUE(Utf8Length(s.substr(0, p)) >= 54 || Utf8Length(s) == 84) << s;
        }
    }
    EXPECT_EQ(iGetParamInt(221, 0), magnet);
    if (const std::string png = Ausgabe("report_de.txt"); !png.empty()) {
        std::ofstream(png) << Alle(z);
    }
    // Six recording channels give six blocks, the single values in the first one only; a channel
    // count beyond six (a file) still gives six.
    for (int kanaele : {6, 9, 0}) {
        SCOPED_TRACE(kanaele);
        iSetParamWert(540, 0, nullptr, kanaele, 0.0);
        z = Bericht();
        char name302[256] = "", name306[256] = "";
        iGetParamName(name302, sizeof name302, 302, 0, 0);
        iGetParamName(name306, sizeof name306, 306, 0, 0);
        std::string kanal(name302);  // "Aufz.Kanalnr. 1": the channel's number follows the blank
        kanal.resize(kanal.rfind(' ') + 1);
        EXPECT_EQ(Zaehlen(z, kanal), kanaele == 0 ? 1 : 6) << Alle(z);
        EXPECT_EQ(Zaehlen(z, kanal + (kanaele == 0 ? "1" : "6")), 1) << Alle(z);
        EXPECT_EQ(Zaehlen(z, name306), 1);
    }
}

// The report of one data set, line by line against the expected files in German and English: the
// defaults of a two-solenoid enhanced controller in controller mode -10 (set-2 lines after the set-1 lines),
// 171 mapped before its text is looked up, two recording channels, one profile of two sequences and the empty
// profiles left out. A difference leaves the report written in the test output folder.
TEST_F(BerichtTest, ReportComparedWithTheExpectedFiles) {
    Vl6Typ2();
    Gelesen();
    // The card's ident and capabilities with the default values: the expected files hold what the
    // dictionary gives, not what the simulated card's memory happens to hold.
    PARAMETER_INITIALISIEREN(1);
    ASSERT_EQ(GET_ANZAHL_MAGNETE(), 2);
    ASSERT_TRUE(GET_PARAMETERSATZ_2());
    iSetParamWert(41, 0, nullptr, -10, 0.0);
    iSetParamWert(171, 0, nullptr, 3, 0.0);
    iSetParamWert(540, 0, nullptr, 2, 0.0);
    piSetParamSatz(1);
    iSetParamWert(21, 0, nullptr, 0, 7.4);
    piSetParamSatz(0);
    iSetParamWert(21, 0, nullptr, 0, 12.5);
    vInitProfile();
    const struct {
        double ziel, geschwindigkeit;
        int ausgang, ende;
    } sequenzen[] = {{12.5, 100.0, 1, 0}, {-40.125, 250.5, 0, 1}};
    int pos = 0;
    for (const auto& q : sequenzen) {
        SequenzEdit = SequenzDaten{};
        SequenzEdit.dZielPosition = q.ziel;
        SequenzEdit.dGeschwindigkeit = q.geschwindigkeit;
        SequenzEdit.dBeschleunigung = 1000.0;
        SequenzEdit.dVerzoegerung = 2000.0;
        SequenzEdit.dStopzeit = 0.5;
        SequenzEdit.iSequenzAusgang = q.ausgang;
        SequenzEdit.iSequenzEnde = q.ende;
        pos = 0;
        SequenzDaten* ende = pGetSequenz(1, &pos);
        while (ende->next != ende) ende = ende->next;
        ASSERT_NE(pSequenzEinfuegen(1, ende), nullptr);
    }
    for (const auto& [sprache, datei] :
         {std::pair{0, "report_vl6_de.txt"}, std::pair{1, "report_vl6_en.txt"}}) {
        SCOPED_TRACE(datei);
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        const std::vector<std::string> ist = Bericht();
        std::ifstream in(std::string(TERV_TEST_DATA) + "/" + datei);
        ASSERT_TRUE(in) << datei;
        std::vector<std::string> soll;
        for (std::string zeile; std::getline(in, zeile);) soll.push_back(zeile);
        for (std::size_t i = 0; i < std::max(ist.size(), soll.size()); ++i) {
            EXPECT_EQ(i < ist.size() ? ist[i] : "<none>", i < soll.size() ? soll[i] : "<none>")
                << "line " << i + 1;
        }
        if (ist != soll) {
            if (const std::string aus = Ausgabe(datei); !aus.empty()) std::ofstream(aus) << Alle(ist);
        }
        EXPECT_EQ(iGetParamSatz(), 0);
        EXPECT_EQ(iGetParamInt(41, 0), -10);
    }
    vInitProfile();
}

// Controller mode -10 prints a second line with the set-2 value for a two-set parameter, -9 the
// set-2 value only, other modes set 1; the active set is the same afterwards. 171 outside its list
// prints without a lookup.
TEST_F(BerichtTest, ParameterSetsByControllerMode) {
    Vl6Typ2();
    Gelesen();
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    if (!GET_PARAMETERSATZ_2()) GTEST_SKIP() << "this card has one parameter set";
    // A printed real parameter with two sets, with a value of its own in each.
    int nr = 0;
    char typ[4] = "";
    KARTENTYP_TEXT(typ);
    for (int i = 0; ParameterNummern[i] != 0 && nr == 0; ++i) {
        int zweiter = 0;
        char klasse[8] = "";
        iGetParamKlasse(klasse, ParameterNummern[i]);
        if (ParameterTypen[i] == 2 && iGetParamSatzAnzahl(ParameterNummern[i], &zweiter) > 1 &&
            iParamDruckbar(ParameterNummern[i]) && std::strchr(klasse, 'p') && std::strstr(klasse, typ))
            nr = ParameterNummern[i];
    }
    ASSERT_GT(nr, 0);
    piSetParamSatz(1);
    iSetParamWert(nr, 0, nullptr, 0, 7.0);
    piSetParamSatz(0);
    iSetParamWert(nr, 0, nullptr, 0, 3.0);
    char name[256] = "";
    iGetParamName(name, sizeof name, nr, 0, 0);
    auto Werte = [&](int modus) {
        iSetParamWert(41, 0, nullptr, modus, 0.0);
        std::string w;
        for (const auto& s : Bericht())
            if (s.rfind(name, 0) == 0) w += s.substr(s.find(':') + 2, 1);
        EXPECT_EQ(iGetParamSatz(), 0);
        return w;
    };
    EXPECT_EQ(Werte(0), "3");
    EXPECT_EQ(Werte(-9), "7");
    EXPECT_EQ(Werte(-10), "37");
    iSetParamWert(171, 0, nullptr, 7, 0.0);
    EXPECT_FALSE(Bericht().empty());
}

// Card type 2: each profile with sequences gets an empty line, its header and the sequences; an
// empty profile gives nothing.
TEST_F(BerichtTest, Profiles) {
    Vl6Typ2();
    Gelesen();
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    vInitProfile();
    const std::size_t ohne = Bericht().size();
    SequenzEdit = SequenzDaten{};
    SequenzEdit.dZielPosition = 12.5;
    int pos = 0;
    pSequenzEinfuegen(2, pGetSequenz(2, &pos));
    pos = 0;
    pSequenzEinfuegen(2, pGetSequenz(2, &pos));
    const std::vector<std::string> z = Bericht();
    // An empty line, two header lines, two sequences of 8 lines.
    EXPECT_EQ(z.size(), ohne + 3 + 2 * 8) << Alle(z);
    char name182[256] = "";
    iGetParamName(name182, sizeof name182, 182, 0, 0);
    EXPECT_EQ(Zaehlen(z, name182), 1);
    bool gefunden = false;
    for (const auto& s : z) gefunden = gefunden || (s.find(": 12.500") != std::string::npos);
    EXPECT_TRUE(gefunden) << Alle(z);
    vInitProfile();
}

// The print dialog: to a file chosen by the user (written whole), to the printer into a PDF chosen
// in the printer dialog (one printout), and Cancel at each step printing nothing and saying nothing.
TEST_F(BerichtTest, PrintDialogPaths) {
    Vl6Typ2();
    Gelesen();
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    auto Dialog = [this](bool inDatei, bool drucken, const char* png) {
        Bei(" Print", [=](int panel) {
            if (png) {
                if (const std::string p = Ausgabe(png); !p.empty()) {
                    EXPECT_EQ(ScriptGrabPanel(panel, p), 0);
                }
            }
            if (inDatei) {
                EXPECT_EQ(ScriptSetValue(panel, P_DRUCKEN_UMLEITEN, 1), 0);
            }
            EXPECT_EQ(ScriptCommit(panel, drucken ? P_DRUCKEN_DRUCKEN : P_DRUCKEN_ABBR), 0);
        });
    };
    // Cancel in the dialog, and its close box; the check box alone is no answer.
    Dialog(false, false, "report_dialog_en.png");
    EXPECT_EQ(iDrucken(25, "TERV QMR/VL6", "1.5.1.6"), 0);
    Bei(" Print", [](int panel) { EXPECT_EQ(ScriptSetValue(panel, P_DRUCKEN_UMLEITEN, 1), 0); });
    Bei(" Print", [](int panel) { EXPECT_EQ(ScriptClose(panel), 0); });
    EXPECT_EQ(iDrucken(25, "TERV QMR/VL6", "1.5.1.6"), 0);
    // Escape, also with the focus on the check box, cancels as well.
    Bei(" Print", [](int panel) { ScriptKey(panel, P_DRUCKEN_UMLEITEN, VAL_ESC_VKEY); });
    EXPECT_EQ(iDrucken(25, "TERV QMR/VL6", "1.5.1.6"), 0);
    // Cancel in the file selection.
    Dialog(true, true, nullptr);
    ScriptAnswerPopup(0);
    EXPECT_EQ(iDrucken(25, "TERV QMR/VL6", "1.5.1.6"), 0);
    // Cancel in the printer dialog.
    Dialog(false, true, nullptr);
    ScriptAnswerPopup(0);
    EXPECT_EQ(iDrucken(25, "TERV QMR/VL6", "1.5.1.6"), 0);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
    // To a file.
    const std::string txt = dir_.File("b.txt");
    Dialog(true, true, nullptr);
    ScriptAnswerPopup(1, txt);
    EXPECT_EQ(iDrucken(25, "TERV QMR/VL6", "1.5.1.6"), 1);
    const std::vector<std::string> z = Zeilen(txt);
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(z[0], "TERV QMR/VL6  Version 1.5.1.6");
    // To the printer, into a PDF.
    const std::string pdf = dir_.File("b.pdf");
    Dialog(false, true, nullptr);
    ScriptAnswerPopup(1, pdf);
    EXPECT_EQ(iDrucken(25, "TERV QMR/VL6", "1.5.1.6"), 1);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GE(GetPrintedPageCount(), 2);  // one printout of the whole report
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

// A write that fails (a full disk) is reported with the file's name and the result is 0; the
// report without a file produces nothing.
TEST_F(BerichtTest, UnwritableTargets) {
    Vl6Typ2();
    Gelesen();
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    // The report into /dev/full through the dialog: every write fails.
    Bei(" Print", [](int panel) {
        EXPECT_EQ(ScriptSetValue(panel, P_DRUCKEN_UMLEITEN, 1), 0);
        EXPECT_EQ(ScriptCommit(panel, P_DRUCKEN_DRUCKEN), 0);
    });
    ScriptAnswerPopup(1, "/dev/full");
    boxen->Antwort(TASTE_JA);  // overwrite
    EXPECT_EQ(iDrucken(25, "TERV QMR/VL6", "1.5.1.6"), 0);
    EXPECT_EQ(boxen->Anzahl("/dev/full"), 1);
    if (std::filesystem::exists("/dev/full")) {
        const int fd = ::open("/dev/full", O_WRONLY);
        ASSERT_GE(fd, 0);
        char typ[4] = "";
        KARTENTYP_TEXT(typ);
        EXPECT_NE(iParameterReport(fd, 1, "TERV QMR/VL6", "1.5.1.6", typ), 0);
        ::close(fd);
    }
    EXPECT_EQ(iParameterReport(-1, 1, "t", "v", "2"), -1);
}

// A print target that cannot be opened writes nothing and says which file and why; the tests run as
// root, for whom a folder without write access is no obstacle, so the targets fail for root too. A
// FIFO that nobody reads is refused at once instead of holding the program.
TEST_F(BerichtTest, PrintTargetThatCannotBeOpenedIsNamedWithTheReason) {
    Vl6Typ2();
    Gelesen();
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    const std::string datei = dir_.File("datei.txt");
    std::ofstream(datei) << "x";
    const std::string fifo = dir_.File("fifo.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Fall {
        std::string pfad;
        bool vorhanden;  // the file selection asks before the overwrite
        int grund;       // errno of the open; 0: whatever /proc answers
    };
    const Fall faelle[] = {
        {"/proc/x.txt", false, 0},
        {datei + "/b.txt", false, ENOTDIR},
        {fifo, true, ENXIO},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pfad);
        boxen->Leeren();
        Bei(" Print", [](int panel) {
            EXPECT_EQ(ScriptSetValue(panel, P_DRUCKEN_UMLEITEN, 1), 0);
            EXPECT_EQ(ScriptCommit(panel, P_DRUCKEN_DRUCKEN), 0);
        });
        ScriptAnswerPopup(1, f.pfad);
        if (f.vorhanden) boxen->Antwort(TASTE_JA);  // overwrite
        boxen->AntwortOk();
        EXPECT_EQ(iDrucken(25, "TERV QMR/VL6", "1.5.1.6"), 0);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
        const std::vector<GesehenerKasten> gesehen = boxen->Meldungen();
        ASSERT_FALSE(gesehen.empty());
        const std::string& text = gesehen.back().text;
        EXPECT_EQ(text.rfind("The report could not be written to the file:\n" + f.pfad + "\n", 0), 0u)
            << text;
        if (f.grund != 0) {
            EXPECT_NE(text.find(std::strerror(f.grund)), std::string::npos) << text;
        } else {
            EXPECT_GT(text.size(), text.find(f.pfad) + f.pfad.size() + 1) << text;  // a reason follows
        }
    }
    EXPECT_FALSE(std::filesystem::exists("/proc/x.txt"));
    std::ifstream blieb(datei);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(blieb), {}), "x");
}

}  // namespace
