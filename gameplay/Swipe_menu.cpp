/*
 * Each frame spreads the entries evenly over the range 0 to 1, then either records the bar's value
 * or eases the bar towards an entry, and lastly rescales the entries. Scroll_pos keeps its value
 * after release, so the snap target stays put while the bar moves.
 */
#include "gameplay/Swipe_menu.h"

#include <cmath>

#include "platform/ui/Input.h"
#include "platform/ui/Scrollbar.h"

namespace spindle {

void Swipe_menu::Update() {
    engine::SceneObject* self = sceneObject();
    const size_t n = self->childCount();
    engine::SceneObject* barObject = scrollbar.get();
    engine::Scrollbar* bar = barObject ? barObject->GetComponent<engine::Scrollbar>() : nullptr;
    // One entry has no spacing to snap to.
    if (n < 2 || !bar) return;

    // Five entries give 0, 0.25, 0.5, 0.75 and 1 with d = 0.25, so each claims 0.125 to either
    // side.
    pos.resize(n);
    for (size_t i = 0; i < n; ++i) pos[i] = static_cast<float>(i) / static_cast<float>(n - 1);
    const float d = 1.0f / static_cast<float>(n - 1);

    if (engine::Input::GetMouseButton(0)) {
        Scroll_pos = bar->value();
    } else {
        for (size_t i = 0; i < n; ++i)
            if (std::fabs(Scroll_pos - pos[i]) < d / 2)
                bar->SetValue(bar->value() + (pos[i] - bar->value()) * 0.1f);
    }

    for (size_t i = 0; i < n; ++i) {
        engine::Transform& t = self->GetChild(i)->transform();
        const float goal = std::fabs(Scroll_pos - pos[i]) < d / 2 ? 1.0f : 0.8f;
        engine::Vector3 s = t.localScale();
        t.SetLocalScale({s.x + (goal - s.x) * 0.1f, s.y + (goal - s.y) * 0.1f, 0});
    }
}

}  // namespace spindle
