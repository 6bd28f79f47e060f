#pragma once
// An RGBA8 image in memory. The game draws its pictures procedurally into textures (stars, coins,
// icons, splats, glyph atlases); a renderer uploads a texture to the GPU on first use and again
// whenever its version changes.

#include <cstdint>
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

    int width() const { return width_; }
    int height() const { return height_; }
    // Row-major, bottom row first (texture coordinate v = 0 is the first row), 4 bytes a pixel.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() {
        ++version_;
        return pixels_;
    }
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    void Fill(const Color& c);
    // Bumps the version after direct writes through mutablePixels() are done.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    Filter filter = Filter::Bilinear;
    Wrap wrap = Wrap::Clamp;
    // A glyph atlas or mask: only the alpha channel carries the picture.
    bool alphaOnly = false;

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

}  // namespace engine
