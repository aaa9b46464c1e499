/*
 * Turns the arguments of `vantor-emu cu` into an EmuOptions: the collection unit's CuConfig, its
 * FaultPlan, and whether a modem, radio receiver or message centre fronts it. Compound values such
 * as a fault, transmitter, serial number or alarm call each have a helper that splits the text and
 * range-checks every number read through wholeNumber. parseEmuOptions walks the arguments left to
 * right, checks how the options combine, then builds what depends on several of them: channels,
 * lost records and the wrapped ring start. validateCuConfig has the last word.
 */
#include "EmuOptions.h"

#include <optional>

#include "EmuNumber.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// Accepts a leading minus but rejects any trailing text; each caller applies its own range.
std::optional<long long> number(const std::string& text) {
    return wholeNumber(text);
}

// "a:b:c" split at the colons.
std::vector<std::string> fields(const std::string& text) {
    // Starts with one empty field, so "" gives one empty field and "a::b" gives three with an
    // empty middle. For example, "checksum:4:2" gives {"checksum","4","2"}.
    std::vector<std::string> out(1);
    for (const char c : text) {
        if (c == ':')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// One --fault: checksum:N[:K], repeat:N, silent:BAUD, late:MS[:K], nostatus:K,
// refuse:N[:K], break:N[:K], die:N.
bool addFault(const std::string& spec, FaultPlan& plan) {
    const std::vector<std::string> f = fields(spec);
    std::vector<long long> n;
    // Every field after the name must be a number from 0 to 1,000,000. An empty field fails, so
    // "checksum:" is refused.
    for (std::size_t i = 1; i < f.size(); ++i) {
        const auto v = number(f[i]);
        if (!v || *v < 0 || *v > 1'000'000) return false;
        n.push_back(*v);
    }
    // Reads the optional second number, with a fallback that differs by kind: K defaults to 1 for
    // checksum and refuse, and to 0 for late and break.
    auto arg = [&n](std::size_t i, long long fallback) { return i < n.size() ? n[i] : fallback; };
    if (f[0] == "checksum" && (n.size() == 1 || n.size() == 2)) {
        // checksum, repeat and refuse append, so each may be given more than once. For example,
        // "checksum:4" adds {4, 1}.
        plan.badChecksum.push_back({static_cast<int>(n[0]), static_cast<int>(arg(1, 1))});
    } else if (f[0] == "repeat" && n.size() == 1) {
        plan.repeatBlock.push_back(static_cast<int>(n[0]));
    } else if (f[0] == "silent" && n.size() == 1) {
        // silent, late, nostatus, break and die overwrite their setting, so the last one given
        // counts.
        plan.silentAtBaud = static_cast<int>(n[0]);
    } else if (f[0] == "late" && (n.size() == 1 || n.size() == 2)) {
        plan.lateBy = Millis(n[0]);
        plan.lateTimes = static_cast<int>(arg(1, 0));
    } else if (f[0] == "nostatus" && n.size() == 1) {
        plan.dropStatus = static_cast<int>(n[0]);
    } else if (f[0] == "refuse" && (n.size() == 1 || n.size() == 2)) {
        plan.refuseUpload.push_back({static_cast<int>(n[0]), static_cast<int>(arg(1, 1))});
    } else if (f[0] == "break" && (n.size() == 1 || n.size() == 2)) {
        plan.breakUploadAfter = static_cast<int>(n[0]);
        plan.breakUploads = static_cast<int>(arg(1, 0));
    } else if (f[0] == "die" && n.size() == 1) {
        plan.dieAfterUploadBlocks = static_cast<int>(n[0]);
    } else {
        return false;
    }
    return true;
}

// "20.11.01" or "01.05.12.34": the serial number as the PC shows it.
std::optional<std::uint32_t> serialNumber(const std::string& text) {
    std::vector<long long> parts;
    std::string part;
    // The appended "." makes the last part go through the same check. Each part must be 0..255,
    // and an empty part, as in "1..2", fails.
    for (const char c : text + ".") {
        if (c != '.') {
            part += c;
            continue;
        }
        const auto v = number(part);
        if (!v || *v < 0 || *v > 255) return std::nullopt;
        parts.push_back(*v);
        part.clear();
    }
    // Three parts get a fourth of 0: "20.11.01" packs as 20, 11, 1, 0.
    if (parts.size() == 3) parts.push_back(0);
    if (parts.size() != 4) return std::nullopt;
    return Sensor::PackSerial(static_cast<int>(parts[0]), static_cast<int>(parts[1]),
                              static_cast<int>(parts[2]), static_cast<int>(parts[3]));
}

// One --transmitter: SERIAL:TYPE:VALUE, then any of old, repeaters=N, repeated.
std::optional<RadioTransmitter> transmitter(const std::string& spec) {
    const std::vector<std::string> f = fields(spec);
    // Serial, type and value are required. The options after them may come in any order, and one
    // unknown option refuses the whole spec.
    if (f.size() < 3) return std::nullopt;
    RadioTransmitter t;
    const auto serial = serialNumber(f[0]);
    const auto type = number(f[1]);
    const auto value = number(f[2]);
    if (!serial || !type || !value || *type < 0 || *type > 255 || *value < -1'000'000 ||
        *value > 1'000'000)
        return std::nullopt;
    t.serial = *serial;
    t.type = fromStoredNumber<SensorType>(static_cast<int>(*type));
    t.value = static_cast<int>(*value);
    for (std::size_t i = 3; i < f.size(); ++i) {
        const std::string& o = f[i];
        const std::string repeaters = "repeaters=";
        if (o == "old") {
            t.oldStyle = true;
        } else if (o == "repeated") {
            t.repeatBit = true;
        } else if (o.rfind(repeaters, 0) == 0) {
            const auto n = number(o.substr(repeaters.size()));
            // For example, "repeaters=2" sets 2. A count outside 0..126, or text after the digits,
            // refuses the transmitter.
            if (!n || *n < 0 || *n > 126) return std::nullopt;
            t.repeaters = static_cast<int>(*n);
        } else {
            return std::nullopt;
        }
    }
    return t;
}

// One --alarm-call: KIND@SECONDS.
std::optional<AlarmCall> alarmCall(const std::string& spec) {
    const std::size_t at = spec.find('@');
    if (at == std::string::npos) return std::nullopt;
    const auto kind = number(spec.substr(0, at));
    const auto seconds = number(spec.substr(at + 1));
    // Both parts must be whole numbers, and a missing "@" refuses the spec. "4@90" gives a call of
    // kind 4 at Millis(90000).
    if (!kind || !seconds || *kind < 0 || *kind > 255 || *seconds < 0 || *seconds > 10'000'000)
        return std::nullopt;
    return AlarmCall{Millis(*seconds * 1000), static_cast<int>(*kind)};
}

// The demonstration channels, repeated with new serial numbers and names when more
// are asked for.
std::vector<CuChannel> channels(int count) {
    const std::vector<CuChannel> demo = CuConfig::demonstration().channels;
    std::vector<CuChannel> out;
    // Cycles through the demonstration channels; a count of 0 gives none.
    for (int i = 0; i < count; ++i) {
        CuChannel ch = demo[static_cast<std::size_t>(i) % demo.size()];
        // Copies past the first round keep the upper 16 bits of the serial and put i + 1 in the
        // next byte: index 5 gives (serial & 0xFFFF0000) | 0x600, named "Channel 6".
        if (i >= static_cast<int>(demo.size())) {
            ch.serial = (ch.serial & 0xFFFF0000u) | (static_cast<std::uint32_t>(i + 1) << 8);
            ch.name = "Channel " + std::to_string(i + 1);
        }
        out.push_back(ch);
    }
    return out;
}

}  // namespace

// Used both by --centre here and by the standalone centre emulator's --service.
std::optional<MessageCentre::Protocol> centreProtocol(const std::string& name) {
    if (name == "ascii") return MessageCentre::Protocol::Ascii;
    if (name == "tap") return MessageCentre::Protocol::Tap;
    if (name == "ucp") return MessageCentre::Protocol::Ucp;
    return std::nullopt;
}

const char* emuUsage() {
    return "usage: vantor-emu cu [--code N] [--model standard|100] [--baud 9600|19200]\n"
           "                     [--channels N] [--records N] [--interval S] [--wrap] [--lost N]\n"
           "                     [--version M.m] [--program-sum N] [--erase-ms MS] [--copy-ms MS]\n"
           "                     [--delay MS] [--modem] [--radio] [--seed N]\n"
           "                     [--transmitter "
           "SERIAL:TYPE:VALUE[:old][:repeaters=N][:repeated]]...\n"
           "                     [--no-transmitters] [--report-period-ms MS] [--bad-checksum-every "
           "N]\n"
           "                     [--tune-rate N] [--alarm-call KIND@SECONDS]...\n"
           "                     [--fault "
           "checksum:N[:K]|repeat:N|silent:BAUD|late:MS[:K]|nostatus:K\n"
           "                             |refuse:N[:K]|break:N[:K]|die:N]...\n"
           "                     [--setup-out FILE]\n"
           "                     [--centre ascii|tap|ucp --centre-number N [--centre-refuse] "
           "[--centre-log FILE]]\n";
}

// Starts from whatever o already holds, so defaults set by the caller, such as the unit clock,
// survive unless an option replaces them.
bool parseEmuOptions(const std::vector<std::string>& args, EmuOptions& o, std::string& error) {
    CuConfig& c = o.unit;
    // The channel count, lost records and wrap are only noted in the loop and applied after it, so
    // --channels, --records, --lost and --wrap may come in any order.
    int channelCount = static_cast<int>(c.channels.size());
    bool wrap = false;
    long long lost = 0;
    bool ownTransmitters = false;
    bool centreRefuse = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the next argument as the option's value.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // A missing or out-of-range value makes the option's branch fail. The chain then falls
        // through to the last else and reports "unknown or bad option".
        auto integer = [&](long long low, long long high) -> std::optional<long long> {
            const auto text = value();
            if (!text) return std::nullopt;
            const auto v = number(*text);
            if (!v || *v < low || *v > high) return std::nullopt;
            return v;
        };
        std::optional<long long> v;
        if (a == "--modem")
            o.modem = true;
        else if (a == "--no-transmitters") {
            c.transmitters.clear();
            ownTransmitters = true;
        } else if (a == "--radio")
            o.radio = true;
        else if (a == "--wrap")
            wrap = true;
        else if (a == "--code" && (v = integer(0, 0xFFFF)))
            c.code = static_cast<int>(*v);
        else if (a == "--baud" && (v = integer(9600, 19200)) && (*v == 9600 || *v == 19200))
            c.baud = static_cast<int>(*v);
        else if (a == "--channels" && (v = integer(0, 32)))
            channelCount = static_cast<int>(*v);
        else if (a == "--records" && (v = integer(0, 1'000'000)))
            c.records = static_cast<int>(*v);
        else if (a == "--interval" && (v = integer(1, 0xFFFF)))
            c.interval = static_cast<int>(*v);
        else if (a == "--lost" && (v = integer(0, 0xFFFF)))
            lost = *v;
        else if (a == "--delay" && (v = integer(0, 60000)))
            c.answerDelay = Millis(*v);
        else if (a == "--seed" && (v = integer(0, 0xFFFFFFFFLL)))
            c.seed = static_cast<std::uint32_t>(*v);
        else if (a == "--program-sum" && (v = integer(0, 0xFFFF)))
            c.programSum = static_cast<std::uint16_t>(*v);
        else if (a == "--erase-ms" && (v = integer(0, 600'000)))
            c.eraseTime = Millis(*v);
        else if (a == "--copy-ms" && (v = integer(0, 600'000)))
            c.copyTime = Millis(*v);
        else if (a == "--report-period-ms" && (v = integer(1, 3'600'000)))
            c.reportPeriod = Millis(*v);
        else if (a == "--bad-checksum-every" && (v = integer(0, 1'000'000)))
            o.faults.badMessageEvery = static_cast<int>(*v);
        else if (a == "--tune-rate" && (v = integer(0, 1920)))
            c.tuneRate = static_cast<int>(*v);
        else if (a == "--transmitter") {
            const auto spec = value();
            const auto t = spec ? transmitter(*spec) : std::nullopt;
            if (!t) return error = "bad --transmitter " + spec.value_or(""), false;
            // The first --transmitter replaces the default transmitters and later ones append.
            // After --no-transmitters the list is already cleared, so --transmitter only appends.
            if (!ownTransmitters) c.transmitters.clear();
            ownTransmitters = true;
            c.transmitters.push_back(*t);
        } else if (a == "--setup-out") {
            const auto path = value();
            if (!path || path->empty()) return error = "--setup-out takes a file", false;
            o.setupOut = *path;
        } else if (a == "--alarm-call") {
            const auto spec = value();
            const auto call = spec ? alarmCall(*spec) : std::nullopt;
            if (!call) return error = "bad --alarm-call " + spec.value_or(""), false;
            c.alarmCalls.push_back(*call);
        } else if (a == "--centre") {
            // A missing value becomes "", which no protocol matches.
            const auto protocol = centreProtocol(value().value_or(""));
            if (!protocol) return error = "--centre takes ascii, tap or ucp", false;
            // A repeated --centre keeps the earlier config and changes only its protocol.
            o.centre = o.centre.value_or(MessageCentre::Config{});
            o.centre->protocol = *protocol;
        } else if (a == "--centre-number") {
            const auto number = value();
            // Any text holding at least one digit is taken as the number.
            if (!number || number->find_first_of("0123456789") == std::string::npos)
                return error = "--centre-number takes a telephone number", false;
            o.centreNumber = *number;
        } else if (a == "--centre-log") {
            const auto path = value();
            if (!path || path->empty()) return error = "--centre-log takes a file", false;
            o.centreLog = *path;
        } else if (a == "--centre-refuse") {
            centreRefuse = true;
        } else if (a == "--model") {
            const auto m = value();
            // m is an optional; when it is empty, it compares unequal to both words, so the option
            // is refused.
            if (m == "standard")
                c.model = CuModel::Standard;
            else if (m == "100")
                c.model = CuModel::Series100;
            else
                return error = "--model takes standard or 100", false;
        } else if (a == "--version") {
            const auto text = value();
            // Split at the first dot: "3" has no dot and "3.1.2" leaves "1.2" as the minor part,
            // so both are refused.
            const std::size_t dot = text ? text->find('.') : std::string::npos;
            const auto major =
                dot == std::string::npos ? std::nullopt : number(text->substr(0, dot));
            const auto minor =
                dot == std::string::npos ? std::nullopt : number(text->substr(dot + 1));
            if (!major || !minor || *major < 0 || *major > 255 || *minor < 0 || *minor > 255)
                return error = "--version takes M.m, each 0..255", false;
            c.versionMajor = static_cast<int>(*major);
            c.versionMinor = static_cast<int>(*minor);
        } else if (a == "--fault") {
            const auto spec = value();
            if (!spec || !addFault(*spec, o.faults))
                return error = "bad --fault " + spec.value_or(""), false;
        } else {
            return error = "unknown or bad option " + a, false;
        }
    }
    // The combination checks run after every option has been read, so the order of the options
    // does not matter.
    if (o.modem && o.radio) return error = "--modem and --radio exclude each other", false;
    if (!o.centre && (centreRefuse || !o.centreNumber.empty() || !o.centreLog.empty()))
        return error = "--centre-number, --centre-refuse and --centre-log go with --centre", false;
    if (o.centre) {
        // The centre is reached by telephone: the unit's line is a modem line.
        if (o.radio) return error = "--centre needs a modem line, not --radio", false;
        if (o.centreNumber.empty()) return error = "--centre needs --centre-number", false;
        // A centre implies the modem. The refuse flag is copied in only here, so --centre-refuse
        // may come before --centre.
        o.modem = true;
        o.centre->refuse = centreRefuse;
    }
    if (o.radio && !o.setupOut.empty())
        return error = "--setup-out is for a collection unit, not --radio", false;

    // Channels are built last, from the demonstration set, using the final --channels count.
    c.channels = channels(channelCount);
    // The lost records sit at the middle record: --records 1000 --lost 5 gives {{500, 5}}.
    if (lost > 0) c.lost = {{c.records / 2, static_cast<int>(lost)}};
    if (wrap) {
        // The records cross the top of the ring: half of them above, half wrapped.
        const CuImage plain(c);
        const int bytes = CuImage::distance(plain.dataStart(), plain.dataEnd());
        // Half of those bytes lie just below 0x10000 and the rest wrap, but the start never goes
        // below kRingBase. For example, 0x3000 bytes give a start of 0xE800 when that is at or
        // above kRingBase.
        c.ringStart = std::max(CuImage::kRingBase, 0x10000 - bytes / 2);
    }
    // validateCuConfig returns the text of a problem, or an empty string when the config passes.
    error = validateCuConfig(c);
    return error.empty();
}

}  // namespace vantor
