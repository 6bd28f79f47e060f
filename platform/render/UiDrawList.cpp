/*
 * Collects a frame's triangles in shared vertex and index arrays, with commands as index ranges
 * that each use one texture. The Add methods and Append push indices first and then call Extend,
 * which grows the last command or opens a new one. MarkSolid notes index positions that CutHidden
 * later uses to rebuild the indices and commands. DropCovered only trims commands, so the hidden
 * geometry stays in the arrays undrawn.
 */
#include "platform/render/UiDrawList.h"

#include <algorithm>
#include <cstddef>

namespace engine {

// The new indices must already be in `indices`: with 12 there and 6 added, a new command starts at
// 6. Only the last command is compared, since joining an earlier one would change the draw order.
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
    // Both triangles share the diagonal from bottom left to top right. DropCovered and PlainRect
    // recognise quads by this exact index pattern, so all three must change together.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    Extend(texture, 6);
}

void UiDrawList::AddRect(const Rect& r, const Rect& uv, const Color& c,
                         const std::shared_ptr<Texture>& texture) {
    AddQuad({r.xMin(), r.yMin(), uv.xMin(), uv.yMin(), c}, {r.xMax(), r.yMin(), uv.xMax(), uv.yMin(), c},
            {r.xMax(), r.yMax(), uv.xMax(), uv.yMax(), c}, {r.xMin(), r.yMax(), uv.xMin(), uv.yMax(), c},
            texture);
}

// Searches the commands from the top down and keeps the last covering quad in the first command
// that has one. Run it before UiAtlas::Apply, which clears the textures of commands it moves to a
// page, so pictures would pass for plain colour here.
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
        // Steps by one index, not six, because AddTriangles can put any number of indices ahead of
        // a quad in the same command.
        for (uint32_t i = cmd.firstIndex; i + 6 <= cmd.firstIndex + cmd.indexCount; ++i)
            if (covers(i)) found = i;
        if (found == UINT32_MAX) continue;
        commands.erase(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(c));
        // The count is reduced while firstIndex still holds the old start. A command at 30 with 18
        // indices and a cover found at 36 becomes 12 indices from 36, the cover itself included.
        commands.front().indexCount -= found - commands.front().firstIndex;
        commands.front().firstIndex = found;
        return true;
    }
    return false;
}

namespace {

// The rectangle of the quad at indices[i..i+6) when it is one as AddRect lays it out: corners
// bottom left, bottom right, top right, top left, one colour, texture coordinates along the axes.
bool PlainRect(const std::vector<UiVertex>& v, const std::vector<uint32_t>& idx, size_t i, Rect& out) {
    const uint32_t a = idx[i];
    if (idx[i + 1] != a + 1 || idx[i + 2] != a + 2 || idx[i + 3] != a || idx[i + 4] != a + 2 ||
        idx[i + 5] != a + 3 || a + 4 > v.size())
        return false;
    const UiVertex &bl = v[a], &br = v[a + 1], &tr = v[a + 2], &tl = v[a + 3];
    // The strict comparisons turn away empty and mirrored quads, so CutHidden can divide by the
    // width and height.
    if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x || bl.x >= br.x || bl.y >= tl.y)
        return false;
    if (bl.v != br.v || tl.v != tr.v || bl.u != tl.u || br.u != tr.u) return false;
    for (const UiVertex* k : {&br, &tr, &tl})
        if (k->color.r != bl.color.r || k->color.g != bl.color.g || k->color.b != bl.color.b ||
            k->color.a != bl.color.a)
            return false;
    out = {bl.x, bl.y, br.x - bl.x, tl.y - bl.y};
    return true;
}

Rect Overlap(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that merely touch along an edge give an empty result, which CutHidden takes as
    // nothing to cut.
    return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

}  // namespace

// Takes the last six indices as the quad's, so call it before anything else is added.
void UiDrawList::MarkSolid(uint32_t firstVertex, const Rect& part) {
    if (firstVertex + 4 <= vertices.size() && indices.size() >= 6)
        solids_.push_back({firstVertex, static_cast<uint32_t>(indices.size()) - 6, part});
}

// Turns the marks into holes, then copies the triangles into a new index array, replacing each
// plain rectangle under a hole with the strips around it. A rectangle loses only its largest
// overlap with a single hole; the strips are not cut again by others.
void UiDrawList::CutHidden() {
    struct Hole {
        Rect rect;
        uint32_t before;
    };
    std::vector<Hole> holes;
    for (const Solid& s : solids_) {
        // Where the cover landed: an opening page may have grown or faded it since it was added.
        Rect r;
        if (!PlainRect(vertices, indices, s.firstIndex, r) || indices[s.firstIndex] != s.firstVertex ||
            vertices[s.firstVertex].color.a < 1)
            continue;
        // `part` is scaled to where the quad is now: a part at x 0.25 and 0.5 wide, on a quad at x
        // 100 and 400 wide, gives a hole at x 200, 200 wide.
        holes.push_back({{r.x + s.part.x * r.width, r.y + s.part.y * r.height, s.part.width * r.width,
                          s.part.height * r.height},
                         s.firstIndex});
    }
    // Marks hold index positions, which the rebuild below makes stale.
    solids_.clear();
    if (holes.empty()) return;
    std::vector<uint32_t> cut;
    cut.reserve(indices.size() + 24);
    std::vector<UiDrawCommand> cutCommands;
    for (const UiDrawCommand& c : commands) {
        const auto start = static_cast<uint32_t>(cut.size());
        const uint32_t end = c.firstIndex + c.indexCount;
        for (uint32_t i = c.firstIndex; i < end; i += 3) {
            Rect q, h;
            if (i + 6 <= end && PlainRect(vertices, indices, i, q))
                for (const Hole& hole : holes) {
                    const Rect part = Overlap(q, hole.rect);
                    // Only geometry earlier than the cover is cut; the strict comparison also
                    // keeps a cover from being cut by its own hole.
                    if (hole.before > i && part.width * part.height > h.width * h.height) h = part;
                }
            if (h.width <= 0 || h.height <= 0) {
                cut.insert(cut.end(), {indices[i], indices[i + 1], indices[i + 2]});
                continue;
            }
            // Copies, not references: inserting the strips may reallocate `vertices`.
            const UiVertex bl = vertices[indices[i]], tr = vertices[indices[i + 2]];
            auto at = [&](float x, float y) {
                UiVertex v = bl;
                v.x = x, v.y = y;
                v.u = bl.u + (tr.u - bl.u) * (x - q.x) / q.width;
                v.v = bl.v + (tr.v - bl.v) * (y - q.y) / q.height;
                return v;
            };
            // Bottom and top span the full width, left and right only the hole's height, so no
            // strips overlap and a translucent colour is not blended twice. A 100 x 100 rectangle
            // at the origin with a hole at (20, 30) of 40 x 50 leaves 100 x 30, 100 x 20, 20 x 50
            // and 40 x 50.
            const Rect strips[4] = {{q.xMin(), q.yMin(), q.width, h.yMin() - q.yMin()},
                                    {q.xMin(), h.yMax(), q.width, q.yMax() - h.yMax()},
                                    {q.xMin(), h.yMin(), h.xMin() - q.xMin(), h.height},
                                    {h.xMax(), h.yMin(), q.xMax() - h.xMax(), h.height}};
            for (const Rect& s : strips) {
                // A hole flush with a side leaves no strip there, and one over the whole rectangle
                // leaves none at all.
                if (s.width <= 0 || s.height <= 0) continue;
                const auto base = static_cast<uint32_t>(vertices.size());
                vertices.insert(vertices.end(), {at(s.xMin(), s.yMin()), at(s.xMax(), s.yMin()),
                                                 at(s.xMax(), s.yMax()), at(s.xMin(), s.yMax())});
                cut.insert(cut.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            i += 3;  // the quad's second triangle went with it
        }
        // A command whose triangles were all hidden is dropped; the others keep their texture and
        // point into `cut`.
        if (cut.size() > start) {
            UiDrawCommand kept = c;
            kept.firstIndex = start;
            kept.indexCount = static_cast<uint32_t>(cut.size()) - start;
            cutCommands.push_back(std::move(kept));
        }
    }
    // Swapped together, as the new ranges only fit the new indices. Old vertices stay in place, so
    // copied indices remain valid.
    indices.swap(cut);
    commands.swap(cutCommands);
}

void UiDrawList::Append(const UiDrawList& other, float alpha) {
    const auto base = static_cast<uint32_t>(vertices.size());
    for (UiVertex v : other.vertices) {
        v.color.a *= alpha;
        vertices.push_back(v);
    }
    // Follows the other list's commands rather than its whole index array, so triangles it has
    // dropped are not brought back.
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
