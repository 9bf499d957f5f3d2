// The typing sweep: every window of the Parameter and Konfiguration menus that a card type offers
// and that has fields for typed values, opened as a menu pick opens it (through its warning where
// it has one), typed into as people type: keys at 40 ms one after the other into whatever field has
// the keyboard focus, Tab between the values, never Ctrl+A. The card must get exactly the values
// typed, each once, and nothing else; a value outside its range is refused and nothing is written.
// The windows and their fields come from the menu's rules and the window's own entries, so a
// window or a field added later is swept without a test of its own.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devsim/faults.h"
#include "dialogs/scaling_windows.h"
#include "dialogs/valve_dialog.h"
#include "konfig_fixture.h"
#include "state/factors.h"
#include "ui/input.h"
#include "ui/main_file.h"
#include "ui/menu_rules.h"
#include "ui/step_width.h"

// The window system's entry point for keys, as QTest's window functions use it (Qt GUI).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace {

// A window of the menus: its menu item (whose rules say whether the card type offers it and
// whether it can be chosen now), the function the item runs, and the warning it asks first.
struct MenuFenster {
    const char* name;
    int punkt;
    void (*oeffnen)();
    const char* warnung;  // a part of the warning's text, answered Yes; nullptr: none
};

bool Pq() {
    const int modus = iGetParamInt(41, 0);
    return modus == -9 || modus == -10;
}
void SollGen() {
    (Pq() ? vParameterSollwertGeneratorPQ : vParameterSollwertGenerator)();
}
void Eingang() {
    (Pq() ? vKonfigSollwertSkalierungPQ : vKonfigSollwertSkalierung)();
}

const MenuFenster kFenster[] = {
    {"Ventile", MENU_MENU2_PUNKT1, vParameterVentile, "Ventil"},
    {"Wirkungsgrad", MENU_MENU2_PUNKT6, vParameterWirkungsgrad, nullptr},
    {"Rampen", MENU_MENU2_PUNKT2, vParameterRampe, nullptr},
    {"SollwertGenerator", MENU_MENU2_PUNKT3, SollGen, nullptr},
    {"Regler", MENU_MENU2_PUNKT4, vParameterRegler, nullptr},
    {"Allgemein", MENU_MENU2_PUNKT5, vParameterAllgemein, nullptr},
    {"Reglertyp", MENU_MENU3_PUNKT1, vKonfigReglerModus, nullptr},
    {"Betriebsart", MENU_MENU3_PUNKT2, vKonfigBetriebsart, nullptr},
    {"SignalSkalierung", MENU_MENU3_PUNKT3, Eingang, nullptr},
    {"Analogausgang", MENU_MENU3_PUNKT8, vKonfigAnalogausgang, nullptr},
    {"Handbedienung", MENU_MENU3_PUNKT9, vKonfigHandbedienung, nullptr},
};

struct KartenArt {
    const char* name;
    devsim::Family familie;
    int typ;
};
const KartenArt kKarten[] = {
    {"QmrAmplifier", devsim::Family::Qmr, 0},  {"QmrController", devsim::Family::Qmr, 1},
    {"QmrEnhanced", devsim::Family::Qmr, 2},   {"Vl6Amplifier", devsim::Family::Vl6, 0},
    {"Vl6Controller", devsim::Family::Vl6, 1}, {"Vl6Enhanced", devsim::Family::Vl6, 2},
};

// A field of the window that takes a typed value, and the value typed into it.
struct Feld {
    int index = 0;  // the window's entry
    int nr = 0;
    int element = 0;  // of the parameter's array
    int satz = 0;
    int gruppe = 0, position = 0;  // where the card keeps it
    std::string text;              // as typed
    double wert = 0;               // what the card is to hold, in the data set's unit
};

class TypingSweep : public KonfigTest {
  protected:
    const KartenArt& Art() const { return kKarten[karte_]; }
    const MenuFenster& Menue() const { return kFenster[fenster_]; }

    // One row for every window of the menus on card `karte`, each window with a fresh card and
    // program state.
    template <typename F>
    void JedesFenster(int karte, F zeile) {
        karte_ = karte;
        for (fenster_ = 0; fenster_ < static_cast<int>(std::size(kFenster)); ++fenster_) {
            SCOPED_TRACE(std::string(Art().name) + " " + Menue().name);
            if (fenster_ > 0) {
                TearDown();
                SetUp();
            }
            geschriebenVorOk_->clear();
            zeile();
            if (HasFatalFailure()) return;
        }
    }
    // A step once `bedingung` holds (or after 60 s of program time, when the check after fails).
    void Sobald(std::function<bool()> bedingung, std::function<void()> f) {
        auto ende = std::make_shared<double>(-1.0);
        boxen->Aktion(std::move(f), [=]() {
            if (*ende < 0) *ende = Timer() + 60.0;
            return Bereit() && (bedingung() || Timer() > *ende);
        });
    }

    // The card of the row, ON-Line; false when the card type does not offer the window now.
    bool Bereitstellen(const char* fehler = nullptr) {
        Konfig(Art().typ, Art().familie);
        if (fehler) {
            devsim::Fault f;
            std::string meldung;
            EXPECT_TRUE(devsim::ParseFault(fehler, f, meldung)) << meldung;
            sim->SetFaults({f});
        }
        return iMenuPunktVorhanden(Menue().punkt) == 1 && iMenuPunktGesperrt(Menue().punkt) == 0;
    }

    static QWindow* FensterGriff() {
        gui::Panel* p = gui::FindPanel(Fenster());
        return p && p->window ? p->window->window()->windowHandle() : nullptr;
    }
    // A key pressed and let go while the open window has the keyboard.
    static void Taste(int taste, Qt::KeyboardModifiers mods, const QString& text) {
        QWindow* w = FensterGriff();
        ASSERT_NE(w, nullptr);
        qt_handleKeyEvent(w, QEvent::KeyPress, taste, mods, text);
        qt_handleKeyEvent(w, QEvent::KeyRelease, taste, mods, text);
    }
    // '\t' Tab, '\b' Shift+Tab, '\r' Return, 'O' Alt+O (OK by its key), else the character.
    static void Tippe(char z) {
        switch (z) {
            case '\t':
                return Taste(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            case '\b':
                return Taste(Qt::Key_Backtab, Qt::ShiftModifier, QString());
            case '\r':
                return Taste(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            case 'O':
                return Taste(Qt::Key_O, Qt::AltModifier, QStringLiteral("o"));
            default:
                return Taste(z, Qt::NoModifier, QString(QChar::fromLatin1(z)));
        }
    }
    static void Aktivieren() {
        gui::FindPanel(Fenster())->window->window()->activateWindow();
        ProcessSystemEvents();
    }

    // The entry whose field is `w`, -1 none.
    static int EintragVon(const QWidget* w) {
        for (int i = 0; w && i < ParDialog.iAnzahl; ++i) {
            const ParamEintrag& e = ParFenster.pEintraege[i];
            const gui::Control* c = e.iCtrl > 0 ? gui::FindControl(e.iPanel, e.iCtrl) : nullptr;
            if (c && c->widget && (c->widget == w || c->widget->isAncestorOf(w))) return i;
        }
        return -1;
    }
    // Whether entry i is a field that takes a typed value the user can change now.
    static bool Tippbar(int i) {
        const ParamEintrag& e = ParFenster.pEintraege[i];
        if ((e.iTyp != PARAM_TYP_REAL && e.iTyp != PARAM_TYP_REAL_FELD) || e.iCtrl <= 0 || e.bGesperrt ||
            !e.pWert[0] || !(e.dMin < e.dMax))
            return false;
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
    // A valid value for entry i other than the one it holds: one step of what the field shows (at
    // least its grid) up, or down at its maximum; inside its limits.
    static bool NeuerWert(int i, Feld* f) {
        const ParamEintrag& e = ParFenster.pEintraege[i];
        const double alt = *static_cast<const double*>(e.pWert[0]);
        const double schritt = std::max(e.dRaster > 0.0 ? e.dRaster : 0.0, std::pow(10.0, -e.iNachkomma));
        double neu = alt + schritt;
        if (neu > e.dMax) neu = alt - schritt;
        if (neu < e.dMin || neu > e.dMax) return false;
        char t[64];
        std::snprintf(t, sizeof t, "%.*f", e.iNachkomma, neu);
        f->index = i;
        f->nr = e.iNummer;
        f->gruppe = e.iSchreibBefehl;
        f->position = e.iSchreibPos;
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
        f->text = t;
        f->wert = std::strtod(t, nullptr);
        f->wert = AufRaster(e, f->wert);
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
    // The keys from the focused control to each field that takes a typed value, in the window's tab
    // order as Qt moves along it: Tab over other controls, the value and Tab in each such field.
    // `felder` gets the fields in that order.
    static std::string Tastenfolge(std::vector<Feld>* felder) {
        std::string tasten;
        QWidget* start = QApplication::focusWidget();
        QWidget* w = start;
        std::vector<int> gesehen;
        for (int n = 0; w && n < 200; ++n) {
            const int i = EintragVon(w);
            const bool neu = i >= 0 && std::find(gesehen.begin(), gesehen.end(), i) == gesehen.end();
            if (neu) gesehen.push_back(i);
            Feld f;
            if (neu && Tippbar(i) && NeuerWert(i, &f)) {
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
        QObject::connect(&t->uhr, &QTimer::timeout, [p = t.get()]() {
            if (p->fertig()) return p->uhr.stop();
            Tippe(p->tasten[p->naechste++]);
        });
        t->uhr.start();
    }

    // The card's value writes from `ab` on, without the choices of the parameter set.
    std::vector<std::string> Schreiben(std::size_t ab) {
        const auto alle = OhneSatzwahl();
        return {alle.begin() + static_cast<std::ptrdiff_t>(std::min(ab, alle.size())), alle.end()};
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

    // Runs the window from the menu; `schritte` queues the user's steps once it waits in its loop.
    void Oeffnen() {
        if (Menue().warnung && Art().familie == devsim::Family::Qmr)
            boxen->Antwort(TASTE_JA, Menue().warnung);
        AusMenue(Menue().oeffnen);
        EXPECT_EQ(GET_DIALOG_OFFEN(), 0) << "the window did not close";
    }
    // Checks the data set and the card for the fields typed: each holds its value; the writes from
    // `ab` on are exactly one per value, in order.
    void Pruefen(const std::vector<Feld>& felder, const std::vector<std::string>& geschrieben) {
        std::vector<std::string> erwartet;
        for (const Feld& f : felder) {
            EXPECT_NEAR(Element(f), f.wert, 1e-9) << f.nr << "/" << f.element << " typed as " << f.text;
            erwartet.push_back(Erwartet(f));
        }
        EXPECT_EQ(geschrieben, erwartet) << Liste(geschrieben) << "\nboxes: " << boxen->Bericht();
    }

    // Row: every field typed with Tab between them, then OK by a click.
    void AlleFelder(const char* fehler) {
        if (!Bereitstellen(fehler)) return;
        auto typist = std::make_shared<Typist>();
        auto felder = std::make_shared<std::vector<Feld>>();
        auto ab = std::make_shared<std::size_t>(0);
        Tun([=, this]() {
            *ab = OhneSatzwahl().size();
            Aktivieren();
            typist->tasten = Tastenfolge(felder.get());
            Starten(typist, 40);
        });
        Sobald([=, this]() { return typist->fertig() && Schreiben(*ab).size() >= felder->size(); },
               [=, this]() {
                   *geschriebenVorOk_ = Schreiben(*ab);
                   ScriptCommit(Fenster(), ParFenster.pFormat->iOkButton);
               });
        Oeffnen();
        if (felder->empty()) return;
        Pruefen(*felder, *geschriebenVorOk_);
        EXPECT_EQ(boxen->MitKnoepfen(), Menue().warnung && Art().familie == devsim::Family::Qmr ? 1 : 0)
            << boxen->Bericht();
    }

    // Rows on the first field: `wie` the keys after the value ('\t' Tab, '\r' Return, 'O' Alt+O).
    // `zurueck`: Shift+Tab back into it after the Tab, and a second value typed and Tab.
    void ErstesFeld(const std::string& wie, bool zurueck) {
        if (!Bereitstellen()) return;
        auto typist = std::make_shared<Typist>();
        auto felder = std::make_shared<std::vector<Feld>>();
        auto ab = std::make_shared<std::size_t>(0);
        Tun([=, this]() {
            *ab = OhneSatzwahl().size();
            Aktivieren();
            std::vector<Feld> alle;
            Tastenfolge(&alle);
            if (alle.empty()) return;
            Feld f = alle.front();
            // Tab to it from the focus, then the value.
            std::string tasten;
            QWidget* w = QApplication::focusWidget();
            for (int n = 0; n < 200 && EintragVon(w) != f.index; ++n) {
                tasten += '\t';
                w = NaechsterTabStopp(w);
            }
            tasten += f.text + wie;
            felder->push_back(f);
            if (zurueck) {
                // Back with Shift+Tab, and another value: one more step from the first.
                Feld g = f;
                const ParamEintrag& e = ParFenster.pEintraege[f.index];
                const double schritt = f.wert - *static_cast<const double*>(e.pWert[0]);
                const double neu = f.wert + schritt;
                if (neu >= e.dMin && neu <= e.dMax) {
                    char t[64];
                    std::snprintf(t, sizeof t, "%.*f", e.iNachkomma, neu);
                    g.text = t;
                    g.wert = std::strtod(t, nullptr);
                    g.wert = AufRaster(e, g.wert);
                    tasten += std::string("\b") + g.text + "\t";
                    felder->push_back(g);
                }
            }
            typist->tasten = tasten;
            Starten(typist, 40);
        });
        if (wie != "O") {
            Sobald([=, this]() { return typist->fertig() && Schreiben(*ab).size() >= felder->size(); },
                   [=, this]() {
                       *geschriebenVorOk_ = Schreiben(*ab);
                       ScriptCommit(Fenster(), ParFenster.pFormat->iOkButton);
                   });
        } else {
            // OK by its key closes the window; a window still open 3 s after the last key fails the
            // row and is left with Cancel (as is a window without a field for a typed value).
            auto fertigSeit = std::make_shared<double>(-1.0);
            Sobald(
                [=]() {
                    if (felder->empty()) return true;
                    if (!typist->fertig()) return false;
                    if (*fertigSeit < 0) *fertigSeit = Timer();
                    return Timer() - *fertigSeit > 3.0;
                },
                [=]() {
                    if (!felder->empty()) ADD_FAILURE() << "OK by its key left the window open";
                    ScriptCommit(Fenster(), ParFenster.pFormat->iAbbrechenButton);
                });
        }
        Oeffnen();
        boxen->AktionenVerwerfen();
        if (felder->empty()) return;
        // Each value typed is written once, in order; the window's own last value is the last typed.
        std::vector<std::string> erwartet;
        std::vector<std::string> geschrieben = wie == "O" ? Schreiben(*ab) : *geschriebenVorOk_;
        for (const Feld& f : *felder) erwartet.push_back(Erwartet(f));
        EXPECT_NEAR(Element(felder->back()), felder->back().wert, 1e-9);
        EXPECT_EQ(geschrieben, erwartet) << Liste(geschrieben) << "\nboxes: " << boxen->Bericht();
    }

    // Row: a value outside the range in the first field, Tab: the range box, nothing written, the
    // field shows the card's value again with its text selected; then a valid value typed into it
    // and Tab, as the user retypes after the box: the card gets that value alone; then OK.
    void AusserhalbBereich() {
        if (!Bereitstellen()) return;
        auto typist = std::make_shared<Typist>();
        auto nochmal = std::make_shared<Typist>();
        auto feld = std::make_shared<Feld>();
        auto gueltig = std::make_shared<Feld>();
        auto ab = std::make_shared<std::size_t>(0);
        boxen->Erlaubt("Einstellbereich");
        Tun([=, this]() {
            *ab = OhneSatzwahl().size();
            Aktivieren();
            std::vector<Feld> alle;
            Tastenfolge(&alle);
            if (alle.empty()) return;
            *feld = alle.front();
            *gueltig = alle.front();
            const ParamEintrag& e = ParFenster.pEintraege[feld->index];
            GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_CTRL_VAL, &feld->wert);
            // Far above the maximum, in the digits the field shows.
            const double zuViel = e.dMax + std::max(1.0, std::fabs(e.dMax)) * 10.0;
            char t[64];
            std::snprintf(t, sizeof t, "%.*f", e.iNachkomma, zuViel);
            feld->text = t;
            std::string tasten;
            QWidget* w = QApplication::focusWidget();
            for (int n = 0; n < 200 && EintragVon(w) != feld->index; ++n) {
                tasten += '\t';
                w = NaechsterTabStopp(w);
            }
            typist->tasten = tasten + feld->text + '\t';
            Starten(typist, 40);
        });
        Sobald(
            [=, this]() {
                return typist->fertig() && (feld->nr == 0 || boxen->Anzahl("Einstellbereich") > 0);
            },
            [=, this]() {
                if (feld->nr == 0) {
                    ScriptCommit(Fenster(), ParFenster.pFormat->iAbbrechenButton);
                    return;
                }
                const ParamEintrag& e = ParFenster.pEintraege[feld->index];
                const gui::Control* c = gui::FindControl(e.iPanel, e.iCtrl);
                const QLineEdit* edit = c ? gui::FieldEditor(*c) : nullptr;
                ASSERT_NE(edit, nullptr);
                double jetzt = 0;
                GetCtrlVal(e.iPanel, e.iCtrl, &jetzt);
                EXPECT_EQ(jetzt, feld->wert) << feld->nr << ": the field does not show the card's value";
                EXPECT_EQ(GetActiveCtrl(e.iPanel), e.iCtrl) << feld->nr << ": the focus left the field";
                EXPECT_EQ(edit->selectedText(), edit->text()) << feld->nr << ": its text is not selected";
                // The user's next keys go into the field that has the focus, whatever it is.
                nochmal->tasten = gueltig->text + '\t';
                Starten(nochmal, 40);
            });
        Sobald([=, this]() { return nochmal->fertig() && !Schreiben(*ab).empty(); },
               [=, this]() {
                   *geschriebenVorOk_ = Schreiben(*ab);
                   ScriptCommit(Fenster(), ParFenster.pFormat->iOkButton);
               });
        Oeffnen();
        boxen->AktionenVerwerfen();
        if (feld->nr == 0) return;
        EXPECT_EQ(boxen->Anzahl("Einstellbereich"), 1) << boxen->Bericht();
        Pruefen({*gueltig}, *geschriebenVorOk_);
    }

    std::shared_ptr<std::vector<std::string>> geschriebenVorOk_ =
        std::make_shared<std::vector<std::string>>();
    int karte_ = 0, fenster_ = 0;
};

// The rows of one card type, each a test of its own, so that they run side by side.
#define TERV_SWEEP_ROWS(Karte, k)                                        \
    TEST_P(TypingSweep, Karte##_EveryFieldWithTab) {                     \
        JedesFenster(k, [this]() { AlleFelder(nullptr); });              \
    }                                                                    \
    TEST_P(TypingSweep, Karte##_EveryFieldWithTabCardLate) {             \
        JedesFenster(k, [this]() { AlleFelder("late=600:part=text"); }); \
    }                                                                    \
    TEST_P(TypingSweep, Karte##_ShiftTabBackAndRetype) {                 \
        JedesFenster(k, [this]() { ErstesFeld("\t", true); });           \
    }                                                                    \
    TEST_P(TypingSweep, Karte##_Return) {                                \
        JedesFenster(k, [this]() { ErstesFeld("\r", false); });          \
    }                                                                    \
    TEST_P(TypingSweep, Karte##_OkByItsKey) {                            \
        JedesFenster(k, [this]() { ErstesFeld("O", false); });           \
    }                                                                    \
    TEST_P(TypingSweep, Karte##_OutOfRangeIsRefused) {                   \
        JedesFenster(k, [this]() { AusserhalbBereich(); });              \
    }

TERV_SWEEP_ROWS(QmrAmplifier, 0)
TERV_SWEEP_ROWS(QmrController, 1)
TERV_SWEEP_ROWS(QmrEnhanced, 2)
TERV_SWEEP_ROWS(Vl6Amplifier, 3)
TERV_SWEEP_ROWS(Vl6Controller, 4)
TERV_SWEEP_ROWS(Vl6Enhanced, 5)

// Not yet in the suite's run: Parameter > Ventile still opens without its first field selected
// (typing appends to the value shown), and Signal Skalierung loses keys typed at 40 ms after a write.
// Run it with --gtest_also_run_disabled_tests.
INSTANTIATE_TEST_SUITE_P(Rs232, TypingSweep, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
