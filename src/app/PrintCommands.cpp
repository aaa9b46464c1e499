/*
 * Turns the print commands into a report of the active frame's document and sends it to a printer,
 * a preview or a PDF file. Each path builds a Report, either a ListingReport or a GraphReport,
 * from ReportOptions taken from the application settings, with the orientation taken from
 * printLandscape. Printing and preview also set monochrome from the printer's colour mode. Every
 * dialog is reached through printDialogs(), a replaceable set whose defaults come from
 * StandardPrintDialogs. After any command that reaches a document, its views are redrawn.
 */
#include "app/PrintCommands.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "app/C3WaySplitterFrame.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "app/FileCommands.h"
#include "base/StringId.h"
#include "base/Text.h"
#include "model/Logdata.h"
#include "platform/QtText.h"
#include "reports/GraphReport.h"
#include "reports/ListingReport.h"
#include "reports/PdfReport.h"

namespace vantor {

namespace {

bool isListing(PrintCommand command) {
    return command == PrintCommand::PrintListing || command == PrintCommand::PreviewListing;
}

// Holds the options common to every output; callers add monochrome and preview. Any nonzero
// recordNumbersWanted turns record numbers on.
ReportOptions reportOptions(const CMonitorApp& app) {
    ReportOptions options;
    options.font = DataFont(app.settings.font);
    options.shortDateFormat = app.settings.shortDateFormat;
    options.recordNumbers = app.settings.recordNumbersWanted != 0;
    return options;
}

std::unique_ptr<Report> makeReport(PdfContent content, Logdata& doc, ReportOptions options) {
    // Any content other than Listing, that is Graph, gives a GraphReport.
    if (content == PdfContent::Listing)
        return std::make_unique<ListingReport>(doc, std::move(options));
    return std::make_unique<GraphReport>(doc, std::move(options));
}

QPageLayout::Orientation orientation(const CMonitorApp& app) {
    // Only the value 1 means landscape; 0 and every other value give portrait.
    return app.settings.printLandscape == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// A printer of two colours or fewer writes the channels in black.
bool monochrome(const QPrinter& printer) {
    return printer.colorMode() == QPrinter::GrayScale;
}

void print(CMainFrame& frame, Logdata& doc, PdfContent content) {
    CMonitorApp& app = frame.app();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientation(app));
    printer.setDocName(qt(doc.title));
    // A cancelled print dialog prints nothing. The report is built only after the dialog, so
    // monochrome reflects the colour mode the user chose in it.
    if (!printDialogs().print(&frame, printer)) return;
    ReportOptions options = reportOptions(app);
    options.monochrome = monochrome(printer);
    const std::unique_ptr<Report> report = makeReport(content, doc, std::move(options));
    // Without a page range, both limits are passed as 0; with one, the first and last pages come
    // as the dialog set them.
    const bool range = printer.printRange() == QPrinter::PageRange;
    RenderReport(*report, printer, app.user(), range ? printer.fromPage() : 0,
                 range ? printer.toPage() : 0);
}

void preview(CMainFrame& frame, Logdata& doc, PdfContent content) {
    CMonitorApp& app = frame.app();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientation(app));
    printer.setDocName(qt(doc.title));
    QPrintPreviewDialog dialog(&printer, &frame);
    dialog.setObjectName(QStringLiteral("printPreview"));
    // paintRequested can fire more than once while the preview is open, each time with the printer
    // the preview draws on. A fresh report, marked as a preview, is built for each request.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* device) {
        ReportOptions options = reportOptions(app);
        options.monochrome = monochrome(*device);
        options.preview = true;
        const std::unique_ptr<Report> report = makeReport(content, doc, std::move(options));
        RenderReport(*report, *device, app.user());
    });
    printDialogs().preview(dialog);
}

void printToPdf(CMainFrame& frame, Logdata& doc) {
    const std::optional<PdfContent> content = printDialogs().pdfContent(&frame);
    if (!content) return;
    QString suggested = qt(doc.title);
    // The title's extension is dropped before ".pdf" is added. So "run.txt" suggests "run.pdf",
    // while ".log", whose only dot is at position 0, keeps its name and gives ".log.pdf".
    const qsizetype dot = suggested.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) suggested.truncate(dot);
    const QString path = printDialogs().pdfFileName(&frame, suggested + QStringLiteral(".pdf"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty()) return;
    CMonitorApp& app = frame.app();
    const std::unique_ptr<Report> report = makeReport(*content, doc, reportOptions(app));
    // The writer takes the orientation as a flag and the title converted from Latin-1 to UTF-8.
    // monochrome is not set on this path.
    WriteReportPdf(*report, path.toStdString(), latin1ToUtf8(doc.title),
                   app.settings.printLandscape == 1, app.user());
}

// "The graph" or "The listing", the graph first.
std::optional<PdfContent> choosePdfContent(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("pdfContent"));
    dialog.setWindowTitle(qtString(str::PrintToPdfTitle));
    auto* layout = new QVBoxLayout(&dialog);
    auto* graph = new QRadioButton(qtString(str::PdfOfGraph), &dialog);
    graph->setObjectName(QStringLiteral("pdfGraph"));
    auto* listing = new QRadioButton(qtString(str::PdfOfListing), &dialog);
    listing->setObjectName(QStringLiteral("pdfListing"));
    // The graph is preselected, so accepting without a change gives the graph.
    graph->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(graph);
    layout->addWidget(listing);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Only the listing button is read; any other state counts as the graph.
    return listing->isChecked() ? PdfContent::Listing : PdfContent::Graph;
}

}  // namespace

PrintDialogs StandardPrintDialogs() {
    PrintDialogs dialogs;
    dialogs.print = [](QWidget* parent, QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("printDialog"));
        // Only acceptance of the dialog lets printing go on.
        return dialog.exec() == QDialog::Accepted;
    };
    dialogs.preview = [](QPrintPreviewDialog& dialog) { dialog.exec(); };
    dialogs.pdfContent = choosePdfContent;
    dialogs.pdfFileName = [](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, qtString(str::PrintToPdfTitle), suggested,
                                            qtString(str::PdfFileFilter));
    };
    return dialogs;
}

PrintDialogs& printDialogs() {
    // Built on first use. Callers may replace its members, and the changed set is what every later
    // command uses.
    static PrintDialogs dialogs = StandardPrintDialogs();
    return dialogs;
}

void RunPrintCommand(CMainFrame& frame, PrintCommand command) {
    C3WaySplitterFrame* active = frame.activeFrame();
    // Without an active frame nothing is done, not even the view update below.
    if (active == nullptr) return;
    Logdata& doc = active->document();
    // PrintToPdf gets Graph here but ignores it, since printToPdf asks the user for its own
    // content.
    const PdfContent content = isListing(command) ? PdfContent::Listing : PdfContent::Graph;
    switch (command) {
        case PrintCommand::PrintGraph:
        case PrintCommand::PrintListing:
            print(frame, doc, content);
            break;
        case PrintCommand::PreviewGraph:
        case PrintCommand::PreviewListing:
            preview(frame, doc, content);
            break;
        case PrintCommand::PrintToPdf:
            printToPdf(frame, doc);
            break;
    }
    // The graph's scale was worked out for the paper's divisions and the listing's
    // cursor went through the pages: the views show their own again.
    doc.UpdateAllViews();
}

}  // namespace vantor
