#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "comms/CommResult.h"
#include "recorders/xc/XcSettings.h"

namespace vantor {

class Logdata;
class PortSession;
struct RecorderSetupChoice;

// The conversation with an XC recorder on a port session: reading its settings and
// readings into a document, and sending it a set-up.
//
//   PC  wake-up  FF                      XC  AA .. AA b  "Q" "Q"
//   PC  AA AA AA AA  00                  XC  AA .. AA b  0  (256 bytes)  check
//   PC  AA AA AA AA  AA 18               XC  AA .. AA b  n  (256 bytes)  check   next block
//   PC  AA AA AA AA  AA 81               XC  the same block again
//   PC  wake-up  22  (set-up message)    XC  AA .. AA b  acknowledgement (non-zero)
//
// The check byte is the block number plus the sum of the 256 bytes, modulo 256.
class XcRecorder {
public:
    static constexpr int kAttempts = 10;

    XcRecorder(PortSession& session, Logdata& doc);

    // One block: block 0 has been asked for by the identification step, any other is
    // asked for here. A block is accepted when its check byte is right and it carries
    // the number asked for or the one after it (the recorder's count may run one
    // ahead). A rejected block is asked for again, up to kAttempts times; then the
    // recorder is woken afresh and DataBlock returned. Ok comes with the number the
    // block carried. In data blocks a 255 becomes 254 (and the read is unverified),
    // and 0, 1 and 2 become 0. With a denominator the progress shows the readings
    // collected so far, `numerator` of them before this block.
    BlockResult ReadXcBlock(int n, int numerator, int denominator);

    // Reaches the recorder (opening the port when it is not open), reads and decodes
    // its settings and, `withData`, its readings into the document, ended by the
    // end-of-data code. 1 success, 0 failure or no data (told), -2 cancelled.
    int ReadXcRecorder(bool withData);

    // Sends the set-up message for the unit as it stands. The recorder's
    // acknowledgement byte (above 0); 0 when it refused; -1 when it did not answer;
    // -2 cancelled.
    int SetUpXcRecorder(const RecorderSetupChoice& choice);

    // The last block accepted, and the settings block as last read.
    const std::array<std::uint8_t, kXcBlockSize>& block() const { return block_; }
    const std::array<std::uint8_t, kXcBlockSize>& settings() const { return settings_; }
    // A 255 was found in the readings: the read is not verified.
    bool unverified() const { return unverified_; }
    // Why ReadXcRecorder gave 0.
    CommResult failure() const { return failure_; }

private:
    CommResult wakeAndIdentify();
    CommResult readSettingsBlock();
    bool readData(int size);
    void requestBlock(int n, bool again);
    ByteResult receiveBlock(int n);
    void showStatus(const std::string& text);
    void showProgress(int readings, int total);

    PortSession& session_;
    Logdata& doc_;
    std::array<std::uint8_t, kXcBlockSize> block_{};
    std::array<std::uint8_t, kXcBlockSize> settings_{};
    bool unverified_ = false;
    CommResult failure_ = CommResult::Failed;
    std::string status_;
};

}  // namespace vantor
