// The profile panel's services: field colours and limit warnings, the field states by dialog state,
// the profile copy, the focus check and the diagram-type popup.
#include <optional>

#include "profile_fixture.h"
#include "state/device_ident.h"
#include "state/program_state.h"
#include "support/box_answers.h"

namespace {

using namespace pgen;

// Checks the services of the profile panel one at a time, without the window's own loop. The
// fixture adds to the loaded panel a guard that records message boxes, a controller kind and the
// ON-Line state, and takes them back in reverse order. The tests set the shared state the services
// read, such as SequenzEdit, the parameters 182 and 183 and the profile lists, call one service,
// and read the result from the controls, the lists or the recorded boxes. That state is global, so
// what a test changes beyond the fixture it has to restore itself.
class ProfilDienste : public ProfilPanelTest {
  protected:
    void SetUp() override {
        ProfilPanelTest::SetUp();
        boxen.emplace();
        SET_REGLER(1);
        iSetParamWert(41, 0, nullptr, 9, 0.0);
        SET_ONLINE(1);
    }
    void TearDown() override {
        boxen.reset();
        SET_ONLINE(0);
        SET_REGLER(0);
        ProfilPanelTest::TearDown();
    }
    std::optional<BoxWaechter> boxen;
};

TEST_F(ProfilDienste, FieldColoursAndLimitMessages) {
    struct Fall {
        double v, a, d;
        int effA, effD;
        int geschw, beschl, verz;  // colours
        const char* meldung;       // part of the warning, "" none
    };
    // The fixture's limits are 100 for the speed and 10 for the acceleration. An effective
    // acceleration of 8 is above the entered 5 but within the limit, so the field turns yellow
    // without a message; 12 exceeds the limit, so it turns red and warns.
    const Fall faelle[] = {
        {50, 5, 5, 8, -5, FARBE_WEISS, FARBE_GELB, FARBE_WEISS, ""},
        {50, 5, 5, 12, -5, FARBE_WEISS, FARBE_ROT, FARBE_WEISS, "effektive Beschleunigung"},
        {50, -1, 5, 0, -5, FARBE_WEISS, FARBE_ROT, FARBE_WEISS, "ausserhalb"},
        // A deceleration beyond the drive's maximum warns, though the effective value is negative.
        {50, 5, 5, 5, -12, FARBE_WEISS, FARBE_WEISS, FARBE_ROT, "effektive Verzögerung"},
        {50, 5, 11, 5, -5, FARBE_WEISS, FARBE_WEISS, FARBE_ROT, "ausserhalb"},
        {120, 5, 5, 5, -5, FARBE_ROT, FARBE_WEISS, FARBE_WEISS, "ausserhalb"},
        {50, 5, 5, 5, -3, FARBE_WEISS, FARBE_WEISS, FARBE_WEISS, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.a) + " " + std::to_string(f.effA) + " " + std::to_string(f.effD));
        SequenzEdit = SequenzDaten{1000, 0, f.v, f.a, f.d, 0, 0, 0, 0, nullptr};
        vSequenzFelderFaerben(0, f.effA, f.effD, 0);
        EXPECT_EQ(Farbe(GESCHW), f.geschw);
        EXPECT_EQ(Farbe(BESCHL), f.beschl);
        EXPECT_EQ(Farbe(VERZOEG), f.verz);
        EXPECT_EQ(Farbe(SOLLPOS), FARBE_WEISS);  // the target position is not checked
        // The boxes of the case before are dropped, so that the counts below belong to this case
        // alone.
        boxen->Leeren();
        const bool gezeigt = *f.meldung != '\0';
        EXPECT_EQ(iProfilGrenzwertMeldung(0, 0, f.effA, f.effD), gezeigt ? 1 : 0);
        EXPECT_EQ(boxen->MitKnoepfen(), gezeigt ? 1 : 0);
        EXPECT_EQ(boxen->Anzahl(f.meldung), gezeigt ? 1 : 0);
    }
    // With -1 as the last argument the effective 12 does not colour the field, though with 0 it
    // turned it red above.
    vSequenzFelderFaerben(0, 12, 12, -1);
    EXPECT_EQ(Farbe(BESCHL), FARBE_WEISS);
}

TEST_F(ProfilDienste, FieldStatesByDialogState) {
    ProfilBauen(0, Kette(3));
    struct Fall {
        int zustand, ganz, online, sequenz;
        int freig, ganzDim, start, home;  // dimmed
        int gesperrt;                     // profile and sequence numbers display only
    };
    // Three rows differ from a neighbour in one input: ON-Line releases FREIG, the whole-profile
    // choice releases START, and sequence 0 keeps HOME dimmed.
    const Fall faelle[] = {
        {-2, 0, 0, 2, 1, 1, 1, 1, 0}, {-2, 0, 1, 2, 0, 1, 1, 1, 0}, {-1, 0, 1, 2, 0, 1, 1, 1, 0},
        {0, 0, 1, 2, 0, 0, 1, 0, 0},  {0, 1, 1, 2, 0, 0, 0, 0, 0},  {0, 0, 1, 0, 0, 0, 1, 1, 0},
        {6, 1, 1, 2, 0, 0, 0, 0, 1},  {7, 1, 1, 2, 0, 0, 0, 0, 0},  {8, 0, 1, 2, 0, 0, 0, 0, 1},
        {10, 0, 1, 2, 0, 0, 1, 0, 1}, {12, 0, 1, 2, 0, 0, 0, 0, 0},
    };
    bool erster = true;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.zustand) + " " + std::to_string(f.ganz) + " " +
                     std::to_string(f.sequenz));
        SET_ONLINE(f.online);
        iSetParamWert(183, 0, nullptr, f.sequenz, 0.0);
        // Only the first call passes 1 at the end; the later rows start from the panel as the row
        // before left it, so each field must also be set back.
        vProfilPanelZustand(f.zustand, 0, 0, f.ganz, 0, erster ? 1 : 0);
        erster = false;
        int d = -1;
        GetCtrlAttribute(iProfilPanel, FREIG, ATTR_DIMMED, &d);
        EXPECT_EQ(d, f.freig);
        GetCtrlAttribute(iProfilPanel, PROFIL_GANZ, ATTR_DIMMED, &d);
        EXPECT_EQ(d, f.ganzDim);
        GetCtrlAttribute(iProfilPanel, START, ATTR_DIMMED, &d);
        EXPECT_EQ(d, f.start);
        GetCtrlAttribute(iProfilPanel, HOME, ATTR_DIMMED, &d);
        EXPECT_EQ(d, f.home);
        int modus = -1;
        GetCtrlAttribute(iProfilPanel, PROFNR, ATTR_CTRL_MODE, &modus);
        EXPECT_EQ(modus, f.gesperrt ? 0 : 1);
        int freig = -1;
        GetCtrlVal(iProfilPanel, FREIG, &freig);
        // The switch shows the enable as on from state 0 upwards; the negative states are those
        // without it.
        EXPECT_EQ(freig, f.zustand >= 0 ? 1 : 0);
    }
    SET_REGLER(0);  // no controller kind: the travel buttons stay dimmed
    // The last row left the program ON-Line at sequence 2, where these arguments release all four
    // controls, so only the controller kind can dim them here.
    vProfilPanelZustand(0, 0, 0, 1, 0, 0);
    for (int c : {FREIG, PROFIL_GANZ, START, HOME}) {
        int d = 0;
        GetCtrlAttribute(iProfilPanel, c, ATTR_DIMMED, &d);
        EXPECT_EQ(d, 1) << c;
    }
}

// Every profile as a list of target positions.
std::vector<std::vector<double>> Alle() {
    std::vector<std::vector<double>> a;
    for (int p = 0; p < PROFIL_ANZAHL; ++p) {
        a.emplace_back();
        // The end node points to itself and carries no target, so the loop stops before it; an
        // empty profile gives an empty list.
        for (const SequenzDaten* s = ProfilListen[p]; s->next != s; s = s->next)
            a.back().push_back(s->dZielPosition);
    }
    return a;
}

// Number of nodes KnappAnlegen still hands out before it answers nullptr, as if memory had run
// out.
int gErlaubt = 0;
SequenzDaten* KnappAnlegen() {
    return gErlaubt-- > 0 ? new SequenzDaten{} : nullptr;
}

TEST_F(ProfilDienste, ProfileCopyRestoredFreedAndRefusedHalfway) {
    ProfilBauen(0, Kette(3));
    ProfilBauen(2, {{5}, {6}});
    const auto vorher = Alle();
    SequenzDaten* kopie[PROFIL_ANZAHL] = {};
    // The second argument chooses the action: 1 copies the lists, 0 puts the copy back, -1 frees
    // it.
    ASSERT_EQ(iProfileSichern(kopie, 1), 0);
    // Different heads show that the copy has nodes of its own and does not just point to the
    // lists.
    for (int p = 0; p < PROFIL_ANZAHL; ++p) EXPECT_NE(kopie[p], ProfilListen[p]);
    ProfilBauen(0, {{1}});
    ProfilBauen(4, {{7}, {8}, {9}});
    EXPECT_EQ(iProfileSichern(kopie, 0), 0);  // Cancel: the copy replaces the lists
    EXPECT_EQ(Alle(), vorher);
    // ProfilBauen had left profile 4 current; restoring makes profile 0 current again.
    EXPECT_EQ(iGetParamInt(182, 0), 0);

    // Copied anew, because the restore has handed the nodes of the first copy over to the lists.
    ASSERT_EQ(iProfileSichern(kopie, 1), 0);
    EXPECT_EQ(iProfileSichern(kopie, -1), 0);  // OK: the copy is freed (no leak under ASan)
    EXPECT_EQ(Alle(), vorher);

    gErlaubt = 5;  // memory runs out in the second profile
    const auto anlegen = pfKopieKnotenAnlegen;
    pfKopieKnotenAnlegen = KnappAnlegen;
    EXPECT_EQ(iProfileSichern(kopie, 1), 1);
    // The hook is global and is put back before the checks, so that later copies allocate normally
    // again.
    pfKopieKnotenAnlegen = anlegen;
    // A copy that fails halfway leaves no part behind: every head is nullptr, also that of the
    // profile already copied.
    for (int p = 0; p < PROFIL_ANZAHL; ++p) EXPECT_EQ(kopie[p], nullptr) << p;
    EXPECT_EQ(Alle(), vorher);
    EXPECT_EQ(iProfileSichern(kopie, 0), 0);  // restoring nothing leaves the lists
    EXPECT_EQ(Alle(), vorher);
}

TEST_F(ProfilDienste, FocusCheck) {
    int aktiv = 0;
    SetActiveCtrl(iProfilPanel, GRAPH);
    // The graph as active control, or the asked control itself, gives 1; the START button gives
    // -1. The active control comes back through the pointer.
    EXPECT_EQ(iFokusPruefen(SOLLPOS, &aktiv), 1);
    EXPECT_EQ(aktiv, GRAPH);
    SetActiveCtrl(iProfilPanel, START);
    EXPECT_EQ(iFokusPruefen(SOLLPOS, &aktiv), -1);
    EXPECT_EQ(iFokusPruefen(START, &aktiv), 1);
}

TEST_F(ProfilDienste, DiagramTypePopup) {
    const char* texte[2] = {"Geschwindigkeit - Weg", "Weg - Zeit"};
    int typ = 0;
    // Escape after the selection was moved: changed, but the type is back.
    ScriptQueueKey(0, 0, VAL_DOWN_ARROW_VKEY);
    // The keys are queued beforehand, because the call below returns only when the popup is
    // closed.
    ScriptQueueKey(0, 0, VAL_ESC_VKEY);
    EXPECT_EQ(iDiagrammTypWaehlen(iProfilPanel, "", texte, &typ, 300, 300, 2), 1);
    EXPECT_EQ(typ, 0);
    // Enter on the other choice takes it.
    ScriptQueueKey(0, 0, VAL_DOWN_ARROW_VKEY);
    // The grab is queued between the two keys, so it runs while the popup is still open and is the
    // active panel.
    ScriptQueueAction([]() { Grab(GetActivePanel(), "profile_diagram_popup_de"); });
    ScriptQueueKey(0, 0, VAL_ENTER_VKEY);
    EXPECT_EQ(iDiagrammTypWaehlen(iProfilPanel, "", texte, &typ, 300, 300, 2), 1);
    // The second text stands for type 2, not for its index 1.
    EXPECT_EQ(typ, 2);
    // A second opening starts on stroke over time: Escape finds nothing changed.
    ScriptQueueKey(0, 0, VAL_ESC_VKEY);
    EXPECT_EQ(iDiagrammTypWaehlen(iProfilPanel, "", texte, &typ, 300, 300, 2), 0);
    EXPECT_EQ(typ, 2);
    const char* english[2] = {"Speed - Stroke", "Stroke - Time"};
    ScriptQueueAction([]() { Grab(GetActivePanel(), "profile_diagram_popup_en"); });
    ScriptQueueKey(0, 0, VAL_ESC_VKEY);
    EXPECT_EQ(iDiagrammTypWaehlen(iProfilPanel, "", english, &typ, 300, 300, 2), 0);
    // A left-over action would mean that a popup closed early, and it could act in a later test.
    EXPECT_EQ(ScriptPendingActions(), 0);
}

}  // namespace
