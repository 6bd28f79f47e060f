#pragma once
// The game's icon for desktop menus, painted in code like the rest of its pictures: the ball
// dropping onto a short tower of ring floors (each with a dark wall part) around the pipe, on a
// rounded tile of the backdrop's sky. Painted afresh at each size, so small icons stay crisp.

#include <memory>

#include "platform/render/Texture.h"

namespace spindle {

class AppIcon {
public:
    // A `size` x `size` picture; outside the rounded tile it is transparent.
    static std::shared_ptr<engine::Texture> Draw(int size);
};

}  // namespace spindle
