/*
 * Carries out the visible side of the ball's life: tinting it and its trail, tumbling it at a
 * bounce and breaking it up at death. BallManager makes these calls; ballKiller hides the sphere
 * and remembers the spawned pieces, which Reset later destroys. The colour kept by ColorSetting is
 * also the one a plain ball's pieces take.
 */
#include "gameplay/BallCoverManager.h"

#include <memory>

#include "gameplay/BallEffectManager.h"
#include "gameplay/BallManager.h"
#include "gameplay/RotationOnTransform.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace spindle {

using engine::Random;
using engine::Vector3;

void BallCoverManager::Reset() {
    // A restored ball takes its shattered pieces away with it rather than leaving them about.
    if (engine::SceneObject* old = objOfPart.get()) engine::Destroy(old);
    objOfPart = nullptr;
    if (isCusColor) ColorSetting(color);
}

void BallCoverManager::ColorSetting(const engine::Color& col) {
    // A cover with its own colour ignores the argument, so Reset can hand that colour back in just
    // to reapply the alpha and the trail.
    if (!isCusColor) color = col;
    color.a = 0.8f;
    if (auto* trail = GetComponentInChildren<engine::TrailRenderer>(true)) trail->startColor = color;
}

void BallCoverManager::TrailSetting(bool start) {
    if (engine::SceneObject* trail = trailObj.get()) trail->SetActive(start);
}

// Remembers only the newest set of pieces, so Reset has to come between two calls;
// BallManager::BallKill ensures this with its ballKill flag.
void BallCoverManager::ballKiller() {
    if (engine::SceneObject* sphere = sphereObj.get()) sphere->SetActive(false);
    engine::SceneObject* templ = partObject.get();
    if (!templ) return;
    engine::SceneObject* made = engine::Instantiate(*templ, sceneObject());
    made->transform().SetLocalPosition(Vector3::zero());
    objOfPart = made;

    const BallManager* ball = GetComponentInParent<BallManager>();
    const int skin = ball ? ball->noOfBall : 0;
    const bool single = made->childCount() == 1;
    for (const auto& child : made->children()) {
        engine::SceneObject* piece = child;
        if (!isCusColor)
            if (auto* r = piece->GetComponent<engine::MeshRenderer>()) {
                // Skin 1 takes entry 0; a skin past the end of the list keeps the template's
                // material.
                if (skin > 0 && static_cast<size_t>(skin) <= ballsMaterial.size())
                    r->SetSharedMaterial(ballsMaterial[static_cast<size_t>(skin - 1)]);
                else if (skin == 0)
                    if (auto m = r->material()) m->SetColor(color);
            }
        auto* body = piece->GetComponent<engine::Rigidbody>();
        // The draws are made one by one: their order is part of the run's random sequence.
        const float up = Random::Range(0.2f, 0.6f);
        const float side = Random::Range(-0.6f, 0.6f);
        if (body) body->SetVelocity(Vector3::up() * up + Vector3::right() * side + Vector3::back());
        // A lone piece may spin nearly twenty times faster than one of several: up to 88 against
        // about 4.6.
        const float spinUp = single ? Random::Range(-88.0f, 88.0f) : Random::Range(-4.5f, 4.6f);
        const float spinSide = single ? Random::Range(-88.0f, 88.0f) : Random::Range(-4.6f, 4.6f);
        if (body)
            body->SetAngularVelocity(Vector3::up() * spinUp + Vector3::right() * spinSide + Vector3::back());
    }
}

void BallCoverManager::ballJumping() {
    // Drawn before the early returns, so each bounce uses two random numbers even with no sphere
    // to turn.
    const float rx = Random::Range(-99.0f, 99.0f);
    const float rz = Random::Range(-99.0f, 99.0f);
    engine::SceneObject* sphere = sphereObj.get();
    if (!sphere) return;
    auto* fx = sphere->GetComponent<BallEffectManager>();
    if (!fx) return;
    const Vector3 from = sphere->transform().localEulerAngles();
    fx->EffectPlus(
        std::make_shared<RotationOnTransform>(from, Vector3(from.x + rx, from.y, from.z + rz), 0.33f, true));
}

}  // namespace spindle
