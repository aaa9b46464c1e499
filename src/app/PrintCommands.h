#pragma once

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

}  // namespace vantor
