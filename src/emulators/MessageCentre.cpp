/*
 * Takes the bytes a caller sends while DTR is on, keeps a record of each one, and passes it to the
 * ASCII, TAP or UCP parser chosen in the configuration. Each parser collects a message in pending_
 * (with lines_ or inFrame_), checks it, and hands the recipient and text to take. take either
 * keeps the message and gives the positive reply, or gives only the negative one for a refusing
 * centre. Replies wait on a LineOutput for the response delay and are handed out by takeOutput as
 * their time comes.
 */
#include "emulators/MessageCentre.h"

#include <charconv>
#include <cstdio>
#include <numeric>

namespace vantor {

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kAck = 0x06;
constexpr char kCr = 0x0D;
constexpr char kNak = 0x15;
constexpr char kEsc = 0x1B;
constexpr char kRs = 0x1E;

// Adds the bytes as unsigned values, so characters above 0x7F count 128 to 255 rather than
// negative; both checksums are taken from this sum.
unsigned byteSum(std::string_view bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), 0U, [](unsigned sum, char c) {
        return sum + static_cast<unsigned char>(c);
    });
}

// Starts with one empty field, so a text without separators gives one field and each separator
// adds one: "a\rb\r" split on CR gives "a", "b" and an empty last field.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> fields(1);
    for (const char c : text) {
        if (c == separator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// The characters of a text given as pairs of hexadecimal digits; none when malformed.
std::optional<std::string> fromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        const char* first = hex.data() + i;
        // Both characters must be hexadecimal digits, because from_chars stops early on anything
        // else: "4G" fails, while "4869" gives "Hi".
        if (std::from_chars(first, first + 2, value, 16).ptr != first + 2) return std::nullopt;
        text += static_cast<char>(value);
    }
    return text;
}

// A UCP result frame for operation 30: "01/" length "/R/30/" the fields "/" checksum.
std::string ucpResult(const std::string& fields) {
    const std::string tail = "/R/30/" + fields + "/";
    char length[8];
    // The length counts the whole frame between STX and ETX: "01/", five digits, the tail and two
    // checksum digits. For "N/02/" the tail "/R/30/N/02//" has 12 characters, so the length is 3 +
    // 5 + 12 + 2 = 22, written "00022".
    std::snprintf(length, sizeof length, "%05d", static_cast<int>(3 + 5 + tail.size() + 2));
    const std::string body = "01/" + std::string(length) + tail;
    char checksum[4];
    // The checksum is the byte sum of everything before it, modulo 256, written as two upper-case
    // hexadecimal digits.
    std::snprintf(checksum, sizeof checksum, "%02X", byteSum(body) % 256);
    return std::string(1, kStx) + body + checksum + kEtx;
}

}  // namespace

MessageCentre::MessageCentre(Config config) : config_(config) {}

void MessageCentre::lineChanged(const LineState& line, Micros now) {
    // Any change of line state, whether DTR goes up or down, throws away a half-heard message;
    // queued replies are cut off only when DTR drops.
    online_ = line.dtr;
    pending_.clear();
    lines_.clear();
    inFrame_ = false;
    if (!online_) output_.cancelAfter(now);
}

std::vector<std::uint8_t> MessageCentre::takeOutput(Micros now) {
    return output_.take(now);
}

void MessageCentre::receive(std::span<const std::uint8_t> bytes, Micros now) {
    if (!online_) return;
    for (const std::uint8_t b : bytes) {
        const char c = static_cast<char>(b);
        // Every byte heard online is recorded, whatever the parser makes of it.
        heard_ += c;
        switch (config_.protocol) {
            case Protocol::Ascii:
                onAscii(c, now);
                break;
            case Protocol::Tap:
                onTap(c, now);
                break;
            case Protocol::Ucp:
                onUcp(c, now);
                break;
        }
    }
}

void MessageCentre::answer(const std::string& text, Micros now) {
    // Replies queue behind any that are still on the line, so a second answer never overlaps the
    // first.
    output_.send(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                 now + config_.responseDelay);
}

void MessageCentre::take(Message message, const std::string& yes, const std::string& no,
                         Micros now) {
    // A refused message is neither kept nor reported to onAccepted.
    if (config_.refuse) {
        answer(no, now);
        return;
    }
    if (config_.onAccepted) config_.onAccepted(message);
    accepted_.push_back(std::move(message));
    answer(yes, now);
}

// --- ASCII: two lines ------------------------------------------------------------------

void MessageCentre::onAscii(char c, Micros now) {
    if (c != kCr) {
        // Line feeds are dropped, so lines ended with CR LF read the same as lines ended with CR
        // alone.
        if (c != '\n') pending_ += c;
        return;
    }
    lines_.push_back(std::exchange(pending_, {}));
    // The first line is the recipient and the second the text; they are taken together once the
    // second CR arrives.
    if (lines_.size() < 2) return;
    take({lines_[0], lines_[1]}, "\r\nMESSAGE SENT\r\n", "\r\nERROR\r\n", now);
    lines_.clear();
}

// --- TAP: log-on, then blocks ------------------------------------------------------------

void MessageCentre::onTap(char c, Micros now) {
    // STX opens a block only outside one; inside a block it is kept as data.
    if (!inFrame_ && c == kStx) {
        inFrame_ = true;
        pending_.assign(1, c);
        return;
    }
    if (inFrame_) {
        pending_ += c;
        // The block ends with the carriage return after the three checksum characters.
        const auto etx = pending_.find(kEtx);
        // The block is complete at the index of its first ETX plus 4. For example, with ETX at
        // index 20, the three checksum characters fill 21 to 23, the CR is at 24, and the block is
        // handled once 25 characters are held.
        if (etx != std::string::npos && pending_.size() == etx + 5) tapBlock(now);
        return;
    }
    if (c != kCr) {
        pending_ += c;
        return;
    }
    const std::string line = std::exchange(pending_, {});
    // Outside a block, an empty line is answered with the ID prompt and ESC "PG1" with the log-on
    // reply; any other line gets no answer.
    if (line.empty())
        answer("ID=\r", now);
    else if (line == std::string(1, kEsc) + "PG1")
        answer(std::string(1, kEsc) + "[p\r", now);
}

void MessageCentre::tapBlock(Micros now) {
    const std::string block = std::exchange(pending_, {});
    inFrame_ = false;
    const auto etx = block.find(kEtx);
    const unsigned sum = byteSum(std::string_view(block).substr(0, etx + 1));
    // Only the low twelve bits of the STX-through-ETX sum are sent, each four bits added to '0'. A
    // sum of 0x1A3 becomes "1", ":" and "3".
    const std::string expected{static_cast<char>('0' + ((sum >> 8) & 0x0F)),
                               static_cast<char>('0' + ((sum >> 4) & 0x0F)),
                               static_cast<char>('0' + (sum & 0x0F))};
    // A valid block between STX and ETX holds recipient CR text CR, which splits into three
    // fields, the last one empty.
    const std::vector<std::string> fields = split(block.substr(1, etx - 1), kCr);
    if (block.substr(etx + 1, 3) != expected || fields.size() != 3 || !fields[2].empty()) {
        answer(std::string(1, kNak) + "\r", now);
        return;
    }
    take({fields[0], fields[1]}, "211 MESSAGE ACCEPTED" + std::string(1, kAck) + "\r",
         std::string(1, kRs) + "\r", now);
}

// --- UCP: one frame ----------------------------------------------------------------------

void MessageCentre::onUcp(char c, Micros now) {
    // STX always starts a new frame and discards any partial one; bytes outside a frame are
    // ignored.
    if (c == kStx) {
        inFrame_ = true;
        pending_.clear();
        return;
    }
    if (!inFrame_) return;
    if (c != kEtx) {
        pending_ += c;
        return;
    }
    inFrame_ = false;
    ucpFrame(now);
}

void MessageCentre::ucpFrame(Micros now) {
    const std::string frame = std::exchange(pending_, {});
    const std::string syntaxError = ucpResult("N/02/");
    // 01 / length / O / 30 / recipient / originator / authentication / notification /
    // five empty fields / the text in hexadecimal / checksum
    const std::vector<std::string> fields = split(frame, '/');
    // Fourteen slashes give the fifteen fields laid out above; any other count is answered as a
    // syntax error.
    if (fields.size() != 15 || fields[2] != "O" || fields[3] != "30") {
        answer(syntaxError, now);
        return;
    }
    char length[8];
    // The length field must equal the frame's size between STX and ETX, which is how ucpResult
    // writes it for its own frames.
    std::snprintf(length, sizeof length, "%05d", static_cast<int>(frame.size()));
    char checksum[4];
    // The checksum covers everything up to and including the last slash, so it is compared with
    // the last field, fields[14].
    const std::size_t summed = frame.rfind('/') + 1;
    std::snprintf(checksum, sizeof checksum, "%02X", byteSum(frame.substr(0, summed)) % 256);
    const std::optional<std::string> text = fromHex(fields[13]);
    if (fields[1] != length || fields[14] != checksum || !text) {
        answer(syntaxError, now);
        return;
    }
    // The recipient comes from field 4 and the text is decoded from field 13; the positive result
    // repeats the recipient.
    take({fields[4], *text}, ucpResult("A/" + fields[4] + ":000000000000"), ucpResult("N/04/"),
         now);
}

}  // namespace vantor
