#include "model/Merge.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/AverageRecords.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/Logger.h"
#include "model/RecorderImport.h"
#include "sensors/ReadingCode.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

using Position = Recording::Position;

constexpr int kLargestChannelNumber = 998;
constexpr int kMostMergedChannels = 998;
constexpr ReadingCode kFiller = 0;  // no signal

Position asPosition(long long value) {
    return static_cast<Position>(std::max(value, 0LL));
}

Position width(const Recording& doc) {
    return asPosition(doc.channelCount());
}

// Counting seconds since 1970: the time moved back by its remainder.
Time alignDown(Time t, int interval) {
    return t - t % interval;
}

const std::string* firstChannelText(const Recording& doc) {
    return doc.unit.empty() ? nullptr : &doc.unit.at(0).extraText;
}

// The merge loop keeps the file's path in the first channel's extra text.
std::string sourceName(const Logdata& source) {
    const std::string* text = firstChannelText(source);
    return text != nullptr && !text->empty() ? *text : source.title;
}

void refuse(Logdata& target, int id, const Logdata& source) {
    target.user().message(formatString(id, {sourceName(source)}));
}

// Codes after the last complete record belong to no record; left in place they would
// shift every record padded or appended after them.
void dropPartialRecord(Recording& doc) {
    const Position end = asPosition(doc.recordCount) * width(doc);
    if (doc.dataEnd() <= end) return;
    doc.SeekFill(doc.recordsEnd());
    doc.AppendCode(kEndOfData);
    doc.RebuildTimeBase(doc.startTime, doc.unit.interval, doc.unit.startDelay);
}

void alignTimes(Recording& doc) {
    doc.startTime = alignDown(doc.startTime, doc.unit.interval);
    doc.endTime = alignDown(doc.endTime, doc.unit.interval);
}

// Room for the merged records, taken before the target changes, so that no later
// step can run out of memory half-way (padding grows the buffer in whole steps, which
// the extra step covers). A count of records beyond what a recording can number is
// refused the same way.
bool reserveFor(Recording& doc, Position records, Position recordWidth) {
    constexpr auto kMostRecords = static_cast<Position>(std::numeric_limits<int>::max());
    doc.RewindFill();
    if (records <= kMostRecords &&
        doc.reserveCodes(records * recordWidth + 1 + Logdata::kGrowCodes)) {
        return true;
    }
    doc.user().message(loadString(str::InsufficientMemory));
    return false;
}

// The source's interval against the target's: a longer one cannot be merged, a
// shorter one is averaged to the target's when the user agrees.
bool fitInterval(Logdata& target, Logdata& source) {
    const int own = target.unit.interval;
    const int theirs = source.unit.interval;
    if (own < theirs) {
        refuse(target, str::MergeIntervalLonger, source);
        return false;
    }
    if (theirs < own) {
        const std::string question = formatString(str::MergeIntervalShorter, {sourceName(source)});
        if (!target.user().askYesNo(question)) return false;
        if (!AverageRecords(source, own)) return false;
    }
    return true;
}

// Merged record r is the target's `ownWidth` codes of record r followed by the
// source's codes of record r at `columns`. The buffer is grown once to the merged
// size, then filled from the last record to the first: merged record r starts no
// earlier than the target's record r, so it only covers codes already moved. The
// unit already has its merged channels, so its width is that of a merged record.
void interleave(Recording& target, Position ownWidth, const Recording& source,
                const std::vector<int>& columns) {
    const auto records = asPosition(target.recordCount);
    const Position sourceWidth = width(source);
    const auto sourceRecords = asPosition(source.recordCount);
    const Position mergedWidth = width(target);

    target.AppendTrailingCodes(records * columns.size(), kFiller);  // EndOfData at the end
    std::vector<ReadingCode> own(ownWidth);
    for (Position r = records; r >= 1; --r) {
        const Position from = (r - 1) * ownWidth;
        for (Position i = 0; i < ownWidth; ++i) own[i] = target.codeAt(from + i);
        target.SeekFill((r - 1) * mergedWidth);
        for (const ReadingCode code : own) target.AppendCode(code);
        const Position theirs = (r - 1) * sourceWidth;
        for (const int column : columns) {
            const bool present =
                r <= sourceRecords && column >= 0 && static_cast<Position>(column) < sourceWidth;
            target.AppendCode(present ? source.codeAt(theirs + static_cast<Position>(column))
                                      : kFiller);
        }
    }
}

// Records put in front of the target's own move its notes on with their readings.
void shiftNotes(Recording& doc, Position records) {
    const auto shift = static_cast<std::int32_t>(records);
    doc.notes.RenumberNotes([shift](std::int32_t record) { return record + shift; });
}

void finish(Logdata& target, Time start, int interval) {
    target.RebuildTimeBase(start, interval, interval);
    target.ComputeStatistics();
}

void pickScaleSensor(Logdata& doc) {
    doc.display.scaleSensor = nullptr;
    for (std::size_t i = 0; i < doc.unit.size(); ++i) {
        if (doc.unit.at(i).zone == 1) {
            doc.display.scaleSensor = &doc.unit.at(i);
            return;
        }
    }
}

// An empty target becomes a copy of the source: its times, records, interval, unit
// type, channels and project.
bool takeWhole(Logdata& target, const Logdata& source) {
    if (!reserveFor(target, asPosition(source.recordCount), width(source))) return false;
    dropPartialRecord(target);
    target.unit.unitType = source.unit.unitType;
    target.unit.RemoveAll();
    target.display.scaleSensor = nullptr;  // it was one of the channels just removed
    const std::vector<int> columns = AddChannelsFrom(target.unit, source.unit);
    pickScaleSensor(target);
    target.unit.projectName = source.unit.projectName;
    target.recordCount = source.recordCount;
    interleave(target, 0, source, columns);
    finish(target, source.startTime, source.unit.interval);
    return true;
}

bool intervalsUsable(Logdata& target, const Logdata& source) {
    const bool targetNeeded = target.recordCount > 0;
    if (source.unit.interval >= 1 && (!targetNeeded || target.unit.interval >= 1)) return true;
    target.user().message(loadString(str::PeriodZero));
    return false;
}

bool overlap(const Recording& target, const Recording& source) {
    return source.startTime <= target.endTime && source.endTime >= target.startTime;
}

// Overlapping periods: the source's channels join the target's, both padded with
// filler records to cover the same records.
bool mergeOverlapping(Logdata& target, Logdata& source) {
    const std::string* ownText = firstChannelText(target);
    const std::string* theirText = firstChannelText(source);
    if (ownText != nullptr && theirText != nullptr && *ownText == *theirText) {
        refuse(target, str::FileAlreadyMerged, source);
        return false;
    }
    if (target.channelCount() + source.channelCount() > kMostMergedChannels) {
        target.user().message(loadString(str::TooManyChannelsToMerge));
        return false;
    }
    if (!fitInterval(target, source)) return false;

    const int interval = target.unit.interval;
    alignTimes(source);
    dropPartialRecord(target);
    Time start = alignDown(target.startTime, interval);
    const Time end = alignDown(target.endTime, interval);
    const Time startShift = (source.startTime - start) / interval;
    const Time endShift = (source.endTime - end) / interval;

    const Position ownWidth = width(target);
    const Position sourceWidth = width(source);
    const Position records =
        asPosition(target.recordCount) + asPosition(-startShift) + asPosition(endShift);
    if (!reserveFor(target, records, ownWidth + sourceWidth)) return false;

    // The source first: it is the one that may still fail to grow.
    if (startShift > 0) {
        if (!source.InsertLeadingCodes(asPosition(startShift) * sourceWidth, kFiller)) return false;
        source.recordCount += static_cast<int>(startShift);
    }
    if (endShift < 0) {
        if (!source.AppendTrailingCodes(asPosition(-endShift) * sourceWidth, kFiller)) return false;
        source.recordCount += static_cast<int>(-endShift);
    }

    const std::vector<int> columns = AddChannelsFrom(target.unit, source.unit);
    if (startShift < 0) {
        target.InsertLeadingCodes(asPosition(-startShift) * ownWidth, kFiller);
        shiftNotes(target, asPosition(-startShift));
        start += startShift * interval;
        target.recordCount += static_cast<int>(-startShift);
    }
    if (endShift > 0) {
        target.AppendTrailingCodes(asPosition(endShift) * ownWidth, kFiller);
        target.recordCount += static_cast<int>(endShift);
    }
    interleave(target, ownWidth, source, columns);
    finish(target, start, interval);
    return true;
}

}  // namespace

std::vector<int> AddChannelsFrom(Logger& target, const Logger& source) {
    std::vector<const Sensor*> taken;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Sensor& sensor = source.at(i);
        if (sensor.channelNumber >= 0 && sensor.channelNumber <= kLargestChannelNumber) {
            taken.push_back(&sensor);
        }
    }
    std::stable_sort(taken.begin(), taken.end(), [](const Sensor* a, const Sensor* b) {
        return a->channelNumber < b->channelNumber;
    });

    int next = target.empty() ? 0 : target.at(target.size() - 1).channelNumber + 1;
    std::vector<int> columns;
    for (const Sensor* sensor : taken) {
        auto copy = std::make_unique<Sensor>(*sensor);
        copy->channelNumber = next;
        // A channel the list refuses takes no place in the merged records.
        if (target.AddChannel(std::move(copy)) == nullptr) continue;
        columns.push_back(sensor->recordColumn);
        ++next;
    }
    return columns;
}

bool MergeFrom(Logdata& target, Logdata& source) {
    if (!intervalsUsable(target, source)) return false;
    dropPartialRecord(source);
    alignTimes(source);
    if (target.recordCount == 0) return takeWhole(target, source);
    if (overlap(target, source)) return mergeOverlapping(target, source);
    if (source.channelCount() == target.channelCount() &&
        source.unit.projectName == target.unit.projectName) {
        return AppendFrom(target, source);
    }
    refuse(target, str::MergePeriodsDoNotCoincide, source);
    return false;
}

bool AppendFrom(Logdata& target, Logdata& source) {
    if (!intervalsUsable(target, source)) return false;
    dropPartialRecord(source);
    alignTimes(source);
    if (target.recordCount == 0) return takeWhole(target, source);
    if (!fitInterval(target, source)) return false;
    // Records of another width cannot follow each other.
    if (source.channelCount() != target.channelCount()) {
        refuse(target, str::MergePeriodsDoNotCoincide, source);
        return false;
    }

    dropPartialRecord(target);
    const int interval = target.unit.interval;
    const Position channels = width(target);
    const Time gap = source.startTime - target.endTime;
    // Filler records for the intervals between the two: none when the second starts
    // one interval after the first ends.
    const Time filler = (gap >= 0 ? gap : target.startTime - source.endTime) / interval - 1;
    const Position fillerRecords = asPosition(filler);
    const Position records =
        asPosition(target.recordCount) + fillerRecords + asPosition(source.recordCount);
    if (!reserveFor(target, records, channels)) return false;

    Time start = target.startTime;
    if (gap >= 0) {
        if (fillerRecords > 0) {
            target.AppendTrailingCodes(fillerRecords * channels, kFiller);
            target.RebuildTimeBase(start, interval, interval);
        }
        target.SeekFill(target.recordsEnd());  // just after the last record
        const Position codes = asPosition(source.recordCount) * channels;
        for (Position i = 0; i < codes; ++i) target.AppendCode(source.codeAt(i));
        target.AppendCode(kEndOfData);
    } else {
        if (fillerRecords > 0) {
            if (!source.AppendTrailingCodes(fillerRecords * channels, kFiller)) return false;
            source.recordCount += static_cast<int>(fillerRecords);
        }
        const Position codes = asPosition(source.recordCount) * channels;
        target.InsertLeadingCodes(codes, kFiller);  // leaves the fill position at the start
        for (Position i = 0; i < codes; ++i) target.AppendCode(source.codeAt(i));
        shiftNotes(target, asPosition(source.recordCount));
        start = source.startTime;
    }
    finish(target, start, interval);
    return true;
}

namespace {

// Loads or imports one chosen file into `source`; false (told to the user) when it
// cannot be read. XC recorder files are imported, anything else is loaded as a
// recording file.
bool readSource(Logdata& source, const std::string& path, User& user) {
    std::string error;
    bool read = false;
    if (recorderUnitType(path) == UnitType::XC) {
        read = importRecorderFile(source, path, UnitType::XC, error);
    } else {
        source.unit.unitType = UnitType::XB;
        read = loadDocumentFile(source, path, error);
    }
    if (!read) user.message(path + ": " + error);
    return read;
}

}  // namespace

int MergeFiles(Logdata& target, const std::vector<std::string>& paths, User& user) {
    int merged = 0;
    for (const std::string& path : paths) {
        if (!std::ifstream(path, std::ios::binary)) {
            user.message(path + ": " + loadString(str::CannotOpenThisFile));
            continue;
        }
        Logdata source(target.clock(), user);
        if (!readSource(source, path, user)) continue;
        if (!source.unit.empty()) source.unit.at(0).extraText = path;
        if (MergeFrom(target, source)) ++merged;
    }
    return merged;
}

}  // namespace vantor
