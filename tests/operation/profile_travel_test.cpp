// Test travels from the profile window against the simulated card: a whole-profile travel started,
// paused, resumed and finished by the card; a Home travel ending at the block start; an edit that
// ends a travel; the graph click during a travel; the faults of the enable and the start; and the
// status poll keyed by the card type; clicks given while the window waits for the card.
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "link/card_left_on.h"
#include "operation/test_travel.h"
#include "platform/gui/gui_internal.h"
#include "profile_window_fixture.h"
#include "support/scripted_user.h"

namespace {

using namespace pgen;

class ProfilFahrt : public ProfilFensterTest {
  protected:
    std::string Werte23() {
        std::string s;
        for (const auto& w : sim->Writes())
            if (w.group == 0xCF && w.position == 0x23) s += (s.empty() ? "" : " ") + w.value;
        return s;
    }
    void Reise(int lesungen, double ziel) {
        sim->WithCard([&](devsim::Card& c) {
            c.Special().travel.reads = lesungen;
            c.Special().travel.target = ziel;
        });
    }
    static int Farbe(int control) {
        int f = -1;
        GetCtrlAttribute(iProfilPanel, control, ATTR_PLOT_BGCOLOR, &f);
        return f;
    }
    static bool Zustand(int z) { return pProfilDialog() && pProfilDialog()->iDialogZustand == z; }

    // Runs the window until it closes by itself after `verlieren` (a step) lost the card. A window
    // that waits for the user OFF-Line, or that is still ON-Line 30 s of program time after the
    // loss, fails and is cancelled.
    void GeneratorBisVerloren(std::function<void()> verlieren) {
        auto ende = std::make_shared<double>(0.0);
        Tun([verlieren, ende]() {
            *ende = Timer() + 30.0;
            verlieren();
        });
        boxen->Aktion(
            []() {
                ADD_FAILURE() << "the window waits for the user after the card was lost";
                EXPECT_EQ(ScriptCommit(iProfilPanel, ABBR_TASTE), 0);
            },
            [ende]() { return Bereit() && (!GET_ONLINE() || Timer() > *ende); });
        const int frei = bSchnittstelleFrei.load();
        AusMenue([]() {
            SuspendTimerCallbacks();
            iProfilgenerator(nullptr);
            ResumeTimerCallbacks();
        });
        bSchnittstelleFrei.store(frei);
        EXPECT_EQ(boxen->OffeneAktionen(), 1);
        boxen->AktionenVerwerfen();
        EXPECT_EQ(pProfilDialog(), nullptr);
        EXPECT_EQ(iProfilPanel, 0);
    }
};

TEST_P(ProfilFahrt, WholeProfileStartedPausedResumedAndFinishedByTheCard) {
    ProfilKarte();
    Reise(1000, 50);  // the card travels until the test ends it
    Klick(FREIG);
    Tun([]() {
        EXPECT_EQ(D().iDialogZustand, 0);
        EXPECT_EQ(GET_STEUERBYTE(1), 3);  // Local Control and the enable
    });
    Klick(PROFIL_GANZ);
    Marke();
    Klick(START);
    Tun([this]() {
        EXPECT_EQ(D().iDialogZustand, 6);
        EXPECT_EQ(CF(), "23=11");
        EXPECT_EQ(D().bStartAktiv, 1);
    });
    Bild("profile_window_travel_de");
    Klick(START);  // released: pause
    Tun([this]() {
        EXPECT_EQ(D().iDialogZustand, 7);
        EXPECT_EQ(CF(), "23=11 23=12");
    });
    Klick(START);  // pressed again: resumed, nothing written
    Tun([this]() {
        EXPECT_EQ(D().iDialogZustand, 6);
        EXPECT_EQ(CF(), "23=11 23=12");
        sim->WithCard(
            [](devsim::Card& c) { c.SetValue(devsim::code::kCyclic, devsim::kLiveTravelState, "1"); });
    });
    Sobald([]() { return Zustand(0); },
           []() {
               EXPECT_EQ(D().iDialogZustand, 0);
               EXPECT_EQ(D().bStart, 0);
               int start = 1;
               GetCtrlVal(iProfilPanel, START, &start);
               EXPECT_EQ(start, 0);
           });
    Ok();
    Generator();
}

TEST_P(ProfilFahrt, HomeAtTheFourthSequenceEndsAtTheBlockStart) {
    ProfilKarte();
    Reise(3, 200);
    Klick(FREIG);
    Wert(SEQNR, 4);
    Marke();
    Klick(HOME);
    Tun([this]() {
        // Sequence 3 starts its block after the stop at 200: home is the end of sequence 2.
        EXPECT_EQ(CF(), "2A=0 21=0 22=2 23=8 23=11");
        EXPECT_EQ(iGetParamInt(183, 0), 3);
        EXPECT_EQ(SequenzEdit.dZielPosition, 300);  // restored after the command
    });
    Sobald([]() { return Zustand(12); },
           [this]() {
               EXPECT_EQ(D().iDialogZustand, 12);
               EXPECT_EQ(D().bHome, 0);
               double ist = 0;
               GetCtrlVal(iProfilPanel, ISTPOS, &ist);
               EXPECT_GT(ist, 0);  // the card's position, shown
               marke_ = sim->Writes().size();
           });
    Klick(START);  // from the block start a block travel is accepted
    Tun([this]() {
        EXPECT_EQ(D().iDialogZustand, 8);
        // The Home command is ended first, then the block of sequence 3 starts.
        EXPECT_EQ(CF(), "23=12 2A=0 2A=0 21=0 22=3 23=8 23=11");
    });
    Ok();
    Generator();
    EXPECT_EQ(boxen->Anzahl("Home"), 0);
}

TEST_P(ProfilFahrt, AnEditDuringATravelWritesTheStopCodeAndAGraphClickIsIgnored) {
    ProfilKarte();
    Reise(1000, 50);
    Klick(FREIG);
    Klick(PROFIL_GANZ);
    Klick(START);
    Tun([]() {
        ASSERT_EQ(D().iDialogZustand, 6);
        EXPECT_EQ(ScriptGraphDrag(iProfilPanel, GRAPH, 0, 0, 250, 9, 3, 0), 0);
    });
    Tun([this]() {
        EXPECT_EQ(iGetParamInt(183, 0), 0);  // no sequence chosen while travelling
        EXPECT_EQ(iGrafikEreignis, 0);
        marke_ = sim->Writes().size();
    });
    Wert(GESCHW, 8.0);
    Tun([this]() {
        EXPECT_EQ(D().iDialogZustand, 0);
        EXPECT_EQ(CF(), "23=12 2A=1");
        EXPECT_EQ(D().iFahrbefehl, 1);
    });
    Ok();
    boxen->Antwort(TASTE_NEIN, "Sequenz");
    Generator();
}

// Abbrechen while a travel runs with the profiles changed: the travel stops (its stop code) before
// the question that the changes will be discarded comes up; Cancel in it keeps the window, the travel
// ended.
TEST_P(ProfilFahrt, CancelStopsTheTravelBeforeItsQuestion) {
    ProfilKarte();
    Reise(1000, 50);
    Wert(SEQNR, 2);
    Wert(SOLLPOS, 150.0);
    Klick(UEBERNEHM_TASTE);
    Klick(FREIG);
    Klick(PROFIL_GANZ);
    Klick(START);
    Tun([this]() {
        ASSERT_EQ(D().iDialogZustand, 6);
        ASSERT_EQ(D().bProfileGeaendert, 1);
        marke_ = sim->Writes().size();
    });
    boxen->Antwort(TASTE_NEIN, "rückgängig", [this]() {
        EXPECT_EQ(CF().rfind("23=12", 0), 0u) << "the travel not stopped under the question: " << CF();
    });
    Abbrechen();
    Tun([]() { EXPECT_LE(D().iDialogZustand, 0); });
    Abbrechen();
    Generator();
    EXPECT_EQ(boxen->Anzahl("rückgängig"), 2);
}

TEST_P(ProfilFahrt, AGraphClickSelectsTheNearestSequence) {
    ProfilKarte();
    // Near the flat piece of sequence 2 (speed 10 between 100 and 150).
    Tun([]() { EXPECT_EQ(ScriptGraphDrag(iProfilPanel, GRAPH, 20, 2, 125, 10, 3, 0), 0); });
    Tun([]() {
        EXPECT_EQ(iGetParamInt(183, 0), 2);
        int n = 0;
        GetCtrlVal(iProfilPanel, SEQNR, &n);
        EXPECT_EQ(n, 3);
    });
    Abbrechen();
    Generator();
}

TEST_P(ProfilFahrt, ARightClickOnTheGraphChoosesTheDiagramType) {
    for (int sprache : {0, 1}) {
        ProfilKarte();
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        Wert(SEQNR, 3);
        Tun([]() { EXPECT_EQ(ScriptClick(iProfilPanel, GRAPH, EVENT_RIGHT_CLICK), 0); });
        // In the popup: the other choice, taken with Enter.
        boxen->Aktion([]() { ScriptKey(0, 0, VAL_DOWN_ARROW_VKEY); });
        boxen->Aktion([]() { ScriptKey(0, 0, VAL_ENTER_VKEY); });
        Tun([]() {
            EXPECT_EQ(D().iDiagrammTyp, DIAGRAMM_WEG_ZEIT);
            int sichtbar = 0;
            GetCtrlAttribute(iProfilPanel, WEGZEIT, ATTR_VISIBLE, &sichtbar);
            EXPECT_EQ(sichtbar, 1);
            EXPECT_EQ(Farbe(GRAPH), FARBE_GRUEN);
            EXPECT_GT(D().kurve.dFahrzeit[2], 0);
        });
        Bild(sprache ? "profile_window_time_en" : "profile_window_time_de");
        Abbrechen();
        Generator();
    }
}

// A drive enable or disable that the card did not echo brings the repeat question; Yes, once the
// card answers again, resets the link and sends it again: control byte 1 holds what the card took
// (Local Control again with it, the reset having restarted the card), and the window shows that
// state: FREIG, the dialog state and the travel buttons. One test for enabling, one for disabling,
// so that each stays short on a busy machine.
class ProfilFreigabeFehler : public ProfilFahrt {
  protected:
    void Pruefen(bool vorherFrei) {
        ProfilKarte();
        if (vorherFrei) Klick(FREIG);
        Tun([this, vorherFrei]() {
            EXPECT_EQ(GET_STEUERBYTE(1), vorherFrei ? 3 : 1);
            sim->SetFaults({Fehler("no-echo:code=AA")});
        });
        boxen->Antwort(TASTE_JA, "wiederholt", [this]() { sim->SetFaults({}); });
        Klick(FREIG);
        Tun([vorherFrei]() {
            EXPECT_EQ(GET_ONLINE(), 1);
            EXPECT_EQ(GET_STEUERBYTE(1), vorherFrei ? 1 : 3);  // as the card took it
            int freig = -1;
            GetCtrlVal(iProfilPanel, FREIG, &freig);
            EXPECT_EQ(freig, vorherFrei ? 0 : 1);
            EXPECT_EQ(D().bFreigabe, vorherFrei ? 0 : 1);
            EXPECT_EQ(D().iDialogZustand, vorherFrei ? -1 : 0);
            EXPECT_EQ(Gedimmt(PROFIL_GANZ), vorherFrei ? 1 : 0);
        });
        Abbrechen();
        Generator();
        EXPECT_EQ(boxen->MitKnoepfen(), 1);  // the repeat question alone
    }
};
INSTANTIATE_TEST_SUITE_P(Rs232, ProfilFreigabeFehler, ::testing::Values(Weg::Rs232), WegName);

TEST_P(ProfilFreigabeFehler, AFailedEnableIsSentAgainOnYes) {
    Pruefen(false);
}
TEST_P(ProfilFreigabeFehler, AFailedDisableIsSentAgainOnYes) {
    Pruefen(true);
}

TEST_P(ProfilFahrt, AFailedBlockCommandSendsNoStart) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    ProfilKarte();
    Klick(FREIG);
    Wert(SEQNR, 4);
    // The card that takes no block is lost (the repeat question answered No): the window closes
    // without saying that a travel may go on.
    GeneratorBisVerloren([this]() {
        marke_ = sim->Writes().size();
        sim->SetFaults({Fehler("no-echo:code=CF,first=21")});
        EXPECT_EQ(ScriptCommit(iProfilPanel, HOME), 0);
    });
    sim->SetFaults({});
    EXPECT_EQ(Werte23().find("11"), std::string::npos) << Werte23();
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(boxen->Anzahl("Testfahrt"), 0);
}

// The status poll keys the stored values by the card-type digit: on a card that delivers no status
// bytes (family one below firmware 1.1) the answer at the status byte's place leaves status byte 1
// and parameter 1013 alone; with status bytes it is stored. The actual position is stored either way.
TEST_P(ProfilFahrt, TheStatusPollStoresOnlyWhatTheCardTypeHas) {
    for (const bool mitStatus : {true, false}) {
        SCOPED_TRACE(mitStatus ? "with status bytes" : "without status bytes");
        Karte(2, devsim::Family::Qmr);
        SET_STATUS_VERFUEGBAR(mitStatus ? 1 : 0);
        SET_STATUSBYTE(1, 0x03);
        iSetParamWert(1013, 0, nullptr, 3, 0.0);
        iSetParamWert(1021, 0, nullptr, 0, 0.0);
        sim->SetValue(devsim::code::kCyclic, devsim::kLiveStatus1, "85");
        sim->SetValue(devsim::code::kCyclic, devsim::kLiveFeedback, "40");
        vTestfahrtStatusZuruecksetzen();
        int zyklus = 0;
        EXPECT_EQ(iTestfahrtStatus(0, &zyklus), 0);
        EXPECT_EQ(zyklus, 1);
        EXPECT_EQ(GET_STATUSBYTE(1), mitStatus ? 85 : 3);
        EXPECT_EQ(iGetParamInt(1013, 0), mitStatus ? 85 : 3);
        double ist = 0.0;
        iGetParamWert(1021, 0, nullptr, nullptr, &ist);
        EXPECT_NE(ist, 0.0);
        int fahrbefehl = 1, stopzeit = 0;
        EXPECT_EQ(iTestfahrtBeenden(3, &zyklus, 0, &fahrbefehl, &stopzeit), 0);
        EXPECT_EQ(zyklus, 0);
    }
}

// A click of the user while the window waits for the card: on `control`, once, in the first wait of
// the GUI thread (a card exchange) in which `wann` holds; with what the control showed then.
struct KlickImWarten {
    bool geklickt = false;
    int gedimmt = -1;
    int wert = -1;
    QPointer<QTimer> timer;  // looks for the wait until it has clicked or the case ends
    KlickImWarten() = default;
    KlickImWarten(const KlickImWarten&) = delete;
    KlickImWarten& operator=(const KlickImWarten&) = delete;
    ~KlickImWarten() {
        if (!timer) return;
        timer->stop();
        timer->deleteLater();
    }
};
std::shared_ptr<KlickImWarten> ImWarten(int control, std::function<bool()> wann) {
    auto k = std::make_shared<KlickImWarten>();
    auto* t = new QTimer(QCoreApplication::instance());
    k->timer = t;
    t->setInterval(1);
    KlickImWarten* ziel = k.get();  // the timer goes with the record
    QObject::connect(t, &QTimer::timeout, t, [=]() {
        const bool wartet = gui::HoldUserInput(true);
        gui::HoldUserInput(wartet);
        if (!wartet || iProfilPanel <= 0 || !pProfilDialog() || !wann()) return;
        GetCtrlAttribute(iProfilPanel, control, ATTR_DIMMED, &ziel->gedimmt);
        GetCtrlVal(iProfilPanel, control, &ziel->wert);
        ScriptRealClick(iProfilPanel, control);
        ziel->geklickt = true;
        t->stop();
    });
    t->start();
    return k;
}

// A link whose reads block the GUI thread without a wait gives the user no moment to click in
// during the exchange; these cases need the reads to wait in the event loop.
constexpr const char* kOhneWarten = "the exchange gave the GUI thread no wait to click in";

// On a paced line the card's answers take their time on the line.
devsim::ServeOptions Gepaced() {
    devsim::ServeOptions o;
    o.pace = true;
    return o;
}

// Home is dimmed while the enable is sent; a click on it then starts no Home travel once the enable
// has undimmed it.
TEST_P(ProfilFahrt, AHomeClickedWhileTheEnableIsSentStartsNoTravel) {
    ProfilKarte(Gepaced());
    Wert(SEQNR, 4);  // away from the first sequence, where Home stays dimmed
    auto klick = std::make_shared<std::shared_ptr<KlickImWarten>>();
    Tun([klick]() {
        *klick = ImWarten(HOME, []() { return D().bFreigabe == 1 && D().iDialogZustand == -1; });
    });
    Marke();
    // The card takes its time with the enable's echo, as a busy card does: the program waits for it.
    Tun([this]() { sim->SetFaults({Fehler("late=300:code=AA,once")}); });
    Klick(FREIG);
    Tun([]() {});  // the poll after the enable delivers what the user gave meanwhile
    Tun([this, klick]() {
        const bool geklickt = *klick && (*klick)->geklickt;
        const int gedimmt = geklickt ? (*klick)->gedimmt : -1;
        klick->reset();
        if (!geklickt) GTEST_SKIP() << kOhneWarten;
        EXPECT_EQ(gedimmt, 1);
        EXPECT_EQ(D().iDialogZustand, 0);
        EXPECT_EQ(Gedimmt(HOME), 0);
        int home = -1;
        GetCtrlVal(iProfilPanel, HOME, &home);
        EXPECT_EQ(home, 0);
        EXPECT_EQ(D().bHomeAktiv, 0);
        EXPECT_EQ(CF(), "") << "a travel command went to the card";
    });
    Ok();
    Generator();
}

// Start (pressed: Pause) clicked while the status read runs that reports the end of the travel: the
// program has released Start meanwhile, and the click starts no new travel.
TEST_P(ProfilFahrt, APauseClickedWhileTheEndOfTheTravelIsReadStartsNoNewTravel) {
    ProfilKarte(Gepaced());
    Reise(1000, 50);
    Klick(FREIG);
    Klick(PROFIL_GANZ);
    Klick(START);
    Tun([]() { ASSERT_EQ(D().iDialogZustand, 6); });
    Marke();
    auto klick = std::make_shared<std::shared_ptr<KlickImWarten>>();
    Tun([this, klick]() {
        sim->WithCard(
            [](devsim::Card& c) { c.SetValue(devsim::code::kCyclic, devsim::kLiveTravelState, "1"); });
        // The card takes its time with the status read that reports the end: the program waits.
        sim->SetFaults({Fehler("late=300:code=E0,once")});
        *klick = ImWarten(START, []() { return D().iDialogZustand == 6; });
    });
    Sobald([]() { return Zustand(0); }, []() {});
    Tun([]() {});
    Tun([this, klick]() {
        const bool geklickt = *klick && (*klick)->geklickt;
        const int gedimmt = geklickt ? (*klick)->gedimmt : -1;
        const int wert = geklickt ? (*klick)->wert : -1;
        klick->reset();
        if (!geklickt) GTEST_SKIP() << kOhneWarten;
        EXPECT_EQ(wert, 1);
        EXPECT_EQ(gedimmt, 0);
        EXPECT_EQ(D().iDialogZustand, 0);
        EXPECT_EQ(D().bStartAktiv, 0);
        int start = -1;
        GetCtrlVal(iProfilPanel, START, &start);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(CF().find("23=11"), std::string::npos) << CF();
    });
    Ok();
    Generator();
}

// The card lost while the window is open (its port gone during a test travel, or the card silent
// while the window idles): the link's boxes answered as a user would (No to the repeat question),
// the window says that a travel under way may go on, and closes; it never waits for the user
// OFF-Line. The data set keeps the profiles as edited, marked modified, as OK leaves it.
TEST_P(ProfilFahrt, ALostCardClosesTheWindow) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    struct Fall {
        const char* name;
        bool fahrt;  // a whole-profile travel runs when the card goes
        bool stumm;  // the card falls silent; else its port goes
    };
    for (const Fall f :
         {Fall{"travel running, port gone", true, false}, Fall{"idle, card silent", false, true}}) {
        SCOPED_TRACE(f.name);
        ProfilKarte();
        boxen->Leeren();
        Reise(1000, 50);  // the card travels until the test ends it
        if (f.fahrt) {
            Klick(FREIG);
            Klick(PROFIL_GANZ);
            Klick(START);
        }
        GeneratorBisVerloren([this, f]() {
            if (f.fahrt) {
                EXPECT_EQ(D().iDialogZustand, 6);
            }
            if (f.stumm)
                sim->SetFaults({Fehler("silent:onward")});
            else
                sim->Vanish();
        });
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(boxen->Anzahl(
                      "Die Testfahrt konnte nicht gestoppt werden!\nDie Achse fährt möglicherweise weiter."),
                  f.fahrt ? 1 : 0);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
        SET_ONLINE(1);
    }
}

// A test travel that the card may still run when it falls silent is listed for the end's verdict
// (link/card_left_on.h) with the window's notice: found by the status poll while the window
// idles, or by the user's Cancel, whose stop the card does not take (the travel state already
// left then, the window still knows that the card took a start and no stop since).
TEST_P(ProfilFahrt, ATravelTheCardMayStillRunIsListedForTheEnd) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    struct Fall {
        const char* name;
        bool abbrechen;  // the user clicks Cancel right after the card fell silent
    };
    for (const Fall f : {Fall{"found while idle", false}, Fall{"Cancel", true}}) {
        SCOPED_TRACE(f.name);
        devsim::ServeOptions o;
        o.hurry = 10;  // the tool's time-outs for the silent card run fast
        ProfilKarte(o);
        boxen->Leeren();
        NochAktiv().Vergessen();
        Reise(1000, 50);  // the card travels until the test ends it
        Klick(FREIG);
        Klick(PROFIL_GANZ);
        Klick(START);
        GeneratorBisVerloren([this, f]() {
            EXPECT_EQ(D().iDialogZustand, 6);
            sim->SetFaults({Fehler("silent:onward")});
            if (f.abbrechen) {
                EXPECT_EQ(ScriptCommit(iProfilPanel, ABBR_TASTE), 0);
            }
        });
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(boxen->Anzahl("Die Testfahrt konnte nicht gestoppt werden!"), 1);
        const std::vector<std::string> liste = NochAktiv().Liste();
        EXPECT_EQ(std::count(liste.begin(), liste.end(), "the test travel of the profile generator"), 1)
            << ::testing::PrintToString(liste);
        NochAktiv().Vergessen();
        SET_ONLINE(1);
    }
}

// A take-over cut off while it writes the sequence (the card silent from the sequence's first
// value on, No to the repeat question; or the port gone there): the card holds the part of the
// profile that reached it, and the window says so before it closes by itself. A profile moves
// nothing until it is started: it is no item of the end's list.
TEST_P(ProfilFahrt, ACutTakeOverSaysThatTheCardHoldsAPartlyWrittenProfile) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    struct Fall {
        const char* name;
        const char* fehler;
    };
    for (const Fall f : {Fall{"card silent", "silent:group=CF,pos=23,onward"},
                         Fall{"port gone", "vanish:group=CF,pos=23"}}) {
        SCOPED_TRACE(f.name);
        ProfilKarte();
        boxen->Leeren();
        NochAktiv().Vergessen();
        Wert(SEQNR, 2);
        Wert(SOLLPOS, 150.0);
        Marke();
        GeneratorBisVerloren([this, f]() {
            sim->SetFaults({Fehler(f.fehler)});
            EXPECT_EQ(ScriptCommit(iProfilPanel, UEBERNEHM_TASTE), 0);
        });
        EXPECT_EQ(CF().rfind("21=0 22=1", 0), 0u) << CF();
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(
            boxen->Anzahl("Die Übertragung von Profil Nr. 1 wurde abgebrochen!\nDie Karte enthält jetzt "
                          "ein nur teilweise geschriebenes Profil."),
            1);
        const std::vector<std::string> liste = NochAktiv().Liste();
        EXPECT_TRUE(std::none_of(liste.begin(), liste.end(), [](const std::string& was) {
            return was.find("profile") != std::string::npos;
        })) << ::testing::PrintToString(liste);
        SET_ONLINE(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, ProfilFahrt, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
