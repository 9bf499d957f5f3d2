// Toolbar built from a menu bar: buttons that pick their menu item, dimmed with it or on their own,
// shown by their active flags; and the text-box services of status-line fields.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/statusline.h"
#include "platform/gui/toolbar.h"
#include "support/scripted_user.h"

namespace {

// Ids of the picked menu items in the order of the calls; it sits outside the fixture because the
// menu callback is a plain function.
std::vector<int> g_picked;
// Shared by both menu items, so the item id is what tells which of them was picked.
void Picked(int, int item, void*, int) {
    g_picked.push_back(item);
}

// Builds a panel with a two-item menu and a toolbar of four items. The toolbar is not displayed
// yet, so a test that wants to click a button must call Toolbar_Display first.
class GuiToolbar : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        g_picked.clear();
        panel = NewPanel(0, "Main", 0, 0, 300, 500);
        bar = NewMenuBar(panel);
        const int file = NewMenu(bar, "__Datei", -1);
        // The menu items have to exist before the toolbar buttons: inserting a button for an
        // unknown item is refused.
        openItem = NewMenuItem(bar, file, -1, "__Laden...", Picked, nullptr);
        saveItem = NewMenuItem(bar, file, -1, "__Speichern", Picked, nullptr);
        ASSERT_EQ(Toolbar_New(panel, bar, "", 0, 0, 1, 1, &toolbar), 0);
        // Positions: 1 open, 2 separator, 3 save, 4 a button without menu item.
        ASSERT_EQ(Toolbar_InsertItem(toolbar, 0, VAL_TB_COMMAND_BUTTON, 1, "Laden", VAL_TB_MENU_CALLBACK,
                                     openItem, nullptr, nullptr, "open.ico"),
                  0);
        // Position 0 appends, so the items get the positions 1 to 4 in the order of these calls.
        ASSERT_EQ(Toolbar_InsertItem(toolbar, 0, VAL_TB_SEPARATOR, 1, "", VAL_TB_NO_CALLBACK, 0, nullptr,
                                     nullptr, ""),
                  0);
        ASSERT_EQ(Toolbar_InsertItem(toolbar, 0, VAL_TB_COMMAND_BUTTON, 1, "Speichern", VAL_TB_MENU_CALLBACK,
                                     saveItem, nullptr, nullptr, "save.ico"),
                  0);
        ASSERT_EQ(Toolbar_InsertItem(toolbar, 0, VAL_TB_COMMAND_BUTTON, 1, "", VAL_TB_NO_CALLBACK, 0, nullptr,
                                     nullptr, "dat_2.ico"),
                  0);
        DisplayPanel(panel);
    }
    void TearDown() override {
        // The toolbar goes before its panel, because once the panel's widgets are freed the
        // toolbar handle is no longer valid.
        Toolbar_Discard(toolbar);
        DiscardPanel(panel);
        ScriptEnd();
    }
    // The -1 defaults differ from both real answers, 0 and 1, so a state that was never filled in
    // cannot pass for one.
    struct State {
        int shown = -1;
        int dimmed = -1;
        std::string tip;
    };
    // Positions count from 1. A failed query is reported here, and the caller then compares
    // against the defaults.
    State ItemState(int position) {
        State s;
        EXPECT_EQ(Toolbar_GetItemState(toolbar, position, &s.shown, &s.dimmed, &s.tip), 0);
        return s;
    }
    int panel = 0, bar = 0, openItem = 0, saveItem = 0, toolbar = 0;
};

TEST_F(GuiToolbar, AButtonCallsItsMenuItemAndIsDimmedWithIt) {
    EXPECT_EQ(ScriptToolbarClick(toolbar, 1), UIE_BAD_STATE);  // not displayed yet
    ASSERT_EQ(Toolbar_Display(toolbar), 0);
    ASSERT_EQ(ScriptToolbarClick(toolbar, 1), 0);
    ASSERT_EQ(ScriptToolbarClick(toolbar, 3), 0);
    // The ids prove that each button called its own item, and in the order of the clicks.
    EXPECT_EQ(g_picked, (std::vector<int>{openItem, saveItem}));

    // The menu item dimmed: its button does nothing even before the toolbar follows.
    g_picked.clear();
    SetMenuBarAttribute(bar, openItem, ATTR_ITEM_DIMMED, 1);
    ScriptToolbarClick(toolbar, 1);
    EXPECT_TRUE(g_picked.empty());
    ASSERT_EQ(Toolbar_DimItem(toolbar, 1, 1), 0);
    EXPECT_EQ(ItemState(1).dimmed, 1);
    // With the button itself dimmed the click is refused, whereas dimming the menu item alone was
    // seen as no callback.
    EXPECT_EQ(ScriptToolbarClick(toolbar, 1), UIE_BAD_STATE);
    // Undimmed again, with the item.
    SetMenuBarAttribute(bar, openItem, ATTR_ITEM_DIMMED, 0);
    Toolbar_DimItem(toolbar, 1, 0);
    ASSERT_EQ(ScriptToolbarClick(toolbar, 1), 0);
    EXPECT_EQ(g_picked, std::vector<int>{openItem});
    // A separator is not dimmed; a button without menu item calls nothing.
    EXPECT_EQ(Toolbar_DimItem(toolbar, 2, 1), 0);
    EXPECT_EQ(ItemState(2).dimmed, 0);
    // The click itself succeeds, and the one pick recorded before stays the only one.
    EXPECT_EQ(ScriptToolbarClick(toolbar, 4), 0);
    EXPECT_EQ(g_picked.size(), 1u);
}

TEST_F(GuiToolbar, InactiveItemsAreLeftOffWhenTheToolbarIsNextShown) {
    // The third argument switches the item off; the last one, 0, leaves the toolbar on screen as
    // it is until it is next shown. With 1, as further down, the change applies at once.
    ASSERT_EQ(Toolbar_ActivateItem(toolbar, 3, 0, 0), 0);
    ASSERT_EQ(Toolbar_ActivateItem(toolbar, 4, 0, 0), 0);
    int displayed = 1;
    Toolbar_IsDisplayed(toolbar, &displayed);
    EXPECT_EQ(displayed, 0);
    // Shown means visible on screen, not active: item 1 is active, yet it reports 0 until the
    // toolbar is displayed.
    EXPECT_EQ(ItemState(1).shown, 0);
    Toolbar_Display(toolbar);
    // Indexed by position minus one, because toolbar positions start at 1.
    const int expected[] = {1, 1, 0, 0};
    for (int pos = 1; pos <= 4; ++pos) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(ItemState(pos).shown, expected[pos - 1]);
    }
    EXPECT_EQ(ScriptToolbarClick(toolbar, 3), UIE_BAD_STATE);
    Toolbar_ActivateItem(toolbar, 3, 1, 1);  // at once
    EXPECT_EQ(ItemState(3).shown, 1);
    Toolbar_Hide(toolbar);
    EXPECT_EQ(ItemState(1).shown, 0);
}

TEST_F(GuiToolbar, TipsAndReplacingItemsInPlace) {
    EXPECT_EQ(ItemState(1).tip, "");
    ASSERT_EQ(Toolbar_SetAttribute(toolbar, TOOLBAR_ATTR_SHOW_TIPS, 1), 0);
    // Turning the tips on also reaches the items that were inserted before.
    EXPECT_EQ(ItemState(1).tip, "Laden");
    EXPECT_EQ(ItemState(3).tip, "Speichern");
    // Item 3 replaced by a new one at the same position.
    ASSERT_EQ(Toolbar_RemoveItem(toolbar, 3), 0);
    ASSERT_EQ(Toolbar_InsertItem(toolbar, 3, VAL_TB_COMMAND_BUTTON, 1, "Save", VAL_TB_MENU_CALLBACK, saveItem,
                                 nullptr, nullptr, "save.ico"),
              0);
    // Removing item 3 moved the last button up to position 3, and inserting there pushed it back
    // to 4; its empty tip below confirms that.
    int count = 0;
    Toolbar_GetNumItems(toolbar, &count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(ItemState(3).tip, "Save");
    EXPECT_EQ(ItemState(4).tip, "");
    Toolbar_Display(toolbar);
    ScriptToolbarClick(toolbar, 3);
    EXPECT_EQ(g_picked, std::vector<int>{saveItem});
}

TEST_F(GuiToolbar, BadCallsAndAToolbarThatOutlivesItsPanel) {
    struct Case {
        const char* name;
        int result;
        int expected;
    };
    const int other = NewPanel(0, "Other", 0, 0, 100, 100);
    int handle = 0;
    // The calls run as the array is filled, while the toolbar has four items. Position 0, which
    // means append when inserting, is no valid position for an existing item, and 5 and 6 lie past
    // the end.
    const Case cases[] = {
        {"unknown toolbar", Toolbar_Display(9999), UIE_BAD_VALUE},
        {"position 0 of the items", Toolbar_DimItem(toolbar, 0, 1), UIE_BAD_INDEX},
        {"position beyond", Toolbar_RemoveItem(toolbar, 5), UIE_BAD_INDEX},
        {"insert beyond", Toolbar_InsertItem(toolbar, 6, VAL_TB_SEPARATOR, 1, "", 2, 0, nullptr, nullptr, ""),
         UIE_BAD_INDEX},
        {"unknown menu item",
         Toolbar_InsertItem(toolbar, 0, VAL_TB_COMMAND_BUTTON, 1, "", VAL_TB_MENU_CALLBACK, 999, nullptr,
                            nullptr, ""),
         UIE_BAD_MENU_ITEM},
        {"unknown item type", Toolbar_InsertItem(toolbar, 0, 7, 1, "", 2, 0, nullptr, nullptr, ""),
         UIE_BAD_VALUE},
        {"unknown attribute", Toolbar_SetAttribute(toolbar, 2, 1), UIE_BAD_ATTRIBUTE},
        {"menu bar of another panel", Toolbar_New(other, bar, "", 0, 0, 1, 1, &handle), UIE_BAD_PANEL},
        {"no panel", Toolbar_New(-3, 0, "", 0, 0, 1, 1, &handle), UIE_BAD_PANEL},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(tc.result, tc.expected);
    }
    // A toolbar may do without a menu bar: 0 is accepted here, while a bar that belongs to another
    // panel was refused above.
    ASSERT_EQ(Toolbar_New(other, 0, "", 0, 0, 1, 1, &handle), 0);
    DiscardPanel(other);
    // The toolbar's record still exists at this point, so the error names the missing panel and
    // not the handle.
    EXPECT_EQ(Toolbar_Display(handle), UIE_BAD_PANEL);
    ProcessSystemEvents();  // the panel's widgets are freed, and the toolbar's record with them
    EXPECT_EQ(Toolbar_Display(handle), UIE_BAD_VALUE);
    EXPECT_EQ(Toolbar_Discard(handle), UIE_BAD_VALUE);
}

// Status-line fields are display-only text boxes, one line high, with a coloured frame.
TEST(GuiStatusField, OneLineTextBoxWithFrameColourAndLineReads) {
    const int panel = NewPanel(0, "Status", 0, 0, 100, 400);
    const int field = NewCtrl(panel, CTRL_TEXT_BOX, "", 80, 0);
    // The height of a single line leaves no room for scrolling, and the field must come out
    // without a vertical scroll bar.
    SetCtrlAttribute(panel, field, ATTR_HEIGHT, 19);
    SetCtrlAttribute(panel, field, ATTR_CTRL_MODE, 0);
    ASSERT_EQ(SetCtrlAttribute(panel, field, ATTR_FRAME_COLOR, VAL_RED), 0);
    int frame = 0;
    GetCtrlAttribute(panel, field, ATTR_FRAME_COLOR, &frame);
    EXPECT_EQ(frame, VAL_RED);
    // Scroll bar policy and style sheet are not available through the control attributes used
    // here, so the test looks at the Qt widget behind the control.
    auto* box = qobject_cast<QPlainTextEdit*>(gui::FindControl(panel, field)->widget.data());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(box->styleSheet().indexOf("#ff0000"), -1);

    // The blanks around the word must survive. The first line has 7 characters but takes 9 bytes
    // in UTF-8, as "ö" and "ß" need two each.
    ASSERT_EQ(ResetTextBox(panel, field, " Größe \nzweite"), 0);
    std::string line;
    ASSERT_EQ(GetTextBoxLine(panel, field, 0, &line), 0);
    EXPECT_EQ(line, " Größe ");
    int length = 0;
    GetTextBoxLineLength(panel, field, 0, &length);
    EXPECT_EQ(length, 7);  // characters, not bytes
    int lines = 0;
    GetNumTextBoxLines(panel, field, &lines);
    EXPECT_EQ(lines, 2);
    // Lines count from 0, so with two lines index 2 is the first one past the end.
    EXPECT_EQ(GetTextBoxLine(panel, field, 2, &line), UIE_BAD_INDEX);
    // A small buffer gets whole characters only: " Gr" and not half an "ö".
    char small[5];
    // Five bytes leave four for text beside the terminating zero. " Gr" takes three and the two
    // bytes of "ö" no longer fit, so the copy stops there and the call still returns 0.
    ASSERT_EQ(GetTextBoxLine(panel, field, 0, small, sizeof small), 0);
    EXPECT_STREQ(small, " Gr");
    char buffer[32];
    ASSERT_EQ(GetTextBoxLine(panel, field, 1, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "zweite");

    const int numeric = NewCtrl(panel, CTRL_NUMERIC, "n", 0, 0);
    EXPECT_EQ(SetCtrlAttribute(panel, numeric, ATTR_FRAME_COLOR, VAL_RED), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(ResetTextBox(panel, numeric, "x"), UIE_BAD_CONTROL);
    const int tall = NewCtrl(panel, CTRL_TEXT_BOX, "", 0, 100);
    auto* tallBox = qobject_cast<QPlainTextEdit*>(gui::FindControl(panel, tall)->widget.data());
    // For comparison, a text box left at its default height and mode keeps its scroll bar for when
    // it is needed.
    EXPECT_EQ(tallBox->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    DiscardPanel(panel);
}

}  // namespace
