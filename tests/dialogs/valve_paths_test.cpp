// The valve window's edit, order-check, direct-actuation and closing paths against the simulated
// card: an edit written at once, a value clamped with its message, the order checks of the current
// limits, direct actuation driving the solenoids, OK and Cancel with their commands, the forced
// close with its notice, the B0h fault at switch-off, the save question after OK then Cancel, the
// Help button's topic per family, the service password on LVDT cards, and a card that vanishes
// while direct actuation is on.
#include <algorithm>
#include <fstream>

#include "devsim/testing.h"
#include "link/card_left_on.h"
#include "platform/gui/gui_internal.h"
#include "platform/util/files.h"
#include "state/addressing.h"
#include "state/factors.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/password_dialog.h"
#include "valve_fixture.h"

namespace {

constexpr int kB0 = 0xB0;

class VentilPfade : public VentilTest {
  protected:
    // An enhanced controller with direct actuation allowed (Local Control and the enable held).
    void Oeffnen(int karte = 2, bool kurven = false) {
        Ventil(karte, kurven);
        SET_STEUERBYTE(1, 3);
        Kurve(0, Gerade(0, 10), Gerade(0, 10));
        Kurve(1, Gerade(0, 10), Gerade(0, 10));
    }
    // Current limits in a valid order for valve type 1: Imin B < Imax B < Imin A < Imax A.
    static void Grenzen(double iminA, double imaxA, double iminB, double imaxB) {
        Real(11, iminA);
        Real(12, imaxA);
        Real(13, iminB);
        Real(14, imaxB);
    }
    // The values written to parameter nr's position.
    std::vector<std::string> Werte(int nr) {
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, nr, 0);
        return Geschrieben(gruppe, position);
    }
    // A value on the raster of the current limits (their conversion factor).
    static double R(double v) {
        double f = 1.0;
        iGetParamFaktorGesamt(&f, 11);
        return dRundeAufRaster(v, f, 0, 0.0, 0.0);
    }
    static double Schritt(int nr) {
        double s = 1.0;
        iGetParamAnzeigeFaktor(&s, nr);
        return s;
    }
};

// A value beyond its limits is refused with its message: the card keeps its value, nothing is
// written.
TEST_P(VentilPfade, EditWrittenAtOnceAndValueBeyondItsLimitsRefusedWithItsMessage) {
    Oeffnen();
    double max = 0;
    iGetParamMax(&max, 112, 0);
    Tippen(111, 150);
    Tun([&]() {
        EXPECT_EQ(Werte(111), std::vector<std::string>{Draht(111)});  // written before OK
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
    });
    const double vorher = Wert(112);
    Tippen(112, max + 1000);
    Ok();
    AusMenue(vParameterVentile);
    EXPECT_EQ(boxen->Anzahl("Einstellbereich:"), 1);
    EXPECT_NEAR(Wert(112), vorher, 1e-6);
    EXPECT_EQ(Werte(112), std::vector<std::string>{});
    EXPECT_EQ(Befehle(0xA4), 1);
    Geschlossen();
}

// A current limit typed against the order of the limits is refused with the message it gives: the
// value before stays, nothing is written. In order (no message) the value typed is written.
struct Reihenfall {
    int nr;
    double getippt;
    bool typ1;  // valve type 1 with capability 50
    const char* meldung;
    double erwartet;  // the value kept, on the raster of the limits
};

class Reihenfolge : public VentilPfade {
  protected:
    // Limits 300/700 for A, 100/200 for B; 19 at 90 (all on the raster of the limits).
    void Pruefen(const Reihenfall& f) {
        Oeffnen(2);
        SET_WIRKUNGSGRAD_1(1);  // shows 19 on a controller, editable in mode -3
        iSetParamWert(41, 0, nullptr, -3, 0.0);
        SET_FEATURE_50(f.typ1 ? 1 : 0);
        iSetParamWert(252, 0, nullptr, f.typ1 ? 1 : 0, 0.0);
        Grenzen(R(300), R(700), R(100), R(200));
        Real(19, R(90));
        const double erwartet = R(f.erwartet);
        Tippen(f.nr, R(f.getippt));
        Ok();
        AusMenue(vParameterVentile);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        if (f.meldung) {
            EXPECT_EQ(boxen->Anzahl(f.meldung), 1)
                << (boxen->Meldungen().empty() ? "" : boxen->Meldungen()[0].text);
        } else {
            EXPECT_EQ(boxen->MitKnoepfen(), 0);
        }
        EXPECT_NEAR(Wert(f.nr), erwartet, 1e-6);
        const auto w = Werte(f.nr);
        if (f.meldung) {
            EXPECT_EQ(w, std::vector<std::string>{});
        } else {
            ASSERT_EQ(w.size(), 1u);
            EXPECT_EQ(w[0], Draht(f.nr));
            EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
        }
    }
};

// One test per case, so that each stays short on a busy machine.
TEST_P(Reihenfolge, IminAEqualToImaxA) {
    Pruefen({11, 700, false, "'Imin A' muss kleiner sein als 'Imax A'", 300});
}
TEST_P(Reihenfolge, ImaxAEqualToIminA) {
    Pruefen({12, 300, false, "'Imax A' muss grösser sein als 'Imin A'", 700});
}
TEST_P(Reihenfolge, IminBAboveImaxB) {
    Pruefen({13, 250, false, "'Imin B' muss kleiner sein als 'Imax B'", 100});
}
TEST_P(Reihenfolge, Parameter19NotBelowIminB) {
    Pruefen({19, 100, false, "muss kleiner sein als 'Imin B'", 90});
}
TEST_P(Reihenfolge, InOrderNoMessage) {
    Pruefen({11, 400, false, nullptr, 400});
}
TEST_P(Reihenfolge, ValveType1IminAAtImaxBRefused) {
    Pruefen({11, 200, true, "Imin B < Imax B < Imin A < Imax A", 300});
}
TEST_P(Reihenfolge, ValveType1InOrder) {
    Pruefen({12, 800, true, nullptr, 800});
}

TEST_P(VentilPfade, LoweredIminBAdaptsParameter19WrittenFirst) {
    Oeffnen(2);
    SET_WIRKUNGSGRAD_1(1);
    Grenzen(R(300), R(700), R(100), R(200));
    Real(19, R(90));
    Tippen(13, R(60));
    Ok();
    AusMenue(vParameterVentile);
    EXPECT_EQ(boxen->Anzahl("wird angepasst!"), 1);
    EXPECT_NEAR(Wert(19), std::max(R(60) - Schritt(19), 0.0), 1e-6);
    EXPECT_NEAR(Wert(13), R(60), 1e-6);
    // 19 goes to the card before Imin B.
    std::vector<int> reihe;
    for (const auto& x : sim->Writes())
        if (x.value == Draht(19) || x.value == Draht(13)) reihe.push_back(x.value == Draht(19) ? 19 : 13);
    EXPECT_EQ(reihe, (std::vector<int>{19, 13}));
}

TEST_P(VentilPfade, DirectActuationOnDrivesTheSolenoidsAndGoesOffAgain) {
    Oeffnen(2);
    boxen->Antwort(TASTE_JA, "unkontrollierbare");
    Betaetigung(1);
    Tun([&]() {
        EXPECT_EQ(VentilZustand.iBetaetigung, 1);
        EXPECT_EQ(Geschrieben(kB0, 0x20), std::vector<std::string>{"0"});  // on, solenoid A at 0
    });
    Tippen(12, 650);  // Imax A: solenoid A at full scale
    // The feedback moves while solenoid A is driven.
    Sobald([]() { return VentilZustand.dIstwert > 0.0; }, []() { EXPECT_GT(VentilZustand.dIstwert, 0.0); });
    Tippen(13, 120);  // Imin B: solenoid B at 1
    boxen->Antwort(TASTE_JA, "andere Position");
    Betaetigung(0);
    Ok();
    AusMenue(vParameterVentile);
    EXPECT_EQ(VentilZustand.iBetaetigung, 0);
    EXPECT_EQ(Geschrieben(kB0, 0x20), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(Geschrieben(kB0, 0x21), (std::vector<std::string>{"0", std::to_string(0x1FFFFFF), "0", "0"}));
    EXPECT_EQ(Geschrieben(kB0, 0x22), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(Werte(12), std::vector<std::string>{Draht(12)});
    EXPECT_EQ(boxen->OffeneAntworten(), 0);
    Geschlossen();
}

// OK or Cancel after the case's edits: the commands sent, the mark of changed data, ON-Line and the
// value kept or restored.
struct SchliessFall {
    bool ok;
    int markeAlt;
    bool tippen;
    bool betaetigung;  // direct actuation on, the closing question answered No first
    bool fehler;       // a transfer of the closing pass fails
    int a4, a5;
    int marke;
    bool wiederhergestellt;
    int online;
};

class OkUndAbbrechen : public VentilPfade {
  protected:
    void Schliessen(const SchliessFall& f) {
        Oeffnen(2, !f.fehler);  // without curve pages the live exchange runs when a button comes
        SET_DATEN_GEAENDERT(f.markeAlt);
        const double alt = Wert(111);
        if (f.tippen) Tippen(111, 150);
        if (f.betaetigung) {
            boxen->Antwort(TASTE_JA, "unkontrollierbare");
            Betaetigung(1);
            boxen->Antwort(TASTE_NEIN, "andere Position");
            f.ok ? Ok() : Abbrechen();
            Tun([]() { EXPECT_EQ(VentilZustand.iBetaetigung, 1); });  // still open, still on
            boxen->Antwort(TASTE_JA, "andere Position");
        }
        if (f.fehler) {
            VerbindungsfehlerErlaubt();
            // The stop of the live exchange, the first step of the button, fails: the button finds
            // the failure pending.
            Tun([this, &f]() {
                sim->SetFaults({Fehler("no-echo:code=E0")});
                ScriptCommit(Fenster(),
                             f.ok ? ParFenster.pFormat->iOkButton : ParFenster.pFormat->iAbbrechenButton);
            });
        } else {
            f.ok ? Ok() : Abbrechen();
        }
        AusMenue(vParameterVentile);
        sim->SetFaults({});
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
        EXPECT_EQ(Befehle(0xA4), f.a4);
        EXPECT_EQ(Befehle(0xA5), f.a5);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), f.marke);
        EXPECT_EQ(GET_ONLINE(), f.online);
        if (f.tippen && f.wiederhergestellt) {
            EXPECT_NEAR(Wert(111), alt, 1e-6);
        } else if (f.tippen) {
            EXPECT_GT(std::abs(Wert(111) - alt), 1.0);
        }
        if (f.betaetigung) {
            EXPECT_EQ(Geschrieben(kB0, 0x20).back(), "1");  // switched off at the end
        }
        Geschlossen();
    }
};

// One test per case, so that each stays short on a busy machine.
TEST_P(OkUndAbbrechen, OkUnchanged) {
    Schliessen({true, 0, false, false, false, 0, 0, 0, false, 1});
}
TEST_P(OkUndAbbrechen, OkAfterAnEdit) {
    Schliessen({true, 0, true, false, false, 1, 0, 1, false, 1});
}
TEST_P(OkUndAbbrechen, OkMarkFromAnEarlierWindow) {
    Schliessen({true, 1, false, false, false, 1, 0, 1, false, 1});
}
TEST_P(OkUndAbbrechen, OkNoToTheActuationQuestionFirst) {
    Schliessen({true, 0, true, true, false, 1, 0, 1, false, 1});
}
TEST_P(OkUndAbbrechen, OkWithAFailedTransferPending) {
    Schliessen({true, 0, true, false, true, 0, 0, 1, false, 0});
}
TEST_P(OkUndAbbrechen, CancelUnchanged) {
    Schliessen({false, 0, false, false, false, 0, 0, 0, false, 1});
}
TEST_P(OkUndAbbrechen, CancelAfterAnEdit) {
    Schliessen({false, 0, true, false, false, 0, 1, 0, true, 1});
}
TEST_P(OkUndAbbrechen, CancelMarkFromAnEarlierWindowKept) {
    Schliessen({false, 1, true, false, false, 0, 1, 1, true, 1});
}
TEST_P(OkUndAbbrechen, CancelNoToTheActuationQuestionFirst) {
    Schliessen({false, 0, true, true, false, 0, 1, 0, true, 1});
}
TEST_P(OkUndAbbrechen, CancelWithAFailedTransferPending) {
    Schliessen({false, 0, true, false, true, 0, 0, 0, true, 0});
}

TEST_P(VentilPfade, CloseAllRequestSwitchesOffThenShowsItsNoticeAndRestores) {
    Oeffnen(2);
    const double alt = Wert(12);
    boxen->Antwort(TASTE_JA, "unkontrollierbare");
    Betaetigung(1);
    Tippen(12, 650);
    Tun([this]() {
        EXPECT_EQ(Geschrieben(kB0, 0x21), (std::vector<std::string>{"0", std::to_string(0x1FFFFFF)}));
        SET_DIALOGE_SCHLIESSEN(1);
    });
    boxen->AntwortOk();
    AusMenue(vParameterVentile);
    // The notice waited for its OK, after the switch-off reached the card.
    ASSERT_EQ(boxen->Anzahl("wird ausgeschaltet"), 1);
    EXPECT_EQ(boxen->OffeneAntworten(), 0);
    EXPECT_EQ(Geschrieben(kB0, 0x20).back(), "1");
    EXPECT_EQ(Befehle(0xA5), 0);
    EXPECT_NEAR(Wert(12), alt, 1e-6);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
    Geschlossen();
}

TEST_P(VentilPfade, SwitchOffTheCardRefusesIsToldAndTriedAgainOnTheWayOut) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    Oeffnen(2);
    boxen->Antwort(TASTE_JA, "unkontrollierbare");
    Betaetigung(1);
    Tun([this]() { sim->SetFaults({Fehler("no-echo:code=B0")}); });
    boxen->Antwort(TASTE_JA, "andere Position");
    Betaetigung(0);  // the write fails: the retry question is answered No, the program goes OFF-Line
    Tun([]() {
        EXPECT_EQ(VentilZustand.iBetaetigung, 1);
        EXPECT_EQ(GET_ONLINE(), 0);
    });
    boxen->Antwort(TASTE_JA, "andere Position");
    Ok();
    AusMenue(vParameterVentile);
    sim->SetFaults({});
    EXPECT_EQ(boxen->Anzahl("could not be switched off"), 0);
    EXPECT_EQ(boxen->Anzahl("konnte nicht ausgeschaltet werden"), 2);  // at the control and at OK
    EXPECT_EQ(boxen->OffeneAntworten(), 0);
    Geschlossen();
}

TEST_P(VentilPfade, OkThenCancelStillAsksToSaveAtExit) {
    Oeffnen(2);
    Tippen(111, 150);
    Ok();
    AusMenue(vParameterVentile);
    ASSERT_EQ(GET_DATEN_GEAENDERT(), 1);
    Tippen(112, 80);
    Abbrechen();
    AusMenue(vParameterVentile);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
    EXPECT_EQ(Befehle(0xA4), 1);
    EXPECT_EQ(Befehle(0xA5), 1);
    Geschlossen();
}

TEST_P(VentilPfade, FamilyOneAnsweredNoOpensNothing) {
    Ventil(1, true, devsim::Family::Qmr);
    boxen->Antwort(TASTE_NEIN, "Ventil");
    AusMenue(vParameterVentile);
    EXPECT_EQ(boxen->Anzahl("Ventil-Charakteristik"), 1);
    EXPECT_TRUE(sim->Writes().empty());
    Geschlossen();
}

TEST_P(VentilPfade, HelpButtonShowsTheValveTopicOfTheFamily) {
    devsim::TempDir ordner;
    struct Fall {
        devsim::Family family;
        const char* datei;
        int thema;
    };
    for (const Fall& f :
         {Fall{devsim::Family::Vl6, "hilfe.chm", 7710}, Fall{devsim::Family::Qmr, "hilfe.htm", 53}}) {
        SCOPED_TRACE(f.thema);
        Ventil(1, true, f.family);
        const std::string hilfe = ordner.File(f.datei);
        std::ofstream(hilfe) << "help";
        vSetHilfeDateien(hilfe.c_str(), "");
        ScriptClearHelpRequests();
        if (f.family == devsim::Family::Qmr) boxen->Antwort(TASTE_JA, "Ventil");
        Tun([]() { EXPECT_EQ(ScriptCommit(Fenster(), ParFenster.pFormat->iHilfeButton), 0); });
        Tun([&]() {
            ASSERT_EQ(ScriptHelpRequests().size(), 1u);
            EXPECT_EQ(ScriptHelpRequests()[0].file, hilfe);
            EXPECT_EQ(ScriptHelpRequests()[0].data, f.thema);
        });
        Abbrechen();
        AusMenue(vParameterVentile);
        vSetHilfeDateien("", "");
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        Geschlossen();
    }
}

TEST_P(VentilPfade, ServicePasswordOnAnLvdtCardUnlocksTheCurrentLimits) {
    devsim::TempDir ordner;
    SetProgramDirectory(ordner.Path());
    std::string hash;
    ASSERT_TRUE(bPasswortHash("Geheim", hash, HashKosten::Minimal));
    std::ofstream(ordner.File(PASSWORT_DATEI), std::ios::binary) << "sServicePasswort=" << hash << "\n";
    Oeffnen(2);
    SET_LVDT(1);
    const auto oben = []() { return gui::PopupStack().empty() ? 0 : gui::PopupStack().back(); };
    // The hidden button answers its shortcut on the window; the password dialog opens over it.
    Tun([]() {
        EXPECT_EQ(VentilZustand.iFreigabe, 0);
        int gedimmt = 0;  // the card's current limits are locked at first
        GetCtrlAttribute(Haupt(11)->iPanel, Haupt(11)->iCtrl, ATTR_DIMMED, &gedimmt);
        EXPECT_EQ(gedimmt, 1);
        // Queued, so that the dialog opens from the window's own loop, not inside this step.
        ScriptQueueKey(Fenster(), 0, VAL_MENUKEY_MODIFIER | VAL_UNDERLINE_MODIFIER | VAL_DOWN_ARROW_VKEY);
    });
    boxen->Aktion(
        [oben]() {
            EXPECT_EQ(ScriptSetValue(oben(), KENNWORT, "geheim"), 0);
            EXPECT_EQ(ScriptCommit(oben(), OK_TASTE), 0);
        },
        [oben]() { return iMeldungPanel() == 0 && oben() != 0 && oben() != Fenster(); });
    // The pass after the dialog undims Imin and Imax of both solenoids and focuses Imin A.
    Sobald([]() { return VentilZustand.iFreigabe == 2; },
           []() {
               EXPECT_EQ(VentilZustand.iFreigabe, 2);
               for (int nr : {11, 12, 13, 14}) {
                   const ParamEintrag* e = Haupt(nr);
                   ASSERT_NE(e, nullptr) << nr;
                   int gedimmt = 1;
                   GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_DIMMED, &gedimmt);
                   EXPECT_EQ(gedimmt, 0) << nr;
               }
               EXPECT_EQ(GetActiveCtrl(Haupt(11)->iPanel), Haupt(11)->iCtrl);
           });
    Tippen(11, 300);  // now editable and written at once
    Ok();
    AusMenue(vParameterVentile);
    EXPECT_EQ(Werte(11).size(), 1u);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    SET_LVDT(0);
    SetProgramDirectory("");
    Geschlossen();
}

TEST_P(VentilPfade, CardVanishingDuringDirectActuationGoesOffLineAndSaysTheValveMayStillBeDriven) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    NochAktiv().Vergessen();
    Oeffnen(2);
    boxen->Antwort(TASTE_JA, "unkontrollierbare");
    Betaetigung(1);
    Tun([this]() {
        ASSERT_EQ(VentilZustand.iBetaetigung, 1);
        sim->Vanish();
    });
    Sobald([]() { return GET_ONLINE() == 0; }, []() { EXPECT_EQ(GET_ONLINE(), 0); });
    boxen->Antwort(TASTE_JA, "andere Position");
    Ok();
    AusMenue(vParameterVentile);
    // The failed exchange is reported (retry declined, OFF-Line); at OK the switch-off cannot reach
    // the card, and the user is told plainly that the valve may still be driven.
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(boxen->Anzahl("OFF-Line"), 1);
    EXPECT_EQ(boxen->Anzahl("weiterhin angesteuert"), 1);
    EXPECT_EQ(boxen->OffeneAntworten(), 0);
    // It is listed for the end's verdict as well (link/card_left_on.h).
    const std::vector<std::string> liste = NochAktiv().Liste();
    EXPECT_EQ(std::count(liste.begin(), liste.end(), "the direct actuation of Ventile"), 1)
        << ::testing::PrintToString(liste);
    NochAktiv().Vergessen();
    Geschlossen();
}

INSTANTIATE_TEST_SUITE_P(Rs232, VentilPfade, ::testing::Values(Weg::Rs232), WegName);
INSTANTIATE_TEST_SUITE_P(Rs232, Reihenfolge, ::testing::Values(Weg::Rs232), WegName);
INSTANTIATE_TEST_SUITE_P(Rs232, OkUndAbbrechen, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
