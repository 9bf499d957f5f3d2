// The identification window, the hardware-configuration editor and the bit editor.
#include "app/identification.h"

#include <cstring>
#include <string>

#include "app/dialog_wait.h"
#include "app/frame_values.h"
#include "app/help_panels.h"
#include "link/commands.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "platform/util/charset.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/entry_selection.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/param_entry.h"
#include "ui/param_windows.h"
#include "ui/password_dialog.h"
#include "ui/texts.h"
#include "ui/undo_copy.h"
#include "ui/window_builder.h"
#include "ui/window_format.h"
#include "ui_link/limit_check.h"
#include "ui_link/plausibility.h"

namespace {

constexpr int kEintraege = 7;
constexpr int kLeseGruppe = 0xB2;
constexpr int kSchreibGruppe = 0xBB;
constexpr int kErstePosition = 0x20;
constexpr int kKennungNr = 544;
constexpr const char* kStandardKennung = "011101014A02100H";
constexpr int kHilfeFamilie2 = 71140;
constexpr int kHilfeFamilie1 = 51;
constexpr int kModal = 0;

// The bit-coded bytes of the ident and their buttons.
constexpr int kBitBytes[4] = {8, 13, 14, 15};
constexpr int kBitKnoepfe[4] = {SETHW_BIT_8, SETHW_BIT_13, SETHW_BIT_14, SETHW_BIT_15};

constexpr TextZeile kBitBereich = {
    "Der Wert muss zwischen 0 und 207 (CFh) liegen!\nDas Byte bleibt unverändert.",
    "The value must lie between 0 and 207 (CFh)!\nThe byte stays unchanged.",
    "La valeur doit être comprise entre 0 et 207 (CFh)!\nL'octet reste inchangé.", ""};

// The ident as 16 Windows-1252 bytes (undefined codes keep their byte through the conversion).
std::string Bytes(const char* kennung) {
    std::string b;
    if (!Utf8ToCp1252(kennung ? kennung : "", b)) b.clear();
    b.resize(KENNUNG_ZEICHEN, '0');
    return b;
}

// Hides the note and OK of an editor in view mode, moves Cancel up by the note's height and makes
// the panel that much shorter.
void AnsichtLayout(int panel, int note, int ok, int abbrechen) {
    int hoehe = 0, panelHoehe = 0, oben = 0;
    GetCtrlAttribute(panel, note, ATTR_HEIGHT, &hoehe);
    SetCtrlAttribute(panel, note, ATTR_VISIBLE, 0);
    SetCtrlAttribute(panel, ok, ATTR_VISIBLE, 0);
    GetCtrlAttribute(panel, abbrechen, ATTR_TOP, &oben);
    SetCtrlAttribute(panel, abbrechen, ATTR_TOP, oben - hoehe);
    GetPanelAttribute(panel, ATTR_HEIGHT, &panelHoehe);
    SetPanelAttribute(panel, ATTR_HEIGHT, panelHoehe - hoehe);
}

int PanelLaden(int id) {
    iHilfeDateiRegistrieren();
    return LoadPanel(iHauptPanel, HILFE_DATEI, id);
}

// The window's state while it is open.
struct IdFenster {
    ParamEintrag* eintraege = nullptr;
    FensterFormat* format = nullptr;
    int anzahl = 0;
    int nummern[kEintraege] = {};
    int typen[kEintraege] = {};
    bool setzen = false;  // set mode: connected by the window itself, edits go to the card
    int knopf = 0;        // the beside-button of 544
    int kennungEintrag = -1;
    std::string kennungAnfang;  // 544 as shown at opening
};

int Schreiben(IdFenster& f, int anzahl, int position) {
    return GRUPPEN_SCHREIBEN(kSchreibGruppe, anzahl, position, f.typen, f.nummern, f.anzahl);
}

void Anzeigen(IdFenster& f) {
    iParamFensterAnzeigen(f.eintraege, f.anzahl, "i", 0, 0, 0);
}

// An edited entry: its text (a blank for an empty one) into the data set and onto the card; an
// invalid ident is refused and 544 alone is restored.
void Bearbeitet(IdFenster& f, int i) {
    ParamEintrag& e = f.eintraege[i];
    if (e.iTyp == PARAM_TYP_TEXT) {
        char text[PARAM_TEXT_MAX_BYTES] = "";
        GetCtrlVal(e.iPanel, e.iCtrl, text, sizeof text);
        if (text[0] == '\0') std::strcpy(text, " ");
        if (e.iNummer == kKennungNr && iKennungPruefen(text) != 0) {
            MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "",
                    "Die Hardware-Konfiguration ist falsch!\nEs wird wieder der alte Wert hergestellt!", -1);
            // Only 544 goes back: the other entries' edits are on the card already and stay shown,
            // so the data set keeps what the card holds.
            iSetParamWert(kKennungNr, 0, f.kennungAnfang.c_str(), 0, 0.0);
            SetCtrlVal(e.iPanel, e.iCtrl, f.kennungAnfang);
            return;
        }
        iSetParamWert(e.iNummer, 0, text, 0, 0.0);
    } else if (e.iTyp == PARAM_TYP_REAL || e.iTyp == PARAM_TYP_REAL_FELD) {
        GetCtrlVal(e.iPanel, e.iCtrl, static_cast<double*>(e.pWert[0]));
    } else {
        GetCtrlVal(e.iPanel, e.iCtrl, static_cast<int*>(e.pWert[0]));
    }
    Schreiben(f, 1, e.iSchreibPos);
    SET_DATEN_GEAENDERT(1);
}

void Editor(IdFenster& f) {
    char kennung[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(kKennungNr, 0, kennung, sizeof kennung);
    if (!iHardwareKonfiguration(kennung, sizeof kennung, f.setzen ? 0 : 1)) return;
    iSetParamWert(kKennungNr, 0, kennung, 0, 0.0);
    const int position = f.kennungEintrag >= 0 ? f.eintraege[f.kennungEintrag].iSchreibPos : 0x23;
    Schreiben(f, 1, position);
    SET_DATEN_GEAENDERT(1);
    Anzeigen(f);
}

// Places the beside-button right of 544's control: same top, 10 pixels to its right, 2 higher.
void KnopfSetzen(IdFenster& f) {
    if (f.kennungEintrag < 0) return;
    const ParamEintrag& e = f.eintraege[f.kennungEintrag];
    int oben = 0, links = 0, breite = 0, hoehe = 0;
    GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_TOP, &oben);
    GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_LEFT, &links);
    GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_WIDTH, &breite);
    GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_HEIGHT, &hoehe);
    f.knopf = NewCtrl(e.iPanel, CTRL_COMMAND_BUTTON, f.setzen ? "Set" : "Show", oben, links + breite + 10);
    if (f.knopf <= 0) return;
    SetCtrlAttribute(e.iPanel, f.knopf, ATTR_HEIGHT, hoehe + 2);
    SetCtrlAttribute(e.iPanel, f.knopf, ATTR_WIDTH, f.setzen ? 30 : 40);
}

// Runs the window until OK or Cancel.
void Schleife(IdFenster& f) {
    const int panel = f.format->iPanel[0];
    for (;;) {
        int p = 0, c = 0;
        // No event from a waiting call (no display left): the window ends as with Cancel.
        const bool keins = GetUserEvent(1, &p, &c) <= 0;
        if (keins) {
            p = panel;
            c = f.format->iAbbrechenButton > 0 ? f.format->iAbbrechenButton : f.format->iOkButton;
        }
        if (p == panel && c == f.format->iOkButton && c > 0) {
            if (GET_DATEN_GEAENDERT()) {
                if (iGrenzwertPruefung("p", 0) != 0) iGrenzwertMeldung(0);
                if (f.setzen) KARTE_BEFEHL(BEF_UEBERNEHMEN);
            }
            SET_DATEN_GEAENDERT(0);
            return;
        }
        if (p == panel && c == f.format->iAbbrechenButton && c > 0) {
            if (GET_DATEN_GEAENDERT()) {
                iWerteZuruecksetzen(f.eintraege, f.anzahl, 0);
                if (f.setzen && Schreiben(f, f.anzahl, kErstePosition) == 0) KARTE_BEFEHL(BEF_UEBERNEHMEN);
            }
            SET_DATEN_GEAENDERT(0);
            return;
        }
        if (f.kennungEintrag >= 0 && p == f.eintraege[f.kennungEintrag].iPanel && c == f.knopf) {
            Editor(f);
            continue;
        }
        for (int i = 0; i < f.anzahl; ++i)
            if (f.eintraege[i].iPanel == p && f.eintraege[i].iCtrl == c) Bearbeitet(f, i);
    }
}

}  // namespace

void vKartenIdentifikation() {
    IdFenster f;
    f.eintraege = pNewParamEintraege(kEintraege);
    f.format = pNewFensterFormat(1);
    const int sprache = Sprache();
    if (!f.eintraege || !f.format) {
        MessagePopup(pTextAllg(28, sprache), pTextAllg(29, sprache));
        iFreeParamEintraege(f.eintraege);
        iFreeFensterFormat(f.format);
        return;
    }
    const std::string kennungVorher = GET_GERAETEKENNUNG(0);
    char kartentyp[4] = "";
    bool offen = true;
    if (GET_ONLINE()) {
        KARTENTYP_TEXT(kartentyp);
    } else {
        SET_GERAETEKENNUNG(kStandardKennung);
        KARTENTYP_TEXT(kartentyp);
        offen = false;
        if (iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, sprache) != 0) {
            SET_ONLINE(1);
            offen = GERAET_SUCHEN(1, 0) == 0 &&
                    GRUPPEN_LESEN(kLeseGruppe, kEintraege, kErstePosition, nullptr, nullptr, 0) == 0;
            SET_ONLINE(0);
            f.setzen = offen;
        }
    }
    bool gebaut = false;
    if (offen) {
        f.anzahl = iParamEintraegeSuchen("B", kartentyp, "i", f.eintraege, 0, kEintraege);
        iParamEintraegeFuellen("B", f.eintraege, 0, f.anzahl, f.nummern, f.typen);
        if (iGetFensterFormat("B", f.format) != 0) {
            MessagePopup(" Interner Fehler!",
                         "Fenster 'Hilfe_Morvelan-Elektronik Identifikation' nicht gefunden!");
        } else {
            for (int i = 0; i < f.anzahl; ++i)
                if (f.eintraege[i].iNummer == kKennungNr) f.kennungEintrag = i;
            char kennung[PARAM_TEXT_MAX_BYTES] = "";
            iGetParamText(kKennungNr, 0, kennung, sizeof kennung);
            f.kennungAnfang = kennung;
            iSetLayoutMass(1, 260);
            iSetLayoutMass(2, (f.setzen ? 30 : 40) + 10);
            iSetLayoutMass(3, 0);
            iParamFensterAufbauen(f.eintraege, f.anzahl, f.format,
                                  GET_VL6_FAMILIE() ? kHilfeFamilie2 : kHilfeFamilie1, kModal);
            gebaut = true;
            Anzeigen(f);
            iWerteSichern(f.eintraege, f.anzahl, 0);
            KnopfSetzen(f);
            SET_ONLINE(1);
            Schleife(f);
            if (f.setzen) SET_ONLINE(0);
        }
    }
    if (gebaut) {
        iParamFensterSchliessen(f.eintraege, f.anzahl, f.format, kModal);
        iSetLayoutMass(-1, -1);
    }
    iFreeParamEintraege(f.eintraege);
    iFreeFensterFormat(f.format);
    // The program takes a changed ident only when it reads the card's identification again.
    SET_GERAETEKENNUNG(kennungVorher.c_str());
}

int iHardwareKonfiguration(char* kennung, int groesse, int ansicht) {
    if (!kennung || groesse <= KENNUNG_ZEICHEN) return 0;
    const int panel = PanelLaden(SETHW);
    if (panel < 0) return 0;
    std::string bytes = Bytes(kennung);
    for (int i = 0; i < KENNUNG_ZEICHEN; ++i) {
        SetCtrlVal(panel, SETHW_BYTE_0 + i, static_cast<unsigned char>(bytes[i]));
        if (ansicht) SetCtrlAttribute(panel, SETHW_BYTE_0 + i, ATTR_CTRL_MODE, 0);
    }
    if (ansicht) AnsichtLayout(panel, SETHW_TEXTMSG, SETHW_OK, SETHW_EXIT);
    vSchliessenMelden(panel);
    InstallPopup(panel);
    int ergebnis = 0;
    for (bool weiter = true; weiter;) {
        SetCtrlVal(panel, SETHW_KONFIG, Cp1252ToUtf8(bytes));
        const int c = iPanelWarten(panel);
        if (c == 0) break;  // the close box: as Cancel
        if (c == SETHW_OK && !ansicht) {
            const std::string text = Cp1252ToUtf8(bytes);
            if (iKennungPruefen(text.c_str()) == 0 && static_cast<int>(text.size()) < groesse) {
                std::memcpy(kennung, text.c_str(), text.size() + 1);
                ergebnis = 1;
                weiter = false;
            }
        } else if (c == SETHW_EXIT) {
            weiter = false;
        } else if (c >= SETHW_BYTE_0 && c < SETHW_BYTE_0 + KENNUNG_ZEICHEN) {
            // 0 would end the ident early: a byte holds 1 to 255. Anything else is refused with
            // the setting range, and the field shows the byte it holds again.
            int aus = 0;
            const int wert = iIntEingabe(panel, c, &aus, 1, 255, INT_BEREICH_NUR_ZEIGEN, 0);
            if (!aus) bytes[c - SETHW_BYTE_0] = static_cast<char>(wert);
        } else {
            for (int k = 0; k < 4; ++k) {
                if (c != kBitKnoepfe[k]) continue;
                auto byte = static_cast<unsigned char>(bytes[kBitBytes[k]]);
                if (iBitEditor(&byte, ansicht)) {
                    bytes[kBitBytes[k]] = static_cast<char>(byte);
                    SetCtrlVal(panel, SETHW_BYTE_0 + kBitBytes[k], static_cast<int>(byte));
                }
            }
        }
    }
    RemovePopup(0);
    DiscardPanel(panel);
    return ergebnis;
}

int iBitEditor(unsigned char* byte, int ansicht) {
    if (!byte) return 0;
    const int panel = PanelLaden(SETBIT);
    if (panel < 0) return 0;
    // The value is the character code less 30h, taken as 0 to 255.
    int wert = (*byte - 0x30) & 0xFF;
    for (int k = 0; k < 8; ++k) {
        SetCtrlVal(panel, SETBIT_BIT_0 + k, (wert >> k) & 1);
        if (ansicht) SetCtrlAttribute(panel, SETBIT_BIT_0 + k, ATTR_CTRL_MODE, 0);
    }
    if (ansicht) AnsichtLayout(panel, SETBIT_TEXTMSG, SETBIT_OK, SETBIT_EXIT);
    vSchliessenMelden(panel);
    InstallPopup(panel);
    int ergebnis = 0;
    for (bool weiter = true; weiter;) {
        SetCtrlVal(panel, SETBIT_BYTE, wert);
        const int c = iPanelWarten(panel);
        if (c == 0) break;  // the close box: as Cancel
        if (c >= SETBIT_BIT_0 && c < SETBIT_BIT_0 + 8) {
            int an = 0;
            GetCtrlVal(panel, c, &an);
            const int bit = 1 << (c - SETBIT_BIT_0);
            wert = an ? (wert | bit) : (wert & ~bit);
        } else if (c == SETBIT_OK && !ansicht) {
            // Above CFh the value plus 30h would not fit the byte and wrap to a control character.
            if (wert > BIT_WERT_MAX) {
                MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", pTextWahl(&kBitBereich, Sprache()), -1);
                continue;
            }
            *byte = static_cast<unsigned char>(wert + 0x30);
            ergebnis = 1;
            weiter = false;
        } else if (c == SETBIT_EXIT) {
            weiter = false;
        }
    }
    RemovePopup(0);
    DiscardPanel(panel);
    return ergebnis;
}
