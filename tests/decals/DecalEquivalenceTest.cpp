// The build's short cuts give exactly what the plain algorithm gives: the near-box triangle
// sequence, the full clip, the facing filter's quick answers, and the builder's weld and fans.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "DecalTestScene.h"
#include "decals/BuildeDecalManager.h"
#include "decals/MashMaker.h"
#include "decals/MeshManage.h"
#include "decals/PolygoManage.h"
#include "platform/math/Mathf.h"

using namespace decaltest;
using spindle::BuildeDecalManager;
using spindle::MashMaker;
using spindle::MeshManage;
using spindle::PolygoManage;
using spindle::Vector3Manager;
using spindle::WeldSearch;

namespace {

bool Same(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Same(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
    return true;
}

// The six passes of the lazy one-plane clip, chained.
std::vector<Vector3> ClipByPasses(std::vector<Vector3> poly) {
    for (const auto& pla : {PolygoManage::Right, PolygoManage::Left, PolygoManage::Top, PolygoManage::Bottom,
                            PolygoManage::Front, PolygoManage::Back}) {
        std::vector<Vector3> next;
        for (const Vector3& p : PolygoManage::Clip(poly, pla)) next.push_back(p);
        poly = std::move(next);
    }
    return poly;
}

// Coordinates that sit on, just beside and far from the box's faces.
float Tricky(std::mt19937& rng) {
    static const float picks[] = {0.5f,
                                  -0.5f,
                                  std::nextafter(0.5f, 1.0f),
                                  std::nextafter(0.5f, 0.0f),
                                  std::nextafter(-0.5f, -1.0f),
                                  std::nextafter(-0.5f, 0.0f),
                                  0.5f + 1e-5f,
                                  -0.5f - 2e-5f,
                                  0.0f,
                                  0.25f,
                                  3.0f,
                                  -40.0f,
                                  1e4f};
    std::uniform_real_distribution<float> u(-1.5f, 1.5f);
    return rng() % 3 == 0 ? picks[rng() % std::size(picks)] : u(rng);
}

std::shared_ptr<Mesh> RandomMesh(std::mt19937& rng, int triangles) {
    std::vector<Vector3> v;
    std::vector<int> t;
    for (int i = 0; i < triangles * 3; ++i) {
        v.push_back({Tricky(rng), Tricky(rng), Tricky(rng)});
        t.push_back(i);
    }
    auto m = Mesh::Create("Random");
    m->SetVertices(std::move(v));
    m->SetTriangles(t);
    return m;
}

// Triangles wholly at or below the y = -0.5 face with a corner on (or a few float steps from) the
// edge where it meets an x face: the x passes put points there whose rounding can fall a hair
// inside, so some of these leave a sliver. Leaving triangles out needs a margin for them.
std::shared_ptr<Mesh> EdgeMesh(std::mt19937& rng, int triangles) {
    std::uniform_real_distribution<float> u(-1, 1), d(0, 1);
    auto steps = [&](float v) {
        for (int k = static_cast<int>(rng() % 6); k > 0; --k)
            v = std::nextafter(v, rng() % 2 ? 10.0f : -10.0f);
        return v;
    };
    std::vector<Vector3> v;
    std::vector<int> t;
    for (int i = 0; i < triangles; ++i) {
        v.push_back({steps(rng() % 2 ? 0.5f : -0.5f), std::min(steps(-0.5f), -0.5f), u(rng) * 0.4f});
        for (int k = 0; k < 2; ++k)
            v.push_back({u(rng) * 2, -0.5f - d(rng) * (rng() % 2 ? 0.3f : 1e-5f), u(rng) * 0.4f});
        t.insert(t.end(), {3 * i, 3 * i + 1, 3 * i + 2});
    }
    auto m = Mesh::Create("Edge");
    m->SetVertices(std::move(v));
    m->SetTriangles(t);
    return m;
}

std::vector<std::vector<Vector3>> Pieces(MeshManage::HoldersTriangles seq) {
    std::vector<std::vector<Vector3>> out;
    for (const Vector3Manager& t : seq) {
        auto c = PolygoManage::Clip(std::vector<Vector3>{t.vec1(), t.vec2(), t.vec3()});
        if (!c.empty()) out.push_back(c);
    }
    return out;
}

TEST(DecalEquivalenceTest, TheFullClipIsTheSixPassesChained) {
    std::mt19937 rng(11);
    PolygoManage::Buffer buffer;
    for (int n = 0; n < 4000; ++n) {
        std::vector<Vector3> poly(3 + rng() % 5);
        for (Vector3& p : poly) p = {Tricky(rng), Tricky(rng), Tricky(rng)};
        const auto fast = PolygoManage::Clip(poly, buffer);
        ASSERT_TRUE(Same(std::vector<Vector3>(fast.begin(), fast.end()), ClipByPasses(poly))) << n;
    }
}

TEST(DecalEquivalenceTest, LeavingOutTrianglesBeyondTheBoxChangesNoPiece) {
    DecalScene s;
    std::mt19937 rng(5);
    std::vector<MeshFilter*> holders;
    // Untransformed, so decal-space coordinates hit the faces exactly; then turned, scaled and
    // moved ones; and one far off, whose whole mesh lies beyond a face.
    for (int h = 0; h < 8; ++h) {
        SceneObject* o = s.Surface("h", {0, 0, 0}, RandomMesh(rng, 400));
        if (h > 0) {
            std::uniform_real_distribution<float> u(-1, 1);
            o->transform().SetPosition({u(rng) * 0.3f, u(rng) * 0.3f, u(rng) * 0.3f});
            o->transform().SetLocalEulerAngles({u(rng) * 180, u(rng) * 180, u(rng) * 180});
            o->transform().SetLocalScale({0.5f + u(rng) * 0.4f, 1.0f, 0.7f + u(rng) * 0.2f});
        }
        holders.push_back(o->GetComponent<MeshFilter>());
    }
    holders.push_back(s.Surface("edge", {0, 0, 0}, EdgeMesh(rng, 3000))->GetComponent<MeshFilter>());
    auto farMesh = Primitives::Sphere();
    s.Surface("far", {30, 0, 0}, farMesh);
    holders.push_back(s.engine.FindObject("far")->GetComponent<MeshFilter>());

    const Matrix4x4 decs[] = {Matrix4x4::identity(),
                              Matrix4x4::TRS({0.1f, -0.2f, 0}, Quaternion::Euler(0, 0, 30), {2, 2, 2})};
    for (const Matrix4x4& dec : decs) {
        const auto all = Pieces(MeshManage::GetTriangles(holders, dec, MeshManage::Reach::All));
        const auto near = Pieces(MeshManage::GetTriangles(holders, dec, MeshManage::Reach::NearBox));
        ASSERT_GT(all.size(), 500u);
        if (&dec == &decs[0]) {
            // Some edge triangles do leave slivers, which the short cut must keep.
            size_t slivers = 0;
            for (const Vector3Manager& t : MeshManage::GetTriangles(*holders[8], dec))
                slivers += !PolygoManage::Clip(std::vector<Vector3>{t.vec1(), t.vec2(), t.vec3()}).empty();
            ASSERT_GT(slivers, 0u);
        }
        ASSERT_EQ(all.size(), near.size());
        for (size_t i = 0; i < all.size(); ++i) ASSERT_TRUE(Same(all[i], near[i])) << i;
        // And it does leave triangles out: the far mesh whole, and some of the others.
        size_t read = 0, farRead = 0;
        for (const auto& t : MeshManage::GetTriangles(holders, dec, MeshManage::Reach::NearBox)) {
            (void)t;
            ++read;
        }
        std::vector<MeshFilter*> farOnly{holders.back()};
        for (const auto& t : MeshManage::GetTriangles(farOnly, dec, MeshManage::Reach::NearBox)) {
            (void)t;
            ++farRead;
        }
        EXPECT_LT(read, (8u * 400u + 3000u) * 9 / 10);
        EXPECT_EQ(farRead, 0u);
    }
    // A projective matrix takes the plain way (the rows alone would not be the carried points).
    Matrix4x4 projective = Matrix4x4::identity();
    projective.m[2][3] = 0.1f;
    EXPECT_EQ(Pieces(MeshManage::GetTriangles(holders, projective, MeshManage::Reach::All)).size(),
              Pieces(MeshManage::GetTriangles(holders, projective, MeshManage::Reach::NearBox)).size());
}

TEST(DecalEquivalenceTest, TheFacingFilterAnswersAsTheExactAngle) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1, 1);
    for (float ang : {1.0f, 30.0f, 89.99f, 90.0f, 90.01f, 135.0f, 179.9f, 180.0f}) {
        const BuildeDecalManager::FacingFilter filter(ang);
        const float limit = ang * engine::Mathf::Deg2Rad;
        for (int n = 0; n < 3000; ++n) {
            // Normals right at the limit (within a hair either way) and anywhere; some tiny.
            float theta = n % 2 ? limit + u(rng) * 1e-4f : std::acos(u(rng));
            float phi = u(rng) * 3.14159f;
            Vector3 normal{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                           -std::cos(theta)};
            Vector3 side =
                Vector3::Cross(normal, std::fabs(normal.x) < 0.9f ? Vector3::right() : Vector3::up());
            Vector3 other = Vector3::Cross(normal, side);
            const float size = n % 7 == 0 ? 1.2e-5f : 0.3f;
            Vector3Manager tri({0, 0, 0}, other * size, side * size);
            EXPECT_EQ(filter(tri), BuildeDecalManager::FacingFilter::Angle(tri) <= ang) << ang << " " << n;
        }
    }
}

// The builder as its steps read, with nothing shortened: a plain weld scan and every fan point
// welded afresh.
struct ReferenceBuilder {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    int Add(const Vector3& p) {
        for (size_t i = 0; i < vertices.size(); ++i)
            if ((vertices[i] - p).sqrMagnitude() < 0.01f * 0.01f) return static_cast<int>(i);
        vertices.push_back(p);
        return static_cast<int>(vertices.size() - 1);
    }
    void AddPolygon(const std::vector<Vector3>& poly) {
        if (poly.empty()) return;
        const int i0 = Add(poly[0]);
        for (size_t j = 1; j + 1 < poly.size(); ++j) {
            const int i1 = Add(poly[j]);
            const int i2 = Add(poly[j + 1]);
            indices.insert(indices.end(), {i0, i1, i2});
        }
    }
};

TEST(DecalEquivalenceTest, TheBuilderWeldsAsItsStepsRead) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> u(-0.55f, 0.55f), j(-0.012f, 0.012f);
    std::vector<Vector3> centres;
    for (int i = 0; i < 150; ++i) centres.push_back({u(rng), u(rng), rng() % 4 == 0 ? 0.5f : u(rng)});
    ReferenceBuilder ref;
    MashMaker grid(WeldSearch::Grid), linear(WeldSearch::Linear);
    for (int n = 0; n < 800; ++n) {
        std::vector<Vector3> poly(1 + rng() % 9);
        for (Vector3& p : poly) p = centres[rng() % centres.size()] + Vector3{j(rng), j(rng), j(rng)};
        ref.AddPolygon(poly);
        grid.AddPolygon(poly);
        linear.AddPolygon(poly);
    }
    EXPECT_EQ(grid.triangleIndices(), ref.indices);
    EXPECT_EQ(linear.triangleIndices(), ref.indices);
    EXPECT_TRUE(Same(grid.weldedVertices(), ref.vertices));
    EXPECT_TRUE(Same(linear.weldedVertices(), ref.vertices));
}

}  // namespace
