// Device commands, the cyclic read of live values, the fieldbus exchanges, the status-code list and
// the status and control bytes.
#include "link/commands.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "link/card_left_on.h"
#include "link/comm_errors.h"
#include "link/fieldbus_lists.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/transport.h"
#include "link/wait_cursor.h"
#include "platform/gui/gui.h"
#include "platform/util/charset.h"
#include "platform/util/clock.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/shown_state.h"
#include "state/text_buffer.h"
#include "state/window_codes.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/modeless.h"
#include "ui/texts.h"
#include "ui/utilities.h"

namespace {

constexpr int kPositionen = 100;
constexpr int kAntwortText = 64;

// The state of the cyclic read between its calls.
unsigned char g_positionen[kPositionen] = {};
int g_zyklusFehler = 0;

// A step of an exchange with the one handling of a card that does not answer it
// (bSchrittMitStummFolge); `fehler` counts the failures since the last step that the card answered.
bool SchrittMitStummFolge(int (*schritt)(), int (*nachReset)(), int& fehler) {
    bool zurueckgesetzt = false;
    for (;;) {
        const int r = zurueckgesetzt && nachReset ? nachReset() : schritt();
        if (r == 0) {
            fehler = 0;
            return true;
        }
        ++fehler;
        zurueckgesetzt = true;
        if (fehler < 2 && KARTE_RESET(0) == 0) continue;
        if (!bKarteStummNochmal()) return false;
        fehler = 0;
    }
}

// A bracket step of the cyclic read (A2h, E0h, F2h and A3h), its failures counted with those of the
// read phase.
bool ZyklusSchritt(int (*schritt)(), int (*nachReset)() = nullptr) {
    return SchrittMitStummFolge(schritt, nachReset, g_zyklusFehler);
}

int A2() {
    return SER_BEFEHL(BEF_OEFFNEN);
}
int E0() {
    return SER_BEFEHL_E0();
}
// E0h once the card was reset: the reset ended the transfer bracket of A2h, outside which the card
// refuses the cyclic mode, so A2h opens it again first (as the read phase does after its reset).
// E0h alone would fail once more and switch OFF-Line for a single late echo.
int A2E0() {
    const int r = A2();
    return r != 0 ? r : E0();
}
int Stop() {
    const int r = SER_BEFEHL(RAHMEN_ENDE);
    return r != 0 ? r : SER_BEFEHL(BEF_SCHLIESSEN);
}

int Start(int first, int count, int numbers[]) {
    g_zyklusFehler = 0;
    for (int k = 0; k < count; ++k) {
        const int index = first - 0x20 + k;
        if (index < 0 || index >= kPositionen) continue;
        int g = 0;
        const int p = iGetParamLeseBefehl(&g, numbers[k], 0);
        g_positionen[index] = static_cast<unsigned char>(p >= 0 && p <= 0xFF ? p : 0);
    }
    const int r = SER_SCHNITTSTELLE(1);
    if (r != 0) {
        // The failed open holds the link (lock taken, link-free flag clear): let it go, or the
        // status timer would stay idle for good and a removal would wait forever.
        SER_SCHNITTSTELLE(0);
        SCHNITTSTELLEN_FEHLERMELDUNG(1);  // over a line that is gone: OFF-Line, said once
        return 1;
    }
    if (!ZyklusSchritt(A2) || !ZyklusSchritt(E0, A2E0)) return 1;
    ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 1);
    return 0;
}

// Stores the answers of one cycle into the data set.
void Auswerten(int first, int count, int numbers[], const char* key) {
    int antwort = first - 0x20;
    const int ende = first - 0x20 + count;
    for (int i = 0; antwort < ende; ++i) {
        const int nr = numbers[i];
        char klasse[8];
        iGetParamKlasse(klasse, nr);
        int type = -1;
        void* adresse = piGetParamAdresse(&type, nr, 0);
        // Every entry was asked for one position: one that takes no part still uses its answer.
        if (!key || !std::strstr(klasse, key) || !adresse) {
            ++antwort;
            continue;
        }
        const int elemente =
            type == 3 || type == 4
                ? iGetParamGroesse(type, nr) / static_cast<int>(type == 3 ? sizeof(int) : sizeof(double))
                : 1;
        for (int e = 0; e < elemente && antwort < ende; ++e, ++antwort) {
            if (antwort < 0 || antwort >= kPositionen) continue;
            const int slot = g_positionen[antwort] - 31;
            if (slot < 1 || slot >= ANTWORT_SLOTS) continue;
            const char* text = Antwortpuffer[slot];
            void* ziel = piGetParamAdresse(&type, nr, e);
            if (!ziel) continue;
            if (type == 0) {
                if (text[0] == '\x01') continue;
                const int laenge = iGetParamTextLaenge(nr);
                std::string t = Cp1252ToUtf8(text);
                if (laenge > 0) t = Utf8Cut(t, static_cast<std::size_t>(laenge - 1));
                iSetParamWert(nr, e, t.c_str(), 0, 0.0);
            } else if (type == 1 || type == 3) {
                bGanzLesen(text, static_cast<int*>(ziel));
            } else {
                double v = 0.0;
                if (!bRealLesen(text, &v)) continue;
                double f = 1.0;
                iGetParamFaktor(&f, nr);
                *static_cast<double*>(ziel) = v * f;
            }
        }
    }
}

int Lesen(int first, int count, int numbers[], const char* key) {
    for (;;) {
        ANTWORTPUFFER_FUELLEN(Antwortpuffer, 0);
        int r = Antwortpuffer[0] ? SER_LESE_TEXTE(first, count, Antwortpuffer, g_positionen) : 1;
        if (r == 0) {
            Auswerten(first, count, numbers, key);
            g_zyklusFehler = 0;
            return 0;
        }
        // The first failure is mended by the silent link reset; a card that answers neither brings
        // the one sequence of a silent card. Either reset ended the cyclic mode on the card's side:
        // it starts again.
        ++g_zyklusFehler;
        if (g_zyklusFehler >= 2 || KARTE_RESET(0) != 0) {
            if (!bKarteStummNochmal()) return 1;
            g_zyklusFehler = 0;
        }
        if (SER_BEFEHL(BEF_OEFFNEN) == 0) SER_BEFEHL_E0();
        if (!Antwortpuffer[0]) ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 1);
    }
}

int Beenden() {
    ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 0);
    if (!ZyklusSchritt(Stop)) return 1;
    SER_SCHNITTSTELLE(0);
    return 0;
}

// One fieldbus exchange inside the cyclic mode: `anfrage` 36h or 37h; `nehmen` takes answer k and
// says whether it is valid.
template <typename Nehmen>
int FeldbusAustausch(int anfrage, int sendFirst, int count, Nehmen nehmen) {
    if (!Antwortpuffer[0] || count < 0 || count >= ANTWORT_SLOTS) return 3;
    for (int versuch = 0; versuch < 2; ++versuch) {
        if (versuch > 0) {
            if (!Wiederholung().feldbusWiederholen) break;
            Delay(1.0);
            SER_SCHNITTSTELLE(3);
        }
        if (versuch > 0 || sendFirst) SER_TEXT_TRANSFER(anfrage, -1, Antwortpuffer);
        bool gut = true;
        for (int k = 1; k <= count && gut; ++k)
            gut = SER_WARTE_ANTWORT(k, 1, Antwortpuffer) == 1 && nehmen(k, Antwortpuffer[k]);
        if (gut) {
            SER_TEXT_TRANSFER(anfrage, -1, Antwortpuffer);
            return 4;
        }
    }
    return 3;
}

bool g_frageBeimAufrufer = false;  // vWiederholfrageBeimAufrufer

// An attempt of a device command, status bytes or control bytes, with one retry after a reset.
// `versuch` runs one attempt; `fehlschlag` runs after each failed attempt. A device command's
// second failure is reported, and the caller decides what follows (it does not switch OFF-Line).
// Status and control bytes (`folge`) that the card answers neither on the retry nor after the
// reset bring the one sequence of a silent card (iKarteStummFolge); an end under way, and a caller
// that asks the question itself, get the failure.
template <typename Versuch, typename Fehlschlag>
int ZweiVersuche(Versuch versuch, Fehlschlag fehlschlag, bool folge) {
    int zaehler = 0;
    for (;;) {
        const int r = versuch();
        if (r == 0) return 0;
        fehlschlag();
        ++zaehler;
        if (!folge) {
            if (zaehler == 2) KOMMUNIKATION_FEHLERMELDUNG(r);
            const bool reset = KARTE_RESET(1) == 0;
            if (!reset || zaehler >= 2) return r;
            continue;
        }
        if (zaehler == 1 && KARTE_RESET(0) == 0) continue;
        if (iKarteStummFolge() != kStummWiederholen) return r;
    }
}

}  // namespace

namespace {

// A device command in its bracket with two attempts. `stempel`: A4h first writes the data-set
// stamp. `offenLassen`: after a success the link stays open (the recording exchange follows);
// after a failure it is closed all the same, so that the status timer and a bridge removal are
// not held up by a link that nothing would close.
int Befehl(int command, bool stempel, bool offenLassen) {
    if (!GET_ONLINE()) return -1;
    WarteCursor cursor;
    int r = SER_SCHNITTSTELLE(1);
    if (r != 0) {
        KOMMUNIKATION_FEHLERTEXT(1, r);
        SER_SCHNITTSTELLE(0);
        return r;
    }
    auto versuch = [command, stempel]() {
        if (stempel && command == BEF_UEBERNEHMEN) {
            const int s = DATENSATZ_INFO_SCHREIBEN(0, ParameterTypen);
            if (s != 0) return s;
            SER_SCHNITTSTELLE(1);  // the stamp's group write closed the link
        }
        int e = SER_BEFEHL(BEF_OEFFNEN);
        if (e == 0) e = SER_BEFEHL(command);
        if (e == 0) e = SER_BEFEHL(BEF_SCHLIESSEN);
        return e;
    };
    auto leeren = []() {
        for (int nr : {541, 561, 562, 563}) iSetParamWert(nr, 0, "", 0, 0.0);
    };
    r = ZweiVersuche(versuch, leeren, false);
    if (r != 0 || !offenLassen) SER_SCHNITTSTELLE(0);
    return r;
}

}  // namespace

int KARTE_BEFEHL(int command) {
    return Befehl(command, true, false);
}

int KARTE_BEFEHL_2(int command) {
    return Befehl(command, false, true);
}

int WERTE_LESEN(int mode, int firstPosition, int count, int group, int numbers[], int[] /* types */,
                const char* classKey) {
    if (count == -1) {
        signed char n = 0;
        iBefehlWertAnzahl(&n, group != 0 ? group : BEF_ZYKLUS);
        count = n;
    }
    if (count < 0) count = 0;
    if (count > kPositionen) count = kPositionen;
    const bool start = mode == ZYKLUS_START_LESEN || mode == ZYKLUS_START || mode == ZYKLUS_EINMAL;
    const bool lesen = mode == ZYKLUS_START_LESEN || mode == ZYKLUS_LESEN || mode == ZYKLUS_EINMAL;
    const bool stop = mode == ZYKLUS_STOP || mode == ZYKLUS_EINMAL;
    if (start && Start(firstPosition, count, numbers) != 0) return 1;
    if (lesen && (!numbers || Lesen(firstPosition, count, numbers, classKey) != 0)) return 1;
    if (stop) return Beenden();
    return 0;
}

int FELDBUS_DIAGNOSE_LESEN(double values[], int sendFirst, int count, const double factors[]) {
    return FeldbusAustausch(BUS_PZD_LESEN, sendFirst, count, [&](int k, const char* text) {
        if (text[0] != '+' && text[0] != '-') return false;
        // A value beyond the 32-bit range is no value: NaN, which the display shows as a failure.
        bool ueberlauf = false;
        const std::int32_t v = iAsciiZuInt(text, &ueberlauf);
        values[k - 1] = ueberlauf ? std::nan("") : factors[k - 1] * static_cast<double>(v);
        return true;
    });
}

int FELDBUS_DIAGNOSE_SENDEN(char* texts[], int sendFirst, int count) {
    return FeldbusAustausch(BUS_ZUSTAND_LESEN, sendFirst, count, [&](int k, const char* text) {
        TextKopierenBegrenzt(texts[k - 1], kAntwortText, Cp1252ToUtf8(text).c_str());
        return true;
    });
}

namespace {

// The status-code list; `fragen`: a card that does not answer brings the repeat question (the
// diagnosis window), else the list gives up without it (the status timer).
int StatusListe(int codes[], bool fragen) {
    int zaehler = 0;
    if (!GET_ONLINE()) return -1;
    const int offen = SER_SCHNITTSTELLE(1);
    if (offen != 0) {
        KOMMUNIKATION_FEHLERTEXT(1, offen);
        OFFLINE_SCHALTEN();
        SetWaitCursor(0);
        return 3;
    }
    // A bracket step: the first failure is mended by the silent link reset; a card that answers
    // neither brings the one sequence of a silent card (its Yes sends the step again), or without
    // the question its end: OFF-Line, then one notice.
    auto klammer = [&zaehler, fragen](int befehl) {
        for (;;) {
            const int r = SER_BEFEHL(befehl);
            if (r == 0) {
                zaehler = 0;
                return true;
            }
            ++zaehler;
            if (zaehler < 2 && KARTE_RESET(0) == 0) continue;
            if (!fragen) {
                vKarteStummAufgeben();
                return false;
            }
            if (!bKarteStummNochmal()) return false;
            zaehler = 0;
        }
    };
    if (!klammer(BEF_OEFFNEN)) return 1;
    ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 1);
    if (Antwortpuffer[0]) {
        ANTWORTPUFFER_FUELLEN(Antwortpuffer, 1);
        SER_LESE_ZAHLENLISTE(BEF_CODELISTE, CODELISTE_ENDE, Antwortpuffer);
        int zuletzt = 0;
        for (int i = 1; i <= 9; ++i) {
            int v = 0;
            if (bGanzLesen(Antwortpuffer[i], &v)) zuletzt = v;
            codes[i] = zuletzt;
            if (zuletzt == CODELISTE_ENDE) break;
        }
    }
    const bool zu = klammer(BEF_SCHLIESSEN);
    ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 0);
    if (!zu) return 1;
    SER_SCHNITTSTELLE(0);
    return 0;
}

}  // namespace

int STATUS_LESEN_E1(int codes[]) {
    return StatusListe(codes, false);
}

int iStatusListeMitFrage(int codes[]) {
    return StatusListe(codes, true);
}

namespace {

// The status exchange of STATUSBYTES_TRANSFER. `einmal`: one attempt without reset or retry and
// without any message or status-line change (the release as the program goes). A write (direction
// 0) whose attempt failed after some of its bytes went out gives them to `nachFehlschlag`, before
// the reset that follows the attempt: the card may have taken them.
template <typename NachFehlschlag>
int Statusaustausch(int direction, int command, int count, unsigned char bytes[], bool einmal,
                    NachFehlschlag nachFehlschlag) {
    if (!GET_ONLINE()) return -1;
    int r = SER_SCHNITTSTELLE(1);
    if (r != 0) {
        if (!einmal) KOMMUNIKATION_FEHLERTEXT(1, r);
    } else {
        int gesendet = 0;
        auto versuch = [&]() {
            gesendet = 0;
            int e = SER_BEFEHL(BEF_OEFFNEN);
            if (e == 0)
                e = direction == 0 ? SER_SCHREIBE_BYTES(command, bytes, count, &gesendet)
                                   : SER_LESE_BYTES(command, bytes, count);
            if (e == 0) e = SER_BEFEHL(BEF_SCHLIESSEN);
            return e;
        };
        // Bytes that went out count, whatever failed after them (the echo of a data byte, the F2h or
        // the bracket's end): nothing but the card's answer to a later exchange shows what it took.
        auto fehlschlag = [&]() {
            if (gesendet > 0) nachFehlschlag(gesendet);
        };
        if (einmal) {
            r = versuch();
            if (r != 0) fehlschlag();
        } else {
            r = ZweiVersuche(versuch, fehlschlag, true);
        }
        if (r != 0) r = 1;
    }
    SER_SCHNITTSTELLE(0);
    if (count >= 1 && !GET_VL6_FAMILIE() && !GET_TEMPERATUR()) bytes[0] &= 0x7F;
    if (count >= 2 && !GET_FEATURE_BUSTYP()) bytes[1] &= 0x7F;
    return r;
}

// STEUERBYTES_SENDEN, with one attempt only when `einmal`. Control byte 1 is stored once the card
// took it; the enable and Local Control of one that went out unconfirmed are listed as what the
// card may hold, until the card shows otherwise.
int Steuerbytes(int byte1, int byte2, bool einmal) {
    unsigned char bytes[2] = {static_cast<unsigned char>(byte1), static_cast<unsigned char>(byte2)};
    const int r = Statusaustausch(0, BEF_STEUERBYTES, 2, bytes, einmal,
                                  [byte1](int) { NochAktiv().SteuerbitsEintragen(byte1); });
    if (r == 0) {
        SET_STEUERBYTE(1, bytes[0]);
        // The status line shows what the card took, not its answer from before.
        vSteuerbyteGenommen(bytes[0]);
        vMenueAktualisieren(5);
    }
    SET_STEUERBYTE(2, bytes[1]);
    // The card took a control byte 1 without the enable and Local Control: it holds neither.
    if (r == 0 && !(bytes[0] & (STEUERBIT_FREIGABE | STEUERBIT_LOCAL_CONTROL)))
        NochAktiv().KarteHaeltNichts();
    return r;
}

}  // namespace

void vWiederholfrageBeimAufrufer(int an) {
    g_frageBeimAufrufer = an != 0;
}

bool bSchrittMitStummFolge(int (*schritt)(), int (*nachReset)()) {
    int fehler = 0;
    return SchrittMitStummFolge(schritt, nachReset, fehler);
}

bool bKarteStummNochmal() {
    const int folge = iKarteStummFolge();
    if (folge == kStummWiederholen) return true;
    if (folge == kStummNichtGefragt) OFFLINE_SCHALTEN();
    return false;
}

void vKarteStummAufgeben() {
    if (!Wiederholung().nachfragen || g_frageBeimAufrufer)
        OFFLINE_SCHALTEN();
    else
        vKeineKommunikationMelden(Sprache());
}

int iKarteStummFolge() {
    if (!Wiederholung().nachfragen || g_frageBeimAufrufer) return kStummNichtGefragt;
    for (;;) {
        // What may still move comes first: the user reads it before choosing.
        if (iWiederholenFrage(Sprache(), -1, sBewegungText(Sprache(), false)) != 2) {
            // OFF-Line first, the status line at once, then the one notice.
            vKeineKommunikationMelden(Sprache());
            return kStummAufgegeben;
        }
        if (KARTE_RESET(0) == 0) return kStummWiederholen;
    }
}

int STATUSBYTES_TRANSFER(int direction, int command, int count, unsigned char bytes[]) {
    return Statusaustausch(direction, command, count, bytes, false, [](int) {});
}

int STEUERBYTES_SENDEN(int byte1, int byte2) {
    return Steuerbytes(byte1, byte2, false);
}

int iSteuerbitSenden(int bit, int setzen, int einmal) {
    const int byte = GET_STEUERBYTE(1) & 0xFF;
    return Steuerbytes(setzen ? (byte | bit) : (byte & ~bit), 0, einmal != 0);
}

int iKarteGehalten() {
    return GET_ONLINE() && (GET_FREIGABE() || GET_LOCAL_CONTROL()) ? 1 : 0;
}

namespace {

// The enable and Local Control that the card may hold: as the program holds them, and as listed for
// a write of them that went out unconfirmed. 0 OFF-Line.
int OffeneSteuerbits() {
    if (!GET_ONLINE()) return 0;
    return (GET_STEUERBYTE(1) | NochAktiv().Steuerbits()) & (STEUERBIT_FREIGABE | STEUERBIT_LOCAL_CONTROL);
}

}  // namespace

void vKarteZurueckgeben() {
    // The switch OFF-Line after a failed write gives the card back first: inside this release that
    // is nothing, so that a card that did not take a write gets no second attempt.
    static bool laeuft = false;
    // A transfer that holds the link (a window's cyclic mode) ends first: the caller comes again
    // once it has.
    if (laeuft || OffeneSteuerbits() == 0 || (!GET_DEMO() && !bSchnittstelleFrei)) return;
    laeuft = true;
    // An end whose exchange found the card silent asks it nothing more (one time-out, not two):
    // the switch OFF-Line lists the enable and Local Control as still held.
    int r = bKarteStummAmEnde() ? 1 : 0;
    if (r == 0 && (OffeneSteuerbits() & STEUERBIT_FREIGABE)) r = iSteuerbitSenden(STEUERBIT_FREIGABE, 0, 1);
    if (r == 0 && (OffeneSteuerbits() & STEUERBIT_LOCAL_CONTROL))
        r = iSteuerbitSenden(STEUERBIT_LOCAL_CONTROL, 0, 1);
    if (r != 0) OFFLINE_SCHALTEN(0);
    laeuft = false;
}

void vKarteZurueckgebenAmEnde() {
    // A transfer that still holds the link (a window's cyclic mode that the end cut short) ends
    // first, as OFFLINE_SCHALTEN ends one that gave up: the card is given back on an exchange of its
    // own, not left held because a loop did not come back.
    if (OffeneSteuerbits() != 0 && !GET_DEMO() && !bSchnittstelleFrei) SER_SCHNITTSTELLE(0);
    vKarteZurueckgeben();
}
