// The configuration-window frame, driven by the scripted user against the simulated card: the
// status check at opening, the fieldbus re-read flag at the close, Cancel putting back what the
// window's rules changed beside its own values, the forced close, a missing layout, and the
// hand-over of events between tab pages (on the signal-scaling layout with no rules of its own).
#include "konfig_fixture.h"
#include "link/search.h"

namespace {

class KonfigFrame : public KonfigTest {
  protected:
    // Picks in 41's list the first mode other than the present one that `passt` accepts.
    void ModusWaehlen(bool (*passt)(int)) {
        Tun([passt]() {
            const ParamEintrag* e = Eintrag(41);
            ASSERT_TRUE(e && e->iCtrl > 0);
            for (int k = 0; k < e->iAuswahlAnzahl; ++k) {
                const int v = e->iAuswahlWert[k];
                if (e->sAuswahlText[k][0] != '\0' && v != Int(41) && passt(v)) {
                    EXPECT_EQ(ScriptSetValue(e->iPanel, e->iCtrl, v), 0);
                    return;
                }
            }
            ADD_FAILURE() << "no fitting mode in the list";
        });
    }
    static bool Schlicht(int modus) { return modus >= 0; }
};

// A window on the frame with the tab pages of the signal scaling and no rules of its own.
void SeitenFenster() {
    KonfigFensterDialog dialog({"4", PAR_FENSTER_MAX, "Fenster 'Seiten' nicht gefunden!", 0, 0, 0, 0});
    vKonfigFenster(dialog);
}

// The same window showing every value again after each edit, as windows whose rules change other
// values do.
void AuffrischendesSeitenFenster() {
    class Fenster : public KonfigFensterDialog {
      public:
        using KonfigFensterDialog::KonfigFensterDialog;

      protected:
        void Aktualisieren() override { vKonfigAnzeigen(); }
    };
    Fenster dialog({"4", PAR_FENSTER_MAX, "Fenster 'Seiten' nicht gefunden!", 0, 0, 0, 0});
    vKonfigFenster(dialog);
}

TEST_P(KonfigFrame, OkIsDimmedWhileOnLineAndTheCardIsNotInDisable) {
    struct Fall {
        int online;
        int status1;
        int gedimmt;
    };
    const Fall faelle[] = {{1, 0x01, 0}, {1, 0x07, 0}, {1, 0x06, 1},
                           {1, 0x00, 1}, {0, 0x00, 0}, {0, 0x06, 0}};
    for (int sprache : {0, 1}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(testing::Message() << "online " << f.online << " status " << f.status1);
            Konfig(0);
            Sprache(sprache);
            SET_ONLINE(f.online);
            SET_STATUSBYTE(1, f.status1);
            Tun([&]() {
                EXPECT_EQ(OkGedimmt(), f.gedimmt);
                EXPECT_EQ(Hinweis(), f.gedimmt ? pTextAllg(15, sprache) : "");
                // The check is made once: the card's state changing later does not matter.
                SET_STATUSBYTE(1, f.status1 ^ 0x01);
            });
            if (f.gedimmt) Bild(sprache == 0 ? "konfig_disable_de" : "konfig_disable_en");
            Tun([&]() {
                EXPECT_EQ(OkGedimmt(), f.gedimmt);
                if (f.gedimmt) {
                    EXPECT_NE(ScriptCommit(Fenster(), ParFenster.pFormat->iOkButton), 0);
                }
            });
            Abbrechen();
            AusMenue(vKonfigBetriebsart);
            EXPECT_EQ(boxen->OffeneAktionen(), 0);
            EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
        }
    }
}

// The flag is 2 from a mode change to the close: OK makes it 1 (the lists must be read again),
// Cancel gives back what it was at opening, or 1 when a switch OFF-Line dropped the lists meanwhile.
TEST_P(KonfigFrame, FieldbusListFlagAtTheClose) {
    enum Ende { OK, ABBRECHEN, ERZWUNGEN, OFFLINE_DANN_ABBRECHEN };
    struct Fall {
        const char* was;
        int vorher;
        bool aendern;
        Ende ende;
        int nachher;
    };
    const Fall faelle[] = {
        {"change, OK", 0, true, OK, 1},
        {"change, Cancel", 0, true, ABBRECHEN, 0},
        {"change, Cancel, lists to be read at opening", 1, true, ABBRECHEN, 1},
        {"change, forced close", 1, true, ERZWUNGEN, 1},
        {"change, forced close, lists read", 0, true, ERZWUNGEN, 0},
        {"no change, OK", 0, false, OK, 0},
        {"no change, Cancel", 1, false, ABBRECHEN, 1},
        {"change, OFF-Line meanwhile, Cancel", 0, true, OFFLINE_DANN_ABBRECHEN, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Konfig(1);
        iFeldbusListenNeuLesen = f.vorher;
        if (f.aendern) {
            ModusWaehlen(Schlicht);
            Tun([]() { EXPECT_EQ(iFeldbusListenNeuLesen, 2); });
        }
        switch (f.ende) {
            case OK:
                Ok();
                break;
            case ABBRECHEN:
                Abbrechen();
                break;
            case ERZWUNGEN:
                Tun([]() { SET_DIALOGE_SCHLIESSEN(1); });
                break;
            case OFFLINE_DANN_ABBRECHEN:
                Tun([]() { OFFLINE_SCHALTEN(); });
                Abbrechen();
                break;
        }
        AusMenue(vKonfigReglerModus);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(iFeldbusListenNeuLesen, f.nachher);
    }
}

// The operating-mode rules change the signal type of input A, its used input, the setpoint scaling
// and the assignment class beside the window's own values: Cancel puts all of it back, so the data
// set equals what the card keeps after the discard, and OFF-Line the user's values are not lost.
TEST_P(KonfigFrame, CancelPutsBackWhatTheRulesChanged) {
    for (int online : {1, 0}) {
        SCOPED_TRACE(online ? "ON-Line" : "OFF-Line");
        Konfig(0);
        SetzeInt(121, 2);
        SetzeInt(131, 1);
        Real(191, 10.0);
        KlassenNachSignaltyp();
        SET_ZUORDNUNG_WERT(2, 0);  // a class that does not follow the type, as a file may leave it
        KarteHaeltDatensatz(Vorhandene());
        int klassen[ZUORDNUNG_SLOTS];
        vZuordnungWerteLesen(klassen);
        SET_ONLINE(online);
        Waehlen(121, 1);
        Tun([]() {
            EXPECT_EQ(Int(131), 0);
            EXPECT_NEAR(Wert(191), 20.0, 1e-9);
        });
        Abbrechen();
        AusMenue(vKonfigBetriebsart);
        EXPECT_EQ(boxen->Anzahl("Der Signaltyp wird angepasst!"), 1);
        EXPECT_EQ(Int(121), 2);
        EXPECT_EQ(Int(131), 1);
        EXPECT_NEAR(Wert(191), 10.0, 1e-9);
        int danach[ZUORDNUNG_SLOTS];
        vZuordnungWerteLesen(danach);
        for (int s = 0; s < ZUORDNUNG_SLOTS; ++s) EXPECT_EQ(danach[s], klassen[s]) << "slot " << s;
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
        if (online) {
            EXPECT_EQ(Befehle(0xA5), 1);
            KarteGleichDatensatz(Vorhandene());
        }
    }
}

TEST_P(KonfigFrame, ForcedCloseRestoresWithoutDiscard) {
    boxen->Erlaubt("Der Signaltyp wird angepasst!");
    Konfig(0);
    SetzeInt(121, 2);
    SetzeInt(131, 1);
    KarteHaeltDatensatz(Vorhandene());
    Waehlen(121, 1);
    Tun([]() { SET_DIALOGE_SCHLIESSEN(1); });  // as the status timer raises it
    AusMenue(vKonfigBetriebsart);
    EXPECT_EQ(Befehle(0xA5), 0);
    EXPECT_EQ(Int(121), 2);
    EXPECT_EQ(Int(131), 1);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
    EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 0);
    EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
    EXPECT_EQ(ParFenster.pEintraege, nullptr);
}

TEST_P(KonfigFrame, NothingChangedSendsNoCommand) {
    for (bool ok : {true, false}) {
        Konfig(0);
        ok ? Ok() : Abbrechen();
        AusMenue(vKonfigBetriebsart);
        EXPECT_EQ(Befehle(0xA4) + Befehle(0xA5), 0);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
    }
}

TEST_P(KonfigFrame, UnknownLayoutShowsTheInternalErrorAndNoWindow) {
    Konfig(0);
    KonfigFensterDialog dialog({"?", 4, "Fenster 'Konfiguration_Test' nicht gefunden!", 0, 0, 0, 0});
    ScriptAnswerPopup(1);
    AusMenue([&]() { vKonfigFenster(dialog); });
    ASSERT_EQ(ScriptPopups().size(), 1u);
    EXPECT_EQ(ScriptPopups()[0].title, " Interner Fehler!");
    EXPECT_EQ(ScriptPopups()[0].text, "Fenster 'Konfiguration_Test' nicht gefunden!");
    EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
    EXPECT_EQ(ParFenster.pEintraege, nullptr);
}

// Events between tab pages: a control of another page goes first, the event in the next pass.
class KonfigSeiten : public KonfigFrame {
  protected:
    void SetUp() override {
        KonfigFrame::SetUp();
        Konfig(1);
    }
    // The first two real entries with a control on tab page `seite` (1 or 2).
    static std::vector<int> Reale(int seite) {
        std::vector<int> r;
        const FensterFormat* f = ParFenster.pFormat;
        for (int i = 0; i < ParDialog.iAnzahl && r.size() < 2; ++i) {
            const ParamEintrag& e = ParFenster.pEintraege[i];
            if (e.iTyp == PARAM_TYP_REAL && e.iCtrl > 0 && !e.bGesperrt && e.iPanel == f->iPanel[seite])
                r.push_back(i);
        }
        return r;
    }
    // Types `v` into entry i's control as the user does (Enter).
    static void Tippe(int i, double v) {
        const ParamEintrag& e = ParFenster.pEintraege[i];
        EXPECT_EQ(ScriptSetValue(e.iPanel, e.iCtrl, v), 0);
    }
    static double Mitte(int i) {
        const ParamEintrag& e = ParFenster.pEintraege[i];
        return e.dMin + (e.dMax - e.dMin) * 0.37;
    }
    static void SeiteWaehlen(int index) { SetActiveTabPage(Fenster(), ParFenster.pFormat->iTabCtrl, index); }
};

// The exchange takes over a value shown in a page control but not yet taken (the user typed and
// clicked on the page, then OK): it is written before OK keeps it.
TEST_P(KonfigSeiten, ValueTypedOnAPageThenOkIsWrittenBeforeOk) {
    int nr = 0;
    double neu = 0;
    Tun([&]() {
        const auto r = Reale(1);
        ASSERT_FALSE(r.empty());
        const ParamEintrag& e = ParFenster.pEintraege[r[0]];
        nr = e.iNummer;
        neu = Mitte(r[0]);
        SetCtrlVal(e.iPanel, e.iCtrl, neu);  // shown, not yet taken
        ScriptFocus(e.iPanel, e.iCtrl);
        EXPECT_EQ(ScriptClick(e.iPanel, 0, EVENT_LEFT_CLICK), 0);
    });
    Ok();
    AusMenue([&]() { SeitenFenster(); });
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    ASSERT_NE(nr, 0);
    EXPECT_NEAR(Wert(nr), neu, std::abs(neu) * 1e-3 + 1e-3);
    // The value went to the card before the card kept it.
    const auto steps = sim->WithCard([](devsim::Card& c) { return c.Steps(); });
    int schreiben = -1, behalten = -1;
    int gruppe = 0;
    const int position = iGetParamSchreibBefehl(&gruppe, nr, 0);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (steps[k].kind == devsim::ExchangeStep::Kind::Write && steps[k].code == gruppe &&
            steps[k].first <= position && position <= steps[k].last && schreiben < 0)
            schreiben = static_cast<int>(k);
        if (steps[k].kind == devsim::ExchangeStep::Kind::Command && steps[k].code == 0xA4)
            behalten = static_cast<int>(k);
    }
    EXPECT_GE(schreiben, 0);
    EXPECT_GT(behalten, schreiben);
    EXPECT_EQ(KartenWert(0, gruppe, position), Draht(nr));
}

// Two edits on a page entered after an edit on another page are both taken and written; a page
// clicked in an earlier window does not stand in for the first event of this one. In a window that
// shows its values again after each edit, the first edit on the new page (set aside while the
// other page's control went first) keeps what the user typed.
TEST_P(KonfigSeiten, TwoEditsOnANewlyEnteredPageAreBothWritten) {
    for (void (*fenster)() : {SeitenFenster, AuffrischendesSeitenFenster}) {
        SCOPED_TRACE(fenster == SeitenFenster ? "plain" : "refreshing");
        if (fenster != SeitenFenster) Konfig(1);
        // A click on a page of an earlier window leaves its pair behind.
        Tun([]() {
            const auto r = Reale(2);
            ASSERT_FALSE(r.empty());
            SeiteWaehlen(1);
            ScriptFocus(ParFenster.pEintraege[r[0]].iPanel, ParFenster.pEintraege[r[0]].iCtrl);
            EXPECT_EQ(ScriptClick(ParFenster.pEintraege[r[0]].iPanel, 0, EVENT_LEFT_CLICK), 0);
        });
        Abbrechen();
        AusMenue([&]() { fenster(); });
        boxen->Vergessen();

        std::vector<int> nummern;
        std::vector<double> werte;
        Tun([&]() {
            const auto r = Reale(1);
            ASSERT_FALSE(r.empty());
            nummern.push_back(ParFenster.pEintraege[r[0]].iNummer);
            werte.push_back(Mitte(r[0]));
            Tippe(r[0], werte.back());
        });
        Tun([]() { SeiteWaehlen(1); });
        for (int k = 0; k < 2; ++k) {
            Tun([&, k]() {
                const auto r = Reale(2);
                ASSERT_EQ(r.size(), 2u);
                nummern.push_back(ParFenster.pEintraege[r[k]].iNummer);
                werte.push_back(Mitte(r[k]));
                Tippe(r[k], werte.back());
            });
        }
        Tun([&]() {
            for (std::size_t k = 0; k < nummern.size(); ++k) {
                EXPECT_NEAR(Wert(nummern[k]), werte[k], std::abs(werte[k]) * 1e-3 + 1e-3) << nummern[k];
                int gruppe = 0;
                const int position = iGetParamSchreibBefehl(&gruppe, nummern[k], 0);
                EXPECT_EQ(KartenWert(0, gruppe, position), Draht(nummern[k])) << nummern[k];
            }
        });
        Ok();
        AusMenue([&]() { fenster(); });
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(nummern.size(), 3u);
        EXPECT_EQ(Befehle(0xA4), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, KonfigFrame, ::testing::Values(Weg::Rs232), WegName);
INSTANTIATE_TEST_SUITE_P(Rs232, KonfigSeiten, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
