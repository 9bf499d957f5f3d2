// The profile generator window driven by the scripted user against the simulated card: opening
// ON-Line and OFF-Line, OK and Cancel, the writes of each editing step, the take-over question,
// the limit of 50 sequences, the graph and the diagram-type popup.
#include "profile_window_fixture.h"

namespace {

using namespace pgen;

class ProfilFenster : public ProfilFensterTest {};

TEST_P(ProfilFenster, OpensOnLineAndCancelsWithoutChange) {
    for (int sprache : {0, 1}) {
        SCOPED_TRACE(sprache);
        ProfilKarte();
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        Tun([]() {
            EXPECT_EQ(D().iDialogZustand, -1);  // ON-Line, the drive not enabled by the tool
            EXPECT_EQ(Gedimmt(FREIG), 0);
            EXPECT_EQ(Gedimmt(START), 1);
            EXPECT_EQ(Gedimmt(LOESCH_TASTE), 0);
            int profil = 0, sequenz = 0;
            GetCtrlVal(iProfilPanel, PROFNR, &profil);
            GetCtrlVal(iProfilPanel, SEQNR, &sequenz);
            EXPECT_EQ(profil, 1);
            EXPECT_EQ(sequenz, 1);
            EXPECT_GT(D().kurve.iPunktAnzahl, 0);
        });
        Wert(SEQNR, 3);
        Bild(sprache ? "profile_window_en" : "profile_window_de");
        Abbrechen();
        Generator();
        EXPECT_EQ(boxen->MitKnoepfen(), 0) << (boxen->Kaesten().empty() ? "" : boxen->Kaesten()[0].text);
        EXPECT_EQ(Befehle(0xA5), 1);
        EXPECT_EQ(Befehle(0xA4), 0);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
    }
}

// The drive's switches (enable, whole profile, start, home) move the axis: the window opens with
// the keyboard focus on a control that moves nothing, so a stray Space or Return starts nothing.
TEST_P(ProfilFenster, OpensWithTheFocusOffTheDriveSwitches) {
    ProfilKarte();
    Tun([]() {
        const int aktiv = GetActiveCtrl(iProfilPanel);
        EXPECT_NE(aktiv, 0);
        int bewegt = -1;
        GetCtrlAttribute(iProfilPanel, aktiv, ATTR_MOVES_MACHINE, &bewegt);
        EXPECT_EQ(bewegt, 0) << aktiv;
        for (int c : {FREIG, PROFIL_GANZ, START, HOME}) {
            GetCtrlAttribute(iProfilPanel, c, ATTR_MOVES_MACHINE, &bewegt);
            EXPECT_EQ(bewegt, 1) << c;
        }
    });
    Abbrechen();
    Generator();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

TEST_P(ProfilFenster, OpensOffLineWithTheTravelButtonsDimmed) {
    OfflineErlaubt();
    ProfilKarte();
    SET_ONLINE(0);
    Tun([]() {
        EXPECT_EQ(D().iDialogZustand, -2);
        for (int c : {FREIG, PROFIL_GANZ, START, HOME, ISTPOS}) EXPECT_EQ(Gedimmt(c), 1) << c;
    });
    Bild("profile_window_offline_de");
    Ok();
    Generator();
    EXPECT_EQ(Befehle(0xA4), 0);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
}

TEST_P(ProfilFenster, OkWithoutChangeKeepsOnTheCard) {
    ProfilKarte();
    Ok();
    Generator();
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
    EXPECT_EQ(Befehle(0xA4), 1);
    EXPECT_EQ(Befehle(0xA5), 0);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rs232, ProfilFenster, ::testing::Values(Weg::Rs232), WegName);

}  // namespace

namespace {

using namespace pgen;

class ProfilBearbeiten : public ProfilFensterTest {
  protected:
    // The value written to a profile-group position since the mark ("" none).
    std::string An(int position) {
        std::string v;
        const auto w = sim->Writes();
        for (std::size_t i = marke_; i < w.size(); ++i)
            if (w[i].group == 0xCF && w[i].position == position) v = w[i].value;
        return v;
    }
    // An editing step on the generator of a fresh card, and what the card was written.
    struct Schreibweise {
        const char* name;
        std::function<void()> schritte;  // queues the steps before the mark
        std::function<void()> ausloeser;
        bool ja;               // the take-over question is answered Yes
        std::string erwartet;  // the writes, or their start
        bool ganz;             // the writes are exactly these
    };
    void Schreibweisen(const std::vector<Schreibweise>& faelle) {
        for (const Schreibweise& f : faelle) {
            SCOPED_TRACE(f.name);
            ProfilKarte();
            f.schritte();
            Marke();
            if (f.ja) boxen->Antwort(TASTE_JA, "Sequenz");
            f.ausloeser();
            Tun([&]() {
                const std::string w = CF();
                if (f.ganz)
                    EXPECT_EQ(w, f.erwartet);
                else
                    EXPECT_EQ(w.substr(0, f.erwartet.size()), f.erwartet) << w;
            });
            Abbrechen();
            Generator();
            EXPECT_EQ(boxen->OffeneAntworten(), 0);
        }
    }
    // Every sequence of profile p as (position, speed) pairs.
    static std::vector<std::pair<double, double>> Folge(int p) {
        std::vector<std::pair<double, double>> f;
        for (const SequenzDaten* s = ProfilListen[p]; s->next != s; s = s->next)
            f.emplace_back(s->dZielPosition, s->dGeschwindigkeit);
        return f;
    }
};

// The card's writes of each editing step, in two tests so that each stays short on a busy machine.
TEST_P(ProfilBearbeiten, DeviceWritesOfEachSequenceEdit) {
    boxen->Erlaubt("werden rückgängig gemacht");
    Schreibweisen({
        {"take over a sequence", [this]() { Wert(SEQNR, 2), Wert(SOLLPOS, 150.0); },
         [this]() { Klick(UEBERNEHM_TASTE); }, false, "21=0 22=1 23=2 24=", false},
        {"take over at the end slot", [this]() { Wert(SEQNR, 5), Wert(GESCHW, 5.0), Wert(SOLLPOS, 400.0); },
         [this]() { Klick(UEBERNEHM_TASTE); }, false, "21=0 22=4 23=3 24=", false},
        {"insert", [this]() { Wert(SEQNR, 3); }, [this]() { Klick(EINFUEG_TASTE); }, false, "21=0 22=2 23=1",
         false},
        {"delete", [this]() { Wert(SEQNR, 3); }, [this]() { Klick(LOESCH_TASTE); }, false, "21=0 22=2 23=0",
         true},
    });
}

TEST_P(ProfilBearbeiten, DeviceWritesOfEachChangeOfPlaceAndOfTheProfileEnd) {
    Schreibweisen({
        {"yes on a profile change", [this]() { Wert(SEQNR, 2), Wert(SOLLPOS, 150.0); },
         [this]() { Wert(PROFNR, 2); }, true, "21=0 22=1 23=2 24=", false},
        {"yes on a sequence change", [this]() { Wert(SEQNR, 2), Wert(SOLLPOS, 150.0); },
         [this]() { Wert(SEQNR, 3); }, true, "21=0 22=1 23=2 24=", false},
        {"profile end", []() {}, [this]() { Wert(PROFENDE, 1); }, false, "22=0 2C=0 2D=1", true},
        {"whole profile", [this]() { Klick(FREIG); }, [this]() { Klick(PROFIL_GANZ); }, false, "2A=1", true},
    });
}

TEST_P(ProfilBearbeiten, OkAndCancelAfterAChange) {
    ProfilKarte();
    const auto vorher = Folge(0);
    Wert(SEQNR, 2);
    Wert(SOLLPOS, 150.0);
    Klick(UEBERNEHM_TASTE);
    boxen->Antwort(TASTE_NEIN, "rückgängig");  // Cancel of the discard warning keeps the window
    Abbrechen();
    Tun([]() { EXPECT_EQ(D().bProfileGeaendert, 1); });
    Abbrechen();  // now OK to discard
    Generator();
    EXPECT_EQ(boxen->Anzahl("rückgängig"), 2);
    EXPECT_EQ(Folge(0), vorher);  // the copy put back
    EXPECT_EQ(Befehle(0xA5), 1);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);

    ProfilKarte();
    Wert(SEQNR, 2);
    Wert(SOLLPOS, 150.0);
    boxen->Antwort(TASTE_JA, "Sequenz");  // OK with an edit not taken over asks
    Ok();
    Generator();
    EXPECT_EQ(Folge(0)[1].first, 150);
    EXPECT_EQ(Befehle(0xA4), 1);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
}

TEST_P(ProfilBearbeiten, TakeOverQuestionOnASequenceChange) {
    struct Fall {
        int antwort;
        std::function<void()> edit;
        int sequenz;  // 0-based sequence afterwards
        double wert;  // position of sequence 1 in the store afterwards
        int ausgang;  // sequence output of sequence 1 afterwards
        int fragen;   // questions about sequence 2, the one at OK included
    };
    const Fall faelle[] = {
        {TASTE_JA, [this]() { Wert(SOLLPOS, 150.0); }, 2, 150, 0, 1},
        {TASTE_NEIN, [this]() { Wert(SOLLPOS, 150.0); }, 2, 100, 0, 1},
        {TASTE_ABBR, [this]() { Wert(SOLLPOS, 150.0); }, 1, 100, 0, 2},
        // An edit of the sequence output alone is asked about too.
        {TASTE_JA, [this]() { Klick(SEQAUSG); }, 2, 100, 1, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.antwort);
        ProfilKarte();
        Wert(SEQNR, 2);
        f.edit();
        boxen->Antwort(f.antwort, "Sequenz");
        Wert(SEQNR, 3);
        Tun([&]() {
            EXPECT_EQ(iGetParamInt(183, 0), f.sequenz);
            int shown = 0;
            GetCtrlVal(iProfilPanel, SEQNR, &shown);
            EXPECT_EQ(shown, f.sequenz + 1);
            int n = 1;
            const SequenzDaten* s = pGetSequenz(0, &n);
            EXPECT_EQ(s->dZielPosition, f.wert);
            EXPECT_EQ(s->iSequenzAusgang, f.ausgang);
        });
        Ok();
        boxen->Antwort(TASTE_NEIN, "Sequenz");  // a kept edit after Cancel is dropped at OK
        Generator();
        EXPECT_EQ(boxen->Anzahl("Sequenz Nr. 2"), f.fragen);
        boxen->Leeren();
    }
}

TEST_P(ProfilBearbeiten, FiftySequencesRefuseAnotherWithoutSending) {
    ProfilKarte();
    std::vector<Seq> lang{{0}};
    for (int i = 1; i < 48; ++i) lang.push_back({10.0 * i});
    ProfilBauen(0, lang);
    ProfilBauen(1, {{0}, {10}});
    iSetParamWert(182, 0, nullptr, 0, 0.0);
    Wert(SEQNR, 49);  // the end slot of the first profile
    Wert(GESCHW, 5.0);
    Marke();
    Klick(UEBERNEHM_TASTE);
    Tun([this]() {
        EXPECT_EQ(CF(), "");
        EXPECT_EQ(D().bProfileGeaendert, 0);
    });
    Abbrechen();
    Generator();
    EXPECT_EQ(boxen->Anzahl("maximale Anzahl Sequenzen"), 1);
    EXPECT_EQ(iSequenzenZaehlen(0, 0), 50);
}

TEST_P(ProfilBearbeiten, NoCopyOfTheProfilesNoWindow) {
    ProfilKarte();
    const auto vorher = Folge(0);
    const auto anlegen = pfKopieKnotenAnlegen;
    pfKopieKnotenAnlegen = []() -> SequenzDaten* { return nullptr; };
    Generator();
    pfKopieKnotenAnlegen = anlegen;
    EXPECT_EQ(boxen->Anzahl("nicht genügend Arbeitsspeicher"), 1);
    EXPECT_EQ(Folge(0), vorher);
    EXPECT_EQ(Befehle(0xA5), 0);
    EXPECT_TRUE(sim->Writes().empty());
}

// A speed beyond the drive's maximum is refused (the sequence keeps its speed, not the maximum),
// and the OK clicked at once only ends the entry.
TEST_P(ProfilBearbeiten, ARefusedFieldKeepsTheWindowOpenWhenOkIsClickedAtOnce) {
    ProfilKarte();
    Wert(SEQNR, 2);
    auto vorher = std::make_shared<double>(0.0);
    Tun([vorher]() {
        *vorher = SequenzEdit.dGeschwindigkeit;
        // The speed beyond the drive's maximum, and OK clicked before the window saw it.
        EXPECT_EQ(ScriptSetValue(iProfilPanel, GESCHW, 1.0e9), 0);
        EXPECT_EQ(ScriptCommit(iProfilPanel, OK_TASTE), 0);
    });
    Tun([vorher]() {
        EXPECT_EQ(SequenzEdit.dGeschwindigkeit, *vorher);
        EXPECT_EQ(GetActiveCtrl(iProfilPanel), GESCHW);
    });
    Ok();
    boxen->Antwort(TASTE_NEIN, "Sequenz");
    Generator();
    EXPECT_EQ(boxen->Anzahl("Einstellbereich"), 1);
    EXPECT_EQ(Befehle(0xA4), 1);  // the second OK closed it
}

INSTANTIATE_TEST_SUITE_P(Rs232, ProfilBearbeiten, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
