#include "gameplay/Score.h"

#include <string>

#include "platform/ui/Text.h"

namespace spindle {

Score::Score(int from, int to, float tim) : EffectManager(tim, true), cnt(from), cnt1(to) {}

void Score::Update() {
    engine::SceneObject* target = GetTargetObj();
    if (!target) return;
    auto* label = target->GetComponent<engine::Text>();
    if (!label) return;
    // Truncated towards zero, so the count reaches the target only when the curve reaches 1.
    int shown = cnt + static_cast<int>(GetEffect() * static_cast<float>(cnt1 - cnt));
    label->text = std::to_string(shown);
}

}  // namespace spindle
