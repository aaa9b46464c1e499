#include "app/EmulatedPortOpener.h"

#include <cerrno>
#include <ctime>

#include "base/LocalTime.h"
#include "emulators/CollectionUnit.h"
#include "platform/PtyDeviceHost.h"

namespace vantor {

EmulatedPortOpener::EmulatedPortOpener(const Settings& settings, const Clock& clock)
    : settings_(settings), clock_(clock), devices_(settings) {}

EmulatedPortOpener::~EmulatedPortOpener() {
    if (host_ != nullptr) host_->stop();
    if (serving_.joinable()) serving_.join();
}

CuConfig EmulatedPortOpener::EmulatedUnitConfig(Time now) {
    CuConfig config = CuConfig::demonstration();
    // The unit has no time zone: its clock holds the local calendar fields, which the
    // unit's encoding takes as UTC.
    std::tm local = localCalendar(now);
    config.clock = static_cast<Time>(::timegm(&local));
    return config;
}

bool EmulatedPortOpener::isEmulated(int comNumber) const {
    return ComDevicePath(settings_, comNumber) == kEmulatedCuDevice;
}

bool EmulatedPortOpener::startEmulatedUnit(PortOpenError& error) {
    if (host_ != nullptr) return true;
    unit_ = std::make_unique<CollectionUnit>(EmulatedUnitConfig(clock_.now()));
    auto host = std::make_unique<PtyDeviceHost>(*unit_);
    std::string why;
    if (!host->open(why)) {
        error.kind = PortOpenError::Kind::Other;
        error.code = errno != 0 ? errno : ENODEV;
        error.detail = why;
        unit_.reset();
        return false;
    }
    host_ = std::move(host);
    ptyPath_ = host_->slavePath();
    serving_ = std::thread([host = host_.get()] { host->run(); });
    return true;
}

std::unique_ptr<Link> EmulatedPortOpener::open(int comNumber, const LineSettings& settings,
                                               PortOpenError& error) {
    error = {};
    if (!isEmulated(comNumber)) return devices_.open(comNumber, settings, error);
    if (!startEmulatedUnit(error)) return nullptr;
    DevicePortOpener pty(settings_, ptyPath_);
    return pty.open(comNumber, settings, error);
}

std::string EmulatedPortOpener::deviceName(int comNumber) const {
    if (isEmulated(comNumber)) return ptyPath_.empty() ? std::string(kEmulatedCuDevice) : ptyPath_;
    return devices_.deviceName(comNumber);
}

}  // namespace vantor
