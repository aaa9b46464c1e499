#include "app/EmulatedPortOpener.h"

#include <cerrno>
#include <ctime>

#include "base/LocalTime.h"
#include "emulators/CollectionUnit.h"
#include "emulators/XbRecorder.h"
#include "emulators/XcRecorder.h"
#include "platform/PtyDeviceHost.h"

namespace vantor {

namespace {

// A unit has no time zone: its clock holds the local calendar fields, which the
// stand-ins take as UTC.
Time unitClock(Time now) {
    // The local fields are read back as UTC: local 14:00 in a zone two hours ahead yields a Time
    // that reads 14:00 UTC.
    std::tm local = localCalendar(now);
    return static_cast<Time>(::timegm(&local));
}

}  // namespace

EmulatedPortOpener::Emulation::Emulation() = default;

EmulatedPortOpener::Emulation::~Emulation() {
    // The host is stopped before its serving thread is joined, and the members are destroyed only
    // after this body, so the host and device outlive the thread that uses them.
    if (host != nullptr) host->stop();
    if (serving.joinable()) serving.join();
}

EmulatedPortOpener::EmulatedPortOpener(const Settings& settings, const Clock& clock)
    : settings_(settings), clock_(clock), devices_(settings) {}

EmulatedPortOpener::~EmulatedPortOpener() = default;

CuConfig EmulatedPortOpener::EmulatedUnitConfig(Time now) {
    CuConfig config = CuConfig::demonstration();
    config.clock = unitClock(now);
    return config;
}

XbConfig EmulatedPortOpener::EmulatedXbConfig(Time now) {
    XbConfig config = XbConfig::demonstration();
    config.moveClockTo(unitClock(now));
    return config;
}

XcConfig EmulatedPortOpener::EmulatedXcConfig(Time now) {
    XcConfig config = XcConfig::demonstration();
    config.endRecordingAt(unitClock(now));
    return config;
}

void EmulatedPortOpener::addStandIn(const std::string& deviceName, MakeStandIn make,
                                    bool hangsUpWhenClosed) {
    added_[deviceName] = AddedStandIn{std::move(make), hangsUpWhenClosed};
}

bool EmulatedPortOpener::isStandIn(const std::string& deviceName) const {
    return IsEmulatedDevice(deviceName) || added_.contains(deviceName);
}

std::unique_ptr<Device> EmulatedPortOpener::makeStandIn(const std::string& deviceName) const {
    const Time now = clock_.now();
    if (const auto added = added_.find(deviceName); added != added_.end())
        return added->second.make(now);
    if (deviceName == kEmulatedCuDevice)
        return std::make_unique<CollectionUnit>(EmulatedUnitConfig(now));
    if (deviceName == kEmulatedXbDevice)
        return std::make_unique<XbRecorderDevice>(EmulatedXbConfig(now));
    if (deviceName == kEmulatedXcDevice)
        return std::make_unique<XcRecorderDevice>(EmulatedXcConfig(now));
    return nullptr;
}

EmulatedPortOpener::Emulation* EmulatedPortOpener::startEmulation(const std::string& deviceName,
                                                                  PortOpenError& error) {
    // A later open of the same name reuses the running emulation, so its device keeps the state
    // and clock it got at the first open.
    if (auto running = running_.find(deviceName); running != running_.end())
        return running->second.get();
    auto emulation = std::make_unique<Emulation>();
    emulation->device = makeStandIn(deviceName);
    auto host = std::make_unique<PtyDeviceHost>(*emulation->device);
    if (const auto added = added_.find(deviceName);
        added != added_.end() && added->second.hangsUpWhenClosed)
        host->hangUpWhenClosed();
    std::string why;
    if (!host->open(why)) {
        error.kind = PortOpenError::Kind::Other;
        // Uses the errno left by the failed open, or ENODEV when none was set.
        error.code = errno != 0 ? errno : ENODEV;
        error.detail = why;
        return nullptr;
    }
    emulation->host = std::move(host);
    emulation->ptyPath = emulation->host->slavePath();
    // The thread holds a raw pointer to the host; this is sound because the Emulation owns the
    // host and joins the thread in its destructor.
    emulation->serving = std::thread([host = emulation->host.get()] { host->run(); });
    return running_.emplace(deviceName, std::move(emulation)).first->second.get();
}

std::unique_ptr<Link> EmulatedPortOpener::open(int comNumber, const LineSettings& settings,
                                               PortOpenError& error) {
    error = {};
    // The device name is read from the settings at every open, so a changed setting applies to the
    // next link.
    const std::string name = ComDevicePath(settings_, comNumber);
    if (!isStandIn(name)) return devices_.open(comNumber, settings, error);
    Emulation* emulation = startEmulation(name, error);
    if (emulation == nullptr) return nullptr;
    DevicePortOpener pty(settings_, emulation->ptyPath);
    return pty.open(comNumber, settings, error);
}

std::string EmulatedPortOpener::deviceName(int comNumber) const {
    const std::string name = ComDevicePath(settings_, comNumber);
    if (!isStandIn(name)) return devices_.deviceName(comNumber);
    const auto running = running_.find(name);
    // Before the first open the configured name is reported; once the emulation runs, its
    // pseudo-terminal path is reported.
    return running == running_.end() ? name : running->second->ptyPath;
}

}  // namespace vantor
