// Building a decal: the facing filter, the finished mesh, empty and missing settings, repeat
// builds, the aspect-ratio fix and the settings' ranges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DecalTestScene.h"
#include "decals/BuildeDecalManager.h"
#include "platform/render/Terrain.h"

using namespace decaltest;
using spindle::BuildeDecalManager;
using spindle::ManageDecal;
using spindle::Vector3Manager;

namespace {

std::shared_ptr<Mesh> MeshOf(ManageDecal* d) {
    return d->GetComponent<MeshFilter>()->sharedMesh();
}
std::shared_ptr<Material> MaterialOf(ManageDecal* d) {
    return d->GetComponent<MeshRenderer>()->sharedMaterial();
}

// A triangle at the origin whose front normal is n (any length).
Vector3Manager Facing(const Vector3& n) {
    Vector3 u = std::fabs(n.x) < 0.9f ? Vector3::right() : Vector3::up();
    Vector3 a = Vector3::Cross(n, u), b = Vector3::Cross(n, a);
    // (b - a) x (c - a) points along n for this order.
    Vector3Manager t({0, 0, 0}, b, a);
    if (Vector3::Dot(Vector3::Cross(t.vec2() - t.vec1(), t.vec3() - t.vec1()), n) < 0) t = {{0, 0, 0}, a, b};
    return t;
}

TEST(DecalBuildTest, TheFacingFilterPaintsSurfacesThatLookBackAtTheDecal) {
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* what;
        Vector3 normal;
        float angle;
    };
    for (const Case& c : {Case{"facing the decal", {0, 0, -1}, 0}, Case{"turned away", {0, 0, 1}, 180},
                          Case{"edge-on", {1, 0, 0}, 90}, Case{"tilted", {0, s, -s}, 45},
                          Case{"tilted away", {-s, 0, s}, 135}}) {
        const Vector3Manager t = Facing(c.normal);
        const float a = BuildeDecalManager::FacingFilter::Angle(t);
        EXPECT_NEAR(a, c.angle, 1e-3f) << c.what;
        for (float ang : {1.0f, 44.0f, 46.0f, 89.0f, 91.0f, 134.0f, 136.0f, 180.0f})
            EXPECT_EQ(BuildeDecalManager::FacingFilter(ang)(t), a <= ang) << c.what << " at " << ang;
    }
    // Right at the limit the exact angle decides.
    const Vector3Manager edge = Facing({1, 0, 0});
    const float at = BuildeDecalManager::FacingFilter::Angle(edge);
    EXPECT_TRUE(BuildeDecalManager::FacingFilter(at)(edge));
    EXPECT_FALSE(BuildeDecalManager::FacingFilter(std::nextafter(at, 0.0f))(edge));
    // No area, no direction: it counts as facing.
    const Vector3Manager flat({0, 0, 0}, {1, 1, 0}, {2, 2, 0});
    EXPECT_EQ(BuildeDecalManager::FacingFilter::Angle(flat), 0.0f);
    EXPECT_TRUE(BuildeDecalManager::FacingFilter(1)(flat));
}

TEST(DecalBuildTest, AQuadUnderTheDecalIsPaintedInsideTheBox) {
    DecalScene s;
    // Twice the box across, facing -z, a little off centre so no edge runs through a box corner.
    SceneObject* ground = s.Surface("ground", {0.1f, 0.05f, 0.1f});
    ground->transform().SetLocalScale({2, 2, 2});
    // Behind it, turned away: its front looks along +z, so it stays bare.
    SceneObject* away = s.Surface("away", {0, 0, 0.3f});
    away->transform().SetLocalEulerAngles({0, 180, 0});
    ManageDecal* d = s.Decal({0, 0, 0});
    d->BuildAndSetDirty();

    auto mesh = MeshOf(d);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name(), "Decal");
    EXPECT_EQ(MaterialOf(d), s.decalMaterial);
    ASSERT_EQ(mesh->vertexCount(), 6) << "four box corners and two points on the quad's diagonal";
    const engine::Rect uv{0, 0, 0.5f, 0.5f};  // the sprite's quarter of the sheet
    int corners = 0;
    for (int i = 0; i < mesh->vertexCount(); ++i) {
        const Vector3 p = mesh->vertices()[i];
        EXPECT_NEAR(p.z, 0.1f - d->back, 1e-5f) << "pushed off toward the decal";
        EXPECT_LE(std::fabs(p.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(p.y), 0.5f + 1e-5f);
        EXPECT_TRUE(Vector3::Approximately(mesh->normals()[i], {0, 0, -1}));
        EXPECT_NEAR(mesh->uv()[i].x, uv.width * (p.x + 0.5f), 1e-5f);
        EXPECT_NEAR(mesh->uv()[i].y, uv.height * (p.y + 0.5f), 1e-5f);
        if (std::fabs(std::fabs(p.x) - 0.5f) < 1e-5f && std::fabs(std::fabs(p.y) - 0.5f) < 1e-5f) ++corners;
    }
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(mesh->triangles().size() % 3, 0u);
    EXPECT_GE(mesh->triangles().size(), 12u);
}

TEST(DecalBuildTest, ASplatOnATowerPartPaintsItsTop) {
    // The Play set-up: a part with local z pointing down, scale 50; the splat a child of it with
    // a turn about z only and a local scale of 0.005, placed on the part's top (world y 0.05).
    DecalScene s;
    SceneObject* part = s.Part();
    ManageDecal* d = s.Decal({0, 0.05f, 0}, {1, 1, 1}, true, part);
    d->transform().SetLocalScale({0.005f, 0.005f, 0.005f});
    d->transform().SetLocalEulerAngles({0, 0, 37});
    d->BuildAndSetDirty();

    auto mesh = MeshOf(d);
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->vertexCount(), 3);
    // All on the top, lifted by `back` of the box (0.009 x 0.25) toward the sky.
    const Matrix4x4& toWorld = d->transform().localToWorldMatrix();
    for (const Vector3& p : mesh->vertices())
        EXPECT_NEAR(toWorld.MultiplyPoint(p).y, 0.05f + 0.009f * 0.25f, 1e-5f);
}

TEST(DecalBuildTest, AnEmptyBuildLeavesAnEmptiedMeshWithTheMaterial) {
    DecalScene s;
    s.Surface("elsewhere", {10, 0, 0});
    ManageDecal* d = s.Decal({0, 0, 0});
    d->BuildAndSetDirty();
    auto mesh = MeshOf(d);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertexCount(), 0);
    EXPECT_EQ(MaterialOf(d), s.decalMaterial);

    // A decal that was painted before empties the same mesh when moved off.
    SceneObject* ground = s.Surface("ground", {0, 0, 0.1f});
    d->BuildAndSetDirty();
    EXPECT_GT(mesh->vertexCount(), 0);
    EXPECT_EQ(MeshOf(d), mesh);
    ground->transform().SetPosition({0, 5, 0});
    d->BuildAndSetDirty();
    EXPECT_EQ(MeshOf(d), mesh);
    EXPECT_EQ(mesh->vertexCount(), 0);
    EXPECT_TRUE(mesh->triangles().empty());
}

TEST(DecalBuildTest, WithoutSpriteOrMaterialTheDecalHasNoMeshAndNoMaterial) {
    DecalScene s;
    s.Surface("ground", {0, 0, 0.1f});
    for (int missing = 0; missing < 2; ++missing) {
        ManageDecal* d = s.Decal({0, 0, 0});
        d->BuildAndSetDirty();
        auto before = MeshOf(d);
        ASSERT_TRUE(before);
        ASSERT_GT(before->vertexCount(), 0);
        if (missing == 0)
            d->mat = nullptr;
        else
            d->decSpr = nullptr;
        d->BuildAndSetDirty();
        EXPECT_FALSE(before->IsAlive()) << "the mesh it had is destroyed";
        EXPECT_EQ(MeshOf(d), nullptr);
        EXPECT_EQ(MaterialOf(d), nullptr);
    }
}

TEST(DecalBuildTest, BuildingAgainGivesTheSameMesh) {
    DecalScene s;
    SceneObject* ground = s.Surface("ground", {0.1f, 0.05f, 0.1f});
    ground->transform().SetLocalScale({2, 2, 2});
    s.Surface("wall", {0.2f, 0, 0.2f})->transform().SetLocalEulerAngles({0, -60, 0});
    ManageDecal* a = s.Decal({0, 0, 0});
    ManageDecal* b = s.Decal({0.3f, 0.2f, 0}, {0.5f, 0.5f, 0.5f});
    a->BuildAndSetDirty();
    auto mesh = MeshOf(a);
    const auto verts = mesh->vertices();
    const auto tris = mesh->triangles();
    const auto uvs = mesh->uv();
    ASSERT_FALSE(tris.empty());
    // Another decal built in between leaves nothing behind in the shared builder.
    b->BuildAndSetDirty();
    EXPECT_NE(MeshOf(b)->vertices(), verts);
    a->BuildAndSetDirty();
    EXPECT_EQ(MeshOf(a), mesh);
    EXPECT_EQ(mesh->vertices(), verts);
    EXPECT_EQ(mesh->triangles(), tris);
    EXPECT_EQ(mesh->uv(), uvs);
}

TEST(DecalBuildTest, TerrainUnderADecalIsPainted) {
    DecalScene s;
    auto data = TerrainData::Create();
    data->SetHeightmapResolution(9);
    data->SetSize({8, 2, 8});
    SceneObject* o = SceneObject::Create("ground");
    o->AddComponent<Terrain>(data);
    // Looking straight down at the flat field from just above it.
    ManageDecal* d = s.Decal({4.3f, 0.2f, 4.3f}, {1.5f, 1.5f, 1.5f});
    d->transform().SetLocalEulerAngles({90, 0, 0});
    d->BuildAndSetDirty();
    auto mesh = MeshOf(d);
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->vertexCount(), 4);
    const Matrix4x4& toWorld = d->transform().localToWorldMatrix();
    for (const Vector3& p : mesh->vertices()) EXPECT_NEAR(toWorld.MultiplyPoint(p).y, 0.009f * 1.5f, 1e-5f);
}

TEST(DecalBuildTest, TheAspectRatioFixFollowsTheSprite) {
    DecalScene s;
    // Twice as wide as tall.
    auto wide = Texture::Create(8, 4, "Wide");
    s.decalMaterial->SetMainTexture(wide);
    s.sprite = Sprite::Create(wide);
    ManageDecal* d = s.Decal({0, 0, 0}, {0.006f, 0.006f, 0.006f});
    d->transform().hasChanged = false;
    d->BuildAndSetDirty();
    EXPECT_EQ(d->transform().localScale(), Vector3(0.006f, 0.003f, 0.006f));
    EXPECT_FALSE(d->transform().hasChanged) << "the fix is not a move";
    EXPECT_EQ(d->lastFixedScale(), Vector3(0.006f, 0.003f, 0.006f));

    struct Step {
        Vector3 set, expected;
    };
    // x edited: y follows; y edited: x follows; nothing edited and the ratio right: no change.
    for (const Step& st :
         {Step{{0.01f, 0.003f, 1}, {0.01f, 0.005f, 1}}, Step{{0.01f, 0.002f, 1}, {0.004f, 0.002f, 1}},
          Step{{0.004f, 0.002f, 1}, {0.004f, 0.002f, 1}}}) {
        d->transform().SetLocalScale(st.set);
        d->BuildAndSetDirty();
        EXPECT_TRUE(Vector3::Approximately(d->transform().localScale(), st.expected, 1e-7f))
            << d->transform().localScale().ToString();
    }
    // Nothing edited but the sprite's ratio changed: x follows y.
    d->decSpr = Sprite::Create(wide, Rect(0, 0, 4, 4), {0.5f, 0.5f});
    d->BuildAndSetDirty();
    EXPECT_TRUE(Vector3::Approximately(d->transform().localScale(), {0.002f, 0.002f, 1}, 1e-7f));
    // A square sprite keeps a splat uniform.
    ManageDecal* square = s.Decal({0, 0, 0}, {0.005f, 0.005f, 0.005f});
    square->decSpr = Sprite::Create(wide, Rect(0, 0, 4, 4), {0.5f, 0.5f});
    square->BuildAndSetDirty();
    EXPECT_EQ(square->transform().localScale(), Vector3(0.005f, 0.005f, 0.005f));
}

TEST(DecalBuildTest, SettingsAreHeldInRange) {
    DecalScene s;
    struct Case {
        float ang, back, angKept, backKept;
    };
    for (Case c : {Case{0, 0.2f, 1, 0.05f}, Case{200, 0.001f, 180, 0.005f}, Case{45, 0.02f, 45, 0.02f}}) {
        ManageDecal* d = s.Decal({0, 0, 0});
        d->ang = c.ang;
        d->back = c.back;
        d->OnValidate();
        EXPECT_EQ(d->ang, c.angKept);
        EXPECT_EQ(d->back, c.backKept);
        EXPECT_EQ(d->decSpr, s.sprite);
    }
    ManageDecal* other = s.Decal({0, 0, 0});
    other->decSpr = Sprite::Create(Texture::Create(4, 4, "Other"));
    other->OnValidate();
    EXPECT_EQ(other->decSpr, nullptr) << "a sprite must lie on the material's texture";
    ManageDecal* bare = s.Decal({0, 0, 0});
    bare->mat = nullptr;
    bare->OnValidate();
    EXPECT_EQ(bare->decSpr, nullptr) << "no material, no sprite";
}

TEST(DecalBuildTest, ACopyDropsTheMeshItWasCopiedWithAndStaysStillDuringPlay) {
    DecalScene s;
    SceneObject* t = SceneObject::CreateTemplate("DecalTemplate");
    auto templateMesh = Primitives::Quad();
    t->AddComponent<MeshFilter>(templateMesh);
    t->AddComponent<MeshRenderer>();
    t->AddComponent<ManageDecal>();
    SceneObject* copy = Instantiate(*t);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_EQ(t->GetComponent<MeshFilter>()->sharedMesh(), templateMesh);
    EXPECT_FALSE(copy->GetComponent<ManageDecal>()->enabled()) << "no per-frame work during play";
}

}  // namespace
