// What the user types into a parameter window is what the card gets: the windows opened as a menu
// pick opens them (from a callback inside the main loop), the keys typed one after the other into
// whatever field has the keyboard focus, Tab between the values, never Ctrl+A. A field that Tab or
// the window's opening gives the focus has its text selected, so typing replaces the value; keys
// typed while the card answers reach the fields they were aimed at, in order.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "devsim/faults.h"
#include "state/factors.h"
#include "support/menu_pick_window.h"
#include "ui/input.h"
#include "valve_fixture.h"

// The window system's entry point for keys, as QTest's window functions use it (Qt GUI).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace {

struct TabFall;

class TypedValues : public VentilTest {
  protected:
    void TabNachSchreiben(const TabFall& f);
    void VorausGetippt(int ms, const char* fehler, const std::string& getippt = "1.5\t2.5\t12.75\t0.25\t",
                       const std::vector<std::string>& erwartet = {"C1/20 '30'", "C1/21 '50'", "C1/22 '255'",
                                                                   "C1/23 '5'"});
    // Runs a window as a menu pick runs it: from a menu item's callback inside the main loop.
    static void AusDemMenue(void (*fenster)()) { RunFromMenuPick(fenster); }
    // A key of a text ('\t' for Tab) pressed and let go on the keyboard while the open window has
    // the keyboard: it goes wherever that window has its focus, as the window system delivers it.
    static void Tippe(char zeichen) {
        gui::Panel* p = gui::FindPanel(Fenster());
        QWindow* fenster = p && p->window ? p->window->window()->windowHandle() : nullptr;
        ASSERT_NE(fenster, nullptr);
        const int taste = zeichen == '\t' ? int{Qt::Key_Tab} : zeichen;  // digits and '.' are their own keys
        const QString text(QChar::fromLatin1(zeichen));
        qt_handleKeyEvent(fenster, QEvent::KeyPress, taste, Qt::NoModifier, text);
        qt_handleKeyEvent(fenster, QEvent::KeyRelease, taste, Qt::NoModifier, text);
    }
    // The open window becomes the active one, as the window system makes the window the user works
    // in (the offscreen platform activates none by itself).
    static void Aktivieren() {
        gui::FindPanel(Fenster())->window->window()->activateWindow();
        ProcessSystemEvents();
    }
    static void Tippe(const std::string& text) {
        for (char zeichen : text) Tippe(zeichen);
    }
    // The card's writes from the `ab`-th on.
    std::vector<std::string> SchreibenAb(std::size_t ab) {
        const auto alle = Schreibzugriffe();
        return {alle.begin() + static_cast<std::ptrdiff_t>(std::min(ab, alle.size())), alle.end()};
    }
    // Rampen's first ramp selected, as a click and Ctrl+A leave it, and `text` typed into it.
    static void RampeGetippt(const std::string& text) {
        const ParamEintrag* e = Eintrag(31);
        ASSERT_NE(e, nullptr);
        ScriptFocus(e->iPanel, e->iCtrl);
        ScriptKey(e->iPanel, e->iCtrl, 'a' | VAL_MENUKEY_MODIFIER);
        Tippe(text);
    }
};

// Parameter > Ventile: a value typed and Tab writes it; the next field has its text selected, so
// the value typed there replaces its old one.
struct TabFall {
    devsim::Family family;
    int cardType;
    int erstes, zweites;  // the parameter typed into and the one Tab moves to
    const char* getippt;  // both values, Tab after each
    double erstesWert, zweitesWert;
};

void TypedValues::TabNachSchreiben(const TabFall& f) {
    Ventil(f.cardType, false, f.family);
    SET_STEUERBYTE(1, 3);
    // Limits in their order (Imin B < Imax B < Imin A < Imax A), none of them a value typed below.
    Real(11, 300);
    Real(12, 700);
    Real(13, 50);
    Real(14, 150);
    const std::string text = f.getippt;
    const auto tab = text.find('\t');
    const std::string erstes = text.substr(0, tab + 1), zweites = text.substr(tab + 1);
    auto geschrieben = std::make_shared<std::size_t>(0);
    // The first value, typed into its field with its text selected (as after a click and Ctrl+A).
    Tun([=, this]() {
        const ParamEintrag* e = Eintrag(f.erstes);
        ASSERT_NE(e, nullptr);
        Aktivieren();
        ScriptKey(e->iPanel, e->iCtrl, 'a' | VAL_MENUKEY_MODIFIER);
        *geschrieben = Schreibzugriffe().size();
        Tippe(erstes);
    });
    // Once its write is done, the second value, into the field that Tab moved to.
    Sobald([=, this]() { return Schreibzugriffe().size() > *geschrieben; },
           [=]() {
               const ParamEintrag* e = Eintrag(f.zweites);
               ASSERT_NE(e, nullptr);
               EXPECT_EQ(GetActiveCtrl(e->iPanel), e->iCtrl) << "Tab moved the focus elsewhere";
               Tippe(zweites);
           });
    Ok();
    // The QMR window warns before it opens that valve parameters change the valve's behaviour.
    const bool qmr = f.family == devsim::Family::Qmr;
    if (qmr) boxen->Antwort(TASTE_JA, "Ventil");
    AusDemMenue(vParameterVentile);
    EXPECT_EQ(boxen->MitKnoepfen(), qmr ? 1 : 0);
    // The values as typed, on the raster of the current limits (their conversion factor).
    double raster = 1.0;
    iGetParamFaktorGesamt(&raster, 11);
    EXPECT_NEAR(Wert(f.erstes), dRundeAufRaster(f.erstesWert, raster, 0, 0.0, 0.0), 1e-6);
    EXPECT_NEAR(Wert(f.zweites), dRundeAufRaster(f.zweitesWert, raster, 0, 0.0, 0.0), 1e-6);
    for (int nr : {f.erstes, f.zweites}) {
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, nr, 0);
        EXPECT_EQ(Geschrieben(gruppe, position), std::vector<std::string>{Draht(nr)}) << nr;
    }
}

// The QMR amplifier: Imax A 900, Tab, 100 gives Imin B 100 (was: "1000").
TEST_P(TypedValues, VentileQmrImaxAThenIminBReplacesItsValue) {
    TabNachSchreiben({devsim::Family::Qmr, 0, 12, 13, "900\t100\t", 900, 100});
}

// The VL6 controller: Imin A 200, Tab, 650, Tab gives Imax A 650 (was: "650700" and its box).
TEST_P(TypedValues, VentileVl6IminAThenImaxAReplacesItsValue) {
    TabNachSchreiben({devsim::Family::Vl6, 2, 11, 12, "200\t650\t", 200, 650});
}

// Parameter > Ventile opened through its warning, answered Ja: the window comes back from the box
// with the focus on Imin A and its text selected, so 200 typed at once replaces the old value
// (was: "300200", the range box and a value nobody typed).
TEST_P(TypedValues, VentileThroughItsWarningTypedAtOnceReplacesIminA) {
    Ventil(0, false, devsim::Family::Qmr);
    SET_STEUERBYTE(1, 3);
    Real(11, 300);
    Real(12, 700);
    Real(13, 50);
    Real(14, 150);
    auto geschrieben = std::make_shared<std::size_t>(0);
    Tun([=, this]() {
        const ParamEintrag* e = Eintrag(11);
        ASSERT_NE(e, nullptr);
        Aktivieren();
        EXPECT_EQ(GetActiveCtrl(e->iPanel), e->iCtrl) << "the window opened elsewhere";
        *geschrieben = Schreibzugriffe().size();
        Tippe("200\t");
    });
    Sobald([=, this]() { return Schreibzugriffe().size() > *geschrieben; }, []() {});
    Ok();
    boxen->Antwort(TASTE_JA, "Ventil");
    AusDemMenue(vParameterVentile);
    EXPECT_EQ(boxen->MitKnoepfen(), 1) << boxen->Bericht();
    double raster = 1.0;
    iGetParamFaktorGesamt(&raster, 11);
    EXPECT_NEAR(Wert(11), dRundeAufRaster(200, raster, 0, 0.0, 0.0), 1e-6);
    int gruppe = 0;
    const int position = iGetParamSchreibBefehl(&gruppe, 11, 0);
    EXPECT_EQ(Geschrieben(gruppe, position), std::vector<std::string>{Draht(11)});
}

// Parameter > Rampen on a QMR amplifier: four values typed one after the other into the window as it
// opened, Tab after each, at `ms` a key from the first key on, whatever the program does meanwhile
// (the card may answer late). The card gets exactly the four values, in order, and no box comes.
// With a value out of range among them (`erwartet` shorter): its range box, nothing written for it,
// and the keys typed on while the box came up are dropped with it (the user typed them without
// seeing it): they reach no field behind the box and no value of theirs reaches the card.
void TypedValues::VorausGetippt(int ms, const char* fehler, const std::string& getippt,
                                const std::vector<std::string>& erwartet) {
    devsim::ServeOptions o;
    if (fehler) {
        devsim::Fault f;
        std::string meldung;
        ASSERT_TRUE(devsim::ParseFault(fehler, f, meldung)) << meldung;
        o.faults.push_back(f);
    }
    Karte(0, devsim::Family::Qmr, o);
    SET_DATEN_GEAENDERT(0);
    boxen->Vergessen();
    QTimer tastatur;
    tastatur.setInterval(ms);
    tastatur.setTimerType(Qt::PreciseTimer);
    auto naechste = std::make_shared<std::size_t>(0);
    QObject::connect(&tastatur, &QTimer::timeout, [&tastatur, naechste, getippt]() {
        if (*naechste >= getippt.size()) return tastatur.stop();
        Tippe(getippt[(*naechste)++]);
    });
    auto geschrieben = std::make_shared<std::size_t>(0);
    Tun([&tastatur, geschrieben, this]() {
        *geschrieben = Schreibzugriffe().size();
        Aktivieren();
        tastatur.start();
    });
    const bool refusal = erwartet.size() < 4;
    if (refusal) boxen->Erlaubt("Einstellbereich");
    // Once the typist is done and the card has its writes (or the range box came and went), Abbrechen
    // closes the window.
    const std::size_t anzahl = erwartet.size();
    Sobald(
        [=, &tastatur, this]() {
            return !tastatur.isActive() && Schreibzugriffe().size() >= *geschrieben + anzahl &&
                   (!refusal || boxen->Anzahl("Einstellbereich") > 0);
        },
        [&]() { ScriptCommit(Fenster(), ParFenster.pFormat->iAbbrechenButton); });
    AusDemMenue(vParameterRampe);
    EXPECT_EQ(boxen->MitKnoepfen(), refusal ? 1 : 0) << boxen->Bericht();
    EXPECT_EQ(boxen->Anzahl("Einstellbereich"), refusal ? 1 : 0) << boxen->Bericht();
    // The card keeps the ramps in steps of 0.05 s.
    const std::vector<std::string> danach = SchreibenAb(*geschrieben);
    EXPECT_EQ(danach, erwartet) << Liste(danach);
}

TEST_P(TypedValues, RampenTypedAt150MsAKeyReachTheCard) {
    VorausGetippt(150, nullptr);
}
TEST_P(TypedValues, RampenTypedAt100MsAKeyReachTheCardThatAnswersLate) {
    VorausGetippt(100, "late=600:part=text");
}
TEST_P(TypedValues, RampenTypedAt40MsAKeyReachTheCard) {
    VorausGetippt(40, nullptr);
}

// A value out of range typed ahead against a card that answers late, Tab after each value, all of
// it typed before the first write is done: 1.5 is written, 999 refused, and what was typed after it
// is dropped with its box (was: the box came while the user typed on, the keys went into the
// fields behind it, 2.5 was written as 2.00).
TEST_P(TypedValues, RampenAValueOutOfRangeTypedAheadDropsWhatFollowsItsBox) {
    VorausGetippt(40, "late=600:part=text", "1.5\t999\t2.5\t", {"C1/20 '30'"});
}

// Parameter > Rampen: 3.5 typed into the field the window opened on, then OK by its key (Alt+O),
// which leaves the focus in the field: the card gets 3.5, once, and keeps it (was: only the keep).
TEST_P(TypedValues, RampenOkByItsKeyWritesTheValueTyped) {
    Karte(0, devsim::Family::Qmr);
    SET_DATEN_GEAENDERT(0);
    boxen->Vergessen();
    auto geschrieben = std::make_shared<std::size_t>(0);
    Tun([geschrieben, this]() {
        *geschrieben = Schreibzugriffe().size();
        Aktivieren();
        RampeGetippt("3.5");
        gui::Panel* p = gui::FindPanel(Fenster());
        QWindow* fenster = p->window->window()->windowHandle();
        qt_handleKeyEvent(fenster, QEvent::KeyPress, Qt::Key_O, Qt::AltModifier, QStringLiteral("o"));
        qt_handleKeyEvent(fenster, QEvent::KeyRelease, Qt::Key_O, Qt::AltModifier, QStringLiteral("o"));
    });
    AusDemMenue(vParameterRampe);
    EXPECT_EQ(GET_DIALOG_OFFEN(), 0) << "OK by its key did not close the window";
    const std::vector<std::string> danach = SchreibenAb(*geschrieben);
    EXPECT_EQ(danach, std::vector<std::string>{"C1/20 '70'"}) << Liste(danach);
    EXPECT_EQ(Befehle(0xA4), 1);
}

// Parameter > Rampen: 999 typed and OK clicked at once: the field's commit brings its range box,
// and the click, given before the box came, does not close the window: it stays open and nothing
// is written.
TEST_P(TypedValues, RampenOkClickedWithAValueOutOfRangeLeavesTheWindowOpen) {
    Karte(0, devsim::Family::Qmr);
    SET_DATEN_GEAENDERT(0);
    boxen->Vergessen();
    boxen->Erlaubt("Einstellbereich");
    auto geschrieben = std::make_shared<std::size_t>(0);
    auto offen = std::make_shared<bool>(false);
    Tun([geschrieben, this]() {
        *geschrieben = Schreibzugriffe().size();
        Aktivieren();
        RampeGetippt("999");
        ScriptRealClick(Fenster(), ParFenster.pFormat->iOkButton);
    });
    Sobald([this]() { return boxen->Anzahl("Einstellbereich") > 0; },
           [offen]() {
               *offen = GET_DIALOG_OFFEN() != 0;
               ScriptCommit(Fenster(), ParFenster.pFormat->iAbbrechenButton);
           });
    AusDemMenue(vParameterRampe);
    boxen->AktionenVerwerfen();
    EXPECT_TRUE(*offen) << "OK closed the window behind the range box";
    EXPECT_EQ(boxen->Anzahl("Einstellbereich"), 1) << boxen->Bericht();
    const std::vector<std::string> danach = SchreibenAb(*geschrieben);
    EXPECT_EQ(danach, std::vector<std::string>{}) << Liste(danach);
}

// Parameter > Rampen on a QMR amplifier: 3.5 typed into the first ramp (or 999, out of its range),
// then each way out of the field. Tab, Shift+Tab, Return, a click into another field and OK (a click,
// its key) commit it: the card gets 3.5 once. Abbrechen (a click, its key), Escape and the close box
// drop it: nothing is written before the discard, and no range box comes for 999. Another window
// taking the activation (a click or a key into the main window) leaves it waiting in its field: once
// the user is back, Tab commits it.
TEST_P(TypedValues, RampenEveryWayOutOfATypedValue) {
    enum class Folge { Schreibt, Verworfen, Wartet };
    struct Fall {
        const char* name;
        const char* getippt;
        Folge folge;
        std::function<void()> weg;
    };
    const auto taste = [](int code) { return [code]() { ScriptKey(Fenster(), 0, code); }; };
    const auto knopf = [](bool ok) {
        return [ok]() {
            EXPECT_EQ(ScriptCommit(Fenster(),
                                   ok ? ParFenster.pFormat->iOkButton : ParFenster.pFormat->iAbbrechenButton),
                      0);
        };
    };
    // The window the menu pick came from, beside the parameter window.
    const auto hauptfenster = []() {
        for (const auto& [handle, p] : gui::Panels())
            if (p->title == "Hauptfenster" && p->window && p->window->isVisible()) return handle;
        return 0;
    };
    const auto aktivieren = [](int panel) {
        gui::FindPanel(panel)->window->window()->activateWindow();
        ProcessSystemEvents();
    };
    const Fall faelle[] = {
        {"Tab", "3.5", Folge::Schreibt, taste(VAL_TAB_VKEY)},
        {"Shift+Tab", "3.5", Folge::Schreibt, taste(VAL_TAB_VKEY | VAL_SHIFT_MODIFIER)},
        {"Return", "3.5", Folge::Schreibt, taste(VAL_ENTER_VKEY)},
        {"a click into another field", "3.5", Folge::Schreibt,
         []() {
             const ParamEintrag* e = Eintrag(32);
             ASSERT_NE(e, nullptr);
             EXPECT_EQ(ScriptClick(e->iPanel, e->iCtrl, EVENT_LEFT_CLICK), 0);
         }},
        {"OK by a click", "3.5", Folge::Schreibt, knopf(true)},
        {"OK by its key", "3.5", Folge::Schreibt, taste('o' | VAL_UNDERLINE_MODIFIER)},
        {"Abbrechen by a click", "3.5", Folge::Verworfen, knopf(false)},
        {"Abbrechen by its key", "3.5", Folge::Verworfen, taste('a' | VAL_UNDERLINE_MODIFIER)},
        {"Escape", "3.5", Folge::Verworfen, taste(VAL_ESC_VKEY)},
        {"the close box", "3.5", Folge::Verworfen, []() { EXPECT_EQ(ScriptClose(Fenster()), 0); }},
        {"out of range, Abbrechen by a click", "999", Folge::Verworfen, knopf(false)},
        {"out of range, Abbrechen by its key", "999", Folge::Verworfen, taste('a' | VAL_UNDERLINE_MODIFIER)},
        {"a click into the main window", "3.5", Folge::Wartet,
         [=]() {
             aktivieren(hauptfenster());
             EXPECT_EQ(ScriptClick(hauptfenster(), 0, EVENT_LEFT_CLICK), 0);
         }},
        {"a key into the main window", "3.5", Folge::Wartet,
         [=]() {
             aktivieren(hauptfenster());
             ScriptKey(hauptfenster(), 0, 'x');
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Karte(0, devsim::Family::Qmr);
        SET_DATEN_GEAENDERT(0);
        boxen->Vergessen();
        auto ab = std::make_shared<std::size_t>(0);
        auto a5 = std::make_shared<int>(0);
        Tun([=, this]() {
            *ab = Schreibzugriffe().size();
            *a5 = Befehle(0xA5);
            Aktivieren();
            RampeGetippt(f.getippt);
            f.weg();
        });
        if (f.folge == Folge::Wartet) {
            Tun([=, this]() {
                EXPECT_EQ(SchreibenAb(*ab), std::vector<std::string>{})
                    << "committed as another window took over";
                const ParamEintrag* e = Eintrag(31);
                const gui::Control* c = gui::FindControl(e->iPanel, e->iCtrl);
                EXPECT_EQ(gui::FieldEditor(*c)->text().toStdString(), f.getippt)
                    << "the typed text did not wait";
                Aktivieren();
                EXPECT_EQ(GetActiveCtrl(e->iPanel), e->iCtrl);
                Tippe('\t');
            });
        }
        // A way that leaves the window open: once the card has what it gets, Abbrechen closes it.
        if (f.folge != Folge::Verworfen) {
            Sobald([=, this]() { return GET_DIALOG_OFFEN() == 0 || Schreibzugriffe().size() > *ab; },
                   [this]() {
                       if (GET_DIALOG_OFFEN() != 0)
                           ScriptCommit(Fenster(), ParFenster.pFormat->iAbbrechenButton);
                   });
        }
        AusDemMenue(vParameterRampe);
        boxen->AktionenVerwerfen();
        EXPECT_EQ(GET_DIALOG_OFFEN(), 0) << "the window stayed open";
        EXPECT_EQ(boxen->MitKnoepfen(), 0) << boxen->Bericht();
        const std::vector<std::string> danach = SchreibenAb(*ab);
        if (f.folge == Folge::Verworfen) {
            EXPECT_EQ(danach, std::vector<std::string>{}) << Liste(danach);
        } else {
            EXPECT_EQ(danach, std::vector<std::string>{"C1/20 '70'"}) << Liste(danach);
        }
        TearDown();
        SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, TypedValues, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
