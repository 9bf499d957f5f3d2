// The signal assignment dialog driven by the scripted user against the simulated card: what OK
// writes to the card for each kind of change and what it returns, the question before recorded
// data are discarded, hidden rows, the two-state trigger signal, Cancel, and signal indexes that
// lie outside the table, the unit beside the sample time, a value typed before OK, and a trigger
// channel typed outside its range.
#include <QLineEdit>
#include <cstdio>

#include "recording_window_fixture.h"

namespace {

class SignalAssignment : public RecordingWindowTest {
  protected:
    void SetUp() override {
        RecordingWindowTest::SetUp();
        Recorder(20, 6, 0.02);
        InitSignalTabelle(SignalTabelle);
        // Channel 5 carries an analog signal and is the trigger channel, unless a test says other.
        iSetParamWert(303, 5, nullptr, Signal(2), 0.0);
        iSetParamWert(307, 0, nullptr, 5, 0.0);
    }
    void TearDown() override {
        if (haupt > 0) DiscardPanel(haupt);
        RecordingWindowTest::TearDown();
    }

    // The first offered signal of `art` (2 analog, 3 two-state) with a list position of its own.
    static int Signal(int art) {
        for (int i = 0; i < SIGNAL_TABELLE_GROESSE; ++i)
            if (SignalTabelle[i].art == art && SignalTabelle[i].parameter != -1 &&
                iSignalSuchen(SignalTabelle, SignalTabelle[i].listenPosition, SignalTabelle[i].zusatzCode) ==
                    i)
                return i;
        return -1;
    }

    // The panels as the recording window prepares them.
    void Panels() {
        PanelsVorbereiten(&haupt, &zuord);
        ab = SchrittZahl();
    }
    bool Offen() const { return Oben() == zuord; }
    void Im(std::function<void()> schritt) {
        Wenn([this]() { return Offen(); }, std::move(schritt));
    }
    void Wert(int control, double wert) {
        Im([this, control, wert]() { EXPECT_EQ(ScriptSetValue(zuord, control, wert), 0) << control; });
    }
    void Wert(int control, int wert) {
        Im([this, control, wert]() { EXPECT_EQ(ScriptSetValue(zuord, control, wert), 0) << control; });
    }
    void Taste(int control) {
        Im([this, control]() { EXPECT_EQ(ScriptCommit(zuord, control), 0) << control; });
    }
    int Dialog() {
        const int r = iSignalZuordnung(zuord, haupt, SignalTabelle);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_NE(Oben(), zuord);
        return r;
    }
    // The group writes the card took since the panels were prepared.
    std::vector<std::string> Writes() {
        std::vector<std::string> w;
        for (const auto& s : Schritte(ab))
            if (s.rfind("write", 0) == 0) w.push_back(s);
        return w;
    }
    int Kommando(const std::string& c) {
        const auto s = Schritte(ab);
        return static_cast<int>(std::count(s.begin(), s.end(), "cmd " + c));
    }
    static double Real(int nr, int idx = 0) {
        double v = 0.0;
        iGetParamWert(nr, idx, nullptr, nullptr, &v);
        return v;
    }
    // A list position other than channel `kanal`'s, offered by its signal list.
    int AnderePosition(int kanal) {
        int anzahl = 0, eigene = 0;
        GetNumListItems(zuord, SignalListe[kanal], &anzahl);
        GetCtrlVal(zuord, SignalListe[kanal], &eigene);
        for (int i = 0; i < anzahl; ++i) {
            int v = 0;
            GetValueFromIndex(zuord, SignalListe[kanal], i, &v);
            if (v != eigene && iSignalSuchen(SignalTabelle, v, -1) >= 0 &&
                SignalTabelle[iSignalSuchen(SignalTabelle, v, -1)].art == 2)
                return v;
        }
        return -1;
    }

    int haupt = 0, zuord = 0;
    size_t ab = 0;
};
INSTANTIATE_TEST_SUITE_P(Rs232, SignalAssignment, ::testing::Values(Weg::Rs232), WegName);

TEST_P(SignalAssignment, ScaleAloneWritesChannelSignalAndScaleThenKeeps) {
    Panels();
    Im([this]() { Bild(zuord, "signal_assignment_en"); });
    Wert(SIGZUORD_SKALIER[2], 1.5);
    Wenn([this]() { return Offen() && Real(304, 2) == 1.5; },
         [this]() { EXPECT_EQ(ScriptCommit(zuord, SIGZUORD_OK_TASTE), 0); });
    EXPECT_EQ(Dialog(), 2);
    EXPECT_EQ(Real(304, 2), 1.5);
    EXPECT_EQ(Writes(), std::vector<std::string>({"write 80 21-23"}));
    EXPECT_EQ(Kommando("A4"), 1);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

TEST_P(SignalAssignment, NewSignalAsksBeforeDiscardingDataAndWritesSeven) {
    Panels();
    iSigAufzStatus = 2;  // recorded data exist
    iSigAufzAnzahl = 5;
    const int neu = AnderePosition(0);
    ASSERT_GE(neu, 0);
    Wert(SignalListe[0], neu);
    Wenn([this, neu]() { return Offen() && SignalTabelle[iGetParamInt(303, 0)].listenPosition == neu; },
         [this]() { EXPECT_EQ(ScriptCommit(zuord, SIGZUORD_OK_TASTE), 0); });
    boxen->Antwort(TASTE_NEIN, "Your recording data will be discarded !");  // Cancel: the dialog stays
    Wenn([this]() { return Offen() && boxen->Anzahl("discarded") == 1; },
         [this]() {
             EXPECT_EQ(iSigAufzStatus, 2);
             EXPECT_EQ(Writes(), std::vector<std::string>());
             EXPECT_EQ(ScriptCommit(zuord, SIGZUORD_OK_TASTE), 0);
         });
    boxen->Antwort(TASTE_JA, "Your recording data will be discarded !");
    EXPECT_EQ(Dialog(), 1);
    EXPECT_EQ(boxen->Anzahl("Your recording data will be discarded !"), 2);
    EXPECT_EQ(iSigAufzStatus, 1);
    EXPECT_EQ(SignalTabelle[iGetParamInt(303, 0)].listenPosition, neu);
    EXPECT_EQ(Writes(), std::vector<std::string>({"write 80 21-27"}));
    EXPECT_EQ(Kommando("A4"), 1);
}

TEST_P(SignalAssignment, SlopeAloneWritesItAlone) {
    Panels();
    const int flanke = 1 - iGetParamInt(309, 0);
    Wert(SIGZUORD_TRIGPOL, flanke);
    Wenn([this, flanke]() { return Offen() && iGetParamInt(309, 0) == flanke; },
         [this]() { EXPECT_EQ(ScriptCommit(zuord, SIGZUORD_OK_TASTE), 0); });
    EXPECT_EQ(Dialog(), 1);
    EXPECT_EQ(iGetParamInt(309, 0), flanke);
    EXPECT_EQ(Writes(), std::vector<std::string>({"write 80 28-28"}));
}

TEST_P(SignalAssignment, ThreeChannelsShowThreeRowsInALowerDialog) {
    iSetParamWert(61, 0, nullptr, 0, 0.0);
    Panels();
    int hoehe6 = 0;
    GetPanelAttribute(zuord, ATTR_HEIGHT, &hoehe6);
    DiscardPanel(haupt);
    iSetParamWert(540, 0, nullptr, 3, 0.0);
    iSetParamWert(307, 0, nullptr, 0, 0.0);
    Panels();
    int hoehe3 = 0, sichtbar = 1;
    GetPanelAttribute(zuord, ATTR_HEIGHT, &hoehe3);
    EXPECT_EQ(hoehe6 - hoehe3, 90);
    GetCtrlAttribute(zuord, SIGZUORD_SKALIER[3], ATTR_VISIBLE, &sichtbar);
    EXPECT_EQ(sichtbar, 0);
    GetCtrlAttribute(zuord, SIGZUORD_SKALIER[2], ATTR_VISIBLE, &sichtbar);
    EXPECT_EQ(sichtbar, 1);
    Im([this]() { Bild(zuord, "signal_assignment_de"); });
    Wert(SIGZUORD_TRIGKANAL, 5);  // beyond the three channels: refused with the range box
    Wenn(
        [this]() {
            int kanal = 0;
            GetCtrlVal(zuord, SIGZUORD_TRIGKANAL, &kanal);
            return Offen() && kanal == 1;
        },
        [this]() { EXPECT_EQ(ScriptCommit(zuord, SIGZUORD_OK_TASTE), 0); });
    // Nothing changed: OK writes nothing.
    EXPECT_EQ(Dialog(), 0);
    EXPECT_EQ(iGetParamInt(307, 0), 0);
    EXPECT_EQ(boxen->Anzahl("Einstellbereich: 1 - 3"), 1);
    EXPECT_EQ(boxen->MitKnoepfen(), 1);
    EXPECT_EQ(Writes(), std::vector<std::string>{});
}

TEST_P(SignalAssignment, TwoStateTriggerSignalFixesAndDimsTheLevel) {
    const int zweiwertig = Signal(3);
    ASSERT_GE(zweiwertig, 0);
    iSetParamWert(303, 5, nullptr, zweiwertig, 0.0);
    iSetParamWert(308, 0, nullptr, 0, 0.4);
    iSetParamWert(309, 0, nullptr, 0, 0.0);
    Panels();
    int gedimmt = 0;
    GetCtrlAttribute(zuord, SIGZUORD_TRIGLEV, ATTR_DIMMED, &gedimmt);
    EXPECT_EQ(gedimmt, 1);
    EXPECT_EQ(Real(308), 0.0);  // slope negative
    Wert(SIGZUORD_TRIGPOL, 1);
    Wenn([this]() { return Offen() && iGetParamInt(309, 0) == 1; },
         [this]() {
             double pegel = -1.0;
             GetCtrlVal(zuord, SIGZUORD_TRIGLEV, &pegel);
             EXPECT_EQ(pegel, 1.0);
             EXPECT_EQ(Real(308), 1.0);
             EXPECT_EQ(ScriptCommit(zuord, SIGZUORD_ABBR_TASTE), 0);
         });
    EXPECT_EQ(Dialog(), 0);
}

TEST_P(SignalAssignment, CancelRestoresEverythingAndDiscards) {
    Panels();
    const double skala = Real(304, 1), offset = Real(305, 1), takt = Real(306);
    const int signal = iGetParamInt(303, 0);
    // Each edit is taken before the next one begins.
    const int neu = AnderePosition(0);
    Wert(SIGZUORD_SKALIER[1], 2.0);
    Wenn([this]() { return Offen() && Real(304, 1) == 2.0; },
         [this]() { EXPECT_EQ(ScriptSetValue(zuord, SIGZUORD_OFFSET[1], 0.5), 0); });
    Wenn([this]() { return Offen() && Real(305, 1) == 0.5; },
         [this]() { EXPECT_EQ(ScriptSetValue(zuord, SIGZUORD_SAMPTIME, 0.5), 0); });
    Wenn([this, takt]() { return Offen() && Real(306) != takt; },
         [this]() { EXPECT_EQ(ScriptSetValue(zuord, SIGZUORD_KAN[4], 0), 0); });
    Wenn([this]() { return Offen() && KanalAktiv[4] == 0; },
         [this, neu]() { EXPECT_EQ(ScriptSetValue(zuord, SignalListe[0], neu), 0); });
    Wenn([this, signal]() { return Offen() && iGetParamInt(303, 0) != signal; },
         [this]() { EXPECT_EQ(ScriptCommit(zuord, SIGZUORD_ABBR_TASTE), 0); });
    EXPECT_EQ(Dialog(), 0);
    EXPECT_EQ(Real(304, 1), skala);
    EXPECT_EQ(Real(305, 1), offset);
    EXPECT_EQ(Real(306), takt);
    EXPECT_EQ(KanalAktiv[4], 1);
    EXPECT_EQ(iGetParamInt(303, 0), signal);
    int position = -1;
    GetCtrlVal(zuord, SignalListe[0], &position);
    EXPECT_EQ(position, SignalTabelle[signal].listenPosition);
    EXPECT_EQ(Writes(), std::vector<std::string>());
    EXPECT_EQ(Kommando("A5"), 1);
}

TEST_P(SignalAssignment, SignalIndexesOutsideTheTableNeverReachIt) {
    iSetParamWert(303, 1, nullptr, 77, 0.0);  // from a file or a card
    iSetParamWert(303, 2, nullptr, -1, 0.0);  // a search that found nothing
    Panels();
    for (int k : {1, 2}) {
        int gedimmt = 0;
        GetCtrlAttribute(zuord, SignalListe[k], ATTR_DIMMED, &gedimmt);
        EXPECT_EQ(gedimmt, 1) << k;
        const int s = iGetParamInt(303, k);
        EXPECT_TRUE(s >= 0 && s < SIGNAL_TABELLE_GROESSE) << s;
    }
    // A choice no signal fits: the channel has no signal and the unit "[?]".
    EXPECT_EQ(iKanalZuordnungSetzen(zuord, SignalTabelle, 1, 99, 0), 1);
    EXPECT_EQ(iGetParamInt(303, 1), -1);
    std::string einheit;
    GetCtrlAttribute(zuord, SIGZUORD_OFFSET[1], ATTR_LABEL_TEXT, &einheit);
    EXPECT_EQ(einheit, "[?]");
    vKanalBeschriftung(zuord, haupt, 1);
    std::string label;
    GetCtrlAttribute(haupt, SIGAUFZ_VAL_KAN[1], ATTR_LABEL_TEXT, &label);
    EXPECT_NE(label.find("[?]"), std::string::npos) << label;
    Taste(SIGZUORD_ABBR_TASTE);
    EXPECT_EQ(Dialog(), 0);
}

}  // namespace

// The first set-up moves the sample-time field behind its label and the unit with it, by the same
// amount; the recording time keeps its place from the panel file and stays clear of the unit.
TEST_P(SignalAssignment, TheUnitMovesWithTheSampleTimeFieldTheRecordingTimeStays) {
    vAnalyseDateiRegistrieren();
    const int h = LoadPanel(0, ANALYSE_DATEI, P_SIGAUFZ);
    const int z = LoadPanel(h, ANALYSE_DATEI, P_SIGZUORD);
    ASSERT_GT(z, 0);
    auto links = [z](int id) {
        int l = 0;
        GetCtrlAttribute(z, id, ATTR_LEFT, &l);
        return l;
    };
    const int feld = links(SIGZUORD_SAMPTIME), einheit = links(SIGZUORD_STEINH),
              zeit = links(SIGZUORD_TOTAL_TIME);
    PanelsVorbereiten(&haupt, &zuord);
    DiscardPanel(h);
    auto nachher = [this](int id) {
        int l = 0;
        GetCtrlAttribute(zuord, id, ATTR_LEFT, &l);
        return l;
    };
    const int verschoben = nachher(SIGZUORD_SAMPTIME) - feld;
    ASSERT_GT(verschoben, 0);
    EXPECT_EQ(nachher(SIGZUORD_STEINH) - einheit, verschoben);
    EXPECT_EQ(nachher(SIGZUORD_TOTAL_TIME), zeit);
    int breite = 0;
    GetCtrlAttribute(zuord, SIGZUORD_STEINH, ATTR_WIDTH, &breite);
    EXPECT_LT(nachher(SIGZUORD_STEINH) + breite, nachher(SIGZUORD_TOTAL_TIME));
}

// A scale typed into its field (not yet committed) and then OK, clicked with the mouse (the button
// takes the focus) or by its shortcut key (the focus stays in the field): the typed value is
// committed first and written; OK returns the kind of change.
TEST_P(SignalAssignment, AValueTypedThenOkIsCommittedFirst) {
    for (const bool kuerzel : {false, true}) {
        SCOPED_TRACE(kuerzel ? "shortcut key" : "mouse click");
        if (haupt > 0) DiscardPanel(haupt);
        Panels();
        iSetParamWert(304, 2, nullptr, 0, 1.0 / 3.0);
        Im([this]() {
            const int feld = SIGZUORD_SKALIER[2];
            EXPECT_EQ(SetActiveCtrl(zuord, feld), 0);
            ScriptKey(zuord, feld, 'a' | VAL_MENUKEY_MODIFIER);  // select the text
            for (char ch : std::string("1.5")) ScriptKey(zuord, feld, ch);
            EXPECT_EQ(Real(304, 2), 1.0 / 3.0);  // typed, not yet committed
        });
        Im([this, kuerzel]() {
            if (kuerzel)
                ScriptKey(zuord, SIGZUORD_SKALIER[2], 'o' | VAL_UNDERLINE_MODIFIER);
            else
                EXPECT_EQ(ScriptCommit(zuord, SIGZUORD_OK_TASTE), 0);
        });
        EXPECT_EQ(Dialog(), 2);
        EXPECT_EQ(Real(304, 2), 1.5);
        EXPECT_EQ(Writes(), std::vector<std::string>({"write 80 21-23"}));
    }
}

// The trigger channel takes 1 to the number of channels. A channel above or below, or text that is
// no number, typed into its field in the window the recording window opens from its menu item, and
// Tab: the range box, the field shows the channel the card holds again, keeps the focus with its
// text selected, and nothing of it reaches the card, also at OK. The card holds channel 3, so that a
// value cut to the range's end (6 or 1) would be a change.
TEST_P(SignalAssignment, ATriggerChannelOutsideItsRangeIsRefusedWithTheRangeBox) {
    iSetParamWert(303, 2, nullptr, Signal(2), 0.0);
    iSetParamWert(307, 0, nullptr, 2, 0.0);
    for (const char* getippt : {"9", "0", "x"}) {
        SCOPED_TRACE(getippt);
        boxen->Leeren();
        const size_t vorher = SchrittZahl();
        Klick(SIGAUFZ_SIGZUORD);
        Wenn([]() { return Oben() == iSigZuordPanel(); },
             [getippt]() {
                 const int z = iSigZuordPanel();
                 EXPECT_EQ(ScriptRetype(z, SIGZUORD_TRIGKANAL, getippt, VAL_TAB_VKEY), 0);
             });
        Wenn([this]() { return Oben() == iSigZuordPanel() && boxen->Anzahl("Setting range") > 0; },
             [this]() {
                 const int z = iSigZuordPanel();
                 EXPECT_EQ(boxen->Anzahl("Setting range: 1 - 6"), 1);
                 EXPECT_EQ(GetActiveCtrl(z), SIGZUORD_TRIGKANAL);
                 const QLineEdit* edit = gui::FieldEditor(*gui::FindControl(z, SIGZUORD_TRIGKANAL));
                 EXPECT_EQ(edit->text().toStdString(), "3");
                 EXPECT_EQ(edit->selectedText(), edit->text());
                 EXPECT_EQ(iGetParamInt(307, 0), 2);
                 EXPECT_EQ(ScriptCommit(z, SIGZUORD_OK_TASTE), 0);
             });
        Schliessen();
        Aufzeichnen();
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(iGetParamInt(307, 0), 2);
        // The recording window's opening writes its start (301, 302); nothing writes the trigger
        // channel (307, group position 26h).
        for (const auto& s : Schritte(vorher)) {
            unsigned von = 0, bis = 0;
            if (std::sscanf(s.c_str(), "write 80 %x-%x", &von, &bis) == 2) {
                EXPECT_FALSE(von <= 0x26 && bis >= 0x26) << s;
            }
        }
        EXPECT_EQ(boxen->Anzahl("Setting range"), 1);
    }
}
