// The interface windows (RS-232 and USB) and the language window, on the parameter frame's records
// in a reduced form: selection, filling, layout and build as the configuration windows do them, a
// loop that waits for each user event, and a close that leaves the dialog flags alone.
#include "dialogs/interface_windows.h"

#include <cctype>

#include "app/konfig.h"
#include "app/online.h"
#include "dialogs/param_frame.h"
#include "link/commands.h"
#include "link/search.h"
#include "link/transport.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "ui/message_box.h"
#include "ui/param_windows.h"
#include "ui/texts.h"
#include "ui/undo_copy.h"

namespace {

constexpr const char* kSchnittstelleNichtGefunden = "Fenster 'Configuration_Interface' nicht gefunden!";
constexpr const char* kSpracheNichtGefunden = "Fenster 'Configuration_Sprache' nicht gefunden!";

constexpr int kComPort = 53;
constexpr int kSprache = 61;
// The USB identification texts, in the order the link gives them.
constexpr int kUsbTexte[6] = {81, 82, 83, 84, 85, 86};

const TextZeile kSchliessenFrage = {"Soll die Verbindung abgebrochen werden?",
                                    "Do you want to close the connection?",
                                    "Voulez-vous fermer la connexion?"};
const TextZeile kTestFrage = {"Möchten Sie die RS232 Verbindung testen?",
                              "Do you want to test the serial connection?",
                              "Voulez-vous vérifier la connexion RS232?"};
const TextZeile kTestGut = {"Die RS232 Verbindung funktioniert!", "The RS232 connection is OK!",
                            "La connexion RS232 est en ordre!"};
const TextZeile kTestSchlecht = {
    "Die RS232 Verbindung funktioniert nicht!\nDer Ausgangs Port wird zurückgesetzt.",
    "The RS232 connection is not OK!\nThe output port will be set back.",
    "La connexion RS232 n'est pas en ordre!\nLa sortie sera mettre en arrière."};
const TextZeile kKeinGeraet = {
    "Es wurde kein MORVELAN Gerät gefunden!\nBitte überprüfen Sie, dass ein MORVELAN Gerät angeschlossen und "
    "eingeschaltet ist.\n",
    "No MORVELAN device can be found on the system!\nMake sure the a MORVELAN device is plugged in and "
    "powered",
    "La systéme n'a pas trouvé une appareil MORVELAN!\nVeuillez s.v.p. verifier, si une appareil MORVELAN "
    "est "
    "vraiment connecté et en service."};

const char* Text(const TextZeile& zeile) {
    return pTextWahl(&zeile, ParDialog.iSprache);
}

// Takes the window off the screen and frees its records; the dialog flags stay as they are.
void Schliessen() {
    if (ParFenster.bGebaut)
        iParamFensterSchliessen(ParFenster.pEintraege, ParDialog.iAnzahl, ParFenster.pFormat, 0);
    iFreeParamEintraege(ParFenster.pEintraege);
    iFreeFensterFormat(ParFenster.pFormat);
    ParFenster = ParFensterDaten{};
}

// Records, selection of `code` with `klasse`, filling and layout. False when it failed (after the
// memory or internal-error popup; nothing is left open).
bool Anlegen(int kapazitaet, const char* code, const char* klasse, const char* nichtGefunden) {
    if (!bParSpeicherAnlegen(kapazitaet)) return false;
    KARTENTYP_TEXT(ParDialog.sKartentyp);
    ParDialog.iAnzahl = iParWaehlen(code, klasse, 0);
    vParFuellen(code, 0, ParDialog.iAnzahl);
    if (bParLayout(code, nichtGefunden)) return true;
    Schliessen();
    return false;
}

// Waits for the next user event of the window. A waiting call that gives up (no display left) ends
// the window as its Cancel button would, or its OK where it has none.
void Warten(int& panel, int& control) {
    const FensterFormat& f = *ParFenster.pFormat;
    ParFenster.bSchleife = true;
    ParFenster.bEreignis = false;
    if (GetUserEvent(1, &panel, &control) <= 0) {
        panel = f.iPanel[0];
        control = f.iAbbrechenButton > 0 ? f.iAbbrechenButton : f.iOkButton;
    }
    ParFenster.bEreignis = true;
}

bool Knopf(int panel, int control, int knopf) {
    return knopf > 0 && panel == ParFenster.pFormat->iPanel[0] && control == knopf;
}

// The entry of parameter `nr` whose control sent the event; null for another control.
ParamEintrag* EintragVon(int nr, int panel, int control) {
    for (int i = 0; i < ParDialog.iAnzahl; ++i) {
        ParamEintrag& e = ParFenster.pEintraege[i];
        if (e.iNummer == nr && e.iCtrl > 0 && e.iPanel == panel && e.iCtrl == control) return &e;
    }
    return nullptr;
}

void PortZeigen(int port) {
    for (int i = 0; i < ParDialog.iAnzahl; ++i) {
        const ParamEintrag& e = ParFenster.pEintraege[i];
        if (e.iNummer == kComPort && e.iCtrl > 0) SetCtrlVal(e.iPanel, e.iCtrl, port);
    }
}

// The loop of a window with OK, Cancel and the list of parameter `nr`: OK ends it when `ok` returns
// true; Cancel puts back the values of opening and ends it; a value chosen in the list goes to
// `gewaehlt`.
template <typename Ok, typename Gewaehlt>
void Schleife(int nr, Ok ok, Gewaehlt gewaehlt) {
    const FensterFormat& f = *ParFenster.pFormat;
    for (bool fertig = false; !fertig;) {
        int panel = 0, control = 0;
        Warten(panel, control);
        if (Knopf(panel, control, f.iOkButton)) {
            fertig = ok();
        } else if (Knopf(panel, control, f.iAbbrechenButton)) {
            iWerteZuruecksetzen(ParFenster.pEintraege, ParDialog.iAnzahl, 0);
            fertig = true;
        } else if (const ParamEintrag* e = EintragVon(nr, panel, control)) {
            int wert = 0;
            GetCtrlVal(e->iPanel, e->iCtrl, &wert);
            gewaehlt(wert);
        }
    }
}

void GrossBuchstaben(char* text) {
    for (char* z = text; *z; ++z)
        if (static_cast<unsigned char>(*z) < 0x80)
            *z = static_cast<char>(std::toupper(static_cast<unsigned char>(*z)));
}

}  // namespace

void vKonfigSchnittstelleRS232() {
    const int onlineAlt = GET_ONLINE();
    const int portAlt = GET_COMPORT();
    int gewaehlt = 0;  // the port last chosen in the list; 0 none
    if (!Anlegen(6, "6", "t", kSchnittstelleNichtGefunden)) return;
    vParAufbauen(iParHilfeId(7850, 25));
    iParamFensterAnzeigen(ParFenster.pEintraege, ParDialog.iAnzahl, "t", 0, 0, 1);
    vParSichern();
    Schleife(
        kComPort,
        [&]() {
            if (gewaehlt == portAlt) return true;
            if (onlineAlt) {
                // The new port takes effect only now: until the user agreed, the status reads of
                // the open connection stay on the port in use, and the card held is given back on
                // it as the connection ends.
                if (MELDUNG(MELDUNG_OK_ABBRECHEN | MELDUNG_JA_VORGABE, MELDUNG_INFO, 1, "",
                            sFrageVorTrennung(Text(kSchliessenFrage), ParDialog.iSprache).c_str(), 0) != 2)
                    return false;
                OFFLINE_SCHALTEN();
                if (gewaehlt > 0) SET_COMPORT(gewaehlt);
                return true;
            }
            if (MELDUNG(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_FRAGE, 1, "", Text(kTestFrage), 0) != 2)
                return true;
            if (GERAET_SUCHEN(0, 0) == 0) {
                MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", Text(kTestGut), 0);
                return true;
            }
            // As the message says: the port goes back to the one at opening.
            MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", Text(kTestSchlecht), 0);
            SET_COMPORT(portAlt);
            PortZeigen(portAlt);
            gewaehlt = 0;
            return false;
        },
        [&](int port) {
            gewaehlt = port;
            if (!onlineAlt) SET_COMPORT(gewaehlt);
        });
    Schliessen();
    KONFIG_SCHREIBEN();
}

void vKonfigSchnittstelleUSB() {
    if (!Anlegen(6, "6", "t", kSchnittstelleNichtGefunden)) return;
    iSetLayoutMass(LAYOUT_WERT_BREITE, 200);
    iSetLayoutMass(LAYOUT_EINHEIT_ABSTAND, 0);
    iSetLayoutMass(LAYOUT_EINHEIT_BREITE, 0);
    vParAufbauen(iParHilfeId(7850, 25));
    // OFF-Line no bridge is in use: it is looked for as the device search does, so that a bridge
    // plugged in again since the last search is found.
    if (!GET_ONLINE()) iUsbGeraetWaehlen();
    // The link gives texts of up to USB_TEXT_LAENGE bytes; each parameter keeps what it holds.
    char texte[6][USB_TEXT_LAENGE] = {};
    const int ergebnis =
        USB_GERAETE_INFO(USB_GET_GERAETENUMMER(), texte[0], texte[1], texte[2], texte[3], texte[4], texte[5]);
    if (ergebnis == 0) {
        for (int k : {0, 2, 3}) GrossBuchstaben(texte[k]);
    } else {
        MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 0, "", Text(kKeinGeraet), 0);
    }
    for (int k = 0; k < 6; ++k) iSetParamWert(kUsbTexte[k], 0, texte[k], 0, 0.0);
    iParamFensterAnzeigen(ParFenster.pEintraege, ParDialog.iAnzahl, "t", 0, 0, 1);
    const FensterFormat& f = *ParFenster.pFormat;
    for (bool fertig = false; !fertig;) {
        int panel = 0, control = 0;
        Warten(panel, control);
        fertig = Knopf(panel, control, f.iOkButton) || Knopf(panel, control, f.iAbbrechenButton);
    }
    Schliessen();
    iSetLayoutMass(LAYOUT_ALLE, -1);
}

void vKonfigSprache() {
    if (!Anlegen(1, "7", "l", kSpracheNichtGefunden)) return;
    vParAufbauen(0);
    // Return on the language list (closed) operates OK.
    if (ParFenster.pFormat->iOkButton > 0)
        SetPanelAttribute(ParFenster.pFormat->iPanel[0], ATTR_DEFAULT_CTRL, ParFenster.pFormat->iOkButton);
    vDialogSpracheAktualisieren(ParFenster.pEintraege, ParDialog.iAnzahl, ParFenster.pFormat);
    vParSichern();
    Schleife(
        kSprache, []() { return true; },
        [](int sprache) {
            ParDialog.iSprache = sprache;
            SET_SPRACHE(sprache);
            // The entry and the layout again, now with the texts of the new language.
            vParFuellen("7", 0, ParDialog.iAnzahl);
            iGetFensterFormat("7", ParFenster.pFormat);
            vDialogSpracheAktualisieren(ParFenster.pEintraege, ParDialog.iAnzahl, ParFenster.pFormat);
        });
    Schliessen();
    KONFIG_SCHREIBEN();
}

void vDialogSpracheAktualisieren(ParamEintrag* eintraege, int anzahl, FensterFormat* format) {
    if (!eintraege || !format) return;
    for (int i = 0; i < anzahl; ++i) {
        const ParamEintrag& e = eintraege[i];
        if (e.iCtrl <= 0) continue;
        SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_LABEL_TEXT, e.sName);
        DeleteListItem(e.iPanel, e.iCtrl, 0, -1);
        for (int q = 0; q < e.iAuswahlAnzahl && q < PARAM_AUSWAHL_MAX; ++q)
            if (e.sAuswahlText[q][0] != '\0') InsertListItem(e.iPanel, e.iCtrl, -1, e.sAuswahlText[q], q);
        SetCtrlVal(e.iPanel, e.iCtrl, ParDialog.iSprache);
    }
    const int panel = format->iPanel[0];
    SetPanelAttribute(panel, ATTR_TITLE, format->sText[0]);
    if (format->iOkButton > 0) SetCtrlAttribute(panel, format->iOkButton, ATTR_LABEL_TEXT, format->sOkText);
    if (format->iAbbrechenButton > 0)
        SetCtrlAttribute(panel, format->iAbbrechenButton, ATTR_LABEL_TEXT, format->sAbbrechenText);
}
