// The language of Qt's own dialogs (file selection, printer, prompt, popups).
#pragma once

// A hook set at start-up names the language ("de", "en", "fr"); before each of Qt's dialogs its
// translations of that language are loaded. Without a hook they stay English.
void SetDialogLanguageHook(const char* (*language)());

namespace gui {
// Loads Qt's translations of the hook's language when it changed since the last dialog.
void ApplyDialogLanguage();
}  // namespace gui
