/*
 * Shows and edits the information kept with a data set, and starts the firmware download. The two
 * dialogs follow one pattern: fill a window from the parameters, install a callback that only
 * raises a flag on the stack, poll events until a button or that flag ends the loop, then remove
 * the callback before the stack object goes. The header dialog works on copies of the texts and
 * writes them back only after all have passed the character check. The download remembers its
 * password result in two file-level variables, so that the question comes once.
 */
#include "app/dataset_info.h"

#include <cstring>
#include <string>

#include "app/param_reader.h"
#include "link/firmware_download.h"
#include "link/wait_cursor.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/util/charset.h"
#include "state/device_ident.h"
#include "state/names.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/entry_selection.h"
#include "ui/file_select.h"
#include "ui/message_box.h"
#include "ui/param_windows.h"
#include "ui/password_dialog.h"
#include "ui/texts.h"
#include "ui/utilities.h"
#include "ui/window_builder.h"

namespace {

using T3 = const char* const[3];

// Each of these text tables is indexed by the language row: German, English, French.
T3 kTitel = {" Datei-Info", " File-Info", " Info-Fichier"};
T3 kVorgegeben = {"Vorgegebene Daten", "Defined Values", "Valeurs définit"};
T3 kEigene = {"Eigene Daten", "Proper Values", "Valeurs propres"};
// A header text goes into the file as Windows-1252.
T3 kZeichen = {"Der Text enthält ein Zeichen, das in der Datei nicht gespeichert werden kann!",
               "The text holds a character that cannot be stored in the file!",
               "Le texte contient un caractère qui ne peut pas être enregistré dans le fichier!"};
T3 kDownloadTitel = {"Download Datei", "Download File", "Fichier Downlaod"};

// Rows of the general texts used here.
constexpr int kTextOk = 2;
constexpr int kTextAbbrechen = 3;
constexpr int kTextSpeichern = 7;
constexpr int kSpeicherTitel = 28;
constexpr int kSpeicherText = 29;

// The position in this table ties a parameter to its control: index i belongs to DATINFO_FELD1 +
// i, so 641 is control 4 and 648 is control 11.
constexpr int kKopfNummern[DATINFO_FELDER] = {641, 642, 643, 644, 645, 646, 647, 648};
constexpr int DATINFO_UHR = 14;  // the timer that keeps date and time current in mode 1
constexpr int kOkLinks = 307;
constexpr int kAbbrLinks = 427;
constexpr int kFeldLinks = 190;

// The label stays empty here; the dialog fills it with the parameter's name when it opens.
CtrlDesc Feld(int i, int top) {
    return CtrlDesc{DATINFO_FELD1 + i,
                    CTRL_STRING,
                    "",
                    top,
                    kFeldLinks,
                    -1,
                    330,
                    nullptr,
                    {AttrInt(ATTR_LABEL_LEFT, 20), AttrInt(ATTR_LABEL_TOP, VAL_AUTO_CENTER)},
                    {},
                    {}};
}

CtrlDesc Gruppe(int id, int top) {
    return CtrlDesc{id, CTRL_TEXT_MSG, "", top, 20, -1, -1, nullptr, {AttrInt(ATTR_LABEL_BOLD, 1)}, {}, {}};
}

// Title, group texts and button labels are set again in the current language after loading. The
// timer starts disabled, since only the saving mode lets the clock run.
const PanelFileDesc kFileioDatei{
    FILEIO_DATEI,
    {PanelDesc{
        DATINFO,
        " Datei-Info",
        VAL_AUTO_CENTER,
        VAL_AUTO_CENTER,
        390,
        550,
        nullptr,
        {Gruppe(DATINFO_TEXTMSG1, 14), Feld(0, 42), Feld(1, 72), Feld(2, 102), Gruppe(DATINFO_TEXTMSG2, 146),
         Feld(3, 174), Feld(4, 204), Feld(5, 234), Feld(6, 264), Feld(7, 294),
         CtrlDesc{DATINFO_OK, CTRL_COMMAND_BUTTON, "", 342, kOkLinks, 28, 100, nullptr, {}, {}, {}},
         // Cancel, or OK where the data are only shown: Escape operates it.
         CtrlDesc{DATINFO_ABBR,
                  CTRL_COMMAND_BUTTON,
                  "",
                  342,
                  kAbbrLinks,
                  28,
                  100,
                  nullptr,
                  {AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY)},
                  {},
                  {}},
         CtrlDesc{DATINFO_UHR,
                  CTRL_TIMER,
                  "",
                  0,
                  0,
                  -1,
                  -1,
                  nullptr,
                  {AttrDouble(ATTR_INTERVAL, 0.25), AttrInt(ATTR_ENABLED, 0)},
                  {},
                  {}}}}},
    {},
};

// The static local makes the registration run on the first call only; later calls find it done,
// whatever its result was.
void DateiRegistrieren() {
    static const bool registriert = RegisterPanelFile(&kFileioDatei) == 0;
    (void)registriert;
}

// The buffer starts empty, so a read that writes nothing gives an empty text.
std::string Text(int nr) {
    char text[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(nr, 0, text, sizeof text);
    return text;
}

// The clock shown by the mode-1 dialog: the timer refreshes the time when its last digit changed
// and the date with it.
struct Uhr {
    // The panel that receives the texts; it must be set before the first tick.
    int panel = 0;
    // Date and time as last written to the panel, kept to avoid redrawing unchanged fields.
    std::string datum;
    std::string zeit;
    void Lesen() {
        char d[16] = "";
        char z[16] = "";
        vDatumZeitLesen(d, z);
        // The last character is compared first because it changes most often; the full comparison
        // catches a step that leaves it equal, such as :05 to :15. The date is looked at only
        // inside this branch, as it cannot change while the time stands still.
        if (zeit.empty() || zeit.back() != z[std::strlen(z) - 1] || zeit != z) {
            zeit = z;
            SetCtrlVal(panel, DATINFO_FELD1 + 1, zeit);
            if (datum != d) {
                datum = d;
                SetCtrlVal(panel, DATINFO_FELD1, datum);
            }
        }
    }
};

// The data pointer is the Uhr on the stack of iDateiInfoDialog, which removes this callback before
// it returns.
int UhrTick(int, int, int event, void* daten, int, int) {
    if (event == EVENT_TIMER_TICK && daten) static_cast<Uhr*>(daten)->Lesen();
    return 0;
}

// Link between a panel callback and the event loop of its dialog: the callback sets the flag, the
// loop tests it after each GetUserEvent.
struct DialogZustand {
    bool geschlossen = false;
};

// Does not close the panel itself; the loop that owns the panel does so after its cleanup.
int KopfPanelCallback(int, int event, void* daten, int, int) {
    if (event == EVENT_CLOSE && daten) static_cast<DialogZustand*>(daten)->geschlossen = true;
    return 0;
}

// The data set's text of 561 with ".par" appended when it lacks it and the whole still fits.
void NameFormatieren() {
    std::string name = Text(561);
    if (name.find(".par") != std::string::npos) return;
    name += ".par";
    // The limit counts characters, not bytes, and the parameter's length includes the terminator.
    // With a length of 26, a name of 21 characters still gets its four-character ending, one of 22
    // does not.
    if (Utf8Length(name) <= static_cast<std::size_t>(iGetParamTextLaenge(561) - 1))
        iSetParamWert(561, 0, name.c_str(), 0, 0.0);
}

// A stored date of eight characters (ddmmyyyy) or time of six (hhmmss) with its separators; any
// other text stays as stored.
void Trennen(int nr, std::size_t laenge, char trenner) {
    const std::string text = Text(nr);
    // Equal byte and character counts mean that each character is one byte, so the cuts below
    // cannot split a UTF-8 sequence. The length test also makes a repeated call harmless:
    // "31122024" becomes "31-12-2024", whose ten characters no longer match.
    if (text.size() != laenge || Utf8Length(text) != laenge) return;
    std::string neu = text.substr(0, 2) + trenner + text.substr(2, 2) + trenner + text.substr(4);
    iSetParamWert(nr, 0, neu.c_str(), 0, 0.0);
}

// Set after the first accepted password and kept until the reset below.
bool gDownloadFreigegeben = false;
// The password dialog's nonzero result, needed again by each later download.
int gDownloadErgebnis = 0;

}  // namespace

void vDatensatzInfo() {
    constexpr int kAnzahl = 4;
    const int sprache = GET_SPRACHE();
    ParamEintrag* eintraege = pNewParamEintraege(kAnzahl);
    FensterFormat* format = pNewFensterFormat(1);
    if (!eintraege || !format) {
        // Either allocation may have failed, so both pointers are released before the message.
        iFreeParamEintraege(eintraege);
        iFreeFensterFormat(format);
        MessagePopup(pTextAllg(kSpeicherTitel, sprache), pTextAllg(kSpeicherText, sprache));
        return;
    }
    char kartentyp[4] = "";
    KARTENTYP_TEXT(kartentyp);
    const int anzahl = iParamEintraegeSuchen("D", kartentyp, "m", eintraege, 0, kAnzahl);
    iParamEintraegeFuellen("D", eintraege, 0, anzahl, nullptr, nullptr);

    // These calls change the stored parameters themselves, and run before the window is shown so
    // that it displays the formatted texts.
    NameFormatieren();
    Trennen(562, 8, '-');
    Trennen(563, 6, ':');

    if (iGetFensterFormat("D", format) != 0) {
        MessagePopup(" Interner Fehler!", "Fenster 'Datei_Datensatz-Info' nicht gefunden!");
    } else {
        // Applies to this window only: the measures are set back with LAYOUT_ALLE before the
        // window is closed.
        iSetLayoutMass(LAYOUT_WERT_BREITE, 200);
        iParamFensterAufbauen(eintraege, anzahl, format, GET_VL6_FAMILIE() == 1 ? 7680 : 8, 0);
        iParamFensterAnzeigen(eintraege, anzahl, "m", 1, 0, 1);
        DialogZustand zustand;
        InstallPanelCallback(format->iPanel[0], KopfPanelCallback, &zustand);
        for (;;) {
            int p = 0, c = 0;
            const int event = GetUserEvent(0, &p, &c);
            // Tested before the event, so a closed window or a program-wide request to close
            // dialogs ends the loop whatever event came with it.
            if (zustand.geschlossen || GET_DIALOGE_SCHLIESSEN()) break;
            if (event == EVENT_COMMIT && p == format->iPanel[0] && c == format->iOkButton) break;
        }
        // The callback holds the address of the local zustand and must go before that leaves its
        // scope.
        InstallPanelCallback(format->iPanel[0], nullptr, nullptr);
        iSetLayoutMass(LAYOUT_ALLE, 0);
        iParamFensterSchliessen(eintraege, anzahl, format, 0);
    }
    iFreeParamEintraege(eintraege);
    iFreeFensterFormat(format);
}

int iDateiInfoDialog(int mode, const char* fileName) {
    WarteCursor cursor(WarteCursor::kAus);
    const char* name = ParDateiName(fileName);

    // Working copies: until Save is accepted the data set keeps its old header, which is what
    // makes cancelling free of effects.
    std::string felder[DATINFO_FELDER];
    for (int i = 0; i < DATINFO_FELDER; ++i) felder[i] = Text(kKopfNummern[i]);
    // Replaces only the first three texts; the other five keep what the data set holds.
    if (mode == 0 || mode == 1) {
        char datum[16] = "";
        char zeit[16] = "";
        vDatumZeitLesen(datum, zeit);
        felder[0] = datum;
        felder[1] = zeit;
        felder[2] = name;
    }
    if (mode == 0) {
        for (int i = 0; i < DATINFO_FELDER; ++i) iSetParamWert(kKopfNummern[i], 0, felder[i].c_str(), 0, 0.0);
        return 1;
    }

    DateiRegistrieren();
    const int sprache = Sprache();
    const int panel = LoadPanel(pfHauptPanel(), FILEIO_DATEI, DATINFO);
    // Nothing has been installed yet, so there is nothing to undo; the caller sees the same 0 as
    // for a cancel.
    if (panel < 0) return 0;
    SetPanelAttribute(panel, ATTR_TITLE, kTitel[sprache]);
    SetCtrlVal(panel, DATINFO_TEXTMSG1, kVorgegeben[sprache]);
    SetCtrlVal(panel, DATINFO_TEXTMSG2, kEigene[sprache]);

    const bool speichern = mode == 1;
    if (speichern) {
        SetCtrlAttribute(panel, DATINFO_OK, ATTR_LABEL_TEXT, pTextAllg(kTextSpeichern, sprache));
        SetCtrlAttribute(panel, DATINFO_ABBR, ATTR_LABEL_TEXT, pTextAllg(kTextAbbrechen, sprache));
    } else {
        // For viewing, the cancel button takes the place and label of OK. It keeps its control
        // number, so pressing it ends the loop with the result 0.
        SetCtrlAttribute(panel, DATINFO_OK, ATTR_VISIBLE, 0);
        SetCtrlAttribute(panel, DATINFO_ABBR, ATTR_LABEL_TEXT, pTextAllg(kTextOk, sprache));
        SetCtrlAttribute(panel, DATINFO_ABBR, ATTR_LEFT, kOkLinks);
    }

    for (int i = 0; i < DATINFO_FELDER; ++i) {
        const int feld = DATINFO_FELD1 + i;
        char label[PARAM_NAME_GROESSE] = "";
        if (iGetParamName(label, sizeof label, kKopfNummern[i], 0, 0) && label[0])
            SetCtrlAttribute(panel, feld, ATTR_LABEL_TEXT, label);
        // One less than the parameter's length, which leaves room for the terminator.
        SetCtrlAttribute(panel, feld, ATTR_MAX_ENTRY_LENGTH, iGetParamTextLaenge(kKopfNummern[i]) - 1);
        // The given data are shown only; the user's own data are entered when saving.
        SetCtrlAttribute(panel, feld, ATTR_CTRL_MODE, speichern && i >= 3 ? 1 : 0);
        SetCtrlVal(panel, feld, felder[i]);
    }
    SetActiveCtrl(panel, speichern ? DATINFO_FELD1 + 4 : DATINFO_ABBR);

    Uhr uhr;
    uhr.panel = panel;
    // Starting from the texts already shown, the first tick writes only what has changed since.
    uhr.datum = felder[0];
    uhr.zeit = felder[1];
    if (speichern) {
        // The callback is installed before the timer is enabled, so that the first tick already
        // finds its data.
        InstallCtrlCallback(panel, DATINFO_UHR, UhrTick, &uhr);
        SetCtrlAttribute(panel, DATINFO_UHR, ATTR_ENABLED, 1);
    }

    DialogZustand zustand;
    InstallPanelCallback(panel, KopfPanelCallback, &zustand);
    InstallPopup(panel);
    int ergebnis = 0;
    for (;;) {
        int p = 0, c = 0;
        const int event = GetUserEvent(0, &p, &c);
        if (zustand.geschlossen || GET_DIALOGE_SCHLIESSEN()) break;
        if (event != EVENT_COMMIT || p != panel) continue;
        if (c == DATINFO_ABBR) break;
        if (c == DATINFO_OK && speichern) {
            // The texts go into the file as Windows-1252: a character it cannot hold is refused here.
            std::string werte[DATINFO_FELDER];
            int falsch = -1;
            // Stops at the first text that does not fit; its index later selects the field.
            // Nothing is stored during this pass, so a refusal leaves the header as it was.
            for (int i = 0; i < DATINFO_FELDER && falsch < 0; ++i) {
                GetCtrlVal(panel, DATINFO_FELD1 + i, &werte[i]);
                if (!IsCp1252Text(werte[i])) falsch = i;
            }
            if (falsch >= 0) {
                MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", kZeichen[sprache], -1);
                // Puts the user on the refused field; the dialog stays open with all entries kept.
                SetActiveCtrl(panel, DATINFO_FELD1 + falsch);
                continue;
            }
            // The values come from the panel, so date and time are stored as last displayed.
            for (int i = 0; i < DATINFO_FELDER; ++i)
                iSetParamWert(kKopfNummern[i], 0, werte[i].c_str(), 0, 0.0);
            ergebnis = 1;
            break;
        }
        // A commit in controls 8 to 10 moves on to the next field, one in control 11, the last
        // field, to the OK button.
        if (c >= DATINFO_FELD1 + 4 && c < DATINFO_FELD1 + DATINFO_FELDER)
            SetActiveCtrl(panel, c + 1 < DATINFO_FELD1 + DATINFO_FELDER ? c + 1 : DATINFO_OK);
    }
    // Timer and callbacks are detached before the panel is discarded, because they point to uhr
    // and zustand on this stack frame.
    SetCtrlAttribute(panel, DATINFO_UHR, ATTR_ENABLED, 0);
    InstallCtrlCallback(panel, DATINFO_UHR, nullptr, nullptr);
    InstallPanelCallback(panel, nullptr, nullptr);
    RemovePopup(0);
    DiscardPanel(panel);
    return ergebnis;
}

void iSoftwareDownload() {
    const int sprache = GET_SPRACHE();
    if (!gDownloadFreigegeben) {
        const int r = iPasswortDialog(sDownloadPasswort, sServicePasswort, 0, sprache);
        // A cancelled password is not remembered, so the next call asks again.
        if (r == 0) return;
        gDownloadErgebnis = r;
        gDownloadFreigegeben = true;
    }
    char pfad[VERZEICHNIS_PUFFER] = "";
    // Cancelling the file choice keeps the password release for the next attempt.
    if (!iDateiAuswahl(pfad, sizeof pfad, kDownloadTitel[iSprachZeile(sprache)], 2, 0, 260)) return;
    // The download counts its access kind from 0: a password result of 1 is passed as 0, a result
    // of 2 as 1.
    SOFTWARE_DOWNLOAD(static_cast<char>(gDownloadErgebnis - 1), pfad, sprache);
}

// Both variables go back together, so the next download asks for the password again.
void vSoftwareDownloadZuruecksetzen() {
    gDownloadFreigegeben = false;
    gDownloadErgebnis = 0;
}
