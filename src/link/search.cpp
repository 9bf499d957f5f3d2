// OFF-Line switch, link reset and device search.
#include "link/search.h"

#include <strings.h>

#include <algorithm>
#include <string>

#include "link/card_left_on.h"
#include "link/comm_errors.h"
#include "link/commands.h"
#include "link/fieldbus_lists.h"
#include "link/protocol.h"
#include "link/transport.h"
#include "platform/gui/gui.h"
#include "platform/util/clock.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/shown_state.h"
#include "ui/message_box.h"
#include "ui/modeless.h"
#include "ui/texts.h"

int (*pfUsbGeraetAuswahl)(int) = [](int) { return -1; };

namespace {

constexpr int kKennungAntwort = 0x11;
constexpr double kPausenSchritt = 0.05;  // how soon a pause of the reset sees an end requested

// A pause of the link reset: ended early once the program's end is requested meanwhile, as the end
// makes no reset (the reset then stops at its next step instead of holding the end up).
void ResetPause(double seconds) {
    const double ende = Timer() + seconds;
    for (double jetzt = Timer(); Wiederholung().zuruecksetzen && jetzt < ende; jetzt = Timer())
        Delay(std::min(kPausenSchritt, ende - jetzt));
}

const char* const kFehlerWort[3] = {"Fehler", "Error", "Erreur"};
const char* const kBitteWarten[3] = {
    "Bitte warten, die Verbindung\nzur Morvelan-Elektronik wird geprüft.",
    "Please wait, the connection to the\nMorvelan-Electronic is tested.",
    "Veuillez patienter, la connexion du\nMorvelan-éléctronique est vérifiée."};
const char* const kSucheGeraet[3] = {"Suche Gerät...", "Looking for device...", "Chercher appareil..."};
// After a switch OFF-Line that could not give the card back: what it may still hold.
const char* const kNichtGeantwortet[3] = {"Die Morvelan-Elektronik hat nicht geantwortet!",
                                          "The Morvelan-Electronic did not answer!",
                                          "La Morvelan-éléctronique n'a pas répondu!"};
const char* const kNochAktiv[3][3] = {
    {"Die Freigabe ist möglicherweise weiterhin aktiv.", "The enable may still be active.",
     "L'activation est peut-être encore active."},
    {"Die TERV Bedienung ist möglicherweise weiterhin aktiv.", "The TERV Control may still be active.",
     "L'opération TERV est peut-être encore active."},
    {"Die Freigabe und die TERV Bedienung sind möglicherweise weiterhin aktiv.",
     "The enable and the TERV Control may still be active.",
     "L'activation et l'opération TERV sont peut-être encore actives."}};
const char* const kWunschFehlt[3] = {"Das mit dem Argument 'USB' gewählte Gerät ist nicht vorhanden!",
                                     "The device selected with the argument 'USB' is not present!",
                                     "L'appareil sélectionné avec l'argument 'USB' n'est pas présent!"};

// Identifies the card: A0h answered by 11h. 0, or the failure's result (1 for another byte).
int Identifizieren() {
    unsigned char antwort = 0;
    const int r = SER_LESE_BYTES(BEF_KENNUNG, &antwort, 1);
    if (r != 0) return r;
    return antwort == kKennungAntwort ? 0 : 1;
}

void WunschFehltMelden() {
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", kWunschFehlt[iSprachIndexZeile()], -1);
}

}  // namespace

int iUsbGeraetWaehlen() {
    // A bridge chosen afresh begins a new connection: the bridge of the one before, lost since, no
    // longer bars its number to a bridge plugged in again (at the same or another tty).
    vLeitungNeu();
    USB_SCHNITTSTELLE(5);
    int anzahl = 0, letzte = 0;
    if (USB_GERAETE_ZAEHLEN(1, &anzahl, &letzte) != 0 || anzahl < 1) return 2;
    const bool wunsch = USB_WUNSCHGERAET_GESETZT() != 0;
    if (anzahl == 1 && !wunsch) {
        USB_SET_GERAETENUMMER(letzte);
        return 0;
    }
    if (!wunsch) {
        const int gewaehlt = pfUsbGeraetAuswahl(anzahl);
        if (gewaehlt < 0) return 1;
        USB_SET_GERAETENUMMER(gewaehlt);
        return 0;
    }
    // A wanted device: the first bridge whose serial number equals its description.
    int gesamt = 0;
    USB_GERAETE_ZAEHLEN(0, &gesamt, nullptr);
    const int bis = anzahl == 1 ? letzte + 1 : gesamt;
    for (int i = anzahl == 1 ? letzte : 0; i < bis; ++i) {
        char serie[USB_TEXT_LAENGE], beschreibung[USB_TEXT_LAENGE], vid[USB_TEXT_LAENGE],
            pid[USB_TEXT_LAENGE];
        if (USB_GERAETE_INFO(i, serie, beschreibung, vid, pid, nullptr, nullptr) != 0) continue;
        if (strcasecmp(vid, "10C4") != 0 || strcasecmp(pid, "81C3") != 0) continue;
        if (strcasecmp(serie, USB_GET_WUNSCHGERAET()) == 0) {
            USB_SET_GERAETENUMMER(i);
            return 0;
        }
    }
    WunschFehltMelden();
    return 1;
}

namespace {

// One attempt on the current interface: 0 found, 1 not found, 2 not found and the other interface
// must not be tried.
int Versuch(char showMessages) {
    bool offen = false;
    if (GET_USB()) {
        const int w = iUsbGeraetWaehlen();
        if (w == 1) return 2;
        if (w == 0 && SER_SCHNITTSTELLE(2) == 0) offen = SER_SCHNITTSTELLE(2) == 0;
    } else {
        offen = SER_SCHNITTSTELLE(1) == 0;
    }
    iFehlerZaehler = 0;
    if (!offen) {
        // A port that another program holds is said even in a search without messages: otherwise
        // the user learns only that no card answered. A bridge held elsewhere is already found so
        // by the count, which opens each bridge to read its identification.
        if (showMessages || SchnittstelleBelegt()) SCHNITTSTELLEN_FEHLERMELDUNG(1);
        return 1;
    }
    for (;;) {
        const int r = Identifizieren();
        if (r == 0) return 0;
        ++iFehlerZaehler;
        if (iFehlerZaehler == 2 && showMessages) KOMMUNIKATION_FEHLERMELDUNG(r);
        for (;;) {
            if (iFehlerZaehler != 2 && KARTE_RESET(showMessages) == 0) break;  // identify again
            if (!showMessages) return 1;
            if (iWiederholenFrage(iSprachIndexZeile()) != 2) {
                char text[ALLG_FEHLERTEXT_GROESSE];
                if (!bLeitungWeg() && ALLG_FEHLERTEXT(text, sizeof text, 1, 0))
                    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", text, -1);
                return 1;
            }
            iFehlerZaehler = 0;
        }
    }
}

long gNeustarts = 0;  // resets the card answered
// The last switch from ON-Line to OFF-Line has been told to the user (its own notice, or the one
// that the card did not answer).
bool gOfflineGemeldet = false;

}  // namespace

void OFFLINE_SCHALTEN(int melden) {
    const int warOnline = GET_ONLINE();
    // A transfer that gave up still holds the link: it ends here, so that the card can be given
    // back on an exchange of its own. Over a line that is gone nothing is tried. The release
    // switches OFF-Line itself when the card does not take it, and gives nothing back again then.
    SER_SCHNITTSTELLE(0);
    if (!bLeitungWeg()) vKarteZurueckgeben();
    // What the release did not take back (the card did not answer, the line is gone) may still be
    // active on the card: the end says so.
    if (warOnline) NochAktiv().GehaltenesEintragen();
    SET_ONLINE(0);
    if (GET_BUSADRESSE(0) == -1) SET_BUSADRESSE(1, 0);
    FELDBUS_LISTE_90_LESEN(0);
    FELDBUS_LISTE_91_LESEN(0);
    iFeldbusListenNeuLesen = 1;
    SET_STATUSBYTE(1, 0);
    SET_STATUSBYTE(2, 0);
    SET_STEUERBYTE(1, 0);
    SET_STEUERBYTE(2, 0);
    iSetParamWert(901, 0, nullptr, 0, 0.0);
    iSetParamWert(902, 0, nullptr, 0, 0.0);
    SET_USB(GET_VL6_FAMILIE() ? 1 : 0);
    // The menu, the toolbar and the status line follow at once, whichever window lost the card:
    // the status line says OFF-Line from here, not before (the boxes about a card that does not
    // answer come while the program is still ON-Line).
    vMenueAktualisieren(0);
    if (warOnline) gOfflineGemeldet = false;
    if (!melden || !warOnline) return;
    // A line that is gone is said once, here, after the switch: the link showed no box about it.
    // The enable and Local Control that the card may still hold are said with it, or alone after a
    // card that did not answer the release.
    iSprachIndex = GET_SPRACHE();  // the notice speaks the language chosen now
    const int sprachZeile = iSprachIndexZeile();
    std::string text;
    if (bLeitungWeg()) {
        char gone[ALLG_FEHLERTEXT_GROESSE];
        if (ALLG_FEHLERTEXT(gone, sizeof gone, 1, 0)) text = gone;
    }
    const int bits = NochAktiv().Steuerbits();
    const bool freigabe = bits & STEUERBIT_FREIGABE, bedienung = bits & STEUERBIT_LOCAL_CONTROL;
    if (freigabe || bedienung) {
        text += std::string(text.empty() ? std::string(kNichtGeantwortet[sprachZeile]) : std::string()) +
                "\n" +
                kNochAktiv[freigabe && bedienung ? 2
                           : bedienung           ? 1
                                                 : 0][sprachZeile];
    }
    if (text.empty()) return;
    gOfflineGemeldet = true;
    // What a window's motion may still move is read first.
    text = sBewegungZuerst(sprachZeile, text);
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", text.c_str(), -1);
}

bool bOfflineGemeldet() {
    return gOfflineGemeldet;
}

void vOfflineGemeldet() {
    gOfflineGemeldet = true;
}

int KARTE_RESET(char showMessages) {
    // While the program ends the link is not reset: the exchange that failed stays failed, so that
    // the end is not held up by the reset's waits and box.
    if (!Wiederholung().zuruecksetzen) return 1;
    iSprachIndex = GET_SPRACHE();
    // The card did not answer an exchange: what it holds is unknown until it answers a status poll.
    if (GET_ONLINE()) {
        vKartenzustandUnbekannt();
        vMenueAktualisieren(5);
    }
    int r = SER_SCHNITTSTELLE(2);
    // The port or bridge itself is gone: there is no card to reset and nothing to wait for.
    if (r != 0 && bLeitungWeg()) return r;
    const std::string titel =
        std::string(" ") + kFehlerWort[iSprachIndexZeile()] + " '" + sFehlerTitelText(SER_STATUS()) + "'";
    MELDUNG(MELDUNG_WARTEN_ZEIGEN, MELDUNG_OHNE_SYMBOL, 0, titel.c_str(), kBitteWarten[iSprachIndexZeile()],
            -1);
    // An end requested during a pause or a step stops the reset at once, or once the step has ended.
    if (r == 0) {
        ResetPause(2.0);
        // What a card that paused answers late to the requests it was sent meanwhile is dropped by
        // the reset's first byte (every byte sent empties the input first): it never passes for the
        // answer to the reset's identification.
        r = !Wiederholung().zuruecksetzen ? 1 : SER_BEFEHL(BEF_RESET);
    }
    if (r == 0) {
        ResetPause(1.0);
        unsigned char antwort = 0;
        r = !Wiederholung().zuruecksetzen ? 1 : SER_LESE_BYTES(BEF_KENNUNG, &antwort, 1);
    }
    MELDUNG(MELDUNG_WARTEN_SCHLIESSEN, 0, 0, "", "", -1);
    if (r == 0) {
        ++gNeustarts;
        NochAktiv().KarteHaeltNichts();  // restarted: what the program had it do has ended
    }
    if (showMessages && r != 0) KOMMUNIKATION_FEHLERMELDUNG(r);
    return r;
}

long lKartenNeustarts() {
    return gNeustarts;
}

int GERAET_SUCHEN(char showMessages, char mayTryOther) {
    iSprachIndex = GET_SPRACHE();  // the search's own texts speak the language chosen now
    vLeitungNeu();                 // a new connection: a line gone before is no longer this one's
    const int cursor = GetWaitCursorState();
    SetWaitCursor(1);
    const int startUsb = GET_USB();
    bool gewechselt = false;
    bool boxOffen = false;
    int gefunden = 1;
    for (;;) {
        const int v = Versuch(showMessages);
        SER_SCHNITTSTELLE(0);
        if (v == 0) {
            gefunden = 0;
            break;
        }
        if (v == 2 || !mayTryOther) break;
        if (gewechselt) {
            SET_USB(startUsb);
            break;
        }
        MELDUNG(MELDUNG_WARTEN_ZEIGEN, MELDUNG_OHNE_SYMBOL, 0, "", kSucheGeraet[iSprachIndexZeile()], -1);
        boxOffen = true;
        Delay(3.0);
        SET_USB(startUsb ? 0 : 1);
        gewechselt = true;
    }
    if (boxOffen) MELDUNG(MELDUNG_WARTEN_SCHLIESSEN, 0, 0, "", "", -1);
    SetWaitCursor(cursor > 0 ? 1 : 0);
    if (gefunden != 0) SET_PROGRAMMSTATUS(1);
    return gefunden;
}
