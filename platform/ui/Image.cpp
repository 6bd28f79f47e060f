/*
 * Draws a sprite, or a plain coloured rectangle without one, whole or filled in part. Populate
 * settles the colour, then the rectangle, then the texture area, and cuts the last two down
 * together for a partial fill, so the sprite is cropped and not squeezed. The radial fill builds a
 * polygon from the angle helpers and hands it to AddFan.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

// Where a ray from the centre of the square [-1, 1]^2 at `angle` (radians) leaves it.
Vector2 SquareBoundary(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // The larger of the two is at least about 0.7, so the division is safe for any finite angle;
    // 45 degrees gives the corner (1, 1).
    float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

float OriginAngle(Image::FillOrigin o) {
    switch (o) {
        case Image::FillOrigin::Right:
            return 0;
        case Image::FillOrigin::Top:
            return Mathf::PI / 2;
        case Image::FillOrigin::Left:
            return Mathf::PI;
        case Image::FillOrigin::Bottom:
            break;
    }
    return -Mathf::PI / 2;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    // Not a number counts as empty, since it would fail both the full and the empty test in
    // Populate.
    fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    auto* rt = GetComponent<RectTransform>();
    if (sprite && rt) rt->sizeDelta = {sprite->rect().width, sprite->rect().height};
}

void Image::Populate(UiDrawList& out, const UiFrame& frame, const Color& tint) {
    Color c = color * tint;
    if (c.a <= 0) return;
    Rect r = frame.rect;
    if (preserveAspect && sprite && sprite->rect().width > 0 && sprite->rect().height > 0 && r.height != 0) {
        float spriteAspect = sprite->rect().width / sprite->rect().height;
        // A square sprite in a 200 by 100 rectangle becomes 100 by 100, moved in by 50 on the
        // left.
        if (r.width / r.height > spriteAspect) {
            float w = r.height * spriteAspect;
            r = {r.x + (r.width - w) / 2, r.y, w, r.height};
        } else {
            float h = r.width / spriteAspect;
            r = {r.x, r.y + (r.height - h) / 2, r.width, h};
        }
    }
    const std::shared_ptr<Texture> none;
    const std::shared_ptr<Texture>& tex = sprite ? sprite->texture() : none;
    Rect uv = sprite ? sprite->textureRect01() : Rect{0, 0, 1, 1};

    if (type == Type::Simple || fillAmount_ >= 1) {
        // Taken before AddRect appends, so it is the index of this rectangle's first vertex.
        const auto first = static_cast<uint32_t>(out.vertices.size());
        AddRect(out, frame.toCanvas, r, uv, c, tex);
        // A see-through colour hides nothing behind it, so only full alpha marks the solid part.
        if (c.a >= 1 && solidPart.width > 0 && solidPart.height > 0) out.MarkSolid(first, solidPart);
        return;
    }
    const float f = fillAmount_;
    if (f <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // Any origin but Right fills from the left.
            bool fromRight = fillOrigin == FillOrigin::Right;
            float w = r.width * f, uw = uv.width * f;
            Rect part = fromRight ? Rect{r.xMax() - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height};
            Rect partUv =
                fromRight ? Rect{uv.xMax() - uw, uv.y, uw, uv.height} : Rect{uv.x, uv.y, uw, uv.height};
            AddRect(out, frame.toCanvas, part, partUv, c, tex);
            return;
        }
        case FillMethod::Vertical: {
            bool fromTop = fillOrigin == FillOrigin::Top;
            float h = r.height * f, uh = uv.height * f;
            Rect part = fromTop ? Rect{r.x, r.yMax() - h, r.width, h} : Rect{r.x, r.y, r.width, h};
            Rect partUv = fromTop ? Rect{uv.x, uv.yMax() - uh, uv.width, uh} : Rect{uv.x, uv.y, uv.width, uh};
            AddRect(out, frame.toCanvas, part, partUv, c, tex);
            return;
        }
        case FillMethod::Radial360: {
            // A pie slice swept from the origin's side, worked out on the unit square so that a
            // half fill covers exactly half of the rectangle whatever its proportions.
            const float twoPi = 2 * Mathf::PI;
            const float dir = fillClockwise ? -1.0f : 1.0f;
            const float a0 = OriginAngle(fillOrigin), sweep = f * twoPi;
            std::vector<std::pair<float, Vector2>> corners;
            for (int k = 0; k < 4; ++k) {
                float ca = Mathf::PI / 4 + k * Mathf::PI / 2;
                // How far the corner lies from the start, measured in the direction of the fill
                // and brought into 0 to a full turn.
                float d = std::fmod((ca - a0) * dir, twoPi);
                if (d < 0) d += twoPi;
                // Corners exactly at either end of the sweep are left out, as the end points added
                // below already stand there.
                if (d > 0 && d < sweep) corners.push_back({d, SquareBoundary(ca)});
            }
            // Corners were visited anticlockwise; the fan needs them in sweep order or its
            // triangles would overlap.
            std::sort(corners.begin(), corners.end(), [](auto& x, auto& y) { return x.first < y.first; });
            Vector2 centre = r.center();
            auto place = [&](Vector2 u) {
                return Vector2{centre.x + u.x * r.width / 2, centre.y + u.y * r.height / 2};
            };
            std::vector<Vector2> pts{centre, place(SquareBoundary(a0))};
            for (auto& [d, p] : corners) pts.push_back(place(p));
            // A quarter fill clockwise from the top gives the centre, the top middle, the top
            // right corner and the right middle.
            pts.push_back(place(SquareBoundary(a0 + dir * sweep)));
            AddFan(out, frame.toCanvas, pts, r, uv, c, tex);
            return;
        }
    }
}

}  // namespace engine
