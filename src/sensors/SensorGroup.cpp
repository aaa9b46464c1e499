#include "sensors/SensorGroup.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/AtomicFile.h"
#include "base/FileMessages.h"
#include "base/StringId.h"
#include "base/User.h"

namespace vantor {

namespace {

std::string pathIn(const std::string& directory, const char* fileName) {
    return (std::filesystem::path(directory) / fileName).string();
}

// A new-style transmitter always has a nonzero b or c byte; one without is a
// message decoded from noise and would only clutter the list.
bool refusedByAddRule(const Sensor& sensor) {
    return sensor.newStyle != 0 && sensor.serialByteB() == 0 && sensor.serialByteC() == 0;
}

// A transmitter entered without a description is named after its serial number and
// kind. A repeater heard over several paths (Test Mode keeps them apart) carries the
// path in its name as well.
std::string foundName(const Sensor& sensor) {
    const bool testMode = sensorContext().testMode != 0;
    std::string suffix;
    if (sensor.newStyle == 0 && sensor.serialByteA() > 1) {
        suffix = "rep";
        if (testMode) suffix += static_cast<char>('0' + sensor.serialByteA() - 1);
    } else if (isRepeater(sensor.type)) {
        suffix = "rep";
        if (testMode) suffix += static_cast<char>(storedNumber(sensor.type) - 80);
    } else {
        suffix = shortKindText(sensor.type);
    }
    return sensor.SerialText() + suffix;
}

}  // namespace

void SensorGroup::RemoveAll() {
    sensors_.clear();
    position_ = 0;
}

bool SensorGroup::Remove(const Sensor* sensor) {
    const auto it = std::find_if(sensors_.begin(), sensors_.end(),
                                 [sensor](const auto& entry) { return entry.get() == sensor; });
    if (it == sensors_.end()) return false;
    const auto index = static_cast<std::size_t>(it - sensors_.begin());
    sensors_.erase(it);
    if (position_ > index) --position_;
    position_ = std::min(position_, sensors_.size());
    return true;
}

Sensor* SensorGroup::AddCopy(const Sensor& sensor) {
    auto copy = std::make_unique<Sensor>(sensor);
    copy->channelNumber = sensor.channelNumber;
    if (copy->colour == kColourUnassigned) copy->AssignColour();
    return Add(std::move(copy));
}

Sensor* SensorGroup::Add(std::unique_ptr<Sensor> sensor, bool atHead) {
    if (!sensor || refusedByAddRule(*sensor)) return nullptr;
    Sensor* added = sensor.get();
    sensors_.push_back(std::move(sensor));
    if (atHead) {
        std::rotate(sensors_.begin(), sensors_.end() - 1, sensors_.end());
        position_ = 0;
    } else {
        position_ = sensors_.size() - 1;
    }
    return added;
}

Sensor* SensorGroup::AddFound(std::unique_ptr<Sensor> sensor) {
    if (!sensor) return nullptr;
    // One transmitter may report several types (internal and external probe, door
    // input), each its own entry: identity is the serial number and the type.
    for (auto& entry : sensors_) {
        if (entry->serialNumber == sensor->serialNumber && entry->type == sensor->type) {
            entry->rawBytes = sensor->rawBytes;
            entry->currentCode = sensor->currentCode;
            return entry.get();
        }
    }
    if (sensor->name.empty()) sensor->SetName(foundName(*sensor));
    return Add(std::move(sensor));
}

Sensor* SensorGroup::First() {
    position_ = 0;
    return position_ < sensors_.size() ? sensors_[position_].get() : nullptr;
}

Sensor* SensorGroup::Next() {
    if (position_ < sensors_.size()) ++position_;
    return position_ < sensors_.size() ? sensors_[position_].get() : nullptr;
}

Sensor* SensorGroup::Last() {
    if (sensors_.empty()) {
        position_ = 0;
        return nullptr;
    }
    position_ = sensors_.size() - 1;
    return sensors_[position_].get();
}

// Once off either end the position stays off, until First or Last.
Sensor* SensorGroup::Previous() {
    if (position_ == 0 || position_ >= sensors_.size()) {
        position_ = sensors_.size();
        return nullptr;
    }
    --position_;
    return sensors_[position_].get();
}

Sensor* SensorGroup::FindChannel(int channel) {
    return const_cast<Sensor*>(std::as_const(*this).FindChannel(channel));
}

const Sensor* SensorGroup::FindChannel(int channel) const {
    for (const auto& s : sensors_) {
        if (s->channelNumber == channel) return s.get();
    }
    return nullptr;
}

Sensor* SensorGroup::FindSerial(std::uint32_t serial) {
    for (auto& s : sensors_) {
        if (s->serialNumber == serial) return s.get();
    }
    return nullptr;
}

int SensorGroup::ChannelOfSerial(std::uint32_t serial) const {
    for (const auto& s : sensors_) {
        if (s->serialNumber == serial) return s->channelNumber;
    }
    return -1;
}

int SensorGroup::ChannelCount() const {
    return static_cast<int>(std::count_if(sensors_.begin(), sensors_.end(),
                                          [](const auto& s) { return s->channelNumber >= 0; }));
}

void SensorGroup::UnallocateAll() {
    for (auto& s : sensors_) s->channelNumber = -1;
}

void SensorGroup::Serialize(ArchiveWriter& archive) const {
    for (const auto& s : sensors_) s->Serialize(archive);
    const Sensor terminator;
    terminator.Serialize(archive);
}

// The list is replaced only once the whole list has been read, so a damaged file
// leaves the list as it was.
void SensorGroup::Serialize(ArchiveReader& archive) {
    std::vector<std::unique_ptr<Sensor>> loaded;
    for (;;) {
        auto sensor = std::make_unique<Sensor>();
        sensor->Serialize(archive);
        if (sensor->serialNumber == 0) break;
        loaded.push_back(std::move(sensor));
    }
    sensors_ = std::move(loaded);
    position_ = 0;
}

int SensorGroup::Save(const std::string& appDirectory, User& user) const {
    const std::string path = pathIn(appDirectory, kFileName);
    std::error_code reason;
    const bool saved = writeFileAtomically(
        path,
        [this](std::ostream& out) {
            ArchiveWriter archive(out);
            archive.writeWord(kFileVersion);
            archive.writeString(kTitle);
            Serialize(archive);
            return archive.good();
        },
        &reason);
    if (!saved) {
        user.message(cannotSaveFileMessage(path, reason));
        return 0;
    }
    return 1;
}

int SensorGroup::Load(const std::string& appDirectory) {
    std::ifstream in(pathIn(appDirectory, kFileName), std::ios::binary);
    if (!in) return 0;
    ArchiveReader archive(in);
    version = archive.readWord();
    if (archive.readString() != kTitle) return 0;
    Serialize(archive);
    return 1;
}

// A backup that cannot be made keeps the file and the list: clearing must never lose
// the only copy of the transmitters.
bool SensorGroup::DeleteFileKeepingBackup(const std::string& appDirectory) {
    const std::string path = pathIn(appDirectory, kFileName);
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::ostringstream content;
        content << in.rdbuf();
        if (in.bad()) return false;
        const std::string bytes = content.str();
        const bool copied =
            writeFileAtomically(pathIn(appDirectory, kBackupFileName), [&bytes](std::ostream& out) {
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                return static_cast<bool>(out);
            });
        if (!copied) return false;
        if (!std::filesystem::remove(path, error) || error) return false;
    }
    RemoveAll();
    return true;
}

}  // namespace vantor
