/*
 * Paints small interface pictures at run time and returns each as a new sprite. The ball pictures
 * are computed pixel by pixel: Sphere finds the surface direction under each sample, asks a
 * callback for the colour there, lights it and blends the result over a shadow. The other pictures
 * are shapes layered on a SpriteCanvas, later ones covering earlier ones, and end in Finish.
 * Coordinates are in pixels with y pointing up, mostly written as fractions of the picture's size
 * so that the drawing scales with it.
 */
#include "art/MetaArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/math/Mathf.h"
#include "platform/render/Texture.h"
#include "platform/ui/SpriteCanvas.h"

namespace spindle::metaart {

namespace {

using engine::Color;
using engine::Paint;
using engine::Rect;
using engine::SpriteCanvas;
using engine::Vector2;
using engine::Vector3;
namespace Mathf = engine::Mathf;

// Painted at half the canvas's units, the window's resolution, like the other pages' pictures.
int Pixels(float units) {
    // The floor of 4 keeps a tiny or zero size from giving an empty canvas; 90 units give 45
    // pixels.
    return std::max(4, static_cast<int>(std::lround(units * 0.5f)));
}

// Names both the sprite and the texture behind it, so either can be recognised on its own.
std::shared_ptr<engine::Sprite> Finish(SpriteCanvas& c, const std::string& name) {
    auto s = c.ToSprite();
    s->SetName(name);
    s->texture()->SetName(name);
    return s;
}

// Reads the nearest texel, with u wrapping round the sphere and v stopping at the poles. A u of
// -0.25 becomes 0.75. The index clamps are still needed: v = 1 would otherwise give y = height,
// one row past the end.
Color Sample(const engine::Texture& t, float u, float v) {
    u -= std::floor(u);
    v = std::clamp(v, 0.0f, 1.0f);
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(t.width())), 0, t.width() - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(t.height())), 0, t.height() - 1);
    return t.GetPixel(x, y);
}

// A lit sphere whose surface colour at each direction comes from `surface`, with a soft shadow.
template <class Surface>
std::shared_ptr<engine::Sprite> Sphere(float size, const std::string& name, Surface surface) {
    const int n = Pixels(size);
    SpriteCanvas c(n, n, name);
    const float r = static_cast<float>(n) * 0.42f;
    // The ball sits slightly above the middle to leave room for its shadow, which is shifted right
    // and down, away from the light.
    const Vector2 centre{static_cast<float>(n) * 0.5f, static_cast<float>(n) * 0.52f};
    c.Circle({centre.x + r * 0.06f, centre.y - r * 0.1f}, r * 1.02f, Color(0.1f, 0.05f, 0.2f, 0.18f));
    const Vector3 light = Vector3(-0.45f, 0.6f, 0.66f).normalized();
    // The ball is gathered in a buffer of its own because the canvas already holds the shadow,
    // which each edge pixel must be blended with afterwards.
    auto pixels = std::vector<Color>(static_cast<size_t>(n) * static_cast<size_t>(n), Color::clear());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Color sum{0, 0, 0, 0};
            // Four samples per pixel, at the quarter points, smooth the outline.
            for (float dy : {0.25f, 0.75f})
                for (float dx : {0.25f, 0.75f}) {
                    const float px = (static_cast<float>(x) + dx - centre.x) / r;
                    const float py = (static_cast<float>(y) + dy - centre.y) / r;
                    const float d2 = px * px + py * py;
                    // A sample off the disc adds neither colour nor alpha, so an edge pixel hit by
                    // two of its four samples ends with alpha 0.5 and its colour halved as well.
                    if (d2 > 1) continue;
                    // On a unit sphere seen straight on, the normal is the position itself; z
                    // follows from x² + y² + z² = 1, and the test above keeps the root real.
                    const Vector3 normal{px, py, std::sqrt(1 - d2)};
                    const Color base = surface(normal);
                    const float diffuse = 0.45f + 0.6f * std::max(0.0f, Vector3::Dot(normal, light));
                    // The rim light is 0 where the surface faces the viewer (z = 1) and grows to
                    // 0.18 at the outline (z = 0).
                    const float rim = 0.18f * std::pow(1 - normal.z, 2.0f);
                    // Halfway between the light and the viewer, who looks along z; the high power
                    // below keeps the highlight to a small spot around this direction.
                    const Vector3 half = (light + Vector3(0, 0, 1)).normalized();
                    const float highlight =
                        0.35f * std::pow(std::max(0.0f, Vector3::Dot(normal, half)), 40.0f);
                    sum = sum + Color(std::min(1.0f, base.r * diffuse + rim + highlight),
                                      std::min(1.0f, base.g * diffuse + rim + highlight),
                                      std::min(1.0f, base.b * diffuse + rim + highlight), 1);
                }
            // Dividing by all four samples, hit or not, leaves the colour multiplied by its
            // coverage.
            pixels[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)] = sum * 0.25f;
        }
    // Composed over the shadow.
    auto tex = c.texture();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const Color top =
                pixels[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)];
            // Pixels the ball does not touch keep the shadow as painted. It also guarantees that
            // the divisions by top.a and a below are never by zero.
            if (top.a <= 0) continue;
            const Color under = c.GetPixel(x, y);
            const float a = top.a + under.a * (1 - top.a);
            // Takes the coverage back out of the colour, since the blend below weights it by top.a
            // itself.
            const Color rgb{top.r / top.a, top.g / top.a, top.b / top.a, 1};
            const Color out{(rgb.r * top.a + under.r * under.a * (1 - top.a)) / a,
                            (rgb.g * top.a + under.g * under.a * (1 - top.a)) / a,
                            (rgb.b * top.a + under.b * under.a * (1 - top.a)) / a, a};
            tex->SetPixel(x, y, out);
        }
    tex->Apply();
    auto s = engine::Sprite::Create(tex);
    s->SetName(name);
    return s;
}

}  // namespace

// Wraps the material's texture round the sphere by longitude and latitude and multiplies it by the
// material's colour. The result has the colour at full opacity, whatever alpha the tint or texture
// has when a texture is used.
std::shared_ptr<engine::Sprite> BallThumb(const engine::Material& material, float size) {
    const Color tint = material.color();
    const std::shared_ptr<engine::Texture> tex = material.mainTexture();
    // Turned a little, so the pattern shows as it does on the bouncing ball.
    return Sphere(size, "Thumb_" + material.name(), [&](const Vector3& n) {
        // A turn of about 20 degrees round the vertical axis (cos 0.94, sin 0.34). The middle of
        // the picture, n = (0, 0, 1), looks up the direction (0.34, 0, 0.94).
        const Vector3 d{n.x * 0.94f + n.z * 0.34f, n.y, -n.x * 0.34f + n.z * 0.94f};
        Color c = tint;
        // Without a usable texture the ball is simply the plain tint.
        if (tex && tex->width() > 0) {
            // The angle down from the top pole; the clamp keeps acos within its domain.
            const float theta = std::acos(std::clamp(d.y, -1.0f, 1.0f));
            const float phi = std::atan2(-d.z, d.x);
            // phi runs from -pi to pi, so u runs from -0.5 to 0.5 and relies on Sample to wrap it.
            // The top pole (theta = 0) reads v = 1.
            const Color t = Sample(*tex, phi / (2 * Mathf::PI), 1 - theta / Mathf::PI);
            c = {c.r * t.r, c.g * t.g, c.b * t.b, 1};
        }
        return c;
    });
}

std::shared_ptr<engine::Sprite> MysteryBall(float size) {
    // The same colour in every direction, so only the lighting gives the ball its shape.
    auto sphere = Sphere(size, "MysteryBall", [](const Vector3&) { return Color(0.72f, 0.7f, 0.8f, 1); });
    return sphere;
}

std::shared_ptr<engine::Sprite> Tick(float size) {
    const int n = Pixels(size);
    SpriteCanvas c(n, n, "Tick");
    const float h = static_cast<float>(n) * 0.5f;
    // The dark disc lies two pixels lower than the bright one drawn over it, so it shows as a lip
    // along the bottom.
    c.Circle({h, h - 1}, h * 0.96f, Color(0.1f, 0.45f, 0.2f, 1));
    c.Circle({h, h + 1}, h * 0.92f,
             Paint::Linear({0, static_cast<float>(n)}, Color(0.42f, 0.9f, 0.42f, 1), {0, 0},
                           Color(0.16f, 0.7f, 0.3f, 1)));
    c.Stroke({{h * 0.52f, h * 1.02f}, {h * 0.86f, h * 0.68f}, {h * 1.5f, h * 1.36f}}, h * 0.2f,
             Color::white());
    return Finish(c, "Tick");
}

std::shared_ptr<engine::Sprite> Padlock(float size) {
    const int n = Pixels(size);
    SpriteCanvas c(n, n, "Padlock");
    const float u = static_cast<float>(n);
    const Color grey{0.56f, 0.52f, 0.66f, 1};
    // The ring is centred on the body's top edge (0.1 + 0.5 = 0.6), so the body drawn next hides
    // its lower half and leaves the shackle.
    c.Ring({u * 0.5f, u * 0.6f}, u * 0.26f, u * 0.16f, grey);
    c.RoundedRect(Rect(u * 0.18f, u * 0.1f, u * 0.64f, u * 0.5f), u * 0.1f, grey);
    c.Circle({u * 0.5f, u * 0.38f}, u * 0.07f, Color::white());
    c.RoundedRect(Rect(u * 0.47f, u * 0.2f, u * 0.06f, u * 0.16f), u * 0.03f, Color::white());
    return Finish(c, "Padlock");
}

std::shared_ptr<engine::Sprite> Switch(Vector2 size, bool on) {
    const int w = Pixels(size.x), h = Pixels(size.y);
    SpriteCanvas c(w, h, on ? "SwitchOn" : "SwitchOff");
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), r = fh * 0.5f;
    const Color track = on ? Color(0.2f, 0.78f, 0.4f, 1) : Color(0.74f, 0.72f, 0.8f, 1);
    const Color lip = on ? Color(0.1f, 0.52f, 0.26f, 1) : Color(0.55f, 0.52f, 0.62f, 1);
    // The lip starts at the bottom edge and the track three pixels above it, which leaves a thin
    // darker line under the track.
    c.RoundedRect(Rect(0, 0, fw, fh - 2), r, lip);
    c.RoundedRect(Rect(0, 3, fw, fh - 3), r, track);
    // The knob's centre lies one end radius in from the end, so it sits evenly within the rounded
    // end of the track.
    const float knobX = on ? fw - r : r;
    c.Circle({knobX, r + 1}, r * 0.78f, Color(0, 0, 0, 0.15f));
    c.Circle({knobX, r + 2}, r * 0.74f, Color::white());
    return Finish(c, on ? "SwitchOn" : "SwitchOff");
}

std::shared_ptr<engine::Sprite> Speaker(float size, const Color& color) {
    const int n = Pixels(size);
    SpriteCanvas c(n, n, "Speaker");
    const float u = static_cast<float>(n);
    c.RoundedRect(Rect(u * 0.12f, u * 0.36f, u * 0.2f, u * 0.28f), u * 0.04f, color);
    // The cone starts at 0.28, inside the box that ends at 0.32, so no seam shows between them.
    c.Polygon(
        {{u * 0.28f, u * 0.38f}, {u * 0.52f, u * 0.16f}, {u * 0.52f, u * 0.84f}, {u * 0.28f, u * 0.62f}},
        color);
    for (float r : {0.2f, 0.32f}) {
        std::vector<Vector2> arc;
        // Eleven points from -45 to 45 degrees in steps of 9, opening to the right of the cone.
        for (int i = 0; i <= 10; ++i) {
            const float a = (-45.0f + 9.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
            arc.push_back({u * 0.54f + u * r * std::cos(a), u * 0.5f + u * r * std::sin(a)});
        }
        c.Stroke(arc, u * 0.07f, color);
    }
    return Finish(c, "Speaker");
}

std::shared_ptr<engine::Sprite> Phone(float size, const Color& color) {
    const int n = Pixels(size);
    SpriteCanvas c(n, n, "Phone");
    const float u = static_cast<float>(n);
    c.RoundedRect(Rect(u * 0.32f, u * 0.12f, u * 0.36f, u * 0.76f), u * 0.07f, color);
    c.RoundedRect(Rect(u * 0.37f, u * 0.22f, u * 0.26f, u * 0.56f), u * 0.03f, Color(1, 1, 1, 0.35f));
    // The same zigzag on both sides; multiplying by side mirrors it, so its outer points lean away
    // from the phone.
    for (float side : {-1.0f, 1.0f}) {
        const float x = u * 0.5f + side * u * 0.3f;
        c.Stroke({{x, u * 0.3f},
                  {x + side * u * 0.06f, u * 0.4f},
                  {x, u * 0.5f},
                  {x + side * u * 0.06f, u * 0.6f},
                  {x, u * 0.7f}},
                 u * 0.05f, color);
    }
    return Finish(c, "Phone");
}

std::shared_ptr<engine::Sprite> Tile(Vector2 size) {
    const int w = Pixels(size.x), h = Pixels(size.y);
    SpriteCanvas c(w, h, "Tile");
    // The corner radius follows the shorter side, so a long tile keeps modest corners.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), r = std::min(fw, fh) * 0.14f;
    c.RoundedRect(Rect(0, 0, fw, fh), r, Color(0.84f, 0.8f, 0.94f, 1));
    // Inset by 2 pixels at the sides and top and 3 at the bottom, so the rim is a little heavier
    // below.
    c.RoundedRect(Rect(2, 3, fw - 4, fh - 5), r * 0.9f, Color::white());
    return Finish(c, "Tile");
}

}  // namespace spindle::metaart
