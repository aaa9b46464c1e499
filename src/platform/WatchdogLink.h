#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/User.h"
#include "platform/WatchdogProtocol.h"

namespace vantor {

// The program's side of the watchdog: the companion program vantor-watchdog, which
// starts this program and starts it again when its heartbeat stops (the conversation
// is in WatchdogProtocol.h).
//
// The application calls:
//   at start-up   StartUp(started with "-w", the setting "Watchdog")
//   every second  WatchdogHeartbeat(any document records live, automatic reading mode),
//                 from the idle handler and the main window's tick alike
//   on closing    DisableWatchdog()
//   on the command "Start &Watchdog"  StartWatchdog()
// Everything happens at the time of the call; there is no thread or timer in here.
class WatchdogLink {
public:
    // What the program decides; an empty hook takes the default named.
    struct Hooks {
        // The setting "Watchdog" changed to 0 or 1: write it with the other settings.
        // Default: nothing is written.
        std::function<void(int)> saveWatchdogSetting;
        // An OK/Cancel question; true for OK. Default: the user's Yes/No question.
        std::function<bool(std::string_view)> askOkCancel;
        // Starts a program without waiting for it; false when it could not be started.
        // Default: the file must be executable and is started detached.
        std::function<bool(const std::string& program, const std::vector<std::string>& args)>
            startProgram;
        // Ends this program at once with the exit code, saving nothing. Default: _Exit.
        std::function<void(int)> exitProgram;
        // A pseudo-random number 0..32767. Default: std::rand.
        std::function<int()> random;
    };

    enum class StartResult { AlreadyRunning, Cancelled, Started, CompanionMissing };

    // `programPath` is this program's executable: the companion is looked for beside
    // it and told to start it.
    WatchdogLink(User& user, std::string programPath = OwnProgramPath(),
                 std::string socketPath = watchdog::SocketPath());
    ~WatchdogLink();
    WatchdogLink(const WatchdogLink&) = delete;
    WatchdogLink& operator=(const WatchdogLink&) = delete;

    // Start-up: started by the companion, the watchdog is enabled; otherwise, when the
    // setting asks for it, it is enabled and the companion started, which ends this
    // program unless the user cancels or the companion is missing.
    void StartUp(bool startedByWatchdog, int watchdogSetting);

    // 0 when the watchdog is not enabled, else 1. A heartbeat goes out only when the
    // companion has told who it is: 1..3276 drawn at random, plus 10000 when a
    // document records live or automatic reading is off (mode 0).
    int WatchdogHeartbeat(bool anyLive, int autoReadMode);
    // Enables the watchdog and writes the setting, unless it is enabled already (then
    // a heartbeat goes out as the last call described the program).
    void EnableWatchdog();
    // Disables it, writes the setting and tells a known companion to stop watching.
    void DisableWatchdog();
    // Starts the companion and ends this program so that it starts this one again.
    StartResult StartWatchdog();

    // Connects to the companion when there is one and takes what it sent. The calls
    // above do this first; the main window may call it on its own too.
    void Poll();

    bool watchdogEnabled() const { return enabled_; }
    // The companion's identity; 0 while none is known.
    long watchdogWindow() const { return window_; }

    // This program's executable, as the system knows it.
    static std::string OwnProgramPath();

    Hooks hooks;

private:
    void connect();
    void disconnect();
    bool send(const std::string& line);
    int drawBeat();

    User& user_;
    std::string programPath_;
    std::string socketPath_;
    int fd_ = -1;
    watchdog::LineBuffer received_;
    bool enabled_ = false;
    long window_ = 0;
    // What the last heartbeat was told, for the one EnableWatchdog sends.
    bool lastAnyLive_ = false;
    int lastAutoReadMode_ = 0;
};

}  // namespace vantor
