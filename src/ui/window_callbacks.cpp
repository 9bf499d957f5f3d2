// Shared window callbacks: label widths, tab-page bookkeeping and modeless event hand-over.
#include "ui/window_callbacks.h"

#include <algorithm>
#include <string_view>

#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "ui/help.h"
#include "ui/modeless.h"
#include "ui/tables.h"

// Stays 0 until a window is built; only a negative value means that there is no help action.
int iHilfeKontext = 0;

namespace {

// The panel and control where the user clicked last on a tab page.
int gMerkerPanel = 0;
// Changed only by zebSetActivePanel and vPanelMerkerTauschen; both write panel and control
// together, so the two always belong to one pair.
int gMerkerControl = 0;

constexpr int kLabelRand = 30;

}  // namespace

int iTextBreite(const char* text, const char* font, int minimum) {
    const std::string_view t = text ? text : "";
    const std::string_view f = font ? font : VAL_DIALOG_FONT;
    int breite = 0;
    const std::size_t lf = t.find('\n');
    if (lf == std::string_view::npos) {
        breite = GetTextWidth(f, t);
    } else {
        breite = std::max(GetTextWidth(f, t.substr(0, lf)), GetTextWidth(f, t.substr(lf + 1)));
    }
    // A negative measurement counts as 0, so the result is never below 30. With lines measured at
    // 80 and 50 and a minimum of 100, the wider line gives 80 + 30 = 110, which beats the minimum.
    breite = std::max(breite, 0) + kLabelRand;
    return minimum > breite ? minimum : breite;
}

int zebSetActivePanel(int panel, int event, void* /*callbackData*/, int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_LEFT_CLICK || event == EVENT_LEFT_DOUBLE_CLICK) {
        gMerkerPanel = panel;
        gMerkerControl = GetActiveCtrl(panel);
        SetActivePanel(panel);
    }
    return 0;
}

int RunActivTab(int panel, int control, int event, void* /*callbackData*/, int eventData1,
                int /*eventData2*/) {
    if (event != EVENT_ACTIVE_TAB_CHANGE) return 0;
    int seite = 0;
    // If the lookup fails, or leaves the handle at 0, the active panel stays as it is.
    if (GetPanelHandleFromTabPage(panel, control, eventData1, &seite) >= 0 && seite > 0)
        SetActivePanel(seite);
    return 0;
}

void vPanelMerkerTauschen(int* panelAus, int* controlAus, int panelNeu, int controlNeu) {
    // The old pair has to be handed out before it is overwritten, or the caller would get its own
    // new values back.
    if (panelAus) *panelAus = gMerkerPanel;
    if (controlAus) *controlAus = gMerkerControl;
    gMerkerPanel = panelNeu;
    gMerkerControl = controlNeu;
}

int iParameterEingabe_cb(int panel, int control, int event, void* /*callbackData*/, int /*eventData1*/,
                         int /*eventData2*/) {
    if (event == EVENT_COMMIT || event == EVENT_VAL_CHANGED) vSetEvent(panel, control);
    return 0;
}

void vFensterCallbacksRegistrieren() {
    // The quoted names are the lookup keys, so a renamed function must keep its old string as long
    // as panel files use it.
    RegisterCtrlCallback("showHelp", showHelp);
    RegisterCtrlCallback("iParameterEingabe_cb", iParameterEingabe_cb);
    RegisterCtrlCallback("RunActivTab", RunActivTab);
    RegisterCtrlCallback("ShowList", ShowList);
    RegisterPanelCallback("zebSetActivePanel", zebSetActivePanel);
}
