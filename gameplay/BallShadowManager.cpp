#include "gameplay/BallShadowManager.h"

#include <algorithm>

#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"

namespace spindle {

void BallShadowManager::Update() {
    const BallMovingManager* motion = ball.get();
    engine::MeshRenderer* quad = blur.get();
    if (!motion || !quad) return;
    const BallManager* look = motion->GetComponent<BallManager>();
    // A shattered ball casts nothing.
    const bool shown = !(look && look->IsKilled());
    quad->SetEnabled(shown);
    if (!shown) return;

    const engine::Vector3 at = motion->transform().position();
    // The floor the ball bounces on (or, driven down, the ball's own lowest point).
    const float floor = motion->Pos().y;
    const float up = engine::Mathf::Clamp01((at.y - floor) / std::max(0.01f, hopHeight));
    transform().SetPosition({at.x, floor + lift, at.z});
    const float s = size * (1 - 0.4f * up);
    transform().SetLocalScale({s, s, s});
    if (auto m = quad->material()) m->SetColor({0.05f, 0.02f, 0.12f, darkness * (1 - 0.65f * up)});
}

}  // namespace spindle
