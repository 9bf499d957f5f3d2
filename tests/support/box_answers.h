// Answers the message boxes (MELDUNG) that the code under test shows, for every test program: while
// a BoxWaechter lives, each box gets the planned answer when one is queued, else No (or OK where
// there is no No), and each box's title and text are recorded. A box without buttons (a please-wait
// notice) is recorded once and left alone. The answers run from the scripted user's loop hook
// (ScriptSetLoopHook, which the guard takes over), so loops that run before a box opens (settling
// input, transfers) leave them be.
//
// A box counts as expected once the test took it into account: a planned answer took it, a look of
// the test found it (Anzahl, Hinweise; Kaesten, Meldungen and MitKnoepfen hand the test them all),
// or Erlaubt names it. Unerwartete gives the rest, which a card-window test's end fails on
// (tests/support/card_window_check.h); Bericht lists every box for a failure message.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/util/clock.h"
#include "support/scripted_user.h"
#include "ui/message_box.h"

struct GesehenerKasten {
    std::string titel;
    std::string text;
    bool knoepfe = true;
    double zeit = 0.0;              // the program clock when the box was first seen
    mutable bool erwartet = false;  // the test took it into account (see above)
};

class BoxWaechter {
  public:
    BoxWaechter() {
        ScriptBegin();
        ScriptSetLoopHook([this]() { Schleife(); });
    }
    ~BoxWaechter() {
        ScriptSetLoopHook({});
        ScriptEnd();
    }
    BoxWaechter(const BoxWaechter&) = delete;
    BoxWaechter& operator=(const BoxWaechter&) = delete;

    // Queues the press of TASTE_JA, TASTE_NEIN or TASTE_ABBR for the next box with buttons whose
    // text holds `teil` (any box for the empty text).
    void Antwort(int knopf, std::string teil = {}) { plan_.push_back({knopf, std::move(teil), 0, {}}); }
    // As Antwort, and `gesehen` runs when the box is there, before the answer: to look at what was
    // done before the question.
    void Antwort(int knopf, std::string teil, std::function<void()> gesehen) {
        plan_.push_back({knopf, std::move(teil), 0, std::move(gesehen)});
    }
    // Queues a key (VAL_ENTER_VKEY, VAL_ESC_VKEY) for the next box with buttons whose text holds
    // `teil`: pressed where the box has its keyboard focus, as a user's. A box the key leaves open
    // fails the running test and is answered No (OK) at the next wait.
    void Taste(int taste, std::string teil = {}) { plan_.push_back({0, std::move(teil), taste, {}}); }
    // Queues the OK of the next box that shows OK alone (its second button).
    void AntwortOk() { Antwort(TASTE_NEIN); }
    // Queues a step of the user in a dialog: it runs at a loop wait while no message box is open,
    // one step per wait.
    void Aktion(std::function<void()> f) { aktionen_.push_back({std::move(f), {}}); }
    // As Aktion, run only at a wait where `bereit` holds (a dialog back in its own loop); the steps
    // behind it wait too.
    void Aktion(std::function<void()> f, std::function<bool()> bereit) {
        aktionen_.push_back({std::move(f), std::move(bereit)});
    }
    // Queues a press of Cancel in the progress panel (FORTSCHRITT) as soon as one is open.
    void FortschrittAbbrechen() {
        Aktion([this]() {
            if (iFortschrittPanel())
                ScriptCommit(iFortschrittPanel(), ABBR);
            else
                FortschrittAbbrechen();
        });
    }
    int OffeneAktionen() const { return static_cast<int>(aktionen_.size()); }
    // Drops the steps no wait has run (a guard step for a dialog that was to end before it).
    void AktionenVerwerfen() { aktionen_.clear(); }
    // Planned answers that no box has taken yet.
    int OffeneAntworten() const { return static_cast<int>(plan_.size()); }
    const std::vector<GesehenerKasten>& Kaesten() const {
        AlleErwartet();
        return gesehen_;
    }
    // The boxes with buttons seen, in order.
    std::vector<GesehenerKasten> Meldungen() const {
        AlleErwartet();
        std::vector<GesehenerKasten> m;
        for (const auto& k : gesehen_)
            if (k.knoepfe) m.push_back(k);
        return m;
    }
    // Boxes with buttons whose text holds `teil`.
    int Anzahl(const std::string& teil) const {
        int n = 0;
        for (const auto& k : gesehen_)
            if (k.knoepfe && k.text.find(teil) != std::string::npos) {
                k.erwartet = true;
                ++n;
            }
        return n;
    }
    int MitKnoepfen() const {
        AlleErwartet();
        int n = 0;
        for (const auto& k : gesehen_) n += k.knoepfe ? 1 : 0;
        return n;
    }
    // Texts of the please-wait notices seen.
    int Hinweise(const std::string& teil) const {
        int n = 0;
        for (const auto& k : gesehen_)
            if (!k.knoepfe &&
                (k.text.find(teil) != std::string::npos || k.titel.find(teil) != std::string::npos)) {
                k.erwartet = true;
                ++n;
            }
        return n;
    }
    // Declares that boxes (with buttons or without) whose title or text holds `teil` may come, as
    // many as come, also later in the test.
    void Erlaubt(std::string teil) { erlaubt_.push_back(std::move(teil)); }
    // The boxes seen that the test did not take into account (see the top of this file).
    std::vector<GesehenerKasten> Unerwartete() const {
        std::vector<GesehenerKasten> u;
        for (const auto& k : gesehen_)
            if (!Zugelassen(k)) u.push_back(k);
        return u;
    }
    // Every box seen, one a line, in order: the program time, with buttons or a notice, whether the
    // test expected it, the title and the text (its line breaks shown as " / ").
    std::string Bericht() const {
        std::string b;
        for (const auto& k : gesehen_) {
            char zeit[32];
            std::snprintf(zeit, sizeof zeit, "%9.3f s ", k.zeit);
            std::string text = k.text;
            for (std::size_t p; (p = text.find('\n')) != std::string::npos;) text.replace(p, 1, " / ");
            b += std::string("  ") + zeit + (k.knoepfe ? "box    " : "notice ") +
                 (Zugelassen(k) ? "" : "UNEXPECTED ") + "[" + k.titel + "] " + text + "\n";
        }
        return b.empty() ? "  (no box)\n" : b;
    }
    void Vergessen() { gesehen_.clear(); }
    // Forgets the boxes seen and the answers no box took.
    void Leeren() {
        gesehen_.clear();
        plan_.clear();
    }

  private:
    bool Zugelassen(const GesehenerKasten& k) const {
        if (k.erwartet) return true;
        for (const auto& t : erlaubt_)
            if (k.text.find(t) != std::string::npos || k.titel.find(t) != std::string::npos) return true;
        return false;
    }
    void AlleErwartet() const {
        for (const auto& k : gesehen_) k.erwartet = true;
    }
    static bool Sichtbar(int panel, int knopf) {
        int v = 0;
        return GetCtrlAttribute(panel, knopf, ATTR_VISIBLE, &v) == 0 && v != 0;
    }
    static std::string Label(int panel, int knopf) {
        std::string s;
        GetCtrlAttribute(panel, knopf, ATTR_LABEL_TEXT, &s);
        return s;
    }
    void Schleife() {
        const int panel = iMeldungPanel();
        if (panel != tasteOffen_) tasteOffen_ = 0;  // the key ended its box
        if (panel > 0 && panel == tasteOffen_) {
            tasteOffen_ = 0;
            ADD_FAILURE() << "the key left the box open";
            ScriptCommit(panel, TASTE_NEIN);
            return;
        }
        if (panel <= 0 || panel == erledigt_) {
            if (panel <= 0 && !aktionen_.empty() &&
                (!aktionen_.front().bereit || aktionen_.front().bereit())) {
                auto f = std::move(aktionen_.front().f);
                aktionen_.pop_front();
                f();
            }
            return;
        }
        erledigt_ = panel;
        GesehenerKasten k;
        k.zeit = Timer();
        GetCtrlVal(panel, TEXTMSG, &k.text);
        GetPanelAttribute(panel, ATTR_TITLE, &k.titel);
        k.knoepfe = Sichtbar(panel, TASTE_JA) || Sichtbar(panel, TASTE_NEIN) || Sichtbar(panel, TASTE_ABBR);
        gesehen_.push_back(k);
        if (!k.knoepfe) return;
        int knopf = 0;
        if (!plan_.empty() && k.text.find(plan_.front().teil) != std::string::npos) {
            gesehen_.back().erwartet = true;
            knopf = plan_.front().knopf;
            const int taste = plan_.front().taste;
            const auto gesehen = std::move(plan_.front().gesehen);
            plan_.pop_front();
            if (gesehen) gesehen();
            if (taste != 0) {
                tasteOffen_ = panel;
                ScriptKey(panel, 0, taste);
                return;
            }
        } else {
            // No where there is one, else OK (the second button when OK stands alone).
            const std::string nein = Label(panel, TASTE_NEIN);
            const bool neinKnopf = nein.find("No") != std::string::npos ||
                                   nein.find("Nein") != std::string::npos ||
                                   nein.find("Non") != std::string::npos;
            const bool okAllein = !Sichtbar(panel, TASTE_JA);
            knopf = neinKnopf || okAllein ? TASTE_NEIN : TASTE_JA;
        }
        ScriptCommit(panel, knopf);
    }

    struct Geplant {
        int knopf;
        std::string teil;
        int taste;  // a key instead of the button (0: the button)
        std::function<void()> gesehen;
    };
    std::deque<Geplant> plan_;
    struct Schritt {
        std::function<void()> f;
        std::function<bool()> bereit;
    };
    std::deque<Schritt> aktionen_;
    std::vector<GesehenerKasten> gesehen_;
    std::vector<std::string> erlaubt_;
    int erledigt_ = 0;
    int tasteOffen_ = 0;  // the box a key was pressed in, until the next wait
};
