#pragma once
// The pictures of the shop, the settings panel and the rating pages, painted in code like the other
// pages' art: a ball skin's thumbnail (its material's picture on a lit sphere), the grey ball of a
// skin without a model, the in-use tick, the padlock of a locked cell, the on and off faces of a
// switch, a speaker and a vibrating phone for the switches' rows, and the pale panel of a shop cell.

#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace spindle::metaart {

// The ball as a skin `material` dresses it (its main texture mapped like the sphere meshes map it,
// times its colour), lit from the upper left, `size` canvas units across.
std::shared_ptr<engine::Sprite> BallThumb(const engine::Material& material, float size);
// A plain grey ball: the picture of a cell whose skin has no model on the ball.
std::shared_ptr<engine::Sprite> MysteryBall(float size);
// A green disc with a white tick.
std::shared_ptr<engine::Sprite> Tick(float size);
// A grey padlock.
std::shared_ptr<engine::Sprite> Padlock(float size);
// A switch face: a green track with its knob at the right (on), or a grey one with it at the left.
std::shared_ptr<engine::Sprite> Switch(engine::Vector2 size, bool on);
// A speaker, and a phone with vibration marks, in `color`.
std::shared_ptr<engine::Sprite> Speaker(float size, const engine::Color& color);
std::shared_ptr<engine::Sprite> Phone(float size, const engine::Color& color);
// A pale rounded panel with a faint rim, `size` canvas units (tinted by the image's colour).
std::shared_ptr<engine::Sprite> Tile(engine::Vector2 size);

}  // namespace spindle::metaart
