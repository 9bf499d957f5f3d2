// Help display: a help file opened at a topic by context id, at its contents or at its index. On
// this system a compiled HTML help file (.chm), an HTML file or any other document opens in the
// desktop's viewer for its type (QDesktopServices, never through a shell); such a viewer opens the
// file at its start, since a context id cannot be handed to it. WinHelp files (.hlp) cannot be
// shown: the user is told so in a message and the call returns UIE_NOT_SUPPORTED.
//
// Results: 0 when the viewer was started; UIE_NOT_FOUND when the file does not exist (the caller
// shows its own message); UIE_NOT_SUPPORTED for a WinHelp file; UIE_BAD_VALUE for an unknown
// command; UIE_IO_ERROR when no viewer could be started.
#pragma once

#include <string_view>

// Commands of ShowHtmlHelp.
constexpr int VAL_HTMLHELP_CONTENTS = 1;  // the table of contents
constexpr int VAL_HTMLHELP_CONTEXT = 15;  // the topic of context id `data`
// Commands of SystemHelp.
constexpr int VAL_HELP_CONTEXT = 1;        // the topic of context id `data`
constexpr int VAL_HELP_CONTENTS = 3;       // the contents
constexpr int VAL_HELP_PARTIAL_KEY = 261;  // the index, searched for `additional` (empty: the whole index)

int ShowHtmlHelp(std::string_view helpFile, int command, int data);
int SystemHelp(std::string_view helpFile, int command, int data, std::string_view additional);
