// Panels as desktop windows: placement on the screen's available area, moves by the user, the menu
// bar following the width, scrolling, scaling with the contents, floating above the parent only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "support/scripted_user.h"

namespace {

std::vector<int> g_panelEvents;
int RecordPanel(int, int event, void*, int, int) {
    g_panelEvents.push_back(event);
    return 0;
}

class GuiPanels : public ::testing::Test {
  protected:
    void SetUp() override { ScriptBegin(); }
    void TearDown() override {
        for (int p : panels) DiscardPanel(p);
        ScriptEnd();
    }
    int Panel(int parent, int height, int width) {
        const int p = NewPanel(parent, "Panel", VAL_AUTO_CENTER, VAL_AUTO_CENTER, height, width);
        panels.push_back(p);
        return p;
    }
    static int Attr(int panel, int control, int attribute) {
        int v = -1;
        if (control == 0)
            GetPanelAttribute(panel, attribute, &v);
        else
            GetCtrlAttribute(panel, control, attribute, &v);
        return v;
    }
    static void Grab(int panel, const std::string& name) {
        if (const char* base = std::getenv("TERV_TEST_OUTPUT"); base && QDir().mkpath(base)) {
            EXPECT_EQ(ScriptGrabPanel(panel, std::string(base) + "/" + name + ".png"), 0);
        }
    }
    std::vector<int> panels;
};

TEST_F(GuiPanels, APanelScaledTo60PercentKeepsEveryControlInsideIt) {
    const int panel = Panel(0, 400, 600);
    std::vector<int> controls = {
        NewCtrl(panel, CTRL_NUMERIC, "Value", 30, 20),
        NewCtrl(panel, CTRL_STRING, "Name", 30, 300),
        NewCtrl(panel, CTRL_RADIO_BUTTON, "Choice", 120, 20),
        NewCtrl(panel, CTRL_TEXT_MSG, "A text", 200, 20),
        NewCtrl(panel, CTRL_COMMAND_BUTTON, "OK", 360, 510),
        NewCtrl(panel, CTRL_LIST_BOX, "", 150, 300),
    };
    SetCtrlAttribute(panel, controls[5], ATTR_WIDTH, 300);  // to the right edge
    SetCtrlAttribute(panel, controls[4], ATTR_WIDTH, 90);
    SetCtrlAttribute(panel, controls[4], ATTR_HEIGHT, 40);  // to the bottom edge
    DisplayPanel(panel);
    ASSERT_EQ(ScalePanelContents(panel, 240, 360), 0);
    EXPECT_EQ(Attr(panel, 0, ATTR_HEIGHT), 240);
    EXPECT_EQ(Attr(panel, 0, ATTR_WIDTH), 360);
    for (int c : controls) {
        SCOPED_TRACE(c);
        EXPECT_GE(Attr(panel, c, ATTR_LEFT), 0);
        EXPECT_GE(Attr(panel, c, ATTR_TOP), 0);
        EXPECT_LE(Attr(panel, c, ATTR_LEFT) + Attr(panel, c, ATTR_WIDTH), 360);
        EXPECT_LE(Attr(panel, c, ATTR_TOP) + Attr(panel, c, ATTR_HEIGHT), 240);
    }
    EXPECT_LT(Attr(panel, controls[4], ATTR_WIDTH), 90) << "sizes shrink with the panel";
    EXPECT_EQ(ScalePanelContents(panel, 0, 360), UIE_BAD_VALUE);
    Grab(panel, "gui_panel_scaled_60");
}

TEST_F(GuiPanels, AScrolledPanelReachesItsLastControl) {
    const int panel = Panel(0, 120, 200);
    NewCtrl(panel, CTRL_NUMERIC, "First", 20, 20);
    const int last = NewCtrl(panel, CTRL_COMMAND_BUTTON, "Last", 400, 20);
    ASSERT_EQ(SetPanelAttribute(panel, ATTR_PANEL_VSCROLL, 1), 0);
    DisplayPanel(panel);
    gui::Panel* p = gui::FindPanel(panel);
    ASSERT_TRUE(p->scroller);
    QScrollBar* bar = p->scroller->verticalScrollBar();
    bar->setValue(bar->maximum());
    QWidget* w = gui::FindControl(panel, last)->widget;
    const QRect shown(w->mapTo(p->scroller->viewport(), QPoint(0, 0)), w->size());
    EXPECT_TRUE(p->scroller->viewport()->rect().contains(shown))
        << "the last control can be scrolled into view";
    EXPECT_EQ(Attr(panel, last, ATTR_TOP), 400) << "places stay those of the panel's own coordinates";
    Grab(panel, "gui_panel_scrolled");
}

TEST_F(GuiPanels, AWindowMovedByTheUserReportsItsNewPlace) {
    const int panel = Panel(0, 100, 200);
    InstallPanelCallback(panel, RecordPanel, nullptr);
    SetPanelPos(panel, 40, 50);
    DisplayPanel(panel);
    ProcessSystemEvents();
    EXPECT_EQ(Attr(panel, 0, ATTR_TOP), 40);
    EXPECT_EQ(Attr(panel, 0, ATTR_LEFT), 50);
    g_panelEvents.clear();
    QWidget* window = gui::FindPanel(panel)->window;
    const auto qt = [](int x, int y) {  // layout pixels as Qt's
        return QPoint(gui::ToQt(x, gui::Axis::Horizontal), gui::ToQt(y, gui::Axis::Vertical));
    };
    const QPoint origin = window->pos() - qt(50, 40);
    window->move(origin + qt(130, 70));  // as the window manager moves it for the user
    ProcessSystemEvents();
    EXPECT_EQ(Attr(panel, 0, ATTR_TOP), 70);
    EXPECT_EQ(Attr(panel, 0, ATTR_LEFT), 130);
    EXPECT_NE(std::find(g_panelEvents.begin(), g_panelEvents.end(), EVENT_PANEL_MOVE), g_panelEvents.end());
}

TEST_F(GuiPanels, PanelsStayWithinTheAvailableAreaOfTheScreen) {
    int screenHeight = 0, screenWidth = 0;
    ASSERT_EQ(GetScreenSize(&screenHeight, &screenWidth), 0);
    const int panel = Panel(0, 100, 200);
    SetPanelPos(panel, screenHeight + 500, -300);
    EXPECT_NEAR(Attr(panel, 0, ATTR_TOP), screenHeight - 100, 1);  // layout pixels are rounded
    EXPECT_EQ(Attr(panel, 0, ATTR_LEFT), 0);
    const QWidget* window = gui::FindPanel(panel)->window;
    EXPECT_TRUE(window->screen()->availableGeometry().contains(window->geometry()));
}

// A window centred on its own size while it is built (as the parameter windows are: made small and
// centred, given their size, then moved up and left by half of it) ends up centred, also when a
// size on the way did not fit where the small window stood.
TEST_F(GuiPanels, AWindowCentredOnItsSizeWhileBuiltEndsUpCentred) {
    int screenHeight = 0, screenWidth = 0;
    ASSERT_EQ(GetScreenSize(&screenHeight, &screenWidth), 0);
    const int panel = Panel(0, 10, 10);
    const int top = Attr(panel, 0, ATTR_TOP), left = Attr(panel, 0, ATTR_LEFT);
    const int height = screenHeight * 2 / 3, width = screenWidth * 3 / 4;
    SetPanelSize(panel, height, width);  // from the middle it reaches past the screen's edge
    EXPECT_EQ(Attr(panel, 0, ATTR_TOP), top);
    EXPECT_EQ(Attr(panel, 0, ATTR_LEFT), left);
    SetPanelPos(panel, top - height / 2, left - width / 2);
    DisplayPanel(panel);
    ProcessSystemEvents();
    const QWidget* window = gui::FindPanel(panel)->window;
    const QRect area = window->screen()->availableGeometry();
    EXPECT_NEAR(window->geometry().center().x(), area.center().x(), 8);
    EXPECT_NEAR(window->geometry().center().y(), area.center().y(), 8);
}

// A panel larger than the screen (a large font makes a layout so) shows its window within the
// available area and scrolls, its far corner's button still in reach; the handle API keeps its
// size. A panel that fits does not scroll.
TEST_F(GuiPanels, APanelLargerThanTheScreenScrollsWithinIt) {
    int screenHeight = 0, screenWidth = 0;
    ASSERT_EQ(GetScreenSize(&screenHeight, &screenWidth), 0);
    const int panel = Panel(0, screenHeight + 300, screenWidth + 400);
    const int far = NewCtrl(panel, CTRL_COMMAND_BUTTON, "OK", screenHeight + 250, screenWidth + 300);
    DisplayPanel(panel);
    ProcessSystemEvents();
    const gui::Panel* p = gui::FindPanel(panel);
    const QRect area = p->window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(p->window->frameGeometry()))
        << p->window->frameGeometry().x() << "," << p->window->frameGeometry().y() << " "
        << p->window->frameGeometry().width() << "x" << p->window->frameGeometry().height() << " on "
        << area.width() << "x" << area.height();
    ASSERT_NE(p->scroller.data(), nullptr);
    EXPECT_NE(p->scroller->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(p->scroller->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QWidget* button = gui::FindControl(panel, far)->widget;
    p->scroller->ensureWidgetVisible(button);
    const QRect seen(button->mapTo(p->scroller->viewport(), QPoint(0, 0)), button->size());
    EXPECT_TRUE(p->scroller->viewport()->rect().contains(seen));
    EXPECT_EQ(Attr(panel, 0, ATTR_HEIGHT), screenHeight + 300);
    EXPECT_EQ(Attr(panel, 0, ATTR_WIDTH), screenWidth + 400);
    // Made small enough (the main window makes room for its menu bar), it scrolls no more.
    DiscardCtrl(panel, far);
    SetPanelSize(panel, 300, 400);
    EXPECT_EQ(gui::FindPanel(panel)->scroller.data(), nullptr);
    EXPECT_TRUE(area.contains(gui::FindPanel(panel)->window->frameGeometry()));

    const int small = Panel(0, 100, 200);
    DisplayPanel(small);
    EXPECT_EQ(gui::FindPanel(small)->scroller.data(), nullptr);
}

TEST_F(GuiPanels, TheMenuBarFollowsTheWidthOfItsWindow) {
    const int panel = Panel(0, 200, 300);
    const int bar = NewMenuBar(panel);
    NewMenu(bar, "__File", -1);
    DisplayPanel(panel);
    gui::Panel* p = gui::FindPanel(panel);
    const auto qt = [](int width) { return gui::ToQt(width, gui::Axis::Horizontal); };
    p->window->resize(qt(500), p->window->height());  // the user widens the window
    ProcessSystemEvents();
    EXPECT_EQ(Attr(panel, 0, ATTR_WIDTH), 500);
    EXPECT_EQ(gui::FindMenuBar(bar)->bar->width(), qt(500));
    SetPanelSize(panel, 200, 420);
    EXPECT_EQ(gui::FindMenuBar(bar)->bar->width(), qt(420));
}

// A dialog of its parent, not a tool window: while a tool window is active Qt lets its parent's menu
// keys act.
TEST_F(GuiPanels, AFloatingWindowStaysAboveItsParentOnly) {
    const int main = Panel(0, 300, 400);
    const int child = Panel(main, 100, 200);
    ASSERT_EQ(SetPanelAttribute(child, ATTR_PANEL_FLOATING, 1), 0);
    const Qt::WindowFlags flags = gui::FindPanel(child)->window->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(gui::FindPanel(child)->window->parentWidget(), gui::FindPanel(main)->window.data());
}

// A message belongs to the window on top, whatever panel it is the child of: the window system keeps
// a window above its own owner only, and a click on the dialog would otherwise raise the dialog
// over its message. Once the dialog is gone, the next message belongs to the main window again.
TEST_F(GuiPanels, APopupIsKeptAboveTheWindowOnTop) {
    const int main = Panel(0, 300, 400);
    const int dialog = Panel(main, 150, 250);
    const int message = Panel(main, 80, 160);
    DisplayPanel(main);
    const auto owner = [](int panel) {
        const QWindow* w = gui::FindPanel(panel)->window->windowHandle();
        return w ? w->transientParent() : nullptr;
    };
    const auto handle = [](int panel) { return gui::FindPanel(panel)->window->windowHandle(); };
    ASSERT_EQ(InstallPopup(dialog), 0);
    EXPECT_EQ(owner(dialog), handle(main));
    ASSERT_EQ(InstallPopup(message), 0);
    EXPECT_EQ(owner(message), handle(dialog));
    RemovePopup(0);
    RemovePopup(0);
    ASSERT_EQ(InstallPopup(message), 0);
    EXPECT_EQ(owner(message), handle(main));
    // The dialog shown again above the message never owns it in a loop.
    ASSERT_EQ(InstallPopup(dialog), 0);
    EXPECT_EQ(owner(dialog), handle(message));
    HidePanel(message);
    ASSERT_EQ(InstallPopup(message), 0);
    EXPECT_FALSE(owner(dialog) == handle(message) && owner(message) == handle(dialog));
    RemovePopup(1);
}

}  // namespace

// A larger application font shows the same layout larger; the handle API keeps its numbers, and a
// button whose text needs more than its layout width grows, its panel with it.
TEST_F(GuiPanels, LayoutPixelsFollowTheApplicationFont) {
    const QFont before = QApplication::font();
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{before};
    QFont big = before;
    big.setPointSizeF(before.pointSizeF() * 2);
    const double small = gui::PixelFactor(gui::Axis::Horizontal);
    QApplication::setFont(big);
    EXPECT_GT(gui::PixelFactor(gui::Axis::Horizontal), 1.5 * small);
    EXPECT_GT(gui::PixelFactor(gui::Axis::Vertical), 1.5);

    const int panel = Panel(0, 100, 200);
    const int plain = NewCtrl(panel, CTRL_COMMAND_BUTTON, "OK", 60, 10);
    const int wide = NewCtrl(panel, CTRL_COMMAND_BUTTON, "Skalierungshilfe", 60, 120);
    SetCtrlAttribute(panel, plain, ATTR_WIDTH, 76);
    SetCtrlAttribute(panel, wide, ATTR_WIDTH, 76);
    DisplayPanel(panel);
    const gui::Panel* p = gui::FindPanel(panel);
    const QWidget* okButton = gui::FindControl(panel, plain)->widget;
    const QWidget* wideButton = gui::FindControl(panel, wide)->widget;
    EXPECT_EQ(okButton->geometry(), gui::ToQt(60, 10, 24, 76));
    EXPECT_EQ(Attr(panel, plain, ATTR_LEFT), 10);
    EXPECT_EQ(Attr(panel, plain, ATTR_WIDTH), 76);
    EXPECT_EQ(Attr(panel, wide, ATTR_LEFT), 120);

    const int text = QFontMetrics(wideButton->font()).horizontalAdvance("Skalierungshilfe");
    EXPECT_GT(wideButton->width(), text) << "the text fits";
    EXPECT_GT(Attr(panel, wide, ATTR_WIDTH), 76) << "the grown width, in layout pixels";
    EXPECT_GE(p->client->width(), wideButton->geometry().right() + 1) << "the panel holds it";
    EXPECT_GT(Attr(panel, 0, ATTR_WIDTH), 200);
    EXPECT_EQ(Attr(panel, 0, ATTR_HEIGHT), 100);
    EXPECT_FALSE(okButton->geometry().intersects(wideButton->geometry()));
    Grab(panel, "gui_panel_big_font");
}
