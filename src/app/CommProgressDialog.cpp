/*
 * Builds the window that one conversation reports through and answers its calls. The conversation
 * sets the title, the status items, the progress, the retry notice and the port status. At each
 * wait it calls pollCancel, which runs pending events so that a click on Cancel lands in a flag;
 * the next poll reports that flag once and clears it. The window stays up until sessionEnded hides
 * it, because Escape, the close box and key presses do nothing.
 */
#include "app/CommProgressDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "base/StringId.h"
#include "platform/QtText.h"

namespace vantor {

// The labels, the bar and the button are children of the dialog, so Qt deletes them with it. The
// port name starts with the no-port text, and the retry label starts with the not-answering text.
CommProgressDialog::CommProgressDialog(QWidget* parent)
    : QDialog(parent),
      status_(new QLabel(this)),
      portName_(new QLabel(qtString(str::NoPortName), this)),
      connection_(new QLabel(this)),
      packets_(new QLabel(this)),
      portStatus_(new QLabel(this)),
      retry_(new QLabel(qtString(str::UnitNotAnswering), this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(qtString(str::CommCancel), this)) {
    setObjectName(QStringLiteral("CommProgressDialog"));
    setWindowModality(Qt::ApplicationModal);
    setMinimumWidth(360);

    status_->setObjectName(QStringLiteral("status"));
    portName_->setObjectName(QStringLiteral("portName"));
    connection_->setObjectName(QStringLiteral("connection"));
    packets_->setObjectName(QStringLiteral("packets"));
    portStatus_->setObjectName(QStringLiteral("portStatus"));
    retry_->setObjectName(QStringLiteral("retry"));
    retry_->setWordWrap(true);
    // The retry notice stays hidden until the conversation calls showRetryControls(true).
    retry_->hide();
    bar_->setRange(0, 100);
    bar_->setValue(0);
    cancel_->setObjectName(QStringLiteral("cancel"));
    // With auto-default off, the button never becomes the dialog's default, so Return cannot press
    // it either.
    cancel_->setAutoDefault(false);
    // Keys are not acted on during a conversation: the button takes no focus, so
    // Space or Return cannot press it; only a click does.
    cancel_->setFocusPolicy(Qt::NoFocus);

    auto* line = new QHBoxLayout;
    line->addWidget(connection_);
    line->addWidget(portName_);
    line->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addWidget(status_);
    layout->addWidget(packets_);
    layout->addWidget(bar_);
    layout->addWidget(retry_);
    layout->addWidget(portStatus_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    // Two flags are set: cancelPending_ is used up by the next pollCancel, while cancelClicked_
    // stays set, so callers can still ask afterwards whether Cancel was clicked.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancelPending_ = true;
        cancelClicked_ = true;
    });
}

void CommProgressDialog::setTitle(std::string_view title) {
    setWindowTitle(qt(title));
}

// Only these four item numbers have a label. For any other number, setItemText does nothing and
// itemText returns an empty QString.
QLabel* CommProgressDialog::labelOf(int item) const {
    switch (item) {
        case kItemStatus:
            return status_;
        case kItemPortName:
            return portName_;
        case kItemConnection:
            return connection_;
        case kItemPackets:
            return packets_;
        default:
            return nullptr;
    }
}

void CommProgressDialog::setItemText(int item, std::string_view text) {
    if (QLabel* label = labelOf(item)) label->setText(qt(text));
}

QString CommProgressDialog::itemText(int item) const {
    const QLabel* label = labelOf(item);
    return label != nullptr ? label->text() : QString();
}

void CommProgressDialog::setProgress(int percent) {
    // An out-of-range value is clamped, not refused: 130 shows as 100 and -5 shows as 0.
    bar_->setValue(std::clamp(percent, 0, 100));
}

int CommProgressDialog::progress() const {
    return bar_->value();
}

void CommProgressDialog::showRetryControls(bool shown) {
    retry_->setVisible(shown);
}

bool CommProgressDialog::retryControlsShown() const {
    // isHidden reports the label's own flag, so this is true after showRetryControls(true) even
    // while the dialog itself is not shown. isVisible would be false in that case.
    return !retry_->isHidden();
}

void CommProgressDialog::setPortStatus(std::string_view text) {
    const QString shown = qt(text);
    portStatus_->setText(shown);
    // The label is set first, then the same text goes to the sink, if one was given.
    if (portStatusSink_) portStatusSink_(shown);
}

QString CommProgressDialog::portStatus() const {
    return portStatus_->text();
}

bool CommProgressDialog::pollCancel() {
    // Painting, timers and the click on Cancel are handled here; the window being
    // application-modal, the rest of the program takes no input meanwhile.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const bool cancel = cancelPending_;
    // The flag is cleared as it is read. A click followed by two polls gives true and then false,
    // and several clicks between two polls are reported once.
    cancelPending_ = false;
    return cancel;
}

void CommProgressDialog::sessionEnded() {
    // The window is only hidden, not destroyed, and neither cancel flag is reset here.
    hide();
}

// QDialog sends Escape and the close box through reject. Leaving it empty keeps the window open,
// so only Cancel, seen through pollCancel, ends the conversation.
void CommProgressDialog::reject() {}

void CommProgressDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog::keyPressEvent is not called, so its handling of Escape and Return is skipped.
    event->ignore();
}

void CommProgressDialog::beep(int times) {
    // A count of zero or less gives no beep.
    for (int i = 0; i < times; ++i) QApplication::beep();
}

}  // namespace vantor
