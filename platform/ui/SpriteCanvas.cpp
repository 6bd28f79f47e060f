/*
 * Paints smooth-edged shapes into a buffer of float colours and hands the result out as a texture
 * or sprite. A shape supplies a bounding box and a function giving a pixel's coverage; Compose
 * runs over the box, asks the Paint for its colour and blends it in. Painting only marks the
 * canvas dirty, so what is drawn reaches the texture's bytes at the next call to texture() or
 * ToSprite().
 */
#include "platform/ui/SpriteCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

// Distance from p to the segment ab.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    float len2 = Dot(ab, ab);
    // Clamping t keeps the nearest point on the segment; when a and b coincide the distance is to
    // a, so repeated points do no harm to the division.
    float t = len2 > 0 ? Mathf::Clamp01(Dot(ap, ab) / len2) : 0;
    return Length(ap - ab * t);
}

// Share of the pixel inside the shape, from the signed distance of its centre to the edge
// (negative inside): about one pixel of smooth edge.
float Coverage(float signedDistance) {
    // A centre on the edge gives 0.5, half a pixel inside gives 1 and half a pixel outside 0.
    return Mathf::Clamp01(0.5f - signedDistance);
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

}  // namespace

Paint Paint::Linear(Vector2 start, const Color& from, Vector2 end, const Color& to) {
    Paint p(from);
    p.kind = Kind::Linear;
    p.to = to;
    p.start = start;
    p.end = end;
    return p;
}

Paint Paint::Radial(Vector2 centre, float radius, const Color& inner, const Color& outer) {
    Paint p(inner);
    p.kind = Kind::Radial;
    p.to = outer;
    p.start = centre;
    // The radius is kept as the length of the axis from start to end, which At measures back.
    p.end = centre + Vector2{radius, 0};
    return p;
}

Color Paint::At(Vector2 p) const {
    float t = 0;
    Vector2 axis = end - start;
    switch (kind) {
        case Kind::Solid:
            return from;
        case Kind::Linear: {
            float len2 = Dot(axis, axis);
            // Projects p onto the axis: from (0, 0) to (0, 100), a point at y 25 gives 0.25
            // whatever its x. An axis of no length gives the first colour.
            t = len2 > 0 ? Dot(p - start, axis) / len2 : 0;
            break;
        }
        case Kind::Radial: {
            float r = Length(axis);
            t = r > 0 ? Length(p - start) / r : 0;
            break;
        }
    }
    return Color::Lerp(from, to, Mathf::Clamp01(t));
}

SpriteCanvas::SpriteCanvas(int width, int height, std::string name)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_, Color::clear()),
      texture_(Texture::Create(width_, height_, std::move(name))) {}

template <class CoverageAt>
void SpriteCanvas::Compose(float x0, float y0, float x1, float y1, const Paint& p, CoverageAt coverageAt) {
    // The box grows by a pixel on each side for the soft edge and is clipped to the canvas, so
    // shapes may lie partly or wholly outside it.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1),
        iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1),
        iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            Vector2 c{x + 0.5f, y + 0.5f};
            float cov = coverageAt(c);
            if (cov <= 0) continue;
            Color s = p.At(c);
            float sa = s.a * cov;
            // Skipping zero alpha also keeps outA above zero for the division below.
            if (sa <= 0) continue;
            Color& d = pixels_[static_cast<size_t>(y) * width_ + x];
            // Source over, in straight alpha; a pixel painted for the first time takes the
            // paint's colour even where it is faint, so filtering shows no dark fringe.
            float outA = sa + d.a * (1 - sa);
            // k is what remains of the old pixel: alpha 0.5 over 0.5 gives k 0.25 and outA 0.75,
            // so the new colour weighs two thirds.
            float k = d.a * (1 - sa);
            d = {(s.r * sa + d.r * k) / outA, (s.g * sa + d.g * k) / outA, (s.b * sa + d.b * k) / outA, outA};
        }
    }
    dirty_ = true;
}

// Overwrites every pixel, alpha included, whereas Fill blends its paint over what is there.
void SpriteCanvas::Clear(const Color& c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
    dirty_ = true;
}

void SpriteCanvas::Fill(const Paint& p) {
    Compose(0, 0, static_cast<float>(width_), static_cast<float>(height_), p, [](Vector2) { return 1.0f; });
}

void SpriteCanvas::Circle(Vector2 c, float r, const Paint& p) {
    Compose(c.x - r, c.y - r, c.x + r, c.y + r, p, [&](Vector2 q) { return Coverage(Length(q - c) - r); });
}

void SpriteCanvas::Ring(Vector2 c, float outer, float inner, const Paint& p) {
    if (inner > outer) std::swap(inner, outer);
    Compose(c.x - outer, c.y - outer, c.x + outer, c.y + outer, p, [&](Vector2 q) {
        float d = Length(q - c);
        // Both terms are negative within the band: for radii 10 and 6, distance 8 gives -2 and is
        // covered, distance 4 gives 2 and is not.
        return Coverage(std::max(d - outer, inner - d));
    });
}

void SpriteCanvas::RoundedRect(const Rect& r, float radius, const Paint& p) {
    Vector2 half{r.width / 2, r.height / 2};
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    Vector2 centre = r.center();
    Compose(r.xMin(), r.yMin(), r.xMax(), r.yMax(), p, [&](Vector2 q) {
        // d is measured from the rectangle shrunk by the radius. With half sizes 20 and 10 and
        // radius 5, the corner gives d (5, 5), so about 7.07 - 5 = 2.07 outside, while the middle
        // of the right edge gives 0.
        Vector2 d{std::fabs(q.x - centre.x) - (half.x - radius),
                  std::fabs(q.y - centre.y) - (half.y - radius)};
        float outside = Length({std::max(d.x, 0.0f), std::max(d.y, 0.0f)});
        float inside = std::min(std::max(d.x, d.y), 0.0f);
        return Coverage(outside + inside - radius);
    });
}

void SpriteCanvas::Polygon(const std::vector<Vector2>& pts, const Paint& p) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (auto& v : pts) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    const size_t n = pts.size();
    Compose(x0, y0, x1, y1, p, [&](Vector2 q) {
        float dist = 1e30f;
        int winding = 0;
        for (size_t i = 0; i < n; ++i) {
            Vector2 a = pts[i], b = pts[(i + 1) % n];
            dist = std::min(dist, SegmentDistance(q, a, b));
            // side is positive when q lies left of the edge from a to b. Upward edges then add
            // one, and downward edges with q on their right take one away; counting just one end
            // of an edge's height keeps a shared corner from counting twice. A non-zero sum is
            // inside, whichever way the points run.
            float side = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
            if (a.y <= q.y && b.y > q.y && side > 0) ++winding;
            if (a.y > q.y && b.y <= q.y && side < 0) --winding;
        }
        return Coverage(winding != 0 ? -dist : dist);
    });
}

void SpriteCanvas::Star(Vector2 c, float outer, float inner, int points, const Paint& p, float rotationDeg) {
    if (points < 2) return;
    std::vector<Vector2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between the radii every 180 / points degrees, so five points step by
        // 36; the first tip lies at rotationDeg, counted from the x axis.
        float a = (rotationDeg + 180.0f * i / points) * Mathf::Deg2Rad;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    Polygon(pts, p);
}

void SpriteCanvas::Stroke(const std::vector<Vector2>& pts, float width, const Paint& p) {
    if (pts.empty() || width <= 0) return;
    const float h = width / 2;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (auto& v : pts) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    // One distance to the whole line, so its joins are not painted twice.
    Compose(x0 - h, y0 - h, x1 + h, y1 + h, p, [&](Vector2 q) {
        // Starting from the first point lets a single point paint a round dot; measuring by
        // distance also rounds the line's ends and joins.
        float dist = Length(q - pts[0]);
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            dist = std::min(dist, SegmentDistance(q, pts[i], pts[i + 1]));
        return Coverage(dist - h);
    });
}

Color SpriteCanvas::GetPixel(int x, int y) const {
    // Coordinates outside the canvas read the nearest edge pixel.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

std::shared_ptr<Texture> SpriteCanvas::texture() {
    if (dirty_) {
        auto& bytes = texture_->mutablePixels();
        for (size_t i = 0; i < pixels_.size(); ++i) {
            const Color& c = pixels_[i];
            bytes[i * 4] = ToByte(c.r);
            bytes[i * 4 + 1] = ToByte(c.g);
            bytes[i * 4 + 2] = ToByte(c.b);
            bytes[i * 4 + 3] = ToByte(c.a);
        }
        dirty_ = false;
    }
    // The same texture object is returned each time; repainting changes its bytes in place.
    return texture_;
}

std::shared_ptr<Sprite> SpriteCanvas::ToSprite() {
    return Sprite::Create(texture());
}

std::shared_ptr<Sprite> SpriteCanvas::ToSprite(const Rect& pixels, Vector2 pivot) {
    return Sprite::Create(texture(), pixels, pivot);
}

}  // namespace engine
