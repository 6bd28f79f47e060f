#pragma once
// An RGBA8 image in memory. The game draws its pictures procedurally into textures (stars, coins,
// icons, splats, glyph atlases); a renderer uploads a texture to the GPU on first use and again
// whenever its version changes.
//
// A deferred texture is painted when it is first used (its size, pixels or version read): a scene
// can hold every picture it may show and pay only for those it does show. Its filter, wrap and
// alphaOnly are those of the texture made, once it is made: readers take version() first (the
// renderer does).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Color.h"

namespace engine {

class Texture : public Object {
public:
    enum class Filter { Nearest, Bilinear };
    enum class Wrap { Clamp, Repeat };

    Texture(int width, int height, std::string name = "Texture");
    static std::shared_ptr<Texture> Create(int width, int height, std::string name = "Texture") {
        return std::make_shared<Texture>(width, height, std::move(name));
    }
    using Maker = std::function<std::shared_ptr<Texture>()>;
    // A texture that `make` paints when it is first used (see the class comment).
    static std::shared_ptr<Texture> Deferred(std::string name, Maker make);
    // The same, for a picture whose size is known before it is painted: width() and height()
    // answer without painting it (a mesh laid out in its pixels, say). What `make` paints is to
    // be of that size; it is taken as painted all the same.
    static std::shared_ptr<Texture> Deferred(std::string name, int width, int height, Maker make);
    // Whether its pixels exist yet (always, but for a deferred texture not yet used).
    bool made() const { return !make_; }

    int width() const { return sizeKnown_ ? width_ : Made().width_; }
    int height() const { return sizeKnown_ ? height_ : Made().height_; }
    // Row-major, bottom row first (texture coordinate v = 0 is the first row), 4 bytes a pixel.
    const std::vector<uint8_t>& pixels() const { return Made().pixels_; }
    std::vector<uint8_t>& mutablePixels() {
        Made();
        ++version_;
        return pixels_;
    }
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    void Fill(const Color& c);
    // Bumps the version after direct writes through mutablePixels() are done.
    void Apply() {
        Made();
        ++version_;
    }
    uint64_t version() const { return Made().version_; }

    Filter filter = Filter::Bilinear;
    Wrap wrap = Wrap::Clamp;
    // A glyph atlas or mask: only the alpha channel carries the picture.
    bool alphaOnly = false;

private:
    const Texture& Made() const {
        if (make_) Make();
        return *this;
    }
    void Make() const;

    mutable int width_, height_;
    mutable std::vector<uint8_t> pixels_;
    mutable uint64_t version_ = 1;
    mutable Maker make_;
    bool sizeKnown_ = false;
};

}  // namespace engine
