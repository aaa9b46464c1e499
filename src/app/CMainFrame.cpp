#include "app/CMainFrame.h"

#include <QFileDialog>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

#include "app/C3WaySplitterFrame.h"
#include "app/CMonitorApp.h"
#include "base/Text.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"

namespace vantor {

CMainFrame::CMainFrame(CMonitorApp& app) : app_(app), mdi_(new QMdiArea(this)) {
    setWindowTitle(QStringLiteral("Vantor"));
    setCentralWidget(mdi_);
    buildMenus();
    statusBar()->showMessage(QStringLiteral("Ready"));
    resize(900, 600);
}

void CMainFrame::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."), QKeySequence::Open, this, [this] { openCommand(); });
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), QKeySequence::Quit, this, [this] { close(); });
}

void CMainFrame::openCommand() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open an Vantor data file"),
        QString::fromStdString(latin1ToUtf8(app_.settings.dataDirectory)),
        QStringLiteral("Vantor Files (*.vtd)"));
    if (!path.isEmpty()) OpenDocument(utf8ToLatin1(path.toStdString()));
}

bool CMainFrame::OpenDocument(const std::string& path) {
    auto doc = std::make_unique<Logdata>(app_.clock(), app_.user());
    std::string error;
    if (!loadDocumentFile(*doc, path, error)) {
        app_.user().message(path + ": " + error);
        return false;
    }
    doc->firstShownRecord = 1;
    doc->lastShownRecord = doc->recordCount;
    auto* frame = new C3WaySplitterFrame(app_, std::move(doc));
    QMdiSubWindow* sub = mdi_->addSubWindow(frame);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    return true;
}

C3WaySplitterFrame* CMainFrame::activeFrame() const {
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    return sub != nullptr ? qobject_cast<C3WaySplitterFrame*>(sub->widget()) : nullptr;
}

}  // namespace vantor
