// Group and single-parameter transfers with their value formats and retry rules.
#include "link/transfers.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "link/comm_errors.h"
#include "link/commands.h"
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
#include "state/limits.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/text_buffer.h"
#include "state/window_codes.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/texts.h"
#include "ui/utilities.h"

namespace {

constexpr int kErstePosition = 0x20;
constexpr int kMaxPositionen = 100;

const char* Dreisprachig(const char* const texte[3]) {
    return texte[iSprachIndexZeile()];
}

// Answer buffers for the duration of one transfer.
class Puffer {
  public:
    Puffer() { ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 1); }
    ~Puffer() { ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 0); }
    Puffer(const Puffer&) = delete;
    Puffer& operator=(const Puffer&) = delete;
    bool Ok() const { return Antwortpuffer[0] != nullptr; }
};

bool SlotGueltig(int position) {
    const int slot = position - 0x1F;
    return slot >= 1 && slot < ANTWORT_SLOTS;
}

// The integer part of a real as int, held within the int range.
int GanzTeil(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::trunc(v);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A real divided by its factor; a factor of 0 counts as 1.
double Geteilt(double v, double f) {
    return f != 0.0 ? v / f : v;
}

void SlotSchreiben(char* slot, const std::string& text) {
    std::snprintf(slot, ANTWORT_SLOTGROESSE, "%s", text.c_str());
}

// The wire text of a value of `type`. Reals: kind 1 divides by the factor (after rounding to it
// when `runden`), 304 carries its offset, other kinds convert as the dictionary's special kinds.
void WertText(char* slot, int type, const void* wert, int nr, int kind, double f, bool runden) {
    char text[64] = "";
    if (type == 0) {
        std::string cp;
        Utf8ToCp1252(static_cast<const char*>(wert), cp);  // a stored text is Windows-1252 text
        SlotSchreiben(slot, cp);
        return;
    }
    if (type == 1 || type == 3) {
        std::snprintf(text, sizeof text, "%d", *static_cast<const int*>(wert));
    } else {
        double v = *static_cast<const double*>(wert);
        if (nr == 304) {
            std::snprintf(text, sizeof text, "%d", GanzTeil(Geteilt(v, f)) - 32768);
        } else if (kind == 1) {
            if (runden) v = dRundeAufRaster(v, f, 0, 0.0, 0.0);
            vRealZuText(text, Geteilt(v, f), 4, ANTWORT_ZEICHEN);
        } else {
            vWertUmrechnen(text, &v, kind, GanzTeil(f), 0);
        }
    }
    SlotSchreiben(slot, text);
}

// Takes a wire text into `ziel` of `type`; false when it does not parse. A text target holds
// PARAM_TEXT_MAX_BYTES bytes.
bool WertLesen(const char* slot, int type, void* ziel, int nr, int kind, double f) {
    if (type == 0) {
        const int laenge = iGetParamTextLaenge(nr);
        std::string t = Cp1252ToUtf8(slot);
        if (laenge > 0) t = Utf8Cut(t, static_cast<std::size_t>(laenge - 1));
        TextKopierenBegrenzt(static_cast<char*>(ziel), PARAM_TEXT_MAX_BYTES, t.c_str());
        return true;
    }
    if (type == 1 || type == 3) return bGanzLesen(slot, static_cast<int*>(ziel));
    double v = 0.0;
    if (nr == 304) {
        int roh = 0;
        if (!bGanzLesen(slot, &roh)) return false;
        *static_cast<double*>(ziel) = (static_cast<double>(roh) + 32768.0) * f;
        return true;
    }
    if (kind == 1) {
        if (!bRealLesen(slot, &v)) return false;
        *static_cast<double*>(ziel) = v * f;
        return true;
    }
    v = *static_cast<double*>(ziel);
    vWertUmrechnen(const_cast<char*>(slot), &v, kind, GanzTeil(f), 1);
    *static_cast<double*>(ziel) = v;
    return true;
}

// Stores a value read for element (nr, idx); integers of 131, 135 and 139 also set the signal
// assignment.
bool Speichern(const char* slot, int nr, int idx) {
    int type = -1;
    void* adresse = piGetParamAdresse(&type, nr, idx);
    if (!adresse) return false;
    double f = 1.0;
    const int kind = (type == 2 || type == 4) ? iGetParamFaktorGesamt(&f, nr) : 0;
    if (type == 0) {
        char text[PARAM_TEXT_MAX_BYTES];
        WertLesen(slot, 0, text, nr, kind, f);
        iSetParamWert(nr, idx, text, 0, 0.0);
        return true;
    }
    if (!WertLesen(slot, type, adresse, nr, kind, f)) return false;
    if (type == 1) {
        const int v = *static_cast<int*>(adresse);
        if (nr == 131) SET_ZUORDNUNG_WERT(v, 0);
        if (nr == 135) SET_ZUORDNUNG_WERT(v, 1);
        if (nr == 139) SET_ZUORDNUNG_WERT(v, 2);
    }
    return true;
}

bool KlasseHat(int nr, const char* kartentyp) {
    char klasse[8];
    iGetParamKlasse(klasse, nr);
    return std::strstr(klasse, kartentyp) != nullptr;
}

// The elements of a parameter that a transfer of `group` moves.
std::vector<int> Elemente(int nr, int type, int group, bool lesen) {
    // In the recorder groups an array parameter contributes the element of the current channel
    // (302); a plain parameter (301, 302, 306 to 309) its only value.
    if (group == 0x80 || group == 0x81) {
        int gespeichert = -1;
        piGetParamAdresse(&gespeichert, nr, 0);
        const int element = gespeichert == 2 || gespeichert == 4 ? sizeof(double) : sizeof(int);
        if (gespeichert < 1 || iGetParamGroesse(gespeichert, nr) <= element) return {0};
        const int kanal = iGetParamInt(302, 0);
        return {kanal >= 0 && kanal < 6 ? kanal : 0};
    }
    if (lesen && group == 0xDF && nr == 1087) return {iGetParamInt(182, 0)};
    if (type == 3 || type == 4) {
        const int groesse = iGetParamGroesse(type, nr);
        const int n = groesse / static_cast<int>(type == 3 ? sizeof(int) : sizeof(double));
        std::vector<int> e;
        for (int i = 0; i < n; ++i) e.push_back(i);
        return e;
    }
    return {0};
}

int WertAnzahl(int group) {
    signed char n = 0;
    iBefehlWertAnzahl(&n, group);
    return n;
}

struct Liste {
    int* types;
    const int* numbers;
    int laenge;
};

Liste ListeVon(int types[], int numbers[], int laenge) {
    if (laenge == 0 || !types || !numbers) return {ParameterTypen, ParameterNummern, ANZAHL_PARAMETER};
    return {types, numbers, laenge};
}

// The groups a transfer moves, and in which mode.
struct Auswahl {
    std::vector<int> gruppen;
    bool ganz = true;   // groups moved whole
    bool alle = false;  // every group under the progress panel
    int anzahl = 0;     // values in the position mode
    int erste = kErstePosition;
    bool cursor = true;  // show the wait cursor
};

Auswahl Auswaehlen(int group, int count, int first, int ersteGruppeAlle) {
    Auswahl a;
    if (first == 0 && count == -1) {
        a.alle = true;
        for (int i = 0; i < GET_GRUPPENANZAHL(); ++i) a.gruppen.push_back(ersteGruppeAlle + i);
        return a;
    }
    a.cursor = ((count >> 8) & 0xFF) == 0;
    const int n = count & 0xFF;
    if (first == 0) {
        for (int i = 0; i < n; ++i) a.gruppen.push_back(group + i);
        return a;
    }
    a.ganz = false;
    a.anzahl = n;
    a.erste = first;
    a.gruppen.push_back(group);
    return a;
}

// Opening and closing the bracket; an exchange inside the bracket (the writes); an exchange
// without one (the single read).
enum class Regel { Oeffnen, Schliessen, ImBracket, Uebertragung };

bool SchreiberBefehl(int befehl, double pause = 0.0);

// The writers' handling of a failed exchange: counts it; the first failure is mended by the silent
// link reset, a card that answers neither brings the one sequence of a silent card, whose Yes may
// come any number of times. True: repeat the step; false: the transfer gave up and the program is
// OFF-Line. The reset ends the card's transfer bracket and the card refuses writes outside one, so
// before an exchange inside the bracket is repeated the bracket is opened again (A2h, under the
// rule of the opening).
bool SchreiberFehler(int /* ergebnis */, Regel regel) {
    ++iFehlerZaehler;
    if (iFehlerZaehler >= 2 || KARTE_RESET(0) != 0) {
        if (!bKarteStummNochmal()) return false;
        iFehlerZaehler = 0;
    }
    return regel != Regel::ImBracket || SchreiberBefehl(BEF_OEFFNEN);
}

// The readers' handling, at A2h and A3h as at a group: the first failure is mended by the silent
// link reset and the step repeated; at the second consecutive failure, or a failed reset, the reader
// gives up without a question: OFF-Line, then the one notice of a silent card
// (vKarteStummAufgeben). `zaehler` is the reader's own count.
bool LeserFehler(int /* ergebnis */, int& zaehler) {
    ++zaehler;
    if (zaehler < 2 && KARTE_RESET(0) == 0) return true;
    vKarteStummAufgeben();
    return false;
}

// Opens the port for a transfer. False: reported, OFF-Line.
bool PortOeffnen() {
    const int r = SER_SCHNITTSTELLE(1);
    if (r == 0) return true;
    KOMMUNIKATION_FEHLERTEXT(1, r);
    OFFLINE_SCHALTEN();
    return false;
}

// Sends A2h or A3h until it succeeds under the writers' rule. False: No, OFF-Line.
bool SchreiberBefehl(int befehl, double pause) {
    for (;;) {
        Delay(pause);
        const int r = SER_BEFEHL(befehl);
        if (r == 0) return true;
        if (!SchreiberFehler(r, befehl == BEF_OEFFNEN ? Regel::Oeffnen : Regel::Schliessen)) return false;
    }
}

bool LeserBefehl(int befehl, int& zaehler) {
    for (;;) {
        const int r = SER_BEFEHL(befehl);
        if (r == 0) {
            zaehler = 0;
            return true;
        }
        if (!LeserFehler(r, zaehler)) return false;
    }
}

const char* const kTitelSenden[3] = {"Senden Parameterwerte", "Transmitting parameters",
                                     "Transmettre valeurs de paramètres"};
const char* const kTitelLesen[3] = {"Lesen Parameterwerte", "Loading parameters",
                                    "Charger valeurs de paramètres"};
const char* const kKlSenden[3] = {"Senden Kennlinienoptimierungswerte Magnet ",
                                  "Transmitting characteristic optimisation values solenoid ",
                                  "Transmettre valeurs d'optimisation de caractéristique bobine "};
const char* const kKlLesen[3] = {"Lesen Kennlinienoptimierungswerte Magnet ",
                                 "Loading characteristic optimisation values solenoid ",
                                 "Charger valeurs d'optimisation de caractéristique bobine "};
const char* const kKonfigLesen[3] = {"Lesen Konfigwerte", "Loading config values",
                                     "Charger valeurs de configuration"};

std::string MagnetTitel(const char* const texte[3]) {
    return std::string(Dreisprachig(texte)) + (GET_MAGNET() == 1 ? "B" : "A");
}

// Prepares the slots of one group for a write: the values of the list whose positions lie in
// [von, bis). The group's values are counted by slot, not by list entry: a parameter of another
// card type leaves its slot "BnS" (the card keeps its value) and does not keep the card's own
// parameter at that position out. Where two of the card's own parameters share a position, the
// group's count of values (`anzahl`, the card's values taken in list order) says which one the
// card carries there: the later one takes the slot only while that count is not reached (BAh at
// 24h: 585 with the five values of the group, 586 with the six of a card with bus diagnosis).
// Returns the number of positions from `von` up to the last one prepared (0: none).
int Vorbereiten(int group, const Liste& liste, const char* kartentyp, int von, int bis, int anzahl) {
    int letzte = 0;
    int gezaehlt = 0;
    std::vector<bool> belegt(ANTWORT_SLOTS + 1, false);
    auto imBereich = [&](int p) { return p >= von && p < bis && SlotGueltig(p); };
    for (int i = 0; i < liste.laenge; ++i) {
        const int nr = liste.numbers[i];
        int g = 0;
        const int position = iGetParamSchreibBefehl(&g, nr, 0);
        if (g != group) continue;
        if (!KlasseHat(nr, kartentyp)) {
            if (imBereich(position)) letzte = std::max(letzte, position);
            continue;
        }
        for (int idx : Elemente(nr, liste.types[i], group, false)) {
            const int p = iGetParamSchreibBefehl(&g, nr, idx);
            const bool jenseits = gezaehlt++ >= anzahl;
            if (!imBereich(p)) continue;
            const auto slot = static_cast<std::size_t>(p - 0x1F);
            if (belegt[slot] && jenseits) continue;
            WertZuText(Antwortpuffer[slot], nr, idx);
            belegt[slot] = true;
            letzte = std::max(letzte, p);
        }
    }
    return letzte > 0 ? letzte - von + 1 : 0;
}

}  // namespace

void WertZuText(char* text, int number, int index) {
    int type = -1;
    const void* adresse = piGetParamAdresse(&type, number, index);
    if (!adresse) {
        SlotSchreiben(text, SKIP_MARKE);
        return;
    }
    double f = 1.0;
    const int kind = (type == 2 || type == 4) ? iGetParamFaktorGesamt(&f, number) : 0;
    WertText(text, type, adresse, number, kind, f, true);
}

int TextZuWert(const char* text, int number, int index) {
    return Speichern(text, number, index) ? 0 : 1;
}

int GRUPPEN_SCHREIBEN(int group, int count, int firstPosition, int types[], int numbers[], int listLength) {
    iSprachIndex = GET_SPRACHE();
    iFehlerZaehler = 0;
    if (!GET_ONLINE()) return -1;
    const Auswahl a = Auswaehlen(group, count, firstPosition, 0xC0);
    const Liste liste = ListeVon(types, numbers, listLength);
    WarteCursor cursor(a.cursor ? WarteCursor::kAn : WarteCursor::kUnveraendert);
    char kartentyp[4];
    KARTENTYP_TEXT(kartentyp);
    if (!PortOeffnen()) return 3;
    if (!SchreiberBefehl(BEF_OEFFNEN)) return 1;

    if (a.alle) FORTSCHRITT(1, Dreisprachig(kTitelSenden), 0, 0);
    const bool kl = a.ganz && !a.gruppen.empty() && a.gruppen.front() == 0xC9;
    if (kl) SER_SET_FORTSCHRITT(1, MagnetTitel(kKlSenden).c_str());

    int ergebnis = 0;
    bool nein = false;
    int letzte = 0;
    {
        Puffer puffer;
        for (std::size_t gi = 0; gi < a.gruppen.size() && ergebnis == 0 && !nein; ++gi) {
            const int g = a.gruppen[gi];
            letzte = g;
            if (iBefehlVerfuegbar(g)) {
                for (;;) {
                    ANTWORTPUFFER_FUELLEN(Antwortpuffer, 2);
                    const int von = a.ganz ? kErstePosition : a.erste;
                    const int bereit = Vorbereiten(g, liste, kartentyp, von,
                                                   von + (a.ganz ? WertAnzahl(g) : a.anzahl), WertAnzahl(g));
                    const int senden = a.ganz ? bereit : a.anzahl;
                    int r = 0;
                    if (bereit > 0)
                        r = SER_SCHREIBE_GRUPPE(g, a.ganz ? kErstePosition : a.erste, senden, Antwortpuffer);
                    if (r == 0) {
                        iFehlerZaehler = 0;
                        break;
                    }
                    if (r == 2) {
                        ergebnis = 2;
                        break;
                    }
                    if (!SchreiberFehler(r, Regel::ImBracket)) {
                        nein = true;
                        break;
                    }
                }
            }
            if (a.alle && ergebnis == 0 && !nein) {
                const int prozent = static_cast<int>((gi + 1) * 100 / a.gruppen.size());
                if (FORTSCHRITT(2, "", prozent, 0) == 1) ergebnis = 2;
            }
        }
    }
    if (nein) ergebnis = 1;
    if (a.alle) FORTSCHRITT(3, "", 100, ergebnis);
    if (kl) SER_SET_FORTSCHRITT(0, nullptr);

    // A cancelled write closes the bracket too, so that the card does not stay inside the exchange.
    if (ergebnis == 0 || ergebnis == 2) {
        const double pause = letzte == 0x82 ? 2.0 : 0.0;
        if (!SchreiberBefehl(BEF_SCHLIESSEN, pause)) return 1;
    }
    if (letzte != 0x80 || ergebnis != 0) SER_SCHNITTSTELLE(0);
    return ergebnis;
}

namespace {

// The common reader; `zweite` selects GRUPPEN_LESEN_2's behaviour.
int Lesen(int group, int count, int firstPosition, int types[], int numbers[], int listLength, bool zweite) {
    iSprachIndex = GET_SPRACHE();
    iFehlerZaehler = 0;
    if (!GET_ONLINE()) return -1;
    const Auswahl a = Auswaehlen(group, count, firstPosition, 0xD0);
    const Liste liste = ListeVon(types, numbers, listLength);
    WarteCursor cursor(a.cursor ? WarteCursor::kAn : WarteCursor::kUnveraendert);
    char kartentyp[4];
    KARTENTYP_TEXT(kartentyp);
    if (!PortOeffnen()) return 3;
    int zaehler = 0;
    if (!LeserBefehl(BEF_OEFFNEN, zaehler)) return 1;

    if (a.alle) FORTSCHRITT(1, Dreisprachig(kTitelLesen), 0, 0);
    const int erste = a.gruppen.empty() ? 0 : a.gruppen.front();
    bool fortschritt = false;
    if (a.ganz && erste == 0xB1) {
        SER_SET_FORTSCHRITT(1, Dreisprachig(kKonfigLesen));
        fortschritt = true;
    } else if (a.ganz && erste == 0xD9) {
        SER_SET_FORTSCHRITT(1, MagnetTitel(kKlLesen).c_str());
        fortschritt = true;
    }

    int ergebnis = 0;
    int letzte = 0;
    {
        Puffer puffer;
        for (std::size_t gi = 0; gi < a.gruppen.size() && ergebnis == 0; ++gi) {
            const int g = a.gruppen[gi];
            letzte = g;
            if (!iBefehlVerfuegbar(g)) continue;
            for (;;) {
                int r = 0;
                int start = a.ganz ? kErstePosition : a.erste;
                int n = a.ganz ? WertAnzahl(g) : a.anzahl;
                unsigned char positionen[kMaxPositionen] = {};
                const unsigned char* liste_ = nullptr;
                if (g >= 0x90 && g <= 0x94) {
                    r = FELDBUS_LISTEN_LESEN(g) == 0 ? 0 : 1;
                    n = 0;
                } else {
                    ANTWORTPUFFER_FUELLEN(Antwortpuffer, zweite ? 1 : 2);
                    if (a.ganz && g == 0xB1 && gi == 0) {
                        // Only the device factors that the data set holds for this card type.
                        n = 0;
                        for (int i = 0;
                             i < ANZAHL_PARAMETER && ParameterNummern[i] != 0 && n < kMaxPositionen; ++i) {
                            int gg = 0;
                            const int p = iGetParamLeseBefehl(&gg, ParameterNummern[i], 0);
                            if (gg == 0xB1 && p >= kErstePosition &&
                                KlasseHat(ParameterNummern[i], kartentyp))
                                positionen[n++] = static_cast<unsigned char>(p);
                        }
                        liste_ = positionen;
                        start = kErstePosition;
                    }
                    if (n > 0) r = SER_LESE_GRUPPE(g, start, n, Antwortpuffer, liste_);
                }
                if (r == 0 && n > 0) {
                    // Positions requested by this exchange.
                    std::vector<bool> gelesen(ANTWORT_SLOTS, false);
                    for (int k = 0; k < n; ++k) {
                        const int p = liste_ ? liste_[k] : start + k;
                        if (SlotGueltig(p)) gelesen[static_cast<std::size_t>(p - 0x1F)] = true;
                    }
                    // Every parameter of the card whose slot was read takes it: counted by slot, both
                    // parameters of a shared position get its value.
                    for (int i = 0; i < liste.laenge; ++i) {
                        const int nr = liste.numbers[i];
                        int gg = 0;
                        if (iGetParamLeseBefehl(&gg, nr, 0), gg != g) continue;
                        if (!KlasseHat(nr, kartentyp)) continue;
                        for (int idx : Elemente(nr, liste.types[i], g, true)) {
                            const int p = iGetParamLeseBefehl(&gg, nr, idx);
                            if (!SlotGueltig(p) || !gelesen[static_cast<std::size_t>(p - 0x1F)]) continue;
                            // A slot that kept its fill got no value (in demo mode none does): the
                            // data set keeps its own.
                            const char* slot = Antwortpuffer[p - 0x1F];
                            if (bSlotOhneWert(slot)) continue;
                            Speichern(slot, nr, idx);
                        }
                    }
                }
                if (r == 0) {
                    zaehler = 0;
                    break;
                }
                if (r == 2) {
                    ergebnis = 2;
                    break;
                }
                if (!LeserFehler(r, zaehler)) {
                    ergebnis = 1;
                    break;
                }
            }
            if (a.alle && ergebnis == 0) {
                const int prozent = static_cast<int>((gi + 1) * 100 / a.gruppen.size());
                if (FORTSCHRITT(2, "", prozent, 0) == 1) ergebnis = 2;
            }
        }
    }
    if (a.alle) FORTSCHRITT(3, "", 100, ergebnis);
    if (fortschritt) SER_SET_FORTSCHRITT(0, nullptr);
    if (ergebnis == 1) return 1;  // OFF-Line already
    if (!LeserBefehl(BEF_SCHLIESSEN, zaehler)) return 1;
    if (letzte != 0x81 || ergebnis != 0) SER_SCHNITTSTELLE(0);
    return ergebnis;
}

}  // namespace

int GRUPPEN_LESEN(int group, int count, int firstPosition, int types[], int numbers[], int listLength) {
    return Lesen(group, count, firstPosition, types, numbers, listLength, false);
}

int GRUPPEN_LESEN_2(int group, int count, int firstPosition, int types[], int numbers[], int listLength) {
    return Lesen(group, count, firstPosition, types, numbers, listLength, true);
}

int WERT_SENDEN(int type, void* value, int group, int position, char factorKind, double factor) {
    iFehlerZaehler = 0;
    if (!GET_ONLINE()) return -1;
    if (!value) return 1;
    // A position that no slot carries is refused before anything is sent, so that no transfer
    // bracket is left open.
    if (position < 0x1F || !SlotGueltig(position)) return 1;
    WarteCursor cursor;
    if (!PortOeffnen()) return 3;
    if (!SchreiberBefehl(BEF_OEFFNEN)) return 1;
    bool nein = false;
    {
        Puffer puffer;
        for (;;) {
            ANTWORTPUFFER_FUELLEN(Antwortpuffer, 2);
            WertText(Antwortpuffer[position - 0x1F], type, value, 0, factorKind, factor, false);
            const int r = SER_SCHREIBE_GRUPPE(group, position, 1, Antwortpuffer);
            if (r == 0 || r == 2) {
                iFehlerZaehler = 0;
                break;
            }
            if (!SchreiberFehler(r, Regel::ImBracket)) {
                nein = true;
                break;
            }
        }
    }
    if (nein) return 1;
    if (!SchreiberBefehl(BEF_SCHLIESSEN)) return 1;
    SER_SCHNITTSTELLE(0);
    return 0;
}

int PARAMETER_SCHREIBEN(int number, int index, void* value) {
    int type = -1;
    void* adresse = piGetParamAdresse(&type, number, index);
    if (!adresse) return 1;
    if (!value) value = adresse;
    int kind = 0;
    double f = 1.0;
    double gerundet = 0.0;
    if (type == 2 || type == 4) {
        kind = iGetParamFaktorGesamt(&f, number);
        double mn = 0.0, mx = 0.0;
        const bool grenzen = iGetParamMin(&mn, number, index) && iGetParamMax(&mx, number, index);
        gerundet = dRundeAufRaster(*static_cast<double*>(value), f, grenzen ? 1 : 0, mn, mx);
        *static_cast<double*>(value) = gerundet;
        value = &gerundet;
    }
    int g = 0;
    const int position = iGetParamSchreibBefehl(&g, number, index);
    if (position < 1) return 1;
    if (number == 304 && (type == 2 || type == 4)) {
        // The offset form of 304 travels as an integer text.
        int roh = GanzTeil(Geteilt(gerundet, f)) - 32768;
        return WERT_SENDEN(1, &roh, g, position, 0, 1.0);
    }
    return WERT_SENDEN(type == 3 ? 1 : (type == 4 ? 2 : type), value, g, position, static_cast<char>(kind),
                       f);
}

int WERT_LESEN(int type, void* value, int group, int position, char factorKind, double factor) {
    iFehlerZaehler = 0;
    if (!GET_ONLINE()) return -1;
    if (!value) return 1;
    WarteCursor cursor;
    if (!PortOeffnen()) return 3;
    if (position < 0x1F || !SlotGueltig(position)) {
        SER_SCHNITTSTELLE(0);
        return 1;
    }
    bool nein = false;
    {
        Puffer puffer;
        for (;;) {
            ANTWORTPUFFER_FUELLEN(Antwortpuffer, 0);
            const int r = SER_LESE_GRUPPE(group, position, 1, Antwortpuffer, nullptr);
            if (r == 0) {
                WertLesen(Antwortpuffer[position - 0x1F], type == 3 ? 1 : (type == 4 ? 2 : type), value, 0,
                          factorKind, factor);
            }
            if (r == 0 || r == 2) {
                iFehlerZaehler = 0;
                break;
            }
            if (!SchreiberFehler(r, Regel::Uebertragung)) {
                nein = true;
                break;
            }
        }
    }
    SER_SCHNITTSTELLE(0);
    return nein ? 1 : 0;
}

int PARAMETER_LESEN(int number, int index, void* value) {
    int type = -1;
    void* adresse = piGetParamAdresse(&type, number, index);
    if (!adresse) return 1;
    int g = 0;
    const int position = iGetParamLeseBefehl(&g, number, index);
    if (position < 1) return 1;
    double f = 1.0;
    const int kind = (type == 2 || type == 4) ? iGetParamFaktorGesamt(&f, number) : 0;
    if (value) return WERT_LESEN(type, value, g, position, static_cast<char>(kind), f);
    if (type == 0) {
        char text[PARAM_TEXT_MAX_BYTES];
        iGetParamText(number, index, text, sizeof text);
        const int r = WERT_LESEN(0, text, g, position, 0, 1.0);
        if (r == 0) iSetParamWert(number, index, text, 0, 0.0);
        return r;
    }
    return WERT_LESEN(type, adresse, g, position, static_cast<char>(kind), f);
}
