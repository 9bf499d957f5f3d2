// MELDUNG: lays out a message panel for its text and button set, shows it modally and waits for
// the button that ends it. FORTSCHRITT: the progress panel of long transfers.
#include "ui/message_box.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/gui/standard_icons.h"
#include "platform/util/charset.h"
#include "platform/util/clock.h"
#include "state/device_ident.h"
#include "state/program_state.h"
#include "ui/input.h"
#include "ui/texts.h"

int (*pfHauptPanel)() = [] { return 0; };

namespace {

// Layout constants of the message box, in pixels.
constexpr int kMaxBreite = 720;
constexpr int kRandOhneSymbol = 20;
constexpr int kRandMitSymbol = 60;
constexpr int kRandRechts = 20;
constexpr int kKnopfBreite = 90;
constexpr int kKnopfAbstand = 16;
constexpr int kKnopfRand = 35;
constexpr int kZeilenZusatz = 15;
constexpr int kHoehe = 120;
constexpr int kHoeheOhneKnoepfe = 90;

// TEXT_ALLG rows of the button labels.
constexpr int kJa = 0, kNein = 1, kOk = 2, kAbbrechen = 3, kHilfe = 4;

const char* const kTitelMitteilung[3] = {" TERV Mitteilung", " TERV Message", " TERV Information"};
const char* const kTitelBestaetigung[3] = {" TERV Bestätigung", " TERV Confirm", " TERV Confirmation"};
const char* const kTitelFehler[3] = {" Fehler", " Error", " Erreur"};

struct SymbolArt {
    int panel;
    int icon;                  // STANDARD_ICON_*
    const char* const* titel;  // default title per language
};

SymbolArt ArtVon(int symbol) {
    switch (symbol) {
        case 0:
        case 2:
            return {P_FRAGE, STANDARD_ICON_NONE, kTitelMitteilung};
        case 3:
            return {P_FRAGE_I, STANDARD_ICON_INFORMATION, kTitelBestaetigung};
        case 4:
            return {P_WARNUNG, STANDARD_ICON_WARNING, kTitelMitteilung};
        case 5:
            return {P_FEHLER, STANDARD_ICON_ERROR, kTitelFehler};
        default:
            return {P_FRAGE, STANDARD_ICON_QUESTION, kTitelMitteilung};
    }
}

// Number of buttons a mode shows (mode 0 and unknown modes: one, mode -1: none).
int KnopfAnzahl(int modus) {
    switch (modus) {
        case 1:
        case 2:
        case 4:
            return 2;
        case 3:
        case 5:
        case 6:
            return 3;
        case -1:
            return 0;
        default:
            return 1;
    }
}

// The Help button of a mode, 0 when it has none.
int HilfeKnopf(int modus) {
    if (modus == 4) return TASTE_NEIN;
    if (modus == 5 || modus == 6) return TASTE_ABBR;
    return 0;
}

// Labels of the buttons JA, NEIN, ABBR for a mode (-1: the button is not shown).
void KnopfTexte(int modus, int zeilen[3]) {
    zeilen[0] = zeilen[1] = zeilen[2] = -1;
    switch (modus) {
        case 1:
            zeilen[0] = kOk, zeilen[1] = kAbbrechen;
            break;
        case 2:
            zeilen[0] = kJa, zeilen[1] = kNein;
            break;
        case 3:
            zeilen[0] = kJa, zeilen[1] = kNein, zeilen[2] = kAbbrechen;
            break;
        case 4:
            zeilen[0] = kOk, zeilen[1] = kHilfe;
            break;
        case 5:
        case 6:
            zeilen[0] = kJa, zeilen[1] = kNein, zeilen[2] = kHilfe;
            break;
        case -1:
            break;
        default:
            zeilen[1] = kOk;  // OK alone is the second button
    }
}

// The button that a focus flag names, when the mode shows it; 0 otherwise.
int FokusKnopf(int flag, int modus) {
    if (flag == 0) return 0;
    const int anzahl = KnopfAnzahl(modus);
    if (anzahl == 1) return flag == 1 ? TASTE_NEIN : 0;  // the OK button of mode 0
    if (flag > anzahl) return 0;
    return flag == 1 ? TASTE_JA : flag == 2 ? TASTE_NEIN : TASTE_ABBR;
}

// The box's state for its callbacks: the close box operates the escape control.
struct BoxZustand {
    bool escape = false;
    bool geschlossen = false;
};

int BoxPanelCallback(int, int event, void* data, int, int) {
    auto* zustand = static_cast<BoxZustand*>(data);
    if (event == EVENT_CLOSE && zustand && zustand->escape) zustand->geschlossen = true;
    return 0;
}

int gMeldungPanel = 0;  // the box on screen now
int gWartenPanel = 0;   // the box left open by mode -1
int gFortschritt = 0;   // the open progress panel
long gHalteAnzahl = 0;  // holds of the full indicator so far

void Entfernen(int panel) {
    if (panel <= 0) return;
    HidePanel(panel);
    DiscardPanel(panel);
}

// Widest line of the text in the text message's font.
int TextBreite(int panel, std::string_view text) {
    int breite = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t ende = text.find('\n', start);
        std::string_view zeile = text.substr(start, ende == std::string_view::npos ? ende : ende - start);
        int w = 0;
        if (!zeile.empty() && GetCtrlTextWidth(panel, TEXTMSG, zeile, &w) == 0) breite = std::max(breite, w);
        if (ende == std::string_view::npos) break;
        start = ende + 1;
    }
    return breite;
}

// A notice on standard error: "terv: " and its text on one line (its line breaks folded).
void NotizAusgeben(std::string_view text) {
    std::string zeile = "terv: ";
    bool umbruch = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            umbruch = true;
            continue;
        }
        if (umbruch && zeile.size() > 6 && zeile.back() != ' ') zeile += ' ';
        umbruch = false;
        zeile += c;
    }
    std::fprintf(stderr, "%s\n", zeile.c_str());
    std::fflush(stderr);
}

int Zeilen(std::string_view text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

int iMeldungPanel() {
    return gMeldungPanel ? gMeldungPanel : gWartenPanel;
}

int iFortschrittPanel() {
    return gFortschritt;
}

int MELDUNG(int modus, int symbol, int escape, const char* titel, const char* text, int hilfeId) {
    const int sprache = Sprache();
    int fokus = 0;
    bool neinVorgabe = false;
    if (modus != -1 && modus != -2) {
        const unsigned bits = static_cast<unsigned>(modus);
        fokus = (bits & 0x80000000u) ? 1 : (bits & 0x40000000u) ? 2 : (bits & 0x20000000u) ? 3 : 0;
        modus = static_cast<int>(bits & 0x0FFFFFFFu);
        // Only where the second button says No or Cancel (not OK alone, not OK/Help), and unless the
        // caller chose the first button or another focus.
        const bool jaVorgabe = (bits & static_cast<unsigned>(MELDUNG_JA_VORGABE)) != 0;
        neinVorgabe = !jaVorgabe && FokusKnopf(fokus, modus) == 0 && KnopfAnzahl(modus) > 1 &&
                      HilfeKnopf(modus) != TASTE_NEIN;
        if (neinVorgabe) {
            fokus = 2;
            escape = 1;
        }
    }
    if (modus == -2) {
        Entfernen(gWartenPanel);
        gWartenPanel = 0;
        return 0;
    }
    const std::string_view nachricht = text ? text : "";
    const int zeilen = Zeilen(nachricht);
    if (zeilen > MELDUNG_MAX_ZEILEN) return -1;

    bool warteCursor = false;
    if (modus >= 0 && GetWaitCursorState()) {
        warteCursor = true;
        SetWaitCursor(0);
    }
    const auto ende = [&](int ergebnis) {
        if (warteCursor) SetWaitCursor(1);
        return ergebnis;
    };

    iMeldungDateiRegistrieren();
    const SymbolArt art = ArtVon(symbol);
    const bool mitSymbol = art.icon != STANDARD_ICON_NONE;
    const int panel = LoadPanel(pfHauptPanel(), MELDUNG_DATEI, art.panel);
    if (panel == UIE_NO_APPLICATION) {
        // No display at all (a run without window on a server): the text goes to standard error
        // and the box is answered as by the Escape key, so no question waits for ever.
        std::fprintf(stderr, "%s\n", std::string(nachricht).c_str());
        return ende(modus == MELDUNG_JA_NEIN ? 1 : 0);
    }
    if (panel < 0) return ende(0);
    if (modus == -1 && gWartenPanel) {  // a second notice replaces the first
        Entfernen(gWartenPanel);
        gWartenPanel = 0;
    }
    if (mitSymbol)
        DisplayStandardIcon(panel, PICTURE, art.icon);
    else
        SetCtrlAttribute(panel, PICTURE, ATTR_VISIBLE, 0);

    const std::string eigenerTitel = Utf8Cut(titel ? titel : "", MELDUNG_MAX_TITEL);
    const std::string titelText = eigenerTitel.empty() ? art.titel[sprache] : eigenerTitel;

    // Width: the widest text line or the caller's title, within the greatest panel width.
    int textBreite = TextBreite(panel, nachricht);
    int titelBreite = 0;
    if (!eigenerTitel.empty()) GetCtrlTextWidth(panel, TEXTMSG, eigenerTitel, &titelBreite);
    const int links = mitSymbol ? kRandMitSymbol : kRandOhneSymbol;
    textBreite = std::min(std::max(textBreite, titelBreite), kMaxBreite - links - kRandRechts);
    const int anzahl = KnopfAnzahl(modus);
    const int reihe = anzahl == 0 ? 2 * kKnopfRand + kKnopfBreite
                                  : anzahl * kKnopfBreite + (anzahl - 1) * kKnopfAbstand + 2 * kKnopfRand;
    // The box is as wide as its whole title needs in its title bar (the program's own on Wayland, the
    // window manager's on X11): a title is never cut.
    const int breite = std::max(
        {reihe, links + textBreite + kRandRechts, std::min(GetTitleBarWidth(titelText), kMaxBreite)});

    // Buttons.
    const int knoepfe[3] = {TASTE_JA, TASTE_NEIN, TASTE_ABBR};
    int knopfLinks[3] = {-1, -1, -1};
    if (anzahl == 1) {
        knopfLinks[1] = (breite - kKnopfBreite) / 2;
    } else if (anzahl == 2) {
        const int c = (breite + kKnopfAbstand) / 2;
        knopfLinks[0] = c - kKnopfAbstand - kKnopfBreite;
        knopfLinks[1] = c;
    } else if (anzahl == 3) {
        const int c = (breite - kKnopfBreite) / 2;
        knopfLinks[0] = c - kKnopfAbstand - kKnopfBreite;
        knopfLinks[1] = c;
        knopfLinks[2] = c + kKnopfBreite + kKnopfAbstand;
    }
    int texte[3];
    KnopfTexte(modus, texte);
    const int zusatz = zeilen > 3 ? (zeilen - 3) * kZeilenZusatz : 0;
    for (int i = 0; i < 3; ++i) {
        if (knopfLinks[i] < 0) {
            SetCtrlAttribute(panel, knoepfe[i], ATTR_VISIBLE, 0);
            continue;
        }
        int oben = 0;
        GetCtrlAttribute(panel, knoepfe[i], ATTR_TOP, &oben);
        SetCtrlAttribute(panel, knoepfe[i], ATTR_TOP, oben + zusatz);
        SetCtrlAttribute(panel, knoepfe[i], ATTR_LEFT, knopfLinks[i]);
        SetCtrlAttribute(panel, knoepfe[i], ATTR_LABEL_TEXT, pTextAllg(texte[i], sprache));
    }
    // No focus chosen above (the default No, a flag): the first shown button, as the panel's tab
    // order gives it.
    int fokusKnopf = FokusKnopf(fokus, modus);
    for (int i = 0; i < 3 && fokusKnopf == 0; ++i)
        if (knopfLinks[i] >= 0) fokusKnopf = knoepfe[i];
    if (fokusKnopf) SetActiveCtrl(panel, fokusKnopf);
    SetCtrlAttribute(panel, TASTE_ESC, ATTR_DIMMED, escape == 0 ? 1 : 0);

    // Text placement by line count.
    static constexpr int kObenOhne[3] = {34, 22, 13}, kHoeheOhne[3] = {27, 41, 55};
    static constexpr int kObenMit[3] = {34, 25, 16};
    if (!mitSymbol) {
        SetCtrlAttribute(panel, TEXTMSG, ATTR_LEFT, kRandOhneSymbol);
        SetCtrlAttribute(panel, TEXTMSG, ATTR_WIDTH, breite - 2 * kRandOhneSymbol);
        SetCtrlAttribute(panel, TEXTMSG, ATTR_TEXT_JUSTIFY, VAL_CENTER_JUSTIFIED);
        if (zeilen <= 3) {
            SetCtrlAttribute(panel, TEXTMSG, ATTR_TOP, kObenOhne[zeilen - 1]);
            SetCtrlAttribute(panel, TEXTMSG, ATTR_HEIGHT, kHoeheOhne[zeilen - 1]);
        } else {
            SetCtrlAttribute(panel, TEXTMSG, ATTR_HEIGHT, kHoeheOhne[2] + zusatz);
        }
    } else if (zeilen <= 3) {
        SetCtrlAttribute(panel, TEXTMSG, ATTR_TOP, kObenMit[zeilen - 1]);
    }

    // Help button: opens the topic and leaves the box open.
    int hilfeKontext = hilfeId;
    const int hilfe = HilfeKnopf(modus);
    if (hilfe && hilfeId >= 0) {
        InstallCtrlCallback(panel, hilfe, FindCtrlCallback("showHelp"), &hilfeKontext);
        SetCtrlAttribute(panel, hilfe, ATTR_SHORTCUT_KEY, VAL_F1_VKEY);
    }

    SetPanelAttribute(panel, ATTR_TITLE, titelText);
    const int hoehe = (modus == -1 ? kHoeheOhneKnoepfe : kHoehe) + zusatz;
    SetPanelSize(panel, hoehe, breite);
    SetCtrlVal(panel, TEXTMSG, nachricht);
    SetPanelAttribute(panel, ATTR_LEFT, VAL_AUTO_CENTER);
    BoxZustand zustand;
    zustand.escape = escape != 0;
    InstallPanelCallback(panel, BoxPanelCallback, &zustand);
    InstallPopup(panel);

    if (modus == -1) {
        InstallPanelCallback(panel, nullptr, nullptr);  // the state ends with this call
        gWartenPanel = panel;
        return ende(0);
    }

    const int vorher = gMeldungPanel;
    gMeldungPanel = panel;
    int ergebnis = -1;
    while (ergebnis < 0) {
        if (GET_DIALOGE_SCHLIESSEN()) {
            // The program's end closes a notice unseen: what it says goes to standard error
            // instead, so that the log or the next user learns it.
            if (GET_PROGRAMM_ENDET() && (modus == MELDUNG_OK || modus == MELDUNG_OK_HILFE))
                NotizAusgeben(nachricht);
            ergebnis = 0;
            break;
        }
        int p = 0, c = 0;
        const int event = GetUserEvent(0, &p, &c);
        if (zustand.geschlossen) {
            ergebnis = neinVorgabe && modus != MELDUNG_JA_NEIN_ABBRECHEN ? 1 : 0;
            break;
        }
        if (event != EVENT_COMMIT || p != panel || (hilfe != 0 && c == hilfe)) continue;
        if (c == TASTE_JA)
            ergebnis = 2;
        else if (c == TASTE_NEIN)
            ergebnis = 1;
        else if (c == TASTE_ESC)  // No, or Cancel where the box shows it
            ergebnis = neinVorgabe && modus != MELDUNG_JA_NEIN_ABBRECHEN ? 1 : 0;
        else if (c == TASTE_ABBR)
            ergebnis = 0;
    }
    if (modus == 0 || KnopfAnzahl(modus) == 1) {
        if (ergebnis == 1) ergebnis = 2;
    } else if (modus == 1) {
        if (ergebnis == 1) ergebnis = 0;
    } else if (modus == 2) {
        if (ergebnis == 0) ergebnis = 1;
    }
    gMeldungPanel = vorher;
    Entfernen(panel);
    return ende(ergebnis);
}

long lFortschrittHalteAnzahl() {
    return gHalteAnzahl;
}

int FORTSCHRITT(int modus, const char* text, int prozent, int offenLassen) {
    const bool warteCursor = GetWaitCursorState() != 0;
    if (warteCursor) SetWaitCursor(0);
    int ergebnis = 0;
    const int sprache = Sprache();
    switch (modus) {
        case 1: {
            Entfernen(gFortschritt);
            gFortschritt = 0;
            iMeldungDateiRegistrieren();
            const int panel = LoadPanel(pfHauptPanel(), MELDUNG_DATEI, P_STATUS);
            if (panel < 0) break;
            gFortschritt = panel;
            iPanelAnpassen(panel, 60, -1, -1, 1);
            SetPanelAttribute(panel, ATTR_TITLE, kTitelMitteilung[sprache]);
            SetCtrlAttribute(panel, ABBR, ATTR_LABEL_TEXT, pTextAllg(kAbbrechen, sprache));
            SetCtrlVal(panel, PROZENT, 0);
            SetCtrlAttribute(panel, PROZENT, ATTR_LABEL_TEXT, text ? text : "");
            SetCtrlAttribute(panel, ABBR, ATTR_DIMMED, 0);
            KeepCtrlLiveDuringWaits(panel, ABBR, 1);  // Cancel works also while a transfer waits
            InstallPopup(panel);
            SetActiveCtrl(panel, ABBR);
            break;
        }
        case 2: {
            if (!gFortschritt) break;
            int p = 0, c = 0;
            if (GetUserEvent(0, &p, &c) == EVENT_COMMIT && p == gFortschritt && c == ABBR) {
                ergebnis = 1;
                break;
            }
            SetCtrlVal(gFortschritt, PROZENT, std::clamp(prozent, 0, 100));
            break;
        }
        case 3: {
            if (!gFortschritt) break;
            if (offenLassen == 0) {
                SetCtrlVal(gFortschritt, PROZENT, 100);
                ProcessSystemEvents();  // let the panel show the full bar
                ++gHalteAnzahl;
                Delay(FORTSCHRITT_HALTEZEIT);
            }
            Entfernen(gFortschritt);
            gFortschritt = 0;
            break;
        }
        default:
            break;
    }
    // The cursor stays off while the panel is open; closing gives it back.
    if (warteCursor && modus == 3) SetWaitCursor(1);
    return ergebnis;
}
