#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "emulators/Device.h"
#include "emulators/LineOutput.h"

namespace vantor {

// A message-service centre as it answers at the far end of a telephone line (behind a
// HayesModem): it takes short messages for mobile phones and pagers in one of three
// protocols and keeps the ones it accepted.
//   ASCII  the recipient and the text, each up to a carriage return; answers
//          "MESSAGE SENT" or "ERROR"
//   TAP    CR is answered "ID=", ESC "PG1" CR "ESC [p"; a block (STX recipient CR text
//          CR ETX, three checksum characters, CR) "211 MESSAGE ACCEPTED", or NAK when
//          its checksum is wrong, or RS when refused
//   UCP    an operation 30 frame between STX and ETX, checked for its length field and
//          checksum; answered with a positive ("/A/") or negative ("/N/") result frame
// A refusing centre (`refuse`) turns every well-formed message down.
class MessageCentre final : public Device {
public:
    enum class Protocol { Ascii, Tap, Ucp };

    struct Message {
        std::string recipient;
        std::string text;
        friend bool operator==(const Message&, const Message&) = default;
    };

    struct Config {
        Protocol protocol = Protocol::Ascii;
        bool refuse = false;
        Millis responseDelay{300};
        // Told of each message as it is accepted (a stand-in's log of what came).
        std::function<void(const Message&)> onAccepted;
    };

    explicit MessageCentre(Config config);

    void receive(std::span<const std::uint8_t> bytes, Micros now) override;
    void lineChanged(const LineState& line, Micros now) override;
    std::vector<std::uint8_t> takeOutput(Micros now) override;
    std::optional<Micros> nextOutputTime() const override { return output_.next(); }
    int baud() const override { return 9600; }

    // The messages accepted, oldest first.
    const std::vector<Message>& accepted() const { return accepted_; }
    // Every byte heard during calls, in order.
    const std::string& heard() const { return heard_; }

private:
    void onAscii(char c, Micros now);
    void onTap(char c, Micros now);
    void onUcp(char c, Micros now);
    void tapBlock(Micros now);
    void ucpFrame(Micros now);
    void answer(const std::string& text, Micros now);
    void take(Message message, const std::string& yes, const std::string& no, Micros now);

    Config config_;
    LineOutput output_{9600};
    bool online_ = false;
    std::string heard_;
    std::string pending_;             // the part of a message heard so far
    std::vector<std::string> lines_;  // ASCII: the lines of the message so far
    bool inFrame_ = false;            // TAP/UCP: between STX and the frame's end
    std::vector<Message> accepted_;
};

}  // namespace vantor
