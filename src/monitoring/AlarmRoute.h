#pragma once

#include <string>

namespace vantor {

// What a waiting alarm says, whichever way it leaves the building.
struct AlarmMessage {
    // The text a pager or phone shows: "Alarm " project "(" unit phone ")" channel
    // name " " value.
    std::string text;
    // One line naming the alarm, for the subject of an e-mail.
    std::string subject;
    std::string projectName;
    std::string fileName;  // the recording the alarm belongs to; empty when none
};

// A way a waiting alarm leaves the building besides the page through the PC's modem:
// e-mail for a site without a paging service. Each attempt blocks until the far end
// took the alarm or refused it; the sender retries on the same rules as the page.
class AlarmRoute {
public:
    virtual ~AlarmRoute() = default;

    // A short name for the status line and the log ("e-mail").
    virtual std::string name() const = 0;
    // One attempt; true when the far end took the alarm.
    virtual bool Send(const AlarmMessage& message) = 0;
};

}  // namespace vantor
