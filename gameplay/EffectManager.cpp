/*
 * Keeps the clock, progress curve and target lookup that timed effects share. Starting an effect
 * stamps the game time, and its age, end and progress are worked out from that stamp whenever they
 * are asked for, so there is no counter to advance.
 */
#include "gameplay/EffectManager.h"

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace spindle {

EffectManager::EffectManager(float tim) : timeEff(tim) {}

EffectManager::EffectManager(float tim, bool isNext) : isnNext(isNext), timeEff(tim) {}

void EffectManager::MarkStarted() {
    isStart = true;
    timeOn = engine::Time::time();
}

void EffectManager::Start() {
    MarkStarted();
    onStart();
}

float EffectManager::GetLifeTime() const {
    return isStart ? engine::Time::time() - timeOn : 0.0f;
}

bool EffectManager::IsEnd() const {
    // -1 is "no duration": such an effect runs until its runner is cleaned.
    if (timeEff < 0) return false;
    return GetLifeTime() >= timeEff;
}

float EffectManager::GetEffect() const {
    if (timeEff < 0) return 0;
    // Returning early for 0 also keeps the division below from dividing by zero. With a duration
    // of 0.5, an age of 0.25 gives sin(pi / 4), about 0.71.
    if (timeEff == 0) return 1;
    float t = engine::Mathf::Clamp01(GetLifeTime() / timeEff);
    return std::sin(t * engine::Mathf::PI / 2);
}

void EffectManager::SetTargetObj(engine::SceneObject* go) {
    tar = go;
    // The child found belongs to the old target, so it is forgotten and GetTargetObj searches the
    // new one.
    tarSub = nullptr;
}

engine::SceneObject* EffectManager::GetTargetObj() {
    engine::SceneObject* t = tar.get();
    if (objTar.empty() || !t) return t;
    // A failed search leaves this empty, so the children are searched again on the next call.
    if (!tarSub) {
        engine::Log::Info("Enter");
        for (auto& child : t->children())
            if (child->name() == objTar) {
                tarSub = child;
                break;
            }
    }
    return tarSub.get();
}

void SetLocalEulerAxis(engine::SceneObject& object, int axis, float degrees) {
    engine::Transform& t = object.transform();
    engine::Vector3 angles = t.localEulerAngles();
    angles[axis] = degrees;
    t.SetLocalEulerAngles(angles);
}

}  // namespace spindle
