// The byte protocol's exchanges. Every echoed byte goes through the echo step, which waits for
// the echo up to the exchange's time-out and writes the byte again only where a second copy
// cannot change what the card does; a step that fails gives the link status when it holds an
// error, else 1.
#include "link/protocol.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "link/transport.h"
#include "platform/serial/rs232.h"
#include "platform/util/clock.h"
#include "state/device_ident.h"
#include "state/program_state.h"
#include "ui/message_box.h"
#include "ui/utilities.h"

char* Antwortpuffer[ANTWORT_SLOTS] = {};

namespace {

constexpr int kVersuche = 3;
constexpr int kNul = 0x00;
constexpr int kEtx = 0x03;
constexpr int kErsterSlot = 1;
constexpr int kLetzterSlot = ANTWORT_SLOTS - 1;
constexpr char kUeberspringen[] = "BnS";

// How long after a request its answer may still begin: the port time-out of the exchange.
constexpr double kRuhe = 0.02;  // quiet time that ends a burst of unexpected bytes
constexpr double kRuheHoechstens = 0.5;
// As the program ends, the wait of a try that follows one which heard nothing from the card: a card
// that answers answers a copy at once (the RS-232 port's own wait for a byte).
constexpr double kNachStille = 0.15;

Wiederholregel g_regel;
bool g_stummAmEnde = false;
bool g_letzterStumm = true;

bool g_fortschritt = false;
double g_zeitlimit = 1.0;
std::string g_fortschrittTitel;

// The program's progress panel.
int ProgrammPanel(int mode, const char* caption, int percent, int keepOpen) {
    return FORTSCHRITT(mode, caption, percent, keepOpen);
}
FortschrittFunktion g_panel = ProgrammPanel;

// Notes a failed step: `stumm` it heard nothing from the card (then, under the end's rule, the card
// is asked nothing more).
void FehlschlagVermerken(bool stumm) {
    g_letzterStumm = stumm;
    if (stumm && g_regel.stummBeendet) g_stummAmEnde = true;
}

// The result of a step whose tries all failed: the link's error, else 1 (which the link status
// then holds too).
int Fehlschlag() {
    FehlschlagVermerken(bLeitungWeg() || SER_STILL_SEIT_SCHREIBEN());
    if (SER_STATUS() != 0) return SER_STATUS();
    SER_STATUS_SETZEN(1);
    return 1;
}

bool Ok() {
    return SER_STATUS() == 0;
}

// Under the end's rule, once a step heard nothing from the card, an exchange fails at once without a
// byte on the line: the link's error, else 1.
bool NichtsMehrFragen() {
    return g_stummAmEnde;
}
int NichtGefragt() {
    if (SER_STATUS() == 0) SER_STATUS_SETZEN(1);
    return SER_STATUS();
}

// Whether try `versuch` of a step waits briefly (kNachStille) instead of the exchange's time-out: as
// the program ends, once the try before it heard nothing from the card. A silent card then holds the
// end up by the step's time-out once, while a lost echo or a garbled answer is still overcome by the
// copy. Asked before the try writes (the write starts the silence anew).
bool KurzerVersuch(int versuch) {
    return versuch > 0 && g_regel.stummBeendet && SER_STILL_SEIT_SCHREIBEN();
}

// Sets the time-out of the exchange that begins (see SER_ZEITLIMIT) and keeps it for the
// waits for answers.
void Zeitlimit(double seconds) {
    g_zeitlimit = seconds;
    SER_ZEITLIMIT(seconds);
}

// After a byte that was not the one expected: waits until the line has been quiet for a moment
// and discards what came meanwhile, so that an echo or answer that is still on its way cannot
// pass for the answer to the next request.
void Beruhigen() {
    const double ende = Timer() + kRuheHoechstens;
    while (Timer() < ende && SER_WARTE_DATEN(kRuhe) > 0) SER_EINGANG_LEEREN();
    SER_EINGANG_LEEREN();
}

// Waits for the answer to a request to begin, up to the exchange's time-out (kNachStille for a
// short try).
bool AntwortAbwarten(bool kurz = false) {
    return SER_WARTE_DATEN(kurz ? kNachStille : g_zeitlimit) > 0;
}

// One byte from the card, waited for up to `frist` (SER_LESE_BYTE_BIS), or for a short try up to
// kNachStille: -1 when nothing began within it.
int ByteAbwarten(double frist, bool kurz) {
    if (!kurz) return SER_LESE_BYTE_BIS(frist);
    return AntwortAbwarten(true) ? SER_LESE_BYTE_BIS(0.0) : -1;
}

// Whether the card may be sent a byte a second time when it may have taken the first. A command
// or group code opens its exchange anew, and F2h ends one that has ended already: a copy does no
// harm. After F1h the card awaits a position, a data byte or a text, so a second F1h would become
// that byte; a second position or data byte would be taken as the next step.
enum class Kopie { Harmlos, Schaedlich };

Kopie KopieVon(int b) {
    return b == RAHMEN_DATEN || b < 0x80 ? Kopie::Schaedlich : Kopie::Harmlos;
}

// Reads the echo of `b`, just written, waiting for it up to `frist` (a short try: kNachStille): a card that
// is busy takes a byte late, and its echo has to be taken before anything is written again, or it would pass
// for the echo of the next byte. true when the echo equals b. A different byte is a failed try; the line is
// let calm down after it.
bool EchoPruefen(int b, double frist, bool kurz) {
    const int echo = ByteAbwarten(frist, kurz);
    if (echo == b && Ok()) return true;  // (the bridge gives 0 when nothing came)
    if (Ok() && echo >= 0) Beruhigen();
    return false;
}

// How long a try waits for its echo: the first up to `zeitlimit`. A copy goes out only after
// that, when a card that was merely slow has answered; the copy's own echo then comes at once or
// not at all, and the transport's own wait for a byte serves it.
double Echofrist(int versuch, double zeitlimit) {
    return versuch == 0 ? zeitlimit : 0.0;
}

// The echo step: writes the byte and waits for its echo up to the exchange's time-out. A try that
// wrote nothing is repeated; after a failed try the card may have taken the byte, so it is written
// again only when a copy is harmless, up to three tries in all. 0, or the result of the failure
// rule: the exchange ends there and the callers reset the link.
int Echo(int b, Kopie kopie) {
    for (int i = 0; i < kVersuche; ++i) {
        const bool kurz = KurzerVersuch(i);
        if (SER_SCHREIBE_BYTE(b) == 0) continue;
        if (EchoPruefen(b, Echofrist(i, g_zeitlimit), kurz)) return 0;
        if (kopie == Kopie::Schaedlich) break;
    }
    return Fehlschlag();
}

// One byte that the card sends after F0h, waited for up to the exchange's time-out: F0h is sent
// again only when nothing came within it, so that a late answer is never followed by a second
// request (which the card would answer with the next byte). Tries as the echo step; -1 when
// they failed.
int RohbyteLesen() {
    for (int i = 0; i < kVersuche; ++i) {
        const bool kurz = KurzerVersuch(i);
        if (SER_SCHREIBE_BYTE(RAHMEN_SENDEN) == 0) continue;
        int b = ByteAbwarten(g_zeitlimit, kurz);
        if (b >= 0 && b <= 255 && Ok()) return b;
    }
    return -1;
}

bool SlotGueltig(int slot) {
    return slot >= kErsterSlot && slot <= kLetzterSlot;
}

// A request the answer buffers cannot serve: the exchange ends as a failed step.
int Unerfuellbar() {
    SER_STATUS_SETZEN(1);
    return 1;
}

// The progress panel of one group exchange.
class Fortschritt {
  public:
    explicit Fortschritt(int total) : aktiv_(g_fortschritt), total_(total > 0 ? total : 1) {
        if (aktiv_) SER_FORTSCHRITT(1, g_fortschrittTitel.c_str(), 0, 0);
    }
    // Counts one step; true when the user cancelled.
    bool Schritt() {
        if (!aktiv_) return false;
        ++schritte_;
        int prozent = 100 * schritte_ / total_;
        if (SER_FORTSCHRITT(2, "", prozent > 100 ? 100 : prozent, 0) == 1) abgebrochen_ = true;
        return abgebrochen_;
    }
    bool Abgebrochen() const { return abgebrochen_; }
    // Closes the panel and gives the exchange's result.
    int Ende() {
        int ergebnis = abgebrochen_ ? 2 : SER_STATUS();
        if (aktiv_) SER_FORTSCHRITT(3, "", 100, ergebnis != 0 ? 1 : 0);
        return ergebnis;
    }

  private:
    bool aktiv_;
    int total_;
    int schritte_ = 0;
    bool abgebrochen_ = false;
};

// The position of value k: from the position list (entries counted from first - 20h), else
// first + k. 0 for a list entry before the list's start.
int Position(int first, int k, const unsigned char* list) {
    if (!list) return first + k;
    const int index = first - 0x20 + k;
    return index >= 0 ? list[index] : 0;
}

// Reads one value text of a group read into its slot after F0h. Returns true when it came.
bool WertLesen(char* slot) {
    for (int i = 0; i < kVersuche; ++i) {
        const bool kurz = KurzerVersuch(i);
        if (SER_SCHREIBE_BYTE(RAHMEN_SENDEN) == 0) continue;
        // A busy card may begin its answer late: it is waited for up to the port time-out, so
        // that no second F0h goes out while the first answer is on its way. A value that does not
        // begin within that time is a failed try, not an empty value.
        if (!AntwortAbwarten(kurz)) continue;
        int n = SER_LESE_TEXT(slot, ANTWORT_ZEICHEN, kNul, 1);
        if (n < 0) continue;
        slot[n] = '\0';
        // What came within the port time-out counts as the value.
        if (SER_STATUS() == kRs232Timeout) SER_STATUS_SETZEN(0);
        return true;
    }
    return false;
}

}  // namespace

void vWiederholregelSetzen(int ende) {
    g_regel = ende ? Wiederholregel{false, false, false, true} : Wiederholregel{};
    g_stummAmEnde = false;
    g_letzterStumm = true;
}

const Wiederholregel& Wiederholung() {
    return g_regel;
}

bool bKarteStummAmEnde() {
    return g_stummAmEnde;
}

bool bLetzterFehlschlagStumm() {
    return g_letzterStumm;
}

int SER_SCHRITT_FEHLGESCHLAGEN() {
    return Fehlschlag();
}

void SER_SCHRITT_STUMM() {
    FehlschlagVermerken(true);
}

int SER_FORTSCHRITT(int mode, const char* caption, int percent, int keepOpen) {
    return g_panel(mode, caption, percent, keepOpen);
}

void SER_FORTSCHRITT_SETZEN(FortschrittFunktion f) {
    g_panel = f ? f : ProgrammPanel;
}

int ANTWORTPUFFER_ANLEGEN(char** slots, int create) {
    if (!slots) return -1;
    delete[] slots[0];
    for (int k = 0; k < ANTWORT_SLOTS; ++k) slots[k] = nullptr;
    if (!create) return 0;
    char* block = new (std::nothrow) char[ANTWORT_SLOTS * ANTWORT_SLOTGROESSE];
    if (!block) return -1;
    std::memset(block, 0, ANTWORT_SLOTS * ANTWORT_SLOTGROESSE);
    for (int k = 0; k < ANTWORT_SLOTS; ++k) slots[k] = block + k * ANTWORT_SLOTGROESSE;
    return 0;
}

bool bSlotOhneWert(const char* slot) {
    return slot && (slot[0] == '\x01' || strcasecmp(slot, kUeberspringen) == 0);
}

void ANTWORTPUFFER_FUELLEN(char** slots, int pattern) {
    if (!slots || !slots[0]) return;
    std::memset(slots[0], ' ', ANTWORT_SLOTS * ANTWORT_SLOTGROESSE);
    for (int k = 0; k < ANTWORT_SLOTS; ++k) {
        slots[k][ANTWORT_ZEICHEN] = '\0';
        if (pattern == 1) slots[k][0] = '\x01';
        if (pattern == 2) std::memcpy(slots[k], kUeberspringen, sizeof kUeberspringen);
    }
}

void SER_SET_FORTSCHRITT(int on, const char* title) {
    g_fortschritt = on != 0;
    g_fortschrittTitel = on == 1 && title ? title : "";
}

int SER_BEFEHL(int command) {
    if (GET_DEMO()) return 0;
    if (NichtsMehrFragen()) return NichtGefragt();
    double zeitlimit = 3.0;
    double pause = 0.0;
    if (command == BEF_UEBERNEHMEN || command == BEF_VERWERFEN || command == BEF_WERKSEINST_LADEN ||
        command == BEF_WERKSEINST_SPEICHERN) {
        zeitlimit = 5.0;
        pause = 1.0;
    } else if (command == BEF_RESET) {
        zeitlimit = 0.5;
    }
    Zeitlimit(zeitlimit);
    // A command opens or ends an exchange: a second copy does no harm, so the tries are kept (a short
    // one without the pause).
    for (int i = 0; i < kVersuche; ++i) {
        const bool kurz = KurzerVersuch(i);
        if (SER_SCHREIBE_BYTE(command) == 0) continue;
        if (!kurz) Delay(pause);
        if (command == BEF_RESET) {  // the card resets without an echo
            SER_STATUS_SETZEN(0);
            return 0;
        }
        if (EchoPruefen(command, Echofrist(i, zeitlimit - pause), kurz)) return 0;
    }
    return Fehlschlag();
}

int SER_BEFEHL_E0() {
    if (GET_DEMO()) return 0;
    if (NichtsMehrFragen()) return NichtGefragt();
    Zeitlimit(1.0);
    return Echo(BEF_ZYKLUS, Kopie::Harmlos);
}

int SER_LESE_BYTES(int command, unsigned char* buffer, int count) {
    if (GET_DEMO()) return 0;
    if (NichtsMehrFragen()) return NichtGefragt();
    Zeitlimit(1.0);
    Echo(command, Kopie::Harmlos);
    for (int k = 0; k < count && Ok(); ++k) {
        const int b = RohbyteLesen();
        if (b < 0)
            Fehlschlag();
        else
            buffer[k] = static_cast<unsigned char>(b);
    }
    if (Ok()) Echo(RAHMEN_ENDE, Kopie::Harmlos);
    return SER_STATUS();
}

int SER_SCHREIBE_BYTES(int command, const unsigned char* buffer, int count, int* gesendet) {
    if (gesendet) *gesendet = 0;
    if (GET_DEMO()) return 0;
    if (NichtsMehrFragen()) return NichtGefragt();
    Zeitlimit(1.0);
    Echo(command, Kopie::Harmlos);
    for (int k = 0; k < count && Ok(); ++k) {
        if (Echo(RAHMEN_DATEN, Kopie::Schaedlich) != 0) break;
        // The data byte goes out once (a copy is harmful): from here on the card may have it.
        if (gesendet) *gesendet = k + 1;
        Echo(buffer[k], Kopie::Schaedlich);
    }
    if (Ok()) Echo(RAHMEN_ENDE, Kopie::Harmlos);
    return SER_STATUS();
}

int SER_LESE_ZAHLENLISTE(int command, int end, char** slots) {
    if (GET_DEMO()) return 0;
    if (NichtsMehrFragen()) return NichtGefragt();
    Zeitlimit(1.0);
    if (Echo(command, Kopie::Harmlos) == 0) {
        for (int slot = kErsterSlot;; ++slot) {
            const int zahl = RohbyteLesen();
            if (zahl < 0) {
                Fehlschlag();
                break;
            }
            if (!SlotGueltig(slot)) {  // more numbers than slots: leave the exchange cleanly
                if (Echo(RAHMEN_ENDE, Kopie::Harmlos) == 0) Unerfuellbar();
                return SER_STATUS();
            }
            std::snprintf(slots[slot], ANTWORT_SLOTGROESSE, "%d", zahl);
            if (zahl == end) break;
        }
    }
    if (Ok()) Echo(RAHMEN_ENDE, Kopie::Harmlos);
    return SER_STATUS();
}

int SER_LESE_GRUPPE(int command, int first, int count, char** slots, const unsigned char* list) {
    if (GET_DEMO()) return 0;
    if (NichtsMehrFragen()) return NichtGefragt();
    Zeitlimit(1.0);
    Fortschritt fortschritt(count);
    bool ueberlauf = false;
    if (Echo(command, Kopie::Harmlos) == 0) {
        for (int k = 0; k < count; ++k) {
            const int slot = Position(first, k, list) - 0x1F;
            if (!SlotGueltig(slot)) {  // checked before F1h, so the card is between two values
                ueberlauf = true;
                break;
            }
            if (Echo(RAHMEN_DATEN, Kopie::Schaedlich) != 0 || Echo(slot + 0x1F, Kopie::Schaedlich) != 0)
                break;
            if (!WertLesen(slots[slot])) Fehlschlag();
            if (fortschritt.Schritt() || !Ok()) break;
        }
    }
    if (Ok()) Echo(RAHMEN_ENDE, Kopie::Harmlos);
    if (ueberlauf && Ok()) Unerfuellbar();
    return fortschritt.Ende();
}

int SER_TEXT_TRANSFER(int value, int kind, char** slots) {
    if (GET_DEMO()) return 0;
    if (NichtsMehrFragen()) return NichtGefragt();
    if (kind == -1) {
        SER_SCHREIBE_BYTE(value);
        return 0;
    }
    if (kind == 0) return Echo(value, KopieVon(value));
    if (kind != 3) return 0;
    if (!SlotGueltig(value) && value != 0) return Unerfuellbar();
    // The text goes out once: once some of it may have reached the card, a second copy would be
    // taken as more of the value or as the steps after it. Its echo is waited for up to the
    // exchange's time-out; without it the step fails and the exchange ends.
    char* text = slots[value];
    text[ANTWORT_ZEICHEN] = '\0';
    const int laenge = static_cast<int>(std::strlen(text));
    SER_EINGANG_LEEREN();
    int st = 0;
    int geschrieben = SER_SCHREIBE_STRING(text, laenge + 1, &st);
    if (geschrieben > 0 && SER_WARTE_SENDEPUFFER_LEER() == 1 && AntwortAbwarten()) {
        // Over the bridge the echo is read up to 50 bytes, over RS-232 up to length + 2.
        char echo[64] = {};
        const int maximum = GET_USB() ? 50 : laenge + 2;
        int n = SER_LESE_TEXT(echo, maximum, kNul, 1);
        if (n >= 0) {
            if (SER_STATUS() == kRs232Timeout) SER_STATUS_SETZEN(0);
            if (strncasecmp(echo, text, static_cast<size_t>(laenge)) == 0) return 0;
            // The card took a text, but not this one: the caller sends the value again.
            Beruhigen();
            return 1;
        }
    }
    SER_AUSGANG_LEEREN();
    return Fehlschlag();
}

int SER_SCHREIBE_GRUPPE(int command, int first, int count, char** slots) {
    if (GET_DEMO()) return 0;
    if (NichtsMehrFragen()) return NichtGefragt();
    Zeitlimit(1.0);
    Fortschritt fortschritt(count);
    bool ueberlauf = false;
    if (SER_TEXT_TRANSFER(command, 0, slots) == 0) {
        int position = first;
        int fehlversuche = 0;
        for (int k = 0; k < count;) {
            const int slot = position - 0x1F;
            if (!SlotGueltig(slot)) {
                ueberlauf = true;
                break;
            }
            if (strcasecmp(slots[slot], kUeberspringen) == 0) {
                ++k;
                ++position;
                continue;
            }
            bool fertig = SER_TEXT_TRANSFER(RAHMEN_DATEN, 0, slots) == 0 &&
                          SER_TEXT_TRANSFER(position, 0, slots) == 0 &&
                          SER_TEXT_TRANSFER(RAHMEN_DATEN, 0, slots) == 0 &&
                          SER_TEXT_TRANSFER(slot, 3, slots) == 0;
            bool abbruch = fortschritt.Schritt();
            if (!Ok()) break;
            if (fertig) {
                ++k;
                ++position;
                fehlversuche = 0;
            } else if (++fehlversuche >= kVersuche) {
                SER_STATUS_SETZEN(1);
                break;
            }
            if (abbruch) break;
        }
    }
    if (Ok()) SER_TEXT_TRANSFER(RAHMEN_ENDE, 0, slots);
    if (ueberlauf && Ok()) Unerfuellbar();
    return fortschritt.Ende();
}

int SER_LESE_TEXTE(int first, int count, char** slots, const unsigned char* list) {
    if (GET_DEMO()) return 0;
    if (NichtsMehrFragen()) return NichtGefragt();
    Zeitlimit(1.0);
    int k = 0;
    while (count >= 0 && Ok()) {
        int byte, slot;
        if (count == 0) {
            byte = GET_TEXTBEFEHL();
            slot = 0;
        } else {
            byte = Position(first, k, list);
            slot = byte - 0x1F;
            if (!SlotGueltig(slot)) return Unerfuellbar();
        }
        char* text = slots[slot];
        const int maximum = static_cast<int>(strnlen(text, ANTWORT_ZEICHEN));
        bool gelesen = false;
        for (int i = 0; i < kVersuche && !gelesen; ++i) {
            const bool kurz = KurzerVersuch(i);
            if (SER_SCHREIBE_BYTE(byte) == 0 || !AntwortAbwarten(kurz)) continue;
            int n = SER_LESE_TEXT(text, maximum, kEtx, 1);
            if (n >= 1 && n <= maximum && Ok()) {
                text[n] = '\0';
                gelesen = true;
            }
        }
        if (!gelesen) {
            Fehlschlag();
            break;
        }
        ++k;
        --count;
    }
    if (Ok() && std::atoi(slots[0]) != 1998) {
        SER_EINGANG_LEEREN();
        return 2;
    }
    return SER_STATUS();
}

int SER_WARTE_ANTWORT(int slot, int wait, char** slots, int maxChars) {
    if (slot < 0 || slot > kLetzterSlot || !slots || !slots[slot]) return -1;
    maxChars = std::clamp(maxChars, 0, ANTWORT_ZEICHEN - 1);
    char* text = slots[slot];
    text[0] = '\0';
    if (NichtsMehrFragen()) return -1;  // nothing more is waited for
    if (!wait) {
        int n = SER_DATEN_VORHANDEN();
        if (n <= 0) return n;
    }
    int anzahl = -1;
    const bool gekommen = SER_WARTE_DATEN(1.0) > 0;
    if (gekommen) {
        // Over the bridge the NUL counts against the 15 bytes and is taken off again.
        anzahl =
            GET_USB() ? SER_LESE_TEXT(text, 15, kNul, 0) - 1 : SER_LESE_TEXT(text, maxChars + 1, kNul, 0);
    }
    if (anzahl >= 0) {
        text[anzahl] = '\0';
        if (anzahl <= maxChars) return 1;
    }
    // A failed step of the link's rule: one whose wait found nothing heard nothing from the card.
    // Once the end's rule has the card silent, the pause that lets a garbled answer die down before
    // the flush serves nothing: no exchange follows.
    FehlschlagVermerken(bLeitungWeg() || !gekommen);
    if (!g_stummAmEnde) {
        Delay((gekommen ? 0.0 : 0.1) + (anzahl < 0 ? 0.1 : 0.0) + 1.0);
        SER_SCHNITTSTELLE(3);
    }
    return anzahl >= 0 ? -1 : anzahl;
}

void TEXT_UMSETZEN(char* text, int kind) {
    if (!text) return;
    if (kind == 0) {
        if (text[0] == '\x1B' && text[1] == '\0') {
            text[0] = '\0';
            return;
        }
        for (char* c = text; *c; ++c)
            if (*c == '\x1B') *c = ' ';
    } else if (kind == 2) {
        for (char* c = text; *c; ++c)
            *c = static_cast<char>(ucZeichenUmsetzen(static_cast<unsigned char>(*c)));
    }
}
