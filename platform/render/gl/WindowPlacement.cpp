#include "platform/render/gl/WindowPlacement.h"

#include <algorithm>

namespace engine {

namespace {

using Area = WindowPlacement::Area;
using Borders = WindowPlacement::Borders;

// The display whose area holds the frame's centre, or none.
const Area* DisplayUnder(const std::vector<Area>& displays, const WindowState& s, Borders b) {
    const int cx = s.x + (s.width + b.left + b.right) / 2, cy = s.y + (s.height + b.top + b.bottom) / 2;
    for (const Area& a : displays)
        if (cx >= a.x && cx < a.x + a.width && cy >= a.y && cy < a.y + a.height) return &a;
    return nullptr;
}

// The largest share (at most all) of `width` x `height` that fits `room` x `roomHeight`.
double Shrink(int width, int height, int room, int roomHeight) {
    return std::min({1.0, static_cast<double>(std::max(1, room)) / std::max(1, width),
                     static_cast<double>(std::max(1, roomHeight)) / std::max(1, height)});
}

WindowState InArea(const Area& a, WindowState s, Borders b) {
    const double k = Shrink(s.width, s.height, a.width - b.left - b.right, a.height - b.top - b.bottom);
    if (k < 1) {
        // Whole pixels, not rounded up past the room (the side that sets the share lands on it
        // exactly, whatever the share's last bit).
        s.width = std::max(1, static_cast<int>(s.width * k + 1e-9));
        s.height = std::max(1, static_cast<int>(s.height * k + 1e-9));
    }
    const int fw = s.width + b.left + b.right, fh = s.height + b.top + b.bottom;
    s.x = std::clamp(s.x, a.x, std::max(a.x, a.x + a.width - fw));
    s.y = std::clamp(s.y, a.y, std::max(a.y, a.y + a.height - fh));
    return s;
}

}  // namespace

WindowState WindowPlacement::Opening(const std::vector<Area>& displays,
                                     const std::optional<WindowState>& saved, int width, int height,
                                     Borders borders) {
    if (saved && (displays.empty() || DisplayUnder(displays, *saved, borders)))
        return Fit(displays, *saved, borders);
    WindowState first;
    first.width = std::max(1, width);
    first.height = std::max(1, height);
    first.fullscreen = saved && saved->fullscreen;
    if (displays.empty()) return first;
    const Area& a = displays.front();
    first = InArea(a, first, borders);
    first.x = a.x + (a.width - (first.width + borders.left + borders.right)) / 2;
    first.y = a.y + (a.height - (first.height + borders.top + borders.bottom)) / 2;
    return first;
}

WindowState WindowPlacement::Fit(const std::vector<Area>& displays, const WindowState& current,
                                 Borders borders) {
    if (displays.empty()) return current;
    const Area* under = DisplayUnder(displays, current, borders);
    return InArea(under ? *under : displays.front(), current, borders);
}

}  // namespace engine
