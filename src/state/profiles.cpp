/*
 * Keeps the motion sequences of each profile in a singly linked list whose last node links to
 * itself and holds no sequence. vInitProfile must run first, because the other functions treat a
 * missing head as an error or as nothing to do. Editing goes through the shared buffer
 * SequenzEdit, which is copied into a new node by pSequenzEinfuegen or over an existing one by
 * pSetSequenz; both obtain nodes from pNeueSequenz, which enforces the total limit. The checks at
 * the end compare the stored values with ProfilGrenzen and report violations in the current
 * language.
 */
#include "state/profiles.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/hooks.h"
#include "state/limits.h"
#include "state/names.h"
#include "state/program_state.h"

SequenzDaten* ProfilListen[PROFIL_ANZAHL];
// iPruefeProfil refreshes speed and acceleration in both entries but tests against entry 0 only.
ProfilGrenzwerte ProfilGrenzen[2];

namespace {

using Text3 = const char* const[3];

constexpr Text3 kSpeicherVoll = {"Speicher voll !", "Memory full !", "Mémoire complète !"};
constexpr Text3 kZuVieleSequenzen = {"Die maximale Anzahl Sequenzen ist überschritten !",
                                     "Maximum number of sequences has been passed !",
                                     "Le nombre maximal de séquences est dépassé !"};
constexpr Text3 kGrenzwertWarnung = {
    "ACHTUNG: Die Parameter eines oder mehrerer Profile\nliegen ausserhalb der festgelegten Grenzwerte !",
    "WARNING: One or more profile parameters are\nout of the range of drive parameter limits !",
    "ATTENTION: Les paramètres d'un ou de plusieurs\nprofils sont hors de la gamme des valeurs limites !"};
constexpr Text3 kProfilnummer = {"Profilnummer: ", "Profile number: ", "Profil no.: "};
constexpr Text3 kSequenznummer = {"Sequenznummer: ", "Sequence number: ", "Séquence no.: "};
constexpr Text3 kAusserhalb = {"Parameter ausserhalb des festgelegten Grenzwertes !",
                               "Parameter out of range of drive parameter limits",
                               "Paramètre hors de la gamme des valeurs limites !"};

// A warning box with one OK button; the help id carries the language index.
void Warnung(Text3 text) {
    // The index must lie within 0 to 2, since each text table has three entries.
    const int s = Sprache();
    pfMeldung(0, 4, 1, "", text[s], s);
}

// The end of a list is a self link, not null. A walk that leaves out this test would circle on the
// last node forever.
bool IstEnde(const SequenzDaten* n) {
    return n->next == n;
}

// The head of a profile, or null for a profile outside 0-6 or a list that was never created.
SequenzDaten* Kopf(int profil) {
    if (profil < 0 || profil >= PROFIL_ANZAHL) return nullptr;
    return ProfilListen[profil];
}

// Frees `n` and everything after it, up to and including the end node.
void Freigeben(SequenzDaten* n) {
    while (n) {
        // The self link has to be recognised before the delete; following it would free the same
        // node twice.
        SequenzDaten* weiter = IstEnde(n) ? nullptr : n->next;
        delete n;
        n = weiter;
    }
}

// Makes `n` an end node and frees what followed it.
void Abschneiden(SequenzDaten* n) {
    // An end node has nothing behind it, and freeing its next would free the node itself.
    if (IstEnde(n)) return;
    Freigeben(n->next);
    n->next = n;
}

// The node whose link is `n` in the list from `kopf`; null when `n` is the head or not in it
// (*gefunden tells the two apart).
SequenzDaten* Vorgaenger(SequenzDaten* kopf, const SequenzDaten* n, bool* gefunden) {
    *gefunden = true;
    if (kopf == n) return nullptr;
    // The link is compared before moving on, so the end node is found too and can serve as an
    // insertion point.
    for (SequenzDaten* v = kopf; !IstEnde(v); v = v->next)
        if (v->next == n) return v;
    *gefunden = false;
    return nullptr;
}

}  // namespace

void vSequenzLeeren(SequenzDaten* sequenz) {
    if (!sequenz) return;
    // The link is saved across the reset, so the node stays in its list; an end node also remains
    // one.
    SequenzDaten* link = sequenz->next;
    *sequenz = SequenzDaten{};
    sequenz->next = link;
}

// Frees any existing lists, then gives each profile a lone end node, which is the empty list. If
// memory runs out the head stays null, and later calls on that profile have to cope with that.
void vInitProfile() {
    for (int p = 0; p < PROFIL_ANZAHL; ++p) {
        Freigeben(ProfilListen[p]);
        ProfilListen[p] = nullptr;
        auto* ende = new (std::nothrow) SequenzDaten{};
        if (ende) ende->next = ende;
        ProfilListen[p] = ende;
        ProfilAchse[p] = 0;
    }
}

// Walks *position links from the head; a null position means the head. With three sequences,
// position 3 yields the end node, while position 5 returns null and sets *position to 3, the
// number of sequences present.
SequenzDaten* pGetSequenz(int profil, int* position) {
    SequenzDaten* n = Kopf(profil);
    const int gesucht = position ? *position : 0;
    if (!n) {
        if (position) *position = 0;
        return nullptr;
    }
    int zaehler = 0;
    while (zaehler < gesucht) {
        if (IstEnde(n)) {
            if (position) *position = zaehler;
            return nullptr;
        }
        n = n->next;
        ++zaehler;
    }
    return n;
}

// Mode 0 counts all profiles, mode 1 only `profil`, and other modes from `profil` to the last one.
// Counting also enforces the limit: surplus sequences are freed, so pointers to nodes may become
// invalid by this call.
int iSequenzenZaehlen(int profil, int mode) {
    const int erstes = mode == 0 ? 0 : profil;
    if (erstes < 0 || erstes >= PROFIL_ANZAHL) return 0;
    const int letztes = mode == 1 ? erstes : PROFIL_ANZAHL - 1;
    int summe = 0;
    for (int p = erstes; p <= letztes; ++p) {
        SequenzDaten* kopf = ProfilListen[p];
        if (!kopf) continue;
        if (summe > MAX_SEQUENZEN) {
            Abschneiden(kopf);  // the whole profile lies beyond the limit
            continue;
        }
        for (SequenzDaten* n = kopf; !IstEnde(n); n = n->next) {
            // The first sequence beyond the limit becomes the end node of its list and its
            // followers are freed. The sum then stands at MAX_SEQUENZEN + 1, which makes the loop
            // empty the remaining profiles.
            if (++summe == MAX_SEQUENZEN + 1) {
                Abschneiden(n);
                break;
            }
        }
    }
    return summe;
}

// Returns an unlinked node that the caller owns and must link or free. It links to itself, so it
// is already a valid end node. *code is 0 on success, 1 at the limit and 2 when memory is
// exhausted; both failures show a warning.
SequenzDaten* pNeueSequenz(int* code) {
    int ergebnis = 0;
    SequenzDaten* neu = nullptr;
    if (iSequenzenZaehlen(0, 0) < MAX_SEQUENZEN) {
        neu = new (std::nothrow) SequenzDaten{};
        if (neu) {
            neu->next = neu;
        } else {
            ergebnis = 2;
            Warnung(kSpeicherVoll);
        }
    } else {
        ergebnis = 1;
        Warnung(kZuVieleSequenzen);
    }
    if (code) *code = ergebnis;
    return neu;
}

SequenzDaten* pSequenzEinfuegen(int profil, SequenzDaten* vor) {
    SequenzDaten* kopf = Kopf(profil);
    if (!kopf || !vor) return nullptr;
    bool gefunden = false;
    // The position is verified before the node is allocated, so a `vor` from another list leaves
    // nothing to free.
    SequenzDaten* vorgaenger = Vorgaenger(kopf, vor, &gefunden);
    if (!gefunden) return nullptr;
    int code = 0;
    SequenzDaten* neu = pNeueSequenz(&code);
    if (!neu) return nullptr;
    *neu = SequenzEdit;
    // Copying SequenzEdit also copied its link, so the real successor must be set afterwards.
    // Passing the end node as `vor` appends the sequence.
    neu->next = vor;
    if (vorgaenger)
        vorgaenger->next = neu;
    else
        ProfilListen[profil] = neu;
    return neu;
}

// Overwrites a node with SequenzEdit while keeping its place in the list. Writing to the end node
// turns it into a real sequence, so a fresh end node is created first; if that fails, the node
// keeps its contents.
SequenzDaten* pSetSequenz(SequenzDaten* sequenz) {
    if (!sequenz) return nullptr;
    // The whole structure is copied below, link included, so the buffer must carry the right link
    // beforehand.
    SequenzEdit.next = sequenz->next;
    if (IstEnde(sequenz)) {
        int code = 0;
        SequenzDaten* ende = pNeueSequenz(&code);
        if (!ende) return nullptr;
        SequenzEdit.next = ende;
    }
    *sequenz = SequenzEdit;
    return sequenz;
}

SequenzDaten* pSequenzEntfernen(int profil, SequenzDaten* sequenz) {
    SequenzDaten* kopf = Kopf(profil);
    if (!kopf || !sequenz) return nullptr;
    // The end node is never removed; it is handed back as if it were the successor.
    if (IstEnde(sequenz)) return sequenz;
    bool gefunden = false;
    SequenzDaten* vorgaenger = Vorgaenger(kopf, sequenz, &gefunden);
    if (!gefunden) return nullptr;
    SequenzDaten* weiter = sequenz->next;
    if (vorgaenger)
        vorgaenger->next = weiter;
    else
        ProfilListen[profil] = weiter;
    delete sequenz;
    return weiter;
}

// Empties the profile selected by parameter 182 and returns the number of sequences freed, or -1
// if there is no such list. The surviving end node becomes the new head, so the profile stays
// usable.
int iLoescheProfil(SequenzDaten* koepfe[]) {
    const int profil = iGetParamInt(182, 0);
    if (!koepfe || profil < 0 || profil >= PROFIL_ANZAHL || !koepfe[profil]) return -1;
    SequenzDaten* n = koepfe[profil];
    int anzahl = 0;
    while (!IstEnde(n)) {
        SequenzDaten* weiter = n->next;
        delete n;
        ++anzahl;
        n = weiter;
    }
    koepfe[profil] = n;
    return anzahl;
}

int iLoescheAlleProfile() {
    int summe = 0;
    bool fehler = false;
    for (int p = 0; p < PROFIL_ANZAHL; ++p) {
        // iLoescheProfil takes its profile number from parameter 182, so each profile has to be
        // selected before the call.
        iSetParamWert(182, 0, nullptr, p, 0.0);
        const int n = iLoescheProfil(ProfilListen);
        if (n < 0)
            fehler = true;
        else
            summe += n;
    }
    iSetParamWert(182, 0, nullptr, 0, 0.0);
    iSetParamWert(183, 0, nullptr, 0, 0.0);
    // One missing list makes the result -1, although the other profiles have still been emptied.
    return fehler ? -1 : summe;
}

// Compares the six motion values only, leaving links out. The comparison is bytewise, so 0.0 and
// -0.0 count as different.
int iSequenzGeaendert(const SequenzDaten* a, const SequenzDaten* b) {
    if (a == b) return 0;
    if (!a || !b) return 1;
    const double ra[6] = {a->dZielPosition,   a->dZielDruck,    a->dGeschwindigkeit,
                          a->dBeschleunigung, a->dVerzoegerung, a->dStopzeit};
    const double rb[6] = {b->dZielPosition,   b->dZielDruck,    b->dGeschwindigkeit,
                          b->dBeschleunigung, b->dVerzoegerung, b->dStopzeit};
    return std::memcmp(ra, rb, sizeof ra) != 0 ? 1 : 0;
}

// Counts reversals between successive target positions. Equal positions keep the previous
// direction: 0, 10, 10, 5, 8 gives forward, forward, backward, forward, hence 2 changes. The first
// movement only sets the direction.
int iProfilRichtungswechsel(int profil) {
    const SequenzDaten* n = Kopf(profil);
    if (!n || IstEnde(n)) return 0;
    int richtung = 0;  // 1 forward, -1 backward, 0 not yet known
    int wechsel = 0;
    for (const SequenzDaten* vor = n; !IstEnde(vor->next); vor = vor->next) {
        const SequenzDaten* akt = vor->next;
        int neu = richtung;
        if (akt->dZielPosition > vor->dZielPosition)
            neu = 1;
        else if (akt->dZielPosition < vor->dZielPosition)
            neu = -1;
        if (richtung != 0 && neu != richtung) ++wechsel;
        richtung = neu;
    }
    return wechsel;
}

// Returns 1 at the first violation, with the sequence index and a field from 0 to 3. Values equal
// to a limit pass. When a filled profile passes, *index receives its number of sequences; for an
// empty or missing one, the outputs stay untouched.
int iPruefeProfil(int profil, int* index, int* feld) {
    double vMax = 0.0, aMax = 0.0;
    iGetParamMax(&vMax, 186, 0);
    iGetParamMax(&aMax, 187, 0);
    for (auto& achse : ProfilGrenzen) {
        achse.dMaxGeschwindigkeit = vMax;
        achse.dMaxBeschleunigung = aMax;
    }
    const SequenzDaten* n = Kopf(profil);
    if (!n || IstEnde(n)) return 0;
    const ProfilGrenzwerte& g = ProfilGrenzen[0];
    int i = 0;
    for (; !IstEnde(n); n = n->next, ++i) {
        int f = -1;
        // The position is tested only while the window is switched on; the other fields are tested
        // regardless.
        if (g.iPositionsFenster && (n->dZielPosition > g.dMaxPosition || n->dZielPosition < g.dMinPosition))
            f = 0;
        else if (n->dGeschwindigkeit > g.dMaxGeschwindigkeit || n->dGeschwindigkeit < 0.0)
            f = 1;
        else if (n->dBeschleunigung > g.dMaxBeschleunigung || n->dBeschleunigung < 0.0)
            f = 2;
        else if (n->dVerzoegerung > g.dMaxBeschleunigung || n->dVerzoegerung < 0.0)
            f = 3;
        if (f >= 0) {
            if (index) *index = i;
            if (feld) *feld = f;
            return 1;
        }
    }
    if (index) *index = i;
    return 0;
}

namespace {

// The three-line message that names the profile, the sequence and the parameter out of range.
void Einzelheiten(int profil, int sequenz, int feld) {
    const int s = Sprache();
    char name[PARAM_NAME_GROESSE] = "?";
    // Field codes 0 to 3 map to parameters 185 to 188, so field 2 names parameter 187, whose
    // maximum also bounds the acceleration.
    iGetParamName(name, 185 + feld, 0, 0);
    char text[3 * PARAM_NAME_GROESSE];
    std::snprintf(text, sizeof text, "%s%d   %s%d\n%s\n%s", kProfilnummer[s], profil, kSequenznummer[s],
                  sequenz, name, kAusserhalb[s]);
    pfMeldung(0, 4, 1, "", text, s);
}

}  // namespace

// Modes 0 to 3 stop at the first offending profile: silently, with a general warning, with a
// question, or with details. Mode 4 shows details for each offending profile, one message apiece,
// since iPruefeProfil stops at the first violation.
int iPruefeProfilGrenzwerte(int mode) {
    if (mode < 0 || mode > 4) return 0;
    bool verletzt = false;
    for (int p = 0; p < PROFIL_ANZAHL; ++p) {
        int index = 0, feld = 0;
        if (!iPruefeProfil(p, &index, &feld)) continue;
        verletzt = true;
        switch (mode) {
            case 0:
                return 1;
            case 1:
                Warnung(kGrenzwertWarnung);
                return 1;
            case 2: {
                const int s = Sprache();
                // An answer of 0 from the message box becomes result 2, which sets it apart from
                // the plain violation result 1.
                return pfMeldung(1, 4, 0, "", kGrenzwertWarnung[s], s) == 0 ? 2 : 1;
            }
            case 3:
                Einzelheiten(p, index, feld);
                return 1;
            default:
                Einzelheiten(p, index, feld);
                break;
        }
    }
    return verletzt ? 1 : 0;
}
