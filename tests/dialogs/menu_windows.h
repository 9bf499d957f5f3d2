// The windows of the main window's menus that hold a field whose value is written to the card, as
// the tests that type into windows reach them: the main window loaded as the start-up loads it, its
// menu bar built by the program for the card, and each window opened by a pick of its item inside
// the main loop. The rows come from the menu bar: every item the bar holds for a card type is either
// a window here (with the card state that offers it: the controller mode, the options it needs) or
// named as one without such a field; an item the bar holds but leaves dimmed in every state tried
// fails its row by name.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "konfig_fixture.h"
#include "menu/menu_callbacks.h"
#include "operation/command_windows.h"
#include "operation/setpoint_preset.h"
#include "state/hooks.h"
#include "support/main_window_open.h"
#include "ui/main_file.h"
#include "ui/main_toolbar.h"
#include "ui/menu_rules.h"
#include "ui/modeless.h"
#include "ui/status_line.h"

// The window system's entry point for keys, as QTest's window functions use it (Qt GUI).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

// The card types of both families that the simulated card plays.
struct KartenArt {
    const char* name;
    devsim::Family familie;
    int typ;
};
inline constexpr KartenArt kKartenArten[] = {
    {"QmrAmplifier", devsim::Family::Qmr, 0},  {"QmrController", devsim::Family::Qmr, 1},
    {"QmrEnhanced", devsim::Family::Qmr, 2},   {"Vl6Amplifier", devsim::Family::Vl6, 0},
    {"Vl6Controller", devsim::Family::Vl6, 1}, {"Vl6Enhanced", devsim::Family::Vl6, 2},
};

// How a window holds its fields: a parameter or configuration window (the parameter-window frame
// with OK and Abbrechen), or the setpoint preset, a command window whose value goes to the card
// while the preset is on.
enum class FensterArt { Parameter, Sollwertvorgabe };

// A window of the menus with a field or choice written to the card, and the card state that offers its
// item: the controller modes (parameter 41) tried in this order until the bar offers it (none: the
// mode the card starts with), the options of the device it needs, and the question before it.
struct MenuFenster {
    int item;
    const char* name;
    FensterArt art;
    std::initializer_list<int> modi;
    void (*optionen)();      // capabilities of the device beyond its ident; nullptr: none
    char bus;                // the fieldbus letter of the ident the item needs; 0: the card's own
    const char* warnung;     // a part of the question before the window, answered Yes; nullptr: none
    bool steuerung = false;  // Local Control and the enable on (a command of the Befehle menu)
    bool zahlfelder = true;  // fields for typed values; false: choices alone (rings, switches)
};

namespace menu_fenster {
// The efficiency of the hydraulic motor: a family-one controller whose ident carries it.
inline void Wirkungsgrad() {
    if (GET_VL6_FAMILIE() != 0 || GET_KARTENTYP() != 1) return;
    SET_WIRKUNGSGRAD_1(1);
    SET_WIRKUNGSGRAD_2(1);
}
// The position selection of the manual operation (parameter 601): a family-two amplifier whose type
// text offers it.
inline void Positionswahl() {
    if (GET_VL6_FAMILIE() == 1 && GET_KARTENTYP() == 0) SET_FEATURE_57(1);
}
}  // namespace menu_fenster

// Controller modes of the controller kind 0 (Rampen and Betriebsart are offered there) and of kind 1
// (Sollwert Generator, Regler, Allgemein), as state/device_ident.cpp derives the kind.
inline constexpr std::initializer_list<int> kModusOhneRegler = {0, 1, 2};
inline constexpr std::initializer_list<int> kModusRegler = {4, 9, -9};

inline const MenuFenster kMenuFenster[] = {
    {MENU_MENU2_PUNKT1, "Ventile", FensterArt::Parameter, {}, nullptr, 0, "Ventil"},
    {MENU_MENU2_PUNKT6,
     "Hydromotor",
     FensterArt::Parameter,
     {-3, -4},
     menu_fenster::Wirkungsgrad,
     0,
     nullptr},
    {MENU_MENU2_PUNKT2, "Rampen", FensterArt::Parameter, kModusOhneRegler, nullptr, 0, nullptr},
    {MENU_MENU2_PUNKT3, "SollwertGenerator", FensterArt::Parameter, kModusRegler, nullptr, 0, nullptr},
    {MENU_MENU2_PUNKT4, "Regler", FensterArt::Parameter, kModusRegler, nullptr, 0, nullptr},
    {MENU_MENU2_PUNKT5, "Allgemein", FensterArt::Parameter, kModusRegler, nullptr, 0, nullptr},
    {MENU_MENU3_PUNKT3, "SignalSkalierung", FensterArt::Parameter, {}, nullptr, 0, nullptr},
    {MENU_MENU3_PUNKT8, "Analogausgang", FensterArt::Parameter, {}, nullptr, 0, nullptr},
    // Windows of choices alone: a key typed into them must not reach the card either.
    {MENU_MENU3_PUNKT1, "Reglermodus", FensterArt::Parameter, {}, nullptr, 0, nullptr, false, false},
    {MENU_MENU3_PUNKT2, "Betriebsart", FensterArt::Parameter, kModusOhneRegler, nullptr, 0, nullptr, false,
     false},
    {MENU_MENU3_PUNKT4, "DigitaleEA", FensterArt::Parameter, {}, nullptr, 0, nullptr, false, false},
    {MENU_MENU3_PUNKT9,
     "Handbedienung",
     FensterArt::Parameter,
     {},
     menu_fenster::Positionswahl,
     0,
     nullptr,
     false,
     false},
    {MENU_MENU5_PUNKT2, "FeldbusParameter", FensterArt::Parameter, {}, nullptr, 'C', nullptr, false, false},
    {MENU_MENU4_PUNKT5, "Sollwertvorgabe", FensterArt::Sollwertvorgabe, {}, nullptr, 0, nullptr, true},
};

// The items of the bar that open no window with a field or choice written to the card (files, the
// interface and language of the program, commands without a typed value, live displays, help), and
// those whose windows type into other kinds of control than the parameter fields (the profile
// table, the ADC points).
inline constexpr int kOhneFeld[] = {
    MENU_MENU1_PUNKT1,  MENU_MENU1_PUNKT2, MENU_MENU1_PUNKT3, MENU_MENU1_PUNKT4, MENU_MENU1_PUNKT5,
    MENU_MENU1_PUNKT6,  MENU_MENU1_PUNKT7, MENU_MENU1_PUNKT8, MENU_MENU1_PUNKT9, MENU_MENU1_PUNKT10,
    MENU_MENU1_PUNKT11, MENU_MENU8_PUNKT1, MENU_MENU3_PUNKT5, MENU_MENU3_PUNKT6, MENU_MENU3_PUNKT7,
    MENU_MENU3_PUNKT10, MENU_MENU4_PUNKT1, MENU_MENU4_PUNKT2, MENU_MENU4_PUNKT3, MENU_MENU4_PUNKT4,
    MENU_MENU5_PUNKT1,  MENU_MENU9_PUNKT1, MENU_MENU9_PUNKT2, MENU_MENU9_PUNKT3, MENU_MENU6_PUNKT1,
    MENU_MENU6_PUNKT2,  MENU_MENU6_PUNKT3, MENU_MENU6_PUNKT4, MENU_MENU7_PUNKT1, MENU_MENU7_PUNKT2,
    MENU_MENU7_PUNKT3,  MENU_MENU7_PUNKT4, MENU_MENU7_PUNKT5, MENU_MENU7_PUNKT6, MENU_MENU7_PUNKT7,
};

// The menus of the bar (not items).
inline bool IstMenue(int id) {
    for (int m : {MENU_MENU1, MENU_MENU2, MENU_MENU3, MENU_MENU4, MENU_MENU5, MENU_MENU6, MENU_MENU7,
                  MENU_MENU8, MENU_MENU9})
        if (id == m) return true;
    return false;
}

class MenuFensterTest : public KonfigTest {
  protected:
    void SetUp() override {
        KonfigTest::SetUp();
        vMenueCallbacksSetzen();
    }
    void TearDown() override {
        HauptfensterWeg();
        KonfigTest::TearDown();
    }

    const KartenArt& Art() const { return kKartenArten[karte_]; }
    const MenuFenster& Menue() const { return *fenster_; }
    bool Befehl() const { return fenster_ && fenster_->art == FensterArt::Sollwertvorgabe; }

    // The rows of card type `karte`: each window of the table (with fields for typed values, or
    // `auchAuswahl` those of choices alone too) whose item the bar holds for the card type, with a
    // fresh card and program state and the main window open. An item the bar holds but
    // dims in every state tried fails by name; the card type sweeps at least one window.
    template <typename F>
    void JedesFenster(int karte, F zeile, const char* fehler = nullptr, bool auchAuswahl = false) {
        karte_ = karte;
        int zeilen = 0;
        for (const MenuFenster& f : kMenuFenster) {
            if (!f.zahlfelder && !auchAuswahl) continue;
            fenster_ = &f;
            {
                SCOPED_TRACE(std::string(Art().name) + " " + f.name);
                const Angebot a = Bereitstellen(fehler);
                if (HasFatalFailure()) return;
                if (a == Angebot::Gedimmt)
                    ADD_FAILURE() << "the bar holds \"" << f.name
                                  << "\" but dims it in every card state tried";
                if (a == Angebot::Ja) {
                    ++zeilen;
                    zeile();
                    if (HasFatalFailure()) return;
                }
                // The row's end (what the card window check finds in it) under the row's name.
                TearDown();
            }
            SetUp();
        }
        EXPECT_GT(zeilen, 0) << "the card type offers no window of the table";
    }

    enum class Angebot { Nein, Gedimmt, Ja };
    // The card of the row, ON-Line, the main window open with the bar the program builds for it, in
    // the first state of the row that offers the item.
    Angebot Bereitstellen(const char* fehler = nullptr) {
        const MenuFenster& f = Menue();
        std::string kennung;
        if (f.bus) {
            kennung = devsim::DefaultIdent(Art().familie, Art().typ);
            if (kennung.size() > 9) kennung[9] = f.bus;
        }
        Konfig(Art().typ, Art().familie, kennung, f.optionen);
        if (HasFatalFailure()) return Angebot::Nein;
        if (fehler) {
            devsim::Fault x;
            std::string meldung;
            EXPECT_TRUE(devsim::ParseFault(fehler, x, meldung)) << meldung;
            sim->SetFaults({x});
        }
        if (f.steuerung) SET_STEUERBYTE(1, 3);
        Hauptfenster();
        if (HasFatalFailure()) return Angebot::Nein;
        // The mode the card starts with first, then the row's own.
        const int start = Int(41);
        std::vector<int> modi{start};
        for (int m : f.modi)
            if (m != start) modi.push_back(m);
        bool gehalten = false;
        for (int m : modi) {
            SetzeInt(41, m);
            MENUE_AKTUALISIEREN(1);
            if (!Gehalten(f.item)) continue;
            gehalten = true;
            if (Gedimmt(f.item)) continue;
            // The data set of that mode within its limits, the card holding it.
            InGrenzen();
            KarteHaeltDatensatz(Vorhandene());
            SET_DATEN_GEAENDERT(0);
            MENUE_AKTUALISIEREN(1);
            boxen->Vergessen();
            return Gedimmt(f.item) ? Angebot::Gedimmt : Angebot::Ja;
        }
        return gehalten ? Angebot::Gedimmt : Angebot::Nein;
    }

    // --- the main window ---
    void Hauptfenster() {
        vHauptfensterZuruecksetzen(0);
        ASSERT_GT(iHauptfensterZeigen(), 0);
        vStatusTimerSetzen(1000.0, 1);  // no poll of its own in between the row's steps
    }
    void HauptfensterWeg() {
        vHauptfensterWeg();
        vHauptfensterZuruecksetzen();
    }
    static int Leiste() { return iHauptPanel > 0 ? GetPanelMenuBar(iHauptPanel) : 0; }
    static bool Gehalten(int id) {
        int v = 0;
        return Leiste() > 0 && GetMenuBarAttribute(Leiste(), id, ATTR_ITEM_IS_MENU, &v) == 0;
    }
    static bool Gedimmt(int id) {
        int v = 1;
        GetMenuBarAttribute(Leiste(), id, ATTR_ITEM_DIMMED, &v);
        return v != 0;
    }
    // The items the bar holds now, in the order the program refreshes them.
    static std::vector<int> Punkte() {
        std::vector<int> p;
        for (int id : MenuePunktNummern)
            if (!IstMenue(id) && Gehalten(id)) p.push_back(id);
        return p;
    }
    // The mnemonic letters of the bar's menus (the letter after "__" in their titles).
    static std::vector<char> MenueBuchstaben() {
        std::vector<char> b;
        for (int id : MenuePunktNummern) {
            std::string t;
            if (!IstMenue(id) || !Gehalten(id) || GetMenuBarAttribute(Leiste(), id, ATTR_ITEM_NAME, &t) != 0)
                continue;
            const auto p = t.find("__");
            if (p != std::string::npos && p + 2 < t.size())
                b.push_back(static_cast<char>(std::toupper(t[p + 2])));
        }
        return b;
    }

    // The row's window from a pick of its item in the main window's menu bar, inside the main loop,
    // with the question before it answered Yes. The steps queued before run in its loop. Fails when
    // no window came (the first step, which every row queues, never ran).
    void Oeffnen() {
        if (Menue().warnung && Art().familie == devsim::Family::Qmr)
            boxen->Antwort(TASTE_JA, Menue().warnung);
        geoeffnet_ = false;
        const int item = Menue().item;
        QTimer::singleShot(0, QCoreApplication::instance(), [item]() {
            EXPECT_EQ(ScriptMenuPick(Leiste(), item), 0) << "the menu pick of the window";
            QuitUserInterface(0);
        });
        EXPECT_EQ(RunUserInterface(), 0);
        EXPECT_TRUE(geoeffnet_) << "the pick of \"" << Menue().name << "\" opened no window";
        EXPECT_EQ(Befehl() ? iSollwertPanel() : GET_DIALOG_OFFEN(), 0) << "the window did not close";
        boxen->AktionenVerwerfen();
    }

    // The row's window waits for the user in its own loop.
    bool Bereit() const {
        if (Befehl()) return iSollwertPanel() > 0 && iBefehlFensterWartet();
        return ParFensterTest::Bereit();
    }
    int Panel() const { return Befehl() ? iSollwertPanel() : Fenster(); }
    // Its first step: the window is there (and active, as after the user's pick).
    void Erst(std::function<void()> f) {
        boxen->Aktion(
            [this, f = std::move(f)]() {
                geoeffnet_ = true;
                Aktivieren();
                f();
            },
            [this]() { return Bereit(); });
    }
    void Danach(std::function<void()> f) {
        boxen->Aktion(std::move(f), [this]() { return Bereit(); });
    }

    QWindow* FensterGriff() const {
        gui::Panel* p = gui::FindPanel(Panel());
        return p && p->window ? p->window->window()->windowHandle() : nullptr;
    }
    void Aktivieren() const {
        if (gui::Panel* p = gui::FindPanel(Panel()); p && p->window) p->window->window()->activateWindow();
        ProcessSystemEvents();
    }
    // A key pressed and let go while the window has the keyboard, as the window system gives it.
    void Taste(int taste, Qt::KeyboardModifiers mods, const QString& text) const {
        QWindow* w = FensterGriff();
        ASSERT_NE(w, nullptr);
        qt_handleKeyEvent(w, QEvent::KeyPress, taste, mods, text);
        qt_handleKeyEvent(w, QEvent::KeyRelease, taste, mods, text);
    }

    int karte_ = 0;
    const MenuFenster* fenster_ = nullptr;
    bool geoeffnet_ = false;
};
