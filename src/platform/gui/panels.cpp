// Panels: creation, display, popups, discard, attributes and the active panel and control.
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/gui/attributes.h"
#include "platform/gui/gui_internal.h"

namespace gui {
namespace {

int g_activePanel = 0;

bool IsTabPage(const Panel& p) {
    return p.tabOwnerPanel != 0;
}

// The screen a panel belongs on: its parent's, else its own, else the primary screen.
QScreen* ScreenOf(const Panel* p) {
    if (p) {
        if (Panel* parent = FindPanel(p->parent); parent && parent->window)
            if (QScreen* s = parent->window->window()->screen()) return s;
        if (p->window)
            if (QScreen* s = p->window->window()->screen()) return s;
    }
    return QGuiApplication::primaryScreen();
}

// The area a panel's top and left count from: its parent's client area, else the screen's.
QRect PlacementArea(const Panel& p) {
    Panel* parent = FindPanel(p.parent);
    if (parent && parent->client && !IsTabPage(p))
        return QRect(parent->client->mapToGlobal(QPoint(0, 0)), parent->client->size());
    return AvailableArea(&p);
}

int MenuBarHeight(const Panel& p) {
    MenuBar* bar = FindMenuBar(p.menuBar);
    return bar && bar->bar ? bar->bar->sizeHint().height() : 0;
}

// The window that the program last asked the window system to activate, while that request still
// stands. A window manager may give the keyboard to another window after the request: when a box
// goes, openbox falls back to the main window past a utility window that the box belonged to, and
// it does so after the activation that the program asked for as the box went. The request stands
// for a second, until the user's next key or click, and is made again (a few times at most) when
// the focus lands on another window of the program meanwhile.
struct WantedActivation {
    QPointer<QWidget> window;
    QElapsedTimer since;
    unsigned inputs = 0;
    int again = 0;
};
constexpr int kActivationStandsMs = 1000;
constexpr int kActivationAgainMax = 3;

WantedActivation& Wanted() {
    static WantedActivation wanted;
    return wanted;
}

void ActivationLanded(QWindow* now) {
    WantedActivation& w = Wanted();
    if (!w.window || !now) return;  // nothing wanted, or the focus is between windows
    if (now == w.window->windowHandle() || !w.window->isVisible() ||
        w.since.elapsed() > kActivationStandsMs || UserInputsSeen() != w.inputs ||
        w.again >= kActivationAgainMax) {
        w.window = nullptr;
        return;
    }
    ++w.again;
    w.window->activateWindow();
}

void ActivateStanding(QWidget* window) {
    static const bool watching = [] {
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &ActivationLanded);
        return true;
    }();
    (void)watching;
    WantedActivation& w = Wanted();
    w.window = window;
    w.since.start();
    w.inputs = UserInputsSeen();
    w.again = 0;
    window->activateWindow();
}

// Brings a window to the front; the offscreen platform of headless runs has no stacking.
void Raise(QWidget* w) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        w->raise();
        ActivateStanding(w->window());
    }
}

// Panels in the order they were last shown or brought to the front (the newest last).
std::vector<int>& ShownOrder() {
    static std::vector<int> order;
    return order;
}

void MarkShown(int panel) {
    std::erase(ShownOrder(), panel);
    ShownOrder().push_back(panel);
}

// After a window left the screen, the window now on top takes the keyboard. Without this the
// focus stays with the window that went until the user clicks another.
void ActivateWindowOnTop() {
    if (QWidget* w = WindowOnTop(0)) {
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            Raise(w);
        } else {
            w->activateWindow();
        }
    }
}

// Creates the native window of a top-level window now and gives it. A child widget gets none: Qt
// would make it, its ancestors and their siblings native, and on Wayland each native child is a
// subsurface that does not repaint with its window. createWinId(), never winId(): winId() marks the
// widget as native for good, which makes every child of its parent widget native (a child panel's
// window makes its parent window's menu bar and client area native) and keeps a window that becomes
// a child later (a panel made a tab page) native there.
QWindow* CreateNativeWindow(QWidget* window) {
    if (!window->isWindow()) return nullptr;
    window->createWinId();
    return window->windowHandle();
}

// Makes a popup's window the transient child of the window on top, so that the window system keeps
// it above that window (a compositor keeps a window above its own parent only: a message that
// belonged to the main window would fall behind the dialog it came from at a click on that
// dialog) and centres it there where it places windows itself. Without a window on top it keeps
// its parent's window. Never a loop: a window kept above this one is not made its owner.
void KeepAbove(Panel& p, QWidget* owner) {
    if (!owner || owner == p.window)
        owner = p.window->parentWidget() ? p.window->parentWidget()->window() : nullptr;
    QWindow* self = CreateNativeWindow(p.window);  // its owner is set before it is shown
    QWindow* target = owner ? owner->windowHandle() : nullptr;
    if (!self) return;
    for (QWindow* w = target; w; w = w->transientParent())
        if (w == self) {
            target = nullptr;
            break;
        }
    if (self->transientParent() != target) self->setTransientParent(target);
}

// Hides a panel's window. A modal window is hidden before it loses its modality: Qt releases the
// windows it blocked only when it hides a window that is modal, so the other order would leave
// them blocked for good.
void HideWindow(QWidget* window) {
    const bool wasShown = window->isVisible();
    window->hide();
    window->setWindowModality(Qt::NonModal);
    if (wasShown) ActivateWindowOnTop();
}

// Gives the focus to the panel's active control once the panel is on screen. A window that opens
// gives it by the rule of the fields that take a typed value (OpeningFocus): to such a field with
// its text selected, else to a control that a typed key leaves as it is, never to one that moves the
// machine; with none of them, no control of it has the focus.
void FocusActive(Panel& p, bool opening) {
    // The styles draw the focus mark only in a window where the keyboard moved the focus, and Qt
    // forgets that when it shows the window: here the mark always shows, so that the user sees
    // which control a key operates.
    if (p.window) p.window->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    if (opening) {
        if (p.window) MarkOpened(p.window->window(), true);
        if (Control* c = OpeningFocus(p)) {
            FocusForTyping(*c);
        } else if (p.window) {
            if (QWidget* fokus = p.window->window()->focusWidget()) fokus->clearFocus();
        }
        return;
    }
    Control* c = FindControl(p.handle, p.activeCtrl);
    if (c && c->widget) {
        c->widget->setFocus(Qt::OtherFocusReason);
        SelectForTyping(*c);
    }
}

}  // namespace

namespace {
bool Sizable(const Panel& p) {
    auto it = p.kept.find(ATTR_PANEL_SIZABLE);
    return it == p.kept.end() || it->second != 0;
}
}  // namespace

QWidget* WindowOnTop(int except) {
    std::vector<int> candidates = ShownOrder();
    for (int popup : PopupStack()) {
        std::erase(candidates, popup);
        candidates.push_back(popup);
    }
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (*it == except) continue;
        Panel* p = FindPanel(*it);
        if (!p || !p->window || IsTabPage(*p) || !p->window->isVisible()) continue;
        return p->window->window();
    }
    return nullptr;
}

// Room left on Wayland for the desktop's panels, which a Wayland client cannot see: a top panel
// and a bottom dock of the common desktops.
constexpr int kWaylandTopPanel = 40;
constexpr int kWaylandBottomDock = 56;

QRect AvailableArea(const Panel* p) {
    QScreen* screen = ScreenOf(p);
    if (!screen) return QRect(0, 0, 1024, 768);
    QRect area = screen->availableGeometry();
    // A Wayland client's available area is the whole output and the compositor places its windows:
    // a window sized to that area would reach under a panel or a dock, wherever it is put.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && area == screen->geometry())
        area.adjust(0, kWaylandTopPanel, 0, -kWaylandBottomDock);
    return area;
}

namespace {

// A window's frame before it is framed: on a desktop a title bar of about two text lines and thin
// borders; the offscreen platform of headless runs frames its windows with two device pixels all
// round.
QMargins EstimatedFrame() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // Two device pixels, in Qt's pixels at the screen's scale.
        const int m = std::max(
            1, static_cast<int>(std::lround(2 / QGuiApplication::primaryScreen()->devicePixelRatio())));
        return QMargins(m, m, m, m);
    }
    const int line = QFontMetrics(QApplication::font()).height();
    return QMargins(line / 2, 2 * line, line / 2, line / 2);
}

// The window's frame as Qt knows it, or none. Until the window manager has framed the window, Qt
// takes the frame for none and its pos() is the client area's. While the window manager is still
// building the frame, Qt may measure it from the window tree before the manager has published its
// extents, and get a frame without a title bar (seen under openbox on a busy machine: 0, 0, 2, 25
// for 1, 20, 1, 5). A frame counts only when its top, which holds the title bar, is its tallest
// side; else the window is taken as not yet framed.
QMargins KnownFrame(const QWidget& window) {
    const QWindow* w = window.windowHandle();
    if (!w) return {};
    const QMargins m = w->frameMargins();
    if (m.top() <= 0 || m.top() < std::max({m.left(), m.right(), m.bottom()})) return {};
    return m;
}

// Whether Qt knows the window's frame, so that its pos() is the frame's.
bool FrameKnown(const QWidget& window) {
    return !KnownFrame(window).isNull();
}

}  // namespace

QMargins WindowFrame(const Panel* p) {
    static QMargins known;
    if (p && p->window)
        if (const QMargins m = KnownFrame(*p->window); !m.isNull()) known = m;
    return known.isNull() ? EstimatedFrame() : known;
}

namespace {

// The top left corner of the window's frame, where the frame is known; else where the estimate puts
// it, as the window was placed.
QPoint FramePosition(const Panel& p) {
    if (FrameKnown(*p.window)) return p.window->pos();
    const QMargins frame = WindowFrame(&p);
    return p.window->geometry().topLeft() - QPoint(frame.left(), frame.top());
}

// A scroll area for the client, when the panel has none yet.
void EnsureScroller(Panel& p) {
    if (p.scroller) return;
    p.scroller = new QScrollArea(p.window);
    p.scroller->setFrameShape(QFrame::NoFrame);
    // The scroll area is no stop of Tab: the focus goes from control to control, each visibly, and
    // the area scrolls to the one that gets it.
    p.scroller->setFocusPolicy(Qt::NoFocus);
    p.scroller->setWidgetResizable(false);
    p.scroller->setWidget(p.client);
    p.scroller->show();
}

}  // namespace

// Moves and sizes the panel's window from the record (top and left relative to the parent's client
// area, or to the available area of the screen; VAL_AUTO_CENTER centres within it), with a client
// area that holds its controls. The window is kept within the screen's available area, and the
// record says where it went.
void PlacePanelWindow(Panel& p) {
    if (!p.window || IsTabPage(p)) return;
    // A window shown where an estimate of its frame put it stays where it landed: the record takes
    // that place, so that the window does not jump by the estimate's error at its next placement.
    if (p.placedByEstimate && p.window->isVisible() && FrameKnown(*p.window)) TrackPanelPlace(p);
    const int bar = MenuBarHeight(p);
    const QRect area = PlacementArea(p);
    const QRect screen = AvailableArea(&p);
    const QMargins frame = WindowFrame(&p);
    const QSize client = PanelClientSize(p);
    // The whole window (frame, menu bar, client) stays on the screen: a client larger than the
    // room scrolls within it.
    const QSize room(std::max(1, screen.width() - frame.left() - frame.right()),
                     std::max(1, screen.height() - frame.top() - frame.bottom() - bar));
    // The layout itself larger than the room (a large font makes it so) scrolls; a window laid
    // out for the screen (the main window) keeps its size and shows what fits.
    const QSize layout(ToQt(p.width, Axis::Horizontal), ToQt(p.height, Axis::Vertical));
    if (layout.width() > room.width() || layout.height() > room.height()) {
        if (!p.scroller) {
            EnsureScroller(p);
            p.fitScroller = true;
            p.scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            p.scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
    } else if (p.fitScroller) {
        // Fits again (the menu bar came before the panel made room for it): no scroll bars, unless
        // the panel asks for them.
        p.fitScroller = false;
        const auto asked = [&](int attr) {
            auto it = p.kept.find(attr);
            return it != p.kept.end() && it->second != 0;
        };
        if (p.scroller && !asked(ATTR_PANEL_HSCROLL) && !asked(ATTR_PANEL_VSCROLL)) {
            if (QWidget* c = p.scroller->takeWidget()) {
                c->setParent(p.window);
                c->show();
            }
            Retire(p.scroller);
            p.scroller = nullptr;
        }
    }
    const QSize shown = client.boundedTo(room);
    const int outerWidth = shown.width() + frame.left() + frame.right();
    const int outerHeight = shown.height() + bar + frame.top() + frame.bottom();
    const auto centred = [](int room, Axis axis) {
        return static_cast<int>(std::lround(room / (2.0 * PixelFactor(axis))));
    };
    if (p.top == VAL_AUTO_CENTER) p.top = centred(area.height() - shown.height() - bar, Axis::Vertical);
    if (p.left == VAL_AUTO_CENTER) p.left = centred(area.width() - shown.width(), Axis::Horizontal);
    // The place is the frame's top left corner, as Qt moves a window.
    const int wantX = area.left() + ToQt(p.left, Axis::Horizontal);
    const int wantY = area.top() + ToQt(p.top, Axis::Vertical);
    const int x = std::clamp(wantX, screen.left(),
                             std::max(screen.left(), screen.left() + screen.width() - outerWidth));
    const int y =
        std::clamp(wantY, screen.top(), std::max(screen.top(), screen.top() + screen.height() - outerHeight));
    if (x != wantX) p.left = FromQt(x - area.left(), Axis::Horizontal);
    if (y != wantY) p.top = FromQt(y - area.top(), Axis::Vertical);
    p.shownClient = client;
    p.shownAt = QPoint(x, y);
    // The client's place first: the resize event of a shown window reads the menu bar's height
    // from it.
    if (QWidget* below = p.scroller ? static_cast<QWidget*>(p.scroller) : p.client.data())
        below->move(0, bar);
    const QSize window(shown.width(), shown.height() + bar);
    // The native window first: Qt keeps a place given before it as the frame's and shifts the window
    // by the frame some time after the window manager has framed it.
    CreateNativeWindow(p.window);
    if (Sizable(p))
        p.window->resize(window);
    else
        p.window->setFixedSize(window);
    p.placedByEstimate = !FrameKnown(*p.window);
    if (!p.placedByEstimate) {
        p.window->move(x, y);
    } else {
        // Qt would put the client area at the point given to move(): the client area goes where
        // the frame's estimate puts it, and the frame lands at the place.
        p.window->setGeometry(QRect(QPoint(x + frame.left(), y + frame.top()), p.window->size()));
    }
    FitPanelClient(p);
}

void TrackPanelPlace(Panel& p) {
    if (!p.window || IsTabPage(p)) return;
    const QPoint at = FramePosition(p);
    if (FrameKnown(*p.window)) p.placedByEstimate = false;
    if (at == p.shownAt) return;  // still where it was put
    const QRect area = PlacementArea(p);
    p.shownAt = at;
    p.left = FromQt(at.x() - area.left(), Axis::Horizontal);
    p.top = FromQt(at.y() - area.top(), Axis::Vertical);
}

void FitPanelClient(Panel& p) {
    if (!p.client || IsTabPage(p) || !p.window) return;
    const int bar = MenuBarHeight(p);
    const int width = p.window->width(), height = std::max(0, p.window->height() - bar);
    if (MenuBar* mb = FindMenuBar(p.menuBar); mb && mb->bar) mb->bar->setGeometry(0, 0, width, bar);
    if (!p.scroller) {
        p.client->setGeometry(0, bar, width, height);
        return;
    }
    p.scroller->setGeometry(0, bar, width, height);
    // The client keeps room for every control; the scroll area shows the part that fits.
    const QRect used = p.client->childrenRect();
    const QSize view = p.scroller->maximumViewportSize();
    p.client->resize(std::max(view.width(), used.right() + 1 + 4),
                     std::max(view.height(), used.bottom() + 1 + 4));
}

// Panels with a scroll-bar attribute scroll their client area: 0 never, 1 always, other as needed.
void ApplyScrolling(Panel& p) {
    if (!p.window || !p.client || IsTabPage(p)) return;
    const auto policy = [&](int attr) {
        auto it = p.kept.find(attr);
        const int v = it == p.kept.end() ? 0 : it->second;
        return v == 0 ? Qt::ScrollBarAlwaysOff : (v == 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    };
    Qt::ScrollBarPolicy h = policy(ATTR_PANEL_HSCROLL), v = policy(ATTR_PANEL_VSCROLL);
    if (!p.scroller) {
        if (h == Qt::ScrollBarAlwaysOff && v == Qt::ScrollBarAlwaysOff) return;
        EnsureScroller(p);
    }
    if (p.fitScroller) {  // larger than the screen: every control stays reachable
        if (h == Qt::ScrollBarAlwaysOff) h = Qt::ScrollBarAsNeeded;
        if (v == Qt::ScrollBarAlwaysOff) v = Qt::ScrollBarAsNeeded;
    }
    p.scroller->setHorizontalScrollBarPolicy(h);
    p.scroller->setVerticalScrollBarPolicy(v);
    FitPanelClient(p);
}

void ApplyPanelFlags(Panel& p) {
    if (!p.window || IsTabPage(p)) return;
    auto kept = [&](int attr, int def) { return p.kept.count(attr) ? p.kept[attr] : def; };
    // A child panel, floating (ATTR_PANEL_FLOATING) or not, is a dialog of its parent: it stays above
    // its parent window (the program's main window), not above the user's other programs. Not a tool
    // window: while a tool window is active, Qt lets the keys of its parent's menus act (Alt+A would
    // open the main window's menu instead of operating the window's own button), and a window's keys
    // act in that window alone.
    Qt::WindowFlags flags = p.parent ? Qt::Dialog : Qt::Window;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (kept(ATTR_PANEL_CAN_MINIMIZE, 1)) flags |= Qt::WindowMinimizeButtonHint;
    if (kept(ATTR_PANEL_CAN_MAXIMIZE, 1)) flags |= Qt::WindowMaximizeButtonHint;
    if (kept(ATTR_PANEL_CLOSE_ITEM, 1)) flags |= Qt::WindowCloseButtonHint;
    const bool wasVisible = p.window->isVisible();
    if (p.window->windowFlags() != flags) {
        p.window->setWindowFlags(flags);
        if (wasVisible) p.window->show();
    }
    if (Sizable(p)) {
        p.window->setMinimumSize(0, 0);
        p.window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        p.window->setFixedSize(p.window->size());  // PlacePanelWindow gives the size
    }
}

}  // namespace gui

using namespace gui;

int NewPanel(int parent, std::string_view title, int top, int left, int height, int width) {
    if (!HaveApplication()) return UIE_NO_APPLICATION;
    Panel* parentPanel = nullptr;
    if (parent != 0) {
        parentPanel = FindPanel(parent);
        if (!parentPanel) return UIE_BAD_PANEL;
    }
    if (height < 0 || width < 0) return UIE_BAD_VALUE;
    auto p = std::make_unique<Panel>();
    p->handle = NewHandle();
    p->parent = parent;
    p->title = std::string(title);
    p->top = top;
    p->left = left;
    p->height = height;
    p->width = width;
    QWidget* qtParent = parentPanel ? parentPanel->window.data() : nullptr;
    p->window = new QWidget(qtParent, parentPanel ? Qt::Dialog : Qt::Window);
    p->window->setAttribute(Qt::WA_DeleteOnClose, false);
    p->window->setWindowTitle(ToQString(title));
    p->client = new QWidget(p->window);
    p->client->setAutoFillBackground(true);
    Panel& ref = *p;
    Panels().emplace(ref.handle, std::move(p));
    WatchWidget(ref.window, ref.handle, 0);
    WatchWidget(ref.client, ref.handle, 0);
    ApplyPanelFlags(ref);
    PlacePanelWindow(ref);
    return ref.handle;
}

int DisplayPanel(int panel) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    p->visible = true;
    const bool opening = p->window && !IsTabPage(*p) && !p->window->isVisible();
    if (p->window && !IsTabPage(*p)) {
        PlacePanelWindow(*p);
        p->window->show();
        Raise(p->window);
        MarkShown(panel);
    }
    FocusActive(*p, opening);
    g_activePanel = panel;
    return 0;
}

int HidePanel(int panel) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    auto& stack = PopupStack();
    std::erase(stack, panel);
    p->popup = false;
    p->visible = false;
    std::erase(ShownOrder(), panel);
    if (g_activePanel == panel) g_activePanel = stack.empty() ? 0 : stack.back();
    if (p->window && !IsTabPage(*p)) HideWindow(p->window);
    return 0;
}

int InstallPopup(int panel) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    if (p->popup || IsTabPage(*p)) return UIE_BAD_STATE;
    p->popup = true;
    p->visible = true;
    PopupStack().push_back(panel);
    if (p->window) {
        p->window->hide();
        p->window->setWindowModality(Qt::ApplicationModal);
        PlacePanelWindow(*p);
        KeepAbove(*p, WindowOnTop(panel));
        p->window->show();
        Raise(p->window);
    }
    FocusActive(*p, true);
    g_activePanel = panel;
    return 0;
}

int RemovePopup(int all) {
    auto& stack = PopupStack();
    if (stack.empty()) return UIE_BAD_STATE;
    do {
        int top = stack.back();
        HidePanel(top);  // also pops it
    } while (all != 0 && !stack.empty());
    return 0;
}

int DiscardPanel(int panel) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    DispatchPanelEvent(panel, EVENT_DISCARD, 0, 0);
    p = FindPanel(panel);  // the callback may have discarded it already
    if (!p) return 0;
    // Children first (child windows and tab pages are panels of their own). Its tab controls go out
    // of sight before: each page taken away would show and lay out the next one.
    for (auto& [id, c] : p->controls)
        if (c->style == CTRL_TAB && c->widget) c->widget->hide();
    std::vector<int> children;
    for (auto& [h, child] : Panels())
        if (child->parent == panel || child->tabOwnerPanel == panel) children.push_back(h);
    for (int child : children) DiscardPanel(child);
    p = FindPanel(panel);
    if (!p) return 0;
    if (p->menuBar) DiscardMenuBar(p->menuBar);
    std::erase(PopupStack(), panel);
    std::erase(ShownOrder(), panel);
    for (auto& [id, c] : p->controls) {
        if (c->timer) c->timer->stop();
        c->callback = nullptr;
    }
    DropUserEventsOf(panel);
    QPointer<QWidget> window = p->window;
    const bool page = IsTabPage(*p);
    int owner = p->tabOwnerPanel, ownerCtrl = p->tabOwnerCtrl;
    Panels().erase(panel);
    if (page) {
        if (Control* tab = FindControl(owner, ownerCtrl)) {
            auto it = std::find(tab->pages.begin(), tab->pages.end(), panel);
            if (it != tab->pages.end()) {
                auto* tabs = qobject_cast<QTabWidget*>(tab->widget.data());
                int index = static_cast<int>(it - tab->pages.begin());
                tab->pages.erase(it);
                tab->syncing = true;
                if (tabs) tabs->removeTab(index);
                tab->index = tabs ? tabs->currentIndex() : -1;
                tab->syncing = false;
            }
        }
    }
    if (g_activePanel == panel) g_activePanel = PopupStack().empty() ? 0 : PopupStack().back();
    if (window) {
        if (page)
            window->hide();
        else
            HideWindow(window);
        window->setProperty("terv_panel", 0);
        Retire(window);  // a callback of this panel may still be on the stack
    }
    return 0;
}

int SetPanelPos(int panel, int top, int left) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    p->top = top;
    p->left = left;
    PlacePanelWindow(*p);
    return 0;
}

int SetPanelSize(int panel, int height, int width) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    if (height < 0 || width < 0) return UIE_BAD_VALUE;
    p->height = height;
    p->width = width;
    // A window still being built keeps the place it was given: a size on the way that does not fit
    // where it stands moves the window onto the screen, but a place computed afterwards from the
    // panel's place (a window centred on its final size) does not start from that edge.
    const int top = p->top, left = p->left;
    const bool shown = p->window && p->window->isVisible();
    ApplyPanelFlags(*p);
    PlacePanelWindow(*p);
    if (!shown) {
        if (top != VAL_AUTO_CENTER) p->top = top;
        if (left != VAL_AUTO_CENTER) p->left = left;
    }
    return 0;
}

namespace {

void ScaleFont(QWidget* w, double k) {
    QFont f = w->font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(std::max(1.0, f.pointSizeF() * k));
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * k))));
    w->setFont(f);
}

// A coordinate scaled down (or up) without leaving the scaled panel.
int Scaled(int v, double k) {
    return static_cast<int>(std::floor(v * k));
}

}  // namespace

int ScalePanelContents(int panel, int height, int width) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    if (height <= 0 || width <= 0) return UIE_BAD_VALUE;
    if (p->height <= 0 || p->width <= 0) return SetPanelSize(panel, height, width);
    const double ky = static_cast<double>(height) / p->height, kx = static_cast<double>(width) / p->width;
    for (auto& [id, c] : p->controls) {
        if (!c->widget) continue;
        QWidget* w = c->widget;
        const int left = Scaled(c->left, kx), top = Scaled(c->top, ky);
        c->width = std::max(1, Scaled(c->left + c->width, kx) - left);
        c->height = std::max(1, Scaled(c->top + c->height, ky) - top);
        c->left = left;
        c->top = top;
        ScaleFont(w, std::min(kx, ky));
        if (c->label) ScaleFont(c->label, std::min(kx, ky));
        if (!c->labelLeftAuto) c->labelLeft = Scaled(c->labelLeft, kx);
        if (!c->labelTopAuto) c->labelTop = Scaled(c->labelTop, ky);
        SyncWidget(*c);  // places it, with its label
    }
    return SetPanelSize(panel, height, width);
}

namespace {

int SetPanelAttr(int panel, int attribute, int value, const std::string* text) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    const AttrInfo* info = FindAttr(attribute);
    if (!info || !(info->targets & kPanel) || info->readOnly) return UIE_BAD_ATTRIBUTE;
    if ((info->type == AttrType::Text) != (text != nullptr)) return UIE_BAD_VALUE;
    switch (attribute) {
        case ATTR_TITLE:
            p->title = *text;
            if (p->window && !IsTabPage(*p)) p->window->setWindowTitle(ToQString(*text));
            return 0;
        case ATTR_TOP:
            return SetPanelPos(panel, value, p->left);
        case ATTR_LEFT:
            return SetPanelPos(panel, p->top, value);
        case ATTR_HEIGHT:
            return SetPanelSize(panel, value, p->width);
        case ATTR_WIDTH:
            return SetPanelSize(panel, p->height, value);
        case ATTR_VISIBLE:
            return value ? DisplayPanel(panel) : HidePanel(panel);
        case ATTR_BACKCOLOR:
            p->backColor = value;
            if (p->client) {
                QPalette pal = p->client->palette();
                pal.setColor(QPalette::Window, value >= 0
                                                   ? QColor::fromRgb(static_cast<QRgb>(value & 0xFFFFFF))
                                                   : QApplication::palette().color(QPalette::Window));
                p->client->setPalette(pal);
            }
            return 0;
        case ATTR_ACTIVE_CTRL:
            return SetActiveCtrl(panel, value);
        case ATTR_DEFAULT_CTRL:
            if (value != 0 && !FindControl(panel, value)) return UIE_BAD_CONTROL;
            p->kept[attribute] = value;
            return 0;
        case ATTR_DIMMED:
            if (p->client) p->client->setEnabled(value == 0);
            p->kept[attribute] = value != 0;
            return 0;
        default:
            p->kept[attribute] = value;
            ApplyPanelFlags(*p);
            if (attribute == ATTR_PANEL_HSCROLL || attribute == ATTR_PANEL_VSCROLL) ApplyScrolling(*p);
            return 0;
    }
}

int GetPanelAttr(int panel, int attribute, int* value, std::string* text) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    const AttrInfo* info = FindAttr(attribute);
    if (!info || !(info->targets & kPanel)) return UIE_BAD_ATTRIBUTE;
    if ((info->type == AttrType::Text) != (text != nullptr)) return UIE_BAD_VALUE;
    switch (attribute) {
        case ATTR_TITLE:
            *text = p->title;
            return 0;
        case ATTR_TOP:
            *value = p->top;
            return 0;
        case ATTR_LEFT:
            *value = p->left;
            return 0;
        case ATTR_HEIGHT:
            *value = IsTabPage(*p) && p->client
                         ? FromQt(p->client->height(), Axis::Vertical)
                         : SizeFromQt(0, p->height, PanelClientSize(*p).height(), Axis::Vertical);
            return 0;
        case ATTR_WIDTH:
            *value = IsTabPage(*p) && p->client
                         ? FromQt(p->client->width(), Axis::Horizontal)
                         : SizeFromQt(0, p->width, PanelClientSize(*p).width(), Axis::Horizontal);
            return 0;
        case ATTR_VISIBLE:
            *value = p->visible;
            return 0;
        case ATTR_BACKCOLOR:
            *value = p->backColor;
            return 0;
        case ATTR_ACTIVE_CTRL:
            *value = p->activeCtrl;
            return 0;
        case ATTR_PANEL_PARENT:
            *value = p->parent;
            return 0;
        case ATTR_DEFAULT_CTRL: {
            auto it = p->kept.find(attribute);
            *value = it != p->kept.end() ? it->second : 0;  // none until the window names one
            return 0;
        }
        case ATTR_MENU_HEIGHT:
            *value = IsTabPage(*p) ? 0 : FromQt(MenuBarHeight(*p), Axis::Vertical, true);
            return 0;
        default: {
            auto it = p->kept.find(attribute);
            *value = it != p->kept.end()                                                    ? it->second
                     : (attribute == ATTR_PANEL_FLOATING || attribute == ATTR_DIMMED)       ? 0
                     : (attribute == ATTR_PANEL_HSCROLL || attribute == ATTR_PANEL_VSCROLL) ? 0
                                                                                            : 1;
            return 0;
        }
    }
}

}  // namespace

int SetPanelAttribute(int panel, int attribute, int value) {
    return SetPanelAttr(panel, attribute, value, nullptr);
}
int SetPanelAttribute(int panel, int attribute, std::string_view value) {
    std::string text(value);
    return SetPanelAttr(panel, attribute, 0, &text);
}
int GetPanelAttribute(int panel, int attribute, int* value) {
    if (!value) return UIE_BAD_VALUE;
    return GetPanelAttr(panel, attribute, value, nullptr);
}
int GetPanelAttribute(int panel, int attribute, std::string* value) {
    if (!value) return UIE_BAD_VALUE;
    int dummy = 0;
    (void)dummy;
    return GetPanelAttr(panel, attribute, nullptr, value);
}

int InstallPanelCallback(int panel, PanelCallbackPtr callback, void* callbackData) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    p->callback = callback;
    p->callbackData = callbackData;
    return 0;
}

int SetActivePanel(int panel) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    g_activePanel = panel;
    if (p->window && p->window->isVisible()) {
        Raise(p->window->window());
        if (!IsTabPage(*p)) MarkShown(panel);
    }
    return 0;
}

int GetActivePanel() {
    return FindPanel(g_activePanel) ? g_activePanel : 0;
}

int SetActiveCtrl(int panel, int control) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    Control* c = FindControl(panel, control);
    if (!c || !c->widget) return UIE_BAD_CONTROL;
    p->activeCtrl = control;
    // A window not touched since its opening keeps the focus off a control that a key changes.
    if (Control* choice = ProgramFocusChoice(*c); choice != c) {
        FocusForTyping(*choice);
        return 0;
    }
    c->widget->setFocus(Qt::OtherFocusReason);
    SelectForTyping(*c);
    return 0;
}

namespace gui {

bool MovesMachine(const Control& ctrl) {
    const auto it = ctrl.kept.find(ATTR_MOVES_MACHINE);
    return it != ctrl.kept.end() && it->second != 0;
}

void KeepFocusOffMotion(Panel& p) {
    if (!p.window) return;
    QWidget* fokus = p.window->focusWidget();
    for (const auto& [id, c] : p.controls) {
        if (!c->widget || !MovesMachine(*c) || c->userFocus) continue;
        if (fokus != c->widget && !(fokus && c->widget->isAncestorOf(fokus))) continue;
        if (Control* sicher = OpeningFocus(p); sicher && sicher != c.get())
            FocusForTyping(*sicher);
        else if (fokus)
            fokus->clearFocus();
        return;
    }
}

QWidget* TabFocusTarget(int panel, int control, bool forward) {
    Control* own = FindControl(panel, control);
    if (!own || !own->widget) return nullptr;
    QWidget* from = own->widget;
    while (from->focusProxy()) from = from->focusProxy();
    QWidget* top = from->window();
    const auto step = [forward](QWidget* w) {
        return forward ? w->nextInFocusChain() : w->previousInFocusChain();
    };
    // As Qt's own search: the first widget of the chain that takes the focus by Tab, shown and
    // enabled, whose focus proxy neither is the control nor leads back into the widget it stands for.
    for (QWidget* w = step(from); w && w != from; w = step(w)) {
        QWidget* ziel = w;
        while (ziel->focusProxy()) ziel = ziel->focusProxy();
        if (w->window() != top || ziel == from) continue;
        if (!ziel->isEnabled() || !(ziel->focusPolicy() & Qt::TabFocus)) continue;
        if (!w->isVisibleTo(top) || !w->isEnabled()) continue;
        if (ziel != w && (forward ? ziel->isAncestorOf(w) : w->isAncestorOf(ziel))) continue;
        // A control of the layer only: a widget of Qt's own (a tab bar) is not presumed.
        return OwningControl(ziel) ? ziel : nullptr;
    }
    return nullptr;
}

}  // namespace gui

int GetActiveCtrl(int panel) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    return FindControl(panel, p->activeCtrl) ? p->activeCtrl : 0;
}

int GetScreenSize(int* height, int* width) {
    if (!height || !width) return UIE_BAD_VALUE;
    if (!HaveApplication()) return UIE_NO_APPLICATION;
    const Panel* active = FindPanel(GetActivePanel());
    // The room of a window's client: the available area less the window manager's frame, down to
    // whole layout pixels, so that a window of this size fits with its title bar.
    // The estimate holds until a window is framed and the frame is known: the larger of the two on
    // each side keeps the size the same once the frame is known (a window sized to the first answer
    // is not sized again), unless the frame is larger than estimated.
    const QMargins known = WindowFrame(active), estimate = EstimatedFrame();
    const QMargins frame(std::max(known.left(), estimate.left()), std::max(known.top(), estimate.top()),
                         std::max(known.right(), estimate.right()),
                         std::max(known.bottom(), estimate.bottom()));
    const QRect r = AvailableArea(active).marginsRemoved(frame);
    *height = static_cast<int>(r.height() / PixelFactor(Axis::Vertical));
    *width = static_cast<int>(r.width() / PixelFactor(Axis::Horizontal));
    return 0;
}

namespace {

int g_clientDecorations = -1;

// Qt draws a Wayland window's title bar itself unless the compositor decorates (then a shown window
// has no frame margins) or the environment turns the decorations off.
bool ClientSideDecorations() {
    if (g_clientDecorations >= 0) return g_clientDecorations != 0;
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
    if (qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION")) return false;
    for (const auto& [handle, p] : Panels())
        if (p->window && !IsTabPage(*p) && p->window->isVisible())
            if (const QWindow* w = p->window->windowHandle()) return !w->frameMargins().isNull();
    return true;
}

}  // namespace

void SetClientSideDecorations(int drawn) {
    g_clientDecorations = drawn < 0 ? -1 : (drawn != 0 ? 1 : 0);
}

int GetTitleBarWidth(std::string_view title) {
    if (!HaveApplication()) return 0;
    // Without a window system (offscreen) no window has a title bar but the program's own.
    const bool selbst = ClientSideDecorations();
    if (!selbst && QGuiApplication::platformName() == QLatin1String("offscreen")) return 0;
    // The title in the title bar's bold font, beside the three buttons (minimise, maximise, close)
    // with their spacing and the borders on both sides, as Qt's Wayland decoration draws them. A
    // window manager's title bar (X11) also shows the window's icon and cuts a title that its
    // window is too narrow for: room for a fourth button.
    QFont font = QApplication::font();
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(ToQString(title).trimmed());
    const int knoepfe = (selbst ? 3 : 4) * (18 + 5), raender = 2 * (3 + 5), reserve = selbst ? 8 : 24;
    return FromQt(text + knoepfe + raender + reserve, Axis::Horizontal, true);
}
