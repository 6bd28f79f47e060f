/*
 * Poses each child object from the clock and its index alone, so no state is kept between updates.
 */
#include "art/LoadingDots.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/ui/Image.h"

namespace spindle {

void LoadingDots::Update() {
    const float t = engine::Time::time();
    engine::SceneObject* self = sceneObject();
    for (size_t i = 0; i < self->childCount(); ++i) {
        engine::SceneObject* dot = self->GetChild(i);
        // The negative half of the sine is cut to 0, so a dot rests at 0.65 scale for half of each
        // cycle.
        const float wave = std::max(0.0f, std::sin(t * speed - static_cast<float>(i) * spacing));
        const float s = 0.65f + 0.35f * wave;
        dot->transform().SetLocalScale({s, s, 1});
        if (auto* image = dot->GetComponent<engine::Image>()) image->color.a = 0.55f + 0.45f * wave;
    }
}

}  // namespace spindle
