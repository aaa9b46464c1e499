#include "app/AppStation.h"

#include <QTimer>
#include <utility>

#include "app/AutoReadWindow.h"
#include "app/CMonitorApp.h"
#include "app/CommProgressDialog.h"
#include "comms/PortTable.h"
#include "mail/MailAlarmRoute.h"
#include "mail/MailPassword.h"
#include "model/Alarm.h"
#include "model/AlarmHooks.h"
#include "model/Logdata.h"

namespace vantor {

namespace {

// What the e-mail route is made from: a change of it changes the ways out.
std::string mailSettingsKey(const Settings& s) {
    return std::to_string(s.mailEnabled) + '\n' + s.mailServer + '\n' + std::to_string(s.mailPort) +
           '\n' + s.mailFrom + '\n' + s.mailTo + '\n' + s.mailUser;
}

}  // namespace

// The "Sending alarm" window: shown when a page starts and hidden when it ends.
class AppStation::PageView final : public SessionView {
public:
    QPointer<CommProgressDialog> window;

    void setTitle(std::string_view title) override {
        if (!window) return;
        window->setTitle(title);
        window->show();
    }
    void setItemText(int item, std::string_view text) override {
        if (window) window->setItemText(item, text);
    }
    void setProgress(int percent) override {
        if (window) window->setProgress(percent);
    }
    void showRetryControls(bool shown) override {
        if (window) window->showRetryControls(shown);
    }
    void setPortStatus(std::string_view text) override {
        if (window) window->setPortStatus(text);
    }
    bool pollCancel() override { return window && window->pollCancel(); }
    void sessionEnded() override {
        if (window) window->sessionEnded();
    }
};

// What every document holds as its alarm hooks: the station's hooks of the moment,
// which are made again when the ways of sending an alarm change.
class AppStation::CurrentAlarmHooks final : public AlarmHooks {
public:
    AlarmHooks* target = nullptr;

    void beepInformation() override { target->beepInformation(); }
    void beepExclamation() override { target->beepExclamation(); }
    void handleAlarmEvent(std::unique_ptr<Alarm> event) override {
        target->handleAlarmEvent(std::move(event));
    }
    int alarmSendPeriod() const override { return target->alarmSendPeriod(); }
    void setAlarmSendPeriod(int minutes) override { target->setAlarmSendPeriod(minutes); }
    void alarmWaiting(Logdata& document) override { target->alarmWaiting(document); }
    void startAlarmSend(Logdata& document) override { target->startAlarmSend(document); }
};

AppStation::AppStation(CMonitorApp& app)
    : QObject(&app),
      app_(app),
      commSettings_(app.commSettings()),
      pageView_(std::make_unique<PageView>()),
      documentHooks_(std::make_unique<CurrentAlarmHooks>()),
      autoTimer_(new QTimer(this)),
      pollTimer_(new QTimer(this)) {
    context_ = std::make_unique<CommContext>(app.ports(), commSettings_, app.user(), slotView_);
    context_->transmitters = &app.transmitters;
    context_->units = &app.units;
    context_->anyLiveDocument = [&app] { return app.anyDocumentLive(); };
    context_->anyAutoReadSlotInUse = [this] { return reading_ && reading_->AnySlotInUse(); };
    handler_ = std::make_unique<AlarmEventHandler>(app.alarmLog, app.appDirectory(), app.settings,
                                                   app.user(), app.clock(), hooks);
    rebuildSender();
    reading_ = std::make_unique<AutomaticReading>(*context_, app.settings, app.units, *handler_,
                                                  *documentHooks_, app.clock(), hooks,
                                                  [this](int slot) { return makeSlotView(slot); });

    autoTimer_->setInterval(AutomaticReading::kAutoTimerMs);
    pollTimer_->setInterval(AutomaticReading::kPollTimerMs);
    // A slot's conversation lets timers run: a tick that comes meanwhile waits for the
    // next one.
    connect(autoTimer_, &QTimer::timeout, this, [this] {
        if (!busy()) reading_->OnAutoTimer(app_.clock().now());
    });
    connect(pollTimer_, &QTimer::timeout, this, [this] {
        if (!busy()) reading_->OnPollTimer(app_.clock().now());
        stopSlotTimersWhenIdle();
    });
}

AppStation::~AppStation() {
    // The slots hang up while the port table is still there.
    reading_.reset();
}

AlarmHooks& AppStation::alarmHooks() {
    return *documentHooks_;
}

void AppStation::setPageWindow(CommProgressDialog* window) {
    pageView_->window = window;
}

// The sender keeps what each way delivered; a change of the ways starts afresh.
void AppStation::rebuildSender() {
    mailRoute_.reset();
    const Settings& settings = app_.settings;
    mailKey_ = mailSettingsKey(settings);
    if (settings.mailEnabled != 0) {
        // The password is looked up only for a server that asks for one.
        std::string password;
        if (!settings.mailUser.empty())
            password = MailPassword(MailPassword::DefaultFolder()).Lookup().value_or("");
        MailSetup setup = MailSetupOf(settings, std::move(password));
        if (setup.complete()) mailRoute_ = std::make_unique<MailAlarmRoute>(setup, app_.clock());
    }
    alarmHooks_.reset();
    sender_ = std::make_unique<PendingAlarmSender>(*context_, *pageView_, settings,
                                                   handler_->alarmSendPeriod, app_.clock(), hooks);
    if (mailRoute_) sender_->AddRoute(*mailRoute_);
    alarmHooks_ =
        std::make_unique<StationAlarmHooks>(*handler_, *sender_, settings, app_.clock(), hooks);
    documentHooks_->target = alarmHooks_.get();
}

void AppStation::SettingsChanged() {
    commSettings_ = app_.commSettings();
    // Only a change of the ways out starts the sender afresh (it would forget what was
    // delivered), and not under an attempt that is using them.
    const std::string key = mailSettingsKey(app_.settings);
    if (key == mailKey_ || sender_->sendingAlarm) return;
    rebuildSender();
}

bool AppStation::busy() const {
    return app_.readingInProgress || handler_->handlingEvent || sender_->sendingAlarm;
}

int AppStation::StartAutomaticReading() {
    commSettings_ = app_.commSettings();
    const int open = reading_->StartAutomaticReading();
    if (reading_->AnySlotInUse()) startSlotTimers();
    return open;
}

void AppStation::StopAutomaticConnections() {
    reading_->StopAutomaticConnections();
    autoTimer_->stop();
    pollTimer_->stop();
}

// Each connection shows in a window of its own, which goes with the connection.
std::unique_ptr<SessionView> AppStation::makeSlotView(int slot) {
    auto* window = new AutoReadWindow;
    window->cancelRequested = [this, slot] { return CancelSlot(slot); };
    slotWindows_[slot] = window;
    window->show();
    return std::make_unique<AutoReadWindow::View>(window);
}

AutoReadWindow* AppStation::slotWindow(int slot) const {
    if (slot < 0 || slot >= AutomaticReading::kSlots) return nullptr;
    AutoReadWindow* window = slotWindows_[slot];
    return window != nullptr && window->isVisible() ? window : nullptr;
}

bool AppStation::CancelSlot(int slot) {
    AutoCallWatcher* watcher = reading_->slot(slot);
    if (watcher == nullptr) return true;
    bool switchedOff = false;
    watcher->accessAllowed = [this] { return app_.CheckPassword(true); };
    // The connections close once the watcher is done with its own.
    watcher->switchAutomaticReadingOff = [this, &switchedOff] {
        app_.settings.autoReadEnabled = 0;
        app_.SaveChangedSettings();
        switchedOff = true;
    };
    if (!watcher->CancelAuto()) return false;
    if (switchedOff) StopAutomaticConnections();
    return true;
}

void AppStation::RunIdle() {
    if (busy()) return;
    commSettings_ = app_.commSettings();
    reading_->RunDueReadings();
    if (reading_->CloseIdleSlots()) stopSlotTimersWhenIdle();
}

void AppStation::startSlotTimers() {
    autoTimer_->start();
    pollTimer_->start();
}

void AppStation::stopSlotTimersWhenIdle() {
    if (reading_->AnySlotInUse()) return;
    autoTimer_->stop();
    pollTimer_->stop();
}

}  // namespace vantor
