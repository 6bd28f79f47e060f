/*
 * Holds pixels as four bytes each, or as one alpha byte each for a mask, with bytesPerPixel_
 * deciding how the array is indexed. A deferred texture carries a maker instead of its picture;
 * the pixel methods call Made() first, and Make() then fills in the size, format and pixels.
 * DropPixels turns a painted texture back into a deferred one when it has a way to be painted
 * again.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {

namespace {
uint8_t ToByte(float v) {
    // Rounds to the nearest step, so 0.5 becomes 127.5 and then 128; values outside 0..1 are
    // clamped first.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Texture::Texture(int width, int height, std::string name)
    : Object(std::move(name)),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

std::shared_ptr<Texture> Texture::CreateMask(int width, int height, std::string name) {
    auto t = Create(1, 1, std::move(name));
    t->width_ = std::max(1, width);
    // Create gave a 1 x 1 texture, so size, bytes per pixel and array are replaced together to
    // keep them in agreement.
    t->height_ = std::max(1, height);
    t->bytesPerPixel_ = 1;
    t->pixels_.assign(static_cast<size_t>(t->width_) * t->height_, 0);
    t->alphaOnly = true;
    return t;
}

std::shared_ptr<Texture> Texture::Deferred(std::string name, Maker make) {
    auto t = std::make_shared<Texture>(1, 1, std::move(name));
    t->make_ = std::move(make);
    return t;
}

std::shared_ptr<Texture> Texture::Deferred(std::string name, int width, int height, Maker make) {
    auto t = Deferred(std::move(name), std::move(make));
    // Besides being known early, this size is that of the blank picture left if the maker returns
    // nothing.
    t->width_ = std::max(1, width);
    t->height_ = std::max(1, height);
    t->sizeKnown_ = true;
    return t;
}

void Texture::DropPixels() {
    // Without a remaker the picture would be lost, and with make_ set it has not been painted yet.
    if (!remake_ || make_) return;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<uint8_t>().swap(pixels_);
    sizeKnown_ = true;
    dropped_ = true;
    make_ = remake_;
}

void Texture::Make() const {
    Maker make = std::move(make_);
    // Cleared before the maker runs, so pixel access during painting does not call it again.
    make_ = nullptr;
    std::shared_ptr<Texture> made = make ? make() : nullptr;
    if (!made) {
        // Nothing painted: blank, of the size it has answered, so that readers find the pixels its
        // size promises. A picture let go and not found again where it was kept is worth a line.
        if (dropped_)
            Log::Warning("Texture " + name() + ": its picture could not be painted again; it stays blank");
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * bytesPerPixel_, 0);
        ++version_;
        return;
    }
    auto* self = const_cast<Texture*>(this);
    // The maker may return a deferred texture, which must be painted before its fields are taken.
    made->Made();
    width_ = made->width_;
    height_ = made->height_;
    bytesPerPixel_ = made->bytesPerPixel_;
    // The pixels are moved, not copied, so the maker should return a texture that nobody else
    // reads.
    pixels_ = std::move(made->pixels_);
    self->filter = made->filter;
    self->wrap = made->wrap;
    self->alphaOnly = made->alphaOnly;
    ++version_;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    // Must come before the range check, since painting can change the width and height.
    Made();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t at = static_cast<size_t>(y) * width_ + x;
    if (bytesPerPixel_ == 1) {
        pixels_[at] = ToByte(c.a);
        ++version_;
        return;
    }
    uint8_t* p = &pixels_[at * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    Made();
    // Reads outside the picture give the nearest edge pixel, whereas SetPixel ignores such points.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const size_t at = static_cast<size_t>(y) * width_ + x;
    if (bytesPerPixel_ == 1) return {1, 1, 1, pixels_[at] / 255.0f};
    const uint8_t* p = &pixels_[at * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::Fill(const Color& c) {
    Made();
    const uint8_t b[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    // A mask keeps just the alpha byte, so the fill colour's red, green and blue have no effect on
    // it.
    if (bytesPerPixel_ == 1)
        std::fill(pixels_.begin(), pixels_.end(), b[3]);
    else
        for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(b, b + 4, &pixels_[i]);
    ++version_;
}

}  // namespace engine
