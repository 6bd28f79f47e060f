#pragma once
// The game's pictures and sounds made in code, made only when first shown (or first heard) and kept
// in the build cache between runs. A layer around the builders: a call site says what it makes and
// how (a key and a maker), the builders stay as they are. The recipe every kept picture and sound
// is checked against is a hash of the code that paints and synthesises them, taken at build time
// (ArtRecipe.h), so a change to a builder makes its pictures again; a sound's key holds its recipe
// from the data as well.
//
// One picture per key is made in a process: pages that show the same button share it.

#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace spindle::artcache {

// The hash of the painting and synthesising code that kept pictures and sounds must match.
const std::string& Recipe();

// A sprite made by `make` when it is first used, or read from the build cache.
std::shared_ptr<engine::Sprite> Sprite(const std::string& key, engine::Sprite::Maker make);
// The same for a texture.
std::shared_ptr<engine::Texture> Texture(const std::string& key, engine::Texture::Maker make);
// The sound of a recipe, synthesised when it is first heard, or read from the build cache.
std::shared_ptr<engine::AudioClip> Clip(const engine::SoundRecipe& recipe);

// Keys from what a builder is given.
inline void KeyPart(std::string& k, float v) {
    // As std::to_string writes it ("%f"), without going through printf.
    char buf[64];
    buf[0] = ':';
    const auto end =
        std::to_chars(buf + 1, buf + sizeof buf, static_cast<double>(v), std::chars_format::fixed, 6).ptr;
    k.append(buf, end);
}
inline void KeyPart(std::string& k, int v) {
    k += ':' + std::to_string(v);
}
inline void KeyPart(std::string& k, std::string_view v) {
    k += ':';
    k += v;
}
inline void KeyPart(std::string& k, bool v) {
    k += v ? ":1" : ":0";
}
inline void KeyPart(std::string& k, const engine::Vector2& v) {
    KeyPart(k, v.x);
    KeyPart(k, v.y);
}
inline void KeyPart(std::string& k, const engine::Color& c) {
    k += ':' + c.ToString();
}
template <class E>
requires std::is_enum_v<E>
void KeyPart(std::string& k, E e) {
    KeyPart(k, static_cast<int>(e));
}
// Structs of colours (a button's tone): every colour in order.
template <class T>
requires requires(const T& t) {
    t.top;
    t.bottom;
    t.lip;
}
void KeyPart(std::string& k, const T& t) {
    KeyPart(k, t.top);
    KeyPart(k, t.bottom);
    KeyPart(k, t.lip);
}
template <class... A>
std::string Key(std::string_view what, const A&... args) {
    std::string k(what);
    (KeyPart(k, args), ...);
    return k;
}

// The usual call site: `Art("Card", pageart::Card, size, shadow)` for `pageart::Card(size, shadow)`.
template <class F, class... A>
std::shared_ptr<engine::Sprite> Art(std::string_view what, F paint, const A&... args) {
    return Sprite(Key(what, args...), [paint, args...] { return paint(args...); });
}
// The same for a texture: `TextureArt("SoftBlob", art::SoftBlob, 64, 0.1f)`.
template <class F, class... A>
std::shared_ptr<engine::Texture> TextureArt(std::string_view what, F paint, const A&... args) {
    return Texture(Key(what, args...), [paint, args...] { return paint(args...); });
}

}  // namespace spindle::artcache
