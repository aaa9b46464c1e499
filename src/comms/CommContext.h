#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/CuModel.h"

namespace vantor {

class Logger;
class LoggerGroup;
class PortTable;
class SensorGroup;
class SessionView;
class User;
struct CommSettings;

// What every conversation shares with the running program: the port slots, the
// settings, the person at the PC, the window, the station's lists, and what the
// backends ask of the program.
struct CommContext {
    CommContext(PortTable& portTable, CommSettings& commSettings, User& person, SessionView& window)
        : ports(portTable), settings(commSettings), user(person), view(window) {}

    // The same context for a conversation shown in a window of its own.
    CommContext withView(SessionView& window) const { return CommContext(*this, window, settings); }
    // The same with settings of its own, for a connection that sets its link kind
    // while others keep theirs.
    CommContext withViewAndSettings(SessionView& window, CommSettings& ownSettings) const {
        return CommContext(*this, window, ownSettings);
    }

    PortTable& ports;
    CommSettings& settings;
    User& user;
    SessionView& view;
    SensorGroup* transmitters = nullptr;  // the station's transmitter list
    LoggerGroup* units = nullptr;         // the collection-unit list
    // Demonstration mode: the program runs without units, and a collection unit's
    // set-up asks only for its connection instead of reading it.
    bool demonstrationMode = false;
    // The CU code found last, kept for the next conversation.
    int rememberedCuCode = 0;
    // Whether a document is being collected live, or an automatic-reading slot is in
    // use: a modem port then stays open for incoming calls.
    std::function<bool()> anyLiveDocument;
    std::function<bool()> anyAutoReadSlotInUse;
    // Starts (true) or stops (false) the keep-alive timers of the automatic window.
    std::function<void(bool)> keepAliveTimers;
    // The connection dialog for a unit (CU code, phone, extra port, connection);
    // false when cancelled. Without one, the unit is taken as it stands.
    std::function<bool(Logger&)> editConnection;
    // The PC's CU program image (file byte 0 dropped: 32768 bytes), for the version
    // check of a settings-only read; nothing when the file is missing.
    std::function<std::optional<std::vector<std::uint8_t>>(CuModel cuModel)> cuProgramImage;

private:
    // Every member of `other` but its window (keep in step with the members above).
    CommContext(const CommContext& other, SessionView& window, CommSettings& commSettings)
        : ports(other.ports), settings(commSettings), user(other.user), view(window) {
        transmitters = other.transmitters;
        units = other.units;
        demonstrationMode = other.demonstrationMode;
        rememberedCuCode = other.rememberedCuCode;
        anyLiveDocument = other.anyLiveDocument;
        anyAutoReadSlotInUse = other.anyAutoReadSlotInUse;
        keepAliveTimers = other.keepAliveTimers;
        editConnection = other.editConnection;
        cuProgramImage = other.cuProgramImage;
    }
};

}  // namespace vantor
