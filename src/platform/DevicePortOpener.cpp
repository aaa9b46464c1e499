/*
 * Turns COM numbers into device paths and opens them as SerialPort links, translating the errno of
 * a failed open into a PortOpenError. The path is the override device when one was given, else
 * whatever the settings name at the moment of the call. An empty path is reported like a missing
 * device (ENOENT) without touching the file system.
 */
#include "platform/DevicePortOpener.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/SerialPort.h"

namespace vantor {
namespace {

// The name of the group that owns the file, its number when the group has no name,
// empty when the file cannot be looked at.
std::string owningGroup(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    // sysconf may answer -1 when it knows no limit, and then 1024 bytes is the starting size.
    long size = sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 1024));
    group entry{};
    group* found = nullptr;
    int err = 0;
    // getgrgid_r reports ERANGE while the buffer is too small, so the buffer doubles until the
    // entry fits (1024, 2048, 4096, ...).
    while ((err = getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (err == 0 && found != nullptr) return found->gr_name;
    // A gid with no group entry, or a lookup that fails with anything but ERANGE, gives the number
    // as text, for example "20".
    return std::to_string(st.st_gid);
}

}  // namespace

PortOpenError PortOpenErrorFor(int errorNumber, const std::string& path) {
    PortOpenError error;
    error.code = errorNumber;
    switch (errorNumber) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case EIO:  // a serial port whose hardware is absent or gone opens but cannot work
            error.kind = PortOpenError::Kind::NotAvailable;
            break;
        case EBUSY:
            error.kind = PortOpenError::Kind::InUse;
            break;
        case EACCES:
        case EPERM:
            error.kind = PortOpenError::Kind::NoPermission;
            // Only the permission errors look at the file again, to name the group whose members
            // may open it.
            error.detail = owningGroup(path);
            break;
        case ENOTTY:
            error.kind = PortOpenError::Kind::NotSerialPort;
            break;
        default:
            error.kind = PortOpenError::Kind::Other;
            // Here detail holds the system's message for the errno.
            error.detail = std::error_code(errorNumber, std::generic_category()).message();
            break;
    }
    return error;
}

DevicePortOpener::DevicePortOpener(const Settings& settings, std::string overrideDevice)
    : settings_(settings), overrideDevice_(std::move(overrideDevice)) {}

std::string DevicePortOpener::devicePath(int comNumber) const {
    return overrideDevice_.empty() ? ComDevicePath(settings_, comNumber) : overrideDevice_;
}

std::string DevicePortOpener::deviceName(int comNumber) const {
    std::string path = devicePath(comNumber);
    // For example COM 3 with no device in the settings and no override reads "COM3".
    return path.empty() ? "COM" + std::to_string(comNumber) : path;
}

std::unique_ptr<Link> DevicePortOpener::open(int comNumber, const LineSettings& settings,
                                             PortOpenError& error) {
    // Reset first, so a successful open returns with an empty error.
    error = {};
    const std::string path = devicePath(comNumber);
    if (path.empty()) {
        error = PortOpenErrorFor(ENOENT, path);
        return nullptr;
    }
    auto port = std::make_unique<SerialPort>();
    if (const int err = port->open(path, settings); err != 0) {
        error = PortOpenErrorFor(err, path);
        return nullptr;
    }
    return port;
}

}  // namespace vantor
