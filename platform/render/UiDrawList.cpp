#include "platform/render/UiDrawList.h"

#include <algorithm>
#include <cstddef>

namespace engine {

void UiDrawList::Extend(const std::shared_ptr<Texture>& texture, uint32_t addedIndices) {
    if (!commands.empty() && commands.back().texture == texture) {
        commands.back().indexCount += addedIndices;
        return;
    }
    commands.push_back({texture, static_cast<uint32_t>(indices.size()) - addedIndices, addedIndices});
}

void UiDrawList::AddQuad(const UiVertex& bl, const UiVertex& br, const UiVertex& tr, const UiVertex& tl,
                         const std::shared_ptr<Texture>& texture) {
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {bl, br, tr, tl});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    Extend(texture, 6);
}

void UiDrawList::AddRect(const Rect& r, const Rect& uv, const Color& c,
                         const std::shared_ptr<Texture>& texture) {
    AddQuad({r.xMin(), r.yMin(), uv.xMin(), uv.yMin(), c}, {r.xMax(), r.yMin(), uv.xMax(), uv.yMin(), c},
            {r.xMax(), r.yMax(), uv.xMax(), uv.yMax(), c}, {r.xMin(), r.yMax(), uv.xMin(), uv.yMax(), c},
            texture);
}

bool UiDrawList::DropCovered() {
    // A quad as AddQuad lays it out, opaque, its corners on or past the canvas' corners.
    auto covers = [&](uint32_t i) {
        const uint32_t a = indices[i];
        if (indices[i + 1] != a + 1 || indices[i + 2] != a + 2 || indices[i + 3] != a ||
            indices[i + 4] != a + 2 || indices[i + 5] != a + 3)
            return false;
        float x0 = vertices[a].x, x1 = x0, y0 = vertices[a].y, y1 = y0;
        for (uint32_t k = a; k < a + 4; ++k) {
            const UiVertex& v = vertices[k];
            if (v.color.a < 1) return false;
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        if (x0 > 0 || y0 > 0 || x1 < kCanvasWidth || y1 < kCanvasHeight) return false;
        // Every corner on the rectangle's corners, the first and third opposite: the two triangles
        // fill it.
        for (uint32_t k = a; k < a + 4; ++k) {
            const UiVertex& v = vertices[k];
            if ((v.x != x0 && v.x != x1) || (v.y != y0 && v.y != y1)) return false;
        }
        return vertices[a].x != vertices[a + 2].x && vertices[a].y != vertices[a + 2].y;
    };
    for (size_t c = commands.size(); c-- > 0;) {
        const UiDrawCommand& cmd = commands[c];
        if (cmd.texture) continue;
        uint32_t found = UINT32_MAX;
        for (uint32_t i = cmd.firstIndex; i + 6 <= cmd.firstIndex + cmd.indexCount; ++i)
            if (covers(i)) found = i;
        if (found == UINT32_MAX) continue;
        commands.erase(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(c));
        commands.front().indexCount -= found - commands.front().firstIndex;
        commands.front().firstIndex = found;
        return true;
    }
    return false;
}

void UiDrawList::Append(const UiDrawList& other, float alpha) {
    const auto base = static_cast<uint32_t>(vertices.size());
    for (UiVertex v : other.vertices) {
        v.color.a *= alpha;
        vertices.push_back(v);
    }
    for (const UiDrawCommand& c : other.commands) {
        for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i)
            indices.push_back(base + other.indices[i]);
        Extend(c.texture, c.indexCount);
    }
}

void UiDrawList::AddTriangles(const std::vector<UiVertex>& verts, const std::vector<uint32_t>& idx,
                              const std::shared_ptr<Texture>& texture) {
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    for (uint32_t i : idx) indices.push_back(base + i);
    Extend(texture, static_cast<uint32_t>(idx.size()));
}

}  // namespace engine
