#include "dist/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/ui/SpriteCanvas.h"

namespace spindle {

using engine::Color;
using engine::Paint;
using engine::SpriteCanvas;
using engine::Vector2;

namespace {

const Color kSkyTop{0.82f, 0.94f, 1.0f, 1};
const Color kSkyBottom{0.50f, 0.78f, 0.98f, 1};
const Color kFloorTop{0.22f, 0.90f, 0.78f, 1};
const Color kFloorSide{0.12f, 0.64f, 0.60f, 1};
const Color kWallTop{0.17f, 0.18f, 0.26f, 1};
const Color kWallSide{0.09f, 0.09f, 0.14f, 1};
const Color kPipeLight{0.90f, 0.88f, 0.98f, 1};
const Color kPipeShade{0.70f, 0.67f, 0.86f, 1};
const Color kBall{1.0f, 0.38f, 0.50f, 1};
const Color kBallShade{0.80f, 0.18f, 0.34f, 1};

// Points of the ellipse around `c` from angle a0 to a1 (degrees; 0 is to the right, 270 toward
// the viewer, as the tower is seen from a little above).
void Arc(std::vector<Vector2>& out, Vector2 c, Vector2 radii, float a0, float a1, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a =
            (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * engine::Mathf::Deg2Rad;
        out.push_back({c.x + radii.x * std::cos(a), c.y + radii.y * std::sin(a)});
    }
}

std::vector<Vector2> Ellipse(Vector2 c, Vector2 radii) {
    std::vector<Vector2> out;
    Arc(out, c, radii, 0, 360, 64);
    return out;
}

// The front of a slab `thickness` deep whose top is the ellipse, between angles a0 and a1 of its
// front half (180..360).
std::vector<Vector2> Side(Vector2 c, Vector2 radii, float thickness, float a0, float a1) {
    std::vector<Vector2> out;
    Arc(out, {c.x, c.y - thickness}, radii, a0, a1, 32);
    Arc(out, c, radii, a1, a0, 32);
    return out;
}

// A slice of the ellipse from its centre between angles a0 and a1.
std::vector<Vector2> Slice(Vector2 c, Vector2 radii, float a0, float a1) {
    std::vector<Vector2> out{c};
    Arc(out, c, radii, a0, a1, 16);
    return out;
}

}  // namespace

std::shared_ptr<engine::Texture> AppIcon::Draw(int size) {
    SpriteCanvas c(size, size, "AppIcon");
    const float s = static_cast<float>(c.width());
    const bool detailed = s >= 40;  // seams and flying shards only where they can be seen

    // The tile: the backdrop's sky, darker at the foot.
    const float margin = s * 0.03f;
    c.RoundedRect({margin, margin, s - 2 * margin, s - 2 * margin}, s * 0.2f,
                  Paint::Linear({0, s}, kSkyTop, {0, 0}, kSkyBottom));

    const float cx = s / 2;
    const Vector2 ring{s * 0.34f, s * 0.1f}, pipe{s * 0.075f, s * 0.022f};
    const float thickness = s * 0.065f;
    const float tops[] = {s * 0.26f, s * 0.405f, s * 0.55f};  // floor tops, lowest first
    const float pipeTop = s * 0.88f;
    const Paint pipePaint = Paint::Linear({cx - pipe.x, 0}, kPipeLight, {cx + pipe.x, 0}, kPipeShade);

    for (int k = 0; k < 3; ++k) {
        const Vector2 centre{cx, tops[k]};
        // The wall part turns with the floor: a different place on each.
        const float wallFrom = 200.0f + 55.0f * static_cast<float>(k), wallTo = wallFrom + 60.0f;
        c.Polygon(Side(centre, ring, thickness, 180, 360), kFloorSide);
        c.Polygon(Side(centre, ring, thickness, std::max(180.0f, wallFrom), std::min(360.0f, wallTo)),
                  kWallSide);
        c.Polygon(Ellipse(centre, ring), kFloorTop);
        c.Polygon(Slice(centre, ring, wallFrom, wallTo), kWallTop);
        if (detailed) {
            for (float a = 22.5f; a < 360.0f; a += 45.0f) {
                const float r = a * engine::Mathf::Deg2Rad;
                c.Line({cx + pipe.x * std::cos(r), centre.y + pipe.y * std::sin(r)},
                       {cx + ring.x * std::cos(r), centre.y + ring.y * std::sin(r)}, s * 0.008f,
                       Color(kFloorSide.r, kFloorSide.g, kFloorSide.b, 0.7f));
            }
        }
        // The pipe rises from this floor to the next (which covers its top), or above the last.
        const float up = k < 2 ? tops[k + 1] : pipeTop;
        c.Polygon(Ellipse(centre, pipe), kPipeShade);
        c.RoundedRect({cx - pipe.x, centre.y, 2 * pipe.x, up - centre.y}, 0, pipePaint);
        if (k == 2) c.Polygon(Ellipse({cx, pipeTop}, pipe), kPipeLight);
    }

    // Paint where the ball last landed, in front of the pipe, and the ball on its way down.
    c.Polygon(Ellipse({cx - s * 0.05f, tops[2] - s * 0.055f}, {s * 0.085f, s * 0.024f}), kBallShade);
    const Vector2 ball{cx + s * 0.02f, tops[2] + s * 0.2f};
    const float radius = s * 0.125f;
    c.Circle({ball.x + radius * 0.1f, ball.y - radius * 0.12f}, radius, Color(0, 0, 0, 0.18f));
    c.Circle(
        ball, radius,
        Paint::Radial({ball.x - radius * 0.35f, ball.y + radius * 0.35f}, radius * 1.5f, kBall, kBallShade));
    c.Circle({ball.x - radius * 0.38f, ball.y + radius * 0.4f}, radius * 0.26f, Color(1, 1, 1, 0.75f));
    if (detailed) {
        // Two pieces of a smashed floor flying off to the sides, tipped outward.
        for (float side : {-1.0f, 1.0f}) {
            const Vector2 at{cx + side * s * 0.34f, tops[2] + s * 0.18f};
            const Vector2 along{side * s * 0.055f, s * 0.02f}, across{-side * s * 0.02f, s * 0.03f};
            const Vector2 drop{0, -s * 0.03f};
            const std::vector<Vector2> top{at - along - across, at + along - across, at + along + across,
                                           at - along + across};
            c.Polygon({top[0], top[1], top[1] + drop, top[0] + drop}, kFloorSide);
            c.Polygon(top, kFloorTop);
        }
    }
    return c.texture();
}

}  // namespace spindle
