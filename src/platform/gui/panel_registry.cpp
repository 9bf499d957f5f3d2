// Registry of panel-file descriptions and of callbacks by name; LoadPanel builds a described panel.
#include <QWidget>
#include <map>

#include "platform/gui/gui_internal.h"
#include "platform/gui/panel_desc.h"

namespace {

// Lowers A to Z only, whatever the locale: "GuiTest.UIR" becomes "guitest.uir", while other bytes,
// such as those of an umlaut, stay as they are and must match exactly.
std::string Folded(std::string_view name) {
    std::string out(name);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

// The map is created at the first call, so a registration made during static initialisation finds
// it ready. Keys are folded names; the pointers are not owned.
std::map<std::string, const PanelFileDesc*>& Files() {
    static std::map<std::string, const PanelFileDesc*> files;
    return files;
}

// Each callback pointer type gets a map of its own. std::less<> lets find() take a string_view
// without building a std::string. Unlike file names, these names are compared with letter case.
template <typename Fn>
std::map<std::string, Fn, std::less<>>& Callbacks() {
    static std::map<std::string, Fn, std::less<>> callbacks;
    return callbacks;
}

template <typename Fn>
Fn FindCallback(std::string_view name) {
    auto& map = Callbacks<Fn>();
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

// The result points into the file's own panel vector, so that vector must not change while it is
// in use. With duplicate ids the first one wins.
const PanelDesc* FindPanelDesc(const PanelFileDesc& file, int id) {
    for (const auto& p : file.panels)
        if (p.id == id) return &p;
    return nullptr;
}

// A text wins over isDouble. The argument type picks the overload, so a double attribute described
// with AttrInt would go out as an int. Results are dropped: a refused attribute does not stop the
// build.
void ApplyAttr(int panel, int control, const AttrDesc& a) {
    if (a.text)
        SetCtrlAttribute(panel, control, a.attribute, std::string_view(a.text));
    else if (a.isDouble)
        SetCtrlAttribute(panel, control, a.attribute, a.doubleValue);
    else
        SetCtrlAttribute(panel, control, a.attribute, a.intValue);
}

// Declared ahead because Build and BuildControl call each other: a tab control's page can be a
// whole panel.
int Build(int parent, const PanelFileDesc& file, const PanelDesc& desc, int depth);

// Creates one described control with its fixed id on the panel.
int BuildControl(int panel, const PanelFileDesc& file, const CtrlDesc& d, int depth) {
    gui::Panel* p = gui::FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    // Ids must be positive and not yet used on this panel; a second control with the same id is
    // refused and the first stays.
    if (d.id <= 0 || p->controls.count(d.id)) return UIE_BAD_CONTROL;
    // NewCtrl numbers controls from the panel's counter, so the counter is set to the described id
    // for this one call.
    const int saved = p->nextCtrlId;
    p->nextCtrlId = d.id;
    int id = NewCtrl(panel, d.style, d.label, d.top, d.left);
    p = gui::FindPanel(panel);
    // The counter never goes back, even when NewCtrl failed: after id 5 it is 6, and a later id 3
    // gives max(6, 4) = 6. Controls added at run time thus get numbers above the described ones.
    p->nextCtrlId = std::max(saved, d.id + 1);
    if (id < 0) return id;
    gui::Control* c = gui::FindControl(panel, id);
    if (c->widget) {
        if (d.width >= 0) c->width = d.width;
        if (d.height >= 0) c->height = d.height;
        gui::ApplyCtrlGeometry(*c);
    }
    for (const auto& item : d.items) InsertListItem(panel, id, -1, item.label, item.value);
    for (const auto& page : d.pages) {
        // Page id 0, or an id that the file does not contain, gives an empty page.
        const PanelDesc* pageDesc = page.panelId ? FindPanelDesc(file, page.panelId) : nullptr;
        // LoadPanel starts at depth 0 and each nested page adds 1, so a page wanted on a depth 4
        // panel becomes an empty one. This ends the recursion when a panel names itself as its
        // page.
        if (pageDesc && depth < 4) {
            int pagePanel = Build(panel, file, *pageDesc, depth + 1);
            if (pagePanel > 0) {
                // The page is built complete as a child of this panel and then handed to the tab
                // control. If that fails it is discarded, else it would remain as a separate child
                // panel. A page whose Build fails is left out altogether.
                int index = InsertPanelAsTabPage(panel, id, -1, pagePanel);
                if (index >= 0)
                    SetTabPageAttribute(panel, id, index, ATTR_LABEL_TEXT, std::string_view(page.label));
                else
                    DiscardPanel(pagePanel);
            }
        } else {
            InsertTabPage(panel, id, -1, page.label);
        }
    }
    // Attributes come after items and pages, so those that concern the list or the tabs find them
    // in place.
    for (const auto& a : d.attributes) ApplyAttr(panel, id, a);
    // Comes last, so the steps above run without the described callback. The name is resolved here
    // once: an unregistered name installs nullptr, and registering it later does not reach this
    // control.
    if (d.callback) InstallCtrlCallback(panel, id, FindCtrlCallback(d.callback), nullptr);
    return id;
}

int Build(int parent, const PanelFileDesc& file, const PanelDesc& desc, int depth) {
    int panel = NewPanel(parent, desc.title, desc.top, desc.left, desc.height, desc.width);
    if (panel < 0) return panel;
    // Results are ignored: a control that cannot be built is missing, and the rest of the panel
    // still appears.
    for (const auto& d : desc.controls) BuildControl(panel, file, d, depth);
    if (desc.callback) InstallPanelCallback(panel, FindPanelCallback(desc.callback), nullptr);
    return panel;
}

}  // namespace

// The name is stored without removing a path, whereas FindPanelFile looks up only the last part,
// so fileName must be a bare name.
int RegisterPanelFile(const PanelFileDesc* file) {
    if (!file || !file->fileName || !*file->fileName) return UIE_BAD_VALUE;
    Files()[Folded(file->fileName)] = file;
    return 0;
}

const PanelFileDesc* FindPanelFile(std::string_view fileName) {
    // A path may come with the name: only the last part counts.
    std::size_t slash = fileName.find_last_of("/\\");
    // "forms/GuiTest.UIR" is cut to "GuiTest.UIR" and found as "guitest.uir".
    if (slash != std::string_view::npos) fileName = fileName.substr(slash + 1);
    auto it = Files().find(Folded(fileName));
    return it == Files().end() ? nullptr : it->second;
}

void RegisterCtrlCallback(std::string_view name, CtrlCallbackPtr callback) {
    Callbacks<CtrlCallbackPtr>()[std::string(name)] = callback;
}
void RegisterPanelCallback(std::string_view name, PanelCallbackPtr callback) {
    Callbacks<PanelCallbackPtr>()[std::string(name)] = callback;
}
void RegisterMenuCallback(std::string_view name, MenuCallbackPtr callback) {
    Callbacks<MenuCallbackPtr>()[std::string(name)] = callback;
}
CtrlCallbackPtr FindCtrlCallback(std::string_view name) {
    return FindCallback<CtrlCallbackPtr>(name);
}
PanelCallbackPtr FindPanelCallback(std::string_view name) {
    return FindCallback<PanelCallbackPtr>(name);
}
MenuCallbackPtr FindMenuCallback(std::string_view name) {
    return FindCallback<MenuCallbackPtr>(name);
}

// Returns the new panel's handle or a UIE_ code; UIE_NOT_FOUND covers both an unknown file and an
// unknown panel id. The panel is built but not shown, which is left to DisplayPanel or
// InstallPopup. Callbacks must be registered before this call.
int LoadPanel(int parent, std::string_view fileName, int panelId) {
    if (!gui::HaveApplication()) return UIE_NO_APPLICATION;
    if (parent != 0 && !gui::FindPanel(parent)) return UIE_BAD_PANEL;
    const PanelFileDesc* file = FindPanelFile(fileName);
    if (!file) return UIE_NOT_FOUND;
    const PanelDesc* desc = FindPanelDesc(*file, panelId);
    if (!desc) return UIE_NOT_FOUND;
    return Build(parent, *file, *desc, 0);
}

namespace {
// Values are positional, top before left and height before width: OK is at top 220, left 160, 24
// high and 76 wide, so it ends at 236, before Cancel at 260. A field inserted into a struct shifts
// the values here.
const PanelFileDesc kGuiTestFile{
    "guitest.uir",
    {
        PanelDesc{
            GUITEST_PANEL,
            "Test panel",
            VAL_AUTO_CENTER,
            VAL_AUTO_CENTER,
            260,
            360,
            "GuiTestPanelCb",
            {
                CtrlDesc{GUITEST_NUMERIC,
                         CTRL_NUMERIC,
                         "Value",
                         30,
                         20,
                         -1,
                         100,
                         nullptr,
                         {AttrInt(ATTR_DATA_TYPE, VAL_DOUBLE), AttrDouble(ATTR_MIN_VALUE, 0.0),
                          AttrDouble(ATTR_MAX_VALUE, 100.0), AttrInt(ATTR_PRECISION, 1)},
                         {},
                         {}},
                CtrlDesc{GUITEST_RING,
                         CTRL_RING,
                         "Choice",
                         30,
                         150,
                         -1,
                         100,
                         nullptr,
                         {},
                         {{"one", 1}, {"two", 2}, {"ten", 10}},
                         {}},
                CtrlDesc{GUITEST_OK, CTRL_COMMAND_BUTTON, "__OK", 220, 160, 24, 76, nullptr, {}, {}, {}},
                CtrlDesc{GUITEST_CANCEL,
                         CTRL_COMMAND_BUTTON,
                         "__Cancel",
                         220,
                         260,
                         24,
                         76,
                         nullptr,
                         {AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY)},
                         {},
                         {}},
                CtrlDesc{GUITEST_TAB,
                         CTRL_TAB,
                         "",
                         70,
                         20,
                         130,
                         320,
                         nullptr,
                         {},
                         {},
                         {{"Empty", 0}, {"Page", GUITEST_PAGE}}},
            }},
        PanelDesc{GUITEST_PAGE,
                  "Page",
                  0,
                  0,
                  100,
                  300,
                  nullptr,
                  {CtrlDesc{GUITEST_PAGE_TEXT,
                            CTRL_STRING,
                            "Name",
                            20,
                            80,
                            -1,
                            120,
                            nullptr,
                            {AttrInt(ATTR_MAX_ENTRY_LENGTH, 8)},
                            {},
                            {}}}},
    },
    {
        MenuBarDesc{GUITEST_MENUBAR,
                    {MenuDesc{GUITEST_MENU_FILE,
                              "__File",
                              {MenuItemDesc{GUITEST_ITEM_OPEN, "__Open...", "GuiTestMenuCb", false, false,
                                            false, VAL_MENUKEY_MODIFIER | 'o'},
                               MenuItemDesc{GUITEST_ITEM_QUIT, "__Quit", nullptr}}},
                     MenuDesc{GUITEST_MENU_HELP,
                              "__Help",
                              {MenuItemDesc{GUITEST_ITEM_ABOUT, "__About", "GuiTestMenuCb"}}}}},
    },
};
}  // namespace

// Registers a static object, which meets the lifetime rule; a repeated call just stores the same
// pointer again.
int RegisterGuiTestPanelFile() {
    return RegisterPanelFile(&kGuiTestFile);
}
