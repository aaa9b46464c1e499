#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "base/Clock.h"
#include "comms/PortTable.h"
#include "emulators/CuImage.h"
#include "platform/DevicePortOpener.h"
#include "shell/Settings.h"

namespace vantor {

class Device;
class PtyDeviceHost;
struct XbConfig;
struct XcConfig;

// Opens the device of a COM number as DevicePortOpener does, except for a COM number
// whose device is one of the built-in stand-ins ("emulated-cu", "emulated-xb",
// "emulated-xc"): the stand-in is started behind a pseudo-terminal (once; it serves
// until the opener is destroyed) and the pseudo-terminal's device is opened through
// the same serial path, so a read of the emulated unit runs exactly as a read of a
// unit on a cable.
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

    // A stand-in of one's own under a device name of one's own: a COM number whose
    // device is `deviceName` reaches the device `make` returns (made at the first open,
    // with the time of the program's clock), served as the built-in ones are. A modem
    // stand-in `hangsUpWhenClosed`: the program's closing of the port counts as the
    // drop of DTR that a pseudo-terminal cannot carry.
    using MakeStandIn = std::function<std::unique_ptr<Device>(Time now)>;
    void addStandIn(const std::string& deviceName, MakeStandIn make,
                    bool hangsUpWhenClosed = false);

    // The unit the emulation serves: the demonstration unit (CU code 1234, eight
    // channels of several kinds with names and limits, 300 records a minute apart)
    // whose clock shows the local wall time of `now`.
    static CuConfig EmulatedUnitConfig(Time now);
    // The demonstration recorders, their recordings ending at the local wall time of
    // `now`.
    static XbConfig EmulatedXbConfig(Time now);
    static XcConfig EmulatedXcConfig(Time now);

private:
    // A stand-in served behind its pseudo-terminal.
    struct Emulation {
        Emulation();
        ~Emulation();
        std::unique_ptr<Device> device;
        std::unique_ptr<PtyDeviceHost> host;
        std::thread serving;
        std::string ptyPath;
    };

    // The stand-in a device name asks for; nothing for a real device.
    std::unique_ptr<Device> makeStandIn(const std::string& deviceName) const;
    bool isStandIn(const std::string& deviceName) const;
    Emulation* startEmulation(const std::string& deviceName, PortOpenError& error);

    const Settings& settings_;
    const Clock& clock_;
    DevicePortOpener devices_;
    struct AddedStandIn {
        MakeStandIn make;
        bool hangsUpWhenClosed = false;
    };
    std::map<std::string, AddedStandIn> added_;
    std::map<std::string, std::unique_ptr<Emulation>> running_;
};

}  // namespace vantor
