#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QAction;
class QListWidget;
class QTextBrowser;

namespace vantor {

// The program's manual in a window of its own, so that no outside browser is needed:
// the HTML pages of the manual's folder in a text browser, beside them the contents
// (the pages the contents page links to), and Back, Forward and Contents above.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // `index` is the manual's contents page (help/index.html).
    explicit HelpWindow(const QString& index, QWidget* parent = nullptr);

    // Shows a page of the manual (with its anchor) and brings the window to the front.
    void showPage(const QUrl& page);

    QUrl source() const;
    QTextBrowser* browser() const { return browser_; }
    QListWidget* contents() const { return contents_; }
    QAction* backAction() const { return back_; }
    QAction* forwardAction() const { return forward_; }
    QAction* contentsAction() const { return home_; }

private:
    void fillContents();
    void markCurrentPage(const QUrl& shown);

    QUrl index_;
    QTextBrowser* browser_;
    QListWidget* contents_;
    QAction* back_;
    QAction* forward_;
    QAction* home_;
};

// The program's one help window on the manual whose contents page is `index`, made
// on first use, showing `page`. It belongs to the window `parent` is in, so that it
// can be used while a dialog of the program waits for an answer.
HelpWindow* ShowHelpPage(QWidget* parent, const QString& index, const QUrl& page);

// The help window now open, or null.
HelpWindow* OpenHelpWindow();

}  // namespace vantor
