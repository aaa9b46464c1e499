/*
 * Sends a unit's waiting alarm by every way configured: a page through the PC's modem when the
 * settings page by modem, and each registered AlarmRoute. delivered_ keeps each unit's progress,
 * keyed by serial number, so a later attempt retries only the ways that did not succeed. When
 * every way has succeeded, the unit's alarmToSend is cleared. After a failure the shared send
 * period is lengthened and the countdown is shown again.
 */
#include "monitoring/station/PendingAlarmSender.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/CommContext.h"
#include "comms/PortSession.h"
#include "model/Logdata.h"
#include "monitoring/paging/AlarmSendPeriod.h"
#include "monitoring/paging/PageAlarm.h"
#include "monitoring/paging/PageMessage.h"
#include "monitoring/station/AlarmEventHandler.h"
#include "shell/Settings.h"

namespace vantor {

namespace {

// For one attempt every open goes to "COM port for Modem", whatever the unit's own
// connection; the choice is given back however the attempt ends.
class ModemPortChoice {
public:
    // Saves the override port and the link kind, then forces the modem port and the modem kind.
    // The destructor puts both back on every path out of page.
    explicit ModemPortChoice(CommSettings& settings)
        : settings_(settings), override_(settings.overridePort), kind_(settings.linkKind) {
        settings_.overridePort = settings_.modemPort;
        settings_.linkKind = ConnectionKind::Modem;
    }
    ~ModemPortChoice() {
        settings_.overridePort = override_;
        settings_.linkKind = kind_;
    }
    // Copying is deleted, so exactly one object restores the saved values.
    ModemPortChoice(const ModemPortChoice&) = delete;
    ModemPortChoice& operator=(const ModemPortChoice&) = delete;

private:
    CommSettings& settings_;
    int override_;
    ConnectionKind kind_;
};

}  // namespace

PendingAlarmSender::PendingAlarmSender(CommContext& context, SessionView& view,
                                       const Settings& settings, int& alarmSendPeriod,
                                       const Clock& clock, StationHooks& hooks)
    : context_(context),
      view_(view),
      settings_(settings),
      alarmSendPeriod_(alarmSendPeriod),
      clock_(clock),
      hooks_(hooks) {}

// The subject names the project, or the unit's serial text when the project name is empty.
// fileName keeps its default when the document has no title.
AlarmMessage PendingAlarmSender::MessageOf(Logdata& document) {
    AlarmMessage message;
    message.text = AlarmPageText(document.unit);
    message.projectName = document.unit.projectName;
    const std::string& where =
        message.projectName.empty() ? document.unit.SerialText() : message.projectName;
    message.subject = formatString(str::AlarmSubject, {where});
    if (!document.title.empty())
        message.fileName = AlarmEventHandler::AlarmFileName(document.title);
    return message;
}

bool PendingAlarmSender::SendPendingAlarm(Logdata& document) {
    // Returns false when an attempt is already running or there is no way to send; true means an
    // attempt was made.
    if (sendingAlarm) return false;
    const bool byModem = PagesByModem(settings_);
    if (!byModem && routes_.empty()) return false;
    sendingAlarm = true;

    const int unit = document.unit.serialNumber;
    // operator[] creates an empty record the first time a unit is tried.
    Delivered& done = delivered_[unit];
    bool failed = false;
    // A page delivered in an earlier attempt is not sent again.
    if (byModem && !done.page) {
        const Outcome paged = page(document);
        // NotTried leaves both page and failed false, so a port that did not open neither
        // completes the alarm nor lengthens the period.
        done.page = paged == Outcome::Delivered;
        failed = paged == Outcome::Failed;
    }
    // The message is built only when at least one route still needs it.
    if (std::any_of(routes_.begin(), routes_.end(),
                    [&](const AlarmRoute* r) { return !done.routes.contains(r); })) {
        const AlarmMessage message = MessageOf(document);
        for (AlarmRoute* route : routes_) {
            if (done.routes.contains(route)) continue;
            // A route that succeeds is remembered; routes that fail are tried again on the next
            // attempt.
            if (route->Send(message))
                done.routes.insert(route);
            else
                failed = true;
        }
    }

    // On completion the record is erased, so a later alarm of the same unit starts with nothing
    // delivered.
    if (everyWayDelivered(done)) {
        document.unit.alarmToSend = 0;
        delivered_.erase(unit);
        if (hooks_.windowOpen()) hooks_.title(loadString(str::AlarmsTitle));
    } else if (failed) {
        // Only a failure lengthens the period. If the page was only NotTried and no route failed,
        // the period stays as it is.
        alarmSendPeriod_ = NextAlarmSendPeriod(alarmSendPeriod_);
        ShowSendCountdown(settings_, alarmSendPeriod_, clock_.now(), hooks_);
    }
    sendingAlarm = false;
    return true;
}

// The page through the PC's modem, in the "Sending alarm" window. A port that does not
// open leaves the page untried: the next attempt comes at the unchanged period.
PendingAlarmSender::Outcome PendingAlarmSender::page(Logdata& document) {
    const std::optional<MessageService> service = MessageServiceOf(settings_.messageService);
    if (!service) return Outcome::NotTried;
    // Declared before the session, so it is destroyed after the session and the shared settings
    // are restored last.
    const ModemPortChoice modemPort(context_.settings);
    CommContext context = context_.withView(view_);
    // The session works on a local Logger filled by CopyFrom and set to modem, so document.unit's
    // connection is left unchanged.
    Logger unit;
    unit.CopyFrom(document.unit);
    unit.connection = ConnectionKind::Modem;
    view_.setTitle(loadString(str::SendingAlarmTitle));

    Outcome outcome = Outcome::NotTried;
    {
        PortSession session(context, unit);
        if (session.OpenLink() == CommResult::Ok) {
            const CommResult paged = PageAlarm(session, *service, settings_.smsServiceNumber,
                                               settings_.alarmNumber, AlarmPageText(document.unit));
            session.ClosePort(false);
            outcome = paged == CommResult::Ok ? Outcome::Delivered : Outcome::Failed;
        }
    }
    view_.sessionEnded();
    return outcome;
}

bool PendingAlarmSender::everyWayDelivered(const Delivered& done) const {
    // When the settings do not page by modem, the page is not required for completion.
    if (PagesByModem(settings_) && !done.page) return false;
    return std::all_of(routes_.begin(), routes_.end(),
                       [&](const AlarmRoute* r) { return done.routes.contains(r); });
}

}  // namespace vantor
