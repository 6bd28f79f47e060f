/*
 * Turns two kinds of contact with the ring into game events. The trigger contact ends fire mode
 * and may leave a splat; the solid collision starts the particles and, for an object with ball
 * motion, runs the win sequence. Both paths paint through FinisherMadeInq, and the win is forced
 * to paint while the trigger is not. State lasting between contacts is cnt, for the particles, and
 * partObj, for the win.
 */
#include "gameplay/FinisherLineManage.h"

#include <memory>

#include "decals/Decel.h"
#include "feedback/SoundsSystemManager.h"
#include "gameplay/BallEffectManager.h"
#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/FigurePartManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/RotationOnTransformScale.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "progress/CoinCounter.h"

namespace spindle {

void FinisherLineManage::Start() {
    if (auto* p = particleSystem1.get()) p->Stop();
    if (auto* p = particleSystem2.get()) p->Stop();
}

void FinisherLineManage::SetColor(const engine::Color& col) {
    if (engine::MeshRenderer* top = topFinishObj.get())
        if (auto m = top->material()) m->SetColor(col);
}

void FinisherLineManage::OnCollisionEnter(const engine::Collision& collision) {
    engine::Log::Info("Complete");
    // This runs before the check for a ball, so the first collision of any object starts the
    // particles; cnt keeps later ones from replaying them.
    if (cnt == 0) {
        cnt = 1;
        if (auto* p = particleSystem1.get()) {
            p->sceneObject()->SetActive(true);
            p->Play();
        }
        if (auto* p = particleSystem2.get()) p->Play();
    }
    engine::SceneObject* hit = collision.sceneObject;
    BallMovingManager* mover = hit ? hit->GetComponent<BallMovingManager>() : nullptr;
    engine::SceneObject* reward = partObj.get();
    // Once partObj is cleared below, a further bounce on the ring returns here, so coins are not
    // paid twice.
    if (!mover || !reward) return;

    GameManager* gm = GameManager::Instance();
    // Coins are added before GameComplete stores the next level; without a round controller the
    // amount is 0.
    if (CoinCounter* wallet = CoinCounter::Instance()) wallet->AddCoins(gm ? gm->cntStar : 0);
    mover->BallMovingUp(false);
    if (gm) gm->GameComplete();

    engine::SceneObject* shown = engine::Instantiate(*reward, sceneObject());
    shown->SetActive(true);
    shown->transform().SetLocalPosition(engine::Vector3::zero());
    rewardShown = shown;
    partObj = nullptr;
    FinisherEffect();
    FinisherMadeInq(hit->GetComponentInChildren<Decel>(), hit->GetComponent<BallManager>(), true);
}

void FinisherLineManage::OnTriggerEnter(engine::Collider& other) {
    engine::Log::Info("This is a");
    engine::SceneObject* hit = other.sceneObject();
    // The ball is searched for upwards because the collider may sit on a child of it, while the
    // splat marker must be on the touched object itself.
    BallManager* ball = hit->GetComponentInParent<BallManager>();
    if (ball && ball->IsFireMode()) ball->ShootMode(false);
    if (Decel* marker = hit->GetComponent<Decel>()) FinisherMadeInq(marker, ball, false);
}

void FinisherLineManage::FinisherMadeInq(Decel* dec, BallManager* ballManaged, bool isFor) {
    if (!dec || !ballManaged) return;
    BallMovingManager* mover = ballManaged->GetComponent<BallMovingManager>();
    if (!mover) return;
    FigurePartManager::FigureInqMaker(dec->sceneObject(), &transform(), mover, ballManaged,
                                      {engine::Mathf::PI / 2, 0, 0}, isFor);
}

void FinisherLineManage::FinisherEffect() {
    engine::SceneObject* body = finishObj.get();
    auto* fx = body ? body->GetComponent<BallEffectManager>() : nullptr;
    // A pulse begun during another would take a half-scaled size as s and leave the ring at it for
    // good.
    if (!fx || fx->ThisEffect()) return;
    const engine::Vector3 s = body->transform().localScale();
    // Only x and z are scaled, so the ring keeps its thickness. Each step starts at the scale
    // where the previous one ends, and the last returns to s: a width of 2 goes to 2.4, 1.84, 2.1
    // and back to 2.
    auto at = [&](float k) { return engine::Vector3{s.x * k, s.y, s.z * k}; };
    fx->EffectPlus(std::make_shared<RotationOnTransformScale>(s, at(1.2f), 0.2f, false));
    fx->EffectPlus(std::make_shared<RotationOnTransformScale>(at(1.2f), at(0.92f), 0.15f, false));
    fx->EffectPlus(std::make_shared<RotationOnTransformScale>(at(0.92f), at(1.05f), 0.1f, false));
    fx->EffectPlus(std::make_shared<RotationOnTransformScale>(at(1.05f), s, 0.06f, false));
    SoundsSystemManager::IsPlay("Ball2", 0);
}

}  // namespace spindle
