#include "CliRecorderSheet.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/Clock.h"
#include "base/FileMessages.h"
#include "base/LocalTime.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "model/SetupFile.h"
#include "recorders/RecorderSheet.h"
#include "recorders/RecorderSheetPeriods.h"

namespace vantor::cli {

namespace {

// The number of `count` digits at `from`, or -1.
int digitsAt(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "YYYY-MM-DDTHH:MM:SS" as a local time; nothing when it is not one the calendar has
// (a 30th of February, an hour skipped for summer time).
std::optional<Time> parseLocalTime(std::string_view text) {
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] != 'd' && text[i] != kShape[i]) return std::nullopt;
    }
    std::tm fields{};
    const int parts[] = {digitsAt(text, 0, 4),  digitsAt(text, 5, 2),  digitsAt(text, 8, 2),
                         digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2)};
    if (std::any_of(std::begin(parts), std::end(parts), [](int p) { return p < 0; })) {
        return std::nullopt;
    }
    fields.tm_year = parts[0] - 1900;
    fields.tm_mon = parts[1] - 1;
    fields.tm_mday = parts[2];
    fields.tm_hour = parts[3];
    fields.tm_min = parts[4];
    fields.tm_sec = parts[5];
    fields.tm_isdst = -1;
    const Time t = fromLocalCalendar(fields);
    const std::tm back = localCalendar(t);
    if (back.tm_year != fields.tm_year || back.tm_mon != fields.tm_mon ||
        back.tm_mday != fields.tm_mday || back.tm_hour != fields.tm_hour ||
        back.tm_min != fields.tm_min || back.tm_sec != fields.tm_sec) {
        return std::nullopt;
    }
    return t;
}

std::string kindText(UnitType type) {
    if (type == UnitType::XB) return loadString(str::KindXbRecorder);
    if (type == UnitType::XC) return loadString(str::KindXcRecorder);
    return loadString(str::KindCollectionUnit);
}

// The kind of unit a set-up file's extension names, if it names one.
std::optional<UnitType> kindOfExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const UnitType type : {UnitType::XB, UnitType::XC, UnitType::CollectionUnit}) {
        if (extension == "." + SetupFileExtension(type)) return type;
    }
    return std::nullopt;
}

}  // namespace

std::optional<RecorderStart> ParseRecorderStart(std::string_view text) {
    if (text.empty() || text == "now") return RecorderStart{RecorderStart::Kind::Now, 0};
    if (text == "hour") return RecorderStart{RecorderStart::Kind::OnTheHour, 0};
    const std::optional<Time> at = parseLocalTime(text);
    if (!at) return std::nullopt;
    return RecorderStart{RecorderStart::Kind::At, *at};
}

std::string BadRecorderStartMessage(std::string_view text) {
    return formatString(str::BadRecorderStart, {std::string(text)});
}

Time RecorderStartTime(const RecorderStart& start, Time now) {
    switch (start.kind) {
        case RecorderStart::Kind::Now:
            return now;
        case RecorderStart::Kind::OnTheHour:
            return OnTheHour(now);
        case RecorderStart::Kind::At:
            return start.at;
    }
    return now;
}

bool SetupFileFitsRecorder(const std::string& path, UnitType recorder, User& user) {
    // The unit record decides; a file it cannot be read from is left to the restore,
    // which tells what is wrong with it.
    std::optional<UnitType> fileKind = SetupFileUnitType(path);
    if (!fileKind) return true;
    if (*fileKind == recorder) fileKind = kindOfExtension(path);
    if (!fileKind || *fileKind == recorder) return true;
    user.message(formatString(str::SetupFileForOtherKind,
                              {fileNameForMessage(path), kindText(*fileKind), kindText(recorder)}));
    return false;
}

std::optional<Time> CliRecorderSheet::startTime(const RecorderStart& choice,
                                                const Logger& unit) const {
    const Time now = clock_.now();
    const Time start = RecorderStartTime(choice, now);
    if (choice.kind != RecorderStart::Kind::At) return start;
    // The checks of the start time dialog.
    if (start < now) {
        user_.message(loadString(str::StartTimeInPast));
        return std::nullopt;
    }
    if (start - now > AllowedStartDelay(unit.unitType)) {
        user_.message(loadString(str::StartDelayTooLarge));
        return std::nullopt;
    }
    return start;
}

std::optional<RecorderSetupChoice> CliRecorderSheet::Edit(std::string_view, Logger& unit) {
    if (!restored_) {
        if (!SetupFileFitsRecorder(setupFile_, unit.unitType, user_)) return std::nullopt;
        // A recorder keeps no transmitter list: an XC file's list is read and dropped.
        SensorGroup transmitters;
        if (!RestoreSetupFile(setupFile_, unit, transmitters, user_)) return std::nullopt;
        restored_ = true;
    }
    RecorderSheet sheet(unit);
    sheet.Load();
    // An interval of more than an hour starts on the hour, as the sheet allows no other.
    RecorderStart start = start_;
    if (!sheet.StartNowOrLaterAllowed()) start.kind = RecorderStart::Kind::OnTheHour;
    const std::optional<Time> startAt = startTime(start, unit);
    if (!startAt) return std::nullopt;
    sheet.generalPage.recordingStart = *startAt;
    sheet.WriteBack();
    if (!sheet.Finish(user_)) return std::nullopt;
    // "Save setup details to use again later?" is answered No: the file given holds them.
    return RecorderSetupChoice{*startAt, false};
}

}  // namespace vantor::cli
