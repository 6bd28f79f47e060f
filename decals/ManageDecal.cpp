#include "decals/ManageDecal.h"

#include <algorithm>
#include <cmath>

#include "decals/BuildeDecalManager.h"
#include "platform/core/Application.h"
#include "platform/math/Mathf.h"

namespace spindle {

engine::MeshFilter* ManageDecal::MeshFilter() {
    if (auto* f = GetComponent<engine::MeshFilter>()) return f;
    return sceneObject()->AddComponent<engine::MeshFilter>();
}

engine::MeshRenderer* ManageDecal::MeshRenderer() {
    if (auto* r = GetComponent<engine::MeshRenderer>()) return r;
    return sceneObject()->AddComponent<engine::MeshRenderer>();
}

void ManageDecal::Awake() {
    // A copied decal still holds the mesh of the object it was copied from; building into that
    // mesh would repaint the original (and every other copy). Each decal builds a mesh of its own.
    if (auto* f = GetComponent<engine::MeshFilter>(); f && f->sharedMesh()) f->SetSharedMesh(nullptr);
}

void ManageDecal::OnEnable() {
    // Splats are built once, when placed; following their object every frame is editing work.
    if (!engine::Application::isEditor()) SetEnabled(false);
}

void ManageDecal::Update() {
    if (!transform().hasChanged) return;
    transform().hasChanged = false;
    BuildAndSetDirty();
}

void ManageDecal::OnValidate() {
    if (!mat) decSpr = nullptr;
    if (mat && decSpr && decSpr->texture() != mat->mainTexture()) decSpr = nullptr;
    ang = std::clamp(ang, 1.0f, 180.0f);
    back = std::clamp(back, 0.005f, 0.05f);
}

void ManageDecal::BuildAndSetDirty() {
    if (decSpr) FixAspectRatio();
    BuildeDecalManager::Make(*this);
}

void ManageDecal::FixAspectRatio() {
    using engine::Mathf::Approximately;
    const engine::Rect& r = decSpr->rect();
    const float ratio = r.width / r.height;
    if (!(ratio > 0) || !std::isfinite(ratio)) return;  // a sprite without area has no shape to keep
    engine::Transform& t = transform();
    engine::Vector3 s = t.localScale();
    // Whichever of x and y was edited last leads; otherwise x follows y.
    if (!Approximately(s.x, oldScale.x))
        s.y = s.x / ratio;
    else if (!Approximately(s.y, oldScale.y))
        s.x = s.y * ratio;
    else if (!Approximately(ratio, s.x / s.y))
        s.x = s.y * ratio;
    oldScale = s;
    // The fix is not a move of the decal: the changed flag stays as it was.
    const bool changed = t.hasChanged;
    t.SetLocalScale(s);
    t.hasChanged = changed;
}

}  // namespace spindle
