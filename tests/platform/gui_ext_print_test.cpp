// Printing into PDF files (pages counted in the file), a printout kept open across calls, the
// printer dialog answered by the scripted user; help files handed to the viewer or refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cstdlib>
#include <string>

#include "platform/gui/gui.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/printing.h"
#include "support/scripted_user.h"

namespace {

// Gives each test its own scratch directory for the PDF files. The print attributes are set
// without any handle, so a value one test leaves behind would still be in force for the next; a
// test that changes an attribute must see that it is put back.
class GuiPrint : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        // mkdtemp replaces the six X in place, so the pattern has to be a writable string.
        // TERV_TEST_OUTPUT moves the directory elsewhere, provided mkpath finds or can create that
        // base.
        std::string pattern = "/tmp/terv-print-XXXXXX";
        if (const char* base = std::getenv("TERV_TEST_OUTPUT"); base && QDir().mkpath(base))
            pattern = std::string(base) + "/print-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // Besides restoring the setting, this finishes a printout that a failed test left open,
        // before the directory holding its file is deleted.
        SetPrintAttribute(ATTR_PRINT_EJECT_AFTER, 1);
        SetPrintAttribute(ATTR_PRINT_CHARS_PER_LINE, -1);
        QDir(QString::fromStdString(dir)).removeRecursively();
        ScriptEnd();
    }
    // Builds the path and creates nothing, so the same call also serves for names that must not
    // exist.
    std::string File(const char* name) const { return dir + "/" + name; }
    // Page objects in a PDF file ("/Type /Page", not "/Type /Pages"); -1 when it cannot be read.
    static int Pages(const std::string& path) {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly)) return -1;
        // Latin-1 maps every byte to one character, so the binary parts of the PDF cannot upset
        // the decoding before the search.
        const QString content = QString::fromLatin1(f.readAll());
        return static_cast<int>(content.count(QRegularExpression("/Type\\s*/Page(?![s\\w])")));
    }
    std::string dir;
};

TEST_F(GuiPrint, AThreePageTextMakesAThreePagePdf) {
    const std::string pdf = File("three.pdf");
    // Three form feeds, but three pages and not four: the first two start pages two and three, the
    // last one merely ends page three.
    ASSERT_EQ(PrintTextBuffer("Seite eins\nzweite Zeile\fSeite zwei\fSeite drei\n\f", pdf), 0);
    EXPECT_EQ(Pages(pdf), 3);  // the closing form feed opens no empty page
    EXPECT_EQ(GetPrintedPageCount(), 3);
}

TEST_F(GuiPrint, LongTextsFlowOntoFurtherPages) {
    std::string text;
    for (int i = 0; i < 10; ++i) text += "Zeile " + std::to_string(i) + "\n";
    ASSERT_EQ(PrintTextBuffer(text, File("short.pdf")), 0);
    EXPECT_EQ(Pages(File("short.pdf")), 1);
    for (int i = 10; i < 400; ++i) text += "Zeile " + std::to_string(i) + "\n";
    ASSERT_EQ(PrintTextBuffer(text, File("long.pdf")), 0);
    const int pages = Pages(File("long.pdf"));
    EXPECT_GE(pages, 3);
    // Twice the characters per line: a smaller font, so fewer pages.
    ASSERT_EQ(SetPrintAttribute(ATTR_PRINT_CHARS_PER_LINE, 200), 0);
    ASSERT_EQ(PrintTextBuffer(text, File("small.pdf")), 0);
    EXPECT_LT(Pages(File("small.pdf")), pages);
}

TEST_F(GuiPrint, APrintoutStaysOpenUntilEjectAfterIsSetAgain) {
    const std::string pdf = File("report.pdf");
    // With eject-after at 0 the first call opens the printout and the next ones add to it.
    // "\fAnhang" begins with a form feed, which puts it on page 2.
    ASSERT_EQ(SetPrintAttribute(ATTR_PRINT_EJECT_AFTER, 0), 0);
    ASSERT_EQ(PrintTextBuffer("Titel  Version 1.5", pdf), 0);
    // Later lines go to the same printout, whatever file they name.
    ASSERT_EQ(PrintTextBuffer("Zeile 2", ""), 0);
    ASSERT_EQ(PrintTextBuffer("\fAnhang", ""), 0);
    EXPECT_EQ(GetPrintedPageCount(), 2);
    // Setting the attribute back to 1 completes the file; the pages in it are counted only after
    // this, while the printed page count above can be read with the printout still open.
    ASSERT_EQ(SetPrintAttribute(ATTR_PRINT_EJECT_AFTER, 1), 0);
    EXPECT_EQ(Pages(pdf), 2);
}

TEST_F(GuiPrint, ThePrinterDialogAnsweredByTheUser) {
    const int panel = NewPanel(0, "Output", 0, 0, 100, 200);
    const int box = NewCtrl(panel, CTRL_TEXT_BOX, "", 0, 0);
    SetCtrlVal(panel, box, "Eine Zeile");
    // The answer has to be scripted before the call, because PrintCtrl returns only once the
    // dialog is answered.
    ScriptAnswerPopup(0);  // Cancel
    EXPECT_EQ(PrintCtrl(panel, box, "", 1, 1), UIE_CANCELLED);
    ASSERT_EQ(ScriptPopups().size(), 1u);
    EXPECT_EQ(ScriptPopups()[0].kind, "print");
    const std::string pdf = File("chosen.pdf");
    ScriptAnswerPopup(1, pdf);  // the user chose to print into a file
    // The name passed is empty, so the file comes from the path in the user's answer.
    ASSERT_EQ(PrintCtrl(panel, box, "", 1, 1), 0);
    EXPECT_EQ(Pages(pdf), 1);
    ASSERT_EQ(PrintPanel(panel, File("panel.pdf"), 1, 0), 0);
    EXPECT_EQ(Pages(File("panel.pdf")), 1);
    EXPECT_EQ(PrintCtrl(panel, 999, File("x.pdf"), 1, 0), UIE_BAD_CONTROL);
    EXPECT_EQ(PrintPanel(-4, File("x.pdf"), 1, 0), UIE_BAD_PANEL);
    DiscardPanel(panel);
}

TEST_F(GuiPrint, AFileThatCannotBeWrittenAndBadAttributes) {
    EXPECT_EQ(PrintTextBuffer("x", File("missing/dir/out.pdf")), UIE_IO_ERROR);
    struct Case {
        int attribute;
        int value;
        int expected;
    };
    // The refused rows change nothing that needs undoing, but orientation 1 is accepted and stays
    // set until it is put back after the loop.
    const Case cases[] = {{ATTR_PRINT_EJECT_AFTER, 2, UIE_BAD_VALUE},
                          {ATTR_PRINT_TAB_INTERVAL, 0, UIE_BAD_VALUE},
                          {ATTR_PRINT_CHARS_PER_LINE, -2, UIE_BAD_VALUE},
                          {ATTR_PRINT_ORIENTATION, 1, 0},
                          {9999, 1, UIE_BAD_ATTRIBUTE}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.attribute);
        EXPECT_EQ(SetPrintAttribute(tc.attribute, tc.value), tc.expected);
    }
    // TearDown restores neither the orientation nor the font, so this test resets both itself.
    SetPrintAttribute(ATTR_PRINT_ORIENTATION, 0);
    EXPECT_EQ(SetPrintAttribute(ATTR_PRINT_TEXT_FONT, "Courier"), 0);
    std::string font;
    GetPrintAttribute(ATTR_PRINT_TEXT_FONT, &font);
    EXPECT_EQ(font, "Courier");
    SetPrintAttribute(ATTR_PRINT_TEXT_FONT, "");
}

TEST_F(GuiPrint, HelpFilesOpenInTheViewerOrAreRefused) {
    // The files stay empty: they just have to exist, since a missing one is answered with
    // UIE_NOT_FOUND.
    for (const char* name : {"terv.chm", "steps.html", "terv.hlp"}) {
        QFile f(QString::fromStdString(File(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Must come before the table below, whose initialisers already make the help calls.
    ScriptClearHelpRequests();
    struct Case {
        const char* name;
        int result;
        int expected;
    };
    // The calls run while the array is initialised, in the order of the rows; the loop afterwards
    // merely compares the stored results. The recorded requests therefore follow row order.
    const Case cases[] = {
        {"html help topic", ShowHtmlHelp(File("terv.chm"), VAL_HTMLHELP_CONTEXT, 4200), 0},
        {"html help contents", ShowHtmlHelp(File("terv.chm"), VAL_HTMLHELP_CONTENTS, 0), 0},
        {"html file index", SystemHelp(File("steps.html"), VAL_HELP_PARTIAL_KEY, 0, ""), 0},
        {"missing file", ShowHtmlHelp(File("StepByStepDt.chm"), VAL_HTMLHELP_CONTEXT, 6000), UIE_NOT_FOUND},
        {"unknown command", ShowHtmlHelp(File("terv.chm"), 2, 0), UIE_BAD_VALUE},
        {"winhelp", SystemHelp(File("terv.hlp"), VAL_HELP_CONTEXT, 50, ""), UIE_NOT_SUPPORTED},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(tc.result, tc.expected);
    }
    const auto& requests = ScriptHelpRequests();
    // The first three rows were accepted and recorded; the missing file, the unknown command and
    // the WinHelp file left no request.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].file, File("terv.chm"));
    EXPECT_EQ(requests[0].command, VAL_HTMLHELP_CONTEXT);
    EXPECT_EQ(requests[0].data, 4200);
    EXPECT_EQ(requests[2].command, VAL_HELP_PARTIAL_KEY);
    // Only the WinHelp file told the user something, naming the file.
    ASSERT_EQ(ScriptPopups().size(), 1u);
    EXPECT_NE(ScriptPopups()[0].text.find(File("terv.hlp")), std::string::npos);
    ScriptClearHelpRequests();
}

}  // namespace
