/*
 * XbDataSizeOf and XbOverwrittenRecords size the read and the shift of the start time.
 * XbDataDecoder is then fed the data blocks in order and appends one code per reading, passing the
 * turn from channel to channel. A PT100 low byte or a time mark that a block ends inside is held
 * in the decoder and finished by the next block, so one decoder must see every block of a read. In
 * overwrite mode RotateXbCodes reorders the codes afterwards.
 */
#include "recorders/xb/XbData.h"

#include <algorithm>

#include "comms/cu/CuDecode.h"
#include "model/Logdata.h"
#include "recorders/xb/XbFormat.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr std::uint8_t kEndByte = 255;
constexpr std::uint8_t kUnknownByte = 2;
constexpr std::uint8_t kFillerByte = 3;
constexpr std::uint8_t kTimeMarkByte = 4;
constexpr std::size_t kTimeMarkBytes = 8;
// Bytes a pass keeps (see XbOverwrittenRecords).
constexpr int kPassBytes = kXbCapacity - 2;

}  // namespace

XbDataSize XbDataSizeOf(int lastBlock, int bytesUsed, bool overwrite) {
    const int written =
        (lastBlock - kXbFirstDataBlock) * static_cast<int>(kXbBlockSize) + bytesUsed;
    // In overwrite mode 6655 bytes never pass the area, so full only comes from a written count
    // past it: last block 32 with 5 bytes used gives 26 x 256 + 5 = 6661, cut to 6656.
    XbDataSize size{overwrite ? kXbCapacity - 1 : written, false};
    if (size.bytes > kXbCapacity) size = {kXbCapacity, true};
    return size;
}

long long XbOverwrittenRecords(int passes, int written, int channels) {
    if (passes <= 0 || channels <= 0) return 0;
    // Example: 3 passes, 100 bytes written and 2 channels give (2 x 6654 + 100) / 2 = 6704
    // records, rounded down.
    return (static_cast<long long>(passes - 1) * kPassBytes + written) / channels;
}

XbDataDecoder::XbDataDecoder(Logdata& doc, const std::array<const Sensor*, 3>& channels, bool pt100,
                             bool memoryFull, int passes, Time start, int interval)
    : doc_(doc), pt100_(pt100), memoryFull_(memoryFull), start_(start), interval_(interval) {
    for (int i = 0; i < 3; ++i) {
        if (channels[i] == nullptr) continue;
        used_.push_back(channels[i]);
        usedIndex_.push_back(i);
    }
    // The memory holds a number of bytes that three channels do not divide: each pass
    // starts one channel further on.
    if (used_.size() == 3) turn_ = passes % 3 == 1 ? 2 : passes % 3 == 2 ? 1 : 0;
}

bool XbDataDecoder::anyRecord() const {
    // True once one record's worth of codes is in, that is at least as many as there are used
    // channels.
    return !used_.empty() && codes_ >= static_cast<long long>(used_.size());
}

void XbDataDecoder::FeedBlock(std::span<const std::uint8_t> block, std::size_t count) {
    for (std::size_t i = 0; i < count && i < block.size(); ++i) onByte(block[i], i);
}

void XbDataDecoder::onByte(std::uint8_t b, std::size_t position) {
    if (used_.empty()) return;
    if (!mark_.empty()) {
        mark_.push_back(b);
        if (mark_.size() == kTimeMarkBytes) onTimeMark();
        return;
    }
    if (pt100_ && position == kXbBlockSize - 1 && b == kFillerByte && lowByte_ < 0) return;
    const bool externalPt100 = pt100_ && usedIndex_[turn_] == 1;
    // This byte is the high half: low 16 and high 2 give 2 x 256 + 16 = 528.
    if (lowByte_ >= 0) {
        store(b * 256 + lowByte_);
        lowByte_ = -1;
        return;
    }
    if (!pt100_ && b == kTimeMarkByte) {
        mark_.push_back(b);
        return;
    }
    // The end code neither counts nor passes the turn, and decoding goes on; the codes after it
    // are what RotateXbCodes moves in front.
    if (b == kEndByte && !memoryFull_) {
        doc_.AppendCode(kEndOfData);
        return;
    }
    if (externalPt100) {
        lowByte_ = b;
        return;
    }
    const Sensor& s = *used_[turn_];
    if (s.type == SensorType::Millivolt || b == kUnknownByte)
        store(b);
    else
        store(s.ByteToCode(b));
}

void XbDataDecoder::store(int code) {
    doc_.AppendCode(static_cast<ReadingCode>(code));
    ++codes_;
    nextChannel();
}

void XbDataDecoder::nextChannel() {
    turn_ = (turn_ + 1) % used_.size();
}

void XbDataDecoder::onTimeMark() {
    const std::vector<std::uint8_t> m = std::move(mark_);
    // A moved-from vector need not be empty; clearing it makes the next byte a reading again.
    mark_.clear();
    // year - 2002, month - 1: what a unit time counts from 2000 and from 1.
    const UnitTime at{m[1] + 2, m[2] + 1, m[3], m[4], m[5], m[6]};
    const Time mark = LocalTimeOf(CheckSetupDate(at).time);
    const long long perRecord = static_cast<long long>(used_.size());
    // The recorder stopped and started again: the records it did not take are filled
    // with no-signal codes, as many as whole intervals fit before the mark.
    for (;;) {
        // Rounded up. With 2 channels, start 0, interval 60 and the mark at 250: 5 codes give 3
        // records (180), 3 pads make 8; 4 records (240) get 2 more; 5 records reach 300 and stop.
        const long long records = (codes_ + perRecord - 1) / perRecord;
        if (start_ + records * interval_ >= mark) break;
        const long long pad = (records + 1) * perRecord - codes_;
        for (long long i = 0; i < pad; ++i) store(kCodeLiveNoSignal);
    }
}

void RotateXbCodes(Logdata& doc) {
    std::vector<ReadingCode> before;
    std::vector<ReadingCode> after;
    std::size_t p = 0;
    const std::size_t end = doc.allocatedCodes();
    for (; p < end && doc.codeAt(p) != kEndOfData; ++p) before.push_back(doc.codeAt(p));
    for (++p; p < end && doc.codeAt(p) != kEndOfData; ++p) after.push_back(doc.codeAt(p));
    doc.RewindFill();
    for (const ReadingCode c : after) doc.AppendCode(c);
    for (const ReadingCode c : before) doc.AppendCode(c);
    doc.AppendCode(kEndOfData);
}

}  // namespace vantor
