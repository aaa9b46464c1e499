#pragma once

#include <array>
#include <functional>
#include <memory>

#include "base/Time.h"
#include "comms/CommContext.h"
#include "comms/cu/AutoCallWatcher.h"

namespace vantor {

class AlarmEventHandler;
class AlarmHooks;
class Clock;
class LoggerGroup;
class SessionView;
struct Settings;
struct StationHooks;

// The station's automatic reading: the readings the schedule asked for (units marked
// with timerEvent) and the twenty connections on which collection units call in
// (slot 0 the radio or cable port, slot 1 the modem, a unit on an additional COM port
// in the slot of its port number). Nothing here waits on a clock of its own: the
// window drives the slots' timers with QTimers, a headless monitor with its loop,
// each handing in the time.
class AutomaticReading {
public:
    static constexpr int kSlots = 20;
    static constexpr int kRadioSlot = 0;
    static constexpr int kModemSlot = 1;
    static constexpr int kAutoTimerMs = 1300;  // OnAutoTimer: the port kept open
    static constexpr int kPollTimerMs = 1500;  // OnPollTimer: calls looked for

    // The window of a slot's connection ("Vantor Auto Modem ..."); without a maker
    // every slot shows in the context's window.
    using ViewMaker = std::function<std::unique_ptr<SessionView>(int slot)>;

    // `context` gives the port table, settings and user (told why a slot did not
    // open); `alarms` takes the calls (the station's StationAlarmHooks). All must
    // outlive this object.
    AutomaticReading(CommContext& context, const Settings& settings, LoggerGroup& units,
                     AlarmEventHandler& handler, AlarmHooks& alarms, const Clock& clock,
                     StationHooks& hooks, ViewMaker makeView = {});
    ~AutomaticReading();

    // The idle work: every unit marked for reading is read by a "Timer : " event
    // (through the port of its additional COM port for such a unit) and unmarked.
    // Returns the events raised.
    int RunDueReadings();
    // The idle clean-up: the slots are closed when nothing needs them any more
    // (automatic reading not by the units' calls, no access for other computers, no
    // paging service). True when slots were closed.
    bool CloseIdleSlots();

    // Opens the connections of the unit list; a connection that does not open is
    // dropped with its message to the user, the others kept. Then the "Alarms" window
    // is opened. Returns the connections open.
    int StartAutomaticReading();
    // Closes every connection (a modem is hung up).
    void StopAutomaticConnections();

    // The slots' two timers.
    void OnAutoTimer(Time now);
    int OnPollTimer(Time now);

    bool AnySlotInUse() const;
    AutoCallWatcher* slot(int index) const;

private:
    struct Slot;
    bool open(int index, const Logger& unit);

    CommContext& context_;
    const Settings& settings_;
    LoggerGroup& units_;
    AlarmEventHandler& handler_;
    AlarmHooks& alarms_;
    const Clock& clock_;
    StationHooks& hooks_;
    ViewMaker makeView_;
    std::array<std::unique_ptr<Slot>, kSlots> slots_;
};

}  // namespace vantor
