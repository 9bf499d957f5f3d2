/*
 * Shortfall measures how many pixels a widget's text lacks, and ExpectNothingCut applies it to the
 * shown controls and labels of a panel. The same pass checks their place and gathers their
 * rectangles as Pieces, which are then compared pair by pair. The findings are EXPECT failures, so
 * one run reports them all.
 */
#include "support/layout_check.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <vector>

#include "platform/gui/gui_internal.h"

namespace {

// Room the text of the widget needs beyond the widget's size, as a QSize that is not empty when
// the text does not fit (measured with the widget's own font, independently of the layer).
QSize Shortfall(QWidget* w) {
    const QFontMetrics m(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty()) return {0, 0};
        // With a buddy the & marks a mnemonic and takes no room; without one it is measured as a
        // character.
        const int flags = Qt::TextExpandTabs | (label->buddy() ? Qt::TextShowMnemonic : 0);
        const QSize need = m.boundingRect(QRect(0, 0, 100000, 100000), flags, label->text()).size();
        const QSize room = label->contentsRect().size();
        return {std::max(0, need.width() - room.width()), std::max(0, need.height() - room.height())};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
        // The text and the button's frame on either side.
        const int frame = 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        const QSize need =
            m.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextShowMnemonic, button->text()).size();
        return {std::max(0, need.width() + frame - w->width()), std::max(0, need.height() - w->height())};
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        // The style gives the part left for the text, without the arrow.
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        // Every item counts, not just the chosen one, since a later choice must fit too.
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, m.horizontalAdvance(combo->itemText(i)));
        return {std::max(0, widest - field.width()), std::max(0, m.height() - field.height())};
    }
    // Other kinds of widget, and buttons without text, count as fitting.
    return {0, 0};
}

struct Piece {
    QRect rect;
    std::string name;
    bool frame;  // a decoration frame: holds other controls
};

}  // namespace

void ExpectNothingCut(int panel, const std::string& what) {
    gui::Panel* p = gui::FindPanel(panel);
    // A failed ASSERT leaves this function only; the calling test goes on.
    ASSERT_NE(p, nullptr) << what;
    ASSERT_TRUE(p->client) << what;
    const QRect client(QPoint(0, 0), p->client->size());
    std::vector<Piece> pieces;
    const auto look = [&](QWidget* w, const std::string& name, bool frame) {
        const QSize missing = Shortfall(w);
        // Both sides are compared because QSize::isEmpty() is already true when one is 0, and a
        // text that is only too wide would pass.
        EXPECT_TRUE(missing.width() == 0 && missing.height() == 0)
            << what << ": the text of " << name << " needs " << missing.width() << " x " << missing.height()
            << " pixels more";
        // geometry() is relative to the widget's parent, so this and the overlap test assume
        // direct children of the client area.
        EXPECT_TRUE(client.contains(w->geometry())) << what << ": " << name << " lies outside the panel's "
                                                    << client.width() << " x " << client.height();
        pieces.push_back({w->geometry(), name, frame});
    };
    for (const auto& [id, c] : p->controls) {
        QWidget* w = c->widget;
        // A skipped control's label is not looked at either.
        if (!w || !c->visible || w->isHidden()) continue;
        const std::string text =
            gui::ToStd(qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text().left(30)
                                                : QString::fromStdString(c->labelText));
        look(w, "control " + std::to_string(id) + " '" + text + "'", c->style == CTRL_DECORATION);
        if (c->label && !c->label->isHidden())
            look(c->label, "the label of control " + std::to_string(id) + " '" + c->labelText + "'", false);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t k = i + 1; k < pieces.size(); ++k) {
            const Piece& a = pieces[i];
            const Piece& b = pieces[k];
            if (a.frame || b.frame) continue;
            // Touching is no overlap: a piece at x 0 with width 10 covers 0 to 9, and its
            // neighbour may start at 10.
            EXPECT_FALSE(a.rect.intersects(b.rect)) << what << ": " << a.name << " overlaps " << b.name;
        }
}
