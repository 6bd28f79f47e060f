// The procedural tower meshes: every template profile is a closed, outward-facing ring segment in
// the part's frame, and the star lies flat under the rotation the star table gives it.

#include <gtest/gtest.h>

#include <cmath>

#include "art/FigureMeshes.h"
#include "platform/math/Quaternion.h"
#include "scenes/PlaySceneData.h"

namespace {

using namespace engine;
using namespace spindle;

// Every triangle's front (the engine's (b - a) x (c - a)) agrees with its corners' normals, and
// every normal is a unit vector.
void ExpectOutwardFaces(const Mesh& m, const std::string& what) {
    const auto& v = m.vertices();
    const auto& n = m.normals();
    ASSERT_EQ(v.size(), n.size()) << what;
    for (const Vector3& x : n) ASSERT_NEAR(x.magnitude(), 1, 1e-3f) << what;
    const auto& t = m.triangles();
    int against = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = v[static_cast<size_t>(t[i])], b = v[static_cast<size_t>(t[i + 1])],
                      c = v[static_cast<size_t>(t[i + 2])];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        const Vector3 normals = n[static_cast<size_t>(t[i])] + n[static_cast<size_t>(t[i + 1])] +
                                n[static_cast<size_t>(t[i + 2])];
        if (Vector3::Dot(face, normals) < 0) ++against;
    }
    EXPECT_EQ(against, 0) << what;
}

TEST(FigureMeshes, EveryTemplatesSegmentIsAnOutwardFacingSectorInHundredths) {
    PlaySceneData d = LoadPlaySceneData();
    ASSERT_EQ(d.figures.size(), 16u);
    std::vector<std::vector<Vector3>> shapes;
    for (const FigureTemplateData& f : d.figures) {
        PartMeshes m = MakeRingSegment(f.profile, f.parts, f.name);
        ASSERT_TRUE(m.render && m.collision) << f.name;
        EXPECT_EQ(m.render->subMeshCount(), 2) << f.name;
        EXPECT_GT(m.render->GetTriangles(0).size(), 0u) << f.name;
        EXPECT_GT(m.render->GetTriangles(1).size(), 0u) << f.name;
        // Few enough triangles for thirty lit floors on a software rasteriser.
        EXPECT_LT(m.render->triangles().size() / 3, 700u) << f.name;
        ExpectOutwardFaces(*m.render, f.name);

        const float half = (360.0f / f.parts - f.profile.gapDegrees) / 2 * 3.14159265f / 180;
        for (const Vector3& p : m.render->vertices()) {
            const float r = std::sqrt(p.x * p.x + p.y * p.y);
            EXPECT_GE(r, f.profile.innerRadius - 1e-6f) << f.name;
            EXPECT_LE(r, f.profile.outerRadius + f.profile.scallop + 1e-6f) << f.name;
            EXPECT_LE(std::fabs(std::atan2(p.x, p.y)), half + 1e-4f) << f.name;
            // The part's z points down: the body lies below the top (z > 0), and features stand a
            // little above the top (z < 0) at most.
            EXPECT_LE(p.z, f.profile.thickness + 1e-6f) << f.name;
            EXPECT_GE(p.z, -0.0015f) << f.name;
        }
        // The top faces look up (-z) and the underside faces down (+z): sub-mesh 0 carries faces
        // whose normals point along -z, sub-mesh 1 those along +z, and none of the top's do.
        auto facing = [&](int sub, float sign) {
            int n = 0;
            const auto& t = m.render->GetTriangles(sub);
            for (int i : t) n += sign * m.render->normals()[static_cast<size_t>(i)].z > 0.7f ? 1 : 0;
            return n;
        };
        EXPECT_GT(facing(0, -1), 0) << f.name;
        EXPECT_EQ(facing(0, +1), 0) << f.name;
        EXPECT_GT(facing(1, +1), 0) << f.name;
        // The hull spans the slab, from the top (z = 0) down to the underside (z = thickness).
        float top = 1, bottom = -1;
        for (const Vector3& p : m.collision->vertices) {
            top = std::min(top, p.z);
            bottom = std::max(bottom, p.z);
        }
        EXPECT_FLOAT_EQ(top, 0);
        EXPECT_FLOAT_EQ(bottom, f.profile.thickness);
        shapes.push_back(m.render->vertices());
    }
    // A profile of its own per template.
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            EXPECT_NE(shapes[i], shapes[j]) << d.figures[i].name << " / " << d.figures[j].name;
}

TEST(FigureMeshes, TheStarLiesFlatAndFaceUpUnderTheStarTablesTurn) {
    const Vector3 turn{0, 90, 90};
    auto star = MakeStarMesh(0.003f, turn);
    ExpectOutwardFaces(*star, "star");
    const Quaternion q = Quaternion::Euler(turn);
    float lowest = 1, highest = -1;
    for (const Vector3& p : star->vertices()) {
        const Vector3 world = q * p;
        lowest = std::min(lowest, world.y);
        highest = std::max(highest, world.y);
    }
    EXPECT_GT(lowest, 0);        // above the part's top
    EXPECT_LT(highest, 0.003f);  // and flat
    EXPECT_GT(highest, 0.001f);
    int up = 0;
    for (const Vector3& n : star->normals()) up += (q * n).y > 0.5f ? 1 : 0;
    EXPECT_GT(up, 10);
}

TEST(FigureMeshes, FinishRingAndPipeHaveTheirSizes) {
    auto body = MakeFinishBody(0.3f, 1.2f, 0.15f);
    ExpectOutwardFaces(*body, "finish body");
    EXPECT_NEAR(body->bounds().max().y, 0, 1e-5f);
    EXPECT_NEAR(body->bounds().min().y, -0.15f, 1e-5f);
    EXPECT_NEAR(body->bounds().max().x, 1.2f, 1e-3f);
    for (bool checker : {false, true}) {
        auto top = MakeFinishTop(0.33f, 1.13f, 0.02f, checker);
        ExpectOutwardFaces(*top, "finish top");
        EXPECT_EQ(top->GetTriangles(1).empty(), !checker);
    }
    auto pipe = MakePipe(0.3f, 40);
    ExpectOutwardFaces(*pipe, "pipe");
    EXPECT_NEAR(pipe->bounds().max().x, 0.3f, 1e-4f);
    EXPECT_NEAR(pipe->bounds().size().y, 2, 1e-5f);
}

}  // namespace
