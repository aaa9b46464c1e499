#include "model/Logger.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/StoredNumber.h"
#include "base/Text.h"
#include "base/User.h"
#include "model/UnitField.h"

namespace vantor {

namespace {

constexpr std::uint16_t kOldestRecordVersion = 1;
// Version 2 added the calibration of channel 1 and full entries for unused channels.
constexpr std::uint16_t kFirstVersionWithChannel1 = 2;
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

void resetField(Logger& unit, const UnitField& field) {
    std::visit([&](const auto& m) { unit.*(m.member) = m.byDefault; }, field.value);
}

void copyField(Logger& to, const Logger& from, const UnitField& field) {
    std::visit([&](const auto& m) { to.*(m.member) = from.*(m.member); }, field.value);
}

using TextMember = UnitMember<std::string, const char*>;

// The number a stored field keeps in the record: an enumeration's stored number.
int storedValue(const Logger& unit, const UnitField& field) {
    return std::visit(
        [&](const auto& m) -> int {
            const auto& value = unit.*(m.member);
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_enum_v<T>)
                return storedNumber(value);
            else if constexpr (std::is_same_v<T, int>)
                return value;
            else
                return 0;  // only numbers are stored as words
        },
        field.value);
}

void setStoredValue(Logger& unit, const UnitField& field, int number) {
    std::visit(
        [&](const auto& m) {
            auto& value = unit.*(m.member);
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_enum_v<T>)
                value = fromStoredNumber<T>(number);
            else if constexpr (std::is_same_v<T, int>)
                value = number;
        },
        field.value);
}

void writeField(const Logger& unit, const UnitField& field, ArchiveWriter& archive) {
    if (const auto* text = std::get_if<TextMember>(&field.value)) {
        archive.writeString(unit.*(text->member));
        return;
    }
    const int value = storedValue(unit, field);
    switch (field.encoding) {
        case UnitEncoding::Word:
        case UnitEncoding::SignedWord:
            archive.writeWord(word(value));
            break;
        case UnitEncoding::LowByte:
            archive.writeWord(word(value & 0xFF));
            break;
        case UnitEncoding::Prefix:
            archive.writeWord(
                word((unit.unitType == UnitType::XC ? unit.modelByte : value) & 0xFF));
            break;
        case UnitEncoding::None:
        case UnitEncoding::Text:
            break;
    }
}

void readField(Logger& unit, const UnitField& field, ArchiveReader& archive) {
    if (const auto* text = std::get_if<TextMember>(&field.value)) {
        unit.*(text->member) = archive.readString();
        return;
    }
    const std::uint16_t w = archive.readWord();
    switch (field.encoding) {
        case UnitEncoding::Word:
            setStoredValue(unit, field, w);
            break;
        case UnitEncoding::SignedWord:
            setStoredValue(unit, field, signedWord(w));
            break;
        case UnitEncoding::LowByte:
            setStoredValue(unit, field, lowByte(w));
            break;
        case UnitEncoding::Prefix:
            setStoredValue(unit, field, lowByte(w));
            if (unit.unitType == UnitType::XC) unit.modelByte = lowByte(w);
            break;
        case UnitEncoding::None:
        case UnitEncoding::Text:
            break;
    }
}

void writeRun(const Logger& unit, UnitRun run, ArchiveWriter& archive) {
    for (const UnitField& field : unitFields()) {
        if (field.run == run) writeField(unit, field, archive);
    }
}

// The fields of a run that a record of this version holds; the others keep their value.
void readRun(Logger& unit, UnitRun run, int recordVersion, ArchiveReader& archive) {
    for (const UnitField& field : unitFields()) {
        if (field.run == run && recordVersion >= field.sinceVersion)
            readField(unit, field, archive);
    }
}

}  // namespace

Logger::Logger() {
    ResetUnit();
}

// Fields the unit record or the device fills in are cleared as well, so a reset
// descriptor never carries the identity of the unit it described before.
void Logger::ResetUnit() {
    RemoveAll();
    for (const UnitField& field : unitFields()) resetField(*this, field);
}

void Logger::CopyFrom(const Logger& other) {
    if (this == &other) return;
    for (const UnitField& field : unitFields()) copyField(*this, other, field);
    // The time of the recording's first record follows the recording's time base, not
    // the unit: a reset leaves it, but a copy describes the same recording.
    recordingStart = other.recordingStart;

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
    writeRun(*this, UnitRun::First, archive);
    writeRun(*this, UnitRun::Second, archive);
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

std::unique_ptr<Sensor> oldChannel(Logger& unit, int index, std::uint32_t serial, SensorType type,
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
            const SensorType type = fromStoredNumber<SensorType>(archive.readWord());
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
    readRun(*this, UnitRun::First, recordVersion, archive);

    OldCalibration calibration;
    if (recordVersion < kFirstVersionWithSensorList) {
        for (int& value : calibration.channel0) value = signedLowByte(archive.readWord());
        if (recordVersion >= kFirstVersionWithChannel1) {
            for (int& value : calibration.channel1) value = signedLowByte(archive.readWord());
        }
        oldCalibration = signedLowByte(archive.readWord());
    }

    readRun(*this, UnitRun::Second, recordVersion, archive);
    if (recordVersion >= kFirstVersionWithSensorList) {
        if (xbSetupFlag > 1) xbSetupFlag = 0;  // a flag: any other value reads as off
    } else {
        // One word stood for the connection by modem and the call mode; the set-up
        // values of version 7 take what those units always had.
        const std::uint16_t w = archive.readWord();
        if ((w & kOldModemBit) != 0) connection = ConnectionKind::Modem;
        callMode = (w & 0x7F) + kOldCallModeBase;
        plainModem = 1;
        cuModel = CuModel::Standard;
        xbSetupFlag = 0;
        for (int i = 0; i < 3; ++i) archive.readWord();
    }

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
        case UnitType::XB:
            return format("%02d-%02d-%02d", serialPrefix, serialNumber / 256, serialNumber % 256);
        case UnitType::XC:
            return format("%02d-%02d-%02d", modelByte, serialNumber / 256, serialNumber % 256);
        case UnitType::CollectionUnit:
            return format("%02d-%02d", serialNumber / 100, serialNumber % 100);
        case UnitType::LivePC:
            return "PC";
        default:
            return "Recorder type?";
    }
}

}  // namespace vantor
