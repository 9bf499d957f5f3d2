// The scripted user in the service-password dialog: the settings file with the passwords a test
// sets, typing a password (a wrong one waits for its warning) and cancelling the dialog.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "devsim/testing.h"
#include "dialogs/param_frame.h"
#include "platform/gui/gui_internal.h"
#include "platform/util/files.h"
#include "support/box_answers.h"
#include "support/scripted_user.h"
#include "ui/message_box.h"
#include "ui/password_dialog.h"

class KennwortHelfer {
  public:
    KennwortHelfer() { SetProgramDirectory(ordner_.Path()); }
    ~KennwortHelfer() { SetProgramDirectory(""); }
    KennwortHelfer(const KennwortHelfer&) = delete;
    KennwortHelfer& operator=(const KennwortHelfer&) = delete;

    // Writes the settings file with `kennwoerter` (setting name, text), hashed at the least cost.
    void Datei(const std::vector<std::pair<std::string, std::string>>& kennwoerter) {
        std::ofstream aus(ordner_.File(PASSWORT_DATEI), std::ios::binary);
        for (const auto& [name, text] : kennwoerter) {
            std::string hash;
            EXPECT_TRUE(bPasswortHash(text, hash, HashKosten::Minimal));
            aus << name << "=" << hash << "\n";
        }
    }
    const devsim::TempDir& Ordner() const { return ordner_; }

    static int Oben() { return gui::PopupStack().empty() ? 0 : gui::PopupStack().back(); }
    // The password dialog waits for input (the window is not built yet, no message box is open).
    static bool Bereit() { return !ParFenster.bGebaut && iMeldungPanel() == 0 && Oben() != 0; }
    // Types `text` into the password dialog and confirms it with Return, which answers for OK; a
    // wrong one waits for its message box.
    static void Tippen(BoxWaechter& boxen, const std::string& text, bool falsch = false) {
        auto schon = std::make_shared<int>(0);
        boxen.Aktion(
            [text, schon, &boxen]() {
                *schon = boxen.Anzahl("ungültig");
                EXPECT_EQ(ScriptSetValue(Oben(), KENNWORT, text), 0);
            },
            Bereit);
        if (falsch) boxen.Aktion([]() {}, [&boxen, schon]() { return boxen.Anzahl("ungültig") > *schon; });
    }
    static void Abbrechen(BoxWaechter& boxen) {
        boxen.Aktion([]() { EXPECT_EQ(ScriptCommit(Oben(), ABBR_TASTE), 0); }, Bereit);
    }

  private:
    devsim::TempDir ordner_;
};
