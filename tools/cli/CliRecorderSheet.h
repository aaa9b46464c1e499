#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/Time.h"
#include "recorders/RecorderSetupSheet.h"
#include "sensors/UnitType.h"

namespace vantor {
class Clock;
class User;
}  // namespace vantor

namespace vantor::cli {

// When a recorder set up from the command line starts recording ("--start").
struct RecorderStart {
    enum class Kind { Now, OnTheHour, At };
    Kind kind = Kind::Now;
    Time at = 0;  // Kind::At: the local time given
};

// "now" (or nothing), "hour", or a local time "YYYY-MM-DDTHH:MM:SS". Nothing when the
// text is none of these, or names a time the calendar does not have.
std::optional<RecorderStart> ParseRecorderStart(std::string_view text);

// What the user is told about a start that cannot be read.
std::string BadRecorderStartMessage(std::string_view text);

// The start time chosen, as the sheet's start choices give it at `now`.
Time RecorderStartTime(const RecorderStart& start, Time now);

// Whether the set-up file is one for `recorder`, judged by the unit record in it (and
// by its extension); false, after telling the user, when it holds the set-up of
// another kind of unit. A file that cannot be read is left to the restore.
bool SetupFileFitsRecorder(const std::string& path, UnitType recorder, User& user);

// The recorder set-up sheet of the command line: nobody edits it. The set-up file is
// restored onto the unit read from the recorder (the unit keeps its type, model code,
// connection, serial number and prefix); a file for another kind of unit is refused.
// Then the sheet's load and write-back put the settings into the recorder's form, its
// Finish checks run with the questions going to the user, and the recording starts as
// `start` says. "Save setup details to use again later?" is answered No: the file given
// already holds them. Nothing, after telling why, when the set-up is not to be sent.
class CliRecorderSheet final : public RecorderSetupSheet {
public:
    CliRecorderSheet(std::string setupFile, RecorderStart start, User& user, const Clock& clock)
        : setupFile_(std::move(setupFile)), start_(start), user_(user), clock_(clock) {}

    std::optional<RecorderSetupChoice> Edit(std::string_view title, Logger& unit) override;

    // Whether the file was restored onto the unit.
    bool restored() const { return restored_; }

private:
    std::optional<Time> startTime(const RecorderStart& choice, const Logger& unit) const;

    std::string setupFile_;
    RecorderStart start_;
    User& user_;
    const Clock& clock_;
    bool restored_ = false;
};

}  // namespace vantor::cli
