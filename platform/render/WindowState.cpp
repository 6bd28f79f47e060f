/*
 * Converts a window's place, size and fullscreen flag to short "key value" lines and back, and
 * keeps them in a file. Load passes a file of limited size to Parse, and Save writes Text to a
 * temporary file that then replaces the old one.
 */
#include "platform/render/WindowState.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/WholeFile.h"
#include "platform/core/XdgDirectories.h"

namespace engine {

namespace {

constexpr size_t kMaxFileBytes = 4096;  // a few short lines; anything longer is not ours

// Leaves `out` alone unless the whole text is a number in range: "12px" stops short of the end and
// fails.
bool ReadInt(const std::string& text, int lo, int hi, int& out) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || at != end || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

std::string WindowState::Text() const {
    std::ostringstream s;
    s << "x " << x << "\ny " << y << "\nwidth " << width << "\nheight " << height << "\nfullscreen "
      << (fullscreen ? "on" : "off") << "\n";
    return s.str();
}

// Lines without a space and unknown keys are skipped, and a bad x or y keeps its default. Width
// and height are required, and if a key repeats, its last line decides whether it counts as
// present.
std::optional<WindowState> WindowState::Parse(const std::string& text) {
    WindowState s;
    bool hasWidth = false, hasHeight = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string key = line.substr(0, space), value = line.substr(space + 1);
        if (key == "x")
            ReadInt(value, -kMaxPlace, kMaxPlace, s.x);
        else if (key == "y")
            ReadInt(value, -kMaxPlace, kMaxPlace, s.y);
        else if (key == "width")
            hasWidth = ReadInt(value, 1, kMaxSize, s.width);
        else if (key == "height")
            hasHeight = ReadInt(value, 1, kMaxSize, s.height);
        else if (key == "fullscreen" && (value == "on" || value == "off"))
            s.fullscreen = value == "on";
    }
    if (!hasWidth || !hasHeight) return std::nullopt;
    return s;
}

std::optional<WindowState> WindowState::Load(const std::string& path) {
    const std::optional<std::string> text = WholeFile::Text(path, kMaxFileBytes);
    if (!text || text->size() > kMaxFileBytes) return std::nullopt;
    return Parse(*text);
}

bool WindowState::Save(const std::string& path) const {
    const std::filesystem::path file(path);
    if (file.has_parent_path() && XdgDirectories::MakePrivate(file.parent_path().string())) return false;
    // The process id keeps two running copies off each other's temporary file, and sharing the
    // target's directory lets the rename replace it in one step.
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << Text();
        // Catches a failed open as well as a failed write; the enclosing block closes the stream
        // before the rename.
        if (!out.flush()) {
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) std::remove(temp.c_str());
    return !ec;
}

std::optional<std::string> WindowState::DefaultPath() {
    auto dir = XdgDirectories::Game(XdgDirectories::Kind::State);
    if (!dir) return std::nullopt;
    return *dir + "/window";
}

}  // namespace engine
