/*
 * Checks meshes and the renderers that show them: editing in place, sub-mesh ranges, refused
 * input, winding, bounds, listing order, destruction and deferred making. A mesh is shared by
 * pointer between the test and its holders, so a change is recognised by a growing version while
 * the instance id stays the same. Vertices are set before triangles throughout, because indices
 * are checked against the vertices present.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {

TEST(RenderMeshTest, EmptiedAndRefilledInPlaceKeepsIdentityAndMovesTheVersion) {
    Engine engine;
    auto mesh = Mesh::Create("Decal");
    SceneObject* o = Primitives::CreateObject("splat", mesh, Material::Create(Shading::Transparent));
    auto* filter = o->GetComponent<MeshFilter>();

    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    // Id and version are taken after the first fill, so the checks below cover just the emptying
    // and the refilling.
    const uint64_t id = mesh->instanceId();
    uint64_t v = mesh->version();

    mesh->Clear();
    EXPECT_EQ(mesh->vertexCount(), 0);
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_GT(mesh->version(), v);
    // Taken again after Clear, so the refill has to move the version by itself. The checks ask
    // only for growth, not for a step of one per call.
    v = mesh->version();

    mesh->SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}});
    mesh->SetNormals(std::vector<Vector3>(4, Vector3{0, 0, -1}));
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    mesh->SetTriangles({0, 1, 2, 2, 1, 3});
    EXPECT_GT(mesh->version(), v);
    EXPECT_EQ(mesh->instanceId(), id);
    EXPECT_EQ(filter->sharedMesh(), mesh) << "the holder still holds the same mesh object";
    // The bounds follow the new vertices without a separate call: x and y run from 0 to 2, z stays
    // 0.
    EXPECT_EQ(mesh->bounds().size(), (Vector3{2, 2, 0}));
}

TEST(RenderMeshTest, SubMeshesKeepTheirOwnTrianglesInOneList) {
    Engine engine;
    auto mesh = Primitives::Cube();
    std::vector<int> all = mesh->triangles();
    // 18 is a multiple of three, so the cut falls between two triangles and both halves are valid
    // lists.
    std::vector<int> firstHalf(all.begin(), all.begin() + 18), secondHalf(all.begin() + 18, all.end());
    mesh->SetTriangles(firstHalf, 0);
    mesh->SetTriangles(secondHalf, 1);
    EXPECT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->GetTriangles(1), secondHalf);
    EXPECT_EQ(mesh->triangles(), all) << "every sub-mesh's triangles, in order";
    // Sub-mesh 0 shrinks from 18 indices to 3, so sub-mesh 1 now starts at 3 instead of 18 in the
    // common list, while its own triangles stay as they were.
    mesh->SetTriangles({0, 1, 2}, 0);
    EXPECT_EQ(mesh->subMesh(1).firstIndex, 3);
    EXPECT_EQ(mesh->GetTriangles(1), secondHalf);

    mesh->Clear();
    EXPECT_EQ(mesh->subMeshCount(), 2) << "clearing keeps the layout";
    EXPECT_EQ(mesh->subMesh(1).indexCount, 0);
}

TEST(RenderMeshTest, BadTrianglesAreRefusedWithAnError) {
    Engine engine;
    LogCapture log;
    auto mesh = Mesh::Create("m");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // With three vertices the highest valid index is 2, so the 3 is refused. The next list has two
    // indices and forms no whole triangle. Each is dropped entirely and logs one error, which
    // gives the count of 2.
    mesh->SetTriangles({0, 1, 3});
    mesh->SetTriangles({0, 1});
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_EQ(log.CountType(LogType::Error), 2u);
    // One normal for three vertices is refused too. The errors were counted before this call, so
    // the test doesn't say whether it logs.
    mesh->SetNormals({{0, 0, 1}});
    EXPECT_TRUE(mesh->normals().empty());
}

TEST(RenderMeshTest, PrimitivesWindClockwiseFromOutsideSoTheirFacesPointOut) {
    Engine engine;
    for (auto mesh : {Primitives::Cube(), Primitives::Sphere(), Primitives::Cylinder(), Primitives::Quad()}) {
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& t = mesh->triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // The cross product of two edges gives the direction set by the vertex order. Only the
            // sign of its dot product with the summed vertex normals matters, so neither needs
            // unit length.
            Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            Vector3 given = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
            EXPECT_GT(Vector3::Dot(face, given), 0.0f) << mesh->name() << " triangle " << i / 3;
        }
        // Recalculated smooth normals agree with the given ones on a closed shape.
        if (mesh->name() == "Sphere") {
            // Copied before the recalculation, because n can be the mesh's own list and would then
            // be compared with itself.
            auto given = n;
            mesh->RecalculateNormals();
            // A cosine of 0.99 allows about 8 degrees between the two, checked at one vertex in
            // the middle of the list.
            EXPECT_GT(Vector3::Dot(given[v.size() / 2], mesh->normals()[v.size() / 2]), 0.99f);
        }
    }
}

TEST(RenderMeshTest, WorldBoundsFollowTheObjectAndRenderersAreListedInCreationOrder) {
    Engine engine;
    auto mesh = Primitives::Cube();
    auto mat = Material::Create();
    // Built before the other objects, so a template wrongly listed would show up ahead of a.
    SceneObject* tpl = SceneObject::CreateTemplate("tpl");
    tpl->AddComponent<MeshFilter>(mesh);
    tpl->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);

    SceneObject* a = Primitives::CreateObject("a", mesh, mat);
    SceneObject* b = Instantiate(tpl);
    SceneObject* c = Primitives::CreateObject("c", mesh, mat);
    b->transform().SetPosition({10, 0, 0});
    b->transform().SetLocalScale({2, 4, 2});
    b->transform().SetLocalEulerAngles({0, 45, 0});

    // The count of 3 also needs renderers of earlier tests in the same process to have left this
    // static list.
    const auto& all = MeshRenderer::All();
    ASSERT_EQ(all.size(), 3u) << "templates are not listed";
    EXPECT_EQ(all[0]->sceneObject(), a);
    EXPECT_EQ(all[1]->sceneObject(), b);
    EXPECT_EQ(all[2]->sceneObject(), c);

    Bounds wb = b->GetComponent<MeshRenderer>()->bounds();
    EXPECT_TRUE(Vector3::Approximately(wb.center, {10, 0, 0}, 1e-4f));
    // A 2 x 2 square turned 45 degrees spans 2 * sqrt 2 on x and z; y is 4.
    EXPECT_NEAR(wb.size().x, 2.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(wb.size().y, 4.0f, 1e-5f);

    // An immediate destruction must show in the list at once, whereas Destroy below is given a
    // frame to take effect.
    engine.DestroyImmediate(b);
    ASSERT_EQ(MeshRenderer::All().size(), 2u);
    EXPECT_EQ(MeshRenderer::All()[1]->sceneObject(), c);
    engine.Destroy(a);
    engine.Frame();
    ASSERT_EQ(MeshRenderer::All().size(), 1u);
    EXPECT_EQ(MeshRenderer::All()[0]->sceneObject(), c);
}

TEST(RenderMeshTest, ADestroyedMeshReadsAsNoneInItsHolder) {
    Engine engine;
    auto mesh = Primitives::Quad();
    SceneObject* o = Primitives::CreateObject("q", mesh, Material::Create());
    // The test's own pointer keeps the mesh in memory, so the holders read null because it was
    // destroyed, not because it was freed.
    engine.DestroyImmediate(mesh.get());
    EXPECT_EQ(o->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_EQ(o->GetComponent<MeshRenderer>()->mesh(), nullptr);
}

TEST(RenderMeshTest, SpriteRendererBoundsComeFromTheSpriteAndItsPivot) {
    Engine engine;
    auto tex = Texture::Create(200, 100);
    SceneObject* o = SceneObject::Create("s");
    auto* sr = o->AddComponent<SpriteRenderer>();
    // 200 x 100 pixels at 100 pixels a unit is 2 x 1 units, and the pivot (0, 0) puts the lower
    // left corner at the object's origin.
    sr->SetSprite(Sprite::Create(tex, {0, 0, 200, 100}, {0, 0}, 100));
    Bounds b = sr->localBounds();
    EXPECT_EQ(b.min(), (Vector3{0, 0, 0}));
    EXPECT_EQ(b.max(), (Vector3{2, 1, 0}));
    EXPECT_FALSE(sr->isBackground());
    // The answer follows the material's shading; the sprite is unchanged.
    sr->SetSharedMaterial(Material::Create(Shading::BackgroundGradient));
    EXPECT_TRUE(sr->isBackground());
}

}  // namespace

// A deferred mesh is made once, by the first reader or writer, and then behaves as any mesh.
TEST(RenderMeshTest, ADeferredMeshIsMadeOnceByItsFirstUse) {
    // One counter for the three deferred meshes below, so it should rise by one with each of them.
    int made = 0;
    auto maker = [&] {
        ++made;
        auto m = Mesh::Create("Quad");
        m->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        m->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
        return m;
    };
    auto lazy = Mesh::Deferred("Quad", maker);
    EXPECT_FALSE(lazy->made());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(lazy->name(), "Quad");
    EXPECT_EQ(lazy->bounds().size(), Vector3(1, 1, 0));
    EXPECT_EQ(lazy->triangles().size(), 6u);
    EXPECT_EQ(made, 1);

    // A writer makes it first: what it changes is applied to the made mesh.
    auto written = Mesh::Deferred("Quad", maker);
    // Sub-mesh 0 was never set here, so its six indices below can only come from the maker having
    // run before this write was applied.
    written->SetTriangles({0, 1, 2}, 1);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(written->subMeshCount(), 2);
    EXPECT_EQ(written->GetTriangles(0).size(), 6u);
    // Copying counts as a first use as well: the copy has the four made vertices, and the counter
    // goes to 3.
    EXPECT_EQ(Mesh::Deferred("Quad", maker)->Copy()->vertexCount(), 4);
    EXPECT_EQ(made, 3);
}
