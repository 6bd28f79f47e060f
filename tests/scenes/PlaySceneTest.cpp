// The "Play" scene built in the test's own engine: what the round controller and the tower builder
// find there, and the round's restart on it.

#include <gtest/gtest.h>

#include <set>

#include "gameplay/BackgroundColorManager.h"
#include "gameplay/BallEffectManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/FigureManager.h"
#include "gameplay/FigurePartManager.h"
#include "gameplay/FigureShapeManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/RoadManager.h"
#include "gameplay/SkinMananger.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"
#include "progress/ManageStat.h"
#include "scenes/PlayScene.h"
#include "scenes/PlaySceneData.h"
#include "screens/GameUiManager.h"

namespace {

using namespace engine;
using namespace spindle;

struct PlayWorld {
    PreferenceStore store{""};
    Engine engine{EngineConfig{1.0 / 60.0, 4242}};
    LogCapture log;
    GameManager* game = nullptr;

    explicit PlayWorld(int level = 0) {
        PreferenceStore::SetCurrent(&store);
        if (level > 0) store.SetInt("curr_level", level);
        engine.RegisterScene("Play", BuildPlayScene);
        engine.LoadSceneNow("Play");
        engine.Frame();
        game = GameManager::Instance();
    }
    ~PlayWorld() { PreferenceStore::SetCurrent(nullptr); }

    SceneObject* Ball() const { return engine.FindObject("Ball"); }
    RoadManager* Road() const { return game->roadBuilderObj.get(); }
};

const std::set<std::string> kTemplateNames{
    "Figure_New_1_GG",  "Figure_New_2",     "Figure_New_3",     "Figure_New_4",
    "Figure_New_5",     "Figure_New_6",     "Figure_New_7_GG",  "Figure_New_8_GG",
    "Figure_New_9_GG",  "Figure_New_10",    "Figure_New_10_GG", "Figure_New_11",
    "Figure_New_11_GG", "Figure_New_12_GG", "Figure_New_13",    "Figure_New_14"};

TEST(PlayScene, TheFirstRoundIsLevelOneOnTheFirstLayoutInThePalettesColours) {
    PlayWorld w;
    ASSERT_TRUE(w.game);
    ASSERT_FALSE(w.Road()->roadSetting.empty());
    EXPECT_EQ(w.game->floors(), w.Road()->roadSetting.front().len);
    EXPECT_EQ(w.game->smashed(), 0);
    EXPECT_FALSE(w.game->finished());
    EXPECT_EQ(w.Road()->partObj->childCount(), static_cast<size_t>(w.game->floors()) + 1);  // and the finish
    EXPECT_TRUE(w.log.Contains("GetShapes [Figure_New_"));
    EXPECT_EQ(w.log.Count("LevelComplete"), 1u);
    EXPECT_EQ(Application::targetFrameRate(), 60);

    // Level 1 takes palette 1: the backdrop's gradient and the floors' colours.
    const ColorSkinManger palette = SkinMananger::Instance()->GiveScreen(1);
    auto* bg = BackgroundColorManager::Instance();
    EXPECT_EQ(bg->material()->GetColor("_Color0"), palette.col1);
    EXPECT_EQ(bg->material()->GetColor("_Color1"), palette.col2);
    auto* top = w.Road()->partObj->GetChild(0)->GetComponent<FigureManager>();
    EXPECT_TRUE(Color::Approximately(top->col1, palette.col5));

    // The ball and the camera rig at the origin; the pitch back at 1 after a physics step.
    EXPECT_EQ(w.Ball()->transform().position(), Vector3::zero());
    EXPECT_EQ(w.game->cameraFollow->transform().position(), Vector3::zero());
    w.engine.RunFrames(3);
    EXPECT_FLOAT_EQ(w.game->smashPitch(), 1);
    EXPECT_TRUE(w.game->starTxt);
    EXPECT_EQ(w.game->starTxt->text, "0");
    EXPECT_TRUE(w.game->starParent);
}

TEST(PlayScene, TheCameraRigEasesAfterTheBall) {
    PlayWorld w;
    // The rig follows the ball's lowest point (its bounce floor), not the bouncing body: floors
    // smashed down to y = -1 put the floor there, whatever height the hop has reached.
    BallMovingManager* motion = w.game->ballMoving.get();
    ASSERT_TRUE(motion);
    motion->EndKillPos({0, -1 + motion->step, 0});
    w.engine.RunFor(0.05);
    const float first = w.game->cameraFollow->transform().position().y;
    EXPECT_LT(first, 0);
    EXPECT_GT(first, -0.3f);  // a tenth of the way per physics step
    w.engine.RunFor(2);
    EXPECT_NEAR(w.game->cameraFollow->transform().position().y, -1, 1e-3f);
    EXPECT_EQ(w.game->cameraFollow->transform().position().x, 0);
    EXPECT_GT(motion->sceneObject()->transform().position().y, -1);  // the ball still hops above it
    // Four floors from the end the rig looks 2.5 higher, ahead of the finish.
    GameUiManager::Instance()->isWinTime = true;
    w.engine.RunFor(2);
    EXPECT_NEAR(w.game->cameraFollow->transform().position().y, 1.5f, 1e-3f);
}

TEST(PlayScene, TheBallsDepthFollowsTheTemplateRows) {
    // Levels whose templates have rows, and one without.
    const std::vector<std::string> shapes = [] {
        PlayWorld probe;
        std::vector<std::string> names;
        for (auto& t : FigureShapeManager::Instance()->figureList) names.push_back(t->name());
        return names;
    }();
    auto levelOf = [&](const std::string& name) {
        for (size_t i = 0; i < shapes.size(); ++i)
            if (shapes[i] == name) return static_cast<int>(i) + static_cast<int>(shapes.size());
        return -1;
    };
    for (auto [name, z] : {std::pair{"Figure_New_14", 0.0f},
                           {"Figure_New_2", 0.1f},
                           {"Figure_New_9_GG", -0.2f},
                           {"Figure_New_8_GG", -0.03f},
                           {"Figure_New_5", 0.0f}}) {
        const int level = levelOf(name);
        ASSERT_GT(level, 0) << name;
        PlayWorld w(level);
        EXPECT_EQ(FigureShapeManager::Instance()->FigureShapeGet(level)->name(), name);
        EXPECT_NEAR(w.Ball()->transform().position().z, z, 1e-6f) << name;
        EXPECT_EQ(w.log.Contains("Enter The Main Shape"), std::string(name) == "Figure_New_9_GG") << name;
    }
    EXPECT_FALSE(GameManager::BallDepth("Figure_New_5").has_value());
}

TEST(PlayScene, TheSixteenTemplatesAreFiguresOfOnePartReadyForTheRing) {
    PlayWorld w;
    const auto& list = FigureShapeManager::Instance()->figureList;
    ASSERT_EQ(list.size(), 16u);
    std::set<std::string> names;
    std::set<const Mesh*> meshes;
    for (const auto& ref : list) {
        const SceneObject* t = ref.get();
        ASSERT_TRUE(t);
        EXPECT_FALSE(t->isLive());
        names.insert(t->name());
        auto* figure = t->GetComponent<FigureManager>();
        ASSERT_TRUE(figure) << t->name();
        EXPECT_GE(figure->partCnt, 4) << t->name();
        EXPECT_LE(figure->partCnt, 10) << t->name();
        EXPECT_TRUE(t->GetComponent<BallEffectManager>()) << t->name();
        ASSERT_EQ(t->childCount(), 1u) << t->name();
        const SceneObject* part = t->GetChild(0);
        auto* p = part->GetComponent<FigurePartManager>();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->figManager.get(), figure);
        ASSERT_TRUE(p->starPrefab);
        EXPECT_EQ(p->meshR.get(), part->GetComponent<MeshRenderer>());
        EXPECT_EQ(p->meshR->materialCount(), 2);
        auto mesh = part->GetComponent<MeshFilter>()->sharedMesh();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->subMeshCount(), 2);
        meshes.insert(mesh.get());
        auto* collider = part->GetComponent<MeshCollider>();
        ASSERT_TRUE(collider);
        EXPECT_TRUE(collider->convex());
        EXPECT_TRUE(collider->isTrigger());
        auto* body = part->GetComponent<Rigidbody>();
        ASSERT_TRUE(body);
        EXPECT_FALSE(body->isKinematic());
        EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeAll);
        EXPECT_TRUE(Vector3::Approximately(part->transform().localScale(), {50, 50, 50}));
    }
    EXPECT_EQ(names, kTemplateNames);
    EXPECT_EQ(meshes.size(), 16u);

    // The layouts are the scene data's, in order.
    const PlaySceneData data = LoadPlaySceneData();
    EXPECT_EQ(w.Road()->roadSetting, data.roadSetting);
    EXPECT_GE(w.Road()->roadRotateSetting.size(), 1u);
    EXPECT_EQ(w.Road()->roadRotateSetting.front(), data.roadRotateSetting.front());
    EXPECT_EQ(SkinMananger::Instance()->listColor.size(), 12u);
}

TEST(PlayScene, FinishRingsCarryTheirPartsForTheFinishLine) {
    PlayWorld w;
    const auto& rings = w.Road()->finishCircle;
    ASSERT_GE(rings.size(), 2u);
    for (const auto& ref : rings) {
        const SceneObject* ring = ref.get();
        ASSERT_TRUE(ring);
        auto colliders = ring->GetComponents<MeshCollider>();
        ASSERT_EQ(colliders.size(), 2u) << ring->name();
        EXPECT_NE(colliders[0]->isTrigger(), colliders[1]->isTrigger());
        const SceneObject* body = ring->Find("RingBody");
        ASSERT_TRUE(body) << ring->name();
        EXPECT_TRUE(body->GetComponent<BallEffectManager>());
        const SceneObject* top = ring->Find("RingBody/Top");
        ASSERT_TRUE(top);
        EXPECT_TRUE(top->GetComponent<MeshRenderer>());
        const SceneObject* c1 = ring->Find("Celebrate1");
        const SceneObject* c2 = ring->Find("Celebrate2");
        ASSERT_TRUE(c1 && c2);
        EXPECT_FALSE(c1->activeSelf());
        EXPECT_FALSE(c1->GetComponent<ParticleSystem>()->main.playOnAwake);
        EXPECT_TRUE(c2->GetComponent<ParticleSystem>());
    }
    // The tower's ring: the last child, one spacing below the last floor, upright.
    SceneObject* placed = w.Road()->partObj->GetChild(40);
    EXPECT_EQ(placed->name().rfind("FinishCircle", 0), 0u);
    EXPECT_NEAR(placed->transform().position().y, -0.28f * 40, 1e-3f);
}

TEST(PlayScene, TheTowerDrawsInAFewInstancedCalls) {
    PreferenceStore store{""};
    PreferenceStore::SetCurrent(&store);
    {
        Engine engine;
        RenderSystem* renderer = RenderSystem::Install(engine, RenderSystem::Backend::Null);
        ASSERT_TRUE(renderer);
        engine.RegisterScene("Play", BuildPlayScene);
        engine.LoadSceneNow("Play");
        engine.RunFrames(2);
        // The whole frame, the menu's pages over the tower included, stays under 60 calls.
        const RenderSystem::Stats whole = renderer->lastFrame();
        EXPECT_LT(whole.drawCalls, 60);
        // The world alone (the interface switched off): thirty floors of parts, walls and stars,
        // the ball and the finish ring, one call per mesh and material kind.
        engine.FindObject("Canvas")->SetActive(false);
        engine.RunFrames(1);
        const RenderSystem::Stats& world = renderer->lastFrame();
        EXPECT_GT(world.instances, 200);
        EXPECT_LT(world.drawCalls, 30);
        EXPECT_LT(world.drawCalls, whole.drawCalls);
        // Light enough for a software rasteriser.
        EXPECT_LT(world.triangles, 120000);
    }
    PreferenceStore::SetCurrent(nullptr);
}

// The marks of the tower's covered floors are read by drawing alone: a headless run that shows
// nothing sets none, one whose frames are counted sets them from its first frame. A part of the
// second floor, under a standing first, is hidden from a camera across the axis once marked.
TEST(PlayScene, TheCoveredFloorsAreMarkedOnlyWhenFramesAreSeen) {
    for (bool counted : {false, true}) {
        PreferenceStore store{""};
        PreferenceStore::SetCurrent(&store);
        {
            Engine engine;
            RenderSystem* renderer = RenderSystem::Install(engine, RenderSystem::Backend::Null);
            if (counted) renderer->CountFrames();
            engine.RegisterScene("Play", BuildPlayScene);
            engine.LoadSceneNow("Play");
            engine.RunFrames(2);
            SceneObject* second = GameManager::Instance()->roadBuilderObj->partObj->GetChild(1);
            ASSERT_TRUE(second);
            int parts = 0, hidden = 0;
            for (SceneObject* part : second->children()) {
                auto* r = part->GetComponent<MeshRenderer>();
                if (!r || !part->GetComponent<FigurePartManager>()) continue;
                const Matrix4x4& model = part->transform().localToWorldMatrix();
                const Vector3 out = model.MultiplyVector(Vector3::up()).normalized();
                ++parts;
                hidden += r->HiddenFrom(part->transform().position() - out * 20, model) ? 1 : 0;
            }
            EXPECT_GT(parts, 0);
            EXPECT_EQ(hidden, counted ? parts : 0) << (counted ? "counted" : "unseen");
        }
        PreferenceStore::SetCurrent(nullptr);
    }
}

}  // namespace
