// Help files handed to the desktop's viewer; WinHelp files refused with a message.
#include "platform/gui/help_viewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/stand_in.h"

namespace {

int Open(std::string_view helpFile, int command, int data) {
    if (!gui::HaveApplication()) return UIE_NO_APPLICATION;
    const QFileInfo info(gui::ToQString(helpFile));
    // isFile() is false for a directory too, so only an existing file gets past here.
    if (helpFile.empty() || !info.isFile()) return UIE_NOT_FOUND;
    // suffix() is what follows the last dot: "Guide.HLP" is refused, "guide.hlp.txt" is not.
    if (info.suffix().compare("hlp", Qt::CaseInsensitive) == 0) {
        MessagePopup("Help", "The help file\n\"" + std::string(helpFile) +
                                 "\"\nis a WinHelp file, which cannot be shown on this system.");
        return UIE_NOT_SUPPORTED;
    }
    if (gui::StandInOpenHelp(std::string(helpFile), command, data)) return 0;
    // The absolute path resolves a relative name against this program's working directory, not the
    // viewer's.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? 0 : UIE_IO_ERROR;
}

}  // namespace

int ShowHtmlHelp(std::string_view helpFile, int command, int data) {
    // Checked before the file, so an unknown command gives UIE_BAD_VALUE even when the file is
    // missing.
    if (command != VAL_HTMLHELP_CONTENTS && command != VAL_HTMLHELP_CONTEXT) return UIE_BAD_VALUE;
    return Open(helpFile, command, data);
}

int SystemHelp(std::string_view helpFile, int command, int data, std::string_view additional) {
    (void)additional;  // a desktop viewer cannot be given an index key
    if (command != VAL_HELP_CONTEXT && command != VAL_HELP_CONTENTS && command != VAL_HELP_PARTIAL_KEY)
        return UIE_BAD_VALUE;
    return Open(helpFile, command, data);
}
