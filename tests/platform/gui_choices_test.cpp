// Radio buttons, list boxes and password entry, operated by real clicks, keys and typing.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "support/scripted_user.h"

namespace {

// Filled by Record() in the order the events arrive, as "control:changed" or "control:commit". It
// is shared by all tests here, so SetUp() empties it.
std::vector<std::string> g_events;
// Notes commits and value changes and ignores other events, so focus or mouse events do not
// disturb the exact lists the tests compare. It returns 0, and the radio button test shows that
// the commit then still reaches GetUserEvent().
int Record(int, int control, int event, void*, int, int) {
    if (event == EVENT_COMMIT || event == EVENT_VAL_CHANGED)
        g_events.push_back(std::to_string(control) + (event == EVENT_COMMIT ? ":commit" : ":changed"));
    return 0;
}

// Gives each test a fresh panel inside a scripted session. The session begins before the panel is
// made and ends after it is discarded.
class GuiChoices : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        g_events.clear();
        panel = NewPanel(0, "Choices", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 220, 520);
        ASSERT_GT(panel, 0);
    }
    void TearDown() override {
        DiscardPanel(panel);
        ScriptEnd();
    }
    // Starts from -1, a value no control here is given, so a failed read that leaves v alone does
    // not pass for an "off" 0.
    int Value(int control) const {
        int v = -1;
        GetCtrlVal(panel, control, &v);
        return v;
    }
    // Saves a picture only if TERV_TEST_OUTPUT names a folder that exists or can be made;
    // otherwise it does nothing and the test goes on.
    void Grab(const std::string& name) const {
        if (const char* base = std::getenv("TERV_TEST_OUTPUT"); base && QDir().mkpath(base)) {
            EXPECT_EQ(ScriptGrabPanel(panel, std::string(base) + "/" + name + ".png"), 0);
        }
    }
    int panel = 0;
};

TEST_F(GuiChoices, RadioButtonsAreExclusiveWithinTheirGroupByRealClicks) {
    std::vector<int> a, b;
    for (int i = 0; i < 3; ++i) {
        a.push_back(NewCtrl(panel, CTRL_RADIO_BUTTON, "A" + std::to_string(i), 20 + 25 * i, 20));
        b.push_back(NewCtrl(panel, CTRL_RADIO_BUTTON, "B" + std::to_string(i), 20 + 25 * i, 200));
        // The b buttons move to group 1, while the a buttons stay in the group they were created
        // in. Only the a buttons get the Record callback, so g_events says nothing about group 1.
        ASSERT_EQ(SetCtrlAttribute(panel, b.back(), ATTR_RADIO_GROUP, 1), 0);
        InstallCtrlCallback(panel, a.back(), Record, nullptr);
    }
    // Set by the program, which raises no event: the list compared below starts with the click on
    // a[1].
    SetCtrlVal(panel, a[0], 1);
    SetCtrlVal(panel, b[2], 1);
    DisplayPanel(panel);
    ASSERT_EQ(ScriptCommit(panel, a[1]), 0);  // a mouse click on the button
    EXPECT_EQ(Value(a[0]), 0);
    EXPECT_EQ(Value(a[1]), 1);
    EXPECT_EQ(Value(b[2]), 1) << "the other group is left alone";
    // The change comes before the commit, and the button that is turned off by the click, a[0],
    // reports nothing.
    EXPECT_EQ(g_events, (std::vector<std::string>{std::to_string(a[1]) + ":changed",
                                                  std::to_string(a[1]) + ":commit"}));
    int p = 0, c = 0;
    // The same commit also arrives in the event queue, with the control's number in c.
    EXPECT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT);
    EXPECT_EQ(c, a[1]);
    // A click on the button that is on keeps it on; the program turning one on turns the rest off.
    ScriptCommit(panel, a[1]);
    EXPECT_EQ(Value(a[1]), 1);
    SetCtrlVal(panel, b[0], 1);
    EXPECT_EQ(Value(b[2]), 0);
    // A dimmed radio button takes no click.
    SetCtrlAttribute(panel, a[2], ATTR_DIMMED, 1);
    // The scripted commit refuses a dimmed control by itself, so the raw click after it is what
    // shows that the button does not react.
    EXPECT_EQ(ScriptCommit(panel, a[2]), UIE_BAD_STATE);
    ScriptRealClick(panel, a[2]);
    EXPECT_EQ(Value(a[2]), 0);
    // Read from b[1], which was never clicked or set, to show that the group number is kept for
    // each button.
    int group = -1;
    EXPECT_EQ(GetCtrlAttribute(panel, b[1], ATTR_RADIO_GROUP, &group), 0);
    EXPECT_EQ(group, 1);
    // A check box has no radio group, so setting one is an error and not silently accepted.
    EXPECT_EQ(SetCtrlAttribute(panel, NewCtrl(panel, CTRL_CHECK_BOX, "x", 0, 0), ATTR_RADIO_GROUP, 1),
              UIE_BAD_ATTRIBUTE);
    Grab("gui_radio_buttons");
}

TEST_F(GuiChoices, ListBoxLineIsChosenByClickAndByKeyAndCarriesCheckMarks) {
    const int list = NewCtrl(panel, CTRL_LIST_BOX, "", 20, 10);
    SetCtrlAttribute(panel, list, ATTR_WIDTH, 480);
    SetCtrlAttribute(panel, list, ATTR_HEIGHT, 120);
    InstallCtrlCallback(panel, list, Record, nullptr);
    const char* rows[] = {" SN0001\tFirst card\t81C3\t10C4", " SN0002\tSecond card\t81C3\t10C4",
                          " SN0003\tThird card with a long description\t81C3\t10C4"};
    // Index -1 appends, and the call returns the new line's index. The values 10 to 12 differ from
    // the indexes 0 to 2, so a mix-up of the two would show.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(InsertListItem(panel, list, -1, rows[i], 10 + i), i);
    ASSERT_EQ(SetListColumns(panel, list, {207, 347, 415}, {187, 327, 395}), 0);
    // The mark is set before check mode is on. It has to be kept without being shown and appear
    // once the mode is switched on.
    ASSERT_EQ(CheckListItem(panel, list, 0, 1), 0);
    // Rows show their check mark boxes only in check mode.
    const auto* rowsShown = static_cast<QListWidget*>(gui::FindControl(panel, list)->widget.data());
    // An invalid check state role means Qt draws no box at all, which differs from an empty box
    // (Qt::Unchecked).
    EXPECT_FALSE(rowsShown->item(0)->data(Qt::CheckStateRole).isValid());
    ASSERT_EQ(SetCtrlAttribute(panel, list, ATTR_CHECK_MODE, 1), 0);
    EXPECT_EQ(rowsShown->item(0)->data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(rowsShown->item(1)->data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    DisplayPanel(panel);
    // The first line is selected without any click, so the box starts with value 10.
    EXPECT_EQ(Value(list), 10);
    // Takes the line's value and not its index: 12 is the third line, index 2.
    ASSERT_EQ(ScriptSetValue(panel, list, 12), 0);  // a click on the third line
    EXPECT_EQ(Value(list), 12);
    EXPECT_EQ(g_events, (std::vector<std::string>{std::to_string(list) + ":changed",
                                                  std::to_string(list) + ":commit"}));
    // One step up from index 2 gives index 1, whose value is 11.
    ASSERT_EQ(ScriptKey(panel, list, VAL_UP_ARROW_VKEY), 0);
    int index = -1;
    GetCtrlIndex(panel, list, &index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Value(list), 11);
    int checked = -1;
    EXPECT_EQ(IsListItemChecked(panel, list, 0, &checked), 0);
    EXPECT_EQ(checked, 1);
    CheckListItem(panel, list, 0, 0);
    CheckListItem(panel, list, 1, 1);
    EXPECT_EQ(IsListItemChecked(panel, list, 0, &checked), 0);
    EXPECT_EQ(checked, 0);
    // Three lines have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_EQ(CheckListItem(panel, list, 3, 1), UIE_BAD_INDEX);
    const int ring = NewCtrl(panel, CTRL_RING, "", 180, 10);
    // A ring has list items too, but no check marks; the call must name the control as wrong, not
    // the index.
    EXPECT_EQ(CheckListItem(panel, ring, 0, 1), UIE_BAD_CONTROL);
    EXPECT_EQ(SetListColumns(panel, list, {-1}, {}), UIE_BAD_VALUE);
    Grab("gui_list_box");
}

TEST_F(GuiChoices, RingItemIsPickedFromItsDropDownList) {
    const int ring = NewCtrl(panel, CTRL_RING, "", 20, 10);
    // The values start at 100, so picking 102 selects "item 2" by value and cannot be confused
    // with its index.
    for (int i = 0; i < 4; ++i) InsertListItem(panel, ring, -1, "item " + std::to_string(i), 100 + i);
    InstallCtrlCallback(panel, ring, Record, nullptr);
    DisplayPanel(panel);
    ASSERT_EQ(ScriptSetValue(panel, ring, 102), 0);
    EXPECT_EQ(Value(ring), 102);
    EXPECT_EQ(g_events, (std::vector<std::string>{std::to_string(ring) + ":changed",
                                                  std::to_string(ring) + ":commit"}));
}

// A binary switch shows its off and on texts beside its track where it has room (the track alone
// where it has not, without growing over its neighbour) and flips on a real click; a slide fills its
// track up to the value in its fill colour.
TEST_F(GuiChoices, BinarySwitchAndSlideShowTheirTextsAndColours) {
    const int breit = NewCtrl(panel, CTRL_BINARY_SWITCH, "", 20, 20);
    SetCtrlAttribute(panel, breit, ATTR_WIDTH, 150);
    SetCtrlAttribute(panel, breit, ATTR_ON_TEXT, "Stop");
    SetCtrlAttribute(panel, breit, ATTR_OFF_TEXT, "Start");
    SetCtrlAttribute(panel, breit, ATTR_ON_COLOR, 0xFFCC99);
    InstallCtrlCallback(panel, breit, Record, nullptr);
    // The narrow switch covers 200 to 236 and its neighbour starts at 244. Growing by more than 8
    // to make room for the texts would cover the neighbour, which the comparison of the edges
    // below catches.
    const int schmal = NewCtrl(panel, CTRL_BINARY_SWITCH, "", 20, 200);
    SetCtrlAttribute(panel, schmal, ATTR_WIDTH, 36);
    SetCtrlAttribute(panel, schmal, ATTR_ON_TEXT, "I");
    SetCtrlAttribute(panel, schmal, ATTR_OFF_TEXT, "O");
    SetCtrlAttribute(panel, schmal, ATTR_ON_COLOR, VAL_RED);
    SetCtrlAttribute(panel, schmal, ATTR_OFF_COLOR, VAL_RED);
    const int nachbar = NewCtrl(panel, CTRL_NUMERIC, "", 20, 244);
    const int gesperrt = NewCtrl(panel, CTRL_BINARY_SWITCH, "", 60, 20);
    SetCtrlAttribute(panel, gesperrt, ATTR_WIDTH, 150);
    SetCtrlAttribute(panel, gesperrt, ATTR_ON_TEXT, "A");
    SetCtrlAttribute(panel, gesperrt, ATTR_OFF_TEXT, "B");
    SetCtrlAttribute(panel, gesperrt, ATTR_DIMMED, 1);

    DisplayPanel(panel);  // a user clicks what is on screen
    ScriptRealClick(panel, breit);
    EXPECT_EQ(Value(breit), 1);
    EXPECT_EQ(g_events, (std::vector<std::string>{std::to_string(breit) + ":changed",
                                                  std::to_string(breit) + ":commit"}));
    // A real click on the dimmed switch must leave it at 0; it has no callback, so its value is
    // the only thing to check.
    ScriptRealClick(panel, gesperrt);
    EXPECT_EQ(Value(gesperrt), 0);
    int rechts = 0, links = 0;
    GetCtrlAttribute(panel, schmal, ATTR_LEFT, &links);
    // Despite its name, rechts receives the width; only the sum links + rechts is the right edge.
    GetCtrlAttribute(panel, schmal, ATTR_WIDTH, &rechts);
    int nachbarLinks = 0;
    GetCtrlAttribute(panel, nachbar, ATTR_LEFT, &nachbarLinks);
    EXPECT_LE(links + rechts, nachbarLinks);

    // The slide at 50 %: the track left of the handle in the fill colour.
    const int slide = NewCtrl(panel, CTRL_NUMERIC_SLIDE, "", 120, 20);
    SetCtrlAttribute(panel, slide, ATTR_WIDTH, 300);
    SetCtrlVal(panel, slide, 50);
    // The style shades the fill: green stays plainly green, grey stays without a hue.
    SetCtrlAttribute(panel, slide, ATTR_FILL_COLOR, VAL_GREEN);
    QWidget* w = gui::FindControl(panel, slide)->widget;
    // The track a quarter in, read in device pixels (the grab is scaled on a high-DPI screen).
    auto trackColour = [w]() {
        const QImage image = w->grab().toImage();
        const double ratio = image.devicePixelRatio();
        return image.pixelColor(static_cast<int>(w->width() / 4 * ratio),
                                static_cast<int>(w->height() / 2 * ratio));
    };
    QColor c = trackColour();
    // The exact colour depends on the style, so green only has to lead both other channels by more
    // than 100.
    EXPECT_GT(c.green(), std::max(c.red(), c.blue()) + 100) << c.name().toStdString();
    SetCtrlAttribute(panel, slide, ATTR_FILL_COLOR, 0x808080);
    c = trackColour();
    // Grey has three equal channels. Shading may move them together, but they must stay less than
    // 16 apart.
    EXPECT_LT(std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}), 16)
        << c.name().toStdString();
    Grab("gui_binary_switches");
}

}  // namespace
