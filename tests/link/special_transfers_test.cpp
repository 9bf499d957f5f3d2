// Special transfers against the simulated card: direct actuation, the manual-operation word, the
// per-solenoid groups, the valve-specific and drive-factor reads, the recording parameters, the
// scaled values and the recording's device command.
#include <cstdio>
#include <string>
#include <vector>

#include "devsim/special.h"
#include "link/commands.h"
#include "link/special_transfers.h"
#include "link/transfers.h"
#include "link2_fixture.h"
#include "platform/gui/gui_internal.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/setters.h"
#include "ui_link/choice_dialogs.h"

using devsim::Family;

namespace {

// The values the card took for `group` since the trace had `ab` lines, as "PP=value".
std::vector<std::string> Geschrieben(devsim::DevSim& sim, int group, size_t ab = 0) {
    char kopf[16];
    std::snprintf(kopf, sizeof kopf, "write %02X/", group);
    std::vector<std::string> out;
    const auto trace = sim.Trace();
    for (size_t i = ab; i < trace.size(); ++i) {
        const auto& t = trace[i];
        const auto p = t.find(kopf);
        if (p == std::string::npos) continue;
        const std::string rest = t.substr(p + std::strlen(kopf));  // "PP 'value'"
        out.push_back(rest.substr(0, 2) + "=" + rest.substr(4, rest.size() - 5));
    }
    return out;
}

int Oben() {
    return gui::PopupStack().empty() ? 0 : gui::PopupStack().back();
}

int g_pruefungen = 0;
void PruefungZaehlen() {
    ++g_pruefungen;
}

}  // namespace

class Special : public Link2Test {
  protected:
    // Start-up installs the program's check, whose correction list would wait for the user; the
    // tests that care install their own.
    void SetUp() override {
        Link2Test::SetUp();
        SET_GRENZWERT_PRUEFUNG_P(nullptr);
    }
    void TearDown() override {
        SET_GRENZWERT_PRUEFUNG_P(nullptr);
        Link2Test::TearDown();
    }
    size_t Zeilen() { return sim->Trace().size(); }
    int nummern_[3] = {501, 502, 503};
    int typen_[3] = {1, 1, 1};
};
INSTANTIATE_TEST_SUITE_P(Both, Special, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);

TEST_P(Special, DirectActuationFollowsTheSelectorRules) {
    Geraet(Family::Vl6, 0);
    struct Fall {
        int a, b, c;  // stored 501 to 503 before
        int selector, value, on;
        std::vector<std::string> writes;
        int a2, b2, c2;
    };
    const Fall faelle[] = {
        {0, 7, 9, 0, 0, 0, {"20=1", "21=0", "22=0"}, 1, 0, 0},  // off: one group of 1, 0, 0
        {1, 0, 0, 0, 40, 1, {"20=0", "21=40"}, 0, 40, 0},       // on: 501 := 0 first
        {0, 40, 0, 1, 25, 1, {"21=0", "22=25"}, 0, 0, 25},      // A to B: partner cleared
        {0, 0, 25, 0, 30, 1, {"21=30", "22=0"}, 0, 30, 0},      // B to A
        {0, 0, 0, 1, 12, 1, {"22=12"}, 0, 0, 12},               // B alone
        {1, 0, 0, 2, 5, 1, {"20=0", "21=5"}, 0, 5, 0},          // selector 2
        {0, 3, 4, 9, 5, 1, {}, 0, 3, 4},                        // unknown selector
    };
    for (const auto& f : faelle) {
        iSetParamWert(501, 0, nullptr, f.a, 0.0);
        iSetParamWert(502, 0, nullptr, f.b, 0.0);
        iSetParamWert(503, 0, nullptr, f.c, 0.0);
        const size_t ab = Zeilen();
        EXPECT_EQ(GRUPPE_B0_SCHREIBEN(f.selector, f.value, f.on, nummern_, typen_), 0);
        EXPECT_EQ(Geschrieben(*sim, 0xB0, ab), f.writes) << f.selector << " " << f.value;
        EXPECT_EQ(iGetParamInt(501, 0), f.a2);
        EXPECT_EQ(iGetParamInt(502, 0), f.b2);
        EXPECT_EQ(iGetParamInt(503, 0), f.c2);
    }
    // The card's actuation state follows.
    EXPECT_EQ(sim->Value(0xB0, 0x20), "0");
    EXPECT_EQ(sim->Value(0xB0, 0x22), "12");
}

TEST_P(Special, DirectActuationPassesItsFailuresOn) {
    SetClockSpeed(20);
    Geraet(Family::Vl6, 0);
    iSetParamWert(501, 0, nullptr, 0, 0.0);
    iSetParamWert(502, 0, nullptr, 40, 0.0);
    // Switching off fails: the caller learns it (the valve may still be driven), OFF-Line.
    sim->SetFaults({Fehler("no-echo")});
    const size_t vorher = Zeilen();
    EXPECT_EQ(GRUPPE_B0_SCHREIBEN(0, 0, 0, nummern_, typen_), 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_TRUE(Geschrieben(*sim, 0xB0, vorher).empty()) << "the card never took the off state";
    // OFF-Line nothing is sent.
    sim->SetFaults({});
    const size_t ab = Zeilen();
    EXPECT_EQ(GRUPPE_B0_SCHREIBEN(0, 5, 1, nummern_, typen_), -1);
    EXPECT_EQ(WERT_BD_SENDEN(1, 0, 0), -1);
    EXPECT_TRUE(Geschrieben(*sim, 0xB0, ab).empty());
    // Numbers without storage: a failure, nothing sent.
    SET_ONLINE(1);
    int falsch[3] = {501, 99999, 503};
    EXPECT_EQ(GRUPPE_B0_SCHREIBEN(0, 5, 1, falsch, typen_), 1);
    EXPECT_TRUE(Geschrieben(*sim, 0xB0, ab).empty());
}

TEST_P(Special, ManualOperationWord) {
    Geraet(Family::Vl6, 0);
    struct Fall {
        int on, fast, direction;
        const char* wort;
    };
    const Fall faelle[] = {{0, 1, 2, "0"}, {1, 0, 0, "1"}, {1, 1, 0, "3"}, {1, 0, 1, "5"},
                           {1, 1, 1, "7"}, {1, 0, 2, "9"}, {1, 1, 2, "11"}};
    for (const auto& f : faelle) {
        EXPECT_EQ(WERT_BD_SENDEN(f.on, f.fast, f.direction), 0);
        EXPECT_EQ(sim->Value(0xBD, 0x20), f.wort) << f.on << f.fast << f.direction;
    }
    // A failed word 0 is reported to the caller: the axis may stay in manual operation.
    SetClockSpeed(20);
    sim->SetFaults({Fehler("no-echo")});
    const size_t ab = Zeilen();
    EXPECT_NE(WERT_BD_SENDEN(0, 0, 0), 0);
    EXPECT_TRUE(Geschrieben(*sim, 0xBD, ab).empty()) << "the card never took word 0";
}

TEST_P(Special, PerSolenoidGroupsKeepOneRowPerSolenoid) {
    Geraet(Family::Vl6, 0);  // two solenoids
    SET_KL_OPTIMIERUNG(1);
    ASSERT_EQ(GET_ANZAHL_MAGNETE(), 2);
    EXPECT_EQ(MAGNETWEISE_UEBERTRAGEN(2, ParameterTypen, const_cast<int*>(ParameterNummern)), -2);
    for (int m = 0; m < 2; ++m) {
        SET_MAGNET(m);
        for (int i = 0; i < 11; ++i) iSetParamWert(223, i, nullptr, 0, 10.0 * (m + 1) + i);
    }
    EXPECT_EQ(MAGNETWEISE_UEBERTRAGEN(0, ParameterTypen, const_cast<int*>(ParameterNummern)), 0);
    EXPECT_EQ(GET_MAGNET(), 0);
    EXPECT_EQ(GET_FLAG_79(), 0);
    // The card holds both rows apart; read back into an emptied data set.
    for (int m = 0; m < 2; ++m) {
        SET_MAGNET(m);
        for (int i = 0; i < 11; ++i) iSetParamWert(223, i, nullptr, 0, 0.0);
    }
    iSetParamWert(2, 0, nullptr, 0, 3.0);
    iSetParamWert(4, 0, nullptr, 0, 4.0);
    EXPECT_EQ(MAGNETWEISE_UEBERTRAGEN(1, ParameterTypen, const_cast<int*>(ParameterNummern)), 0);
    for (int m = 0; m < 2; ++m) {
        SET_MAGNET(m);
        double v = 0;
        iGetParamWert(223, 0, nullptr, nullptr, &v);
        EXPECT_DOUBLE_EQ(v, 3.0) << "element 0 takes the dead band A";
        iGetParamWert(223, 5, nullptr, nullptr, &v);
        EXPECT_NEAR(v, 10.0 * (m + 1) + 5, 1e-6) << m;
    }
    SET_MAGNET(0);
    // A failing step ends it: solenoid 0 selected again, the flag cleared.
    SetClockSpeed(20);
    SET_MAGNET(1);
    sim->SetFaults({Fehler("no-echo")});
    EXPECT_NE(MAGNETWEISE_UEBERTRAGEN(0, ParameterTypen, const_cast<int*>(ParameterNummern)), 0);
    EXPECT_EQ(GET_MAGNET(), 0);
    EXPECT_EQ(GET_FLAG_79(), 0);
}

TEST_P(Special, ValveParametersAreReadOnlyWhenKept) {
    Geraet(Family::Vl6, 0);
    auto wert = [](int nr) {
        char t[ANTWORT_SLOTGROESSE];
        WertZuText(t, nr, 0);
        return std::string(t);
    };
    // A valve-specific parameter of this card whose wire text travels unchanged.
    int nr = 0;
    for (int n : {2, 4, 11, 12, 13, 14, 111, 112})
        if (!nr && KlasseHat(n) && TextZuWert("20", n, 0) == 0 && wert(n) == "20") nr = n;
    ASSERT_NE(nr, 0);
    int gruppe = 0;
    const int position = iGetParamLeseBefehl(&gruppe, nr, 0);
    sim->SetValue(gruppe, position, "30");
    // Cancel: -1, nothing read.
    boxen->Aktion([]() { ScriptCommit(Oben(), ABBR_TASTE); });
    EXPECT_EQ(VENTILPARAMETER_LESEN(0), -1);
    EXPECT_EQ(wert(nr), "20");
    // Keep the valve's settings (the dialog's start choice): read from the card.
    boxen->Aktion([]() { ScriptCommit(Oben(), OK_TASTE); });
    EXPECT_EQ(VENTILPARAMETER_LESEN(1), 0);
    EXPECT_NE(wert(nr), "20") << "read from the card: " << nr;
    EXPECT_EQ(GET_ONLINE(), 1);
}

TEST_P(Special, DriveFactorsOffLineAreComputedFromTheDefaults) {
    Geraet(Family::Vl6, 1);
    SET_ONLINE(0);
    SET_GRENZWERT_PRUEFUNG_P(PruefungZaehlen);
    g_pruefungen = 0;
    iSetParamWert(41, 0, nullptr, 0, 0.0);
    iSetParamWert(522, 0, nullptr, 0, 123.0);
    iSetParamWert(1523, 0, nullptr, 0, 55.0);
    EXPECT_EQ(ANTRIEB_PARAMETER_LESEN(), 0);
    double standard = 0, wert = 0;
    iGetParamDefault(&standard, 522, 0);
    iGetParamWert(522, 0, nullptr, nullptr, &wert);
    EXPECT_DOUBLE_EQ(wert, standard);
    iGetParamWert(526, 0, nullptr, nullptr, &wert);
    EXPECT_DOUBLE_EQ(wert, dAufloesungsFaktor(526, 0));
    iGetParamWert(1523, 0, nullptr, nullptr, &wert);
    EXPECT_DOUBLE_EQ(wert, 55.0) << "not recomputed outside the pressure modes";
    EXPECT_EQ(g_pruefungen, 1);
    // ON-Line: read from the card.
    SET_ONLINE(1);
    int gruppe = 0;
    const int position = iGetParamLeseBefehl(&gruppe, 526, 0);
    sim->SetValue(gruppe, position, "2");
    EXPECT_EQ(ANTRIEB_PARAMETER_LESEN(), 0);
    EXPECT_TRUE(sim->TraceHas("read B1/" + [&] {
        char t[4];
        std::snprintf(t, sizeof t, "%02X", position);
        return std::string(t);
    }()));
}

TEST_P(Special, RecordingParametersChannelByChannel) {
    Geraet(Family::Vl6, 1);
    SET_SIGNALAUFZEICHNUNG(1);
    iSetParamWert(540, 0, nullptr, 2, 0.0);
    for (int k = 0; k < 2; ++k) iSetParamWert(303, k, nullptr, 10 + k, 0.0);
    const size_t ab = Zeilen();
    EXPECT_EQ(AUFZEICHNUNG_PARAMETER_UEBERTRAGEN(0), 0);
    const auto w = Geschrieben(*sim, 0x80, ab);
    ASSERT_EQ(w.size(), 12u) << "8 values for channel 0, 4 for channel 1";
    EXPECT_EQ(w[0], "21=0");
    EXPECT_EQ(w[8], "21=1");
    EXPECT_EQ(bSchnittstelleFrei.load(), 0) << "the port stays open after the recorder group";
    // The card keeps 303 per channel; read back into a cleared data set.
    for (int k = 0; k < 2; ++k) iSetParamWert(303, k, nullptr, 0, 0.0);
    EXPECT_EQ(AUFZEICHNUNG_PARAMETER_UEBERTRAGEN(1), 0);
    EXPECT_EQ(iGetParamInt(303, 0), 10);
    EXPECT_EQ(iGetParamInt(303, 1), 11);
}

TEST_P(Special, RecordingCommandKeepsTheLinkOpenOnlyAfterSuccess) {
    Geraet(Family::Vl6, 1);
    EXPECT_EQ(KARTE_BEFEHL_2(BEF_UEBERNEHMEN), 0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 0);
    EXPECT_FALSE(sim->TraceHas("write B5/")) << "no data-set stamp";
    SetClockSpeed(4);  // the card echoes nothing from here on: its tries wait for what does not come
    sim->SetFaults({Fehler("no-echo")});
    EXPECT_NE(KARTE_BEFEHL_2(BEF_UEBERNEHMEN), 0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1) << "a failure closes the link";
    SET_ONLINE(0);
    EXPECT_EQ(KARTE_BEFEHL_2(BEF_UEBERNEHMEN), -1);
}

TEST_P(Special, ScaledValuesAreRoundedAndWrittenOneByOne) {
    Geraet(Family::Vl6, 1);
    SET_GRENZWERT_PRUEFUNG_P(PruefungZaehlen);
    g_pruefungen = 0;
    int abhaengig = 0;
    for (int i = 0; ParameterNummern[i] != 0; ++i)
        if (iParamSkalierungsAbhaengig(ParameterNummern[i], 2) && KlasseHat(ParameterNummern[i])) ++abhaengig;
    ASSERT_GT(abhaengig, 0);
    auto klammern = [this]() { return sim->WithCard([](devsim::Card& c) { return c.CommandCount(0xA2); }); };
    const int vorher = klammern();
    EXPECT_EQ(SKALIERTE_PARAMETER_SENDEN(2, 0), 0);
    EXPECT_EQ(g_pruefungen, 1);
    EXPECT_EQ(klammern() - vorher, abhaengig) << "each value in a write of its own";
    // OFF-Line: -1 without a check.
    SET_ONLINE(0);
    EXPECT_EQ(SKALIERTE_PARAMETER_SENDEN(1, 1), -1);
    EXPECT_EQ(g_pruefungen, 1);
}

TEST_P(Special, ScaledValuesCancelledUnderTheProgressPanel) {
    Geraet(Family::Vl6, 1);
    boxen->Aktion([]() { ScriptCommit(iFortschrittPanel(), ABBR); });
    boxen->Antwort(TASTE_JA, "interrupt");
    EXPECT_EQ(SKALIERTE_PARAMETER_SENDEN(2, 1), 2);
    EXPECT_EQ(boxen->Anzahl("Communication was stopped!"), 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(iFortschrittPanel(), 0);
}
