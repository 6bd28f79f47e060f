#pragma once
// An RGBA8 image in memory, or a mask of one byte a pixel. The game draws its pictures procedurally into
// textures (stars, coins, icons, splats, glyph atlases); a renderer uploads a texture to the GPU on first use
// and again whenever its version changes.
//
// A deferred texture is painted when it is first used (its size, pixels or version read): a scene
// can hold every picture it may show and pay only for those it does show. Its filter, wrap and
// alphaOnly are those of the texture made, once it is made: readers take version() first (the
// renderer does).
//
// A texture that can be painted again from where it is kept (see SetRemaker) may let its pixels go
// while no one reads them: a renderer that draws nothing keeps no copy of what it was shown.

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
    // A mask: one byte a pixel, its alpha, drawn white (alphaOnly); a glyph atlas needs no colour,
    // and so holds a quarter of the memory.
    static std::shared_ptr<Texture> CreateMask(int width, int height, std::string name = "Mask");
    using Maker = std::function<std::shared_ptr<Texture>()>;
    // A texture that `make` paints when it is first used (see the class comment).
    static std::shared_ptr<Texture> Deferred(std::string name, Maker make);
    // The same, for a picture whose size is known before it is painted: width() and height()
    // answer without painting it (a mesh laid out in its pixels, say). What `make` paints is to
    // be of that size; it is taken as painted all the same.
    static std::shared_ptr<Texture> Deferred(std::string name, int width, int height, Maker make);
    // Whether its pixels exist now (always, but for a deferred texture not yet used and one whose
    // pixels were let go).
    bool made() const { return !make_; }
    // How to paint the picture again, as it stands now, for DropPixels: whoever sets it keeps the
    // texture to what it paints (none: the pixels always stay).
    void SetRemaker(Maker remake) { remake_ = std::move(remake); }
    bool hasRemaker() const { return static_cast<bool>(remake_); }
    // Lets the pixels go when the texture has a remaker, keeping its size, flags and version; the
    // next read paints them again.
    void DropPixels();

    int width() const { return sizeKnown_ ? width_ : Made().width_; }
    int height() const { return sizeKnown_ ? height_ : Made().height_; }
    // Row-major, bottom row first (texture coordinate v = 0 is the first row), bytesPerPixel()
    // bytes a pixel: red, green, blue and alpha, or a mask's alpha alone.
    const std::vector<uint8_t>& pixels() const { return Made().pixels_; }
    int bytesPerPixel() const { return Made().bytesPerPixel_; }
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
    mutable int bytesPerPixel_ = 4;
    mutable std::vector<uint8_t> pixels_;
    mutable uint64_t version_ = 1;
    mutable Maker make_;
    Maker remake_;
    bool sizeKnown_ = false;
    mutable bool dropped_ = false;
};

}  // namespace engine
