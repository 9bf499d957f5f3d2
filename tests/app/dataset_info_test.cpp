// The data-set information: the header dialog of the parameter files in its three modes (the stamp,
// asking when saving with the clock kept current, showing), the card's data-set window read from
// the simulated card with its formatted name, date and time, and the firmware-download entry with
// its once-per-run password. Windows are grabbed in German and English.
#include "app/dataset_info.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/ident.h"
#include "app/param_files.h"
#include "devsim/testing.h"
#include "link/link2_fixture.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "platform/util/files.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "support/box_answers.h"
#include "support/popup_steps.h"
#include "support/scripted_user.h"
#include "ui/password_dialog.h"
#include "ui/password_store.h"
#include "ui/utilities.h"

namespace {

std::string Text(int nr) {
    char t[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(nr, 0, t, sizeof t);
    return t;
}

std::string Feld(int panel, int i) {
    std::string s;
    GetCtrlVal(panel, DATINFO_FELD1 + i, &s);
    return s;
}

int Attribut(int panel, int control, int attribute) {
    int v = -1;
    GetCtrlAttribute(panel, control, attribute, &v);
    return v;
}

std::string Label(int panel, int control) {
    std::string s;
    GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, &s);
    return s;
}

// Grabs the panel into TERV_TEST_OUTPUT/<name>.png.
void Bild(int panel, const std::string& name) {
    const char* aus = std::getenv("TERV_TEST_OUTPUT");
    if (!aus) return;
    std::filesystem::create_directories(aus);
    EXPECT_EQ(ScriptGrabPanel(panel, std::string(aus) + "/" + name + ".png"), 0);
}

class DateiInfo : public ::testing::Test {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
        ParameterTypenFuellen();
        SET_VL6_FAMILIE(1);
        SET_GERAETEKENNUNG(pStandardKennung(1, 2));
        SET_SPRACHE(1);
        const char* texte[] = {"01-01-2000", "00:00:00",  "alt.par", "VL636",
                               "Meier",      "Bemerkung", "frei 1",  "frei 2"};
        for (int i = 0; i < 8; ++i) iSetParamWert(641 + i, 0, texte[i], 0, 0.0);
        boxen.emplace();
    }
    void TearDown() override {
        EXPECT_EQ(boxen->OffeneAktionen(), 0) << "every scripted step was used";
        boxen.reset();
        ZustandZuruecksetzen();
    }
    std::optional<BoxWaechter> boxen;
};

TEST_F(DateiInfo, StampSetsDateTimeAndNameOnly) {
    char datum[16], zeit[16];
    vDatumZeitLesen(datum, zeit);
    EXPECT_EQ(iDateiInfoDialog(0, "/home/nutzer/daten/ventil.par"), 1);
    EXPECT_EQ(Text(641), datum);
    EXPECT_EQ(Text(642).size(), 8u);
    EXPECT_EQ(Text(643), "ventil.par");
    EXPECT_EQ(Text(644), "VL636");
    EXPECT_EQ(Text(648), "frei 2");
    EXPECT_TRUE(ScriptPopups().empty());
    EXPECT_TRUE(boxen->Kaesten().empty());
}

TEST_F(DateiInfo, SaveModeTakesTheUsersTextsAndCancelLeavesThemAlone) {
    for (int sprache : {0, 1}) {
        SET_SPRACHE(sprache);
        // Cancel: nothing copied, not even date, time and name.
        boxen->Aktion([sprache] {
            const int p = Oben();
            EXPECT_EQ(Feld(p, 2), "neu.par");
            EXPECT_EQ(Label(p, DATINFO_OK), sprache == 0 ? "__Speichern" : "__Save");
            EXPECT_EQ(Label(p, DATINFO_ABBR), sprache == 0 ? "__Abbrechen" : "__Cancel");
            EXPECT_EQ(GetActiveCtrl(p), DATINFO_FELD1 + 4);
            EXPECT_EQ(Attribut(p, DATINFO_FELD1, ATTR_CTRL_MODE), 0);
            EXPECT_EQ(Attribut(p, DATINFO_FELD1 + 7, ATTR_CTRL_MODE), 1);
            Bild(p, std::string("file_info_save_") + (sprache == 0 ? "de" : "en"));
            ScriptCommit(p, DATINFO_ABBR);
        });
        EXPECT_EQ(iDateiInfoDialog(1, "/tmp/neu.par"), 0);
        EXPECT_EQ(Text(641), "01-01-2000");
        EXPECT_EQ(Text(643), "alt.par");
        EXPECT_EQ(Text(645), "Meier");
    }

    // A completed entry moves on to the next field, from the last one to Save.
    boxen->Aktion([] {
        const int p = Oben();
        EXPECT_EQ(ScriptSetValue(p, DATINFO_FELD1 + 4, "Schulze"), 0);
    });
    boxen->Aktion([] {
        const int p = Oben();
        EXPECT_EQ(GetActiveCtrl(p), DATINFO_FELD1 + 5);
        EXPECT_EQ(ScriptSetValue(p, DATINFO_FELD1 + 7, "Ende"), 0);
    });
    boxen->Aktion([] {
        const int p = Oben();
        EXPECT_EQ(GetActiveCtrl(p), DATINFO_OK);
        ScriptCommit(p, DATINFO_OK);
    });
    EXPECT_EQ(iDateiInfoDialog(1, "neu.par"), 1);
    EXPECT_EQ(Text(643), "neu.par");
    EXPECT_EQ(Text(645), "Schulze");
    EXPECT_EQ(Text(648), "Ende");
    EXPECT_NE(Text(641), "01-01-2000");
}

TEST_F(DateiInfo, ACharacterTheFileCannotHoldIsRefused) {
    // One step per wait of the dialog's loop: the entry's commit is taken before the next step.
    boxen->Aktion([] { EXPECT_EQ(ScriptSetValue(Oben(), DATINFO_FELD1 + 5, "Preis in \xe2\x82\xbd"), 0); });
    boxen->Aktion([] { ScriptCommit(Oben(), DATINFO_OK); });  // the rouble sign: refused
    boxen->Aktion([] {
        const int p = Oben();
        EXPECT_EQ(GetActiveCtrl(p), DATINFO_FELD1 + 5);
        EXPECT_EQ(ScriptSetValue(p, DATINFO_FELD1 + 5, "Preis in \xe2\x82\xac"), 0);  // the euro sign
    });
    boxen->Aktion([] { ScriptCommit(Oben(), DATINFO_OK); });
    EXPECT_EQ(iDateiInfoDialog(1, "neu.par"), 1);
    EXPECT_EQ(boxen->Anzahl("cannot be stored in the file"), 1);
    EXPECT_EQ(Text(646), "Preis in \xe2\x82\xac");
}

TEST_F(DateiInfo, TheClockStaysCurrentWhileTheDialogWaits) {
    boxen->Aktion([] {
        const int p = Oben();
        const std::string vorher = Feld(p, 1);
        // The next second: the timer shows it without any user input.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        EXPECT_EQ(ScriptFireTimer(p, 14), 1);
        EXPECT_NE(Feld(p, 1), vorher);
        ScriptCommit(p, DATINFO_ABBR);
    });
    EXPECT_EQ(iDateiInfoDialog(1, "neu.par"), 0);
}

TEST_F(DateiInfo, ShowModeHasOneOkButtonAndChangesNothing) {
    for (int sprache : {0, 1}) {
        SET_SPRACHE(sprache);
        boxen->Aktion([sprache] {
            const int p = Oben();
            EXPECT_EQ(Attribut(p, DATINFO_OK, ATTR_VISIBLE), 0);
            EXPECT_EQ(Label(p, DATINFO_ABBR), "__OK");
            EXPECT_EQ(Attribut(p, DATINFO_ABBR, ATTR_LEFT), 307);
            EXPECT_EQ(Feld(p, 0), "01-01-2000");
            EXPECT_EQ(Feld(p, 2), "alt.par");
            EXPECT_EQ(Attribut(p, DATINFO_FELD1 + 4, ATTR_CTRL_MODE), 0);
            EXPECT_EQ(Label(p, DATINFO_FELD1 + 4), sprache == 0 ? "Bearbeiter" : "Operator");
            Bild(p, std::string("file_info_show_") + (sprache == 0 ? "de" : "en"));
            ScriptCommit(p, DATINFO_ABBR);
        });
        EXPECT_EQ(iDateiInfoDialog(3, "ignoriert.par"), 0);
        EXPECT_EQ(Text(643), "alt.par");
    }
}

// Escape closes the dialog as its Cancel (saving) or its OK (showing) does: nothing is taken.
TEST_F(DateiInfo, EscapeClosesTheDialog) {
    for (int modus : {1, 3}) {
        SCOPED_TRACE(modus);
        boxen->Aktion([] { ScriptKey(Oben(), DATINFO_FELD1 + 4, VAL_ESC_VKEY); });
        boxen->Aktion([] {
            ADD_FAILURE() << "Escape left the dialog open";
            ScriptCommit(Oben(), DATINFO_ABBR);
        });
        EXPECT_EQ(iDateiInfoDialog(modus, "neu.par"), 0);
        EXPECT_EQ(Text(643), "alt.par");
        boxen.reset();  // the guard step is left when Escape worked
        boxen.emplace();
    }
}

// The card's data-set window, read from the simulated card as the menu does before showing it.
class DatensatzInfoKarte : public Link2Test {
  protected:
    void Setzen(int nr, const std::string& wert) {
        int gruppe = 0;
        const int position = iGetParamLeseBefehl(&gruppe, nr, 0);
        ASSERT_GE(position, 0x20) << nr;
        sim->SetValue(gruppe, position, wert);
    }
    // Reads 545 and group B5h, shows the window, checks its values and presses OK.
    void Zeigen(const std::string& bild, const std::string& name, const std::string& datum,
                const std::string& zeit) {
        ASSERT_EQ(PARAMETER_LESEN(545, 0, nullptr), 0);
        ASSERT_EQ(GRUPPEN_LESEN(0xB5, 1, 0, nullptr, nullptr, 0), 0);
        boxen->Aktion([=] {
            const int p = Oben();
            ASSERT_GT(p, 0);
            std::string titel;
            GetPanelAttribute(p, ATTR_TITLE, &titel);
            EXPECT_NE(titel.find(GET_SPRACHE() == 0 ? "Datensatz-Info" : "Datarecord-Info"),
                      std::string::npos);
            if (!bild.empty()) Bild(p, bild);
            const int ok = NachLabel("OK");
            ASSERT_GT(ok, 0);
            ScriptCommit(p, ok);
        });
        vDatensatzInfo();
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(Text(561), name);
        EXPECT_EQ(Text(562), datum);
        EXPECT_EQ(Text(563), zeit);
        EXPECT_EQ(Text(GET_VL6_FAMILIE() ? 541 : 545), GET_VL6_FAMILIE() ? "VL636" : "4WRPEH 10");
    }
};

TEST_P(DatensatzInfoKarte, NameDateAndTimeAreFormatted) {
    Geraet(devsim::Family::Vl6, 2);
    iSetParamWert(541, 0, "VL636", 0, 0.0);  // the card's type text, from its identification
    Setzen(561, "Presse_7");
    Setzen(562, "17032009");
    Setzen(563, "123456");
    for (int sprache : {0, 1}) {
        SET_SPRACHE(sprache);
        Zeigen(std::string("dataset_info_") + (sprache == 0 ? "de" : "en"), "Presse_7.par", "17-03-2009",
               "12:34:56");
    }
    // Shown again without a new reading: already formatted, nothing added.
    boxen->Aktion([] { ScriptCommit(Oben(), NachLabel("OK")); });
    vDatensatzInfo();
    EXPECT_EQ(Text(561), "Presse_7.par");
    EXPECT_EQ(Text(562), "17-03-2009");
}

// The window has OK alone: Escape closes it.
TEST_P(DatensatzInfoKarte, EscapeClosesTheWindow) {
    Geraet(devsim::Family::Vl6, 2);
    boxen->Aktion([] { ScriptKey(Oben(), 0, VAL_ESC_VKEY); });
    boxen->Aktion([] {
        ADD_FAILURE() << "Escape left the window open";
        ScriptCommit(Oben(), NachLabel("OK"));
    });
    vDatensatzInfo();
    EXPECT_EQ(boxen->OffeneAktionen(), 1);
    boxen.reset();
    boxen.emplace();
}

TEST_P(DatensatzInfoKarte, LongNameAndShortDateStayAsStored) {
    Geraet(devsim::Family::Qmr, 1);
    Setzen(545, "4WRPEH 10");
    Setzen(561, "ABCDEFGHIJKLMNOPQRSTUVWX");  // 24 characters: ".par" does not fit
    Setzen(562, "1703");
    Setzen(563, "12");
    Zeigen("dataset_info_long_name_en", "ABCDEFGHIJKLMNOPQRSTUVWX", "1703", "12");
    Setzen(561, "schon.par");
    Zeigen("", "schon.par", "1703", "12");
}

// A save while ON-Line stamps the card with the file's name; OFF-Line nothing goes to the card.
TEST_P(DatensatzInfoKarte, SaveWhileOnLineStampsTheCard) {
    Geraet(devsim::Family::Vl6, 1);
    devsim::TempDir dir;
    const auto stempel = [this] {
        return sim->WithCard([](devsim::Card& c) { return c.CommandCount(0xB6); });
    };
    std::string pfad = dir.File("Linie3.par");
    ASSERT_EQ(iParameterSpeichern(2, pfad.data(), 25, "TERV QMR/VL6", "1.5.1.6"), 1);
    EXPECT_EQ(stempel(), 1);
    EXPECT_EQ(sim->Value(0xB5, 0x20), "Linie3");
    SET_ONLINE(0);
    ASSERT_EQ(iParameterSpeichern(2, pfad.data(), 25, "TERV QMR/VL6", "1.5.1.6"), 1);
    EXPECT_EQ(stempel(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rs232, DatensatzInfoKarte, ::testing::Values(Weg::Rs232), WegName);

// The download entry: the password once per run (also when the first file selection was
// cancelled), the file kind and title, and a cancelled password that ends the entry.
class Download : public DateiInfo {
  protected:
    void SetUp() override {
        DateiInfo::SetUp();
        SetProgramDirectory(dir.Path());
        std::string fehler;
        ASSERT_TRUE(bPasswortSetzen(sDownloadPasswort, "Laden", &fehler, HashKosten::Minimal)) << fehler;
        vSoftwareDownloadZuruecksetzen();
    }
    void TearDown() override {
        DateiInfo::TearDown();
        SetProgramDirectory("");
        vSoftwareDownloadZuruecksetzen();
    }
    void Passwort(const std::string& text) {
        boxen->Aktion([text] {
            const int p = Oben();
            EXPECT_EQ(ScriptSetValue(p, KENNWORT, text), 0);
            ScriptCommit(p, OK_TASTE);
        });
    }
    int Dateiwahlen() const {
        int n = 0;
        for (const auto& p : ScriptPopups()) n += p.kind == "file" ? 1 : 0;
        return n;
    }
    devsim::TempDir dir;
};

TEST_F(Download, PasswordIsAskedOncePerRun) {
    // Cancelled at the password: no file selection.
    boxen->Aktion([] { ScriptCommit(Oben(), ABBR_TASTE); });
    iSoftwareDownload();
    EXPECT_EQ(Dateiwahlen(), 0);

    Passwort("LADEN");  // letter case does not count
    ScriptAnswerPopup(0);
    iSoftwareDownload();
    ASSERT_EQ(Dateiwahlen(), 1);
    EXPECT_EQ(ScriptPopups().back().text, "*.mhx");
    EXPECT_EQ(ScriptPopups().back().title, "Download File");

    // The second entry of the run asks no password.
    ScriptAnswerPopup(0);
    iSoftwareDownload();
    EXPECT_EQ(Dateiwahlen(), 2);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

}  // namespace
