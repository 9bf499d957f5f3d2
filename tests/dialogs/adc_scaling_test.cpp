// The ADC scaling dialog driven by the scripted user against a simulated card that was read at
// start: the opening warning and transfers (the card on the neutral calibration while the dialog is
// open), the points within the band, the calculation kept on the card, the invalid results, the
// channel change, the direct actuation and its stop at closing, a card that stops answering, and the
// window in German and English.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QLineEdit>

#include "app/spine_fixture.h"
#include "devsim/adc.h"
#include "devsim/special.h"
#include "dialogs/adc_scaling.h"
#include "platform/util/files.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "support/menu_pick_window.h"

namespace {

// The conversion factors of 912 and 913 on the card.
constexpr double kFaktorOffset = 0.001;
constexpr double kFaktorGain = 0.0001;

class AdcScaling : public SpineTest {
  protected:
    // Opens a window as the program does: from a menu pick inside the main loop.
    static void AusMenue(const std::function<void()>& fenster) { RunFromMenuPick(fenster); }
    void SetUp() override {
        // The calibration pictures of the source tree (the build tree holds the test program in
        // tests/), put beside the program, which is the test's own folder.
        bilder_ = JoinPath(ProgramDirectory(), "../../resources/pictures");
        SpineTest::SetUp();
        for (int sprache : {0, 1, 2}) {
            const std::string datei = pADCBildDatei(sprache);
            if (std::filesystem::exists(bilder_ + "/" + datei))
                std::filesystem::copy_file(bilder_ + "/" + datei, dir_.File(datei));
        }
    }

    // A card of `typ` read at start, with the calibration factors, every channel on offset 0.1 and
    // gain 1.05 (kept), the command value on input 0 and the feedback on input 1, the channel `kanal`
    // in 911, Local Control and the enable held; German.
    void Start(int typ, int kanal) {
        Karte(devsim::Family::Vl6, typ);
        sim->WithCard([](devsim::Card& c) {
            c.SetValue(0xB1, 0x3A, "0.001");
            c.SetValue(0xB1, 0x3B, "0.0001");
        });
        Gelesen();
        sim->WithCard([](devsim::Card& c) {
            for (int k = 0; k < ADC_KANAELE; ++k) devsim::SetAdcCalibration(c, k, "100", "10500");
            c.ClearLog();
        });
        iSetParamWert(61, 0, nullptr, 0, 0.0);
        iSetParamWert(132, 0, nullptr, 0, 0.0);
        iSetParamWert(131, 0, nullptr, 0, 0.0);
        iSetParamWert(140, 0, nullptr, 1, 0.0);
        iSetParamWert(139, 0, nullptr, 0, 0.0);
        iSetParamWert(41, 0, nullptr, typ == 0 ? 0 : 4, 0.0);
        iSetParamWert(911, 0, nullptr, kanal, 0.0);
        // The measured values come as the card sends them.
        for (int nr : {521, 522}) iSetParamWert(nr, 0, nullptr, 0, 1.0);
        SET_STEUERBYTE(1, 3);
        boxen->Leeren();
        spur_ = sim->Trace().size();
        a4_ = Befehle(0xA4, true);
        a5_ = Befehle(0xA5, true);
    }
    // The card's measured value of parameter `nr` in the cyclic mode.
    void Messwert(int nr, double wert) {
        int gruppe = 0;
        const int position = iGetParamLeseBefehl(&gruppe, nr, 0);
        double faktor = 1.0;
        iGetParamFaktor(&faktor, nr);
        char t[32];
        std::snprintf(t, sizeof t, "%.6f", wert / faktor);
        sim->WithCard([&](devsim::Card& c) { c.SetValue(gruppe, position, t); });
    }
    std::string Adc(int kanal, int position) {
        return sim->WithCard([&](devsim::Card& c) { return devsim::AdcValue(c, kanal, position); });
    }
    std::string Behalten(int kanal, int position) {
        return sim->WithCard([&](devsim::Card& c) { return devsim::KeptAdcValue(c, kanal, position); });
    }
    static double Zahl(const std::string& t) { return std::strtod(t.c_str(), nullptr); }
    static double Wert(int nr) {
        double v = 0;
        iGetParamWert(nr, 0, nullptr, nullptr, &v);
        return v;
    }

    // --- the scripted user ---
    static int Dialog() {
        std::string t;
        const int p = Oben();
        return p > 0 && iMeldungPanel() == 0 && GetPanelAttribute(p, ATTR_TITLE, &t) == 0 &&
                       t.find("ADC") != std::string::npos
                   ? p
                   : 0;
    }
    static double Angezeigt() {
        double v = 0;
        GetCtrlVal(Dialog(), P_ADC_SKAL_VL6_WERT, &v);
        return v;
    }
    // `bereit` as a step's condition, given up with a failure after 20 s, so that a dialog that
    // never gets there fails the test instead of running on.
    static std::function<bool()> Hoechstens(std::function<bool()> bereit) {
        auto beginn = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
        return [bereit, beginn] {
            if (bereit()) return true;
            const auto jetzt = std::chrono::steady_clock::now();
            if (!*beginn) *beginn = jetzt;
            if (jetzt - **beginn < std::chrono::seconds(20)) return false;
            ADD_FAILURE() << "the dialog did not get ready (showing " << Angezeigt() << ")";
            return true;
        };
    }
    void Tun(std::function<void(int)> f) {
        boxen->Aktion([f] { f(Dialog()); }, Hoechstens([] { return Dialog() != 0; }));
    }
    // Waits until the dialog shows the internal value `x`.
    void Zeigt(double x) {
        boxen->Aktion([] {}, Hoechstens([x] { return Dialog() != 0 && std::abs(Angezeigt() - x) < 1e-9; }));
    }
    void Setzen(int control, double v) {
        Tun([=](int p) { EXPECT_EQ(ScriptSetValue(p, control, v), 0) << control; });
    }
    void Setzen(int control, int v) {
        Tun([=](int p) { EXPECT_EQ(ScriptSetValue(p, control, v), 0) << control; });
    }
    void Druecken(int control) {
        Tun([=](int p) { EXPECT_EQ(ScriptCommit(p, control), 0) << control; });
    }
    // Point n: the card measures `x`, the meter shows `y`.
    void Punkt(int n, int nr, double x, double y) {
        Messwert(nr, x);
        Tun([this, nr, x](int) { Messwert(nr, x); });
        Zeigt(x);
        Setzen(n == 1 ? P_ADC_SKAL_WERT_P1 : P_ADC_SKAL_WERT_P2, y);
    }
    void Schliessen() { Druecken(P_ADC_SKAL_OK_TASTE); }
    void Bild(const std::string& name) {
        Tun([name](int p) {
            const std::string datei = Ausgabe(name + ".png");
            if (!datei.empty()) {
                EXPECT_EQ(ScriptGrabPanel(p, datei), 0);
            }
        });
    }
    void Oeffnen() {
        boxen->Antwort(TASTE_JA, "ADC Skalierung wurde ab Werk");
        AusMenue(vKonfigADCSkalierung);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
    }
    bool Gedimmt(int control) {
        int d = 0;
        GetCtrlAttribute(Dialog(), control, ATTR_DIMMED, &d);
        return d != 0;
    }
    // Value writes as "8B/21 '0'", in order.
    std::vector<std::string> Schreibzugriffe() {
        std::vector<std::string> w;
        const auto spur = sim->Trace();
        for (std::size_t i = spur_; i < spur.size(); ++i) {
            const std::string& t = spur[i];
            const auto p = t.find(" write ");
            if (p == std::string::npos || t.find("group write") != std::string::npos) continue;
            const std::string was = t.substr(p + 7);
            if (was.rfind("B6/", 0) != 0) w.push_back(was);  // the data-set stamp of A4h aside
        }
        return w;
    }
    // Commands received since Start.
    int Befehle(int code, bool gesamt = false) {
        const int n = sim->WithCard(
            [code](devsim::Card& c) { return c.CommandCount(static_cast<std::uint8_t>(code)); });
        return gesamt ? n : n - (code == 0xA4 ? a4_ : code == 0xA5 ? a5_ : 0);
    }
    std::string Texte() {
        std::string t;
        for (const auto& k : boxen->Kaesten()) t += "[" + k.text + "] ";
        return t;
    }

    std::string bilder_;
    std::size_t spur_ = 0;
    int a4_ = 0, a5_ = 0;
};

TEST_F(AdcScaling, OpeningRunsTheChannelNeutralAndClosingRestoresIt) {
    Start(1, ADC_EINGANG_0);
    Messwert(1002, 4.25);
    Zeigt(4.25);
    Tun([this](int p) {
        // The data set holds the calibration read, the card runs the neutral one, its kept memory
        // still the stored one.
        EXPECT_NEAR(Wert(912), 0.1, 1e-9);
        EXPECT_NEAR(Wert(913), 1.05, 1e-9);
        EXPECT_EQ(Adc(ADC_EINGANG_0, devsim::kAdcOffset), "0");
        EXPECT_NEAR(Zahl(Adc(ADC_EINGANG_0, devsim::kAdcGain)) * kFaktorGain, 1.0, 1e-9);
        EXPECT_EQ(Behalten(ADC_EINGANG_0, devsim::kAdcGain), "10500");
        std::string t;
        GetCtrlVal(p, P_ADC_SKAL_TXT_RES_2, &t);
        EXPECT_EQ(t, "0.100\n1.050");
        GetCtrlVal(p, P_ADC_SKAL_VL6_WERT_EH, &t);
        EXPECT_FALSE(t.empty());
    });
    Schliessen();
    Oeffnen();
    EXPECT_EQ(InFolge(Schritte(), {"write 8B 20", "read B1 3A", "read B1 3B", "read 8C 21", "read 8C 22",
                                   "write 8B 21", "write 8B 22", "cmd E0", "write B0", "cmd A5"}),
              "")
        << Liste(Schritte());
    const auto w = Schreibzugriffe();
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[0], "8B/20 '2'");
    EXPECT_EQ(w[1], "8B/21 '0'");
    EXPECT_EQ(Befehle(0xA4), 0);
    EXPECT_EQ(Befehle(0xA5), 1);
    EXPECT_EQ(Adc(ADC_EINGANG_0, devsim::kAdcOffset), "100");
    EXPECT_EQ(Adc(ADC_EINGANG_0, devsim::kAdcGain), "10500");
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
}

TEST_F(AdcScaling, NoAtTheWarningSendsNothing) {
    Start(1, ADC_EINGANG_0);
    AusMenue(vKonfigADCSkalierung);  // the guard answers No
    ASSERT_EQ(boxen->MitKnoepfen(), 1);
    EXPECT_NE(boxen->Kaesten()[0].text.find("ab Werk"), std::string::npos);
    EXPECT_TRUE(sim->Steps().empty()) << Liste(Schritte());
}

// Escape answers the opening warning as its No.
TEST_F(AdcScaling, EscapeAtTheWarningSendsNothing) {
    Start(1, ADC_EINGANG_0);
    int escapes = 0;
    ScriptSetLoopHook([&escapes] {
        const int box = iMeldungPanel();
        if (box <= 0) return;
        if (++escapes <= 20) {
            ScriptKey(box, 0, VAL_ESC_VKEY);
        } else if (escapes == 21) {
            ADD_FAILURE() << "Escape does not answer the warning";
            ScriptCommit(box, TASTE_NEIN);
        }
    });
    AusMenue(vKonfigADCSkalierung);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(Dialog(), 0);
    EXPECT_TRUE(sim->Steps().empty()) << Liste(Schritte());
}

TEST_F(AdcScaling, OffLineAtOpeningShowsNoWindow) {
    Start(1, ADC_EINGANG_0);
    SET_ONLINE(0);
    OfflineErlaubt();
    // The warning is answered Yes; the first transfer finds the program OFF-Line.
    boxen->Aktion([] { ADD_FAILURE() << "the dialog was shown"; }, [] { return Dialog() != 0; });
    boxen->Antwort(TASTE_JA, "ADC Skalierung wurde ab Werk");
    AusMenue(vKonfigADCSkalierung);
    EXPECT_EQ(boxen->OffeneAntworten(), 0);
    EXPECT_EQ(boxen->OffeneAktionen(), 1);
    EXPECT_TRUE(sim->Steps().empty()) << Liste(Schritte());
    EXPECT_EQ(Oben(), 0);
}

TEST_F(AdcScaling, PointsWithinTheBand) {
    Start(1, ADC_MAGNET_A);
    // Solenoid current 500 with the tolerance 60: the band is 440 to 560, both included.
    Punkt(1, 1008, 500.0, 561.0);
    Tun([this](int) { EXPECT_FALSE(Gedimmt(P_ADC_SKAL_OK_P1)); });
    Setzen(P_ADC_SKAL_WERT_P1, 560.0);
    Tun([this](int p) {
        EXPECT_TRUE(Gedimmt(P_ADC_SKAL_WERT_P1));
        EXPECT_FALSE(Gedimmt(P_ADC_SKAL_WERT_P2));
        EXPECT_EQ(GetActiveCtrl(p), P_ADC_SKAL_WERT_P2);
    });
    Setzen(P_ADC_SKAL_WERT_P2, 439.0);
    Setzen(P_ADC_SKAL_WERT_P2, 440.0);
    Tun([this](int p) {
        EXPECT_FALSE(Gedimmt(P_ADC_SKAL_BERECHNEN));
        int farbe = 0;
        GetCtrlAttribute(p, P_ADC_SKAL_BERECHNEN, ATTR_BACKCOLOR, &farbe);
        EXPECT_EQ(farbe, VAL_GREEN);
        EXPECT_EQ(GetActiveCtrl(p), P_ADC_SKAL_BERECHNEN);
    });
    // Both points on the same internal value give no result: nothing is written.
    Druecken(P_ADC_SKAL_BERECHNEN);
    Tun([this](int) { EXPECT_TRUE(Gedimmt(P_ADC_SKAL_BERECHNEN)); });
    // A band that would reach below 0 starts at 0; on an input with a negative internal value
    // (a +/-10 V signal) it lies around that value.
    Druecken(P_ADC_SKAL_RESET);
    Punkt(1, 1008, 30.0, -1.0);
    Schliessen();
    Oeffnen();
    const auto m = boxen->Meldungen();
    ASSERT_EQ(m.size(), 5u) << Texte();
    EXPECT_EQ(m[1].text, "Ungültige Eingabe!\nEinstellbereich:  440 - 560");
    EXPECT_EQ(m[2].text, "Ungültige Eingabe!\nEinstellbereich:  440 - 560");
    EXPECT_NE(m[3].text.find("ungültiges Resultat"), std::string::npos) << Texte();
    EXPECT_NE(m[3].text.find("Offset = ---   Gain = ---"), std::string::npos) << Texte();
    EXPECT_EQ(m[4].text, "Ungültige Eingabe!\nEinstellbereich:  0 - 90");
    EXPECT_EQ(Befehle(0xA4), 0);
}

TEST_F(AdcScaling, BandAroundANegativeInternalValue) {
    Start(1, ADC_EINGANG_0);
    Punkt(1, 1002, -4.8, -5.1);
    Setzen(P_ADC_SKAL_WERT_P1, -4.6);
    Tun([this](int) { EXPECT_TRUE(Gedimmt(P_ADC_SKAL_WERT_P1)); });
    Druecken(P_ADC_SKAL_RESET);
    Punkt(1, 1002, 0.1, -0.05);
    Schliessen();
    Oeffnen();
    const auto m = boxen->Meldungen();
    ASSERT_EQ(m.size(), 3u) << Texte();
    EXPECT_EQ(m[1].text, "Ungültige Eingabe!\nEinstellbereich:  -5.00 - -4.60");
    EXPECT_EQ(m[2].text, "Ungültige Eingabe!\nEinstellbereich:  0.00 - 0.30");
}

// The meter's value field takes -1000000 to 1000000. A value above or below, or text that is no
// number, typed into it and Tab: the range box of the band, the field shows its value again with its
// text selected and keeps the focus, no point is taken and nothing is written to the card.
TEST_F(AdcScaling, AMeterValueOutsideTheFieldsRangeIsRefused) {
    Start(1, ADC_MAGNET_A);
    Messwert(1008, 500.0);
    Tun([this](int) { Messwert(1008, 500.0); });
    Zeigt(500.0);
    auto geschrieben = std::make_shared<std::size_t>(0);
    const char* const faelle[] = {"2000000", "-2000000", "x"};
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const char* getippt = faelle[i];
        Tun([this, getippt, geschrieben](int p) {
            *geschrieben = Schreibzugriffe().size();
            EXPECT_EQ(ScriptRetype(p, P_ADC_SKAL_WERT_P1, getippt, VAL_TAB_VKEY), 0);
        });
        boxen->Aktion(
            [this, getippt, geschrieben] {
                SCOPED_TRACE(getippt);
                const int p = Dialog();
                EXPECT_EQ(GetActiveCtrl(p), P_ADC_SKAL_WERT_P1);
                const QLineEdit* edit = gui::FieldEditor(*gui::FindControl(p, P_ADC_SKAL_WERT_P1));
                EXPECT_EQ(edit->text().toStdString(), "0");
                EXPECT_EQ(edit->selectedText(), edit->text());
                EXPECT_FALSE(Gedimmt(P_ADC_SKAL_WERT_P1));  // no point taken
                EXPECT_TRUE(Gedimmt(P_ADC_SKAL_WERT_P2));
                EXPECT_EQ(Schreibzugriffe().size(), *geschrieben);
            },
            Hoechstens([this, i] {
                return Dialog() != 0 && boxen->Anzahl("Ungültige Eingabe!") == static_cast<int>(i) + 1;
            }));
    }
    Schliessen();
    Oeffnen();
    EXPECT_EQ(boxen->Anzahl("Ungültige Eingabe!\nEinstellbereich:  440 - 560"), 3) << Texte();
    EXPECT_EQ(Befehle(0xA4), 0);
}

// The calculation written and kept on the card, on an input and on the analog output; one test per
// case: each reads its card and keeps twice, on the real clock.
struct Rechnung {
    const char* name;
    int typ, kanal, mess;
    double offset, gain;  // expected, after rounding to the factors
};
const Rechnung kRechnungen[] = {
    {"InputGain1_1Offset0", 1, ADC_EINGANG_0, 1002, 0.0, 1.1},
    {"AnalogOutputXAndYSwapRoles", 2, ADC_ANALOGAUSGANG, 1027, 0.0, 0.9091},
};

void PrintTo(const Rechnung& f, std::ostream* os) {
    *os << f.name;
}

class AdcRechnung : public AdcScaling, public ::testing::WithParamInterface<Rechnung> {};

TEST_P(AdcRechnung, CalculationKeptOnTheCard) {
    const Rechnung& f = GetParam();
    Start(f.typ, f.kanal);
    iSetParamWert(131, 0, nullptr, 3, 0.0);  // 4...20 mA: the band is 0.3 wide on each side
    Punkt(1, f.mess, 1.0, 1.1);
    Punkt(2, f.mess, 3.0, 3.3);
    Druecken(P_ADC_SKAL_BERECHNEN);
    Tun([&](int p) {
        EXPECT_NEAR(Zahl(Behalten(f.kanal, devsim::kAdcGain)) * kFaktorGain, f.gain, 1e-9);
        EXPECT_NEAR(Zahl(Behalten(f.kanal, devsim::kAdcOffset)) * kFaktorOffset, f.offset, 1e-9);
        std::string t;
        GetCtrlVal(p, P_ADC_SKAL_TXT_RES_2, &t);
        char soll[64];
        std::snprintf(soll, sizeof soll, "%.3f\n%.3f", f.offset, f.gain);
        EXPECT_EQ(t, soll);
        EXPECT_FALSE(Gedimmt(P_ADC_SKAL_BERECHNEN));
    });
    // The same points again: written and kept again.
    Druecken(P_ADC_SKAL_BERECHNEN);
    Schliessen();
    Oeffnen();
    EXPECT_EQ(Befehle(0xA4), 2);
    EXPECT_NEAR(Wert(913), f.gain, 1e-9);
    EXPECT_NEAR(Wert(912), f.offset, 1e-9);
    // The discard at closing leaves the card on the calibration it kept.
    EXPECT_NEAR(Zahl(Adc(f.kanal, devsim::kAdcGain)) * kFaktorGain, f.gain, 1e-9);
    EXPECT_EQ(boxen->MitKnoepfen(), 1) << Texte();
}

INSTANTIATE_TEST_SUITE_P(AdcScaling, AdcRechnung, ::testing::ValuesIn(kRechnungen),
                         [](const ::testing::TestParamInfo<Rechnung>& i) {
                             return std::string(i.param.name);
                         });

// A gain or an offset beyond its limits; each case on its own, so that each stays short on a busy
// machine.
struct GrenzFall {
    const char* was;
    int kanal, mess;
    double x1, y1, x2, y2;
    const char* text;
};
const GrenzFall kGrenzFaelle[] = {
    {"Gain", ADC_EINGANG_0, 1002, 1.0, 1.0, 1.25, 1.4, "Gain = 1.600000"},
    {"Offset", ADC_MAGNET_A, 1008, 100.0, 121.0, 200.0, 221.0, "Offset = -21.000000"},
};

void PrintTo(const GrenzFall& f, std::ostream* os) {
    *os << f.was;
}

class AdcGrenze : public AdcScaling, public ::testing::WithParamInterface<GrenzFall> {};

TEST_P(AdcGrenze, ResultsBeyondTheLimitsWriteNothing) {
    const GrenzFall& f = GetParam();
    Start(1, f.kanal);
    Punkt(1, f.mess, f.x1, f.y1);
    Punkt(2, f.mess, f.x2, f.y2);
    Druecken(P_ADC_SKAL_BERECHNEN);
    Tun([this](int) {
        EXPECT_TRUE(Gedimmt(P_ADC_SKAL_BERECHNEN));
        EXPECT_FALSE(Gedimmt(P_ADC_SKAL_WERT_P1));
    });
    Schliessen();
    Oeffnen();
    const auto m = boxen->Meldungen();
    ASSERT_EQ(m.size(), 2u) << Texte();
    EXPECT_NE(m[1].text.find(f.text), std::string::npos) << m[1].text;
    EXPECT_NE(m[1].text.find("Geben Sie bitte die Werte neu ein."), std::string::npos);
    EXPECT_EQ(Befehle(0xA4), 0);
    EXPECT_NEAR(Wert(913), 1.05, 1e-9);
    EXPECT_EQ(Behalten(f.kanal, devsim::kAdcGain), "10500");
}

INSTANTIATE_TEST_SUITE_P(AdcScaling, AdcGrenze, ::testing::ValuesIn(kGrenzFaelle),
                         [](const ::testing::TestParamInfo<GrenzFall>& i) {
                             return std::string(i.param.was);
                         });

TEST_F(AdcScaling, ChannelChangeDiscardsAndReadsTheNext) {
    Start(1, ADC_EINGANG_0);
    sim->WithCard([](devsim::Card& c) { devsim::SetAdcCalibration(c, ADC_MAGNET_A, "-200", "9000"); });
    Messwert(1002, 2.0);
    Messwert(1008, 250.0);
    Zeigt(2.0);
    Setzen(P_ADC_SKAL_KANAL, ADC_MAGNET_A);
    Tun([this](int p) {
        // Channel 2 back on its stored calibration, channel 0 neutral, the data set holds 0's.
        EXPECT_EQ(Adc(ADC_EINGANG_0, devsim::kAdcGain), "10500");
        EXPECT_EQ(Adc(ADC_MAGNET_A, devsim::kAdcOffset), "0");
        EXPECT_EQ(iGetParamInt(911, 0), ADC_MAGNET_A);
        std::string t;
        GetCtrlVal(p, P_ADC_SKAL_TXT_RES_2, &t);
        EXPECT_EQ(t, "-0.200\n0.900");
        int stellen = -1;
        GetCtrlAttribute(p, P_ADC_SKAL_WERT_P1, ATTR_PRECISION, &stellen);
        EXPECT_EQ(stellen, 0);
    });
    // The live read follows the new channel.
    Zeigt(250.0);
    Schliessen();
    Oeffnen();
    EXPECT_EQ(Befehle(0xA5), 2);
    EXPECT_EQ(InFolge(Schritte(), {"cmd A5", "write 8B 20", "read B1 3A", "read B1 3B", "read 8C 21",
                                   "read 8C 22", "write 8B 21", "write 8B 22"}),
              "");
    EXPECT_EQ(Adc(ADC_MAGNET_A, devsim::kAdcGain), "9000");
}

TEST_F(AdcScaling, DirectActuationStoppedAtClosing) {
    Start(1, ADC_MAGNET_A);
    // Starting at 0 % sends the smallest current; 0 % while running sends 0.
    Setzen(P_ADC_SKAL_START, 1);
    Tun([](int p) {
        int farbe = 0;
        GetCtrlAttribute(p, P_ADC_SKAL_STROM, ATTR_FILL_COLOR, &farbe);
        EXPECT_EQ(farbe, VAL_GREEN);
    });
    Setzen(P_ADC_SKAL_STROM, 100);
    Setzen(P_ADC_SKAL_STROM, 0);
    Setzen(P_ADC_SKAL_STROM, 50);
    Setzen(P_ADC_SKAL_MAGNET_AB, 1);
    // A channel change does not stop the valve.
    Setzen(P_ADC_SKAL_KANAL, ADC_MAGNET_B);
    Schliessen();
    Oeffnen();
    auto b0 = Schreibzugriffe();
    std::erase_if(b0, [](const std::string& s) { return s.rfind("B0/", 0) != 0; });
    const std::vector<std::string> soll = {"B0/20 '0'",        "B0/21 '1'", "B0/21 '33554400'", "B0/21 '0'",
                                           "B0/21 '16777200'", "B0/21 '0'", "B0/22 '16777200'", "B0/20 '1'",
                                           "B0/21 '0'",        "B0/22 '0'"};
    EXPECT_EQ(b0, soll) << Liste(b0);
    // The stop comes before the discard.
    EXPECT_EQ(InFolge(Schritte(), {"write B0 20-22", "cmd A5"}), "");
    const auto s = Schritte();
    EXPECT_EQ(s.back(), "cmd A5") << Liste(s);
}

TEST_F(AdcScaling, CardThatStopsAnsweringFreezesTheValue) {
    Start(1, ADC_EINGANG_0);
    Messwert(1002, 2.0);
    Zeigt(2.0);
    Tun([this](int) {
        Fehler("silent:code=E0,onward");
        sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
        OfflineErlaubt();
        boxen->Erlaubt("möglicherweise weiterhin aktiv");
    });
    // The cyclic mode that the card no longer starts: the repeat question, then OFF-Line and one
    // notice, that the card did not answer and may still hold the enable and Local Control; none
    // of a broken connection (the line is there).
    boxen->Aktion([] {}, Hoechstens([] { return Dialog() != 0 && !GET_ONLINE(); }));
    Tun([this](int) {
        Messwert(1002, 3.0);
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    });
    Setzen(P_ADC_SKAL_START, 1);
    Schliessen();
    Oeffnen();
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(boxen->Anzahl("Soll der Vorgang wiederholt werden?"), 1) << Texte();
    EXPECT_EQ(boxen->Anzahl("wurde abgebrochen"), 0) << Texte();
    EXPECT_EQ(boxen->Anzahl("möglicherweise weiterhin aktiv"), 1) << Texte();
    EXPECT_TRUE(sim->Steps().empty()) << Liste(Schritte());
    EXPECT_NEAR(Wert(1002), 2.0, 1e-9);
}

// Each language on its own, so that each stays short on a busy machine.
class AdcSprache : public AdcScaling, public ::testing::WithParamInterface<int> {};

TEST_P(AdcSprache, InGermanAndEnglish) {
    const int sprache = GetParam();
    Start(1, ADC_EINGANG_0);
    iSetParamWert(61, 0, nullptr, sprache, 0.0);
    Messwert(1002, 4.25);
    Zeigt(4.25);
    Setzen(P_ADC_SKAL_WERT_P1, 4.3);
    Bild(std::string("adc_scaling_") + (sprache ? "en" : "de"));
    Schliessen();
    boxen->Antwort(TASTE_JA, sprache ? "ADC scaling was done" : "ADC Skalierung wurde ab Werk");
    AusMenue(vKonfigADCSkalierung);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

INSTANTIATE_TEST_SUITE_P(AdcScaling, AdcSprache, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param ? "English" : "German");
                         });

}  // namespace
