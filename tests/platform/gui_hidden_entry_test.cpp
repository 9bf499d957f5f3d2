// A text entry that hides its text: what is typed reaches the control's value but shows nothing,
// not even its length, and offers nothing to copy or drag.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"

namespace {

TEST(HiddenEntry, TypedTextIsKeptButNeverShown) {
    const int panel = NewPanel(0, "Hidden", 10, 10, 100, 200);
    ASSERT_GT(panel, 0);
    const int entry = NewCtrl(panel, CTRL_STRING, "", 10, 10);
    const int box = NewCtrl(panel, CTRL_TEXT_BOX, "", 40, 10);
    ASSERT_EQ(SetCtrlAttribute(panel, entry, ATTR_TEXT_HIDDEN, 1), 0);
    int hidden = 0;
    ASSERT_EQ(GetCtrlAttribute(panel, entry, ATTR_TEXT_HIDDEN, &hidden), 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(SetCtrlAttribute(panel, entry, ATTR_TEXT_HIDDEN, 2), UIE_BAD_VALUE);
    EXPECT_EQ(SetCtrlAttribute(panel, box, ATTR_TEXT_HIDDEN, 1), UIE_BAD_ATTRIBUTE);

    auto* edit = qobject_cast<QLineEdit*>(gui::FindControl(panel, entry)->widget.data());
    ASSERT_NE(edit, nullptr);
    QGuiApplication::clipboard()->setText("before");
    for (char c : std::string("Geheim1")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(edit, &press);
    }
    std::string value;
    ASSERT_EQ(GetCtrlVal(panel, entry, &value), 0);
    EXPECT_EQ(value, "Geheim1");
    EXPECT_EQ(edit->displayText(), QString());
    EXPECT_EQ(edit->echoMode(), QLineEdit::NoEcho);
    EXPECT_EQ(edit->contextMenuPolicy(), Qt::NoContextMenu);
    // Select all and copy: nothing reaches the clipboard.
    edit->selectAll();
    edit->copy();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
    QCoreApplication::sendEvent(edit, &copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    // Switched off, the entry shows its text again.
    ASSERT_EQ(SetCtrlAttribute(panel, entry, ATTR_TEXT_HIDDEN, 0), 0);
    EXPECT_EQ(edit->displayText(), QString("Geheim1"));
    DiscardPanel(panel);
}

}  // namespace
