#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "comms/CommResult.h"
#include "recorders/xb/XbFormat.h"
#include "recorders/xb/XbIdentification.h"

namespace vantor {

class Logdata;
class Logger;
class PortSession;
class RecorderSetupSheet;

// The conversation with an XB recorder on a port session: the wake-up and sync, the
// identification, the blocks with their two check bytes and retries, the read into a
// document and the set-up. The session's unit is the document's unit.
class XbRecorder {
public:
    static constexpr int kAttempts = 10;

    XbRecorder(PortSession& session, Logdata& doc);

    // Block n into the buffer: 0 when it arrived, -1 after ten failed attempts, -2
    // cancelled, else the requested less the received block number. With a
    // denominator the progress is numerator / denominator (bytes of the data read).
    int ReadXbBlock(int n, int numerator = 0, int denominator = 0);

    // The settings (and with `withData` the recording) into the document: 1 read, 0
    // failed or no data, -2 cancelled, -3 the user gave up reaching the recorder.
    int ReadXbRecorder(bool withData);

    // Sends the unit (as the set-up sheet left it) to the recorder: Ok once sent whole,
    // Failed when a table of texts does not fit (told), NoResponse, or the cancel code.
    // `typesChanged`: the conversion tables go too.
    CommResult SendXbSetup(Time recordingStart, bool typesChanged, bool calibrationPending);

    // Reads the settings (or takes `unitFromFile` in their place), runs the sheet and
    // sends the set-up. Cancelled when the sheet was abandoned.
    CommResult SetUpXbRecorder(RecorderSetupSheet& sheet, const Logger* unitFromFile = nullptr);

    const std::array<std::uint8_t, kXbBlockSize>& buffer() const { return buffer_; }
    const std::optional<XbIdentification>& identification() const { return id_; }

private:
    enum class Attempt { Ok, Failed, Cancelled };
    Attempt receiveBlock(int& received);
    CommResult connect();
    CommResult wakeAndIdentify();
    int readOnce(bool withData);
    int readUntilArrived(int block, int numerator, int denominator);
    void tell(const std::vector<std::string>& notices);
    void status(const std::string& text);

    PortSession& session_;
    Logdata& doc_;
    std::array<std::uint8_t, kXbBlockSize> buffer_{};
    std::optional<XbIdentification> id_;
    std::string status_;
    bool timeWarningTold_ = false;
};

}  // namespace vantor
