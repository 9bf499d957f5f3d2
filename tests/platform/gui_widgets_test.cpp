// The Qt widgets behind the controls deliver the same events as the scripted user: clicks, typed
// values, keys, list picks, tab changes and window closes.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "support/scripted_user.h"

namespace {

std::vector<std::string> g_events;
int Log(int, int control, int event, void*, int data1, int data2) {
    g_events.push_back(std::to_string(control) + ":" + std::to_string(event) + ":" + std::to_string(data1) +
                       ":" + std::to_string(data2));
    return 0;
}

int Stars(int, int, int event, void*, int key, int token) {
    if (event != EVENT_KEYPRESS) return 0;
    if ((key & VAL_VKEY_MASK) == VAL_BACKSPACE_VKEY) return 1;
    if ((key & VAL_ASCII_KEY_MASK) && !(key & VAL_UNDERLINE_MODIFIER)) SetKeyPressEventKey(token, '*');
    return 0;
}

int g_closes = 0;
int CountClose(int, int event, void*, int, int) {
    if (event == EVENT_CLOSE) ++g_closes;
    return 0;
}

QWidget* WidgetOf(int panel, int control) {
    return gui::FindControl(panel, control)->widget;
}

class GuiWidgets : public ::testing::Test {
  protected:
    void SetUp() override {
        g_events.clear();
        panel = NewPanel(0, "Widgets", 0, 0, 300, 400);
        DisplayPanel(panel);
    }
    void TearDown() override {
        DiscardPanel(panel);
        int p, c;
        while (GetUserEvent(0, &p, &c) != 0) {
        }
    }
    int NextEvent(int* control) {
        int p = 0;
        return GetUserEvent(0, &p, control);
    }
    int panel = 0;
};

TEST_F(GuiWidgets, ClickedButtonCommits) {
    int b = NewCtrl(panel, CTRL_COMMAND_BUTTON, "__Start", 10, 10);
    static_cast<QPushButton*>(WidgetOf(panel, b))->click();
    int c = 0;
    EXPECT_EQ(NextEvent(&c), EVENT_COMMIT);
    EXPECT_EQ(c, b);
    EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(panel, b))->text(), "&Start");
}

// A typed value outside the field's own range is refused as text that is no number is, never cut to
// the range's end: the value stays, and the window hears of the entry to refuse it with its box.
TEST_F(GuiWidgets, TypedNumbersAreParsedOrRefused) {
    int n = NewCtrl(panel, CTRL_NUMERIC, "n", 10, 10);
    SetCtrlAttribute(panel, n, ATTR_MIN_VALUE, 0.0);
    SetCtrlAttribute(panel, n, ATTR_MAX_VALUE, 100.0);
    InstallCtrlCallback(panel, n, Log, nullptr);
    auto* field = static_cast<QAbstractSpinBox*>(WidgetOf(panel, n));
    auto* edit = field->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    struct Case {
        const char* typed;
        int expected;
        bool events;
        bool refused;  // no number or outside the range: the value stays, the window hears of it
    };
    const std::vector<Case> cases = {
        {"12", 12, true, false},      {"500", 12, true, true},     {"-1", 12, true, true},
        {"100.5", 12, true, true},    {"abc", 12, true, true},     {"100", 100, true, false},
        {"100.0", 100, false, false}, {"0", 0, true, false},       {" 12,4 ", 12, true, false},
        {"1.000,5", 12, true, true},  {"1,000.5", 12, true, true}, {"1,2,3", 12, true, true},
        {"1,000", 12, true, true},    {"5,0000", 5, true, false},  {",", 5, true, true},
        {"", 5, true, true}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.typed);
        g_events.clear();
        edit->setText(tc.typed);
        QMetaObject::invokeMethod(field, "editingFinished");
        int v = -1;
        GetCtrlVal(panel, n, &v);
        EXPECT_EQ(v, tc.expected);
        EXPECT_EQ(edit->text().toStdString(), std::to_string(tc.expected));  // shows the kept value
        EXPECT_EQ(g_events.size(), tc.events ? 2u : 0u);                     // value changed, then commit
        std::string typed = "?";
        EXPECT_EQ(TakeRefusedCtrlEntry(panel, n, &typed), tc.refused ? 1 : 0);
        EXPECT_EQ(typed, tc.refused ? tc.typed : "");  // what was refused, for the window's message
        EXPECT_EQ(TakeRefusedCtrlEntry(panel, n), 0);  // said once
    }
    // A refused entry that nobody asked about is gone once the program sets a value.
    edit->setText("x");
    QMetaObject::invokeMethod(field, "editingFinished");
    SetCtrlVal(panel, n, 7);
    EXPECT_EQ(TakeRefusedCtrlEntry(panel, n), 0);
    // The arrows step by the increment.
    SetCtrlAttribute(panel, n, ATTR_INCR_VALUE, 5.0);
    SetCtrlVal(panel, n, 50);
    field->stepBy(-2);
    int v = 0;
    GetCtrlVal(panel, n, &v);
    EXPECT_EQ(v, 40);
    // A step that would leave the range is not taken, nor cut to the range's end.
    SetCtrlVal(panel, n, 97);
    g_events.clear();
    field->stepBy(1);
    GetCtrlVal(panel, n, &v);
    EXPECT_EQ(v, 97);
    EXPECT_TRUE(g_events.empty());
    field->stepBy(-20);
    GetCtrlVal(panel, n, &v);
    EXPECT_EQ(v, 97);
}

// A decimal comma is a decimal point whatever the system's language: a German, English or French
// locale reads "2,25" and "2.25" alike.
TEST_F(GuiWidgets, DecimalCommaIsADecimalPointInEveryLocale) {
    int n = NewCtrl(panel, CTRL_NUMERIC, "n", 10, 10);
    SetCtrlAttribute(panel, n, ATTR_DATA_TYPE, VAL_DOUBLE);
    SetCtrlAttribute(panel, n, ATTR_PRECISION, 2);
    const QLocale before;
    for (const char* locale : {"de_DE", "en_US", "fr_FR"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const char* typed : {"2,25", "2.25"}) {
            SCOPED_TRACE(typed);
            SetCtrlVal(panel, n, 0.0);
            ASSERT_EQ(ScriptSetValue(panel, n, std::string_view(typed)), 0);
            double v = 0.0;
            GetCtrlVal(panel, n, &v);
            EXPECT_EQ(v, 2.25);
            EXPECT_EQ(TakeRefusedCtrlEntry(panel, n), 0);
        }
    }
    QLocale::setDefault(before);
}

TEST_F(GuiWidgets, KeyCallbackReplacesTypedCharactersAndSwallowsBackspace) {
    int e = NewCtrl(panel, CTRL_STRING, "e", 10, 10);
    InstallCtrlCallback(panel, e, Stars, nullptr);
    auto* edit = static_cast<QLineEdit*>(WidgetOf(panel, e));
    for (const char* ch : {"a", "b"}) {
        QKeyEvent press(QEvent::KeyPress, ch[0] - 'a' + Qt::Key_A, Qt::NoModifier, ch);
        QApplication::sendEvent(edit, &press);
    }
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &back);
    std::string text;
    GetCtrlVal(panel, e, &text);
    EXPECT_EQ(text, "**");
}

int g_keys = 0;
int CountKeys(int, int, int event, void*, int, int) {
    if (event == EVENT_KEYPRESS) ++g_keys;
    return 0;
}
int g_panelKeys = 0;
int CountPanelKeys(int, int event, void*, int, int) {
    if (event == EVENT_KEYPRESS) ++g_panelKeys;
    return 0;
}

TEST_F(GuiWidgets, KeysReachCallbacksAndShortcutsOnce) {
    // A key that the entry widget does not take travels on to the parents in Qt; the callbacks and
    // the shortcuts must see it once, whatever the kind of control that had it.
    InstallPanelCallback(panel, CountPanelKeys, nullptr);
    for (int style : {CTRL_STRING, CTRL_NUMERIC}) {
        SCOPED_TRACE(style);
        int e = NewCtrl(panel, style, "e", 10, 10);
        int cancel = NewCtrl(panel, CTRL_COMMAND_BUTTON, "Cancel", 40, 10);
        SetCtrlAttribute(panel, cancel, ATTR_SHORTCUT_KEY, VAL_ESC_VKEY);
        InstallCtrlCallback(panel, e, CountKeys, nullptr);
        QWidget* target = WidgetOf(panel, e);
        if (auto* inner = target->findChild<QLineEdit*>()) target = inner;
        g_keys = g_panelKeys = 0;
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);  // no control's shortcut
        QApplication::sendEvent(target, &f2);
        EXPECT_EQ(g_keys, 1);
        EXPECT_EQ(g_panelKeys, 1);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &esc);
        int c = 0;
        EXPECT_EQ(NextEvent(&c), EVENT_COMMIT);
        EXPECT_EQ(c, cancel);
        EXPECT_EQ(NextEvent(&c), 0);
        EXPECT_EQ(g_keys, 2);
        DiscardCtrl(panel, e);
        DiscardCtrl(panel, cancel);
    }
}

int g_panelClicks = 0;
int CountPanelClicks(int, int event, void*, int, int) {
    if (event == EVENT_LEFT_CLICK) ++g_panelClicks;
    return 0;
}

TEST_F(GuiWidgets, AClickGoesToTheControlUnderTheMouseOnly) {
    int text = NewCtrl(panel, CTRL_TEXT_MSG, "Hinweis", 10, 10);  // a label does not take clicks in Qt
    InstallCtrlCallback(panel, text, Log, nullptr);
    InstallPanelCallback(panel, CountPanelClicks, nullptr);
    g_panelClicks = 0;
    // The place comes in layout pixels, as every place of the handle API.
    const QPointF at(gui::ToQt(3, gui::Axis::Horizontal), gui::ToQt(3, gui::Axis::Vertical));
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(panel, text), &press);
    EXPECT_EQ(g_events, (std::vector<std::string>{std::to_string(text) + ":3:3:3"}));
    EXPECT_EQ(g_panelClicks, 0);
    // A click on the panel itself goes to the panel.
    QMouseEvent onPanel(QEvent::MouseButtonPress, QPointF(200, 200), QPointF(200, 200), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(gui::FindPanel(panel)->client, &onPanel);
    EXPECT_EQ(g_panelClicks, 1);
}

TEST_F(GuiWidgets, FocusMovesSendLostAndGotFocusAndTrackTheActiveControl) {
    int a = NewCtrl(panel, CTRL_NUMERIC, "a", 10, 10);
    int b = NewCtrl(panel, CTRL_STRING, "b", 40, 10);
    InstallCtrlCallback(panel, a, Log, nullptr);
    InstallCtrlCallback(panel, b, Log, nullptr);
    gui::FindPanel(panel)->window->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(SetActiveCtrl(panel, a), 0);
    QApplication::processEvents();
    g_events.clear();
    ASSERT_EQ(SetActiveCtrl(panel, b), 0);
    QApplication::processEvents();
    EXPECT_EQ(GetActiveCtrl(panel), b);
    const std::string sa = std::to_string(a), sb = std::to_string(b);
    EXPECT_EQ(g_events, (std::vector<std::string>{sa + ":9:0:0", sb + ":8:0:0"}));
}

TEST_F(GuiWidgets, RingPickAndTabChangeSendTheirEvents) {
    int r = NewCtrl(panel, CTRL_RING, "r", 10, 10);
    InsertListItem(panel, r, -1, "a", 10);
    InsertListItem(panel, r, -1, "b", 20);
    InstallCtrlCallback(panel, r, Log, nullptr);
    auto* combo = static_cast<QComboBox*>(WidgetOf(panel, r));
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    int v = 0;
    GetCtrlVal(panel, r, &v);
    EXPECT_EQ(v, 20);
    int tab = NewCtrl(panel, CTRL_TAB, "", 60, 10);
    InsertTabPage(panel, tab, -1, "eins");
    InsertTabPage(panel, tab, -1, "zwei");
    InstallCtrlCallback(panel, tab, Log, nullptr);
    SetActiveTabPage(panel, tab, 0);  // a program change sends nothing
    static_cast<QTabWidget*>(WidgetOf(panel, tab))->setCurrentIndex(1);
    const std::string r2 = std::to_string(r), t = std::to_string(tab);
    EXPECT_EQ(g_events, (std::vector<std::string>{r2 + ":2:0:0", r2 + ":1:0:0", t + ":31:1:0"}));
}

TEST_F(GuiWidgets, WindowCloseGoesToThePanelCallbackOnly) {
    InstallPanelCallback(panel, CountClose, nullptr);
    g_closes = 0;
    gui::FindPanel(panel)->window->close();
    EXPECT_EQ(g_closes, 1);
    EXPECT_TRUE(gui::FindPanel(panel)->window->isVisible());
}

}  // namespace
