/*
 * Checks how the scene is dressed: hex colour reading, the two-colour background gradient, the
 * choice of background picture, the camera's widening on tall screens and the snapping swipe list.
 * SceneObject::Create and Random take no engine argument, so the tests that build a scene make
 * their Engine first and then step it by frames or seconds. Two of them also watch the shared
 * random state: a random gradient must advance it, while picking a picture must leave it alone.
 */
#include <gtest/gtest.h>

#include "gameplay/BackgroudManager.h"
#include "gameplay/BackgroundColorManager.h"
#include "gameplay/Swipe_menu.h"
#include "gameplay/UpdateOnCamera.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace engine;
using namespace spindle;

// A leading # or 0x is skipped, then pairs of digits fill red, green, blue and alpha in turn. A
// missing colour pair reads as 0 and a missing alpha as 1, so "#12" gives red 0x12 = 18 of 255 and
// opaque. A pair that is not hex also reads as 0, and the pairs after it still count.
TEST(Dressing, ColorToReadsHexWithOrWithoutMarks) {
    struct Case {
        const char* text;
        Color want;
    };
    const float half = 128.0f / 255.0f;
    for (Case c :
         {Case{"FF8000", {1, half, 0, 1}}, Case{"#FF8000", {1, half, 0, 1}},
          Case{"0x00000080", {0, 0, 0, half}}, Case{"#ffffff", {1, 1, 1, 1}},
          Case{"#12", {18 / 255.0f, 0, 0, 1}}, Case{"zz00ff", {0, 0, 1, 1}}, Case{"", {0, 0, 0, 1}}}) {
        Color got = BackgroundColorManager::ColorTo(c.text);
        EXPECT_NEAR(got.r, c.want.r, 1e-6f) << c.text;
        EXPECT_NEAR(got.g, c.want.g, 1e-6f) << c.text;
        EXPECT_NEAR(got.b, c.want.b, 1e-6f) << c.text;
        EXPECT_NEAR(got.a, c.want.a, 1e-6f) << c.text;
    }
}

TEST(Dressing, TheGradientSwitchesAtOnceOrBlendsOverItsTime) {
    // A frame of 1/64 s is exact in binary, so the summed frame times carry no rounding error into
    // the blend checks.
    Engine e{EngineConfig{1.0 / 64.0, 1}};
    SceneObject* bg = SceneObject::Create("Background");
    auto* sprite = bg->AddComponent<SpriteRenderer>();
    sprite->SetSharedMaterial(Material::Create(Shading::BackgroundGradient));
    auto* manager = bg->AddComponent<BackgroundColorManager>();
    EXPECT_EQ(BackgroundColorManager::Instance(), manager);
    std::shared_ptr<Material> m = manager->material();
    ASSERT_TRUE(m);
    EXPECT_EQ(m, sprite->sharedMaterial());  // the renderer's own instance
    // Red over black from creation.
    EXPECT_EQ(m->GetColor("_Color0"), Color::red());
    EXPECT_EQ(m->GetColor("_Color1"), Color::black());

    const Color top{0.2f, 0.4f, 1, 1}, bottom{1, 1, 0.5f, 1};
    // The blend starts from the colours now shown, so one frame later the top still reads as red.
    // Blue is watched halfway because it covers the full range, 0 in red to 1 in the new top.
    manager->ColorChange(top, bottom, 2);
    e.Frame();
    EXPECT_TRUE(Color::Approximately(m->GetColor("_Color0"), Color::red()));
    e.RunFor(1.0);
    Color mid = m->GetColor("_Color0");
    EXPECT_GT(mid.b, 0.3f);
    EXPECT_LT(mid.b, 0.7f);
    // About 2.2 s have now passed since the change, beyond its 2 s, so both colours must have
    // arrived.
    e.RunFor(1.2);
    EXPECT_TRUE(Color::Approximately(m->GetColor("_Color0"), top));
    EXPECT_TRUE(Color::Approximately(m->GetColor("_Color1"), bottom));

    manager->SetColor(bottom, top);
    EXPECT_EQ(m->GetColor("_Color0"), bottom);
    const RandomState before = Random::state();
    manager->ColRandom();
    EXPECT_NE(Random::state(), before);  // its draw is part of the sequence
    e.RunFor(2.1);
    EXPECT_TRUE(Color::Approximately(m->GetColor("_Color1"), Color::black()));
    // Index 3 holds the same red over black that the material showed at creation.
    EXPECT_EQ(manager->Col1Get(3), Color::red());
    EXPECT_EQ(manager->Col2Get(3), Color::black());
}

TEST(Dressing, ThePictureIsChosenWithoutTouchingTheGameDraws) {
    auto pick = [](uint32_t seed) {
        Engine e{EngineConfig{1.0 / 60.0, seed}};
        SceneObject* bg = SceneObject::Create("Background");
        auto* sprite = bg->AddComponent<SpriteRenderer>();
        auto* manager = bg->AddComponent<BackgroudManager>();
        // The renderer and the pictures are filled in after AddComponent, so the first pick has to
        // wait for the first frame.
        manager->spri = sprite;
        for (int i = 0; i < 6; ++i) {
            auto s = Sprite::Create(Texture::Create(4, 4));
            s->SetName("P" + std::to_string(i));
            manager->bgSprites.push_back(s);
        }
        const RandomState before = Random::state();
        e.Frame();
        EXPECT_EQ(Random::state(), before);
        EXPECT_EQ(BackgroudManager::Instance(), manager);
        std::string names = sprite->sprite()->name();
        for (int i = 0; i < 8; ++i) {
            manager->Changebg();
            names += sprite->sprite()->name();
        }
        EXPECT_EQ(Random::state(), before);
        return names;
    };
    // Nine picks are joined into one string per seed: the same seed must repeat them, and another
    // seed must differ somewhere along the row.
    EXPECT_EQ(pick(5), pick(5));
    EXPECT_NE(pick(5), pick(6));
}

TEST(Dressing, TallScreensWidenTheView) {
    Engine e;
    for (auto [w, h, fov] : {std::tuple{1080, 2400, 69.0f}, {1080, 1920, 60.0f}, {2400, 1080, 69.0f}}) {
        // The size has to be set before the component is added, since the view is checked with no
        // frame in between. 2400 by 1080 widens in either orientation; 1920 by 1080 stays at 60.
        Screen::SetSize(w, h);
        SceneObject* cam = SceneObject::Create("Camera");
        auto* camera = cam->AddComponent<Camera>();
        cam->AddComponent<UpdateOnCamera>();
        EXPECT_FLOAT_EQ(camera->fieldOfView, fov) << w << "x" << h;
    }
    Screen::SetSize(1242, 2688);
    EXPECT_EQ(UpdateOnCamera::screenWid(), 1242);
    EXPECT_EQ(UpdateOnCamera::screenHei(), 2688);
    EXPECT_TRUE(UpdateOnCamera::IsIPhoneXSMax());
    EXPECT_TRUE(UpdateOnCamera::IsIPhoneXSeries());
    EXPECT_FALSE(UpdateOnCamera::IsIPhoneX());
    Screen::SetSize(828, 1792);
    EXPECT_TRUE(UpdateOnCamera::IsIPhoneXR());
    EXPECT_NEAR(UpdateOnCamera::screenScale(), 828.0f / 1792.0f, 1e-6f);
    Screen::SetSize(1080, 1920);
    EXPECT_FALSE(UpdateOnCamera::IsIPhoneXSeries());
}

TEST(Dressing, TheSwipeListSnapsToTheNearestEntryAndGrowsIt) {
    Engine e;
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    SceneObject* barObject = SceneObject::Create("Bar", canvas);
    barObject->AddComponent<RectTransform>();
    auto* bar = barObject->AddComponent<Scrollbar>();
    SceneObject* content = SceneObject::Create("Content", canvas);
    content->AddComponent<RectTransform>();
    for (int i = 0; i < 5; ++i)
        SceneObject::Create("Item" + std::to_string(i), content)->AddComponent<RectTransform>();
    auto* swipe = content->AddComponent<Swipe_menu>();
    swipe->scrollbar = barObject;

    // The finger goes down before the bar is moved and stays down for two frames, so the list sees
    // a drag and then a release.
    auto hold = [&](float value) {
        UiSystem::Get().Queue(InputEvent::Finger(true));
        bar->SetValue(value);
        e.Frame();
        e.Frame();
        UiSystem::Get().Queue(InputEvent::Finger(false));
        e.Frame();
    };
    // Five entries put the stops 1/4 apart. A release at 0.9 goes to 1.0, which is 0.1 away, and
    // not to 0.75, which is 0.15 away.
    for (auto [dragged, snap] :
         {std::pair{0.3f, 0.25f}, {0.6f, 0.5f}, {0.9f, 1.0f}, {0.05f, 0.0f}, {0.7f, 0.75f}}) {
        hold(dragged);
        e.RunFrames(150);
        EXPECT_NEAR(bar->value(), snap, 1e-3f) << dragged;
        // Turns a stop back into its entry: 0.75 * 4 + 0.5 = 3.5, cut to 3.
        const int centred = static_cast<int>(snap * 4 + 0.5f);
        for (int i = 0; i < 5; ++i) {
            const Vector3 s = content->GetChild(static_cast<size_t>(i))->transform().localScale();
            EXPECT_NEAR(s.x, i == centred ? 1.0f : 0.8f, 1e-3f) << dragged << " item " << i;
            EXPECT_EQ(s.z, 0);
        }
    }
}

}  // namespace
