#include "platform/render/UiDrawList.h"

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

void UiDrawList::AddRect(const Rect& r, const Rect& uv, const Color& c, const std::shared_ptr<Texture>& texture) {
    AddQuad({r.xMin(), r.yMin(), uv.xMin(), uv.yMin(), c}, {r.xMax(), r.yMin(), uv.xMax(), uv.yMin(), c},
            {r.xMax(), r.yMax(), uv.xMax(), uv.yMax(), c}, {r.xMin(), r.yMax(), uv.xMin(), uv.yMax(), c}, texture);
}

void UiDrawList::AddTriangles(const std::vector<UiVertex>& verts, const std::vector<uint32_t>& idx,
                              const std::shared_ptr<Texture>& texture) {
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    for (uint32_t i : idx) indices.push_back(base + i);
    Extend(texture, static_cast<uint32_t>(idx.size()));
}

}  // namespace engine
