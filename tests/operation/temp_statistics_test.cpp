// The temperature statistics window against the simulated card: view only without the service
// items, the service password and the Reset button with them, the reset pattern (its guard numbers
// from the settings file) clearing the card's statistics, a failed reset write or read-back that
// leaves the values as they were read before, the dimmed Reset without a pattern or OFF-Line, and
// the close-all request.
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "devsim/faults.h"
#include "live_fixture.h"
#include "operation/temp_statistics.h"
#include "platform/util/files.h"
#include "ui/message_box.h"
#include "ui/password_dialog.h"

namespace {

// The window's parameters in entry order, and the statistics the card holds at 23h to 2Bh (321,
// 327 to 332, 325, 326).
const int kNummern[] = {321, 327, 328, 329, 330, 331, 332, 325, 326};
// The counters come as signed 16-bit numbers from -32768.
const std::vector<std::string> kKarte = {"0",      "-32756", "-32428", "-32763", "-32707",
                                         "-32761", "-24768", "-12",    "84"};
// The same text is the settings file's value and, through MusterZahl(), the source of the expected
// numbers. Its eight entries pair with kNummern from index 1 on: 1234 belongs to 327 and 4242 to
// 326, while 321 at index 0 takes no guard number.
const char* const kMuster = "1234 4321 777 5555 99 31415 2718 4242";

// Each test queues its steps first (Kennwort, Tun, Ok, Abbrechen) and then opens the window with
// AusMenue(), during which they run. OffeneAktionen() must be 0 afterwards; a step left over was
// never reached. Many of the queued lambdas capture locals by reference, so AusMenue() has to run
// before those locals go out of scope.
class TempStatistics : public AnalyseTest {
  protected:
    void SetUp() override {
        AnalyseTest::SetUp();
        SetProgramDirectory(ordner_.Path());
        std::string dienst;
        // The password file gets the hash, not the password; Kennwort() later types the plain
        // text.
        ASSERT_TRUE(bPasswortHash("Geheim", dienst, HashKosten::Minimal));
        std::ofstream(ordner_.File(PASSWORT_DATEI), std::ios::binary)
            << "sServicePasswort=" << dienst << "\n";
        Karte(1, devsim::Family::Qmr);
        SET_TEMPERATUR(1);
        SET_TEMPERATUR_MENUE(0);
        std::array<double, 8> muster{};
        // The simulated card is given each guard number as read back from its wire text, the same
        // text the window is expected to send. If a parameter's format rounds a number, both sides
        // then hold the rounded one.
        for (int k = 0; k < 8; ++k) muster[k] = std::stod(DrahtVon(kNummern[k + 1], MusterZahl(k)));
        sim->WithCard([&](devsim::Card& c) { devsim::SetTempStatistics(c, kKarte, muster); });
        // The -1.0 marks a value that has not been read yet; the test with the cancelled password
        // checks that 327 still has it.
        for (int nr : kNummern) Real(nr, -1.0);  // what the data set held before the window
    }
    // The menu switch and the program directory are global state and would outlast the test, so
    // both are put back here, before ordner_ is destroyed with the fixture.
    void TearDown() override {
        SET_TEMPERATUR_MENUE(0);
        AnalyseTest::TearDown();
        SetProgramDirectory("");
    }

    // Reads the text from its start up to entry k and keeps the last number, so k = 2 gives 777.
    // Valid k are 0 to 7; beyond that the extraction fails and 4242 would come back again.
    static double MusterZahl(int k) {
        std::istringstream z(kMuster);
        double v = 0;
        for (int i = 0; i <= k; ++i) z >> v;
        return v;
    }
    // The wire text of value v of parameter nr.
    static std::string DrahtVon(int nr, double v) {
        // Draht() formats what the data set holds, so v is put there for a moment and the old
        // value restored. Without the restore, the ImSatz() checks that follow a DrahtVon() call
        // would see guard numbers instead of the window's result.
        const double alt = Wert(nr);
        Real(nr, v);
        const std::string t = Draht(nr);
        Real(nr, alt);
        return t;
    }
    // Takes the whole line including its key and replaces any earlier file. The comment line in
    // front means the reader has to get past it to find the pattern.
    void Muster(const std::string& zeile) {
        std::ofstream(ordner_.File(TEMPSTAT_DATEI), std::ios::binary) << "# guard numbers\n" << zeile << "\n";
    }
    static int Oben() { return gui::PopupStack().empty() ? 0 : gui::PopupStack().back(); }
    // True once a popup is up that is neither the parameter window (not built yet) nor a message
    // box, which at this point leaves the password dialog. Kennwort() and the cancel step wait for
    // this before they touch the top panel.
    static bool KennwortBereit() { return !ParFenster.bGebaut && iMeldungPanel() == 0 && Oben() != 0; }
    void Kennwort(const std::string& text) {
        // The text is captured by value because the action runs later, from inside AusMenue(),
        // when the caller's argument may be gone.
        boxen->Aktion(
            [text]() {
                EXPECT_EQ(ScriptSetValue(Oben(), KENNWORT, text), 0);
                EXPECT_EQ(ScriptCommit(Oben(), OK_TASTE), 0);
            },
            KennwortBereit);
    }
    // Works only while the window is open, since it goes through ParFenster.pFormat; call it from
    // a queued step.
    static std::string Knopf(int control, int attribut = ATTR_LABEL_TEXT) {
        std::string t;
        GetCtrlAttribute(ParFenster.pFormat->iPanel[0], control, attribut, &t);
        return t;
    }
    // Starts at -1, which is neither of the 0 and 1 the tests expect, so a read that leaves v
    // untouched fails the check.
    static int KnopfZahl(int control, int attribut) {
        int v = -1;
        GetCtrlAttribute(ParFenster.pFormat->iPanel[0], control, attribut, &v);
        return v;
    }
    // The values the window shows, in entry order.
    static std::vector<double> Gezeigt() {
        // Each entry names its own panel and control, so the values are read from the controls
        // themselves and not from the data set that ImSatz() reads.
        std::vector<double> w;
        for (int i = 0; i < ParDialog.iAnzahl; ++i) {
            double v = 0;
            GetCtrlVal(ParFenster.pEintraege[i].iPanel, ParFenster.pEintraege[i].iCtrl, &v);
            w.push_back(v);
        }
        return w;
    }
    static std::vector<double> ImSatz() {
        std::vector<double> w;
        for (int nr : kNummern) w.push_back(Wert(nr));
        return w;
    }
    // The card's statistics as the data set holds them after a read.
    std::vector<double> VonKarte(const std::vector<std::string>& karte) {
        // The conversion goes through the data set and leaves the card's values there. A test that
        // wants to see the window do the reading must overwrite them afterwards, as the view-only
        // test does. The list may have at most nine entries, one for each of kNummern.
        std::vector<double> w;
        for (size_t k = 0; k < karte.size(); ++k) {
            TextZuWert(karte[k].c_str(), kNummern[k], 0);
            w.push_back(Wert(kNummern[k]));
        }
        return w;
    }
    // Keeps the logged steps that begin with "write CD", such as "write CD 23-2B"; rfind with
    // position 0 is a prefix test.
    std::vector<std::string> Gruppenschreiben() {
        std::vector<std::string> w;
        for (const auto& s : sim->Steps())
            if (s.rfind("write CD", 0) == 0) w.push_back(s);
        return w;
    }
    // Looks into the simulated card directly, without the program's own transfer, so it shows what
    // the card holds even while faults are set.
    std::vector<std::string> KartenStatistik() {
        return sim->WithCard([](devsim::Card& c) { return devsim::TempStatistics(c); });
    }

    devsim::TempDir ordner_;
};

TEST_P(TempStatistics, ViewOnlyWithoutTheServiceItems) {
    iSetParamWert(61, 0, nullptr, 0, 0.0);  // German
    // The pattern is present here, so the missing Reset button can only come from the service
    // items being off.
    Muster(std::string(TEMPSTAT_MUSTER) + "=" + kMuster);
    const std::vector<double> erwartet = VonKarte(kKarte);
    // VonKarte() has just put the expected values into the data set. Setting them back to -1 makes
    // the later comparison prove that the window read the card.
    for (int nr : kNummern) Real(nr, -1.0);
    Tun([&]() {
        ASSERT_EQ(ParDialog.iAnzahl, 9);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(ParFenster.pEintraege[i].iNummer, kNummern[i]);
        EXPECT_EQ(KnopfZahl(ParFenster.pFormat->iOkButton, ATTR_VISIBLE), 0);
        EXPECT_EQ(Knopf(ParFenster.pFormat->iAbbrechenButton), "__Schliessen");
        EXPECT_EQ(Gezeigt(), erwartet);
        EXPECT_EQ(GET_DIALOG_OFFEN(), 1);
        // This flag and GET_DIALOG_OFFEN() are set while the window is up and must both be 0 again
        // once AusMenue() returns.
        EXPECT_EQ(GET_UEBERTRAGUNG_2(), 1);
    });
    Abbrechen();
    AusMenue(RunTempMessStat);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);  // no password asked
    EXPECT_EQ(ImSatz(), erwartet);
    EXPECT_TRUE(Gruppenschreiben().empty());
    EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
    EXPECT_EQ(GET_UEBERTRAGUNG_2(), 0);
    EXPECT_EQ(GET_UEBERTRAGUNG_AKTIV(), 0);
    EXPECT_EQ(ParFenster.pEintraege, nullptr);
}

TEST_P(TempStatistics, ResetAfterThePassword) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    enum Ende { kJa, kNein, kSchreibfehler, kLesefehler };
    struct Fall {
        const char* was;
        Ende ende;
    };
    const Fall faelle[] = {
        {"Yes: the pattern goes to the card, the cleared statistics come back", kJa},
        {"No: nothing is written", kNein},
        {"a failed write: the values stay as read, OFF-Line after the event", kSchreibfehler},
        {"a failed read-back: the values read before come back, not the guard numbers", kLesefehler},
    };
    Muster(std::string(TEMPSTAT_MUSTER) + "=" + kMuster);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // A failure case leaves the program OFF-Line and a fault set, so each round first goes
        // back ON-Line and drops the faults.
        SET_ONLINE(1);
        SET_TEMPERATUR_MENUE(1);
        sim->SetFaults({});
        devsim::Fault fehler;
        std::string grund;
        ASSERT_TRUE(
            devsim::ParseFault(f.ende == kLesefehler ? "silent:code=DD" : "silent:code=CD", fehler, grund))
            << grund;
        // The write fault can be set before the window opens: it answers to code CD alone, and the
        // opening read uses DD.
        if (f.ende == kSchreibfehler) sim->SetFaults({fehler});
        // Emptying the card's log and the list of boxes seen makes the counts below cover this
        // case alone: one group write, nine values, one "irrevocable" question.
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
        boxen->Vergessen();
        const std::vector<double> gelesen = VonKarte(KartenStatistik());
        // Typed with upper and lower case swapped against the stored "Geheim". The window opens
        // all the same, so the password check ignores case.
        Kennwort("gEHEIM");
        Tun([&]() {
            EXPECT_EQ(Knopf(ParFenster.pFormat->iOkButton), "__Reset");
            EXPECT_EQ(KnopfZahl(ParFenster.pFormat->iOkButton, ATTR_VISIBLE), 1);
            EXPECT_EQ(KnopfZahl(ParFenster.pFormat->iOkButton, ATTR_DIMMED), 0);
            EXPECT_EQ(Knopf(ParFenster.pFormat->iAbbrechenButton), "__OK");
            EXPECT_EQ(Gezeigt(), gelesen);
            // Set only now, after the window has done its first read. Set earlier, the same fault
            // would already stop the opening and there would be no earlier values to fall back on.
            if (f.ende == kLesefehler) sim->SetFaults({fehler});  // the statistics read after the write
        });
        boxen->Antwort(f.ende == kNein ? TASTE_NEIN : TASTE_JA, "irrevocable");
        Ok();
        Tun([&]() {
            if (f.ende == kJa) {
                EXPECT_EQ(Gezeigt(), VonKarte(devsim::ClearedTempStatistics()));
            } else {
                EXPECT_EQ(Gezeigt(), gelesen);
            }
            // Both failures take the program OFF-Line; answering No or a successful reset leaves
            // it ON-Line.
            EXPECT_EQ(GET_ONLINE(), f.ende == kSchreibfehler || f.ende == kLesefehler ? 0 : 1);
        });
        Abbrechen();
        AusMenue(RunTempMessStat);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
        EXPECT_EQ(boxen->Anzahl("irrevocable"), 1);
        if (f.ende == kJa) {
            // One group of nine values from 321's place: 1, then the guard numbers.
            EXPECT_EQ(Gruppenschreiben(), std::vector<std::string>{"write CD 23-2B"});
            const auto w = sim->Writes();
            ASSERT_EQ(w.size(), 9u);
            EXPECT_EQ(w[0].position, 0x23);
            EXPECT_EQ(std::stod(w[0].value), 1.0);
            // Position 0x23 holds 321, so the guard numbers start one further: w[1] at k = 0 is
            // 1234 for 327, and w[8] at k = 7 is 4242 for 326.
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(w[k + 1].value, DrahtVon(kNummern[k + 1], MusterZahl(k))) << k;
            EXPECT_EQ(KartenStatistik(), devsim::ClearedTempStatistics());
            EXPECT_EQ(ImSatz(), std::vector<double>(9, 0.0));
            EXPECT_EQ(Wert(321), 0.0);
            EXPECT_EQ(ImSatz(), VonKarte(devsim::ClearedTempStatistics()));
        } else {
            EXPECT_EQ(ImSatz(), gelesen);
            if (f.ende == kNein) {
                EXPECT_TRUE(Gruppenschreiben().empty());
            }
            // The write did reach the card here, so the card is cleared although the window and
            // the data set still show the old values.
            if (f.ende == kLesefehler) {
                EXPECT_EQ(Gruppenschreiben(), std::vector<std::string>{"write CD 23-2B"});
                EXPECT_EQ(KartenStatistik(), devsim::ClearedTempStatistics());
            }
        }
        EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
        EXPECT_EQ(GET_UEBERTRAGUNG_2(), 0);
        // The next case starts from a card that holds statistics again.
        std::array<double, 8> muster{};
        for (int k = 0; k < 8; ++k) muster[k] = std::stod(DrahtVon(kNummern[k + 1], MusterZahl(k)));
        sim->WithCard([&](devsim::Card& c) { devsim::SetTempStatistics(c, kKarte, muster); });
    }
}

TEST_P(TempStatistics, ResetDimmedWithoutPatternOrOffLine) {
    OfflineErlaubt();
    struct Fall {
        const char* was;
        std::string zeile;  // the settings file's line; empty: no file
        bool online;
        bool hinweis;  // the note line that says why
    };
    const Fall faelle[] = {
        {"no settings file", "", true, true},
        {"seven numbers", std::string(TEMPSTAT_MUSTER) + "=1 2 3 4 5 6 7", true, true},
        {"a word among the numbers", std::string(TEMPSTAT_MUSTER) + "=1 2 3 x 5 6 7 8", true, true},
        {"OFF-Line: the values in memory", std::string(TEMPSTAT_MUSTER) + "=" + kMuster, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // Removes the file of the round before, so that the case with an empty line really runs
        // without one.
        std::filesystem::remove(ordner_.File(TEMPSTAT_DATEI));
        if (!f.zeile.empty()) Muster(f.zeile);
        SET_ONLINE(f.online ? 1 : 0);
        SET_TEMPERATUR_MENUE(1);
        // With 3.0 everywhere, the OFF-Line case can tell values taken from memory from those on
        // the card.
        for (int nr : kNummern) Real(nr, 3.0);
        const std::vector<double> imSpeicher = ImSatz();
        Kennwort("Geheim");
        Tun([&]() {
            EXPECT_EQ(KnopfZahl(ParFenster.pFormat->iOkButton, ATTR_DIMMED), 1);
            if (!f.online) {
                // The statistics as in memory; the clear command (321) is a dimmed control.
                const std::vector<double> gezeigt = Gezeigt();
                // Memory holds 3.0 for 321 as well, yet its control shows 0; the other eight show
                // 3.0.
                EXPECT_EQ(gezeigt[0], 0.0);
                EXPECT_EQ(std::vector<double>(gezeigt.begin() + 1, gezeigt.end()),
                          std::vector<double>(imSpeicher.begin() + 1, imSpeicher.end()));
            }
        });
        if (f.hinweis) Bild(std::string("temp_statistics_no_pattern"));
        Abbrechen();
        AusMenue(RunTempMessStat);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
}

TEST_P(TempStatistics, PasswordCancelledAndCloseAllRequest) {
    SET_TEMPERATUR_MENUE(1);
    boxen->Aktion([]() { EXPECT_EQ(ScriptCommit(Oben(), ABBR_TASTE), 0); }, KennwortBereit);
    AusMenue(RunTempMessStat);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(Wert(327), -1.0);  // nothing was read
    EXPECT_EQ(GET_DIALOG_OFFEN(), 0);

    SET_TEMPERATUR_MENUE(0);
    // No Abbrechen() follows: the request alone has to close the window, and the window has to set
    // it back to 0, as checked below.
    Tun([]() { SET_DIALOGE_SCHLIESSEN(1); });
    AusMenue(RunTempMessStat);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 0);
    EXPECT_EQ(GET_UEBERTRAGUNG_2(), 0);
    EXPECT_TRUE(gui::PopupStack().empty());
}

TEST_P(TempStatistics, InGermanAndEnglish) {
    Muster(std::string(TEMPSTAT_MUSTER) + "=" + kMuster);
    for (int sprache : {0, 1}) {
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        for (int dienst : {0, 1}) {
            SET_TEMPERATUR_MENUE(dienst);
            // Queued only when the service items are on. Without them no password dialog appears,
            // and the action would stay in the queue and fail the check below.
            if (dienst) Kennwort("Geheim");
            Bild(std::string("temp_statistics_") + (dienst ? "reset_" : "view_") + (sprache ? "en" : "de"));
            Abbrechen();
            AusMenue(RunTempMessStat);
            EXPECT_EQ(boxen->OffeneAktionen(), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, TempStatistics, ::testing::Values(Weg::Rs232), WegName);

}  // namespace

// The pattern is read only from a regular file: a folder, a FIFO without a writer or a link to a
// device that never ends in its place gives no pattern, at once.
TEST(TempStatisticsPattern, WhatIsNoSettingsFileGivesNoPattern) {
    // This test runs outside the fixture, so it sets the program directory and resets it at the
    // end itself.
    devsim::TempDir ordner;
    SetProgramDirectory(ordner.Path());
    const std::string pfad = ordner.File(TEMPSTAT_DATEI);
    double muster[TEMPSTAT_WAECHTER] = {};
    // The regular file comes first to prove that path and key are right; otherwise the refusals
    // below could pass for the wrong reason.
    std::ofstream(pfad) << TEMPSTAT_MUSTER << "=" << kMuster << "\n";
    EXPECT_TRUE(bTempStatMusterLesen(muster)) << "the regular file is read";
    // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never reports
    // an end, so a reader that opened them like a plain file would hang here. A failing ASSERT
    // inside a lambda leaves only that lambda; the loop goes on and the test still counts as
    // failed.
    const struct {
        const char* name;
        std::function<void()> anlegen;
    } faelle[] = {
        {"folder", [&] { std::filesystem::create_directory(pfad); }},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(pfad.c_str(), 0600), 0); }},
        {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", pfad); }},
    };
    for (const auto& f : faelle) {
        // Clears away the object of the round before; for the symbolic link this removes the link
        // and not its target.
        std::filesystem::remove(pfad);
        f.anlegen();
        EXPECT_FALSE(bTempStatMusterLesen(muster)) << f.name;
    }
    SetProgramDirectory("");
}
