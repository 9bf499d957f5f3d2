// The few widgets of the layer that Qt does not offer as they are: a numeric field that holds
// int, double or text data with optional arrows, an indicator lamp, a binary switch and a text box
// that is a one-line display when it is one line high.
#pragma once

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMargins>
#include <QSize>
#include <QPlainTextEdit>
#include <QSlider>
#include <QString>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <vector>

namespace gui {

// The text of a text control or of a control's label. A font's ascent and descent may leave out the
// marks above capitals ("Ü", "Ä") and the lowest ink of some letters; the label keeps room for them
// in its margins, so its size hint holds the whole ink and nothing of a text is clipped at its
// edges. The room follows the label's font. The sizes of a plain text are measured once per text,
// font and margins and kept for every label that shows the same: a window shows the same labels on
// each of its pages and each time it is built.
class TextLabel : public QLabel {
  public:
    explicit TextLabel(QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void keepInkRoom();
    struct Sizes {
        QSize hint, minimum;
    };
    Sizes measured() const;
    // Everything a plain text's sizes depend on: the text, the font, the alignment, margins, indent
    // and frame.
    struct Inputs {
        QString text;
        QFont font;
        int alignment = 0, margin = 0, indent = 0, frame = 0;
        QMargins margins;
        bool operator==(const Inputs&) const = default;
    };
    // What the label measured last, and for what.
    mutable Inputs lastInputs_;
    mutable Sizes lastSizes_;
    mutable bool measured_ = false;
};

// Text box. One line high (a status-line field) it is a display of one line: no scroll bars, no
// wrapping and a narrow margin, so that its line shows even where its text is wider than the box
// (the end is cut). Higher it wraps its lines and scrolls as needed. The form follows the box's
// height as it is on screen, decided anew whenever that height or the font changes.
class TextBox : public QPlainTextEdit {
  public:
    explicit TextBox(QWidget* parent);
    // Takes the form for the box's present height (also while it is hidden, where Qt holds the
    // resize event back until it shows).
    void fitForm();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    bool oneLine_ = false;
};

// Numeric field; the control record holds the value, the field only shows and edits it.
class NumericField : public QAbstractSpinBox {
  public:
    explicit NumericField(QWidget* parent) : QAbstractSpinBox(parent) {}
    std::function<void(int steps)> onStep;
    bool arrowsEnabled = true;
    void stepBy(int steps) override {
        if (onStep && !isReadOnly()) onStep(steps);
    }
    QString shownText() const { return text(); }
    // The line into which the user types.
    QLineEdit* editor() const { return lineEdit(); }
    // Writing the same text again would only lay it out anew and put the cursor at its end. A text
    // wholly selected (the user's next key replaces it) stays so under the new one.
    void showText(const QString& t) {
        if (shows(t)) return;
        QLineEdit* edit = lineEdit();
        const bool ganz = edit->hasSelectedText() && edit->selectedText() == edit->text();
        edit->setText(t);
        if (ganz) edit->selectAll();
    }
    bool shows(const QString& t) const { return lineEdit()->text() == t; }
    // The line edit repaints at every alignment written, the same or not.
    void setAlignmentOfText(Qt::Alignment a) {
        if (lineEdit()->alignment() != a) lineEdit()->setAlignment(a);
    }

  protected:
    StepEnabled stepEnabled() const override {
        return (isReadOnly() || !arrowsEnabled) ? StepNone : (StepUpEnabled | StepDownEnabled);
    }
    // Drawn as the spin box draws itself, with one palette object for all fields of the same
    // colours: the style keeps the drawn frame of a field by its size, state and palette, so the
    // fields of a window are drawn once and copied, not each on its own.
    void paintEvent(QPaintEvent* event) override;
};

// Numeric slide. As an indicator (a control the user cannot move: a progress display) it is drawn as
// the desktop's progress bar, without a knob that suggests it could be dragged.
class Slide : public QSlider {
  public:
    explicit Slide(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}
    // An indicator is never enabled for the mouse; `dimmed` says whether its bar is drawn dimmed.
    void setIndicator(bool indicator, bool dimmed);
    bool indicator() const { return indicator_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool indicator_ = false;
    bool dimmed_ = false;
};

// Round indicator lamp with an on and an off colour.
class Led : public QWidget {
  public:
    explicit Led(QWidget* parent) : QWidget(parent) {}
    QColor onColor{0, 255, 0};
    QColor offColor{64, 64, 64};
    bool on = false;
    std::function<void()> onClick;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// Binary switch: its off text, a track with a knob and its on text, side by side from the left
// (the track alone where the switch is too narrow for the texts). The knob sits at the side of the
// state it is in, whose text is drawn strong and the other one faint. A click anywhere flips it (a
// checkable button). The track takes the on colour while on and the off colour while off, where
// they are set (invalid: the style's colours).
class BinarySwitch : public QAbstractButton {
  public:
    explicit BinarySwitch(QWidget* parent) : QAbstractButton(parent) { setCheckable(true); }
    QString onText;
    QString offText;
    QColor onColor;
    QColor offColor;
    // What the switch needs to show both texts and its track whole.
    QSize neededSize() const;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int knobSide() const;
    int textWidth(const QString& text) const;
};

// List box: lines with check marks; a line's text is split into columns at tab characters, the
// columns begin at given places and vertical lines can be drawn between them (pixels from the
// line's left edge).
class ListBox : public QListWidget {
  public:
    explicit ListBox(QWidget* parent);
    std::vector<int> columnStarts;  // of the second, third ... column
    std::vector<int> columnLines;
};

class ColumnDelegate : public QStyledItemDelegate {
  public:
    explicit ColumnDelegate(ListBox* list) : QStyledItemDelegate(list), list_(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    ListBox* list_;
};

}  // namespace gui
