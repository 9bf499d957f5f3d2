// Set-up of the parameter-window tests: a simulated card of a family and card type, the data set
// at its defaults for the parameters a window shows, the program ON-Line, a scripted user who types
// into the window and presses its buttons once the window waits in its own loop, and what the card
// received. Its end fails a test that went OFF-Line or saw a box it did not expect
// (support/card_window_check.h); a test that expects either says so (OfflineErlaubt, boxen->Erlaubt).
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devsim/special.h"
#include "dialogs/param_frame.h"
#include "dialogs/parameter_menu.h"
#include "link/link2_fixture.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "platform/util/clock.h"
#include "support/card_window_check.h"
#include "support/menu_pick_window.h"
#include "support/scripted_user.h"
#include "state/addressing.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/program_state.h"

class ParFensterTest : public Link2Test {
  protected:
    void SetUp() override {
        Link2Test::SetUp();
        // The real clock (LinkTest's): the card must answer in these tests, and the link's waits for
        // its answers keep their full length in real time. A faster clock shortens them in real time
        // while the simulated card's delays on a busy machine (its thread waiting for a processor)
        // do not shrink with it: at twice real time a card served half a second late was a time-out,
        // the program went OFF-Line quietly, and the edits of the test never reached the card. A
        // test runs the clock faster only where nothing must come (a card silent or gone).
        iSetParamWert(61, 0, nullptr, 0, 0.0);  // German
        ParTabMerkerSollGenPQ = ParTabMerkerRegler = ParTabMerkerAllgemein = 0;
        RegSymmetrisch[0] = RegSymmetrisch[1] = 0;
        erwartung_ = {};
    }
    void TearDown() override {
        if (boxen) KartenfensterPruefen(*boxen, erwartung_);
        Link2Test::TearDown();
        SetClockSpeed(1);  // for the tests after this one, whatever a test set
    }

    // A card of `cardType`, ON-Line; the controller flag and the second set follow the card type.
    void Karte(int cardType, devsim::Family family = devsim::Family::Vl6, devsim::ServeOptions o = {}) {
        Geraet(family, cardType, o);
        erwartung_.online = true;
        SET_REGLER(cardType);
        SET_PARAMETERSATZ_2(cardType == 2 ? 1 : 0);
        AlleDefaults();
    }

    // Every parameter of the data set at its default, in both sets (twice: some defaults follow
    // others), with the derived resolution factors, as a new data set has them.
    static void AlleDefaults() {
        for (int runde = 0; runde < 2; ++runde) {
            for (int satz : {1, 0}) {
                iSetParamWert(20001, 0, nullptr, satz, 0.0);
                for (int k = 0; ParameterNummern[k] != 0; ++k) {
                    const int nr = ParameterNummern[k];
                    if (nr == 20001 || nr == 61) continue;
                    int typ = -1;
                    void* a = piGetParamAdresse(&typ, nr, 0);
                    if (!a) continue;
                    int n = 1;
                    if (typ == 3) n = iGetParamGroesse(typ, nr) / static_cast<int>(sizeof(int));
                    if (typ == 4) n = iGetParamGroesse(typ, nr) / static_cast<int>(sizeof(double));
                    for (int idx = 0; idx < n; ++idx)
                        if (void* e = piGetParamAdresse(&typ, nr, idx)) iGetParamDefault(e, nr, idx);
                }
            }
            for (int nr : {526, 528, 1522, 1523, 1524, 1525, 1526}) dAufloesungsFaktor(nr, 1);
        }
    }
    // The parameters at their defaults, in both sets.
    static void Defaults(std::initializer_list<int> nummern) {
        for (int satz : {1, 0}) {
            iSetParamWert(20001, 0, nullptr, satz, 0.0);
            for (int nr : nummern) {
                int typ = 0;
                if (void* a = piGetParamAdresse(&typ, nr, 0)) iGetParamDefault(a, nr, 0);
            }
        }
    }
    static void Real(int nr, double v, int satz = 0) {
        const int alt = iGetParamInt(20001, 0);
        iSetParamWert(20001, 0, nullptr, satz, 0.0);
        iSetParamWert(nr, 0, nullptr, 0, v);
        iSetParamWert(20001, 0, nullptr, alt, 0.0);
    }
    static double Wert(int nr, int satz = 0) {
        const int alt = iGetParamInt(20001, 0);
        iSetParamWert(20001, 0, nullptr, satz, 0.0);
        double v = 0;
        iGetParamWert(nr, 0, nullptr, nullptr, &v);
        iSetParamWert(20001, 0, nullptr, alt, 0.0);
        return v;
    }

    // The test takes the program OFF-Line (or may): its end lets that pass.
    void OfflineErlaubt() { erwartung_.offlineErlaubt = true; }
    // The test makes exchanges fail on purpose: OFF-Line and the link's boxes about the failure pass.
    void VerbindungsfehlerErlaubt() { VerbindungsfehlerErlauben(*boxen, erwartung_); }

    // --- the scripted user ---
    // Opens a window as the program does: from a menu pick inside the main loop (RunUserInterface).
    // The window tests open their windows this way; a test that calls a window from its body says
    // why.
    static void AusMenue(const std::function<void()>& fenster) { RunFromMenuPick(fenster); }
    static bool Bereit() { return ParFenster.bSchleife && !ParFenster.bEreignis; }
    // The entry of parameter `nr`; `welches` counts the entries of that number (the second set's).
    static int Index(int nr, int welches = 0) {
        for (int i = 0; i < ParDialog.iAnzahl; ++i)
            if (ParFenster.pEintraege[i].iNummer == nr && welches-- == 0) return i;
        return -1;
    }
    static const ParamEintrag* Eintrag(int nr, int welches = 0) {
        const int i = Index(nr, welches);
        return i < 0 ? nullptr : &ParFenster.pEintraege[i];
    }
    // Types a real or picks a list value in the control of parameter `nr`.
    template <typename T>
    void Eingeben(int nr, T v, int welches) {
        boxen->Aktion(
            [=]() {
                const ParamEintrag* e = Eintrag(nr, welches);
                ASSERT_TRUE(e && e->iCtrl > 0) << nr;
                EXPECT_EQ(ScriptShowTabPage(e->iPanel), 0) << nr;  // its page in front, as the user clicks it
                EXPECT_EQ(ScriptSetValue(e->iPanel, e->iCtrl, v), 0) << nr;
            },
            Bereit);
    }
    void Tippen(int nr, double v, int welches = 0) { Eingeben(nr, v, welches); }
    void Waehlen(int nr, int v, int welches = 0) { Eingeben(nr, v, welches); }
    void Tun(std::function<void()> f) { boxen->Aktion(std::move(f), Bereit); }
    // A step once `bedingung` holds while the window waits for the user (`bereit`), or after 60 s of
    // program time, when the check inside fails. The time counts from when the steps before it are
    // done: the clock runs fast in these tests and a busy machine may take long for those.
    void Sobald(std::function<bool()> bedingung, std::function<void()> f,
                std::function<bool()> bereit = Bereit) {
        auto ende = std::make_shared<double>(-1.0);
        boxen->Aktion(std::move(f), [=]() {
            if (*ende < 0) *ende = Timer() + 60.0;
            return bereit() && (bedingung() || Timer() > *ende);
        });
    }
    void Seite(int index) {
        Tun([=]() { SetActiveTabPage(Fenster(), ParFenster.pFormat->iTabCtrl, index); });
    }
    void Ok() {
        Tun([]() { ScriptCommit(Fenster(), ParFenster.pFormat->iOkButton); });
    }
    void Abbrechen() {
        Tun([]() { ScriptCommit(Fenster(), ParFenster.pFormat->iAbbrechenButton); });
    }
    static int Fenster() { return ParFenster.pFormat->iPanel[0]; }

    // Grabs the open window into TERV_TEST_OUTPUT/<name>.png.
    void Bild(const std::string& name) {
        Tun([name]() {
            const char* aus = std::getenv("TERV_TEST_OUTPUT");
            if (!aus) return;
            std::filesystem::create_directories(aus);
            EXPECT_EQ(ScriptGrabPanel(Fenster(), std::string(aus) + "/" + name + ".png"), 0);
        });
    }

    // --- what the card received ---
    // Value writes in order, as "C1/20 '1.5'".
    std::vector<std::string> Schreibzugriffe() {
        std::vector<std::string> w;
        for (const auto& t : sim->Trace()) {
            const auto p = t.find("] write ");
            const auto q = p == std::string::npos ? t.find(" write ") : p;
            if (q == std::string::npos || t.find("group write") != std::string::npos) continue;
            const std::string was = t.substr(t.find("write ", q) + 6);
            if (was.rfind("B6/", 0) != 0) w.push_back(was);  // the data-set stamp of A4h aside
        }
        return w;
    }
    static std::string Liste(const std::vector<std::string>& w) {
        std::string t;
        for (const auto& s : w) t += "[" + s + "] ";
        return t;
    }
    // The writes without the choices of the parameter set (83h/20h).
    std::vector<std::string> OhneSatzwahl() {
        std::vector<std::string> w;
        for (const auto& s : Schreibzugriffe())
            if (s.rfind("83/", 0) != 0) w.push_back(s);
        return w;
    }
    int Befehle(int code) {
        char t[32];
        std::snprintf(t, sizeof t, "command %02X", code);
        int n = 0;
        for (const auto& l : sim->Trace()) n += l.find(t) != std::string::npos ? 1 : 0;
        return n;
    }
    // The wire text of a stored value, as a write sends it.
    static std::string Draht(int nr, int satz = 0) {
        const int alt = iGetParamInt(20001, 0);
        iSetParamWert(20001, 0, nullptr, satz, 0.0);
        char t[48];
        WertZuText(t, nr, 0);
        iSetParamWert(20001, 0, nullptr, alt, 0.0);
        return t;
    }
    std::string KartenWert(int satz, int group, int position) {
        return sim->WithCard([&](devsim::Card& c) { return c.ValueInSet(satz, group, position); });
    }
    // The card holds the data set's values of `nummern` (in both sets where the card keeps two) and
    // has kept them, as after a data set sent and kept with A4h.
    void KarteHaeltDatensatz(std::initializer_list<int> nummern) {
        JedeStelle(nummern, [this](int nr, int satz, int gruppe, int position) {
            const std::string wert = Draht(nr, satz);
            sim->WithCard([&](devsim::Card& c) { c.SetValueInSet(satz, gruppe, position, wert); });
        });
        sim->WithCard([](devsim::Card& c) { devsim::Keep(c); });
    }
    // Every value of `nummern` on the card, in both sets where the card keeps two, is the data set's.
    void KarteGleichDatensatz(std::initializer_list<int> nummern) {
        JedeStelle(nummern, [this](int nr, int satz, int gruppe, int position) {
            EXPECT_EQ(KartenWert(satz, gruppe, position), Draht(nr, satz)) << nr << " in set " << satz;
        });
    }

  private:
    KartenfensterErwartung erwartung_;

    // f(nr, set, write group, position) for each parameter and each set the card keeps it in. A
    // slot that two of the parameters share (91 and 105 without capability 43) holds one value on
    // the card and is left out.
    void JedeStelle(std::initializer_list<int> nummern, const std::function<void(int, int, int, int)>& f) {
        std::map<std::pair<int, int>, int> nutzer;
        for (int nr : nummern) {
            int gruppe = 0;
            const int position = iGetParamSchreibBefehl(&gruppe, nr, 0);
            ++nutzer[{gruppe, position}];
        }
        for (int nr : nummern) {
            int gruppe = 0;
            const int position = iGetParamSchreibBefehl(&gruppe, nr, 0);
            if (nutzer[{gruppe, position}] > 1) continue;
            const bool zwei =
                sim->WithCard([&](devsim::Card& c) { return c.IsSetPosition(gruppe, position); });
            for (int satz = 0; satz <= (zwei ? 1 : 0); ++satz) f(nr, satz, gruppe, position);
        }
    }
};
