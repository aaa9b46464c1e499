#pragma once

#include <QSplitter>
#include <QWidget>
#include <memory>

#include "shell/FrameLayout.h"
#include "shell/WindowShow.h"

class QMdiSubWindow;

namespace vantor {

class CListView;
class CMonitorApp;
class CNowView;
class DocumentSignals;
class Logdata;

// The frame of one recording: the graph on the left; on the right the listing above
// the current readings. It owns its document for as long as it is open and keeps the
// document in the program's list of open documents meanwhile.
class C3WaySplitterFrame : public QWidget {
    Q_OBJECT

public:
    C3WaySplitterFrame(CMonitorApp& app, std::unique_ptr<Logdata> doc, QWidget* parent = nullptr);
    ~C3WaySplitterFrame() override;

    Logdata& document() { return *doc_; }
    const Logdata& document() const { return *doc_; }
    // The document's notices as signals, for the views and the commands.
    DocumentSignals& notices() const { return *notices_; }

    // Layout modes (FrameLayout.h): 0 half and half, 1 all listing, 2 all current
    // readings, 3 all graph.
    int layoutMode() const { return layoutMode_; }
    // A new frame's arrangement: half and half with the listing share of the recording.
    void arrangeNewFrame();
    // "Vie&ws": the next layout mode, its shares applied and the views redrawn.
    void cycleLayout();
    // Applies the program's "Lwidth" / "LHeight" to the two splitters.
    void applyShares();

    CListView* listView() const { return list_; }
    CNowView* nowView() const { return now_; }
    QWidget* chartPane() const { return chart_; }
    QSplitter* columns() const { return columns_; }
    QSplitter* rightColumn() const { return rightColumn_; }

    // The frame's sub-window in the main window's document area (null before it is
    // placed there).
    QMdiSubWindow* subWindow() const;

    // The title (CNowView::updateTitle) with the unsaved mark shown while the recording
    // holds data that is in no file.
    void showTitle();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The close rules: a live recording asks about its unsaved changes, any other
    // recording about data that is in no file, and the document's own close may
    // refuse; true when the frame may close.
    bool mayClose();
    bool askToSaveLiveRecording();
    bool askToSaveUnsavedData();
    // Keeps the sub-window's rectangle and show state in the window layout.
    void watchSubWindow();
    void storeFrameRectangle();
    bool live() const;
    void leaveDocumentList();

    CMonitorApp& app_;
    std::unique_ptr<Logdata> doc_;
    std::unique_ptr<DocumentSignals> notices_;  // goes before the document, after the views
    int layoutMode_ = kLayoutHalf;
    WindowShow showState_ = WindowShow::Maximized;  // "Maximized"
    bool userMovedSplitter_ = false;
    QMdiSubWindow* watched_ = nullptr;
    QSplitter* columns_ = nullptr;
    QSplitter* rightColumn_ = nullptr;
    QWidget* chart_ = nullptr;
    CListView* list_ = nullptr;
    CNowView* now_ = nullptr;
};

}  // namespace vantor
