#include "platform/store/WriteAheadLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace engine {

namespace {

constexpr uint32_t kMagic = 0x377f0682;  // the low bit tells the checksums' byte order
constexpr uint32_t kVersion = 3007000;

uint32_t BigEndian(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
uint32_t LittleEndian(const unsigned char* p) {
    return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[0]};
}

// SQLite's running checksum of the log: pairs of 32-bit words, in the byte order the header names.
void Checksum(bool bigEndian, const unsigned char* bytes, size_t size, uint32_t& s1, uint32_t& s2) {
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint32_t a = bigEndian ? BigEndian(bytes + i) : LittleEndian(bytes + i);
        const uint32_t b = bigEndian ? BigEndian(bytes + i + 4) : LittleEndian(bytes + i + 4);
        s1 += a + s2;
        s2 += b + s1;
    }
}

}  // namespace

std::optional<std::string> WriteAheadLog::Damage(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (text.size() < kHeaderSize) return "it is shorter than its header";
    const uint32_t magic = BigEndian(bytes);
    if ((magic & ~1u) != kMagic) return "its header is not a log's";
    if (BigEndian(bytes + 4) != kVersion) return "its header names an unknown version";
    const uint32_t pageSize = BigEndian(bytes + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return "its header names an impossible page size";
    const bool bigEndian = (magic & 1) != 0;
    uint32_t s1 = 0, s2 = 0;
    Checksum(bigEndian, bytes, 24, s1, s2);
    if (s1 != BigEndian(bytes + 24) || s2 != BigEndian(bytes + 28)) return "its header fails its checksum";

    // The first frame: cut short is a commit a kill interrupted; other salts, a frame of the log's
    // previous cycle, which SQLite skips as it should.
    const unsigned char* frame = bytes + kHeaderSize;
    if (text.size() < kHeaderSize + kFrameHeaderSize + pageSize) return std::nullopt;
    if (BigEndian(frame + 8) != BigEndian(bytes + 16) || BigEndian(frame + 12) != BigEndian(bytes + 20))
        return std::nullopt;
    Checksum(bigEndian, frame, 8, s1, s2);
    Checksum(bigEndian, frame + kFrameHeaderSize, pageSize, s1, s2);
    if (BigEndian(frame) == 0 || s1 != BigEndian(frame + 16) || s2 != BigEndian(frame + 20))
        return "its first frame fails its checksum";
    return std::nullopt;
}

std::optional<std::string> WriteAheadLog::DamageOfFile(const std::string& path) {
    // Opened without waiting (a FIFO in its place must not hang the start) and read only as far as
    // the first frame.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;  // no log, or one SQLite cannot read either
    struct stat st {};
    std::optional<std::string> damage;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::vector<char> head(kHeaderSize + kFrameHeaderSize + 65536);
        size_t got = 0;
        while (got < head.size()) {
            const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        damage = Damage(std::string_view(head.data(), got));
    }
    ::close(fd);
    return damage;
}

}  // namespace engine
