// The fieldbus parameter window and the set-up mode, driven by the scripted user against the
// simulated card: an edit with OK, Cancel and the forced close as a table (what the card receives
// and keeps, the modified mark); a change of the fieldbus's controller mode ON-Line with its chain
// in the card's order; failures in that chain that must leave nothing kept on the card; the notices
// per fieldbus letter ON- and OFF-Line; a card that stops answering; values from outside their
// lists; the set-up mode items; the window in German and English.
#include <algorithm>
#include <functional>

#include "card_steps.h"
#include "devsim/fieldbus.h"
#include "dialogs/fieldbus_menu.h"
#include "konfig_fixture.h"
#include "link/card_left_on.h"
#include "link/search.h"
#include "state/profiles.h"
#include "ui/menu_rules.h"

namespace {

constexpr std::initializer_list<int> kFeldbus = {201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 1211};
constexpr const char* kAnpassen = "Durch das Verändern des Parameter 'Reglermodus'";
constexpr const char* kPdo = "neu gemappt werden";
constexpr const char* kProfilGrenzen = "ACHTUNG: Die Parameter eines oder mehrerer Profile";
constexpr int kOffen = 3;  // a controller mode without the pressure loop
constexpr int kPq = -9;

class Feldbus : public KonfigTest {
  protected:
    void TearDown() override {
        vInitProfile();  // the store empty, as the other suites expect it
        KonfigTest::TearDown();
    }

    // An enhanced controller of family VL6 with the fieldbus `bus`, ON-Line, controller mode 3 in the
    // data set and on the card (41 and the fieldbus's 201), the card holding and keeping the window's
    // values.
    void BusKarte(char bus = 'C', int kartentyp = 2, devsim::Family familie = devsim::Family::Vl6) {
        Konfig(kartentyp, familie, devsim::FieldbusIdent(familie, kartentyp, bus));
        vInitProfile();
        if (kartentyp != 0) {
            SetzeInt(41, kOffen);
            SetzeInt(201, kOffen);
            ParFensterTest::KarteHaeltDatensatz({41});
        }
        KarteHaeltDatensatz(FeldbusVorhanden());
        boxen->Vergessen();
    }
    static std::vector<int> FeldbusVorhanden() {
        std::vector<int> v;
        for (int nr : kFeldbus)
            if (KlasseHat(nr)) v.push_back(nr);
        return v;
    }
    // The value the card keeps (A4h) at the place of `nr`.
    std::string Behalten(int nr) {
        int gruppe = 0;
        const int position = iGetParamLeseBefehl(&gruppe, nr, 0);
        return sim->WithCard([&](devsim::Card& c) {
            devsim::BeginSpecial(c);
            const auto& kept = c.Special().kept.plain;
            auto it = kept.find({gruppe, position});
            return it == kept.end() ? std::string("?") : it->second;
        });
    }
    std::vector<devsim::ExchangeStep> Schritte() {
        return sim->WithCard([](devsim::Card& c) { return c.Steps(); });
    }
    // A profile sequence whose speed lies outside every limit.
    static void ProfilAusserhalb() {
        SequenzDaten* n = ProfilListen[0];
        while (n->next != n) n = n->next;
        SequenzEdit = SequenzDaten{};
        SequenzEdit.dZielPosition = 10.0;
        SequenzEdit.dGeschwindigkeit = -1.0;
        pSetSequenz(n);
    }
};

// One edit of 202, then OK, Cancel, the window's close box or the forced close; also the ways out
// without an edit. The value goes to the card at once; OK keeps it there, Cancel (and the close box,
// which operates Cancel) puts back data set and card, the forced close the data set alone. A mark
// set before the window opened stays after Cancel.
enum class Ende { OK, ABBRECHEN, SCHLIESSFELD, ERZWUNGEN };
struct BearbeitungsFall {
    const char* was;
    bool aendern;
    int markeVorher;
    Ende ende;
    int a4, a5;
    int wert;  // 202 in the data set afterwards
    int markeNachher;
};
constexpr BearbeitungsFall kBearbeitungen[] = {
    {"202, OK", true, 0, Ende::OK, 1, 0, 0, 1},
    {"202, Cancel", true, 0, Ende::ABBRECHEN, 0, 1, 1, 0},
    {"202, close box", true, 0, Ende::SCHLIESSFELD, 0, 1, 1, 0},
    {"202, forced close", true, 0, Ende::ERZWUNGEN, 0, 0, 1, 0},
    {"202, Cancel, mark set before", true, 1, Ende::ABBRECHEN, 0, 1, 1, 1},
    {"nothing, OK", false, 0, Ende::OK, 0, 0, 1, 0},
    {"nothing, Cancel", false, 0, Ende::ABBRECHEN, 0, 0, 1, 0},
    {"nothing, Cancel, mark set before", false, 1, Ende::ABBRECHEN, 0, 1, 1, 1},
};

// One test per case of the table, so that each stays short on a busy machine (the eight in one test
// took 30 s beside 32 busy loops).
class FeldbusBearbeitung : public Feldbus {
  protected:
    void Bearbeiten(std::size_t nur) {
        ASSERT_LT(nur, std::size(kBearbeitungen));
        const BearbeitungsFall& f = kBearbeitungen[nur];
        SCOPED_TRACE(f.was);
        BusKarte();
        SetzeInt(202, 1);
        KarteHaeltDatensatz({202});
        SET_DATEN_GEAENDERT(f.markeVorher);
        if (f.aendern) {
            Waehlen(202, 0);
            Tun([this]() {
                EXPECT_EQ(Liste(Schreibzugriffe()), "[" + Geschrieben(202) + "] ");
                EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
            });
        }
        if (f.ende == Ende::OK) Ok();
        if (f.ende == Ende::ABBRECHEN) Abbrechen();
        if (f.ende == Ende::SCHLIESSFELD) Tun([]() { ASSERT_EQ(ScriptClose(Fenster()), 0); });
        if (f.ende == Ende::ERZWUNGEN) Tun([]() { SET_DIALOGE_SCHLIESSEN(1); });
        AusMenue(vKonfigFeldbusParameter);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->MitKnoepfen(), 0) << "no notice without a mode change";
        EXPECT_EQ(Befehle(0xA4), f.a4);
        EXPECT_EQ(Befehle(0xA5), f.a5);
        EXPECT_EQ(Int(202), f.wert);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), f.markeNachher);
        EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
        EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 0);
        EXPECT_EQ(GET_ONLINE(), 1);
        if (f.ende != Ende::ERZWUNGEN) {
            ParFensterTest::KarteGleichDatensatz({202});
            EXPECT_EQ(Behalten(202), Draht(202));
        }
    }
};
INSTANTIATE_TEST_SUITE_P(Rs232, FeldbusBearbeitung, ::testing::Values(Weg::Rs232), WegName);

TEST_P(FeldbusBearbeitung, EditAndOk) {
    Bearbeiten(0);
}
TEST_P(FeldbusBearbeitung, EditAndCancel) {
    Bearbeiten(1);
}
TEST_P(FeldbusBearbeitung, EditAndTheCloseBox) {
    Bearbeiten(2);
}
TEST_P(FeldbusBearbeitung, EditAndTheForcedClose) {
    Bearbeiten(3);
}
TEST_P(FeldbusBearbeitung, EditAndCancelWithTheMarkSetBefore) {
    Bearbeiten(4);
}
TEST_P(FeldbusBearbeitung, NoEditAndOk) {
    Bearbeiten(5);
}
TEST_P(FeldbusBearbeitung, NoEditAndCancel) {
    Bearbeiten(6);
}
TEST_P(FeldbusBearbeitung, NoEditAndCancelWithTheMarkSetBefore) {
    Bearbeiten(7);
}

// A new fieldbus controller mode ON-Line: the card takes it as its controller mode; OK shows the
// notice, reads 41 back, sends the reference-scaling values, reads the drive factors, sends the
// values in reference units and the profiles, warns about the PDOs of the CANopen card, then keeps.
TEST_P(Feldbus, ModeChangeOnLineRunsTheChainInTheCardsOrder) {
    BusKarte('C');
    Waehlen(201, kPq);
    Ok();
    AusMenue(vKonfigFeldbusParameter);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    const auto m = boxen->Meldungen();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_NE(m[0].text.find(kAnpassen), std::string::npos);
    EXPECT_NE(m[1].text.find(kPdo), std::string::npos);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(Int(41), kPq) << "the card's new controller mode read back";
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
    const auto s = Schritte();
    const int modus = Schreiben(s, 201);
    const int n41 = Lesen(s, 41, modus);
    const int referenz = Schreiben(s, 199, n41);
    const int faktor = Lesen(s, 526, referenz);
    const int einheiten = Schreiben(s, 21, faktor);
    const int behalten = Befehl(s, 0xA4, einheiten);
    EXPECT_GE(modus, 0);
    EXPECT_GT(n41, modus);
    EXPECT_GT(referenz, n41);
    EXPECT_GT(faktor, referenz);
    EXPECT_GT(einheiten, faktor);
    EXPECT_GT(behalten, einheiten);
    EXPECT_EQ(Befehl(s, 0xA4), behalten) << "nothing kept before the chain ran";
    EXPECT_EQ(Behalten(201), Draht(201));
}

// A chain that does not run to its end keeps nothing on the card: no A4h after it, the program
// OFF-Line, the window closed.
TEST_P(Feldbus, ChainNotRunToItsEndKeepsNothing) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    struct Fall {
        const char* was;
        std::function<void()> stoeren;
        bool profileStehen;  // the chain got up to the profiles
    };
    const Fall faelle[] = {
        {"progress panel cancelled",
         [this]() {
             boxen->Antwort(TASTE_JA, pTextAllg(17, 0));  // interrupt the communication? Yes
             boxen->FortschrittAbbrechen();
         },
         false},
        {"profiles outside their limits not sent",
         [this]() {
             ProfilAusserhalb();
             boxen->Antwort(TASTE_NEIN, kProfilGrenzen);  // Cancel: not sent
         },
         true},
        {"card stops answering the read of 41",
         [this]() {
             int gruppe = 0;
             const int position = iGetParamLeseBefehl(&gruppe, 41, 0);
             char fehler[64];
             std::snprintf(fehler, sizeof fehler, "no-echo:code=%02X,pos=%02X", gruppe, position);
             sim->SetFaults({Fehler(fehler)});
         },
         false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        BusKarte('B');
        Waehlen(201, kPq);
        Tun([&]() { sim->WithCard([](devsim::Card& c) { c.ClearLog(); }); });
        Ok();
        f.stoeren();
        AusMenue(vKonfigFeldbusParameter);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
        EXPECT_EQ(boxen->Anzahl(kAnpassen), 1);
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
        const auto s = Schritte();
        EXPECT_EQ(Befehl(s, 0xA4), -1);
        if (f.profileStehen) {
            EXPECT_GE(Schreiben(s, 21), 0) << "the values in reference units went before";
        }
        EXPECT_EQ(Behalten(201), std::to_string(kOffen)) << "the card keeps its old mode";
    }
}

// A close-all request that ends the notice after a mode change (the status timer's inconsistency
// handling while the notice waits) leaves the chain unrun: the card keeps nothing (no A4h) and
// keeps its old mode; the window closes and the request is cleared.
TEST_P(Feldbus, NoticeEndedByCloseAllKeepsNothing) {
    BusKarte('B');
    Waehlen(201, kPq);
    Tun([this]() {
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
        // OK is taken in this pass; the request is there when the notice opens.
        EXPECT_EQ(ScriptCommit(Fenster(), ParFenster.pFormat->iOkButton), 0);
        SET_DIALOGE_SCHLIESSEN(1);
    });
    AusMenue(vKonfigFeldbusParameter);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    const auto s = Schritte();
    EXPECT_EQ(Befehl(s, 0xA4), -1);
    EXPECT_EQ(Lesen(s, 41), -1) << "the chain did not run";
    EXPECT_EQ(Behalten(201), std::to_string(kOffen)) << "the card keeps its old mode";
    EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
    EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 0);
}

// After a mode change the notice comes only ON-Line and the PDO warning only on a CANopen card;
// OFF-Line nothing is sent and the drive factors are computed from the defaults.
TEST_P(Feldbus, ModeChangeNoticesByFieldbusAndLine) {
    struct Fall {
        char bus;
        int online;
        int anpassen, pdo;
    };
    const Fall faelle[] = {{'C', 1, 1, 1}, {'C', 0, 0, 1}, {'B', 1, 1, 0}, {'B', 0, 0, 0}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.bus << (f.online ? " ON-Line" : " OFF-Line"));
        BusKarte(f.bus);
        Real(526, 12345.0);
        SET_ONLINE(f.online);
        Waehlen(201, kPq);
        Ok();
        AusMenue(vKonfigFeldbusParameter);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->Anzahl(kAnpassen), f.anpassen);
        EXPECT_EQ(boxen->Anzahl(kPdo), f.pdo);
        EXPECT_EQ(boxen->MitKnoepfen(), f.anpassen + f.pdo);
        EXPECT_EQ(Int(201), kPq);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
        if (!f.online) {
            EXPECT_TRUE(Schreibzugriffe().empty());
            EXPECT_NE(Wert(526), 12345.0) << "drive factors computed";
            EXPECT_EQ(Int(41), kOffen);
        }
    }
}

// Cancel after a mode change: no notice, the data set and the card as before.
TEST_P(Feldbus, CancelAfterAModeChangePutsItBack) {
    BusKarte('C');
    Waehlen(201, kPq);
    Abbrechen();
    AusMenue(vKonfigFeldbusParameter);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
    EXPECT_EQ(Int(201), kOffen);
    EXPECT_EQ(Befehle(0xA5), 1);
    EXPECT_EQ(Befehle(0xA4), 0);
    ParFensterTest::KarteGleichDatensatz({201, 41});
}

// A card that stops answering: one question, one switch OFF-Line; the window stays open, a later
// edit sends nothing and asks nothing, and OK still closes it.
TEST_P(Feldbus, CardStopsAnsweringDuringTheWindow) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    BusKarte('B');
    Tun([this]() { sim->SetFaults({Fehler("silent:onward")}); });
    Waehlen(202, 0);
    Tun([]() {
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_NE(ParFenster.pEintraege, nullptr) << "still open";
    });
    Waehlen(203, 0);
    Ok();
    AusMenue(vKonfigFeldbusParameter);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(boxen->Anzahl("Soll der Vorgang wiederholt werden?"), 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(Int(202), 0);
    EXPECT_EQ(Int(203), 0);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
    EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
}

// Values from a file or a card that their lists do not hold are shown without harm and kept
// through an edit of another entry.
TEST_P(Feldbus, ValuesOutsideTheirListsAreKept) {
    struct Fall {
        int nr, wert;
    };
    const Fall faelle[] = {{201, 77}, {203, 2}, {209, 99}, {1211, 5}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nr);
        BusKarte('B');
        if (!KlasseHat(f.nr)) continue;
        SetzeInt(f.nr, f.wert);
        Waehlen(f.nr == 202 ? 204 : 202, 0);
        Ok();
        AusMenue(vKonfigFeldbusParameter);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(Int(f.nr), f.wert);
        EXPECT_EQ(boxen->Anzahl(kAnpassen), 0);
    }
}

// The set-up mode items in a row, ON-Line: 901 and 902 in the data set and on the card, and the
// items Position and Druck dimmed while 901 is 0. OFF-Line the data set changes alone.
TEST_P(Feldbus, SetupModeItems) {
    struct Schritt {
        int punkt;
        int aktiv, achse;
    };
    const Schritt schritte[] = {{MENU_MENU9_PUNKT1, 1, 0}, {MENU_MENU9_PUNKT3, 1, 1},
                                {MENU_MENU9_PUNKT2, 1, 0}, {MENU_MENU9_PUNKT3, 1, 1},
                                {MENU_MENU9_PUNKT1, 0, 1}, {99, 0, 1}};
    for (int online : {1, 0}) {
        SCOPED_TRACE(online ? "ON-Line" : "OFF-Line");
        BusKarte('A');
        SetzeInt(41, kPq);
        SetzeInt(901, 0);
        SetzeInt(902, 0);
        SET_ONLINE(online);
        EXPECT_EQ(iMenuPunktGesperrt(MENU_MENU9_PUNKT2), 1);
        EXPECT_EQ(iMenuPunktGesperrt(MENU_MENU9_PUNKT3), 1);
        for (const Schritt& s : schritte) {
            SCOPED_TRACE(s.punkt);
            vInitEinrichten(1, s.punkt);
            EXPECT_EQ(Int(901), s.aktiv);
            EXPECT_EQ(Int(902), s.achse);
            EXPECT_EQ(iMenuPunktGesperrt(MENU_MENU9_PUNKT2), s.aktiv == 0 ? 1 : 0);
            EXPECT_EQ(iMenuPunktGesperrt(MENU_MENU9_PUNKT3), s.aktiv == 0 ? 1 : 0);
            const auto karte = sim->WithCard([](devsim::Card& c) { return devsim::CardSetupMode(c); });
            EXPECT_EQ(karte.active, online ? s.aktiv : 0);
            EXPECT_EQ(karte.axis, online ? s.achse : 0);
        }
        EXPECT_EQ(boxen->MitKnoepfen(), 0);
        EXPECT_EQ(GET_ONLINE(), online);
    }
}

// A set-up write the card does not answer, switching the set-up mode on or off: one question,
// OFF-Line, the set-up mode off in the data set as OFF-Line has it, and the user told that the axis
// may be in set-up mode all the same.
TEST_P(Feldbus, SetupModeWriteFails) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    for (int vorher : {0, 1}) {
        SCOPED_TRACE(vorher);
        BusKarte('A');
        SetzeInt(41, kPq);
        SetzeInt(901, vorher);
        boxen->Leeren();
        SetClockSpeed(4);  // the card answers nothing from here on: nothing that must come is waited for
        sim->SetFaults({Fehler("silent:onward")});
        vInitEinrichten(1, MENU_MENU9_PUNKT1);
        SetClockSpeed(1);
        EXPECT_EQ(boxen->Anzahl("Soll der Vorgang wiederholt werden?"), 1);
        EXPECT_EQ(boxen->Anzahl("Der Einrichtmodus konnte nicht ausgeschaltet werden!\nDie Achse ist "
                                "möglicherweise im Einrichtmodus."),
                  1);
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(Int(901), 0);
        EXPECT_EQ(iMenuPunktGesperrt(MENU_MENU9_PUNKT2), 1);
    }
}

// The window in German and English on an enhanced controller of family VL6 and on a basic
// controller of family QMR and on an amplifier of family VL6.
TEST_P(Feldbus, Pictures) {
    struct Typ {
        int kartentyp;
        devsim::Family familie;
        const char* name;
    };
    const Typ karten[] = {{2, devsim::Family::Vl6, "vl6"},
                          {1, devsim::Family::Qmr, "qmr"},
                          {0, devsim::Family::Vl6, "vl6_amplifier"}};
    for (const Typ& k : karten) {
        for (int sprache : {0, 1}) {
            BusKarte('C', k.kartentyp, k.familie);
            Sprache(sprache);
            Tun([sprache]() {
                EXPECT_GE(ParDialog.iAnzahl, 5);
                std::string titel;
                GetPanelAttribute(Fenster(), ATTR_TITLE, &titel);
                EXPECT_EQ(titel, sprache == 0 ? " Feldbus Parameter" : " Fieldbus parameter");
            });
            Bild(std::string("feldbus_parameter_") + k.name + (sprache == 0 ? "_de" : "_en"));
            Abbrechen();
            AusMenue(vKonfigFeldbusParameter);
            EXPECT_EQ(boxen->OffeneAktionen(), 0);
        }
    }
}

// A set-up mode the card may still hold after a write it did not answer is listed for the end's
// verdict (link/card_left_on.h); a set-up mode switched off by a card that answers is not.
TEST_P(Feldbus, ASetupModeTheCardMayStillHoldIsListedForTheEnd) {
    for (const bool stumm : {true, false}) {
        SCOPED_TRACE(stumm ? "card silent" : "card answers");
        BusKarte('A');
        SetzeInt(41, kPq);
        SetzeInt(901, 1);
        boxen->Leeren();
        NochAktiv().Vergessen();
        if (stumm) sim->SetFaults({Fehler("silent:onward")});
        vInitEinrichten(1, MENU_MENU9_PUNKT1);
        const std::vector<std::string> liste = NochAktiv().Liste();
        EXPECT_EQ(std::count(liste.begin(), liste.end(), "the set-up mode of Einrichten"), stumm ? 1 : 0)
            << ::testing::PrintToString(liste);
        NochAktiv().Vergessen();
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, Feldbus, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
