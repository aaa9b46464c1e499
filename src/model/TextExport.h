#pragma once

#include <ostream>
#include <string>
#include <system_error>

namespace vantor {

class Logdata;

// How dates and record numbers are written: the system's short-date format and the
// "Record Numbers Wanted" setting.
struct TextExportOptions {
    std::string shortDateFormat = "dd/MM/yy";
    bool recordNumbers = true;
};

// strftime formats of dates and of date and time, by the short-date format.
std::string DateFormat(bool shortForm, const std::string& shortDateFormat);
std::string DateTimeFormat(bool shortForm, const std::string& shortDateFormat);

// The three sections of a text export of the channels shown in the current zone,
// separated by `separator` ("," for .csv, TAB for .txt), each line ended by CR LF.
// A field holding the separator, a double quote or a line break is put in double
// quotes with its quotes doubled; every other field is written as it stands. The data
// are read through a cursor of their own; the channels convert their codes (which
// settles a channel's type below 1 at 1), so WriteData takes them as they are.
bool WriteHeader(const Logdata& doc, std::ostream& out, char separator,
                 const TextExportOptions& options);
bool WriteData(Logdata& doc, std::ostream& out, char separator, const TextExportOptions& options);
bool WriteEvents(const Logdata& doc, std::ostream& out, char separator,
                 const TextExportOptions& options);

// Header, data and events in this order.
bool WriteTextExport(Logdata& doc, std::ostream& out, char separator,
                     const TextExportOptions& options);

// The summary form: header and data, TAB-separated, without the events.
bool WriteSummaryExport(Logdata& doc, std::ostream& out, const TextExportOptions& options);
// Writes the summary form atomically to `path`; false when the file cannot be made,
// with the system's reason in `reason` when given.
bool writeSummaryFile(Logdata& doc, const std::string& path, const TextExportOptions& options,
                      std::error_code* reason = nullptr);

// The separator of a file kind: "," for "csv", TAB for "txt".
char TextExportSeparator(const std::string& fileKind);

// "Save as / Export" with the CSV ("csv") or text ("txt") filter: the alarm list is
// rebuilt, the document's file kind becomes `fileKind`, and the export is written
// atomically to the chosen path cut at the last "." of its file name with "." and
// the file kind appended. Returns the path written, or "" after a failure, already
// told to the document's user as a failed save is ("Incorrect File Name: %s", disk
// full, "Cannot save file %s").
std::string exportTextFile(Logdata& doc, const std::string& chosenPath, const std::string& fileKind,
                           const TextExportOptions& options);

}  // namespace vantor
