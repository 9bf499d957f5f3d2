// Control attributes and values: the mapping table and the get/set functions.
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/gui/attributes.h"
#include "platform/gui/ext_kinds.h"
#include "platform/gui/gui_internal.h"
#include "platform/util/charset.h"

namespace gui {
namespace {

// Routes each attribute access through one table and one pair of switches. FindAttr looks the
// number up in these rows, and SetCtrlAttr and GetCtrlAttr use the row to refuse panel-only
// attributes and wrong value types before a switch reaches the field of the Control; a number with
// no row goes to the Ext functions instead. The "value" row leads to SetValue and GetValue, which
// SetCtrlVal and GetCtrlVal also reach. The public overloads at the end wrap their argument in an
// AnyValue, so the type of the argument decides its kind. Results are 0 or a UIE_ code, and
// changes end in SyncWidget so that the widget follows the Control.
constexpr std::array kAttrTable = {
    AttrInfo{ATTR_PANEL_HSCROLL, "horizontal scroll bar mode", kPanel, AttrType::Int, false},
    AttrInfo{ATTR_PANEL_VSCROLL, "vertical scroll bar mode", kPanel, AttrType::Int, false},
    AttrInfo{ATTR_PANEL_CAN_MINIMIZE, "minimize button", kPanel, AttrType::Int, false},
    AttrInfo{ATTR_PANEL_CAN_MAXIMIZE, "maximize button", kPanel, AttrType::Int, false},
    AttrInfo{ATTR_PANEL_CLOSE_ITEM, "close box", kPanel, AttrType::Int, false},
    AttrInfo{ATTR_PANEL_SIZABLE, "sizable", kPanel, AttrType::Int, false},
    AttrInfo{ATTR_TAB_ORDER_POS, "tab order position", kControl, AttrType::Int, false},
    AttrInfo{ATTR_PANEL_MOVABLE, "movable", kPanel, AttrType::Int, false},
    AttrInfo{ATTR_CTRL_MODE, "control mode", kControl, AttrType::Int, false},
    AttrInfo{ATTR_CTRL_VAL, "value", kControl, AttrType::Value, false},
    AttrInfo{ATTR_LABEL_VISIBLE, "label visible", kControl, AttrType::Int, false},
    AttrInfo{ATTR_LABEL_BOLD, "label bold", kControl, AttrType::Int, false},
    AttrInfo{ATTR_TEXT_BGCOLOR, "text background colour", kControl, AttrType::Int, false},
    AttrInfo{ATTR_TEXT_JUSTIFY, "text justification", kControl, AttrType::Int, false},
    AttrInfo{ATTR_SHOW_INCDEC_ARROWS, "increment arrows", kControl, AttrType::Int, false},
    AttrInfo{ATTR_MAX_ENTRY_LENGTH, "maximum entry length", kControl, AttrType::Int, false},
    AttrInfo{ATTR_SELECT_ON_FOCUS, "select text on focus", kControl, AttrType::Int, false},
    AttrInfo{ATTR_AUTO_REPEAT, "auto repeat", kControl, AttrType::Int, false},
    AttrInfo{ATTR_ON_COLOR, "on colour", kControl, AttrType::Int, false},
    AttrInfo{ATTR_PANEL_FLOATING, "floating", kPanel, AttrType::Int, false},
    AttrInfo{ATTR_TITLE, "title", kPanel, AttrType::Text, false},
    AttrInfo{ATTR_TOP, "top", kBoth, AttrType::Int, false},
    AttrInfo{ATTR_LEFT, "left", kBoth, AttrType::Int, false},
    AttrInfo{ATTR_WIDTH, "width", kBoth, AttrType::Int, false},
    AttrInfo{ATTR_HEIGHT, "height", kBoth, AttrType::Int, false},
    AttrInfo{ATTR_VISIBLE, "visible", kBoth, AttrType::Int, false},
    AttrInfo{ATTR_BACKCOLOR, "background colour", kBoth, AttrType::Int, false},
    AttrInfo{ATTR_ACTIVE_CTRL, "active control", kPanel, AttrType::Int, false},
    AttrInfo{ATTR_DIMMED, "dimmed", kBoth, AttrType::Int, false},
    AttrInfo{ATTR_PANEL_PARENT, "parent panel", kPanel, AttrType::Int, true},
    AttrInfo{ATTR_MENU_HEIGHT, "menu bar height", kPanel, AttrType::Int, true},
    AttrInfo{ATTR_LABEL_TEXT, "label text", kControl, AttrType::Text, false},
    AttrInfo{ATTR_LABEL_TOP, "label top", kControl, AttrType::Int, false},
    AttrInfo{ATTR_LABEL_LEFT, "label left", kControl, AttrType::Int, false},
    AttrInfo{ATTR_DATA_TYPE, "data type", kControl, AttrType::Int, false},
    AttrInfo{ATTR_MIN_VALUE, "minimum", kControl, AttrType::Double, false},
    AttrInfo{ATTR_MAX_VALUE, "maximum", kControl, AttrType::Double, false},
    AttrInfo{ATTR_INCR_VALUE, "increment", kControl, AttrType::Double, false},
    AttrInfo{ATTR_PRECISION, "decimals", kControl, AttrType::Int, false},
    AttrInfo{ATTR_ON_TEXT, "on text", kControl, AttrType::Text, false},
    AttrInfo{ATTR_OFF_TEXT, "off text", kControl, AttrType::Text, false},
    AttrInfo{ATTR_OFF_COLOR, "off colour", kControl, AttrType::Int, false},
    AttrInfo{ATTR_FILL_COLOR, "fill colour", kControl, AttrType::Int, false},
    AttrInfo{ATTR_TEXT_COLOR, "text colour", kControl, AttrType::Int, false},
    AttrInfo{ATTR_LABEL_COLOR, "label colour", kControl, AttrType::Int, false},
    AttrInfo{ATTR_TEXT_FONT, "text font", kControl, AttrType::Text, false},
    AttrInfo{ATTR_SHORTCUT_KEY, "shortcut key", kControl, AttrType::Int, false},
    AttrInfo{ATTR_INTERVAL, "timer interval", kControl, AttrType::Double, false},
    AttrInfo{ATTR_ENABLED, "timer enabled", kControl, AttrType::Int, false},
    AttrInfo{ATTR_CTRL_STYLE, "style", kControl, AttrType::Int, true},
    AttrInfo{ATTR_LABEL_WIDTH, "label width", kControl, AttrType::Int, true},
    AttrInfo{ATTR_LABEL_HEIGHT, "label height", kControl, AttrType::Int, true},
    AttrInfo{ATTR_LABEL_JUSTIFY, "label justification", kControl, AttrType::Int, false},
    AttrInfo{ATTR_SIZE_TO_TEXT, "size to text", kControl, AttrType::Int, false},
    AttrInfo{ATTR_RADIO_GROUP, "radio group", kControl, AttrType::Int, false},
    AttrInfo{ATTR_CHECK_MODE, "check mode", kControl, AttrType::Int, false},
    AttrInfo{ATTR_DEFAULT_CTRL, "Return control", kPanel, AttrType::Int, false},
    AttrInfo{ATTR_TEXT_POINT_SIZE, "text point size", kControl, AttrType::Int, false},
};

// The comparison is strict, so two rows with the same number fail as well as two in the wrong
// order. FindAttr could only ever reach the first of two equal rows.
constexpr bool SortedByNumber() {
    for (std::size_t i = 1; i < kAttrTable.size(); ++i)
        if (kAttrTable[i - 1].number >= kAttrTable[i].number) return false;
    return true;
}
// A row added in the wrong place stops the build here. Without this the binary search in FindAttr
// could miss rows that are in the table.
static_assert(SortedByNumber(), "attribute table must be sorted by number");

// A value handed to or from an attribute.
struct AnyValue {
    // Tells which of the members below counts; the others keep their defaults. The kind crosses to
    // the Ext functions and back as a plain int, so the order of the names here has to agree with
    // the numbers used there.
    enum Kind { Int, Double, Text } kind = Int;
    int i = 0;
    double d = 0.0;
    std::string s;
};

// Orders the keyboard focus chain of a panel's controls by their tab-order positions.
void ApplyTabOrder(Panel& p) {
    // Builds the whole chain anew, as one changed position can move a control past several others.
    // Controls without a widget cannot take the focus and are left out.
    std::vector<Control*> order;
    for (auto& [id, c] : p.controls)
        if (c->widget) order.push_back(c.get());
    // Positions may repeat. The stable sort keeps controls with equal positions in the order of
    // p.controls, so the chain comes out the same at each call.
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->tabPos < b->tabPos; });
    // Qt links two widgets at a time, so the pairs must run from front to back: for A, B, C first
    // A-B, then B-C. With fewer than two widgets there is nothing to link.
    for (std::size_t k = 1; k < order.size(); ++k)
        QWidget::setTabOrder(order[k - 1]->widget, order[k]->widget);
}

bool IsNumericKind(int style) {
    return style == CTRL_NUMERIC || style == CTRL_NUMERIC_SLIDE;
}
bool IsBinaryKind(int style) {
    return style == CTRL_CHECK_BOX || style == CTRL_TOGGLE_BUTTON || style == CTRL_BINARY_SWITCH ||
           style == CTRL_LED || style == CTRL_RADIO_BUTTON;
}
// A CTRL_NUMERIC moves between text and number with its data type, so this and HasNumberValue must
// be asked again after ATTR_DATA_TYPE changes. A numeric slide counts as a number only, and
// SetCtrlAttr refuses VAL_STRING for it.
bool HasTextValue(const Control& c) {
    return c.style == CTRL_STRING || c.style == CTRL_TEXT_MSG || c.style == CTRL_TEXT_BOX ||
           (c.style == CTRL_NUMERIC && c.dataType == VAL_STRING);
}
// No control satisfies both this and HasTextValue. One that satisfies neither, such as a button or
// a timer, has no value to get or set.
bool HasNumberValue(const Control& c) {
    return (IsNumericKind(c.style) && c.dataType != VAL_STRING) || IsBinaryKind(c.style) ||
           c.style == CTRL_RING || c.style == CTRL_LIST_BOX;
}

// An int widens without loss, while text is refused. NaN and the infinities are refused too, but
// only after *out has been written, so callers must not use *out when the result is false.
bool ToDouble(const AnyValue& v, double* out) {
    if (v.kind == AnyValue::Int)
        *out = v.i;
    else if (v.kind == AnyValue::Double)
        *out = v.d;
    else
        return false;
    return std::isfinite(*out);
}
// A double is refused even when it is whole: 3.0 is not taken for 3.
bool ToInt(const AnyValue& v, int* out) {
    if (v.kind != AnyValue::Int) return false;
    *out = v.i;
    return true;
}

// A negative maxLength means no limit. The limit applies to string and numeric controls only; the
// text of a message or a text box passes through whole.
std::string CutToMax(const Control& c, std::string_view text) {
    if (c.maxLength >= 0 && (c.style == CTRL_STRING || c.style == CTRL_NUMERIC))
        return Utf8Cut(text, static_cast<std::size_t>(c.maxLength));
    return std::string(text);
}

// A value the program gives a control, as the control's kind holds it: whole for an integer, 0 or 1
// for a binary kind. A numeric value outside the control's range is kept as given: the field shows
// what the data set or the card holds (a value a file brought), and a refused entry goes back to
// that, never to a value cut to the range that nobody holds.
double CoerceNumber(const Control& c, double v) {
    // Rings, list boxes and binary kinds are rounded whatever their data type says. std::round
    // takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    if (c.dataType == VAL_INTEGER || !IsNumericKind(c.style)) v = std::round(v);
    // This works on the rounded value, so 0.4 has already become 0 and means off, while 0.6 and -3
    // both mean on.
    if (IsBinaryKind(c.style)) v = v != 0 ? 1 : 0;
    return v;
}

// A radio button turned on turns the others of its group off.
void TurnGroupOff(const Control& on) {
    // The group is searched within the button's own panel, so equal group numbers on different
    // panels do not affect each other.
    Panel* p = FindPanel(on.panel);
    if (!p) return;
    for (auto& [id, c] : p->controls)
        if (c.get() != &on && c->style == CTRL_RADIO_BUTTON && c->radioGroup == on.radioGroup &&
            c->number != 0) {
            // Buttons that were already off are skipped by the condition above, so they are
            // neither counted as changed nor redrawn.
            c->number = 0;
            // The ProgramChange made in SetValue was given only the button being turned on. The
            // others change here without one, so their count is raised by hand, before SyncWidget
            // touches the widget.
            ++c->programChanges;
            SyncWidget(*c);
        }
}

// The kind of control picks the branch, and each branch checks the value before it writes a field,
// so a refused value leaves the old one in place. The ProgramChange lives until the return and
// thus spans the call of SyncWidget.
int SetValue(Control& c, const AnyValue& v) {
    ProgramChange change(c);
    if (HasTextValue(c)) {
        if (v.kind != AnyValue::Text) return UIE_BAD_VALUE;
        c.text = CutToMax(c, v.s);
        // The cut text is stored in both fields, so they agree after each value set by the
        // program.
        c.committed = c.text;
    } else if (c.style == CTRL_RING || c.style == CTRL_LIST_BOX) {
        int value = 0;
        if (!ToInt(v, &value)) return UIE_BAD_VALUE;
        // The program names an item by its value, not by its place in the list. With item values
        // 10, 20, 20 a set of 20 picks index 1, the first match. A value that no item has is
        // refused, so an empty list refuses them all.
        auto it = std::find_if(c.items.begin(), c.items.end(),
                               [&](const ListItem& item) { return item.value == value; });
        if (it == c.items.end()) return UIE_BAD_VALUE;
        // The index and the number describe the same item and have to change together.
        c.index = static_cast<int>(it - c.items.begin());
        c.number = value;
    } else if (HasNumberValue(c)) {
        double d = 0.0;
        if (!ToDouble(v, &d)) return UIE_BAD_VALUE;
        c.number = CoerceNumber(c, d);
        c.userNumber = false;
        // The test uses the coerced number, so any value that counts as on clears the group.
        // Turning a button off leaves the others alone, and a group may then have none on.
        if (c.style == CTRL_RADIO_BUTTON && c.number != 0) TurnGroupOff(c);
    } else {
        return UIE_BAD_CONTROL;  // buttons, frames, pictures, timers and tabs hold no value
    }
    // A window that follows a card writes every value at every cycle, most of them unchanged.
    if (!WidgetShowsValue(c)) SyncWidget(c);
    return 0;
}

// Nothing is converted between text and numbers: a text value can be read only as text, a number
// only as int or double. The kind is set in *out even when the call fails, so only a result of 0
// makes *out usable.
int GetValue(const Control& c, AnyValue::Kind want, AnyValue* out) {
    out->kind = want;
    if (HasTextValue(c)) {
        if (want != AnyValue::Text) return UIE_BAD_VALUE;
        out->s = c.text;
        return 0;
    }
    if (!HasNumberValue(c)) return UIE_BAD_CONTROL;
    if (want == AnyValue::Text) return UIE_BAD_VALUE;
    if (want == AnyValue::Int) {
        // The data type decides here, not the number: a VAL_DOUBLE control that holds 5.0 still
        // refuses to be read as an int. GetCtrlAttr is more lenient with double attributes such as
        // the minimum, where a whole number will do.
        if (IsNumericKind(c.style) && c.dataType == VAL_DOUBLE) return UIE_BAD_VALUE;
        double r = std::round(c.number);
        // Casting a double beyond the int range is undefined in C++, so the number is limited
        // first: 3e9 is read as 2147483647.
        out->i = static_cast<int>(std::clamp(r, -2147483648.0, 2147483647.0));
    } else {
        out->d = c.number;
    }
    return 0;
}

// The checks run from panel to control to attribute to value type, and the first that fails
// decides the code returned. In the switch each case tests its value before it stores it, and an
// early return skips the SyncWidget at the end, so a refused call leaves the fields as they were.
int SetCtrlAttr(int panel, int control, int attribute, const AnyValue& v) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    Control* c = FindControl(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    const AttrInfo* info = FindAttr(attribute);
    if (!info) {  // attributes of graphs, tables and other particular kinds
        int r = ExtSetCtrlAttr(*p, *c, attribute, ExtValue{static_cast<int>(v.kind), v.i, v.d, v.s});
        // The control is looked up again because the call may have removed it, and c would then
        // point to freed memory.
        if (r == 0 && FindControl(panel, control)) SyncWidget(*c);
        return r;
    }
    // The targets are bits, so a row marked kBoth passes here, while a panel-only attribute such
    // as the title is refused.
    if (!(info->targets & kControl)) return UIE_BAD_ATTRIBUTE;
    if (info->readOnly) return UIE_BAD_ATTRIBUTE;
    // This leaves before the ProgramChange below is made, since SetValue makes its own.
    if (info->type == AttrType::Value) return SetValue(*c, v);
    ProgramChange change(*c);
    int i = 0;
    double d = 0.0;
    // These three checks fix which input the switch may use: i, d or v.s. An attribute of type
    // Double also accepts an int, so a minimum of 5 arrives as 5.0, but one of type Int accepts no
    // double.
    if (info->type == AttrType::Int && !ToInt(v, &i)) return UIE_BAD_VALUE;
    if (info->type == AttrType::Double && !ToDouble(v, &d)) return UIE_BAD_VALUE;
    if (info->type == AttrType::Text && v.kind != AnyValue::Text) return UIE_BAD_VALUE;
    QWidget* w = c->widget;
    switch (attribute) {
        case ATTR_CTRL_MODE:
            if (i != 0 && i != 1) return UIE_BAD_VALUE;
            c->mode = i;
            break;
        case ATTR_TAB_ORDER_POS:
            // Positions count from 1. Two controls may share one; ApplyTabOrder settles the order
            // between them.
            if (i < 1) return UIE_BAD_VALUE;
            c->tabPos = i;
            ApplyTabOrder(*p);
            break;
        case ATTR_LABEL_VISIBLE:
            c->labelVisible = i != 0;
            break;
        case ATTR_LABEL_BOLD:
            c->labelBold = i != 0;
            break;
        case ATTR_TEXT_BGCOLOR:
            c->textBgColor = i;
            break;
        case ATTR_TEXT_JUSTIFY:
        case ATTR_LABEL_JUSTIFY:
            // Both justifications take the same three values, so they share this check, and the
            // attribute number then picks the field.
            if (i != VAL_LEFT_JUSTIFIED && i != VAL_RIGHT_JUSTIFIED && i != VAL_CENTER_JUSTIFIED)
                return UIE_BAD_VALUE;
            (attribute == ATTR_TEXT_JUSTIFY ? c->justify : c->labelJustify) = i;
            break;
        case ATTR_SHOW_INCDEC_ARROWS:
            c->showArrows = i != 0;
            break;
        case ATTR_MAX_ENTRY_LENGTH:
            // -1 is the one negative value allowed and means no limit.
            if (i < -1) return UIE_BAD_VALUE;
            c->maxLength = i;
            // A lower limit also shortens the text already held. Raising the limit later does not
            // bring the lost part back.
            if (i >= 0 && HasTextValue(*c)) c->text = CutToMax(*c, c->text);
            break;
        case ATTR_SELECT_ON_FOCUS:
        case ATTR_AUTO_REPEAT:
            // These two are kept in a map under their attribute number, where GetCtrlAttr finds
            // them again.
            c->kept[attribute] = i;
            break;
        case ATTR_ON_COLOR:
            c->onColor = i;
            break;
        case ATTR_OFF_COLOR:
            c->offColor = i;
            break;
        case ATTR_FILL_COLOR:
            c->fillColor = i;
            break;
        case ATTR_TEXT_COLOR:
            c->textColor = i;
            break;
        case ATTR_LABEL_COLOR:
            c->labelColor = i;
            break;
        case ATTR_BACKCOLOR:
            c->backColor = i;
            break;
        case ATTR_TOP:
            // A control without a widget has no place on the panel, so setting its position or
            // size is refused; reading them gives 0.
            if (!w) return UIE_BAD_ATTRIBUTE;
            c->top = i;
            break;
        case ATTR_LEFT:
            if (!w) return UIE_BAD_ATTRIBUTE;
            c->left = i;
            break;
        case ATTR_WIDTH:
        case ATTR_HEIGHT:
            if (!w) return UIE_BAD_ATTRIBUTE;
            if (i < 0) return UIE_BAD_VALUE;
            // While the control follows its text, the stored width and height may be out of date,
            // so both are first taken from the widget. If the widget measures 120 by 20 in layout
            // pixels and the width is set to 200, the result is 200 by 20. This must happen before
            // sizeToText is cleared below.
            if (c->sizeToText && c->style == CTRL_TEXT_MSG) {  // the other side keeps the text's size
                c->width = FromQt(w->width(), Axis::Horizontal, true);
                c->height = FromQt(w->height(), Axis::Vertical, true);
            }
            (attribute == ATTR_WIDTH ? c->width : c->height) = i;
            c->sizeToText = false;
            break;
        case ATTR_SIZE_TO_TEXT:
            if (c->style != CTRL_TEXT_MSG) return UIE_BAD_ATTRIBUTE;
            c->sizeToText = i != 0;
            break;
        case ATTR_VISIBLE:
            c->visible = i != 0;
            break;
        case ATTR_DIMMED:
            c->dimmed = i != 0;
            break;
        case ATTR_LABEL_TEXT:
            c->labelText = v.s;
            // The label text of a text message is also its value, so GetCtrlVal returns the new
            // string afterwards.
            if (c->style == CTRL_TEXT_MSG) c->text = v.s;
            break;
        case ATTR_LABEL_TOP:
            // VAL_AUTO_CENTER is a marker and not a coordinate. The flag records that it was
            // given, and any other number clears the flag.
            c->labelTopAuto = i == VAL_AUTO_CENTER;
            c->labelTop = i;
            break;
        case ATTR_LABEL_LEFT:
            c->labelLeftAuto = i == VAL_AUTO_CENTER;
            c->labelLeft = i;
            break;
        case ATTR_DATA_TYPE:
            if (!IsNumericKind(c->style)) return UIE_BAD_ATTRIBUTE;
            if (i != VAL_INTEGER && i != VAL_DOUBLE && i != VAL_STRING) return UIE_BAD_VALUE;
            // Only a plain numeric field can hold text; a slide needs a number for its position.
            if (i == VAL_STRING && c->style != CTRL_NUMERIC) return UIE_BAD_VALUE;
            c->dataType = i;
            // CoerceNumber reads the data type, so the new one must already be stored. Going from
            // double to integer turns 2.6 into 3, and going back does not restore 2.6.
            c->number = CoerceNumber(*c, c->number);
            break;
        case ATTR_MIN_VALUE:
        case ATTR_MAX_VALUE:
            if (!IsNumericKind(c->style)) return UIE_BAD_ATTRIBUTE;
            (attribute == ATTR_MIN_VALUE ? c->minValue : c->maxValue) = d;
            // This does not bring the number into the new range: with 50 held and the maximum
            // lowered to 10, 50 stays.
            c->number = CoerceNumber(*c, c->number);
            break;
        case ATTR_INCR_VALUE:
            if (!IsNumericKind(c->style)) return UIE_BAD_ATTRIBUTE;
            // Zero is refused along with negative steps, so an increment set here moves the value
            // upwards.
            if (d <= 0.0) return UIE_BAD_VALUE;
            c->increment = d;
            break;
        case ATTR_PRECISION:
            if (i < 0 || i > 15) return UIE_BAD_VALUE;
            c->precision = i;
            break;
        case ATTR_ON_TEXT:
            c->onText = v.s;
            break;
        case ATTR_OFF_TEXT:
            c->offText = v.s;
            break;
        case ATTR_TEXT_FONT:
            c->font = v.s;
            // The name is remembered in either case, but VAL_DIALOG_FONT leaves the widget's font
            // as it is. For other names only the family changes in the copied font, so a point
            // size set earlier survives.
            if (w && v.s != VAL_DIALOG_FONT) {
                QFont f = w->font();
                f.setFamily(ToQString(v.s));
                w->setFont(f);
            }
            break;
        case ATTR_TEXT_POINT_SIZE:
            if (i < 1 || i > 200) return UIE_BAD_VALUE;
            if (w) {
                // The size is kept in the widget's font and not in a field of the Control;
                // GetCtrlAttr reads it back from there. The copy keeps the family.
                QFont f = w->font();
                f.setPointSize(i);
                w->setFont(f);
            }
            break;
        case ATTR_SHORTCUT_KEY:
            c->shortcut = i;
            break;
        case ATTR_RADIO_GROUP:
            if (c->style != CTRL_RADIO_BUTTON) return UIE_BAD_ATTRIBUTE;
            c->radioGroup = i;
            break;
        case ATTR_CHECK_MODE:
            if (c->style != CTRL_LIST_BOX) return UIE_BAD_ATTRIBUTE;
            c->checkMode = i != 0;
            break;
        case ATTR_INTERVAL:
            if (c->style != CTRL_TIMER) return UIE_BAD_ATTRIBUTE;
            if (d <= 0.0) return UIE_BAD_VALUE;
            c->interval = d;
            // UpdateTimer is handed only the control, so the new interval has to be stored before
            // the call. The same holds for the enabled flag below.
            UpdateTimer(*c);
            break;
        case ATTR_ENABLED:
            if (c->style != CTRL_TIMER) return UIE_BAD_ATTRIBUTE;
            c->enabled = i != 0;
            UpdateTimer(*c);
            break;
        // Reached when a table row for controls has no case above. A new attribute that can be set
        // needs a row in kAttrTable and a case here, and one in GetCtrlAttr to be readable.
        default:
            return UIE_BAD_ATTRIBUTE;
    }
    SyncWidget(*c);  // also places the control and its label
    return 0;
}

// Width or height of a control in layout pixels: the widget's own size for a text sized to its
// text, else the size set unless the widget grew beyond it.
int CtrlSize(const Control& c, Axis axis) {
    const QWidget* w = c.widget;
    // Without a widget the size is 0, which matches the 0 that GetCtrlAttr gives for top and left.
    if (!w) return 0;
    const int qt = axis == Axis::Horizontal ? w->width() : w->height();
    if (c.style == CTRL_TEXT_MSG && c.sizeToText) return FromQt(qt, axis, true);
    return axis == Axis::Horizontal ? SizeFromQt(c.left, c.width, qt, axis)
                                    : SizeFromQt(c.top, c.height, qt, axis);
}

// Follows the same checks as SetCtrlAttr, except that readOnly is not tested, as such attributes
// may be read. Text cases fill *out and return at once; the others leave their result in i or d,
// and the end of the function stores it in the form the caller wants.
int GetCtrlAttr(int panel, int control, int attribute, AnyValue::Kind want, AnyValue* out) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    Control* c = FindControl(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    const AttrInfo* info = FindAttr(attribute);
    if (!info) {  // attributes of graphs, tables and other particular kinds
        ExtValue ext;
        int r = ExtGetCtrlAttr(*p, *c, attribute, static_cast<int>(want), &ext);
        // *out is replaced only on success. The kind comes back as an int and is cast to the enum,
        // so both sides must number the kinds alike.
        if (r == 0) *out = AnyValue{static_cast<AnyValue::Kind>(ext.kind), ext.i, ext.d, ext.s};
        return r;
    }
    if (!(info->targets & kControl)) return UIE_BAD_ATTRIBUTE;
    if (info->type == AttrType::Value) return GetValue(*c, want, out);
    if (info->type == AttrType::Text && want != AnyValue::Text) return UIE_BAD_VALUE;
    // An Int attribute can be read only as an int, so asking for a width as a double is refused. A
    // Double attribute may be asked for as an int; whether its number fits is decided at the end.
    if (info->type == AttrType::Int && want != AnyValue::Int) return UIE_BAD_VALUE;
    if (info->type == AttrType::Double && want == AnyValue::Text) return UIE_BAD_VALUE;
    out->kind = want;
    QWidget* w = c->widget;
    int i = 0;
    double d = 0.0;
    switch (attribute) {
        case ATTR_CTRL_MODE:
            i = c->mode;
            break;
        case ATTR_TAB_ORDER_POS:
            i = c->tabPos;
            break;
        case ATTR_LABEL_VISIBLE:
            i = c->labelVisible;
            break;
        case ATTR_LABEL_BOLD:
            i = c->labelBold;
            break;
        case ATTR_TEXT_BGCOLOR:
            i = c->textBgColor;
            break;
        case ATTR_TEXT_JUSTIFY:
            i = c->justify;
            break;
        case ATTR_SIZE_TO_TEXT:
            if (c->style != CTRL_TEXT_MSG) return UIE_BAD_ATTRIBUTE;
            i = c->sizeToText;
            break;
        case ATTR_LABEL_JUSTIFY:
            i = c->labelJustify;
            break;
        case ATTR_SHOW_INCDEC_ARROWS:
            i = c->showArrows;
            break;
        case ATTR_MAX_ENTRY_LENGTH:
            i = c->maxLength;
            break;
        case ATTR_SELECT_ON_FOCUS:
        case ATTR_AUTO_REPEAT:
            // The lookup with count comes first because operator[] would add an entry to the map.
            // An attribute that was never set reads as 0.
            i = c->kept.count(attribute) ? c->kept[attribute] : 0;
            break;
        case ATTR_ON_COLOR:
            i = c->onColor;
            break;
        case ATTR_OFF_COLOR:
            i = c->offColor;
            break;
        case ATTR_FILL_COLOR:
            i = c->fillColor;
            break;
        case ATTR_TEXT_COLOR:
            i = c->textColor;
            break;
        case ATTR_LABEL_COLOR:
            i = c->labelColor;
            break;
        case ATTR_BACKCOLOR:
            i = c->backColor;
            break;
        case ATTR_TOP:
            i = w ? c->top : 0;
            break;
        case ATTR_LEFT:
            i = w ? c->left : 0;
            break;
        case ATTR_WIDTH:
            i = CtrlSize(*c, Axis::Horizontal);
            break;
        case ATTR_HEIGHT:
            i = CtrlSize(*c, Axis::Vertical);
            break;
        case ATTR_VISIBLE:
            i = c->visible;
            break;
        case ATTR_DIMMED:
            i = c->dimmed;
            break;
        case ATTR_LABEL_TEXT:
            out->s = c->labelText;
            return 0;
        case ATTR_LABEL_TOP:
            // Once the label exists, its real place is reported, so a label set to VAL_AUTO_CENTER
            // gives the coordinate it ended up at. Before that the stored number comes back,
            // marker included.
            i = c->label ? FromQt(c->label->y(), Axis::Vertical) : c->labelTop;
            break;
        case ATTR_LABEL_LEFT:
            i = c->label ? FromQt(c->label->x(), Axis::Horizontal) : c->labelLeft;
            break;
        case ATTR_LABEL_WIDTH:
            i = c->label ? FromQt(c->label->width(), Axis::Horizontal, true) : 0;
            break;
        case ATTR_LABEL_HEIGHT:
            i = c->label ? FromQt(c->label->height(), Axis::Vertical, true) : 0;
            break;
        case ATTR_DATA_TYPE:
            if (!IsNumericKind(c->style)) return UIE_BAD_ATTRIBUTE;
            i = c->dataType;
            break;
        case ATTR_MIN_VALUE:
            d = c->minValue;
            break;
        case ATTR_MAX_VALUE:
            d = c->maxValue;
            break;
        case ATTR_INCR_VALUE:
            d = c->increment;
            break;
        case ATTR_PRECISION:
            i = c->precision;
            break;
        case ATTR_ON_TEXT:
            out->s = c->onText;
            return 0;
        case ATTR_OFF_TEXT:
            out->s = c->offText;
            return 0;
        case ATTR_TEXT_FONT:
            out->s = c->font;
            return 0;
        case ATTR_TEXT_POINT_SIZE:
        {
            // A control without a widget reports the application's font.
            const QFont f = w ? w->font() : QApplication::font();
            // Qt returns -1 as the point size of a font whose size was set in pixels. QFontInfo
            // then gives the size of the font really in use, and the result is never below 1.
            i = std::max(1, f.pointSize() > 0 ? f.pointSize() : QFontInfo(f).pointSize());
            break;
        }
        case ATTR_SHORTCUT_KEY:
            i = c->shortcut;
            break;
        case ATTR_RADIO_GROUP:
            if (c->style != CTRL_RADIO_BUTTON) return UIE_BAD_ATTRIBUTE;
            i = c->radioGroup;
            break;
        case ATTR_CHECK_MODE:
            if (c->style != CTRL_LIST_BOX) return UIE_BAD_ATTRIBUTE;
            i = c->checkMode ? 1 : 0;
            break;
        case ATTR_INTERVAL:
            d = c->interval;
            break;
        case ATTR_ENABLED:
            i = c->enabled;
            break;
        case ATTR_CTRL_STYLE:
            i = c->style;
            break;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
    if (info->type == AttrType::Double) {
        if (want == AnyValue::Int) {
            // A minimum of 2.0 can be read as the int 2, while 2.5 is refused.
            if (std::round(d) != d) return UIE_BAD_VALUE;  // would lose the fraction
            // Whole numbers can still exceed the int range: 1e10 is read as 2147483647, since the
            // cast alone would be undefined.
            out->i = static_cast<int>(std::clamp(d, -2147483648.0, 2147483647.0));
        } else {
            out->d = d;
        }
    } else {
        out->i = i;
    }
    return 0;
}

// This and the two functions below fill AnyValue by position, so they depend on the order of its
// members: kind, int, double, text.
AnyValue MakeInt(int v) {
    return {AnyValue::Int, v, 0.0, {}};
}
AnyValue MakeDouble(double v) {
    return {AnyValue::Double, 0, v, {}};
}
// The text is copied, so the AnyValue does not depend on the caller's buffer.
AnyValue MakeText(std::string_view v) {
    return {AnyValue::Text, 0, 0.0, std::string(v)};
}

// The panel is looked up on its own first, so that a wrong panel and a wrong control give
// different codes.
int ValueCall(int panel, int control, const AnyValue& v) {
    if (!FindPanel(panel)) return UIE_BAD_PANEL;
    Control* c = FindControl(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    // This comes before SetValue so that the flag is already clear when the widget is compared
    // with the value and redrawn.
    c->entryRefused = false;  // the program's value replaces what the user typed
    return SetValue(*c, v);
}

int GetValueCall(int panel, int control, AnyValue::Kind want, AnyValue* out) {
    if (!FindPanel(panel)) return UIE_BAD_PANEL;
    Control* c = FindControl(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    return GetValue(*c, want, out);
}

}  // namespace

// Returns null for a number that is not in the table, which SetCtrlAttr and GetCtrlAttr take as
// the sign to ask the Ext functions. The pointer leads into the constant table and stays valid for
// the whole run.
const AttrInfo* FindAttr(int number) {
    auto it = std::lower_bound(kAttrTable.begin(), kAttrTable.end(), number,
                               [](const AttrInfo& a, int n) { return a.number < n; });
    // lower_bound stops at the first row that is not below the number, so a missing number lands
    // on the next higher row or at the end. Both must be ruled out before the row is used.
    return it != kAttrTable.end() && it->number == number ? &*it : nullptr;
}

}  // namespace gui

using namespace gui;

// The overload chosen by the compiler fixes the kind of the value: 100 reaches an Int attribute
// such as the width, while 100.0 takes the double overload and gets UIE_BAD_VALUE.
int SetCtrlAttribute(int panel, int control, int attribute, int value) {
    return SetCtrlAttr(panel, control, attribute, MakeInt(value));
}
int SetCtrlAttribute(int panel, int control, int attribute, double value) {
    return SetCtrlAttr(panel, control, attribute, MakeDouble(value));
}
int SetCtrlAttribute(int panel, int control, int attribute, std::string_view value) {
    return SetCtrlAttr(panel, control, attribute, MakeText(value));
}
int SetCtrlAttribute(int panel, int control, int attribute, const char* value) {
    // A string_view must not be built from a null pointer, so null is stopped before MakeText.
    if (!value) return UIE_BAD_VALUE;
    return SetCtrlAttr(panel, control, attribute, MakeText(value));
}
// The caller's variable is written only on success, so it keeps its earlier content when the call
// fails. The other overloads with a typed pointer, here and for GetCtrlVal, do the same.
int GetCtrlAttribute(int panel, int control, int attribute, int* value) {
    if (!value) return UIE_BAD_VALUE;
    AnyValue out;
    int r = GetCtrlAttr(panel, control, attribute, AnyValue::Int, &out);
    if (r == 0) *value = out.i;
    return r;
}
// Serves attributes of type Double only; one of type Int, such as the width, returns UIE_BAD_VALUE
// here.
int GetCtrlAttribute(int panel, int control, int attribute, double* value) {
    if (!value) return UIE_BAD_VALUE;
    AnyValue out;
    int r = GetCtrlAttr(panel, control, attribute, AnyValue::Double, &out);
    if (r == 0) *value = out.d;
    return r;
}
int GetCtrlAttribute(int panel, int control, int attribute, std::string* value) {
    if (!value) return UIE_BAD_VALUE;
    AnyValue out;
    int r = GetCtrlAttr(panel, control, attribute, AnyValue::Text, &out);
    if (r == 0) *value = out.s;
    return r;
}

// An int suits every control that holds a number, rings and list boxes included, but a text
// control refuses it.
int SetCtrlVal(int panel, int control, int value) {
    return ValueCall(panel, control, MakeInt(value));
}
// A ring or list box refuses a double, even a whole one. An integer numeric takes it and rounds
// it, so 2.5 is stored as 3.
int SetCtrlVal(int panel, int control, double value) {
    return ValueCall(panel, control, MakeDouble(value));
}
int SetCtrlVal(int panel, int control, std::string_view value) {
    return ValueCall(panel, control, MakeText(value));
}
int SetCtrlVal(int panel, int control, const char* value) {
    if (!value) return UIE_BAD_VALUE;
    return ValueCall(panel, control, MakeText(value));
}
int GetCtrlVal(int panel, int control, int* value) {
    if (!value) return UIE_BAD_VALUE;
    AnyValue out;
    int r = GetValueCall(panel, control, AnyValue::Int, &out);
    if (r == 0) *value = out.i;
    return r;
}
// Reads any control that holds a number, integer ones and rings included, so it also works where
// the int overload refuses a VAL_DOUBLE control.
int GetCtrlVal(int panel, int control, double* value) {
    if (!value) return UIE_BAD_VALUE;
    AnyValue out;
    int r = GetValueCall(panel, control, AnyValue::Double, &out);
    if (r == 0) *value = out.d;
    return r;
}
int GetCtrlVal(int panel, int control, std::string* value) {
    if (!value) return UIE_BAD_VALUE;
    AnyValue out;
    int r = GetValueCall(panel, control, AnyValue::Text, &out);
    if (r == 0) *value = out.s;
    return r;
}
// The size counts the closing zero byte, so at most size - 1 bytes of text fit. A longer text is
// cut and the result is still 0, so the caller cannot tell from it that something is missing.
int GetCtrlVal(int panel, int control, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return UIE_BAD_VALUE;
    std::string text;
    int r = GetCtrlVal(panel, control, &text);
    if (r != 0) {
        // Unlike the other overloads this one changes the caller's memory on failure, leaving an
        // empty string that can be used as it is.
        buffer[0] = '\0';
        return r;
    }
    // Cut on a character boundary so that the buffer holds whole characters.
    std::size_t n = std::min(text.size(), size - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    // With size 3 and the text "aé", the bytes 61 C3 A9, n starts at 2. Byte 2 is A9, which
    // continues a character, so n drops to 1; byte 1 is C3, which starts one, and the loop ends.
    // The buffer gets "a" instead of half of the second character.
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return 0;
}
