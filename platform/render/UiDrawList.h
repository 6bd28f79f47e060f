#pragma once
// The interface's geometry for one frame, in canvas pixels of the 1080x1920 logical screen
// (origin at the bottom left, y up): coloured, textured triangles in draw order. The interface
// fills it; the renderer draws it over the 3D view, scaled to fit the window.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

namespace engine {

struct UiVertex {
    float x, y;  // canvas pixels
    float u, v;  // texture coordinates
    Color color;
};

struct UiDrawCommand {
    std::shared_ptr<Texture> texture;  // none: plain colour (or the atlas page below)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int atlasPage = -1;  // drawn from this page of the renderer's UiAtlas (see there)
};

class UiDrawList {
public:
    static constexpr float kCanvasWidth = 1080.0f;
    static constexpr float kCanvasHeight = 1920.0f;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        solids_.clear();
    }
    // A quad from its four corners, counter-clockwise from the bottom left.
    void AddQuad(const UiVertex& bl, const UiVertex& br, const UiVertex& tr, const UiVertex& tl,
                 const std::shared_ptr<Texture>& texture);
    // An axis-aligned rectangle with texture coordinates `uv`.
    void AddRect(const Rect& r, const Rect& uv, const Color& c, const std::shared_ptr<Texture>& texture);
    // Triangles given as vertices and indices into them (a radial fill, a rounded shape).
    void AddTriangles(const std::vector<UiVertex>& verts, const std::vector<uint32_t>& idx,
                      const std::shared_ptr<Texture>& texture);
    // Appends another list's triangles, their colours' alpha times `alpha`.
    void Append(const UiDrawList& other, float alpha);
    // Drops what the top-most opaque plain quad over the whole canvas hides (a full-screen advert's
    // backdrop): the geometry drawn before it. True when there is one, the 3D view being hidden too.
    bool DropCovered();
    // Marks the quad just added from vertex `firstVertex` (as AddQuad lays one out) as opaque over
    // `part`, 0..1 of it. Appending to another list leaves the mark behind.
    void MarkSolid(uint32_t firstVertex, const Rect& part);
    // Cuts each marked part, where it still lands opaque and axis-aligned, out of the plain
    // rectangles drawn before it (full-screen dimming, tints, what else lies under a card): such a
    // rectangle becomes the up to four strips around what the part hides of it, or nothing when it
    // hides all: the same pixels drawn, less those the cover paints over.
    void CutHidden();

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    // Consecutive triangles with the same texture share one command.
    std::vector<UiDrawCommand> commands;

private:
    struct Solid {
        uint32_t firstVertex;
        uint32_t firstIndex;  // geometry before this index lies under it
        Rect part;
    };
    std::vector<Solid> solids_;

    void Extend(const std::shared_ptr<Texture>& texture, uint32_t addedIndices);
};

}  // namespace engine
