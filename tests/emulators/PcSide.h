#pragma once

// The PC's end of a simulated line, written from the wire rules rather than from the
// device stand-ins, so that a fault on one side cannot hide on the other: the
// preamble, command frames, the sync search, block reception with acknowledgement
// and refusal, and the decoding of stored readings into codes.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "emulators/SimulatedLink.h"
#include "sensors/Sensor.h"

namespace vantor::test {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The wake-up preamble: ten bytes (four times on a radio link), then 0xAA 0xAA.
inline Bytes preamble(int repeats = 1) {
    Bytes p;
    for (int i = 0; i < repeats; ++i) {
        p.insert(p.end(), {0xFF, 0xFF, 0x00, 0x00});
        p.insert(p.end(), 6, 0xE0);
    }
    p.insert(p.end(), {0xAA, 0xAA});
    return p;
}

inline Bytes codeBytes(int code) {
    const auto hi = static_cast<std::uint8_t>(code >> 8);
    const auto lo = static_cast<std::uint8_t>(code & 0xFF);
    return {hi, lo, lo};
}

inline Bytes identifyFrame() {
    return preamble() + Bytes{0x50, 0x50};
}
inline Bytes readFrame(int code) {
    return preamble() + Bytes{'f', 'f', 'R', 'R'} + codeBytes(code);
}

class PcSide {
public:
    explicit PcSide(Device& device, int baud = 19200) : link(device) { link.setLine({baud, 1}); }

    // Sends, waits until the bytes are on the line and purges the receive queue, as
    // the PC does before it looks for an answer.
    void send(const Bytes& bytes) {
        link.write(bytes);
        link.drain(Millis(5000));
        link.purgeRx();
    }

    int readByte(Millis timeout) {
        if (!link.waitForData(timeout)) return -1;
        return link.readByte();
    }

    // Waits for F0 F0 AA AA within the budget.
    bool sync(Millis budget = 200ms) {
        const Micros deadline = link.now() + budget;
        int state = 0;  // bytes of the pattern matched
        while (link.now() < deadline) {
            const auto left = std::chrono::duration_cast<Millis>(deadline - link.now());
            const int b = readByte(std::max(left, Millis(1)));
            if (b < 0) return false;
            if (state < 2)
                state = b == 0xF0 ? state + 1 : state;
            else if (state == 2)
                state = b == 0xAA ? 3 : 2;
            else if (b == 0xAA)
                return true;
            else
                state = 2;
        }
        return false;
    }

    // `count` bytes, each within `perByte`; fewer when the line goes quiet.
    Bytes read(std::size_t count, Millis perByte = 100ms) {
        Bytes out;
        while (out.size() < count) {
            const int b = readByte(perByte);
            if (b < 0) break;
            out.push_back(static_cast<std::uint8_t>(b));
        }
        return out;
    }

    // The sync pattern and then `count` bytes; nothing when the sync never came.
    std::optional<Bytes> answer(std::size_t count, Millis budget = 200ms) {
        if (!sync(budget)) return std::nullopt;
        return read(count);
    }

    // Everything that arrives until the line has been quiet for `quiet`.
    Bytes drainAll(Millis quiet = 300ms) {
        Bytes out;
        for (int b = readByte(quiet); b >= 0; b = readByte(quiet))
            out.push_back(static_cast<std::uint8_t>(b));
        return out;
    }

    SimulatedLink link;
};

// --- the read conversation --------------------------------------------------------

struct Block {
    int number = 0;
    std::array<std::uint8_t, 256> data{};
    bool checksumOk = false;
};

// One block after its sync pattern: 0x02, N, 256 bytes, checksum over N and the data.
inline std::optional<Block> receiveBlock(PcSide& pc, Millis budget = 100ms) {
    auto head = pc.answer(2, budget);
    if (!head || head->size() < 2 || (*head)[0] != 0x02) return std::nullopt;
    Block block;
    block.number = (*head)[1];
    Bytes body = pc.read(257);
    if (body.size() < 257) return std::nullopt;
    unsigned sum = static_cast<unsigned>(block.number);
    for (std::size_t i = 0; i < 256; ++i) {
        block.data[i] = body[i];
        sum += body[i];
    }
    block.checksumOk = (sum & 0xFF) == body[256];
    return block;
}

struct Status {
    Bytes bytes;  // the status bytes, without 0, L and the checksum
    bool checksumOk = false;
    int start() const { return bytes[2] << 8 | bytes[3]; }
    int end() const { return bytes[4] << 8 | bytes[5]; }
};

inline std::optional<Status> receiveStatus(PcSide& pc, Millis budget = 100ms) {
    auto head = pc.answer(2, budget);
    if (!head || head->size() < 2 || (*head)[0] != 0) return std::nullopt;
    const int length = (*head)[1];
    Bytes rest = pc.read(static_cast<std::size_t>(length));
    if (static_cast<int>(rest.size()) < length || length < 1) return std::nullopt;
    Status s;
    s.bytes.assign(rest.begin(), rest.end() - 1);
    unsigned sum = static_cast<unsigned>(length);
    for (std::uint8_t b : s.bytes) sum += b;
    s.checksumOk = (sum & 0xFF) == rest.back();
    return s;
}

// A whole read as the PC runs it: the read command (retried), "R" or "r" and a
// count, the status header, the settings and text blocks and, when asked, the data
// blocks. Every block reception is logged: "N" accepted, "N!" a bad checksum, "-"
// nothing, "N=" a repeat that was acknowledged and discarded.
struct Download {
    bool ok = false;
    Status status;
    std::map<int, std::array<std::uint8_t, 256>> blocks;
    std::vector<std::string> log;
    int readAttempts = 0;
    // Bytes between the start and the end position, across the wrap.
    int dataBytes() const {
        const int d = status.end() - status.start();
        return d < 0 ? d + 0xC000 : d;
    }
    int dataBlocks() const { return std::min((dataBytes() >> 8) + 1, 128); }
};

inline std::optional<Block> receiveWanted(PcSide& pc, int wanted, Download& d) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        auto block = receiveBlock(pc);
        if (block && block->checksumOk && block->number <= wanted) return block;
        d.log.push_back(block ? std::to_string(block->number) + "!" : "-");
        pc.send(preamble() + Bytes{0x15});
    }
    return std::nullopt;
}

inline Download download(PcSide& pc, int code, bool readData = true, int partial = -1) {
    Download d;
    for (d.readAttempts = 1; d.readAttempts <= 5; ++d.readAttempts) {
        pc.send(readFrame(code));
        auto letter = pc.answer(1);
        if (!letter || *letter != Bytes{'R'}) continue;
        if (partial >= 0) {
            const auto hi = static_cast<std::uint8_t>(partial >> 8);
            const auto lo = static_cast<std::uint8_t>(partial & 0xFF);
            pc.send(preamble() + Bytes{'r', hi, lo, hi, lo});
        } else {
            pc.send(preamble() + Bytes{'R'});
        }
        pc.send(Bytes{0x11});
        auto status = receiveStatus(pc, partial >= 0 ? Millis(3000) : Millis(100));
        if (!status || !status->checksumOk) continue;
        d.status = *status;
        break;
    }
    if (d.status.bytes.empty()) return d;

    pc.send(preamble() + Bytes{0x11});
    const int dataBlocks = readData ? d.dataBlocks() : 0;
    int last = 0;
    for (int wanted = 1; wanted <= 4 + dataBlocks;) {
        auto block = receiveWanted(pc, wanted, d);
        if (!block) return d;
        const bool repeat = block->number <= last;
        Bytes ack = preamble() + Bytes{0x06};
        if (block->number == 4 && !repeat) ack.push_back(readData ? 0x11 : 0x00);
        pc.send(ack);
        if (repeat) {
            d.log.push_back(std::to_string(block->number) + "=");
            continue;
        }
        d.log.push_back(std::to_string(block->number));
        d.blocks[block->number] = block->data;
        last = block->number;
        wanted = last + 1;
    }
    d.ok = true;
    return d;
}

// The stored readings of the data blocks as the PC turns them into codes: the
// first bytes up to a record boundary are dropped, 4 4 n (4 n in words) stands for
// n lost records, 3 is filler, 0xFF (0xFFFF) ends the data.
inline std::vector<ReadingCode> decodeData(const Download& d, const std::vector<Sensor>& channels,
                                           bool words) {
    Bytes buffer;
    for (const auto& [number, data] : d.blocks)
        if (number >= 5) buffer.insert(buffer.end(), data.begin(), data.end());
    const int n = static_cast<int>(channels.size());
    int skip = (d.status.start() & 0x3FFF) % n;
    if (skip != 0) skip = n - skip;
    std::size_t at = static_cast<std::size_t>(skip);
    auto next = [&]() -> int {
        if (words) {
            if (at + 1 >= buffer.size()) return 0xFFFF;
            const int w = buffer[at] << 8 | buffer[at + 1];
            at += 2;
            return w;
        }
        return at < buffer.size() ? buffer[at++] : 0xFF;
    };
    std::vector<ReadingCode> codes;
    std::size_t j = 0;
    for (;;) {
        const std::size_t begin = at;
        const int c = next();
        if (c == (words ? 0xFFFF : 0xFF)) break;
        if (c == 3) continue;
        if (c == 4) {
            int lost = 0;
            if (words) {
                lost = next();
                at = begin + 2 * static_cast<std::size_t>(std::max(n, 2));
            } else {
                if (next() != 4) break;  // not a marker: not expected from a sound unit
                lost = next() << 8;
                lost |= next();
                at = begin + static_cast<std::size_t>(n == 3 ? 6 : std::max(n, 4));
            }
            codes.insert(codes.end(), static_cast<std::size_t>(lost * n), 5);
            continue;
        }
        const Sensor& s = channels[j];
        ReadingCode code = 0;
        if (c <= 10)
            code = static_cast<ReadingCode>(c);
        else if (words) {
            if (c >= 64999)
                code = 64999;
            else if (s.type > SensorType::Humidity)
                code = static_cast<ReadingCode>(c);
            else
                code = static_cast<ReadingCode>((c - 20000) / 10 + 1000);
        } else if (c >= 250)
            code = 10;
        else if (s.type == SensorType::PT100)
            code = static_cast<ReadingCode>(20000 + (c - 100) * 200);
        else
            code = s.ByteToCode(c);
        codes.push_back(code);
        j = (j + 1) % channels.size();
    }
    return codes;
}

}  // namespace vantor::test
