#include "MonitorRun.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CommandSettings.h"
#include "ConversationUser.h"
#include "InterruptSignals.h"
#include "LiveValuePublishing.h"
#include "TerminalSessionView.h"
#include "UnitListFile.h"
#include "base/Clock.h"
#include "base/LocalTime.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/CommContext.h"
#include "comms/PortTable.h"
#include "comms/cu/ReadCollectionUnit.h"
#include "mail/MailAlarmRoute.h"
#include "mail/MailPassword.h"
#include "model/Alarm.h"
#include "model/AlarmList.h"
#include "model/DocumentEnvironment.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "monitoring/Heartbeat.h"
#include "monitoring/station/AlarmEventHandler.h"
#include "monitoring/station/AutomaticReading.h"
#include "monitoring/station/PendingAlarmSender.h"
#include "monitoring/station/StationAlarmHooks.h"
#include "monitoring/station/StationHooks.h"
#include "platform/DevicePortOpener.h"
#include "platform/QSettingsStore.h"
#include "platform/ServiceNotify.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// The window program's timers: the heartbeat four times a second, the slots' two.
constexpr Steady::duration kTickPeriod = 250ms;
constexpr Steady::duration kAutoPeriod = std::chrono::milliseconds(AutomaticReading::kAutoTimerMs);
constexpr Steady::duration kPollPeriod = std::chrono::milliseconds(AutomaticReading::kPollTimerMs);

// An alarm mail must not outlast the service manager's keep-alive interval: nothing
// pings it while the mail server is being waited for.
constexpr std::chrono::milliseconds kMailConnectLimit{10000};
constexpr std::chrono::milliseconds kMailExchangeLimit{20000};

void warn(const std::string& text) {
    std::fprintf(stderr, "vantor-cli: %s\n", text.c_str());
}

// A route whose failures are told on stderr, where the service's log keeps them.
class ToldRoute final : public AlarmRoute {
public:
    explicit ToldRoute(MailAlarmRoute route) : route_(std::move(route)) {}

    std::string name() const override { return route_.name(); }
    bool Send(const AlarmMessage& message) override {
        if (route_.Send(message)) return true;
        warn(formatString(str::MonitorRouteFailed, {route_.name(), route_.lastResult().message}));
        return false;
    }

private:
    MailAlarmRoute route_;
};

// The type of an event as the "Alarms" window names it ("Alarm", "Timer", "Test", ...).
std::string typeText(const Alarm& alarm) {
    std::string text =
        alarm.kind > kAlarmKindCall252 ? loadString(alarm.kind) : std::to_string(alarm.kind);
    while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.pop_back();
    return text;
}

// The next time a timer fires: one period on, or one period from now when a long
// conversation made it miss its turns (they are not made up in a burst).
Steady::time_point nextTime(Steady::time_point due, Steady::duration period,
                            Steady::time_point now) {
    const Steady::time_point next = due + period;
    return next > now ? next : now + period;
}

// Sleeps until `until`; a signal ends the sleep early.
void sleepUntil(Steady::time_point until) {
    const auto left = until - Steady::now();
    if (left <= Steady::duration::zero()) return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timespec wait{};
    wait.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    wait.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    ::nanosleep(&wait, nullptr);
}

// The station: the program's lists and settings, its documents (the newest recording
// of each unit read) and the alarm handling, automatic reading and paging over them.
class MonitorStation {
public:
    MonitorStation(const GlobalOptions& global, const MonitorOptions& options, int mode)
        : settings_(LoadCommandSettings(global, store_, clock_)),
          broker_(LiveValuePublishing::BrokerOf(settings_.mqtt, options.mqtt)),
          devices_(settings_, options.port),
          units_(settings_.appDirectory) {
        settings_.autoReadEnabled = mode;
        comm_ = CommSettingsOf(settings_);
        context_.units = &units_;
        context_.rememberedCuCode = settings_.serialNumber;
        context_.anyLiveDocument = [] { return false; };
        context_.anyAutoReadSlotInUse = [this] { return reading_.AnySlotInUse(); };
        // The conversations look at the view between their waits: the service manager
        // hears from the monitor even while a unit is read or an alarm paged.
        view_.cancelWhen([this] {
            notify_.WatchdogPing();
            return InterruptSignals::received() != 0;
        });
        unitsLoaded_ = loadUnitList(units_, settings_.appDirectory);
        stationAlarms_.LoadFromFile(settings_.appDirectory);

        hooks_.readUnit = [this](std::uint32_t serial, int port) { return readUnit(serial, port); };
        hooks_.openDocumentCount = [this] { return static_cast<int>(documents_.size()); };
        hooks_.alarmLogged = [this](const Alarm& alarm) { logged(alarm); };
        addMailRoute();
    }

    // Opens what the mode needs; false when there is nothing to watch.
    bool start() {
        if (settings_.autoReadEnabled == 1) {
            slotsOpen_ = reading_.StartAutomaticReading();
            if (slotsOpen_ == 0) {
                warn(loadString(str::MonitorNothingToWatch));
                return false;
            }
        }
        // The station's availability (and the topics' list) for the broker's readers.
        if (std::string error; !sharing_.start(broker_, error)) warn(error);
        std::fprintf(
            stderr, "vantor-cli: %s\n",
            formatString(str::MonitorStarted, {static_cast<long long>(settings_.autoReadEnabled),
                                               settings_.appDirectory})
                .c_str());
        notify_.Ready();
        return true;
    }

    // Runs the timers until a signal asks the monitor to stop.
    void run() {
        Steady::time_point now = Steady::now();
        Steady::time_point tickDue = now;
        Steady::time_point autoDue = now + kAutoPeriod;
        Steady::time_point pollDue = now + kPollPeriod;
        while (InterruptSignals::received() == 0) {
            now = Steady::now();
            if (now >= tickDue) {
                tick();
                tickDue = nextTime(tickDue, kTickPeriod, Steady::now());
            }
            if (InterruptSignals::received() != 0) break;
            if (now >= autoDue) {
                reading_.OnAutoTimer(clock_.now());
                autoDue = nextTime(autoDue, kAutoPeriod, Steady::now());
            }
            if (InterruptSignals::received() != 0) break;
            if (now >= pollDue) {
                reading_.OnPollTimer(clock_.now());
                pollDue = nextTime(pollDue, kPollPeriod, Steady::now());
            }
            sleepUntil(std::min({tickDue, autoDue, pollDue}));
        }
    }

    // The connections closed (a modem hung up) and the station list kept.
    void stop() {
        notify_.Stopping();
        reading_.StopAutomaticConnections();
        stationAlarms_.SaveToFile(settings_.appDirectory, clock_.now(), user_);
        sharing_.stop();
        warn(loadString(str::MonitorStopped));
    }

private:
    void addMailRoute() {
        if (settings_.mailEnabled == 0) return;
        // Without a user the server takes no login: the password is not looked for.
        std::string password;
        if (!settings_.mailUser.empty())
            password = MailPassword(MailPassword::DefaultFolder()).Lookup().value_or("");
        MailSetup setup = MailSetupOf(settings_, std::move(password));
        if (!setup.complete()) {
            warn(loadString(str::MailNotSetUp));
            return;
        }
        setup.server.connectTimeout = kMailConnectLimit;
        setup.server.totalTimeout = kMailExchangeLimit;
        mail_ = std::make_unique<ToldRoute>(MailAlarmRoute(std::move(setup), clock_));
        sender_.AddRoute(*mail_);
    }

    // The heartbeat's second: the documents' alarm passes at the minute, then the idle
    // work (the readings that fell due, slots nothing needs any more).
    void tick() {
        std::vector<Logdata*> open;
        for (const auto& doc : documents_) open.push_back(doc.get());
        const HeartbeatTick beat = heartbeat_.Tick(clock_.now(), settings_, units_, open);
        if (!beat.ran) return;
        for (const HeartbeatDocument& work : beat.documents) {
            if (work.alarmPass) work.doc->EvaluateAlarms();
        }
        if (InterruptSignals::received() == 0) reading_.RunDueReadings();
        reading_.CloseIdleSlots();
        notify_.WatchdogPing();
        showStatus();
    }

    void showStatus() {
        std::string status =
            settings_.autoReadEnabled == 1
                ? formatString(str::MonitorWaitingForCalls, {static_cast<long long>(slotsOpen_)})
                : formatString(str::MonitorNextReading,
                               {formatLocalTime("%Y-%m-%d %H:%M", settings_.nextAutoReadTime)});
        if (!lastEvent_.empty()) status = formatString(str::MonitorLastEvent, {status, lastEvent_});
        if (status == shownStatus_) return;
        shownStatus_ = status;
        notify_.Status(status);
    }

    // The reading an event needs: the unit called by its code through the port of the
    // event, the recording saved as an automatic reading, and kept as the unit's
    // document in place of the one before.
    Logdata* readUnit(std::uint32_t serial, int port) {
        if (InterruptSignals::received() != 0) return nullptr;  // no new conversation
        auto doc = std::make_unique<Logdata>(clock_, user_);
        doc->alarmHooks = &alarmHooks_;
        CommSettings settings = comm_;
        settings.overridePort = port;
        CuReadRequest request(devices_, settings, user_, view_, store_);
        request.ports = &ports_;
        request.rememberedCuCode = context_.rememberedCuCode;
        request.units = &units_;
        request.saveUnits = unitsLoaded_;
        request.unitCode = static_cast<int>(serial);
        request.anyLiveDocument = context_.anyLiveDocument;
        const CuReadResult read = ReadCollectionUnit(request, *doc);
        context_.rememberedCuCode = read.cuCode;

        ReadOutcome outcome = read.outcome;
        outcome.manual = false;
        const NewDocumentResult finished = FinishNewDocument(*doc, outcome, environment());
        if (finished.step != NewDocumentStep::Saved && finished.step != NewDocumentStep::NotSaved)
            return nullptr;
        doc->RebuildAlarms();
        return keep(std::move(doc));
    }

    // The newest recording of a unit replaces the one before; an alarm that was still
    // waiting to be sent goes on waiting in the new one.
    Logdata* keep(std::unique_ptr<Logdata> doc) {
        const int serial = doc->unit.serialNumber;
        for (auto it = documents_.begin(); it != documents_.end();) {
            if ((*it)->unit.serialNumber != serial) {
                ++it;
                continue;
            }
            if ((*it)->unit.alarmToSend != 0) doc->unit.alarmToSend = 1;
            forget(it->get());
            it = documents_.erase(it);
        }
        documents_.push_back(std::move(doc));
        return documents_.back().get();
    }

    // The station list's records point at their documents for as long as they are open.
    void forget(const Logdata* doc) {
        for (std::size_t i = 0; i < stationAlarms_.size(); ++i) {
            if (stationAlarms_.at(i).document == doc) stationAlarms_.at(i).document = nullptr;
        }
    }

    DocumentEnvironment environment() {
        DocumentEnvironment env;
        env.dataDirectory = settings_.dataDirectory;
        env.appDirectory = settings_.appDirectory;
        env.store = &store_;
        env.fileNameType = settings_.fileNameType;
        env.automaticReading = true;
        env.messageService = settings_.messageService;
        env.lastContactedUnit = context_.rememberedCuCode;
        env.exportOptions.shortDateFormat = settings_.shortDateFormat;
        env.exportOptions.recordNumbers = settings_.recordNumbersWanted != 0;
        return env;
    }

    // One line on stdout for each event the station logged: time, type, unit, file and
    // project, separated by tabs.
    void logged(const Alarm& alarm) {
        const std::string when = formatLocalTime("%Y-%m-%d %H:%M:%S", alarm.raisedTime);
        std::printf("%s\t%s\t%u\t%s\t%s\n", when.c_str(), typeText(alarm).c_str(),
                    alarm.serialNumber, alarm.fileName.c_str(), alarm.projectName.c_str());
        std::fflush(stdout);
        lastEvent_ = when + " " + typeText(alarm) + " " + std::to_string(alarm.serialNumber);
    }

    SystemClock clock_;
    QSettingsStore store_;
    Settings settings_;
    MqttSettings broker_;
    LiveValuePublishing sharing_;
    CommSettings comm_;
    DevicePortOpener devices_;
    PortTable ports_{devices_};
    TerminalSessionView view_ = TerminalSessionView::forStderr();
    ConversationUser user_{false, view_};
    CommContext context_{ports_, comm_, user_, view_};
    ServiceNotify notify_;
    LoggerGroup units_;
    bool unitsLoaded_ = false;
    AppAlarmList stationAlarms_;
    std::vector<std::unique_ptr<Logdata>> documents_;  // oldest first
    StationHooks hooks_;
    AlarmEventHandler handler_{stationAlarms_, settings_.appDirectory, settings_, user_, clock_,
                               hooks_};
    PendingAlarmSender sender_{context_, view_, settings_, handler_.alarmSendPeriod,
                               clock_,   hooks_};
    StationAlarmHooks alarmHooks_{handler_, sender_, settings_, clock_, hooks_};
    AutomaticReading reading_{context_, settings_, units_, handler_, alarmHooks_, clock_, hooks_};
    std::unique_ptr<ToldRoute> mail_;
    Heartbeat heartbeat_;
    int slotsOpen_ = 0;
    std::string lastEvent_;
    std::string shownStatus_;
};

}  // namespace

std::optional<int> MonitorMode(int settingsMode, int optionMode) {
    const int mode = optionMode != 0 ? optionMode : settingsMode;
    if (mode == 1 || mode == Heartbeat::kModePcRequests) return mode;
    return std::nullopt;
}

int runMonitor(const GlobalOptions& global, const MonitorOptions& options) {
    // Caught before anything opens a port, so that a stop never leaves one half-used.
    const InterruptSignals interrupts;
    QSettingsStore store;
    const SystemClock clock;
    const Settings settings = LoadCommandSettings(global, store, clock);
    const std::optional<int> mode = MonitorMode(settings.autoReadEnabled, options.mode);
    if (!mode) return usageError(loadString(str::MonitorNeedsMode));

    MonitorStation station(global, options, *mode);
    if (!station.start()) {
        station.stop();
        return kExitFailure;
    }
    station.run();
    station.stop();
    return kExitOk;
}

}  // namespace vantor::cli
