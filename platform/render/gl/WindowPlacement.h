#pragma once
// Where the game's window opens and how it is kept on its display. The first time, the portrait
// picture opens at its own size, scaled down (keeping its shape) when the usable area of the display
// (the screen less its panels) cannot hold it with the window's decorations, and centred there;
// later launches reopen where the last one left off, kept on the display under the window's centre
// (moved in, or scaled down, when that display is now smaller), or at the first size again when
// that display is gone. Plain arithmetic on the displays' areas, used by the desktop module's window.

#include <optional>
#include <vector>

#include "platform/render/WindowState.h"

namespace engine {

// A display's usable area, in desktop pixels.
struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;
};
// The decorations the window manager puts around the picture (none before the window is shown).
struct WindowBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

class WindowPlacement {
public:
    // Defined beside the class, so that they can be default arguments of its functions.
    using Area = DisplayArea;
    using Borders = WindowBorders;

    // Where a window whose picture is `width` x `height` opens: at `saved`, or at the first size on
    // the first display (the primary one).
    static WindowState Opening(const std::vector<Area>& displays, const std::optional<WindowState>& saved,
                               int width, int height, Borders borders = {});
    // `current` kept on the display under its centre: a frame larger than the usable area is scaled
    // down to fit, keeping its shape, and one reaching out of it is moved in. Unchanged when there
    // is no display.
    static WindowState Fit(const std::vector<Area>& displays, const WindowState& current, Borders borders);
};

}  // namespace engine
