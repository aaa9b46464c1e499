/*
 * Sends a configured printout the way a unit's printer line would. print queues each line on a
 * LineOutput at the configured baud, starting each line only after the previous one's last byte
 * plus the line pause, and schedules the next printout when repeating. takeOutput first starts
 * every printout that has come due, then hands out the bytes that have arrived. XbPrintoutLines
 * builds a recorder's printout from string-table labels.
 */
#include "emulators/PrinterOutput.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "base/StringId.h"
#include "base/StringTable.h"

namespace vantor {

namespace {

std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

// "-18.2": a temperature in tenths of a degree.
std::string degrees(int tenths) {
    char text[16];
    // The sign is written separately because -5 / 10 is 0 in C++: -182 gives "-18.2" and -5 gives
    // "-0.5".
    std::snprintf(text, sizeof text, "%s%d.%d", tenths < 0 ? "-" : "", std::abs(tenths) / 10,
                  std::abs(tenths) % 10);
    return text;
}

// The recorder keeps the year less 2000 and prints the century in front of it.
std::string dateText(const std::chrono::year_month_day& d) {
    const int month = static_cast<int>(static_cast<unsigned>(d.month()));
    // Month names are taken as consecutive string ids from MonthJan, so March picks the id two
    // after it.
    return twoDigits(static_cast<int>(static_cast<unsigned>(d.day()))) + " " +
           loadString(str::MonthJan + month - 1) + " " + loadString(str::PrintCentury) +
           twoDigits(static_cast<int>(d.year()) - 2000);
}

std::string timeText(std::chrono::minutes sinceMidnight) {
    return twoDigits(static_cast<int>(sinceMidnight.count() / 60)) + ":" +
           twoDigits(static_cast<int>(sinceMidnight.count() % 60));
}

}  // namespace

PrinterOutput::PrinterOutput(PrinterOutputConfig config)
    : config_(std::move(config)), line_(config_.baud) {
    // Without waiting for DTR, the first printout is due at time zero, so the first takeOutput
    // starts it.
    if (!config_.waitForLine) nextPrintout_ = Micros(0);
}

void PrinterOutput::receive(std::span<const std::uint8_t>, Micros) {}

void PrinterOutput::lineChanged(const LineState& line, Micros now) {
    // Only the first DTR raise starts printing; later line changes neither restart nor stop it.
    if (config_.waitForLine && line.dtr && printouts_ == 0 && !nextPrintout_) nextPrintout_ = now;
}

void PrinterOutput::print(Micros at) {
    ++printouts_;
    Micros t = at;
    for (const std::string& text : config_.lines) {
        const std::string sent = text + config_.lineEnd;
        line_.send(std::span(reinterpret_cast<const std::uint8_t*>(sent.data()), sent.size()), t);
        // Each line starts linePause after the previous line's last byte arrives. At 9600 baud a
        // byte takes 1041 microseconds, so a 12-character line plus CR LF lasts about 14.6 ms
        // before the 100 ms pause.
        t = line_.freeAt() + config_.linePause;
    }
    // The next printout starts `every` after this one started, or after its last pause if that is
    // later. A printout with no lines is not repeated: with `every` at zero it would fall due at
    // once again and takeOutput would never leave its loop.
    if (config_.repeat && !config_.lines.empty())
        nextPrintout_ = std::max(at + Micros(config_.every), t);
    else
        nextPrintout_.reset();
}

std::vector<std::uint8_t> PrinterOutput::takeOutput(Micros now) {
    while (nextPrintout_ && *nextPrintout_ <= now) print(*nextPrintout_);
    return line_.take(now);
}

std::optional<Micros> PrinterOutput::nextOutputTime() const {
    const std::optional<Micros> queued = line_.next();
    // A printout that is due but not yet started has no bytes queued, so its start time is
    // reported as well.
    if (queued && nextPrintout_) return std::min(*queued, *nextPrintout_);
    return queued ? queued : nextPrintout_;
}

std::vector<std::string> PrinterOutput::XbPrintoutLines(const XbPrintout& p) {
    using namespace std::chrono;
    const sys_days startDay{year{p.year} / p.month / p.day};
    const minutes startTime = hours(p.hour) + minutes(p.minute);
    const minutes interval(std::max(p.intervalMinutes, 1));

    std::vector<std::string> out;
    out.push_back(loadString(str::PrintSerialLabel) + p.serialText);
    out.push_back(loadString(str::PrintNameLabel) + p.name);
    out.push_back(loadString(str::PrintPeriodLabel) + std::to_string(interval.count()) + " " +
                  loadString(str::Mins));
    // The minimum and maximum are printed only when there are readings to take them from.
    if (!p.readings.empty()) {
        const auto [low, high] = std::minmax_element(p.readings.begin(), p.readings.end());
        out.push_back(loadString(str::PrintMinMaxLabel) + " " + degrees(*low) + " " +
                      degrees(*high));
    }
    out.push_back(loadString(str::PrintAlarmsLabel) + degrees(p.alarmLow) + " " +
                  degrees(p.alarmHigh) + loadString(str::PrintDelayLabel) +
                  std::to_string(p.alarmDelayMinutes) + " " + loadString(str::Mins));

    std::optional<sys_days> shownDay;
    for (std::size_t i = 0; i < p.readings.size(); ++i) {
        // Reading i falls i intervals after the start. From 18:00 at 60 minutes, reading 6 is at
        // minute 1440, which is the next day, printed as "00:00" under a new date line.
        const minutes at = startTime + interval * static_cast<int>(i);
        const sys_days day = startDay + days(at.count() / (24 * 60));
        // shownDay starts empty, so the first reading always gets a date line.
        if (day != shownDay) {
            out.push_back(dateText(year_month_day(day)));
            shownDay = day;
        }
        out.push_back(timeText(at % days(1)) + "  " + degrees(p.readings[i]));
    }
    out.push_back(loadString(str::PrintEndOfData));
    return out;
}

}  // namespace vantor
