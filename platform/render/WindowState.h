#pragma once
// What the game's window keeps between launches: where its frame was, the size of its picture and
// whether it was fullscreen (with the size and place it goes back to). It is kept in a small text
// file of its own in the state home ($XDG_STATE_HOME/spindle-crash/window), not in the preference
// store, so that a recorded session replays to the same store whatever the window did.
//
// The file is a few "key value" lines ("x 120", "fullscreen on"). It is outside input: a line that
// does not read, or a value out of range, is left out, and a file without a usable size is no
// state at all (the window then opens at its first size).

#include <optional>
#include <string>

namespace engine {

struct WindowState {
    // The top-left corner of the window's frame (its decorations included), in desktop pixels.
    int x = 0, y = 0;
    // The picture's size in window pixels, without the decorations, when not fullscreen.
    int width = 0, height = 0;
    bool fullscreen = false;

    // The largest size and farthest place a state may name.
    static constexpr int kMaxSize = 16384;
    static constexpr int kMaxPlace = 65536;

    bool operator==(const WindowState&) const = default;

    std::string Text() const;
    static std::optional<WindowState> Parse(const std::string& text);

    // The file's state, or nothing when there is none or it does not read.
    static std::optional<WindowState> Load(const std::string& path);
    // Written whole (a temporary file renamed over it), its directory made when missing; false when
    // it cannot be written.
    bool Save(const std::string& path) const;
    // $XDG_STATE_HOME/spindle-crash/window (~/.local/state/...), or nothing without a home.
    static std::optional<std::string> DefaultPath();
};

}  // namespace engine
