#pragma once

#include <ostream>
#include <string>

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
bool WriteHeader(Logdata& doc, std::ostream& out, char separator, const TextExportOptions& options);
bool WriteData(Logdata& doc, std::ostream& out, char separator, const TextExportOptions& options);
bool WriteEvents(Logdata& doc, std::ostream& out, char separator, const TextExportOptions& options);

// Header, data and events in this order.
bool WriteTextExport(Logdata& doc, std::ostream& out, char separator,
                     const TextExportOptions& options);

}  // namespace vantor
