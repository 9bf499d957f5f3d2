// Standard message icons from the application style, placed in picture controls.
#include "platform/gui/standard_icons.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

#include "platform/gui/gui_internal.h"

namespace {

// Private key in the control's kept attributes: the standard icon it shows. Attribute numbers are
// positive, so a negative key never meets one.
constexpr int kIconKey = -0x5151;
// Marks the picture as showing something, so that a later refresh of the widget keeps the pixmap.
constexpr const char* kIconMarker = ":standard-icon";

}  // namespace

int DisplayStandardIcon(int panel, int control, int icon) {
    if (!gui::FindPanel(panel)) return UIE_BAD_PANEL;
    gui::Control* c = gui::FindControl(panel, control);
    if (!c || c->style != CTRL_PICTURE) return UIE_BAD_CONTROL;
    QStyle::StandardPixmap which;
    switch (icon) {
        case STANDARD_ICON_NONE:
            c->kept.erase(kIconKey);
            c->imagePath.clear();
            if (auto* label = qobject_cast<QLabel*>(c->widget.data())) label->clear();
            return 0;
        case STANDARD_ICON_INFORMATION:
            which = QStyle::SP_MessageBoxInformation;
            break;
        case STANDARD_ICON_WARNING:
            which = QStyle::SP_MessageBoxWarning;
            break;
        case STANDARD_ICON_ERROR:
            which = QStyle::SP_MessageBoxCritical;
            break;
        case STANDARD_ICON_QUESTION:
            which = QStyle::SP_MessageBoxQuestion;
            break;
        default:
            return UIE_BAD_VALUE;
    }
    c->kept[kIconKey] = icon;
    c->imagePath = kIconMarker;
    if (auto* label = qobject_cast<QLabel*>(c->widget.data())) {
        const QSize size = label->size().isEmpty() ? QSize(32, 32) : label->size();
        label->setPixmap(QApplication::style()->standardIcon(which).pixmap(size));
    }
    return 0;
}

int GetStandardIcon(int panel, int control) {
    if (!gui::FindPanel(panel)) return UIE_BAD_PANEL;
    gui::Control* c = gui::FindControl(panel, control);
    if (!c || c->style != CTRL_PICTURE) return UIE_BAD_CONTROL;
    if (c->imagePath != kIconMarker) return STANDARD_ICON_NONE;
    auto it = c->kept.find(kIconKey);
    return it == c->kept.end() ? STANDARD_ICON_NONE : it->second;
}
