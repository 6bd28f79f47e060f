/*
 * Checks the life of particle systems: when bursts are born, when play and emission end, which
 * stop action follows and when, and how particles age, fall and fade. MakeBurst sets up a short
 * burst that waits for Play(), and the tests then advance the engine by frames or seconds and look
 * at the state between. Object handles show whether a stop action has removed the object, since
 * the raw pointers can't be used after that. The last case plays one effect twice, seen and
 * unseen, and compares the two frame by frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace {

// The bounce burst: one burst of 12, no continuous emission, short lives, destroyed when done.
// Set up while its object is off, as a scene would have it, so it does not play on awake first.
ParticleSystem* MakeBurst(SceneObject* o, ParticleSystem::StopAction action) {
    // Remembered and restored at the end, so an object handed in switched off, such as a template,
    // stays off.
    bool active = o->activeSelf();
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->main.duration = 0.2f;
    p->main.startLifetime = {0.3f, 0.5f};
    p->main.startSpeed = {1, 2};
    p->main.playOnAwake = false;
    p->main.stopAction = action;
    // No steady emission, so the burst is the only source and exactly 12 particles are expected.
    p->emission.rateOverTime = 0;
    p->emission.bursts = {{0, 12, 1, 0.01f}};
    o->SetActive(active);
    return p;
}

TEST(RenderParticleTest, BurstWithTheDestroyActionRemovesItsObjectAfterItsLastParticle) {
    Engine engine;
    SceneObject* effect = SceneObject::Create("KillEffect");
    ParticleSystem* p = MakeBurst(effect, ParticleSystem::StopAction::Destroy);
    // Turns false once the object is destroyed. The effect and p pointers must not be followed
    // after that, which is why the check further down is an ASSERT.
    Ref<SceneObject> handle(effect);
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    engine.Frame();
    EXPECT_EQ(p->particleCount(), 12);
    // 0.25 s is past the duration of 0.2 s but short of the shortest life of 0.3 s, so emission is
    // over while particles still live.
    engine.RunFor(0.25);
    ASSERT_TRUE(handle) << "particles still live after the emission ended";
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting());
    engine.RunFor(0.35);
    EXPECT_FALSE(handle) << "the object goes once the longest life (0.5 s) is over";
}

TEST(RenderParticleTest, BurstsCopiedAtEveryBounceDoNotPileUp) {
    Engine engine;
    SceneObject* tpl = SceneObject::Create("KillEffect");
    tpl->SetActive(false);
    MakeBurst(tpl, ParticleSystem::StopAction::Destroy);
    // The copies start 0.1 s apart and live up to 0.5 s, so several overlap. The 1.0 s after the
    // loop is enough for the last one to finish.
    for (int bounce = 0; bounce < 20; ++bounce) {
        SceneObject* copy = Instantiate(tpl);
        copy->SetActive(true);
        copy->GetComponent<ParticleSystem>()->Play();
        engine.RunFor(0.1);
    }
    engine.RunFor(1.0);
    EXPECT_EQ(engine.FindObjects("KillEffect", true).size(), 1u) << "only the inactive original is left";
}

TEST(RenderParticleTest, StopEndsPlayAtOnceAndTheDisableActionRunsWhenTheLastParticleDies) {
    Engine engine;
    SceneObject* o = SceneObject::Create("Fire");
    auto* p = o->AddComponent<ParticleSystem>();
    p->main.loop = true;
    p->main.startLifetime = 0.4f;
    // The object is active, so the system is already playing when these settings change; the
    // particle count below shows that rate and lifetime take effect all the same.
    p->main.stopAction = ParticleSystem::StopAction::Disable;
    p->emission.rateOverTime = 50;
    // playOnAwake: playing from its first enable.
    EXPECT_TRUE(p->isPlaying());
    engine.RunFor(2.0);
    EXPECT_TRUE(p->isPlaying()) << "a looping system plays on";
    EXPECT_NEAR(p->particleCount(), 20, 3) << "50 a second living 0.4 s";
    p->Stop();
    // Two separate states: isPlaying ends with the call to Stop, while isStopped waits for the
    // last particle. The run of 0.5 s below outlasts the life of 0.4 s, and then the object is
    // switched off.
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isStopped()) << "its particles still fly";
    EXPECT_TRUE(o->activeSelf());
    engine.RunFor(0.5);
    EXPECT_FALSE(o->activeSelf());

    o->SetActive(true);
    EXPECT_TRUE(p->isPlaying()) << "playing again when switched on";
    // Clearing removes the particles too, so the system counts as stopped without running another
    // frame.
    p->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(p->isStopped());
}

TEST(RenderParticleTest, ASystemNeverPlayedHasNoStopActionAndPlayingDoesNotTouchTheGlobalRandom) {
    Engine engine;
    SceneObject* idle = SceneObject::Create("idle");
    // It has the Destroy action but is never played, so it must survive the second that runs
    // below.
    MakeBurst(idle, ParticleSystem::StopAction::Destroy);
    Ref<SceneObject> idleHandle(idle);

    Random::InitState(42);
    RandomState before = Random::state();
    SceneObject* o = SceneObject::Create("o");
    ParticleSystem* p = MakeBurst(o, ParticleSystem::StopAction::None);
    // The sphere shape and the range between two colours give the system values to pick at random;
    // without them an untouched global state would prove little.
    p->shape.kind = ParticleSystem::ShapeKind::Sphere;
    p->main.startColor = {1, 0, 0, 1};
    p->main.startColorMax = {0, 0, 1, 1};
    p->Play();
    engine.RunFor(1.0);
    EXPECT_EQ(Random::state(), before);
    EXPECT_TRUE(idleHandle);
    EXPECT_TRUE(p->isStopped());
}

TEST(RenderParticleTest, ParticlesFallWithGravityAndFadeOverTheirLife) {
    Engine engine;
    SceneObject* o = SceneObject::Create("o");
    ParticleSystem* p = MakeBurst(o, ParticleSystem::StopAction::None);
    // A fixed life of 1 s makes age in seconds equal the share of life used, so the expected alpha
    // is simply 1 - age.
    p->main.startLifetime = 1.0f;
    // With no speed and no shape, every particle starts at the object's place and gravity alone
    // moves it.
    p->main.startSpeed = 0.0f;
    p->main.gravityModifier = 1.0f;
    p->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    p->shape.enabled = false;
    p->colorOverLifetime.enabled = true;
    p->sizeOverLifetime.enabled = true;
    o->transform().SetPosition({0, 5, 0});
    p->Play();
    engine.Frame();
    ASSERT_EQ(p->particleCount(), 12);
    engine.RunFor(0.5);
    const auto& q = p->particles()[0];
    EXPECT_LT(p->WorldPosition(q).y, 5.0f - 0.9f);  // about g t^2 / 2 = 1.2 after 0.5 s
    EXPECT_NEAR(p->CurrentColor(q).a, 1.0f - q.age, 1e-4f);
    EXPECT_LT(p->CurrentSize(q), q.size);
}

// A headless run that shows nothing moves no particles, but they are born, age and die as in one
// whose frames are seen: the same particles frame by frame, and the same end of the system.
TEST(RenderParticleTest, UnseenParticlesStandStillButLiveAndDieAsSeenOnes) {
    struct Frame {
        std::vector<float> ages;
        bool alive = false;
        Vector3 first;
    };
    auto play = [](bool seen) {
        // Both runs use the same configuration, so being seen is the only difference between them.
        // At 1/60 s a frame, the 60 frames below make one second.
        Engine engine{EngineConfig{1.0 / 60.0, 77}};
        RenderSystem* renderer = RenderSystem::Install(engine, RenderSystem::Backend::Null);
        // The Null backend serves both runs; this call is what makes the frames of one run count
        // as seen.
        if (seen) renderer->CountFrames();
        SceneObject* o = SceneObject::Create("Sparks");
        Ref<SceneObject> handle(o);
        ParticleSystem* p = MakeBurst(o, ParticleSystem::StopAction::Destroy);
        p->emission.rateOverTime = 40;
        p->main.gravityModifier = 1;
        p->Play();
        std::vector<Frame> frames;
        for (int i = 0; i < 60; ++i) {
            engine.Frame();
            Frame f;
            f.alive = static_cast<bool>(handle);
            // Once the object is gone p must not be touched, so later frames keep an empty list
            // and a zero position.
            if (f.alive)
                for (const ParticleSystem::Particle& q : p->particles()) f.ages.push_back(q.age);
            if (f.alive && !p->particles().empty()) f.first = p->particles().front().position;
            frames.push_back(f);
        }
        return frames;
    };
    const std::vector<Frame> seen = play(true), unseen = play(false);
    ASSERT_EQ(seen.size(), unseen.size());
    bool moved = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(unseen[i].alive, seen[i].alive) << "frame " << i;
        // Ages are compared exactly, without a tolerance, so both runs must take the same steps in
        // time.
        EXPECT_EQ(unseen[i].ages, seen[i].ages) << "frame " << i;
        moved = moved || !(unseen[i].first == seen[i].first);
    }
    // Index 5 is the sixth frame, 0.1 s in. The last birth can come at 0.2 s and the longest life
    // is 0.5 s, so the end is due near 0.7 s.
    EXPECT_TRUE(seen[5].alive);
    EXPECT_FALSE(seen.back().alive) << "the system ends within the second";
    EXPECT_TRUE(moved) << "seen particles move, unseen ones stand where they were born";
}

}  // namespace
