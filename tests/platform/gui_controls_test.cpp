// Controls of every kind: creation, values, attributes, lists, tab pages and bad input.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QThread>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/panel_desc.h"
#include "platform/gui/widgets.h"
#include "platform/util/clock.h"
#include "support/scripted_user.h"

namespace {

// Each test gets one fresh panel and one scripted session, so control ids and pending events from
// one test cannot leak into the next. The tests reach their controls through the pair of panel
// handle and control id.
class GuiControls : public ::testing::Test {
  protected:
    // The scripted session starts before the panel exists, so the panel is created inside it. If
    // the panel cannot be made, the fatal assertion in SetUp makes googletest skip the test body,
    // while TearDown still runs.
    void SetUp() override {
        ScriptBegin();
        panel = NewPanel(0, "Controls", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 300, 400);
        ASSERT_GT(panel, 0);
    }
    // Runs in the reverse order of SetUp: the panel goes while the scripted session is still open.
    // It discards whatever handle the member holds at that moment, so a test that discards the
    // panel itself has to put a live one back.
    void TearDown() override {
        DiscardPanel(panel);
        ScriptEnd();
    }
    // Valid handles are greater than 0. As a parent argument to NewPanel, 0 asks for a panel
    // without a parent.
    int panel = 0;
};

// A value written and the value read back, per kind of control and data type.
struct ValueCase {
    // Goes into SCOPED_TRACE, so a failure inside the loop names the row it came from.
    const char* name;
    int style;
    int dataType;  // 0: leave the style's default
    // Written as a double for every kind, also for integer and on/off controls, so the conversion
    // happens inside SetCtrlVal and not in the test.
    double set;
    double expected;  // after coercion
};

// Each row makes its own control, prepares type and range, writes one double and reads it back on
// two paths. Rounding and on/off reduction are the only changes expected: 2.6 becomes 3 in an
// integer field and 7.0 becomes 1 in a check box, while 500 stays 500 although the maximum is 100.
TEST_F(GuiControls, NumericAndBinaryValuesAreCoercedAsTheKindRequires) {
    const std::vector<ValueCase> cases = {
        {"int numeric rounds", CTRL_NUMERIC, VAL_INTEGER, 2.6, 3.0},
        {"double numeric keeps fraction", CTRL_NUMERIC, VAL_DOUBLE, 2.25, 2.25},
        // The program's value outside the range is kept as given (a value a file brought): the
        // field shows what the data set holds, never a value cut to the range.
        {"int numeric keeps a value above its range", CTRL_NUMERIC, VAL_INTEGER, 500.0, 500.0},
        {"int numeric rounds a value below its range", CTRL_NUMERIC, VAL_INTEGER, -3.4, -3.0},
        {"double numeric keeps a value below its range", CTRL_NUMERIC, VAL_DOUBLE, -3.5, -3.5},
        {"slide keeps a value above its range", CTRL_NUMERIC_SLIDE, VAL_DOUBLE, 150.0, 150.0},
        {"check box any non-zero is on", CTRL_CHECK_BOX, 0, 7.0, 1.0},
        {"toggle off", CTRL_TOGGLE_BUTTON, 0, 0.0, 0.0},
        {"binary switch on", CTRL_BINARY_SWITCH, 0, 1.0, 1.0},
        {"led on", CTRL_LED, 0, -2.0, 1.0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        int c = NewCtrl(panel, tc.style, "label", 10, 10);
        ASSERT_GT(c, 0);
        // The type is set before the range and the value, because it decides how the value written
        // later is coerced. On/off kinds carry 0 here and skip the step.
        if (tc.dataType) {
            ASSERT_EQ(SetCtrlAttribute(panel, c, ATTR_DATA_TYPE, tc.dataType), 0);
        }
        // Only the numeric fields get the range -1 to 100. With it, -3.4 lies below the minimum
        // and still has to come back as -3, rounded but not raised to -1. The slide keeps the
        // range it was created with.
        if (tc.style == CTRL_NUMERIC) {
            ASSERT_EQ(SetCtrlAttribute(panel, c, ATTR_MIN_VALUE, -1.0), 0);
            ASSERT_EQ(SetCtrlAttribute(panel, c, ATTR_MAX_VALUE, 100.0), 0);
        }
        ASSERT_EQ(SetCtrlVal(panel, c, tc.set), 0);
        // No row expects -99, so a read that returns 0 without filling the variable still fails
        // the comparison.
        double got = -99;
        ASSERT_EQ(GetCtrlVal(panel, c, &got), 0);
        EXPECT_DOUBLE_EQ(got, tc.expected);
        // The value attribute reads the same value.
        double viaAttr = -99;
        ASSERT_EQ(GetCtrlAttribute(panel, c, ATTR_CTRL_VAL, &viaAttr), 0);
        EXPECT_DOUBLE_EQ(viaAttr, tc.expected);
        EXPECT_EQ(DiscardCtrl(panel, c), 0);
    }
}

// Shows which C++ types a numeric field accepts for reading and writing. The type of the caller's
// variable takes part in the check: an integer field widens to double without loss, but text is
// refused in both directions.
TEST_F(GuiControls, DoubleFieldRefusesIntReadButIntFieldGivesBoth) {
    int d = NewCtrl(panel, CTRL_NUMERIC, "d", 10, 10);
    SetCtrlAttribute(panel, d, ATTR_DATA_TYPE, VAL_DOUBLE);
    SetCtrlVal(panel, d, 1.5);
    int i = 0;
    // The field holds 1.5, which an int cannot carry. The read reports an error instead of
    // silently handing over a truncated 1.
    EXPECT_EQ(GetCtrlVal(panel, d, &i), UIE_BAD_VALUE);
    int n = NewCtrl(panel, CTRL_NUMERIC, "n", 40, 10);
    // No data type is set on this field, so it also pins down that a new numeric field can be read
    // as an int.
    SetCtrlVal(panel, n, 42);
    double x = 0;
    EXPECT_EQ(GetCtrlVal(panel, n, &i), 0);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(GetCtrlVal(panel, n, &x), 0);
    EXPECT_DOUBLE_EQ(x, 42.0);
    std::string s;
    EXPECT_EQ(GetCtrlVal(panel, n, &s), UIE_BAD_VALUE);
    // The text looks like a number, yet it is refused: SetCtrlVal does not parse text for a field
    // with numeric data.
    EXPECT_EQ(SetCtrlVal(panel, n, "42"), UIE_BAD_VALUE);
}

struct TextCase {
    const char* name;
    int style;
    // -1 leaves the attribute untouched. 0 is a real limit that allows no characters, so it cannot
    // double as the mark for no limit.
    int maxLength;
    const char* set;
    const char* expected;
};

// The limit counts characters, not bytes. "Größe" is 5 characters but 7 bytes in UTF-8, so a cut
// after 5 bytes would end in the middle of the "ß". The message and the box rows also show that
// line breaks survive the round trip.
TEST_F(GuiControls, TextValuesKeepUtf8AndAreCutToTheMaximumInCharacters) {
    const std::vector<TextCase> cases = {
        {"entry unlimited", CTRL_STRING, -1, "Ventil A – Spule", "Ventil A – Spule"},
        {"entry cut in characters", CTRL_STRING, 5, "Größe über", "Größe"},
        {"entry zero length", CTRL_STRING, 0, "abc", ""},
        {"text message", CTRL_TEXT_MSG, -1, "Zeile 1\nZeile 2", "Zeile 1\nZeile 2"},
        {"text box", CTRL_TEXT_BOX, -1, "a\nb\nc", "a\nb\nc"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        int c = NewCtrl(panel, tc.style, "t", 10, 10);
        ASSERT_GT(c, 0);
        // The comparison includes 0 on purpose, so the zero length row really sets its limit and
        // gets an empty text back.
        if (tc.maxLength >= 0) {
            ASSERT_EQ(SetCtrlAttribute(panel, c, ATTR_MAX_ENTRY_LENGTH, tc.maxLength), 0);
        }
        ASSERT_EQ(SetCtrlVal(panel, c, tc.set), 0);
        std::string got;
        ASSERT_EQ(GetCtrlVal(panel, c, &got), 0);
        EXPECT_EQ(got, tc.expected);
        DiscardCtrl(panel, c);
    }
}

// Follows one text message through both sizing modes: first its size tracks the text, then an
// explicit width switches that off. Only relations between sizes are checked in the first part,
// since exact pixels depend on the font.
TEST_F(GuiControls, TextMessageSizesToItsTextUntilGivenAWidth) {
    int t = NewCtrl(panel, CTRL_TEXT_MSG, "kurz", 10, 10);
    // The start value -1 for sized differs from both 0 and 1, so the check for 0 further down
    // cannot pass on an unfilled variable.
    int w1 = 0, w2 = 0, h = 0, sized = -1;
    GetCtrlAttribute(panel, t, ATTR_WIDTH, &w1);
    SetCtrlVal(panel, t, "ein deutlich längerer Text");
    GetCtrlAttribute(panel, t, ATTR_WIDTH, &w2);
    EXPECT_GT(w2, w1);
    SetCtrlVal(panel, t, "Zeile 1\nZeile 2\nZeile 3");
    GetCtrlAttribute(panel, t, ATTR_HEIGHT, &h);
    EXPECT_GT(h, 30);  // three lines
    // Setting the width has a side effect: ATTR_SIZE_TO_TEXT drops to 0, which is read back below.
    ASSERT_EQ(SetCtrlAttribute(panel, t, ATTR_WIDTH, 360), 0);
    // A single letter would shrink a message that still sized itself, so an unchanged 360 proves
    // that the width is fixed.
    SetCtrlVal(panel, t, "x");
    GetCtrlAttribute(panel, t, ATTR_WIDTH, &w1);
    EXPECT_EQ(w1, 360);  // a fixed width stays
    GetCtrlAttribute(panel, t, ATTR_SIZE_TO_TEXT, &sized);
    EXPECT_EQ(sized, 0);
    int n = NewCtrl(panel, CTRL_NUMERIC, "n", 40, 10);
    // Sizing to the text is not an attribute of numeric fields, so the answer is a bad attribute
    // and not a bad value.
    EXPECT_EQ(SetCtrlAttribute(panel, n, ATTR_SIZE_TO_TEXT, 1), UIE_BAD_ATTRIBUTE);
}

// The label's place is worked out from the control's own rectangle, so the test reads both and
// compares them. The control sits at top 70 and left 150, and the untouched label has to start at
// the same left edge and end no lower than the control's top.
TEST_F(GuiControls, AutomaticLabelStandsAboveOrBesideItsControl) {
    int n = NewCtrl(panel, CTRL_NUMERIC, "Rampe auf", 70, 150);
    int top = 0, left = 0, height = 0, labelTop = 0, labelLeft = 0, labelHeight = 0;
    GetCtrlAttribute(panel, n, ATTR_TOP, &top);
    GetCtrlAttribute(panel, n, ATTR_HEIGHT, &height);
    GetCtrlAttribute(panel, n, ATTR_LABEL_TOP, &labelTop);
    GetCtrlAttribute(panel, n, ATTR_LABEL_LEFT, &labelLeft);
    GetCtrlAttribute(panel, n, ATTR_LABEL_HEIGHT, &labelHeight);
    EXPECT_EQ(labelLeft, 150);
    EXPECT_LE(labelTop + labelHeight, top);  // above
    // Moved to the left of the control with an automatic top: beside it, centred on it.
    ASSERT_EQ(SetCtrlAttribute(panel, n, ATTR_LABEL_LEFT, 30), 0);
    // Giving the top back to automatic placement after the left was moved makes the label choose
    // its height again from where it now stands.
    ASSERT_EQ(SetCtrlAttribute(panel, n, ATTR_LABEL_TOP, VAL_AUTO_CENTER), 0);
    GetCtrlAttribute(panel, n, ATTR_LABEL_TOP, &labelTop);
    GetCtrlAttribute(panel, n, ATTR_LABEL_LEFT, &left);
    EXPECT_EQ(left, 30);
    // Compares the vertical middles of label and control. The halves are taken as doubles and one
    // pixel of difference is allowed, because whole pixel positions cannot centre an odd height
    // exactly on an even one.
    EXPECT_NEAR(labelTop + labelHeight / 2.0, top + height / 2.0, 1.0);
    // A check box and a lamp carry their label to their right.
    for (int style : {CTRL_CHECK_BOX, CTRL_LED}) {
        int c = NewCtrl(panel, style, "Freigabe", 100, 30);
        GetCtrlAttribute(panel, c, ATTR_LABEL_LEFT, &labelLeft);
        // The control starts at 30, so the label has to start at 45 or further right, which leaves
        // at least 15 pixels for the box or lamp in front of it.
        EXPECT_GT(labelLeft, 30 + 15 - 1);
    }
}

// Rows of an image that hold ink: a pixel clearly darker than the light background.
int InkRows(const QImage& image) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // One dark pixel is enough for a row, and the break keeps a row from being counted
            // once per pixel. The grey limit of 160 skips the faint edge pixels of smoothed text
            // as well as the light ground.
            if (qGray(image.pixel(x, y)) < 160) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// The rows of ink of a one-line text in a font, drawn where nothing clips it, at the pixel ratio of
// the screen.
int UnclippedInkRows(const QFont& font, const QString& text, double ratio) {
    const QFontMetrics m(font);
    // Leaves 10 units on each side and four line heights in all. With the baseline at two line
    // heights there is more than a full line free above and below, so accents and descenders
    // cannot touch the border.
    const QSize size(m.horizontalAdvance(text) + 20, 4 * m.height());
    // The image is sized in device pixels and then told its ratio, so the painter works in the
    // same logical units as a widget. At a ratio of 2, a size of 100 x 80 gives 200 x 160 pixels,
    // and the row count matches that of a grabbed widget.
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 2 * m.height(), text);
    // Painting is finished before the pixels are read back from the image.
    painter.end();
    return InkRows(image);
}

// A text control and a control's label show the marks above capitals ("Ü", "Ä", "Ö") and the
// lowest ink whole, at the normal and at a large font: the label, drawn as on screen, holds as many
// rows of ink as the text drawn where nothing clips it.
TEST_F(GuiControls, TextsAndLabelsShowTheMarksAboveCapitalsWhole) {
    // The application font is global to the process, so it is saved here and put back by the
    // destructor of the local struct. That also works when a fatal assertion leaves the test
    // early; otherwise later tests would run with the enlarged font.
    const QFont before = QApplication::font();
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{before};
    const char* const texts[] = {"Überschreitung", "Änderung Öl gjpq"};
    for (const double scale : {1.0, 2.0}) {
        // Starts from the saved font in each round, so the second round is twice the original size
        // and does not build on the first.
        QFont font = before;
        font.setPointSizeF(before.pointSizeF() * scale);
        // Set before the panel and its controls are created, so they are laid out with this font
        // from the start.
        QApplication::setFont(font);
        const int p = NewPanel(0, "Texte", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 200, 400);
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(text) + " at font scale " + std::to_string(scale));
            const int message = NewCtrl(p, CTRL_TEXT_MSG, text, 10, 10);
            const int field = NewCtrl(p, CTRL_NUMERIC, text, 80, 10);
            DisplayPanel(p);
            // The two labels come from different places: a text message is itself a QLabel, while
            // a numeric field keeps its label as a separate widget. The cast yields null for any
            // other widget class, which the assertion below catches.
            for (QLabel* label : {qobject_cast<QLabel*>(gui::FindControl(p, message)->widget.data()),
                                  gui::FindControl(p, field)->label.data()}) {
                ASSERT_NE(label, nullptr);
                const QImage shown = label->grab().toImage();
                // Rows are counted instead of comparing pictures, because the two drawings place
                // the text differently. A label that cuts off the dots of a "Ü" or the tail of a
                // "g" has fewer rows of ink than the free drawing.
                EXPECT_EQ(InkRows(shown),
                          UnclippedInkRows(label->font(), label->text(), label->devicePixelRatioF()))
                    << "label " << label->width() << " x " << label->height();
            }
            DiscardCtrl(p, message);
            DiscardCtrl(p, field);
        }
        DiscardPanel(p);
    }
}

// A text's sizes are measured once and kept: a label measures as a plain label given the same text,
// font, margins and buddy does, also after its text, its font or its buddy changed and when another
// label measured the same text in another font before.
TEST(GuiTextLabel, MeasuresAsALabelGivenTheSame) {
    // Declared before the widgets that have it as parent, so it is destroyed last. The children
    // live on the stack, and a parent destroyed before them would delete them a second time.
    QWidget window;
    QWidget target(&window);
    QFont wide = window.font();
    wide.setLetterSpacing(QFont::PercentageSpacing, 200);  // wider, as high: the same ink room
    QFont bold = window.font();
    bold.setBold(true);
    // One state of a label: the four things are applied together, and the sizes are compared
    // afterwards.
    struct Step {
        const char* name;
        QFont font;
        const char* text;
        bool buddy;
    };
    // The order of the steps matters. The same text comes back at once in a wider and a bold font,
    // the same marked text with and without a buddy, and the last step returns to the first. A
    // kept size that was looked up by the text alone would give a stale answer in these places.
    const std::vector<Step> steps = {
        {"plain", window.font(), "Überschreitung Öl", false},
        {"the same text wider", wide, "Überschreitung Öl", false},
        {"the same text bold", bold, "Überschreitung Öl", false},
        {"a mnemonic mark shown", wide, "&Druck", true},
        {"a mnemonic mark not shown", wide, "&Druck", false},
        {"two lines", window.font(), "Zeile 1\nZeile 2 länger", false},
        {"the first again", window.font(), "Überschreitung Öl", false},
    };
    // A label that goes through every step beside a plain one, and a new pair at each step.
    gui::TextLabel following(&window);
    // The ordinary QLabel is the reference. It goes through the same changes, so the expected
    // sizes come from Qt and no pixel numbers are written down here.
    QLabel followingPlain(&window);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // A new label at each step has no earlier state of its own, which separates a wrong first
        // measurement from a size not refreshed after a change. The long-lived pair covers the
        // second case.
        gui::TextLabel fresh(&window);
        QLabel freshPlain(&window);
        for (const auto& [label, plain] : {std::pair<gui::TextLabel*, QLabel*>{&following, &followingPlain},
                                           std::pair<gui::TextLabel*, QLabel*>{&fresh, &freshPlain}}) {
            for (QLabel* l : {static_cast<QLabel*>(label), plain}) {
                l->setFont(step.font);
                l->setText(QString::fromUtf8(step.text));
                // A QLabel treats "&" as a mnemonic mark only while it has a buddy; without one
                // the character is drawn and takes up width. The buddy therefore changes the size
                // although the text stays the same.
                l->setBuddy(step.buddy ? &target : nullptr);
            }
            // Copied after font and text are set, so the plain label gets the margins the other
            // has in this step. Without this, a difference in margins alone would make the size
            // hints differ.
            plain->setContentsMargins(label->contentsMargins());
            EXPECT_EQ(label->sizeHint(), plain->sizeHint());
            EXPECT_EQ(label->minimumSizeHint(), plain->minimumSizeHint());
        }
    }
}

// With the text type a numeric field acts as a plain text holder: the leading zero and the letters
// come back exactly as written.
TEST_F(GuiControls, NumericFieldWithTextDataHoldsText) {
    int c = NewCtrl(panel, CTRL_NUMERIC, "ident", 10, 10);
    // Has to come before the write, since a numeric field with number data refuses text with
    // UIE_BAD_VALUE.
    ASSERT_EQ(SetCtrlAttribute(panel, c, ATTR_DATA_TYPE, VAL_STRING), 0);
    ASSERT_EQ(SetCtrlVal(panel, c, "011101014A02100H"), 0);
    std::string got;
    ASSERT_EQ(GetCtrlVal(panel, c, &got), 0);
    EXPECT_EQ(got, "011101014A02100H");
    // A slide cannot hold text.
    int s = NewCtrl(panel, CTRL_NUMERIC_SLIDE, "s", 40, 10);
    EXPECT_EQ(SetCtrlAttribute(panel, s, ATTR_DATA_TYPE, VAL_STRING), UIE_BAD_VALUE);
}

// The text needs 5 bytes: one for "a", two for "ä", one for "b" and one for the terminating zero.
// The test tries a buffer that is too small, one that fits exactly and one of size 0.
TEST_F(GuiControls, CallerBufferReadIsBoundedAndNeverSplitsACharacter) {
    int c = NewCtrl(panel, CTRL_STRING, "t", 10, 10);
    SetCtrlVal(panel, c, "aäb");  // 'ä' is two bytes
    // Three bytes leave two for text. "a" plus the first byte of "ä" would fill them but end in
    // half a character, so the copy stops after "a" and still returns 0.
    char small[3];
    ASSERT_EQ(GetCtrlVal(panel, c, small, sizeof small), 0);
    EXPECT_STREQ(small, "a");
    char exact[5];
    ASSERT_EQ(GetCtrlVal(panel, c, exact, sizeof exact), 0);
    EXPECT_STREQ(exact, "aäb");
    // A size of 0 has no room even for the terminating zero, so the call reports an error instead
    // of a shortened text.
    EXPECT_EQ(GetCtrlVal(panel, c, exact, 0), UIE_BAD_VALUE);
}

// Works on one ring through its whole life: empty, filled, selected by value, reduced and cleared.
// SetCtrlVal and GetCtrlVal use the value attached to an item, while SetCtrlIndex and GetCtrlIndex
// use its position, and the two differ in each step.
TEST_F(GuiControls, RingIsSetByItemValueAndFollowsInsertsAndDeletes) {
    int r = NewCtrl(panel, CTRL_RING, "ring", 10, 10);
    // Starts at -2 because -1 is a real answer, the one for an empty list.
    int index = -2;
    ASSERT_EQ(GetCtrlIndex(panel, r, &index), 0);
    EXPECT_EQ(index, -1);  // empty
    // The return value is the position of the new item, and position -1 appends. The first item
    // put into the empty ring also becomes its selection, which the value read below relies on.
    EXPECT_EQ(InsertListItem(panel, r, -1, "zehn", 10), 0);
    EXPECT_EQ(InsertListItem(panel, r, -1, "zwanzig", 20), 1);
    // Inserted in front, so the order is now 5, 10, 20 and the item with 10 moves from position 0
    // to 1.
    EXPECT_EQ(InsertListItem(panel, r, 0, "fünf", 5), 0);
    int count = 0;
    ASSERT_EQ(GetNumListItems(panel, r, &count), 0);
    EXPECT_EQ(count, 3);
    int value = 0;
    ASSERT_EQ(GetCtrlVal(panel, r, &value), 0);
    EXPECT_EQ(value, 10);  // the selection stayed on the item it had
    // Selects by value: 20 belongs to the third item, so the index read next is 2.
    ASSERT_EQ(SetCtrlVal(panel, r, 20), 0);
    ASSERT_EQ(GetCtrlIndex(panel, r, &index), 0);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(SetCtrlVal(panel, r, 7), UIE_BAD_VALUE);  // no item has 7
    std::string label;
    ASSERT_EQ(GetLabelFromIndex(panel, r, 0, &label), 0);
    EXPECT_EQ(label, "fünf");
    // The index output stands before the value that is searched for, in contrast to the label
    // lookup above, where the position comes first.
    ASSERT_EQ(GetIndexFromValue(panel, r, &index, 5), 0);
    EXPECT_EQ(index, 0);
    // Deleting the selected item moves the selection onto a remaining one.
    ASSERT_EQ(DeleteListItem(panel, r, 2, 1), 0);
    ASSERT_EQ(GetCtrlVal(panel, r, &value), 0);
    // Either neighbour is accepted. The test only requires that the selection does not stay on the
    // deleted item.
    EXPECT_TRUE(value == 5 || value == 10);
    ASSERT_EQ(ClearListCtrl(panel, r), 0);
    ASSERT_EQ(GetNumListItems(panel, r, &count), 0);
    EXPECT_EQ(count, 0);
    // After the clear no position exists, so deleting, inserting at 5 and selecting 0 are all
    // refused with the index error.
    EXPECT_EQ(DeleteListItem(panel, r, 1, 1), UIE_BAD_INDEX);
    EXPECT_EQ(InsertListItem(panel, r, 5, "x", 1), UIE_BAD_INDEX);
    EXPECT_EQ(SetCtrlIndex(panel, r, 0), UIE_BAD_INDEX);
}

// A table of single attributes, each written as an int and read back as an int on a new control of
// a kind that supports it. A new attribute with an integer value can be covered by adding one row.
TEST_F(GuiControls, AttributesReadBackWhatWasSet) {
    struct AttrCase {
        const char* name;
        int style;
        int attribute;
        int value;
    };
    const std::vector<AttrCase> cases = {
        {"mode display only", CTRL_NUMERIC, ATTR_CTRL_MODE, 0},
        {"text background", CTRL_NUMERIC, ATTR_TEXT_BGCOLOR, VAL_WHITE},
        {"arrows off", CTRL_NUMERIC, ATTR_SHOW_INCDEC_ARROWS, 0},
        {"centred text", CTRL_NUMERIC, ATTR_TEXT_JUSTIFY, VAL_CENTER_JUSTIFIED},
        {"right text", CTRL_STRING, ATTR_TEXT_JUSTIFY, VAL_RIGHT_JUSTIFIED},
        {"max length", CTRL_STRING, ATTR_MAX_ENTRY_LENGTH, 20},
        {"select on focus", CTRL_STRING, ATTR_SELECT_ON_FOCUS, 0},
        {"label bold", CTRL_RING, ATTR_LABEL_BOLD, 1},
        {"label hidden", CTRL_RING, ATTR_LABEL_VISIBLE, 0},
        {"tab order", CTRL_RING, ATTR_TAB_ORDER_POS, 3},
        {"auto repeat", CTRL_COMMAND_BUTTON, ATTR_AUTO_REPEAT, 0},
        {"shortcut F1", CTRL_COMMAND_BUTTON, ATTR_SHORTCUT_KEY, VAL_F1_VKEY},
        {"transparent", CTRL_FLAT_BUTTON, ATTR_BACKCOLOR, VAL_TRANSPARENT},
        {"toggle on colour", CTRL_TOGGLE_BUTTON, ATTR_ON_COLOR, 0xFFCC99},
        {"led on colour", CTRL_LED, ATTR_ON_COLOR, VAL_GREEN},
        {"led off colour", CTRL_LED, ATTR_OFF_COLOR, VAL_RED},
        {"slide fill", CTRL_NUMERIC_SLIDE, ATTR_FILL_COLOR, VAL_BLUE},
        {"dimmed", CTRL_CHECK_BOX, ATTR_DIMMED, 1},
        {"hidden", CTRL_DECORATION, ATTR_VISIBLE, 0},
        {"width", CTRL_DECORATION, ATTR_WIDTH, 222},
        {"height", CTRL_PICTURE, ATTR_HEIGHT, 77},
        {"top", CTRL_TEXT_MSG, ATTR_TOP, 33},
        {"left", CTRL_TEXT_BOX, ATTR_LEFT, 44},
        {"label left", CTRL_NUMERIC, ATTR_LABEL_LEFT, 5},
        {"timer off", CTRL_TIMER, ATTR_ENABLED, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each row has its own control, so an attribute set in one row cannot influence the next.
        // The position leaves room above and to the left, where a label may stand.
        int c = NewCtrl(panel, tc.style, "label", 50, 120);
        ASSERT_GT(c, 0);
        ASSERT_EQ(SetCtrlAttribute(panel, c, tc.attribute, tc.value), 0);
        // No row uses this number, so a read that succeeds without writing the variable is
        // noticed.
        int got = -12345;
        ASSERT_EQ(GetCtrlAttribute(panel, c, tc.attribute, &got), 0);
        EXPECT_EQ(got, tc.value);
        int style = 0;
        // The kind is read again after the change, to show that setting an attribute leaves it
        // alone.
        ASSERT_EQ(GetCtrlAttribute(panel, c, ATTR_CTRL_STYLE, &style), 0);
        EXPECT_EQ(style, tc.style);
        DiscardCtrl(panel, c);
    }
}

// Covers the attributes that the integer table cannot hold: texts and doubles, on a toggle button,
// a numeric field and a timer.
TEST_F(GuiControls, TextAndDoubleAttributes) {
    int t = NewCtrl(panel, CTRL_TOGGLE_BUTTON, "", 10, 10);
    ASSERT_EQ(SetCtrlAttribute(panel, t, ATTR_ON_TEXT, "Ein"), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, t, ATTR_OFF_TEXT, "Aus"), 0);
    std::string text;
    ASSERT_EQ(GetCtrlAttribute(panel, t, ATTR_ON_TEXT, &text), 0);
    EXPECT_EQ(text, "Ein");
    ASSERT_EQ(GetCtrlAttribute(panel, t, ATTR_OFF_TEXT, &text), 0);
    EXPECT_EQ(text, "Aus");

    int n = NewCtrl(panel, CTRL_NUMERIC, "Druck", 40, 100);
    SetCtrlAttribute(panel, n, ATTR_DATA_TYPE, VAL_DOUBLE);
    ASSERT_EQ(SetCtrlAttribute(panel, n, ATTR_INCR_VALUE, 0.5), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, n, ATTR_PRECISION, 3), 0);
    double incr = 0;
    ASSERT_EQ(GetCtrlAttribute(panel, n, ATTR_INCR_VALUE, &incr), 0);
    EXPECT_DOUBLE_EQ(incr, 0.5);
    int whole = 0;
    // The same attribute reads fine into a double. Into an int it is refused, because 0.5 would
    // lose its fraction.
    EXPECT_EQ(GetCtrlAttribute(panel, n, ATTR_INCR_VALUE, &whole), UIE_BAD_VALUE);  // 0.5 is not whole
    ASSERT_EQ(SetCtrlAttribute(panel, n, ATTR_LABEL_TEXT, "Druck 2"), 0);
    ASSERT_EQ(GetCtrlAttribute(panel, n, ATTR_LABEL_TEXT, &text), 0);
    EXPECT_EQ(text, "Druck 2");
    int labelWidth = 0;
    ASSERT_EQ(GetCtrlAttribute(panel, n, ATTR_LABEL_WIDTH, &labelWidth), 0);
    // Only checked to be positive, as the width of a label depends on the font in use.
    EXPECT_GT(labelWidth, 0);

    int timer = NewCtrl(panel, CTRL_TIMER, "", 0, 0);
    ASSERT_EQ(SetCtrlAttribute(panel, timer, ATTR_INTERVAL, 2.0), 0);
    double interval = 0;
    ASSERT_EQ(GetCtrlAttribute(panel, timer, ATTR_INTERVAL, &interval), 0);
    EXPECT_DOUBLE_EQ(interval, 2.0);
    // An interval of zero is refused, while the 2.0 above was accepted.
    EXPECT_EQ(SetCtrlAttribute(panel, timer, ATTR_INTERVAL, 0.0), UIE_BAD_VALUE);
}

// The two scripted calls answer differently. Setting a value as the user would is refused as a bad
// state, while the commit call itself succeeds but must not produce an event.
TEST_F(GuiControls, DisplayOnlyControlSendsNoCommit) {
    int c = NewCtrl(panel, CTRL_NUMERIC, "n", 10, 10);
    SetCtrlAttribute(panel, c, ATTR_CTRL_MODE, 0);
    EXPECT_EQ(ScriptSetValue(panel, c, 5), UIE_BAD_STATE);
    EXPECT_EQ(ScriptCommit(panel, c), 0);
    int p = 0, ctl = 0;
    // A result of 0 means that no event is waiting, so the commit above was dropped and not merely
    // delayed in the queue.
    EXPECT_EQ(GetUserEvent(0, &p, &ctl), 0);
}

// A slide the user cannot move (a progress display) looks like the desktop's progress bar, dimmed
// only when dimmed; one the user moves keeps its knob.
TEST_F(GuiControls, AnIndicatorSlideIsDrawnAsAProgressBar) {
    // The slide is compared pixel by pixel with a real QProgressBar of the same size, palette and
    // fill. The pictures must differ while the user can move the slide and be equal once its mode
    // is 0.
    const int slide = NewCtrl(panel, CTRL_NUMERIC_SLIDE, "", 10, 10);
    SetCtrlAttribute(panel, slide, ATTR_WIDTH, 300);
    SetCtrlAttribute(panel, slide, ATTR_HEIGHT, 24);
    SetCtrlVal(panel, slide, 40.0);
    DisplayPanel(panel);
    QWidget* w = gui::FindControl(panel, slide)->widget;
    ASSERT_NE(w, nullptr);
    // Both pictures are brought to one pixel format without alpha, so the comparison looks at
    // visible colours only.
    const auto look = [](QWidget* widget) {
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    QProgressBar bar;
    // The slide at 40.0 has to match a bar filled to 400 of 1000, so both show 40 percent of their
    // range.
    bar.setRange(0, 1000);
    bar.setValue(400);
    bar.setTextVisible(false);
    bar.resize(w->size());
    bar.setPalette(w->palette());  // the slide's fill colour
    // Taken before the mode changes, as the same widget is drawn as a bar afterwards.
    const QImage asSlider = look(w);
    EXPECT_NE(asSlider, look(&bar)) << "a slide the user moves keeps its knob";

    SetCtrlAttribute(panel, slide, ATTR_CTRL_MODE, 0);
    EXPECT_EQ(look(w), look(&bar));
    SetCtrlAttribute(panel, slide, ATTR_DIMMED, 1);
    // The reference bar is disabled together with the slide, since the desktop style draws
    // disabled bars differently.
    bar.setEnabled(false);
    EXPECT_EQ(look(w), look(&bar));
}

// Counts the paints of a widget and the widgets inside it (a numeric field paints its line edit).
class PaintCounter : public QObject {
  public:
    // The filter sits on the application object, which lets it see the events of all widgets. A
    // filter on the control alone would miss the paints of its child widgets, such as the line
    // edit inside a numeric field.
    explicit PaintCounter(QWidget* w) : widget_(w) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        // The widget check comes first and makes the static_cast to QWidget valid, because the
        // filter also receives events for objects that are not widgets.
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            (o == widget_ || widget_->isAncestorOf(static_cast<QWidget*>(o))))
            ++paints;
        // Returning false passes the event on, so the counter watches the painting without
        // changing it.
        return false;
    }
    int paints = 0;

  private:
    // Borrowed from the control; the counter does not delete it.
    QWidget* widget_;
};

// Runs the event loop until `done` holds or `seconds` of program time have passed.
bool EventsUntil(const std::function<bool()>& done, double seconds) {
    const double end = Timer() + seconds;
    // The condition is tested before any event is processed, so a condition that already holds
    // returns at once. A condition that is constantly false turns the function into a plain wait
    // that keeps the window alive.
    while (!done() && Timer() < end) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // A short pause keeps the loop from using a full processor core while it waits.
        QThread::msleep(5);
    }
    // Asked once more, so a condition that came true during the last pass counts even if the time
    // has run out by then.
    return done();
}

// A live value written again unchanged costs no paint (a window that follows a card writes every
// value at every cycle); a changed value shows at once.
TEST_F(GuiControls, AValueWrittenAgainUnchangedIsNotRepaintedAChangedOneShows) {
    // The two values are kept as text so that one table serves text and number kinds. The last
    // field reads what the widget currently shows, since each widget class offers that
    // differently.
    struct RepaintCase {
        const char* name;
        int style;
        int mode;
        const char* first;  // written as text for text kinds, else as a number
        const char* second;
        std::function<QString(QWidget*)> shown;
    };
    // A numeric field is a compound widget with the line edit inside it, whereas a string control
    // is the line edit itself and is cast directly below.
    const auto lineText = [](QWidget* w) { return w->findChild<QLineEdit*>()->text(); };
    const std::vector<RepaintCase> cases = {
        {"display numeric", CTRL_NUMERIC, 0, "12.5", "13.5", lineText},
        {"entry numeric", CTRL_NUMERIC, 1, "12.5", "13.5", lineText},
        {"display string", CTRL_STRING, 0, "(0)", "(1)",
         [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
        {"text message", CTRL_TEXT_MSG, 0, "(0)", "(1)",
         [](QWidget* w) { return static_cast<QLabel*>(w)->text(); }},
        {"led", CTRL_LED, 0, "0", "1",
         [](QWidget* w) { return QString::number(static_cast<gui::Led*>(w)->on); }},
        {"check box", CTRL_CHECK_BOX, 1, "0", "1",
         [](QWidget* w) { return QString::number(static_cast<QCheckBox*>(w)->isChecked()); }},
    };
    DisplayPanel(panel);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const int c = NewCtrl(panel, k.style, "Wert", 10, 10);
        SetCtrlAttribute(panel, c, ATTR_CTRL_MODE, k.mode);
        // Without the double type, 12.5 would be rounded to a whole number and the text shown
        // could not match.
        if (k.style == CTRL_NUMERIC) SetCtrlAttribute(panel, c, ATTR_DATA_TYPE, VAL_DOUBLE);
        const bool text = k.style == CTRL_STRING || k.style == CTRL_TEXT_MSG;
        // Chooses the overload by kind: text controls get the string as it stands, the others get
        // the number parsed from it, such as 12.5 from "12.5".
        const auto write = [&](const char* v) {
            return text ? SetCtrlVal(panel, c, v) : SetCtrlVal(panel, c, std::atof(v));
        };
        ASSERT_EQ(write(k.first), 0);
        QWidget* w = gui::FindControl(panel, c)->widget;
        // A hidden widget receives no paint events, so a count of zero would mean nothing before
        // the control is on screen.
        ASSERT_TRUE(EventsUntil([&]() { return w->isVisible(); }, 5.0));
        // Paints caused by creating and showing the control have to be over before the counter
        // starts, or they would be taken for repaints of the unchanged value.
        EventsUntil([]() { return false; }, 0.3);  // the first paints settle
        PaintCounter counter(w);
        for (int i = 0; i < 5; ++i) ASSERT_EQ(write(k.first), 0);
        // Stops at the first paint, so a failure shows quickly. The passing case has to wait the
        // full 0.3 seconds, because a missing paint can only be observed over time.
        EventsUntil([&]() { return counter.paints > 0; }, 0.3);
        EXPECT_EQ(counter.paints, 0) << "the same value was painted again";

        ASSERT_EQ(write(k.second), 0);
        // Compares at most the first three characters, for example "13." of "13.5", so the number
        // of decimals shown does not matter. It is checked before events run: the widget holds the
        // new value at once, and only the paint comes later.
        EXPECT_TRUE(k.shown(w).contains(QString::fromUtf8(k.second).left(3))) << k.shown(w).toStdString();
        EXPECT_TRUE(EventsUntil([&]() { return counter.paints > 0; }, 5.0))
            << "the changed value was not painted";
        DiscardCtrl(panel, c);
    }
}

// The text that the user is typing into a field stays under the program's writes and attribute
// changes (a window that shows its values again, or takes a commit of the field late, after the user
// came back into it and typed on): the record takes the program's value, the field keeps the keys,
// and leaving it commits what was typed. A refused entry put back shows the program's value.
TEST_F(GuiControls, TheTextTheUserIsTypingStaysUnderTheProgramsWrites) {
    // The table varies what the program does to the field in the middle of typing. All rows start
    // from a field showing 5.0 into which the user has typed 12.
    struct Case {
        const char* name;
        std::function<void(int panel, int c)> program;
        // What the field has to show afterwards: the typed "12" if the keys are kept, or "5.0" if
        // the entry is put back to the program's value.
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"its value written", [](int p, int c) { SetCtrlVal(p, c, 7.0); }, "12"},
        {"its precision set", [](int p, int c) { SetCtrlAttribute(p, c, ATTR_PRECISION, 3); }, "12"},
        {"its limits set", [](int p, int c) { SetCtrlAttribute(p, c, ATTR_MAX_VALUE, 500.0); }, "12"},
        {"its refused entry put back", [](int p, int c) { RevertCtrlEntry(p, c); }, "5.0"},
    };
    DisplayPanel(panel);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const int c = NewCtrl(panel, CTRL_NUMERIC, "Wert", 10, 10);
        SetCtrlAttribute(panel, c, ATTR_DATA_TYPE, VAL_DOUBLE);
        // One decimal makes the stored value 5 appear as "5.0", the text that the last row
        // expects.
        SetCtrlAttribute(panel, c, ATTR_PRECISION, 1);
        SetCtrlVal(panel, c, 5.0);
        QLineEdit* edit = gui::FieldEditor(*gui::FindControl(panel, c));
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(EventsUntil([&]() { return edit->isVisible(); }, 5.0));
        // The field takes the focus before the keys arrive, as it does for a user. The two keys
        // then replace the old text as a whole, so the result is "12" and not a mixture with
        // "5.0".
        SetActiveCtrl(panel, c);
        ScriptKey(panel, c, '1');
        ScriptKey(panel, c, '2');
        // Guards the precondition: without the typed text in place, the check after the program's
        // action would say nothing.
        ASSERT_EQ(edit->text().toStdString(), "12");
        k.program(panel, c);
        // In the first row the program has just written 7.0. Seeing "12" here means that the write
        // did not reach the visible text.
        EXPECT_EQ(edit->text().toStdString(), k.shown);
        DiscardCtrl(panel, c);
    }
}

// The colours a ring is given are its own: the entries of its open list keep the desktop's
// colours, so the highlighted entry shows its text in the highlight colour.
TEST_F(GuiControls, TheHighlightedEntryOfAnOpenListShowsItsText) {
    const int ring = NewCtrl(panel, CTRL_RING, "", 10, 10);
    // All three entries carry the value 0, so a value could not tell them apart. The selection
    // below therefore goes by position.
    for (const char* entry : {"Kennlinie", "Rampe", "Regler"}) InsertListItem(panel, ring, -1, entry, 0);
    // The white ground is the point of the test: it is meant for the closed ring and must not
    // spread to the entries of the open list.
    SetCtrlAttribute(panel, ring, ATTR_TEXT_BGCOLOR, VAL_WHITE);
    SetCtrlIndex(panel, ring, 1);
    DisplayPanel(panel);
    auto* combo = qobject_cast<QComboBox*>(gui::FindControl(panel, ring)->widget.data());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // Row 1 is the selected entry, and the list opens with it highlighted. Its rectangle limits
    // the picture below to this one row.
    const QRect row = view->visualRect(view->model()->index(1, 0));
    ASSERT_TRUE(row.isValid());
    // Grabbed while the list is still open; the popup is hidden only afterwards.
    const QImage shown = view->viewport()->grab(row).toImage().convertToFormat(QImage::Format_RGB32);
    combo->hidePopup();
    // The row's ground is the highlight; its text is drawn in another colour.
    std::map<QRgb, int> counts;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) ++counts[shown.pixel(x, y)];
    // The colour with the most pixels in the row is taken as its ground, as text covers far less
    // area. This avoids picking a fixed point that a letter might cover.
    const QRgb ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                        })->first;
    EXPECT_EQ(QColor(ground), view->palette().color(QPalette::Active, QPalette::Highlight));
    // Counts the pixels that differ from the ground. Text drawn in the highlight colour itself
    // would leave hardly any, so the limit of 20 tells readable text from an empty-looking row.
    int ink = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) ink += shown.pixel(x, y) != ground ? 1 : 0;
    EXPECT_GT(ink, 20) << "the highlighted entry shows its text";
}

// A field that only shows a value: a click leaves the focus where it was, typing reaches nothing,
// and it shows on the window's ground instead of an entry field's white; in input mode again it is
// an entry field.
TEST_F(GuiControls, ADisplayOnlyFieldTakesNoFocusAndLooksReadOnly) {
    // This ordinary entry field holds the focus first, so there is a definite place where the
    // focus must remain after the click.
    const int entry = NewCtrl(panel, CTRL_STRING, "Eingabe", 10, 10);
    for (const int style : {CTRL_NUMERIC, CTRL_STRING}) {
        SCOPED_TRACE(style == CTRL_NUMERIC ? "numeric" : "string");
        const int shown = NewCtrl(panel, style, "Anzeige", 60, 10);
        // White is asked for explicitly, so the check of the look shows that display mode takes
        // precedence over the colour that was set.
        SetCtrlAttribute(panel, shown, ATTR_TEXT_BGCOLOR, VAL_WHITE);
        SetCtrlAttribute(panel, shown, ATTR_CTRL_MODE, 0);
        DisplayPanel(panel);
        ASSERT_EQ(ScriptFocus(panel, entry), 0);
        QWidget* w = gui::FindControl(panel, shown)->widget;
        // Uses a real click instead of a direct focus call, because the focus rules of the widgets
        // are what is being tested.
        ScriptRealClick(panel, shown);
        QApplication::processEvents();
        EXPECT_EQ(GetActiveCtrl(panel), entry) << "the focus stays in the entry field";
        EXPECT_FALSE(w->hasFocus());
        const QImage look = w->grab().toImage();
        // Looks at one pixel in the middle of the width and four rows above the lower edge, close
        // to the border and below the usual height of the text.
        EXPECT_NE(QColor(look.pixel(look.width() / 2, look.height() - 4)), QColor(Qt::white));

        // The same control is switched back instead of making a new one, so the test also shows
        // that display mode leaves nothing behind that blocks the focus.
        SetCtrlAttribute(panel, shown, ATTR_CTRL_MODE, 1);
        ScriptRealClick(panel, shown);
        QApplication::processEvents();
        EXPECT_TRUE(w->hasFocus()) << "an entry field takes the focus";
        DiscardCtrl(panel, shown);
    }
}

// How many pixels of an image lie near a colour (antialiased text has few exact pixels).
int PixelsNear(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // Adds up the differences of the three channels. For pure red, a pixel of 235, 20, 15
            // is 20 + 20 + 15 = 55 away and counts, while the ground colour 255, 204, 153 is 357
            // away and does not.
            const int distance = std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                                 std::abs(p.blue() - colour.blue());
            if (distance < 60) ++n;
        }
    return n;
}

// A control's text ground and text colour, and its label's colour, show as given; taken back, the
// control looks as one that never had them.
TEST_F(GuiControls, TextColoursShowAsGivenAndGoAgainWhenTakenBack) {
    struct ColourCase {
        const char* name;
        int style;
        // Null stands for a control that holds a number, which is then given 88 instead of a text.
        const char* text;
    };
    const std::vector<ColourCase> cases = {
        {"numeric field", CTRL_NUMERIC, nullptr},
        {"entry field", CTRL_STRING, "Wert"},
        {"text message", CTRL_TEXT_MSG, "Wert"},
        {"text box", CTRL_TEXT_BOX, "Wert"},
    };
    // The three colours lie far apart by the measure of PixelsNear, so no pixel can count for two
    // of them.
    const QColor ground(0xFF, 0xCC, 0x99), ink(Qt::red), labelInk(Qt::blue);
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const int c = NewCtrl(panel, tc.style, "Druck", 40, 100);
        // A twin of the same kind, label and value that is never coloured. It is the reference for
        // how the control has to look once its colours are taken back.
        const int plain = NewCtrl(panel, tc.style, "Druck", 120, 100);
        for (const int id : {c, plain}) {
            if (tc.text)
                SetCtrlVal(panel, id, tc.text);
            else
                SetCtrlVal(panel, id, 88);
        }
        DisplayPanel(panel);
        // The colours as a field without the focus shows them: the window opened with the first
        // field's text selected, and a selected text is drawn in the selection's colours.
        for (const int id : {c, plain})
            if (QLineEdit* edit = gui::FieldEditor(*gui::FindControl(panel, id))) edit->deselect();
        // The record stays valid until the control is discarded at the end of the round, so it
        // serves both label checks.
        gui::Control* rec = gui::FindControl(panel, c);
        const auto look = [&](int id) {
            return gui::FindControl(panel, id)->widget->grab().toImage().convertToFormat(
                QImage::Format_RGB32);
        };
        // Taken after the selection was cleared and before the first colour is set, as it is
        // compared with the restored look.
        const QImage before = look(c);
        // QColor::rgb() carries the opacity in its top byte, while the colour attributes take red,
        // green and blue only. The mask turns 0xFFFFCC99 into 0xFFCC99.
        ASSERT_EQ(SetCtrlAttribute(panel, c, ATTR_TEXT_BGCOLOR, static_cast<int>(ground.rgb() & 0xFFFFFF)),
                  0);
        ASSERT_EQ(SetCtrlAttribute(panel, c, ATTR_TEXT_COLOR, static_cast<int>(ink.rgb() & 0xFFFFFF)), 0);
        ASSERT_EQ(SetCtrlAttribute(panel, c, ATTR_LABEL_COLOR, static_cast<int>(labelInk.rgb() & 0xFFFFFF)),
                  0);
        const QImage coloured = look(c);
        // The ground has to cover more than half of the widget, which rules out a colour that
        // reaches only a frame or a strip.
        EXPECT_GT(PixelsNear(coloured, ground), coloured.width() * coloured.height() / 2) << "the ground";
        EXPECT_GT(PixelsNear(coloured, ink), 10) << "the text";
        // Guarded because not every kind in the table has to have a separate label that is
        // visible.
        if (rec->label && rec->label->isVisible()) {
            const QImage label = rec->label->grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_GT(PixelsNear(label, labelInk), 10) << "the label";
        }

        // The ground is taken back with the special value for no colour, whereas text and label go
        // back to black.
        SetCtrlAttribute(panel, c, ATTR_TEXT_BGCOLOR, VAL_NO_COLOR);
        SetCtrlAttribute(panel, c, ATTR_TEXT_COLOR, VAL_BLACK);
        SetCtrlAttribute(panel, c, ATTR_LABEL_COLOR, VAL_BLACK);
        // Two comparisons with different aims: the first shows that the control returns to its own
        // earlier look, the second that it matches a control that never had colours.
        EXPECT_EQ(look(c), before);
        EXPECT_EQ(look(c), look(plain));
        if (rec->label && rec->label->isVisible()) {
            EXPECT_EQ(rec->label->grab().toImage(), gui::FindControl(panel, plain)->label->grab().toImage());
        }
        DiscardCtrl(panel, c);
        DiscardCtrl(panel, plain);
    }
}

TEST_F(GuiControls, DuplicateCopiesKindValueItemsAndAttributes) {
    int r = NewCtrl(panel, CTRL_RING, "ring", 10, 10);
    InsertListItem(panel, r, -1, "a", 1);
    InsertListItem(panel, r, -1, "b", 2);
    SetCtrlVal(panel, r, 2);
    SetCtrlAttribute(panel, r, ATTR_TEXT_BGCOLOR, VAL_WHITE);
    // Takes the source panel and control, then the target panel, the new label and the new place.
    // Here both panels are the same, so the copy needs an id of its own.
    int d = DuplicateCtrl(panel, r, panel, "copy", 60, 10);
    ASSERT_GT(d, 0);
    EXPECT_NE(d, r);
    int value = 0, count = 0, color = 0;
    ASSERT_EQ(GetCtrlVal(panel, d, &value), 0);
    EXPECT_EQ(value, 2);
    ASSERT_EQ(GetNumListItems(panel, d, &count), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(GetCtrlAttribute(panel, d, ATTR_TEXT_BGCOLOR, &color), 0);
    EXPECT_EQ(color, VAL_WHITE);
    std::string label;
    GetCtrlAttribute(panel, d, ATTR_LABEL_TEXT, &label);
    // The label is the exception to the copying: the text passed to DuplicateCtrl replaces "ring".
    EXPECT_EQ(label, "copy");
    // The copy is independent of the original.
    SetCtrlVal(panel, d, 1);
    // The copy was just set to 1. The original still has to answer 2, so the two do not share one
    // value.
    GetCtrlVal(panel, r, &value);
    EXPECT_EQ(value, 2);
}

// Resetting means zero for a number and an empty text for a string, but a number is fitted to its
// range.
TEST_F(GuiControls, DefaultCtrlResetsValues) {
    int n = NewCtrl(panel, CTRL_NUMERIC, "n", 10, 10);
    SetCtrlAttribute(panel, n, ATTR_MIN_VALUE, 5.0);
    SetCtrlAttribute(panel, n, ATTR_MAX_VALUE, 9.0);
    SetCtrlVal(panel, n, 8);
    ASSERT_EQ(DefaultCtrl(panel, n), 0);
    int v = 0;
    GetCtrlVal(panel, n, &v);
    // With the range 5 to 9, the default 0 is raised to 5. SetCtrlVal differs here, as it keeps a
    // program's value outside the range.
    EXPECT_EQ(v, 5);  // zero coerced into the range
    int s = NewCtrl(panel, CTRL_STRING, "s", 40, 10);
    SetCtrlVal(panel, s, "x");
    DefaultCtrl(panel, s);
    // Starts with a text that is not empty, so a read that leaves the variable alone cannot pass
    // for an emptied field.
    std::string t = "?";
    GetCtrlVal(panel, s, &t);
    EXPECT_EQ(t, "");
}

// Covers the two ways to get a page: an empty one made by the tab control, and an existing child
// panel taken over together with its controls. Both return the position of the new page, 0 and 1
// here.
TEST_F(GuiControls, TabControlWithEmptyPagesAndAPanelAsPage) {
    int tab = NewCtrl(panel, CTRL_TAB, "", 10, 10);
    EXPECT_EQ(InsertTabPage(panel, tab, -1, "Erste"), 0);
    int other = NewPanel(panel, "Zweite", 0, 0, 100, 200);
    int n = NewCtrl(other, CTRL_NUMERIC, "n", 10, 60);
    EXPECT_EQ(InsertPanelAsTabPage(panel, tab, -1, other), 1);
    int pages = 0, page = 0;
    ASSERT_EQ(GetNumTabPages(panel, tab, &pages), 0);
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(GetPanelHandleFromTabPage(panel, tab, 1, &page), 0);
    // The page handle is the handle of the panel that was inserted, so handles stored earlier keep
    // working.
    EXPECT_EQ(page, other);
    ASSERT_EQ(GetPanelHandleFromTabPage(panel, tab, 0, &page), 0);
    EXPECT_GT(page, 0);
    // The page made by InsertTabPage has a panel of its own, distinct from the one that was taken
    // over.
    EXPECT_NE(page, other);
    ASSERT_EQ(SetTabPageAttribute(panel, tab, 1, ATTR_LABEL_TEXT, "Seite 2"), 0);
    std::string label;
    ASSERT_EQ(GetTabPageAttribute(panel, tab, 1, ATTR_LABEL_TEXT, &label), 0);
    EXPECT_EQ(label, "Seite 2");
    ASSERT_EQ(SetActiveTabPage(panel, tab, 1), 0);
    int active = -1;
    ASSERT_EQ(GetActiveTabPage(panel, tab, &active), 0);
    EXPECT_EQ(active, 1);
    // The page's controls stay reachable through the page panel.
    EXPECT_EQ(SetCtrlVal(other, n, 3), 0);
    EXPECT_EQ(InsertPanelAsTabPage(panel, tab, -1, other), UIE_BAD_STATE);  // already a page
    EXPECT_EQ(GetPanelHandleFromTabPage(panel, tab, 2, &page), UIE_BAD_INDEX);
    // Discarding the owner discards its pages.
    DiscardPanel(panel);
    // The answer names the panel and not the control, because the page panel itself no longer
    // exists.
    EXPECT_EQ(SetCtrlVal(other, n, 3), UIE_BAD_PANEL);
    // TearDown discards whatever the member holds, so it gets a live panel again after the
    // original was discarded above.
    panel = NewPanel(0, "again", 0, 0, 10, 10);
}

// Each call breaks one rule, and the exact code matters: callers can tell a bad panel, a bad
// control, an attribute the kind does not have, and a value of the wrong type or range from one
// another.
TEST_F(GuiControls, BadHandlesIdsAndAttributesGiveErrorCodes) {
    int c = NewCtrl(panel, CTRL_NUMERIC, "n", 10, 10);
    int b = NewCtrl(panel, CTRL_COMMAND_BUTTON, "b", 40, 10);
    int v = 0;
    double d = 0;
    std::string s;
    EXPECT_EQ(NewCtrl(9999, CTRL_NUMERIC, "", 0, 0), UIE_BAD_PANEL);
    EXPECT_EQ(NewCtrl(panel, 12345, "", 0, 0), UIE_BAD_CONTROL);
    // The control id is valid for the fixture's panel, so only the unknown panel can cause the
    // error.
    EXPECT_EQ(SetCtrlVal(9999, c, 1), UIE_BAD_PANEL);
    EXPECT_EQ(SetCtrlVal(panel, 9999, 1), UIE_BAD_CONTROL);
    EXPECT_EQ(GetCtrlVal(panel, b, &v), UIE_BAD_CONTROL);  // a button holds no value
    EXPECT_EQ(SetCtrlAttribute(panel, c, 4242, 1), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetCtrlAttribute(panel, c, ATTR_TITLE, "x"), UIE_BAD_ATTRIBUTE);  // a panel attribute
    EXPECT_EQ(SetCtrlAttribute(panel, c, ATTR_CTRL_STYLE, CTRL_RING), UIE_BAD_ATTRIBUTE);  // read only
    EXPECT_EQ(SetCtrlAttribute(panel, c, ATTR_LABEL_TEXT, 5), UIE_BAD_VALUE);
    EXPECT_EQ(SetCtrlAttribute(panel, c, ATTR_CTRL_MODE, 7), UIE_BAD_VALUE);
    EXPECT_EQ(SetCtrlAttribute(panel, c, ATTR_TEXT_JUSTIFY, 3), UIE_BAD_VALUE);
    EXPECT_EQ(SetCtrlAttribute(panel, c, ATTR_INTERVAL, 1.0), UIE_BAD_ATTRIBUTE);  // not a timer
    // The cast selects the overload for text; a bare nullptr would not say which pointer type is
    // meant. A null text is refused and not treated as an empty one.
    EXPECT_EQ(SetCtrlAttribute(panel, c, ATTR_LABEL_TEXT, static_cast<const char*>(nullptr)), UIE_BAD_VALUE);
    EXPECT_EQ(GetCtrlAttribute(panel, c, ATTR_LABEL_TEXT, &v), UIE_BAD_VALUE);
    EXPECT_EQ(GetCtrlAttribute(panel, c, ATTR_CTRL_MODE, &s), UIE_BAD_VALUE);
    EXPECT_EQ(GetCtrlAttribute(panel, c, ATTR_CTRL_MODE, static_cast<int*>(nullptr)), UIE_BAD_VALUE);
    EXPECT_EQ(InsertListItem(panel, c, -1, "x", 1), UIE_BAD_CONTROL);  // not a list
    EXPECT_EQ(InsertTabPage(panel, c, -1, "x"), UIE_BAD_CONTROL);      // not a tab control
    EXPECT_EQ(GetCtrlVal(panel, c, &d), 0);
    EXPECT_EQ(SetPanelAttribute(9999, ATTR_TITLE, "x"), UIE_BAD_PANEL);
    EXPECT_EQ(SetPanelAttribute(panel, ATTR_CTRL_MODE, 1), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetPanelAttribute(panel, ATTR_TITLE, 1), UIE_BAD_VALUE);
    EXPECT_EQ(DiscardCtrl(panel, 9999), UIE_BAD_CONTROL);
    EXPECT_EQ(DiscardPanel(9999), UIE_BAD_PANEL);
    EXPECT_EQ(SetActiveCtrl(panel, 9999), UIE_BAD_CONTROL);
    EXPECT_EQ(LoadPanel(0, "no-such-file.uir", 1), UIE_NOT_FOUND);
    // The kind is checked before the file. A numeric field gives the control error although the
    // file is missing too, while the picture control below gets as far as the file and reports
    // that it was not found.
    EXPECT_EQ(DisplayImageFile(panel, c, "/nonexistent.png"), UIE_BAD_CONTROL);
    int pic = NewCtrl(panel, CTRL_PICTURE, "", 0, 0);
    EXPECT_EQ(DisplayImageFile(panel, pic, "/nonexistent/x.png"), UIE_NOT_FOUND);
    // A discarded control is gone for good.
    ASSERT_EQ(DiscardCtrl(panel, c), 0);
    EXPECT_EQ(SetCtrlVal(panel, c, 1), UIE_BAD_CONTROL);
}

TEST_F(GuiControls, EveryFunctionRefusesUnknownHandlesWithoutCrashing) {
    int v = 0;
    double d = 0;
    std::string s;
    // Covers zero, a negative number, a large unused number and the smallest int, where negating
    // or subtracting inside a lookup would overflow.
    for (int bad : {0, -1, 9999, INT_MIN}) {
        SCOPED_TRACE(bad);
        // The calls run in the order they are written, and only a negative result is required, not
        // a particular code. ScriptCommit and ScriptClose receive -1 in place of 0, so the value 0
        // is not tested for these two.
        const std::vector<int> results = {DisplayPanel(bad),
                                          HidePanel(bad),
                                          InstallPopup(bad),
                                          DiscardPanel(bad),
                                          SetPanelPos(bad, 0, 0),
                                          SetPanelSize(bad, 1, 1),
                                          SetPanelAttribute(bad, ATTR_WIDTH, 1),
                                          GetPanelAttribute(bad, ATTR_WIDTH, &v),
                                          InstallPanelCallback(bad, nullptr, nullptr),
                                          SetActivePanel(bad),
                                          SetActiveCtrl(bad, 2),
                                          GetActiveCtrl(bad),
                                          NewCtrl(bad, CTRL_NUMERIC, "", 0, 0),
                                          DiscardCtrl(bad, 2),
                                          DefaultCtrl(bad, 2),
                                          DuplicateCtrl(bad, 2, panel, "", 0, 0),
                                          SetCtrlVal(bad, 2, 1),
                                          GetCtrlVal(bad, 2, &d),
                                          SetCtrlAttribute(bad, 2, ATTR_DIMMED, 1),
                                          GetCtrlAttribute(bad, 2, ATTR_DIMMED, &v),
                                          InstallCtrlCallback(bad, 2, nullptr, nullptr),
                                          InsertListItem(bad, 2, -1, "x", 1),
                                          GetNumListItems(bad, 2, &v),
                                          InsertTabPage(bad, 2, -1, "x"),
                                          GetNumTabPages(bad, 2, &v),
                                          DisplayImageFile(bad, 2, "x.png"),
                                          GetCtrlTextWidth(bad, 2, "x", &v),
                                          LoadMenuBar(bad, "guitest.uir", 1),
                                          NewMenuBar(bad),
                                          NewMenu(bad, "x", -1),
                                          NewMenuItem(bad, 2, -1, "x", nullptr, nullptr),
                                          DiscardMenuBar(bad),
                                          GetPanelMenuBar(bad),
                                          SetMenuBarAttribute(bad, 2, ATTR_ITEM_DIMMED, 1),
                                          ScriptCommit(bad == 0 ? -1 : bad, 2),
                                          ScriptClose(bad == 0 ? -1 : bad),
                                          ScriptGrabPanel(bad, "x.png"),
                                          ScriptMenuPick(bad, 2),
                                          ScriptFireTimer(bad, 2)};
        // The printed position counts the calls in the list above from 0, which is how to find the
        // function that failed.
        for (std::size_t i = 0; i < results.size(); ++i) EXPECT_LT(results[i], 0) << "call " << i;
    }
    // Unknown controls on a good panel.
    for (int bad : {0, -1, 1, 9999}) {
        SCOPED_TRACE(bad);
        // No control has been created on the fixture's panel in this test, so each of these ids is
        // unknown there.
        EXPECT_EQ(SetCtrlVal(panel, bad, 1), UIE_BAD_CONTROL);
        EXPECT_EQ(GetCtrlAttribute(panel, bad, ATTR_DIMMED, &v), UIE_BAD_CONTROL);
        EXPECT_EQ(SetCtrlIndex(panel, bad, 0), UIE_BAD_CONTROL);
        EXPECT_EQ(SetActiveTabPage(panel, bad, 0), UIE_BAD_CONTROL);
        EXPECT_EQ(ScriptKey(panel, bad == 0 ? -1 : bad, 'a'), UIE_BAD_CONTROL);
    }
    EXPECT_EQ(NewPanel(9999, "x", 0, 0, 10, 10), UIE_BAD_PANEL);
    // The parent 0 is valid here, so the negative height is what gets refused.
    EXPECT_EQ(NewPanel(0, "x", 0, 0, -1, 10), UIE_BAD_VALUE);
}

TEST_F(GuiControls, PanelAttributesAndPlaces) {
    ASSERT_EQ(SetPanelAttribute(panel, ATTR_TITLE, "Ventile – Kennlinie"), 0);
    std::string title;
    ASSERT_EQ(GetPanelAttribute(panel, ATTR_TITLE, &title), 0);
    EXPECT_EQ(title, "Ventile – Kennlinie");
    // The child placed further down depends on this size, so changing it also changes the expected
    // 50 and 50.
    ASSERT_EQ(SetPanelSize(panel, 184, 342), 0);  // small enough for the screen at twice the scale
    int h = 0, w = 0;
    GetPanelAttribute(panel, ATTR_HEIGHT, &h);
    GetPanelAttribute(panel, ATTR_WIDTH, &w);
    EXPECT_EQ(h, 184);
    EXPECT_EQ(w, 342);
    // Pairs of attribute and value, each written and read back on the same panel. The settings
    // therefore add up from row to row.
    const std::vector<std::pair<int, int>> numbered = {
        {ATTR_PANEL_SIZABLE, 0},      {ATTR_PANEL_MOVABLE, 1},    {ATTR_PANEL_FLOATING, 2},
        {ATTR_PANEL_CAN_MINIMIZE, 0}, {ATTR_PANEL_HSCROLL, 3},    {ATTR_PANEL_VSCROLL, 3},
        {ATTR_PANEL_CAN_MAXIMIZE, 0}, {ATTR_PANEL_CLOSE_ITEM, 0}, {ATTR_BACKCOLOR, VAL_LT_GRAY}};
    for (auto [attr, value] : numbered) {
        SCOPED_TRACE(attr);
        ASSERT_EQ(SetPanelAttribute(panel, attr, value), 0);
        // None of the listed values is -1, so an unfilled result cannot match.
        int got = -1;
        ASSERT_EQ(GetPanelAttribute(panel, attr, &got), 0);
        EXPECT_EQ(got, value);
    }
    // A child placed automatically lands centred in its parent.
    int child = NewPanel(panel, "child", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 84, 242);
    int top = 0, left = 0;
    GetPanelAttribute(child, ATTR_TOP, &top);
    GetPanelAttribute(child, ATTR_LEFT, &left);
    // Half of the space left over: (184 - 84) / 2 = 50 from the top and (342 - 242) / 2 = 50 from
    // the left. The place reported is relative to the parent.
    EXPECT_EQ(top, 50);
    EXPECT_EQ(left, 50);
    int parent = 0;
    GetPanelAttribute(child, ATTR_PANEL_PARENT, &parent);
    EXPECT_EQ(parent, panel);
}

TEST_F(GuiControls, LoadPanelBuildsDescribedControlsWithTheirIds) {
    // The description has to be registered under its file name before LoadPanel can find it.
    ASSERT_EQ(RegisterGuiTestPanelFile(), 0);
    int p = LoadPanel(panel, "GUITEST.UIR", GUITEST_PANEL);  // names compare without case
    ASSERT_GT(p, 0);
    int count = 0, value = 0;
    ASSERT_EQ(GetNumListItems(p, GUITEST_RING, &count), 0);
    EXPECT_EQ(count, 3);
    // Setting the ring by value succeeds only if the description brought an item with the value
    // 10, so this also checks the values of the items and not just their number.
    ASSERT_EQ(SetCtrlVal(p, GUITEST_RING, 10), 0);
    ASSERT_EQ(GetCtrlVal(p, GUITEST_RING, &value), 0);
    EXPECT_EQ(value, 10);
    double d = 0;
    ASSERT_EQ(GetCtrlAttribute(p, GUITEST_NUMERIC, ATTR_MAX_VALUE, &d), 0);
    EXPECT_DOUBLE_EQ(d, 100.0);  // range from the description
    int pages = 0, page = 0;
    ASSERT_EQ(GetNumTabPages(p, GUITEST_TAB, &pages), 0);
    EXPECT_EQ(pages, 2);
    // Controls on a page belong to the page's panel, so the handle fetched here is needed to reach
    // the text field.
    ASSERT_EQ(GetPanelHandleFromTabPage(p, GUITEST_TAB, 1, &page), 0);
    ASSERT_EQ(SetCtrlVal(page, GUITEST_PAGE_TEXT, "abcdefghijk"), 0);
    std::string text;
    GetCtrlVal(page, GUITEST_PAGE_TEXT, &text);
    // Eleven characters were written and the first eight remain.
    EXPECT_EQ(text, "abcdefgh");  // maximum length 8 from the description
    std::string label;
    GetTabPageAttribute(p, GUITEST_TAB, 1, ATTR_LABEL_TEXT, &label);
    EXPECT_EQ(label, "Page");
    int shortcut = 0;
    GetCtrlAttribute(p, GUITEST_CANCEL, ATTR_SHORTCUT_KEY, &shortcut);
    EXPECT_EQ(shortcut, VAL_ESC_VKEY);
    // The file is known but has no panel 99. This gives the same code as an unknown file.
    EXPECT_EQ(LoadPanel(0, "guitest.uir", 99), UIE_NOT_FOUND);
    EXPECT_EQ(LoadPanel(9999, "guitest.uir", GUITEST_PANEL), UIE_BAD_PANEL);
}

TEST(GuiTexts, MnemonicMarksAndWidths) {
    // Two underscores mark the letter that follows and become Qt's "&". A single underscore stays
    // as it is, and a literal "&" is doubled so that Qt shows it and does not take it for a mark.
    EXPECT_EQ(ToQtMnemonic("__OK"), "&OK");
    EXPECT_EQ(ToQtMnemonic("Lade__n"), "Lade&n");
    EXPECT_EQ(ToQtMnemonic("Laden & Senden"), "Laden && Senden");
    EXPECT_EQ(ToQtMnemonic("a_b"), "a_b");
    EXPECT_EQ(ToQtMnemonic(""), "");
    // Serves as the measure for the comparisons below, so no pixel width is fixed that would
    // depend on the installed fonts.
    const int one = GetTextWidth(VAL_DIALOG_FONT, "Sollwert");
    EXPECT_GT(one, 0);
    // A two-line text is as wide as its wider line.
    EXPECT_EQ(GetTextWidth(VAL_DIALOG_FONT, "Sollwert\nab"), one);
    EXPECT_GT(GetTextWidth(VAL_DIALOG_FONT, "Sollwert Sollwert"), one);
    EXPECT_EQ(GetTextWidth(VAL_DIALOG_FONT, ""), 0);
}

TEST(GuiTexts, EveryErrorCodeHasItsOwnText) {
    std::vector<std::string> texts;
    // Relies on the codes being consecutive, with UIE_NO_APPLICATION the lowest and UIE_BAD_PANEL
    // the highest. A code added outside this span would not be checked.
    for (int code = UIE_NO_APPLICATION; code <= UIE_BAD_PANEL; ++code) texts.push_back(UiErrorText(code));
    // std::unique only finds equal neighbours, so the texts are sorted first.
    std::sort(texts.begin(), texts.end());
    // std::unique returns the end of the range only when it dropped nothing, which means that no
    // two codes share a text.
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end());
    // The text for an unknown code has to differ from all the real ones, so it cannot be mistaken
    // for a specific error.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), UiErrorText(-1000)), texts.end());
}

}  // namespace
