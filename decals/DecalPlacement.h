#pragma once
// Places one paint splat where the ball's splat marker is, as a child of the object the ball hit:
// a copy of the marker's splat template, sized and turned at random, then coloured with the
// ball's cover colour and built. The figure part's and finish line's contact handlers call it
// (through FigurePartManager::FigureInqMaker) after looking up the ball's parts.

#include <optional>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace spindle {

// `other`: the object carrying the `Decel` marker (nothing happens without one, or without a
// template on it). `parent`: the hit object's transform (the splat is a root object when none).
// `ballDrivingDown`: a ball mover was found on `other` or its parents and it is driving down;
// then only a forced placement goes on. `ballCoverColour`: the colour of the ball's cover when a
// ball manager was found (given, or looked up on `other` and its parents); without it the splat
// is placed but never built, so it shows nothing. `rotation`: Euler angles in radians; a random
// turn of 0 to 300 radians is added about z. Returns the new splat, or nullptr when none was placed.
engine::SceneObject* PlaceSplat(engine::SceneObject* other, engine::Transform* parent, bool ballDrivingDown,
                                std::optional<engine::Color> ballCoverColour, const engine::Vector3& rotation,
                                bool forceCreate);

}  // namespace spindle
