#include "app/HelpWindow.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QSet>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

constexpr int kPageRole = Qt::UserRole;

// The same page whatever anchor it is shown at.
bool samePage(const QUrl& a, const QUrl& b) {
    return a.adjusted(QUrl::RemoveFragment) == b.adjusted(QUrl::RemoveFragment);
}

QPointer<HelpWindow>& theHelpWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

}  // namespace

HelpWindow::HelpWindow(const QString& index, QWidget* parent)
    : QWidget(parent, Qt::Window),
      index_(QUrl::fromLocalFile(index)),
      browser_(new QTextBrowser(this)),
      contents_(new QListWidget(this)) {
    setWindowTitle(qtString(str::HelpWindowTitle));
    setObjectName(QStringLiteral("helpWindow"));

    auto* bar = new QToolBar(this);
    back_ = bar->addAction(qtString(str::HelpBack), browser_, &QTextBrowser::backward);
    back_->setShortcut(QKeySequence::Back);
    back_->setEnabled(false);
    forward_ = bar->addAction(qtString(str::HelpForward), browser_, &QTextBrowser::forward);
    forward_->setShortcut(QKeySequence::Forward);
    forward_->setEnabled(false);
    home_ =
        bar->addAction(qtString(str::HelpContents), this, [this] { browser_->setSource(index_); });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    // The new page as the browser tells it: source() still gives the old one then.
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::markCurrentPage);

    fillContents();
    // A click or Enter on an entry; the page already shown is not shown again, so that
    // a double click leaves one step in the history.
    const auto open = [this](QListWidgetItem* item) {
        const QUrl target = item->data(kPageRole).toUrl();
        if (target != browser_->source()) browser_->setSource(target);
    };
    connect(contents_, &QListWidget::itemClicked, this, open);
    connect(contents_, &QListWidget::itemActivated, this, open);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(contents_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(split);
    resize(900, 640);
}

// The contents are the pages the contents page links to, in its order, each once.
void HelpWindow::fillContents() {
    QFile file(index_.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) return;
    QTextDocument page;
    page.setHtml(QString::fromUtf8(file.readAll()));
    QSet<QUrl> listed;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (href.isEmpty()) continue;
            const QUrl target = index_.resolved(QUrl(href)).adjusted(QUrl::RemoveFragment);
            if (!target.isLocalFile() || listed.contains(target)) continue;
            listed.insert(target);
            auto* item = new QListWidgetItem(it.fragment().text().trimmed(), contents_);
            item->setData(kPageRole, target);
        }
    }
}

void HelpWindow::markCurrentPage(const QUrl& shown) {
    for (int row = 0; row < contents_->count(); ++row) {
        QListWidgetItem* item = contents_->item(row);
        if (samePage(item->data(kPageRole).toUrl(), shown)) {
            contents_->setCurrentItem(item);
            return;
        }
    }
    contents_->setCurrentItem(nullptr);
}

void HelpWindow::showPage(const QUrl& page) {
    browser_->setSource(page);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QUrl HelpWindow::source() const {
    return browser_->source();
}

HelpWindow* ShowHelpPage(QWidget* parent, const QString& index, const QUrl& page) {
    QWidget* owner = parent != nullptr ? parent->window() : nullptr;
    HelpWindow* window = theHelpWindow().data();
    if (window == nullptr) {
        window = new HelpWindow(index, owner);
        theHelpWindow() = window;
    } else if (window->parentWidget() != owner) {
        // A window of the program blocks every window but its own while it waits for an
        // answer: the help window moves to the window that asked.
        window->setParent(owner, window->windowFlags());
    }
    window->showPage(page);
    return window;
}

HelpWindow* OpenHelpWindow() {
    return theHelpWindow();
}

}  // namespace vantor
