// Printing on QPrinter and QPainter: one printout at a time, kept open across calls while
// ATTR_PRINT_EJECT_AFTER is 0; texts laid out line by line in a fixed-pitch font.
#include "platform/gui/printing.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <memory>

#include "platform/gui/dialog_language.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/stand_in.h"

namespace {

// Not all settings take effect at the same moment. Orientation and printerName are read only when
// a printout begins; font, charsPerLine and tabInterval are read at each text drawn; ejectAfter is
// read once a print has drawn. A change made while a printout is open therefore affects its later
// texts but not its orientation.
struct Settings {
    // Zero or less leaves the text at 10 points.
    int charsPerLine = -1;
    int ejectAfter = 1;
    int tabInterval = 8;
    std::string font;
    int orientation = 0;
    QString printerName;  // chosen in the last printer dialog
};

Settings& S() {
    static Settings settings;
    return settings;
}

// The painter draws on the printer, so the printer is declared first: members are destroyed in
// reverse order, and the painter must go while its device still exists.
struct Printout {
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    double y = 0.0;         // next free place on the page, in device pixels
    bool pageUsed = false;  // something was drawn on the present page
    // Set by a form feed. The page itself starts only when MakeRoom is next called, so a form feed
    // at the end of a text adds no blank page, and the request carries over to the next print of
    // the same open printout.
    bool newPagePending = false;
    int pages = 0;
};

// Null while no printout is open.
std::unique_ptr<Printout> g_printout;
int g_lastPages = 0;

// Asks the user for the printer. Under the scripted user the answer's text names a PDF file to
// print into (empty: the default printer). Returns 0 or UIE_CANCELLED.
int PrinterDialog(QPrinter& printer) {
    gui::ApplyDialogLanguage();
    int button = 0;
    std::string answer;
    if (gui::StandInAnswer({"print", "Print", "", {"Print", "Cancel"}}, &button, &answer)) {
        gui::ModalBoxCame();  // as the dialog shown would have come over every window
        if (button != 1) return UIE_CANCELLED;
        if (!answer.empty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(gui::ToQString(answer));
        }
        return 0;
    }
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) return UIE_CANCELLED;
    if (printer.outputFormat() == QPrinter::NativeFormat) S().printerName = printer.printerName();
    return 0;
}

// Does nothing when no printout is open. The page count is saved before the reset, since
// GetPrintedPageCount still reports it afterwards.
void EndPrintout() {
    if (!g_printout) return;
    g_printout->painter.end();
    g_lastPages = g_printout->pages;
    g_printout.reset();
}

// The printout to draw on: the open one, or a new one. Returns 0 or an error.
int BeginPrintout(std::string_view outputFile, bool confirmDialog) {
    // An open printout goes on as it began: the output file and the dialog flag of this call are
    // then ignored.
    if (g_printout) return 0;
    auto p = std::make_unique<Printout>();
    p->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *p->printer;
    printer.setPageOrientation(S().orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(gui::ToQString(outputFile));
    } else {
        if (!S().printerName.isEmpty()) printer.setPrinterName(S().printerName);
        if (confirmDialog) {
            if (int r = PrinterDialog(printer)) return r;
        }
        // Checked after the dialog, because the scripted answer may have turned the output into a
        // PDF file, which needs no installed printer.
        if (printer.outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinters().isEmpty())
            return UIE_IO_ERROR;
    }
    if (!p->painter.begin(&printer)) return UIE_IO_ERROR;
    p->pages = 1;
    // Published only once the painter has begun, so a cancelled dialog or a failure leaves no
    // half-open printout behind.
    g_printout = std::move(p);
    return 0;
}

// Room for `height` more device pixels on the page; starts a new page when needed.
void MakeRoom(double height) {
    // Needs an open printout. Callers must read p.y after this call, not before, as a new page
    // sets it back to 0.
    Printout& p = *g_printout;
    const double pageHeight = p.printer->pageLayout().paintRectPixels(p.printer->resolution()).height();
    // With a page height of 1000, y at 950 and a height of 60, 1010 exceeds 1000 and a new page
    // starts. The pageUsed test keeps something taller than a whole page from leaving an empty
    // page before it.
    if (p.newPagePending || (p.pageUsed && p.y + height > pageHeight)) {
        p.printer->newPage();
        ++p.pages;
        p.y = 0.0;
        p.pageUsed = false;
        p.newPagePending = false;
    }
}

QFont TextFont(const QPrinter& printer) {
    QFont font = S().font.empty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                  : QFont(gui::ToQString(S().font));
    font.setPointSizeF(10.0);
    if (S().charsPerLine > 0) {
        // Size the font so that charsPerLine characters fill the page width.
        const double width = printer.pageLayout().paintRectPixels(printer.resolution()).width();
        const double advance =
            QFontMetricsF(font, &printer).horizontalAdvance(QString(100, QChar('M'))) / 100.0;
        // Width grows in proportion to point size. If the page is 4800 wide, an M is 100 wide at
        // 10 points and 80 characters are wanted, the size is 10 * 4800 / (100 * 80) = 6 points.
        // It never goes below 1 point.
        if (advance > 0) font.setPointSizeF(std::max(1.0, 10.0 * width / (advance * S().charsPerLine)));
    }
    return font;
}

QString ExpandTabs(const QString& line) {
    QString out;
    for (QChar ch : line) {
        if (ch == '\t') {
            const int tab = S().tabInterval;
            // Fills up to the next tab stop: with an interval of 8, a tab after 3 characters adds
            // 5 spaces and one after 8 adds 8. The interval must not be 0; SetPrintAttribute
            // accepts only 1 to 80.
            out += QString(tab - static_cast<int>(out.size()) % tab, QChar(' '));
        } else {
            out += ch;
        }
    }
    return out;
}

void DrawText(const QString& text) {
    Printout& p = *g_printout;
    const QFont font = TextFont(*p.printer);
    p.painter.setFont(font);
    const QFontMetricsF metrics(font, p.printer.get());
    const double width = p.printer->pageLayout().paintRectPixels(p.printer->resolution()).width();
    const QStringList pages = text.split('\f');
    for (int k = 0; k < pages.size(); ++k) {
        if (k > 0) p.newPagePending = true;
        QStringList lines = pages[k].split('\n');
        if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();  // the text's closing line feed
        // Nothing is drawn for an empty part after a form feed, so several form feeds in a row
        // give a single page break.
        if (k > 0 && pages[k].isEmpty()) continue;
        for (const QString& raw : lines) {
            QString line = ExpandTabs(raw);
            if (line.endsWith('\r')) line.chop(1);
            // The body runs at least once, so an empty line still takes up its height. Each pass
            // takes at least one character of a non-empty line, even one wider than the page, so
            // the loop ends.
            do {  // wrap what does not fit the page width
                int n = static_cast<int>(line.size());
                while (n > 1 && metrics.horizontalAdvance(line.left(n)) > width) --n;
                MakeRoom(metrics.lineSpacing());
                // drawText places the baseline, hence the ascent added to the top of the line.
                p.painter.drawText(QPointF(0, p.y + metrics.ascent()), line.left(n));
                p.y += metrics.lineSpacing();
                p.pageUsed = true;
                line = line.mid(n);
            } while (!line.isEmpty());
        }
    }
}

void DrawPicture(const QPixmap& picture, int scaling) {
    Printout& p = *g_printout;
    const QRect page = p.printer->pageLayout().paintRectPixels(p.printer->resolution());
    // Counts a picture pixel as 1/96 inch. At 600 dots per inch the factor is 6.25, so a picture
    // 800 wide would take 5000; on a page 4800 wide it is reduced to a factor of 6. A nonzero
    // scaling fits the page width in either direction, enlarging small pictures too.
    double factor = p.printer->resolution() / 96.0;
    if (scaling != 0 || picture.width() * factor > page.width())
        factor = page.width() / double(picture.width());
    const double height = picture.height() * factor;
    MakeRoom(height);
    p.painter.drawPixmap(QRectF(0, p.y, picture.width() * factor, height), picture, QRectF(picture.rect()));
    p.y += height;
    p.pageUsed = true;
}

// Runs one print: begins or continues the printout, draws, and ends it unless it is to go on.
template <typename Draw>
int Print(std::string_view outputFile, bool confirmDialog, Draw draw) {
    if (!gui::HaveApplication()) return UIE_NO_APPLICATION;
    if (int r = BeginPrintout(outputFile, confirmDialog)) return r;
    draw();
    if (S().ejectAfter != 0) EndPrintout();
    return 0;
}

}  // namespace

int SetPrintAttribute(int attribute, int value) {
    switch (attribute) {
        case ATTR_PRINT_CHARS_PER_LINE:
            if (value < -1 || value > 1000) return UIE_BAD_VALUE;
            S().charsPerLine = value;
            return 0;
        case ATTR_PRINT_EJECT_AFTER:
            if (value != 0 && value != 1) return UIE_BAD_VALUE;
            S().ejectAfter = value;
            // Ends a printout held open by earlier prints at once, without waiting for another
            // print.
            if (value == 1) EndPrintout();
            return 0;
        case ATTR_PRINT_TAB_INTERVAL:
            if (value < 1 || value > 80) return UIE_BAD_VALUE;
            S().tabInterval = value;
            return 0;
        case ATTR_PRINT_ORIENTATION:
            if (value != 0 && value != 1) return UIE_BAD_VALUE;
            S().orientation = value;
            return 0;
        case ATTR_PRINT_TEXT_FONT:
            return UIE_BAD_VALUE;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
}

int SetPrintAttribute(int attribute, std::string_view value) {
    if (attribute != ATTR_PRINT_TEXT_FONT) {
        int dummy = 0;  // a number attribute given a text
        // The number getter serves as the test of whether the attribute exists: a known one was
        // given the wrong type of value, any other is unknown.
        return GetPrintAttribute(attribute, &dummy) == 0 ? UIE_BAD_VALUE : UIE_BAD_ATTRIBUTE;
    }
    // The name is not checked here; an empty one brings back the system's fixed-pitch font.
    S().font = std::string(value);
    return 0;
}

int GetPrintAttribute(int attribute, int* value) {
    if (!value) return UIE_BAD_VALUE;
    switch (attribute) {
        case ATTR_PRINT_CHARS_PER_LINE:
            *value = S().charsPerLine;
            return 0;
        case ATTR_PRINT_EJECT_AFTER:
            *value = S().ejectAfter;
            return 0;
        case ATTR_PRINT_TAB_INTERVAL:
            *value = S().tabInterval;
            return 0;
        case ATTR_PRINT_ORIENTATION:
            *value = S().orientation;
            return 0;
        case ATTR_PRINT_TEXT_FONT:
            return UIE_BAD_VALUE;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
}

int GetPrintAttribute(int attribute, std::string* value) {
    if (!value) return UIE_BAD_VALUE;
    if (attribute != ATTR_PRINT_TEXT_FONT) return UIE_BAD_ATTRIBUTE;
    *value = S().font;
    return 0;
}

int PrintTextBuffer(std::string_view text, std::string_view outputFile) {
    const QString t = gui::ToQString(text);
    return Print(outputFile, false, [&]() { DrawText(t); });
}

int PrintCtrl(int panel, int control, std::string_view outputFile, int scaling, int confirmDialog) {
    if (!gui::FindPanel(panel)) return UIE_BAD_PANEL;
    gui::Control* c = gui::FindControl(panel, control);
    if (!c || !c->widget) return UIE_BAD_CONTROL;
    // A text box is printed as text, with wrapping and page breaks, so scaling has no effect on
    // it.
    if (c->style == CTRL_TEXT_BOX) {
        const QString t = gui::ToQString(c->text);
        return Print(outputFile, confirmDialog != 0, [&]() {
            // DrawText would use up a blank line for an empty text. The printout is begun all the
            // same.
            if (!t.isEmpty()) DrawText(t);
        });
    }
    // Taken before Print, so the picture shows the control as it was before a printer dialog ran.
    const QPixmap picture = c->widget->grab();
    return Print(outputFile, confirmDialog != 0, [&]() { DrawPicture(picture, scaling); });
}

int PrintPanel(int panel, std::string_view outputFile, int scaling, int confirmDialog) {
    gui::Panel* p = gui::FindPanel(panel);
    if (!p || !p->client) return UIE_BAD_PANEL;
    const QPixmap picture = p->client->grab();
    return Print(outputFile, confirmDialog != 0, [&]() { DrawPicture(picture, scaling); });
}

int GetPrintedPageCount() {
    // For an open printout this is the count so far; a page still pending after a form feed is not
    // in it.
    return g_printout ? g_printout->pages : g_lastPages;
}
