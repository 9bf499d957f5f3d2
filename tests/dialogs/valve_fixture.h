// Set-up of the valve-window tests: a simulated card with characteristic optimisation, the curves
// and current limits of the data set set by the test, the scripted user on the window, its solenoid
// pages and their graphs, and what the card received.
#pragma once

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devsim/live_values.h"
#include "devsim/special.h"
#include "dialogs/curve_editor.h"
#include "dialogs/valve_dialog.h"
#include "par_fixture.h"
#include "platform/gui/graph.h"
#include "state/device_ident.h"
#include "state/setters.h"

class VentilTest : public ParFensterTest {
  protected:
    // A card of `cardType` with the curve pages (`kurven`); every parameter at its default.
    void Ventil(int cardType, bool kurven = true, devsim::Family family = devsim::Family::Vl6,
                devsim::ServeOptions o = {}) {
        o.card.lenient = false;
        if (const char* t = std::getenv("VALVE_TRACE")) o.tracePath = t;
        Karte(cardType, family, o);
        SET_KL_OPTIMIERUNG(kurven ? 1 : 0);
        SET_DATEN_GEAENDERT(0);
        boxen->Vergessen();
    }
    // Command values and currents of solenoid m's curve in the data set.
    static void Kurve(int m, const std::vector<double>& x, const std::vector<double>& y) {
        SET_MAGNET(m);
        for (int i = 0; i < 11; ++i) {
            iSetParamWert(223, i, nullptr, 0, x[static_cast<std::size_t>(i)]);
            iSetParamWert(224, i, nullptr, 0, y[static_cast<std::size_t>(i)]);
        }
        SET_MAGNET(0);
    }
    static double Punkt(int nr, int m, int i) {
        SET_MAGNET(m);
        double v = 0;
        iGetParamWert(nr, i, nullptr, nullptr, &v);
        SET_MAGNET(0);
        return v;
    }
    static std::vector<double> Gerade(double von, double schritt) {
        std::vector<double> v;
        for (int i = 0; i < 11; ++i) v.push_back(i == 10 ? 100.0 : von + schritt * i);
        return v;
    }

    // --- the window ---
    static ParamEintrag* Haupt(int nr) {
        if (!ParFenster.pEintraege) return nullptr;
        for (int i = 0; i < ParDialog.iAnzahl; ++i)
            if (ParFenster.pEintraege[i].iNummer == nr) return &ParFenster.pEintraege[i];
        return nullptr;
    }
    static ParamEintrag& KurvenEintrag(int m, int k) { return ParFenster.pZusatz[22 * m + k]; }
    static int SeitenPanel(int m) { return KennlinienDaten.iPanel[m]; }
    void Tab(int index) {
        Tun([=]() { SetActiveTabPage(Fenster(), ParFenster.pFormat->iTabCtrl, index); });
    }
    // Types value v into point numeric k (0-10 command values, 11-21 currents) of solenoid m.
    void PunktTippen(int m, int k, double v) {
        Tun([=]() { EXPECT_EQ(ScriptSetValue(SeitenPanel(m), KlkCtrlTabelle.iNumerik[k], v), 0); });
    }
    // Drags on solenoid m's graph from (x0, y0) to (x1, y1).
    void Ziehen(int m, double x0, double y0, double x1, double y1) {
        Tun([=]() { EXPECT_EQ(ScriptGraphDrag(SeitenPanel(m), KLK_GRAPH, x0, y0, x1, y1, 5, 0), 0); });
    }
    void Betaetigung(int an) {
        Tun([=]() {
            const ParamEintrag& e = ParFenster.pEintraege[VentilZustand.iBetaetigungSlot];
            EXPECT_EQ(ScriptSetValue(e.iPanel, e.iCtrl, an), 0);
        });
    }
    void Bilder(const std::string& name, int seiten) {
        if (seiten == 0) {
            Bild(name);
            return;
        }
        for (int s = 0; s < seiten; ++s) {
            Tab(s);
            Bild(name + "_page" + std::to_string(s + 1));
        }
        Tab(0);
    }

    // --- what the card received ---
    // The values written to a position of a group, in order.
    std::vector<std::string> Geschrieben(int gruppe, int position) {
        std::vector<std::string> w;
        for (const auto& x : sim->Writes())
            if (x.group == gruppe && x.position == position) w.push_back(x.value);
        return w;
    }
    // The card's per-solenoid row value of solenoid m at a position of C9h/D9h.
    std::string Zeile(int m, int position) {
        return sim->WithCard([&](devsim::Card& c) {
            auto& rows = c.Special().work.solenoid;
            auto it = rows.find({m, position});
            return it == rows.end() ? std::string() : it->second;
        });
    }
    // The value the card holds for a written real (its wire text read back).
    static double Zahl(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
    static void Geschlossen() {
        EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
        EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 0);
        EXPECT_EQ(ParFenster.pEintraege, nullptr);
    }
};
