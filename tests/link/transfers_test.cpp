// Group and single transfers, the device search and the failure rules against the simulated card.
#include <QApplication>
#include <QLabel>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "app/frame_values.h"
#include "link/commands.h"
#include "link/search.h"
#include "link/transfers.h"
#include "link/transport_intern.h"
#include "link2_fixture.h"
#include "platform/gui/gui.h"
#include "state/factors.h"
#include "state/limits.h"
#include "ui/message_box.h"

using devsim::Family;

namespace {

struct Element {
    int nr, idx, type;
};

// The elements that a whole-data-set write sends and a read brings back for the connected card:
// write and read position equal, the read group the pair of the write group, both offered.
std::vector<Element> Rundreise() {
    std::vector<Element> out;
    for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
        const int nr = ParameterNummern[i];
        const int type = ParameterTypen[i];
        const int n = type == 3 || type == 4 ? iGetParamGroesse(type, nr) / (type == 3 ? 4 : 8) : 1;
        for (int idx = 0; idx < n; ++idx) {
            int wg = 0, rg = 0;
            const int wp = iGetParamSchreibBefehl(&wg, nr, idx);
            const int rp = iGetParamLeseBefehl(&rg, nr, idx);
            // The profile group CFh/DFh moves the sequence being edited: the profile transfer's.
            if (wp < 0x20 || wp != rp || wg < 0xC0 || wg >= 0xCF || rg != wg + 0x10) continue;
            if (!iBefehlVerfuegbar(wg) || !iBefehlVerfuegbar(rg) || !KlasseHat(nr)) continue;
            signed char n = 0;  // values the group carries on this card
            iBefehlWertAnzahl(&n, wg);
            if (wp - 0x20 >= n) continue;
            out.push_back({nr, idx, type});
        }
    }
    return out;
}

// Every element of the data set at its default, as a new data set starts.
void Vorgaben() {
    for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
        const int nr = ParameterNummern[i];
        const int type = ParameterTypen[i];
        const int n = type == 3 || type == 4 ? iGetParamGroesse(type, nr) / (type == 3 ? 4 : 8) : 1;
        for (int idx = 0; idx < n; ++idx) {
            int t = -1;
            if (void* a = piGetParamAdresse(&t, nr, idx)) iGetParamDefault(a, nr, idx);
        }
    }
}

// Texts and integers that differ from their defaults; the reals keep their defaults, which hold the
// scaling that every factor depends on.
void Beschreiben(const std::vector<Element>& elemente) {
    for (const auto& e : elemente) {
        if (e.type == 0) {
            iSetParamWert(e.nr, e.idx, ("T" + std::to_string(e.nr) + "ä").c_str(), 0, 0.0);
        } else if (e.type == 1 || e.type == 3) {
            int mx = 1, df = 0;
            iGetParamDefault(&df, e.nr, e.idx);
            if (!iGetParamMax(&mx, e.nr, e.idx) || mx == df) mx = df + 1;
            iSetParamWert(e.nr, e.idx, nullptr, mx, 0.0);
        }
    }
}

struct Wert {
    std::string text;
    int i = 0;
    double r = 0.0;
    double f = 1.0;
};

Wert Lesen(const Element& e) {
    Wert w;
    iGetParamFaktorGesamt(&w.f, e.nr);
    char t[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamWert(e.nr, e.idx, t, &w.i, &w.r);
    w.text = e.type == 0 ? t : "";
    return w;
}

}  // namespace

using Transfers = Link2Test;
INSTANTIATE_TEST_SUITE_P(Both, Transfers, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);

TEST_P(Transfers, SearchFindsTheCardOfTheInterface) {
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    SET_ONLINE(0);
    EXPECT_EQ(GERAET_SUCHEN(1, 1), 0);
    EXPECT_EQ(GET_USB(), Usb() ? 1 : 0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1) << "the search leaves the port closed";
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

TEST_P(Transfers, SearchWithoutAnswerTriesTheOtherInterfaceAndGivesUp) {
    SetClockSpeed(20);
    devsim::ServeOptions o;
    o.faults = {Fehler("no-echo")};
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0, o);
    const int start = GET_USB();
    EXPECT_EQ(GERAET_SUCHEN(0, 1), 1);
    EXPECT_EQ(GET_USB(), start) << "the starting interface is restored";
    EXPECT_EQ(GET_PROGRAMMSTATUS(), 1);
    EXPECT_EQ(boxen->MitKnoepfen(), 0) << "no messages were asked for";
    EXPECT_GE(Empfangen(BEF_RESET, 1), 1) << "the first failure resets the card";
}

// Counts the paints of the labels that show a text.
class PaintSpy : public QObject {
  public:
    explicit PaintSpy(QString text) : text_(std::move(text)) { qApp->installEventFilter(this); }
    ~PaintSpy() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            if (auto* label = qobject_cast<QLabel*>(o); label && label->text().contains(text_)) ++paints;
        return false;
    }
    int paints = 0;

  private:
    QString text_;
};

struct WaitWatch {
    PaintSpy* spy;
    std::string text = "Looking for device";
    int ticks = 0;         // ticks while the notice was up
    int paintedTicks = 0;  // of those, ticks after the notice had been painted
};

int WatchTick(int, int, int event, void* data, int, int) {
    auto* w = static_cast<WaitWatch*>(data);
    std::string text;
    if (event != EVENT_TIMER_TICK || iMeldungPanel() <= 0) return 0;
    GetCtrlVal(iMeldungPanel(), TEXTMSG, &text);
    if (text.find(w->text) == std::string::npos) return 0;
    ++w->ticks;
    if (w->spy && w->spy->paints > 0) ++w->paintedTicks;
    return 0;
}

// A search that finds no card, under the eyes of a timer that looks at the notice every 0.5 s.
void SucheBeobachtet(WaitWatch& watch) {
    const int panel = NewPanel(0, "Main", 0, 0, 100, 100);
    const int timer = NewCtrl(panel, CTRL_TIMER, "", 0, 0);
    SetCtrlAttribute(panel, timer, ATTR_INTERVAL, 0.5);
    InstallCtrlCallback(panel, timer, WatchTick, &watch);
    EXPECT_EQ(GERAET_SUCHEN(0, 1), 1);
    DiscardPanel(panel);
}

TEST_P(Transfers, TheSearchWaitKeepsTheWindowsLive) {
    SetClockSpeed(4);
    devsim::ServeOptions o;
    o.faults = {Fehler("no-echo")};
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0, o);
    PaintSpy spy("Looking for device");
    WaitWatch watch{&spy};
    SucheBeobachtet(watch);
    EXPECT_GE(watch.ticks, 2) << "the timer fires during the 3 s wait between the interfaces";
    EXPECT_EQ(watch.paintedTicks, watch.ticks) << "the notice is painted before the wait starts";
}

// The notice between the two interfaces speaks the chosen language, also when nothing on the way
// there (a reset, a retry question) has set the link's language yet: here no port opens at all.
TEST_P(Transfers, TheSearchNoticeSpeaksTheChosenLanguage) {
    SetClockSpeed(4);  // the timer looks at the notice during the 3 s wait
    const struct {
        int sprache;
        const char* hinweis;
    } faelle[] = {{2, "Chercher appareil..."}, {1, "Looking for device..."}, {0, "Suche Gerät..."}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.hinweis);
        Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
        sim.reset();  // the card and its port are gone
        iSprachIndex = (f.sprache + 1) % 3;  // what an earlier exchange left
        iSetParamWert(61, 0, nullptr, f.sprache, 0.0);
        WaitWatch watch{nullptr, f.hinweis};
        SucheBeobachtet(watch);
        EXPECT_GE(watch.ticks, 1);
    }
}

// Another program holds the COM port (a second instance of this one locks it the same way): the
// search says so, even one without messages, and finds the card once the port is free.
using PortInUse = Link2Test;
INSTANTIATE_TEST_SUITE_P(Com, PortInUse, ::testing::Values(Weg::Rs232), WegName);

TEST_P(PortInUse, TheSearchSaysThePortIsHeldByAnotherProgram) {
    SetClockSpeed(20);  // the card is not reached while the port is held
    Geraet(Family::Qmr, 0);
    const int halter = ::open(sim->Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(halter, 0);
    ASSERT_EQ(flock(halter, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(GERAET_SUCHEN(0, 0), 1);
    ASSERT_EQ(boxen->Meldungen().size(), 1u);
    const std::string text = boxen->Meldungen()[0].text;
    EXPECT_EQ(text.rfind("Serial port cannot be opened\nCOM7 (", 0), 0u) << text;
    EXPECT_NE(text.find("): in use by another program"), std::string::npos) << text;
    ::close(halter);
    SetClockSpeed(1);  // the card answers the search: its answers must come within their time-outs
    EXPECT_EQ(GERAET_SUCHEN(0, 0), 0);
    EXPECT_EQ(boxen->MitKnoepfen(), 1) << "nothing more is said once the port is free";
}

TEST_P(Transfers, SearchWithMessagesAsksAndReportsTheBrokenConnection) {
    SetClockSpeed(20);
    devsim::ServeOptions o;
    o.faults = {Fehler("no-echo")};
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0, o);
    boxen->Antwort(TASTE_JA, "repeat");  // the first retry question: Yes
    EXPECT_EQ(GERAET_SUCHEN(1, 0), 1);
    EXPECT_EQ(boxen->Anzahl("Do you want to repeat the process?"), 2);
    EXPECT_EQ(boxen->Anzahl("was broken off"), 1);
}

TEST_P(Transfers, EveryGroupOfEveryCardTypeReadsBackWhatWasWritten) {
    SetClockSpeed(2);
    for (int typ = 0; typ < 3; ++typ) {
        SCOPED_TRACE("card type " + std::to_string(typ));
        Geraet(Usb() ? Family::Vl6 : Family::Qmr, typ);
        const auto elemente = Rundreise();
        ASSERT_GE(elemente.size(), 20u);
        Vorgaben();
        dFaktorPegel = 2.0;  // the level factor the frame derives from parameter 521
        Beschreiben(elemente);
        std::vector<Wert> vorher;
        for (const auto& e : elemente) vorher.push_back(Lesen(e));
        ASSERT_EQ(
            GRUPPEN_SCHREIBEN(0, -1, 0, ParameterTypen, const_cast<int*>(ParameterNummern), ANZAHL_PARAMETER),
            0);
        EXPECT_EQ(bSchnittstelleFrei.load(), 1);
        Vorgaben();
        // The first read brings back the settings that the scaling of the reals depends on; the
        // second reads the reals with the scaling they were written with.
        for (int lesen = 0; lesen < 2; ++lesen)
            ASSERT_EQ(GRUPPEN_LESEN(0, -1, 0, ParameterTypen, const_cast<int*>(ParameterNummern), 0), 0);
        for (std::size_t k = 0; k < elemente.size(); ++k) {
            const auto& e = elemente[k];
            const Wert w = Lesen(e);
            if (e.type == 0) {
                EXPECT_EQ(w.text, vorher[k].text) << e.nr;
            } else if (e.type == 1 || e.type == 3) {
                EXPECT_EQ(w.i, vorher[k].i) << e.nr << "[" << e.idx << "]";
            } else {
                double f = 1.0;
                const int kind = iGetParamFaktorGesamt(&f, e.nr);
                // The card's device factors, read with the data set, may change a scaling.
                if (f != vorher[k].f) continue;
                // A value travels as a multiple of its factor.
                const double erwartet = kind == 1 && f > 0 ? std::round(vorher[k].r / f) * f : vorher[k].r;
                EXPECT_NEAR(w.r, erwartet, std::fabs(f) * 1e-4 + std::fabs(vorher[k].r) * 1e-6)
                    << e.nr << "[" << e.idx << "]";
            }
        }
        EXPECT_EQ(boxen->MitKnoepfen(), 0);
        sim.reset();
    }
}

TEST_P(Transfers, RealsTravelDividedByTheirFactor) {
    SetClockSpeed(2);
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    Vorgaben();
    // The first real of group C0h with a linear factor other than 1.
    for (int nr : {11, 12, 13, 14, 19}) {
        int g = 0;
        double f = 1.0;
        const int p = iGetParamSchreibBefehl(&g, nr, 0);
        int type = -1;
        if (!piGetParamAdresse(&type, nr, 0) || type != 2 || iGetParamFaktorGesamt(&f, nr) != 1 || f == 1.0 ||
            f <= 0.0 || p < 0x20 || !KlasseHat(nr))
            continue;
        double v = 37 * f;
        ASSERT_EQ(PARAMETER_SCHREIBEN(nr, 0, &v), 0);
        EXPECT_EQ(sim->Value(g, p), "37") << nr;
        sim->SetValue(g, p, "41");
        iSetParamWert(nr, 0, nullptr, 0, 0.0);
        ASSERT_EQ(PARAMETER_LESEN(nr, 0, nullptr), 0);
        double gelesen = 0;
        iGetParamWert(nr, 0, nullptr, nullptr, &gelesen);
        EXPECT_NEAR(gelesen, 41 * f, 1e-9) << nr;
        return;
    }
    GTEST_SKIP() << "no scaled real in group C0h";
}

TEST_P(Transfers, OffLineTouchesNoPort) {
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    SET_ONLINE(0);
    EXPECT_EQ(GRUPPEN_SCHREIBEN(0xC0, 1, 0, nullptr, nullptr, 0), -1);
    EXPECT_EQ(GRUPPEN_LESEN(0xD0, 1, 0, nullptr, nullptr, 0), -1);
    EXPECT_EQ(KARTE_BEFEHL(BEF_VERWERFEN), -1);
    EXPECT_EQ(Empfangen(BEF_OEFFNEN), 0);
}

TEST_P(Transfers, AReaderResetsOnceThenGoesOffLine) {
    SetClockSpeed(20);
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    sim->SetFaults({Fehler("no-echo")});
    EXPECT_EQ(GRUPPEN_LESEN(0xD0, 1, 0, nullptr, nullptr, 0), 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(boxen->Anzahl("repeat"), 0) << "a reader asks no question";
    // OFF-Line, then the one notice of a silent card; no box about the failed exchange before it.
    ASSERT_EQ(boxen->Meldungen().size(), 1u);
    EXPECT_EQ(boxen->Anzahl("The OFF-Line mode is acitve."), 1);
    EXPECT_GE(Empfangen(BEF_RESET, 1), 1);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
}

TEST_P(Transfers, AWriterAsksAndGoesOffLineOnNo) {
    SetClockSpeed(20);
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    sim->SetFaults({Fehler("no-echo")});
    boxen->Antwort(TASTE_JA, "repeat");
    EXPECT_EQ(GRUPPEN_SCHREIBEN(0xC0, 1, 0, nullptr, nullptr, 0), 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(boxen->Anzahl("Do you want to repeat the process?"), 2)
        << "Yes asks again after the next failure";
}

TEST_P(Transfers, ACancelledWriteStillClosesTheBracket) {
    SetClockSpeed(2);
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    // Cancel on the progress panel at its first report.
    ScriptQueueAction([]() { ScriptCommit(iFortschrittPanel(), ABBR); });
    EXPECT_EQ(
        GRUPPEN_SCHREIBEN(0, -1, 0, ParameterTypen, const_cast<int*>(ParameterNummern), ANZAHL_PARAMETER), 2);
    EXPECT_EQ(Empfangen(BEF_SCHLIESSEN, 1), 1);
    EXPECT_FALSE(sim->WithCard([](devsim::Card& c) { return c.InBracket(); }));
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
}

TEST_P(Transfers, TheRecorderGroupLeavesThePortOpen) {
    SetClockSpeed(2);
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    Vorgaben();
    ASSERT_EQ(GRUPPEN_SCHREIBEN(0x80, 1, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 0) << "the recording exchange follows on the open port";
    SER_SCHNITTSTELLE(0);
    ASSERT_EQ(GRUPPEN_SCHREIBEN(0xC0, 1, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
}

TEST_P(Transfers, ARunOfPositionsTakesOnlyThoseDelivered) {
    SetClockSpeed(2);
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    Vorgaben();
    // The first group with values at 20h to 22h: positions 21h and 22h from the card, 20h untouched.
    int gruppe = 0;
    std::vector<int> nr(3, 0);
    for (gruppe = 0xD0; gruppe < 0xDF; ++gruppe) {
        nr.assign(3, 0);
        for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
            int g = 0;
            const int p = iGetParamLeseBefehl(&g, ParameterNummern[i], 0);
            if (g == gruppe && p >= 0x20 && p <= 0x22 && KlasseHat(ParameterNummern[i]))
                nr[static_cast<std::size_t>(p - 0x20)] = ParameterNummern[i];
        }
        if (nr[0] && nr[1] && nr[2]) break;
    }
    ASSERT_LT(gruppe, 0xDF);
    for (int p = 0; p < 3; ++p) {
        ASSERT_EQ(TextZuWert("5", nr[static_cast<std::size_t>(p)], 0), 0);
        sim->SetValue(gruppe, 0x20 + p, std::to_string(7 + p));
    }
    ASSERT_EQ(GRUPPEN_LESEN_2(gruppe, 2, 0x21, nullptr, nullptr, 0), 0);
    const char* erwartet[3] = {"5", "8", "9"};
    for (int p = 0; p < 3; ++p) {
        char text[ANTWORT_SLOTGROESSE];
        WertZuText(text, nr[static_cast<std::size_t>(p)], 0);
        EXPECT_STREQ(text, erwartet[p]) << nr[static_cast<std::size_t>(p)];
    }
}

TEST_P(Transfers, ASingleReadAnsweredNoKeepsTheStoredValue) {
    SetClockSpeed(20);
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    int gelesen = 42;
    sim->SetFaults({Fehler("no-echo")});
    EXPECT_EQ(WERT_LESEN(1, &gelesen, 0xD0, 0x20, 0, 1.0), 1);
    EXPECT_EQ(gelesen, 42);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(boxen->Anzahl("repeat"), 1);
}

TEST_P(Transfers, ASingleWriteToNoPositionSendsNothing) {
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    int v = 3;
    for (int position : {0x10, 0x1E, 0x51})
        EXPECT_EQ(WERT_SENDEN(1, &v, 0xC0, position, 0, 1.0), 1) << position;
    EXPECT_EQ(Empfangen(BEF_OEFFNEN), 0) << "no bracket left open";
    EXPECT_EQ(WERT_SENDEN(1, &v, 0xC0, 0x20, 0, 1.0), 0);
    EXPECT_EQ(sim->Value(0xC0, 0x20), "3");
}

// Where two parameters share a position, the group's values are counted by slot: the card's own
// parameter travels whatever the other one is (another card type's entry before it in the list, or
// a second parameter of the card at the same position that the group's count of values leaves to
// it), both ways.
TEST_P(Transfers, ParametersAtASharedPositionReachTheCardAndComeBack) {
    struct Case {
        const char* what;
        Family family;
        int cardType;
        void (*flags)();
        int read, write, nr;
    } cases[] = {
        {"temperature values behind the profile entries of another card type", Family::Qmr, 0,
         [] {
             SET_TEMPERATUR(1);
             SET_PROFILGENERATOR(0);
         },
         0xDD, 0xCD, 321},
        {"the second set's value beside 125", Family::Vl6, 2,
         [] {
             SET_REGLER(1);
             SET_PARAMETERSATZ_2(1);
         },
         0xDC, 0xCC, 10154},
        {"585 beside 586 (five values)", Family::Vl6, 0, [] { SET_BUSDIAGNOSE(0); }, 0xB7, 0xBA, 585},
        {"586 beside 585 with bus diagnosis (six values)", Family::Vl6, 0, [] { SET_BUSDIAGNOSE(1); }, 0xB7,
         0xBA, 586},
    };
    SetClockSpeed(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Geraet(c.family, c.cardType);
        c.flags();
        ASSERT_TRUE(KlasseHat(c.nr));
        ASSERT_TRUE(iBefehlVerfuegbar(c.write));
        int g = 0;
        const int p = iGetParamSchreibBefehl(&g, c.nr, 0);
        int type = -1;
        ASSERT_TRUE(piGetParamAdresse(&type, c.nr, 0));
        const std::string gelesen = type == 0 ? "X7" : "7";
        const std::string geschrieben = type == 0 ? "X8" : "8";
        char text[ANTWORT_SLOTGROESSE];

        sim->SetValue(c.read, p, gelesen);
        ASSERT_EQ(GRUPPEN_LESEN(c.read, 1, 0, ParameterTypen, const_cast<int*>(ParameterNummern), 0), 0);
        WertZuText(text, c.nr, 0);
        EXPECT_EQ(std::string(text), gelesen) << c.nr << " read";

        ASSERT_EQ(TextZuWert(geschrieben.c_str(), c.nr, 0), 0);
        ASSERT_EQ(GRUPPEN_SCHREIBEN(c.write, 1, 0, ParameterTypen, const_cast<int*>(ParameterNummern),
                                    ANZAHL_PARAMETER),
                  0);
        EXPECT_EQ(sim->Value(c.read, p), geschrieben) << c.nr << " written";
        EXPECT_EQ(boxen->MitKnoepfen(), 0);
        sim.reset();
    }
}

// The shared fieldbus slot 24h of BAh carries 585 (the telegram type), on a card with bus diagnosis
// 586 (the command value source). The steps of a user: the fieldbus settings read (both take the
// card's value), the telegram type set alone and read back as the fieldbus diagnosis does, then
// the whole group written as the programming of the card writes it: the telegram type stays on the
// card. A value read at the slot goes to both.
TEST_P(Transfers, TheSharedFieldbusSlotKeepsTheTelegramType) {
    struct Case {
        const char* what;
        int busdiagnose;
        const char* danach;  // the card's 24h after the whole-group write
    } cases[] = {
        {"telegram type", 0, "2"},
        {"command value source on a card with bus diagnosis", 1, "1"},
    };
    SetClockSpeed(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Geraet(Family::Vl6, 0);
        SET_BUSDIAGNOSE(c.busdiagnose);
        sim->SetValue(0xB7, 0x24, "1");
        ASSERT_EQ(GRUPPEN_LESEN(0xB7, 1, 0, nullptr, nullptr, 0), 0);
        EXPECT_EQ(iGetParamInt(585, 0), 1);
        EXPECT_EQ(iGetParamInt(586, 0), 1);

        iSetParamWert(585, 0, nullptr, 2, 0.0);
        int nummer[1] = {585};
        int typ[1] = {1};
        ASSERT_EQ(GRUPPEN_SCHREIBEN(0xBA, 1, 0x24, typ, nummer, 1), 0);
        EXPECT_EQ(sim->Value(0xB7, 0x24), "2");
        ASSERT_EQ(PARAMETER_LESEN(585, 0, nullptr), 0);
        EXPECT_EQ(iGetParamInt(585, 0), 2);
        EXPECT_EQ(iGetParamInt(586, 0), 1);

        ASSERT_EQ(GRUPPEN_SCHREIBEN(0xBA, 1, 0, nullptr, nullptr, 0), 0);
        EXPECT_EQ(sim->Value(0xB7, 0x24), c.danach);
        sim.reset();
    }
}

// A failed start of the cyclic read (the port does not open) leaves the link free: the status
// timer can run and a removal is not held up.
TEST_P(Transfers, AFailedStartOfTheCyclicReadLeavesTheLinkFree) {
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    sim->Vanish();
    int nummern[1] = {1001};
    int typen[1] = {2};
    EXPECT_EQ(WERTE_LESEN(ZYKLUS_START_LESEN, 0x20, 1, BEF_ZYKLUS, nummern, typen, "0"), 1);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
    bool frei = false;
    std::thread([&] { frei = link_intern::WhenLinkFree([] {}); }).join();  // would wait for good
    EXPECT_TRUE(frei);
    EXPECT_EQ(GET_ONLINE(), 1) << "the program stays ON-Line";
}

// The card's identification answer must be 11h; any other byte is no card of ours.
TEST_P(Transfers, SearchRefusesAnIdentificationOtherThan11h) {
    SetClockSpeed(4);  // the card answers: its echoes must come within their tries
    devsim::ServeOptions o;
    o.faults = {Fehler("wrong-echo:code=A0,part=value")};  // 11h comes as 4Bh
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0, o);
    SET_ONLINE(0);
    const int start = GET_USB();
    EXPECT_EQ(GERAET_SUCHEN(0, 0), 1);
    EXPECT_EQ(GET_USB(), start);
    EXPECT_GE(Empfangen(BEF_RESET, 1), 1) << "the reset itself succeeded";
}

// A search that finds the card only on the other interface keeps that interface.
TEST_P(Transfers, SearchThatFindsTheCardOnTheOtherInterfaceKeepsIt) {
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    SET_ONLINE(0);
    // The search starts on the interface of the test's parameter, where nothing answers; the card
    // is on the other one.
    std::optional<devsim::ScopedEnv> rs232, usb;
    if (Usb()) {
        usb.emplace("TERV_USB_BRIDGES", std::nullopt);
        rs232.emplace("TERV_COM" + std::to_string(kPort), sim->Path());
    } else {
        rs232.emplace("TERV_COM" + std::to_string(kPort), dir_.File("nothing"));
        usb.emplace("TERV_USB_BRIDGES", sim->BridgeEntry("SIM0001", "VL6 simulated"));
    }
    EXPECT_EQ(GERAET_SUCHEN(0, 1), 0);
    EXPECT_EQ(GET_USB(), Usb() ? 0 : 1) << "the interface that answered";
    EXPECT_TRUE(sim->TraceHas("command A0"));
}

// A writer whose value is refused asks the retry question after the resets succeeded; No ends
// OFF-Line without A3h.
TEST_P(Transfers, AWriterWhoseGroupFailsAsksAfterSuccessfulResets) {
    devsim::ServeOptions o;
    o.faults = {Fehler("no-echo:code=C4")};
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0, o);
    EXPECT_EQ(
        GRUPPEN_SCHREIBEN(0xC4, 1, 0, ParameterTypen, const_cast<int*>(ParameterNummern), ANZAHL_PARAMETER),
        1);
    EXPECT_EQ(boxen->Anzahl("Do you want to repeat the process?"), 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_GE(Empfangen(BEF_KENNUNG, 1), 1) << "the first failure reset the card, which answered";
    EXPECT_EQ(Empfangen(BEF_SCHLIESSEN), 0);
}

// Demo mode reads nothing: every group read returns at once, and the data set keeps its values (the
// identification read of the Help menu left the skip marker in the ident, which then counted one
// solenoid, and the next limit check reset the operating mode).
TEST(DemoTransfers, AReadInDemoModeKeepsTheDataSet) {
    ZustandZuruecksetzen();
    ParameterTypenFuellen();
    SET_GERAETEKENNUNG("011101014A02100H");
    iSetParamWert(541, 0, "PX830", 0, 0.0);
    iSetParamWert(121, 0, nullptr, 1, 0.0);
    iSetParamWert(31, 0, nullptr, 0, 2.5);
    SET_DEMO(1);
    SET_ONLINE(1);
    EXPECT_EQ(GRUPPEN_LESEN(0xB2, 1, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(GRUPPEN_LESEN(0xD0, -1, 0, nullptr, nullptr, 0), 0);
    EXPECT_STREQ(GET_GERAETEKENNUNG(0), "011101014A02100H");
    EXPECT_EQ(GET_ANZAHL_MAGNETE(), 2);
    char typ[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(541, 0, typ, sizeof typ);
    EXPECT_STREQ(typ, "PX830");
    EXPECT_EQ(iGetParamInt(121, 0), 1);
    double rampe = 0.0;
    iGetParamWert(31, 0, nullptr, nullptr, &rampe);
    EXPECT_EQ(rampe, 2.5);
    SET_DEMO(0);
    SET_ONLINE(0);
    ZustandZuruecksetzen();
}

// A card that falls silent in the middle of a write and answers again after the link reset: the
// reset ends the card's transfer bracket, so the writer opens it again before it repeats the write.
// The write then succeeds without the retry question, inside a new bracket.
TEST_P(Transfers, AWriteRepeatedAfterAResetReopensTheBracket) {
    struct Fall {
        const char* name;
        std::function<int()> schreiben;
    };
    const std::vector<Fall> faelle = {
        {"group write",
         [] {
             return GRUPPEN_SCHREIBEN(0xC0, 1, 0x20, ParameterTypen, const_cast<int*>(ParameterNummern),
                                      ANZAHL_PARAMETER);
         }},
        {"single-value write",
         [] {
             int wert = 0;
             return WERT_SENDEN(1, &wert, 0xC0, 0x20, 0, 1.0);
         }},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
        sim->SetFaults({Fehler("silent:code=C0,onward,until-reset")});
        EXPECT_EQ(fall.schreiben(), 0);
        EXPECT_EQ(boxen->Anzahl("Do you want to repeat the process?"), 0);
        EXPECT_EQ(GET_ONLINE(), 1);
        EXPECT_FALSE(sim->TraceHas("outside the transfer bracket"));
        // After the reset (A8h, identification A0h): a new bracket around the repeated write.
        const std::vector<std::string> schritte = sim->Steps();
        const auto reset = std::find(schritte.begin(), schritte.end(), "cmd A8");
        ASSERT_NE(reset, schritte.end());
        EXPECT_EQ(std::vector<std::string>(reset, schritte.end()),
                  (std::vector<std::string>{"cmd A8", "cmd A0", "cmd A2", "write C0 20-20", "cmd A3"}));
    }
}
