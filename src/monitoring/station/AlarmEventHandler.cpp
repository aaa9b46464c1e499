#include "monitoring/station/AlarmEventHandler.h"

#include <utility>

#include "base/Clock.h"
#include "model/Alarm.h"
#include "model/AlarmList.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/RecordCursor.h"
#include "sensors/Sensor.h"
#include "shell/Settings.h"

namespace vantor {

namespace {

// Modes in which the station reads automatically (units call in, or the PC reads on a
// schedule).
bool automaticReading(const Settings& settings) {
    return settings.autoReadEnabled == 1 || settings.autoReadEnabled == 2;
}

void pointAtLastRecord(Logdata& doc) {
    RecordCursor last = doc.viewCursor();
    last.SeekLast();
    doc.pointViewsAt(last);
}

}  // namespace

AlarmEventHandler::AlarmEventHandler(AppAlarmList& stationAlarms, std::string appDirectory,
                                     const Settings& settings, User& user, const Clock& clock,
                                     StationHooks& hooks)
    : stationAlarms_(stationAlarms),
      appDirectory_(std::move(appDirectory)),
      settings_(settings),
      user_(user),
      clock_(clock),
      hooks_(hooks) {}

std::string AlarmEventHandler::AlarmFileName(const std::string& documentTitle) {
    const auto dot = documentTitle.find('.');
    const std::string stem =
        dot == std::string::npos || dot == 0 ? documentTitle : documentTitle.substr(0, dot);
    return stem + "." + kDocumentExtension;
}

void AlarmEventHandler::HandleAlarmEvent(std::unique_ptr<Alarm> event) {
    if (handlingEvent || event == nullptr) return;
    const Time now = clock_.now();
    lastEventSerialNumber = currentSerialNumber = event->serialNumber;
    lastEventTime = now;
    handlingEvent = true;
    if (event->portNumber > 0) portOverride = event->portNumber;

    // An event of a unit that called in comes without data: the unit is read first.
    const bool madeHere = event->document == nullptr;
    if (madeHere) {
        if (event->kind == kAlarmKindAlarm && event->channel == -1) event->kind = kAlarmKindTest;
        Logdata* read =
            hooks_.readUnit ? hooks_.readUnit(currentSerialNumber, portOverride) : nullptr;
        if (read == nullptr) {
            event->kind = kAlarmKindFailedReading;
        } else {
            event->document = read;
            pointAtLastRecord(*read);
            if (event->kind != kAlarmKindTimer) read->unit.alarmToSend = 1;
        }
    }
    portOverride = 0;
    if (hooks_.beepExclamation) hooks_.beepExclamation();

    std::unique_ptr<Alarm> unlogged = std::move(event);
    Alarm& record = *unlogged;
    bool inDocument = false;
    if (Logdata* doc = record.document; doc != nullptr) {
        if (record.kind == kAlarmKindAlarm) {
            if (Sensor* sensor = doc->unit.FindChannel(record.channel); sensor != nullptr) {
                const int reading = doc->unit.live != 0 ? static_cast<int>(sensor->currentCode)
                                                        : doc->viewCursor().CurrentValue(*sensor);
                // Worse than no signal: not a reading the alarm can be about.
                if (reading < ValueNoSignal) {
                    currentSerialNumber = 0;
                    handlingEvent = false;
                    return;
                }
                record.value = reading;
                record.valueText = sensor->ValueText(reading);
                record.description = sensor->name;
                doc->unit.lastAlarmChannel = record.channel + 1;
            }
        }
        if (!madeHere) {
            doc->alarms.AddAlarm(std::move(unlogged));
            inDocument = true;
            if (hooks_.refreshSummary) hooks_.refreshSummary();
        }
        record.fileName = AlarmFileName(doc->title);
        record.projectName = doc->unit.projectName;
        if (alarmSendPeriod == 0) alarmSendPeriod = 1;
        ShowSendCountdown(settings_, alarmSendPeriod, now, hooks_);
    }

    if (stationWatched()) {
        logInStation(inDocument ? std::make_unique<Alarm>(record) : std::move(unlogged));
    }
    currentSerialNumber = 0;
    handlingEvent = false;
}

bool AlarmEventHandler::stationWatched() const {
    return automaticReading(settings_) || hooks_.documents() > 1 || hooks_.windowOpen();
}

// Every addition reaches "vt.ala" at once, so that a crash or power cut loses none.
void AlarmEventHandler::logInStation(std::unique_ptr<Alarm> record) {
    // The "Alarms" window reads the list again from the file when it opens, which
    // replaces the records: what is told of the event is a copy taken before.
    const Alarm logged(stationAlarms_.AddAlarm(std::move(record)));
    stationAlarms_.SaveToFile(appDirectory_, clock_.now(), user_);
    if (!hooks_.windowOpen() && hooks_.openAlarmsWindow) hooks_.openAlarmsWindow();
    if (hooks_.refreshAlarmsWindow) hooks_.refreshAlarmsWindow();
    if (hooks_.alarmLogged) hooks_.alarmLogged(logged);
}

}  // namespace vantor
