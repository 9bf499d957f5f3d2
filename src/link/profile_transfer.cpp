// Profile transfer: the list request, the sequence reads and writes with their processing flags,
// the progress panel and the checks of what the card sends.
#include "link/profile_transfer.h"

#include "link/comm_errors.h"
#include "link/commands.h"
#include "link/profile_file.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "platform/util/clock.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/profiles.h"
#include "state/program_state.h"
#include "ui/message_box.h"
#include "ui/texts.h"

MeldungProfileFunktion iMeldungProfileAktualisieren = MeldungProfileStandard;

namespace {

constexpr int kSchreiben = 0xCF;
constexpr int kLesen = 0xDF;
constexpr int kOhneCursor = 1 << 8;  // the group transfers leave the wait cursor alone
constexpr int kAbbrechen = 3;        // TEXT_ALLG: Cancel

// Processing flags.
constexpr int kListe = 9;
constexpr int kErsteLesen = 5;
constexpr int kNaechsteLesen = 6;
constexpr int kAlleLoeschen = -1;
constexpr int kErsteSchreiben = 3;
constexpr int kNaechsteSchreiben = 4;

const char* const kTitel[3] = {" TERV Mitteilung", " TERV Message", " TERV Information"};
const char* const kLesenText[3] = {"Lesen Profile", "Reading Profiles", "Lecture des Profils"};
const char* const kSendenText[3] = {"Senden Profile", "Transmitting Profiles", "Transmettre Profils"};
const char* const kProfilText[3] = {"Profil Nr.", "Profile Nr.", "No. Profil"};
const char* const kSequenzText[3] = {"Sequenz Nr.", "Sequence Nr.", "No. Séquence"};
const char* const kFehlerhaft[3] = {"Profile sind fehlerhaft!", "Error in Profiles!",
                                    "Les Profils sont défectueux!"};
const char* const kAktualisieren[3] = {"Bitte etwas Geduld. Die Profile werden aktualisiert",
                                       "Please wait. The profiles will be updated",
                                       "Veuillez patienter. Les profils sont actualisés"};

int Int(int nr) {
    return iGetParamInt(nr, 0);
}

void Setzen(int nr, int wert) {
    iSetParamWert(nr, 0, nullptr, wert, 0.0);
}

int Schreiben(int anzahl, int erste) {
    return GRUPPEN_SCHREIBEN(kSchreiben, anzahl | kOhneCursor, erste, nullptr, nullptr, 0);
}

int Lesen(int anzahl, int erste) {
    return GRUPPEN_LESEN_2(kLesen, anzahl | kOhneCursor, erste, nullptr, nullptr, 0);
}

bool IstEnde(const SequenzDaten* s) {
    return !s || s->next == s;
}

// The panel of one call, discarded at its end.
class Panel {
  public:
    explicit Panel(int richtung) {
        iProfilDateiRegistrieren();
        panel_ = LoadPanel(pfHauptPanel(), PROFIL_DATEI, P_UEB_PROF);
        if (panel_ <= 0) return;
        const int s = Sprache();
        SetPanelAttribute(panel_, ATTR_TITLE, kTitel[s]);
        SetCtrlAttribute(panel_, P_UEB_PROF_PROZENT, ATTR_LABEL_TEXT,
                         richtung == 0 ? kLesenText[s] : kSendenText[s]);
        SetCtrlAttribute(panel_, P_UEB_PROF_PROFIL_NR, ATTR_LABEL_TEXT, kProfilText[s]);
        SetCtrlAttribute(panel_, P_UEB_PROF_SEQ_NR, ATTR_LABEL_TEXT, kSequenzText[s]);
        SetCtrlAttribute(panel_, P_UEB_PROF_ABBR, ATTR_LABEL_TEXT, pTextAllg(kAbbrechen, s));
        Prozent(0);
        Profil(0);
        Sequenz(1);
    }
    ~Panel() {
        if (panel_ > 0) DiscardPanel(panel_);
    }
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    void Zeigen() {
        if (panel_ > 0) InstallPopup(panel_);
    }
    void Prozent(int p) { SetCtrlVal(panel_, P_UEB_PROF_PROZENT, p); }
    void Profil(int k) { SetCtrlVal(panel_, P_UEB_PROF_PROFIL_NR, k + 1); }
    void Sequenz(int nr) { SetCtrlVal(panel_, P_UEB_PROF_SEQ_NR, nr); }
    // The sequence field active (in use for a present profile) or idle.
    void SequenzAktiv(bool aktiv) { SetCtrlAttribute(panel_, P_UEB_PROF_SEQ_NR, ATTR_DIMMED, aktiv ? 0 : 1); }
    // One look at the user interface without waiting: true when Cancel was pressed.
    bool Abgebrochen() {
        int p = 0, c = 0;
        return GetUserEvent(0, &p, &c) == EVENT_COMMIT && p == panel_ && c == P_UEB_PROF_ABBR;
    }

  private:
    int panel_ = 0;
};

// Reading: the result, after the list request and the sequences.
int ProfileLesen(Panel& panel, int n, bool& durchlaufen) {
    Setzen(184, kListe);
    int ergebnis = Schreiben(1, 0x23);
    if (ergebnis == 0) ergebnis = Lesen(2, 0x21);
    if (ergebnis != 0) return 1;
    const int maske = Int(182) & 0x7F;  // bits above profile 6 mean nothing
    const int gesamt = Int(183);
    Setzen(190, 0);
    if (gesamt == 0) return -1;
    // A negative total is as invalid as one above the store's limit; the store stays as it was.
    if (gesamt < 0 || gesamt > MAX_SEQUENZEN) return 3;

    durchlaufen = true;
    SetWaitCursor(0);
    panel.Zeigen();
    iLoescheAlleProfile();
    // With 14 values the card sends the profile end of every sequence; with 12 it sends none,
    // and the first sequence takes the store's own value.
    const bool profilEndeGelesen = n >= 14;
    int c = 1;
    for (int k = 0; k < PROFIL_ANZAHL; ++k) {
        ergebnis = 0;
        Setzen(182, k);
        Setzen(183, 0);
        Setzen(184, kErsteLesen);
        const bool vorhanden = (maske >> k) & 1;
        if (vorhanden) {
            panel.Profil(k);
            panel.Sequenz(1);
        }
        panel.SequenzAktiv(vorhanden);
        SequenzDaten* knoten = ProfilListen[k];
        for (;;) {
            if (panel.Abgebrochen()) {
                ergebnis = 2;
            } else if (c > gesamt + 1) {
                c = gesamt;
                ergebnis = 4;
            } else if (vorhanden) {
                panel.Prozent((c - 1) * 100 / gesamt);
                ++c;
            }
            if (ergebnis == 0 && vorhanden) {
                const int profil = Int(182);
                const int sequenz = Int(183);
                if (Int(184) == kErsteLesen) {
                    ergebnis = Schreiben(3, 0x21);
                    if (ergebnis == 0) ergebnis = Lesen(n - 1, 0x21);
                    Setzen(184, kNaechsteLesen);
                } else {
                    ergebnis = Schreiben(1, 0x23);
                    if (ergebnis == 0) ergebnis = Lesen(n - 4, 0x24);
                }
                const int ausgang = Int(190);
                if (ergebnis == 0 && (ausgang < 0 || ausgang > 2)) ergebnis = 3;
                if (ergebnis == 0 && (Int(182) != profil || Int(183) != sequenz)) ergebnis = 3;
                Setzen(182, profil);
                Setzen(183, sequenz);
            }
            // An absent profile counted nothing, so it takes nothing back.
            if (!vorhanden) break;
            if (Int(190) == 2) {
                --c;
                break;
            }
            Setzen(183, Int(183) + 1);
            panel.Sequenz(Int(183));
            if (ergebnis == 0) {
                if (Int(183) == 1 && !profilEndeGelesen && knoten) Setzen(1087, knoten->iProfilEnde);
                SequenzDaten* gespeichert = pSetSequenz(knoten);
                if (!gespeichert)
                    ergebnis = 4;  // the store's limit: more sequences than a card may hold
                else
                    knoten = gespeichert->next;
            }
            if (ergebnis != 0) break;
        }
        if (ergebnis != 0) {
            OFFLINE_SCHALTEN();
            break;
        }
    }
    // Fewer or more sequences than the card announced, also after a read that failed part-way, make
    // the profiles faulty (reported below); a cancel keeps its own result.
    if (c != gesamt + 1 && ergebnis != 2) {
        OFFLINE_SCHALTEN();
        ergebnis = 4;
    }
    if (GET_ONLINE()) iPruefeProfilGrenzwerte(1);
    return ergebnis;
}

// Sending: the result, after the deletion on the card and the sequences.
int ProfileSenden(Panel& panel, int n, bool& durchlaufen) {
    if (iPruefeProfilGrenzwerte(2) == 2) return 2;
    const int gesamt = iSequenzenZaehlen(0, 0);
    if (gesamt == 0) {
        Setzen(183, 0);
        Setzen(182, 0);
        Setzen(184, kAlleLoeschen);
        Schreiben(1, 0x23);
        return -1;
    }
    durchlaufen = true;
    panel.Zeigen();
    SetWaitCursor(0);
    int ergebnis = 0;
    int c = 1;
    for (int k = 0; k < PROFIL_ANZAHL && ergebnis == 0; ++k) {
        Setzen(182, k);
        Setzen(183, 0);
        if (k == 0) {
            panel.Sequenz(1);
            panel.SequenzAktiv(false);
            Setzen(184, kAlleLoeschen);
            ergebnis = Schreiben(1, 0x23);
            if (ergebnis != 0) break;
        }
        Setzen(184, kErsteSchreiben);
        for (SequenzDaten* knoten = ProfilListen[k]; !IstEnde(knoten); knoten = knoten->next) {
            panel.Profil(k);
            if (Int(184) == kErsteSchreiben) panel.SequenzAktiv(true);
            panel.Sequenz(Int(183) + 1);
            SequenzDaten* link = SequenzEdit.next;
            SequenzEdit = *knoten;
            SequenzEdit.next = link;
            if (panel.Abgebrochen()) {
                ergebnis = 2;
            } else {
                panel.Prozent(c * 100 / gesamt);
                ++c;
            }
            if (Int(184) == kErsteSchreiben) {
                if (ergebnis == 0) ergebnis = Schreiben(n - 1, 0x21);
                Setzen(184, kNaechsteSchreiben);
            } else if (ergebnis == 0) {
                // The flag and every sequence value up to the group end: with 14 values the
                // sequence end and profile end reach the card too.
                ergebnis = Schreiben(n - 3, 0x23);
            }
            Setzen(183, Int(183) + 1);
            if (ergebnis != 0) break;
        }
    }
    // The card keeps the profiles only after a send that ran to its end; after a cancel or a
    // failure its profiles are incomplete and must not be kept over the ones it had.
    if (ergebnis == 0 && GET_ONLINE()) {
        iMeldungProfileAktualisieren(1);
        KARTE_BEFEHL(BEF_UEBERNEHMEN);
        iMeldungProfileAktualisieren(0);
    }
    return ergebnis;
}

}  // namespace

int MeldungProfileStandard(int open) {
    if (open) return MELDUNG(MELDUNG_WARTEN_ZEIGEN, MELDUNG_INFO, 0, "", kAktualisieren[Sprache()], -1);
    return MELDUNG(MELDUNG_WARTEN_SCHLIESSEN, MELDUNG_INFO, 0, "", "", -1);
}

int PROFILDATEN_UEBERTRAGEN(int direction) {
    signed char anzahl = 0;
    iBefehlWertAnzahl(&anzahl, kSchreiben);
    const int n = anzahl;
    if (GET_KARTENTYP() != 2) return -2;
    Setzen(183, 0);
    Setzen(182, 0);
    if (!GET_ONLINE()) return 0;
    iSprachIndex = GET_SPRACHE();

    int ergebnis = 0;
    bool durchlaufen = false;
    {
        Panel panel(direction);
        ergebnis =
            direction == 0 ? ProfileLesen(panel, n, durchlaufen) : ProfileSenden(panel, n, durchlaufen);
        if (durchlaufen) {
            Setzen(183, 0);
            Setzen(182, 0);
            if (ergebnis == 0) Delay(0.5);
        }
    }
    if (ergebnis == 3 || ergebnis == 4)
        MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", kFehlerhaft[Sprache()], -1);
    return ergebnis;
}
