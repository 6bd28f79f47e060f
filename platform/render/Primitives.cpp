/*
 * Builds simple meshes in code and wraps a mesh in a scene object. The shape builders fill four
 * parallel lists, positions, normals, texture coordinates and triangle indices, and hand them to
 * Finish, which moves them into a new Mesh. Flat shapes go through AddFace, while the sphere and
 * the cylinder work out their rings themselves. The first three lists must grow in step, since one
 * index picks an entry from each of them, and triangles wind clockwise seen from outside.
 * CreateObject takes a finished mesh, from here or elsewhere.
 */
#include "platform/render/Primitives.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace engine::Primitives {

namespace {
// Appends a quad (corners clockwise seen from its front) with a flat normal.
void AddFace(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv, std::vector<int>& t,
             const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    // Read before the corners go in, so that the indices point at this face's own four vertices:
    // with 8 vertices already there, the triangles are 8, 9, 10 and 8, 10, 11.
    int base = static_cast<int>(v.size());
    // The corner order decides which way the face looks. For the cube's -z face b - a is (0, 1, 0)
    // and c - a is (1, 1, 0), whose cross product is (0, 0, -1). Reversing the corners would flip
    // both the normal and the winding.
    Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
    v.insert(v.end(), {a, b, c, d});
    n.insert(n.end(), {normal, normal, normal, normal});
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> Finish(std::string name, std::vector<Vector3> v, std::vector<Vector3> n,
                             std::vector<Vector2> uv, const std::vector<int>& t) {
    auto m = Mesh::Create(std::move(name));
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUVs(std::move(uv));
    m->SetTriangles(t);
    return m;
}
}  // namespace

// Faces share no vertices, so that each corner can carry three different flat normals and the
// edges stay sharp: 6 faces give 24 vertices and 36 indices.
std::shared_ptr<Mesh> Cube() {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    const float h = 0.5f;
    // Each face: bottom-left, top-left, top-right, bottom-right as seen from outside.
    AddFace(v, n, uv, t, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -z
    // From behind, +x lies on the left, so bottom-left is {h, -h, h} here.
    AddFace(v, n, uv, t, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +z
    AddFace(v, n, uv, t, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +x
    AddFace(v, n, uv, t, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -x
    AddFace(v, n, uv, t, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +y
    AddFace(v, n, uv, t, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -y
    return Finish("Cube", std::move(v), std::move(n), std::move(uv), t);
}

std::shared_ptr<Mesh> Sphere(int lon, int lat) {
    // Fewer than 3 segments round or 2 from pole to pole enclose no volume, and 0 would divide by
    // zero below.
    lon = std::max(3, lon);
    lat = std::max(2, lat);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    for (int j = 0; j <= lat; ++j) {
        float theta = Mathf::PI * static_cast<float>(j) / static_cast<float>(lat);  // 0 at the top
        // Runs to lon inclusive: the last column repeats the first one's position but has u = 1
        // instead of 0, so the texture does not run backwards across the closing strip.
        for (int i = 0; i <= lon; ++i) {
            float phi = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(lon);
            // Already of unit length, so it serves as the normal as it is and, halved, as the
            // position.
            Vector3 d{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            v.push_back(d * 0.5f);
            n.push_back(d);
            uv.push_back({static_cast<float>(i) / static_cast<float>(lon),
                          1 - static_cast<float>(j) / static_cast<float>(lat)});
        }
    }
    const int row = lon + 1;
    for (int j = 0; j < lat; ++j)
        for (int i = 0; i < lon; ++i) {
            // a and b lie on one ring, c and d below them on the next. With lon = 24 a row is 25
            // wide, so j = 1, i = 2 gives a = 27, b = 28, c = 52, d = 53.
            int a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            // Clockwise seen from outside.
            if (j > 0) t.insert(t.end(), {a, b, c});
            // In the last band c and d meet at the bottom pole, so this triangle would have no
            // area; the test above drops a, b, c in the first band for the same reason at the top.
            if (j < lat - 1) t.insert(t.end(), {b, d, c});
        }
    return Finish("Sphere", std::move(v), std::move(n), std::move(uv), t);
}

std::shared_ptr<Mesh> Cylinder(int segments) {
    segments = std::max(3, segments);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    // h is half the height: the sides run from y = -1 to y = 1.
    const float r = 0.5f, h = 1.0f;
    for (int i = 0; i <= segments; ++i) {
        float phi = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        Vector3 d{std::cos(phi), 0, std::sin(phi)};
        v.push_back({d.x * r, -h, d.z * r});
        v.push_back({d.x * r, h, d.z * r});
        n.push_back(d);
        n.push_back(d);
        float u = static_cast<float>(i) / static_cast<float>(segments);
        uv.push_back({u, 0});
        uv.push_back({u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices alternate bottom, top round the side, so a and b are one vertical edge and c
        // and d the next.
        int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        t.insert(t.end(), {a, b, c, b, d, c});
    }
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? h : -h;
        Vector3 normal{0, cap == 0 ? 1.0f : -1.0f, 0};
        // The caps get rims of their own because their normals point along y, not outward. With 24
        // segments the side takes vertices 0 to 49, the top centre is 50 with its rim at 51 to 75,
        // and the bottom centre is 76.
        int centre = static_cast<int>(v.size());
        v.push_back({0, y, 0});
        n.push_back(normal);
        uv.push_back({0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            float phi = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            v.push_back({std::cos(phi) * r, y, std::sin(phi) * r});
            n.push_back(normal);
            uv.push_back({0.5f + std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f});
        }
        for (int i = 0; i < segments; ++i) {
            int a = centre + 1 + i, b = a + 1;
            // The same rim order looks clockwise from one end and anticlockwise from the other, so
            // the top swaps a and b.
            if (cap == 0)
                t.insert(t.end(), {centre, b, a});
            else
                t.insert(t.end(), {centre, a, b});
        }
    }
    return Finish("Cylinder", std::move(v), std::move(n), std::move(uv), t);
}

std::shared_ptr<Mesh> Quad() {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    AddFace(v, n, uv, t, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    return Finish("Quad", std::move(v), std::move(n), std::move(uv), t);
}

std::shared_ptr<Mesh> Create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Quad:
            return Quad();
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which gets a cube.
    return Cube();
}

SceneObject* CreateObject(std::string name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                          SceneObject* parent) {
    SceneObject* o = SceneObject::Create(std::move(name), parent);
    o->AddComponent<MeshFilter>(std::move(mesh));
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return o;
}

}  // namespace engine::Primitives
