// Switching unit 0x1234 to live reporting (0x0043 "C" on, 0x0044 "D" off):
//   PC  (preamble) (preamble) 66 66 43 43 12 34 34 00 00 66 66 43 43 12 34 34
//   CU  q q <32 bytes>   Q Q <14 bytes>   ...   one packet per transmitter message

#include "comms/cu/CuReporting.h"

#include <cstdint>

#include "comms/PortSession.h"
#include "comms/Preamble.h"

namespace vantor {

namespace {

constexpr std::uint8_t kCommandPrefix = 0x66;  // "f"
constexpr std::uint8_t kReportingOn = 'C';
constexpr std::uint8_t kReportingOff = 'D';

struct PacketKind {
    char letter;
    std::size_t payload;  // bytes read after the two letters
    std::size_t least;    // fewer than these and the packet is dropped
};
constexpr PacketKind kNewStyle{'q', 32, 31};
constexpr PacketKind kOldStyle{'Q', 14, 12};

void sendCode(PortSession& s, int code) {
    s.PutByte(static_cast<std::uint8_t>(code >> 8 & 0xFF));
    s.PutByte(static_cast<std::uint8_t>(code & 0xFF));
    s.PutByte(static_cast<std::uint8_t>(code & 0xFF));
}

void sendFrame(PortSession& s, std::uint8_t letter, int code) {
    s.PutByte(kCommandPrefix);
    s.PutByte(kCommandPrefix);
    s.PutByte(letter);
    s.PutByte(letter);
    sendCode(s, code);
}

// The rest of a packet whose first letter has been read: the second letter and what
// of the payload is in the ring. Empty when the packet is not there whole enough.
std::string readPacket(PortSession& s, const PacketKind& kind) {
    const ByteResult second = s.ReadByte();
    if (!second.is(kind.letter)) return {};
    std::string packet{kind.letter, kind.letter};
    while (packet.size() - 2 < kind.payload) {
        const ByteResult b = s.ReadByte();
        if (!b.ok()) break;
        packet.push_back(static_cast<char>(b.value));
    }
    if (packet.size() - 2 < kind.least) return {};
    return packet;
}

}  // namespace

void SetReporting(PortSession& session, bool on) {
    PortSession& s = session;
    const std::uint8_t letter = on ? kReportingOn : kReportingOff;
    const int code = s.context().rememberedCuCode;
    SendPreamble(s);
    SendPreamble(s);
    sendFrame(s, letter, code);
    s.PutByte(0x00);
    s.PutByte(0x00);
    sendFrame(s, letter, code);
    s.Delay(100);
    SyncWithUnit(s, 0);
}

std::vector<std::string> PollPackets(PortSession& session) {
    PortSession& s = session;
    std::vector<std::string> packets;
    for (ByteResult b = s.ReadByte(); b.ok(); b = s.ReadByte()) {
        std::string packet;
        if (b.is(kNewStyle.letter))
            packet = readPacket(s, kNewStyle);
        else if (b.is(kOldStyle.letter))
            packet = readPacket(s, kOldStyle);
        if (!packet.empty()) packets.push_back(std::move(packet));
    }
    s.PurgeRx();
    return packets;
}

}  // namespace vantor
