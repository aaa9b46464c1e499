/*
 * Drives a main window's print commands through its menu actions: Print to PDF, Print Listing and
 * Preview Listing. The fixture gives the frame a two-channel recording, narrows the shown window
 * of records, and replaces the app's print dialogs with functions that point output at a temporary
 * folder. The destructor puts the standard dialogs back. Tests read the written PDFs back with
 * helpers to check page size, title, headers and page numbering, and check that cancelled or
 * oversized requests leave the folder empty.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <filesystem>
#include <string>
#include <vector>

#include "app/C3WaySplitterFrame.h"
#include "app/PrintCommands.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "gui/EventLoopWait.h"
#include "gui/GuiFixture.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "support/PdfText.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

constexpr Time kStart = 1772409420;  // 2026-03-01 23:57:00 UTC

// Substring test used on the text taken out of PDF pages.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A main window showing "tank.vtd", two channels of one-minute records, with the
// printing dialogs answered by the test.
class PrintCommandsTest : public test::GuiFixture {
protected:
    PrintCommandsTest() {
        auto recording = std::make_unique<Logdata>(app.clock(), app.user());
        test::FillNumbered(*recording, 2, 10000, kStart, 60);
        recording->title = "tank.vtd";
        recording->unit.projectName = "Cold store";
        // ShowDocument takes the recording; doc keeps a raw pointer to the document the frame's
        // view holds, usable while the frame lives.
        doc = &frame->ShowDocument(std::move(recording))->document();
        // Lets queued events from showing the document run before the shown window is set.
        QApplication::processEvents();
        // Records 1 to 300, one per line, are shown; the listing prints this window, so it spans
        // several pages.
        Show(1, 300);
        // Replaces the file dialog: the name it is offered is kept for checking, and the temp
        // folder's out.pdf is returned every time.
        printDialogs().pdfFileName = [this](QWidget*, const QString& suggested) {
            suggestedName = suggested;
            return QString::fromStdString(pdf.string());
        };
    }
    // Restores the standard dialogs so functions that capture this fixture are not left set once
    // it is gone.
    ~PrintCommandsTest() override { printDialogs() = StandardPrintDialogs(); }

    void Show(int first, int last) {
        doc->display.firstShownRecord = first;
        doc->display.lastShownRecord = last;
        doc->display.recordsPerLine = 1;
    }

    // Finds the action by its shown text: the string table's menu text with every '&' and the
    // "..." removed.
    void Run(int menuText) {
        QString text = QString::fromStdString(loadString(menuText));
        text.remove(QLatin1Char('&')).remove(QStringLiteral("..."));
        QAction* command = frame->action(text);
        ASSERT_NE(command, nullptr) << text.toStdString();
        command->trigger();
    }

    // Answers the content choice with a fixed value, so the program's own choice dialog is not
    // shown.
    void AnswerPdfContent(PdfContent content) {
        printDialogs().pdfContent = [content](QWidget*) { return std::optional(content); };
    }

    Logdata* doc = nullptr;
    test::TempFolder folder;
    std::filesystem::path pdf = folder / "out.pdf";
    QString suggestedName;
};

TEST_F(PrintCommandsTest, PrintToPdfWritesTheChosenListingOnA4AsTheSettingTurnsIt) {
    struct Case {
        int landscape;
        std::string pageSize;  // pdfinfo's, in points
    };
    // A landscape setting of 1 gives the wide A4 of 842 by 595 points; 0 gives the upright 595 by
    // 842.
    const Case cases[] = {{1, "842 x 595 pts (A4)"}, {0, "595 x 842 pts (A4)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landscape);
        app.settings.printLandscape = c.landscape;
        // Removes the previous case's file so each case reads a newly written one.
        std::filesystem::remove(pdf);
        // The choice of the graph or the listing is the program's own small dialog.
        printDialogs().pdfContent = StandardPrintDialogs().pdfContent;
        test::ModalAnswerer answerer([](QWidget* modal) {
            auto* listing = modal->findChild<QRadioButton*>(QStringLiteral("pdfListing"));
            ASSERT_NE(listing, nullptr);
            listing->setChecked(true);
            static_cast<QDialog*>(modal)->accept();
        });
        Run(str::MenuPrintToPdf);
        EXPECT_EQ(answerer.answered, 1);
        // The offered name is the title with .vtd turned into .pdf.
        EXPECT_EQ(suggestedName, QStringLiteral("tank.pdf"));
        EXPECT_TRUE(user.messages.empty());

        const std::string page1 = test::PdfText(pdf.string(), 1);
        EXPECT_TRUE(contains(page1, "tank.vtd")) << page1;
        EXPECT_TRUE(contains(page1, "Cold store"));
        EXPECT_TRUE(contains(page1, "Page 1\n"));
        EXPECT_TRUE(contains(page1, " 1 ")) << "the window's first record";
        EXPECT_EQ(test::PdfInfo(pdf.string(), "Title"), "tank.vtd");
        EXPECT_EQ(test::PdfInfo(pdf.string(), "Page size"), c.pageSize);
        const int pages = test::PdfPageCount(pdf.string());
        EXPECT_GT(pages, 1);
        // The last page's footer carries its own number, so the numbering runs to the end.
        EXPECT_TRUE(contains(test::PdfText(pdf.string(), pages), "Page " + std::to_string(pages)));
    }
}

TEST_F(PrintCommandsTest, TooManyListingPagesAreToldAndNoFileIsWritten) {
    // All 10000 records make the listing too long; the command tells TooManyPagesToPrint and
    // writes no file at all.
    Show(1, 10000);
    AnswerPdfContent(PdfContent::Listing);
    Run(str::MenuPrintToPdf);
    EXPECT_EQ(user.messages, std::vector<std::string>{loadString(str::TooManyPagesToPrint)});
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(PrintCommandsTest, CancelledChoicesWriteNothing) {
    // First run: the content choice returns an empty optional. Second run: content is given but
    // the file name comes back empty. Neither may write or tell anything.
    printDialogs().pdfContent = [](QWidget*) { return std::optional<PdfContent>(); };
    Run(str::MenuPrintToPdf);
    AnswerPdfContent(PdfContent::Listing);
    printDialogs().pdfFileName = [](QWidget*, const QString&) { return QString(); };
    Run(str::MenuPrintToPdf);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(PrintCommandsTest, PrintListingGoesToThePrinterTheDialogSetUp) {
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    bool print = false;
    // Records the orientation the command set on the printer, sends output to the temp PDF, and
    // returns print as the dialog's answer.
    printDialogs().print = [&](QWidget*, QPrinter& printer) {
        orientation = printer.pageLayout().orientation();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return print;
    };
    app.settings.printLandscape = 0;
    // print is false here, so the dialog answers cancel: the orientation was still set from
    // printLandscape 0, but no file is written.
    Run(str::MenuPrintListing);  // cancelled
    EXPECT_EQ(orientation, QPageLayout::Portrait);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    print = true;
    app.settings.printLandscape = 1;
    // Moves the cursor to record 200 first, so finding it at 1 afterwards shows printing moved it.
    doc->pointViewsAt(200);
    Run(str::MenuPrintListing);
    EXPECT_EQ(orientation, QPageLayout::Landscape);
    EXPECT_TRUE(contains(test::PdfText(pdf.string(), 1), "Page 1"));
    // The views point at the shown window's start after printing.
    EXPECT_EQ(doc->display.cursorRecord, 1);
}

TEST_F(PrintCommandsTest, PreviewOpensOnTheListingsPagesAndCloses) {
    int pages = -1;
    test::ModalAnswerer answerer([&](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), QStringLiteral("printPreview"));
        auto* preview = modal->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        // The preview fills its pages through the event loop, so the count is waited for before it
        // is read.
        test::waitFor([&] { return preview->pageCount() > 0; });
        pages = preview->pageCount();
        static_cast<QDialog*>(modal)->reject();
    });
    Run(str::MenuPreviewListing);
    EXPECT_EQ(answerer.answered, 1);
    EXPECT_GT(pages, 1);
    // No modal widget may remain once the preview is rejected.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(user.messages.empty());
}

}  // namespace
}  // namespace vantor
