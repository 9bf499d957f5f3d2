// Help display by request and device, the missing-file message, label widths, the remembered tab
// panel, and the event hand-over of modeless windows.
#include "ui/window_callbacks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gui/gui.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/panel_desc.h"
#include "support/scripted_user.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/help.h"
#include "ui/modeless.h"

namespace {

// Puts a device into the global state. Card type and solenoid count become single digits of the
// ident, so both must lie in 0 to 9: Geraet(1, 2, 1, 4) turns the template into
// "011101014A21100H". The card type also serves as the controller flag, so 0 makes an amplifier, 1
// or 2 a controller. Parameter 41 takes the mode.
void Geraet(int familieZwei, int kartentyp, int magnete, int modus) {
    char ident[] = "011101014A02100H";
    ident[10] = static_cast<char>('0' + kartentyp);
    ident[11] = static_cast<char>('0' + magnete);
    SET_GERAETEKENNUNG(ident);
    SET_REGLER(kartentyp);
    SET_VL6_FAMILIE(familieZwei);
    iSetParamWert(41, 0, nullptr, modus, 0.0);
}

// Help files in a fresh folder of their own; either may be left away.
class HelpDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/terv-help-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ZustandZuruecksetzen();
        ScriptBegin();
        ScriptClearHelpRequests();
    }
    void TearDown() override {
        // The stored help paths are replaced before the folder goes, so that a later test does not
        // start with paths into a deleted folder.
        vSetHilfeDateien("", "");
        ScriptEnd();
        ZustandZuruecksetzen();
        std::filesystem::remove_all(dir_);
    }
    // Returns the path whether or not the file is created, so a test can look for the name of a
    // missing file in a message. The temporary stream closes at the end of its statement, so the
    // file is complete on return.
    std::string Datei(const char* name, bool anlegen) {
        const std::string pfad = (dir_ / name).string();
        if (anlegen) std::ofstream(pfad) << "help";
        return pfad;
    }
    // Help file (".chm" for family two, ".hlp" for family one) and step-by-step file.
    void Dateien(bool hilfe, bool schritt) {
        // The extension follows the family set at this moment, so Geraet has to run before
        // Dateien.
        hilfe_ = Datei(GET_VL6_FAMILIE() ? "hilfe.chm" : "hilfe.hlp", hilfe);
        schritt_ = Datei("schritt.chm", schritt);
        vSetHilfeDateien(hilfe_.c_str(), schritt_.c_str());
    }
    std::filesystem::path dir_;
    std::string hilfe_, schritt_;
};

struct Thema {
    const char* name;
    int familieZwei, kartentyp, magnete, modus;
    int thema;  // 0: nothing shown
};

TEST_F(HelpDisplay, StepByStepTopicFollowsTheDevice) {
    // The amplifier rows carry modes 4 and 9, which give 4000 and 9000 on a controller, yet they
    // expect 6000 and 3000: on card type 0 the solenoid count decides. On a controller the mode
    // counts, and -5 leads to 15000.
    const Thema faelle[] = {
        {"amplifier two solenoids", 1, 0, 2, 4, 6000}, {"amplifier one solenoid", 1, 0, 1, 9, 3000},
        {"controller mode 1", 1, 2, 2, 1, 6000},       {"controller mode 3 one solenoid", 1, 1, 1, 3, 3000},
        {"controller mode 6", 1, 2, 2, 6, 6000},       {"controller mode 4", 1, 2, 2, 4, 4000},
        {"controller mode 7", 1, 2, 2, 7, 7000},       {"controller mode 9", 1, 2, 2, 9, 9000},
        {"controller mode -5", 1, 2, 2, -5, 15000},    {"controller mode 2", 1, 2, 2, 2, 0},
        {"controller mode -9", 1, 2, 2, -9, 0},        {"controller mode -10", 1, 2, 2, -10, 0},
    };
    for (const Thema& f : faelle) {
        SCOPED_TRACE(f.name);
        Geraet(f.familieZwei, f.kartentyp, f.magnete, f.modus);
        Dateien(true, true);
        // Requests pile up from row to row; without this the second row would already find two and
        // fail the size check.
        ScriptClearHelpRequests();
        EXPECT_EQ(showHelp(0, 0, -1, nullptr, HILFE_SCHRITT_FUER_SCHRITT, 0), 0);
        if (f.thema == 0) {
            EXPECT_TRUE(ScriptHelpRequests().empty());
        } else {
            ASSERT_EQ(ScriptHelpRequests().size(), 1u);
            EXPECT_EQ(ScriptHelpRequests()[0].file, schritt_);
            EXPECT_EQ(ScriptHelpRequests()[0].command, VAL_HTMLHELP_CONTEXT);
            EXPECT_EQ(ScriptHelpRequests()[0].data, f.thema);
        }
    }
    EXPECT_TRUE(ScriptPopups().empty());
}

// Both files are missing and still no popup may appear, so the family has to be checked before the
// file.
TEST_F(HelpDisplay, StepByStepOnFamilyOneDoesNothingEvenWithoutFile) {
    Geraet(0, 2, 2, 4);
    Dateien(false, false);
    showHelp(0, 0, -1, nullptr, HILFE_SCHRITT_FUER_SCHRITT, 0);
    EXPECT_TRUE(ScriptPopups().empty());
    EXPECT_TRUE(ScriptHelpRequests().empty());
}

// With both files present, mode 2 opens nothing and stays silent, as the topic table shows. Here
// the same mode must give a popup, which fixes the order: file check first, topic choice second.
TEST_F(HelpDisplay, MissingStepByStepFileIsReportedBeforeTheTopicIsChosen) {
    Geraet(1, 2, 2, 2);  // a mode without a topic
    Dateien(true, false);
    showHelp(0, 0, -1, nullptr, HILFE_SCHRITT_FUER_SCHRITT, 0);
    ASSERT_EQ(ScriptPopups().size(), 1u);
    EXPECT_NE(ScriptPopups()[0].text.find(schritt_), std::string::npos);
    EXPECT_TRUE(ScriptHelpRequests().empty());
}

TEST_F(HelpDisplay, MissingFileMessageInEachLanguage) {
    Geraet(1, 0, 2, 0);
    Dateien(false, true);
    const char* titel[] = {" TERV Mitteilung", " TERV Message", " TERV Information"};
    const std::string text[] = {
        "Die Datei\n\"" + hilfe_ +
            "\"\nkonnte nicht gefunden werden!\nDie Hilfedateien werden mit TERV nicht mitgeliefert.",
        "Unable to open file\n\"" + hilfe_ + "\"\nThe help files are not shipped with TERV.",
        "Le fichier\n\"" + hilfe_ +
            "\"\nne se laisse pas charger!\nLes fichiers d'aide ne sont pas livrés avec TERV.",
    };
    for (int sprache = 0; sprache < 3; ++sprache) {
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        const int kontext = 12;
        showHelp(1, 2, EVENT_COMMIT, const_cast<int*>(&kontext), 0, 0);
        // Popups accumulate over the loop: after the round for language 1 there are two, and index
        // 1 is the newest.
        ASSERT_EQ(ScriptPopups().size(), static_cast<std::size_t>(sprache + 1));
        EXPECT_EQ(ScriptPopups()[sprache].title, titel[sprache]);
        EXPECT_EQ(ScriptPopups()[sprache].text, text[sprache]);
    }
    EXPECT_TRUE(ScriptHelpRequests().empty());
    EXPECT_EQ(iHilfeDateiPruefen(1), 1);
}

struct Anfrage {
    const char* name;
    int familieZwei;
    int event;
    int anfrage;
    int id;
    int befehl;  // the viewer's command; -1: nothing opened
    int daten;
};

TEST_F(HelpDisplay, RequestsOpenTheHelpFileAsAsked) {
    const int kontext = 4711;
    // Each row passes the same 4711 as callback data, but only the button row expects it back. The
    // topic row takes 4200 from the id, and the contents row drops its id 9 and sends 0. The last
    // row holds a valid request and still opens nothing, because its event does not fit.
    const Anfrage faelle[] = {
        {"button family two", 1, EVENT_COMMIT, 0, 0, VAL_HTMLHELP_CONTEXT, 4711},
        {"topic family two", 1, -1, HILFE_KONTEXT, 4200, VAL_HTMLHELP_CONTEXT, 4200},
        {"contents family two", 1, -1, VAL_HELP_CONTENTS, 9, VAL_HTMLHELP_CONTENTS, 0},
        {"index family two", 1, -1, VAL_HELP_PARTIAL_KEY, 0, VAL_HTMLHELP_CONTENTS, 0},
        {"left click", 1, EVENT_LEFT_CLICK, 0, 0, -1, 0},
        {"other event", 1, EVENT_GOT_FOCUS, HILFE_KONTEXT, 1, -1, 0},
    };
    for (const Anfrage& f : faelle) {
        SCOPED_TRACE(f.name);
        Geraet(f.familieZwei, 0, 2, 0);
        Dateien(true, true);
        ScriptClearHelpRequests();
        EXPECT_EQ(showHelp(0, 0, f.event, const_cast<int*>(&kontext), f.anfrage, f.id), 0);
        if (f.befehl < 0) {
            EXPECT_TRUE(ScriptHelpRequests().empty());
            continue;
        }
        ASSERT_EQ(ScriptHelpRequests().size(), 1u);
        EXPECT_EQ(ScriptHelpRequests()[0].file, hilfe_);
        EXPECT_EQ(ScriptHelpRequests()[0].command, f.befehl);
        EXPECT_EQ(ScriptHelpRequests()[0].data, f.daten);
    }
}

TEST(TextWidth, WiderLineOfTwoPlusMarginOrTheMinimum) {
    const int a = GetTextWidth(VAL_DIALOG_FONT, "Kurz");
    const int b = GetTextWidth(VAL_DIALOG_FONT, "Eine viel längere Zeile");
    EXPECT_EQ(iTextBreite("Kurz", VAL_DIALOG_FONT, 0), a + 30);
    EXPECT_EQ(iTextBreite("Kurz\nEine viel längere Zeile", VAL_DIALOG_FONT, 0), b + 30);
    EXPECT_EQ(iTextBreite("Eine viel längere Zeile\nKurz", VAL_DIALOG_FONT, 0), b + 30);
    // The margin of 30 is added before the comparison with the minimum: a minimum of a + 31 wins,
    // while one of a + 29 loses to a + 30.
    EXPECT_EQ(iTextBreite("Kurz", VAL_DIALOG_FONT, a + 31), a + 31);
    EXPECT_EQ(iTextBreite("Kurz", VAL_DIALOG_FONT, a + 29), a + 30);
    EXPECT_EQ(iTextBreite("", VAL_DIALOG_FONT, 0), 30);
    // Two line feeds: the first line and the rest as one piece.
    const int rest = GetTextWidth(VAL_DIALOG_FONT, "Kurz\nEine viel längere Zeile");
    EXPECT_EQ(iTextBreite("x\nKurz\nEine viel längere Zeile", VAL_DIALOG_FONT, 0),
              std::max(GetTextWidth(VAL_DIALOG_FONT, "x"), rest) + 30);
}

class SharedCallbacks : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        // The window list and the panel memo live outside the fixture, so both are reset before a
        // test; the null pointers discard the old memo.
        vFensterListeZuruecksetzen();
        vPanelMerkerTauschen(nullptr, nullptr, 0, 0);
        panel_ = NewPanel(0, "Fenster", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 200, 300);
        c1_ = NewCtrl(panel_, CTRL_NUMERIC, "a", 10, 10);
        c2_ = NewCtrl(panel_, CTRL_NUMERIC, "b", 40, 10);
    }
    void TearDown() override {
        DiscardPanel(panel_);
        vFensterListeZuruecksetzen();
        ScriptEnd();
    }
    int panel_ = 0, c1_ = 0, c2_ = 0;
};

TEST_F(SharedCallbacks, ModelessEventsPostOnlyCommitsAndValueChanges) {
    iFensterAnmelden(FENSTER_ISTWERTE, panel_);
    for (int ev : {EVENT_LEFT_CLICK, EVENT_GOT_FOCUS, EVENT_LOST_FOCUS, EVENT_KEYPRESS})
        EXPECT_EQ(iParameterEingabe_cb(panel_, c1_, ev, nullptr, 0, 0), 0);
    // Null outputs are accepted here; the result 0 shows that none of the four events above was
    // posted.
    EXPECT_EQ(iGetEvent(nullptr, nullptr, panel_), 0);
    EXPECT_EQ(iParameterEingabe_cb(panel_, c1_, EVENT_VAL_CHANGED, nullptr, 0, 0), 0);
    iParameterEingabe_cb(panel_, c2_, EVENT_COMMIT, nullptr, 0, 0);  // replaces the first
    int p = 0, c = 0;
    // The later commit on c2 has taken the place of the value change on c1. Reading the event
    // consumes it, so the second read gives 0.
    ASSERT_EQ(iGetEvent(&p, &c, panel_), 1);
    EXPECT_EQ(p, panel_);
    EXPECT_EQ(c, c2_);
    EXPECT_EQ(iGetEvent(&p, &c, panel_), 0);
}

TEST_F(SharedCallbacks, PanelMemoRemembersTheClickedPanelAndSwaps) {
    // Makes c2 the active control first, because the memo records that control together with the
    // panel.
    SetActiveCtrl(panel_, c2_);
    EXPECT_EQ(zebSetActivePanel(panel_, EVENT_RIGHT_CLICK, nullptr, 0, 0), 0);
    int p = -1, c = -1;
    vPanelMerkerTauschen(&p, &c, 0, 0);
    EXPECT_EQ(p, 0);  // a right click is not remembered
    zebSetActivePanel(panel_, EVENT_LEFT_CLICK, nullptr, 0, 0);
    EXPECT_EQ(GetActivePanel(), panel_);
    // The swap hands out the remembered pair and stores 5 and 6 instead, which the next swap gives
    // back.
    vPanelMerkerTauschen(&p, &c, 5, 6);
    EXPECT_EQ(p, panel_);
    EXPECT_EQ(c, c2_);
    vPanelMerkerTauschen(&p, &c, 5, 6);
    EXPECT_EQ(p, 5);
    EXPECT_EQ(c, 6);
}

TEST_F(SharedCallbacks, TabChangeActivatesThePanelOfTheNewPage) {
    const int tab = NewCtrl(panel_, CTRL_TAB, "", 80, 10);
    InsertTabPage(panel_, tab, 0, "Eins");
    InsertTabPage(panel_, tab, 1, "Zwei");
    int seite = 0;
    GetPanelHandleFromTabPage(panel_, tab, 1, &seite);
    EXPECT_EQ(RunActivTab(panel_, tab, EVENT_COMMIT, nullptr, 1, 0), 0);
    // The commit must leave the page inactive; otherwise the equality below could hold without the
    // tab event having done anything.
    EXPECT_NE(GetActivePanel(), seite);
    RunActivTab(panel_, tab, EVENT_ACTIVE_TAB_CHANGE, nullptr, 1, 0);
    EXPECT_EQ(GetActivePanel(), seite);
}

TEST(CallbackNames, RegisteredForPanelFiles) {
    // Panel files name their callbacks as text, so after registration each name must resolve to
    // the function itself.
    vFensterCallbacksRegistrieren();
    EXPECT_EQ(FindCtrlCallback("showHelp"), &showHelp);
    EXPECT_EQ(FindCtrlCallback("iParameterEingabe_cb"), &iParameterEingabe_cb);
}

}  // namespace
