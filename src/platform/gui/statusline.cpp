// Text-box line services used by status-line fields.
#include "platform/gui/statusline.h"

#include <algorithm>
#include <cstring>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "platform/util/charset.h"

namespace {

// The text box's text, or the error to return.
int TextOf(int panel, int control, std::string* text) {
    // The panel is checked first, so that an unknown panel is told apart from an unknown control.
    if (!gui::FindPanel(panel)) return UIE_BAD_PANEL;
    gui::Control* c = gui::FindControl(panel, control);
    if (!c || c->style != CTRL_TEXT_BOX) return UIE_BAD_CONTROL;
    *text = c->text;
    return 0;
}

int LineOf(int panel, int control, int line, std::string* out) {
    std::string text;
    if (int r = TextOf(panel, control, &text)) return r;
    if (line < 0) return UIE_BAD_INDEX;
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) return UIE_BAD_INDEX;
        start = lf + 1;
    }
    const std::size_t end = text.find('\n', start);
    *out = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return 0;
}

}  // namespace

int ResetTextBox(int panel, int control, std::string_view text) {
    std::string dummy;
    // The text read here is dropped. The call is made for its checks, so that a control that is
    // not a text box is refused before SetCtrlVal.
    if (int r = TextOf(panel, control, &dummy)) return r;
    return SetCtrlVal(panel, control, text);
}

// Counts line feeds plus one, so "a\nb\n" has 3 lines, the last one empty. An empty text has 0.
int GetNumTextBoxLines(int panel, int control, int* count) {
    if (!count) return UIE_BAD_VALUE;
    std::string text;
    if (int r = TextOf(panel, control, &text)) return r;
    *count = text.empty() ? 0 : static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    return 0;
}

int GetTextBoxLine(int panel, int control, int line, std::string* text) {
    if (!text) return UIE_BAD_VALUE;
    return LineOf(panel, control, line, text);
}

int GetTextBoxLine(int panel, int control, int line, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return UIE_BAD_VALUE;
    // Terminated before the lookup, so that the caller finds an empty string when the line does
    // not exist.
    buffer[0] = '\0';
    std::string text;
    if (int r = LineOf(panel, control, line, &text)) return r;
    // Whole characters only, so that a cut text is still valid UTF-8.
    std::size_t n = std::min(text.size(), size - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    // Example: "aé" is 3 bytes. With size 3, n starts at 2, where a continuation byte stands, and
    // steps back to 1, so just "a" is copied.
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return 0;
}

int GetTextBoxLineLength(int panel, int control, int line, int* length) {
    if (!length) return UIE_BAD_VALUE;
    std::string text;
    if (int r = LineOf(panel, control, line, &text)) return r;
    *length = static_cast<int>(Utf8Length(text));
    return 0;
}
