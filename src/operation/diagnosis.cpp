#include "operation/diagnosis.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/frame_values.h"
#include "link/commands.h"
#include "link/search.h"
#include "operation/analyse_panels.h"
#include "platform/gui/gui.h"
#include "platform/util/charset.h"
#include "platform/util/files.h"
#include "state/device_ident.h"
#include "state/program_state.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/texts.h"

const char* const DiagnoseDateiTabelle[3][3] = {
    {"diad0.hlf", "diae0.hlf", "diaf0.hlf"},
    {"diad1.hlf", "diae1.hlf", "diaf1.hlf"},
    {"diad1.hlf", "diae1.hlf", "diaf1.hlf"},
};

namespace {

constexpr int kListenEnde = 251;
constexpr int kCodePlaetze = 10;  // positions 1 to 9 hold the codes
constexpr std::size_t kZeilenZeichen = 100;

const TextZeile kTitel = {"Terv Diagnose", "Terv Diagnostics", "Terv Diagnostic", ""};
const TextZeile kListe = {"Fehlermeldung", "Error message", "Rapport d'erreurs", ""};
const TextZeile kWeiter = {"__Weiter", "__More", "__Plus", ""};
const TextZeile kKeinEintrag = {"<kein Eintrag>", "<No Entry>", "<pas d'entrée>", ""};
const TextZeile kOeffnenAnfang = {"Datei ", "Unable to open file\n", "Le fichier ", ""};
const TextZeile kOeffnenEnde = {
    "\nkonnte nicht geöffnet werden!\nInstallieren Sie bitte die TERV-Software neu.",
    "!\nPlease reinstall the TERV software",
    "\nne se laisse pas charger!\nVeuillez s.v.p. reinstaller le logiciel TERV.", ""};
const TextZeile kLesefehler = {"Lesefehler in Datei\n", "Read Error in file\n",
                               "Erreur de lecture dans le fichier\n", ""};

// A diagnosis text file is a few pages of text; anything larger is no such file.
constexpr std::size_t kMaxDateiGroesse = 4 * 1024 * 1024;

// One line of `text` from `pos` on, without its line end (LF, or CR LF as a text-mode read leaves
// it), of which at most `zeichen` bytes are kept and the rest is skipped; `pos` moves past it.
// False at the end of the text.
bool ZeileLesen(const std::string& text, std::size_t& pos, std::string& zeile, std::size_t zeichen) {
    zeile.clear();
    if (pos >= text.size()) return false;
    std::size_t ende = text.find('\n', pos);
    const std::size_t weiter = ende == std::string::npos ? text.size() : ende + 1;
    if (ende == std::string::npos) ende = text.size();
    // The CR of a CR LF is the line end's; a CR anywhere else belongs to the line.
    else if (ende > pos && text[ende - 1] == '\r')
        --ende;
    zeile.assign(text, pos, std::min(ende - pos, zeichen));
    pos = weiter;
    return true;
}

// Whether the first two characters of a line read as a decimal integer, and which.
bool KopfLesen(const std::string& zeile, int* wert) {
    const std::string zwei = zeile.substr(0, 2);
    return std::sscanf(zwei.c_str(), "%d", wert) == 1;
}

std::string Pfad() {
    const int typ = GET_KARTENTYP();
    const int sprache = GET_SPRACHE();
    const int t = typ >= 0 && typ <= 2 ? typ : 0;
    const int s = sprache >= 0 && sprache <= 2 ? sprache : 0;
    return JoinPath(GET_PROJEKTVERZEICHNIS(), DiagnoseDateiTabelle[t][s]);
}

int Fehler(const std::string& text) {
    SetWaitCursor(0);
    MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", text.c_str(), -1);
    return 2;
}

}  // namespace

int LeseDiagnoseText(int code, int panel) {
    const int sprache = GET_SPRACHE();
    const std::string pfad = Pfad();
    SetWaitCursor(1);
    // Only a regular file of a text file's size is read: a folder, a FIFO or a device at the
    // file's name is refused as a file that cannot be opened, without waiting or reading on.
    std::string text;
    switch (ReadRegularFile(pfad, kMaxDateiGroesse, text)) {
        case ReadFileResult::Ok:
            break;
        case ReadFileResult::ReadFailed:
            return Fehler(std::string(pTextWahl(&kLesefehler, sprache)) + pfad);
        default:
            return Fehler(std::string(pTextWahl(&kOeffnenAnfang, sprache)) + "\"" + pfad + "\"" +
                          pTextWahl(&kOeffnenEnde, sprache));
    }
    std::size_t pos = 0;
    std::string zeile;
    bool gefunden = false;
    while (!gefunden && ZeileLesen(text, pos, zeile, 2)) {
        int kopf = 0;
        gefunden = KopfLesen(zeile, &kopf) && kopf == code;
    }
    int zeilen = 0;
    while (gefunden && ZeileLesen(text, pos, zeile, kZeilenZeichen) && (zeile.empty() || zeile[0] != '\t'))
        InsertListItem(panel, P_DIAGNOSE_DIAG_TEXT, -1, Cp1252ToUtf8(zeile), zeilen++);
    SetWaitCursor(0);
    if (zeilen == 0) InsertListItem(panel, P_DIAGNOSE_DIAG_TEXT, -1, pTextWahl(&kKeinEintrag, sprache), 0);
    return 0;
}

void RunAnaDiagnose() {
    const int sprache = GET_SPRACHE();
    int codes[kCodePlaetze] = {};
    int hilfe = GET_VL6_FAMILIE() ? 71020 : 42;
    vDiagnosePanelRegistrieren();
    const int panel = LoadPanel(iHauptPanel, ANALYSE_DATEI, P_DIAGNOSE);
    if (panel < 0) return;
    iPanelAnpassen(panel, 60, -1, -1, 1);
    SetPanelAttribute(panel, ATTR_TITLE, pTextWahl(&kTitel, sprache));
    SetCtrlAttribute(panel, P_DIAGNOSE_DIAG_TEXT, ATTR_LABEL_TEXT, pTextWahl(&kListe, sprache));
    SetCtrlAttribute(panel, P_DIAGNOSE_OK_TASTE, ATTR_LABEL_TEXT, pTextWahl(&kWeiter, sprache));
    SetCtrlAttribute(panel, P_DIAGNOSE_ABBR_TASTE, ATTR_LABEL_TEXT, pTextAllg(6, sprache));
    SetCtrlAttribute(panel, P_DIAGNOSE_HELP_TASTE, ATTR_LABEL_TEXT, pTextAllg(4, sprache));
    ClearListCtrl(panel, P_DIAGNOSE_DIAG_TEXT);
    InstallCtrlCallback(panel, P_DIAGNOSE_HELP_TASTE, showHelp, &hilfe);
    InstallPopup(panel);

    // A card that does not answer has had the link's one sequence (the repeat question, after No
    // OFF-Line and one notice); a list that still failed shows nothing.
    bool ende = iStatusListeMitFrage(codes) != 0;
    if (ende && GET_ONLINE()) OFFLINE_SCHALTEN();
    int position = 1;
    while (!ende) {
        // Nine codes without the end mark: the page after the ninth shows the closing section.
        const int code = position < kCodePlaetze ? codes[position] : kListenEnde;
        const bool letzte = code == kListenEnde;
        const int gezeigt = !letzte ? code : position == 1 ? -1 : -2;
        SetCtrlAttribute(panel, P_DIAGNOSE_OK_TASTE, ATTR_DIMMED, letzte ? 1 : 0);
        if (LeseDiagnoseText(gezeigt, panel) == 2) break;
        for (;;) {
            if (GET_DIALOGE_SCHLIESSEN()) {
                ende = true;
                break;
            }
            int p = 0, c = 0;
            if (GetUserEvent(0, &p, &c) <= 0 || p != panel) continue;
            if (c == P_DIAGNOSE_ABBR_TASTE) {
                ende = true;
                break;
            }
            if (c == P_DIAGNOSE_OK_TASTE) {
                ++position;
                ClearListCtrl(panel, P_DIAGNOSE_DIAG_TEXT);
                break;
            }
        }
    }
    RemovePopup(0);
    DiscardPanel(panel);
}
