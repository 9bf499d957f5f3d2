// Set-up of the tests of the analysis windows: a simulated card over RS-232, the program ON-Line,
// message boxes answered, the scripted user acting while a window waits in its loop, grabs of the
// windows into TERV_TEST_OUTPUT, and what the card received.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "devsim/live_values.h"
#include "dialogs/par_fixture.h"
#include "operation/live_data.h"
#include "operation/live_requests.h"
#include "operation/menu_refresh.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "state/hooks.h"
#include "support/scripted_user.h"
#include "ui/modeless.h"

class AnalyseTest : public ParFensterTest {
  protected:
    void SetUp() override {
        ParFensterTest::SetUp();
        iSetParamWert(61, 0, nullptr, 1, 0.0);  // English
        vFensterListeZuruecksetzen();
        vAnaAnfragenLoeschen();
        // The status bytes the live data window last saw beside a command window outlive the window
        // (a later window compares with them): as a new program has them, so that a test's status
        // line calls do not depend on the tests run before it in the same process.
        AnaDatenFenster.iLetzterStatus[0] = AnaDatenFenster.iLetzterStatus[1] = 0;
        statusAufrufe.clear();
        menueAufrufe.clear();
        pfKartenStatus = [](int, int, int event, void*, int d1, int) {
            statusAufrufe.push_back({event, d1});
            if (statusHaken) statusHaken();
            return 0;
        };
        pfMenueAktualisieren = [](int modus) { menueAufrufe.push_back(modus); };
    }
    void TearDown() override {
        pfKartenStatus = [](int, int, int, void*, int, int) { return 0; };
        pfMenueAktualisieren = nullptr;
        statusHaken = nullptr;
        vFensterListeZuruecksetzen();
        vAnaAnfragenLoeschen();
        ParFensterTest::TearDown();
    }

    // The topmost popup (a modal window or dialog), 0 without one.
    static int Oben() { return gui::PopupStack().empty() ? 0 : gui::PopupStack().back(); }

    // Grabs `panel` into TERV_TEST_OUTPUT/<name>.png.
    static void BildVon(int panel, const std::string& name) {
        const char* aus = std::getenv("TERV_TEST_OUTPUT");
        if (!aus) return;
        std::filesystem::create_directories(aus);
        EXPECT_EQ(ScriptGrabPanel(panel, std::string(aus) + "/" + name + ".png"), 0);
    }

    bool ImZyklus() {
        return sim->WithCard([](devsim::Card& c) { return c.InCyclic(); });
    }

    // The calls of the status handling (event, datum 1) and of the menu refresh (mode).
    struct StatusAufruf {
        int event;
        int datum;
    };
    static inline std::vector<StatusAufruf> statusAufrufe;
    static inline std::vector<int> menueAufrufe;
    static inline std::function<void()> statusHaken;
};
