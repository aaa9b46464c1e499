/*
 * Runs the station's automatic reading. Units marked by the schedule become timer events that the
 * AlarmEventHandler handles, and up to kSlots connections, each a Slot owning an AutoCallWatcher,
 * wait for units to call in. StartAutomaticReading chooses the first cable or radio unit and the
 * first modem unit in the list and opens one slot for each network unit's port. The two timers are
 * passed to every open slot. CloseIdleSlots and StopAutomaticConnections close the slots again.
 */
#include "monitoring/station/AutomaticReading.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "model/Alarm.h"
#include "model/LoggerGroup.h"
#include "monitoring/station/AlarmEventHandler.h"
#include "monitoring/station/StationHooks.h"
#include "shell/Settings.h"

namespace vantor {

namespace {

constexpr int kUnitSpeed = 19200;
constexpr int kRadioSpeed = 9600;
constexpr int kUnitsCall = 1;  // automatic reading: the units request reads
constexpr int kFirstPagingService = 4;

// The port a unit is read through when it is due: its additional COM port, or the
// port of its connection (0).
int readingPort(const Logger& unit) {
    // A network unit is read through the number of its extra port; every other connection kind
    // gives 0.
    return unit.connection == ConnectionKind::Network ? ExtraPortNumber(unit.extraPort) : 0;
}

}  // namespace

// One connection kept open for calls, in a window of its own when the program gives
// one.
struct AutomaticReading::Slot {
    // Members are initialised in declaration order: view and settings come first so that context
    // can refer to them, and watcher comes last because it is built on context.
    Slot(const CommContext& base, std::unique_ptr<SessionView> ownView, const Logger& unit,
         AlarmHooks& alarms)
        : view(std::move(ownView)),
          settings(base.settings),
          context(base.withViewAndSettings(view ? *view : base.view, settings)),
          watcher(context, unit, alarms) {}

    std::unique_ptr<SessionView> view;
    // A connection sets the link kind of its unit: its own copy keeps the radio slot
    // a radio link while the modem slot opens as a modem.
    CommSettings settings;
    // context is declared after view and settings, so it is destroyed before both; they stay valid
    // for as long as it lives.
    CommContext context;
    AutoCallWatcher watcher;
};

AutomaticReading::AutomaticReading(CommContext& context, const Settings& settings,
                                   LoggerGroup& units, AlarmEventHandler& handler,
                                   AlarmHooks& alarms, const Clock& clock, StationHooks& hooks,
                                   ViewMaker makeView)
    : context_(context),
      settings_(settings),
      units_(units),
      handler_(handler),
      alarms_(alarms),
      clock_(clock),
      hooks_(hooks),
      makeView_(std::move(makeView)) {}

// Defaulted here, where Slot is complete, because destroying a unique_ptr<Slot> needs the full
// type.
AutomaticReading::~AutomaticReading() = default;

int AutomaticReading::RunDueReadings() {
    int raised = 0;
    // The reading may add units to the list: it is walked by index.
    for (std::size_t i = 0; i < units_.size(); ++i) {
        Logger& unit = units_.at(i);
        if (unit.timerEvent == 0) continue;
        const auto serial = static_cast<std::uint32_t>(unit.serialNumber);
        const int port = readingPort(unit);
        // Set before the call so the serial is current while the event runs. HandleAlarmEvent sets
        // it again and resets it to 0 when it finishes.
        handler_.currentSerialNumber = serial;
        handler_.HandleAlarmEvent(
            std::make_unique<Alarm>(port, kAlarmKindTimer, serial, nullptr, nullptr, clock_.now()));
        // The index is checked again because the reading may have changed the list. The mark is
        // cleared whatever the event's outcome, including a failed reading.
        if (i < units_.size()) units_.at(i).timerEvent = 0;
        // Counts every event handed over, including one the handler dropped because it was already
        // busy.
        ++raised;
    }
    return raised;
}

bool AutomaticReading::CloseIdleSlots() {
    // Any of these keeps the slots open. Only when none applies and at least one slot is open are
    // all slots closed.
    const bool needed = settings_.autoReadEnabled == kUnitsCall || settings_.allowAccess != 0 ||
                        settings_.messageService >= kFirstPagingService;
    if (needed || !AnySlotInUse()) return false;
    StopAutomaticConnections();
    return true;
}

int AutomaticReading::StartAutomaticReading() {
    Logger* radio = nullptr;
    Logger* modem = nullptr;
    for (std::size_t i = 0; i < units_.size(); ++i) {
        Logger& unit = units_.at(i);
        // Every unit is first set to the unit speed; afterwards only the chosen radio unit is
        // lowered.
        unit.baudRate = kUnitSpeed;
        switch (unit.connection) {
            case ConnectionKind::Cable:
                if (radio == nullptr) radio = &unit;
                break;
            case ConnectionKind::Radio:
                // Cable and radio share the radio slot, and the first unit of either kind in list
                // order takes it. Only a radio unit that takes it gets the radio speed.
                if (radio == nullptr) {
                    radio = &unit;
                    unit.baudRate = kRadioSpeed;
                }
                break;
            case ConnectionKind::Modem:
                if (modem == nullptr) modem = &unit;
                break;
            case ConnectionKind::Network: {
                const int port = ExtraPortNumber(unit.extraPort);
                // If the port's slot is already open, from an earlier start or an earlier unit on
                // the same port, it is left as it is and no message is shown.
                if (port >= 0 && port < kSlots && slots_[port] != nullptr) break;
                // An out-of-range port and a failed open show the same message, and the loop goes
                // on to the next unit.
                if (port < 0 || port >= kSlots || !open(port, unit))
                    context_.user.message(loadString(str::CannotInitializeNetworkPort));
                break;
            }
            default:
                break;
        }
    }
    // The radio and modem slots are opened after the loop. If a network unit on port 0 or 1 has
    // taken that slot, the radio or modem unit is skipped without a message.
    if (slots_[kRadioSlot] == nullptr && radio != nullptr && !open(kRadioSlot, *radio))
        context_.user.message(loadString(str::CannotOpenAutoRadioPort));
    if (slots_[kModemSlot] == nullptr && modem != nullptr && !open(kModemSlot, *modem))
        context_.user.message(loadString(str::CannotInitialiseModem));
    // The Alarms window is opened even when no slot opened.
    if (!hooks_.windowOpen() && hooks_.openAlarmsWindow) hooks_.openAlarmsWindow();
    // The count also includes slots that were opened by an earlier call.
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s != nullptr; }));
}

// A connection that does not open is closed and dropped.
bool AutomaticReading::open(int index, const Logger& unit) {
    // makeView_ is given the slot index; without a maker the Slot uses the context's view.
    auto slot =
        std::make_unique<Slot>(context_, makeView_ ? makeView_(index) : nullptr, unit, alarms_);
    if (slot->watcher.OpenAutoWindow() != CommResult::Ok) {
        // The port is closed before the failed Slot is dropped, and slots_[index] stays empty.
        slot->watcher.session().ClosePort(true);
        return false;
    }
    slots_[index] = std::move(slot);
    return true;
}

void AutomaticReading::StopAutomaticConnections() {
    for (auto& slot : slots_) {
        if (slot == nullptr) continue;
        // Each slot is freed after its port is closed, so AnySlotInUse returns false afterwards.
        slot->watcher.session().ClosePort(true);
        slot.reset();
    }
}

void AutomaticReading::OnAutoTimer(Time now) {
    for (auto& slot : slots_) {
        if (slot != nullptr) slot->watcher.OnAutoTimer(now);
    }
}

int AutomaticReading::OnPollTimer(Time now) {
    int raised = 0;
    for (auto& slot : slots_) {
        // Adds up the events that each open watcher reports for this poll.
        if (slot != nullptr) raised += slot->watcher.OnPollTimer(now);
    }
    return raised;
}

bool AutomaticReading::AnySlotInUse() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const auto& s) { return s != nullptr; });
}

AutoCallWatcher* AutomaticReading::slot(int index) const {
    // An out-of-range index and an empty slot both give null. The pointer is valid only until that
    // slot is closed.
    if (index < 0 || index >= kSlots || slots_[index] == nullptr) return nullptr;
    return &slots_[index]->watcher;
}

}  // namespace vantor
