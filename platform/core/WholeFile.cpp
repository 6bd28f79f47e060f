/*
 * Opens a path, checks that it is a regular file and reads it into a string or byte vector through
 * one shared template, growing the buffer if the file turns out longer than its stated size.
 */
#include "platform/core/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace engine {

namespace {

template <class Buffer>
std::optional<Buffer> ReadInto(const std::string& path, size_t limit, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<Buffer> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::generic_category().message(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    // kNoLimit is one below the largest size_t, so this sum cannot wrap for it.
    const size_t most = limit + 1;
    Buffer out;
    // The size it has now, and room to notice a file that grew since.
    out.resize(std::min(most, static_cast<size_t>(st.st_size) + 1));
    size_t got = 0;
    while (true) {
        // A 100-byte file gets 101 bytes of room, so the next read returns 0 and ends the loop.
        // With a limit of 1000, a 5000-byte file stops at 1001 bytes.
        if (got == out.size()) {
            if (out.size() >= most) break;
            out.resize(std::min(most, out.size() * 2));
        }
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept before close, which may overwrite errno.
            const int error = errno;
            ::close(fd);
            return fail(std::generic_category().message(error));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return out;
}

}  // namespace

std::optional<std::string> WholeFile::Text(const std::string& path, size_t limit, std::string* why) {
    return ReadInto<std::string>(path, limit, why);
}

std::optional<std::vector<uint8_t>> WholeFile::Bytes(const std::string& path, size_t limit,
                                                     std::string* why) {
    return ReadInto<std::vector<uint8_t>>(path, limit, why);
}

}  // namespace engine
