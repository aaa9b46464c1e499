#pragma once

#include <memory>
#include <string>

#include "comms/PortTable.h"
#include "shell/Settings.h"

namespace vantor {

// Opens serial devices for the port table. A COM number names its device through
// the "Ports" settings ("COM1".."COM19"), read at every open so that a change made
// in the settings takes effect with the next conversation; `settings` must outlive
// the opener.
//
// A device named on the command line (`--port DEVICE`) overrides the settings for
// every COM number: whichever port a conversation asks for (the collection unit's,
// a recorder's, the modem's), it gets that device.
class DevicePortOpener final : public PortOpener {
public:
    explicit DevicePortOpener(const Settings& settings, std::string overrideDevice = {});

    std::unique_ptr<Link> open(int comNumber, const LineSettings& settings,
                               PortOpenError& error) override;
    // The device path; "COM<n>" for a number that names no device.
    std::string deviceName(int comNumber) const override;

private:
    std::string devicePath(int comNumber) const;

    const Settings& settings_;
    std::string overrideDevice_;
};

// Why opening `path` failed with the system error `errorNumber`: missing devices
// (and a port without hardware behind it) are not available, EBUSY means another
// program holds the port, a refused permission names the group that owns the
// device, the group the user must belong to, and a file that is no terminal is not a
// serial port; any other failure carries the system's words for it.
PortOpenError PortOpenErrorFor(int errorNumber, const std::string& path);

}  // namespace vantor
