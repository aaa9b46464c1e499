#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "emulators/Device.h"
#include "emulators/LineOutput.h"

namespace vantor {

// What a unit's printer output sends.
struct PrinterOutputConfig {
    // The printout, one entry a printed line.
    std::vector<std::string> lines;
    // What follows each line on the wire; empty sends the lines as they stand (a unit
    // that ends its lines itself, or text longer than the printer is wide).
    std::string lineEnd = "\r\n";
    // The printer's pace: the unit waits this long after each line while it prints.
    Millis linePause{100};
    // The first printout waits for the line to come up (DTR on); otherwise it starts
    // at once.
    bool waitForLine = false;
    // The printout again and again, each `every` after the start of the one before
    // (straight after it, when it takes longer).
    bool repeat = false;
    Millis every{0};
    int baud = 9600;
};

// What an XB recorder prints.
struct XbPrintout {
    std::string serialText = "12-3456";
    std::string name = "Cold store 2";
    int year = 2024, month = 3, day = 12, hour = 18, minute = 0;
    int intervalMinutes = 60;
    // Readings of the internal sensor, in tenths of a degree.
    std::vector<int> readings = {-182, -184, -185, -181, -179, -183, -186, -190,
                                 -214, -198, -188, -185, -184, -183, -182, -182};
    int alarmLow = -250;   // tenths of a degree
    int alarmHigh = -150;  // tenths of a degree
    int alarmDelayMinutes = 30;
};

// A unit's printer line as a printer sees it: the lines of a printout, sent at the
// unit's baud rate, a pause after each while the printer prints it; the PC's bytes
// are not listened to.
class PrinterOutput final : public Device {
public:
    explicit PrinterOutput(PrinterOutputConfig config);

    void receive(std::span<const std::uint8_t> bytes, Micros now) override;
    void lineChanged(const LineState& line, Micros now) override;
    std::vector<std::uint8_t> takeOutput(Micros now) override;
    std::optional<Micros> nextOutputTime() const override;
    int baud() const override { return config_.baud; }

    // Printouts started so far.
    int printoutsStarted() const { return printouts_; }

    // The lines of an XB recorder's printout: serial number, name, period, min/max,
    // alarm limits, the readings under their dates, "End of data".
    static std::vector<std::string> XbPrintoutLines(const XbPrintout& printout);

private:
    void print(Micros at);

    PrinterOutputConfig config_;
    LineOutput line_;
    std::optional<Micros> nextPrintout_;
    int printouts_ = 0;
};

}  // namespace vantor
