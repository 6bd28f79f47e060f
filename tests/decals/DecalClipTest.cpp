// Cutting triangles down to the decal box.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "decals/PolygoManage.h"

using engine::Vector3;
using spindle::PolygoManage;

namespace {

bool InsideOrOnBox(const Vector3& p) {
    constexpr float e = 1e-5f;
    return std::fabs(p.x) <= 0.5f + e && std::fabs(p.y) <= 0.5f + e && std::fabs(p.z) <= 0.5f + e;
}

TEST(DecalClipTest, TrianglesAgainstTheBox) {
    const float r = std::sqrt(0.5f);
    struct Case {
        std::string what;
        std::vector<Vector3> tri;
        size_t points;
    };
    const std::vector<Case> cases{
        {"inside", {{-0.2f, -0.2f, 0}, {0, 0.2f, 0.1f}, {0.2f, -0.2f, -0.1f}}, 3},
        {"outside the first plane", {{-0.9f, 0, 0}, {-0.6f, 0.2f, 0}, {-0.7f, -0.2f, 0}}, 0},
        {"outside the last plane only", {{0, 0, 0.6f}, {0.1f, 0, 0.9f}, {0, 0.1f, 0.7f}}, 0},
        {"two corners past one face", {{0, 0, 0}, {0.8f, 0.1f, 0}, {0.8f, -0.1f, 0}}, 3},
        {"one corner past one face", {{0, 0.2f, 0}, {0, -0.2f, 0}, {0.8f, 0, 0}}, 4},
        {"one corner past two faces", {{0, 0, 0}, {0.3f, 0, 0}, {0.9f, 1, 0}}, 5},
        {"covering the whole cross-section", {{-5, -5, 0}, {-5, 10, 0}, {10, -5, 0}}, 4},
        // Around the regular hexagon in which the plane x + y + z = 0 cuts the cube: each edge
        // cuts off one hexagon corner (two points each) and three corners stay: nine in all.
        {"crossing all six faces", {{-r, r, 0}, {0, -r, r}, {r, 0, -r}}, 9},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> out = PolygoManage::Clip(c.tri);
        ASSERT_EQ(out.size(), c.points) << c.what;
        for (const Vector3& p : out) EXPECT_TRUE(InsideOrOnBox(p)) << c.what << " " << p.ToString();
    }
    // Inside the box nothing changes, order included.
    const std::vector<Vector3> inside{{-0.2f, -0.2f, 0}, {0, 0.2f, 0.1f}, {0.2f, -0.2f, -0.1f}};
    EXPECT_EQ(PolygoManage::Clip(inside), inside);
    EXPECT_TRUE(PolygoManage::Clip(std::vector<Vector3>{}).empty());
}

TEST(DecalClipTest, OnePassKeepsInnerPointsAndAddsCrossings) {
    // x < 0.5 is kept: (0, 0) stays, the edge out to (1, 0) and the edge back both cross at 0.5.
    const std::vector<Vector3> tri{{0, 0.2f, 0}, {1, 0, 0}, {0, -0.2f, 0}};
    std::vector<Vector3> out;
    for (const Vector3& p : PolygoManage::Clip(tri, PolygoManage::Left)) out.push_back(p);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], tri[0]);
    EXPECT_NEAR(out[1].x, 0.5f, 1e-6f);
    EXPECT_NEAR(out[1].y, 0.1f, 1e-6f);
    EXPECT_NEAR(out[2].x, 0.5f, 1e-6f);
    EXPECT_NEAR(out[2].y, -0.1f, 1e-6f);
    EXPECT_EQ(out[3], tri[2]);
}

TEST(DecalClipTest, APointOnAFaceIsCutAndComesBackAsTheCrossing) {
    // (0.5, 0, 0) lies on the Left plane exactly: it is not kept, but both its edges to inside
    // points cross there, so it returns twice as the plane point.
    const std::vector<Vector3> tri{{0.5f, 0, 0}, {0, 0.2f, 0}, {0, -0.2f, 0}};
    std::vector<Vector3> out;
    for (const Vector3& p : PolygoManage::Clip(tri, PolygoManage::Left)) out.push_back(p);
    EXPECT_EQ(out, (std::vector<Vector3>{{0.5f, 0, 0}, {0, 0.2f, 0}, {0, -0.2f, 0}, {0.5f, 0, 0}}));
    EXPECT_LE(PolygoManage::Left.GetSide({0.5f, 0, 0}), 0.0f);
    // A polygon lying in a face is cut away whole.
    EXPECT_TRUE(
        PolygoManage::Clip(std::vector<Vector3>{{0.5f, 0, 0}, {0.5f, 0.2f, 0}, {0.5f, 0, 0.2f}}).empty());
}

TEST(DecalClipTest, PlaneLineCast) {
    const auto& pla = PolygoManage::Left;  // x = 0.5
    struct Case {
        const char* what;
        Vector3 a, b, expected;
    };
    for (const Case& c : {
             Case{"ahead", {0, 1, 0}, {1, 1, 0}, {0.5f, 1, 0}},
             Case{"behind the start", {0, 0, 0}, {-1, 0, 0}, {0.5f, 0, 0}},
             Case{"parallel: the start", {0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
             Case{"too short to have a direction", {0, 0, 0}, {1e-6f, 0, 0}, {0, 0, 0}},
         }) {
        Vector3 p = PolygoManage::PlaneLineCast(pla, c.a, c.b);
        EXPECT_TRUE(Vector3::Approximately(p, c.expected)) << c.what << " " << p.ToString();
    }
}

TEST(DecalClipTest, TheBufferIsReusedAndMayTakeItsOwnResultBack) {
    PolygoManage::Buffer buffer;
    const std::vector<Vector3> tri{{0, 0.2f, 0}, {0, -0.2f, 0}, {0.8f, 0, 0}};
    auto first = PolygoManage::Clip(tri, buffer);
    const std::vector<Vector3> copy(first.begin(), first.end());
    // Handing the result straight back in reads it before overwriting anything.
    auto again = PolygoManage::Clip(first, buffer);
    EXPECT_EQ(std::vector<Vector3>(again.begin(), again.end()), PolygoManage::Clip(copy));
    EXPECT_FALSE(again.empty());
}

}  // namespace
