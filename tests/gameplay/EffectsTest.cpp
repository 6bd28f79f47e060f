/*
 * Drives timed effects frame by frame and checks the state they leave on a scene object. An effect
 * is handed to the runner with EffectPlus, starts in a later frame, writes its eased value to its
 * target while its duration lasts, and then leaves the queue. Effects play in turn unless their
 * last constructor flag lets the next one run beside them. With 1/64 s frames, a 0.25 s effect
 * needs one frame to start and 16 more to end, so the frame counts in the tests are chosen around
 * 17.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/BallEffectManager.h"
#include "gameplay/GravityManage.h"
#include "gameplay/ManageOpaciy.h"
#include "gameplay/MoveManager.h"
#include "gameplay/OnMoving.h"
#include "gameplay/OnStart.h"
#include "gameplay/RigidBodyOnMoving.h"
#include "gameplay/RotationOnTransform.h"
#include "gameplay/RotationOnTransformScale.h"
#include "gameplay/RotationOnTransformX.h"
#include "gameplay/RotationOnTransformY.h"
#include "gameplay/RotationOnTransformZ.h"
#include "gameplay/Score.h"
#include "gameplay/TextureChanger.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using namespace engine;
using namespace spindle;

// Frames of 1/64 s: exact in binary, so durations of 0.25 s end on a frame.
constexpr double kFrame = 1.0 / 64.0;

// Member order matters: the engine is constructed first and destroyed last, so the target and its
// runner are created while it exists. The raw pointers own nothing.
struct EffectWorld {
    Engine engine{EngineConfig{kFrame, 1}};
    SceneObject* target = SceneObject::Create("Target");
    BallEffectManager* runner = target->AddComponent<BallEffectManager>();
    EffectWorld() { engine.Frame(); }  // game time starts moving
};

TEST(Effects, TheCurveEasesOutAndEndsOnOne) {
    EffectWorld w;
    // This effect is never given to the runner: after Start, its curve follows the engine's game
    // time alone.
    auto e = std::make_shared<EffectManager>(1.0f);
    EXPECT_EQ(e->GetEffect(), 0);
    EXPECT_EQ(e->GetLifeTime(), 0);
    e->Start();
    struct Point {
        int frames;
        float value;
    };
    int done = 0;
    // The frame counts are totals since Start, so each turn runs only the difference: 16, 16, 32
    // and 16 frames. The curve is the sine of a quarter turn times the elapsed share: 16 frames
    // are 0.25 of the second, giving sin(pi/8), about 0.383. Frame 80 lies past the end and must
    // still read 1.
    for (Point p : {Point{16, std::sin(3.14159265f / 8)}, Point{32, std::sin(3.14159265f / 4)}, Point{64, 1},
                    Point{80, 1}}) {
        w.engine.RunFrames(p.frames - done);
        done = p.frames;
        EXPECT_NEAR(e->GetEffect(), p.value, 1e-4f) << p.frames;
    }
    EXPECT_NEAR(std::sin(3.14159265f / 8), 0.383f, 1e-3f);
    EXPECT_TRUE(e->IsEnd());

    // No duration: never ends, the curve stays 0.
    auto forever = std::make_shared<RotationOnTransformScale>(1.0f, 2.0f, -1.0f, false);
    w.runner->EffectPlus(forever);
    // 300 frames are about 4.7 s. As the curve stays at 0, the scale is held at its start value of
    // 1 and never moves towards 2.
    w.engine.RunFrames(300);
    EXPECT_EQ(w.runner->ballEffects.size(), 1u);
    EXPECT_FALSE(forever->IsEnd());
    EXPECT_EQ(forever->GetEffect(), 0);
    EXPECT_EQ(w.target->transform().localScale(), Vector3(1, 1, 1));
}

TEST(Effects, QueuedEffectsPlayOneAfterTheOtherUnlessTheyLetTheNextRunBeside) {
    EffectWorld w;
    Transform& t = w.target->transform();
    // Two moves in turn: the second starts in the frame the first ends, from where that left it.
    auto first = std::make_shared<MoveManager>(Vector3(1, 0, 0), 0.25f, false);
    // MoveManager adds an offset, while OnMoving takes an end position: starting from (1, 0, 0) it
    // must finish at (1, 2, 0), where an offset would lead to (2, 2, 0).
    auto second = std::make_shared<OnMoving>(Vector3(1, 2, 0), true, 0.25f, false);
    w.runner->EffectPlus(first);
    w.runner->EffectPlus(second);
    EXPECT_TRUE(w.runner->ThisEffect());
    // With two effects queued, BgEffect returns the one added last.
    EXPECT_EQ(w.runner->BgEffect(), second);
    w.engine.RunFrames(8);
    EXPECT_TRUE(first->isStarted());
    EXPECT_FALSE(second->isStarted());
    // The first of the 8 frames only starts the move, so 7/16 of its time has passed. The eased
    // curve is then at about 0.63, whereas linear motion would still be below 0.5.
    EXPECT_GT(t.localPosition().x, 0.5f);
    w.engine.RunFrames(9);  // 0.25 s after its start: the first ends exactly on its offset
    EXPECT_EQ(w.runner->ballEffects.size(), 1u);
    EXPECT_TRUE(second->isStarted());
    EXPECT_TRUE(Vector3::Approximately(second->startPos(), {1, 0, 0}));
    w.engine.RunFrames(16);
    EXPECT_FALSE(w.runner->ThisEffect());
    EXPECT_TRUE(Vector3::Approximately(t.localPosition(), {1, 2, 0}));

    // Side by side: a spin that lets the next run beside it, and a scale.
    auto spin = std::make_shared<RotationOnTransformY>(0, 90, 0.25f, true);
    auto grow = std::make_shared<RotationOnTransformScale>(Vector3(1, 1, 1), Vector3(2, 1, 2), 0.5f, false);
    w.runner->EffectPlus(spin);
    w.runner->EffectPlus(grow);
    // Had the flag on the spin been false, the scale would still be waiting for it after 4 frames.
    w.engine.RunFrames(4);
    EXPECT_TRUE(spin->isStarted());
    EXPECT_TRUE(grow->isStarted());
    // The longer effect sets the count: 0.5 s is 32 frames after the start, and 44 have run in
    // total by now.
    w.engine.RunFrames(40);
    EXPECT_NEAR(t.localEulerAngles().y, 90, 1e-3f);
    EXPECT_TRUE(Vector3::Approximately(t.localScale(), {2, 1, 2}));
    EXPECT_FALSE(w.runner->ThisEffect());

    w.runner->EffectPlus(std::make_shared<MoveManager>(Vector3(0, 1, 0), 1.0f, false));
    // No frame has run since EffectPlus, so this drops an effect that has not started yet.
    w.runner->EffectClean();
    EXPECT_FALSE(w.runner->ThisEffect());
    EXPECT_EQ(w.runner->BgEffect(), nullptr);
}

TEST(Effects, RotationsEndExactlyOnTheirAnglesAndSingleAxesKeepTheOthers) {
    EffectWorld w;
    Transform& t = w.target->transform();
    w.runner->EffectPlus(
        std::make_shared<RotationOnTransform>(Vector3(0, 0, 0), Vector3(20, 40, 0), 0.25f, false));
    w.engine.RunFrames(20);
    // The angle between two quaternions is compared because different Euler triples can describe
    // the same rotation.
    EXPECT_LT(Quaternion::Angle(t.localRotation(), Quaternion::Euler(20, 40, 0)), 1e-3f);

    t.SetLocalEulerAngles({10, 20, 30});
    // The X effect ends at frame 17 and the Z effect 16 frames later, within the 40 run below. Z
    // must keep the 50 degrees that X left behind, and both must keep the 20 degrees on y.
    w.runner->EffectPlus(std::make_shared<RotationOnTransformX>(10, 50, 0.25f, false));
    w.runner->EffectPlus(std::make_shared<RotationOnTransformZ>(30, 80, 0.25f, false));
    w.engine.RunFrames(40);
    Vector3 e = t.localEulerAngles();
    EXPECT_NEAR(e.x, 50, 1e-2f);
    EXPECT_NEAR(e.y, 20, 1e-2f);
    EXPECT_NEAR(e.z, 80, 1e-2f);
}

TEST(Effects, TheRigidBodyMoveGoesThroughThePhysics) {
    EffectWorld w;
    auto* body = w.target->AddComponent<Rigidbody>();
    // Without gravity, the effect is the only thing that moves the body, so the heights below
    // depend on it alone.
    body->SetUseGravity(false);
    w.target->AddComponent<SphereCollider>()->SetRadius(0.1f);
    w.target->transform().SetPosition({0, 1, 0});
    auto move = std::make_shared<RigidBodyOnMoving>(Vector3(0, 0.3f, 0), 0.25f, false);
    w.runner->EffectPlus(move);
    w.engine.RunFrames(8);
    EXPECT_TRUE(Vector3::Approximately(move->startPos(), {0, 1, 0}));
    EXPECT_TRUE(Vector3::Approximately(move->endPos(), {0, 0.3f, 0}));
    // A move, not a teleport: the object stands where the last physics step took it.
    const float midway = w.target->transform().position().y;
    EXPECT_LT(midway, 1.0f);
    EXPECT_GT(midway, 0.3f);
    // It lags the curve: this frame's target is reached at the next physics step.
    EXPECT_GT(midway, 1.0f + (0.3f - 1.0f) * move->GetEffect() + 1e-3f);
    // The move ends at frame 17; the frames after that give the physics the step it needs to catch
    // up with the last target.
    w.engine.RunFrames(30);
    EXPECT_NEAR(w.target->transform().position().y, 0.3f, 1e-3f);
}

TEST(Effects, OpacityTextAndSpriteEffectsWorkOnTheirComponents) {
    EffectWorld w;
    auto* image = w.target->AddComponent<Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1};
    auto fade = std::make_shared<ManageOpaciy>(1.0f, 0.0f, 0.25f, false);
    w.runner->EffectPlus(fade);
    w.engine.RunFrames(20);
    EXPECT_NEAR(image->color.a, 0, 1e-5f);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);

    // Score: 0, rising numbers, and exactly the target at the end.
    auto* label = w.target->AddComponent<Text>();
    // 0.4 s is 25.6 frames, so the end falls between two frames and the last number must still be
    // exactly 7. The 40 frames below leave room for that.
    w.runner->EffectPlus(std::make_shared<Score>(0, 7, 0.4f));
    std::vector<int> shown;
    for (int i = 0; i < 40; ++i) {
        w.engine.Frame();
        // The text has to be a number from the first frame on, because stoi throws on anything
        // else.
        shown.push_back(std::stoi(label->text));
    }
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 7);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);

    // The sprite changes once the time is up, keeping the shown rectangle.
    SceneObject* pic = SceneObject::Create("Picture");
    auto* sprite = pic->AddComponent<SpriteRenderer>();
    auto oldTex = Texture::Create(64, 64);
    sprite->SetSprite(Sprite::Create(oldTex, Rect(8, 8, 32, 16), {0, 0}));
    auto newTex = Texture::Create(64, 64, "New");
    // The sprite is passed in directly, so the effect changes an object other than the one its
    // runner sits on.
    w.runner->EffectPlus(std::make_shared<TextureChanger>(sprite, newTex, 0.25f, false));
    w.engine.RunFrames(8);
    EXPECT_EQ(sprite->sprite()->texture(), oldTex);
    w.engine.RunFrames(12);
    EXPECT_EQ(sprite->sprite()->texture(), newTex);
    EXPECT_EQ(sprite->sprite()->rect(), Rect(8, 8, 32, 16));
    // The pivot is not carried over: the old sprite had (0, 0), the new one is centred.
    EXPECT_EQ(sprite->sprite()->pivot(), Vector2(0.5f, 0.5f));
}

TEST(Effects, DelayedSwitchThrowAndChildTargets) {
    EffectWorld w;
    SceneObject* child = SceneObject::Create("Flag", w.target);
    auto off = std::make_shared<OnStart>(false, 0.25f, false);
    // The effect then acts on the child with this name instead of on the runner's own object.
    off->SetobjTar("Flag");
    LogCapture log;
    w.runner->EffectPlus(off);
    w.engine.RunFrames(8);
    EXPECT_TRUE(child->activeSelf());
    w.engine.RunFrames(12);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(off->GetTargetObj(), child);
    EXPECT_EQ(log.Count("Enter"), 1u);  // the child is looked up once

    auto missing = std::make_shared<MoveManager>(Vector3(1, 0, 0), 0.25f, false);
    missing->SetobjTar("Nothing");
    w.runner->EffectPlus(missing);
    w.engine.RunFrames(20);
    // When no child has the name, the move does not fall back to the runner's object, which stays
    // exactly where it was.
    EXPECT_EQ(w.target->transform().localPosition(), Vector3::zero());

    // A throw: up first, then falling under its gravity, beside the next effect.
    auto toss = std::make_shared<GravityManage>();
    EXPECT_TRUE(toss->IsNext());
    w.runner->EffectPlus(toss);
    // The toss can only rise in these 10 frames because the move without a target has already left
    // the queue.
    w.engine.RunFrames(10);
    const float risen = w.target->transform().position().y;
    EXPECT_GT(risen, 0);
    w.engine.RunFrames(200);
    EXPECT_LT(toss->velocity().y, 0);
    EXPECT_FALSE(w.runner->ThisEffect());
}

TEST(Effects, ACopiedRunnerStartsEmpty) {
    EffectWorld w;
    w.runner->EffectPlus(std::make_shared<MoveManager>(Vector3(1, 0, 0), 1.0f, false));
    SceneObject* copy = Instantiate(*w.target);
    // The copy gets a runner of its own without the queued move, and the original keeps its move,
    // so copying neither shares nor drains the queue.
    EXPECT_FALSE(copy->GetComponent<BallEffectManager>()->ThisEffect());
    EXPECT_TRUE(w.runner->ThisEffect());
}

}  // namespace
