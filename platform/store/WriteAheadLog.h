#pragma once
// A look at SQLite's write-ahead log beside a store file (`prefs.db-wal`) before the file is opened.
// SQLite reads a log whose header or frames fail their checksums as holding nothing, without a word,
// so a damaged log would take the progress it held back to what the main file holds, silently. A
// log is damaged when its header is cut short or fails its checks, or when its first frame belongs
// to it (the header's salts) and fails its checksum. A log cut short after its header, or anywhere
// after a valid first frame, is what a killed game leaves: SQLite keeps the last whole commit, and
// that is normal. So is a first frame left from the log's previous cycle (other salts).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WriteAheadLog {
public:
    // Why the log's bytes are damaged, or nothing when SQLite can read them as they are (an empty
    // log included).
    static std::optional<std::string> Damage(std::string_view bytes);
    // The same for the log file at `path`: nothing when there is none. Only the header and the first
    // frame are read.
    static std::optional<std::string> DamageOfFile(const std::string& path);

    static constexpr size_t kHeaderSize = 32;
    static constexpr size_t kFrameHeaderSize = 24;
};

}  // namespace engine
