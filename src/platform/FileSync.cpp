#include "platform/FileSync.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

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

void installFileSyncHook() { setFileSyncHook(&syncFileToDisk); }

}  // namespace vantor
