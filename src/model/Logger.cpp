#include "model/Logger.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/Text.h"
#include "base/User.h"

namespace vantor {

namespace {

constexpr std::uint16_t kOldestRecordVersion = 1;
// Version 2 added the calibration of channel 1 and full entries for unused channels.
constexpr std::uint16_t kFirstVersionWithChannel1 = 2;
constexpr std::uint16_t kFirstVersionWithPrefix = 3;
constexpr std::uint16_t kFirstVersionWithAlarmChannel = 4;
constexpr std::uint16_t kFirstVersionWithCallNumber = 5;
constexpr std::uint16_t kFirstVersionWithSensorList = 7;

// Records before the sensor list kept a fixed table of channel entries.
constexpr int kOldChannelEntries = 32;
constexpr std::uint16_t kLargestPositiveOldLimit = 30000;
constexpr int kOldModemBit = 0x80;
constexpr int kOldCallModeBase = 3;

std::uint16_t word(int value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}
int lowByte(std::uint16_t w) {
    return w & 0xFF;
}
int signedLowByte(std::uint16_t w) {
    return static_cast<std::int8_t>(w & 0xFF);
}

// The connection kind is the one word that may hold -1 (not yet chosen).
int signedWord(std::uint16_t w) {
    return static_cast<std::int16_t>(w);
}

int oldLimit(std::uint16_t w) {
    return w > kLargestPositiveOldLimit ? static_cast<int>(w) - 65536 : static_cast<int>(w);
}

}  // namespace

Logger::Logger() {
    ResetUnit();
}

// Fields the unit record or the device fills in are cleared as well, so a reset
// descriptor never carries the identity of the unit it described before.
void Logger::ResetUnit() {
    RemoveAll();
    loadedVersion = 0;
    showLimits = 1;
    xbSetupFlag = 0;
    simulationMode = 0;
    unitType = kUnitXB;
    cuModel = 8;
    live = 0;
    xbSetupBits = 0;
    interval = 60;
    startDelay = 0;
    serialNumber = 0;

    projectName.clear();
    operatorName.clear();
    callNumber.clear();
    unitPhone.clear();
    serviceNumber.clear();
    modemInit.clear();
    extraPort.clear();
    projectName = "Project";
    operatorName = "Operator";
    callNumber = "?";
    unitPhone = "?";
    serviceNumber = "?";
    modemInit = "ATX2V1E0S0=2&W0Z0";

    printHours = 0;
    serialPrefix = 0;
    modelByte = 0;
    keepOldData = 0;
    printoutOption = 0;
    modeFlag = 0;
    statusBit0 = 0;
    setupTime = 0;
    connection = kConnectionCable;
    baudRate = 9600;
    plainModem = 0;
    callMode = 0;
    oversightService = 0;
    oldCalibration = 0;
    callHour = 0;
    asciiOutput = 0;
    answerRings = 0;
    timerEvent = 0;
    beepOnAlarm = 0;
    alarmToSend = 0;
    lastAlarmChannel = 1;
}

void Logger::CopyFrom(const Logger& other) {
    if (this == &other) return;
    static_cast<SensorUnit&>(*this) = other;
    loadedVersion = other.loadedVersion;
    showLimits = other.showLimits;
    xbSetupFlag = other.xbSetupFlag;
    simulationMode = other.simulationMode;
    cuModel = other.cuModel;
    xbSetupBits = other.xbSetupBits;
    startDelay = other.startDelay;
    serialNumber = other.serialNumber;
    projectName = other.projectName;
    operatorName = other.operatorName;
    callNumber = other.callNumber;
    unitPhone = other.unitPhone;
    serviceNumber = other.serviceNumber;
    modemInit = other.modemInit;
    extraPort = other.extraPort;
    printHours = other.printHours;
    modelByte = other.modelByte;
    keepOldData = other.keepOldData;
    printoutOption = other.printoutOption;
    modeFlag = other.modeFlag;
    statusBit0 = other.statusBit0;
    setupTime = other.setupTime;
    connection = other.connection;
    baudRate = other.baudRate;
    plainModem = other.plainModem;
    callMode = other.callMode;
    oversightService = other.oversightService;
    oldCalibration = other.oldCalibration;
    callHour = other.callHour;
    asciiOutput = other.asciiOutput;
    answerRings = other.answerRings;
    timerEvent = other.timerEvent;
    beepOnAlarm = other.beepOnAlarm;
    alarmToSend = other.alarmToSend;

    // The channels are copied as they stand, without the add rule: a copy of a unit
    // has exactly the channels of the original.
    RemoveAll();
    for (const auto& sensor : other.sensors_) {
        auto copy = std::make_unique<Sensor>(*sensor);
        copy->channelNumber = sensor->channelNumber;
        copy->unit = this;
        sensors_.push_back(std::move(copy));
    }
}

void Logger::Serialize(ArchiveWriter& archive) const {
    archive.writeWord(kRecordVersion);
    archive.writeString(kSignature);
    archive.writeWord(word(unitType));
    archive.writeWord(word(serialNumber));
    archive.writeWord(word((unitType == kUnitXC ? modelByte : serialPrefix) & 0xFF));
    archive.writeWord(word(lastAlarmChannel & 0xFF));
    archive.writeWord(word(interval));
    archive.writeWord(word(modeFlag));
    archive.writeWord(word(showLimits));
    archive.writeWord(word(xbSetupBits & 0xFF));
    for (const std::string* text : {&projectName, &operatorName, &unitPhone, &serviceNumber,
                                    &modemInit, &extraPort, &callNumber}) {
        archive.writeString(*text);
    }
    for (int value : {simulationMode, answerRings, asciiOutput, connection, beepOnAlarm}) {
        archive.writeWord(word(value));
    }
    archive.writeWord(word(callHour & 0xFF));
    for (int value : {printHours, callMode, plainModem, cuModel, xbSetupFlag}) {
        archive.writeWord(word(value));
    }
    SensorGroup::Serialize(archive);
}

namespace {

// The calibration words of channels 0 and 1 in records before version 7.
struct OldCalibration {
    std::array<int, 4> channel0{};  // spare, A, B, C
    std::array<int, 3> channel1{};  // A, B, C
};

// Older recorders left the serial number of a cable channel at 0. In the record
// written now a serial number 0 ends the channel list, so such a channel would be
// lost, with the channels after it, the next time the file is saved and reopened:
// it takes 0.0.0.n instead, n being its channel number + 1.
std::uint32_t oldChannelSerial(std::uint32_t serial, int index) {
    return serial != 0 ? serial : static_cast<std::uint32_t>(index + 1);
}

std::unique_ptr<Sensor> oldChannel(Logger& unit, int index, std::uint32_t serial, int type,
                                   int high, int low, const std::string& description,
                                   const OldCalibration& calibration) {
    serial = oldChannelSerial(serial, index);
    auto sensor =
        std::make_unique<Sensor>(&unit, index, serial, type, high, low, Sensor().alarmDelay);
    sensor->zone = 1;
    sensor->criticalAlarm = 1;
    sensor->SetName(description);
    if (index == 0) {
        sensor->calOffsetSpare = calibration.channel0[0];
        sensor->calOffsetA = calibration.channel0[1];
        sensor->calOffsetB = calibration.channel0[2];
        sensor->calOffsetC = calibration.channel0[3];
    } else if (index == 1) {
        sensor->calOffsetA = calibration.channel1[0];
        sensor->calOffsetB = calibration.channel1[1];
        sensor->calOffsetC = calibration.channel1[2];
    }
    return sensor;
}

// The channel table of records before version 7: entries up to and including the one
// with index 0, and never more than the table holds, even when a damaged record never
// names index 0.
void readOldChannelTable(Logger& unit, ArchiveReader& archive, int recordVersion,
                         const OldCalibration& calibration) {
    unit.RemoveAll();
    for (int entry = 0; entry < kOldChannelEntries; ++entry) {
        const int index = archive.readByte();
        const bool inUse = archive.readByte() != 0;
        if (recordVersion >= kFirstVersionWithChannel1 || inUse) {
            const int high = oldLimit(archive.readWord());
            const int low = oldLimit(archive.readWord());
            const std::string description = archive.readString();
            const std::uint32_t serial = archive.readDword();
            const int type = archive.readWord();
            for (int i = 0; i < 4; ++i) archive.readWord();
            if (inUse) {
                unit.Add(
                    oldChannel(unit, index, serial, type, high, low, description, calibration));
            }
        }
        if (index == 0) break;
    }
}

}  // namespace

void Logger::Serialize(ArchiveReader& archive, User& user) {
    const std::uint16_t recordVersion = archive.readWord();
    if (recordVersion < kOldestRecordVersion || recordVersion > kRecordVersion) {
        throw ArchiveError(ArchiveError::Kind::Damaged,
                           "unit record of unknown version " + std::to_string(recordVersion));
    }
    loadedVersion = recordVersion;
    archive.readString();  // the signature is not checked
    unitType = archive.readWord();
    const int heldSerial = archive.readWord();

    if (recordVersion >= kFirstVersionWithPrefix) {
        serialPrefix = lowByte(archive.readWord());
        if (unitType == kUnitXC) modelByte = serialPrefix;
    }
    if (recordVersion >= kFirstVersionWithAlarmChannel)
        lastAlarmChannel = lowByte(archive.readWord());

    interval = archive.readWord();
    modeFlag = archive.readWord();
    showLimits = archive.readWord();
    xbSetupBits = lowByte(archive.readWord());
    for (std::string* text :
         {&projectName, &operatorName, &unitPhone, &serviceNumber, &modemInit, &extraPort}) {
        *text = archive.readString();
    }
    if (recordVersion >= kFirstVersionWithCallNumber) callNumber = archive.readString();

    OldCalibration calibration;
    if (recordVersion < kFirstVersionWithSensorList) {
        for (int& value : calibration.channel0) value = signedLowByte(archive.readWord());
        if (recordVersion >= kFirstVersionWithChannel1) {
            for (int& value : calibration.channel1) value = signedLowByte(archive.readWord());
        }
        oldCalibration = signedLowByte(archive.readWord());
    }

    simulationMode = archive.readWord();
    answerRings = archive.readWord();
    asciiOutput = archive.readWord();
    connection = signedWord(archive.readWord());
    beepOnAlarm = archive.readWord();
    callHour = lowByte(archive.readWord());
    printHours = archive.readWord();

    if (recordVersion >= kFirstVersionWithSensorList) {
        callMode = archive.readWord();
        plainModem = archive.readWord();
        cuModel = archive.readWord();
        xbSetupFlag = archive.readWord();
        if (xbSetupFlag > 1) xbSetupFlag = 0;
    } else {
        const std::uint16_t w = archive.readWord();
        if ((w & kOldModemBit) != 0) connection = kConnectionModem;
        callMode = (w & 0x7F) + kOldCallModeBase;
        plainModem = 1;
        cuModel = 8;
        xbSetupFlag = 0;
        for (int i = 0; i < 3; ++i) archive.readWord();
    }
    serialNumber = heldSerial;

    if (recordVersion >= kFirstVersionWithSensorList) {
        SensorGroup::Serialize(archive);
    } else {
        readOldChannelTable(*this, archive, recordVersion, calibration);
    }

    Renumber();
    if (ChannelCount() == 0) EnsureOneChannel(user);
}

std::string Logger::SerialText() const {
    switch (unitType) {
        case kUnitXB:
            return format("%02d-%02d-%02d", serialPrefix, serialNumber / 256, serialNumber % 256);
        case kUnitXC:
            return format("%02d-%02d-%02d", modelByte, serialNumber / 256, serialNumber % 256);
        case kUnitCollection:
            return format("%02d-%02d", serialNumber / 100, serialNumber % 100);
        case kUnitLivePC:
            return "PC";
        default:
            return "Recorder type?";
    }
}

}  // namespace vantor
