// Texts: widths in the dialog font or a control's font (in layout pixels), and the mnemonic mark.
#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include "platform/gui/gui_internal.h"

namespace {

QFont FontByName(std::string_view name) {
    QFont font = QApplication::font();
    // An empty name and VAL_DIALOG_FONT both leave the application's font as it is. Another name
    // replaces just the family, so the size and weight stay those of the dialog font.
    if (!name.empty() && name != VAL_DIALOG_FONT) font.setFamily(gui::ToQString(name));
    return font;
}

// Width of the widest line of a text.
int WidestLine(const QFontMetrics& metrics, std::string_view text) {
    int widest = 0;
    // Qt's advance of a string takes no account of line breaks, so each line is measured by
    // itself. "ab\nabcd" gives the width of "abcd", and an empty text is one empty line of width
    // 0.
    for (const QString& line : gui::ToQString(text).split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

}  // namespace

int GetTextWidth(std::string_view font, std::string_view text) {
    // The width is the return value, so an error comes back in its place as a UIE_* code. Font
    // metrics need the running application, hence the check comes first.
    if (!gui::HaveApplication()) return UIE_NO_APPLICATION;
    return gui::FromQt(WidestLine(QFontMetrics(FontByName(font)), text), gui::Axis::Horizontal, true);
}

int GetCtrlTextWidth(int panel, int control, std::string_view text, int* width) {
    // *width is written only on success; after an error the caller's variable keeps its old value.
    if (!width) return UIE_BAD_VALUE;
    if (!gui::FindPanel(panel)) return UIE_BAD_PANEL;
    gui::Control* c = gui::FindControl(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    // The widget's own font counts once there is a widget. Before that the font name recorded in
    // the control stands in for it.
    QFont font = c->widget ? c->widget->font() : FontByName(c->font);
    *width = gui::FromQt(WidestLine(QFontMetrics(font), text), gui::Axis::Horizontal, true);
    return 0;
}

std::string ToQtMnemonic(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // Qt reads a single ampersand as the mnemonic mark, so a literal one is doubled: "R&D"
            // becomes "R&&D".
            out += "&&";
        } else if (text[i] == '_' && i + 2 < text.size() + 1 && i + 1 < text.size() && text[i + 1] == '_') {
            // Two underscores mark the next character as the mnemonic: "__File" becomes "&File". A
            // single underscore stays, so "a_b" is unchanged, and "___x" becomes "&_x" because
            // pairs are taken from the left.
            out += '&';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string UiErrorText(int code) {
    switch (code) {
        case 0:
            return "No error";
        case UIE_BAD_PANEL:
            return "The panel or menu bar handle is invalid";
        case UIE_BAD_CONTROL:
            return "The control is invalid or of the wrong kind";
        case UIE_BAD_ATTRIBUTE:
            return "The attribute is invalid for this panel or control";
        case UIE_BAD_VALUE:
            return "The attribute value is invalid";
        case UIE_BAD_INDEX:
            return "The index is out of range";
        case UIE_NOT_FOUND:
            return "The panel file, panel, menu bar or image was not found";
        case UIE_BAD_STATE:
            return "The operation is not possible in the present state";
        case UIE_BAD_MENU_ITEM:
            return "The menu or menu item is invalid";
        case UIE_NO_APPLICATION:
            return "The user interface has not been started";
        case UIE_CANCELLED:
            return "The operation was cancelled by the user";
        case UIE_NOT_SUPPORTED:
            return "The operation is not supported on this system";
        case UIE_IO_ERROR:
            return "The file, printer or viewer could not be used";
        default:
            return "Unknown error";
    }
}
