#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Time.h"
#include "sensors/SensorGroup.h"
#include "sensors/SensorUnit.h"

namespace vantor {

class ArchiveReader;
class ArchiveWriter;
class User;

// Connection kinds of a collection unit.
inline constexpr int kConnectionCable = 0;
inline constexpr int kConnectionRadio = 1;
inline constexpr int kConnectionModem = 2;
inline constexpr int kConnectionExtraPort = 3;

// The unit descriptor: one XB or XC cable recorder, a collection unit with its radio
// transmitters, or the PC recording live. It holds the unit's identity, interval,
// texts, connection, the set-up values that travel with the data, and the channels
// of the recording (its sensor list). The kind, recorder version, alarm channel,
// interval and live flag are the SensorUnit fields its channels read.
class Logger : public SensorGroup, public SensorUnit {
public:
    static constexpr const char* kClassName = "Logger";
    static constexpr std::uint16_t kSchema = 1;
    static constexpr std::uint16_t kRecordVersion = 7;
    static constexpr const char* kSignature = "Vantor";

    Logger();  // the defaults of ResetUnit

    // Defaults, no channels.
    void ResetUnit();

    // Copies every field and a copy of every channel (with its channel number), the
    // channels pointing at this unit.
    void CopyFrom(const Logger& other);

    // The record, version 7 written; versions 1..7 read (any other version throws
    // ArchiveError). A record without channels gets the default channel (and the
    // user is told).
    void Serialize(ArchiveWriter& archive) const;
    void Serialize(ArchiveReader& archive, User& user);

    // The sensor now belongs to this unit and takes the next record column.
    Sensor* AddChannel(std::unique_ptr<Sensor> sensor, bool atFront = false);

    std::string SerialText() const;

    // Fills the channels from the station's transmitter list by channel number.
    void BuildChannels(const SensorGroup& transmitters);
    // Copies the channels back into the transmitter list: every transmitter is
    // unallocated first, so the unit's channels become the whole allocation.
    void UpdateTransmitterList(SensorGroup& transmitters) const;
    // For a unit without a channel: "No channels set: setting to one" and one
    // "Default" channel.
    void EnsureOneChannel(User& user);
    // Every channel points at this unit and takes its list position as record column.
    void Renumber();

    int loadedVersion = 0;
    int showLimits = 1;
    int xbSetupFlag = 0;
    int simulationMode = 0;
    int cuModel = 8;
    int xbSetupBits = 0;
    int startDelay = 0;
    int serialNumber = 0;
    std::string projectName = "Project";
    std::string operatorName = "Operator";
    std::string callNumber = "?";
    std::string unitPhone = "?";
    std::string serviceNumber = "?";
    std::string modemInit = "ATX2V1E0S0=2&W0Z0";
    std::string extraPort;
    int printHours = 0;
    int modelByte = 0;
    int keepOldData = 0;
    int printoutOption = 0;
    int modeFlag = 0;
    int statusBit0 = 0;
    Time setupTime = 0;
    int connection = kConnectionCable;
    int baudRate = 9600;
    int plainModem = 0;
    int callMode = 0;
    int oversightService = 0;
    int oldCalibration = 0;
    int callHour = 0;
    int asciiOutput = 0;
    int answerRings = 0;
    int timerEvent = 0;
    int beepOnAlarm = 0;
    int alarmToSend = 0;
    // unitType, serialPrefix, lastAlarmChannel (default 1), interval (60) and live
    // are the SensorUnit fields.
};

}  // namespace vantor
