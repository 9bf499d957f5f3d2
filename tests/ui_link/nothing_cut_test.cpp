// Every choice dialog and the message boxes in the three languages, as the user sees them at the
// application's font: no text wider than its control, no control outside its panel, none on top of
// another. Each is grabbed to the test output folder (layout_<language>_<dialog>.png).
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/box_answers.h"
#include "support/layout_check.h"
#include "support/popup_steps.h"
#include "ui/message_box.h"
#include "ui/texts.h"
#include "ui_link/choice_dialogs.h"

namespace {

// Indexed by the language number, so the order here must match every per-language text array
// below. The first entry, \"de\", goes with text[0], the German wording.
const char* const kSprachen[SPRACHEN_ANZAHL] = {"de", "en", "fr"};

// The int parameter is a language index. Each test body runs once per language on freshly reset
// program state.
class NothingCut : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        // Writes the language index into parameter 61 after the reset; in the other order the
        // reset could discard it. The test bodies use the same index to pick their own texts.
        iSetParamWert(61, 0, nullptr, GetParam(), 0.0);
    }
    void TearDown() override { ZustandZuruecksetzen(); }

    // Checks the panel and grabs it as layout_<language>_<name>.png.
    static void Ansehen(int panel, const std::string& name) {
        // Names language and dialog in the failure message, for example \"en box_info\" for index
        // 1 and name \"box_info\".
        const std::string was = std::string(kSprachen[GetParam()]) + " " + name;
        ExpectNothingCut(panel, was);
        // The image is optional: with the variable unset, or a folder that cannot be created, only
        // the grab is skipped. The layout check above has already run by then.
        if (const char* ausgabe = std::getenv("TERV_TEST_OUTPUT"); ausgabe && QDir().mkpath(ausgabe)) {
            const std::string pfad =
                std::string(ausgabe) + "/layout_" + kSprachen[GetParam()] + "_" + name + ".png";
            EXPECT_EQ(ScriptGrabPanel(panel, pfad), 0) << was;
        }
    }
};

// The texts of the program's messages, as they stand in each language.
struct Meldung {
    const char* name;
    int modus;
    int symbol;
    const char* titel;
    // One wording per language, in the order of kSprachen. A \\n inside a text is a forced line
    // break and so affects the height the box needs.
    const char* text[SPRACHEN_ANZAHL];
};

// The rows pair different button sets and symbols with texts from a single word to several
// paragraphs, so both small and large boxes get measured. The name becomes part of the image file
// name and must stay unique, or a later grab would overwrite an earlier one.
const Meldung kMeldungen[] = {
    {"info",
     MELDUNG_OK,
     MELDUNG_INFO,
     "",
     {"Die Parameter wurden gespeichert.", "The parameters have been saved.",
      "Les paramètres ont été sauvegardés."}},
    {"question",
     MELDUNG_JA_NEIN,
     MELDUNG_FRAGE,
     "",
     {"Die ventilspezifischen Parameter werden überschrieben!\n\nWollen Sie weiterfahren?",
      "The valve specific parameters will be overwritten!\n\nWould you like to continue?",
      "Les paramètres spécifiques de la valve sont remplacés!\n\nVoulez-vous continuer?"}},
    {"warning",
     MELDUNG_OK_ABBRECHEN,
     MELDUNG_WARNUNG,
     "",
     {"Die benutzten Eingänge werden der\nneuen Hardware-Konfiguration angepasst!",
      "The used inputs will be adapted\nto the new Hardware-Configuration!",
      "Les entrées usées seront adapté\nau nouveau configuration de l'équipement!"}},
    {"error",
     MELDUNG_JA_NEIN_ABBRECHEN,
     MELDUNG_FEHLER,
     "",
     {"Softwareversion der angeschlossenen Morvelan-Elektronik:\n1.0.3.0\nVon dieser TERV Software minimal "
      "unterstützte Softwareversion:\n1.1.0.0\n\nBitte erkundigen Sie sich nach möglichen Updates für "
      "ihre\nangeschlossene Morvelan-Elektronik",
      "Software version of the connected Morvelan-Electronic:\n1.0.3.0\nMinimum supported software version "
      "by the loaded TERV Software:\n1.1.0.0\n\nPlease check for possible updates for your\nconnected "
      "Morvelan-Electronic",
      "Version de logiciel de la Morvelan-éléctronique connectée:\n1.0.3.0\nMinimum pris en charge de la "
      "version du logiciel de ce logiciel TERV:\n1.1.0.0\n\nVeuillez s.v.p. vous renseigner d'éventuelles "
      "mises à jour de leurs\nMorvelan-électronique connectée"}},
    {"help", MELDUNG_OK_HILFE, MELDUNG_OHNE_SYMBOL, "Morvelan TERV", {"Kurz", "Short", "Court"}},
    {"help_question",
     MELDUNG_JA_NEIN_HILFE,
     MELDUNG_FRAGE,
     "Parameter Senden",
     {"Möchten Sie die aktuelle Konfiguration beibehalten?",
      "Would you like to retain the current configuration?",
      "Voulez-vous garder la configuration acutelle?"}},
};

}  // namespace

TEST_P(NothingCut, MessageBoxes) {
    const int sprache = GetParam();
    ScriptBegin();
    int gesehen = 0;
    std::string name;
    // MELDUNG is called directly in the loop below, so the box has to be checked and answered from
    // this hook while that call is still running. The hook reads name and gesehen by reference and
    // therefore sees the values set for the current message.
    ScriptSetLoopHook([&]() {
        const int panel = iMeldungPanel();
        // Does nothing while no box is open or when this one was already handled, so each box is
        // checked and answered once however often the hook runs.
        if (panel <= 0 || panel == gesehen) return;
        gesehen = panel;
        Ansehen(panel, name);
        int sichtbar = 0;
        // The button sets differ between modes, so the answer is chosen from what the box shows:
        // TASTE_JA if visible, otherwise TASTE_NEIN.
        GetCtrlAttribute(panel, TASTE_JA, ATTR_VISIBLE, &sichtbar);
        ScriptCommit(panel, sichtbar ? TASTE_JA : TASTE_NEIN);  // never Help: it leaves the box open
    });
    for (const Meldung& m : kMeldungen) {
        name = std::string("box_") + m.name;
        // Forgets the previous panel. If the next box got the same handle, the hook would
        // otherwise take it for handled and never answer it.
        gesehen = 0;
        MELDUNG(m.modus, m.symbol, 1, m.titel, m.text[sprache], -1);
        // Still 0 means the hook never met a panel, so the layout of this message was not checked
        // at all.
        EXPECT_NE(gesehen, 0) << name;
    }
    // The please-wait notice stays on screen without buttons; the progress panel has a caption.
    static const char* const kWarten[] = {"Bitte warten ...", "Please wait ...", "Veuillez patienter ..."};
    MELDUNG(MELDUNG_WARTEN_ZEIGEN, MELDUNG_INFO, 0, "", kWarten[sprache], -1);
    // This notice has no button to commit, so it is checked directly between the show and close
    // calls instead of through the hook.
    Ansehen(iMeldungPanel(), "box_wait");
    MELDUNG(MELDUNG_WARTEN_SCHLIESSEN, 0, 0, "", "", -1);
    static const char* const kSenden[] = {"Parameter werden zur Karte gesendet",
                                          "Sending the parameters to the card",
                                          "Les paramètres sont transmis à la carte"};
    FORTSCHRITT(1, kSenden[sprache], 0, 0);
    Ansehen(iFortschrittPanel(), "progress");
    FORTSCHRITT(3, "", 0, 1);
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    ScriptSetLoopHook({});
    ScriptEnd();
}

TEST_P(NothingCut, ChoiceDialogs) {
    BoxWaechter boxen;
    // Looks at the dialog open at this step of the script, then ends it with `knopf`.
    const auto dialog = [&boxen](const std::string& name, int knopf) {
        // Steps are queued before the dialog is opened and run later, hence the captures by value.
        // Looking comes first because the commit in the second step ends the dialog.
        boxen.Aktion([name]() { Ansehen(Oben(), name); });
        boxen.Aktion([knopf]() { ScriptCommit(Oben(), knopf); });
    };
    char ziffer = '1';
    SET_VL6_FAMILIE(0);
    boxen.Antwort(TASTE_NEIN, "");  // do not retain the configuration: the three choices follow
    dialog("device_type", OK_TASTE);
    dialog("card_type", OK_TASTE);
    dialog("solenoids", OK_TASTE);
    // Works through everything queued above: the TASTE_NEIN answer, then a look and a commit for
    // each of the three choices. The queue order must follow the order in which the dialogs open.
    KARTENTYP_AUSWAHL(0, &ziffer);

    dialog("send_option", OK_TASTE);
    SENDE_OPTION_DIALOG();
    // The closing button is a control of the particular dialog: this one takes TASTE_ABBR, the
    // next one ABBR_TASTE.
    dialog("online", TASTE_ABBR);
    ONLINE_DATEN_AUSWAHL();
    dialog("usb_devices", ABBR_TASTE);
    USB_GERAET_AUSWAHL(3);
    dialog("send_parameters", ABBR_TASTE);
    PARAMETER_SENDEN_AUSWAHL();

    SET_VL6_FAMILIE(1);
    // A writable array of 16 characters plus the terminating zero; a longer code needs a larger
    // array.
    char code[17] = "MIMIXX2X0A222003";
    dialog("model", ABBR_TASTE);
    OFFLINE_KARTENTYP_WAHL(code);

    // These three tables take their size from their entries, so a further language needs a line in
    // each, as in kWarten and kSenden above.
    static const char* const kVersion[] = {"Softwareversion der angeschlossenen Morvelan-Elektronik:",
                                           "Software version of the connected Morvelan-Electronic:",
                                           "Version de logiciel de la Morvelan-éléctronique connectée:"};
    static const char* const kMinimal[] = {
        "Von dieser TERV Software minimal unterstützte Softwareversion:",
        "Minimum supported software version by the loaded TERV Software:",
        "Minimum pris en charge de la version du logiciel de ce logiciel TERV:"};
    static const char* const kRat[] = {
        "Bitte erkundigen Sie sich nach möglichen Updates für ihre\nangeschlossene Morvelan-Elektronik",
        "Please check for possible updates for your\nconnected Morvelan-Electronic",
        "Veuillez s.v.p. vous renseigner d'éventuelles mises à jour de leurs\nMorvelan-électronique "
        "connectée"};
    const int sprache = GetParam();
    dialog("firmware", OK_TASTE);
    FIRMWARE_VERSION_FEHLER(kVersion[sprache], "1.0.3.0", kMinimal[sprache], "1.1.0.0", kRat[sprache]);
    dialog("vl7", OK_TASTE);
    VL7_NICHT_UNTERSTUETZT();
    // A step left in the queue would mean that an expected dialog did not open to use it.
    EXPECT_EQ(boxen.OffeneAktionen(), 0) << "every dialog was shown";
}

// Range leaves out its upper end, so the indices run from 0 to SPRACHEN_ANZAHL - 1, all valid for
// kSprachen.
INSTANTIATE_TEST_SUITE_P(Languages, NothingCut, ::testing::Range(0, SPRACHEN_ANZAHL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Ends the test name with the language, as in
                             // Languages/NothingCut.MessageBoxes/fr, instead of a bare index.
                             // GoogleTest requires these suffixes to be unique and free of spaces
                             // and punctuation.
                             return std::string(kSprachen[info.param]);
                         });
