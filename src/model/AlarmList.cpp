/*
 * Keeps an owned list of alarms in order and reads and writes it as alarm records ended by a
 * terminator record of kind 0. The station log subclass stores that body in a file of the App
 * Directory, after a format word. Saving goes through an atomic file write and tells the user on
 * failure. Loading first empties the list, so any failure, whether from a missing file or a broken
 * body, ends with an empty list.
 */
#include "model/AlarmList.h"

#include <filesystem>
#include <fstream>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/AtomicFile.h"
#include "base/FileMessages.h"
#include "base/StringId.h"
#include "base/User.h"

namespace vantor {

Alarm& AlarmList::AddAlarm(std::unique_ptr<Alarm> alarm) {
    alarms_.push_back(std::move(alarm));
    return *alarms_.back();
}

void AlarmList::RemoveAllAlarms() {
    alarms_.clear();
}

// Walks from the newest end: with alarms of channel 3 raised at 100 and 200, time 150 gives the
// one at 100 and time 250 the one at 200.
Alarm* AlarmList::FindLatest(std::int32_t channel, Time time) {
    for (auto it = alarms_.rbegin(); it != alarms_.rend(); ++it) {
        if ((*it)->channel == channel && (*it)->raisedTime <= time) return it->get();
    }
    return nullptr;
}

void AlarmList::Serialize(ArchiveWriter& archive, Time now) const {
    for (const auto& alarm : alarms_) alarm->Serialize(archive);
    // The terminator is written as a full record whose raised time is `now`.
    Alarm(now).Serialize(archive);
}

// Reads until the terminator record (kind 0). A body that ends before it leaves the
// list empty and the error goes to the caller.
void AlarmList::Serialize(ArchiveReader& archive) {
    RemoveAllAlarms();
    std::vector<std::unique_ptr<Alarm>> loaded;
    for (;;) {
        auto alarm = std::make_unique<Alarm>();
        alarm->Serialize(archive);
        // The kind-0 terminator ends the read and is not kept.
        if (alarm->kind == kAlarmKindEnd) break;
        loaded.push_back(std::move(alarm));
    }
    // Records go into `loaded` first, so an ArchiveError thrown mid-body leaves the list already
    // emptied.
    alarms_ = std::move(loaded);
}

namespace {

std::string alarmFilePath(const std::string& appDirectory) {
    return (std::filesystem::path(appDirectory) / AppAlarmList::kFileName).string();
}

}  // namespace

bool AppAlarmList::SaveToFile(const std::string& appDirectory, Time now, User& user) const {
    const std::string path = alarmFilePath(appDirectory);
    std::error_code reason;
    const bool saved = writeFileAtomically(
        path,
        [&](std::ostream& out) {
            ArchiveWriter archive(out);
            archive.writeWord(kFormatWord);
            Serialize(archive, now);
            // Returning the archive's state reports whether every write went through.
            return archive.good();
        },
        &reason);
    // The message carries the path and the reason the atomic write gave.
    if (!saved) user.message(cannotSaveFileMessage(path, reason));
    return saved;
}

// The format word is not examined: every version of the file has the same body.
bool AppAlarmList::LoadFromFile(const std::string& appDirectory) {
    RemoveAllAlarms();
    std::ifstream in(alarmFilePath(appDirectory), std::ios::binary);
    // A file that cannot be opened is no error: the list stays empty and true is returned.
    if (!in) return true;
    try {
        ArchiveReader archive(in);
        // The format word is read and discarded.
        archive.readWord();
        Serialize(archive);
    } catch (const ArchiveError&) {
        // After a failed read the list holds nothing, and false tells the caller the file was
        // there but could not be read.
        RemoveAllAlarms();
        return false;
    }
    return true;
}

}  // namespace vantor
