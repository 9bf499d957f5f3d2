// The controls whose change selects what drives the axis, in the windows that hold them, driven by
// the scripted user against the simulated card: the window opens with the keyboard focus off them,
// and the keys a user presses at opening (Down, Up, Space, a letter) write none of them to the card
// and ask nothing; once the user has put the focus on one (Tab, a click), the same key changes it
// as before and the card gets the write.
#include <QApplication>
#include <functional>

#include "devsim/fieldbus.h"
#include "dialogs/fieldbus_menu.h"
#include "dialogs/valve_dialog.h"
#include "konfig_fixture.h"
#include "platform/gui/gui_internal.h"
#include "state/profiles.h"
#include "state/setters.h"

namespace {

class Steuerwahl : public KonfigTest {
  protected:
    void TearDown() override {
        vInitProfile();  // the store empty, as the other suites expect it
        KonfigTest::TearDown();
    }
    // The widget that holds the keyboard focus of the open window.
    static QWidget* Fokus() {
        const gui::Panel* p = gui::FindPanel(Fenster());
        return p && p->window ? p->window->focusWidget() : nullptr;
    }
    static QWidget* Widget(int nr) {
        const ParamEintrag* e = Eintrag(nr);
        const gui::Control* c = e && e->iCtrl > 0 ? gui::FindControl(e->iPanel, e->iCtrl) : nullptr;
        return c ? c->widget.data() : nullptr;
    }
    // Whether the control of parameter `nr` is marked as moving the machine.
    static int Markiert(int nr) {
        const ParamEintrag* e = Eintrag(nr);
        int bewegt = -1;
        if (e && e->iCtrl > 0) GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_MOVES_MACHINE, &bewegt);
        return bewegt;
    }
    // A key to whatever holds the window's keyboard focus.
    static void Taste(int taste) { ScriptKey(Fenster(), 0, taste); }
    // Whether the card got a write at the place of parameter `nr`.
    bool Geschrieben(int nr) {
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, nr, 0);
        for (const auto& x : sim->Writes())
            if (x.group == gruppe && x.position == position) return true;
        return false;
    }
};

// How the user puts the focus on the control before the key.
enum class Weg2 { Tab, Klick };

struct Fall {
    const char* fenster;
    std::function<void()> karte;
    void (*oeffnen)();
    std::vector<int> markiert;  // the entries marked as moving the machine
    bool nurMarkierte;          // every value control of the window is marked: no write at opening at all
    int nr;                     // the entry the user then operates
    Weg2 weg;
    int taste;
    const char* frage;  // the question its change asks first (answered Yes); nullptr none
    const char* ende;   // the question the way out asks then (answered Yes); nullptr none
};

// One test per case of the table, so that each stays short on a busy machine (the eight in one test
// took 38 s at sixteen jobs beside 32 busy loops).
class SteuerwahlTaste : public Steuerwahl {
  protected:
    void Bedienen(std::size_t nur) {
        const auto regler = [this]() { Konfig(2); };
        const auto betriebsart = [this]() {
            Konfig(0, devsim::Family::Qmr, {}, [] {
                SET_FEATURE_42(1);
                SET_FEATURE_50(1);
            });
            // The operating mode the key selects adapts the command value's signal type, and says so.
            boxen->Erlaubt("Der Signaltyp wird angepasst");
        };
        // An enhanced controller with a CANopen interface, controller mode 3 in the data set and on the
        // card, the card holding the window's values.
        const auto feldbus = [this]() {
            Konfig(2, devsim::Family::Vl6, devsim::FieldbusIdent(devsim::Family::Vl6, 2, 'C'));
            vInitProfile();
            SetzeInt(41, 3);
            SetzeInt(201, 3);
            for (int nr : {41, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 1211})
                if (KlasseHat(nr)) ParFensterTest::KarteHaeltDatensatz({nr});
            boxen->Vergessen();
        };
        // A controller with Local Control and the enable held: direct actuation can be switched on.
        const auto ventil = [this]() {
            Karte(2);
            SET_KL_OPTIMIERUNG(0);
            SET_STEUERBYTE(1, 3);
            SET_DATEN_GEAENDERT(0);
            boxen->Vergessen();
        };
        // The same with the solenoid pages: the switch lies on the first tab page.
        const auto ventilSeiten = [this, ventil]() {
            ventil();
            SET_KL_OPTIMIERUNG(1);
        };
        const std::vector<int> geraetefunktionen = {41, 42, 43, 44, 45, 46, 47, 48};
        const std::vector<int> modi = {121, 251, 252};
        const std::vector<int> busmodi = {201, 202, 210};
        const std::vector<int> schalter = {501};
        constexpr int runter = VAL_DOWN_ARROW_VKEY, hoch = VAL_UP_ARROW_VKEY, leer = ' ';
        const char* ein = "unkontrollierbare";
        const char* aus = "andere Position";
        // clang-format off
    const Fall faelle[] = {
        {"Reglermodus: the mode, Down", regler, vKonfigReglerModus, geraetefunktionen, true, 41, Weg2::Tab, runter, nullptr, nullptr},
        {"Reglermodus: the mode, Up", regler, vKonfigReglerModus, geraetefunktionen, true, 41, Weg2::Tab, hoch, nullptr, nullptr},
        {"Reglermodus: the control sense", regler, vKonfigReglerModus, geraetefunktionen, true, 42, Weg2::Tab, runter, nullptr, nullptr},
        {"Betriebsart: the operating mode", betriebsart, vKonfigBetriebsart, modi, true, 121, Weg2::Tab, runter, nullptr, nullptr},
        {"Feldbus Parameter: the operating mode", feldbus, vKonfigFeldbusParameter, busmodi, false, 202, Weg2::Tab, hoch, nullptr, nullptr},
        {"Ventile: direct actuation, Tab", ventil, vParameterVentile, schalter, false, 501, Weg2::Tab, leer, ein, aus},
        {"Ventile: direct actuation, click", ventil, vParameterVentile, schalter, false, 501, Weg2::Klick, leer, ein, aus},
        {"Ventile with solenoid pages: direct actuation, Tab", ventilSeiten, vParameterVentile, schalter, false, 501, Weg2::Tab, leer, ein, aus},
    };
        // clang-format on
        {
            ASSERT_LT(nur, std::size(faelle));
            const Fall& f = faelle[nur];
            SCOPED_TRACE(f.fenster);
            f.karte();
            sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
            // Nothing of the marked entries written, nothing asked (`fragen` questions seen).
            const auto nichtsGeschrieben = [this, &f](int fragen) {
                for (int nr : f.markiert) EXPECT_FALSE(Geschrieben(nr)) << nr;
                if (f.nurMarkierte) {
                    EXPECT_TRUE(sim->Writes().empty());
                }
                if (f.frage) {
                    EXPECT_EQ(boxen->Anzahl(f.frage), fragen);
                }
            };
            Tun([&]() {
                for (int nr : f.markiert) {
                    if (Eintrag(nr)) {
                        EXPECT_EQ(Markiert(nr), 1) << nr;
                    }
                }
                ASSERT_NE(Fokus(), nullptr);
                for (int nr : f.markiert) EXPECT_NE(Fokus(), Widget(nr)) << nr;
                for (int taste :
                     {static_cast<int>(' '), VAL_DOWN_ARROW_VKEY, VAL_UP_ARROW_VKEY, static_cast<int>('D')}) {
                    Taste(taste);
                    // Space opens the list of a ring that holds the focus: the user closes it, and the
                    // window is the active one again, as the window system makes it.
                    if (QWidget* liste = QApplication::activePopupWidget()) {
                        liste->close();
                        gui::FindPanel(Fenster())->window->activateWindow();
                        ProcessSystemEvents();
                    }
                }
            });
            Tun([&]() { nichtsGeschrieben(0); });
            // Keys that went into a field are text typed there, which waits in it: the user leaves
            // the field by Tab, the range box says why, and the field shows its value again.
            QWidget* feld = nullptr;
            Tun([&]() {
                if (Fokus() && Fokus()->inherits("QAbstractSpinBox")) {
                    feld = Fokus();
                    boxen->AntwortOk();
                    Taste(VAL_TAB_VKEY);
                }
            });
            Tun([&]() {
                if (feld) {
                    EXPECT_EQ(Fokus(), feld) << "the refused field has the focus back";
                }
            });
            // The user puts the focus on the control, then presses the key.
            Tun([&]() {
                if (f.weg == Weg2::Tab) {
                    for (int k = 0; k < 30 && Fokus() != Widget(f.nr); ++k) Taste(VAL_TAB_VKEY);
                } else {
                    // The click switches it; the question it asks is answered No: it stays as it was.
                    const ParamEintrag* e = Eintrag(f.nr);
                    EXPECT_EQ(ScriptClick(e->iPanel, e->iCtrl, EVENT_LEFT_CLICK), 0);
                }
            });
            Tun([&]() {
                ASSERT_EQ(Fokus(), Widget(f.nr));
                nichtsGeschrieben(f.weg == Weg2::Klick ? 1 : 0);
                if (f.frage) boxen->Antwort(TASTE_JA, f.frage);
                Taste(f.taste);
            });
            Tun([&]() {
                EXPECT_TRUE(Geschrieben(f.nr)) << "the key acts where the user put the focus";
                if (f.ende) boxen->Antwort(TASTE_JA, f.ende);
            });
            Abbrechen();
            AusMenue(f.oeffnen);
            EXPECT_EQ(boxen->OffeneAktionen(), 0);
            EXPECT_EQ(boxen->OffeneAntworten(), 0);
            EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
        }
    }
};
INSTANTIATE_TEST_SUITE_P(Rs232, SteuerwahlTaste, ::testing::Values(Weg::Rs232), WegName);

TEST_P(SteuerwahlTaste, KeysOperateOnlyWhereTheUserPutTheFocusTheModeDown) {
    Bedienen(0);
}
TEST_P(SteuerwahlTaste, KeysOperateOnlyWhereTheUserPutTheFocusTheModeUp) {
    Bedienen(1);
}
TEST_P(SteuerwahlTaste, KeysOperateOnlyWhereTheUserPutTheFocusTheControlSense) {
    Bedienen(2);
}
TEST_P(SteuerwahlTaste, KeysOperateOnlyWhereTheUserPutTheFocusTheOperatingMode) {
    Bedienen(3);
}
TEST_P(SteuerwahlTaste, KeysOperateOnlyWhereTheUserPutTheFocusTheFieldbusOperatingMode) {
    Bedienen(4);
}
TEST_P(SteuerwahlTaste, KeysOperateOnlyWhereTheUserPutTheFocusDirectActuationByTab) {
    Bedienen(5);
}
TEST_P(SteuerwahlTaste, KeysOperateOnlyWhereTheUserPutTheFocusDirectActuationByClick) {
    Bedienen(6);
}
TEST_P(SteuerwahlTaste, KeysOperateOnlyWhereTheUserPutTheFocusDirectActuationByTabWithSolenoidPages) {
    Bedienen(7);
}

// While direct actuation is on, a write of a current limit drives its solenoid: keys then operate
// those fields only where the user put the focus, not where the program left it (the range check,
// the service password). Off again, they are plain fields.
TEST_P(Steuerwahl, CurrentLimitsMoveTheMachineWhileDirectActuationIsOn) {
    Karte(2);
    SET_KL_OPTIMIERUNG(0);
    SET_STEUERBYTE(1, 3);
    SET_DATEN_GEAENDERT(0);
    boxen->Vergessen();
    const auto markiert = [](int erwartet) {
        for (int nr : {11, 12, 13, 14}) {
            if (Eintrag(nr)) {
                EXPECT_EQ(Markiert(nr), erwartet) << nr;
            }
        }
    };
    const auto schalten = [this](int an) {
        Tun([=]() {
            const ParamEintrag* e = Eintrag(501);
            EXPECT_EQ(ScriptSetValue(e->iPanel, e->iCtrl, an), 0);
        });
    };
    Tun([&]() { markiert(0); });
    boxen->Antwort(TASTE_JA, "unkontrollierbare");
    schalten(1);
    Tun([&]() {
        markiert(1);
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
        // The program puts the focus on Imax A; the keys typed there act on nothing.
        const ParamEintrag* e = Eintrag(12);
        SetActiveCtrl(e->iPanel, e->iCtrl);
        for (int taste : {static_cast<int>('6'), static_cast<int>('5'), VAL_UP_ARROW_VKEY, VAL_ENTER_VKEY})
            Taste(taste);
    });
    Tun([this]() {
        EXPECT_FALSE(Geschrieben(12));
        EXPECT_TRUE(sim->Writes().empty());
    });
    // The user clicks into the field and enters a value: written, and solenoid A driven at full scale.
    Tun([]() {
        const ParamEintrag* e = Eintrag(12);
        EXPECT_EQ(ScriptClick(e->iPanel, e->iCtrl, EVENT_LEFT_CLICK), 0);
    });
    Tippen(12, 650);
    Tun([this]() {
        EXPECT_TRUE(Geschrieben(12));
        EXPECT_TRUE(Geschrieben(502));
    });
    boxen->Antwort(TASTE_JA, "andere Position");
    schalten(0);
    Tun([&]() { markiert(0); });
    Abbrechen();
    AusMenue(vParameterVentile);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(boxen->OffeneAntworten(), 0);
    EXPECT_EQ(VentilZustand.iBetaetigung, 0);
}

INSTANTIATE_TEST_SUITE_P(Rs232, Steuerwahl, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
