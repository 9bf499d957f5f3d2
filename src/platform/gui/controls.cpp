// Controls: creation by style, the widget of each kind, and how the record is shown in it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVariant>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/gui/ext_kinds.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/widgets.h"
#include "platform/util/charset.h"

namespace gui {
namespace {

QString ColorCss(int rgb) {
    return QString("#%1").arg(rgb & 0xFFFFFF, 6, 16, QChar('0'));
}

Qt::Alignment Align(int justify) {
    if (justify == VAL_RIGHT_JUSTIFIED) return Qt::AlignRight | Qt::AlignVCenter;
    if (justify == VAL_CENTER_JUSTIFIED) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The ground and the ink of a control's widget (0xRRGGBB, or -1 for the desktop's), in its palette
// as a style sheet with a background and a colour gives them: the ground in the roles of fields,
// buttons and windows and over the whole rectangle, the ink in the roles of texts. A palette costs
// a fraction of a style sheet, which gives each widget a style of its own to build, polish and
// paint through. Only what changed is set again.
void ShowColours(QWidget& w, int ground, int ink) {
    if (ground < 0 && ink < 0 && !w.testAttribute(Qt::WA_SetPalette)) return;  // none given, none there
    const qulonglong shown = (qulonglong{static_cast<quint32>(ground)} << 32) | static_cast<quint32>(ink);
    const QVariant before = w.property("terv_colours");
    if (before.isValid() ? before.toULongLong() == shown : (ground < 0 && ink < 0)) return;
    QPalette farben;  // the roles set here are the widget's own, the others come from its parent
    if (ground >= 0) {
        const QColor grund = QColor::fromRgb(static_cast<QRgb>(ground & 0xFFFFFF));
        for (const auto rolle : {QPalette::Base, QPalette::Button, QPalette::Window, w.backgroundRole()})
            farben.setColor(rolle, grund);
    }
    if (ink >= 0)
        for (const auto rolle : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            farben.setColor(rolle, QColor::fromRgb(static_cast<QRgb>(ink & 0xFFFFFF)));
    w.setPalette(farben);
    w.setAutoFillBackground(ground >= 0);
    w.setProperty("terv_colours", shown);
}

bool IsButtonLike(int style) {
    return style == CTRL_COMMAND_BUTTON || style == CTRL_FLAT_BUTTON;
}

// The value of a double or int numeric field as it is shown.
QString FormatNumber(const Control& c) {
    if (c.dataType == VAL_STRING) return ToQString(c.text);
    if (c.dataType == VAL_INTEGER) return QString::number(static_cast<long long>(std::llround(c.number)));
    return QString::number(c.number, 'f', std::clamp(c.precision, 0, 15));
}

// Whether a value the user gave lies within the control's own range (a range whose minimum is above
// its maximum limits nothing).
bool WithinRange(const Control& c, double v) {
    return c.minValue > c.maxValue || (v >= c.minValue && v <= c.maxValue);
}

// A value the user gave, as the control holds it: an integer field holds whole numbers.
double AsHeld(const Control& c, double v) {
    return c.dataType == VAL_INTEGER ? std::round(v) : v;
}

// A value the user typed into a numeric field; false when it is no number or lies outside the
// control's own range. Such text is refused as it stands: a value cut to the range's end would be
// one the user did not type.
bool ParseNumber(const Control& c, const QString& s, double* out) {
    double v = 0.0;
    if (!ParseTypedNumber(s, &v) || !WithinRange(c, v)) return false;
    *out = AsHeld(c, v);
    return true;
}

// User changed the value: record it, then value changed and commit.
void UserChanged(int panel, int id) {
    if (!FindControl(panel, id)) return;
    if (DispatchCtrlEvent(panel, id, EVENT_VAL_CHANGED, 0, 0) != 0) return;
    if (FindControl(panel, id)) DispatchCtrlEvent(panel, id, EVENT_COMMIT, 0, 0);
}

// A click on a radio button turns it on and the others of its group off.
void RadioClicked(int panel, int id) {
    Control* c = FindControl(panel, id);
    Panel* p = FindPanel(panel);
    if (!c || !p) return;
    c->number = 1;
    SyncWidget(*c);
    for (auto& [other, rec] : p->controls)
        if (other != id && rec->style == CTRL_RADIO_BUTTON && rec->radioGroup == c->radioGroup &&
            rec->number != 0) {
            rec->number = 0;
            SyncWidget(*rec);
        }
    UserChanged(panel, id);
}

// Before the user's first change since the program set the value: keep the program's value.
void KeepProgramNumber(Control& c) {
    if (c.userNumber) return;
    c.programNumber = c.number;
    c.userNumber = true;
}

void ConnectNumeric(NumericField* w, int panel, int id) {
    w->onStep = [panel, id](int steps) {
        Control* c = FindControl(panel, id);
        if (!c || c->mode == 0 || c->dataType == VAL_STRING) return;
        // A step that would leave the range is not taken: the value stays as it is.
        const double stepped = AsHeld(*c, c->number + steps * c->increment);
        if (!WithinRange(*c, stepped)) return;
        KeepProgramNumber(*c);
        c->number = stepped;
        c->entryRefused = false;
        SyncWidget(*c);
        UserChanged(panel, id);
    };
    QObject::connect(w, &QAbstractSpinBox::editingFinished, w, [panel, id]() {
        Control* c = FindControl(panel, id);
        if (!c || c->syncing || c->mode == 0) return;
        auto* field = static_cast<NumericField*>(c->widget.data());
        if (!field) return;
        field->editor()->setModified(false);  // what the user typed is taken now
        if (c->dataType == VAL_STRING) {
            std::string t = ToStd(field->shownText());
            if (t == c->text) return;
            c->text = t;
        } else {
            // Leaving a field whose text is still the one shown for its value is no change, also
            // when the value holds more decimals than the field shows.
            if (field->shownText() == FormatNumber(*c)) return;
            double v = 0.0;
            KeepProgramNumber(*c);
            if (!ParseNumber(*c, field->shownText(), &v)) {
                // Text that is no number, or a value outside the field's range, keeps the value;
                // the window still hears of the entry (TakeRefusedCtrlEntry), so that its range
                // check refuses it with the range message instead of the field going back without
                // a word.
                c->entryRefused = true;
                c->refusedText = ToStd(field->shownText());
                ++c->refusals;
                SyncWidget(*c);
                UserChanged(panel, id);
                return;
            }
            c->entryRefused = false;
            bool same = v == c->number;
            c->number = v;
            SyncWidget(*c);
            if (same) return;
        }
        UserChanged(panel, id);
    });
}

}  // namespace

int ReadTypedNumber(const QString& text, double* value, double* thousands) {
    QString t = text.trimmed();
    QString ohneKomma;
    const qsizetype komma = t.indexOf(QLatin1Char(','));
    if (komma >= 0) {
        // A decimal comma is a decimal point, in every language. Text with both is refused: "1.000,5"
        // or "1,000.5" would be read as one of two values, and a wrong value is worse than none.
        if (t.contains(QLatin1Char('.')) || t.count(QLatin1Char(',')) > 1) return TYPED_NO_NUMBER;
        qsizetype ziffern = 0;
        for (qsizetype i = komma + 1; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9');
             ++i)
            ++ziffern;
        // Exactly three digits after the comma may as well follow a thousands separator: such text
        // is refused too, unless both readings give the same value ("0,000").
        if (ziffern == 3) ohneKomma = QString(t).remove(komma, 1);
        t[komma] = QLatin1Char('.');
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return TYPED_NO_NUMBER;
    if (!ohneKomma.isEmpty()) {
        const double t2 = ohneKomma.toDouble(&ok);
        if (ok && std::isfinite(t2) && t2 != v) {
            if (value) *value = v;
            if (thousands) *thousands = t2;
            return TYPED_THOUSANDS_COMMA;
        }
    }
    if (value) *value = v;
    return TYPED_NUMBER;
}

bool ParseTypedNumber(const QString& text, double* value) {
    double v = 0.0;
    if (ReadTypedNumber(text, &v, nullptr) != TYPED_NUMBER) return false;
    *value = v;
    return true;
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string ToStd(const QString& text) {
    return text.toUtf8().toStdString();
}

int ControlDefaultHeight(int style) {
    switch (style) {
        case CTRL_CHECK_BOX:
        case CTRL_RADIO_BUTTON:
        case CTRL_LED:
            return 15;
        case CTRL_LIST_BOX:
            return 100;
        case CTRL_STRING:
            return 19;
        case CTRL_COMMAND_BUTTON:
        case CTRL_FLAT_BUTTON:
        case CTRL_TOGGLE_BUTTON:
        case CTRL_BINARY_SWITCH:
            return 24;
        case CTRL_TEXT_MSG:
            return 16;
        case CTRL_NUMERIC_SLIDE:
            return 24;
        case CTRL_TEXT_BOX:
        case CTRL_DECORATION:
        case CTRL_PICTURE:
            return 100;
        case CTRL_TAB:
        case CTRL_TABLE:
            return 150;
        case CTRL_GRAPH:
        case CTRL_STRIP_CHART:
            return 200;
        case CTRL_TIMER:
            return 0;
        default:
            return 20;
    }
}

int ControlDefaultWidth(int style) {
    switch (style) {
        case CTRL_CHECK_BOX:
        case CTRL_RADIO_BUTTON:
        case CTRL_LED:
            return 15;
        case CTRL_LIST_BOX:
            return 200;
        case CTRL_COMMAND_BUTTON:
        case CTRL_FLAT_BUTTON:
        case CTRL_TOGGLE_BUTTON:
        case CTRL_BINARY_SWITCH:
            return 76;
        case CTRL_TEXT_BOX:
        case CTRL_DECORATION:
        case CTRL_PICTURE:
        case CTRL_NUMERIC_SLIDE:
            return 150;
        case CTRL_TAB:
        case CTRL_TABLE:
            return 250;
        case CTRL_GRAPH:
        case CTRL_STRIP_CHART:
            return 300;
        case CTRL_TIMER:
            return 0;
        default:
            return 100;
    }
}

QWidget* CreateWidget(Panel& panel, Control& c) {
    QWidget* parent = panel.client;
    const int p = panel.handle;
    const int id = c.id;
    QWidget* w = nullptr;
    switch (c.style) {
        case CTRL_NUMERIC: {
            auto* field = new NumericField(parent);
            field->setKeyboardTracking(false);
            ConnectNumeric(field, p, id);
            w = field;
            break;
        }
        case CTRL_NUMERIC_SLIDE: {
            auto* slide = new Slide(parent);
            slide->setRange(0, 1000);
            QObject::connect(slide, &QSlider::valueChanged, slide, [p, id](int pos) {
                Control* ctl = FindControl(p, id);
                if (!ctl || ctl->syncing || ctl->mode == 0) return;
                ctl->number = AsHeld(*ctl, ctl->minValue + (ctl->maxValue - ctl->minValue) * pos / 1000.0);
                if (DispatchCtrlEvent(p, id, EVENT_VAL_CHANGED, 0, 0) != 0) return;
                ctl = FindControl(p, id);  // the callback may have discarded it
                if (!ctl) return;
                auto* s = qobject_cast<QSlider*>(ctl->widget.data());
                if (s && !s->isSliderDown()) DispatchCtrlEvent(p, id, EVENT_COMMIT, 0, 0);
            });
            QObject::connect(slide, &QSlider::sliderReleased, slide, [p, id]() {
                if (FindControl(p, id)) DispatchCtrlEvent(p, id, EVENT_COMMIT, 0, 0);
            });
            w = slide;
            break;
        }
        case CTRL_TEXT_MSG: {
            auto* label = new TextLabel(parent);
            w = label;
            break;
        }
        case CTRL_STRING: {
            auto* edit = new QLineEdit(parent);
            QObject::connect(edit, &QLineEdit::textEdited, edit, [p, id](const QString& t) {
                Control* ctl = FindControl(p, id);
                if (!ctl || ctl->syncing) return;
                ctl->text = ToStd(t);
                DispatchCtrlEvent(p, id, EVENT_VAL_CHANGED, 0, 0);
            });
            QObject::connect(edit, &QLineEdit::returnPressed, edit, [p, id]() {
                Control* ctl = FindControl(p, id);
                if (!ctl || ctl->syncing) return;
                ctl->committed = ctl->text;
                if (auto* e = qobject_cast<QLineEdit*>(ctl->widget.data())) e->setModified(false);
                DispatchCtrlEvent(p, id, EVENT_COMMIT, 0, 0);
            });
            QObject::connect(edit, &QLineEdit::editingFinished, edit, [p, id]() {
                Control* ctl = FindControl(p, id);
                if (!ctl || ctl->syncing) return;
                if (auto* e = qobject_cast<QLineEdit*>(ctl->widget.data())) e->setModified(false);
                if (ctl->text == ctl->committed) return;
                ctl->committed = ctl->text;
                DispatchCtrlEvent(p, id, EVENT_COMMIT, 0, 0);
            });
            w = edit;
            break;
        }
        case CTRL_TEXT_BOX: {
            auto* box = new TextBox(parent);
            QObject::connect(box, &QPlainTextEdit::textChanged, box, [p, id]() {
                Control* ctl = FindControl(p, id);
                if (!ctl || ctl->syncing) return;
                auto* b = qobject_cast<QPlainTextEdit*>(ctl->widget.data());
                if (b) ctl->text = ToStd(b->toPlainText());
                DispatchCtrlEvent(p, id, EVENT_VAL_CHANGED, 0, 0);
            });
            w = box;
            break;
        }
        case CTRL_COMMAND_BUTTON:
        case CTRL_FLAT_BUTTON: {
            auto* button = new QPushButton(parent);
            // Return (as Space) operates the button that has the focus; panels are no dialogs,
            // so no other button turns into a default button through this.
            button->setAutoDefault(true);
            if (c.style == CTRL_FLAT_BUTTON) button->setFlat(true);
            QObject::connect(button, &QPushButton::clicked, button, [button, p, id]() {
                // A button operated by its key (a mnemonic) leaves the focus where it was: the field
                // that holds text the user typed is left all the same, so it commits that text
                // first, as a click that took the focus would have made it; the window's Cancel
                // drops it.
                QPointer<QPushButton> guard(button);
                EndFieldEntry(button->window(), FindControl(p, id));
                if (guard && FindControl(p, id)) DispatchCtrlEvent(p, id, EVENT_COMMIT, 0, 0);
            });
            w = button;
            break;
        }
        case CTRL_CHECK_BOX: {
            auto* box = new QCheckBox(parent);
            QObject::connect(box, &QCheckBox::clicked, box, [p, id](bool checked) {
                Control* ctl = FindControl(p, id);
                if (!ctl) return;
                ctl->number = checked ? 1 : 0;
                UserChanged(p, id);
            });
            w = box;
            break;
        }
        case CTRL_RADIO_BUTTON: {
            auto* radio = new QRadioButton(parent);
            radio->setAutoExclusive(false);  // groups are the layer's: several on one panel
            QObject::connect(radio, &QRadioButton::clicked, radio, [p, id]() { RadioClicked(p, id); });
            w = radio;
            break;
        }
        case CTRL_LIST_BOX: {
            auto* list = new ListBox(parent);
            QObject::connect(list, &QListWidget::currentRowChanged, list, [p, id](int row) {
                Control* ctl = FindControl(p, id);
                if (!ctl || ctl->syncing || row < 0 || row >= static_cast<int>(ctl->items.size())) return;
                if (row == ctl->index) return;
                ctl->index = row;
                ctl->number = ctl->items[static_cast<std::size_t>(row)].value;
                UserChanged(p, id);
            });
            w = list;
            break;
        }
        case CTRL_BINARY_SWITCH: {
            auto* knopf = new BinarySwitch(parent);
            QObject::connect(knopf, &QAbstractButton::clicked, knopf, [p, id](bool checked) {
                Control* ctl = FindControl(p, id);
                if (!ctl) return;
                ctl->number = checked ? 1 : 0;
                SyncWidget(*ctl);
                UserChanged(p, id);
            });
            w = knopf;
            break;
        }
        case CTRL_TOGGLE_BUTTON: {
            auto* button = new QPushButton(parent);
            button->setCheckable(true);
            button->setAutoDefault(false);
            QObject::connect(button, &QPushButton::clicked, button, [p, id](bool checked) {
                Control* ctl = FindControl(p, id);
                if (!ctl) return;
                ctl->number = checked ? 1 : 0;
                SyncWidget(*ctl);
                UserChanged(p, id);
            });
            w = button;
            break;
        }
        case CTRL_LED: {
            auto* led = new Led(parent);
            led->onClick = [p, id]() {
                Control* ctl = FindControl(p, id);
                if (!ctl || ctl->mode == 0 || ctl->dimmed) return;
                ctl->number = ctl->number != 0 ? 0 : 1;
                SyncWidget(*ctl);
                UserChanged(p, id);
            };
            w = led;
            break;
        }
        case CTRL_RING: {
            auto* combo = new QComboBox(parent);
            QObject::connect(combo, &QComboBox::activated, combo, [p, id](int index) {
                Control* ctl = FindControl(p, id);
                if (!ctl || index < 0 || index >= static_cast<int>(ctl->items.size())) return;
                bool same = index == ctl->index;
                ctl->index = index;
                ctl->number = ctl->items[static_cast<std::size_t>(index)].value;
                if (!same) UserChanged(p, id);
            });
            w = combo;
            break;
        }
        case CTRL_DECORATION: {
            auto* frame = new QFrame(parent);
            frame->setFrameShape(QFrame::Box);
            frame->setFrameShadow(QFrame::Sunken);
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = frame;
            break;
        }
        case CTRL_PICTURE: {
            auto* label = new QLabel(parent);
            label->setScaledContents(true);
            w = label;
            break;
        }
        case CTRL_TAB: {
            auto* tabs = new QTabWidget(parent);
            QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [p, id](int index) {
                Control* ctl = FindControl(p, id);
                if (!ctl || ctl->syncing) return;
                int old = ctl->index;
                ctl->index = index;
                if (old != index) DispatchCtrlEvent(p, id, EVENT_ACTIVE_TAB_CHANGE, index, old);
            });
            w = tabs;
            break;
        }
        case CTRL_TIMER: {
            c.timer = new QTimer(parent);
            QObject::connect(c.timer, &QTimer::timeout, c.timer, [p, id]() { FireTimer(p, id); });
            return nullptr;
        }
        default:
            w = CreateExtWidget(panel, c);
            if (!w) return nullptr;
            break;
    }
    WatchWidget(w, p, id);  // also marks the widget with its panel and control
    if (c.style == CTRL_DECORATION) w->lower();
    return w;
}

namespace {

// Where a slide's knob stands for its value, in thousandths of its range.
int SlidePosition(const Control& c) {
    const double span = c.maxValue - c.minValue;
    return span > 0 ? static_cast<int>(std::lround((c.number - c.minValue) / span * 1000.0)) : 0;
}

}  // namespace

bool WidgetShowsValue(const Control& c) {
    QWidget* w = c.widget;
    if (!w) return false;
    const bool on = c.number != 0;
    switch (c.style) {
        case CTRL_NUMERIC:
            return static_cast<NumericField*>(w)->shows(FormatNumber(c));
        case CTRL_NUMERIC_SLIDE:
            return static_cast<Slide*>(w)->value() == SlidePosition(c);
        case CTRL_STRING:
            return ToStd(static_cast<QLineEdit*>(w)->text()) == c.text;
        case CTRL_TEXT_BOX:
            return ToStd(static_cast<TextBox*>(w)->toPlainText()) == c.text;
        case CTRL_TEXT_MSG:
            return static_cast<QLabel*>(w)->text() == ToQString(c.text);
        case CTRL_LED:
            return static_cast<Led*>(w)->on == on;
        case CTRL_CHECK_BOX:
        case CTRL_RADIO_BUTTON:
        case CTRL_BINARY_SWITCH:
        case CTRL_TOGGLE_BUTTON:
            return static_cast<QAbstractButton*>(w)->isChecked() == on;
        case CTRL_RING:
            return static_cast<QComboBox*>(w)->currentIndex() == c.index;
        case CTRL_LIST_BOX:
            return static_cast<ListBox*>(w)->currentRow() == c.index;
        default:
            return false;  // graphs, charts, tables: their kinds keep their own values
    }
}

QLineEdit* FieldEditor(const Control& c) {
    if (!c.widget) return nullptr;
    if (c.style == CTRL_NUMERIC) return static_cast<NumericField*>(c.widget.data())->editor();
    if (c.style == CTRL_STRING) return static_cast<QLineEdit*>(c.widget.data());
    return nullptr;
}

void SelectForTyping(Control& c) {
    QLineEdit* edit = FieldEditor(c);
    if (!edit || edit->isReadOnly() || edit->isModified()) return;
    edit->selectAll();
}

void SyncWidget(Control& c) {
    QWidget* w = c.widget;
    if (!w) return;
    c.syncing = true;
    w->setEnabled(!c.dimmed);
    w->setVisible(c.visible);
    QString style;
    switch (c.style) {
        case CTRL_NUMERIC: {
            auto* field = static_cast<NumericField*>(w);
            if (field->isReadOnly() != (c.mode == 0)) field->setReadOnly(c.mode == 0);
            field->arrowsEnabled = c.showArrows != 0 && c.dataType != VAL_STRING;
            field->setButtonSymbols(field->arrowsEnabled && c.mode != 0 ? QAbstractSpinBox::UpDownArrows
                                                                        : QAbstractSpinBox::NoButtons);
            field->setAlignmentOfText(Align(c.justify));
            // The text that the user is typing into the field (typed since its focus or its last
            // commit) stays, to be committed when the user leaves it: a window that shows its values
            // again or changes a field's attributes (after another field's commit, at a card's cycle),
            // or that takes a commit of this field late, after the user came back into it and typed
            // on, changes the record only.
            if (!field->editor()->isModified()) field->showText(FormatNumber(c));
            break;
        }
        case CTRL_NUMERIC_SLIDE: {
            auto* slide = static_cast<Slide*>(w);
            slide->setIndicator(c.mode == 0, c.dimmed);
            slide->setValue(SlidePosition(c));
            slide->setEnabled(!c.dimmed && c.mode != 0);
            // The filled part of the track is drawn in the palette's highlight colour.
            QPalette farben = slide->palette();
            if (c.fillColor >= 0 && c.fillColor != VAL_TRANSPARENT) {
                const QColor fuellung = QColor::fromRgb(static_cast<QRgb>(c.fillColor & 0xFFFFFF));
                for (const auto gruppe : {QPalette::Active, QPalette::Inactive})
                    farben.setColor(gruppe, QPalette::Highlight, fuellung);
            } else {
                farben.setColor(QPalette::Active, QPalette::Highlight,
                                QApplication::palette().color(QPalette::Highlight));
                farben.setColor(QPalette::Inactive, QPalette::Highlight,
                                QApplication::palette().color(QPalette::Inactive, QPalette::Highlight));
            }
            if (farben != slide->palette()) slide->setPalette(farben);
            break;
        }
        case CTRL_TEXT_MSG: {
            auto* label = static_cast<QLabel*>(w);
            label->setText(ToQString(c.text));
            label->setAlignment(Align(c.justify));
            break;
        }
        case CTRL_STRING: {
            auto* edit = static_cast<QLineEdit*>(w);
            edit->setReadOnly(c.mode == 0);
            // Setting the length anew would put the text in again and lose the selection.
            const int laenge = c.maxLength >= 0 ? std::max(c.maxLength, 0) : 32767;
            if (edit->maxLength() != laenge) edit->setMaxLength(laenge);
            const auto hidden = c.kept.find(ATTR_TEXT_HIDDEN);
            if (hidden != c.kept.end() && hidden->second) {
                edit->setEchoMode(QLineEdit::NoEcho);  // no text, no length, no copy or drag
                edit->setContextMenuPolicy(Qt::NoContextMenu);
                edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
            } else {
                edit->setEchoMode(QLineEdit::Normal);
                edit->setContextMenuPolicy(Qt::DefaultContextMenu);
            }
            if (edit->alignment() != Align(c.justify)) edit->setAlignment(Align(c.justify));  // it repaints
            if (ToStd(edit->text()) != c.text) edit->setText(ToQString(c.text));
            break;
        }
        case CTRL_TEXT_BOX: {
            auto* box = static_cast<TextBox*>(w);
            box->setReadOnly(c.mode == 0);
            if (ToStd(box->toPlainText()) != c.text) box->setPlainText(ToQString(c.text));
            break;
        }
        case CTRL_COMMAND_BUTTON:
        case CTRL_FLAT_BUTTON: {
            auto* button = static_cast<QPushButton*>(w);
            button->setText(ToQString(ToQtMnemonic(c.labelText)));
            button->setAutoRepeat(c.kept.count(ATTR_AUTO_REPEAT) && c.kept[ATTR_AUTO_REPEAT] != 0);
            if (c.backColor == VAL_TRANSPARENT) {
                style = "QPushButton { background: transparent; border: none; color: transparent; }";
            } else if (c.backColor >= 0) {
                style = QString("QPushButton { background: %1; }").arg(ColorCss(c.backColor));
            }
            break;
        }
        case CTRL_CHECK_BOX: {
            auto* box = static_cast<QCheckBox*>(w);
            box->setChecked(c.number != 0);
            box->setEnabled(!c.dimmed && c.mode != 0);
            break;
        }
        case CTRL_RADIO_BUTTON: {
            auto* radio = static_cast<QRadioButton*>(w);
            radio->setChecked(c.number != 0);
            radio->setEnabled(!c.dimmed && c.mode != 0);
            break;
        }
        case CTRL_LIST_BOX: {
            auto* list = static_cast<ListBox*>(w);
            list->columnStarts.clear();
            list->columnLines.clear();
            for (int x : c.columnStarts) list->columnStarts.push_back(ToQt(x, Axis::Horizontal));
            for (int x : c.columnLines) list->columnLines.push_back(ToQt(x, Axis::Horizontal));
            while (list->count() > static_cast<int>(c.items.size())) delete list->takeItem(list->count() - 1);
            while (list->count() < static_cast<int>(c.items.size())) list->addItem(QString());
            for (int i = 0; i < list->count(); ++i) {
                const ListItem& item = c.items[static_cast<std::size_t>(i)];
                QListWidgetItem* row = list->item(i);
                row->setText(ToQString(item.label));
                row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                if (c.checkMode)
                    row->setData(Qt::CheckStateRole, item.checked ? Qt::Checked : Qt::Unchecked);
                else
                    row->setData(Qt::CheckStateRole, QVariant());
            }
            list->setCurrentRow(c.index);
            list->setEnabled(!c.dimmed);
            list->viewport()->update();
            break;
        }
        case CTRL_BINARY_SWITCH: {
            auto* knopf = static_cast<BinarySwitch*>(w);
            knopf->setChecked(c.number != 0);
            knopf->onText = ToQString(ToQtMnemonic(c.onText)).remove(QLatin1Char('&'));
            knopf->offText = ToQString(ToQtMnemonic(c.offText)).remove(QLatin1Char('&'));
            const auto farbe = [](int rgb) {
                return rgb >= 0 && rgb != VAL_TRANSPARENT ? QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF))
                                                          : QColor();
            };
            knopf->onColor = farbe(c.onColor);
            knopf->offColor = farbe(c.offColor);
            knopf->setEnabled(!c.dimmed && c.mode != 0);
            knopf->update();
            break;
        }
        case CTRL_TOGGLE_BUTTON: {
            auto* button = static_cast<QPushButton*>(w);
            bool on = c.number != 0;
            button->setChecked(on);
            button->setText(ToQString(ToQtMnemonic(on ? c.onText : c.offText)));
            button->setEnabled(!c.dimmed && c.mode != 0);
            if (on && c.onColor >= 0 && c.onColor != VAL_TRANSPARENT)
                style = QString("QPushButton { background: %1; }").arg(ColorCss(c.onColor));
            else if (!on && c.backColor >= 0 && c.backColor != VAL_TRANSPARENT)
                style = QString("QPushButton { background: %1; }").arg(ColorCss(c.backColor));
            break;
        }
        case CTRL_LED: {
            auto* led = static_cast<Led*>(w);
            const bool on = c.number != 0;
            const QColor onColor = QColor::fromRgb(static_cast<QRgb>(c.onColor & 0xFFFFFF));
            const QColor offColor = QColor::fromRgb(static_cast<QRgb>(c.offColor & 0xFFFFFF));
            if (led->on == on && led->onColor == onColor && led->offColor == offColor) break;
            led->on = on;
            led->onColor = onColor;
            led->offColor = offColor;
            led->update();
            break;
        }
        case CTRL_RING: {
            auto* combo = static_cast<QComboBox*>(w);
            if (combo->count() != static_cast<int>(c.items.size())) {
                combo->clear();
                for (const auto& item : c.items) combo->addItem(ToQString(item.label));
            } else {
                for (int i = 0; i < combo->count(); ++i)
                    combo->setItemText(i, ToQString(c.items[static_cast<std::size_t>(i)].label));
            }
            combo->setCurrentIndex(c.index);
            combo->setEnabled(!c.dimmed && c.mode != 0);
            // A ring's colours go into its palette, not a style sheet: a style sheet reaches the
            // entries of its open list too and left the highlighted entry an empty box.
            QPalette farben = QApplication::palette(combo);
            if (c.textBgColor >= 0)
                for (const auto rolle : {QPalette::Button, QPalette::Base})
                    farben.setColor(rolle, QColor::fromRgb(static_cast<QRgb>(c.textBgColor & 0xFFFFFF)));
            if (c.textColor != VAL_BLACK && c.textColor >= 0)
                for (const auto rolle : {QPalette::ButtonText, QPalette::Text})
                    farben.setColor(rolle, QColor::fromRgb(static_cast<QRgb>(c.textColor & 0xFFFFFF)));
            if (farben != combo->palette()) combo->setPalette(farben);
            break;
        }
        case CTRL_PICTURE: {
            auto* label = static_cast<QLabel*>(w);
            if (c.imagePath.empty()) label->clear();
            break;
        }
        default:
            SyncExtWidget(c);
            break;
    }
    if (c.style == CTRL_TEXT_BOX) {
        auto frame = c.kept.find(ATTR_FRAME_COLOR);
        if (frame != c.kept.end() && frame->second >= 0 && frame->second != VAL_TRANSPARENT)
            style += QString("border: 1px solid %1;").arg(ColorCss(frame->second));
        else if (frame != c.kept.end() && frame->second == VAL_TRANSPARENT)
            style += "border: none;";
    }
    // A field that only shows a value neither takes the focus (it would swallow what is typed) nor
    // wears the white ground of an entry field: it shows on the window's ground.
    const bool anzeige = c.mode == 0 && (c.style == CTRL_NUMERIC || c.style == CTRL_STRING);
    if (c.style == CTRL_NUMERIC || c.style == CTRL_STRING)
        w->setFocusPolicy(anzeige ? Qt::NoFocus : c.style == CTRL_NUMERIC ? Qt::WheelFocus : Qt::StrongFocus);
    int ground = -1, ink = -1;
    if (c.style != CTRL_FLAT_BUTTON && c.style != CTRL_COMMAND_BUTTON && c.style != CTRL_TOGGLE_BUTTON &&
        c.style != CTRL_BINARY_SWITCH && c.style != CTRL_NUMERIC_SLIDE && c.style != CTRL_RING) {
        if (anzeige && (c.textBgColor == VAL_WHITE || c.textBgColor < 0))
            ground = static_cast<int>(QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFF);
        else if (c.textBgColor >= 0 && c.textBgColor != VAL_TRANSPARENT)
            ground = c.textBgColor;
        if (c.textColor != VAL_BLACK && c.textColor >= 0) ink = c.textColor;
    }
    if (style.isEmpty()) {
        ShowColours(*w, ground, ink);
    } else {
        // A frame's colour needs the style sheet; the colours go with it there.
        if (ground >= 0) style += QString("background: %1;").arg(ColorCss(ground));
        if (ink >= 0) style += QString("color: %1;").arg(ColorCss(ink));
        ShowColours(*w, -1, -1);
    }
    if (w->styleSheet() != style) w->setStyleSheet(style);
    c.syncing = false;
    ApplyCtrlGeometry(c);  // a new text may need more room
}

void PlaceLabel(Panel& panel, Control& c) {
    if (!c.label) return;
    QLabel* label = c.label;
    bool show = c.labelVisible && c.visible && !c.labelText.empty() && !IsButtonLike(c.style) &&
                c.style != CTRL_TOGGLE_BUTTON && c.style != CTRL_BINARY_SWITCH && c.style != CTRL_TIMER &&
                c.style != CTRL_TEXT_MSG;
    const QString text = ToQString(ToQtMnemonic(c.labelText));
    if (label->text() != text) label->setText(text);
    QFont f = label->font();
    if (f.bold() != c.labelBold) {
        f.setBold(c.labelBold);
        label->setFont(f);
    }
    ShowColours(*label, -1, c.labelColor != VAL_BLACK && c.labelColor >= 0 ? c.labelColor : -1);
    label->setAlignment(Align(c.labelJustify));
    label->adjustSize();
    label->setEnabled(!c.dimmed);
    QWidget* w = c.widget;
    QRect r = w ? w->geometry() : QRect();
    const int gap = ToQt(6, Axis::Horizontal);
    int left = c.labelLeftAuto ? r.left() : ToQt(c.labelLeft, Axis::Horizontal);
    if (c.labelLeftAuto && (c.style == CTRL_CHECK_BOX || c.style == CTRL_RADIO_BUTTON))
        left = r.right() + gap;
    if (c.labelLeftAuto && c.style == CTRL_LED) left = r.right() + gap;
    int top = 0;
    if (!c.labelTopAuto) {
        top = ToQt(c.labelTop, Axis::Vertical);
    } else {
        bool beside = left + label->width() <= r.left() || left >= r.right();
        top = beside ? r.top() + (r.height() - label->height()) / 2 : r.top() - label->height() - 1;
    }
    label->move(left, top);
    label->setVisible(show);
    (void)panel;
}

void DestroyControlWidgets(Control& c) {
    // The control's own callback may be running this call.
    Retire(c.timer);
    c.timer = nullptr;
    if (c.widget) {
        c.widget->hide();
        c.widget->setProperty("terv_panel", 0);
        Retire(c.widget);
    }
    Retire(c.label);
}

}  // namespace gui

using namespace gui;

int NewCtrl(int panel, int style, std::string_view label, int top, int left) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    switch (style) {
        case CTRL_NUMERIC:
        case CTRL_NUMERIC_SLIDE:
        case CTRL_TEXT_MSG:
        case CTRL_STRING:
        case CTRL_TEXT_BOX:
        case CTRL_COMMAND_BUTTON:
        case CTRL_FLAT_BUTTON:
        case CTRL_CHECK_BOX:
        case CTRL_RADIO_BUTTON:
        case CTRL_TOGGLE_BUTTON:
        case CTRL_BINARY_SWITCH:
        case CTRL_LED:
        case CTRL_RING:
        case CTRL_LIST_BOX:
        case CTRL_DECORATION:
        case CTRL_PICTURE:
        case CTRL_TIMER:
        case CTRL_TAB:
        case CTRL_GRAPH:
        case CTRL_STRIP_CHART:
        case CTRL_TABLE:
            break;
        default:
            return UIE_BAD_CONTROL;
    }
    auto c = std::make_unique<Control>();
    c->id = p->nextCtrlId++;
    c->panel = panel;
    c->style = style;
    c->top = top;
    c->left = left;
    c->width = ControlDefaultWidth(style);
    c->height = ControlDefaultHeight(style);
    c->labelText = std::string(label);
    if (style == CTRL_TEXT_MSG) c->text = c->labelText;
    if (style == CTRL_NUMERIC || style == CTRL_NUMERIC_SLIDE) {
        c->minValue = style == CTRL_NUMERIC_SLIDE ? 0.0 : INT_MIN;
        c->maxValue = style == CTRL_NUMERIC_SLIDE ? 100.0 : INT_MAX;
    } else {
        c->minValue = 0;
        c->maxValue = 1;
    }
    if (style == CTRL_TOGGLE_BUTTON || style == CTRL_BINARY_SWITCH) {
        c->onText = "On";
        c->offText = "Off";
        c->onColor = VAL_NO_COLOR;
        if (style == CTRL_BINARY_SWITCH) c->offColor = VAL_NO_COLOR;
    }
    if (style == CTRL_LED || style == CTRL_TEXT_MSG || style == CTRL_DECORATION || style == CTRL_PICTURE)
        c->mode = 0;
    if (style == CTRL_TIMER) c->mode = 0;
    Control& ref = *c;
    p->controls.emplace(ref.id, std::move(c));
    ref.widget = CreateWidget(*p, ref);
    if (ref.widget) {
        if (style != CTRL_TEXT_MSG && style != CTRL_DECORATION) {
            ref.label = new TextLabel(p->client);
            ref.label->setAttribute(Qt::WA_TransparentForMouseEvents);
            ref.label->setBuddy(ref.widget);  // the label's mnemonic moves the focus to the control
        }
        ref.tabPos = static_cast<int>(p->controls.size());
        SyncWidget(ref);  // also places and sizes it, with its label
        ref.widget->show();
        ref.widget->raise();
        if (style == CTRL_DECORATION) ref.widget->lower();
    }
    UpdateTimer(ref);  // a new timer runs at its default interval until told otherwise
    return ref.id;
}

int DiscardCtrl(int panel, int control) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    auto it = p->controls.find(control);
    if (it == p->controls.end()) return UIE_BAD_CONTROL;
    // Tab pages are panels of their own: discard them with the tab control.
    std::vector<int> pages = it->second->pages;
    DestroyControlWidgets(*it->second);
    p->controls.erase(it);
    if (p->activeCtrl == control) p->activeCtrl = 0;
    for (int page : pages) DiscardPanel(page);
    return 0;
}

int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr callback, void* callbackData) {
    Control* c = FindControl(panel, control);
    if (!FindPanel(panel)) return UIE_BAD_PANEL;
    if (!c) return UIE_BAD_CONTROL;
    c->callback = callback;
    c->callbackData = callbackData;
    return 0;
}

int ReadTypedNumber(std::string_view text, double* value, double* thousands) {
    return gui::ReadTypedNumber(gui::ToQString(text), value, thousands);
}

int TakeRefusedCtrlEntry(int panel, int control, std::string* typed) {
    if (!FindPanel(panel)) return UIE_BAD_PANEL;
    Control* c = FindControl(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    const bool refused = std::exchange(c->entryRefused, false);
    if (typed) *typed = refused ? c->refusedText : std::string();
    return refused ? 1 : 0;
}

int RevertCtrlEntry(int panel, int control) {
    if (!FindPanel(panel)) return UIE_BAD_PANEL;
    Control* c = FindControl(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    if (c->style != CTRL_NUMERIC && c->style != CTRL_NUMERIC_SLIDE) return UIE_BAD_CONTROL;
    ProgramChange change(*c);
    if (c->userNumber) c->number = c->programNumber;
    c->userNumber = false;
    c->entryRefused = false;
    // The field shows the value again, whatever the user typed into it meanwhile.
    if (QLineEdit* edit = FieldEditor(*c)) edit->setModified(false);
    SyncWidget(*c);
    return 0;
}

int DefaultCtrl(int panel, int control) {
    Control* c = FindControl(panel, control);
    if (!FindPanel(panel)) return UIE_BAD_PANEL;
    if (!c) return UIE_BAD_CONTROL;
    ProgramChange change(*c);
    c->userNumber = false;
    c->number = c->style == CTRL_NUMERIC || c->style == CTRL_NUMERIC_SLIDE
                    ? std::clamp(0.0, c->minValue, c->maxValue)
                    : 0.0;
    if (c->style != CTRL_TEXT_MSG) c->text.clear();
    c->committed = c->text;
    if (c->style == CTRL_RING || c->style == CTRL_LIST_BOX) {
        c->index = c->items.empty() ? -1 : 0;
        c->number = c->items.empty() ? 0 : c->items[0].value;
    }
    SyncWidget(*c);
    return 0;
}

int DuplicateCtrl(int panel, int control, int destPanel, std::string_view label, int top, int left) {
    Control* src = FindControl(panel, control);
    if (!FindPanel(panel) || !FindPanel(destPanel)) return UIE_BAD_PANEL;
    if (!src) return UIE_BAD_CONTROL;
    // Pages are panels, and plots and cells live in their widgets: these kinds are not copied.
    if (src->style == CTRL_TAB || src->style == CTRL_GRAPH || src->style == CTRL_STRIP_CHART ||
        src->style == CTRL_TABLE)
        return UIE_BAD_CONTROL;
    Control copy = *src;  // the record before the new control may move the map
    int id = NewCtrl(destPanel, copy.style, label, top, left);
    if (id < 0) return id;
    Control* c = FindControl(destPanel, id);
    QPointer<QWidget> w = c->widget;
    QPointer<QLabel> l = c->label;
    QTimer* timer = c->timer;
    int tabPos = c->tabPos;
    *c = copy;
    c->id = id;
    c->panel = destPanel;
    c->widget = w;
    c->label = l;
    c->timer = timer;
    c->tabPos = tabPos;
    c->labelText = std::string(label);
    c->labelLeftAuto = true;
    c->labelTopAuto = true;
    c->inTick = false;
    c->top = top;
    c->left = left;
    SyncWidget(*c);
    UpdateTimer(*c);
    return id;
}
