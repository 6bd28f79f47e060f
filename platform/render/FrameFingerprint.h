#pragma once
// A 64-bit digest of everything a frame's drawing depends on: the plan's view, backdrop, instances,
// batches (with the versions of their meshes and textures), trail ribbons and interface geometry,
// the atlas pages' pictures, the lighting, and the size of the window drawn into. Two frames with
// the same digest draw the same picture, so a window that nobody is looking at closely (unfocused)
// can leave an unchanged frame undrawn.

#include <cstdint>

#include "platform/render/FramePlan.h"
#include "platform/render/RenderSettings.h"

namespace engine {

class FrameFingerprint {
public:
    static uint64_t Of(const FramePlan& plan, const RenderSettings& lighting, int windowWidth,
                       int windowHeight);
};

}  // namespace engine
