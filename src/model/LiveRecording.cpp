#include "model/LiveRecording.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "base/AtomicFile.h"
#include "base/FileMessages.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/DocumentFile.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "sensors/SensorContext.h"
#include "shell/LiveDocuments.h"

namespace vantor {

namespace fs = std::filesystem;

namespace {

using Position = Logdata::Position;

constexpr int kLiveStarting = 1;   // `live` while the start dialog is open
constexpr int kLiveRecording = 2;  // `live` while collecting
constexpr int kClearedCodes = 999;
constexpr Time kMaxStartDelay = 32767;
constexpr int kLongDelayStands = 2;  // a start too far ahead counts as this delay
constexpr std::uintmax_t kSpareBytes = 2048;

// Where AppendCode writes next: the position, or the end of the allocation when it lies
// past it.
void placeFill(Logdata& doc, Position p) {
    doc.SeekFill(std::min(p, doc.allocatedCodes()));
}

// Writes `count` EndOfData codes from p on; false when the buffer could not grow.
bool writeMarkers(Logdata& doc, Position p, int count) {
    placeFill(doc, p);
    for (int i = 0; i < count; ++i) {
        if (!doc.AppendCode(kEndOfData)) return false;
    }
    return true;
}

// A door channel's code is the minutes of the interval the door stood open, from the
// two accumulators the readings fed: a = closed counts (latestCode - 10), b = open
// counts. A door seen closed at all is never all minutes open, one seen open at all
// is at least one minute open.
ReadingCode doorMinutesCode(const Sensor& door, int interval) {
    const long long a = door.latestCode - kCodeLowestMeasurement;
    const long long b = door.doorOtherTotal;
    const long long w = interval / 60;
    if (a + b == 0) return door.latestCode;
    long long m = b * w / (a + b);
    // With an interval under a minute there is no minute to take off.
    if (m == w && a > 0 && w > 0) m = w - 1;
    if (m == 0 && b > 0) m = 1;
    return static_cast<ReadingCode>(kCodeLowestMeasurement + m);
}

// The channel's current value text, replacing the file of the channel.
void writeChannelFile(const std::string& folder, Sensor& sensor, const std::string& kind) {
    const std::string text = sensor.CurrentValueText();
    const fs::path file =
        fs::path(folder) / (std::to_string(sensor.channelNumber + 1) + "." + kind);
    writeFileAtomically(file.string(), [&](std::ostream& out) {
        out << text;
        return out.good();
    });
}

// The folder of the per-channel files, created when missing; "" when there is none.
std::string prepareTextFolder(const Logdata& doc, const DocumentEnvironment& env) {
    const std::string folder = LiveTextFolder(doc, env);
    if (folder.empty()) return {};
    std::error_code error;
    fs::create_directories(folder, error);
    return error ? std::string() : folder;
}

// Step 3 of an append: one code per channel at the write position, which then moves on
// by one record.
void writeRecord(Logdata& doc, bool save, const DocumentEnvironment& env) {
    const bool gap = doc.clockJump < kClockJumpGap;
    const std::string folder =
        save && !gap && doc.fileKind != kDocumentExtension ? prepareTextFolder(doc, env) : "";

    placeFill(doc, doc.writePos());
    int written = 0;
    for (std::size_t i = 0; i < doc.unit.size(); ++i) {
        Sensor& sensor = doc.unit.at(i);
        if (sensor.channelNumber < 0) continue;  // no slot in the record
        ++written;
        if (doc.recordCount == 0) sensor.receivedReadings = 0;
        if (env.publishLiveValue) env.publishLiveValue(doc, sensor);
        if (gap) {
            // The PC clock went back: this interval was not really collected.
            doc.AppendCode(kCodeGap);
            sensor.latestCode = kCodeGap;
            continue;
        }
        if (save && sensor.type == SensorType::Door && sensor.latestCode > 9) {
            sensor.latestCode = doorMinutesCode(sensor, doc.unit.interval);
        }
        doc.AppendCode(sensor.latestCode);
        sensor.CountInterval(sensor.latestCode);
        if (!folder.empty()) writeChannelFile(folder, sensor, doc.fileKind);
        sensor.latestCode = kCodeLiveNoSignal;  // nothing received yet for the next interval
        sensor.doorOtherTotal = 0;
    }
    doc.setWritePos(doc.writePos() + static_cast<Position>(written));
}

// Step 4: room for the EndOfData codes after the record. The buffer grows while the
// limit allows; otherwise the oldest record makes way and the start moves on.
void makeRoomAfterRecord(Logdata& doc, const DocumentEnvironment& env, int channels) {
    const Position next = doc.writePos();
    const std::size_t limit = env.liveBufferLimit;
    const std::size_t capacity =
        limit == 0 ? doc.allocatedCodes() : std::min(doc.allocatedCodes(), limit);
    const auto needed = static_cast<std::size_t>(channels);
    if (capacity >= next && capacity - next >= needed) return;

    const bool mayGrow = limit == 0 || doc.allocatedCodes() + Logdata::kLiveGrowCodes <= limit;
    if (mayGrow && writeMarkers(doc, next, channels)) return;  // writing them grows the buffer

    const auto records = static_cast<int>(next / needed);
    KeepRecords(doc, 2, records);
    doc.setWritePos(next - needed);
    doc.startTime += doc.unit.interval;
}

// Step 6.2: too little room on the disk for the recording. The older half goes, the
// newest records stay.
void discardFirstHalf(Logdata& doc, const DocumentEnvironment& env) {
    const int discarded = doc.recordCount / 2;
    const Time firstKept = doc.startTime + doc.SpanBetween(1, discarded + 1);
    KeepRecords(doc, discarded + 1, doc.recordCount);
    const auto kept = static_cast<Position>(doc.recordCount - discarded);
    doc.setWritePos(kept * static_cast<Position>(doc.channelCount()));
    doc.RebuildTimeBase(firstKept, doc.unit.interval, doc.unit.startDelay);
    doc.ComputeStatistics();
    doc.display.firstShownRecord = 1;
    doc.display.lastShownRecord = doc.recordCount;
    env.notify(doc, DocumentUpdate::Redraw);
    doc.user().message(loadString(str::LiveDiskFull));
}

// Step 6.3: the recording is written under its title in the data folder. The new file
// replaces the old one only once it is complete, so a failed or interrupted save
// leaves the last good recording in place.
LiveAppend saveLiveRecording(Logdata& doc, const DocumentEnvironment& env) {
    const std::string stem = LiveTitleStem(doc);
    env.showStatus(formatString(str::SavingStatus, {stem}));

    const auto channels = static_cast<std::uintmax_t>(doc.channelCount());
    const auto records = static_cast<std::uintmax_t>(std::max(doc.recordCount, 0));
    const auto space = env.availableSpace();
    if (space && *space < records * 2 * channels + kSpareBytes) {
        discardFirstHalf(doc, env);
        return LiveAppend::DiskFull;
    }

    const std::string name = stem + "." + kDocumentExtension;
    const std::string path = (fs::path(env.dataDirectory) / name).string();
    if (stem.empty()) {
        doc.user().message(formatString(str::IncorrectFileName, {fileNameForMessage(path)}));
        return LiveAppend::SaveFailed;
    }
    if (!saveDocumentFile(doc, path)) return LiveAppend::SaveFailed;
    doc.title = name;
    if (env.store != nullptr) RegisterLiveDocument(*env.store, doc.title);
    return LiveAppend::Saved;
}

}  // namespace

std::string LiveTitleStem(const Logdata& doc) {
    std::string name = fs::path(doc.title).filename().string();
    // Cut at the first "." that does not start the name, as the resumption does.
    const std::size_t dot = name.find('.', 1);
    if (dot != std::string::npos) name.resize(dot);
    if (name == "." || name == "..") return {};
    return name;
}

std::string LiveTextFolder(const Logdata& doc, const DocumentEnvironment& env) {
    const std::string stem = LiveTitleStem(doc);
    if (stem.empty()) return {};
    return (fs::path(env.dataDirectory) / "temp" / stem).string();
}

bool StartLiveRecording(Logdata& doc, const LiveStartHooks& hooks, const DocumentEnvironment& env) {
    doc.unit.unitType = UnitType::LivePC;
    doc.unit.serialNumber = env.lastContactedUnit;
    const Clock& clock = doc.clock();

    doc.RewindFill();
    for (int i = 0; i < kClearedCodes; ++i) doc.AppendCode(kEndOfData);
    doc.RebuildTimeBase(clock.now(), doc.unit.interval, doc.unit.startDelay);
    doc.unit.printHours = 0;
    doc.unit.live = kLiveStarting;

    const std::optional<Time> start = hooks.chooseStart ? hooks.chooseStart(doc) : clock.now();
    if (!start) {
        doc.unit.live = 0;
        return false;
    }

    doc.unit.connection = ConnectionKind::Unknown;
    const Time delay = *start - clock.now();
    const int startDelay = delay > kMaxStartDelay ? kLongDelayStands : static_cast<int>(delay);
    doc.RebuildTimeBase(*start, doc.unit.interval, startDelay);
    doc.recordCount = 0;
    doc.display.lastShownRecord = 1;
    doc.RewindFill();
    doc.AppendCode(kEndOfData);
    doc.pointViewsAt(1);
    doc.setWritePos(0);
    env.notify(doc, DocumentUpdate::Redraw);

    if (hooks.openLiveWindow && !hooks.openLiveWindow(doc)) {
        doc.unit.live = 0;
        return false;
    }

    const Time now = clock.now();
    doc.startTime = now + doc.unit.startDelay;
    doc.endTime = doc.startTime;
    doc.recordCount = 0;
    doc.unit.live = kLiveRecording;
    doc.liveStartTime = now;
    return true;
}

bool RestartLiveRecording(Logdata& doc, const std::function<bool(Logdata&)>& openLiveWindow) {
    doc.clockJump = 0;
    doc.setWritePos(doc.dataEnd());
    doc.liveStartTime = doc.clock().now();
    doc.unit.connection = ConnectionKind::Unknown;
    if (openLiveWindow && !openLiveWindow(doc)) return false;
    doc.unit.live = kLiveRecording;
    return true;
}

LiveAppend AppendLiveRecord(Logdata& doc, bool save, const DocumentEnvironment& env) {
    // One append at a time: a second one arriving while the first waits (on a message
    // box, say) is dropped.
    if (sensorContext().liveAppendBusy) return LiveAppend::Skipped;
    const int channels = doc.channelCount();
    if (channels <= 0) return LiveAppend::Skipped;
    LiveAppendGuard busy;

    doc.setWritePos(doc.dataEnd());
    writeRecord(doc, save, env);
    makeRoomAfterRecord(doc, env, channels);

    // The data always end properly, whatever comes next.
    writeMarkers(doc, doc.writePos(), channels);
    // Only the new record is counted: the time base and the statistics of a growing
    // recording take what was added, not the whole recording again.
    doc.RebuildTimeBase(doc.startTime, doc.unit.interval, doc.unit.startDelay);
    doc.UpdateStatistics();
    doc.pointViewsAt(doc.recordCount);  // the newest record

    LiveAppend result = LiveAppend::Appended;
    if (save && doc.clockJump > kClockJumpGap) {
        result = saveLiveRecording(doc, env);
        if (result == LiveAppend::DiskFull) return result;
    }

    if (doc.recordCount < 3) {
        env.notify(doc, DocumentUpdate::Redraw);
    } else if (save && doc.clockJump == 0) {
        env.notify(doc, DocumentUpdate::RecordAdded);
    }
    return result;
}

GapFill FillLiveGap(Logdata& doc, const DocumentEnvironment& env,
                    const std::function<bool()>& cancelled,
                    const std::function<void(int remaining)>& progress) {
    GapFill fill;
    const Time interval = doc.unit.interval > 0 ? doc.unit.interval : 60;
    const Time behind = doc.clock().now() - doc.endTime;
    fill.missed = behind > 0 ? static_cast<int>(std::min<Time>(behind / interval, INT_MAX)) : 0;

    for (int i = 0; i < fill.missed; ++i) {
        if (cancelled && cancelled()) break;
        if (progress && i % 10 == 0) progress(fill.missed - i);
        if (AppendLiveRecord(doc, false, env) == LiveAppend::Skipped) break;
        ++fill.appended;
        // Nothing was received in the intervals the program missed.
        for (std::size_t s = 0; s < doc.unit.size(); ++s) doc.unit.at(s).latestCode = kCodeGap;
    }
    return fill;
}

bool ResumeLiveDocument(Logdata& doc, const std::string& storedTitle,
                        const DocumentEnvironment& env, const std::function<bool()>& cancelled,
                        const std::function<void(int remaining)>& progress) {
    std::string error;
    if (!loadDocumentFile(doc, LiveDocumentPath(storedTitle, env.dataDirectory), error))
        return false;
    doc.title = storedTitle;
    doc.RebuildTimeBase(doc.startTime, doc.unit.interval, doc.unit.startDelay);
    FillLiveGap(doc, env, cancelled, progress);
    return true;
}

}  // namespace vantor
