#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/QualityLevels.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/TempDir.h"

using namespace engine;

// Under an X server SDL starts libdbus (input methods, screensaver), which keeps a buffer the
// leak checker cannot see; nothing of ours. The offscreen driver used without a display has none.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

// The GL backend on whatever this machine offers: the display when there is one, else SDL's
// offscreen driver (no X server needed); nullptr when neither starts.
RenderSystem* InstallGl(Engine& engine) {
    const char* display = std::getenv("DISPLAY");
    bool hasDisplay = display && *display;
    RenderSystem* rs = RenderSystem::Install(
        engine, hasDisplay ? RenderSystem::Backend::Gl : RenderSystem::Backend::GlOffscreen);
    if (!rs && hasDisplay) rs = RenderSystem::Install(engine, RenderSystem::Backend::GlOffscreen);
    return rs;
}

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    Color at(int x, int y) const {
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

Image Load(const std::string& path) {
    Image img;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 4);
    if (data) {
        img.px.assign(data, data + static_cast<size_t>(img.w) * img.h * 4);
        stbi_image_free(data);
    }
    return img;
}

::testing::AssertionResult Near(const Color& got, const Color& want, float tolerance = 10.0f / 255.0f) {
    if (std::fabs(got.r - want.r) <= tolerance && std::fabs(got.g - want.g) <= tolerance &&
        std::fabs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.ToString() << ", want " << want.ToString();
}

// A small scene: gradient backdrop, a lit green cube in the middle, a half-transparent white quad
// up and to the left, and an interface with a plain rectangle, a textured quad and a glyph quad.
class RenderGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = InstallGl(engine);
        if (!renderer) GTEST_SKIP() << "no GL display or offscreen driver on this machine";

        SceneObject* cam = SceneObject::Create("Main Camera");
        cam->transform().SetPosition({0, 0, -5});
        auto* camera = cam->AddComponent<Camera>();
        camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};

        auto gradient = Material::Create(Shading::BackgroundGradient, "Background");
        gradient->SetColor("_Color0", top);
        gradient->SetColor("_Color1", bottom);
        SceneObject* bg = SceneObject::Create("Background");
        bg->AddComponent<SpriteRenderer>()->SetSharedMaterial(gradient);

        auto lit = Material::Create(Shading::Lit, "Candy");
        lit->SetColor({0.1f, 0.85f, 0.2f, 1});
        SceneObject* cube = Primitives::CreateObject("Cube", Primitives::Cube(), lit);
        cube->transform().SetLocalEulerAngles({20, 30, 0});

        auto glass = Material::Create(Shading::Unlit, "Glass");
        glass->SetRenderQueue(Material::kQueueTransparent);
        glass->SetBlend(BlendMode::Alpha);
        glass->SetColor({1, 1, 1, 0.5f});
        SceneObject* quad = Primitives::CreateObject("Glass", Primitives::Quad(), glass);
        quad->transform().SetPosition({-1.2f, 1.5f, 0});
        quad->transform().SetLocalScale({0.6f, 0.6f, 1});

        // Two decal-style quads (lit, blended): one faded out entirely, one at full strength.
        auto quadMesh = Primitives::Quad();
        for (float side : {-1.0f, 1.0f}) {
            SceneObject* splat =
                Primitives::CreateObject("Splat", quadMesh, Material::Create(Shading::Transparent, "Paint"));
            splat->transform().SetPosition({1.2f * side, -1.5f, 0});
            splat->transform().SetLocalScale({0.6f, 0.6f, 1});
            splat->GetComponent<MeshRenderer>()->material()->SetColor(
                {1, 0.1f, 0.1f, side < 0 ? 0.0f : 1.0f});
        }

        picture = Texture::Create(4, 4, "Yellow");
        picture->Fill({1, 1, 0, 1});
        auto glyphs = Texture::Create(4, 4, "Glyphs");
        glyphs->Fill({0, 0, 0, 1});  // only the alpha counts in an atlas
        glyphs->alphaOnly = true;
        // A mask, as glyph atlases are, drawn past its edges: from a texture of its own.
        auto mask = Texture::CreateMask(4, 4, "Mask");
        mask->Fill({0, 0, 0, 1});
        renderer->SetOverlay([=, picture = picture](UiDrawList& ui) {
            ui.AddRect({100, 100, 200, 100}, {0, 0, 1, 1}, {1, 0, 1, 1}, nullptr);
            ui.AddRect({700, 1600, 200, 200}, {0, 0, 1, 1}, Color::white(), picture);
            ui.AddRect({100, 1600, 200, 200}, {0, 0, 1, 1}, {0, 1, 1, 1}, glyphs);
            ui.AddRect({400, 1600, 200, 200}, {0, 0, 2, 2}, {0, 0, 1, 1}, mask);
        });
    }

    Engine engine;
    RenderSystem* renderer = nullptr;
    std::shared_ptr<Texture> picture;
    testsupport::TempDir dir;
    const Color top{1.0f, 0.3f, 0.2f, 1};
    const Color bottom{0.1f, 0.2f, 0.9f, 1};
};

TEST_F(RenderGlTest, ScreenshotShowsBackdropCubeBlendedQuadAndInterface) {
    engine.RunFrames(2);
    const std::string path = dir.file("frame.png");
    ASSERT_TRUE(renderer->Screenshot(path));
    Image img = Load(path);
    ASSERT_EQ(img.w, 540);
    ASSERT_EQ(img.h, 960);

    // Backdrop: "_Color0" along the top, "_Color1" along the bottom, between them in the middle.
    EXPECT_TRUE(Near(img.at(270, 1), top));
    EXPECT_TRUE(Near(img.at(270, 958), bottom));
    EXPECT_TRUE(Near(img.at(500, 480), Color::Lerp(bottom, top, 0.5f)));

    // The lit cube in the middle of the view: green, and shaded (its faces differ).
    Color centre = img.at(270, 480);
    EXPECT_GT(centre.g, 0.4f);
    EXPECT_GT(centre.g, centre.r + 0.2f);
    EXPECT_GT(centre.g, centre.b + 0.2f);

    // The half-transparent white quad: half white, half the backdrop behind it (same height).
    Color behind = img.at(270, 230);
    EXPECT_TRUE(Near(img.at(70, 230), behind * 0.5f + Color::white() * 0.5f));

    // Decal paint fades with the alpha of "_Color": gone at 0, solid and lit at 1.
    EXPECT_TRUE(Near(img.at(70, 730), img.at(270, 730)));
    Color paint = img.at(470, 730);
    EXPECT_GT(paint.r, paint.g + 0.3f);
    EXPECT_GT(paint.r, paint.b + 0.3f);

    // Interface: the plain rectangle, the textured quad, the glyph quad tinted by its colour.
    EXPECT_TRUE(Near(img.at(100, 885), {1, 0, 1, 1}));
    EXPECT_TRUE(Near(img.at(400, 110), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(img.at(100, 110), {0, 1, 1, 1}));
    EXPECT_TRUE(Near(img.at(250, 110), {0, 0, 1, 1})) << "a mask is white with its alpha";
    // The pictures share a page: filtering at a picture's edges reads its own pixels only.
    for (int x : {351, 449}) EXPECT_TRUE(Near(img.at(x, 110), {1, 1, 0, 1})) << x;
    for (int y : {61, 159}) EXPECT_TRUE(Near(img.at(400, y), {1, 1, 0, 1})) << y;
}

TEST_F(RenderGlTest, AResizedWindowKeepsThePortraitViewWithBarsAtTheSides) {
    SDL_SetWindowSize(renderer->window(), 800, 960);
    engine.Frame();
    const std::string path = dir.file("wide.png");
    ASSERT_TRUE(renderer->Screenshot(path));
    Image img = Load(path);
    ASSERT_EQ(img.w, 800);
    EXPECT_TRUE(Near(img.at(60, 480), Color::black())) << "left bar";
    EXPECT_TRUE(Near(img.at(740, 480), Color::black())) << "right bar";
    EXPECT_TRUE(Near(img.at(400, 1), top));
    // The plain interface rectangle moved with the view: canvas (200, 150) is window (230, 885).
    EXPECT_TRUE(Near(img.at(230, 885), {1, 0, 1, 1}));
    Vector2 c = renderer->WindowToCanvas(230, 885);
    EXPECT_NEAR(c.x, 200, 1);
    EXPECT_NEAR(c.y, 150, 1);
}

TEST_F(RenderGlTest, ALowerRenderScaleSoftensTheRoundButNotTheInterface) {
    // The same frame at the window's size and at half of it, neither multisampled.
    auto shot = [&](float scale, const std::string& name) {
        QualityLevels::Install(engine, {{"Level", 0, 1, true, scale}}, 0);
        engine.RunFrames(2);
        const std::string path = dir.file(name);
        EXPECT_TRUE(renderer->Screenshot(path));
        return Load(path);
    };
    const Image full = shot(1, "full.png"), half = shot(0.5f, "half.png");
    ASSERT_EQ(half.w, full.w);
    ASSERT_EQ(half.h, full.h);

    // The interface is drawn at full size over the stretched round: its rectangle's edge (window
    // columns 50 to 149) is as sharp as before.
    for (int x : {49, 50, 100, 149, 150})
        EXPECT_TRUE(Near(half.at(x, 885), full.at(x, 885), 1.0f / 255)) << x;
    EXPECT_TRUE(Near(half.at(100, 885), {1, 0, 1, 1}));
    // The round is still there (backdrop, the green cube), its edges drawn from fewer pixels.
    EXPECT_TRUE(Near(half.at(270, 1), top));
    EXPECT_GT(half.at(270, 480).g, half.at(270, 480).r + 0.2f);
    int softened = 0;
    for (int y = 300; y < 660; ++y)
        for (int x = 100; x < 440; ++x) {
            const Color a = full.at(x, y), b = half.at(x, y);
            softened += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.15f ? 1 : 0;
        }
    EXPECT_GT(softened, 50);
}

TEST_F(RenderGlTest, GlCountsTheFrameAsTheNullBackendDoes) {
    engine.Frame();
    RenderSystem::Stats gl = renderer->lastFrame();
    // Background, cube, glass quad, the two paint quads (one instanced call: neighbours once
    // sorted, same mesh), and the interface in two calls (its pictures on one atlas page, then the
    // mask drawn past its edges from its own texture).
    EXPECT_EQ(gl.drawCalls, 1 + 1 + 1 + 1 + 2);
    ASSERT_EQ(RenderSystem::Install(engine, RenderSystem::Backend::Null), renderer);
    engine.Frame();
    const RenderSystem::Stats& null = renderer->lastFrame();
    EXPECT_EQ(null.drawCalls, gl.drawCalls);
    EXPECT_EQ(null.triangles, gl.triangles);
    EXPECT_EQ(null.instances, gl.instances);
}

// A window nobody is looking at draws a frame only when its picture would change: anything that
// moves or is painted anew, the lighting, the window's size, or its pixels lost; with a developer
// window open, or the skipping off, every frame is drawn.
TEST_F(RenderGlTest, WhileUnchangedFramesAreSkippedOnlyAChangedPictureIsDrawn) {
    engine.RunFrames(2);
    EXPECT_EQ(renderer->framesDrawn(), 2);
    renderer->SetSkipUnchangedFrames(true);
    engine.RunFrames(3);
    EXPECT_EQ(renderer->framesDrawn(), 3) << "the first frame, then nothing changed";

    SceneObject* cube = engine.FindObject("Cube");
    ASSERT_NE(cube, nullptr);
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"an object moved",
         [&] {
             cube->transform().SetPosition({0.5f, 0, 0});
         }},
        {"a picture painted anew",
         [&] {
             picture->Fill({1, 0, 0, 1});
         }},
        {"the lighting", [&] { RenderWorld::Of(engine).settings().lightIntensity = 0.3f; }},
        {"the window's size", [&] { SDL_SetWindowSize(renderer->window(), 500, 900); }},
        {"the window's pixels lost", [&] { renderer->Invalidate(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const int64_t before = renderer->framesDrawn();
        c.make();
        engine.RunFrames(3);
        EXPECT_EQ(renderer->framesDrawn(), before + 1);
    }
    // What the window keeps showing is what drawing every frame shows.
    ASSERT_TRUE(renderer->Screenshot(dir.file("kept.png")));
    const Image kept = Load(dir.file("kept.png"));

    int id = renderer->AddImmediateModeDrawer([] {});
    int64_t before = renderer->framesDrawn();
    engine.RunFrames(2);
    EXPECT_EQ(renderer->framesDrawn(), before + 2) << "a developer window open";
    renderer->RemoveImmediateModeDrawer(id);
    renderer->SetSkipUnchangedFrames(false);
    before = renderer->framesDrawn();
    engine.RunFrames(2);
    EXPECT_EQ(renderer->framesDrawn(), before + 2) << "skipping off";
    ASSERT_TRUE(renderer->Screenshot(dir.file("drawn.png")));
    const Image drawn = Load(dir.file("drawn.png"));
    EXPECT_EQ(kept.w, 500);
    EXPECT_TRUE(kept.px == drawn.px);
}

TEST_F(RenderGlTest, DearImGuiDrawersRunOncePerFrameUntilRemoved) {
    int calls = 0;
    int id = renderer->AddImmediateModeDrawer([&] {
        ++calls;
        ImGui::Begin("Probe");
        ImGui::Text("frame");
        ImGui::End();
    });
    engine.RunFrames(3);
    renderer->RemoveImmediateModeDrawer(id);
    engine.RunFrames(2);
    EXPECT_EQ(calls, 3);
    ASSERT_NE(renderer->window(), nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(renderer->window(), &w, &h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
}

}  // namespace

namespace {

TEST(RenderGlStartTest, WithoutGlInstallReturnsNoneWithOneErrorAndNullStillInstalls) {
    // In a fresh process: once one GL start has succeeded, SDL's video stays up for the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);  // a video driver without OpenGL
            Engine engine;
            LogCapture log;
            bool refused = RenderSystem::Install(engine, RenderSystem::Backend::Gl) == nullptr;
            bool oneError = log.CountType(LogType::Error) == 1;
            bool none = RenderSystem::Get() == nullptr;
            RenderSystem* fallback = RenderSystem::Install(engine, RenderSystem::Backend::Null);
            bool null = fallback && fallback->backend() == RenderSystem::Backend::Null &&
                        RenderSystem::Get() == fallback;
            std::_Exit(refused && oneError && none && null ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
