#pragma once
// A file mapped read-only into memory: its bytes come from the system's file cache as they are
// read, with no copy and nothing read that is not touched (a font face, whose glyph outlines are
// looked up a few at a time). Meant for files that do not change while the game runs, such as
// the system's fonts: a mapped file cut short under the game would fault when read past its end.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class MappedFile {
public:
    // The regular, non-empty file at `path`, mapped; nothing when it cannot be opened or mapped.
    static std::unique_ptr<MappedFile> Open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    MappedFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    const uint8_t* data_;
    size_t size_;
};

}  // namespace engine
