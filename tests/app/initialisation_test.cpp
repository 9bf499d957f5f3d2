// The initialisation against the simulated card: the reading in its order, its checks and
// questions, and every failure ending OFF-Line on a new data set with program status 2.
#include "app/initialisation.h"

#include <algorithm>
#include <ostream>

#include "devsim/special.h"
#include "spine_fixture.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/limits.h"
#include "state/setters.h"
#include "state/window_codes.h"

namespace {

using devsim::Family;

// A family-two enhanced controller with CANopen: every group in the order of the reading, the
// control bytes 40h, C0h and 00h around it, control byte 1 sent as 0 and stored so.
TEST_F(SpineTest, ReadingOfAnEnhancedControllerInOrder) {
    Vl6Typ2();
    SET_STEUERBYTE(1, 1);  // Local Control shown before
    INITIALISIERUNG(1, 0);
    const auto s = Schritte();
    EXPECT_EQ(
        InFolge(s, {"read B2 20-23",  "read B2 23-23",  "cmd AA 00 40",   "read DB",     "read D5",
                    "read B1",        "read B3",        "write 83 20-20", "read D0",     "read DC",
                    "write 83 20-20", "read D1",        "read D3",        "read DA",     "write 83 20-20",
                    "write C9 20-20", "read D9",        "write C9 20-20", "read D9",     "read 81",
                    "read DF",        "read 85",        "read B5",        "read B7",     "read B2 24-24",
                    "write 8A 20-20", "write 8A 21-21", "cmd AA 00 C0",   "cmd AA 00 00"}),
        "")
        << Liste(s);
    EXPECT_EQ(s.back(), "cmd AA 00 00");
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(GET_PROGRAMMSTATUS(), 0);
    EXPECT_EQ(iInitialisierungErgebnis(), 0);
    EXPECT_EQ(GET_STEUERBYTE(1), 0);
    EXPECT_EQ(sim->WithCard([](devsim::Card& c) { return c.Control(0); }), 0);
    EXPECT_EQ(std::string(GET_GERAETEKENNUNG(0)), Vl6Typ2Kennung());
    // The card's device factors and curves lie within their limits: nothing to correct, and every
    // point of both curves of each solenoid came over at its value.
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
    EXPECT_FALSE(Hat(s, "write C9 20-37")) << Liste(s);
    for (int magnet = 0; magnet < GET_ANZAHL_MAGNETE(); ++magnet) {
        SET_MAGNET(magnet);
        for (int nr : {223, 224}) {
            for (int i = 1; i <= 10; ++i) {
                double wert = 0;
                iGetParamWert(nr, i, nullptr, nullptr, &wert);
                EXPECT_NEAR(wert, 10.0 * i, 1e-3) << "solenoid " << magnet << ": " << nr << "[" << i << "]";
            }
        }
    }
    SET_MAGNET(0);
}

// The reading of a card that answers at once (as a USB bridge hands over a whole short answer, and
// as the simulated card starts by hand), with its progress panels on the screen, over RS-232 and
// the bridge: each value is asked for as soon as the last one came.
class ReadingAtOnce : public SpineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReadingAtOnce, AsksForEachValueAsSoonAsTheLastCame) {
    SetClockSpeed(1);  // the card must answer
    Vl6Typ2();
    Konfig(Vl6Typ2Kennung(), true, GetParam());
    INITIALISIERUNG(1, 0);
    ASSERT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(GET_USB(), GetParam() ? 1 : 0);
    const devsim::ValuePause pause = devsim::LongestPauseAfterValues(sim->Trace());
    EXPECT_FALSE(pause.after.empty()) << "values were read";
    EXPECT_LT(pause.seconds, devsim::kLongestValuePause) << "after " << pause.after;
}

INSTANTIATE_TEST_SUITE_P(ReadingTest, ReadingAtOnce, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Usb" : "Rs232"; });

}  // namespace

namespace {

// The first stored parameter of class `klasse` read from `group` (an integer or real with a
// maximum), and its read position; for planting a value beyond every limit.
std::pair<int, int> Verletzbar(const char* klasse, int group) {
    for (int i = 0; i < ANZAHL_PARAMETER && ParameterNummern[i] != 0; ++i) {
        const int nr = ParameterNummern[i];
        char k[16];
        iGetParamKlasse(k, nr);
        int g = 0;
        const int pos = iGetParamLeseBefehl(&g, nr, 0);
        double max = 0;
        if (k[0] != klasse[0] || g != group || pos < 0x20 ||
            (ParameterTypen[i] != 1 && ParameterTypen[i] != 2))
            continue;
        if (iGetParamMax(&max, nr, 0) == 0) continue;
        return {nr, pos};
    }
    return {0, 0};
}

class ReadingTest : public SpineTest {
  protected:
    // The reading failed: OFF-Line, program status 2; the failure message `meldung` once, followed,
    // in the start-up's reading, by the hint that the device type may be wrong.
    void Fehlschlag(const std::string& meldung) {
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(GET_PROGRAMMSTATUS(), 2);
        if (!meldung.empty()) {
            EXPECT_EQ(boxen->Anzahl(meldung), 1) << meldung;
            EXPECT_EQ(boxen->Anzahl("Possibly the selected device type"), 1);
        }
    }
};

// What a card offers decides what is read: a family-one amplifier without status bytes has no AAh,
// the group 89h only where the card has it. Each card on its own, so that each stays short on a busy
// machine.
struct AngebotFall {
    const char* name;
    Family family;
    int cardType;
};
const AngebotFall kAngebote[] = {
    {"Qmr0", Family::Qmr, 0}, {"Vl6_0", Family::Vl6, 0}, {"Vl6_1", Family::Vl6, 1}};

void PrintTo(const AngebotFall& f, std::ostream* os) {
    *os << f.name;
}

class Angebot : public ReadingTest, public ::testing::WithParamInterface<AngebotFall> {};

TEST_P(Angebot, WhatTheCardOffers) {
    const AngebotFall& f = GetParam();
    Karte(f.family, f.cardType);
    sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    boxen->Leeren();
    INITIALISIERUNG(1, 0);
    const auto s = Schritte();
    ASSERT_EQ(GET_ONLINE(), 1) << Liste(s);
    EXPECT_EQ(Hat(s, "cmd AA"), GET_STATUS_VERFUEGBAR() != 0) << Liste(s);
    EXPECT_EQ(Hat(s, "read 89"), GET_FEATURE_57() != 0) << Liste(s);
    EXPECT_EQ(Hat(s, "read DF"), false) << Liste(s);
    EXPECT_EQ(
        InFolge(s, {"read B2 20-23", "read D5", "read B1", "read B3", "read D0", "read B5", "read B2 24-24"}),
        "")
        << Liste(s);
}

INSTANTIATE_TEST_SUITE_P(ReadingTest, Angebot, ::testing::ValuesIn(kAngebote),
                         [](const ::testing::TestParamInfo<AngebotFall>& i) {
                             return std::string(i.param.name);
                         });

// A card that stops answering: at its identification, or inside the parameter groups. Nothing is
// read after the failure; No to the repeat question ends OFF-Line on a new data set, status 2. One
// test per case: each waits for the silent card's time-outs on the real clock.
struct Verstummt {
    const char* name;
    const char* fehler;
    const char* danachNicht;
    const char* gestoppt;
};
const Verstummt kVerstummt[] = {
    {"AtB2", "silent:code=B2,onward", "read DB", "read B2"},
    {"WithinD0ToDE", "silent:code=D3,onward", "read D4", "read D3"},
};

void PrintTo(const Verstummt& f, std::ostream* os) {
    *os << f.name;
}

class KarteVerstummt : public ReadingTest, public ::testing::WithParamInterface<Verstummt> {};

TEST_P(KarteVerstummt, CardStopsAnswering) {
    const Verstummt& f = GetParam();
    Vl6Typ2();
    boxen->Leeren();
    Fehler(f.fehler);
    INITIALISIERUNG(1, 0);
    const auto s = Schritte();
    EXPECT_FALSE(Hat(s, f.danachNicht)) << Liste(s);
    // Nothing written once the card stopped answering.
    std::size_t i = 0;
    while (i < s.size() && s[i].rfind(f.gestoppt, 0) != 0) ++i;
    for (; i < s.size(); ++i) EXPECT_NE(s[i].rfind("write", 0), 0u) << Liste(s);
    EXPECT_EQ(boxen->Anzahl("repeat the process"), 1);
    Fehlschlag("The communication to the connected");
}

INSTANTIATE_TEST_SUITE_P(ReadingTest, KarteVerstummt, ::testing::ValuesIn(kVerstummt),
                         [](const ::testing::TestParamInfo<Verstummt>& i) {
                             return std::string(i.param.name);
                         });

// The last control-byte write fails: Yes to the repeat question resets the card and reads it
// again; No ends OFF-Line.
class Wiederholung : public ReadingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Wiederholung, RepeatAfterTheLastControlBytes) {
    const bool ja = GetParam();
    // The tool's time-outs for the control bytes the card leaves unanswered run fast.
    devsim::ServeOptions o;
    o.hurry = 10;
    Vl6Typ2(o);
    boxen->Leeren();
    // Every attempt of the third control-byte write (two, each repeated by the byte layer).
    std::vector<devsim::Fault> faults;
    for (int nth = 3; nth <= 8; ++nth) {
        devsim::Fault f;
        std::string e;
        ASSERT_TRUE(devsim::ParseFault("silent:code=AA,nth=" + std::to_string(nth), f, e)) << e;
        faults.push_back(f);
    }
    sim->SetFaults(faults);
    int fokus = 0;
    if (ja) {
        // The link's repeat question is harmless: its Yes has the focus.
        boxen->Antwort(TASTE_JA, "repeat the process",
                       [&fokus]() { fokus = GetActiveCtrl(iMeldungPanel()); });
    }
    INITIALISIERUNG(1, 0);
    const auto alle = sim->Steps();
    if (ja) {
        EXPECT_EQ(fokus, TASTE_JA);
        EXPECT_EQ(InFolge(alle, {"cmd AA 00 C0", "cmd A8", "read B2 20-23", "read DB", "cmd AA 00 00"}), "")
            << Liste(alle);
        EXPECT_EQ(GET_ONLINE(), 1);
        EXPECT_EQ(GET_PROGRAMMSTATUS(), 0);
    } else {
        EXPECT_EQ(std::count(alle.begin(), alle.end(), "read B2 20-23"), 1) << Liste(alle);
        EXPECT_EQ(boxen->Anzahl("repeat the process"), 1);  // answered No
        Fehlschlag("The communication to the connected");
    }
}

INSTANTIATE_TEST_SUITE_P(ReadingTest, Wiederholung, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Yes" : "No");
                         });

// Another card type than the configured one: No ends OFF-Line on the configured type without an
// error message; a run without window takes the card's type.
TEST_F(ReadingTest, AnotherCardType) {
    for (const char noshow : {0, 1}) {
        SCOPED_TRACE(noshow ? "noshow" : "window");
        Karte(Family::Vl6, 2, {}, {}, devsim::DefaultIdent(Family::Vl6, 1));
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
        boxen->Leeren();
        INITIALISIERUNG(1, noshow);
        if (noshow) {
            EXPECT_EQ(boxen->Anzahl("does not correspond to the current"), 0);
            EXPECT_EQ(GET_ONLINE(), 1);
            EXPECT_EQ(GET_KARTENTYP(), 2);
        } else {
            EXPECT_EQ(boxen->Anzahl("does not correspond to the current"), 1);
            EXPECT_EQ(boxen->MitKnoepfen(), 1);
            EXPECT_FALSE(Hat(Schritte(), "read DB")) << Liste(Schritte());
            Fehlschlag("");
            EXPECT_EQ(GET_KARTENTYP(), 1);
        }
    }
}

// Values beyond their limits on the card: the corrections offered and what each answer leads to.
class Korrekturen : public ReadingTest, public ::testing::WithParamInterface<int> {};

TEST_P(Korrekturen, Corrections) {
    struct Fall {
        const char* name;
        const char* klasse;
        int gruppe;
        int antwort;          // TASTE_JA, TASTE_NEIN; 0 the list only
        const char* meldung;  // the failure message, "" success
    } faelle[] = {
        {"DBh, Yes: written and kept", "p", 0xDB, TASTE_JA, ""},
        {"DBh, No", "p", 0xDB, TASTE_NEIN, "Communication was stopped"},
        {"device factors", "f", 0xB1, 0, "scaling factors are invalid"},
    };
    const auto& f = faelle[GetParam()];
    SCOPED_TRACE(f.name);
    Vl6Typ2();
    const auto [nr, pos] = Verletzbar(f.klasse, f.gruppe);
    ASSERT_NE(nr, 0);
    sim->SetValue(f.gruppe, pos, "99999999");
    boxen->Leeren();
    ListeSchliessen();
    if (f.antwort) boxen->Antwort(f.antwort, "update the changed");
    INITIALISIERUNG(1, 0);
    const auto s = Schritte();
    if (*f.meldung) {
        Fehlschlag(f.meldung);
    } else {
        EXPECT_EQ(GET_ONLINE(), 1);
        EXPECT_EQ(InFolge(s, {"read DB", "write CB", "cmd A4", "read D5"}), "") << Liste(s);
        EXPECT_NE(sim->Value(f.gruppe, pos), "99999999");
    }
}

std::string KorrekturName(const ::testing::TestParamInfo<int>& i) {
    const char* const namen[] = {"DbYes", "DbNo", "DeviceFactors"};
    return namen[i.param];
}

INSTANTIATE_TEST_SUITE_P(ReadingTest, Korrekturen, ::testing::Values(0, 1, 2), KorrekturName);

// Recorder and characteristic corrections declined: result 1 (the repeat question, then OFF-Line)
// and 7 (the invalid-values message).
TEST_F(ReadingTest, DeclinedRecorderAndCharacteristic) {
    Vl6Typ2();
    // The last point of the second curve below its minimum (99) on solenoid B.
    sim->WithCard([](devsim::Card& c) { c.Special().work.solenoid[{1, 0x37}] = "0"; });
    boxen->Leeren();
    INITIALISIERUNG(1, 0);  // the guard answers No to the characteristic question
    EXPECT_EQ(boxen->Anzahl("characteristic correction"), 1);
    Fehlschlag("Some parameter values of the Morvelan-Electronic");
    EXPECT_FALSE(Hat(Schritte(), "read 81")) << Liste(Schritte());

    Vl6Typ2();
    sim->WithCard([](devsim::Card& c) { c.Special().work.recorder[{0, 0x22}] = "99999999"; });
    boxen->Leeren();
    INITIALISIERUNG(1, 0);
    EXPECT_EQ(boxen->Anzahl("signal recording parameters"), 1);
    EXPECT_EQ(boxen->Anzahl("repeat the process"), 1);
    Fehlschlag("The communication to the connected");
}

}  // namespace
