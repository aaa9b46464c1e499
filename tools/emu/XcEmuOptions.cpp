/*
 * Turns the arguments after "xc" into an XC recorder configuration and fault plan, starting from
 * the demonstration recorder in `XcEmuOptions`. Only --overwrite takes no value; every other
 * option reads the next argument and sets `ok`, so one error message covers any value that does
 * not parse or is out of range. --records rebuilds the readings by cycling the demonstration's,
 * and once all options are read the readings are cut to the chosen model's capacity, so --records
 * and --model may come in either order.
 */
#include "XcEmuOptions.h"

#include <limits>
#include <optional>

#include "EmuNumber.h"

namespace vantor {

namespace {

// Accepts only whole numbers that fit in int; larger values are rejected rather than truncated.
bool toInt(const std::string& text, int& value) {
    const std::optional<long long> v = wholeNumber(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(*v);
    return true;
}

// A model number, or ")" / "Q" for the models with the 0/+90 sensor.
bool toModel(const std::string& text, int& model) {
    if (text == ")" || text == "Q") {
        // The model is stored as the character's code, so ")" and "Q" share the numeric range of
        // the other models.
        model = text[0];
        return true;
    }
    // Any model number from 1 to 255 is accepted here, not only those listed in the usage text.
    return toInt(text, model) && model > 0 && model < 256;
}

// "bad-check:BLOCK[:TIMES]", "ahead:BLOCK", "silent-wakeups:N", "stop-after:BLOCKS",
// "refuse-setup".
bool addFault(const std::string& text, XcFaults& faults) {
    // Splits at every colon: "bad-check:3:2" gives {"bad-check", "3", "2"}; text with no colon
    // gives one part.
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t colon = text.find(':', from);
        parts.push_back(text.substr(from, colon - from));
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    int a = 0;
    int b = 1;
    // Checks that a second part exists and is a non-negative int; `refuse-setup` needs no such
    // part, so it is tested before `first` is used.
    const bool first = parts.size() >= 2 && toInt(parts[1], a) && a >= 0;
    if (parts[0] == "refuse-setup" && parts.size() == 1) {
        faults.refuseSetup = true;
        return true;
    }
    if (!first) return false;
    if (parts[0] == "bad-check" && parts.size() <= 3) {
        // TIMES is optional and defaults to 1; when given it must be at least 1.
        if (parts.size() == 3 && (!toInt(parts[2], b) || b < 1)) return false;
        // Keyed by block, so a second bad-check for the same block replaces the first one's count.
        faults.badCheck[a] = b;
        return true;
    }
    // The remaining kinds take exactly one number; "ahead:3:4" is rejected.
    if (parts.size() != 2) return false;
    if (parts[0] == "ahead")
        faults.blockAhead = a;
    else if (parts[0] == "silent-wakeups")
        faults.silentWakeups = a;
    else if (parts[0] == "stop-after")
        faults.stopAfterBlocks = a;
    else
        return false;
    return true;
}

// Readings as the demonstration records them, repeated or cut to `count`.
std::vector<std::uint8_t> readingsOf(int count) {
    const std::vector<std::uint8_t> week = XcConfig::demonstration().readings;
    std::vector<std::uint8_t> out;
    // The demonstration readings repeat from the start: with 3 of them, a count of 7 takes indices
    // 0, 1, 2, 0, 1, 2, 0.
    for (int i = 0; i < count; ++i) out.push_back(week[static_cast<std::size_t>(i) % week.size()]);
    return out;
}

}  // namespace

const char* xcEmuUsage() {
    return "vantor-emu xc [--model 20|40|41|42|80|81|82|)|Q] [--serial N] [--records N]\n"
           "              [--interval SECONDS] [--overwrite] [--delay MS]\n"
           "              [--fault bad-check:BLOCK[:TIMES]|ahead:BLOCK|silent-wakeups:N|\n"
           "                       stop-after:BLOCKS|refuse-setup]...\n"
           "  an XC recorder (default: a 4 KB recorder with a week of readings that ends now)\n";
}

bool parseXcEmuOptions(const std::vector<std::string>& args, XcEmuOptions& options,
                       std::string& error) {
    XcConfig& c = options.recorder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--overwrite") {
            c.overwrite = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = "unknown option or missing value: " + name;
            return false;
        }
        const std::string& value = args[++i];
        // Scratch value for options whose number is not stored directly in the configuration.
        int n = 0;
        bool ok = true;
        if (name == "--model") {
            ok = toModel(value, c.model);
        } else if (name == "--serial") {
            ok = toInt(value, c.serial) && c.serial >= 0 && c.serial < 65536;
        } else if (name == "--records") {
            ok = toInt(value, n) && n >= 0;
            // The readings are replaced at once, which also discards any earlier --records.
            if (ok) c.readings = readingsOf(n);
        } else if (name == "--interval") {
            ok = toInt(value, c.interval) && c.interval > 0 && c.interval < 65536;
        } else if (name == "--delay") {
            // The delay must be at least 1 ms; no upper limit is checked.
            ok = toInt(value, n) && n >= 1;
            if (ok) c.answerDelay = Millis(n);
        } else if (name == "--fault") {
            ok = addFault(value, options.faults);
        } else {
            error = "unknown option: " + name;
            return false;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return false;
        }
    }
    // Example: asking for more records than the model holds keeps only the first readings up to
    // its capacity.
    if (c.readings.size() > static_cast<std::size_t>(XcModelCapacity(c.model)))
        c.readings.resize(static_cast<std::size_t>(XcModelCapacity(c.model)));
    return true;
}

}  // namespace vantor
