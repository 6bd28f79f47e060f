#include "gameplay/BallEffectManager.h"

namespace spindle {

std::shared_ptr<EffectManager> BallEffectManager::EffectPlus(std::shared_ptr<EffectManager> eff) {
    if (!eff) return eff;
    eff->SetTargetObj(sceneObject());
    ballEffects.push_back(eff);
    return eff;
}

std::shared_ptr<EffectManager> BallEffectManager::BgEffect() const {
    return ballEffects.empty() ? nullptr : ballEffects.back();
}

void BallEffectManager::EffectChange() {
    size_t i = 0;
    while (i < ballEffects.size()) {
        // Held by value: an effect's update may clean the queue.
        std::shared_ptr<EffectManager> eff = ballEffects[i];
        if (!eff->isStarted()) eff->Start();
        eff->Update();
        if (eff->IsEnd()) {
            // The effect that moves into its place starts in this same frame.
            if (i < ballEffects.size() && ballEffects[i] == eff) ballEffects.erase(ballEffects.begin() + i);
            continue;
        }
        if (!eff->IsNext()) break;
        ++i;
    }
}

}  // namespace spindle
