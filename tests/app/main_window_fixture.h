// Set-up of the main-window tests: the start-up set-up with a simulated card, plus the main window
// loaded on a screen whose size the test chooses, its status line and menu bar, the status timer
// fired by hand, and the live-data refreshes counted.
#pragma once

#include <functional>
#include <string>

#include "app/frame_hooks.h"
#include "app/frame_values.h"
#include "app/main_window.h"
#include "platform/gui/gui.h"
#include "spine_fixture.h"
#include "state/hooks.h"
#include "support/main_window_open.h"
#include "ui/main_toolbar.h"
#include "ui/modeless.h"
#include "ui/status_line.h"

inline int g_schirmHoehe = 768;
inline int g_schirmBreite = 1024;
inline int g_anaDaten = 0;

class HauptfensterTest : public SpineTest {
  protected:
    void SetUp() override {
        SpineTest::SetUp();
        vHauptfensterZuruecksetzen(0);
        vToolbarVergessen();
        vStatuszeileVergessen();
        vFensterListeZuruecksetzen();
        alterStatus_ = pfKartenStatus;
        g_schirmHoehe = 768;
        g_schirmBreite = 1024;
        pfBildschirmGroesse = [](int* h, int* w) {
            *h = g_schirmHoehe;
            *w = g_schirmBreite;
            return 0;
        };
        g_anaDaten = 0;
        pfAnaDatenAktualisieren = [] { ++g_anaDaten; };
    }
    void TearDown() override {
        vHauptfensterWeg();
        pfKartenStatus = alterStatus_;
        pfBildschirmGroesse = GetScreenSize;
        pfAnaDatenAktualisieren = nullptr;
        vHauptfensterZuruecksetzen();
        SpineTest::TearDown();
    }

    // Loads the main window as the start-up does: panel, status line, shown, menu bar built, the
    // timer armed with an interval no test reaches (ticks come from Tick()).
    void Oeffnen() {
        ASSERT_GT(iHauptfensterZeigen(), 0);
        vStatusTimerSetzen(1000.0, 1);
    }
    void Schliessen() {
        if (iHauptPanel > 0) DiscardPanel(iHauptPanel);
        iHauptPanel = 0;
        vToolbarVergessen();
        vStatuszeileVergessen();
    }
    // One tick of the status timer as its interval elapsing; 1 when the callback ran.
    int Tick() { return ScriptFireTimer(iHauptPanel, MAINPANEL_TIMER); }

    int Leiste() const { return GetPanelMenuBar(iHauptPanel); }
    std::string Text(int id) const {
        std::string s;
        if (GetMenuBarAttribute(Leiste(), id, ATTR_ITEM_NAME, &s) != 0) return "<none>";
        return s;
    }
    bool Da(int id) const {
        int v = 0;
        return GetMenuBarAttribute(Leiste(), id, ATTR_ITEM_IS_MENU, &v) == 0;
    }
    int Attribut(int id, int attr) const {
        int v = -1;
        GetMenuBarAttribute(Leiste(), id, attr, &v);
        return v;
    }
    // Items of a menu whose text is `text` (service items are found by text).
    int Anzahl(const std::string& text) const {
        int n = 0;
        for (int id = 1; id < 400; ++id) {
            std::string s;
            if (GetMenuBarAttribute(Leiste(), id, ATTR_ITEM_NAME, &s) == 0 && s == text) ++n;
        }
        return n;
    }

    // The id of the first item whose text is `text`, 0 when none.
    int Finden(const std::string& text) const {
        for (int id = 1; id < 400; ++id) {
            std::string s;
            if (GetMenuBarAttribute(Leiste(), id, ATTR_ITEM_NAME, &s) == 0 && s == text) return id;
        }
        return 0;
    }

    std::string Feld(int f) const {
        char p[80] = "";
        STATUSZEILE_LESEN(p, sizeof p, f);
        return p;
    }
    // The colour code (index of StatusFarben) of a field's background: the status line's fields are
    // the first twelve text boxes of the panel.
    int Farbe(int f) const {
        int n = 0;
        for (int id = 1; id < 200; ++id) {
            int stil = 0;
            if (GetCtrlAttribute(iHauptPanel, id, ATTR_CTRL_STYLE, &stil) != 0 || stil != CTRL_TEXT_BOX)
                continue;
            if (n++ != f) continue;
            int farbe = 0;
            GetCtrlAttribute(iHauptPanel, id, ATTR_TEXT_BGCOLOR, &farbe);
            for (int i = 0; i < STATUS_FARBEN_ANZAHL; ++i)
                if (StatusFarben[i] == farbe) return i;
            return -1;
        }
        return -1;
    }
    void Grab(const std::string& name) { Grab(iHauptPanel, name); }
    void Grab(int panel, const std::string& name) {
        if (const std::string png = Ausgabe(name); !png.empty()) {
            ProcessSystemEvents();
            EXPECT_EQ(ScriptGrabPanel(panel, png), 0);
        }
    }

    // Runs `f` on the top popup once its title holds `titel` and no message box is open (the same
    // popup may come back: a dialog back in its loop after an inner window closed). `wenn`, when
    // given, must hold too (what the previous step caused has happened).
    void Bei(const std::string& titel, std::function<void(int)> f, std::function<bool()> wenn = {}) {
        boxen->Aktion([f] { f(Oben()); },
                      [titel, wenn] {
                          std::string t;
                          return iMeldungPanel() == 0 && Oben() > 0 &&
                                 GetPanelAttribute(Oben(), ATTR_TITLE, &t) == 0 &&
                                 t.find(titel) != std::string::npos && (!wenn || wenn());
                      });
    }

    KartenStatusFunktion alterStatus_ = nullptr;
};
