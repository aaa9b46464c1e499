#include "app/AutoReadWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "base/StringId.h"
#include "comms/cu/CuReporting.h"
#include "platform/QtText.h"

namespace vantor {

void AutoReadWindow::StatusLine::setItemText(int, std::string_view text) {
    if (label_ != nullptr) label_->setText(qt(text));
}

AutoReadWindow::AutoReadWindow(PortTable& ports, CommSettings& settings, User& user,
                               const Clock& clock, const Logger& unit, AlarmHooks& alarms,
                               QWidget* parent)
    : QWidget(parent, Qt::Window),
      clock_(clock),
      status_(new QLabel(this)),
      cancel_(new QPushButton(qtString(str::CommCancel), this)),
      autoTimer_(new QTimer(this)),
      pollTimer_(new QTimer(this)),
      context_(ports, settings, user, view_),
      watcher_(std::make_unique<AutoCallWatcher>(context_, unit, alarms)) {
    setWindowTitle(qtString(str::AutoReadWindowTitle));
    auto* layout = new QVBoxLayout(this);
    status_->setMinimumWidth(300);
    layout->addWidget(status_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel_);
    layout->addLayout(row);

    context_.keepAliveTimers = [this](bool on) {
        if (on && !pollTimer_->isActive())
            pollTimer_->start(kPacketPollMs);
        else if (!on)
            pollTimer_->stop();
    };
    connect(autoTimer_, &QTimer::timeout, this, &AutoReadWindow::OnAutoTimer);
    connect(pollTimer_, &QTimer::timeout, this, [this] { OnPollTimer(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
}

AutoReadWindow::~AutoReadWindow() {
    // The port closes with the watcher; nothing is polled meanwhile.
    context_.keepAliveTimers = nullptr;
    autoTimer_->stop();
    pollTimer_->stop();
}

CommResult AutoReadWindow::Open() {
    const CommResult opened = watcher_->OpenAutoWindow();
    if (opened != CommResult::Ok) return opened;
    autoTimer_->start(kAutoTimerMs);
    if (!pollTimer_->isActive()) pollTimer_->start(kPacketPollMs);
    return opened;
}

void AutoReadWindow::OnAutoTimer() {
    watcher_->OnAutoTimer(clock_.now());
}

int AutoReadWindow::OnPollTimer() {
    return watcher_->OnPollTimer(clock_.now());
}

bool AutoReadWindow::Cancel() {
    if (!watcher_->CancelAuto()) return false;
    autoTimer_->stop();
    pollTimer_->stop();
    emit cancelled();
    close();
    return true;
}

}  // namespace vantor
