#pragma once
// A painter for the game's pictures, which it draws in code: anti-aliased filled circles, rings,
// rounded rectangles, polygons and stars, stroked lines, and gradients, composed over each other
// into one texture. Coordinates are texture pixels with the origin at the bottom left, y up.
// The texture can hold several pictures side by side; each is cut out as a sprite.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace engine {

// What a shape is filled with: a colour, or a gradient between two colours.
struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color from = Color::white(), to = Color::white();
    Vector2 start, end;  // linear: from `start` to `end`; radial: centre and a point on the rim
    Paint() = default;
    Paint(const Color& c) : from(c), to(c) {}  // NOLINT: a colour is a paint
    static Paint Linear(Vector2 start, const Color& from, Vector2 end, const Color& to);
    static Paint Radial(Vector2 centre, float radius, const Color& inner, const Color& outer);
    Color At(Vector2 p) const;
};

class SpriteCanvas {
public:
    SpriteCanvas(int width, int height, std::string name = "Painted");

    int width() const { return width_; }
    int height() const { return height_; }

    void Clear(const Color& c = Color::clear());
    // Paints every pixel (a background).
    void Fill(const Paint& p);
    void Circle(Vector2 centre, float radius, const Paint& p);
    // The band between two radii.
    void Ring(Vector2 centre, float outerRadius, float innerRadius, const Paint& p);
    void RoundedRect(const Rect& r, float cornerRadius, const Paint& p);
    // A closed outline, filled by the nonzero rule (so a star drawn as one outline is solid).
    void Polygon(const std::vector<Vector2>& points, const Paint& p);
    // A star of `points` tips; the first tip points at `rotationDeg` (90: straight up).
    void Star(Vector2 centre, float outerRadius, float innerRadius, int points, const Paint& p,
              float rotationDeg = 90);
    // A line through the points with round ends and joins (a tick: three points).
    void Stroke(const std::vector<Vector2>& points, float width, const Paint& p);
    void Line(Vector2 a, Vector2 b, float width, const Paint& p) { Stroke({a, b}, width, p); }

    Color GetPixel(int x, int y) const;

    // The texture with everything painted so far (the same texture each time, updated).
    std::shared_ptr<Texture> texture();
    std::shared_ptr<Sprite> ToSprite();
    std::shared_ptr<Sprite> ToSprite(const Rect& pixels, Vector2 pivot = {0.5f, 0.5f});

private:
    // Composes `p` over the pixels of [x0,x1)x[y0,y1) with the coverage coverageAt(pixel centre).
    template <class Coverage>
    void Compose(float x0, float y0, float x1, float y1, const Paint& p, Coverage coverageAt);

    int width_, height_;
    std::vector<Color> pixels_;  // straight alpha, bottom row first
    std::shared_ptr<Texture> texture_;
    bool dirty_ = true;
};

}  // namespace engine
