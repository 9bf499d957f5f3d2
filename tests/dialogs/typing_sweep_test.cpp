// The typing sweep: every window of the main window's menus with a field written to the card
// (tests/dialogs/menu_windows.h), on every card type of both families and over RS-232 and the USB
// bridge, opened by a pick of its item in the main window's menu bar, typed into as people type:
// keys at 40 ms one after the other into whatever field has the keyboard focus, never Ctrl+A. Each
// way out of a typed value is a row: Tab (on every tab page), Shift+Tab back and retyped, Return, OK
// by a click and by its key commit it; Abbrechen by a click and by its key, Escape, the close box
// and a key of the main window's menus drop it. The card must get exactly the values committed,
// each once, and nothing for a value dropped; a value outside its range is refused and nothing is
// written. The fields come from the window's own entries, so a field added later is swept without
// a test of its own.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devsim/faults.h"
#include "menu_windows.h"
#include "state/factors.h"
#include "ui/input.h"
#include "ui/step_width.h"

namespace {

// How the user leaves a typed value.
enum class Ausgang {
    Tab,
    ShiftTabZurueck,  // Tab, Shift+Tab back into it and another value, Tab
    Return,
    OkKlick,
    OkTaste,
    AbbrechenKlick,
    AbbrechenTaste,
    Escape,
    Schliessfeld,
    Hauptmenue,  // a mnemonic of the main window's menus, then Escape
};

// A field of the window that takes a typed value, and the value typed into it.
struct Feld {
    const ParamEintrag* eintrag = nullptr;
    int nr = 0;
    int element = 0;  // of the parameter's array
    int satz = 0;
    int gruppe = 0, position = 0;  // where the card keeps it
    std::string text;              // as typed
    double wert = 0;               // what the card is to hold, in the data set's unit
    double alt = 0;                // what the data set held before
};

class TypingSweep : public MenuFensterTest {
  protected:
    // The window's entries (the parameter-window frame's, or the setpoint preset's value).
    std::vector<const ParamEintrag*> Eintraege() const {
        std::vector<const ParamEintrag*> v;
        if (Befehl()) {
            if (const ParamEintrag* e = pSollwertEintrag(505)) v.push_back(e);
            return v;
        }
        for (int i = 0; i < ParDialog.iAnzahl; ++i) v.push_back(&ParFenster.pEintraege[i]);
        return v;
    }
    // The entry whose field is `w`, null none.
    const ParamEintrag* EintragVon(const QWidget* w) const {
        for (const ParamEintrag* e : Eintraege()) {
            const gui::Control* c = e->iCtrl > 0 ? gui::FindControl(e->iPanel, e->iCtrl) : nullptr;
            if (w && c && c->widget && (c->widget == w || c->widget->isAncestorOf(w))) return e;
        }
        return nullptr;
    }
    // Whether entry e is a field for a typed value (on whatever page).
    static bool Zahlfeld(const ParamEintrag& e) {
        return (e.iTyp == PARAM_TYP_REAL || e.iTyp == PARAM_TYP_REAL_FELD) && e.iCtrl > 0 && !e.bGesperrt &&
               e.pWert[0] && e.dMin < e.dMax;
    }
    // Whether entry e is a field that takes a typed value the user can change now.
    static bool Tippbar(const ParamEintrag& e) {
        if (!Zahlfeld(e)) return false;
        const gui::Control* c = gui::FindControl(e.iPanel, e.iCtrl);
        return c && c->style == CTRL_NUMERIC && c->mode != 0 && !c->dimmed && c->widget &&
               c->widget->isVisible() && c->widget->isEnabled();
    }
    // The value that the window takes for `v` typed into entry e: on the card's grid, or the
    // frequency the card can make.
    static double AufRaster(const ParamEintrag& e, double v) {
        if (e.iRundung == 1) return dRundeAufRaster(v, e.dRaster, 1, e.dMin, e.dMax);
        if (e.iRundung == 2) return iSchrittweite(v, 0, 0, 0, 0);
        return v;
    }
    // `v` in the digits the field shows, and what the window takes for it.
    static void Text(const ParamEintrag& e, double v, Feld* f) {
        char t[64];
        std::snprintf(t, sizeof t, "%.*f", e.iNachkomma, v);
        f->text = t;
        f->wert = AufRaster(e, std::strtod(t, nullptr));
    }
    // A valid value for entry e other than the one it holds: one step of what the field shows (at
    // least its grid) up, or down at its maximum; inside its limits.
    static bool NeuerWert(const ParamEintrag& e, Feld* f) {
        const double alt = *static_cast<const double*>(e.pWert[0]);
        const double schritt = std::max(e.dRaster > 0.0 ? e.dRaster : 0.0, std::pow(10.0, -e.iNachkomma));
        double neu = alt + schritt;
        if (neu > e.dMax) neu = alt - schritt;
        if (neu < e.dMin || neu > e.dMax) return false;
        f->eintrag = &e;
        f->nr = e.iNummer;
        f->gruppe = e.iSchreibBefehl;
        f->position = e.iSchreibPos;
        f->alt = alt;
        // The element and the parameter set whose value the field shows: the window's own choice
        // of set (a page per set, or the set chosen when it opened).
        const int gewaehlt = iGetParamInt(20001, 0);
        bool gefunden = false;
        for (int satz = 0; satz < 2 && !gefunden; ++satz) {
            iSetParamWert(20001, 0, nullptr, satz, 0.0);
            for (int k = 0; k < 64 && !gefunden; ++k) {
                int typ = -1;
                if (piGetParamAdresse(&typ, e.iNummer, k) == e.pWert[0]) {
                    f->element = k;
                    f->satz = satz;
                    gefunden = true;
                }
            }
        }
        iSetParamWert(20001, 0, nullptr, gewaehlt, 0.0);
        Text(e, neu, f);
        return f->wert != alt;
    }
    // Where Tab moves the focus from `w`, as Qt walks the focus chain: the next widget of the same
    // window that takes Tab, is shown and enabled, and hands its focus to no proxy (a numeric field's
    // box hands it to its text line).
    static QWidget* NaechsterTabStopp(QWidget* w) {
        if (!w) return nullptr;
        QWidget* n = w->nextInFocusChain();
        while (n && n != w &&
               !((n->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !n->focusProxy() && n->isVisible() &&
                 n->isEnabled() && n->window() == w->window()))
            n = n->nextInFocusChain();
        return n;
    }
    // The keys from the focused control to each field shown that takes a typed value and is not in
    // `gesehen`, in the window's tab order as Qt moves along it: Tab over other controls, the value
    // and Tab in each such field. `felder` gets the fields in that order.
    std::string Tastenfolge(std::vector<Feld>* felder, std::vector<const ParamEintrag*>* gesehen) const {
        std::string tasten;
        QWidget* start = QApplication::focusWidget();
        QWidget* w = start;
        for (int n = 0; w && n < 200; ++n) {
            const ParamEintrag* e = EintragVon(w);
            const bool neu = e && std::find(gesehen->begin(), gesehen->end(), e) == gesehen->end();
            if (neu) gesehen->push_back(e);
            Feld f;
            if (neu && Tippbar(*e) && NeuerWert(*e, &f)) {
                felder->push_back(f);
                tasten += f.text;
            }
            tasten += '\t';
            QWidget* naechstes = NaechsterTabStopp(w);
            if (!naechstes || naechstes == start || naechstes == w) break;
            w = naechstes;
        }
        // The keys after the last field's Tab add nothing.
        const auto letztes = tasten.find_last_not_of('\t');
        if (letztes == std::string::npos) return {};
        return tasten.substr(0, letztes + 1) + '\t';
    }
    // The Tabs from the focused control to the field of entry e.
    std::string TabsBis(const ParamEintrag& e) const {
        std::string tasten;
        QWidget* w = QApplication::focusWidget();
        for (int n = 0; n < 200 && w && EintragVon(w) != &e; ++n) {
            tasten += '\t';
            w = NaechsterTabStopp(w);
        }
        return tasten;
    }
    // The first field of the window (in its tab order from the focus) that takes a typed value.
    bool ErstesFeld(Feld* f) const {
        std::vector<Feld> alle;
        std::vector<const ParamEintrag*> gesehen;
        Tastenfolge(&alle, &gesehen);
        if (alle.empty()) return false;
        *f = alle.front();
        return true;
    }

    // A key of the user: '\t' Tab, '\b' Shift+Tab, '\r' Return, '\x1b' Escape, 'O' Alt+O (OK by its
    // key), 'A' Alt+A (Abbrechen by its key), 'M' the main window's menu key of the row; else the
    // character.
    void Tippe(char z) const {
        switch (z) {
            case '\t':
                return Taste(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            case '\b':
                return Taste(Qt::Key_Backtab, Qt::ShiftModifier, QString());
            case '\r':
                return Taste(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            case '\x1b':
                return Taste(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            case 'O':
                return Taste(Qt::Key_O, Qt::AltModifier, QStringLiteral("o"));
            case 'A':
                return Taste(Qt::Key_A, Qt::AltModifier, QStringLiteral("a"));
            case 'M':
                return Taste(Qt::Key_A + (menueTaste_ - 'A'), Qt::AltModifier,
                             QString(QChar::fromLatin1(static_cast<char>(std::tolower(menueTaste_)))));
            default:
                return Taste(z, Qt::NoModifier, QString(QChar::fromLatin1(z)));
        }
    }
    // The letter of a menu of the main window that no button of the open window uses as its own.
    char FremdeMenueTaste() const {
        std::string eigene;
        if (gui::Panel* p = gui::FindPanel(Panel()); p && p->window)
            for (const QAbstractButton* b : p->window->window()->findChildren<QAbstractButton*>()) {
                const QString t = b->text();
                const auto k = t.indexOf(QLatin1Char('&'));
                if (k >= 0 && k + 1 < t.size())
                    eigene += static_cast<char>(std::toupper(t[k + 1].toLatin1()));
            }
        for (char c : MenueBuchstaben())
            if (eigene.find(c) == std::string::npos) return c;
        return 0;
    }

    // A typist at `ms` a key, from when the window waits in its loop.
    struct Typist {
        QTimer uhr;
        std::string tasten;
        std::size_t naechste = 0;
        bool fertig() const { return naechste >= tasten.size(); }
    };
    void Starten(const std::shared_ptr<Typist>& t, int ms) {
        t->uhr.setInterval(ms);
        t->uhr.setTimerType(Qt::PreciseTimer);
        QObject::connect(&t->uhr, &QTimer::timeout, [this, p = t.get()]() {
            if (p->fertig()) return p->uhr.stop();
            Tippe(p->tasten[p->naechste++]);
        });
        t->uhr.start();
    }
    // A step once `bedingung` holds (or after 60 s of program time, when the check after fails).
    void Sobald(std::function<bool()> bedingung, std::function<void()> f) {
        auto ende = std::make_shared<double>(-1.0);
        boxen->Aktion(std::move(f), [this, ende, bedingung = std::move(bedingung)]() {
            if (*ende < 0) *ende = Timer() + 60.0;
            return Bereit() && (bedingung() || Timer() > *ende);
        });
    }
    // A step once the typist is done and `sekunden` of program time passed since; `inSchleife`: only
    // while the window waits in its own loop, else also while it does not (a menu of another window
    // dropped down, say), so that a row never waits for good.
    void NachTippen(const std::shared_ptr<Typist>& t, double sekunden, std::function<void()> f,
                    bool inSchleife = true) {
        auto seit = std::make_shared<double>(-1.0);
        boxen->Aktion(std::move(f), [this, t, seit, sekunden, inSchleife]() {
            if (!t->fertig()) return false;
            if (*seit < 0) *seit = Timer();
            return Timer() - *seit >= sekunden && (!inSchleife || Bereit());
        });
    }

    // The card's value writes from `ab` on, without the choices of the parameter set and the
    // preset's switch.
    std::vector<std::string> Schreiben(std::size_t ab) {
        const auto alle = OhneSatzwahl();
        std::vector<std::string> w;
        for (std::size_t k = ab; k < alle.size(); ++k)
            if (alle[k].rfind(Schalter(), 0) != 0) w.push_back(alle[k]);
        return w;
    }
    // "GG/PP '" of the preset's switch (parameter 504), as the card's trace shows its write.
    static std::string Schalter() {
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, 504, 0);
        char t[16];
        std::snprintf(t, sizeof t, "%02X/%02X '", gruppe, position);
        return t;
    }
    std::string KarteSchalter() {
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, 504, 0);
        return KartenWert(0, gruppe, position);
    }
    // The element's value in the data set, in set `satz`.
    static double Element(const Feld& f) {
        const int alt = iGetParamInt(20001, 0);
        iSetParamWert(20001, 0, nullptr, f.satz, 0.0);
        double v = 0;
        iGetParamWert(f.nr, f.element, nullptr, nullptr, &v);
        iSetParamWert(20001, 0, nullptr, alt, 0.0);
        return v;
    }
    // The write of the value typed into field f, as the card's trace shows it.
    static std::string Erwartet(const Feld& f) {
        const int alt = iGetParamInt(20001, 0);
        iSetParamWert(20001, 0, nullptr, f.satz, 0.0);
        double vorher = 0;
        iGetParamWert(f.nr, f.element, nullptr, nullptr, &vorher);
        iSetParamWert(f.nr, f.element, nullptr, 0, f.wert);
        char draht[48];
        WertZuText(draht, f.nr, f.element);
        iSetParamWert(f.nr, f.element, nullptr, 0, vorher);
        iSetParamWert(20001, 0, nullptr, alt, 0.0);
        char t[16];
        std::snprintf(t, sizeof t, "%02X/%02X '", f.gruppe, f.position);
        return std::string(t) + draht + "'";
    }
    // Checks the card's writes for the fields typed: exactly one per value committed, in order.
    void Pruefen(const std::vector<Feld>& felder, const std::vector<std::string>& geschrieben) {
        std::vector<std::string> erwartet;
        for (const Feld& f : felder) erwartet.push_back(Erwartet(f));
        EXPECT_EQ(geschrieben, erwartet) << Liste(geschrieben) << "\nboxes: " << boxen->Bericht();
    }

    // The window's OK and Abbrechen.
    int Knopf(bool ok) const {
        if (!Befehl()) return ok ? ParFenster.pFormat->iOkButton : ParFenster.pFormat->iAbbrechenButton;
        int p = 0, c = 0;
        iSollwertKontrolle(ok ? -1 : -2, &p, &c);
        return c;
    }
    // The setpoint preset switched on, as the user clicks its switch; the steps after wait until
    // the card has it on.
    void PresetAn() {
        if (!Befehl()) return;
        Danach([]() {
            int p = 0, c = 0;
            ASSERT_TRUE(iSollwertKontrolle(504, &p, &c));
            EXPECT_EQ(ScriptSetValue(p, c, 1), 0);
        });
        Sobald([this]() { return KarteSchalter() == "1"; }, []() {});
    }

    // Row: every field typed with Tab between them, page by page as the user clicks the tab of
    // each, then OK by a click.
    void AlleFelder() {
        if (Befehl()) return EinFeld(Ausgang::Tab);
        auto felder = std::make_shared<std::vector<Feld>>();
        auto gesehen = std::make_shared<std::vector<const ParamEintrag*>>();
        auto ab = std::make_shared<std::size_t>(0);
        auto vorOk = std::make_shared<std::vector<std::string>>();
        auto seiten = std::make_shared<std::vector<int>>();
        Erst([=, this]() {
            *ab = OhneSatzwahl().size();
            // The window's pages with fields for typed values, in the order of its entries.
            for (const ParamEintrag* e : Eintraege())
                if (Zahlfeld(*e) && std::find(seiten->begin(), seiten->end(), e->iPanel) == seiten->end())
                    seiten->push_back(e->iPanel);
            if (seiten->empty()) {
                ScriptCommit(Panel(), Knopf(false));
                return;
            }
            SeiteTippen(seiten, 0, felder, gesehen, ab, vorOk);
        });
        Oeffnen();
        if (felder->empty()) {
            ADD_FAILURE() << Menue().name << " opened without a field for a typed value";
            return;
        }
        Pruefen(*felder, *vorOk);
        for (const Feld& f : *felder)
            EXPECT_NEAR(Element(f), f.wert, 1e-9) << f.nr << "/" << f.element << " typed as " << f.text;
        EXPECT_EQ(boxen->MitKnoepfen(), Menue().warnung && Art().familie == devsim::Family::Qmr ? 1 : 0)
            << boxen->Bericht();
    }
    // Page k of `seiten` in front and its fields typed; then the next page, or OK after the last.
    void SeiteTippen(std::shared_ptr<std::vector<int>> seiten, std::size_t k,
                     std::shared_ptr<std::vector<Feld>> felder,
                     std::shared_ptr<std::vector<const ParamEintrag*>> gesehen,
                     std::shared_ptr<std::size_t> ab, std::shared_ptr<std::vector<std::string>> vorOk) {
        // A page whose tab is hidden or dimmed in this state is not the user's to type into.
        const int vorn = ScriptShowTabPage((*seiten)[k]);
        EXPECT_TRUE(vorn == 0 || vorn == UIE_BAD_STATE) << vorn;
        ProcessSystemEvents();
        auto typist = std::make_shared<Typist>();
        if (vorn == 0) typist->tasten = Tastenfolge(felder.get(), gesehen.get());
        Starten(typist, 40);
        const std::size_t bisher = felder->size();
        Sobald([=, this]() { return typist->fertig() && Schreiben(*ab).size() >= bisher; },
               [=, this]() {
                   if (k + 1 < seiten->size()) return SeiteTippen(seiten, k + 1, felder, gesehen, ab, vorOk);
                   *vorOk = Schreiben(*ab);
                   ScriptCommit(Panel(), Knopf(true));
               });
    }

    // Rows on the first field: a value typed, then the way out `wie`.
    void EinFeld(Ausgang wie) {
        const bool ok = wie == Ausgang::OkKlick || wie == Ausgang::OkTaste;
        // Tab, Shift+Tab and Return commit the value; OK too, but where OK ends a motion (the
        // preset goes off with it) a value not yet confirmed is dropped, as with Abbrechen.
        const bool bestaetigt = wie == Ausgang::Tab || wie == Ausgang::ShiftTabZurueck ||
                                wie == Ausgang::Return || (ok && !Befehl());
        auto typist = std::make_shared<Typist>();
        auto felder = std::make_shared<std::vector<Feld>>();
        auto ab = std::make_shared<std::size_t>(0);
        auto vorEnde = std::make_shared<std::vector<std::string>>();
        auto gesehen = std::make_shared<bool>(false);
        Erst([]() {});
        PresetAn();
        Danach([=, this]() {
            *gesehen = true;
            *ab = OhneSatzwahl().size();
            Feld f;
            if (Befehl()) {
                const ParamEintrag* e = pSollwertEintrag(505);
                ASSERT_NE(e, nullptr);
                ASSERT_TRUE(Tippbar(*e)) << "the preset's value cannot be typed into with the preset on";
                ASSERT_TRUE(NeuerWert(*e, &f));
            }
            if (!Befehl() && !ErstesFeld(&f)) {
                ADD_FAILURE() << Menue().name << " opened without a field for a typed value";
                ScriptCommit(Panel(), Knopf(false));
                return;
            }
            std::string tasten = TabsBis(*f.eintrag) + f.text;
            felder->push_back(f);
            switch (wie) {
                case Ausgang::Tab:
                    tasten += '\t';
                    break;
                case Ausgang::ShiftTabZurueck: {
                    // Back with Shift+Tab, and another value: one more step from the first.
                    Feld g = f;
                    const double neu = f.wert + (f.wert - f.alt);
                    if (neu >= f.eintrag->dMin && neu <= f.eintrag->dMax) {
                        Text(*f.eintrag, neu, &g);
                        tasten += std::string("\t\b") + g.text + "\t";
                        felder->push_back(g);
                    } else {
                        tasten += '\t';
                    }
                    break;
                }
                case Ausgang::Return:
                    tasten += '\r';
                    break;
                case Ausgang::OkTaste:
                    tasten += 'O';
                    break;
                case Ausgang::AbbrechenTaste:
                    tasten += 'A';
                    break;
                case Ausgang::Escape:
                    tasten += '\x1b';
                    break;
                case Ausgang::Hauptmenue:
                    menueTaste_ = FremdeMenueTaste();
                    ASSERT_NE(menueTaste_, 0)
                        << "every menu letter of the main window is a button's of the window";
                    tasten += 'M';
                    break;
                default:
                    break;
            }
            typist->tasten = tasten;
            Starten(typist, 40);
        });
        switch (wie) {
            case Ausgang::Tab:
            case Ausgang::ShiftTabZurueck:
            case Ausgang::Return:
                // Committed in the window; then OK (the preset: Abbrechen, which only switches it off).
                Sobald([=, this]() { return typist->fertig() && Schreiben(*ab).size() >= felder->size(); },
                       [=, this]() {
                           *vorEnde = Schreiben(*ab);
                           ScriptCommit(Panel(), Knopf(!Befehl()));
                       });
                break;
            case Ausgang::OkKlick:
            case Ausgang::AbbrechenKlick:
                NachTippen(typist, 0.0, [=, this]() { EXPECT_EQ(ScriptCommit(Panel(), Knopf(ok)), 0); });
                break;
            case Ausgang::Schliessfeld:
                NachTippen(typist, 0.0, [=, this]() { EXPECT_EQ(ScriptClose(Panel()), 0); });
                break;
            case Ausgang::Hauptmenue:
                // The key leaves the field as it is: no menu of the main window drops down, nothing
                // is written. Then Escape, which leaves the window.
                NachTippen(
                    typist, 0.5,
                    [=, this]() {
                        EXPECT_EQ(QApplication::activePopupWidget(), nullptr)
                            << "Alt+" << menueTaste_ << " opened a menu of the main window";
                        EXPECT_TRUE(Schreiben(*ab).empty())
                            << "Alt+" << menueTaste_ << " wrote " << Liste(Schreiben(*ab));
                        if (QWidget* p = QApplication::activePopupWidget()) p->close();
                        Tippe('\x1b');
                    },
                    false);
                [[fallthrough]];
            default:
                // A key that leaves the window: one still open 3 s after it fails the row and is
                // left with Abbrechen.
                NachTippen(
                    typist, 3.0,
                    [=, this]() {
                        if (Panel() <= 0) return;
                        ADD_FAILURE() << "the window stayed open after its key"
                                      << (QApplication::activePopupWidget() ? ", a menu dropped down" : "");
                        if (QWidget* p = QApplication::activePopupWidget()) p->close();
                        ScriptCommit(Panel(), Knopf(false));
                    },
                    false);
                break;
        }
        Oeffnen();
        if (!*gesehen || felder->empty()) return;
        const std::vector<std::string> geschrieben = bestaetigt && !ok ? *vorEnde : Schreiben(*ab);
        if (bestaetigt) {
            Pruefen(*felder, geschrieben);
            // (The preset's value goes back to 0 in the data set when the preset goes off.)
            if (!Befehl()) {
                EXPECT_NEAR(Element(felder->back()), felder->back().wert, 1e-9);
            }
        } else {
            EXPECT_TRUE(geschrieben.empty()) << "a value dropped reached the card: " << Liste(geschrieben)
                                             << "\nboxes: " << boxen->Bericht();
            if (!Befehl()) {
                EXPECT_NEAR(Element(felder->back()), felder->back().alt, 1e-9) << "the data set took it";
            }
        }
        if (Befehl()) {
            EXPECT_EQ(KarteSchalter(), "0") << "the preset is still on in the card";
        }
    }

    // Row: a value outside the range in the first field, Tab: the range box, nothing written, the
    // field shows the card's value again with its text selected; then a valid value typed into it
    // and Tab, as the user retypes after the box: the card gets that value alone; then OK.
    void AusserhalbBereich() {
        auto typist = std::make_shared<Typist>();
        auto nochmal = std::make_shared<Typist>();
        auto feld = std::make_shared<Feld>();
        auto gueltig = std::make_shared<Feld>();
        auto ab = std::make_shared<std::size_t>(0);
        auto vorOk = std::make_shared<std::vector<std::string>>();
        boxen->Erlaubt("Einstellbereich");
        Erst([]() {});
        PresetAn();
        Danach([=, this]() {
            *ab = OhneSatzwahl().size();
            if (Befehl()) {
                const ParamEintrag* e = pSollwertEintrag(505);
                ASSERT_TRUE(e && NeuerWert(*e, feld.get()));
            }
            if (!Befehl() && !ErstesFeld(feld.get())) {
                ADD_FAILURE() << Menue().name << " opened without a field for a typed value";
                ScriptCommit(Panel(), Knopf(false));
                return;
            }
            *gueltig = *feld;
            const ParamEintrag& e = *feld->eintrag;
            GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_CTRL_VAL, &feld->wert);
            // Far above the maximum, in the digits the field shows.
            const double zuViel = e.dMax + std::max(1.0, std::fabs(e.dMax)) * 10.0;
            char t[64];
            std::snprintf(t, sizeof t, "%.*f", e.iNachkomma, zuViel);
            feld->text = t;
            typist->tasten = TabsBis(e) + feld->text + '\t';
            Starten(typist, 40);
        });
        Sobald([=, this]() { return typist->fertig() && boxen->Anzahl("Einstellbereich") > 0; },
               [=, this]() {
                   const ParamEintrag& e = *feld->eintrag;
                   const gui::Control* c = gui::FindControl(e.iPanel, e.iCtrl);
                   const QLineEdit* edit = c ? gui::FieldEditor(*c) : nullptr;
                   ASSERT_NE(edit, nullptr);
                   double jetzt = 0;
                   GetCtrlVal(e.iPanel, e.iCtrl, &jetzt);
                   EXPECT_EQ(jetzt, feld->wert) << feld->nr << ": the field does not show the card's value";
                   EXPECT_EQ(GetActiveCtrl(e.iPanel), e.iCtrl) << feld->nr << ": the focus left the field";
                   EXPECT_EQ(edit->selectedText(), edit->text()) << feld->nr << ": its text is not selected";
                   EXPECT_TRUE(Schreiben(*ab).empty()) << "the value refused reached the card";
                   // The user's next keys go into the field that has the focus, whatever it is.
                   nochmal->tasten = gueltig->text + '\t';
                   Starten(nochmal, 40);
               });
        Sobald([=, this]() { return nochmal->fertig() && !Schreiben(*ab).empty(); },
               [=, this]() {
                   *vorOk = Schreiben(*ab);
                   ScriptCommit(Panel(), Knopf(!Befehl()));
               });
        Oeffnen();
        if (feld->nr == 0) return;
        EXPECT_EQ(boxen->Anzahl("Einstellbereich"), 1) << boxen->Bericht();
        Pruefen({*gueltig}, *vorOk);
    }

    char menueTaste_ = 0;
};

// The rows of one card type, each way out a test of its own, so that they run side by side.
#define TERV_SWEEP_ROWS(Karte, k)                                         \
    TEST_P(TypingSweep, Karte##_EveryFieldWithTab) {                      \
        JedesFenster(k, [this]() { AlleFelder(); });                      \
    }                                                                     \
    TEST_P(TypingSweep, Karte##_EveryFieldWithTabCardLate) {              \
        JedesFenster(                                                     \
            k, [this]() { AlleFelder(); }, "late=600:part=text");         \
    }                                                                     \
    TEST_P(TypingSweep, Karte##_ShiftTabBackAndRetype) {                  \
        JedesFenster(k, [this]() { EinFeld(Ausgang::ShiftTabZurueck); }); \
    }                                                                     \
    TEST_P(TypingSweep, Karte##_Return) {                                 \
        JedesFenster(k, [this]() { EinFeld(Ausgang::Return); });          \
    }                                                                     \
    TEST_P(TypingSweep, Karte##_OkByClick) {                              \
        JedesFenster(k, [this]() { EinFeld(Ausgang::OkKlick); });         \
    }                                                                     \
    TEST_P(TypingSweep, Karte##_OkByItsKey) {                             \
        JedesFenster(k, [this]() { EinFeld(Ausgang::OkTaste); });         \
    }                                                                     \
    TEST_P(TypingSweep, Karte##_AbbrechenByClickDrops) {                  \
        JedesFenster(k, [this]() { EinFeld(Ausgang::AbbrechenKlick); });  \
    }                                                                     \
    TEST_P(TypingSweep, Karte##_AbbrechenByItsKeyDrops) {                 \
        JedesFenster(k, [this]() { EinFeld(Ausgang::AbbrechenTaste); });  \
    }                                                                     \
    TEST_P(TypingSweep, Karte##_EscapeDrops) {                            \
        JedesFenster(k, [this]() { EinFeld(Ausgang::Escape); });          \
    }                                                                     \
    TEST_P(TypingSweep, Karte##_CloseBoxDrops) {                          \
        JedesFenster(k, [this]() { EinFeld(Ausgang::Schliessfeld); });    \
    }                                                                     \
    TEST_P(TypingSweep, Karte##_MainMenuKeyActsNotThenEscapeDrops) {      \
        JedesFenster(k, [this]() { EinFeld(Ausgang::Hauptmenue); });      \
    }                                                                     \
    TEST_P(TypingSweep, Karte##_OutOfRangeIsRefused) {                    \
        JedesFenster(k, [this]() { AusserhalbBereich(); });               \
    }

TERV_SWEEP_ROWS(QmrAmplifier, 0)
TERV_SWEEP_ROWS(QmrController, 1)
TERV_SWEEP_ROWS(QmrEnhanced, 2)
TERV_SWEEP_ROWS(Vl6Amplifier, 3)
TERV_SWEEP_ROWS(Vl6Controller, 4)
TERV_SWEEP_ROWS(Vl6Enhanced, 5)

// Every item the main window's bar holds, for each card type in the state it starts in and in the
// state of each row, is a window of the sweep or named as one without a field written to the card;
// and every window of the sweep is offered by at least one card type.
TEST_P(TypingSweep, EveryMenuItemIsSweptOrNamed) {
    std::vector<int> angeboten;
    for (karte_ = 0; karte_ < static_cast<int>(std::size(kKartenArten)); ++karte_) {
        for (const MenuFenster& f : kMenuFenster) {
            SCOPED_TRACE(std::string(Art().name) + " " + f.name);
            TearDown();
            SetUp();
            fenster_ = &f;
            if (Bereitstellen() == Angebot::Ja) angeboten.push_back(f.item);
            for (int id : Punkte()) {
                const bool getippt = std::any_of(std::begin(kMenuFenster), std::end(kMenuFenster),
                                                 [id](const MenuFenster& m) { return m.item == id; });
                const bool ohne =
                    std::find(std::begin(kOhneFeld), std::end(kOhneFeld), id) != std::end(kOhneFeld);
                std::string text;
                GetMenuBarAttribute(Leiste(), id, ATTR_ITEM_NAME, &text);
                EXPECT_TRUE(getippt || ohne) << "the menu item \"" << text << "\" (" << id
                                             << ") is neither swept nor named as one without a field";
            }
        }
    }
    for (const MenuFenster& f : kMenuFenster)
        EXPECT_NE(std::find(angeboten.begin(), angeboten.end(), f.item), angeboten.end())
            << "no card type offers \"" << f.name << "\"";
}

INSTANTIATE_TEST_SUITE_P(Link, TypingSweep, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);

}  // namespace
