// The desktop style's own message icons (information, warning, error, question) shown in a picture
// control, for windows that show one of these icons without shipping an image file of their own.
#pragma once

constexpr int STANDARD_ICON_NONE = 0;
constexpr int STANDARD_ICON_INFORMATION = 1;
constexpr int STANDARD_ICON_WARNING = 2;
constexpr int STANDARD_ICON_ERROR = 3;
constexpr int STANDARD_ICON_QUESTION = 4;

// Shows the style's icon `icon` (STANDARD_ICON_*) in a picture control, scaled to the control;
// STANDARD_ICON_NONE clears the picture. Returns 0, UIE_BAD_PANEL, UIE_BAD_CONTROL for an unknown
// or non-picture control, UIE_BAD_VALUE for an unknown icon.
int DisplayStandardIcon(int panel, int control, int icon);

// The STANDARD_ICON_* that a picture control shows; STANDARD_ICON_NONE when it shows none or an
// image file. Negative UIE_* codes as above.
int GetStandardIcon(int panel, int control);
