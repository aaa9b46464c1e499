#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "emulators/Device.h"
#include "emulators/LineOutput.h"

namespace vantor {

// A Hayes-compatible modem with a device behind it at the far end of the telephone
// line. In command mode it echoes what it hears, takes a command line at each
// carriage return and answers with verbal result codes ("\r\nOK\r\n"). "ATD"
// dials ("ATDTW" and the number): after the dialling time the call connects
// ("CONNECT 9600") or fails as configured ("BUSY", "NO CARRIER", "NO DIALTONE",
// "NO ANSWER"). Online, bytes pass both ways between the line and the far device
// until the escape ("+++" with a second of silence before and after; answered
// "OK") or a drop of DTR ("NO CARRIER") ends the call. "ATS0=n" sets the rings
// after which an incoming call is answered ("ATA" answers a ringing call at once).
// The far device may call too (Device::callTime): the telephone rings as for any
// incoming call, and the far device is told when nobody answered it.
// More far ends may sit behind one line, each reached by its telephone number (a
// phone book); a number not in the book reaches the far end given first. Any of them
// may call in, one call at a time; the others' calls wait until the line is free.
class HayesModem final : public Device {
public:
    enum class DialResult { Connect, Busy, NoCarrier, NoDialtone, NoAnswer };

    struct Config {
        int baud = 0;  // 0: the modem takes the rate the line runs at
        DialResult result = DialResult::Connect;
        Millis dialTime{3000};
        std::string connectText = "CONNECT 9600";
        // A command line that does not start with "AT" gets "ERROR" from a strict
        // modem and "OK" from a lenient one.
        bool strictAt = false;
        Millis guardTime{1000};
        Millis responseDelay{5};
        Millis ringInterval{3000};
        int maxRings = 10;
    };

    explicit HayesModem(Device& farEnd);
    HayesModem(Device& farEnd, Config config);

    // `device` answers when `number` is dialled (only its digits, '*' and '#' count).
    // The device must outlive the modem.
    void addNumber(const std::string& number, Device& device);

    void receive(std::span<const std::uint8_t> bytes, Micros now) override;
    void lineChanged(const LineState& line, Micros now) override;
    std::vector<std::uint8_t> takeOutput(Micros now) override;
    std::optional<Micros> nextOutputTime() const override;
    int baud() const override { return config_.baud != 0 ? config_.baud : lineBaud_; }

    // The telephone rings: "RING" every ring interval, answered after the number of
    // rings in register S0 (never when it is 0), at most `maxRings` times.
    void ring(Micros now);

    bool online() const { return mode_ == Mode::Online; }
    const std::string& dialledNumber() const { return number_; }
    int answerRings() const { return s0_; }

private:
    enum class Mode { Command, Dialling, Online };

    void onCommandByte(std::uint8_t b, Micros now);
    void onOnlineByte(std::uint8_t b, Micros now);
    void runCommandLine(const std::string& line, Micros now);
    void respond(const std::string& text, Micros at);
    void connect(Micros at);
    void endCall(const std::string& result, Micros at);
    void advance(Micros now);
    std::optional<Micros> nextEvent() const;
    void lineFree(Micros at);
    void startRinging(Micros at, Device* caller);
    std::optional<std::pair<Micros, Device*>> farEndCall() const;
    std::vector<Device*> farEnds() const;

    Device& farEnd_;
    std::vector<std::pair<std::string, Device*>> phoneBook_;
    Device* current_;           // the far end of the call, or of the one being dialled
    Device* caller_ = nullptr;  // the far end whose call rings; none for another caller
    Config config_;
    LineOutput output_;
    int lineBaud_ = 9600;
    bool dtr_ = false;
    bool echo_ = true;
    int s0_ = 0;
    Mode mode_ = Mode::Command;
    std::string line_;
    std::string number_;

    std::optional<Micros> dialDoneAt_;
    std::optional<Micros> escapeAt_;
    std::optional<Micros> nextRingAt_;
    int rings_ = 0;
    Micros freeSince_{0};  // when the line was last left free for a call in
    std::map<const Device*, Micros> lastFarEndCall_;
    int plusCount_ = 0;
    Micros lastOnlineByte_{0};
};

}  // namespace vantor
