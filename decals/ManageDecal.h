#pragma once
// A decal: paints its sprite onto whatever surfaces lie inside its projection box, the object's
// own unit cube (-0.5 to 0.5 on each local axis, "decal space"), which moves, turns and scales
// with the object. The decal looks along its +z axis: it paints the surfaces that face back at
// it. Its mesh is rebuilt from the triangles of the other objects inside the box and drawn with
// `mat` through the object's mesh holder and renderer.
//
// During play a decal does no per-frame work (it disables itself); it is built on demand by
// BuildAndSetDirty, which the splat controller calls once.

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"

namespace spindle {

class ManageDecal : public engine::ComponentT<ManageDecal> {
public:
    // Drawn with; its main texture is the sprite sheet.
    std::shared_ptr<engine::Material> mat;
    // The part of mat's main texture that is painted.
    std::shared_ptr<engine::Sprite> decSpr;
    // Only objects on these layers receive the decal (bit n = layer n).
    uint32_t mskLay = 0xFFFFFFFFu;
    // Facing limit in degrees: a surface is painted when its front normal lies within this angle
    // of the decal's -z axis. Held within 1..180.
    float ang = 90;
    // How far the finished mesh stands off the surfaces along its normals (decal-space units),
    // so it wins the depth test. Held within 0.005..0.05.
    float back = 0.009f;

    // The mesh holder and renderer on the decal's object, added when it has none.
    engine::MeshFilter* MeshFilter();
    engine::MeshRenderer* MeshRenderer();

    // Keeps the box's x:y at the sprite's aspect ratio (when there is a sprite), then builds.
    void BuildAndSetDirty();

    // Brings edited settings back into range; whoever edits them calls it afterwards. A sprite
    // that is not on the material's main texture, or a sprite without a material, is cleared.
    void OnValidate();

    // The local scale the last aspect-ratio fix produced; (0, 0, 0) before the first.
    const engine::Vector3& lastFixedScale() const { return oldScale; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void FixAspectRatio();

    engine::Vector3 oldScale{0, 0, 0};
};

}  // namespace spindle
