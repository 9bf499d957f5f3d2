// Printing through QPrinter: a text (fixed-pitch font, characters per line) or a control or panel
// as it looks, to a printer or into a PDF file. A printout normally ends with each call; with
// ATTR_PRINT_EJECT_AFTER 0 the following calls go on the same printout (on the same page where
// there is room) until the attribute is set to 1 again, which ends it.
//
// Functions return 0, or a negative UIE_* code: UIE_CANCELLED (the user cancelled the printer
// dialog), UIE_IO_ERROR (no printer, or the PDF file cannot be written), UIE_BAD_PANEL,
// UIE_BAD_CONTROL, UIE_BAD_ATTRIBUTE, UIE_BAD_VALUE.
#pragma once

#include <string>
#include <string_view>

// ---- Print attributes ----
constexpr int ATTR_PRINT_CHARS_PER_LINE = 1300;  // text: the font is sized so that this many characters
                                                 // fill the page width; 0 or -1: a 10-point font. Longer
                                                 // lines wrap.
constexpr int ATTR_PRINT_EJECT_AFTER = 1310;     // 1 (default) or 0, see above
constexpr int ATTR_PRINT_TAB_INTERVAL = 1322;    // text: characters between tab stops, 1 to 80 (default 8)
constexpr int ATTR_PRINT_TEXT_FONT = 1325;       // text attribute: font family; empty: fixed-pitch font
constexpr int ATTR_PRINT_ORIENTATION = 1328;     // 0 portrait (default), 1 landscape

int SetPrintAttribute(int attribute, int value);
int SetPrintAttribute(int attribute, std::string_view value);
int GetPrintAttribute(int attribute, int* value);
int GetPrintAttribute(int attribute, std::string* value);

// Prints a text; each call starts on a new line, "\n" ends a line, "\f" starts a new page.
// outputFile: a PDF file to write; empty: the printer chosen in the last printer dialog, else the
// system's default printer.
int PrintTextBuffer(std::string_view text, std::string_view outputFile);
// Prints a control: a text box as its text, any other control as it looks. scaling 1 fits the
// picture to the page width, 0 prints it at its screen size. confirmDialog 1 shows the printer
// dialog first (only when a new printout begins and outputFile is empty).
int PrintCtrl(int panel, int control, std::string_view outputFile, int scaling, int confirmDialog);
// Prints a panel as it looks (its client area).
int PrintPanel(int panel, std::string_view outputFile, int scaling, int confirmDialog);
// The number of pages of the printout in progress, or of the last one ended.
int GetPrintedPageCount();
