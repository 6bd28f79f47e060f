#pragma once
// Reads a file whole into memory in one go (its size asked first, then one read into a buffer of
// that size), for the data files, fonts, kept pictures and file addresses the game reads. Only
// regular files are read: the file is opened without waiting, so a FIFO (or a device) in its place
// is refused at once instead of holding the game in open() until some writer comes.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class WholeFile {
public:
    static constexpr size_t kNoLimit = std::numeric_limits<size_t>::max() - 1;

    // The bytes of the regular file at `path`, at most `limit` + 1 of them (so a caller can tell a
    // file over its limit from one that fills it); nothing when it cannot be opened or read, or is
    // not a regular file (a directory, a FIFO), with the reason in `why` when given.
    static std::optional<std::string> Text(const std::string& path, size_t limit = kNoLimit,
                                           std::string* why = nullptr);
    static std::optional<std::vector<uint8_t>> Bytes(const std::string& path, size_t limit = kNoLimit,
                                                     std::string* why = nullptr);
};

}  // namespace engine
