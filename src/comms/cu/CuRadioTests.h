#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "comms/CommResult.h"

namespace vantor {

class PortSession;

// The output text of the "Test Recorder" window.
inline constexpr int kItemTestOutput = 450;

// The radio tests an installer runs through a collection unit: a character stream
// and a carrier pattern for tuning receivers, counting a transmitter's tuning
// pattern, and the echo tests of a transmitter or a repeater. Each runs on the
// session's unit until Stop is asked for (from the window, while the test waits) or
// the session is cancelled, shows its output in the window's output item and returns
// the text it showed. The tests tell nothing: one that cannot reach the unit ends
// quietly.
class CuRadioTests {
public:
    explicit CuRadioTests(PortSession& session) : session_(session) {}

    // "Characters": the low byte of the unit's CU code, without a pause.
    std::string Characters();
    // "Receivers": AA AA FF FF over and over, for tuning the receivers.
    std::string Receivers();
    // "Transmitters": the tuning bytes 0xAA heard each second, counted.
    std::string Transmitters();
    // "Both": the echo test of the unit with CU code `code`.
    std::string Both(int code);
    // "Repeaters": the echo test of the repeater with serial number `serial`.
    std::string Repeaters(int serial);
    // "Stop": ends the test running, closes the port and empties the output item.
    void Stop();

    // The code a repeater is addressed by: 1234 becomes 12 * 256 + 34.
    static int RepeaterCode(int serial);
    // How an echo reply is shown: "R" "R" and three bit-reversed bytes as "%02d%02d:%2d ",
    // any other reply as it came.
    static std::string EchoText(std::string_view reply);

    // How many echo replies gave back the test counter `counter` in the last echo test.
    int hits(int counter) const { return hits_.at(static_cast<std::size_t>(counter)); }

private:
    bool running() const;
    void start(std::string text);
    void show(std::string text);
    void append(std::string_view text);
    CommResult reachUnit();
    void sendForever(std::initializer_list<std::uint8_t> pattern);
    std::string echoTest(int code, bool repeater);

    PortSession& session_;
    bool stop_ = false;
    std::string output_;
    std::array<int, 256> hits_{};
};

}  // namespace vantor
