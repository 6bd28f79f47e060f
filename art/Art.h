#pragma once
// The game's pictures, painted in code: the star and coin icons, the soft patterns laid over the
// backdrop's gradient, the loading screen's gradient and dot, and the faint shading texture of the
// parts' trim.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace spindle::art {

// A golden star with a soft rim, `size` pixels square.
std::shared_ptr<engine::Sprite> Star(int size = 96);
// A golden coin with an embossed star.
std::shared_ptr<engine::Sprite> Coin(int size = 96);
// The backdrop patterns, by name: pale marks that darken the gradient a little (the backdrop
// multiplies them in by their alpha). A round shows one of them, so each is painted on its own.
inline constexpr std::array<const char*, 5> kBackgroundPatterns{"Dots", "Stripes", "Bubbles", "Sparkles",
                                                                "Waves"};
// The pattern of that place in kBackgroundPatterns, named after it; none past the end.
std::shared_ptr<engine::Sprite> BackgroundPattern(int index);
// A vertical gradient, top colour to bottom colour.
std::shared_ptr<engine::Sprite> VerticalGradient(const engine::Color& top, const engine::Color& bottom);
// A white rounded bar (a pill), to be tinted: the backing of counters and labels.
std::shared_ptr<engine::Sprite> Pill(int width = 256, int height = 112);
// A soft white dot.
std::shared_ptr<engine::Sprite> Dot(int size = 64);
// A white picture whose alpha at each pixel centre (x, y in pixels from the bottom left) is
// `alphaAt`: soft masks computed rather than painted.
std::shared_ptr<engine::Texture> AlphaPicture(int width, int height, const std::string& name,
                                              const std::function<float(float x, float y)>& alphaAt);
// A white blur, opaque in the middle and fading smoothly to nothing at its rim (alpha only counts):
// soft shadows, glows and the puffs of effects. `core` is the share of the radius that stays solid.
std::shared_ptr<engine::Texture> SoftBlob(int size = 64, float core = 0.0f);
// A soft tongue of flame, white (to be tinted), round at the bottom and drawn out to a tip at the
// top: the puffs of the ball's fire, which rise.
std::shared_ptr<engine::Texture> FlameTongue(int size = 64);
// A soft white ring, thin and bright with a glow either side (alpha only counts): a smash's wave.
std::shared_ptr<engine::Texture> SoftRing(int size = 96);
// A chip of a smashed floor: a white shard with a lighter facet, to be tinted the floor's colour.
std::shared_ptr<engine::Texture> Chip(int size = 48);
// The texture of the parts' second material: a light grey that shades the trim a little darker
// than the top, whatever the floor's colour.
std::shared_ptr<engine::Texture> TrimShade();

}  // namespace spindle::art
