/*
 * A top-level window with one status line and a Cancel button, driven by the View a connection
 * holds. The View writes the status text and, when it is destroyed, hides and deletes the window.
 * Cancel and the close box both ask `cancelRequested`, and the window closes only when it agrees.
 */
#include "app/AutoReadWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "platform/QtText.h"

namespace vantor {

AutoReadWindow::View::~View() {
    if (!window_) return;
    window_->hide();
    // The cancel hook can destroy this view while Cancel is still running, so deletion waits for
    // the event loop.
    if (window_->inCancel_)
        window_->deleteLater();
    else
        delete window_.data();
}

void AutoReadWindow::View::setItemText(int, std::string_view text) {
    if (window_) window_->status_->setText(qt(text));
}

AutoReadWindow::AutoReadWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      status_(new QLabel(this)),
      cancel_(new QPushButton(qtString(str::CommCancel), this)) {
    setWindowTitle(qtString(str::AutoReadWindowTitle));
    auto* layout = new QVBoxLayout(this);
    status_->setMinimumWidth(300);
    layout->addWidget(status_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel_);
    layout->addLayout(row);
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
}

bool AutoReadWindow::Cancel() {
    // A second Cancel while one is running returns false.
    if (inCancel_) return false;
    inCancel_ = true;
    agreed_ = !cancelRequested || cancelRequested();
    // The close event that follows accepts at once because `agreed_` is already set.
    if (agreed_) close();
    inCancel_ = false;
    return agreed_;
}

void AutoReadWindow::closeEvent(QCloseEvent* event) {
    if (agreed_ || Cancel())
        event->accept();
    else
        event->ignore();
}

}  // namespace vantor
