#pragma once

#include <QString>
#include <functional>
#include <optional>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace vantor {

class CMainFrame;

// The printing commands of the active document.
enum class PrintCommand {
    PrintGraph,      // "Print &Graph"
    PrintListing,    // "Print &Listing"
    PreviewGraph,    // "Pre&View Graph"
    PreviewListing,  // "Pr&eview List"
    PrintToPdf,      // "Print to P&DF...": the graph or the listing into a PDF file
};

void RunPrintCommand(CMainFrame& frame, PrintCommand command);

// What goes into a PDF file.
enum class PdfContent { Graph, Listing };

// The dialogs of the printing commands. Each runs modally and may be replaced (tests
// answer them); printDialogs() holds the ones in use, which show the real dialogs
// until replaced.
struct PrintDialogs {
    // The print dialog on the printer (orientation already set): true to print.
    std::function<bool(QWidget* parent, QPrinter& printer)> print;
    // The preview, whose pages are painted when it asks for them.
    std::function<void(QPrintPreviewDialog& dialog)> preview;
    // The graph or the listing into a PDF file; nothing when cancelled.
    std::function<std::optional<PdfContent>(QWidget* parent)> pdfContent;
    // The PDF file's name, starting from `suggested`; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& suggested)> pdfFileName;
};
PrintDialogs& printDialogs();
// The dialogs that show themselves.
PrintDialogs StandardPrintDialogs();

}  // namespace vantor
