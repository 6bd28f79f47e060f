// Welding clipped pieces into one mesh: fans, the weld, normals, texture coordinates, the push.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "decals/MashMaker.h"
#include "platform/core/Engine.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using spindle::MashMaker;
using spindle::WeldSearch;

namespace {

const Rect kWhole{0, 0, 1, 1};

bool Near(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
    return Vector3::Approximately(a, b, tol);
}

TEST(MashMakerTest, PolygonsBecomeFans) {
    MashMaker made;
    made.AddPolygon(
        std::vector<Vector3>{{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0.1f, 0}, {0.1f, 0.2f, 0}, {0, 0.1f, 0}});
    EXPECT_EQ(made.weldedVertices().size(), 5u);
    EXPECT_EQ(made.triangleIndices(), (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    // A piece of one or two points leaves its first point and no triangle.
    made.AddPolygon(std::vector<Vector3>{{0.4f, 0.4f, 0}});
    made.AddPolygon(std::vector<Vector3>{{-0.4f, 0.4f, 0}, {-0.3f, 0.4f, 0}});
    made.AddPolygon(std::vector<Vector3>{});
    EXPECT_EQ(made.weldedVertices().size(), 7u);
    EXPECT_EQ(made.triangleIndices().size(), 9u);
    made.Clear();
    EXPECT_TRUE(made.weldedVertices().empty());
    EXPECT_TRUE(made.triangleIndices().empty());
}

TEST(MashMakerTest, TheWeldTakesTheLowestIndexWithinOnePercent) {
    for (WeldSearch search : {WeldSearch::Grid, WeldSearch::Linear}) {
        MashMaker made(search);
        // Points 0 and 1 are 0.015 apart (two vertices); the third lies within 0.01 of both and
        // joins the lower one; the fourth lies 0.0101 from point 1 and stays apart.
        made.AddPolygon(std::vector<Vector3>{{0, 0, 0}, {0.015f, 0, 0}, {0.0075f, 0.001f, 0}});
        made.AddPolygon(std::vector<Vector3>{{0.0251f, 0, 0}, {0.015f, 0.0099f, 0}, {0.3f, 0.3f, 0}});
        EXPECT_EQ(made.weldedVertices().size(), 4u);
        EXPECT_EQ(made.triangleIndices(), (std::vector<int>{0, 1, 0, 2, 1, 3}));
    }
}

TEST(MashMakerTest, SharedEdgesWeldAndSmoothTheirNormals) {
    // Two triangles folded along the edge (0,0,0)-(0,0.2,0): one flat (front normal -z), one
    // turned up 90 degrees (front normal -x).
    MashMaker made;
    made.AddPolygon(std::vector<Vector3>{{0, 0, 0}, {0, 0.2f, 0}, {0.2f, 0, 0}});
    made.AddPolygon(std::vector<Vector3>{{0, 0.2f, 0}, {0, 0, 0}, {0, 0, 0.2f}});
    auto mesh = made.ToMesh(nullptr, kWhole, 0);
    ASSERT_EQ(mesh->vertexCount(), 4);
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 1, 0, 3}));
    const auto& n = mesh->normals();
    const Vector3 fold = Vector3{-1, 0, -1}.normalized();
    EXPECT_TRUE(Near(n[0], fold)) << n[0].ToString();
    EXPECT_TRUE(Near(n[1], fold)) << n[1].ToString();
    EXPECT_TRUE(Near(n[2], {0, 0, -1})) << n[2].ToString();
    EXPECT_TRUE(Near(n[3], {-1, 0, 0})) << n[3].ToString();
}

TEST(MashMakerTest, NormalsAreNotWeightedByArea) {
    // A large and a small triangle meeting at a vertex count alike there.
    MashMaker made;
    made.AddPolygon(std::vector<Vector3>{{0, 0, 0}, {0, 0.4f, 0}, {0.4f, 0, 0}});    // front -z
    made.AddPolygon(std::vector<Vector3>{{0, 0.05f, 0}, {0, 0, 0}, {0, 0, 0.05f}});  // front -x
    auto mesh = made.ToMesh(nullptr, kWhole, 0);
    EXPECT_TRUE(Near(mesh->normals()[0], Vector3{-1, 0, -1}.normalized()));
}

TEST(MashMakerTest, PushMovesAlongNormalsAndDegeneratesStay) {
    MashMaker made;
    made.AddPolygon(std::vector<Vector3>{{0, 0, 0}, {0, 0.2f, 0}, {0.2f, 0, 0}});
    // No area: its three points get the zero normal and are not moved.
    made.AddPolygon(std::vector<Vector3>{{0.3f, 0.3f, 0}, {0.35f, 0.35f, 0}, {0.4f, 0.4f, 0}});
    auto mesh = made.ToMesh(nullptr, kWhole, 0.05f);
    ASSERT_EQ(mesh->vertexCount(), 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Near(mesh->normals()[i], {0, 0, -1}));
        EXPECT_TRUE(Near(mesh->vertices()[i], made.weldedVertices()[i] + Vector3{0, 0, -0.05f}));
    }
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(mesh->normals()[i], Vector3::zero());
        EXPECT_EQ(mesh->vertices()[i], made.weldedVertices()[i]);
    }
    EXPECT_EQ(mesh->triangles().size(), 6u) << "the degenerate triangle is kept";
}

TEST(MashMakerTest, TextureCoordinatesSpanTheSpriteAndClampOutsideTheBox) {
    const Rect rec{0.25f, 0.5f, 0.5f, 0.25f};
    MashMaker made;
    made.AddPolygon(std::vector<Vector3>{
        {-0.5f, -0.5f, 0.3f}, {-0.5f, 0.5f, 0.3f}, {0.5f, 0.5f, 0.3f}, {0.5f, -0.5f, 0.3f}});
    made.AddPolygon(std::vector<Vector3>{{-0.9f, 0, 0}, {0, 0.9f, 0}, {0, 0, 0}});
    made.AddPolygon(std::vector<Vector3>{{0, 0, 0}, {0.1f, 0.1f, 0}, {0.1f, 0, 0}});
    // Standing on end at x = 0.2 (front -x): the push moves it in x, but its texture coordinates
    // come from where it was on the surface.
    made.AddPolygon(std::vector<Vector3>{{0.2f, -0.3f, 0.1f}, {0.2f, -0.3f, 0.3f}, {0.2f, -0.1f, 0.1f}});
    auto mesh = made.ToMesh(nullptr, rec, 0.01f);
    const auto& uv = mesh->uv();
    ASSERT_EQ(uv.size(), 12u);
    EXPECT_NEAR(mesh->vertices()[9].x, 0.19f, 1e-6f);
    struct Case {
        int vertex;
        Vector2 expected;
    };
    for (const Case& c :
         {Case{0, {0.25f, 0.5f}}, Case{1, {0.25f, 0.75f}}, Case{2, {0.75f, 0.75f}}, Case{3, {0.75f, 0.5f}},
          Case{4, {0.25f, 0.625f}}, Case{5, {0.5f, 0.75f}}, Case{6, {0.5f, 0.625f}}, Case{7, {0.55f, 0.65f}},
          Case{9, {0.6f, 0.55f}}, Case{11, {0.6f, 0.6f}}}) {
        EXPECT_NEAR(uv[c.vertex].x, c.expected.x, 1e-6f) << c.vertex;
        EXPECT_NEAR(uv[c.vertex].y, c.expected.y, 1e-6f) << c.vertex;
    }
}

TEST(MashMakerTest, ToMeshRefillsTheGivenMeshOrMakesOne) {
    engine::Engine engine;
    MashMaker made;
    auto fresh = made.ToMesh(nullptr, kWhole, 0.01f);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->name(), "Decal");
    EXPECT_EQ(fresh->vertexCount(), 0);

    auto mesh = engine::Mesh::Create("Mine");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    // Nothing collected: the mesh comes back emptied.
    EXPECT_EQ(made.ToMesh(mesh, kWhole, 0.01f), mesh);
    EXPECT_EQ(mesh->vertexCount(), 0);
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_TRUE(mesh->normals().empty());

    made.AddPolygon(std::vector<Vector3>{{0, 0, 0}, {0, 0.2f, 0}, {0.2f, 0, 0}});
    EXPECT_EQ(made.ToMesh(mesh, kWhole, 0.01f), mesh);
    EXPECT_EQ(mesh->name(), "Mine");
    EXPECT_EQ(mesh->vertexCount(), 3);
    EXPECT_EQ(mesh->normals().size(), 3u);
    EXPECT_EQ(mesh->uv().size(), 3u);
}

// Points that weld in chains, pairs just inside and just outside the weld distance, points on
// the grid's cell lines, far-off and undefined points: the grid must answer exactly as the scan.
std::vector<std::vector<Vector3>> WeldStress(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> box(-0.5f, 0.5f), jitter(-0.008f, 0.008f), unit(0, 1);
    std::vector<Vector3> bases;
    for (int i = 0; i < 500; ++i) bases.push_back({box(rng), box(rng), box(rng)});
    for (int i = 0; i < 40; ++i) {
        const float line = 0.05f * static_cast<float>(static_cast<int>(box(rng) * 20));
        bases.push_back({line, box(rng), line - 1e-7f});
    }
    std::vector<std::vector<Vector3>> polys;
    for (int i = 0; i < 700; ++i) {
        std::vector<Vector3> poly;
        for (int k = 0; k < 3; ++k) {
            Vector3 p = bases[rng() % bases.size()];
            const float pick = unit(rng);
            if (pick < 0.6f)
                p += Vector3{jitter(rng), jitter(rng), jitter(rng)};
            else if (pick < 0.7f)
                p += Vector3{0.0099f, 0, 0};
            else if (pick < 0.8f)
                p += Vector3{0, 0.0101f, 0};
            else
                p = {box(rng), box(rng), box(rng)};
            poly.push_back(p);
        }
        polys.push_back(poly);
    }
    polys.push_back({{1e5f, 0, 0}, {1e5f + 0.0078125f, 0, 0}, {1e30f, 1e30f, -1e30f}});
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    polys.push_back({{nan, 0, 0}, {inf, 0, 0}, {-inf, nan, 0}});
    polys.push_back({{nan, 0, 0}, {inf, 0, 0}, {0, 0, 0}});
    return polys;
}

TEST(MashMakerTest, TheGridWeldsExactlyAsThePlainScan) {
    const auto polys = WeldStress(20240601);
    size_t points = 0;
    for (const auto& p : polys) points += p.size();
    ASSERT_GE(points, 2000u);
    MashMaker grid(WeldSearch::Grid), linear(WeldSearch::Linear);
    // Twice over, so the grid's reuse after Clear is checked as well.
    for (int round = 0; round < 2; ++round) {
        grid.Clear();
        linear.Clear();
        for (const auto& p : polys) {
            grid.AddPolygon(p);
            linear.AddPolygon(p);
        }
        ASSERT_GT(grid.weldedVertices().size(), points / 4);
        ASSERT_LT(grid.weldedVertices().size(), points * 9 / 10) << "many points weld";
        ASSERT_EQ(grid.triangleIndices(), linear.triangleIndices());
        ASSERT_EQ(grid.weldedVertices().size(), linear.weldedVertices().size());
        for (size_t i = 0; i < grid.weldedVertices().size(); ++i) {
            const Vector3 &a = grid.weldedVertices()[i], &b = linear.weldedVertices()[i];
            // Bitwise equal (NaN included).
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i;
        }
    }
}

}  // namespace
