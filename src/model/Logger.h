#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Time.h"
#include "model/ConnectionKind.h"
#include "model/CuModel.h"
#include "sensors/SensorGroup.h"
#include "sensors/SensorUnit.h"

namespace vantor {

class ArchiveReader;
class ArchiveWriter;
class User;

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

    // The constructor gives every field the default of its row in the table of unit
    // fields (UnitField.cpp), which ResetUnit, CopyFrom and the record go by.
    int loadedVersion{};
    int showLimits{};
    int xbSetupFlag{};
    int simulationMode{};
    CuModel cuModel{};
    int xbSetupBits{};
    int startDelay{};
    int serialNumber{};
    std::string projectName;
    std::string operatorName;
    std::string callNumber;
    std::string unitPhone;
    std::string serviceNumber;
    std::string modemInit;
    std::string extraPort;
    int printHours{};
    int modelByte{};
    int keepOldData{};
    int printoutOption{};
    int modeFlag{};
    int statusBit0{};
    Time setupTime{};
    ConnectionKind connection{};
    int baudRate{};
    int plainModem{};
    int callMode{};
    int oversightService{};
    int oldCalibration{};
    int callHour{};
    int asciiOutput{};
    int answerRings{};
    int timerEvent{};
    int beepOnAlarm{};
    int alarmToSend{};
    // unitType, serialPrefix, lastAlarmChannel, interval, live and recordingStart are
    // the SensorUnit fields.
};

}  // namespace vantor
