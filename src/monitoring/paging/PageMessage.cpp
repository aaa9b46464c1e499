/*
 * Builds the texts of an alarm page. The first is the alarm line for a logger's last alarm. The
 * second is a TAP block, with a three-character checksum. The third is a UCP operation 30 frame,
 * carrying the text in hexadecimal with a five-digit length and a two-digit checksum.
 */
#include "monitoring/paging/PageMessage.h"

#include <cstdint>
#include <cstdio>
#include <numeric>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "model/Logger.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kCr = 0x0D;

// The UCP frame around the hexadecimal text: "01/" and the length before it, the
// fields between, "/" and the checksum after it.
constexpr std::string_view kUcpHead = "/O/30/";
constexpr std::string_view kUcpFields = "///0//////";
// "01/" (3), the length digits (5), the head (6), the fields (10), the "/" after the text (1) and
// the checksum (2) total 27.
constexpr int kUcpFixed = 3 + 5 + static_cast<int>(kUcpHead.size() + kUcpFields.size()) + 1 + 2;

unsigned byteSum(std::string_view bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), 0U,
                           [](unsigned sum, char c) { return sum + static_cast<std::uint8_t>(c); });
}

// Each character as two upper-case hexadecimal digits, as the modem dialogue sends it.
std::string hexText(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        hex.push_back(b >= 0x10 ? kDigits[b >> 4] : ' ');
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}

}  // namespace

std::string AlarmPageText(Logger& unit) {
    std::string channel = loadString(str::AllSignalsLost);
    std::string value;
    // lastAlarmChannel is one more than the index FindChannel takes. When no sensor is found, the
    // text names all signals lost and gives no value.
    if (Sensor* sensor = unit.FindChannel(unit.lastAlarmChannel - 1); sensor != nullptr) {
        channel = sensor->name;
        value = sensor->CurrentValueText();
    }
    return "Alarm " + unit.projectName + "(" + unit.unitPhone + ")" + channel + " " + value;
}

// Each of the low three nibbles is added to '0', so values above 9 become ':' through '?'. A sum
// of 0x1A7 gives "1:7".
std::string TapChecksum(unsigned sum) {
    return {static_cast<char>('0' + ((sum >> 8) & 0x0F)),
            static_cast<char>('0' + ((sum >> 4) & 0x0F)), static_cast<char>('0' + (sum & 0x0F))};
}

std::string TapBlock(std::string_view recipient, std::string_view text) {
    std::string block;
    block += kStx;
    block += recipient;
    block += kCr;
    block += text;
    block += kCr;
    block += kEtx;
    // The sum covers every byte from STX through ETX.
    block += TapChecksum(byteSum(block));
    block += kCr;
    block += kCr;
    return block;
}

int UcpLength(std::string_view recipient, std::string_view text) {
    return kUcpFixed + static_cast<int>(recipient.size() + 2 * text.size());
}

std::string UcpFrame(std::string_view recipient, std::string_view text) {
    char length[16];
    // Recipient "12345" and text "AB" give 27 + 5 + 4 = 36, written "00036". The body is 34
    // characters, and the checksum adds 2 more.
    std::snprintf(length, sizeof length, "%05d", UcpLength(recipient, text));
    std::string body = "01/";
    body += length;
    body += kUcpHead;
    body += recipient;
    body += kUcpFields;
    body += hexText(text);
    body += '/';
    char checksum[4];
    // The checksum is the byte sum of everything from "01/" through the last "/", mod 256, in two
    // upper-case hex digits.
    std::snprintf(checksum, sizeof checksum, "%02X", byteSum(body) % 256);
    return std::string(1, kStx) + body + checksum + kEtx + kCr;
}

}  // namespace vantor
