#include "platform/FileSync.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "base/AtomicFile.h"

namespace vantor {

bool syncFileToDisk(const std::string& path) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int syncError = errno;
    ::close(fd);
    errno = syncError;
    return result == 0;
}

namespace {

// A process that exists but is not ours to signal still runs.
bool processRunning(long process) {
    // Not a process id of its own (0 and below name groups): taken as running.
    if (process <= 0 || process > std::numeric_limits<pid_t>::max()) return true;
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

}  // namespace

void installFileSyncHook() {
    setFileSyncHook(&syncFileToDisk);
    setWriterProcess(static_cast<long>(::getpid()), &processRunning);
}

}  // namespace vantor
