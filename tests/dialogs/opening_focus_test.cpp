// The focus of every parameter and configuration window with fields, for the card types of both
// families, each window opened from a menu pick inside the main loop (through its warning where it
// has one): it opens on a field that takes a typed value with its whole text selected; a key typed
// at its opening writes nothing to the card; and a field that gets the focus back when a box
// closes has its text selected again, so that what the user types next replaces the value.
#include <QApplication>
#include <QLineEdit>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/konfig_menu.h"
#include "dialogs/parameter_menu.h"
#include "dialogs/scaling_windows.h"
#include "dialogs/valve_dialog.h"
#include "konfig_fixture.h"
#include "platform/gui/gui_internal.h"
#include "ui/message_box.h"

// The window system's entry point for keys, as QTest's window functions use it (Qt GUI).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace {

struct FensterZeile {
    const char* name;
    void (*oeffnen)();
    const char* warnung;  // a part of the question that comes before the window, nullptr: none
};

struct KartenZeile {
    const char* name;
    devsim::Family familie;
    int typ;
};

const KartenZeile kKarten[] = {
    {"QMR amplifier", devsim::Family::Qmr, 0},
    {"VL6 amplifier", devsim::Family::Vl6, 0},
    {"VL6 controller", devsim::Family::Vl6, 2},
};

class OpeningFocus : public KonfigTest {
  protected:
    static gui::Control* FokusFeld() {
        for (QObject* o = QApplication::focusWidget(); o; o = o->parent()) {
            const int panel = o->property("terv_panel").toInt(), ctrl = o->property("terv_ctrl").toInt();
            if (panel && ctrl) return gui::FindControl(panel, ctrl);
        }
        return nullptr;
    }
    // Whether the window holds a field that takes a typed value (on the page shown now).
    static bool HatFeld() {
        QWidget* top = gui::FindPanel(Fenster())->window->window();
        for (QWidget* w : top->findChildren<QWidget*>()) {
            const int panel = w->property("terv_panel").toInt(), ctrl = w->property("terv_ctrl").toInt();
            if (gui::Control* c = panel && ctrl ? gui::FindControl(panel, ctrl) : nullptr)
                if (gui::TakesTypedValue(*c)) return true;
        }
        return false;
    }
    // A key pressed and let go while the window has the keyboard, as the window system gives it.
    static void Taste(char zeichen) {
        QWindow* w = gui::FindPanel(Fenster())->window->window()->windowHandle();
        const QString text(QChar::fromLatin1(zeichen));
        qt_handleKeyEvent(w, QEvent::KeyPress, zeichen, Qt::NoModifier, text);
        qt_handleKeyEvent(w, QEvent::KeyRelease, zeichen, Qt::NoModifier, text);
    }
    static void SelektiertPruefen(gui::Control& c) {
        QLineEdit* edit = gui::FieldEditor(c);
        EXPECT_FALSE(edit->text().isEmpty());
        EXPECT_EQ(edit->selectedText(), edit->text()) << "its text is not selected";
    }

    // The window on every card type that offers it.
    void JedeKarte(const FensterZeile& f, std::initializer_list<int> karten = {0, 1, 2}) {
        int geoeffnet = 0;
        for (int kk : karten) {
            const KartenZeile& k = kKarten[kk];
            SCOPED_TRACE(std::string(f.name) + " on the " + k.name);
            Konfig(k.typ, k.familie);
            SET_STEUERBYTE(1, 3);
            boxen->Erlaubt("");  // a window that the card type does not offer says so
            if (f.warnung) boxen->Antwort(TASTE_JA, f.warnung);
            auto offen = std::make_shared<bool>(false);
            auto vorher = std::make_shared<std::size_t>(0);
            Tun([=, this]() {
                *offen = true;
                gui::FindPanel(Fenster())->window->window()->activateWindow();
                ProcessSystemEvents();
                gui::Control* c = FokusFeld();
                if (HatFeld()) {
                    // It opens on a field that takes a typed value, its text selected.
                    ASSERT_NE(c, nullptr) << "no control has the focus";
                    ASSERT_TRUE(gui::TakesTypedValue(*c)) << "it opened on a control of style " << c->style;
                    SelektiertPruefen(*c);
                    // The cursor put at the end of the text; a box comes and goes: the focus comes back
                    // to the field with its text selected.
                    gui::FieldEditor(*c)->end(false);
                    boxen->AntwortOk();
                    MELDUNG(MELDUNG_OK, MELDUNG_INFO, 0, "", "Hinweis", 0);
                    ProcessSystemEvents();
                    ASSERT_EQ(FokusFeld(), c) << "the focus came back elsewhere";
                    SelektiertPruefen(*c);
                }
                *vorher = Schreibzugriffe().size();
                Taste('4');
            });
            // The program has its polls after the key; the window leaves by Cancel.
            Tun([]() { ProcessSystemEvents(); });
            Tun([=, this]() {
                const auto alle = Schreibzugriffe();
                const std::vector<std::string> neu(alle.begin() + static_cast<std::ptrdiff_t>(*vorher), alle.end());
                EXPECT_TRUE(neu.empty()) << "a key typed at the opening wrote " << Liste(neu);
            });
            Abbrechen();
            AusMenue(f.oeffnen);
            boxen->AktionenVerwerfen();
            geoeffnet += *offen ? 1 : 0;
        }
        EXPECT_GT(geoeffnet, 0) << "no card type offered the window";
    }
};

TEST_P(OpeningFocus, Rampen) {
    JedeKarte({"Rampen", vParameterRampe, nullptr});
}
// Windows that the card here offers on the controller only.
TEST_P(OpeningFocus, SollwertGenerator) {
    JedeKarte({"SollwertGenerator", vParameterSollwertGenerator, nullptr}, {2});
}
TEST_P(OpeningFocus, Regler) {
    JedeKarte({"Regler", vParameterRegler, nullptr});
}
TEST_P(OpeningFocus, Allgemein) {
    JedeKarte({"Allgemein", vParameterAllgemein, nullptr}, {2});
}
TEST_P(OpeningFocus, Ventile) {
    JedeKarte({"Ventile", vParameterVentile, "Ventil-Parameter"});
}
TEST_P(OpeningFocus, ReglerModus) {
    JedeKarte({"ReglerModus", vKonfigReglerModus, nullptr}, {2});
}
TEST_P(OpeningFocus, Betriebsart) {
    JedeKarte({"Betriebsart", vKonfigBetriebsart, nullptr});
}
TEST_P(OpeningFocus, Analogausgang) {
    JedeKarte({"Analogausgang", vKonfigAnalogausgang, nullptr}, {2});
}
TEST_P(OpeningFocus, DigitaleEA) {
    JedeKarte({"DigitaleEA", vKonfigDigEinAus, nullptr});
}
TEST_P(OpeningFocus, SignalSkalierung) {
    JedeKarte({"SignalSkalierung", vKonfigSollwertSkalierung, nullptr});
}

INSTANTIATE_TEST_SUITE_P(Rs232, OpeningFocus, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
