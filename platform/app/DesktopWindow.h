#pragma once
// The game's window as the windowed loop sees it on a desktop: F11 and Alt+Enter take it in and out
// of fullscreen (the portrait picture letterboxed), the cursor hides while a finger is on the play
// area, it tells when the window is away (minimised or hidden: the phone's app off the screen) or
// only unfocused, keeps its frame on the display once the window manager's decorations are known,
// and writes its size, place and fullscreen state for the next launch. Built into the desktop
// module with the loop.

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "platform/render/RenderSystem.h"
#include "platform/render/WindowState.h"
#include "platform/render/gl/WindowPlacement.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class DesktopWindow {
public:
    // `window` may be none (a run that only a script drives): then the window events still tell
    // away and focus, and nothing is written. `options` are those the window was opened with (a
    // window that opened fullscreen goes back to their windowed size and place); `statePath` is
    // where its state is written (empty: not kept).
    DesktopWindow(SDL_Window* window, const RenderWindowOptions& options, std::string statePath);

    // Takes what is the window's own; true when the event is used up (the fullscreen keys).
    bool Handle(const SDL_Event& e);
    // Once per pass of the loop: while the window manager's decorations are still coming (the
    // first moments of a new window), keeps the whole frame on its display.
    void Settle();

    // Minimised or hidden.
    bool away() const { return minimized_ || hidden_; }
    bool focused() const { return focused_; }
    // The window's pixels were uncovered: what it showed must be drawn again.
    bool TakeExposed();

    void ToggleFullscreen();
    void SetCursorHidden(bool hidden);

    // The state to reopen with: the windowed size and place (those before fullscreen, while in it).
    WindowState State() const;
    // Writes State() to the state file; false (with one warning the first time) when it cannot.
    bool Save();

private:
    WindowPlacement::Borders Borders() const;
    // The frame's place and the picture's size now.
    WindowState Live() const;
    void Remember();

    SDL_Window* window_;
    std::string statePath_;
    WindowState windowed_;  // the last size and place seen while neither fullscreen nor maximised
    bool minimized_ = false, hidden_ = false, focused_ = true, exposed_ = false;
    bool cursorHidden_ = false;
    std::chrono::steady_clock::time_point settleUntil_;  // till when Settle watches for the decorations
    // The picture's size, for a window opened for the first time.
    std::optional<std::pair<int, int>> firstSize_;
    bool saveWarned_ = false;
};

}  // namespace engine
