// The main window's status line refresh, the status timer that polls the card every 2.0 s, and the
// mouse mode of the profile graph.
#include <cstring>
#include <string>
#include <vector>

#include "app/frame_hooks.h"
#include "app/main_window.h"
#include "app/online.h"
#include "link/card_left_on.h"
#include "link/comm_errors.h"
#include "link/commands.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/transport.h"
#include "platform/gui/graph.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/shown_state.h"
#include "ui/message_box.h"
#include "ui/modeless.h"
#include "ui/status_line.h"
#include "ui/texts.h"

int iGrafikEreignis = 0;
int iGrafikMausModus = 0;

namespace {

// Colour codes of the status line's background.
constexpr int kNormal = 0;
constexpr int kRot = 2;
constexpr int kGruen = 3;
constexpr int kGelb = 4;
constexpr int kSchwarz = 1;  // text colour of every field

constexpr int kFeldKarte = 6;  // the first of the card's fields
constexpr int kFeldZustand = 11;
constexpr int kStatusBefehl = 0xA1;

int g_abfrage = 1;     // status polling on
int g_still = 0;       // no boxes: the exit questions are open
int g_quelleMemo = 0;  // control source shown: 0 both bits, 1 remote tool, 2 local, 3 remote
int g_handMemo = 0;    // manual (0) or automatic (1) shown

void Feld(int feld, const char* text, int farbe = kNormal) {
    STATUSZEILE_SCHREIBEN(text, feld, kSchwarz, farbe);
}

// Field 11 takes the text only when it shows another one (the tick would repaint it every 2 s).
void ZustandSchreiben(const char* text, int farbe) {
    char alt[64] = "";
    STATUSZEILE_LESEN(alt, sizeof alt, kFeldZustand);
    if (std::strcmp(alt, text) != 0) Feld(kFeldZustand, text, farbe);
}

// What the program left active on a card that stopped answering (link/card_left_on.h), shown
// OFF-Line until the card answers again, in the user's language: field 4 says that the card did
// not answer (or answered wrongly), and the card's fields, taken as one, what may still be active:
// the motion first, then the enable and Local Control.
void ZurueckgelassenesZeigen() {
    static constexpr TextZeile kKeineAntwort = {"Keine Antwort der Karte", "The card did not answer",
                                                "La carte n'a pas répondu", ""};
    static constexpr TextZeile kFalscheAntwort = {"Ungültige Antwort der Karte", "The card answered wrongly",
                                                  "Réponse invalide de la carte", ""};
    static constexpr TextZeile kNochAktiv = {
        "Möglicherweise aktiv: ", "May still be active: ", "Peut-être encore actif: ", ""};
    static constexpr TextZeile kFreigabe = {"Freigabe", "Enable", "Activation", ""};
    static constexpr TextZeile kBedienung = {"TERV Bedienung", "TERV Control", "Opération TERV", ""};
    if (GET_ONLINE() || GET_DEMO()) return;
    const int sprache = Sprache();
    std::vector<std::string> liste = NochAktiv().Namen(sprache);
    const int bits = NochAktiv().AlleSteuerbits();
    if (bits & STEUERBIT_FREIGABE) liste.emplace_back(pTextWahl(&kFreigabe, sprache));
    if (bits & STEUERBIT_LOCAL_CONTROL) liste.emplace_back(pTextWahl(&kBedienung, sprache));
    if (liste.empty()) return;
    Feld(4, pTextWahl(NochAktiv().Stumm() ? &kKeineAntwort : &kFalscheAntwort, sprache), kRot);
    std::string text = pTextWahl(&kNochAktiv, sprache);
    for (std::size_t i = 0; i < liste.size(); ++i) text += (i > 0 ? ", " : "") + liste[i];
    STATUSZEILE_SPANNE(kFeldKarte, kFeldZustand - kFeldKarte + 1);
    Feld(kFeldKarte, text.c_str(), kGelb);
}

void MemoSetzen(int* memo, int wert) {
    if (*memo == wert) return;
    *memo = wert;
    vAnaDatenAktualisieren();
}

// The status bytes. A card that does not answer is the link's one sequence (the repeat question,
// then OFF-Line with one notice); a read that still failed ON-Line (an end under way asks nothing)
// goes OFF-Line here. Both bytes 0 after a failure.
void StatusbytesLesen(unsigned char bytes[2]) {
    if (STATUSBYTES_TRANSFER(1, kStatusBefehl, 2, bytes) == 0) return;
    bytes[0] = bytes[1] = 0;
    if (GET_ONLINE()) vKeineKommunikationMelden(Sprache());
    MENUE_AKTUALISIEREN(1);
}

// A tick under the exit questions: no exchange and no box over them, only whether the link still
// opens; a card that is gone switches OFF-Line, and the exit goes on (or the staying program says
// so once the questions are closed).
void StillPruefen() {
    if (!g_abfrage || !GET_ONLINE()) return;
    const bool weg = SER_SCHNITTSTELLE(1) != 0;
    SER_SCHNITTSTELLE(0);
    if (!weg) return;
    OFFLINE_SCHALTEN(0);
    MENUE_AKTUALISIEREN(1);
}

// A device without status bytes: the text of field 11 for the event, or nullptr to leave it.
void OhneStatusbytes(int event, int datum) {
    const char* text = "";
    int farbe = kNormal;
    if (event == EVENT_TIMER_TICK) {
        if (g_abfrage && GET_ONLINE()) {
            int codes[10] = {0};
            if (STATUS_LESEN_E1(codes) != 0) {
                OFFLINE_SCHALTEN();
                MENUE_AKTUALISIEREN(1);
            }
            if (GET_ONLINE()) {
                const bool bereit = codes[1] == CODELISTE_ENDE;
                text = bereit ? "Ready" : "Error";
                farbe = bereit ? kGruen : kRot;
            }
        }
    } else if (datum == 0 || datum == 1) {
        text = datum == 0 ? "Ready" : "Error";
        farbe = datum == 0 ? kGruen : kRot;
    }
    ZustandSchreiben(text, farbe);
}

void MitStatusbytes(int event) {
    if (event == EVENT_TIMER_TICK) {
        unsigned char bytes[2] = {0, 0};
        if (g_abfrage && GET_ONLINE()) StatusbytesLesen(bytes);
        SET_STATUSBYTE(1, bytes[0]);
        SET_STATUSBYTE(2, bytes[1]);
    }
    if (!GET_ONLINE()) return;
    if (GET_LOCAL_CONTROL()) {
        // What the card answered, or what it took from the program since (an answer from before
        // that does not withdraw what the card took after it).
        const int s1 = GET_STATUSBYTE_GEZEIGT();
        // The card no longer grants the tool control, or no longer the enable: the stored control
        // byte follows without a send (the card has already taken them back).
        if ((s1 & 0x20) || !(s1 & 0x40)) {
            SET_STEUERBYTE(1, GET_STEUERBYTE(1) & ~0x03);
            MENUE_AKTUALISIEREN(1);
        }
        if (GET_FREIGABE() && (!(s1 & 0x02) || !(s1 & 0x04))) {
            SET_STEUERBYTE(1, GET_STEUERBYTE(1) & ~0x02);
            MENUE_AKTUALISIEREN(1);
        }
    }
    if ((GET_STATUSBYTE(2) & 0x80) && !GET_INKONSISTENZ_BESTAETIGT()) {
        if (INKONSISTENZ_BEHANDELN() == 0 && GET_DIALOG_OFFEN()) SET_DIALOGE_SCHLIESSEN(1);
    } else {
        MENUE_AKTUALISIEREN(0);
    }
}

}  // namespace

void vStatusTimerZuruecksetzen() {
    g_abfrage = 1;
    g_still = 0;
    g_quelleMemo = 0;
    g_handMemo = 0;
    iGrafikEreignis = 0;
    iGrafikMausModus = 0;
}

void SET_STATUSABFRAGE(int an) {
    g_abfrage = an ? 1 : 0;
}

int GET_STATUSABFRAGE() {
    return g_abfrage;
}

void vStatusabfrageStill(int still) {
    g_still = still ? 1 : 0;
}

void vStatuszeileAktualisieren() {
    STATUSZEILE_SPANNE(kFeldKarte, 1);  // each card field on its own, unless what is left says otherwise
    if (GET_USB()) {
        Feld(1, "USB");
    } else {
        Feld(1, ("COM " + std::to_string(GET_COMPORT())).c_str());
    }
    if (GET_ONLINE()) {
        Feld(2, "ON-Line", kGruen);
    } else {
        Feld(2, "OFF-Line", kRot);
        Feld(kFeldZustand, "");
    }
    Feld(3, GET_DEMO() ? "Demo" : "");
    if (!GET_STATUS_VERFUEGBAR() || !GET_ONLINE()) {
        for (int f : {4, 6, 7, 8, 9, 10, kFeldZustand}) Feld(f, "");
        ZurueckgelassenesZeigen();
        return;
    }
    // A card that did not answer: its state is unknown, not its last answer.
    if (iKartenzustandUnbekannt()) {
        for (int f : {4, 6, 7, 8, 9, kFeldZustand}) Feld(f, "");
        Feld(10, "Unknown", kGelb);
        return;
    }
    // The card's last answer, with what it took from the program since.
    const int s1 = GET_STATUSBYTE_GEZEIGT();
    const int s2 = GET_STATUSBYTE(2) & 0xFF;
    if (GET_INKONSISTENZ_BESTAETIGT())
        Feld(4, "Parameter inconsistency", kGelb);
    else
        Feld(4, "");
    const bool aktiv = s1 & 0x02, halt = s1 & 0x04;
    if (aktiv && halt)
        Feld(10, "Active", kGruen);
    else if (aktiv)
        Feld(10, "Disabled", kRot);
    else if (halt)
        Feld(10, "Hold", kGelb);
    else
        Feld(10, "Init", kRot);
    if (s1 & 0x08)
        Feld(kFeldZustand, "Error", kRot);
    else
        Feld(kFeldZustand, "Ready", kGruen);
    if (s1 & 0x10)
        Feld(9, "Warning", kGelb);
    else if (iGetParamInt(901, 0) != 0)
        Feld(9, "Setup mode", kGelb);
    else
        Feld(9, "");
    const bool b20 = s1 & 0x20, b40 = s1 & 0x40;
    if (b20 && b40) {
        Feld(8, "");
        MemoSetzen(&g_quelleMemo, 0);
    } else if (b20) {
        Feld(8, "Local");
        MemoSetzen(&g_quelleMemo, 2);
    } else if (!b40) {
        Feld(8, "Remote");
        MemoSetzen(&g_quelleMemo, 3);
    } else {
        Feld(8, "Remote TERV");
        MemoSetzen(&g_quelleMemo, 1);
    }
    if (GET_KL_OPTIMIERUNG() && (s2 & 0x01))
        Feld(7, "KL-Optimierung", kGruen);
    else
        Feld(7, "");
    if (GET_VL6_FAMILIE()) {
        if (GET_KARTENTYP() == 2) {
            Feld(6, (s1 & 0x80) ? "Manual" : "Automatic");
            MemoSetzen(&g_handMemo, (s1 & 0x80) ? 0 : 1);
        }
    } else if (GET_TEMPERATUR() && (s1 & 0x80)) {
        Feld(6, "Derating", kGelb);
    } else {
        Feld(6, "");
    }
}

int GetKartenStatus(int, int, int event, void*, int eventData1, int) {
    if ((!bSchnittstelleFrei && event != -1) || iMehrereFenster()) return 0;
    // No other code and no nested tick may use the link meanwhile.
    const int frei = bSchnittstelleFrei.exchange(0);
    if (g_still) {
        if (event == EVENT_TIMER_TICK) StillPruefen();
    } else if (!GET_STATUS_VERFUEGBAR()) {
        if (event == EVENT_TIMER_TICK || event == -1) OhneStatusbytes(event, eventData1);
    } else {
        MitStatusbytes(event);
    }
    bSchnittstelleFrei = frei;
    return 0;
}

void GRAFIK_MAUSMODUS(int event) {
    const int tasten = GetKeyModifiers();
    const bool strgAlt = (tasten & (VAL_MENUKEY_MODIFIER | VAL_UNDERLINE_MODIFIER)) != 0;
    if (event == EVENT_COMMIT) {
        iGrafikEreignis = 1;
        if (iGrafikMausModus == 4)
            iGrafikMausModus = 1000;
        else if (!strgAlt)
            iGrafikMausModus = 1;
    } else if (event >= EVENT_LEFT_CLICK && event <= EVENT_RIGHT_DOUBLE_CLICK) {
        iGrafikEreignis = event;
        iGrafikMausModus = strgAlt ? 0 : event;
    }
}
