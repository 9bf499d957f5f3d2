// Text-box services for status-line fields: a status line is a row of display-only text boxes
// (CTRL_TEXT_BOX, ATTR_CTRL_MODE 0) that the caller places with ATTR_TOP, ATTR_LEFT, ATTR_WIDTH and
// ATTR_HEIGHT and colours with ATTR_TEXT_COLOR, ATTR_TEXT_BGCOLOR and ATTR_FRAME_COLOR. A text box
// only one line high shows no scroll bar. Lines are numbered from 0.
//
// Functions return 0 or a negative UIE_* code: UIE_BAD_PANEL, UIE_BAD_CONTROL (not a text box),
// UIE_BAD_INDEX (no such line), UIE_BAD_VALUE (a null or empty buffer).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Replaces the whole text of the text box.
int ResetTextBox(int panel, int control, std::string_view text);
int GetNumTextBoxLines(int panel, int control, int* count);
// One line of the text box, without its line feed.
int GetTextBoxLine(int panel, int control, int line, std::string* text);
// The same into a caller buffer of `size` bytes: cut on a character boundary, always terminated.
int GetTextBoxLine(int panel, int control, int line, char* buffer, std::size_t size);
// Length of a line in characters.
int GetTextBoxLineLength(int panel, int control, int line, int* length);
