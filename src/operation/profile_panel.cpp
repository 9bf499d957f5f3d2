// The profile panel's services: diagram-type popup, profile copy, field colours and limit warnings,
// focus check, field states, captions and the Local Control check.
#include "operation/profile_panel.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "operation/profile_kinematics.h"
#include "platform/gui/graph.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/util/clock.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/names.h"
#include "state/presentation.h"
#include "state/program_state.h"
#include "state/selection_lists.h"
#include "state/setters.h"
#include "state/units.h"
#include "ui/message_box.h"
#include "ui/texts.h"
#include "ui_link/profile_sequences.h"

// Panel handle; the colour, state and caption functions return at once while it is 0 or negative.
int iProfilPanel = 0;
// Head node of the shown profile; while it is null the end-of-profile field keeps its value.
SequenzDaten* pProfilKopf = nullptr;

namespace {

using namespace pgen;

// Returns null instead of throwing when memory runs out, which ListeKopieren turns into result 1.
SequenzDaten* KnotenAnlegen() {
    return new (std::nothrow) SequenzDaten{};
}

bool IstEnde(const SequenzDaten* s) {
    return s->next == s;
}

int Profil() {
    return iGetParamInt(182, 0);
}
// An index outside the profile table falls back to entry 0, and any nonzero axis becomes 1, so the
// result can index ProfilGrenzen directly.
int Achse() {
    const int p = Profil();
    return ProfilAchse[p >= 0 && p < PROFIL_ANZAHL ? p : 0] != 0 ? 1 : 0;
}

// The eleven state fields, in this order; the first eight carry the geometry.
constexpr int kZustandsFelder[11] = {PROFNR,   SEQNR,   SOLLPOS, GESCHW,      BESCHL,   VERZOEG,
                                     STOPZEIT, WEGZEIT, SEQAUSG, PROFIL_GANZ, SOLLDRUCK};
// Geometry of the unlocked fields, read once at the first state call. Every later position is
// computed from these values, so repeated locking does not shift a field further each time.
int gLinks[11];
int gBreiten[11];
int gEinzug[11];

TextZeile kTitel = {"Profilgenerator", "Profile generator", "Générateur de profil", ""};
TextZeile kWegzeit = {"Ver__fahrzeit", "Stroke Ti__me", "Durée de dé__pl.", ""};
TextZeile kGanz = {"Ganzes P__rofil", "Comp__lete profile", "Profil c__omplet", ""};
TextZeile kAntrieb = {"Sequenz abfahren", "Sequence travelling", "Dépl. selon séquence", ""};
TextZeile kIstwert = {"Istwert", "Feedback value", "Valeur réelle", ""};
TextZeile kUebernehmen = {"Über__nehmen", "Take __over", "Act__ualiser", ""};
TextZeile kEinfuegen = {"__Einfügen", "__Insert", "I__nsérer", ""};
TextZeile kLoeschen = {"__Löschen", "__Delete", "Ét__eindre", ""};
// Off and on text of the same toggle button: each names the action a click would bring, not the
// present state. START and its stop text work the same way.
TextZeile kFreigabeAus = {"Antrie__b Freigabe", "Drive ena__ble", "Activer Comman__de", ""};
TextZeile kFreigabeEin = {"Antrie__b Sperren", "Drive disa__ble", "Désactiver Comman__de", ""};
TextZeile kStart = {"S__tart", "S__tart", "S__tart", ""};
TextZeile kStop = {"S__top", "S__top", "S__top", ""};
TextZeile kHome = {"Ho__me", "__Home", "__Home", ""};
TextZeile kDiagramm = {"Diagramm", "Diagram", "Diagramme", ""};
// Indexed by GET_SOLLWERTART(), 0 to 2; Achsennamen uses the first entry for other values.
TextZeile kGroessen[3] = {{"Position", "Position", "Position", ""},
                          {"Druck", "Pressure", "Pression", ""},
                          {"Menge", "Flow", "Débit", ""}};
TextZeile kZeit = {"Zeit", "Time", "Temps", ""};
TextZeile kGeschwindigkeit = {"Geschwindigkeit", "Speed", "Vitesse", ""};
TextZeile kLocalControl = {
    "Test Verfahren ist nur im Operationsmodus 'Remote TERV' möglich\n(Menu 'Befehle_TERV Bedienung')!",
    "Test travelling is only possible in the operating mode 'Remote TERV'\n(Menu 'Commands_TERV control'!",
    "Déplacement de test est seulement possible dans la mode d'opération 'Remote TERV'\n(Menu "
    "'Commandes_Opération TERV'!",
    ""};
// Row 0 is for entries outside the limits, row 1 for the effective acceleration and row 2 for the
// effective deceleration; iProfilGrenzwertMeldung picks the row.
TextZeile kGrenzen[3] = {
    {"ACHTUNG: Ein oder mehrere Parameter liegen\nausserhalb der erlaubten Grenzwerte!",
     "WARNING: One or more parameters are out of\nthe allowed limit range!",
     "ATTENTION: Un ou plusieurs paramètres\nse trouvant hors des limites permises!", ""},
    {"ACHTUNG: Damit die Endgeschwindigkeit erreicht wird, ist\ndie effektive Beschleunigung grösser als die "
     "Eingabe.",
     "WARNING: The terminal speed causes an effective\nacceleration greater than the input value.",
     "ATTENTION: Afin d'atteindre la vitesse finale,\nl'accélération effective est supérieure\nà la valeur "
     "introduite.",
     ""},
    {"ACHTUNG: Damit die Endgeschwindigkeit erreicht wird, ist\ndie effektive Verzögerung grösser als die "
     "Eingabe.",
     "WARNING: The terminal speed causes an effective\ndeceleration greater than the input value.",
     "ATTENTION: Afin d'atteindre la vitesse finale,\nle ralentissement effectif est supérieur\nà la valeur "
     "introduite.",
     ""}};

const char* T(const TextZeile& zeile) {
    return pTextWahl(&zeile, Sprache());
}

void Sichtbar(int control, int an) {
    SetCtrlAttribute(iProfilPanel, control, ATTR_VISIBLE, an);
}
void Gedimmt(int control, int an) {
    SetCtrlAttribute(iProfilPanel, control, ATTR_DIMMED, an);
}

// The label of a control from the parameter's name.
void NamensLabel(int control, int nr) {
    char name[PARAM_NAME_GROESSE] = "";
    iGetParamName(name, sizeof name, nr, 0, 1);
    SetCtrlAttribute(iProfilPanel, control, ATTR_LABEL_TEXT, name);
}
// A toggle button shows its label as its text in both states.
void SchalterText(int control, const char* aus, const char* ein) {
    SetCtrlAttribute(iProfilPanel, control, ATTR_OFF_TEXT, aus);
    SetCtrlAttribute(iProfilPanel, control, ATTR_ON_TEXT, ein);
    SetCtrlAttribute(iProfilPanel, control, ATTR_LABEL_VISIBLE, 0);
}
// The label width depends on its text, so this has to run after the label was set. Left 100, width
// 80 and a label of 50 give 115; a label wider than the control sticks out equally on both sides.
void LabelZentrieren(int control) {
    int links = 0;
    int breite = 0;
    int labelBreite = 0;
    GetCtrlAttribute(iProfilPanel, control, ATTR_LEFT, &links);
    GetCtrlAttribute(iProfilPanel, control, ATTR_WIDTH, &breite);
    GetCtrlAttribute(iProfilPanel, control, ATTR_LABEL_WIDTH, &labelBreite);
    SetCtrlAttribute(iProfilPanel, control, ATTR_LABEL_LEFT, links + (breite - labelBreite) / 2);
}
void Nachkomma(int control, int nr) {
    int stellen = 0;
    if (iGetParamNachkomma(&stellen, nr) != 0)
        SetCtrlAttribute(iProfilPanel, control, ATTR_PRECISION, stellen);
}
// Clears the list first, so filling it again does not double the entries. Each item carries the
// parameter's own value, which need not equal its place in the list.
void RingFuellen(int control, int nr) {
    ClearListCtrl(iProfilPanel, control);
    const int n = iGetParamAuswahlAnzahl(nr, 0);
    for (int i = 0; i < n; ++i) {
        char text[PARAM_EINHEIT_GROESSE] = "";
        int wert = 0;
        vGetParamAuswahl(text, sizeof text, &wert, nr, 0, 0, i);
        InsertListItem(iProfilPanel, control, -1, text, wert);
    }
}

// The measured quantity changes axis with the diagram type: it is horizontal for speed over stroke
// and vertical for stroke over time.
void Achsennamen(int typ) {
    const char* einheit = SIGNALPARAMETER_TEXT(0);
    const int art = GET_SOLLWERTART();
    const char* groesse = T(kGroessen[art >= 0 && art <= 2 ? art : 0]);
    char a[400];
    char b[400];
    if (typ == DIAGRAMM_WEG_ZEIT) {
        std::snprintf(a, sizeof a, "%s [%s]", groesse, einheit);
        std::snprintf(b, sizeof b, "%s %s", T(kZeit), "[s]");
        SetCtrlAttribute(iProfilPanel, GRAPH, ATTR_YNAME, a);
        SetCtrlAttribute(iProfilPanel, GRAPH, ATTR_XNAME, b);
    } else {
        std::snprintf(a, sizeof a, "%s [%s]", groesse, einheit);
        std::snprintf(b, sizeof b, "%s [%s%s]", T(kGeschwindigkeit), einheit, "/s");
        SetCtrlAttribute(iProfilPanel, GRAPH, ATTR_XNAME, a);
        SetCtrlAttribute(iProfilPanel, GRAPH, ATTR_YNAME, b);
    }
}

void GeschwEinheit() {
    char t[400];
    std::snprintf(t, sizeof t, "[%s%s]", SIGNALPARAMETER_TEXT(0), "/s");
    SetCtrlVal(iProfilPanel, GESCHW_EINH, t);
}

// Frees a list of nodes up to and including its end node.
void ListeFreigeben(SequenzDaten*& kopf) {
    SequenzDaten* s = kopf;
    while (s) {
        SequenzDaten* next = s->next == s ? nullptr : s->next;
        delete s;
        s = next;
    }
    kopf = nullptr;
}

// Copies one list: 0, 1 out of memory, 2 more than MAX_SEQUENZEN sequences (copy cut).
int ListeKopieren(const SequenzDaten* quelle, SequenzDaten*& ziel) {
    ziel = nullptr;
    SequenzDaten* letzte = nullptr;
    int anzahl = 0;
    for (const SequenzDaten* s = quelle; s; s = IstEnde(s) ? nullptr : s->next) {
        SequenzDaten* k = pfKopieKnotenAnlegen();
        if (!k) {
            if (letzte) letzte->next = letzte;  // a list that ends, so it can be freed
            return 1;
        }
        *k = *s;
        // The assignment above also copied the link into the source list. Pointing the node at
        // itself makes the copy a properly ended list after every step, so it can be freed when a
        // later allocation fails.
        k->next = k;
        if (letzte)
            letzte->next = k;
        else
            ziel = k;
        letzte = k;
        // The end node is not counted. iProfileSichern treats a cut copy like a memory failure and
        // discards it.
        if (!IstEnde(s) && ++anzahl > MAX_SEQUENZEN) {
            vSequenzLeeren(k);
            return 2;
        }
    }
    return 0;
}

}  // namespace

// Can be replaced to supply nodes from elsewhere. ListeFreigeben releases them with delete, so a
// replacement has to allocate them with new, and it reports failure with null.
SequenzDaten* (*pfKopieKnotenAnlegen)() = KnotenAnlegen;

int Grafik(int /*panel*/, int /*control*/, int event, void* /*callbackData*/, int /*eventData1*/,
           int /*eventData2*/) {
    GRAFIK_MAUSMODUS(event);
    return 0;
}

int iProfilPanelsRegistrieren() {
    // The static initialiser runs the registration once per program run, however often the
    // function is called.
    static const bool registriert = [] {
        RegisterCtrlCallback("Grafik", Grafik);
        RegisterCtrlCallback("SEQ_NUMMER", SEQ_NUMMER);
        return iProfilDateiRegistrieren() == 0;
    }();
    (void)registriert;
    return 0;
}

// Called after changes to colours, states and captions so that pending system events are handled
// before the caller goes on.
void vProfilEreignisseVerarbeiten() {
    ProcessSystemEvents();
}

// Runs the popup with its own event loop. The type follows the keyboard focus, so tab and arrow
// keys already change *typ and the marks; a click or Enter also closes the window. If the panel
// cannot be loaded, the result is 0 and *typ stays as it was.
int iDiagrammTypWaehlen(int parent, const char* /*titel*/, const char* const texte[2], int* typ, int top,
                        int left, int /*unbenutzt*/) {
    using namespace pktxt;
    iProfilPanelsRegistrieren();
    const int panel = LoadPanel(parent, PROFIL_DATEI, P_GR_KTXT);
    if (panel < 0) return 0;
    SetCtrlAttribute(panel, WAHL_V_S, ATTR_LABEL_TEXT, texte[0]);
    SetCtrlAttribute(panel, WAHL_S_T, ATTR_LABEL_TEXT, texte[1]);
    const int eingang = *typ;
    int geaendert = 0;
    auto markieren = [&]() {
        SetCtrlVal(panel, WAHL_V_S, *typ == 0 ? 1 : 0);
        SetCtrlVal(panel, WAHL_S_T, *typ != 0 ? 1 : 0);
    };
    markieren();
    SetActiveCtrl(panel, *typ != 0 ? WAHL_S_T : WAHL_V_S);
    SetPanelPos(panel, top, left);
    InstallPopup(panel);

    bool fertig = false;
    bool nachEnter = false;
    int control = 0;
    auto waehlen = [&](int neu) {
        if (*typ != neu) geaendert = 1;
        *typ = neu;
        markieren();
        fertig = true;
    };
    while (!fertig) {
        const int fokus = GetActiveCtrl(panel);
        // Only 0 and 2 can come from here; with the focus on another control the type stays.
        const int neu = fokus == WAHL_V_S ? 0 : fokus == WAHL_S_T ? 2 : *typ;
        if (neu != *typ) {
            *typ = neu;
            markieren();
            geaendert = 1;
        }
        if (fokus != WAHL_V_S && fokus != WAHL_S_T) SetActiveCtrl(panel, WAHL_V_S);
        // After Enter the control found in the previous round is handled as if it had been
        // clicked, without fetching a new event. That is why control is declared outside the loop.
        if (!nachEnter) {
            int p = 0;
            control = 0;
            // The call does not wait, so the loop comes round without an event too and notices a
            // moved focus. Events of other panels are dropped.
            if (GetUserEvent(0, &p, &control) <= 0 || p != panel) control = 0;
        }
        nachEnter = false;
        switch (control) {
            case WAHL_V_S:
                waehlen(0);
                break;
            case WAHL_S_T:
                waehlen(2);
                break;
            case ENTER:
                control = GetActiveCtrl(panel);
                nachEnter = true;
                break;
            case PFEIL_AB:
            case PFEIL_AUF:
                // Moves only the focus; the type and the marks follow at the top of the next
                // round.
                SetActiveCtrl(panel, GetActiveCtrl(panel) == WAHL_V_S ? WAHL_S_T : WAHL_V_S);
                break;
            // The type may already have followed the focus, so the value at entry has to be put
            // back.
            case ESCAPE:
                *typ = eingang;
                markieren();
                fertig = true;
                break;
            default:
                break;
        }
    }
    // Mode 0 locks both choices, as it does for the fields in vProfilPanelZustand. A changed
    // choice then stays visible for 0.2 s before the popup goes.
    SetCtrlAttribute(panel, WAHL_V_S, ATTR_CTRL_MODE, 0);
    SetCtrlAttribute(panel, WAHL_S_T, ATTR_CTRL_MODE, 0);
    if (geaendert) Delay(0.2);
    RemovePopup(0);
    DiscardPanel(panel);
    return geaendert;
}

// Mode 1 copies all profiles, mode 0 puts the copies in place of the profiles, and mode -1 frees
// the copies. Each mode leaves parameter 182 on the first profile; mode 1 also sets the sequence
// to the first one.
int iProfileSichern(SequenzDaten* kopie[PROFIL_ANZAHL], int modus) {
    int ergebnis = 0;
    if (modus == 1) {
        iSetParamWert(183, 0, nullptr, 0, 0.0);
        // The old pointers are overwritten without being freed, so the array must not own any
        // lists when mode 1 is called.
        for (int p = 0; p < PROFIL_ANZAHL; ++p) kopie[p] = nullptr;
        for (int p = 0; p < PROFIL_ANZAHL && ergebnis == 0; ++p)
            ergebnis = ListeKopieren(ProfilListen[p], kopie[p]);
        // A copy that cannot be completed is no copy: Cancel must never put it in place.
        if (ergebnis != 0)
            for (int p = 0; p < PROFIL_ANZAHL; ++p) ListeFreigeben(kopie[p]);
    } else if (modus == 0) {
        for (int p = 0; p < PROFIL_ANZAHL; ++p) {
            // A profile without a copy keeps its present list.
            if (!kopie[p]) continue;
            ListeFreigeben(ProfilListen[p]);
            // Ownership passes to ProfilListen. The copy's pointer is cleared so that a later mode
            // -1 cannot free the active list. Pointers to nodes of the old list are invalid from
            // here on.
            ProfilListen[p] = kopie[p];
            kopie[p] = nullptr;
        }
    } else if (modus == -1) {
        for (int p = 0; p < PROFIL_ANZAHL; ++p) ListeFreigeben(kopie[p]);
    }
    iSetParamWert(182, 0, nullptr, 0, 0.0);
    return ergebnis;
}

// Mode 0 colours the fields by limits and effective values, -1 makes them all white, and 2 changes
// only the background of the graph. The other fields never leave white, because only speed,
// acceleration and deceleration are checked.
void vSequenzFelderFaerben(int wegZeit, int effBeschl, int effVerz, int modus) {
    if (iProfilPanel <= 0) return;
    int farbe[6] = {FARBE_WEISS, FARBE_WEISS, FARBE_WEISS, FARBE_WEISS, FARBE_WEISS, FARBE_WEISS};
    constexpr int kFelder[6] = {SOLLPOS, GESCHW, BESCHL, VERZOEG, STOPZEIT, SOLLDRUCK};
    if (modus == 0) {
        const int a = std::abs(effBeschl);
        const int d = std::abs(effVerz);
        const ProfilGrenzwerte& g = ProfilGrenzen[Achse()];
        const SequenzDaten& e = SequenzEdit;
        if (e.dGeschwindigkeit > g.dMaxGeschwindigkeit || e.dGeschwindigkeit < 0.0) farbe[1] = FARBE_ROT;
        // Red takes precedence over yellow. With a limit of 100 and an entry of 20, an effective
        // value of 35 gives yellow and 120 gives red.
        auto pruefen = [&](double wert, int eff) {
            if (wert > g.dMaxBeschleunigung || wert < 0.0 || eff > g.dMaxBeschleunigung) return FARBE_ROT;
            return wert < eff ? FARBE_GELB : FARBE_WEISS;
        };
        farbe[2] = pruefen(e.dBeschleunigung, a);
        farbe[3] = pruefen(e.dVerzoegerung, d);
    }
    if (modus == 0 || modus == -1) {
        for (int i = 0; i < 6; ++i) SetCtrlAttribute(iProfilPanel, kFelder[i], ATTR_TEXT_BGCOLOR, farbe[i]);
    } else if (modus == 2) {
        int kopf = 0;
        const SequenzDaten* erster = pGetSequenz(Profil(), &kopf);
        const bool leer = !erster || IstEnde(erster);
        // An empty profile gets the lighter shade; green stands for stroke over time and cyan for
        // speed over stroke.
        const int hinter =
            wegZeit ? (leer ? FARBE_HELLGRUEN : FARBE_GRUEN) : (leer ? FARBE_HELLCYAN : FARBE_CYAN);
        SetCtrlAttribute(iProfilPanel, GRAPH, ATTR_PLOT_BGCOLOR, hinter);
    }
    vProfilEreignisseVerarbeiten();
}

int iProfilGrenzwertMeldung(int fall, int achse, int effBeschl, int effVerz) {
    const ProfilGrenzwerte& g = ProfilGrenzen[achse != 0 ? 1 : 0];
    // Both effective values count by magnitude, as the field colours take them: the effective
    // deceleration is negative for every ordinary deceleration.
    if (std::abs(effBeschl) > g.dMaxBeschleunigung) fall = 3;
    // Later checks override earlier ones, so one message at most appears. With a limit of 100,
    // effective values of 120 and -130 report only the deceleration, and an entry outside its
    // limits replaces both.
    if (std::abs(effVerz) > g.dMaxBeschleunigung) fall = 5;
    const SequenzDaten& e = SequenzEdit;
    if (e.dGeschwindigkeit > g.dMaxGeschwindigkeit || e.dGeschwindigkeit < 0.0 ||
        e.dBeschleunigung > g.dMaxBeschleunigung || e.dBeschleunigung < 0.0 ||
        e.dVerzoegerung > g.dMaxBeschleunigung || e.dVerzoegerung < 0.0)
        fall = 1;
    const int zeile = fall == 1 ? 0 : fall == 3 ? 1 : fall == 5 ? 2 : -1;
    if (zeile < 0) return 0;
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", T(kGrenzen[zeile]), 0);
    return 1;
}

// Returns -1 when the focus has gone to one of the listed buttons and 1 otherwise, also when it is
// still on the given control or on another field. The control that has the focus is handed back in
// both cases.
int iFokusPruefen(int control, int* aktiv) {
    const int fokus = GetActiveCtrl(iProfilPanel);
    *aktiv = fokus;
    if (fokus == control) return 1;
    for (int knopf : {OK_TASTE, ABBR_TASTE, UEBERNEHM_TASTE, EINFUEG_TASTE, LOESCH_TASTE, SEQAUSG,
                      PROFIL_GANZ, START, HOME, FREIG})
        if (fokus == knopf) return -1;
    return 1;
}

int iFeldPositionenLesen(const int controls[], int links[], int breiten[], int einzug[]) {
    int erster = 0;
    GetCtrlAttribute(iProfilPanel, controls[0], ATTR_LEFT, &erster);
    // The indent grows with the left edge of the first field, so it fits the scale of the panel.
    // Integer arithmetic: a left edge of 250 gives 2250 / 125 = 18.
    const int e = 9 * erster / 125;
    for (int i = 0; i < 8; ++i) {
        GetCtrlAttribute(iProfilPanel, controls[i], ATTR_LEFT, &links[i]);
        GetCtrlAttribute(iProfilPanel, controls[i], ATTR_WIDTH, &breiten[i]);
        einzug[i] = e;
    }
    return 0;
}

// Derives locks, button states and dimming from the dialog state. It reads the dimming of the
// delete button, so PROFGEN_BESCHR must already have run for the current sequence.
void vProfilPanelZustand(int zustand, int start, int home, int ganzesProfil, int sequenzAusgang,
                         int ersterAufruf) {
    const int panel = iProfilPanel;
    if (panel <= 0) return;
    SetCtrlVal(panel, PROFNR, Profil() + 1);
    SetCtrlVal(panel, SEQNR, iGetParamInt(183, 0) + 1);
    // Has to happen before the loop shifts any field, or the indented positions would be stored as
    // the normal ones.
    if (ersterAufruf) iFeldPositionenLesen(kZustandsFelder, gLinks, gBreiten, gEinzug);
    const bool faehrt = zustand == 6 || zustand == 8 || zustand == 10;
    for (int i = 0; i < 9; ++i) {
        const int c = kZustandsFelder[i];
        // The travel time is a computed value and stays locked. The profile, the sequence and its
        // output are locked only in the travel states 6, 8 and 10.
        const bool gesperrt = c == WEGZEIT || (faehrt && (c == PROFNR || c == SEQNR || c == SEQAUSG));
        if (i < 8) {
            // A locked field moves right and becomes narrower by the same amount, so its right
            // edge stays. Left 250, width 100 and indent 18 give left 268 and width 82, ending at
            // 350 as before.
            SetCtrlAttribute(panel, c, ATTR_LEFT, gesperrt ? gLinks[i] + gEinzug[i] : gLinks[i]);
            SetCtrlAttribute(panel, c, ATTR_WIDTH, gesperrt ? gBreiten[i] - gEinzug[i] : gBreiten[i]);
        }
        SetCtrlAttribute(panel, c, ATTR_CTRL_MODE, gesperrt ? 0 : 1);
    }
    const bool erste = iGetParamInt(183, 0) == 0;
    // The first entry is the start point and has no travel time; grey text on grey hides whatever
    // number the field holds.
    SetCtrlAttribute(panel, WEGZEIT, ATTR_TEXT_BGCOLOR, erste ? FARBE_GRAU : FARBE_WEISS);
    SetCtrlAttribute(panel, WEGZEIT, ATTR_TEXT_COLOR, erste ? FARBE_GRAU : VAL_BLACK);
    SetCtrlVal(panel, FREIG, zustand >= 0 ? 1 : 0);

    bool dimFreig = false;
    bool dimTravel = false;
    bool dimStart = false;
    if (zustand == -2 && !GET_ONLINE()) dimFreig = true;
    if (zustand == -2 || zustand == -1) dimTravel = true;
    // Without the complete profile START is unavailable, except in states 8 and 12. In idle state
    // 0 it is therefore dimmed until the complete profile is chosen.
    if (ganzesProfil == 0 && zustand != 8 && zustand != 12) dimStart = true;
    const int online = GET_ONLINE();
    Gedimmt(ISTPOS, online ? 0 : 1);
    Gedimmt(ISTWERT_EINH, online ? 0 : 1);
    bool dimHome = dimTravel;
    dimStart = dimStart || dimTravel;
    // For controller kind 0 all four drive buttons are dimmed, whatever was decided above.
    if (GET_REGLERART() == 0) dimFreig = dimTravel = dimStart = dimHome = true;
    SetCtrlVal(panel, START, start ? 1 : 0);
    SetCtrlVal(panel, HOME, home ? 1 : 0);
    SetCtrlVal(panel, PROFIL_GANZ, ganzesProfil);
    SetCtrlVal(panel, SEQAUSG, sequenzAusgang);
    if (zustand >= 0 && GET_REGLERART() != 0) {
        int loeschenGedimmt = 0;
        GetCtrlAttribute(panel, LOESCH_TASTE, ATTR_DIMMED, &loeschenGedimmt);
        // A dimmed delete button means the end node is current. There is no sequence to travel
        // then, so Start and Home depend only on the complete profile being chosen.
        if (loeschenGedimmt) dimHome = dimStart = ganzesProfil == 0;
        // At the start point Home too needs the complete profile.
        if (erste) dimHome = ganzesProfil == 0;
    }
    Gedimmt(FREIG, dimFreig);
    Gedimmt(PROFIL_GANZ, dimTravel);
    Gedimmt(START, dimStart);
    Gedimmt(HOME, dimHome);
    vProfilEreignisseVerarbeiten();
}

// Modes 0 to 3 are nested: 0 sets up everything, 1 begins with the units, 2 with the sequence
// number, and 3 shows only the values of the current sequence. Modes 6 and 7 stand alone, and the
// diagram type matters only in modes 0, 1 and 7.
void PROFGEN_BESCHR(int typ, int modus) {
    const int panel = iProfilPanel;
    if (panel <= 0) return;
    const int sprache = Sprache();
    char t[600];
    if (modus == 0) {
        SetPanelAttribute(panel, ATTR_TITLE, T(kTitel));
        Sichtbar(WEGZEIT, 0);
        Sichtbar(WEGZEIT_EINH, 0);
        // Without the pressure parameter the travel time takes the place of the pressure field.
        // This must come before the first call of vProfilPanelZustand, which stores the positions
        // and would otherwise move the field back.
        if (!iParamSichtbar(1085, 0, nullptr)) {
            Sichtbar(SOLLDRUCK, 0);
            Sichtbar(SOLLDRUCK_EINH, 0);
            int links = 0;
            GetCtrlAttribute(panel, SOLLDRUCK, ATTR_LEFT, &links);
            SetCtrlAttribute(panel, WEGZEIT, ATTR_LEFT, links);
            GetCtrlAttribute(panel, SOLLDRUCK_EINH, ATTR_LEFT, &links);
            SetCtrlAttribute(panel, WEGZEIT_EINH, ATTR_LEFT, links);
        } else {
            Sichtbar(SOLLDRUCK, 1);
            Sichtbar(SOLLDRUCK_EINH, 1);
        }
        // One feature decides both whether the two end fields are visible and whether their lists
        // and labels are filled.
        const int m59 = GET_FEATURE_59();
        Sichtbar(SEQENDE, m59);
        Sichtbar(PROFENDE, m59);
        if (m59) {
            RingFuellen(SEQENDE, 1086);
            RingFuellen(PROFENDE, 1087);
            NamensLabel(SEQENDE, 1086);
            NamensLabel(PROFENDE, 1087);
        }
        NamensLabel(PROFNR, 182);
        NamensLabel(SEQNR, 183);
        NamensLabel(SOLLPOS, 185);
        NamensLabel(SOLLDRUCK, 1085);
        NamensLabel(STOPZEIT, 189);
        NamensLabel(GESCHW, 186);
        NamensLabel(BESCHL, 187);
        NamensLabel(VERZOEG, 188);
        char name[PARAM_NAME_GROESSE] = "";
        iGetParamName(name, sizeof name, 190, 0, 1);
        SchalterText(SEQAUSG, name, name);
        SetCtrlVal(panel, STOPZEIT_EINH, "[s]");
        SetCtrlVal(panel, WEGZEIT_EINH, "[s]");
        SetCtrlAttribute(panel, WEGZEIT, ATTR_LABEL_TEXT, T(kWegzeit));
        SchalterText(PROFIL_GANZ, T(kGanz), T(kGanz));
        SetCtrlVal(panel, TEXTANTR, T(kAntrieb));
        SetCtrlAttribute(panel, ISTPOS, ATTR_LABEL_TEXT, T(kIstwert));
        SetCtrlAttribute(panel, UEBERNEHM_TASTE, ATTR_LABEL_TEXT, T(kUebernehmen));
        SetCtrlAttribute(panel, EINFUEG_TASTE, ATTR_LABEL_TEXT, T(kEinfuegen));
        SetCtrlAttribute(panel, LOESCH_TASTE, ATTR_LABEL_TEXT, T(kLoeschen));
        SetCtrlAttribute(panel, DIAGRAMM, ATTR_LABEL_TEXT, T(kDiagramm));
        SchalterText(FREIG, T(kFreigabeAus), T(kFreigabeEin));
        SchalterText(START, T(kStart), T(kStop));
        SchalterText(HOME, T(kHome), T(kHome));
        SetCtrlAttribute(panel, OK_TASTE, ATTR_LABEL_TEXT, pTextAllg(2, sprache));
        SetCtrlAttribute(panel, ABBR_TASTE, ATTR_LABEL_TEXT, pTextAllg(3, sprache));
        SetCtrlAttribute(panel, HILFE_TASTE, ATTR_LABEL_TEXT, pTextAllg(4, sprache));
        for (int c : {FREIG, START, HOME}) SetCtrlAttribute(panel, c, ATTR_ON_COLOR, 0xFFCC99);
        // Comes after all captions and after the travel time field was moved, since both the width
        // of a label and the position of its control enter the result.
        for (int c :
             {SOLLPOS, SOLLDRUCK, GESCHW, WEGZEIT, BESCHL, VERZOEG, STOPZEIT, ISTPOS, SEQENDE, PROFENDE})
            LabelZentrieren(c);
        SetCtrlAttribute(panel, ISTPOS, ATTR_TEXT_BGCOLOR, FARBE_WEISS);
        Nachkomma(SOLLPOS, 185);
        Nachkomma(SOLLDRUCK, 1085);
        Nachkomma(GESCHW, 186);
        Nachkomma(BESCHL, 187);
        Nachkomma(VERZOEG, 188);
        Nachkomma(STOPZEIT, 189);
        Nachkomma(ISTPOS, 1021);
    }
    if (modus >= 0 && modus <= 1) {
        const char* einheit = SIGNALPARAMETER_TEXT(0);
        SetCtrlVal(panel, PROFNR, Profil() + 1);
        std::snprintf(t, sizeof t, "[%s]", einheit);
        SetCtrlVal(panel, SOLLPOS_EINH, t);
        SetCtrlVal(panel, ISTWERT_EINH, t);
        char druck[PARAM_EINHEIT_GROESSE] = "";
        iGetParamEinheit(druck, sizeof druck, 1085, 0, 1, 0);
        SetCtrlVal(panel, SOLLDRUCK_EINH, druck);
        GeschwEinheit();
        std::snprintf(t, sizeof t, "[%s%s]", einheit, "/s2");
        SetCtrlVal(panel, BESCHL_EINH, t);
        SetCtrlVal(panel, VERZ_EINH, t);
        Achsennamen(typ);
    }
    if (modus >= 0 && modus <= 2) {
        SetCtrlVal(panel, SEQNR, iGetParamInt(183, 0) + 1);
        NamensLabel(GESCHW, 186);
        LabelZentrieren(GESCHW);
        GeschwEinheit();
    }
    if (modus >= 0 && modus <= 3) {
        int nr = iGetParamInt(183, 0);
        const SequenzDaten* knoten = pGetSequenz(Profil(), &nr);
        // SequenzEdit holds a copy of the current node, link included. Only the end node points to
        // itself, so only there does the copied link equal the node. SequenzEdit has to be loaded
        // before modes 0 to 3 are used.
        if (knoten && knoten == SequenzEdit.next) {
            Gedimmt(LOESCH_TASTE, 1);
            SetCtrlVal(panel, WEGZEIT, 0.0);
        } else {
            Gedimmt(LOESCH_TASTE, 0);
        }
        const SequenzDaten& e = SequenzEdit;
        SetCtrlVal(panel, GESCHW, e.dGeschwindigkeit);
        SetCtrlVal(panel, BESCHL, e.dBeschleunigung);
        SetCtrlVal(panel, VERZOEG, e.dVerzoegerung);
        SetCtrlVal(panel, STOPZEIT, e.dStopzeit);
        SetCtrlVal(panel, SOLLPOS, e.dZielPosition);
        SetCtrlVal(panel, SEQAUSG, e.iSequenzAusgang);
        SetCtrlVal(panel, SOLLDRUCK, e.dZielDruck);
        SetCtrlVal(panel, SEQENDE, e.iSequenzEnde);
        // This setting belongs to the whole profile, so it comes from the head node and not from
        // the edited sequence.
        if (pProfilKopf) SetCtrlVal(panel, PROFENDE, pProfilKopf->iProfilEnde);
    }
    if (modus == 6) {
        for (int c : {BESCHL, BESCHL_EINH, VERZOEG, VERZ_EINH}) Gedimmt(c, 0);
    }
    // For a change of diagram type: swaps the axis names and shows the travel time only where the
    // time is computed.
    if (modus == 7) {
        Achsennamen(typ);
        Sichtbar(WEGZEIT, typ == DIAGRAMM_WEG_ZEIT);
        Sichtbar(WEGZEIT_EINH, typ == DIAGRAMM_WEG_ZEIT);
    }
    vProfilEreignisseVerarbeiten();
}

// Returns 1 without a message when the test travel may go on; otherwise the user is told the
// required operating mode and the result is 0.
int iLocalControlPruefen() {
    if (GET_LOCAL_CONTROL()) return 1;
    MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", T(kLocalControl), 0);
    return 0;
}

// Ignores its argument and reports 0, having no effect on the panel.
int iProfilPlatzhalter(int) {
    return 0;
}
