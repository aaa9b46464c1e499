/*
 * Wraps a Link, passes every call through to it, and writes a time-stamped text log. Written bytes
 * appear at once as hex lines tagged "PC>". Received bytes gather into a burst tagged "<" plus the
 * device name, which is written when any other event comes. Empty waits in a row merge into one
 * "no data for N ms" line. Stamps count from the inner link's time at construction. parseLine
 * reads the byte lines back into timed byte runs.
 */
#include "comms/LoggingLink.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vantor {

namespace {

// parseLine takes the tag as three characters after one blank.
constexpr std::string_view kToDevice = "PC>";
constexpr std::string_view kNoTag = "   ";

// For example, ("DTR", true, false) gives "DTR on (refused)".
std::string onOff(std::string_view what, bool on, bool ok) {
    std::string text(what);
    text += on ? " on" : " off";
    if (!ok) text += " (refused)";
    return text;
}

// Microseconds become milliseconds with three decimals, so 1500 becomes "1.500".
std::string millisText(Micros t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(t.count()) / 1000.0);
    return buf;
}

}  // namespace

// This constructor owns the inner link; the one below only refers to a link the caller keeps
// alive.
LoggingLink::LoggingLink(std::unique_ptr<Link> inner, std::ostream& out, std::string device)
    : owned_(std::move(inner)), inner_(*owned_), out_(out), toPc_("<" + device),
      start_(inner_.now()) {
    event("open " + inner_.name() + " " + lineText(inner_.line()));
}

LoggingLink::LoggingLink(Link& inner, std::ostream& out, std::string device)
    : inner_(inner), out_(out), toPc_("<" + device), start_(inner_.now()) {
    event("open " + inner_.name() + " " + lineText(inner_.line()));
}

LoggingLink::~LoggingLink() {
    // event flushes any pending burst or quiet period first, so those lines come before "close".
    event("close");
}

std::string LoggingLink::lineText(const LineSettings& s) {
    return std::to_string(s.baud) + " 8N" + std::to_string(s.stopBits);
}

// Each line is a 9-wide millisecond stamp, a blank, the tag, two blanks and the text. For example,
// 12345 µs after start gives "   12.345 PC>  ...", the layout parseLine expects.
void LoggingLink::put(Micros at, std::string_view tag, std::string_view text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%9.3f ",
                  static_cast<double>((at - start_).count()) / 1000.0);
    out_ << stamp << tag << "  " << text << '\n';
    out_.flush();  // a log is wanted most when the program does not end well
}

void LoggingLink::bytesLine(Micros at, std::string_view arrow,
                            std::span<const std::uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Long runs are split into lines of kBytesPerLine bytes, and every line carries the same
    // stamp.
    for (std::size_t i = 0; i < bytes.size(); i += kBytesPerLine) {
        const std::size_t n = std::min(kBytesPerLine, bytes.size() - i);
        std::string text;
        text.reserve(n * 3);
        for (std::size_t j = 0; j < n; ++j) {
            if (j > 0) text.push_back(' ');
            text.push_back(kHex[bytes[i + j] >> 4]);
            text.push_back(kHex[bytes[i + j] & 0x0F]);
        }
        put(at, arrow, text);
    }
}

void LoggingLink::flushBurst() {
    if (burst_.empty()) return;
    // A burst is stamped with the time of its first byte.
    bytesLine(burstAt_, toPc_, burst_);
    burst_.clear();
}

void LoggingLink::flushQuiet() {
    if (!quiet_) return;
    quiet_ = false;
    // The span runs from the start of the first empty wait to the end of the last one.
    put(quietFrom_, kNoTag, "no data for " + millisText(quietTo_ - quietFrom_) + " ms");
}

void LoggingLink::flush() {
    flushBurst();
    flushQuiet();
}

void LoggingLink::event(std::string_view text) {
    flush();
    put(inner_.now(), kNoTag, text);
}

std::size_t LoggingLink::write(std::span<const std::uint8_t> bytes) {
    // Pending received bytes are logged before this write, so the log keeps the order of events.
    // Every byte offered is logged, even when the driver took fewer; a short write adds an extra
    // line.
    flush();
    const Micros at = inner_.now();
    const std::size_t taken = inner_.write(bytes);
    bytesLine(at, kToDevice, bytes);
    if (taken != bytes.size())
        event("write took " + std::to_string(taken) + " of " + std::to_string(bytes.size()) +
              " bytes");
    return taken;
}

bool LoggingLink::drain(Millis timeout) {
    const bool done = inner_.drain(timeout);
    if (!done)
        event("drain: " + std::to_string(inner_.txQueued()) + " bytes still queued after " +
              std::to_string(timeout.count()) + " ms");
    return done;
}

int LoggingLink::readByte() {
    const int b = inner_.readByte();
    if (b < 0) return b;
    // The first byte of a new burst ends any quiet period and sets the burst's stamp.
    if (burst_.empty()) {
        flushQuiet();
        burstAt_ = inner_.now();
    }
    burst_.push_back(static_cast<std::uint8_t>(b));
    return b;
}

bool LoggingLink::waitForData(Millis timeout) {
    const Micros from = inner_.now();
    const bool data = inner_.waitForData(timeout);
    // A successful wait logs nothing, because readByte logs the byte. A failed wait ends the burst
    // and either opens a quiet period or extends the one already open.
    if (data) return true;
    flushBurst();
    if (!quiet_) {
        quiet_ = true;
        quietFrom_ = from;
    }
    quietTo_ = inner_.now();
    return false;
}

void LoggingLink::purgeRx() {
    // The count is taken before the purge, so the log can say what was dropped.
    const std::size_t unread = inner_.rxAvailable();
    inner_.purgeRx();
    event(unread == 0 ? std::string("purge rx")
                      : "purge rx, " + std::to_string(unread) + " unread bytes dropped");
}

void LoggingLink::purgeTx() {
    const std::size_t queued = inner_.txQueued();
    inner_.purgeTx();
    event(queued == 0 ? std::string("purge tx")
                      : "purge tx, " + std::to_string(queued) + " bytes were queued");
}

bool LoggingLink::setLine(const LineSettings& settings) {
    const bool ok = inner_.setLine(settings);
    event("line " + lineText(settings) + (ok ? "" : " (refused)"));
    return ok;
}

bool LoggingLink::setDtr(bool on) {
    const bool ok = inner_.setDtr(on);
    event(onOff("DTR", on, ok));
    return ok;
}

bool LoggingLink::setRts(bool on) {
    const bool ok = inner_.setRts(on);
    event(onOff("RTS", on, ok));
    return ok;
}

bool LoggingLink::setBreak(bool on) {
    const bool ok = inner_.setBreak(on);
    event(onOff("break", on, ok));
    return ok;
}

// Returns nothing for event lines, for "no data" lines (their blank tag neither is "PC>" nor
// starts with '<') and for malformed lines. For example, "   12.345 PC>  50 50" gives at = 12345
// µs, fromPc true and bytes 50 50.
std::optional<LoggingLink::LoggedBytes> LoggingLink::parseLine(std::string_view line) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    line.remove_prefix(first);
    double ms = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), ms);
    if (ec != std::errc() || ms < 0) return std::nullopt;
    line.remove_prefix(static_cast<std::size_t>(end - line.data()));
    // " PC>  " or " <CU  ", then two hex digits a byte with one blank between.
    if (line.size() < 6 || line[0] != ' ' || line.substr(4, 2) != "  ") return std::nullopt;
    const std::string_view tag = line.substr(1, 3);
    LoggedBytes out;
    out.at = Micros(std::llround(ms * 1000.0));
    out.fromPc = tag == kToDevice;
    if (!out.fromPc && tag[0] != '<') return std::nullopt;
    line.remove_prefix(6);
    while (!line.empty()) {
        unsigned value = 0;
        const char* digits = line.data();
        const auto [next, err] =
            std::from_chars(digits, digits + std::min<std::size_t>(2, line.size()), value, 16);
        // Each byte has to be exactly two hex digits, with one blank between bytes and none after
        // the last.
        if (err != std::errc() || next != digits + 2) return std::nullopt;
        out.bytes.push_back(static_cast<std::uint8_t>(value));
        line.remove_prefix(2);
        if (!line.empty()) {
            if (line[0] != ' ') return std::nullopt;
            line.remove_prefix(1);
        }
    }
    if (out.bytes.empty()) return std::nullopt;
    return out;
}

}  // namespace vantor
