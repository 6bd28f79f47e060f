/*
 * Writes the alpha once at the start and again on each update, both through SetOpacity, which
 * looks up the target and its image anew every time.
 */
#include "gameplay/ManageOpaciy.h"

#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"

namespace spindle {

ManageOpaciy::ManageOpaciy(float a, float b, float fxTime, bool _next)
    : EffectManager(fxTime, _next), alp(a), alp1(b) {}

void ManageOpaciy::SetOpacity(float f) {
    engine::SceneObject* target = GetTargetObj();
    if (!target) return;
    if (auto* image = target->GetComponent<engine::Image>()) image->color.a = f;
}

void ManageOpaciy::onStart() {
    SetOpacity(alp);
}

void ManageOpaciy::Update() {
    // Clamped so the alpha stays between the two ends: from 1 to 0, an effect value of 0.25 gives
    // 0.75.
    SetOpacity(alp + (alp1 - alp) * engine::Mathf::Clamp01(GetEffect()));
}

}  // namespace spindle
