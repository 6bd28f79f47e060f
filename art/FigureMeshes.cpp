#include "art/FigureMeshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace spindle {

using engine::Vector2;
using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {

// A unit vector, however short the input: the meshes are modelled in hundredths, where the
// engine's normalized() (which treats lengths up to 1e-5 as zero) would lose their face normals.
Vector3 Unit(const Vector3& v) {
    float m = v.magnitude();
    return m > 0 ? v / m : Vector3::zero();
}

// Collects vertices and per-sub-mesh triangles; every triangle is wound so that its front faces
// the given outward direction (the engine's front: (b - a) x (c - a)).
class MeshBuilder {
public:
    explicit MeshBuilder(int subMeshes) : tris_(static_cast<size_t>(subMeshes)) {}

    int Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        v_.push_back(p);
        n_.push_back(n);
        uv_.push_back(uv);
        return static_cast<int>(v_.size()) - 1;
    }
    void Triangle(int sub, int a, int b, int c, const Vector3& outward) {
        Vector3 face = Vector3::Cross(v_[static_cast<size_t>(b)] - v_[static_cast<size_t>(a)],
                                      v_[static_cast<size_t>(c)] - v_[static_cast<size_t>(a)]);
        auto& t = tris_[static_cast<size_t>(sub)];
        if (Vector3::Dot(face, outward) >= 0)
            t.insert(t.end(), {a, b, c});
        else
            t.insert(t.end(), {a, c, b});
    }
    void Quad(int sub, int a, int b, int c, int d, const Vector3& outward) {
        Triangle(sub, a, b, c, outward);
        Triangle(sub, a, c, d, outward);
    }
    // Turns every vertex and normal (for meshes modelled in another frame).
    void Turn(const engine::Quaternion& q) {
        for (auto& p : v_) p = q * p;
        for (auto& n : n_) n = q * n;
    }
    std::shared_ptr<engine::Mesh> Build(const std::string& name) {
        auto m = engine::Mesh::Create(name);
        m->SetVertices(std::move(v_));
        m->SetNormals(std::move(n_));
        m->SetUVs(std::move(uv_));
        m->SetSubMeshCount(static_cast<int>(tris_.size()));
        for (size_t i = 0; i < tris_.size(); ++i) m->SetTriangles(tris_[i], static_cast<int>(i));
        return m;
    }

private:
    std::vector<Vector3> v_, n_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<int>> tris_;
};

// A point of a cross-section: radius, height, and whether the surface runs smoothly through it
// (shared normal) or turns a hard edge there.
struct ProfilePoint {
    float r, z;
    bool smooth;
};

// The top surface's height above 0 at s (0 = inner edge, 1 = outer edge), as control points for
// linear interpolation; `smooth` marks points inside a curved stretch.
struct TopPoint {
    float s, z;
    bool smooth;
};

std::vector<TopPoint> TopShape(const RingProfile& p) {
    const float h = p.height;
    if (p.top == "dome") {
        std::vector<TopPoint> pts;
        for (int i = 0; i <= 8; ++i) {
            float s = static_cast<float>(i) / 8.0f;
            pts.push_back({s, h * 4 * s * (1 - s), i > 0 && i < 8});
        }
        return pts;
    }
    if (p.top == "notch")
        return {{0, 0, false}, {0.38f, 0, false}, {0.5f, -h, false}, {0.62f, 0, false}, {1, 0, false}};
    if (p.top == "grooves") {
        std::vector<TopPoint> pts{{0, 0, false}};
        for (float c : {0.33f, 0.67f}) {
            pts.push_back({c - 0.07f, 0, false});
            for (int i = 1; i < 4; ++i) {
                float a = Mathf::PI * static_cast<float>(i) / 4.0f;
                pts.push_back({c - 0.07f * std::cos(a), -h * std::sin(a), true});
            }
            pts.push_back({c + 0.07f, 0, false});
        }
        pts.push_back({1, 0, false});
        return pts;
    }
    if (p.top == "step") return {{0, h, false}, {0.48f, h, false}, {0.48f, 0, false}, {1, 0, false}};
    if (p.top == "lip") return {{0, 0, false}, {0.78f, 0, false}, {0.84f, h, false}, {1, h, false}};
    if (p.top == "ridge") {
        std::vector<TopPoint> pts{{0, 0, false}, {0.38f, 0, false}};
        for (int i = 1; i < 6; ++i) {
            float a = Mathf::PI * static_cast<float>(i) / 6.0f;
            pts.push_back({0.5f - 0.12f * std::cos(a), h * std::sin(a), true});
        }
        pts.push_back({0.62f, 0, false});
        pts.push_back({1, 0, false});
        return pts;
    }
    if (p.top == "slope") return {{0, 0, false}, {1, -h, false}};
    return {{0, 0, false}, {1, 0, false}};
}

float TopAt(const std::vector<TopPoint>& top, float s) {
    if (s <= top.front().s) return top.front().z;
    for (size_t i = 1; i < top.size(); ++i)
        if (s <= top[i].s) {
            float span = top[i].s - top[i - 1].s;
            float t = span > 0 ? (s - top[i - 1].s) / span : 1.0f;
            return top[i - 1].z + (top[i].z - top[i - 1].z) * t;
        }
    return top.back().z;
}

// A corner of the top edge: from the side (going up) over to the top, by a chamfer or a quarter
// round. `side` is +1 at the outer edge, -1 at the inner one.
void TopCorner(std::vector<ProfilePoint>& out, float r, float z, float size, bool rounded, int side,
               bool upward, int steps) {
    if (size <= 0) {
        out.push_back({r, z, false});
        return;
    }
    if (!rounded) {
        if (upward) {
            out.push_back({r, z - size, false});
            out.push_back({r - side * size, z, false});
        } else {
            out.push_back({r - side * size, z, false});
            out.push_back({r, z - size, false});
        }
        return;
    }
    const int n = std::max(1, steps);
    const float cr = r - side * size, cz = z - size;
    for (int i = 0; i <= n; ++i) {
        int k = upward ? i : n - i;
        float a = (Mathf::PI / 2) * static_cast<float>(k) / static_cast<float>(n);
        out.push_back({cr + side * size * std::cos(a), cz + size * std::sin(a), true});
    }
}

// The closed cross-section, counter-clockwise in the (radius, height) plane: along the underside
// outward, up the outer side, back inward over the top, and down the inner side.
std::vector<ProfilePoint> Profile(const RingProfile& p) {
    const float ri = p.innerRadius, ro = p.outerRadius, h = p.thickness;
    const float width = ro - ri;
    const bool rounded = p.round > p.bevel;
    const float corner = std::min(std::max(p.round, p.bevel), std::min(width * 0.3f, h * 0.9f));
    const float bb = std::min(p.bottomBevel, h * 0.3f);
    const float zOuterBottom = -h * std::clamp(p.taper, 0.2f, 1.0f);
    const std::vector<TopPoint> top = TopShape(p);
    auto rAt = [&](float s) { return ri + width * s; };

    std::vector<ProfilePoint> out;
    out.push_back({ri + bb, -h, false});
    out.push_back({ro - bb, zOuterBottom, false});
    if (bb > 0) out.push_back({ro, zOuterBottom + bb, false});

    const float zOut = TopAt(top, 1), zIn = TopAt(top, 0);
    TopCorner(out, ro, zOut, corner, rounded, +1, true, p.cornerSteps);
    // The top, outer to inner, between the corners.
    const float sOut = 1 - corner / width, sIn = corner / width;
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        if (it->s < sOut && it->s > sIn) out.push_back({rAt(it->s), it->z, it->smooth});
    TopCorner(out, ri, zIn, corner, rounded, -1, false, p.cornerSteps);
    if (bb > 0) out.push_back({ri, -h + bb, false});

    // Drop repeated points (a corner of size 0 meeting a top point at the same place).
    std::vector<ProfilePoint> clean;
    for (const ProfilePoint& q : out)
        if (clean.empty() || std::fabs(clean.back().r - q.r) > 1e-7f ||
            std::fabs(clean.back().z - q.z) > 1e-7f)
            clean.push_back(q);
    if (clean.size() > 1 && std::fabs(clean.front().r - clean.back().r) < 1e-7f &&
        std::fabs(clean.front().z - clean.back().z) < 1e-7f)
        clean.pop_back();
    return clean;
}

// Ear clipping of a simple counter-clockwise polygon; returns index triples.
std::vector<int> Triangulate(const std::vector<Vector2>& poly) {
    std::vector<int> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    auto cross = [](Vector2 a, Vector2 b, Vector2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    auto inside = [&](Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
        return cross(a, b, p) > 0 && cross(b, c, p) > 0 && cross(c, a, p) > 0;
    };
    std::vector<int> out;
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vector2 a = poly[static_cast<size_t>(ia)], b = poly[static_cast<size_t>(ib)],
                    c = poly[static_cast<size_t>(ic)];
            if (cross(a, b, c) <= 1e-14f) continue;
            bool blocked = false;
            for (int j : idx)
                if (j != ia && j != ib && j != ic && inside(poly[static_cast<size_t>(j)], a, b, c)) {
                    blocked = true;
                    break;
                }
            if (blocked) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate rest: a fan closes it
    }
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

// How one part of a ring of `partCount` parts is swept round the axis.
struct Sweep {
    bool closed;  // a whole ring, with no end faces
    int steps;    // arc steps
    float half;   // half the arc, radians
};

Sweep SweepOf(const RingProfile& p, int partCount) {
    partCount = std::max(1, partCount);
    const float spanDeg =
        std::max(1.0f, 360.0f / static_cast<float>(partCount) - std::max(0.0f, p.gapDegrees));
    return {partCount == 1 && p.gapDegrees <= 0,
            p.arcSteps > 0 ? p.arcSteps : std::clamp(static_cast<int>(std::ceil(spanDeg / 7.5f)), 3, 48),
            spanDeg * Mathf::Deg2Rad / 2};
}

// The drawn part: the profile swept along the arc, with its end faces.
std::shared_ptr<engine::Mesh> RingSegmentShape(const RingProfile& p, int partCount, const std::string& name) {
    const Sweep sweep = SweepOf(p, partCount);
    const bool closed = sweep.closed;
    const int steps = sweep.steps;
    const float half = sweep.half;
    // The drawn ring reaches in to the hub; the collider below keeps the profile's own annulus.
    RingProfile shown = p;
    if (p.hubRadius > 0 && p.hubRadius < p.innerRadius) shown.innerRadius = p.hubRadius;
    const std::vector<ProfilePoint> prof = Profile(shown);
    const size_t P = prof.size();
    const float h = p.thickness, ri = shown.innerRadius, ro = p.outerRadius;

    // The swept grid: grid[j][i] is profile point i at arc step j, with the along-arc features.
    std::vector<std::vector<Vector3>> grid(static_cast<size_t>(steps) + 1, std::vector<Vector3>(P));
    std::vector<float> theta(static_cast<size_t>(steps) + 1);
    for (int j = 0; j <= steps; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(steps);
        const float a = -half + 2 * half * t;
        theta[static_cast<size_t>(j)] = a;
        for (size_t i = 0; i < P; ++i) {
            float r = prof[i].r, z = prof[i].z;
            const float upWeight = Mathf::Clamp01((z + h) / h);
            const float outWeight = Mathf::Clamp01((r - ri) / (ro - ri));
            z += p.wave * std::sin(2 * Mathf::PI * static_cast<float>(p.waveCount) * t) * upWeight;
            z += p.twist * (t - 0.5f) * upWeight;
            r += p.scallop * std::fabs(std::sin(Mathf::PI * static_cast<float>(p.scallopCount) * t)) *
                 outWeight;
            grid[static_cast<size_t>(j)][i] = {r * std::sin(a), r * std::cos(a), z};
        }
    }
    auto radial = [&](int j) {
        return Vector3(std::sin(theta[static_cast<size_t>(j)]), std::cos(theta[static_cast<size_t>(j)]), 0);
    };
    auto tangent = [&](int j) {
        return Vector3(std::cos(theta[static_cast<size_t>(j)]), -std::sin(theta[static_cast<size_t>(j)]), 0);
    };
    auto at = [&](int j, size_t i) -> const Vector3& { return grid[static_cast<size_t>(j)][i % P]; };
    // Outward normal of profile segment i (from point i to i + 1) at arc step j, without the
    // along-arc features: the reference that orients every face.
    auto segmentOutward = [&](size_t i, int j) {
        const ProfilePoint& a = prof[i];
        const ProfilePoint& b = prof[(i + 1) % P];
        Vector2 n{b.z - a.z, -(b.r - a.r)};
        float len = n.magnitude();
        if (len > 0) n = n * (1 / len);
        return radial(j) * n.x + Vector3(0, 0, n.y);
    };

    MeshBuilder mb(2);
    for (size_t i = 0; i < P; ++i) {
        const size_t i1 = (i + 1) % P;
        const int sub = segmentOutward(i, 0).z < -0.5f ? 1 : 0;
        const float v0 = static_cast<float>(i) / static_cast<float>(P),
                    v1 = static_cast<float>(i + 1) / static_cast<float>(P);
        if (p.faceted) {
            for (int j = 0; j < steps; ++j) {
                Vector3 a = at(j, i), b = at(j, i1), c = at(j + 1, i1), d = at(j + 1, i);
                Vector3 out = segmentOutward(i, j) + segmentOutward(i, j + 1);
                Vector3 face = Unit(Vector3::Cross(c - a, b - d));
                if (Vector3::Dot(face, out) < 0) face = -face;
                float u0 = static_cast<float>(j) / static_cast<float>(steps),
                      u1 = static_cast<float>(j + 1) / static_cast<float>(steps);
                int ia = mb.Vertex(a, face, {u0, v0}), ib = mb.Vertex(b, face, {u0, v1});
                int ic = mb.Vertex(c, face, {u1, v1}), id = mb.Vertex(d, face, {u1, v0});
                mb.Quad(sub, ia, ib, ic, id, face);
            }
            continue;
        }
        // Smooth along the arc; across the profile smooth only through points marked so.
        std::vector<int> col0, col1;
        for (int j = 0; j <= steps; ++j) {
            const int jp = std::max(0, j - 1), jn = std::min(steps, j + 1);
            for (int end = 0; end < 2; ++end) {
                const size_t k = end == 0 ? i : i1;
                Vector3 along = at(jn, k) - at(jp, k);
                Vector3 across;
                if (prof[k].smooth)
                    across = at(j, k + 1) - at(j, k + P - 1);
                else
                    across = at(j, i1) - at(j, i);
                Vector3 n = Unit(Vector3::Cross(along, across));
                Vector3 ref = segmentOutward(i, j);
                if (prof[k].smooth) ref = ref + segmentOutward((k + P - 1) % P, j);
                if (Vector3::Dot(n, ref) < 0) n = -n;
                if (n.sqrMagnitude() == 0) n = Unit(ref);
                float u = static_cast<float>(j) / static_cast<float>(steps);
                (end == 0 ? col0 : col1).push_back(mb.Vertex(at(j, k), n, {u, end == 0 ? v0 : v1}));
            }
        }
        for (int j = 0; j < steps; ++j) {
            Vector3 out = segmentOutward(i, j) + segmentOutward(i, j + 1);
            mb.Quad(sub, col0[static_cast<size_t>(j)], col1[static_cast<size_t>(j)],
                    col1[static_cast<size_t>(j) + 1], col0[static_cast<size_t>(j) + 1], out);
        }
    }

    // The end faces (the part's trim at the gaps).
    if (!closed) {
        for (int end = 0; end < 2; ++end) {
            const int j = end == 0 ? 0 : steps;
            const Vector3 out = end == 0 ? -tangent(j) : tangent(j);
            std::vector<Vector2> poly(P);
            for (size_t i = 0; i < P; ++i) {
                const Vector3& q = at(j, i);
                poly[i] = {std::sqrt(q.x * q.x + q.y * q.y), q.z};
            }
            std::vector<int> ids(P);
            for (size_t i = 0; i < P; ++i)
                ids[i] = mb.Vertex(at(j, i), out, {(poly[i].x - ri) / (ro - ri), (poly[i].y + h) / h});
            std::vector<int> tri = Triangulate(poly);
            for (size_t t = 0; t + 2 < tri.size(); t += 3)
                mb.Triangle(1, ids[static_cast<size_t>(tri[t])], ids[static_cast<size_t>(tri[t + 1])],
                            ids[static_cast<size_t>(tri[t + 2])], out);
        }
    }

    // Modelled with z up; the part's frame has z down. A half turn about y brings the body below
    // the top (z > 0) and keeps every face's winding, mirroring only the arc's direction.
    mb.Turn(engine::Quaternion::Euler(0, 180, 0));
    return mb.Build(name);
}

// The collider: the plain slab over the same arc, enough for a hull.
engine::CollisionMeshPtr RingSegmentHull(const RingProfile& p, int partCount, const std::string& name) {
    const Sweep sweep = SweepOf(p, partCount);
    const int steps = sweep.steps;
    const float half = sweep.half, h = p.thickness, ro = p.outerRadius;
    auto col = std::make_shared<engine::CollisionMesh>();
    col->name = name + "_hull";
    const int cSteps = std::min(steps, 8);
    for (int j = 0; j <= cSteps; ++j) {
        const float a = -half + 2 * half * static_cast<float>(j) / static_cast<float>(cSteps);
        for (float r : {p.innerRadius, ro})
            for (float z : {0.0f, -h}) col->vertices.push_back({r * std::sin(a), r * std::cos(a), z});
    }
    auto ci = [](int j, int r, int z) { return static_cast<uint32_t>((j * 2 + r) * 2 + z); };
    auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        col->indices.insert(col->indices.end(), {a, b, c, a, c, d});
    };
    for (int j = 0; j < cSteps; ++j) {
        quad(ci(j, 0, 0), ci(j, 1, 0), ci(j + 1, 1, 0), ci(j + 1, 0, 0));  // top
        quad(ci(j, 0, 1), ci(j + 1, 0, 1), ci(j + 1, 1, 1), ci(j, 1, 1));  // underside
        quad(ci(j, 1, 0), ci(j, 1, 1), ci(j + 1, 1, 1), ci(j + 1, 1, 0));  // outer side
        quad(ci(j, 0, 0), ci(j + 1, 0, 0), ci(j + 1, 0, 1), ci(j, 0, 1));  // inner side
    }
    quad(ci(0, 0, 0), ci(0, 0, 1), ci(0, 1, 1), ci(0, 1, 0));
    quad(ci(cSteps, 0, 0), ci(cSteps, 1, 0), ci(cSteps, 1, 1), ci(cSteps, 0, 1));

    // The same half turn about y as the drawn part's.
    for (Vector3& v : col->vertices) v = {-v.x, v.y, -v.z};
    return col;
}

}  // namespace

PartMeshes MakeRingSegment(const RingProfile& p, int partCount, const std::string& name) {
    // The drawn part is made when a tower first shows or splats it: a level builds a few of the
    // shapes a scene holds. The hull is small, and is wanted as the part joins the physics.
    // From afar: half the steps along the arc, and each rounded edge in one step; the outline and
    // the light across it read the same at a floor's distance, for a third of the triangles.
    RingProfile coarse = p;
    coarse.arcSteps = std::max(2, (SweepOf(p, partCount).steps + 1) / 2);
    coarse.cornerSteps = 1;
    const std::string farName = name + "_Far";
    return {
        engine::Mesh::Deferred(name, [p, partCount, name] { return RingSegmentShape(p, partCount, name); }),
        RingSegmentHull(p, partCount, name), engine::Mesh::Deferred(farName, [coarse, partCount, farName] {
            return RingSegmentShape(coarse, partCount, farName);
        })};
}

std::shared_ptr<engine::Mesh> MakeStarMesh(float radius, const Vector3& worldTurnEuler) {
    // Modelled lying flat (y up): a flat underside a little above the origin, bevelled rims, and a
    // top of ten facets rising to a raised centre.
    const int points = 5;
    const float inner = radius * 0.47f;
    const float yBottom = radius * 0.08f, yRim = radius * 0.3f, yTop = radius * 0.62f;
    MeshBuilder mb(1);
    std::vector<Vector3> rim;
    for (int k = 0; k < points * 2; ++k) {
        float a = Mathf::PI / 2 + Mathf::PI * static_cast<float>(k) / static_cast<float>(points);
        float r = k % 2 == 0 ? radius : inner;
        rim.push_back({r * std::cos(a), 0, r * std::sin(a)});
    }
    const size_t n = rim.size();
    const Vector3 apex{0, yTop, 0};
    for (size_t k = 0; k < n; ++k) {
        Vector3 a = rim[k] + Vector3(0, yRim, 0), b = rim[(k + 1) % n] + Vector3(0, yRim, 0);
        // Top facet.
        Vector3 face = Unit(Vector3::Cross(b - apex, a - apex));
        if (face.y < 0) face = -face;
        int i0 = mb.Vertex(apex, face, {0.5f, 0.5f}), i1 = mb.Vertex(a, face, {0, 1}),
            i2 = mb.Vertex(b, face, {1, 1});
        mb.Triangle(0, i0, i1, i2, face);
        // Side.
        Vector3 a0 = rim[k] + Vector3(0, yBottom, 0), b0 = rim[(k + 1) % n] + Vector3(0, yBottom, 0);
        Vector3 mid = (rim[k] + rim[(k + 1) % n]) * 0.5f;
        Vector3 side = Unit(Vector3::Cross(b0 - a0, a - a0));
        if (Vector3::Dot(side, mid) < 0) side = -side;
        int s0 = mb.Vertex(a0, side, {0, 0}), s1 = mb.Vertex(b0, side, {1, 0});
        int s2 = mb.Vertex(b, side, {1, 1}), s3 = mb.Vertex(a, side, {0, 1});
        mb.Quad(0, s0, s1, s2, s3, side);
        // Underside.
        Vector3 down{0, -1, 0};
        int u0 = mb.Vertex({0, yBottom, 0}, down, {0.5f, 0.5f}), u1 = mb.Vertex(a0, down, {0, 0});
        int u2 = mb.Vertex(b0, down, {1, 0});
        mb.Triangle(0, u0, u1, u2, down);
    }
    mb.Turn(engine::Quaternion::Inverse(engine::Quaternion::Euler(worldTurnEuler)));
    return mb.Build("Star");
}

namespace {

std::shared_ptr<engine::Mesh> FinishBodyShape(float innerRadius, float outerRadius, float thickness) {
    // The ring segment generator swept all the way round, turned from z-up to y-up.
    RingProfile p;
    p.innerRadius = innerRadius;
    p.outerRadius = outerRadius;
    p.thickness = thickness;
    p.gapDegrees = 0;
    p.round = thickness * 0.35f;
    p.bottomBevel = thickness * 0.1f;
    p.arcSteps = 64;
    PartMeshes seg = MakeRingSegment(p, 1, "FinishBody");
    std::vector<Vector3> v = seg.render->vertices(), n = seg.render->normals();
    // The segment's z runs down; the ring's y runs up.
    const engine::Quaternion up = engine::Quaternion::Euler(90, 0, 0);
    for (auto& x : v) x = up * x;
    for (auto& x : n) x = up * x;
    auto m = engine::Mesh::Create("FinishBody");
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUVs(seg.render->uv());
    // One material: both sub-meshes of the sweep join.
    std::vector<int> all = seg.render->GetTriangles(0), under = seg.render->GetTriangles(1);
    all.insert(all.end(), under.begin(), under.end());
    m->SetTriangles(all, 0);
    return m;
}

}  // namespace

std::shared_ptr<engine::Mesh> MakeFinishBody(float innerRadius, float outerRadius, float thickness) {
    // Made when first used, as the floors' shapes are: a scene holds each level's finish ring.
    return engine::Mesh::Deferred("FinishBody", [innerRadius, outerRadius, thickness] {
        return FinishBodyShape(innerRadius, outerRadius, thickness);
    });
}

std::shared_ptr<engine::Mesh> MakeFinishTop(float innerRadius, float outerRadius, float thickness,
                                            bool checker) {
    const int sectors = 24;
    const int perSector = 3;
    MeshBuilder mb(2);
    const Vector3 up{0, 1, 0};
    for (int s = 0; s < sectors; ++s) {
        const int sub = checker && s % 2 == 1 ? 1 : 0;
        for (int k = 0; k < perSector; ++k) {
            float a0 = 2 * Mathf::PI * (static_cast<float>(s) + static_cast<float>(k) / perSector) / sectors;
            float a1 =
                2 * Mathf::PI * (static_cast<float>(s) + static_cast<float>(k + 1) / perSector) / sectors;
            Vector3 i0{innerRadius * std::cos(a0), 0, innerRadius * std::sin(a0)};
            Vector3 o0{outerRadius * std::cos(a0), 0, outerRadius * std::sin(a0)};
            Vector3 i1{innerRadius * std::cos(a1), 0, innerRadius * std::sin(a1)};
            Vector3 o1{outerRadius * std::cos(a1), 0, outerRadius * std::sin(a1)};
            int a = mb.Vertex(i0, up, {0, 0}), b = mb.Vertex(o0, up, {1, 0});
            int c = mb.Vertex(o1, up, {1, 1}), d = mb.Vertex(i1, up, {0, 1});
            mb.Quad(sub, a, b, c, d, up);
            // The plate's outer rim.
            Vector3 out{std::cos((a0 + a1) / 2), 0, std::sin((a0 + a1) / 2)};
            Vector3 dn{0, -thickness, 0};
            int e = mb.Vertex(o0, out, {0, 1}), f = mb.Vertex(o1, out, {1, 1});
            int g = mb.Vertex(o1 + dn, out, {1, 0}), h = mb.Vertex(o0 + dn, out, {0, 0});
            mb.Quad(sub, e, f, g, h, out);
        }
    }
    auto m = mb.Build("FinishTop");
    return m;
}

std::shared_ptr<engine::Mesh> MakeCrownMesh(float radius, float band, float peak) {
    const int points = 8, perPoint = 8;
    const int steps = points * perPoint;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    for (int i = 0; i <= steps; ++i) {
        const float a = 2 * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(steps);
        const float f = static_cast<float>(i % perPoint) / perPoint;  // 0 .. 1 across one point
        const float top = band + (peak - band) * (1 - std::fabs(2 * f - 1));
        const Vector3 out{std::cos(a), 0, std::sin(a)};
        v.push_back(out * radius);
        v.push_back(out * radius + Vector3(0, top, 0));
        n.push_back(out);
        n.push_back(out);
        uv.push_back({static_cast<float>(i) / steps, 0});
        uv.push_back({static_cast<float>(i) / steps, 1});
    }
    for (int i = 0; i < steps; ++i) {
        const int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        // Fronts face outward: (b - a) x (c - a) along `out`.
        t.insert(t.end(), {a, b, d, a, d, c});
    }
    auto m = engine::Mesh::Create("Crown");
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUVs(std::move(uv));
    m->SetTriangles(t);
    return m;
}

engine::CollisionMeshPtr MakeDiscCollision(float radius, float bottom, float top, const std::string& name) {
    auto c = std::make_shared<engine::CollisionMesh>();
    c->name = name;
    const int n = 24;
    for (int i = 0; i < n; ++i) {
        float a = 2 * Mathf::PI * static_cast<float>(i) / n;
        c->vertices.push_back({radius * std::cos(a), top, radius * std::sin(a)});
        c->vertices.push_back({radius * std::cos(a), bottom, radius * std::sin(a)});
    }
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t a = 2 * i, b = a + 1, cc = (2 * i + 2) % (2 * n), d = cc + 1;
        c->indices.insert(c->indices.end(), {a, cc, b, b, cc, d});
        if (i > 0 && i + 1 < n) {
            c->indices.insert(c->indices.end(), {0, 2 * (i + 1), 2 * i});
            c->indices.insert(c->indices.end(), {1, 2 * i + 1, 2 * (i + 1) + 1});
        }
    }
    return c;
}

std::shared_ptr<engine::Mesh> MakePipe(float radius, int segments) {
    segments = std::max(8, segments);
    MeshBuilder mb(1);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vector3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        float u0 = static_cast<float>(i) / static_cast<float>(segments),
              u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        int a = mb.Vertex(n0 * radius + Vector3(0, -1, 0), n0, {u0, 0});
        int b = mb.Vertex(n1 * radius + Vector3(0, -1, 0), n1, {u1, 0});
        int c = mb.Vertex(n1 * radius + Vector3(0, 1, 0), n1, {u1, 1});
        int d = mb.Vertex(n0 * radius + Vector3(0, 1, 0), n0, {u0, 1});
        mb.Quad(0, a, b, c, d, (n0 + n1) * 0.5f);
        Vector3 up{0, 1, 0};
        int t0 = mb.Vertex({0, 1, 0}, up, {0.5f, 0.5f}), t1 = mb.Vertex(n0 * radius + up, up, {u0, 1});
        int t2 = mb.Vertex(n1 * radius + up, up, {u1, 1});
        mb.Triangle(0, t0, t1, t2, up);
    }
    return mb.Build("Pipe");
}

}  // namespace spindle
