#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/Time.h"

namespace vantor {

class Logdata;
class Sensor;

// How much of the data area a read collects: the bytes written ((last block - 6) x
// 256 + bytes used), or in overwrite mode the whole area but one byte; more than the
// area is cut to it, and the memory is then full.
struct XbDataSize {
    int bytes = 0;
    bool full = false;
};
XbDataSize XbDataSizeOf(int lastBlock, int bytesUsed, bool overwrite);

// Records overwritten before the oldest one kept, in overwrite mode: each pass keeps
// the area less the end mark and the byte a read leaves out, and the current pass has
// pushed out what it wrote (`written` bytes) as well. 0 before the first pass ends.
long long XbOverwrittenRecords(int passes, int written, int channels);

// The data bytes of an XB recorder into reading codes appended to the recording at its
// fill position. The used channels take turns (internal, external, door); with three
// channels the pass count picks the first (remainder 1 by 3: the door, 2: the
// external). A time mark 4 y m d h mi s 4 (not with a PT100 probe) fills no-signal
// records up to its time; 255 ends the data unless the memory is full; 2 stays 2; the
// counting type 12 keeps the byte; a PT100 reading is two bytes, low first, and byte
// 3 at position 255 of a block is filler; any other reading goes through the
// channel's 8-bit conversion with its calibration offsets.
class XbDataDecoder {
public:
    // `channels`: internal, external, door, null when not used; `start`: the time of
    // the first record.
    XbDataDecoder(Logdata& doc, const std::array<const Sensor*, 3>& channels, bool pt100,
                  bool memoryFull, int passes, Time start, int interval);

    // The first `count` bytes of a data block, in order.
    void FeedBlock(std::span<const std::uint8_t> block, std::size_t count);

    // Codes appended so far (end-of-data codes not counted).
    long long codes() const { return codes_; }
    bool anyRecord() const;

private:
    void onByte(std::uint8_t b, std::size_t position);
    void onTimeMark();
    void store(int code);
    void nextChannel();

    Logdata& doc_;
    std::vector<const Sensor*> used_;  // in turn order
    std::vector<int> usedIndex_;       // 0 internal, 1 external, 2 door
    bool pt100_;
    bool memoryFull_;
    Time start_;
    int interval_;
    std::size_t turn_ = 0;
    long long codes_ = 0;
    int lowByte_ = -1;                // a PT100 reading's low byte waiting for its high one
    std::vector<std::uint8_t> mark_;  // a time mark being read
};

// Overwrite mode: the codes after the first end-of-data code, up to the next one, go
// in front of the codes before it, and the data ends after them. Without an
// end-of-data code nothing moves and the end is appended.
void RotateXbCodes(Logdata& doc);

}  // namespace vantor
