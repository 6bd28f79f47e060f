// Choosing what a decal is built from, and reading it as triangles in decal space.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DecalTestScene.h"
#include "decals/MeshManage.h"
#include "decals/TerrainManage.h"
#include "decals/UtilsDecalManage.h"
#include "platform/render/Terrain.h"

using namespace decaltest;
using spindle::ManageDecal;
using spindle::MeshManage;
using spindle::TerrainGridPoint;
using spindle::TerrainManage;
using spindle::UtilsDecalManage;
using spindle::Vector3Manager;

namespace {

// Keeps the list's order, so the comparisons below check the sequence as well as the membership.
// Each entry is dereferenced, so the list must hold no null.
std::vector<std::string> Names(const std::vector<MeshFilter*>& list) {
    std::vector<std::string> out;
    for (auto* f : list) out.push_back(f->sceneObject()->name());
    return out;
}

// Walks the sequence to its end and copies each triangle out. The forwarding reference accepts a
// temporary as well as a named sequence; a named one is used up by the call, not copied.
template <class Seq>
std::vector<Vector3Manager> Read(Seq&& seq) {
    std::vector<Vector3Manager> out;
    for (const Vector3Manager& t : seq) out.push_back(t);
    return out;
}

bool Near(const Vector3& a, const Vector3& b) {
    return Vector3::Approximately(a, b, 1e-4f);
}

TEST(DecalSourcesTest, EligibleHoldersInListingOrder) {
    DecalScene s;
    ManageDecal* decal = s.Decal({0, 0, 0});
    // All bits but bit 3 are set, so "masked" on layer 3 drops out while "last" on layer 4 passes.
    decal->mskLay = ~(1u << 3);

    s.Surface("first", {0, 0, 0});
    // Decals never receive decals (this one is given a mesh after its creation dropped the copy's).
    SceneObject* splat = s.Surface("splat", {0, 0, 0});
    splat->AddComponent<ManageDecal>();
    // Without a mesh this object would be left out for the same reason as "no mesh", and the rule
    // about decals would go untested.
    splat->GetComponent<MeshFilter>()->SetSharedMesh(Primitives::Quad());
    s.Surface("far", {5, 0, 0});
    // The quad spans x 0.5..1.5: it touches the box's face.
    s.Surface("touching", {1, 0, 0});
    // From here to "no mesh" each surface sits right on the decal and differs in one property, so
    // distance cannot be what excludes it.
    s.Surface("masked", {0, 0, 0})->SetLayer(3);
    s.Surface("inactive", {0, 0, 0})->SetActive(false);
    s.Surface("renderer off", {0, 0, 0})->GetComponent<MeshRenderer>()->SetEnabled(false);
    s.Surface("no mesh", {0, 0, 0})->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    SceneObject::Create("no holder")->AddComponent<MeshRenderer>();
    // Valid and created after all the rejected ones, so it is found only if the search carries on
    // past them. Its plane at z 0.4 is still inside the box's 0.5.
    s.Surface("last", {0.2f, 0.1f, 0.4f})->SetLayer(4);

    EXPECT_EQ(Names(UtilsDecalManage::GetAffectedObjects(*decal)),
              (std::vector<std::string>{"first", "touching", "last"}));
    // Just past touching is out.
    s.engine.FindObject("touching")->transform().SetPosition({1.001f, 0, 0});
    // At 1.001 the quad begins at x 0.501, beyond the box's face at 0.5.
    EXPECT_EQ(Names(UtilsDecalManage::GetAffectedObjects(*decal)),
              (std::vector<std::string>{"first", "last"}));
}

TEST(DecalSourcesTest, AStaticDecalTakesOnlyStaticObjects) {
    DecalScene s;
    ManageDecal* decal = s.Decal({0, 0, 0});
    s.Surface("moving", {0, 0, 0});
    s.Surface("fixed", {0, 0, 0})->SetStatic(true);
    // The restriction works one way: a decal that is not static takes static and moving surfaces
    // alike.
    EXPECT_EQ(Names(UtilsDecalManage::GetAffectedObjects(*decal)),
              (std::vector<std::string>{"moving", "fixed"}));
    // The flag is changed between two calls on the same decal, so the search has to read it afresh
    // each time.
    decal->sceneObject()->SetStatic(true);
    EXPECT_EQ(Names(UtilsDecalManage::GetAffectedObjects(*decal)), (std::vector<std::string>{"fixed"}));
}

TEST(DecalSourcesTest, TheDecalBoxFollowsWorldScaleAndRotation) {
    DecalScene s;
    struct Case {
        const char* what;
        Vector3 euler, scale, extents;
    };
    // Half the width of a unit square turned by 45 degrees: 0.5 cos 45 + 0.5 sin 45 = 0.7071, the
    // root of one half.
    const float h = std::sqrt(0.5f);
    // The bounds are axis-aligned around the turned box. In the second case the side of length 2
    // swings from x to y, so the half size 1 appears in y.
    for (const Case& c : {Case{"plain", {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
                          Case{"quarter turn about z", {0, 0, 90}, {2, 1, 1}, {0.5f, 1, 0.5f}},
                          Case{"eighth turn about y", {0, 45, 0}, {1, 1, 1}, {h, 0.5f, h}}}) {
        ManageDecal* d = s.Decal({1, 2, 3}, c.scale);
        d->transform().SetLocalEulerAngles(c.euler);
        engine::Bounds b = UtilsDecalManage::GetBounds(*d);
        EXPECT_TRUE(Near(b.center, {1, 2, 3})) << c.what;
        EXPECT_TRUE(Near(b.extents, c.extents)) << c.what << " " << b.extents.ToString();
    }
    // A splat on a part: 50 x 0.005 makes a box of 0.25.
    SceneObject* part = s.Part();
    ManageDecal* splat = s.Decal({0, 0.05f, 0}, {1, 1, 1}, true, part);
    // Replaces the scale of 1 set on creation, which under the part's 50 would make a box 50 wide.
    // The part's quarter turn does not alter the extents, since the box is a cube.
    splat->transform().SetLocalScale({0.005f, 0.005f, 0.005f});
    EXPECT_TRUE(Near(UtilsDecalManage::GetBounds(*splat).extents, {0.125f, 0.125f, 0.125f}));
}

TEST(DecalSourcesTest, LayerMaskBits) {
    struct Case {
        uint32_t mask;
        int layer;
        bool has;
    };
    // Layer 33 wraps round to bit 1 (33 mod 32), which 0b1010 has set. The index must be reduced
    // before shifting, as shifting a 32-bit value by 32 or more is undefined. Layer 31 covers the
    // top bit.
    for (Case c :
         {Case{0b1010, 1, true}, Case{0b1010, 0, false}, Case{0b1010, 3, true}, Case{0b1010, 33, true},
          Case{0x80000000u, 31, true}, Case{0, 0, false}, Case{~0u, 17, true}})
        EXPECT_EQ(UtilsDecalManage::HasLayer(c.mask, c.layer), c.has) << c.mask << " " << c.layer;
}

TEST(DecalSourcesTest, MeshTrianglesInDecalSpace) {
    DecalScene s;
    // Two sub-meshes: read as one list, in order.
    auto mesh = Mesh::Create("two");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({2, 1, 3}, 1);
    const auto local = Read(MeshManage::GetTriangles(mesh));
    ASSERT_EQ(local.size(), 2u);
    // Corners come in index order 2, 1, 3, so the winding of the mesh survives the reading.
    EXPECT_EQ(local[1], Vector3Manager({0, 1, 0}, {1, 0, 0}, {1, 1, 0}));

    SceneObject* a = s.Surface("a", {1, 2, 3}, mesh);
    a->transform().SetLocalScale({2, 2, 2});
    SceneObject* empty = s.Surface("empty", {0, 0, 0});
    empty->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    SceneObject* b = s.Surface("b", {0, 0, 0});
    const Matrix4x4 dec = Matrix4x4::Translate({-1, 0, 0});
    std::vector<MeshFilter*> holders{a->GetComponent<MeshFilter>(), empty->GetComponent<MeshFilter>(),
                                     nullptr, b->GetComponent<MeshFilter>()};
    const auto all = Read(MeshManage::GetTriangles(holders, dec));
    // Two triangles from a and two from b's quad; the holder without a mesh and the null pointer
    // add nothing and do not end the sequence.
    ASSERT_EQ(all.size(), 4u);
    // decMatrix x local-to-world: scaled by 2, moved to (1, 2, 3), then by -1 in x.
    EXPECT_TRUE(Near(all[0].vec1(), {0, 2, 3}));
    EXPECT_TRUE(Near(all[0].vec2(), {2, 2, 3}));
    // Corner (1, 1, 0) doubles to (2, 2, 0), moves to (3, 4, 3) and ends at x 2.
    EXPECT_TRUE(Near(all[1].vec3(), {2, 4, 3}));
    EXPECT_TRUE(Near(all[2].vec1(), {-1.5f, -0.5f, 0}));

    // The holder's mesh is looked up when the first triangle is asked for, not before.
    auto seq = MeshManage::GetTriangles(*b->GetComponent<MeshFilter>(), Matrix4x4::identity());
    b->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
    EXPECT_EQ(Read(seq).size(), 2u);
    // The first Read drained this very sequence; reading again takes a new GetTriangles call.
    EXPECT_EQ(Read(seq).size(), 0u) << "one pass only";
}

std::shared_ptr<TerrainData> Ramp() {
    // 5 x 5 samples over 8 x 10 x 8: cells of 2; sample (x, z) is (x + 5 z) / 24 of the height.
    auto d = TerrainData::Create();
    d->SetHeightmapResolution(5);
    d->SetSize({8, 10, 8});
    // Filled with x running fastest. All 25 values differ, so a mix-up of x and z or a wrong row
    // shows up as a wrong height.
    std::vector<float> h;
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x) h.push_back(static_cast<float>(x + 5 * z) / 24.0f);
    d->SetHeights(0, 0, 5, 5, h);
    return d;
}

TEST(DecalSourcesTest, TerrainGridAndCellRange) {
    DecalScene s;
    auto data = Ramp();
    SceneObject* o = SceneObject::Create("ground");
    auto* ter = o->AddComponent<Terrain>(data);
    o->transform().SetPosition({100, 5, 0});

    const Matrix4x4 g = TerrainManage::GetLocalToWorldMatrix(*ter);
    // Grid x and z count cells and are scaled by 2, while y is already a height and is only moved:
    // 3 * 2 + 100 = 106, 1.5 + 5 = 6.5, 2 * 2 = 4.
    EXPECT_TRUE(Near(g.MultiplyPoint({3, 1.5f, 2}), {106, 6.5f, 4}));
    EXPECT_TRUE(Near(UtilsDecalManage::GetBounds(*ter).min(), {100, 5, 0}));
    EXPECT_TRUE(Near(UtilsDecalManage::GetBounds(*ter).max(), {108, 15, 8}));
    // One line past the last reads the edge.
    EXPECT_EQ(TerrainManage::GetVertex(*data, 5, 2), Vector3(5, data->GetHeight(4, 2), 2));

    struct Case {
        const char* what;
        Vector3 mn, mx;
        TerrainGridPoint lo, hi;
    };
    const float nan = std::nanf("");
    // The boxes are in grid units. The low end rounds down and is held to 0..5, the high end
    // rounds up and stops at 4: 1.2..2.5 gives 1..3. A low end above the high one means no cells,
    // as with 5 and 4 beside the grid.
    for (const Case& c : {
             Case{"inside", {1.2f, 0, 0.5f}, {2.5f, 1, 1.5f}, {1, 0}, {3, 2}},
             Case{"over the near edges", {-1.5f, 0, -7}, {0.5f, 1, 2}, {0, 0}, {1, 2}},
             Case{"over the far edges", {3.5f, 0, 2}, {9, 1, 40}, {3, 2}, {4, 4}},
             Case{"beside the grid", {6, 0, 0}, {8, 1, 1}, {5, 0}, {4, 1}},
             Case{"undefined", {nan, 0, nan}, {nan, 1, nan}, {5, 5}, {-1, -1}},
             Case{"far off", {-1e30f, 0, 1e30f}, {1e30f, 1, 2e30f}, {0, 5}, {4, 4}},
         }) {
        engine::Bounds box;
        box.SetMinMax(c.mn, c.mx);
        TerrainGridPoint lo, hi;
        // Values such as 1e30 must be limited while still floats, because converting an
        // out-of-range float or a NaN to int is undefined. NaN has to come out as an empty range
        // on both axes.
        TerrainManage::GetMinMax(box, *data, lo, hi);
        EXPECT_EQ(lo, c.lo) << c.what;
        EXPECT_EQ(hi, c.hi) << c.what;
    }

    // Cells row by row, each (p00, p01, p11) then (p00, p11, p10).
    const auto cells = Read(TerrainManage::GetVector3Managers(*data, {1, 3}, {2, 3}));
    // Both ends of the range are included: columns 1 and 2 of row 3 are two cells of two
    // triangles.
    ASSERT_EQ(cells.size(), 4u);
    auto v = [&](int x, int z) { return TerrainManage::GetVertex(*data, x, z); };
    EXPECT_EQ(cells[0], Vector3Manager(v(1, 3), v(1, 4), v(2, 4)));
    EXPECT_EQ(cells[1], Vector3Manager(v(1, 3), v(2, 4), v(2, 3)));
    EXPECT_EQ(cells[3], Vector3Manager(v(2, 3), v(3, 4), v(3, 3)));
}

TEST(DecalSourcesTest, ABoxPartlyOffATerrainYieldsOnlyItsCells) {
    DecalScene s;
    auto data = Ramp();
    SceneObject* o = SceneObject::Create("ground");
    auto* ter = o->AddComponent<Terrain>(data);
    // World x -3..3 and z 5..11 over a field of 0..8: grid x -1.5..1.5 and z 2.5..5.5, so
    // columns 0..2 and rows 2..4 (the last line): nine cells.
    engine::Bounds box;
    box.SetMinMax({-3, -1, 5}, {3, 20, 11});
    // With the identity as decal matrix the triangles stay in world space, so they can be checked
    // against the field's own measures.
    const auto tris = Read(TerrainManage::GetVector3Managers(*ter, box, Matrix4x4::identity()));
    ASSERT_EQ(tris.size(), 18u);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const auto& t : tris)
        for (const Vector3& p : {t.vec1(), t.vec2(), t.vec3()}) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, 10.0f);
        }
    EXPECT_FLOAT_EQ(minX, 0);
    EXPECT_FLOAT_EQ(maxX, 6);
    EXPECT_FLOAT_EQ(minZ, 4);
    // The last row of cells reaches one line past the field and reads the edge's heights there.
    EXPECT_FLOAT_EQ(maxZ, 10);
    // The last triangle belongs to cell (2, 4); its second corner is grid point (3, 5), whose
    // height comes from row 4.
    EXPECT_FLOAT_EQ(tris.back().vec2().y, data->GetHeight(3, 4));

    // The list form: terrains one after the other; one that misses the box adds nothing.
    SceneObject* far = SceneObject::Create("far");
    auto* farTer = far->AddComponent<Terrain>(Ramp());
    far->transform().SetPosition({500, 0, 0});
    // The terrain that misses comes first, so the sequence must step over an empty one to reach
    // the 18 triangles. Seen from it, the box lies around grid x -250.
    std::vector<Terrain*> list{farTer, ter};
    EXPECT_EQ(Read(TerrainManage::GetVector3Managers(list, box, Matrix4x4::identity())).size(), 18u);
}

}  // namespace
