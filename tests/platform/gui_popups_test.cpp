// Popups answered by script, menu bars, and a panel grabbed into a PNG file.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/gui/dialog_language.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "support/scripted_user.h"

namespace {

// A fresh directory of this test's own.
std::string TestDir() {
    char pattern[] = "/tmp/terv-gui-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? std::string(made) : std::string(".");
}

class GuiPopups : public ::testing::Test {
  protected:
    void SetUp() override { ScriptBegin(); }
    void TearDown() override { ScriptEnd(); }
};

TEST_F(GuiPopups, AnswersComeFromTheScriptAndEveryPopupIsRecorded) {
    ScriptAnswerPopup(1);  // message: any
    ScriptAnswerPopup(0);  // confirm: No
    ScriptAnswerPopup(1);  // confirm: Yes
    ScriptAnswerPopup(3);  // generic: third button
    ScriptAnswerPopup(3);  // generic without a third button
    EXPECT_EQ(MessagePopup(" TERV Mitteilung", "Die Datei\n\"x.chm\"\nfehlt"), 0);
    EXPECT_EQ(ConfirmPopup("Frage", "Beenden?"), 0);
    EXPECT_EQ(ConfirmPopup("Frage", "Beenden?"), 1);
    EXPECT_EQ(GenericMessagePopup("G", "Wählen", "__Ja", "__Nein", "__Abbrechen"), 3);
    EXPECT_EQ(GenericMessagePopup("G", "Wählen", "__Ja", "__Nein", ""), VAL_NO_BUTTON);
    const auto& shown = ScriptPopups();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].kind, "message");
    EXPECT_EQ(shown[0].title, " TERV Mitteilung");
    EXPECT_EQ(shown[0].text, "Die Datei\n\"x.chm\"\nfehlt");
    EXPECT_EQ(shown[3].buttons, (std::vector<std::string>{"Ja", "Nein", "Abbrechen"}));
    EXPECT_EQ(shown[4].buttons.size(), 2u);
    EXPECT_EQ(ScriptUnansweredPopups(), 0);
    // A popup without a queued answer takes its cancel result and is counted.
    EXPECT_EQ(ConfirmPopup("Frage", "Noch einmal?"), 0);
    EXPECT_EQ(ScriptUnansweredPopups(), 1);
}

TEST_F(GuiPopups, PromptIsCutToItsMaximumAndCancelLeavesTheResponse) {
    ScriptAnswerPopup(1, "Größenangabe");
    ScriptAnswerPopup(0, "ignored");
    std::string response = "before";
    EXPECT_EQ(PromptPopup("P", "Name?", &response, 5), 1);
    EXPECT_EQ(response, "Größe");
    response = "before";
    EXPECT_EQ(PromptPopup("P", "Name?", &response, 5), 0);
    EXPECT_EQ(response, "before");
    EXPECT_EQ(PromptPopup("P", "Name?", nullptr, 5), UIE_BAD_VALUE);
}

TEST_F(GuiPopups, FileSelectionTellsExistingFromNewFiles) {
    const std::string dir = TestDir();
    { std::ofstream(dir + "/da.par") << "x"; }
    struct Case {
        const char* name;
        int mode;
        int button;
        std::string answer;
        int expected;
    };
    const std::vector<Case> cases = {
        {"load existing", VAL_LOAD_BUTTON, 1, "da.par", VAL_EXISTING_FILE_SELECTED},
        {"load missing", VAL_LOAD_BUTTON, 1, "fehlt.par", VAL_NO_FILE_SELECTED},
        {"save new", VAL_SAVE_BUTTON, 1, "neu.par", VAL_NEW_FILE_SELECTED},
        {"save over existing", VAL_SAVE_BUTTON, 1, dir + "/da.par", VAL_EXISTING_FILE_SELECTED},
        {"cancel", VAL_SAVE_BUTTON, 0, "neu.par", VAL_NO_FILE_SELECTED},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        ScriptAnswerPopup(tc.button, tc.answer);
        std::string path;
        EXPECT_EQ(FileSelectPopup(dir, "neu.par", "*.par", "Datei", tc.mode, &path), tc.expected);
        if (tc.expected != VAL_NO_FILE_SELECTED) {
            EXPECT_EQ(path.substr(0, dir.size()), dir);
        }
    }
    EXPECT_EQ(ScriptPopups().back().text, "*.par");
    std::string path;
    EXPECT_EQ(FileSelectPopup(dir, "", "*.par", "x", 7, &path), UIE_BAD_VALUE);
}

// A new name saved without an extension takes the pattern's, so that loading (which lists only
// that pattern) sees the file; a typed extension and an existing file picked stay, and loading
// never changes the name.
TEST_F(GuiPopups, FileSelectionSavesWithThePatternsExtension) {
    const std::string dir = TestDir();
    { std::ofstream(dir + "/da.par") << "x"; }
    { std::ofstream(dir + "/roh") << "x"; }
    struct Case {
        const char* name;
        int mode;
        const char* pattern;
        const char* answer;
        const char* file;
        int expected;
    };
    const Case cases[] = {
        {"save without extension", VAL_SAVE_BUTTON, "*.par", "demo1", "demo1.par", VAL_NEW_FILE_SELECTED},
        {"report without extension", VAL_SAVE_BUTTON, "*.txt", "report1", "report1.txt",
         VAL_NEW_FILE_SELECTED},
        {"existing once extended", VAL_SAVE_BUTTON, "*.par", "da", "da.par", VAL_EXISTING_FILE_SELECTED},
        {"typed extension kept", VAL_SAVE_BUTTON, "*.par", "demo1.txt", "demo1.txt", VAL_NEW_FILE_SELECTED},
        {"no single pattern", VAL_SAVE_BUTTON, "*", "demo1", "demo1", VAL_NEW_FILE_SELECTED},
        {"existing file picked as it is", VAL_SAVE_BUTTON, "*.par", "roh", "roh", VAL_EXISTING_FILE_SELECTED},
        {"load keeps the name", VAL_LOAD_BUTTON, "*.par", "roh", "roh", VAL_EXISTING_FILE_SELECTED},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        ScriptAnswerPopup(1, tc.answer);
        std::string path;
        EXPECT_EQ(FileSelectPopup(dir, "", tc.pattern, "Datei", tc.mode, &path), tc.expected);
        EXPECT_EQ(path, dir + "/" + tc.file);
    }
}

// Qt's own dialogs speak the interface's language: before a file or printer dialog, Qt's
// translations of the language that the hook names are in place; English needs none.
const char* g_language = "en";

TEST_F(GuiPopups, QtDialogsSpeakTheChosenLanguage) {
    SetDialogLanguageHook([] { return g_language; });
    struct Case {
        const char* language;
        const char* cancel;
    };
    const Case cases[] = {{"de", "Abbrechen"}, {"fr", "Annuler"}, {"en", "Cancel"}, {"de", "Abbrechen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        g_language = c.language;
        ScriptAnswerPopup(0);
        std::string path;
        FileSelectPopup("", "", "*.par", "Datei", VAL_LOAD_BUTTON, &path);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), c.cancel);
    }
    g_language = "en";
    ScriptAnswerPopup(0);
    std::string path;
    FileSelectPopup("", "", "*.par", "Datei", VAL_LOAD_BUTTON, &path);
    SetDialogLanguageHook(nullptr);
}

// The file dialog (Qt's own, not scripted here) never reads a file to choose its icon or type: the
// user goes to a folder that holds a FIFO (a read of it waits for a writer for ever) and a file
// whose name tells no type (Qt would read its first bytes); both are listed with their types,
// nothing in the folder is opened, and the dialog closes at once.
TEST(GuiFileDialog, ListsAFolderWithAFifoWithoutOpeningItsFiles) {
    const std::string dir = TestDir();
    const QString folder = QString::fromStdString(dir + "/liste");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::mkfifo((folder + "/fifo").toLocal8Bit().constData(), 0600), 0);
    std::ofstream(dir + "/liste/probe") << "%PDF-1.4\n";
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.toLocal8Bit().constData(), IN_OPEN), 0);

    bool shown = false, listed = false;
    QStringList types;
    QPointer<QFileDialog> seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
        if (!model) return;
        if (!seen) {
            seen = dialog;
            shown = true;
            dialog->setDirectory(folder);  // the user goes to the folder
        }
        types.clear();
        for (const char* name : {"/fifo", "/probe"}) types << model->type(model->index(folder + name));
        if (types.contains(QString())) return;  // not listed yet
        listed = true;
        dialog->reject();
    });
    poll.start();
    // A dialog that never lists the folder is closed after a bound, so that the test ends.
    QTimer::singleShot(20000, [&]() {
        if (seen) seen->reject();
    });
    std::string path;
    EXPECT_EQ(FileSelectPopup(dir, "", "", "Datei", VAL_LOAD_BUTTON, &path), VAL_NO_FILE_SELECTED);
    poll.stop();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(listed) << types.join(QLatin1Char('|')).toStdString();

    alignas(inotify_event) char buffer[4096];
    std::vector<std::string> opened;
    for (;;) {
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && (event->mask & IN_OPEN)) opened.emplace_back(event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    EXPECT_TRUE(opened.empty()) << opened.front();
}

// The question's No has the focus, so that a Return that was meant for something else answers No.
TEST(GuiConfirm, ReturnAnswersNo) {
    QString fokus;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        QWidget* box = QApplication::activeModalWidget();
        QWidget* knopf = box ? box->focusWidget() : nullptr;
        auto* taste = qobject_cast<QPushButton*>(knopf);
        if (!taste) return;
        poll.stop();
        fokus = taste->text();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(taste, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(taste, &release);
    });
    poll.start();
    // A box that the key left open is closed after a bound, so that the test ends.
    QTimer::singleShot(20000, []() {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    EXPECT_EQ(ConfirmPopup("Frage", "Weiterfahren?"), 0);
    EXPECT_EQ(fokus, QStringLiteral("&No"));
}

TEST_F(GuiPopups, WaitCursorState) {
    EXPECT_EQ(GetWaitCursorState(), 0);
    SetWaitCursor(1);
    SetWaitCursor(1);  // a second switch-on does not stack
    EXPECT_EQ(GetWaitCursorState(), 1);
    SetWaitCursor(0);
    EXPECT_EQ(GetWaitCursorState(), 0);
}

int g_menuPicks = 0;
int g_lastItem = 0;
void MenuCb(int, int item, void*, int) {
    ++g_menuPicks;
    g_lastItem = item;
}

TEST_F(GuiPopups, MenuBarFromDescriptionWithCallbacksByNameAndRuntimeChanges) {
    RegisterGuiTestPanelFile();
    RegisterMenuCallback("GuiTestMenuCb", MenuCb);
    int panel = NewPanel(0, "Hauptfenster", 0, 0, 200, 400);
    int bar = LoadMenuBar(panel, "guitest.uir", GUITEST_MENUBAR);
    ASSERT_GT(bar, 0);
    EXPECT_EQ(GetPanelMenuBar(panel), bar);
    DisplayPanel(panel);
    g_menuPicks = 0;
    ASSERT_EQ(ScriptMenuPick(bar, GUITEST_ITEM_OPEN), 0);
    EXPECT_EQ(g_menuPicks, 1);
    EXPECT_EQ(g_lastItem, GUITEST_ITEM_OPEN);
    // An item without callback becomes a user event.
    ASSERT_EQ(ScriptMenuPick(bar, GUITEST_ITEM_QUIT), 0);
    int p = 0, c = 0;
    EXPECT_EQ(GetUserEvent(0, &p, &c), EVENT_MENU_ITEM);
    EXPECT_EQ(p, bar);
    EXPECT_EQ(c, GUITEST_ITEM_QUIT);
    // Labels, dimming and check marks at run time.
    ASSERT_EQ(SetMenuBarAttribute(bar, GUITEST_ITEM_OPEN, ATTR_ITEM_NAME, "Ö__ffnen..."), 0);
    std::string name;
    ASSERT_EQ(GetMenuBarAttribute(bar, GUITEST_ITEM_OPEN, ATTR_ITEM_NAME, &name), 0);
    EXPECT_EQ(name, "Ö__ffnen...");
    ASSERT_EQ(SetMenuBarAttribute(bar, GUITEST_ITEM_OPEN, ATTR_ITEM_DIMMED, 1), 0);
    EXPECT_EQ(ScriptMenuPick(bar, GUITEST_ITEM_OPEN), UIE_BAD_STATE);
    EXPECT_EQ(g_menuPicks, 1);
    ASSERT_EQ(SetMenuBarAttribute(bar, GUITEST_ITEM_ABOUT, ATTR_ITEM_CHECKED, 1), 0);
    int checked = 0;
    GetMenuBarAttribute(bar, GUITEST_ITEM_ABOUT, ATTR_ITEM_CHECKED, &checked);
    EXPECT_EQ(checked, 1);
    // Items and separators inserted and removed.
    int sep = InsertSeparator(bar, GUITEST_MENU_FILE, GUITEST_ITEM_QUIT);
    ASSERT_GT(sep, 0);
    int added = NewMenuItem(bar, GUITEST_MENU_FILE, sep, "Werkseinstellungen", MenuCb, nullptr);
    ASSERT_GT(added, 0);
    ASSERT_EQ(ScriptMenuPick(bar, added), 0);
    EXPECT_EQ(g_lastItem, added);
    ASSERT_EQ(DiscardMenuItem(bar, added), 0);
    ASSERT_EQ(DiscardMenuItem(bar, sep), 0);
    EXPECT_EQ(ScriptMenuPick(bar, added), UIE_BAD_MENU_ITEM);
    ASSERT_EQ(DiscardMenu(bar, GUITEST_MENU_HELP), 0);
    EXPECT_EQ(SetMenuBarAttribute(bar, GUITEST_ITEM_ABOUT, ATTR_ITEM_DIMMED, 1), UIE_BAD_MENU_ITEM);
    EXPECT_EQ(NewMenuItem(bar, GUITEST_ITEM_QUIT, -1, "x", nullptr, nullptr), UIE_BAD_MENU_ITEM);
    EXPECT_EQ(NewMenuItem(bar, GUITEST_MENU_FILE, 9999, "x", nullptr, nullptr), UIE_BAD_MENU_ITEM);
    EXPECT_EQ(SetMenuBarAttribute(bar, GUITEST_ITEM_QUIT, ATTR_ITEM_NAME, 1), UIE_BAD_VALUE);
    EXPECT_EQ(LoadMenuBar(panel, "guitest.uir", 77), UIE_NOT_FOUND);
    DiscardPanel(panel);
    EXPECT_EQ(ScriptMenuPick(bar, GUITEST_ITEM_QUIT), UIE_BAD_PANEL);  // went with its panel
}

// A menu pick is a click on the menu's title and one on its item: while a modal popup is up the
// menu bar below it takes no click, as for a user; once the popup is gone it does again.
TEST_F(GuiPopups, AMenuPickWhileAModalPopupIsUpIsBlocked) {
    RegisterGuiTestPanelFile();
    RegisterMenuCallback("GuiTestMenuCb", MenuCb);
    const int panel = NewPanel(0, "Hauptfenster", 0, 0, 200, 400);
    const int bar = LoadMenuBar(panel, "guitest.uir", GUITEST_MENUBAR);
    ASSERT_GT(bar, 0);
    DisplayPanel(panel);
    const int popup = NewPanel(0, "Rampen", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 100, 200);
    InstallPopup(popup);
    g_menuPicks = 0;
    EXPECT_EQ(ScriptMenuPick(bar, GUITEST_ITEM_OPEN), UIE_BAD_STATE);
    EXPECT_EQ(g_menuPicks, 0);
    RemovePopup(0);
    DiscardPanel(popup);
    EXPECT_EQ(ScriptMenuPick(bar, GUITEST_ITEM_OPEN), 0);
    EXPECT_EQ(g_menuPicks, 1);
    // The menu closed behind the pick: the next click on the panel is the panel's.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    DiscardPanel(panel);
}

// Input for a panel that is not on screen is none that a user could give: the test that asks for
// it fails, and nothing reaches the panel.
TEST_F(GuiPopups, InputForAPanelThatIsNotOnScreenFailsTheTest) {
    const int panel = NewPanel(0, "Unsichtbar", 0, 0, 100, 200);
    const int button = NewCtrl(panel, CTRL_COMMAND_BUTTON, "OK", 10, 10);
    const int field = NewCtrl(panel, CTRL_STRING, "Text", 40, 10);
    EXPECT_NONFATAL_FAILURE(ScriptCommit(panel, button), "not on screen");
    EXPECT_NONFATAL_FAILURE(ScriptKey(panel, field, 'a'), "not on screen");
    EXPECT_NONFATAL_FAILURE(ScriptClose(panel), "not on screen");
    int p = 0, c = 0;
    EXPECT_EQ(GetUserEvent(0, &p, &c), 0);
    std::string text;
    GetCtrlVal(panel, field, &text);
    EXPECT_EQ(text, "");
    DiscardPanel(panel);
}

TEST_F(GuiPopups, GrabbedPanelShowsTheLampInItsOnColour) {
    int panel = NewPanel(0, "Lampe", 0, 0, 60, 80);
    SetPanelAttribute(panel, ATTR_BACKCOLOR, VAL_WHITE);
    int led = NewCtrl(panel, CTRL_LED, "", 20, 30);
    SetCtrlAttribute(panel, led, ATTR_ON_COLOR, VAL_RED);
    SetCtrlAttribute(panel, led, ATTR_OFF_COLOR, VAL_BLUE);
    SetCtrlVal(panel, led, 1);
    DisplayPanel(panel);
    const std::string file = TestDir() + "/lamp.png";
    ASSERT_EQ(ScriptGrabPanel(panel, file), 0);
    QImage image(QString::fromStdString(file));
    ASSERT_FALSE(image.isNull());
    const QColor centre = ScriptPixelColor(image, 30 + 7, 20 + 7);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.blue(), 60);
    EXPECT_GT(ScriptPixelColor(image, 5, 5).blue(), 200);  // the white background around it

    SetCtrlVal(panel, led, 0);
    ASSERT_EQ(ScriptGrabPanel(panel, file), 0);
    image = QImage(QString::fromStdString(file));
    EXPECT_GT(ScriptPixelColor(image, 37, 27).blue(), 200);
    EXPECT_LT(ScriptPixelColor(image, 37, 27).red(), 60);
    EXPECT_EQ(ScriptGrabPanel(9999, file), UIE_BAD_PANEL);
    EXPECT_EQ(ScriptGrabPanel(panel, "/nonexistent-dir/x.png"), UIE_NOT_FOUND);
    DiscardPanel(panel);
}

}  // namespace
