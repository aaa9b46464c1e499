// vantor-cli info FILE [--json] [--codes] [--yes]: opens a recording as the program
// does and describes it: a short summary, or every stored field as JSON.

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliDocument.h"
#include "CliUser.h"
#include "JsonWriter.h"
#include "base/Clock.h"
#include "base/LocalTime.h"
#include "base/Text.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"

namespace vantor::cli {

namespace {

// What parseInfo takes from the arguments: the one recording to open and three switches, each off
// unless it is given.
struct InfoOptions {
    std::string path;
    bool json = false;
    bool codes = false;
    bool yes = false;
};

// The usage error, or "" when the arguments are good.
std::string parseInfo(const std::vector<std::string>& args, InfoOptions& options) {
    // After "--" every argument counts as the file, so a recording whose name begins with a dash
    // can still be given; a second file is an error either way.
    bool optionsEnded = false;
    // No option here takes a value, so each argument is looked at on its own and a plain loop over
    // them is enough.
    for (const std::string& arg : args) {
        if (optionsEnded || !isOption(arg)) {
            if (!options.path.empty()) return "info takes one file";
            options.path = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--codes") {
            options.codes = true;
        } else if (arg == "--yes") {
            options.yes = true;
        } else {
            return "info: unknown option '" + arg + "'";
        }
    }
    // Options alone, or no arguments at all, leave the path empty and give a usage error.
    return options.path.empty() ? "info needs a file" : "";
}

// The codes of the complete records, one span per record.
std::vector<std::span<const ReadingCode>> completeRecords(const Logdata& doc) {
    // The stored codes are one flat run, with each record's channel codes side by side. This cuts
    // that run into spans of one record each; the spans view the document's codes and do not own
    // them.
    std::vector<std::span<const ReadingCode>> records;
    const auto codes = doc.storedCodes();
    // A negative channel count is taken as 0. The next line turns that into no records at all,
    // which also keeps the division below from dividing by zero.
    const auto width = static_cast<std::size_t>(std::max(doc.channelCount(), 0));
    if (width == 0) return records;
    // Only whole records are kept, and never more than recordCount. With 3 channels, 10 stored
    // codes and recordCount 5: 10 / 3 gives 3, min(5, 3) is 3, and the tenth code is left out.
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(doc.recordCount, 0)), codes.size() / width);
    records.reserve(count);
    for (std::size_t r = 0; r < count; ++r) records.push_back(codes.subspan(r * width, width));
    return records;
}

// Writes the unit as the member "unit". Enum fields go out as their stored numbers, and the
// Latin-1 texts are converted to UTF-8 on the way.
void writeUnit(JsonWriter& json, const Logger& unit) {
    json.key("unit")
        .beginObject()
        .member("unitType", storedNumber(unit.unitType))
        .member("serialNumber", unit.serialNumber)
        .latin1Member("serialText", unit.SerialText())
        .member("serialPrefix", unit.serialPrefix)
        .member("modelByte", unit.modelByte)
        .member("interval", unit.interval)
        .latin1Member("projectName", unit.projectName)
        .latin1Member("operatorName", unit.operatorName)
        .latin1Member("callNumber", unit.callNumber)
        .latin1Member("unitPhone", unit.unitPhone)
        .latin1Member("serviceNumber", unit.serviceNumber)
        .latin1Member("modemInit", unit.modemInit)
        .latin1Member("extraPort", unit.extraPort)
        .member("cuModel", storedNumber(unit.cuModel))
        .member("modeFlag", unit.modeFlag)
        .member("showLimits", unit.showLimits)
        .member("xbSetupBits", unit.xbSetupBits)
        .member("xbSetupFlag", unit.xbSetupFlag)
        .member("simulationMode", unit.simulationMode)
        .member("answerRings", unit.answerRings)
        .member("asciiOutput", unit.asciiOutput)
        .member("connection", storedNumber(unit.connection))
        .member("beepOnAlarm", unit.beepOnAlarm)
        .member("callHour", unit.callHour)
        .member("printHours", unit.printHours)
        .member("callMode", unit.callMode)
        .member("plainModem", unit.plainModem)
        .member("lastAlarmChannel", unit.lastAlarmChannel)
        .member("setupTime", unit.setupTime)
        .member("loadedVersion", unit.loadedVersion)
        .endObject();
}

// Writes one object per channel, in the unit's order from 0 to size() - 1, under the member
// "channels".
void writeChannels(JsonWriter& json, const Logger& unit) {
    json.key("channels").beginArray();
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const Sensor& s = unit.at(i);
        json.beginObject()
            .member("serialNumber", s.serialNumber)
            .latin1Member("serialText", s.SerialText())
            .member("type", storedNumber(s.type))
            .latin1Member("typeName", s.TypeName())
            .member("channelNumber", s.channelNumber)
            .member("recordColumn", s.recordColumn)
            .latin1Member("name", s.name)
            .member("highLimit", s.highLimit)
            .member("lowLimit", s.lowLimit)
            .member("alarmDelay", s.alarmDelay)
            .member("zone", s.zone)
            .member("criticalAlarm", s.criticalAlarm)
            .member("newStyle", s.newStyle)
            .member("colour", s.colour)
            .member("fileMax", s.fileMax)
            .member("fileMin", s.fileMin)
            .member("fileMaxTime", s.fileMaxTime)
            .member("fileMinTime", s.fileMinTime)
            .member("fileAverage", s.fileAverage)
            .endObject();
    }
    json.endArray();
}

// Writes two arrays, notes and then alarms, either of which may be empty, with each entry's fields
// as stored.
void writeNotesAndAlarms(JsonWriter& json, const Logdata& doc) {
    json.key("notes").beginArray();
    for (std::size_t i = 0; i < doc.notes.size(); ++i) {
        const CNote& note = doc.notes.at(i);
        json.beginObject()
            .member("recordNumber", note.GetRecordNumber())
            .member("text", std::string_view(note.GetText()))
            .member("value", note.GetValue())
            .endObject();
    }
    json.endArray();

    json.key("alarms").beginArray();
    for (std::size_t i = 0; i < doc.alarms.size(); ++i) {
        const Alarm& a = doc.alarms.at(i);
        json.beginObject()
            .member("kind", a.kind)
            .member("channel", a.channel)
            .member("critical", a.critical)
            .member("value", a.value)
            .member("serialNumber", a.serialNumber)
            .latin1Member("projectName", a.projectName)
            .latin1Member("fileName", a.fileName)
            .member("raisedTime", a.raisedTime)
            .member("endTime", a.endTime)
            .member("acknowledgedTime", a.acknowledgedTime)
            .endObject();
    }
    json.endArray();
}

// Prints the whole document as one JSON object: the top-level fields first, then the unit,
// channels, notes and alarms, then the messages held by the user the document was opened with.
void printJson(const Logdata& doc, const CliUser& user, bool withCodes) {
    JsonWriter json;
    json.beginObject()
        .member("fileVersion", doc.fileVersion)
        .member("startTime", doc.startTime)
        .member("endTime", doc.endTime)
        .member("recordCount", doc.recordCount)
        .member("recordsPerLine", doc.display.recordsPerLine)
        .member("showGrid", doc.display.showGrid)
        .member("lineWidth", doc.display.lineWidth)
        .latin1Member("fileKind", doc.fileKind);
    writeUnit(json, doc.unit);
    writeChannels(json, doc.unit);
    writeNotesAndAlarms(json, doc);
    json.key("messages").beginArray();
    for (const std::string& m : user.messages) json.latin1(m);
    json.endArray();
    if (withCodes) {
        // A recording's codes can be long. Once the built text passes 1 MiB it is written out and
        // forgotten, so memory stays near that size whatever the record count.
        constexpr std::size_t kFlushSize = 1 << 20;
        json.key("codes").beginArray();
        for (const auto record : completeRecords(doc)) {
            json.beginArray();
            for (const ReadingCode c : record) json.value(static_cast<int>(c));
            json.endArray();
            // Checked after each whole record. The writer keeps its nesting state apart from the
            // text, so flushing in the middle of an object changes nothing in what is written.
            if (json.text().size() > kFlushSize) json.flushTo(stdout);
        }
        json.endArray();
    }
    json.endObject();
    // Writes whatever is left, then one newline so that the JSON ends its line.
    json.flushTo(stdout);
    std::fputc('\n', stdout);
}

// Any other unit type gets the fallback text, so the summary prints something for every value.
const char* unitKindText(UnitType unitType) {
    switch (unitType) {
        case UnitType::XB:
            return "XB recorder";
        case UnitType::XC:
            return "XC recorder";
        case UnitType::CollectionUnit:
            return "collection unit";
        case UnitType::LivePC:
            return "live PC recording";
        default:
            return "unknown unit type";
    }
}

// Local time with a four-digit year and fields down to the second.
std::string localTimeText(Time t) {
    return formatLocalTime("%Y-%m-%d %H:%M:%S", t);
}

// The readable form: fixed label columns, then a table of channels, then, if asked for, one line
// of codes per record. The program's texts are Latin-1 and pass through utf8 before printing.
void printSummary(const Logdata& doc, const std::string& path, bool withCodes) {
    const Logger& unit = doc.unit;
    auto utf8 = [](const std::string& latin1) { return latin1ToUtf8(latin1); };
    std::printf("File:      %s\n", path.c_str());
    std::printf("Version:   %d\n", doc.fileVersion);
    std::printf("Start:     %s\n", localTimeText(doc.startTime).c_str());
    std::printf("End:       %s\n", localTimeText(doc.endTime).c_str());
    std::printf("Records:   %d of %d channels, every %d s\n", doc.recordCount, doc.channelCount(),
                unit.interval);
    std::printf("File kind: %s\n", utf8(doc.fileKind).c_str());
    std::printf("Unit:      %s %s (type %d), project \"%s\", operator \"%s\"\n",
                unitKindText(unit.unitType), utf8(unit.SerialText()).c_str(),
                storedNumber(unit.unitType), utf8(unit.projectName).c_str(),
                utf8(unit.operatorName).c_str());
    std::printf("Notes:     %zu\n", doc.notes.size());
    std::printf("Alarms:    %zu\n", doc.alarms.size());
    std::printf("Channels:\n");
    // The header's widths match the row format below, so the columns line up. A longer value
    // widens its own cell and pushes the later ones right, since these printf widths never
    // truncate.
    std::printf("  %-4s %-12s %-22s %-22s %8s %8s %8s\n", "Chan", "Serial", "Type", "Name", "Max",
                "Min", "Average");
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const Sensor& s = unit.at(i);
        std::printf("  %-4s %-12s %-22s %-22s %8s %8s %8s\n", utf8(s.ChannelText()).c_str(),
                    utf8(s.SerialText()).c_str(), utf8(s.TypeName()).c_str(), utf8(s.name).c_str(),
                    utf8(s.FileMaxText()).c_str(), utf8(s.FileMinText()).c_str(),
                    utf8(s.FileAverageText()).c_str());
    }
    if (!withCodes) return;
    std::printf("Codes:\n");
    // Records are numbered from 1 here, although completeRecords indexes them from 0.
    int number = 1;
    for (const auto record : completeRecords(doc)) {
        std::printf("  %d:", number++);
        // Each code is printed as an unsigned number, with one space before it.
        for (const ReadingCode c : record) std::printf(" %u", static_cast<unsigned>(c));
        std::printf("\n");
    }
}

}  // namespace

// Usage errors come back before anything is opened. A file that will not load gives kExitFailure;
// otherwise the chosen description is printed and the status is kExitOk.
int runInfoCommand(const GlobalOptions&, const std::vector<std::string>& args) {
    InfoOptions options;
    if (const std::string problem = parseInfo(args, options); !problem.empty()) {
        return usageError(problem);
    }
    // --yes decides how questions raised while loading are answered. The same user is given to the
    // document and is read again by printJson for its messages.
    CliUser user(options.yes);
    const SystemClock clock;
    Logdata doc(clock, user);
    if (!loadRecording(doc, options.path)) return kExitFailure;
    if (options.json) {
        printJson(doc, user, options.codes);
    } else {
        printSummary(doc, options.path, options.codes);
    }
    return kExitOk;
}

}  // namespace vantor::cli
