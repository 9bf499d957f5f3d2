// Standard popups: message, question, up to three buttons, prompt, file selection; the wait cursor.
// Under the scripted user they take their answers from the script instead of showing. While the
// program ends (UserInterfaceEnding) each returns at once with the answer of its close box; one that
// is open then is closed by the end (quit_request.cpp).
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTranslator>

#include "platform/gui/dialog_language.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/stand_in.h"
#include "platform/util/charset.h"

namespace {

std::string WithoutMnemonic(std::string_view label) {
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '_' && i + 1 < label.size() && label[i + 1] == '_') {
            ++i;
            continue;
        }
        out += label[i];
    }
    return out;
}

// Qt's dialogs belong to the window on top, as the panels' popups do.
QWidget* DialogParent() {
    gui::ApplyDialogLanguage();
    if (QWidget* top = gui::WindowOnTop(0)) return top;
    gui::Panel* p = gui::FindPanel(GetActivePanel());
    return p && p->window ? p->window->window() : nullptr;
}

// Shows a message box with the given buttons; returns the 1-based number of the pressed button, 0
// when it was closed otherwise. `safe` (1-based, 0 none) has the focus, and Escape and the close box
// answer with it.
int ShowButtons(std::string_view title, std::string_view message, const std::vector<std::string>& labels,
                QMessageBox::Icon icon, std::size_t safe = 0) {
    QMessageBox box(icon, gui::ToQString(title), gui::ToQString(message), QMessageBox::NoButton,
                    DialogParent());
    std::vector<QPushButton*> buttons;
    for (const auto& label : labels)
        buttons.push_back(box.addButton(gui::ToQString(ToQtMnemonic(label)), QMessageBox::AcceptRole));
    if (safe > 0 && safe <= buttons.size()) {
        box.setDefaultButton(buttons[safe - 1]);
        box.setEscapeButton(buttons[safe - 1]);
    }
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return static_cast<int>(i) + 1;
    return 0;
}

bool Scripted(const char* kind, std::string_view title, std::string_view text,
              const std::vector<std::string>& buttons, int* button, std::string* answer) {
    gui::ApplyDialogLanguage();
    PopupRecord record{kind, std::string(title), std::string(text), {}};
    for (const auto& b : buttons) record.buttons.push_back(WithoutMnemonic(b));
    if (!gui::StandInAnswer(std::move(record), button, answer)) return false;
    gui::ModalBoxCame();  // as the box shown would have come over every window
    return true;
}

bool g_waitCursor = false;

const char* (*g_dialogLanguage)() = nullptr;

// The extension of a pattern of one kind of file ("*.par" gives "par"); empty for any other pattern.
QString PatternSuffix(std::string_view pattern) {
    const QString p = gui::ToQString(pattern).trimmed();
    if (!p.startsWith(QLatin1String("*.")) || p.size() < 3) return {};
    const QString suffix = p.mid(2);
    for (const QChar c : suffix)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_')) return {};
    return suffix;
}

// A new name saved without an extension gets the pattern's, so that a later load (which lists
// only files of that pattern) finds it; an existing file the user picked stays as it is.
QString WithPatternSuffix(const QString& chosen, std::string_view pattern) {
    const QString suffix = PatternSuffix(pattern);
    const QFileInfo info(chosen);
    if (suffix.isEmpty() || !info.suffix().isEmpty() || info.exists()) return chosen;
    return chosen + QLatin1Char('.') + suffix;
}

// Icons and type names of the file dialogs from a file's name and kind alone. Qt's own provider
// reads the first bytes of a file to tell its type, and such a read of a special file (/proc/kmsg,
// a FIFO nobody writes) never returns: the dialog's listing thread hangs, and the program with it
// when the closing dialog waits for that thread.
class NameOnlyIcons : public QFileIconProvider {
  public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) return icon(Drive);
        if (info.isDir()) return icon(Folder);
        const QIcon themed = QIcon::fromTheme(ByName(info).iconName());
        return themed.isNull() ? icon(File) : themed;
    }
    QString type(const QFileInfo& info) const override {
        // Qt's answer for anything but a file comes from the kind alone.
        if (!info.isFile() || info.isRoot()) return QFileIconProvider::type(info);
        const QMimeType mime = ByName(info);
        if (mime.isDefault() || mime.comment().isEmpty())
            return QCoreApplication::translate("QAbstractFileIconProvider", "File");
        return mime.comment();
    }

  private:
    // The type that the name gives (the default type when it gives none); never the contents.
    QMimeType ByName(const QFileInfo& info) const {
        const QList<QMimeType> types = mimes_.mimeTypesForFileName(info.fileName());
        return types.isEmpty() ? mimes_.mimeTypeForName(QStringLiteral("application/octet-stream"))
                               : types.first();
    }
    QMimeDatabase mimes_;
};

// Qt's file dialog, never the desktop's own (whose listing we cannot hold to that rule), with the
// icons above. Returns the chosen path, empty on Cancel.
QString ShowFileDialog(const QString& title, const QString& start, const QString& filter, bool save) {
    NameOnlyIcons icons;  // outlives the dialog and its listing thread
    const QFileInfo startInfo(start);
    const bool startIsFolder = startInfo.isDir();
    QFileDialog dialog(DialogParent(), title, startIsFolder ? start : startInfo.absolutePath(), filter);
    QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
    if (save) options |= QFileDialog::DontConfirmOverwrite;
    dialog.setOptions(options);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!startIsFolder) dialog.selectFile(startInfo.fileName());
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

int MessagePopup(std::string_view title, std::string_view message) {
    if (!gui::HaveApplication()) return UIE_NO_APPLICATION;
    if (UserInterfaceEnding()) return 0;
    int button = 0;
    if (Scripted("message", title, message, {"OK"}, &button, nullptr)) return 0;
    ShowButtons(title, message, {"OK"}, QMessageBox::Information);
    return 0;
}

int ConfirmPopup(std::string_view title, std::string_view message) {
    if (!gui::HaveApplication()) return UIE_NO_APPLICATION;
    if (UserInterfaceEnding()) return 0;  // No, as its close box answers
    int button = 0;
    if (Scripted("confirm", title, message, {"Yes", "No"}, &button, nullptr)) return button == 1 ? 1 : 0;
    // No is the default: a stray Return answers it.
    return ShowButtons(title, message, {"__Yes", "__No"}, QMessageBox::Question, 2) == 1 ? 1 : 0;
}

int GenericMessagePopup(std::string_view title, std::string_view message, std::string_view button1,
                        std::string_view button2, std::string_view button3) {
    if (!gui::HaveApplication()) return UIE_NO_APPLICATION;
    std::vector<std::string> labels;
    std::vector<int> numbers;
    const std::string_view all[3] = {button1, button2, button3};
    for (int i = 0; i < 3; ++i) {
        if (all[i].empty()) continue;
        labels.emplace_back(all[i]);
        numbers.push_back(i + 1);
    }
    if (labels.empty()) return UIE_BAD_VALUE;
    if (UserInterfaceEnding()) return VAL_NO_BUTTON;
    int button = 0;
    if (Scripted("generic", title, message, labels, &button, nullptr)) {
        // Only a button that the popup shows can be its answer.
        return std::find(numbers.begin(), numbers.end(), button) != numbers.end() ? button : VAL_NO_BUTTON;
    }
    int pressed = ShowButtons(title, message, labels, QMessageBox::NoIcon);
    return pressed > 0 ? numbers[static_cast<std::size_t>(pressed - 1)] : VAL_NO_BUTTON;
}

int PromptPopup(std::string_view title, std::string_view message, std::string* response, int maxLength) {
    if (!response) return UIE_BAD_VALUE;
    if (!gui::HaveApplication()) return UIE_NO_APPLICATION;
    if (UserInterfaceEnding()) return 0;
    int button = 0;
    std::string answer;
    bool ok = false;
    if (Scripted("prompt", title, message, {"OK", "Cancel"}, &button, &answer)) {
        ok = button == 1;
    } else {
        QString text = QInputDialog::getText(DialogParent(), gui::ToQString(title), gui::ToQString(message),
                                             QLineEdit::Normal, QString(), &ok);
        answer = gui::ToStd(text);
    }
    if (!ok) return 0;
    *response = maxLength >= 0 ? Utf8Cut(answer, static_cast<std::size_t>(maxLength)) : answer;
    return 1;
}

int FileSelectPopup(std::string_view directory, std::string_view defaultName, std::string_view pattern,
                    std::string_view title, int mode, std::string* path) {
    if (!path) return UIE_BAD_VALUE;
    if (mode != VAL_LOAD_BUTTON && mode != VAL_SAVE_BUTTON) return UIE_BAD_VALUE;
    if (!gui::HaveApplication()) return UIE_NO_APPLICATION;
    if (UserInterfaceEnding()) return VAL_NO_FILE_SELECTED;
    const bool save = mode == VAL_SAVE_BUTTON;
    QString dir = directory.empty() ? QDir::currentPath() : gui::ToQString(directory);
    int button = 0;
    std::string answer;
    QString chosen;
    if (Scripted("file", title, pattern, {save ? "Save" : "Load", "Cancel"}, &button, &answer)) {
        if (button != 1 || answer.empty()) return VAL_NO_FILE_SELECTED;
        chosen = gui::ToQString(answer);
        if (QFileInfo(chosen).isRelative()) chosen = QDir(dir).filePath(chosen);
        if (!save && !QFileInfo(chosen).isFile()) return VAL_NO_FILE_SELECTED;  // a load needs a file
    } else {
        QString start = QDir(dir).filePath(gui::ToQString(defaultName));
        QString filter = pattern.empty() ? QString() : gui::ToQString(pattern);
        chosen = ShowFileDialog(gui::ToQString(title), start, filter, save);
        if (chosen.isEmpty()) return VAL_NO_FILE_SELECTED;
    }
    if (save) chosen = WithPatternSuffix(chosen, pattern);
    *path = gui::ToStd(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
    return QFileInfo(chosen).exists() ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
}

int SetWaitCursor(int on) {
    if (!gui::HaveApplication()) return UIE_NO_APPLICATION;
    const bool want = on != 0;
    if (want == g_waitCursor) return 0;
    g_waitCursor = want;
    if (want)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    return 0;
}

int GetWaitCursorState() {
    return g_waitCursor ? 1 : 0;
}

void SetDialogLanguageHook(const char* (*language)()) {
    g_dialogLanguage = language;
}

namespace gui {

void ApplyDialogLanguage() {
    static QTranslator* translator = nullptr;
    static QString loaded;
    if (!HaveApplication()) return;
    const QString wanted = g_dialogLanguage ? QString::fromLatin1(g_dialogLanguage()) : QString();
    if (wanted == loaded) return;
    loaded = wanted;
    if (!translator) translator = new QTranslator(QCoreApplication::instance());
    QCoreApplication::removeTranslator(translator);
    // English is Qt's own language; a missing translation file leaves the dialogs English.
    if (wanted.isEmpty() || wanted == QLatin1String("en")) return;
    if (translator->load(QLatin1String("qtbase_") + wanted,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

}  // namespace gui
