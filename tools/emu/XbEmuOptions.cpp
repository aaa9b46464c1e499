/*
 * Turns the arguments after "xb" into an XB recorder configuration and a fault plan, starting from
 * the demonstration recorder held in `XbEmuOptions`. Value-less flags are handled first; every
 * other option takes the next argument, with --fault parsed by `addFault` and the rest read as
 * non-negative numbers checked against a per-option upper limit. After all options are read, a
 * recorder below version 100 that still carries the demonstration's PT100 readings is switched to
 * thermistor settings.
 */
#include "XbEmuOptions.h"

#include <algorithm>
#include <optional>

#include "EmuNumber.h"

namespace vantor {

namespace {

// Negative values are let through here; each caller rejects them itself.
std::optional<long long> number(const std::string& text) {
    return wholeNumber(text);
}

// One --fault: check1:SEND, check2:SEND, silent:N, stop:BLOCKS.
bool addFault(const std::string& spec, XbFaults& faults) {
    // Only the first colon splits the spec: "check1:3" gives kind "check1" and number 3.
    const std::size_t colon = spec.find(':');
    if (colon == std::string::npos) return false;
    const auto n = number(spec.substr(colon + 1));
    // The range check keeps the value within int, so the cast below cannot overflow.
    if (!n || *n < 0 || *n > 1'000'000) return false;
    const std::string kind = spec.substr(0, colon);
    const int v = static_cast<int>(*n);
    // Check faults accumulate across repeated --fault options, one entry per send; silent and stop
    // faults keep only the last value given.
    if (kind == "check1")
        faults.badCheck1.push_back(v);
    else if (kind == "check2")
        faults.badCheck2.push_back(v);
    else if (kind == "silent")
        faults.silentWakeUps = v;
    else if (kind == "stop")
        faults.stopAfterBlocks = v;
    else
        return false;
    return true;
}

}  // namespace

const char* xbEmuUsage() {
    return "vantor-emu xb [--version N] [--serial N] [--records N] [--interval S]\n"
           "              [--overwrite] [--passes N] [--pt100] [--delay MS]\n"
           "              [--fault check1:SEND|check2:SEND|silent:WAKEUPS|stop:BLOCKS]...\n"
           "  An XB recorder (by default a PT100 recorder of version 101 with two days of\n"
           "  ten-minute records). --pt100 makes a recorder below version 100 one of\n"
           "  version 100; a fault spoils a check byte on the given send of a block (counted\n"
           "  from 1), leaves the first wake-ups unanswered, or ends the answers after that\n"
           "  many blocks.\n";
}

bool parseXbEmuOptions(const std::vector<std::string>& args, XbEmuOptions& options,
                       std::string& error) {
    XbConfig& c = options.recorder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--overwrite") {
            // Sets bit 0x04 of the option byte and leaves the other bits as they were.
            c.options |= 0x04;
            continue;
        }
        if (a == "--pt100") {
            // Raises the version to at least 100: 50 becomes 100, 101 stays 101; a later --version
            // still overrides it.
            c.version = std::max(c.version, 100);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value or is not an option";
            return false;
        }
        const std::string& value = args[++i];
        if (a == "--fault") {
            if (!addFault(value, options.faults)) {
                error = "bad --fault " + value;
                return false;
            }
            continue;
        }
        const auto n = number(value);
        if (!n || *n < 0) {
            error = a + " needs a number, not " + value;
            return false;
        }
        const int v = static_cast<int>(*n);
        // Each option has its own upper bound; a value past it, or an unknown name, reaches the
        // "bad option" error.
        if (a == "--version" && v <= 255) {
            c.version = v;
        } else if (a == "--serial" && v <= 0xFFFF) {
            c.serial = v;
        } else if (a == "--records") {
            c.records = v;
        } else if (a == "--interval" && v <= 255 * 60 + 59) {
            c.interval = v;
        } else if (a == "--passes" && v <= 0xFFFF) {
            // Setting --passes also moves the write position to 1000.
            c.passes = v;
            c.writePosition = 1000;
        } else if (a == "--delay" && v <= 60'000) {
            c.answerDelay = Millis(v);
        } else {
            error = "bad option " + a + " " + value;
            return false;
        }
    }
    // This applies only when the readings are still two channels whose second starts above 255,
    // which the demonstration's PT100 values do.
    if (c.version < 100 && c.readings.size() == 2 && c.readings[1].front() > 255) {
        // The demonstration's probe readings are PT100 values: a thermistor recorder
        // records its own wave instead.
        c.readings.clear();
        c.channelFlags = 0x07;
        c.lowLimit = 90;
        c.highLimit = 160;
    }
    return true;
}

}  // namespace vantor
