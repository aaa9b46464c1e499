#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <memory>
#include <string>

#include "comms/CommContext.h"
#include "comms/CommSettings.h"
#include "comms/SessionView.h"
#include "monitoring/station/AlarmEventHandler.h"
#include "monitoring/station/AutomaticReading.h"
#include "monitoring/station/PendingAlarmSender.h"
#include "monitoring/station/StationAlarmHooks.h"
#include "monitoring/station/StationHooks.h"

class QTimer;

namespace vantor {

class Alarm;
class AlarmRoute;
class AutoReadWindow;
class CMonitorApp;
class CommProgressDialog;

// The station as the window program runs it: the single handler of alarm events, the
// hooks every document's alarm pass reaches, the sender of waiting alarms and the
// automatic reading with the two timers of its connections. What it needs of the
// windows (reading a unit, the "Alarms" window, beeps) is in `hooks`, which the main
// window fills.
class AppStation : public QObject {
    Q_OBJECT

public:
    explicit AppStation(CMonitorApp& app);
    ~AppStation() override;

    StationHooks hooks;

    AlarmEventHandler& handler() { return *handler_; }
    // Every document's alarm hooks; they stay the same object for the whole run.
    AlarmHooks& alarmHooks();
    PendingAlarmSender& sender() { return *sender_; }
    AutomaticReading& reading() { return *reading_; }

    // The window a page is shown in ("Sending alarm"); without one the page is
    // hidden. The window is not owned.
    void setPageWindow(CommProgressDialog* window);

    // Opens the connections of the unit list and starts their timers; returns the
    // connections open.
    int StartAutomaticReading();
    // Closes every connection and stops their timers.
    void StopAutomaticConnections();
    // Cancel in the window of connection `slot`: the connection's question and the
    // access password; when both agree automatic reading is switched off (and saved)
    // and every connection closed. True when it was.
    bool CancelSlot(int slot);
    // The "Vantor AutoRead" window of connection `slot`; null while it is closed.
    AutoReadWindow* slotWindow(int slot) const;

    // The work after a heartbeat tick: the due readings, then the clean-up of slots
    // nobody needs. Skipped while an event or a page is under way (its conversation
    // lets timers run).
    void RunIdle();
    // Whether a reading, an event or a page is under way.
    bool busy() const;

    // The settings changed: the conversations' copy follows and the e-mail route is
    // added or dropped as the "Mail" settings say.
    void SettingsChanged();
    // The e-mail route in use; null while the "Mail" settings are off.
    const AlarmRoute* mailRoute() const { return mailRoute_.get(); }

private:
    class PageView;
    class CurrentAlarmHooks;
    std::unique_ptr<SessionView> makeSlotView(int slot);
    void startSlotTimers();
    void stopSlotTimersWhenIdle();
    void rebuildSender();

    CMonitorApp& app_;
    CommSettings commSettings_;
    HiddenSessionView slotView_;
    std::unique_ptr<PageView> pageView_;
    std::unique_ptr<CommContext> context_;
    std::unique_ptr<AlarmEventHandler> handler_;
    std::unique_ptr<AlarmRoute> mailRoute_;
    std::string mailKey_;  // the "Mail" settings the route was made from
    std::unique_ptr<PendingAlarmSender> sender_;
    std::unique_ptr<StationAlarmHooks> alarmHooks_;
    std::unique_ptr<CurrentAlarmHooks> documentHooks_;
    std::unique_ptr<AutomaticReading> reading_;
    std::array<QPointer<AutoReadWindow>, AutomaticReading::kSlots> slotWindows_;
    QTimer* autoTimer_ = nullptr;
    QTimer* pollTimer_ = nullptr;
};

}  // namespace vantor
