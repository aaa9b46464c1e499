#pragma once

#include <array>
#include <memory>
#include <string>

#include "comms/Link.h"

namespace vantor {

// Why a port could not be opened.
struct PortOpenError {
    // NotSerialPort: a file or device that is no terminal (a regular file, /dev/null).
    enum class Kind { None, NotAvailable, InUse, NoPermission, NotSerialPort, Other };
    Kind kind = Kind::None;
    int code = 0;        // the system's error number for Other
    std::string detail;  // the group that may use the port; the system's words for Other
};

// Opens the device behind a COM number (through the "Ports" settings, or a device
// named on the command line). The platform opens real ports and pseudo-terminals;
// tests and demonstrations hand out simulated lines.
class PortOpener {
public:
    virtual ~PortOpener() = default;
    virtual std::unique_ptr<Link> open(int comNumber, const LineSettings& settings,
                                       PortOpenError& error) = 0;
    // The device a COM number names ("/dev/ttyS0"), for messages.
    virtual std::string deviceName(int comNumber) const = 0;
};

// The twenty port slots of the program (index = COM number, 1..19 usable). A slot
// outlives the conversation that opened it: a port kept open for incoming calls is
// found running by the next conversation on the same COM number.
class PortTable {
public:
    static constexpr int kSlots = 20;

    explicit PortTable(PortOpener& opener) : opener_(opener) {}

    struct Slot {
        std::unique_ptr<Link> link;
        int baud = 9600;
        bool running = false;
    };

    Slot& slot(int comNumber);
    PortOpener& opener() { return opener_; }

private:
    PortOpener& opener_;
    std::array<Slot, kSlots> slots_{};
};

}  // namespace vantor
