// The temperature-measurement settings window driven by the scripted user against the simulated
// card: the service password first (wrong, right in another letter case, the second password,
// Cancel), an edit that reaches the card only because group CDh carries the three settings while
// the window is open, OK, Cancel and the forced close, and the window in German and English.
#include <optional>

#include "kennwort_fixture.h"
#include "par_fixture.h"

namespace {

const std::initializer_list<int> kEinstellungen = {322, 323, 324};

class TemperatureWindow : public ParFensterTest {
  protected:
    void SetUp() override {
        ParFensterTest::SetUp();
        kennwort_.emplace();
        kennwort_->Datei({{"sServicePasswort", "Geheim"}, {"sTemperaturPasswort", "Zweit"}});
        // A controller card of the family with temperature measurement: without the transfer flag
        // its group CDh carries no value at all.
        Karte(1, devsim::Family::Qmr);
        SET_TEMPERATUR(1);
        Defaults(kEinstellungen);
        KarteHaeltDatensatz(kEinstellungen);
        SET_DATEN_GEAENDERT(0);
        boxen->Vergessen();
    }
    void TearDown() override {
        ParFensterTest::TearDown();
        kennwort_.reset();
    }

    void Kennwort(const std::string& text, bool falsch = false) {
        KennwortHelfer::Tippen(*boxen, text, falsch);
    }
    void KennwortAbbrechen() { KennwortHelfer::Abbrechen(*boxen); }

    std::optional<KennwortHelfer> kennwort_;
};

TEST_P(TemperatureWindow, PasswordThenEditOkCancelAndForcedClose) {
    enum Ende { kKeinFenster, kOk, kAbbrechen, kErzwungen };
    struct Fall {
        const char* was;
        std::vector<const char*> falsch;  // wrong passwords typed first
        const char* kennwort;             // the right one, or null for Cancel in the password dialog
        Ende ende;
        int a4, a5;
    };
    const Fall faelle[] = {
        {"Cancel in the password dialog: no window, nothing sent", {}, nullptr, kKeinFenster, 0, 0},
        {"wrong, then the service password in other case; OK keeps", {"falsch"}, "gEHEIM", kOk, 1, 0},
        {"the second password opens the same window; Cancel discards", {}, "ZWEIT", kAbbrechen, 0, 1},
        {"a close-all request closes as Cancel without A5h", {}, "Geheim", kErzwungen, 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        boxen->Vergessen();
        const size_t schon = Schreibzugriffe().size();
        const int a4 = Befehle(0xA4), a5 = Befehle(0xA5);
        const double vorher = Wert(323);
        // A mark left by an earlier window: the password's Cancel leaves it alone.
        SET_DATEN_GEAENDERT(f.ende == kKeinFenster ? 1 : 0);
        for (const char* w : f.falsch) Kennwort(w, true);
        if (!f.kennwort) {
            KennwortAbbrechen();
        } else {
            Kennwort(f.kennwort);
            Tun([]() {
                EXPECT_EQ(GET_UEBERTRAGUNG_AKTIV(), 1);
                EXPECT_EQ(GetWaitCursorState(), 0);
                ASSERT_EQ(ParDialog.iAnzahl, 3);
                for (int i = 0; i < 3; ++i) EXPECT_EQ(ParFenster.pEintraege[i].iNummer, 322 + i);
                EXPECT_EQ(ParFenster.pFormat->iHilfeButton, 0);
            });
            Tippen(323, vorher + 1.0);
            Tun([this, schon]() {
                // One value at 21h of the three-value group.
                const auto w = Schreibzugriffe();
                ASSERT_EQ(w.size(), schon + 1) << Liste(w);
                EXPECT_EQ(w.back(), "CD/21 '" + Draht(323) + "'");
            });
            if (f.ende == kOk) Ok();
            if (f.ende == kAbbrechen) Abbrechen();
            if (f.ende == kErzwungen) Tun([]() { SET_DIALOGE_SCHLIESSEN(1); });
        }
        AusMenue(vTempMessEinstellungen);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->Anzahl("ungültig"), static_cast<int>(f.falsch.size()));
        EXPECT_EQ(boxen->MitKnoepfen(), static_cast<int>(f.falsch.size()));
        EXPECT_EQ(Schreibzugriffe().size(), schon + (f.ende == kKeinFenster ? 0u : 1u));
        EXPECT_EQ(Befehle(0xA4) - a4, f.a4);
        EXPECT_EQ(Befehle(0xA5) - a5, f.a5);
        EXPECT_EQ(GET_UEBERTRAGUNG_AKTIV(), 0);
        EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
        EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 0);
        EXPECT_EQ(GET_ONLINE(), 1);
        EXPECT_EQ(ParFenster.pEintraege, nullptr);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), f.ende == kKeinFenster || f.ende == kOk ? 1 : 0);
        EXPECT_NEAR(Wert(323), f.ende == kOk ? vorher + 1.0 : vorher, 1e-6);
        if (f.ende != kErzwungen) KarteGleichDatensatz(kEinstellungen);
        // The next case starts from a card that holds and has kept the data set.
        KarteHaeltDatensatz(kEinstellungen);
    }
}

TEST_P(TemperatureWindow, InGermanAndEnglish) {
    for (int sprache : {0, 1}) {
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        Kennwort("Geheim");
        Bild(std::string("temperature_settings_") + (sprache ? "en" : "de"));
        Abbrechen();
        AusMenue(vTempMessEinstellungen);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, TemperatureWindow, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
