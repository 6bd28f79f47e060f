/*
 * Runs whole engine frames on the Null backend and checks how many draw calls, instances and
 * triangles each one takes. Most tests fill a scene in front of one fixed camera, run a frame
 * through the fixture and compare the counts, so they pin down what may share a call and what is
 * left out. Several change the scene and count again, which shows that batches are worked out anew
 * from the current state. The last test leaves the counts aside and checks how window pixels map
 * to the interface canvas.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

using namespace engine;

namespace {

// The engine is a plain member, so it exists before SetUp creates the first object and is
// destroyed after the cube mesh. The camera and renderer pointers are only borrowed; the fixture
// never deletes them.
class RenderBatchTest : public ::testing::Test {
protected:
    // The camera stands at z = -20 looking along +z, so an object at the origin is 20 units away.
    // A failed assertion here keeps the test body from running, so tests use renderer without
    // checking it.
    void SetUp() override {
        SceneObject* cam = SceneObject::Create("Main Camera");
        cam->transform().SetPosition({0, 0, -20});
        camera = cam->AddComponent<Camera>();
        renderer = RenderSystem::Install(engine, RenderSystem::Backend::Null);
        ASSERT_NE(renderer, nullptr);
    }
    // Returns a reference to the renderer's own counts, not a copy: check them before running
    // another frame.
    const RenderSystem::Stats& Frame() {
        engine.Frame();
        return renderer->lastFrame();
    }
    // n copies of a template spread over a grid in front of the camera.
    std::vector<SceneObject*> Copies(SceneObject* tpl, int n) {
        std::vector<SceneObject*> out;
        for (int i = 0; i < n; ++i) {
            SceneObject* o = Instantiate(tpl);
            // Twenty to a row, half a unit apart: copy 0 lands at (-5, -4) and copy 299, in column
            // 19 of row 14, at (4.5, 3). All 300 stay inside the view, so none is lost to culling
            // and the instance counts are exact.
            o->transform().SetPosition(
                {static_cast<float>(i % 20) * 0.5f - 5, static_cast<float>(i / 20) * 0.5f - 4, 0});
            out.push_back(o);
        }
        return out;
    }
    Engine engine;
    Camera* camera = nullptr;
    RenderSystem* renderer = nullptr;
    std::shared_ptr<Mesh> cube = Primitives::Cube();
};

TEST_F(RenderBatchTest, ThreeHundredCopiesOfOneMeshAndMaterialAreOneCall) {
    SceneObject* tpl = SceneObject::CreateTemplate("Box");
    tpl->AddComponent<MeshFilter>(cube);
    // The material is set as shared on the template, so all copies point at the same one.
    tpl->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create());
    Copies(tpl, 300);
    const auto& s = Frame();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.instances, 300);
    // A cube has 6 faces of 2 triangles, so 3600 in all.
    EXPECT_EQ(s.triangles, 300 * 12);
}

TEST_F(RenderBatchTest, InstancesThatDifferOnlyInColourStillBatchButOtherStateSplits) {
    SceneObject* tpl = SceneObject::CreateTemplate("Box");
    tpl->AddComponent<MeshFilter>(cube);
    tpl->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create());
    auto copies = Copies(tpl, 300);
    // material() gives a renderer an instance of its own, so after this loop there are 300
    // separate materials that differ in red alone. Batching therefore has to compare what
    // materials ask for, not which object they are.
    for (size_t i = 0; i < copies.size(); ++i)
        copies[i]->GetComponent<MeshRenderer>()->material()->SetColor(
            {static_cast<float>(i) / 300.0f, 0.5f, 0.2f, 1});
    EXPECT_EQ(Frame().drawCalls, 1);

    // A texture, another shading, another mesh: each a batch of its own.
    copies[0]->GetComponent<MeshRenderer>()->material()->SetMainTexture(Texture::Create(2, 2));
    copies[1]->GetComponent<MeshRenderer>()->material()->SetShading(Shading::Unlit);
    copies[2]->GetComponent<MeshFilter>()->SetSharedMesh(Primitives::Sphere());
    const auto& s = Frame();
    // The 297 untouched copies stay in one call and the three changed ones take a call each.
    EXPECT_EQ(s.drawCalls, 4);
    // Splitting a batch loses nothing: the copy that now has a sphere still counts as one
    // instance.
    EXPECT_EQ(s.instances, 300);
}

TEST_F(RenderBatchTest, HiddenOffScreenAndMaskedRenderersAreNotDrawn) {
    auto mat = Material::Create();
    SceneObject* visible = Primitives::CreateObject("v", cube, mat);
    SceneObject* behind = Primitives::CreateObject("behind", cube, mat);
    // Twenty units behind the camera, which looks the other way.
    behind->transform().SetPosition({0, 0, -40});
    SceneObject* off = Primitives::CreateObject("off", cube, mat);
    off->SetActive(false);
    SceneObject* disabled = Primitives::CreateObject("disabled", cube, mat);
    disabled->GetComponent<MeshRenderer>()->SetEnabled(false);
    SceneObject* masked = Primitives::CreateObject("masked", cube, mat);
    masked->SetLayer(5);
    // Every layer but 5, the one the masked object was just put on.
    camera->cullingMask = ~(1 << 5);
    // Without a material there is nothing to draw it with; it must be skipped without upsetting
    // the frame.
    SceneObject* noMaterial = Primitives::CreateObject("bare", cube, nullptr);
    (void)visible, (void)noMaterial;
    const auto& s = Frame();
    // Only "v" is left. All the others that have a material share it and the mesh with "v", so one
    // wrongly drawn would raise the instances while the calls stayed at 1.
    EXPECT_EQ(s.instances, 1);
    EXPECT_EQ(s.drawCalls, 1);
}

TEST_F(RenderBatchTest, AMeshsFarFormIsDrawnOnlyBeyondItsDistanceAndTheMeshItselfStays) {
    // A cube whose far form is a single quad, for objects more than 25 units along the view.
    auto fine = Primitives::Cube();
    // Two triangles against the cube's twelve, so the triangle count tells which form was drawn.
    auto far = Mesh::Create("FarCube");
    far->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    far->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    fine->SetFarForm(far, 25);
    auto mat = Material::Create();
    // Both objects hold the same mesh and material, so distance alone can separate them.
    SceneObject* nearOne = Primitives::CreateObject("near", fine, mat);  // 20 units along the view
    SceneObject* farOne = Primitives::CreateObject("far", fine, mat);
    farOne->transform().SetPosition({0, 0, 10});  // 30 units
    const auto& s = Frame();
    EXPECT_EQ(s.drawCalls, 2) << "each form its own call";
    // The near cube's 12 and the far quad's 2.
    EXPECT_EQ(s.triangles, 12 + 2);
    farOne->transform().SetPosition({0, 0, 4});  // 24 units: the cube again, one call for both
    const auto& again = Frame();
    EXPECT_EQ(again.drawCalls, 1);
    EXPECT_EQ(again.triangles, 2 * 12);
    // The far form is chosen while drawing; the renderer still reports the mesh it was given.
    EXPECT_EQ(nearOne->GetComponent<MeshRenderer>()->mesh(), fine) << "what the object holds is unchanged";
}

TEST_F(RenderBatchTest, AnObjectShownTowardOneSideIsNotDrawnWhileTheCameraStandsBehindIt) {
    // The camera is at z = -20, looking along +z; the object at the origin shows its -x side,
    // turned by the object's rotation.
    SceneObject* o = Primitives::CreateObject("side", cube, Material::Create());
    auto* r = o->GetComponent<MeshRenderer>();
    // The direction is in the object's own space and turns with it. The 10 degrees widen the limit
    // from 90 to 100.
    r->ShowOnlyToward({-1, 0, 0}, 10);
    struct Case {
        float yaw;  // the object's turn about y, degrees
        int instances;
    };
    // Its shown side makes 90 + yaw degrees with the way to the camera: shown within 100.
    for (const Case& c : {Case{-90, 1}, Case{0, 1}, Case{5, 1}, Case{15, 0}, Case{90, 0}, Case{180, 1}}) {
        // Yaw 5 gives 95 degrees and is drawn, 15 gives 105 and is not, and 90 turns the side
        // fully away at 180. Yaw 180 gives 270, which is again 90 measured the other way round, so
        // the object is back.
        o->transform().SetRotation(Quaternion::Euler(0, c.yaw, 0));
        EXPECT_EQ(Frame().instances, c.instances) << "turned " << c.yaw;
    }
    r->ShowFromEverySide();
    EXPECT_EQ(Frame().instances, 1);

    // A copy keeps what it was made with.
    r->ShowOnlyToward({1, 0, 0}, 0);
    // Copied while the limit is in force. Lifting it from the original on the next line must not
    // lift it from the copy.
    SceneObject* copy = Instantiate(o);
    r->ShowFromEverySide();
    o->transform().SetRotation(Quaternion::identity());
    copy->transform().SetRotation(Quaternion::Euler(0, -90, 0));
    // The one instance is the original, which now shows from every side.
    EXPECT_EQ(Frame().instances, 1) << "the copy's +x turned away";
    copy->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    // Turned by +90, the copy's +x points straight at the camera, so both are drawn.
    EXPECT_EQ(Frame().instances, 2);
}

TEST_F(RenderBatchTest, TransparentMeshesAreSortedAndOnlyMatchingNeighboursMerge) {
    // Two meshes of the same shape but separate objects, which is enough to keep them out of one
    // call.
    auto quad = Primitives::Quad();
    auto other = Primitives::Quad();
    auto decal = Material::Create(Shading::Transparent);
    // Each quad gets a material instance of its own with the same colour, so only mesh and order
    // decide what merges.
    auto at = [&](std::shared_ptr<Mesh> m, float z) {
        SceneObject* o = Primitives::CreateObject("q", m, decal);
        o->transform().SetPosition({0, 0, z});
        o->GetComponent<MeshRenderer>()->material()->SetColor({1, 1, 1, 0.5f});
    };
    at(quad, 5);   // far
    at(other, 3);  // between
    at(quad, 1);   // near: same mesh as the far one, but not its neighbour once sorted
    // Back to front the meshes run quad, other, quad. Joining the two outer ones would draw one of
    // them out of order against the middle one, so each needs its own call.
    EXPECT_EQ(Frame().drawCalls, 3);
    at(quad, 0.5f);  // next to the near one: merged with it
    const auto& s = Frame();
    // The order is now z = 5, 3, 1, 0.5, and the last two share mesh and state: three calls for
    // four instances.
    EXPECT_EQ(s.drawCalls, 3);
    EXPECT_EQ(s.instances, 4);
}

TEST_F(RenderBatchTest, TallTowerWithTwoMaterialPartsStaysUnderSixtyCalls) {
    // The play scene in miniature: 200 floors of 10 two-material parts, 30 floors switched on,
    // every part with colour instances of its own and the walls on one shared material.
    auto partMesh = Primitives::Cube();
    // Copied first, because the calls below replace the mesh's triangles while still reading from
    // this list.
    std::vector<int> all = partMesh->triangles();
    // Of the cube's 36 indices the first 24 (8 triangles) become sub-mesh 0 and the other 12
    // sub-mesh 1, one for each of the template's two materials.
    partMesh->SetTriangles(std::vector<int>(all.begin(), all.begin() + 24), 0);
    partMesh->SetTriangles(std::vector<int>(all.begin() + 24, all.end()), 1);
    SceneObject* partTpl = SceneObject::CreateTemplate("Part");
    partTpl->AddComponent<MeshFilter>(partMesh);
    partTpl->AddComponent<MeshRenderer>()->SetSharedMaterials({Material::Create(), Material::Create()});
    std::shared_ptr<Material> wall;
    camera->transform().SetPosition({0, 2, -12});
    camera->transform().SetLocalEulerAngles({10, 0, 0});
    for (int floor = 0; floor < 200; ++floor) {
        SceneObject* f = SceneObject::Create("Figure");
        f->transform().SetPosition({0, -0.28f * static_cast<float>(floor), 0});
        for (int k = 0; k < 10; ++k) {
            SceneObject* part = Instantiate(*partTpl, f);
            // 0.628 radians is about a tenth of a full turn, so the ten parts form a ring of
            // radius 2.
            part->transform().SetLocalPosition({std::cos(k * 0.628f) * 2, 0, std::sin(k * 0.628f) * 2});
            part->transform().SetLocalScale({0.8f, 0.1f, 0.4f});
            auto* r = part->GetComponent<MeshRenderer>();
            // Colour repeats every seven floors. As in the colour test above, such differences
            // must not split a batch.
            for (auto& m : r->materials()) m->SetColor({0.1f * static_cast<float>(floor % 7), 0.6f, 0.9f, 1});
            // True for k = 3 and 7, so two parts on each floor take the wall material. It is
            // copied once, from the first such part, and then shared by all floors.
            if (k % 4 == 3) {
                if (!wall) wall = Material::Copy(*r->sharedMaterial());
                r->SetMaterial(wall);
            }
        }
        // Floors 30 to 199 still exist but must cost no calls.
        if (floor >= 30) f->SetActive(false);
    }
    // The ball, its trail, a burst, the backdrop and a few interface quads.
    SceneObject* ball = Primitives::CreateObject("Ball", Primitives::Sphere(), Material::Create());
    ball->AddComponent<TrailRenderer>();
    SceneObject* burst = SceneObject::Create("Burst");
    burst->AddComponent<ParticleSystem>()->emission.bursts = {{0, 20, 1, 0.01f}};
    auto* bg = SceneObject::Create("Background")->AddComponent<SpriteRenderer>();
    bg->SetSharedMaterial(Material::Create(Shading::BackgroundGradient));
    // Five rectangles without a picture, which have to merge into a single interface command.
    renderer->SetOverlay([](UiDrawList& ui) {
        for (int i = 0; i < 5; ++i) ui.AddRect({10.0f * i, 0, 5, 5}, {0, 0, 1, 1}, Color::white(), nullptr);
    });
    // A frame with the ball at its first place comes before the move, as a trail needs two places
    // to span a segment.
    engine.Frame();
    ball->transform().SetPosition({0, 0.5f, 0});  // the trail gets a segment
    const auto& s = Frame();
    EXPECT_LT(s.drawCalls, 60);
    // background, 2 part sub-meshes, ball, burst, trail, one interface command.
    EXPECT_EQ(s.drawCalls, 7);
    // The 30 active floors give at most 30 * 10 * 2 = 600 part instances. The bound is loose
    // because parts outside the view are not counted.
    EXPECT_GT(s.instances, 200);
}

TEST_F(RenderBatchTest, InterfaceCommandsAreCountedOnTopOfTheWorld) {
    auto glyphs = Texture::Create(4, 4);
    glyphs->alphaOnly = true;
    auto tiled = Texture::Create(4, 4);
    // The lambda holds the textures by reference and runs during the frame, so they must outlive
    // the Frame call below.
    renderer->SetOverlay([&](UiDrawList& ui) {
        ui.AddRect({0, 0, 100, 100}, {0, 0, 1, 1}, Color::red(), nullptr);
        ui.AddRect({0, 200, 100, 100}, {0, 0, 1, 1}, Color::red(), nullptr);
        ui.AddRect({0, 400, 100, 100}, {0, 0, 1, 1}, Color::white(), glyphs);
        // Texture coordinates up to 3 repeat the picture three times each way, which a region of a
        // shared page cannot do.
        ui.AddRect({0, 600, 100, 100}, {0, 0, 3, 3}, Color::white(), tiled);
    });
    const auto& s = Frame();
    EXPECT_EQ(s.drawCalls, 2) << "plain colours and pictures share the atlas' page; a picture drawn "
                                 "past its edges keeps its own texture";
    // Four rectangles of two triangles; the scene holds nothing else to draw.
    EXPECT_EQ(s.triangles, 8);
}

TEST_F(RenderBatchTest, ParticleSystemsDrawnInARowThatDrawAlikeShareOneCall) {
    auto sparks = Material::Create(Shading::Particle), glow = Material::Create(Shading::Particle);
    // The blend mode is the only difference between the two materials, and it is enough to break a
    // run.
    glow->SetBlend(BlendMode::Additive);
    // Back to front: two sparks, a glow, a spark nearest.
    const std::pair<float, std::shared_ptr<Material>> systems[] = {
        {6, sparks}, {5, sparks}, {4, glow}, {3, sparks}};
    for (const auto& [z, material] : systems) {
        SceneObject* o = SceneObject::Create("Burst");
        o->transform().SetPosition({0, 0, z});
        auto* p = o->AddComponent<ParticleSystem>();
        // Without speed the particles stay with their system, so the z values above settle the
        // order.
        p->main.startSpeed = {0, 0};
        p->emission.bursts = {{0, 10, 1, 0.01f}};
        p->SetSharedMaterial(material);
    }
    // One frame passes first, so the counted frame comes after the bursts at time 0.
    engine.Frame();
    const auto& s = Frame();
    EXPECT_EQ(s.drawCalls, 3) << "the two sparks at the back together, then the glow, then a spark";
    // Four bursts of ten particles.
    EXPECT_EQ(s.instances, 40);
}

TEST_F(RenderBatchTest, AnOpaqueQuadOverTheWholeCanvasHidesTheWorldAndWhatWasDrawnBefore) {
    Primitives::CreateObject("Cube", Primitives::Cube(), Material::Create());
    auto* bg = SceneObject::Create("Background")->AddComponent<SpriteRenderer>();
    bg->SetSharedMaterial(Material::Create(Shading::BackgroundGradient));
    auto icon = Texture::Create(4, 4);
    const Rect screen{0, 0, UiDrawList::kCanvasWidth, UiDrawList::kCanvasHeight};
    // One rectangle laid over the scene, with the counts expected when it hides what lies below
    // and when it does not.
    struct Case {
        const char* what;
        Rect cover;
        Color colour;
        int drawCalls, triangles;
    };
    // Hidden, the cover and the later icon leave 2 + 2 = 4 triangles. Otherwise the cube's 12, the
    // backdrop's 2 and three interface rectangles' 6 are all drawn. An alpha of 0.9 lets the world
    // through, and a height of 1900 leaves a strip of 20 open on a canvas 1920 high, so neither
    // may hide anything.
    for (const Case& c : {Case{"a full-screen backdrop", screen, {0.1f, 0.1f, 0.1f, 1}, 1, 4},
                          Case{"past the edges", {-10, -10, 1200, 2000}, Color::black(), 1, 4},
                          Case{"see-through", screen, {0, 0, 0, 0.9f}, 3, 12 + 2 + 6},
                          Case{"short of the top", {0, 0, 1080, 1900}, Color::black(), 3, 12 + 2 + 6}}) {
        renderer->SetOverlay([&](UiDrawList& ui) {
            // The order matters: this icon comes before the cover and is dropped with the world,
            // while the one added after the cover is kept.
            ui.AddRect({0, 0, 100, 100}, {0, 0, 1, 1}, Color::white(), icon);
            ui.AddRect(c.cover, {0, 0, 1, 1}, c.colour, nullptr);
            ui.AddRect({0, 0, 50, 50}, {0, 0, 1, 1}, Color::white(), icon);
        });
        const auto& s = Frame();
        // Covered, only the cover and the icon over it are drawn (one call on the atlas' page);
        // else the cube, the backdrop and the interface's one call.
        EXPECT_EQ(s.drawCalls, c.drawCalls) << c.what;
        EXPECT_EQ(s.triangles, c.triangles) << c.what;
    }
}

TEST_F(RenderBatchTest, WindowPixelsMapToTheCanvasThroughTheLetterbox) {
    Vector2 tl = renderer->WindowToCanvas(0, 0);
    Vector2 br = renderer->WindowToCanvas(540, 960);
    // Window y grows downward and canvas y upward, so the window's top left corner is the canvas'
    // top left at y = 1920. Each window pixel spans two canvas units.
    EXPECT_EQ(tl, (Vector2{0, 1920}));
    EXPECT_EQ(br, (Vector2{1080, 0}));
    EXPECT_EQ(renderer->WindowToCanvas(270, 480), (Vector2{540, 960}));

    // A wide window: the view is 540 wide in the middle, bars at the sides.
    RenderSystem::WindowOptions wide;
    wide.width = 1000;
    // Installing again on the same engine returns the renderer already there with the new window
    // size, so pointers to it stay valid.
    ASSERT_EQ(RenderSystem::Install(engine, RenderSystem::Backend::Null, wide), renderer);
    // The bars share the spare width: (1000 - 540) / 2 = 230 on each side.
    EXPECT_EQ(renderer->viewport(), (Rect{230, 0, 540, 960}));
    EXPECT_EQ(renderer->WindowToCanvas(230, 0), (Vector2{0, 1920}));
    // Not clamped: (100 - 230) * 2 = -260.
    EXPECT_LT(renderer->WindowToCanvas(100, 480).x, 0) << "a press on a bar lies outside the canvas";
    EXPECT_FALSE(renderer->Screenshot("/nonexistent/x.png"));
    // The Null backend opens no window.
    EXPECT_EQ(renderer->window(), nullptr);
    EXPECT_EQ(RenderSystem::Get(), renderer);
}

}  // namespace
