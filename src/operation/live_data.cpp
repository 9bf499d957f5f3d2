#include "operation/live_data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "link/commands.h"
#include "operation/live_requests.h"
#include "operation/menu_refresh.h"
#include "platform/gui/gui.h"
#include "platform/util/clock.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/hooks.h"
#include "state/presentation.h"
#include "state/program_state.h"
#include "ui/entry_selection.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/modeless.h"
#include "ui/param_windows.h"
#include "ui/texts.h"
#include "ui/window_builder.h"

AnaDatenFensterZustand AnaDatenFenster;

namespace {

constexpr const char* kCode = "A";
constexpr const char* kKlasse = "v";
constexpr int kGruppe = 0xE0;
constexpr int kErstePosition = 0x20;
constexpr int kStartKapazitaet = 45;

constexpr int kEingaenge = 1010;
constexpr int kAusgaenge = 1011;
constexpr int kGeraetezustand = 1012;
constexpr int kStatus1 = 1013;
constexpr int kStatus2 = 1014;
constexpr int kFensterErreicht = 1022;
constexpr int kDrehzahl = 1029;
constexpr int kRegeldifferenz = 1017;
constexpr int kStellgroesse = 11039;

constexpr int kHellgelb = 0xFFFF99;
constexpr int kWeiss = 0xFFFFFF;
// Without an exchange to pace it (demo mode) the modal loop waits this long between passes.
constexpr double kAnzeigeTakt = 0.04;

AnaDatenFensterZustand& Z = AnaDatenFenster;

bool IstLampe(int nr) {
    return nr == 1018 || nr == 1019 || nr == 11040 || nr == 11041 || nr == 11042;
}
bool IstReihe(int nr) {
    return nr == kEingaenge || nr == kAusgaenge;
}
bool ZweiMagnetModus() {
    const int modus = GET_BETRIEBSART();
    return modus == -9 || modus == -10;
}

int Fenster() {
    return Z.pFormat ? Z.pFormat->iPanel[0] : 0;
}

int Lesen(int modus, int anzahl) {
    return WERTE_LESEN(modus, kErstePosition, anzahl, kGruppe, Z.iNummern.data(), Z.iTypen.data(),
                       Z.sKartentyp);
}

void Freigeben() {
    iFreeParamEintraege(Z.pEintraege);
    iFreeFensterFormat(Z.pFormat);
    Z.pEintraege = nullptr;
    Z.pFormat = nullptr;
    Z.iAnzahl = 0;
    Z.iNummern.clear();
    Z.iTypen.clear();
}

// Takes the window off the screen and out of the list of modeless windows.
void Schliessen() {
    iParamFensterSchliessen(Z.pEintraege, Z.iAnzahl, Z.pFormat, Z.iArt);
    iFensterAbmelden(FENSTER_ISTWERTE);
    Z.bGeschlossen = 1;
}

// The text control beside a lamp, or 0.
int TextCtrl(const ParamEintrag& e) {
    return e.iEinheitCtrl;
}

void LampeZeigen(const ParamEintrag& e, bool an) {
    SetCtrlVal(e.iPanel, e.iCtrl, an ? 1 : 0);
    if (TextCtrl(e) != 0) SetCtrlVal(e.iPanel, TextCtrl(e), an ? "(1)" : "(0)");
}

// What the display passes wrote last into the controls of each entry: a pass writes only what
// changed since. A window that follows a card shows mostly the same values from one cycle to the
// next, and every write looks its control up and formats the value to compare it with the screen.
// A pass with the dimming (`first`) forgets it and writes everything, as does a pass over other
// entries.
class Gezeigt {
  public:
    void Vergessen(const ParamEintrag* eintraege, int anzahl) {
        eintraege_ = eintraege;
        werte_.assign(static_cast<std::size_t>(std::max(anzahl, 0)), Wert{});
    }
    // True when entry i shows `zahl` and `text` already; otherwise notes them as shown.
    bool Schon(const ParamEintrag* eintraege, int anzahl, int i, double zahl, std::string_view text = {}) {
        if (eintraege != eintraege_ || static_cast<std::size_t>(anzahl) != werte_.size())
            Vergessen(eintraege, anzahl);
        Wert& w = werte_[static_cast<std::size_t>(i)];
        if (w.gueltig && w.zahl == zahl && w.text == text) return true;
        w = {true, zahl, std::string(text)};
        return false;
    }

  private:
    struct Wert {
        bool gueltig = false;
        double zahl = 0.0;
        std::string text;
    };
    const ParamEintrag* eintraege_ = nullptr;
    std::vector<Wert> werte_;
};
Gezeigt g_gezeigt;

// The element index of entry i: its place in the run of entries of the same parameter.
int ElementIndex(const ParamEintrag* e, int i) {
    int idx = 0;
    while (i - idx > 0 && e[i - idx - 1].iNummer == e[i].iNummer) ++idx;
    return idx;
}

// Step 2 of the build: the lamps of a row are labelled with their position (1, 2, ...); every
// lamp gets the text beside it that shows its state.
void LampenBeschriften(ParamEintrag* e, int anzahl) {
    int zaehler[2] = {0, 0};
    for (int i = 0; i < anzahl; ++i) {
        const int nr = e[i].iNummer;
        if (IstReihe(nr)) {
            const int k = ++zaehler[nr == kAusgaenge ? 1 : 0];
            const std::size_t laenge = std::strlen(e[i].sName);
            if (laenge > 0) std::snprintf(e[i].sName + laenge, sizeof e[i].sName - laenge, " %d", k);
        }
        if (IstReihe(nr) || IstLampe(nr)) std::snprintf(e[i].sEinheit, sizeof e[i].sEinheit, "(0)");
    }
}

// Step 6 of the build: the control value 11039 lines up left with the control deviation 1017.
void StellgroesseAusrichten(ParamEintrag* e, int anzahl) {
    const ParamEintrag* regel = nullptr;
    ParamEintrag* stell = nullptr;
    for (int i = 0; i < anzahl; ++i) {
        if (e[i].iNummer == kRegeldifferenz && !regel) regel = &e[i];
        if (e[i].iNummer == kStellgroesse && !stell) stell = &e[i];
    }
    if (!regel || !stell || regel->iCtrl <= 0 || stell->iCtrl <= 0) return;
    int links = 0;
    if (GetCtrlAttribute(regel->iPanel, regel->iCtrl, ATTR_LEFT, &links) == 0)
        SetCtrlAttribute(stell->iPanel, stell->iCtrl, ATTR_LEFT, links);
    if (GetCtrlAttribute(regel->iPanel, regel->iCtrl, ATTR_LABEL_LEFT, &links) == 0)
        SetCtrlAttribute(stell->iPanel, stell->iCtrl, ATTR_LABEL_LEFT, links);
    if (regel->iEinheitCtrl > 0 && stell->iEinheitCtrl > 0 &&
        GetCtrlAttribute(regel->iPanel, regel->iEinheitCtrl, ATTR_LEFT, &links) == 0)
        SetCtrlAttribute(stell->iPanel, stell->iEinheitCtrl, ATTR_LEFT, links);
}

// Builds the window and starts the cyclic read; false when nothing opened.
bool Aufbauen() {
    Freigeben();
    KARTENTYP_TEXT(Z.sKartentyp);
    // The selection has no upper bound (every lamp takes an entry): grow until it fits.
    int kapazitaet = kStartKapazitaet;
    for (;;) {
        Z.pEintraege = pNewParamEintraege(kapazitaet);
        if (!Z.pEintraege) break;
        Z.iAnzahl = iParamEintraegeSuchen(kCode, Z.sKartentyp, kKlasse, Z.pEintraege, 0, kapazitaet);
        if (Z.iAnzahl < kapazitaet) break;
        iFreeParamEintraege(Z.pEintraege);
        kapazitaet *= 2;
    }
    Z.pFormat = pNewFensterFormat(1);
    if (!Z.pEintraege || !Z.pFormat) {
        const int sprache = GET_SPRACHE();
        MessagePopup(pTextAllg(28, sprache), pTextAllg(29, sprache));
        Freigeben();
        return false;
    }
    iBefehlWertAnzahl(&Z.iWertAnzahl, kGruppe);
    const std::size_t listen = static_cast<std::size_t>(std::max<int>(Z.iAnzahl, Z.iWertAnzahl)) + 1;
    Z.iNummern.assign(listen, 0);
    Z.iTypen.assign(listen, 0);
    iParamEintraegeFuellen(kCode, Z.pEintraege, 0, Z.iAnzahl, Z.iNummern.data(), Z.iTypen.data());
    if (iGetFensterFormat(kCode, Z.pFormat) != 0) {
        MessagePopup(" Interner Fehler!", "Fenster 'Analyse_Daten' nicht gefunden!");
        Freigeben();
        return false;
    }
    LampenBeschriften(Z.pEintraege, Z.iAnzahl);

    const bool zweiMagnete = ZweiMagnetModus();
    if (zweiMagnete) iSetLayoutMass(LAYOUT_ZEILEN_ABSTAND, 23);
    Z.iHilfeKontext = GET_VL6_FAMILIE() ? 71010 : 40;
    Z.iArt = iBefehlFensterOffen() ? FENSTER_ISTWERTE : 0;
    iParamFensterAufbauen(Z.pEintraege, Z.iAnzahl, Z.pFormat, Z.iHilfeKontext, Z.iArt);
    if (zweiMagnete) {
        iSetLayoutMass(LAYOUT_ALLE, 0);
        int oben = 0;
        if (GetPanelAttribute(Fenster(), ATTR_TOP, &oben) == 0)
            SetPanelAttribute(Fenster(), ATTR_TOP, oben - 20);
    }
    const int kartentyp = GET_KARTENTYP();
    if (GET_SOLLWERTVORGABE() && (kartentyp == 1 || kartentyp == 2) && !zweiMagnete)
        StellgroesseAusrichten(Z.pEintraege, Z.iAnzahl);
    SetActivePanel(Fenster());
    SetActiveCtrl(Fenster(), Z.pFormat->iOkButton);

    // The lamps of a row share one value: one list entry per parameter.
    int m = 0;
    for (int i = 0; i < Z.iAnzahl; ++i) {
        if (m > 0 && Z.iNummern[i] == Z.iNummern[m - 1]) continue;
        Z.iNummern[m] = Z.iNummern[i];
        Z.iTypen[m] = Z.iTypen[i];
        ++m;
    }
    std::fill(Z.iNummern.begin() + m, Z.iNummern.end(), 0);
    std::fill(Z.iTypen.begin() + m, Z.iTypen.end(), 0);

    if (Lesen(ZYKLUS_START_LESEN, Z.iWertAnzahl) != 0) {
        iParamFensterSchliessen(Z.pEintraege, Z.iAnzahl, Z.pFormat, Z.iArt);
        Freigeben();
        return false;
    }
    Z.bGeschlossen = 0;
    Z.bErsteAnzeige = 1;
    return true;
}

// One pass: display, then a stop or restart request, else the user's event or one cycle read.
void Zyklus() {
    ShowAnaDatenWerte(Z.bErsteAnzeige, Z.pEintraege, Z.iAnzahl);
    Z.bErsteAnzeige = 0;
    if (bAnaStopAnfrage) {
        Lesen(ZYKLUS_STOP, Z.iWertAnzahl);
        bAnaStopAnfrage = 0;
    } else if (bAnaNeustartAnfrage) {
        Lesen(ZYKLUS_START_LESEN, Z.iWertAnzahl);
        bAnaNeustartAnfrage = 0;
    } else {
        int panel = 0, control = 0;
        bool ereignis = false;
        if (Z.iArt == FENSTER_ISTWERTE) {
            ProcessSystemEvents();
            ereignis = iGetEvent(&panel, &control, Fenster()) == 1;
        } else {
            ereignis = GetUserEvent(0, &panel, &control) > 0;
        }
        if (!ereignis) {
            if (Lesen(ZYKLUS_LESEN, Z.iWertAnzahl) != 0) {
                Schliessen();
                return;
            }
            if (Z.iArt == 0 && GET_DEMO()) Delay(kAnzeigeTakt);
        } else if (panel == Fenster() && control == Z.pFormat->iOkButton) {
            Lesen(ZYKLUS_STOP, Z.iWertAnzahl);
            Schliessen();
            vAnaAnfragenLoeschen();
            return;
        } else if (panel == Fenster() && control == Z.pFormat->iHilfeButton && Z.iArt == FENSTER_ISTWERTE) {
            // The modal window's Help button shows the help through its own callback.
            showHelp(panel, control, EVENT_COMMIT, &Z.iHilfeKontext, 0, 0);
        }
    }
    if (iAnaNeuBewerten) {
        for (int i = 0; i < Z.iAnzahl; ++i) {
            ParamEintrag& e = Z.pEintraege[i];
            e.bGesperrt = iParamGesperrt(e.iNummer, ElementIndex(Z.pEintraege, i), kCode);
        }
        Z.bErsteAnzeige = 1;
        iAnaNeuBewerten = 0;
    }
    if (iBefehlFensterOffen()) {
        const int s1 = GET_STATUSBYTE(1), s2 = GET_STATUSBYTE(2);
        if (s1 != Z.iLetzterStatus[0] || s2 != Z.iLetzterStatus[1]) {
            vMenueAktualisierenModus(5);
            Z.iLetzterStatus[0] = s1;
            Z.iLetzterStatus[1] = s2;
        }
    }
}

}  // namespace

void RunAnaDaten() {
    if (Z.bGeschlossen && !Aufbauen()) return;
    if (Z.iArt == FENSTER_ISTWERTE) {
        Zyklus();
    } else {
        while (!Z.bGeschlossen) Zyklus();
    }
    if (Z.bGeschlossen) Freigeben();
}

void ShowAnaDatenWerte(unsigned char first, ParamEintrag* entries, int count) {
    if (!entries || count <= 0) return;
    if (first == 1) {
        g_gezeigt.Vergessen(entries, count);
        for (int i = 0; i < count; ++i) {
            const ParamEintrag& e = entries[i];
            SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_DIMMED, e.bGesperrt ? 1 : 0);
            if (e.iEinheitCtrl > 0)
                SetCtrlAttribute(e.iPanel, e.iEinheitCtrl, ATTR_DIMMED, e.bGesperrt ? 1 : 0);
            if (e.iNummer == kDrehzahl)
                SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_TEXT_BGCOLOR,
                                 GET_BETRIEBSART() == -4 && GET_SKALIERUNG_NEUTRAL() ? kHellgelb : kWeiss);
        }
    }
    char karte[4];
    KARTENTYP_TEXT(karte);
    for (int i = 0; i < count;) {
        const ParamEintrag& e = entries[i];
        if (!std::strstr(e.sKlasse, karte) || !e.pWert[0]) {
            ++i;
            continue;
        }
        int gesperrt = 0;
        GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_DIMMED, &gesperrt);
        const int nr = e.iNummer;
        if (IstReihe(nr)) {
            // The row's lamps are the entries of this parameter that follow; a text shorter than the
            // row (a card that answers fewer characters) leaves the remaining lamps off.
            const char* text = static_cast<const char*>(e.pWert[0]);
            const std::size_t laenge = strnlen(text, PARAM_TEXT_BYTES);
            const int n = std::max(GET_TABELLENWERT(nr == kAusgaenge ? 1 : 0), 1);
            int k = 0;
            std::string an;
            for (; k < n && i + k < count && entries[i + k].iNummer == nr; ++k)
                an += !gesperrt && static_cast<std::size_t>(k) < laenge && text[k] == '1' ? '1' : '0';
            if (!g_gezeigt.Schon(entries, count, i, 0.0, an))
                for (int j = 0; j < k; ++j)
                    LampeZeigen(entries[i + j], an[static_cast<std::size_t>(j)] == '1');
            i += std::max(k, 1);
            continue;
        }
        if (IstLampe(nr)) {
            const char* text = static_cast<const char*>(e.pWert[0]);
            const bool an = !gesperrt && text[0] == '1';
            if (!g_gezeigt.Schon(entries, count, i, an ? 1.0 : 0.0)) LampeZeigen(e, an);
        } else if (nr == kGeraetezustand) {
            pfKartenStatus(0, 0, -1, nullptr, *static_cast<const int*>(e.pWert[0]), 0);
        } else if (nr == kStatus1) {
            SET_STATUSBYTE(1, *static_cast<const int*>(e.pWert[0]) & 0xFF);
        } else if (nr == kStatus2) {
            SET_STATUSBYTE(2, *static_cast<const int*>(e.pWert[0]) & 0xFF);
            if (GET_STATUSBYTE(2) & 0x80) {
                // The status handling may use the link (re-read the card): out of the cyclic read.
                Lesen(ZYKLUS_STOP, Z.iWertAnzahl);
                pfKartenStatus(0, 0, -1, nullptr, 0, 0);
                Lesen(ZYKLUS_START_LESEN, -1);
            } else {
                pfKartenStatus(0, 0, -1, nullptr, 0, 0);
            }
        } else if (nr == kFensterErreicht) {
            // Read with the others, never shown.
        } else if (e.iTyp == PARAM_TYP_REAL || e.iTyp == PARAM_TYP_REAL_FELD) {
            const double wert = *static_cast<const double*>(e.pWert[0]);
            const double zahl = gesperrt ? 0.0 : dRundeAufRaster(wert, e.dInkrement, 0, 0.0, 0.0);
            if (!g_gezeigt.Schon(entries, count, i, zahl)) SetCtrlVal(e.iPanel, e.iCtrl, zahl);
        } else if (e.iTyp == PARAM_TYP_INT || e.iTyp == PARAM_TYP_INT_FELD) {
            const int zahl = gesperrt ? 0 : *static_cast<const int*>(e.pWert[0]);
            if (!g_gezeigt.Schon(entries, count, i, zahl)) SetCtrlVal(e.iPanel, e.iCtrl, zahl);
        } else if (e.iTyp == PARAM_TYP_TEXT) {
            const char* text = static_cast<const char*>(e.pWert[0]);
            if (!g_gezeigt.Schon(entries, count, i, 0.0, text)) SetCtrlVal(e.iPanel, e.iCtrl, text);
        }
        ++i;
    }
}
