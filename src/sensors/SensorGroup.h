#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sensors/Sensor.h"

namespace vantor {

class ArchiveReader;
class ArchiveWriter;
class User;

// An ordered list of channels that owns them. It is the transmitter list of the
// station (kept in "vt.sen" in the App Directory) and the channel list of every unit
// descriptor. Channel numbers are 0-based, -1 = not allocated; lookups return the
// first match.
class SensorGroup {
public:
    static constexpr const char* kClassName = "SensorGroup";
    static constexpr std::uint16_t kSchema = 1;
    static constexpr const char* kFileName = "vt.sen";
    static constexpr const char* kBackupFileName = "vt.bsn";
    static constexpr const char* kTitle = "Vantor Radio Sensors";
    static constexpr std::uint16_t kFileVersion = 1;

    SensorGroup() = default;
    virtual ~SensorGroup() = default;
    SensorGroup(const SensorGroup&) = delete;
    SensorGroup& operator=(const SensorGroup&) = delete;

    std::size_t size() const { return sensors_.size(); }
    bool empty() const { return sensors_.empty(); }
    Sensor& at(std::size_t i) { return *sensors_[i]; }
    const Sensor& at(std::size_t i) const { return *sensors_[i]; }

    void RemoveAll();
    // Takes the entry out of the list and deletes it; false when it is not in the list.
    // The navigation position stays on the entry that followed it.
    bool Remove(const Sensor* sensor);

    // Adds a copy with the same channel number, coloured by its channel when it has
    // no colour yet. Null when the add rule refuses it.
    Sensor* AddCopy(const Sensor& sensor);

    // Adds at the head or the tail and moves the navigation position to it. A
    // new-style sensor whose serial bytes b and c are both 0 is refused (null).
    Sensor* Add(std::unique_ptr<Sensor> sensor, bool atHead = false);

    // A transmitter found by radio or entered by hand: an entry with the same serial
    // number and type takes over its raw bytes (R0..R6) and current code and is
    // returned; otherwise the sensor is added at the tail under the add rule and
    // returned (null when refused). A sensor added without a description is named
    // after its serial text and kind ("20.11.22int", "05.11.22rep").
    Sensor* AddFound(std::unique_ptr<Sensor> sensor);

    Sensor* First();
    Sensor* Next();
    Sensor* Last();
    Sensor* Previous();

    Sensor* FindChannel(int channel);
    const Sensor* FindChannel(int channel) const;
    Sensor* FindSerial(std::uint32_t serial);
    int ChannelOfSerial(std::uint32_t serial) const;
    int ChannelCount() const;  // sensors with a channel number
    void UnallocateAll();

    // The list framing: each sensor record in list order, then the record of a
    // default sensor (serial number 0). Reading stops at the first serial number 0
    // and replaces the list only when the whole list was read.
    void Serialize(ArchiveWriter& archive) const;
    void Serialize(ArchiveReader& archive);

    // "vt.sen" in the App Directory. Save writes it atomically and shows "Cannot save
    // file %s" on failure (returns 0). Load returns 0 for a missing file or a foreign
    // title, and throws ArchiveError for a damaged one.
    int Save(const std::string& appDirectory, User& user) const;
    int Load(const std::string& appDirectory);

    // Clearing the list for good: "vt.sen" is copied byte for byte to "vt.bsn", then
    // deleted, and the list emptied. False, with file and list kept, when the copy
    // cannot be made or the file not deleted.
    bool DeleteFileKeepingBackup(const std::string& appDirectory);

    int version = 0;  // the version word read from the file

protected:
    std::vector<std::unique_ptr<Sensor>> sensors_;
    std::size_t position_ = 0;  // navigation position; size() when past the end
};

}  // namespace vantor
