#include "app/SummaryCommands.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/C3WaySplitterFrame.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "app/SummaryDialog.h"

namespace vantor {

namespace {

// A frame's summary, its child: it goes with the frame and so with the document.
SummaryDialog* summaryOf(const C3WaySplitterFrame* frame) {
    return frame != nullptr
               ? frame->findChild<SummaryDialog*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

// "Summary Wanted" remembers whether the summary is shown, across runs.
void setWanted(CMainFrame& main, bool wanted) {
    CMonitorApp& app = main.app();
    if ((app.settings.summaryWanted != 0) == wanted) return;
    app.settings.summaryWanted = wanted ? 1 : 0;
    app.SaveChangedSettings();
}

void hideAll(CMainFrame& main, const C3WaySplitterFrame* except = nullptr) {
    for (C3WaySplitterFrame* frame : main.frames()) {
        if (frame == except) continue;
        if (SummaryDialog* summary = summaryOf(frame)) summary->hide();
    }
}

// The summary of the active document, filled afresh and shown; the others hidden, as
// the summary follows the active document.
void showForActive(CMainFrame& main) {
    C3WaySplitterFrame* frame = main.activeFrame();
    if (frame == nullptr) return;
    hideAll(main, frame);
    SummaryDialog* summary = summaryOf(frame);
    if (summary == nullptr) {
        summary = new SummaryDialog(main, *frame);
        summary->dismissed = [&main] { setWanted(main, false); };
    } else {
        summary->Refresh();
    }
    // Refreshed every minute while recording live: only a window that was hidden comes
    // to the front.
    const bool wasShown = summary->isVisible();
    summary->show();
    if (!wasShown) summary->raise();
}

}  // namespace

void WatchSummaryDocuments(CMainFrame& main) {
    QObject::connect(main.mdiArea(), &QMdiArea::subWindowActivated, &main,
                     [&main](QMdiSubWindow* sub) {
                         // None is active while another window of the program (this
                         // summary too) is.
                         if (sub == nullptr || main.app().settings.summaryWanted == 0) return;
                         showForActive(main);
                     });
}

void RunSummaryCommand(CMainFrame& main) {
    if (SummaryShown(main)) {
        hideAll(main);
        setWanted(main, false);
        return;
    }
    if (main.activeFrame() == nullptr) return;
    showForActive(main);
    setWanted(main, true);
}

bool SummaryShown(const CMainFrame& main) {
    return main.app().settings.summaryWanted != 0;
}

void RefreshSummaryWindows(CMainFrame& main) {
    if (main.app().settings.summaryWanted == 0) return;
    showForActive(main);
}

}  // namespace vantor
