#pragma once
// The game's pictures, painted in code: the star and coin icons, the soft patterns laid over the
// backdrop's gradient, the loading screen's gradient and dot, and the faint shading texture of the
// parts' trim.

#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace spindle::art {

// A golden star with a soft rim, `size` pixels square.
std::shared_ptr<engine::Sprite> Star(int size = 96);
// A golden coin with an embossed star.
std::shared_ptr<engine::Sprite> Coin(int size = 96);
// The backdrop patterns: pale marks that darken the gradient a little (the backdrop multiplies
// them in by their alpha). Each sprite is named after its pattern.
std::vector<std::shared_ptr<engine::Sprite>> BackgroundPatterns();
// A vertical gradient, top colour to bottom colour.
std::shared_ptr<engine::Sprite> VerticalGradient(const engine::Color& top, const engine::Color& bottom);
// A white rounded bar (a pill), to be tinted: the backing of counters and labels.
std::shared_ptr<engine::Sprite> Pill(int width = 256, int height = 112);
// A soft white dot.
std::shared_ptr<engine::Sprite> Dot(int size = 64);
// The texture of the parts' second material: a light grey that shades the trim a little darker
// than the top, whatever the floor's colour.
std::shared_ptr<engine::Texture> TrimShade();

}  // namespace spindle::art
