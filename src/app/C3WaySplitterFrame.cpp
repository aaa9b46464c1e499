#include "app/C3WaySplitterFrame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/AppCommands.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "base/FileMessages.h"
#include "base/StringId.h"
#include "model/DocumentFile.h"
#include "model/DocumentLifecycle.h"
#include "model/LiveRecording.h"
#include "model/Logdata.h"
#include "platform/QtText.h"
#include "views/CListView.h"
#include "views/CNowView.h"
#include "views/DocumentSignals.h"
#include "views/LineChart.h"

namespace vantor {

namespace {

WindowShow showStateOf(const QWidget* window) {
    return windowShowOf(window->isMaximized(), window->isMinimized());
}

}  // namespace

C3WaySplitterFrame::C3WaySplitterFrame(CMonitorApp& app, std::unique_ptr<Logdata> doc,
                                       QWidget* parent)
    : QWidget(parent),
      app_(app),
      doc_(std::move(doc)),
      notices_(std::make_unique<DocumentSignals>(*doc_)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    columns_ = new QSplitter(Qt::Horizontal, this);
    chart_ = new LineChart(*notices_, app_.viewContext, columns_);
    rightColumn_ = new QSplitter(Qt::Vertical, columns_);
    list_ = new CListView(*notices_, app_.viewContext, rightColumn_);
    now_ = new CNowView(*notices_, app_.viewContext, rightColumn_);
    columns_->addWidget(chart_);
    columns_->addWidget(rightColumn_);
    rightColumn_->addWidget(list_);
    rightColumn_->addWidget(now_);
    for (QSplitter* splitter : {columns_, rightColumn_}) {
        splitter->setChildrenCollapsible(false);
        connect(splitter, &QSplitter::splitterMoved, this, [this] { userMovedSplitter_ = true; });
    }
    // A share of 0 or 100 leaves the other pane one pixel: nothing may hold it wider.
    for (QWidget* pane : {chart_, static_cast<QWidget*>(rightColumn_), static_cast<QWidget*>(list_),
                          static_cast<QWidget*>(now_)})
        pane->setMinimumSize(1, 1);
    layout->addWidget(columns_);
    // The listing is the active view: it takes the keys of the frame.
    setFocusProxy(list_);
    app_.addDocument(doc_.get());
    showState_ = app_.settings.window.maximized;
    showTitle();
    connect(notices_.get(), &DocumentSignals::unsavedDataChanged, this, [this] { showTitle(); });
}

C3WaySplitterFrame::~C3WaySplitterFrame() {
    app_.settings.window.maximized = showState_;
    // A frame still in the list goes with its sub-window, which is half destroyed by
    // now: those who follow the list (the main window asks the active sub-window for its
    // frame) hear of it once the deletion is over, not from inside it.
    {
        const QSignalBlocker quiet(&app_);
        leaveDocumentList();
    }
    QMetaObject::invokeMethod(&app_, &CMonitorApp::documentsChanged, Qt::QueuedConnection);
    // The views leave the document before it goes.
    delete columns_;
    columns_ = nullptr;
}

void C3WaySplitterFrame::leaveDocumentList() {
    app_.removeDocument(doc_.get());
}

bool C3WaySplitterFrame::live() const {
    return doc_->unit.live != 0;
}

QMdiSubWindow* C3WaySplitterFrame::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void C3WaySplitterFrame::showTitle() {
    // The current-readings view adds the zone it shows.
    now_->updateTitle();
    setWindowModified(doc_->HasUnsavedData());
}

void C3WaySplitterFrame::arrangeNewFrame() {
    layoutMode_ = kLayoutHalf;
    const FrameShares shares = NewFrameShares(live(), doc_->channelCount());
    app_.settings.window.lWidth = shares.lWidth;
    app_.settings.window.lHeight = shares.lHeight;
    userMovedSplitter_ = false;
    applyShares();
    doc_->UpdateAllViews();
}

void C3WaySplitterFrame::cycleLayout() {
    layoutMode_ = NextLayoutMode(layoutMode_, live());
    WindowLayout& window = app_.settings.window;
    const FrameShares shares = LayoutModeShares(layoutMode_, live(), doc_->channelCount(),
                                                {window.lWidth, window.lHeight});
    window.lWidth = shares.lWidth;
    window.lHeight = shares.lHeight;
    userMovedSplitter_ = false;
    applyShares();
    doc_->UpdateAllViews();
}

void C3WaySplitterFrame::applyShares() {
    const WindowLayout& window = app_.settings.window;
    const PaneSizes sizes = SplitterPaneSizes(columns_->width() - columns_->handleWidth(),
                                              rightColumn_->height() - rightColumn_->handleWidth(),
                                              {window.lWidth, window.lHeight});
    columns_->setSizes({sizes.graphWidth, sizes.rightWidth});
    rightColumn_->setSizes({sizes.listingHeight, sizes.nowHeight});
}

void C3WaySplitterFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    watchSubWindow();
    // The splitters keep the shares until the user drags a bar.
    if (!userMovedSplitter_) applyShares();
    storeFrameRectangle();
}

void C3WaySplitterFrame::watchSubWindow() {
    QMdiSubWindow* sub = subWindow();
    if (sub == nullptr || sub == watched_) return;
    watched_ = sub;
    sub->installEventFilter(this);
    showState_ = showStateOf(sub);
}

bool C3WaySplitterFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_) {
        if (event->type() == QEvent::WindowStateChange) showState_ = showStateOf(watched_);
        if (event->type() == QEvent::Move) storeFrameRectangle();
    }
    return QWidget::eventFilter(watched, event);
}

// The rectangle within the document area is kept while the frame is shown normally:
// that of a maximised frame is the whole area and says nothing about where the user
// put it.
void C3WaySplitterFrame::storeFrameRectangle() {
    QMdiSubWindow* sub = subWindow();
    if (sub == nullptr || !sub->isVisible()) return;
    if (showStateOf(sub) == WindowShow::Normal) {
        const QRect r = sub->geometry();
        WindowLayout& window = app_.settings.window;
        window.splitLeft = r.left();
        window.splitTop = r.top();
        window.splitRight = r.left() + r.width();
        window.splitBottom = r.top() + r.height();
    }
    SaveWindowLayout(app_.settings.window, app_.store());
}

void C3WaySplitterFrame::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    if (QMdiSubWindow* sub = subWindow()) showState_ = showStateOf(sub);
    app_.settings.window.maximized = showState_;
    leaveDocumentList();
    event->accept();
}

bool C3WaySplitterFrame::mayClose() {
    if (!CanCloseWithoutAsking(*doc_)) {
        const bool mayGo = live() ? askToSaveLiveRecording() : askToSaveUnsavedData();
        if (!mayGo) return false;
    }
    return CloseDocument(*doc_, app_.environment());
}

// Data read, imported, merged, averaged or annotated and not yet in a file would be
// lost: the user saves it ("&Save", with its dialog), lets it go, or keeps the
// recording open.
bool C3WaySplitterFrame::askToSaveUnsavedData() {
    const QString question =
        qtMessage(formatString(str::SaveChangesQuestion, {fileNameForMessage(doc_->title)}));
    const auto answer = QMessageBox::question(
        this, qtString(str::ApplicationTitle), question,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard) return true;
    if (answer != QMessageBox::Save) return false;
    auto* mainFrame = qobject_cast<CMainFrame*>(window());
    // A save that was cancelled or failed keeps the recording open.
    return mainFrame != nullptr && SaveFrameDocument(*mainFrame, *this) && !doc_->HasUnsavedData();
}

// The usual question about unsaved changes, asked only of a live recording: every other
// recording was saved when it was made, and what changed since is how it is viewed.
bool C3WaySplitterFrame::askToSaveLiveRecording() {
    if (!doc_->IsModified()) return true;
    const QString question =
        qtMessage(formatString(str::SaveChangesQuestion, {fileNameForMessage(doc_->title)}));
    const auto answer = QMessageBox::question(
        this, qtString(str::ApplicationTitle), question,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::No) return true;
    if (answer != QMessageBox::Yes) return false;
    const std::string stem = LiveTitleStem(*doc_);
    if (stem.empty()) return false;
    const auto path =
        std::filesystem::path(app_.settings.dataDirectory) / (stem + "." + kDocumentExtension);
    // A save that failed was told to the user; the recording stays open to try again.
    if (!saveDocumentFile(*doc_, path.string())) return false;
    doc_->SetModifiedFlag(false);
    return true;
}

}  // namespace vantor
