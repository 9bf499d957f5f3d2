// The diagnosis window: the card's diagnosis codes (its code list, read with E1h), one page per
// code, each page listing the rows of the code's section in the diagnosis text file of the card
// type and language (".hlf" in the program folder). Main thread only.
#pragma once

// The text files, by card type (0 amplifier, 1 basic, 2 enhanced controller) and language.
extern const char* const DiagnoseDateiTabelle[3][3];

// Runs the window as a modal popup over the main window until the user closes it, declines to
// repeat a failed read of the code list (the program is then OFF-Line), a text file fails, or the
// close-all-dialogs request is set.
void RunAnaDiagnose();

// Appends the rows of the section of `code` to the list of the diagnosis panel `panel`, after the
// rows already there. A section runs from the line after the first line whose first two characters
// read as the code, up to a line beginning with a TAB or the end of the file; a row shows at most
// 100 characters of its line. Returns 0 when the file was read (a code without section, or without
// rows, adds the one row "<No Entry>" in the current language), 2 after the message of a file that
// cannot be opened or read.
int LeseDiagnoseText(int code, int panel);
