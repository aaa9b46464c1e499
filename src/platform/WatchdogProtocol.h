#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::watchdog {

// The conversation between the program and its watchdog companion, vantor-watchdog,
// over a local stream socket. The companion listens and starts the program with the
// switch "-w" in front of its arguments; the program connects. Every message is one
// line of ASCII text ended by '\n':
//
//   companion -> program, as soon as the program has connected:
//     "WATCHDOG <id>\n"   who the companion is (its process id, never 0). The
//                         program keeps it as the watchdog it knows and answers
//                         "1\n"; until then it sends no heartbeat.
//   program -> companion:
//     "<v>\n" with v in 1..3276        a heartbeat
//     "<v>\n" with v in 10001..13276   a heartbeat while a document records live or
//                                      automatic reading is off
//     "0\n"                            the stop notice: the program ends on purpose
//                                      and is not to be started again
//
// The values are random so that a companion can tell a living program from one whose
// last message is repeated by a stuck sender.

// Where both ends find the socket when it is not named in the environment.
inline constexpr const char* kSocketEnvironment = "VANTOR_WATCHDOG_SOCKET";
inline constexpr std::string_view kIdentityWord = "WATCHDOG";
inline constexpr std::string_view kProgramSwitch = "-w";
inline constexpr std::string_view kCompanionName = "vantor-watchdog";
inline constexpr int kStopNotice = 0;
inline constexpr int kMaxBeat = 3276;
inline constexpr int kQuietFlag = 10000;

// The socket's path: $VANTOR_WATCHDOG_SOCKET, else "vantor-watchdog.socket" in
// $XDG_RUNTIME_DIR, else "/tmp/vantor-watchdog-<uid>.socket".
std::string SocketPath();

std::string IdentityLine(long id);
// The companion's id from its identity line; nothing for any other line.
std::optional<long> ParseIdentity(std::string_view line);

std::string ValueLine(int value);
// A heartbeat or the stop notice; nothing for a line that is neither.
std::optional<int> ParseValue(std::string_view line);

// Collects the bytes of a stream and hands them back a whole line at a time (without
// the '\n'). A line that grows beyond any message is thrown away.
class LineBuffer {
public:
    void add(std::string_view bytes);
    std::vector<std::string> takeLines();

private:
    std::string pending_;
    bool overlong_ = false;
    std::vector<std::string> lines_;
};

}  // namespace vantor::watchdog
