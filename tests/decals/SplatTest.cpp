// Paint splats: the template, placing one where the ball's marker is, colouring, fading and
// removal.

#include <gtest/gtest.h>

#include <optional>

#include "DecalTestScene.h"
#include "decals/DecalDotManager.h"
#include "decals/DecalPlacement.h"
#include "decals/Decel.h"
#include "decals/SplatTemplate.h"
#include "platform/math/Mathf.h"

using namespace decaltest;
using spindle::DecalDotManager;
using spindle::Decel;
using spindle::ManageDecal;
using spindle::PlaceSplat;

namespace {

// Fixture for one splat: a template, a part to paint, and a ball whose child marker says where the
// paint goes. Members are initialised in declaration order, and the marker's initialiser uses both
// ball and splatTemplate, so it has to stay below them.
struct SplatScene : DecalScene {
    SceneObject* splatTemplate = spindle::BuildSplatTemplate();
    SceneObject* part = Part();
    SceneObject* ball = SceneObject::Create("Ball");
    SceneObject* marker = [this] {
        SceneObject* m = SceneObject::Create("Marker", ball);
        m->AddComponent<Decel>()->decelObj = splatTemplate;
        // At the ball's foot, on the part's top.
        m->transform().SetPosition({0.02f, 0.05f, -0.03f});
        return m;
    }();

    // The defaults describe an ordinary bounce, which places a splat. An empty colour stands for
    // having no ball to take one from, and rotation is in radians.
    SceneObject* Place(std::optional<Color> colour = Color(1, 0.2f, 0, 1), bool drivingDown = false,
                       bool forced = false, Vector3 rotation = {0, 0, 0}) {
        return PlaceSplat(marker, &part->transform(), drivingDown, colour, rotation, forced);
    }
    // A renderer without a material reads as clear, so a colour check on an unbuilt splat fails by
    // comparison instead of dereferencing null.
    static Color ColourOf(SceneObject* splat) {
        auto m = splat->GetComponent<MeshRenderer>()->material();
        return m ? m->color() : Color::clear();
    }
};

TEST(SplatTest, TheTemplateCarriesTheSplatArt) {
    SplatScene s;
    SceneObject* t = s.splatTemplate;
    EXPECT_FALSE(t->isLive());
    ASSERT_TRUE(t->GetComponent<MeshFilter>());
    ASSERT_TRUE(t->GetComponent<MeshRenderer>());
    ASSERT_TRUE(t->GetComponent<DecalDotManager>());
    auto* d = t->GetComponent<ManageDecal>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mskLay, 0xFFFFFFFFu);
    EXPECT_EQ(d->ang, 90);
    EXPECT_EQ(d->back, 0.009f);
    ASSERT_TRUE(d->mat);
    ASSERT_TRUE(d->decSpr);
    EXPECT_EQ(d->mat->shading(), Shading::Transparent);
    EXPECT_TRUE(d->mat->isTransparent());
    EXPECT_EQ(d->decSpr->texture(), d->mat->mainTexture()) << "the sprite lies on the material's texture";

    // White paint whose alpha is the shape: opaque in the middle, clear at the margins, and a
    // soft edge in between.
    const Texture& tex = *d->mat->mainTexture();
    const int w = tex.width(), h = tex.height();
    EXPECT_EQ(tex.GetPixel(w / 2, h / 2), Color(1, 1, 1, 1));
    int soft = 0, opaque = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = tex.GetPixel(x, y);
            // With no channel above 1, the sum is 3 only when all three are 1. Clear pixels are
            // held to it too, because filtering across the outline would otherwise mix in a dark
            // fringe.
            EXPECT_EQ(c.r + c.g + c.b, 3.0f);
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                EXPECT_EQ(c.a, 0.0f) << x << "," << y;
            }
            if (c.a > 0.05f && c.a < 0.95f) ++soft;
            if (c.a == 1.0f) ++opaque;
        }
    // The bounds scale with the texture: at 100 x 100, more than 100 pixels must be soft and
    // between 1001 and 4999 fully opaque.
    EXPECT_GT(soft, w) << "anti-aliased outline";
    EXPECT_GT(opaque, w * h / 10);
    EXPECT_LT(opaque, w * h / 2);
}

TEST(SplatTest, PlacingASplatOnAPart) {
    SplatScene s;
    // A fixed seed makes the splat's size and lifetime the same on each run; the checks below
    // still accept the whole range.
    Random::InitState(7);
    SceneObject* splat = s.Place();
    ASSERT_TRUE(splat);
    EXPECT_EQ(splat->parent(), s.part);
    EXPECT_TRUE(
        Vector3::Approximately(splat->transform().position(), s.marker->transform().position(), 1e-5f));
    const Vector3 scale = splat->transform().localScale();
    EXPECT_GE(scale.x, 0.004f);
    EXPECT_LE(scale.x, 0.0074f);
    EXPECT_EQ(scale.y, scale.x) << "the splat's sprite is square";
    EXPECT_EQ(scale.z, scale.x);
    // Turned about its own z axis only: z stays the part's z (down).
    EXPECT_TRUE(Vector3::Approximately(splat->transform().localRotation() * Vector3::forward(),
                                       Vector3::forward(), 1e-5f));

    auto* dot = splat->GetComponent<DecalDotManager>();
    EXPECT_GE(dot->timeLeft, 15.0f);
    EXPECT_LE(dot->timeLeft, 25.0f);
    // The references must lead to the copy's own components. If they still led to the template's,
    // fading would act on the wrong object.
    EXPECT_EQ(dot->meshRed.get(), splat->GetComponent<MeshRenderer>());
    EXPECT_EQ(dot->dec.get(), splat->GetComponent<ManageDecal>());
    auto mesh = splat->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->vertexCount(), 3) << "the part's top is painted";
    EXPECT_NE(mesh, s.splatTemplate->GetComponent<MeshFilter>()->sharedMesh());
    EXPECT_EQ(SplatScene::ColourOf(splat), Color(1, 0.2f, 0, 1));

    // The finish ring's turn of pi/2 about x, in radians: z turns to point down the ring's y.
    SceneObject* ring = s.Place(Color(0, 0, 1, 1), false, false, {1.5707964f, 0, 0});
    // Turning (0, 0, 1) by pi/2 about x gives y = -sin(pi/2) = -1 and z = cos(pi/2) = 0, which is
    // down. Read as degrees, the same number would barely tilt it.
    EXPECT_TRUE(Vector3::Approximately(ring->transform().localRotation() * Vector3::forward(),
                                       Vector3::down(), 1e-5f));
}

TEST(SplatTest, OnTheUprightFinishRingTheTurnedSplatPaintsItsTop) {
    // The ring stands y up; its splats are turned pi/2 about x, which points their z down into
    // the ring's top, as a part's z points down into its own.
    SplatScene s;
    // A slab modelled in hundredths (4 x 0.2 x 4) at scale 50: 2 x 0.1 x 2, its top at y = -0.25.
    auto slab = Mesh::Create("RingTop");
    std::vector<Vector3> v = Primitives::Cube()->vertices();
    // The unit cube's corners at 0.5 become 0.02 across and 0.001 up. Scale 50 makes that 1 and
    // 0.05, so the top is at -0.3 + 0.05 = -0.25, the height the marker is given.
    for (Vector3& p : v) p = Vector3::Scale(p, {0.04f, 0.002f, 0.04f});
    slab->SetVertices(std::move(v));
    slab->SetTriangles(Primitives::Cube()->triangles());
    SceneObject* ring = s.Surface("FinishRing", {0, -0.3f, 0}, slab);
    ring->transform().SetLocalScale({50, 50, 50});
    s.marker->transform().SetPosition({0.1f, -0.25f, 0.05f});
    SceneObject* splat =
        PlaceSplat(s.marker, &ring->transform(), false, Color::white(), {1.5707964f, 0, 0}, true);
    ASSERT_TRUE(splat);
    auto mesh = splat->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->vertexCount(), 3);
    const Matrix4x4& toWorld = splat->transform().localToWorldMatrix();
    for (const Vector3& p : mesh->vertices())
        EXPECT_NEAR(toWorld.MultiplyPoint(p).y, -0.25f, 0.01f) << "on the top, lifted a little";
    // Together with the check above, this keeps each vertex above -0.25 and no higher than -0.24.
    // Paint level with the top fails, and so does paint on the underside at -0.35.
    for (const Vector3& p : mesh->vertices()) EXPECT_GT(toWorld.MultiplyPoint(p).y, -0.25f);
}

TEST(SplatTest, WhenASplatIsPlaced) {
    SplatScene s;
    struct Case {
        const char* what;
        bool drivingDown, forced, placed;
    };
    // The four rows cover both flags: a splat is refused only when the ball is driving down and
    // the splat is not forced.
    for (const Case& c :
         {Case{"bouncing", false, false, true}, Case{"driving down", true, false, false},
          Case{"driving down into a wall", true, true, true}, Case{"forced", false, true, true}})
        EXPECT_EQ(s.Place(Color::white(), c.drivingDown, c.forced) != nullptr, c.placed) << c.what;

    // Forced is set here and in the null case so that the driving rule cannot be what refuses the
    // splat. The Decel sits on the child marker, and passing its parent does not find it.
    EXPECT_EQ(PlaceSplat(s.ball, &s.part->transform(), false, Color::white(), {}, true), nullptr)
        << "no marker on the ball's root";
    EXPECT_EQ(PlaceSplat(nullptr, &s.part->transform(), false, Color::white(), {}, true), nullptr);
    // This stays last, since clearing the template makes later placements in this scene fail.
    // Place uses its defaults here, which the first row above showed to succeed.
    s.marker->GetComponent<Decel>()->decelObj = nullptr;
    EXPECT_EQ(s.Place(), nullptr) << "a marker without a template";
}

TEST(SplatTest, WithoutABallManagerTheSplatIsNeverBuilt) {
    SplatScene s;
    // An object comes back even without a colour, so a non-null result does not mean that anything
    // was painted.
    SceneObject* splat = s.Place(std::nullopt);
    ASSERT_TRUE(splat);
    EXPECT_EQ(splat->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_EQ(splat->GetComponent<MeshRenderer>()->sharedMaterial(), nullptr);
    // A few frames are run to show that the mesh is not filled in later either.
    s.engine.RunFrames(3);
    EXPECT_EQ(splat->GetComponent<MeshFilter>()->sharedMesh(), nullptr) << "shows nothing";
}

TEST(SplatTest, FadesOverItsLifetimeThenGoes) {
    SplatScene s;
    // The splat is destroyed during the test, so it is held by a Ref, which then tests false; a
    // raw pointer would dangle.
    Ref<SceneObject> splat = s.Place(Color(0.2f, 0.6f, 1, 1));
    auto* dot = splat->GetComponent<DecalDotManager>();
    const double born = s.engine.clock().time;
    const float life = dot->timeLeft;
    EXPECT_EQ(SplatScene::ColourOf(splat.get()), Color(0.2f, 0.6f, 1, 1)) << "opaque at once";

    const float step = static_cast<float>(s.engine.config().frameDelta);
    struct Mark {
        float at, alpha;
    };
    // Alpha falls in a straight line, 1 - age / life: with a life of 20 s, the first mark is
    // reached at 5 s with alpha 0.75. Each loop can overshoot its mark by up to a frame, hence the
    // step / life tolerance. The 1e-6 keeps rounding in the clock from costing an extra frame.
    for (Mark m : {Mark{0.25f, 0.75f}, Mark{0.5f, 0.5f}, Mark{0.9f, 0.1f}, Mark{1.0f, 0.0f}}) {
        while (s.engine.clock().time - born < m.at * life - 1e-6) s.engine.Frame();
        ASSERT_TRUE(splat) << m.at;
        const Color c = SplatScene::ColourOf(splat.get());
        EXPECT_NEAR(c.a, m.alpha, step / life + 1e-5f) << m.at;
        EXPECT_EQ(c.r, 0.2f);
        EXPECT_EQ(c.b, 1.0f);
        EXPECT_FLOAT_EQ(c.a, dot->alpha());
    }
    // Clear from its lifetime on, and gone 0.1 s later.
    while (s.engine.clock().time - born < life + 0.05) s.engine.Frame();
    ASSERT_TRUE(splat);
    // Unlimited, the line would go below zero here: with a life of 20 s, 1 - 20.05 / 20 = -0.0025.
    // The exact 0 shows that alpha stops there.
    EXPECT_EQ(SplatScene::ColourOf(splat.get()).a, 0.0f);
    while (s.engine.clock().time - born < life + 0.1 + step) s.engine.Frame();
    EXPECT_FALSE(splat);
}

TEST(SplatTest, SplatsKeepTheirOwnColours) {
    SplatScene s;
    SceneObject* red = s.Place(Color(1, 0, 0, 1));
    SceneObject* green = s.Place(Color(0, 1, 0, 1));
    s.engine.RunFrames(2);
    // Red is read after green was placed, so a colour written to something both splats share would
    // show up here as 0.
    EXPECT_EQ(SplatScene::ColourOf(red).r, 1.0f);
    EXPECT_EQ(SplatScene::ColourOf(green).g, 1.0f);
    EXPECT_EQ(SplatScene::ColourOf(green).r, 0.0f);
    EXPECT_EQ(red->GetComponent<ManageDecal>()->mat->color(), Color::white())
        << "the shared material is untouched";
}

TEST(SplatTest, ASmashedPartTakesItsSplatsWithIt) {
    SplatScene s;
    Ref<SceneObject> a = s.Place(), b = s.Place();
    s.engine.RunFrames(2);
    ASSERT_TRUE(a);
    // The part is due to go at 0.5 s. The runs stop at 0.4 and about 0.6 s, on either side of it,
    // so the splats must neither go early nor outlive the part.
    s.engine.Destroy(s.part, 0.5);
    s.engine.RunFor(0.4);
    EXPECT_TRUE(a);
    s.engine.RunFor(0.2);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // 30 s exceeds the longest lifetime, 25 s, plus the 0.1 s before removal, so both removals
    // fall due within this run.
    s.engine.RunFor(30);  // their own scheduled removal finds nothing left to do
}

}  // namespace
