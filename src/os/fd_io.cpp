#include "os/fd_io.h"

#include <unistd.h>

#include <array>
#include <cerrno>

bool ReadToEnd(int fd, std::string& bytes, std::size_t maxSize) {
    std::array<char, 65536> chunk;
    std::size_t total = 0;
    for (;;) {
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count == 0) {
            return true;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        total += static_cast<std::size_t>(count);
        if (total > maxSize) {
            errno = EFBIG;
            return false;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (count == 0) {
            // Nothing taken and no error: retrying would spin.
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}
