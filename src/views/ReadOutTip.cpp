/*
 * Shows a read-out as a small tool-tip window of its own beside the mouse pointer, after a short
 * rest or at once when a tip was up or hidden moments ago. A single-shot wake timer delays the
 * first showing, and a single-shot expiry timer takes the tip down. The event filter on the view,
 * and on its viewport when the view is a scroll area, hides the tip when the pointer leaves, the
 * widget hides, or a click or wheel turn comes. Show stores the position and text, and showNow
 * places and raises the label.
 */
#include "views/ReadOutTip.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLabel>
#include <QToolTip>

namespace vantor {

namespace {

const QColor kTipBackground(127, 255, 255);
// The tip stands below and right of the mouse pointer, clear of its arrow.
const QPoint kBelowPointer(2, 16);

}  // namespace

ReadOutTip::ReadOutTip(QWidget& view)
    : QObject(&view), label_(new QLabel(&view, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)) {
    QPalette colours = label_->palette();
    colours.setColor(QPalette::Window, kTipBackground);
    colours.setColor(QPalette::WindowText, Qt::black);
    label_->setPalette(colours);
    label_->setAutoFillBackground(true);
    label_->setFont(QToolTip::font());
    label_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label_->setMargin(2);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);

    wake_.setSingleShot(true);
    expire_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, [this] { showNow(); });
    connect(&expire_, &QTimer::timeout, this, [this] { Hide(); });
    // The filter only watches events and passes each one on, so the view and its viewport still
    // handle every event themselves.
    view.installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&view)) {
        viewport_ = area->viewport();
        viewport_->installEventFilter(this);
    }
}

void ReadOutTip::Show(QPoint at, const QString& text) {
    if (text.isEmpty()) {
        Hide();
        return;
    }
    at_ = at;
    label_->setText(text);
    // Example: when a tip was hidden 60 ms ago, 60 < kReshowMs (100), so the new text appears at
    // once with no 250 ms wait; moving from one reading to the next feels continuous.
    if (label_->isVisible() || (sinceHidden_.isValid() && sinceHidden_.elapsed() < kReshowMs)) {
        showNow();
    } else if (!wake_.isActive()) {
        wake_.start(kWakeMs);
    }
}

void ReadOutTip::showNow() {
    // The label is resized before it is shown, so a longer or shorter text fits the window at
    // once.
    label_->adjustSize();
    label_->move(at_ + kBelowPointer);
    label_->show();
    // Each showing restarts the ten-second expiry, so the tip goes away ten seconds after the last
    // Show, not the first.
    expire_.start(kExpireMs);
}

void ReadOutTip::Hide() {
    wake_.stop();
    expire_.stop();
    // The reshow clock only starts when a visible tip is hidden, so hiding a tip that never
    // appeared does not open the instant-reshow window.
    if (!label_->isVisible()) return;
    label_->hide();
    sinceHidden_.start();
}

bool ReadOutTip::Shown() const {
    return label_->isVisible();
}

QString ReadOutTip::Text() const {
    return label_->text();
}

// The viewport is left for the area's own scroll bars, which are still the view.
bool ReadOutTip::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Leave:
        case QEvent::Hide:
            if (watched != viewport_) Hide();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            Hide();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantor
