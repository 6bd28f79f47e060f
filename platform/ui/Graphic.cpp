/*
 * Turns layout-space shapes into canvas-space vertices for the draw list: rectangles as one quad,
 * polygons as a fan of triangles.
 */
#include "platform/ui/Graphic.h"

namespace engine {

void Graphic::AddRect(UiDrawList& out, const UiAffine& m, const Rect& local, const Rect& uv, const Color& c,
                      const std::shared_ptr<Texture>& texture) {
    // Only two opposite corners are mapped and the other two are put together from their
    // coordinates, so the quad's sides stay parallel to the canvas axes.
    Vector2 a = m.Apply(Vector2{local.xMin(), local.yMin()});
    Vector2 b = m.Apply(Vector2{local.xMax(), local.yMax()});
    out.AddQuad({a.x, a.y, uv.xMin(), uv.yMin(), c}, {b.x, a.y, uv.xMax(), uv.yMin(), c},
                {b.x, b.y, uv.xMax(), uv.yMax(), c}, {a.x, b.y, uv.xMin(), uv.yMax(), c}, texture);
}

void Graphic::AddFan(UiDrawList& out, const UiAffine& m, const std::vector<Vector2>& points,
                     const Rect& local, const Rect& uv, const Color& c,
                     const std::shared_ptr<Texture>& texture) {
    if (points.size() < 3) return;
    std::vector<UiVertex> verts;
    verts.reserve(points.size());
    for (const Vector2& p : points) {
        // A rectangle without width or height takes the low edge of `uv` instead of dividing by
        // zero.
        float fx = local.width != 0 ? (p.x - local.x) / local.width : 0;
        float fy = local.height != 0 ? (p.y - local.y) / local.height : 0;
        Vector2 q = m.Apply(p);
        verts.push_back({q.x, q.y, uv.x + fx * uv.width, uv.y + fy * uv.height, c});
    }
    std::vector<uint32_t> idx;
    idx.reserve((points.size() - 2) * 3);
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (uint32_t i = 1; i + 1 < points.size(); ++i) idx.insert(idx.end(), {0u, i, i + 1});
    out.AddTriangles(verts, idx, texture);
}

}  // namespace engine
