#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "comms/Link.h"

namespace vantor {

// A link that hands everything to the link it wraps and writes a line for each thing
// that happened on it, so that a failed conversation can be sent in and replayed:
//
//       0.000      open /dev/ttyUSB0 9600 8N1
//      12.345 PC>  FF FF 00 00 E0 E0 E0 E0 E0 E0 AA AA 50 50
//      14.210      no data for 100.000 ms
//      14.400 <CU  F0 F0 AA AA 52 52 12 34
//      15.002      purge rx, 3 unread bytes dropped
//      15.100      line 19200 8N1
//
// Times are milliseconds on the link's clock since the log began. Bytes written go
// out one line per write; bytes read one at a time are gathered into one line until
// something else happens (a write, a purge, a line change, a wait that found nothing).
// Waits that found nothing in a row make one "no data" line; waits that found data are
// not written (the bytes read show when they came). Long byte lines wrap after 32 bytes.
class LoggingLink final : public Link {
public:
    static constexpr std::size_t kBytesPerLine = 32;

    // `device` names the far end in the byte lines ("CU", "XB", "XC", "MD").
    LoggingLink(std::unique_ptr<Link> inner, std::ostream& out, std::string device = "CU");
    LoggingLink(Link& inner, std::ostream& out, std::string device = "CU");
    ~LoggingLink() override;
    LoggingLink(const LoggingLink&) = delete;
    LoggingLink& operator=(const LoggingLink&) = delete;

    std::string name() const override { return inner_.name(); }
    std::size_t write(std::span<const std::uint8_t> bytes) override;
    std::size_t txQueued() override { return inner_.txQueued(); }
    bool drain(Millis timeout) override;
    int readByte() override;
    std::size_t rxAvailable() override { return inner_.rxAvailable(); }
    bool waitForData(Millis timeout) override;
    void purgeRx() override;
    void purgeTx() override;
    bool setLine(const LineSettings& settings) override;
    LineSettings line() const override { return inner_.line(); }
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    bool setBreak(bool on) override;
    Micros now() override { return inner_.now(); }
    void sleep(Micros duration) override { inner_.sleep(duration); }

    // Writes out what is still gathered (a read burst, a quiet spell).
    void flush();

    // One byte line of a log read back, for replaying a conversation: when, which way,
    // and the bytes. Other lines (events) give nothing.
    struct LoggedBytes {
        Micros at{0};
        bool fromPc = false;
        std::vector<std::uint8_t> bytes;
    };
    static std::optional<LoggedBytes> parseLine(std::string_view line);

private:
    void event(std::string_view text);
    void bytesLine(Micros at, std::string_view arrow, std::span<const std::uint8_t> bytes);
    void put(Micros at, std::string_view tag, std::string_view text);
    void flushBurst();
    void flushQuiet();
    static std::string lineText(const LineSettings& s);

    std::unique_ptr<Link> owned_;
    Link& inner_;
    std::ostream& out_;
    std::string toPc_;   // "<CU"
    Micros start_;
    std::vector<std::uint8_t> burst_;
    Micros burstAt_{0};
    bool quiet_ = false;
    Micros quietFrom_{0};
    Micros quietTo_{0};
};

}  // namespace vantor
