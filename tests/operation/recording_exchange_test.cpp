// The recording exchange against the simulated card: commands, a recording read sample by sample,
// and the failure paths (spoilt lines, a vanished port, a card that sends past the capacity, a
// stream that does not close), and the recording's own message texts.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "recording_fixture.h"
#include "ui/texts.h"

namespace {

// The link's message for a broken connection, in English.
std::string Verbindungsabbruch() {
    char text[ALLG_FEHLERTEXT_GROESSE] = {};
    EXPECT_EQ(ALLG_FEHLERTEXT_SPRACHE(text, sizeof text, 1, 0, 1), 1);
    return text;
}

// The values the card took for group 80h, as "PP=value", since the trace had `ab` lines.
std::vector<std::string> Befehle(devsim::DevSim& sim, size_t ab) {
    std::vector<std::string> out;
    const auto log = sim.Log();
    for (size_t i = ab; i < log.size(); ++i)
        if (log[i].kind == devsim::Exchange::Kind::Write && log[i].group == 0x80) {
            char t[8];
            std::snprintf(t, sizeof t, "%02X=", log[i].position);
            out.push_back(t + log[i].value);
        }
    return out;
}

}  // namespace

TEST(RecordingDecode, ValuesOfLines) {
    struct Fall {
        const char* zeile;
        std::int32_t wert;
        bool ueberlauf;
    };
    const std::string lang = "+" + std::string(19, '0');
    const std::string zuLang = "+" + std::string(19, '\xAF');
    const Fall faelle[] = {
        {"+12", 257, false},  // 1 + 2 x 128
        {"-12", -257, false},
        {"+", 0, false},  // the sign alone
        {"-", 0, false},
        {"+/", -1, false},                // a byte below "0" is a negative digit
        {lang.c_str(), 0, false},         // a long line of zero digits
        {"+0000\x38", INT32_MAX, true},   // 8 x 128^4 = 2^31
        {"-0000\x38", INT32_MIN, false},  // -2^31 is the bound itself
        {"-1000\x38", INT32_MIN, true},
        {zuLang.c_str(), INT32_MAX, true},
    };
    for (const auto& f : faelle) {
        bool ueberlauf = !f.ueberlauf;
        EXPECT_EQ(iDecodeMesswert(f.zeile, &ueberlauf), f.wert) << f.zeile;
        EXPECT_EQ(ueberlauf, f.ueberlauf) << f.zeile;
    }
}

class RecordingExchange : public RecordingTest {};
INSTANTIATE_TEST_SUITE_P(Both, RecordingExchange, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);

TEST_P(RecordingExchange, RequestsBecomeCommandsAndPhases) {
    Rekorder(10, {0, 2, 5}, 1.0);
    iSetParamWert(302, 0, nullptr, 4, 0.0);
    struct Fall {
        int phase;
        int anfrage;
        int wert;
        std::vector<std::string> geschrieben;
        int neuePhase;
        int p301;
    };
    const Fall faelle[] = {
        {1, AUFZ_ANFRAGE_STOP, 0, {"20=1"}, 0, 1},
        {3, AUFZ_ANFRAGE_STOP, 0, {}, 0, -1},
        {0, AUFZ_ANFRAGE_START, 0, {"20=2"}, 1, 2},
        {3, AUFZ_ANFRAGE_START, 0, {"20=3"}, 1, 3},
        {1, AUFZ_ANFRAGE_START, 0, {}, 1, -1},
        {2, AUFZ_ANFRAGE_PAUSE, 0, {"20=1"}, 3, 1},
        {0, AUFZ_ANFRAGE_PAUSE, 0, {}, 0, -1},
        {0, AUFZ_ANFRAGE_KANAELE, 0, {"20=4", "21=37"}, 0, 4},  // channels 0, 2 and 5 of six
        {-2, AUFZ_ANFRAGE_KANAELE, 0, {}, -2, -1},
        {3, AUFZ_ANFRAGE_WERT, 9, {"20=5", "21=9"}, 3, 5},
        {1, 7, 0, {}, 1, -1},
    };
    for (const auto& f : faelle) {
        const size_t ab = sim->Log().size();
        int phase = f.phase, strom = 0;
        EXPECT_EQ(iAufzeichnungBefehl(&phase, &strom, f.wert, f.anfrage), 0) << f.phase << "/" << f.anfrage;
        EXPECT_EQ(Befehle(*sim, ab), f.geschrieben) << f.phase << "/" << f.anfrage;
        EXPECT_EQ(phase, f.neuePhase) << f.phase << "/" << f.anfrage;
        EXPECT_EQ(iGetParamInt(301, 0), f.p301) << f.phase << "/" << f.anfrage;
        EXPECT_EQ(iGetParamInt(302, 0), 4) << "302 gets its value back";
    }

    // A channel count beyond six (a damaged data set) masks the six channels and no more.
    iSetParamWert(540, 0, nullptr, 9, 0.0);
    for (int& a : KanalAktiv) a = 1;
    size_t ab = sim->Log().size();
    int phase = 0, strom = 0;
    EXPECT_EQ(iAufzeichnungBefehl(&phase, &strom, 0, AUFZ_ANFRAGE_KANAELE), 0);
    EXPECT_EQ(Befehle(*sim, ab), (std::vector<std::string>{"20=4", "21=63"}));

    // OFF-Line the write fails at once and recording becomes impossible; in demo mode nothing is
    // sent and the phase stays.
    SET_ONLINE(0);
    phase = 0;
    EXPECT_EQ(iAufzeichnungBefehl(&phase, &strom, 0, AUFZ_ANFRAGE_START), -1);
    EXPECT_EQ(phase, -2);
    SET_DEMO(1);
    SET_ONLINE(1);
    ab = sim->Log().size();
    phase = -2;
    EXPECT_EQ(iAufzeichnungBefehl(&phase, &strom, 0, AUFZ_ANFRAGE_KANAELE), 0);
    EXPECT_EQ(phase, -2);
    EXPECT_TRUE(Befehle(*sim, ab).empty());
    SET_DEMO(0);
}

TEST_P(RecordingExchange, RecordsSampleBySampleUntilTheCardsEnd) {
    Rekorder(4, {1, 3}, 0.3);
    sim->WithCard([](devsim::Card& c) { c.Special().work.recorder[{3, 0x22}] = "1"; });  // a sine
    Starten();

    // The first step opens the stream and asks; the first sample is not taken yet.
    EXPECT_EQ(Schritt(), 0);
    EXPECT_EQ(bAufzStromAktiv, 1);
    EXPECT_EQ(iAufzPhase, AUFZ_PHASE_ANFORDERND);
    EXPECT_TRUE(sim->TraceHas("recorder: sample 0 not taken yet ($)"));
    EXPECT_STREQ(AufzeichnungsDatum, "");

    int ende = -1;
    for (int i = 0; i < 2000 && ende < 0; ++i) {
        const int r = Schritt();
        if (r > 0) ende = r;
        if (iSigAufzAnzahl == 1 && std::strcmp(AufzeichnungsStartzeit, "kept") != 0) {
            // The first complete sample took date and time; later ones leave them.
            EXPECT_EQ(std::strlen(AufzeichnungsDatum), 10u);
            EXPECT_EQ(AufzeichnungsDatum[2], '-');
            EXPECT_EQ(std::strlen(AufzeichnungsStartzeit), 8u);
            std::strcpy(AufzeichnungsStartzeit, "kept");
        }
        Delay(0.02);
    }
    EXPECT_EQ(ende, 1) << "the card's end mark";
    EXPECT_EQ(iAufzPhase, AUFZ_PHASE_BEENDET);
    EXPECT_EQ(iSigAufzStatus, 3);
    EXPECT_STREQ(AufzeichnungsStartzeit, "kept");
    ASSERT_EQ(iSigAufzAnzahl, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(SigAufzPuffer[k * 6 + 0], Erwartet(0, 0, k)) << k;
        EXPECT_DOUBLE_EQ(SigAufzPuffer[k * 6 + 1], Erwartet(1, 1, k)) << k;
    }
    EXPECT_GE(Empfangen('P', 4), 4);
    EXPECT_TRUE(sim->TraceHas("unasked"));
    EXPECT_TRUE(sim->TraceHas("recorder: end (!)"));

    // The finished phase closes the stream: F2h echoed, then A3h.
    const int a3 = Empfangen(0xA3);
    EXPECT_EQ(Schritt(), 0);
    EXPECT_EQ(bAufzStromAktiv, 0);
    EXPECT_EQ(Empfangen(0xA3, a3 + 1), a3 + 1);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

TEST_P(RecordingExchange, NothingWaitingReturnsAtOnce) {
    Rekorder(4, {0}, 5.0);
    Starten();
    ASSERT_EQ(iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN), 0);
    const double start = Timer();
    EXPECT_EQ(iLeseMesspunkt(1, SlotFaktor, SlotOffset, 0), 0);
    EXPECT_LT(Timer() - start, 1.0) << "no pause";
    EXPECT_EQ(Empfangen('Q'), 0);
    EXPECT_EQ(iAufzeichnungStartStop(AUFZ_STROM_SCHLIESSEN), 0);
}

TEST_P(RecordingExchange, SpoiltLinesFailTwiceOrRecover) {
    struct Fall {
        const char* name;
        void (*setzen)(devsim::RecorderFaults&);
        int ergebnis;
        int anfragen;
    };
    const Fall faelle[] = {
        {"two overlong lines", [](devsim::RecorderFaults& f) { f.overlongLine = 2; }, 3, 2},
        {"two bad marks", [](devsim::RecorderFaults& f) { f.badMark = 2; }, 3, 2},
        {"two indexes out of range", [](devsim::RecorderFaults& f) { f.indexOutOfRange = 2; }, 3, 2},
        {"one overlong line", [](devsim::RecorderFaults& f) { f.overlongLine = 1; }, 4, 2},
        {"one index out of range", [](devsim::RecorderFaults& f) { f.indexOutOfRange = 1; }, 4, 2},
    };
    Rekorder(10, {0, 1}, 0.01);
    Starten();
    Abwarten(10);
    ASSERT_EQ(iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN), 0);
    for (const auto& f : faelle) {
        // A sample that fails twice waits for nothing that must come; one that recovers needs the
        // card's second answer within its time-outs.
        SetClockSpeed(f.ergebnis == 3 ? 4 : 1);
        const int vorher = Empfangen('Q');
        const int anzahl = iSigAufzAnzahl;
        RekorderFehler(f.setzen);
        EXPECT_EQ(iLeseMesspunkt(2, SlotFaktor, SlotOffset, 1), f.ergebnis) << f.name;
        EXPECT_EQ(Empfangen('Q', vorher + f.anfragen) - vorher, f.anfragen) << f.name;
        EXPECT_EQ(iSigAufzAnzahl, f.ergebnis == 4 ? anzahl + 1 : anzahl) << f.name;
        RekorderFehler([](devsim::RecorderFaults& f) { f = {}; });
    }
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(boxen->MitKnoepfen(), 0) << "a failed read reports nothing itself";
}

TEST_P(RecordingExchange, MissingLinesFailTheSample) {
    Rekorder(10, {0, 1}, 0.01);
    Starten();
    Abwarten(2);
    ASSERT_EQ(iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN), 0);
    // The tool waits for a third channel line that the card does not send.
    EXPECT_EQ(iLeseMesspunkt(3, SlotFaktor, SlotOffset, 1), 3);
    EXPECT_EQ(iSigAufzAnzahl, 0);
    EXPECT_EQ(Empfangen('P'), 0);
    EXPECT_EQ(iLeseMesspunkt(2, SlotFaktor, SlotOffset, 1), 4) << "the card answers again";
}

TEST_P(RecordingExchange, ACardSendingPastTheCapacityWritesNothingBeyondIt) {
    Rekorder(AUFZ_MAX_MESSPUNKTE, {0, 1, 2, 3, 4, 5}, 0.001);
    RekorderFehler([](devsim::RecorderFaults& f) { f.beyondCapacity = 5; });
    Starten();
    Abwarten(AUFZ_MAX_MESSPUNKTE + 5);
    int r = 0;
    for (const double ende = Timer() + 120.0; Timer() < ende && r != 3;) {
        r = Schritt();
        if (r == -1) Delay(0.001);
        if (r == 2) {  // the drawn count never moves here: a full chart would be the window's
            ADD_FAILURE() << "capacity reached by the drawn samples";
            break;
        }
    }
    EXPECT_EQ(r, 3);
    EXPECT_EQ(iSigAufzAnzahl, AUFZ_MAX_MESSPUNKTE);
    EXPECT_DOUBLE_EQ(SigAufzPuffer[(AUFZ_MAX_MESSPUNKTE - 1) * 6 + 5],
                     Erwartet(5, 0, AUFZ_MAX_MESSPUNKTE - 1));
}

TEST_P(RecordingExchange, AVanishedPortFailsTheSampleAndTheClosing) {
    Rekorder(10, {0, 1, 2}, 0.01);
    Starten();
    Abwarten(3);
    ASSERT_EQ(iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN), 0);
    SetClockSpeed(4);  // the card is gone from here on: nothing that must come is waited for
    sim->SetFaults({Fehler("vanish=4")});  // in the middle of the index and first channel line
    EXPECT_EQ(iLeseMesspunkt(3, SlotFaktor, SlotOffset, 1), 3);
    EXPECT_EQ(iAufzeichnungStartStop(AUFZ_STROM_SCHLIESSEN), 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    // One box for the lost card: the link's message (not the reset's own as well).
    ASSERT_EQ(boxen->Meldungen().size(), 1u);
    EXPECT_EQ(boxen->Meldungen().back().text, Verbindungsabbruch());
    // OFF-Line the stream is neither opened nor closed.
    EXPECT_EQ(iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN), -1);
    EXPECT_EQ(iAufzeichnungStartStop(AUFZ_STROM_SCHLIESSEN), -1);
}

// The stream opens on a link whose port has gone: the one notice of the broken connection is the
// one box, and the program is OFF-Line with the link let go.
TEST_P(RecordingExchange, OpeningOnAGonePortSaysSoOnceAndGoesOffLine) {
    Rekorder(10, {0}, 0.01);
    SER_SCHNITTSTELLE(0);
    sim->Vanish();
    EXPECT_EQ(iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN), 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
    const auto m = boxen->Meldungen();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].text.find("was broken off!\nThe OFF-Line mode is active."), std::string::npos)
        << m[0].text;
}

// A card that takes the closing F2h without echoing it: one try, since nothing at all came back
// (more tries would only wait), then the reset, which the card answers: the restarted card has left
// the cyclic mode, so the stream is closed, ON-Line, without a box and without another F2h (which
// the card would not answer).
TEST_P(RecordingExchange, ClosingWithoutEchoTriesOnceAndTheResetClosesTheStream) {
    Rekorder(10, {0}, 0.01);
    ASSERT_EQ(iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN), 0);
    RekorderFehler([](devsim::RecorderFaults& f) { f.noEndEcho = -1; });
    const int a3 = Empfangen(0xA3);
    const int f2 = Empfangen(0xF2);
    EXPECT_EQ(iAufzeichnungStartStop(AUFZ_STROM_SCHLIESSEN), 0);
    // One try, then the reset (whose identification ends with its own F2h).
    EXPECT_EQ(Empfangen(0xF2, f2 + 2) - f2, 2);
    EXPECT_EQ(Empfangen(0xA8, 1), 1) << "one reset";
    EXPECT_EQ(Empfangen(0xA3), a3) << "no A3h without the echo";
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(boxen->Meldungen().size(), 0u);
    EXPECT_EQ(Antwortpuffer[0], nullptr) << "the answer strings live only while the stream is open";
}

// A card that falls silent with the stream open: the closing sends F2h once, the card does not
// answer the reset either; on its line, which is still there, that brings the repeat question, and
// after No the message that no communication is possible (the line did not break).
TEST_P(RecordingExchange, ClosingAgainstASilentCardTriesOnceAndSaysNoCommunicationIsPossible) {
    Rekorder(10, {0}, 0.01);
    ASSERT_EQ(iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN), 0);
    SetClockSpeed(4);  // the card is silent from here on: its waits are for what does not come
    sim->SetFaults({Fehler("silent:onward")});
    const int f2 = Empfangen(0xF2);
    EXPECT_EQ(iAufzeichnungStartStop(AUFZ_STROM_SCHLIESSEN), 1);
    EXPECT_EQ(Empfangen(0xA8, 1), 1) << "one reset";
    EXPECT_EQ(Empfangen(0xF2) - f2, 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    const auto m = boxen->Meldungen();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, pTextAllg(25, 1));  // the repeat question
    EXPECT_EQ(m[1].text, pTextAllg(16, 1));
}

// A card silent when the stream closes that answers the reset that Yes to the repeat question
// brings: the restarted card has left the cyclic mode, so the reset has closed the stream; the
// program stays ON-Line, with no box but the question, and sends no F2h the card would not answer.
TEST_P(RecordingExchange, ASilentCardAnsweringTheResetAfterYesIsClosedByIt) {
    SetClockSpeed(1);
    Rekorder(10, {0}, 0.01);
    boxen->Leeren();
    ASSERT_EQ(iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN), 0);
    SetClockSpeed(4);  // the card is silent: its waits are for what does not come
    sim->SetFaults({Fehler("silent:onward,until-reset=2")});
    boxen->Antwort(TASTE_JA, pTextAllg(25, 1));
    const int f2 = Empfangen(0xF2);
    EXPECT_EQ(iAufzeichnungStartStop(AUFZ_STROM_SCHLIESSEN), 0);
    EXPECT_EQ(Empfangen(0xA8, 2), 2);
    EXPECT_EQ(GET_ONLINE(), 1);
    std::vector<std::string> texte;
    for (const auto& m : boxen->Meldungen()) texte.push_back(m.text);
    EXPECT_EQ(texte, std::vector<std::string>{pTextAllg(25, 1)});
    // The closing's one F2h, and those that end the two resets' identifications.
    EXPECT_LE(Empfangen(0xF2) - f2, 3);
}

// A card that is busy when the stream closes echoes the F2h late. Having taken it, the card has left
// the cyclic mode and ignores a second F2h: the late echo is what closes the stream (then A3h),
// ON-Line, without a reset.
TEST_P(RecordingExchange, ALateEchoOfTheClosingF2hIsTaken) {
    Rekorder(10, {0}, 0.01);
    ASSERT_EQ(iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN), 0);
    sim->SetFaults({Fehler("late=400:code=E0,part=echo")});
    const int f2 = Empfangen(0xF2);
    const int a3 = Empfangen(0xA3);
    EXPECT_EQ(iAufzeichnungStartStop(AUFZ_STROM_SCHLIESSEN), 0);
    EXPECT_EQ(Empfangen(0xA3, a3 + 1) - a3, 1);
    EXPECT_EQ(Empfangen(0xF2) - f2, 1) << "the F2h goes out once";
    EXPECT_EQ(Empfangen(BEF_RESET), 0);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_TRUE(boxen->Meldungen().empty());
}

TEST_P(RecordingExchange, DemoModeOpensAndClosesWithoutTheCard) {
    Rekorder(10, {0}, 0.01);
    SET_DEMO(1);
    const size_t vorher = sim->Trace().size();
    EXPECT_EQ(iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN), 0);
    const double start = Timer();
    EXPECT_EQ(iAufzeichnungStartStop(AUFZ_STROM_SCHLIESSEN), 0);
    EXPECT_GE(Timer() - start, 0.25);
    EXPECT_EQ(sim->Trace().size(), vorher);
    SET_DEMO(0);
}

// The recording's own message texts in the three languages, with the error text of a negative
// code as a second line, in an error box titled in the language; and the box each command result
// leads to.
class RecordingMessages : public RecordingTest {};
INSTANTIATE_TEST_SUITE_P(Rs232, RecordingMessages, ::testing::Values(Weg::Rs232), WegName);

TEST_P(RecordingMessages, OwnTextsInThreeLanguages) {
    struct Fall {
        int kind, code;
        const char* text[3];
    };
    const Fall faelle[] = {
        {0,
         7,
         {"Nicht spezifierter Kommunikationsfehler", "Unspecified communication error",
          "Erreur de communication non-spécifiée"}},
        {1,
         0,
         {"Schnittstelle kann nicht geöffnet werden", "Serial port cannot be opened",
          "Le port sériel ne se laisse pas ouvrir"}},
        {1,
         -3,
         {"Schnittstelle kann nicht geöffnet werden\nPort is not open",
          "Serial port cannot be opened\nPort is not open",
          "Le port sériel ne se laisse pas ouvrir\nPort is not open"}},
        {1, 1, {"Ungültige Schnittstelle!", "Invalid Port Number!", "Port série invalable!"}},
        {2,
         -99,
         {"Schnittstelle kann nicht geschlossen werden\nI/O operation timed out",
          "Serial port cannot be closed\nI/O operation timed out",
          "Le port série ne peut pas être fermé\nI/O operation timed out"}},
        {3,
         -4,
         {"Kommunikationsfehler\nUnknown IO error", "Communication Error\nUnknown IO error",
          "Erreur de communication\nUnknown IO error"}},
        {3, 1, {"Kommunikationsfehler", "Communication Error", "Erreur de communication"}},
        {4,
         0,
         {"Bitte RS232 Verbindung überprüfen!\nIst die richtige Schnittstelle gewählt?",
          "Please check the RS232 connection!\nIs the port correct?",
          "Veuillez contrôler la liaison sérielle RS232!\nAvez-vous choisi le port correct?"}},
        {4,
         1,
         {"Bitte Achsregler überprüfen\noder rücksetzen!", "Please check or reset\nthe axis controller!",
          "Veuillez contrôler ou remettre en service\nla carte digitale!"}},
    };
    const char* const titel[3] = {"Fehler", "Error", "Erreur"};
    for (int sprache = 0; sprache < 3; ++sprache) {
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        for (const Fall& f : faelle) {
            boxen->Vergessen();
            KOMMUNIKATION_FEHLERTEXT_1(f.kind, f.code);
            const auto m = boxen->Meldungen();
            ASSERT_EQ(m.size(), 1u) << f.kind << "/" << f.code;
            EXPECT_EQ(m[0].text, f.text[sprache]) << f.kind << "/" << f.code;
            EXPECT_EQ(m[0].titel, titel[sprache]);
        }
    }
    // Command results: 1 check the axis controller, -99 (time-out) check the connection, another
    // negative result a communication error with its text, 0 and other positive results nothing.
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    const std::pair<int, const char*> ergebnisse[] = {
        {1, "Please check or reset\nthe axis controller!"},
        {-99, "Please check the RS232 connection!\nIs the port correct?"},
        {-4, "Communication Error\nUnknown IO error"},
        {0, nullptr},
        {3, nullptr}};
    for (const auto& [ergebnis, text] : ergebnisse) {
        boxen->Vergessen();
        vAufzeichnungFehlermeldung(ergebnis);
        const auto m = boxen->Meldungen();
        ASSERT_EQ(m.size(), text ? 1u : 0u) << ergebnis;
        if (text) {
            EXPECT_EQ(m[0].text, text) << ergebnis;
        }
    }
    // The port that cannot be opened.
    boxen->Vergessen();
    SCHNITTSTELLEN_FEHLERMELDUNG_1(1, -3);
    ASSERT_EQ(boxen->Meldungen().size(), 1u);
    EXPECT_EQ(boxen->Meldungen()[0].text, "Serial port cannot be opened");
}

// A card silent on a line that is still there, at each step of the stream: the reset that finds no
// card brings the repeat question, as the link's other exchanges do; Yes resets again (and asks
// again while the card stays silent), No ends OFF-Line with the message the main window gives a
// silent card (no communication possible), not that of a broken connection: the line is there. A
// card that answers the reset that Yes brings has the step done and stays ON-Line: an opening is
// tried again, a closing is done by the reset (the restarted card has left the cyclic mode). A step
// that the card misses once is mended by the silent reset; one missed again after it brings the
// same question, no box of its own.
TEST_P(RecordingExchange, ASilentCardBringsTheRepeatQuestion) {
    struct Fall {
        const char* name;
        bool oeffnen;  // the stream's opening meets the silent card; else its closing
        const char* fehler;
        int ja;       // answers Yes before the No
        int resets;   // link resets
        bool online;  // the card answered again
    };
    const Fall faelle[] = {
        {"closing, No", false, "silent:onward", 0, 1, false},
        {"closing, Yes then No", false, "silent:onward", 1, 2, false},
        {"opening, No", true, "silent:code=A2,onward", 0, 1, false},
        {"opening, Yes, the card answers the second reset", true, "silent:code=A2,onward,until-reset=2", 1, 2,
         true},
        // The card misses E0h once: the reset, then A2h and E0h again (E0h alone is refused outside the
        // bracket that the reset ended).
        {"opening, E0h missed once", true, "silent:code=E0,until-reset", 0, 1, true},
        // The card answers the reset but misses E0h again: the same question, no box of its own.
        {"opening, E0h missed after the reset too, No", true, "silent:code=E0", 0, 1, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        SetClockSpeed(1);
        Rekorder(10, {0}, 0.01);
        boxen->Leeren();
        if (!f.oeffnen) {
            ASSERT_EQ(iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN), 0);
        }
        SetClockSpeed(4);  // the card is silent: its waits are for what does not come
        sim->SetFaults({Fehler(f.fehler)});
        for (int i = 0; i < f.ja; ++i) boxen->Antwort(TASTE_JA, pTextAllg(25, 1));
        const int r = iAufzeichnungStartStop(f.oeffnen ? AUFZ_STROM_OEFFNEN : AUFZ_STROM_SCHLIESSEN);
        EXPECT_EQ(r, f.online ? 0 : 1);
        EXPECT_EQ(Empfangen(0xA8, f.resets), f.resets);
        EXPECT_EQ(GET_ONLINE(), f.online ? 1 : 0);
        std::vector<std::string> erwartet(f.online ? f.ja : f.ja + 1, pTextAllg(25, 1));
        if (!f.online) erwartet.push_back(pTextAllg(16, 1));
        std::vector<std::string> texte;
        for (const auto& m : boxen->Meldungen()) texte.push_back(m.text);
        EXPECT_EQ(texte, erwartet);
        if (f.online) {
            EXPECT_EQ(iAufzeichnungStartStop(AUFZ_STROM_SCHLIESSEN), 0);
            SER_SCHNITTSTELLE(0);  // the link let go, as the recording's end does
        }
        SET_ONLINE(1);
    }
}
