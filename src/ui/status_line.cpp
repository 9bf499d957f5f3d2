// The status line: fields, layout arithmetic, the fitting of a text to its field and the error
// popup.
#include "ui/status_line.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/statusline.h"
#include "platform/util/charset.h"
#include "state/device_ident.h"

int StatusFarben[STATUS_FARBEN_ANZAHL] = {VAL_LT_GRAY, VAL_BLACK, VAL_RED,  VAL_GREEN,
                                          VAL_YELLOW,  VAL_BLUE,  0x00FFFF, 0xFF00FF};

namespace {

constexpr int kFeldHoehe = 19;
// A text too wide for its field is first shown in a smaller font, down to this share of the field's
// own font size, and only then shortened.
constexpr int kKleinsteSchriftProzent = 70;

struct StatusFelder {
    int panel = 0;
    int anzahl = 0;  // 0: no status line
    int felder[STATUS_MAX_FELDER] = {};
    int breiten[STATUS_MAX_FELDER] = {};
    int spannen[STATUS_MAX_FELDER] = {};  // fields that a field covers besides itself (hidden then)
    int punkte = 0;                       // the fields' font size in points
    // What each field was last given, so that a field is fitted again when its width changes.
    bool geschrieben[STATUS_MAX_FELDER] = {};
    std::string texte[STATUS_MAX_FELDER];
    int textFarben[STATUS_MAX_FELDER] = {};
    int hintergruende[STATUS_MAX_FELDER] = {};
};

StatusFelder g_status;

bool IstFeld(int feld) {
    return g_status.anzahl > 0 && feld >= 0 && feld < g_status.anzahl;
}

// The characters of a UTF-8 text, one string each, so that a cut never splits one.
std::vector<std::string> Zeichen(const std::string& text) {
    std::vector<std::string> z;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        z.push_back(text.substr(i, n));
        i += n;
    }
    return z;
}

std::string Verbinden(const std::vector<std::string>& zeichen) {
    std::string s;
    for (const std::string& z : zeichen) s += z;
    return s;
}

// The field's text without the blank that frames it at either end; "" for a text shorter than two
// characters (a field never written).
std::string FeldText(int feld, int* status) {
    std::string zeile;
    *status = GetTextBoxLine(g_status.panel, g_status.felder[feld], 0, &zeile);
    if (*status < 0) return {};
    std::vector<std::string> z = Zeichen(zeile);
    if (z.size() < 2) return {};
    z.pop_back();
    z.erase(z.begin());
    return Verbinden(z);
}

// Shows a field's given text fitted to the field's present width: in the field's own font, or the
// largest smaller size that holds it whole, else shortened with two dots.
void FeldZeigen(int feld) {
    const auto i = static_cast<std::size_t>(feld);
    const int panel = g_status.panel;
    const int control = g_status.felder[feld];

    std::vector<std::string> z = Zeichen(" " + g_status.texte[i] + " ");
    int feldBreite = 0;
    GetCtrlAttribute(panel, control, ATTR_WIDTH, &feldBreite);
    int breite = 0;
    const auto passt = [&]() {
        return GetCtrlTextWidth(panel, control, Verbinden(z), &breite) != 0 || breite <= feldBreite - 2;
    };
    const int kleinste = std::max(1, g_status.punkte * kKleinsteSchriftProzent / 100);
    int punkte = g_status.punkte;
    if (punkte > 0) {
        SetCtrlAttribute(panel, control, ATTR_TEXT_POINT_SIZE, punkte);
        while (!passt() && punkte > kleinste)
            SetCtrlAttribute(panel, control, ATTR_TEXT_POINT_SIZE, --punkte);
    }
    while (!passt()) {
        if (z.size() <= 4) {
            z.clear();
            break;
        }
        z.pop_back();
        const std::size_t n = z.size();
        z[n - 3] = ".";
        z[n - 2] = ".";
        z[n - 1] = " ";
    }
    SetCtrlAttribute(panel, control, ATTR_TEXT_COLOR, StatusFarben[g_status.textFarben[i]]);
    SetCtrlAttribute(panel, control, ATTR_TEXT_BGCOLOR, StatusFarben[g_status.hintergruende[i]]);
    ResetTextBox(panel, control, Verbinden(z));
}

}  // namespace

void STATUSZEILE_ERSTELLEN(int panel, int* breiten, int anzahl) {
    g_status = StatusFelder{};
    if (anzahl < 1) return;
    if (anzahl > STATUS_MAX_FELDER) anzahl = STATUS_MAX_FELDER;
    if (breiten != nullptr && breiten[0] != -1) {
        int summe = 0;
        bool negativ = false;
        for (int i = 0; i < anzahl; ++i) {
            summe += breiten[i];
            negativ = negativ || breiten[i] < 0;
        }
        if (summe != 100 || negativ) {
            MessagePopup("Warnung", summe > 100 ? "Die Gesamtbreite aller Felder ergibt mehr als 100%!\n"
                                                  "Es werden alle Felder auf die gleiche Breite gesetzt!"
                                                : "Die Gesamtbreite aller Felder ergibt weniger als 100%!\n"
                                                  "Es werden alle Felder auf die gleiche Breite gesetzt!");
            breiten[0] = -1;
        }
    }
    g_status.panel = panel;
    g_status.anzahl = anzahl;
    // With -1 first only that element is read: the caller may pass no more than one.
    const bool gleich = breiten == nullptr || breiten[0] == -1;
    for (int i = 0; i < anzahl; ++i) g_status.breiten[i] = gleich ? -1 : breiten[i];

    const int feld0 = NewCtrl(panel, CTRL_TEXT_BOX, "", 0, 0);
    if (feld0 < 0) {
        g_status = StatusFelder{};
        return;
    }
    SetCtrlAttribute(panel, feld0, ATTR_LABEL_VISIBLE, 0);
    SetCtrlAttribute(panel, feld0, ATTR_HEIGHT, kFeldHoehe);
    int hintergrund = VAL_LT_GRAY;
    if (GetPanelAttribute(panel, ATTR_BACKCOLOR, &hintergrund) == 0) StatusFarben[0] = hintergrund;
    SetCtrlAttribute(panel, feld0, ATTR_TEXT_BGCOLOR, StatusFarben[0]);
    SetCtrlAttribute(panel, feld0, ATTR_FRAME_COLOR, StatusFarben[0]);
    SetCtrlAttribute(panel, feld0, ATTR_CTRL_MODE, 0);
    g_status.felder[0] = feld0;
    GetCtrlAttribute(panel, feld0, ATTR_TEXT_POINT_SIZE, &g_status.punkte);
    for (int i = 1; i < anzahl; ++i) g_status.felder[i] = DuplicateCtrl(panel, feld0, panel, "", 0, 0);
    STATUSZEILE_ANORDNEN();
}

void STATUSZEILE_ANORDNEN() {
    if (g_status.anzahl < 1) return;
    const int panel = g_status.panel;
    const int n = g_status.anzahl;
    int breite = 0;
    int hoehe = 0;
    int feldHoehe = kFeldHoehe;
    if (GetPanelAttribute(panel, ATTR_WIDTH, &breite) < 0 ||
        GetPanelAttribute(panel, ATTR_HEIGHT, &hoehe) < 0)
        return;
    GetCtrlAttribute(panel, g_status.felder[0], ATTR_HEIGHT, &feldHoehe);
    for (int i = 0; i < n; ++i) SetCtrlAttribute(panel, g_status.felder[i], ATTR_TOP, hoehe - feldHoehe);

    int linke[STATUS_MAX_FELDER] = {};
    int breiten[STATUS_MAX_FELDER] = {};
    if (g_status.breiten[0] == -1) {
        // Equal widths: neighbours overlap by 2 pixels, the last field takes the rest.
        const int w = breite / n;
        const int rest = breite % n;
        for (int i = 0; i < n; ++i) {
            linke[i] = i * (w - 2);
            breiten[i] = i == n - 1 ? w + rest + 2 * i : w;
        }
    } else {
        int x = 0;
        for (int i = 0; i < n; ++i) {
            const int w = breite * g_status.breiten[i] / 100;
            linke[i] = x == 0 ? 0 : x - 2;
            x += w;
            breiten[i] = i == n - 1 ? breite - linke[i] : w;
        }
    }
    // A field that spans the ones after it reaches to the right edge of the last, which are hidden.
    for (int i = 0; i < n;) {
        const int letztes = std::min(n - 1, i + g_status.spannen[i]);
        SetCtrlAttribute(panel, g_status.felder[i], ATTR_LEFT, linke[i]);
        SetCtrlAttribute(panel, g_status.felder[i], ATTR_WIDTH, linke[letztes] + breiten[letztes] - linke[i]);
        SetCtrlAttribute(panel, g_status.felder[i], ATTR_VISIBLE, 1);
        for (int k = i + 1; k <= letztes; ++k) SetCtrlAttribute(panel, g_status.felder[k], ATTR_VISIBLE, 0);
        i = letztes + 1;
    }
    // A text fitted to the old width is fitted again: shortened where the field narrowed, whole again
    // where it widened.
    for (int i = 0; i < n; ++i)
        if (g_status.geschrieben[i]) FeldZeigen(i);
}

int STATUSZEILE_SCHREIBEN(const char* text, int feld, int textFarbe, int hintergrundFarbe) {
    if (!IstFeld(feld)) return 1;
    if (textFarbe < 0 || textFarbe >= STATUS_FARBEN_ANZAHL) textFarbe = 1;
    if (hintergrundFarbe < 0 || hintergrundFarbe >= STATUS_FARBEN_ANZAHL) hintergrundFarbe = 0;
    const auto i = static_cast<std::size_t>(feld);
    g_status.geschrieben[i] = true;
    g_status.texte[i] = text ? text : "";
    g_status.textFarben[i] = textFarbe;
    g_status.hintergruende[i] = hintergrundFarbe;
    FeldZeigen(feld);
    return 0;
}

int STATUSZEILE_SPANNE(int feld, int anzahl) {
    if (!IstFeld(feld) || anzahl < 1 || !IstFeld(feld + anzahl - 1)) return 1;
    if (g_status.spannen[feld] == anzahl - 1) return 0;
    g_status.spannen[feld] = anzahl - 1;
    STATUSZEILE_ANORDNEN();
    return 0;
}

int STATUSZEILE_LESEN(char* puffer, std::size_t groesse, int feld) {
    if (!IstFeld(feld) || puffer == nullptr || groesse == 0) return 1;
    int status = 0;
    TEXT_KOPIEREN(puffer, static_cast<int>(groesse), FeldText(feld, &status).c_str());
    return status;
}

int STATUSZEILE_TEXTLAENGE(int* laenge, int feld) {
    if (!IstFeld(feld) || laenge == nullptr) return 1;
    int status = 0;
    *laenge = static_cast<int>(Utf8Length(FeldText(feld, &status)));
    return status;
}

void STATUSZEILE_FEHLER(int code) {
    std::string beschreibung;
    if (code == 0)
        beschreibung = "Es ist kein Statuszeilen Fehler vorhanden!";
    else if (code == 1)
        beschreibung = "Ungültige Feld Position";
    else
        beschreibung = UiErrorText(code);
    MessagePopup(" Interner Statuszeilen Fehler", "Fehler " + std::to_string(code) + "\n\n" + beschreibung);
}

void vStatuszeileVergessen() {
    g_status = StatusFelder{};
}
