/*
 * Paints the pages' buttons, panels, ornaments and icons at run time, each call returning a new
 * sprite. Most painters size a SpriteCanvas with Pixels, layer shapes from back to front and hand
 * it to Finish, which names the result. Card writes its pixels directly, while Sunburst and
 * Vignette compute each pixel through art::AlphaPicture. Card and CardSolidPart share the corner
 * radius and the shadow margin and have to change together. Coordinates have y pointing up; many
 * drawings use the Unit helper to work in fractions of the picture.
 */
#include "art/PageArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/Art.h"
#include "platform/math/Mathf.h"
#include "platform/ui/SpriteCanvas.h"

namespace spindle::pageart {

using engine::Color;
using engine::Paint;
using engine::Rect;
using engine::SpriteCanvas;
using engine::Vector2;

namespace {

// Pictures are painted at half the canvas's units: the window's resolution.
constexpr float kPixelsPerUnit = 0.5f;

// Rounds to whole pixels and never goes below 4, so tiny sizes still give a canvas to paint on;
// 120 units give 60 pixels.
int Pixels(float units) {
    return std::max(4, static_cast<int>(std::lround(units * kPixelsPerUnit)));
}

// Replaces the working name given to the canvas, on both the sprite and its texture.
std::shared_ptr<engine::Sprite> Finish(SpriteCanvas& c, const std::string& name) {
    auto s = c.ToSprite();
    s->SetName(name);
    s->texture()->SetName(name);
    return s;
}

// Points of an arc around `c` from angle a0 to a1 (degrees, counter-clockwise when a1 > a0).
std::vector<Vector2> Arc(Vector2 c, float r, float a0, float a1, int steps) {
    // Both ends are included, so there are steps + 1 points, and steps must be at least 1. With a1
    // below a0 the points run clockwise: 180 to 0 passes over the top.
    std::vector<Vector2> out;
    for (int i = 0; i <= steps; ++i) {
        const float a =
            (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * engine::Mathf::Deg2Rad;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

// The outline of a rounded rectangle, closed.
std::vector<Vector2> RoundedOutline(const Rect& r, float radius) {
    std::vector<Vector2> out;
    // The centres of the four corner arcs, one radius in from the edges.
    const float x0 = r.x + radius, x1 = r.xMax() - radius, y0 = r.y + radius, y1 = r.yMax() - radius;
    // Corners go counter-clockwise from the bottom right, each arc starting where the last one's
    // direction ended. The straight sides need no points of their own: they are the lines from one
    // arc's end to the next one's start.
    for (auto [cx, cy, a] : {std::tuple{x1, y0, -90.0f}, {x1, y1, 0.0f}, {x0, y1, 90.0f}, {x0, y0, 180.0f}}) {
        auto arc = Arc({cx, cy}, radius, a, a + 90, 8);
        out.insert(out.end(), arc.begin(), arc.end());
    }
    // Repeats the first point so that a stroke along the list closes: 4 corners of 9 points plus
    // this one make 37.
    out.push_back(out.front());
    return out;
}

// A quadratic curve from a to b bent toward `ctrl`.
void Curve(std::vector<Vector2>& out, Vector2 a, Vector2 ctrl, Vector2 b, int steps) {
    // Starts at 1 because `a` itself is not added: callers must already have it in `out`, usually
    // as its last point. This lets curves be chained without doubled points.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps), u = 1 - t;
        // Halfway along, the weights are 1/4, 1/2 and 1/4, so the curve is drawn toward ctrl but
        // does not reach it.
        out.push_back(
            {u * u * a.x + 2 * u * t * ctrl.x + t * t * b.x, u * u * a.y + 2 * u * t * ctrl.y + t * t * b.y});
    }
}

// Points in units of the picture's size (0..1 on both axes).
struct Unit {
    // The side of the square picture in pixels. Two arguments scale a point, one scales a length:
    // with s = 64, u(0.5f) is 32.
    float s;
    Vector2 operator()(float x, float y) const { return {x * s, y * s}; }
    float operator()(float v) const { return v * s; }
};

const Color kInk{0, 0, 0, 0.28f};  // the darker marks inside white icons

}  // namespace

// In this and the following tones, the three colours run from the lightest to the darkest.
Tone Green() {
    return {{0.45f, 0.88f, 0.42f, 1}, {0.18f, 0.70f, 0.36f, 1}, {0.10f, 0.50f, 0.26f, 1}};
}
Tone Orange() {
    return {{1.0f, 0.74f, 0.28f, 1}, {0.99f, 0.52f, 0.16f, 1}, {0.80f, 0.36f, 0.10f, 1}};
}
Tone Blue() {
    return {{0.42f, 0.68f, 1.0f, 1}, {0.26f, 0.46f, 0.96f, 1}, {0.16f, 0.30f, 0.72f, 1}};
}
Tone Purple() {
    return {{0.74f, 0.52f, 1.0f, 1}, {0.52f, 0.32f, 0.92f, 1}, {0.35f, 0.20f, 0.66f, 1}};
}
Tone Pink() {
    return {{1.0f, 0.48f, 0.64f, 1}, {0.78f, 0.32f, 0.92f, 1}, {0.55f, 0.18f, 0.66f, 1}};
}
Tone Coral() {
    return {{1.0f, 0.45f, 0.45f, 1}, {0.93f, 0.27f, 0.38f, 1}, {0.70f, 0.16f, 0.26f, 1}};
}

std::shared_ptr<engine::Sprite> Button(Vector2 size, const Tone& tone) {
    const int w = Pixels(size.x), h = Pixels(size.y);
    SpriteCanvas c(w, h, "Button");
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The lip takes a tenth of the height, rounded to whole pixels so its edge stays crisp. The
    // radius is capped at half the width for buttons narrower than they are tall.
    const float lip = std::round(fh * 0.1f), radius = std::min(fh * 0.42f, fw * 0.5f);
    // The lip colour fills the whole shape first, one pixel in from the border, and the face then
    // covers all but its lower strip.
    c.RoundedRect({1, 1, fw - 2, fh - 2}, radius, tone.lip);
    // Raised by the lip and shortened by as much, so the tops of both shapes meet. At 60 pixels
    // high the lip is 6 and the face runs from y = 7 to 59.
    const Rect face{1, 1 + lip, fw - 2, fh - 2 - lip};
    c.RoundedRect(face, radius, Paint::Linear({0, face.yMax()}, tone.top, {0, face.y}, tone.bottom));
    // A soft gloss along the top.
    c.RoundedRect(
        {face.x + radius * 0.5f, face.y + face.height * 0.56f, face.width - radius, face.height * 0.34f},
        face.height * 0.17f,
        Paint::Linear({0, face.yMax()}, Color(1, 1, 1, 0.32f), {0, face.y + face.height * 0.56f},
                      Color(1, 1, 1, 0.04f)));
    return Finish(c, "Button");
}

std::shared_ptr<engine::Sprite> RoundButton(float size, const Tone& tone) {
    const int px = Pixels(size);
    SpriteCanvas c(px, px, "RoundButton");
    // Lip and face are equal circles set apart vertically, each smaller by half the lip so the
    // pair still fits. At 100 pixels the lip is 7, both radii are 45.5 and the face, centred at
    // 53.5, tops out at 99.
    const float s = static_cast<float>(px), r = s / 2 - 1, lip = std::round(s * 0.07f);
    c.Circle({s / 2, s / 2 - lip / 2 + 0.5f}, r - lip / 2, tone.lip);
    const Vector2 face{s / 2, s / 2 + lip / 2};
    c.Circle(face, r - lip / 2, Paint::Linear({0, s}, tone.top, {0, 0}, tone.bottom));
    // The gloss is strongest toward the picture's top and all but gone at the face's middle, so
    // its lower edge does not show.
    c.Circle({face.x, face.y + r * 0.38f}, r * 0.5f,
             Paint::Linear({0, s}, Color(1, 1, 1, 0.3f), {0, face.y}, Color(1, 1, 1, 0.02f)));
    return Finish(c, "RoundButton");
}

namespace {
// Used by both Card and CardSolidPart: the solid rectangle is only right for the radius that is
// really painted.
constexpr float kCardRadius = 34;  // pixels of the card's rounded corners
}  // namespace

// Gives the fully opaque part of a card as fractions of the picture. It must be called with the
// same size and shadow as Card. For 800 x 600 units and a shadow of 40, the picture is 400 x 300
// pixels and the inset 20 + 10.2 + 3 = 33.2, so the rectangle starts at about (0.083, 0.111) and
// spans 0.834 x 0.779.
engine::Rect CardSolidPart(Vector2 size, float shadow) {
    const float w = static_cast<float>(Pixels(size.x)), h = static_cast<float>(Pixels(size.y));
    // The largest rectangle inside the rounded face keeps 1 - 1/sqrt(2) of the radius from each
    // edge; three pixels more keep it where the painter gives full alpha, and clear of the texels
    // a scaled drawing filters in from outside it.
    const float inset = shadow * kPixelsPerUnit + kCardRadius * 0.3f + 3;
    // A card too small to have such a part gives a default Rect rather than a negative width or
    // height.
    if (w <= 2 * inset || h <= 2 * inset) return {};
    return {inset / w, inset / h, 1 - 2 * inset / w, 1 - 2 * inset / h};
}

std::shared_ptr<engine::Sprite> Card(Vector2 size, float shadow) {
    // Painted in one pass from the distance to the card's edge: the card, and under it a shadow that
    // fades out over `shadow` units, a little lower than the card. (Layering many soft shapes costs
    // far more for a picture this large.)
    const int w = Pixels(size.x), h = Pixels(size.y);
    auto texture = engine::Texture::Create(w, h, "Card");
    // The shadow's reach becomes a margin on all sides of the card, and a quarter of it is the
    // distance the shadow drops.
    const float pad = shadow * kPixelsPerUnit, radius = kCardRadius, drop = pad * 0.25f;
    // Half the size of the card's face, without the shadow's margin.
    const float halfW = static_cast<float>(w) / 2 - pad, halfH = static_cast<float>(h) / 2 - pad;
    auto edge = [&](float x, float y) {
        // Signed distance to the rounded rectangle centred in the picture (negative inside).
        const float qx = std::fabs(x - static_cast<float>(w) / 2) - (halfW - radius);
        const float qy = std::fabs(y - static_cast<float>(h) / 2) - (halfH - radius);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        // Beside a straight side only one of ox and oy is positive; past a corner's centre both
        // are, and the root gives the round corner. Inside, the second term counts down from the
        // nearer side. At the middle of the right edge qx equals the radius, so the result is 0.
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
    // The face's gradient (top to bottom) and the shadow's colour, straight alpha.
    const float top[3] = {1, 1, 1}, bottom[3] = {0.95f, 0.94f, 0.99f}, shade[3] = {0.1f, 0.05f, 0.2f};
    const float shadeAlpha = 0.26f;
    // Within this distance of the centre a pixel is clear of the corners and edges. On a card too
    // small for that the values are negative, the shortcut never applies and each pixel takes the
    // full path.
    const float deepX = halfW - radius - 2, deepY = halfH - radius - 2;
    std::vector<uint8_t>& px = texture->mutablePixels();
    auto byte = [](float v) { return static_cast<uint8_t>(engine::Mathf::Clamp01(v) * 255.0f + 0.5f); };
    for (int y = 0; y < h; ++y) {
        // Measured at the pixel's centre. Row 0 is the bottom of the picture, so t grows toward
        // the top colour.
        const float cy = static_cast<float>(y) + 0.5f, t = cy / static_cast<float>(h);
        float face[3];
        uint8_t solid[4] = {0, 0, 0, 255};
        // The gradient changes only with height, so one colour serves the whole row.
        for (int k = 0; k < 3; ++k) {
            face[k] = bottom[k] + (top[k] - bottom[k]) * t;
            solid[k] = byte(face[k]);
        }
        const bool middleRow = std::fabs(cy - static_cast<float>(h) / 2) < deepY;
        uint8_t* row = &px[static_cast<size_t>(y) * static_cast<size_t>(w) * 4];
        for (int x = 0; x < w; ++x) {
            const float cx = static_cast<float>(x) + 0.5f;
            uint8_t* p = row + static_cast<size_t>(x) * 4;
            // Deep inside, the card covers everything; only the border needs the distances.
            if (middleRow && std::fabs(cx - static_cast<float>(w) / 2) < deepX) {
                std::copy(solid, solid + 4, p);
                continue;
            }
            // Coverage falls from 1 to 0 over one pixel across the outline: 0.5 exactly on it, 1
            // from half a pixel inside.
            const float inside = engine::Mathf::Clamp01(0.5f - edge(cx, cy));
            // Asking for the distance at cy + drop moves the shadow down by drop. It is full under
            // the card and reaches 0 at pad pixels from the shifted edge.
            const float fade = engine::Mathf::Clamp01(1 - std::max(0.0f, edge(cx, cy + drop)) / pad);
            // Squaring the fade softens the outer end: halfway out, the alpha is 0.26 x 0.25 =
            // 0.065. The last factor lets the shadow show only where the face does not cover it.
            const float shadowA = shadeAlpha * fade * fade * (1 - inside);
            const float a = inside + shadowA;
            // Both colours are weighted by their share and divided by the total alpha, because the
            // texture holds straight alpha; a fully clear pixel is written as 0 to avoid dividing
            // by zero.
            for (int k = 0; k < 3; ++k) p[k] = a > 0 ? byte((face[k] * inside + shade[k] * shadowA) / a) : 0;
            p[3] = byte(a);
        }
    }
    texture->Apply();
    auto sprite = engine::Sprite::Create(texture);
    sprite->SetName("Card");
    return sprite;
}

std::shared_ptr<engine::Sprite> Ribbon(Vector2 size, const Tone& tone) {
    const int w = Pixels(size.x), h = Pixels(size.y);
    SpriteCanvas c(w, h, "Ribbon");
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The ends and the band are both sized by the height alone, so a longer ribbon just gets a
    // longer band.
    const float tail = fh * 0.55f, band = fh * 0.78f;
    // Folded ends behind the band, each with a notch cut into its outer end; the right one is the
    // left one mirrored.
    for (float side : {-1.0f, 1.0f}) {
        // Measures from the left end or from the right one, which is what mirrors the polygon
        // below.
        auto x = [&](float fromEnd) { return side < 0 ? fromEnd : fw - fromEnd; };
        c.Polygon({{x(0), 0},
                   {x(tail * 1.2f), 0},
                   {x(tail * 1.2f), band * 0.85f},
                   {x(0), band * 0.85f},
                   {x(tail * 0.35f), band * 0.42f}},
                  tone.lip);
    }
    // The band starts at 0.8 of a tail while the folded ends reach 1.2, so they are tucked behind
    // it. It is set against the top edge, so the ends hang out below.
    const Rect face{tail * 0.8f, fh - band - 1, fw - tail * 1.6f, band};
    c.RoundedRect(face, band * 0.22f, Paint::Linear({0, face.yMax()}, tone.top, {0, face.y}, tone.bottom));
    c.RoundedRect({face.x + 8, face.y + band * 0.58f, face.width - 16, band * 0.3f}, band * 0.12f,
                  Color(1, 1, 1, 0.16f));
    return Finish(c, "Ribbon");
}

std::shared_ptr<engine::Sprite> Disc(float size) {
    const int px = Pixels(size);
    SpriteCanvas c(px, px, "Disc");
    const float s = static_cast<float>(px);
    c.Circle({s / 2, s / 2}, s / 2 - 1, Color(0.88f, 0.88f, 0.88f, 1));
    // The white part leaves a grey rim of 6% of the size, but at least 2 pixels so that it
    // survives on small discs.
    c.Circle({s / 2, s / 2}, s / 2 - 1 - std::max(2.0f, s * 0.06f), Color::white());
    return Finish(c, "Disc");
}

std::shared_ptr<engine::Sprite> Bar(Vector2 size) {
    const int w = Pixels(size.x), h = Pixels(size.y);
    SpriteCanvas c(w, h, "Bar");
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // A radius of half the height makes the ends full half circles.
    c.RoundedRect({0.5f, 0.5f, fw - 1, fh - 1}, fh / 2 - 0.5f, Color::white());
    return Finish(c, "Bar");
}

std::shared_ptr<engine::Sprite> Ring(float size, float thickness) {
    const int px = Pixels(size);
    SpriteCanvas c(px, px, "Ring");
    const float s = static_cast<float>(px), r = s / 2 - 1;
    // The thickness grows inward from the outer edge and is given in canvas units: size 200 with
    // thickness 20 gives radii of 49 and 39 pixels.
    c.Ring({s / 2, s / 2}, r, r - thickness * kPixelsPerUnit, Color::white());
    return Finish(c, "Ring");
}

std::shared_ptr<engine::Sprite> Flame(float size) {
    const int px = Pixels(size);
    SpriteCanvas c(px, px, "Flame");
    const Unit u{static_cast<float>(px)};
    // Draws one tongue from fractions of the picture: middle, lowest point, width and height. It
    // is used twice, for the outer flame and the inner one.
    auto flame = [&](float cx, float base, float width, float height, const Paint& p) {
        std::vector<Vector2> pts;
        const float r = width / 2;
        // The round bottom, then the two curved sides meeting in a tip that leans a little.
        auto bottom = Arc(u(cx, base + r), u(r), 200, 340, 12);
        // The arc leaves out the upper part of the circle, ending at 340 degrees on the right,
        // where the first curve takes over.
        pts.insert(pts.end(), bottom.begin(), bottom.end());
        Curve(pts, pts.back(), u(cx + r * 1.1f, base + height * 0.62f), u(cx + r * 0.15f, base + height), 12);
        // Ends where the arc began: at 200 degrees the cosine is -0.94 and the sine -0.34, which
        // gives cx - 0.94 r and base + 0.66 r. Changing the arc's angles means changing these
        // numbers too.
        Curve(pts, pts.back(), u(cx - r * 0.55f, base + height * 0.6f), u(cx - r * 0.94f, base + r * 0.66f),
              12);
        c.Polygon(pts, p);
    };
    flame(
        0.5f, 0.06f, 0.62f, 0.88f,
        Paint::Linear(u(0, 0.1f), Color(0.95f, 0.22f, 0.12f, 1), u(0, 0.95f), Color(1.0f, 0.72f, 0.15f, 1)));
    // The smaller, paler tongue is drawn over the first, and the bright core over both.
    flame(0.52f, 0.08f, 0.36f, 0.55f,
          Paint::Linear(u(0, 0.1f), Color(1.0f, 0.62f, 0.12f, 1), u(0, 0.6f), Color(1.0f, 0.93f, 0.45f, 1)));
    c.Circle(u(0.52f, 0.2f), u(0.1f), Color(1, 0.98f, 0.8f, 0.9f));
    return Finish(c, "Flame");
}

std::shared_ptr<engine::Sprite> Warning(float size) {
    const int px = Pixels(size);
    SpriteCanvas c(px, px, "Warning");
    const Unit u{static_cast<float>(px)};
    // Stroking the outline widens the triangle past its corners, and the first point is repeated
    // to close it. The polygon after it fills the inside. The same pair, smaller and yellow,
    // leaves the dark colour as a border.
    c.Stroke({u(0.5f, 0.88f), u(0.1f, 0.14f), u(0.9f, 0.14f), u(0.5f, 0.88f)}, u(0.12f),
             Color(0.75f, 0.35f, 0.05f, 1));
    c.Polygon({u(0.5f, 0.88f), u(0.1f, 0.14f), u(0.9f, 0.14f)}, Color(0.75f, 0.35f, 0.05f, 1));
    c.Stroke({u(0.5f, 0.82f), u(0.16f, 0.18f), u(0.84f, 0.18f), u(0.5f, 0.82f)}, u(0.06f),
             Color(1, 0.84f, 0.2f, 1));
    c.Polygon({u(0.5f, 0.82f), u(0.16f, 0.18f), u(0.84f, 0.18f)},
              Paint::Linear(u(0, 0.8f), Color(1, 0.9f, 0.35f, 1), u(0, 0.2f), Color(1, 0.72f, 0.1f, 1)));
    c.Stroke({u(0.5f, 0.64f), u(0.5f, 0.42f)}, u(0.09f), Color(0.25f, 0.12f, 0.05f, 1));
    c.Circle(u(0.5f, 0.28f), u(0.055f), Color(0.25f, 0.12f, 0.05f, 1));
    return Finish(c, "Warning");
}

std::shared_ptr<engine::Sprite> Crown(float size) {
    const int px = Pixels(size);
    SpriteCanvas c(px, px, "Crown");
    const Unit u{static_cast<float>(px)};
    const Color deep{0.86f, 0.52f, 0.08f, 1};
    // From the base's left end to its right end, then back over the three points and the two dips
    // between them.
    std::vector<Vector2> shape{u(0.12f, 0.22f), u(0.88f, 0.22f), u(0.94f, 0.72f), u(0.7f, 0.5f),
                               u(0.5f, 0.84f),  u(0.3f, 0.5f),   u(0.06f, 0.72f)};
    c.Stroke({shape.begin(), shape.end()}, u(0.07f), deep);
    // The list does not repeat its first point, so the left side needs a stroke of its own.
    c.Stroke({shape.back(), shape.front()}, u(0.07f), deep);
    c.Polygon(shape, Paint::Linear(u(0, 0.84f), Color(1.0f, 0.93f, 0.52f, 1), u(0, 0.22f),
                                   Color(1.0f, 0.72f, 0.16f, 1)));
    c.RoundedRect({u(0.12f), u(0.12f), u(0.76f), u(0.12f)}, u(0.04f), deep);
    // A ball on each point: the middle one sits higher, at 0.86 over a tip at 0.84, the outer ones
    // at 0.74 over 0.72. The exact comparison works because x holds the very same literal.
    for (float x : {0.06f, 0.5f, 0.94f}) c.Circle(u(x, x == 0.5f ? 0.86f : 0.74f), u(0.06f), deep);
    return Finish(c, "Crown");
}

std::shared_ptr<engine::Sprite> Sunburst(float size) {
    const int px = Pixels(size);
    const float half = static_cast<float>(px) / 2;
    constexpr int kRays = 14;
    auto texture = art::AlphaPicture(px, px, "Sunburst", [half](float x, float y) {
        const float dx = x - half, dy = y - half;
        // The distance from the middle, 1 at the edge's midpoints and more in the corners, where
        // the rays have already faded out.
        const float r = std::sqrt(dx * dx + dy * dy) / half;
        // Rays: soft-edged wedges, fading out toward the rim.
        const float turn = (std::atan2(dy, dx) / (2 * engine::Mathf::PI) + 0.5f) * kRays;
        const float wedge = std::fabs(turn - std::floor(turn) - 0.5f) * 2;  // 0 at a ray's middle
        // A ray is full up to a wedge of 0.35 and gone at 0.55, so its flanks are soft and there
        // is clear space before the next one. It never exceeds 0.45.
        const float ray = engine::Mathf::Clamp01((0.55f - wedge) / 0.2f) * 0.45f;
        const float fade = engine::Mathf::Clamp01(1 - r);
        // The glow in the middle, solid at its heart.
        const float glow = engine::Mathf::Clamp01(1.0f - (r - 0.18f) / 0.3f);
        // The larger of the two is taken rather than their sum, so the result stays within 1. The
        // glow is solid out to r = 0.18 and eases to nothing at 0.48.
        return std::max(ray * fade * fade, glow * glow * (3 - 2 * glow));
    });
    auto sprite = engine::Sprite::Create(texture);
    sprite->SetName("Sunburst");
    return sprite;
}

std::shared_ptr<engine::Sprite> Hand(float size) {
    const int px = Pixels(size);
    SpriteCanvas c(px, px, "Hand");
    const Unit u{static_cast<float>(px)};
    const Color ink{0.2f, 0.1f, 0.36f, 1};
    // The pointing finger, the three folded ones beside it and the palm, then the thumb.
    auto shape = [&](float grow, const Paint& p) {
        // `grow` pushes each side out by the same amount and widens the corner radius to match, so
        // the larger hand follows the outline of the smaller evenly.
        c.RoundedRect({u(0.34f - grow), u(0.08f - grow), u(0.16f + 2 * grow), u(0.56f + 2 * grow)},
                      u(0.08f + grow), p);
        for (int k = 0; k < 3; ++k) {
            // The folded fingers stand 0.125 apart but are 0.13 wide, so they overlap slightly and
            // leave no gaps.
            const float x = 0.5f + 0.125f * static_cast<float>(k);
            c.RoundedRect({u(x - grow), u(0.36f - grow), u(0.13f + 2 * grow), u(0.3f + 2 * grow)},
                          u(0.065f + grow), p);
        }
        c.RoundedRect({u(0.3f - grow), u(0.5f - grow), u(0.58f + 2 * grow), u(0.42f + 2 * grow)},
                      u(0.14f + grow), p);
        c.Stroke({u(0.3f, 0.62f), u(0.16f, 0.46f)}, u(0.13f + 2 * grow), p);
    };
    // The whole grown hand goes down in ink before any white. Painting part by part would leave
    // ink lines where the palm, thumb and fingers overlap.
    shape(0.035f, ink);
    shape(0.0f, Color::white());
    // A ring of touch under the fingertip.
    c.Ring(u(0.42f, 0.1f), u(0.1f), u(0.07f), Color(1, 1, 1, 0.8f));
    return Finish(c, "Hand");
}

// Only the proportions of `size` matter: the width is fixed at 64 and the height follows, with a
// floor of 8. A size of 1080 x 1920 gives 64 x 113. The width is taken as at least 1 to avoid
// dividing by zero.
std::shared_ptr<engine::Sprite> Vignette(engine::Vector2 size) {
    // Painted small and stretched over the screen: it is only a soft shade.
    const int w = 64, h = std::max(8, static_cast<int>(64 * size.y / std::max(1.0f, size.x)));
    auto texture = art::AlphaPicture(w, h, "Vignette", [h](float x, float y) {
        const float dx = (x / static_cast<float>(w) - 0.5f) * 2, dy = (y / static_cast<float>(h) - 0.5f) * 2;
        // Sideways distance counts a little less, so the shade is lighter at the middle of the
        // left and right edges (r about 0.89) than at the top and bottom (r = 1).
        const float r = std::sqrt(dx * dx * 0.8f + dy * dy);
        const float t = engine::Mathf::Clamp01((r - 0.35f) / 0.85f);
        // Even the clear middle keeps a quarter of the shade; it rises smoothly from r = 0.35 to
        // full strength at 1.2, which only the corners reach.
        return 0.25f + 0.75f * t * t * (3 - 2 * t);
    });
    auto sprite = engine::Sprite::Create(texture);
    sprite->SetName("Vignette");
    return sprite;
}

std::shared_ptr<engine::Sprite> RatingStar(float size, bool lit) {
    const int px = Pixels(size);
    SpriteCanvas c(px, px, "RatingStar");
    const Unit u{static_cast<float>(px)};
    const Vector2 centre = u(0.5f, 0.48f);
    // Both states use the same two stars, the larger one showing as a rim, so swapping one sprite
    // for the other changes the colours but not the shape.
    if (lit) {
        c.Star(centre, u(0.48f), u(0.23f), 5, Color(0.86f, 0.52f, 0.08f, 1));
        c.Star(centre, u(0.42f), u(0.2f), 5,
               Paint::Linear(u(0, 1), Color(1.0f, 0.93f, 0.52f, 1), u(0, 0), Color(1.0f, 0.76f, 0.18f, 1)));
    } else {
        c.Star(centre, u(0.48f), u(0.23f), 5, Color(0.72f, 0.72f, 0.78f, 1));
        c.Star(centre, u(0.42f), u(0.2f), 5, Color(0.86f, 0.86f, 0.9f, 1));
    }
    return Finish(c, lit ? "StarLit" : "StarDim");
}

// Paints one white icon on a clear square, with coloured or darker marks where detail is needed.
// There is no default case, so a value not listed gives an empty picture.
std::shared_ptr<engine::Sprite> IconSprite(Icon icon, float size) {
    const int px = Pixels(size);
    SpriteCanvas c(px, px, "Icon");
    const Unit u{static_cast<float>(px)};
    const Color w = Color::white();
    switch (icon) {
        case Icon::Play:
            c.Stroke({u(0.3f, 0.2f), u(0.3f, 0.8f), u(0.8f, 0.5f), u(0.3f, 0.2f)}, u(0.08f), w);
            c.Polygon({u(0.3f, 0.2f), u(0.3f, 0.8f), u(0.8f, 0.5f)}, w);
            break;
        case Icon::Gear:
            // Eight teeth, 45 degrees apart. `d` points outward and `n` across the tooth, so one
            // set of numbers serves them all. Teeth start at 0.26, well inside the ring's outer
            // radius of 0.34, and so join it without a gap.
            for (int k = 0; k < 8; ++k) {
                const float a = static_cast<float>(k) * 45.0f * engine::Mathf::Deg2Rad;
                const Vector2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
                const Vector2 centre = u(0.5f, 0.5f);
                auto at = [&](float along, float across) {
                    return Vector2{centre.x + d.x * u(along) + n.x * u(across),
                                   centre.y + d.y * u(along) + n.y * u(across)};
                };
                c.Polygon({at(0.26f, -0.08f), at(0.45f, -0.06f), at(0.45f, 0.06f), at(0.26f, 0.08f)}, w);
            }
            c.Ring(u(0.5f, 0.5f), u(0.34f), u(0.14f), w);
            break;
        case Icon::Bag:
            // The handle runs clockwise over the top from 180 to 0 degrees. Its ends at 0.6 lie
            // below the bag's top edge at 0.62 and are covered by the body drawn next.
            c.Stroke(Arc(u(0.5f, 0.6f), u(0.16f), 180, 0, 16), u(0.07f), w);
            c.RoundedRect({u(0.18f), u(0.12f), u(0.64f), u(0.5f)}, u(0.08f), w);
            c.Circle(u(0.37f, 0.48f), u(0.04f), kInk);
            c.Circle(u(0.63f, 0.48f), u(0.04f), kInk);
            break;
        case Icon::Share:
            c.Stroke({u(0.7f, 0.76f), u(0.3f, 0.5f), u(0.7f, 0.24f)}, u(0.065f), w);
            for (auto p : {u(0.7f, 0.76f), u(0.3f, 0.5f), u(0.7f, 0.24f)}) c.Circle(p, u(0.125f), w);
            break;
        case Icon::Grid:
            // Squares of 0.32 at 0.15 and 0.53 leave 0.06 between them and an equal margin of 0.15
            // all round.
            for (float x : {0.15f, 0.53f})
                for (float y : {0.15f, 0.53f}) c.RoundedRect({u(x), u(y), u(0.32f), u(0.32f)}, u(0.07f), w);
            break;
        case Icon::Shield: {
            // Curve does not add its starting point, so the top of the shield is put in first; the
            // last of the four curves comes back to it.
            std::vector<Vector2> s{u(0.5f, 0.9f)};
            Curve(s, s.back(), u(0.66f, 0.8f), u(0.84f, 0.78f), 6);
            Curve(s, s.back(), u(0.86f, 0.3f), u(0.5f, 0.08f), 10);
            Curve(s, s.back(), u(0.14f, 0.3f), u(0.16f, 0.78f), 10);
            Curve(s, s.back(), u(0.34f, 0.8f), u(0.5f, 0.9f), 6);
            c.Polygon(s, w);
            c.Stroke({u(0.35f, 0.5f), u(0.46f, 0.38f), u(0.66f, 0.62f)}, u(0.07f),
                     Color(0.16f, 0.3f, 0.72f, 0.9f));
            break;
        }
        case Icon::Mail:
            c.RoundedRect({u(0.12f), u(0.22f), u(0.76f), u(0.56f)}, u(0.07f), w);
            c.Stroke({u(0.17f, 0.72f), u(0.5f, 0.46f), u(0.83f, 0.72f)}, u(0.06f),
                     Color(0.16f, 0.3f, 0.72f, 0.9f));
            break;
        case Icon::Star:
            c.Star(u(0.5f, 0.47f), u(0.46f), u(0.21f), 5, w);
            break;
        case Icon::Vibrate:
        case Icon::VibrateOff:
            c.RoundedRect({u(0.35f), u(0.16f), u(0.3f), u(0.68f)}, u(0.07f), w);
            c.RoundedRect({u(0.4f), u(0.28f), u(0.2f), u(0.46f)}, u(0.03f), Color(0.16f, 0.3f, 0.72f, 0.85f));
            // The zigzag swings between 0.25 and 0.33 from the middle, mirrored by side.
            for (float side : {-1.0f, 1.0f}) {
                const float x = 0.5f + side * 0.25f, x2 = 0.5f + side * 0.33f;
                c.Stroke({u(x, 0.66f), u(x2, 0.58f), u(x, 0.5f), u(x2, 0.42f), u(x, 0.34f)}, u(0.045f), w);
            }
            if (icon == Icon::VibrateOff) {
                // The wider blue line goes first and leaves a border of 0.03 on each side of the
                // red one, so the slash stands apart from the white phone.
                c.Line(u(0.14f, 0.86f), u(0.86f, 0.14f), u(0.13f), Color(0.16f, 0.3f, 0.72f, 1));
                c.Line(u(0.14f, 0.86f), u(0.86f, 0.14f), u(0.07f), Color(1, 0.42f, 0.42f, 1));
            }
            break;
        case Icon::Home:
            c.Polygon({u(0.5f, 0.86f), u(0.9f, 0.5f), u(0.78f, 0.5f), u(0.78f, 0.14f), u(0.22f, 0.14f),
                       u(0.22f, 0.5f), u(0.1f, 0.5f)},
                      w);
            c.RoundedRect({u(0.41f), u(0.14f), u(0.18f), u(0.26f)}, u(0.04f), kInk);
            break;
        case Icon::Restart: {
            const Vector2 centre = u(0.5f, 0.5f);
            const float r = u(0.29f);
            // Leaves 85 degrees open, from 345 round to 70, for the arrow head to point into.
            c.Stroke(Arc(centre, r, 70, 345, 28), u(0.1f), w);
            // The arrow head at the arc's start, pointing along the turn.
            const float a = 70 * engine::Mathf::Deg2Rad;
            const Vector2 p{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
            // `t` is the clockwise tangent at the arc's start, about (0.94, -0.34), leading away
            // from the arc; `n` points outward and spreads the head's base evenly across the line.
            const Vector2 t{std::sin(a), -std::cos(a)}, n{std::cos(a), std::sin(a)};
            c.Polygon({{p.x + n.x * u(0.15f), p.y + n.y * u(0.15f)},
                       {p.x - n.x * u(0.15f), p.y - n.y * u(0.15f)},
                       {p.x + t.x * u(0.2f), p.y + t.y * u(0.2f)}},
                      w);
            break;
        }
        case Icon::Next:
            c.Stroke({u(0.16f, 0.5f), u(0.62f, 0.5f)}, u(0.14f), w);
            c.Stroke({u(0.48f, 0.24f), u(0.8f, 0.5f), u(0.48f, 0.76f)}, u(0.14f), w);
            break;
        case Icon::Video:
            c.RoundedRect({u(0.1f), u(0.26f), u(0.54f), u(0.48f)}, u(0.08f), w);
            c.Polygon({u(0.66f, 0.5f), u(0.9f, 0.72f), u(0.9f, 0.28f)}, w);
            c.Polygon({u(0.3f, 0.38f), u(0.3f, 0.62f), u(0.48f, 0.5f)}, Color(0.55f, 0.18f, 0.66f, 0.9f));
            break;
        case Icon::Camera:
            // Stroke follows a list of points, so the rounded body comes from RoundedOutline,
            // whose repeated first point closes it.
            c.Stroke(RoundedOutline({u(0.16f), u(0.16f), u(0.68f), u(0.68f)}, u(0.2f)), u(0.08f), w);
            c.Ring(u(0.5f, 0.5f), u(0.18f), u(0.1f), w);
            c.Circle(u(0.69f, 0.69f), u(0.05f), w);
            break;
        case Icon::Close:
            c.Line(u(0.27f, 0.27f), u(0.73f, 0.73f), u(0.13f), w);
            c.Line(u(0.27f, 0.73f), u(0.73f, 0.27f), u(0.13f), w);
            break;
        case Icon::Plus:
            c.Line(u(0.5f, 0.2f), u(0.5f, 0.8f), u(0.16f), w);
            c.Line(u(0.2f, 0.5f), u(0.8f, 0.5f), u(0.16f), w);
            break;
        case Icon::Power:
            // From 120 round to 420, which is 60 degrees: an end above 360 makes Arc take the long
            // way. The opening of 60 degrees is centred on the top, where the upright line passes
            // through.
            c.Stroke(Arc(u(0.5f, 0.46f), u(0.3f), 120, 420, 28), u(0.09f), w);
            c.Line(u(0.5f, 0.86f), u(0.5f, 0.5f), u(0.1f), w);
            break;
    }
    return Finish(c, "Icon");
}

}  // namespace spindle::pageart
