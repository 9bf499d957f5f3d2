// The focus of every window of the main window's menus with a field written to the card
// (tests/dialogs/menu_windows.h, the rows of the typing sweep), on every card type of both families
// and over RS-232 and the USB bridge, each window opened by a pick of its item in the main window's
// menu bar (through its warning where it has one): it opens on a field that takes a typed value
// with its whole text selected; a key typed at its opening writes nothing to the card; and a field
// that gets the focus back when a box closes has its text selected again, so that what the user
// types next replaces the value.
#include <QApplication>
#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>

#include "menu_windows.h"
#include "platform/gui/gui_internal.h"
#include "ui/message_box.h"

namespace {

class OpeningFocus : public MenuFensterTest {
  protected:
    static gui::Control* FokusFeld() {
        for (QObject* o = QApplication::focusWidget(); o; o = o->parent()) {
            const int panel = o->property("terv_panel").toInt(), ctrl = o->property("terv_ctrl").toInt();
            if (panel && ctrl) return gui::FindControl(panel, ctrl);
        }
        return nullptr;
    }
    // Whether the window holds a field that takes a typed value now (on the page shown).
    bool HatFeld() const {
        QWidget* top = gui::FindPanel(Panel())->window->window();
        for (QWidget* w : top->findChildren<QWidget*>()) {
            const int panel = w->property("terv_panel").toInt(), ctrl = w->property("terv_ctrl").toInt();
            if (gui::Control* c = panel && ctrl ? gui::FindControl(panel, ctrl) : nullptr)
                if (gui::TakesTypedValue(*c) && !c->dimmed && w->isVisible() && w->isEnabled()) return true;
        }
        return false;
    }
    static void SelektiertPruefen(gui::Control& c) {
        QLineEdit* edit = gui::FieldEditor(c);
        EXPECT_FALSE(edit->text().isEmpty());
        EXPECT_EQ(edit->selectedText(), edit->text()) << "its text is not selected";
    }

    // The row's window: its focus at the opening and after a box, and a key typed then.
    void Zeile() {
        auto vorher = std::make_shared<std::size_t>(0);
        Erst([=, this]() {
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
            Taste('4', Qt::NoModifier, QStringLiteral("4"));
        });
        // The program has its polls after the key; the window leaves by Abbrechen.
        Danach([]() { ProcessSystemEvents(); });
        Danach([=, this]() {
            const auto alle = Schreibzugriffe();
            const std::vector<std::string> neu(alle.begin() + static_cast<std::ptrdiff_t>(*vorher),
                                               alle.end());
            EXPECT_TRUE(neu.empty()) << "a key typed at the opening wrote " << Liste(neu);
            int p = 0, c = 0;
            if (Befehl())
                iSollwertKontrolle(-2, &p, &c);
            else
                p = Fenster(), c = ParFenster.pFormat->iAbbrechenButton;
            ScriptCommit(p, c);
        });
        Oeffnen();
    }
};

TEST_P(OpeningFocus, QmrAmplifier) {
    JedesFenster(
        0, [this]() { Zeile(); }, nullptr, true);
}
TEST_P(OpeningFocus, QmrController) {
    JedesFenster(
        1, [this]() { Zeile(); }, nullptr, true);
}
TEST_P(OpeningFocus, QmrEnhanced) {
    JedesFenster(
        2, [this]() { Zeile(); }, nullptr, true);
}
TEST_P(OpeningFocus, Vl6Amplifier) {
    JedesFenster(
        3, [this]() { Zeile(); }, nullptr, true);
}
TEST_P(OpeningFocus, Vl6Controller) {
    JedesFenster(
        4, [this]() { Zeile(); }, nullptr, true);
}
TEST_P(OpeningFocus, Vl6Enhanced) {
    JedesFenster(
        5, [this]() { Zeile(); }, nullptr, true);
}

INSTANTIATE_TEST_SUITE_P(Link, OpeningFocus, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);

}  // namespace
