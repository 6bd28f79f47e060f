/*
 * Follows an SDL window through its events and keeps the geometry it should reopen with. Handle
 * turns window events into flags and, while the window is plainly windowed, has Remember copy the
 * live place and size into windowed_. Settle corrects the first placement once the decorations are
 * known, and Save writes what State puts together. Places are those of the outer frame and sizes
 * those of the picture inside it, so border widths are taken off when reading a position and added
 * back when setting one.
 */
#include "platform/app/DesktopWindow.h"

#include <SDL.h>

#include <chrono>

#include "platform/core/Log.h"
#include "platform/render/gl/GlBackend.h"

namespace engine {

namespace {

// Window managers put their decorations on a new window within moments of its showing.
constexpr std::chrono::seconds kSettleTime{3};

// While one of these flags is set, SDL's position and size are not the ones to come back to, so
// each call of Remember is made only when none is.
constexpr Uint32 kNotWindowed =
    SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;

// KMOD_ALT is the mask of both Alt keys, so either will do; F11 needs no modifier.
bool IsFullscreenKey(const SDL_Keysym& k) {
    return k.sym == SDLK_F11 || ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT));
}

}  // namespace

DesktopWindow::DesktopWindow(SDL_Window* window, const RenderWindowOptions& options, std::string statePath)
    : window_(window), statePath_(std::move(statePath)) {
    if (!window_) return;
    settleUntil_ = std::chrono::steady_clock::now() + kSettleTime;
    // Where the window was opened: the size and place it leaves fullscreen for.
    windowed_ =
        WindowPlacement::Opening(GlBackend::UsableAreas(), options.place, options.width, options.height);
    // Set only when no earlier place was passed; Settle takes its presence to mean a first launch.
    if (!options.place) firstSize_ = {options.width, options.height};
    if (!(SDL_GetWindowFlags(window_) & kNotWindowed)) Remember();
}

WindowPlacement::Borders DesktopWindow::Borders() const {
    WindowPlacement::Borders b;
    // Where SDL cannot tell the borders, zeros make the frame and the picture coincide.
    if (window_ && SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) b = {};
    return b;
}

// A picture at 100,130 with borders of 4 on the left and 30 on top gives the frame's place 96,100.
// There is no test for a window here, so callers make it.
WindowState DesktopWindow::Live() const {
    const WindowPlacement::Borders b = Borders();
    WindowState s;
    SDL_GetWindowPosition(window_, &s.x, &s.y);
    s.x -= b.left;
    s.y -= b.top;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

void DesktopWindow::Remember() {
    windowed_ = Live();
}

bool DesktopWindow::Handle(const SDL_Event& e) {
    // Another window's news (one closed earlier in this process, say) is not this one's; an event
    // of no window at all stands for this one's.
    if (e.type == SDL_WINDOWEVENT && e.window.windowID != 0 &&
        (!window_ || e.window.windowID != SDL_GetWindowID(window_)))
        return false;
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimized_ = false;
                break;
            case SDL_WINDOWEVENT_HIDDEN:
                hidden_ = true;
                break;
            case SDL_WINDOWEVENT_SHOWN:
                hidden_ = minimized_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                exposed_ = true;
                break;
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (window_ && !(SDL_GetWindowFlags(window_) & kNotWindowed)) Remember();
                break;
            default:
                break;
        }
        return false;
    }
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && IsFullscreenKey(e.key.keysym)) {
        // Auto-repeat would flip the mode back and forth while the key is held. Repeats and the
        // release are still used up, without a second toggle.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) ToggleFullscreen();
        return true;
    }
    return false;
}

void DesktopWindow::Settle() {
    if (!window_ || std::chrono::steady_clock::now() > settleUntil_) return;
    if (SDL_GetWindowFlags(window_) & kNotWindowed) return;
    const WindowPlacement::Borders b = Borders();
    if (b.top == 0 && b.left == 0 && b.bottom == 0 && b.right == 0) return;  // none yet, or none at all
    // The clock's epoch lies in the past, so later calls stop at the first test and the correction
    // is made once.
    settleUntil_ = {};
    // The stored place may have been read while the borders were still zero.
    Remember();
    // A first window is placed again as a whole (scaled and centred with its frame); a reopened
    // one only kept on its display.
    const WindowState fit = firstSize_ ? WindowPlacement::Opening(GlBackend::UsableAreas(), std::nullopt,
                                                                  firstSize_->first, firstSize_->second, b)
                                       : WindowPlacement::Fit(GlBackend::UsableAreas(), windowed_, b);
    if (fit == windowed_) return;
    SDL_SetWindowSize(window_, fit.width, fit.height);
    // SDL places the picture, not the frame.
    SDL_SetWindowPosition(window_, fit.x + b.left, fit.y + b.top);
    windowed_ = fit;
}

// Reading clears the flag, so several exposures between two calls ask for one redraw.
bool DesktopWindow::TakeExposed() {
    const bool was = exposed_;
    exposed_ = false;
    return was;
}

void DesktopWindow::ToggleFullscreen() {
    if (!window_) return;
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    // Must come before the switch, after which SDL reports the fullscreen geometry.
    if (!full && !(SDL_GetWindowFlags(window_) & kNotWindowed)) Remember();
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("window: cannot ") + (full ? "leave" : "go") +
                     " fullscreen: " + SDL_GetError());
}

void DesktopWindow::SetCursorHidden(bool hidden) {
    if (!window_ || hidden == cursorHidden_) return;
    cursorHidden_ = hidden;
    SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
}

WindowState DesktopWindow::State() const {
    WindowState s = windowed_;
    if (window_) {
        const Uint32 flags = SDL_GetWindowFlags(window_);
        if (!(flags & kNotWindowed)) s = Live();
        s.fullscreen = flags & SDL_WINDOW_FULLSCREEN;
    }
    return s;
}

bool DesktopWindow::Save() {
    // Having nothing to write counts as success.
    if (!window_ || statePath_.empty()) return true;
    if (State().Save(statePath_)) return true;
    if (!saveWarned_)
        Log::Warning("window: cannot write " + statePath_ + "; the next launch opens at the first size");
    saveWarned_ = true;
    return false;
}

}  // namespace engine
