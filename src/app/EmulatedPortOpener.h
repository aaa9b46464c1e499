#pragma once

#include <memory>
#include <string>
#include <thread>

#include "base/Clock.h"
#include "comms/PortTable.h"
#include "emulators/CuImage.h"
#include "platform/DevicePortOpener.h"
#include "shell/Settings.h"

namespace vantor {

class CollectionUnit;
class PtyDeviceHost;

// Opens the device of a COM number as DevicePortOpener does, except for a COM number
// whose device is "emulated-cu": the built-in emulated collection unit is started
// behind a pseudo-terminal (once; it serves until the opener is destroyed) and the
// pseudo-terminal's device is opened through the same serial path, so a read of the
// emulated unit runs exactly as a read of a unit on a cable.
//
// `settings` and `clock` must outlive the opener; the device names are read at every
// open, so a change made in the settings takes effect with the next conversation.
class EmulatedPortOpener final : public PortOpener {
public:
    EmulatedPortOpener(const Settings& settings, const Clock& clock);
    ~EmulatedPortOpener() override;
    EmulatedPortOpener(const EmulatedPortOpener&) = delete;
    EmulatedPortOpener& operator=(const EmulatedPortOpener&) = delete;

    std::unique_ptr<Link> open(int comNumber, const LineSettings& settings,
                               PortOpenError& error) override;
    std::string deviceName(int comNumber) const override;

    // The pseudo-terminal of the emulated unit; empty until it has been started.
    const std::string& emulatedDevice() const { return ptyPath_; }

    // The unit the emulation serves: the demonstration unit (CU code 1234, eight
    // channels of several kinds with names and limits, 300 records a minute apart)
    // whose clock shows the local wall time of `now`.
    static CuConfig EmulatedUnitConfig(Time now);

private:
    bool isEmulated(int comNumber) const;
    bool startEmulatedUnit(PortOpenError& error);

    const Settings& settings_;
    const Clock& clock_;
    DevicePortOpener devices_;
    std::unique_ptr<CollectionUnit> unit_;
    std::unique_ptr<PtyDeviceHost> host_;
    std::thread serving_;
    std::string ptyPath_;
};

}  // namespace vantor
