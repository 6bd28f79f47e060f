#include "art/BallSkins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "art/ArtCache.h"
#include "platform/math/Mathf.h"
#include "platform/render/Texture.h"

namespace spindle {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {

// The direction on the unit sphere that texture coordinates (u, v) show, as the sphere meshes map
// them: u runs once round the equator from +x toward +z, v from the south pole (0) to the north (1).
Vector3 Direction(float u, float v) {
    const float phi = 2 * Mathf::PI * u;
    const float theta = Mathf::PI * (1 - v);
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

using Painter = std::function<Color(const Vector3& dir)>;

// A longitude-latitude picture, each pixel the painter's colour at its direction, with four samples
// a pixel so edges come out smooth.
std::shared_ptr<engine::Texture> PaintSphere(const std::string& name, const Painter& paint, int w = 256,
                                             int h = 128) {
    auto tex = engine::Texture::Create(w, h, name);
    tex->wrap = engine::Texture::Wrap::Repeat;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color sum{0, 0, 0, 0};
            for (float dy : {0.25f, 0.75f})
                for (float dx : {0.25f, 0.75f}) {
                    const Vector3 d = Direction((static_cast<float>(x) + dx) / static_cast<float>(w),
                                                (static_cast<float>(y) + dy) / static_cast<float>(h));
                    sum = sum + paint(d);
                }
            tex->SetPixel(x, y, sum * 0.25f);
        }
    tex->Apply();
    return tex;
}

std::shared_ptr<engine::Material> Skinned(const std::string& name, std::shared_ptr<engine::Texture> tex) {
    auto m = engine::Material::Create(engine::Shading::Lit, name);
    m->SetColor(Color::white());
    m->SetMainTexture(std::move(tex));
    return m;
}

Color Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
            static_cast<float>(rgb & 255) / 255.0f, 1};
}

// A soft edge between inside (d < 0) and outside, `w` wide: 1 inside, 0 outside.
float Inside(float d, float w = 0.012f) {
    return Mathf::Clamp01(0.5f - d / w);
}

Color Mix(const Color& a, const Color& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}

// ---- the pictures

Color Stripes(const Vector3& d) {
    // Candy stripes swirling round the ball.
    const float lon = std::atan2(d.z, d.x) / (2 * Mathf::PI);
    const float band = std::asin(std::clamp(d.y, -1.0f, 1.0f)) / Mathf::PI * 7 + lon * 2;
    const float f = band - std::floor(band);
    const float edge = std::min(std::fabs(f - 0.25f), std::fabs(f - 0.75f));
    const bool red = f > 0.25f && f < 0.75f;
    const float soft = Mathf::Clamp01(edge / 0.03f);
    return Mix(Mix(Hex(0xFFF4E6), Hex(0xF2385A), 0.5f), red ? Hex(0xF2385A) : Hex(0xFFF4E6), soft);
}

Color Beach(const Vector3& d) {
    // Six gores round the ball and white caps at the poles.
    static const std::array<Color, 6> gores{Hex(0xF23B3B), Hex(0xFFFFFF), Hex(0x2F7CF6),
                                            Hex(0xFFD23F), Hex(0xFFFFFF), Hex(0x35C46A)};
    const float cap = Inside(0.93f - std::fabs(d.y), 0.015f);
    const float lon = (std::atan2(d.z, d.x) + Mathf::PI) / (2 * Mathf::PI) * 6;
    const int g = std::clamp(static_cast<int>(lon), 0, 5);
    const float f = lon - std::floor(lon);
    const float seam = Inside(std::min(f, 1 - f) * 2 - 0.025f, 0.02f);
    Color c = Mix(gores[static_cast<size_t>(g)], Hex(0xE9E4DA), seam * 0.6f);
    return Mix(c, Hex(0xFFFFFF), cap);
}

Color EightBall(const Vector3& d) {
    // Black with a white disc facing -z and a black 8 on it.
    const Color black = Hex(0x15151B), white = Hex(0xF7F7F2);
    if (d.z > 0) return black;
    const Vector2 p{d.x, d.y};
    const float r = p.magnitude();
    float disc = Inside(r - 0.42f, 0.02f);
    // The 8: two rings, the upper one a little smaller.
    auto ring = [&](Vector2 c, float outer, float inner) {
        const float q = (p - c).magnitude();
        return Inside(q - outer, 0.015f) * (1 - Inside(q - inner, 0.015f));
    };
    const float eight = std::max(ring({0, 0.095f}, 0.085f, 0.045f), ring({0, -0.1f}, 0.105f, 0.058f));
    return Mix(black, Mix(white, black, eight), disc);
}

Color Chrome(const Vector3& d) {
    // A mirror of sky and ground with a sharp horizon, as chrome shows its surroundings.
    const float y = d.y + 0.06f * std::sin(std::atan2(d.z, d.x) * 3);
    if (y > 0) {
        const Color sky = Mix(Hex(0xCAD6E4), Hex(0xF6FAFF), std::pow(y, 0.6f));
        const float band = Inside(std::fabs(y - 0.55f) - 0.05f, 0.03f);
        return Mix(sky, Hex(0xFFFFFF), band * 0.8f);
    }
    const Color ground = Mix(Hex(0x3C4048), Hex(0x8A8F99), std::pow(-y, 0.8f));
    return Mix(ground, Hex(0x22252B), Inside(-y - 0.05f, 0.02f) * (1 - Inside(-y - 0.12f, 0.02f)));
}

// The football: the twelve pentagons centred on an icosahedron's vertices, twenty hexagons on its
// faces, seams where two patches meet.
Color Football(const Vector3& d) {
    static const std::vector<Vector3> centres = [] {
        std::vector<Vector3> v;
        const float g = (1 + std::sqrt(5.0f)) / 2;
        for (float a : {-1.0f, 1.0f})
            for (float b : {-g, g}) {
                v.push_back(Vector3(0, a, b).normalized());
                v.push_back(Vector3(a, b, 0).normalized());
                v.push_back(Vector3(b, 0, a).normalized());
            }
        const size_t pentagons = v.size();
        // Face centres: triples of mutually neighbouring vertices.
        const float edge = (v[0] - v[1]).magnitude();
        for (size_t i = 0; i < pentagons; ++i)
            for (size_t j = i + 1; j < pentagons; ++j)
                for (size_t k = j + 1; k < pentagons; ++k) {
                    auto near = [&](size_t a, size_t b) {
                        float e = (v[a] - v[b]).magnitude();
                        return std::fabs(e - edge) < 0.2f * edge;
                    };
                    if (near(i, j) && near(j, k) && near(i, k))
                        v.push_back((v[i] + v[j] + v[k]).normalized());
                }
        return v;
    }();
    float best = -2, second = -2;
    size_t bestIndex = 0;
    for (size_t i = 0; i < centres.size(); ++i) {
        const float c = Vector3::Dot(d, centres[i]);
        if (c > best) {
            second = best;
            best = c;
            bestIndex = i;
        } else if (c > second) {
            second = c;
        }
    }
    const Color patch = bestIndex < 12 ? Hex(0x1C1C22) : Hex(0xFAFAF7);
    const float seam = Inside((best - second) - 0.012f, 0.01f);
    return Mix(patch, Hex(0x6B6B73), seam * (bestIndex < 12 ? 0.3f : 0.9f));
}

Color Planet(const Vector3& d) {
    // Gas bands that wander a little, and a storm.
    const float lon = std::atan2(d.z, d.x);
    const float y = d.y + 0.05f * std::sin(lon * 2 + d.y * 9) + 0.02f * std::sin(lon * 7);
    static const std::array<Color, 6> bands{Hex(0xF2D7A7), Hex(0xD9A066), Hex(0xF6E6C8),
                                            Hex(0xC47F4A), Hex(0xEBC58F), Hex(0xB86B3C)};
    const float t = (y + 1) * 0.5f * 9;
    const int b = static_cast<int>(std::floor(t));
    const float f = t - std::floor(t);
    Color c = Mix(bands[static_cast<size_t>(std::clamp(b, 0, 100)) % bands.size()],
                  bands[static_cast<size_t>(std::clamp(b + 1, 0, 100)) % bands.size()],
                  Mathf::Clamp01((f - 0.8f) / 0.2f));
    const Vector3 storm = Vector3(0.5f, -0.35f, -0.79f).normalized();
    const float s = Vector3::Dot(d, storm);
    return Mix(c, Hex(0xB5452C), Inside(0.965f - s, 0.01f) * 0.85f);
}

Color Watermelon(const Vector3& d) {
    // Dark wavy stripes from pole to pole on a light green rind.
    const float lon = std::atan2(d.z, d.x);
    const float w = std::sin(lon * 8 + 0.7f * std::sin(d.y * 6));
    const Color rind = Mix(Hex(0x7ACB52), Hex(0x9BDB6A), 0.5f + 0.5f * d.y);
    return Mix(rind, Hex(0x2E7D32), Inside(0.1f - w, 0.12f));
}

Color Basketball(const Vector3& d) {
    // Pebbled orange leather, two seams at right angles through the poles and the equator, and the
    // two curved seams round the sides.
    const float grain = 0.04f * std::sin(d.x * 90) * std::sin(d.y * 90) * std::sin(d.z * 90);
    const Color leather = Mix(Hex(0xE06A1E), Hex(0xF08A3C), 0.5f + 0.5f * d.y + grain);
    const float seam = std::min({std::fabs(d.x), std::fabs(d.y), std::fabs(std::fabs(d.z) - 0.7f)});
    return Mix(leather, Hex(0x2A1710), Inside(seam - 0.018f, 0.012f));
}

Color Tennis(const Vector3& d) {
    // Yellow-green felt with the white seam that winds round the ball: in latitude, a wave of two
    // periods a turn.
    const float lon = std::atan2(d.z, d.x);
    const float lat = std::asin(std::clamp(d.y, -1.0f, 1.0f));
    const float fuzz = 0.06f * std::sin(lon * 57) * std::sin(lat * 61);
    const Color felt = Mix(Hex(0xC8DC2C), Hex(0xE2F04E), 0.5f + 0.5f * d.y + fuzz);
    const float off = std::fabs(lat - 0.6f * std::sin(2 * lon));
    return Mix(felt, Hex(0xF7F7EE), Inside(off - 0.05f, 0.03f));
}

// Fixed points spread over the sphere (a golden-angle spiral), for the cells of the lava crust.
const std::vector<Vector3>& CrustCells() {
    static const std::vector<Vector3> cells = [] {
        std::vector<Vector3> v;
        const int n = 42;
        for (int i = 0; i < n; ++i) {
            const float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
            const float r = std::sqrt(1 - y * y);
            const float a = static_cast<float>(i) * 2.39996f + 0.3f * std::sin(static_cast<float>(i) * 5.1f);
            v.push_back(Vector3(r * std::cos(a), y, r * std::sin(a)).normalized());
        }
        return v;
    }();
    return cells;
}

Color Lava(const Vector3& d) {
    // Dark plates of cooled rock with glowing cracks between them, where two plates meet.
    float best = -2, second = -2;
    for (const Vector3& c : CrustCells()) {
        const float k = Vector3::Dot(d, c);
        if (k > best) {
            second = best;
            best = k;
        } else if (k > second) {
            second = k;
        }
    }
    const float gap = best - second;
    const Color rock = Mix(Hex(0x3A2620), Hex(0x1E1413), Mathf::Clamp01(gap * 8));
    const Color glow = Mix(Hex(0xFFE066), Hex(0xFF4A12), Mathf::Clamp01(gap / 0.02f));
    // The rock glows a little near the cracks, as if lit from below.
    const Color warm = Mix(rock, Hex(0x8A2E12), Inside(gap - 0.05f, 0.05f) * 0.6f);
    return Mix(warm, glow, Inside(gap - 0.012f, 0.01f));
}

Color Earth(const Vector3& d) {
    // Blue seas, green and sandy land where a few waves add up high, and white ice at the poles.
    const float n = std::sin(d.x * 3.1f + 1.3f) * std::sin(d.y * 2.7f + 0.4f) * std::sin(d.z * 3.3f + 2.1f) +
                    0.45f * std::sin(d.x * 7.3f + d.z * 2.1f) * std::sin(d.y * 6.1f - d.x * 1.7f) +
                    0.2f * std::sin(d.z * 13.0f + d.y * 5.0f);
    const Color sea = Mix(Hex(0x1B4FA8), Hex(0x2E86DE), Mathf::Clamp01(n + 0.6f));
    const Color land = Mix(Hex(0x3FA34D), Hex(0xC9A86A), Mathf::Clamp01((n - 0.35f) * 3));
    const Color c = Mix(sea, land, Inside(0.12f - n, 0.03f));
    return Mix(c, Hex(0xF4F8FC), Inside(0.86f - std::fabs(d.y), 0.03f));
}

// The planet's ring: a flat annulus, banded, seen from both sides.
std::shared_ptr<engine::Mesh> RingMesh(float inner, float outer, int steps) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    for (int i = 0; i <= steps; ++i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(steps);
        const float c = std::cos(a), s = std::sin(a);
        for (float r : {inner, outer}) {
            v.push_back({r * c, 0, r * s});
            n.push_back({0, 1, 0});
            uv.push_back({r == inner ? 0.0f : 1.0f, static_cast<float>(i) / static_cast<float>(steps)});
        }
    }
    for (int i = 0; i < steps; ++i) {
        const int a = 2 * i, b = a + 1, c = a + 2, e = a + 3;
        // Clockwise seen from above ((b - a) x (c - a) points up).
        t.insert(t.end(), {a, c, b, b, c, e});
    }
    auto m = engine::Mesh::Create("PlanetRing");
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUVs(std::move(uv));
    m->SetTriangles(t);
    return m;
}

std::shared_ptr<engine::Texture> RingBands() {
    auto tex = engine::Texture::Create(64, 4, "PlanetRingBands");
    for (int x = 0; x < 64; ++x) {
        const float r = static_cast<float>(x) / 63.0f;
        const float b = 0.5f + 0.5f * std::sin(r * 40) * std::sin(r * 13 + 1);
        const Color c = Mix(Hex(0xD8C3A0), Hex(0xF4EBDD), b);
        for (int y = 0; y < 4; ++y) tex->SetPixel(x, y, c);
    }
    tex->Apply();
    return tex;
}

}  // namespace

std::vector<BallSkin> MakeBallSkins() {
    // Each picture is a few hundred thousand pure painter calls: painted when a ball first wears
    // the skin (or the shop shows it), and kept in the build cache for the next run.
    const std::vector<std::pair<std::string, Painter>> painters{{"Skin_Candy", Stripes},
                                                                {"Skin_Beach", Beach},
                                                                {"Skin_EightBall", EightBall},
                                                                {"Skin_Chrome", Chrome},
                                                                {"Skin_Football", Football},
                                                                {"Skin_Planet", Planet},
                                                                {"Skin_Watermelon", Watermelon},
                                                                {"Skin_Basketball", Basketball},
                                                                {"Skin_Tennis", Tennis},
                                                                {"Skin_Earth", Earth},
                                                                {"Skin_Lava", Lava}};
    std::vector<BallSkin> out;
    for (const auto& entry : painters) {
        const std::string& name = entry.first;
        auto picture =
            artcache::Texture(name, [name, paint = entry.second] { return PaintSphere(name, paint); });
        out.push_back({name, Skinned(name, picture), nullptr, nullptr});
        if (name == "Skin_Planet") {
            out.back().extraMesh = RingMesh(0.66f, 1.0f, 64);
            out.back().extraMaterial = Skinned("PlanetRing", artcache::Texture("PlanetRingBands", RingBands));
            out.back().extraMaterial->doubleSided = true;
        }
    }
    return out;
}

std::shared_ptr<engine::Mesh> MakeBallSphere() {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    const int lon = 40, lat = 24;
    for (int j = 0; j <= lat; ++j)
        for (int i = 0; i <= lon; ++i) {
            const Vector2 c{static_cast<float>(i) / lon, 1 - static_cast<float>(j) / lat};
            const Vector3 d = Direction(c.x, c.y);
            v.push_back(d * 0.5f);
            n.push_back(d);
            uv.push_back(c);
        }
    const int row = lon + 1;
    for (int j = 0; j < lat; ++j)
        for (int i = 0; i < lon; ++i) {
            const int a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            if (j > 0) t.insert(t.end(), {a, b, c});
            if (j < lat - 1) t.insert(t.end(), {b, d, c});
        }
    auto m = engine::Mesh::Create("BallSphere");
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUVs(std::move(uv));
    m->SetTriangles(t);
    return m;
}

std::vector<std::shared_ptr<engine::Mesh>> MakeBallPieces(int count, std::vector<Vector3>& centres) {
    count = std::max(2, count - count % 2);
    const int slices = count / 2;
    const int lonSteps = 6, latSteps = 5;
    std::vector<std::shared_ptr<engine::Mesh>> out;
    centres.clear();
    for (int half = 0; half < 2; ++half)
        for (int s = 0; s < slices; ++s) {
            const float u0 = static_cast<float>(s) / static_cast<float>(slices);
            const float u1 = static_cast<float>(s + 1) / static_cast<float>(slices);
            const float v0 = half == 0 ? 0.5f : 0.0f, v1 = half == 0 ? 1.0f : 0.5f;
            // The outer patch, and the wedge's centre (a little inside the patch's middle).
            std::vector<Vector3> pv, pn;
            std::vector<Vector2> puv;
            std::vector<int> tri;
            for (int j = 0; j <= latSteps; ++j)
                for (int i = 0; i <= lonSteps; ++i) {
                    const Vector2 c{u0 + (u1 - u0) * static_cast<float>(i) / lonSteps,
                                    v0 + (v1 - v0) * static_cast<float>(j) / latSteps};
                    const Vector3 d = Direction(c.x, c.y);
                    pv.push_back(d * 0.5f);
                    pn.push_back(d);
                    puv.push_back(c);
                }
            const Vector3 mid = Direction((u0 + u1) / 2, (v0 + v1) / 2) * 0.3f;
            const int row = lonSteps + 1;
            auto addTri = [&](int a, int b, int c, const Vector3& outward) {
                const Vector3 f = Vector3::Cross(pv[static_cast<size_t>(b)] - pv[static_cast<size_t>(a)],
                                                 pv[static_cast<size_t>(c)] - pv[static_cast<size_t>(a)]);
                if (Vector3::Dot(f, outward) >= 0)
                    tri.insert(tri.end(), {a, b, c});
                else
                    tri.insert(tri.end(), {a, c, b});
            };
            for (int j = 0; j < latSteps; ++j)
                for (int i = 0; i < lonSteps; ++i) {
                    const int a = j * row + i, b = a + 1, c = a + row, d = c + 1;
                    const Vector3 out = pn[static_cast<size_t>(a)] + pn[static_cast<size_t>(d)];
                    addTri(a, b, d, out);
                    addTri(a, d, c, out);
                }
            // The broken faces: each edge of the patch joined to the centre, flat-shaded.
            std::vector<int> rim;
            for (int i = 0; i <= lonSteps; ++i) rim.push_back(i);
            for (int j = 1; j <= latSteps; ++j) rim.push_back(j * row + lonSteps);
            for (int i = lonSteps - 1; i >= 0; --i) rim.push_back(latSteps * row + i);
            for (int j = latSteps - 1; j >= 1; --j) rim.push_back(j * row);
            const Vector3 patchMid = Direction((u0 + u1) / 2, (v0 + v1) / 2);
            for (size_t k = 0; k < rim.size(); ++k) {
                const Vector3 a = pv[static_cast<size_t>(rim[k])];
                const Vector3 b = pv[static_cast<size_t>(rim[(k + 1) % rim.size()])];
                Vector3 face = Vector3::Cross(b - a, mid - a);
                const float len = face.magnitude();
                if (len < 1e-9f) continue;
                face = face / len;
                // Broken faces look away from the patch's middle direction.
                const Vector3 away = (a + b) * 0.5f - patchMid * 0.5f;
                if (Vector3::Dot(face, away) < 0) face = -face;
                const int base = static_cast<int>(pv.size());
                for (const Vector3& p : {a, b, mid}) {
                    pv.push_back(p);
                    pn.push_back(face);
                    puv.push_back({0.5f, 0.5f});
                }
                addTri(base, base + 1, base + 2, face);
            }
            for (Vector3& p : pv) p = p - mid;
            auto m = engine::Mesh::Create("BallPiece");
            m->SetVertices(std::move(pv));
            m->SetNormals(std::move(pn));
            m->SetUVs(std::move(puv));
            m->SetTriangles(tri);
            out.push_back(m);
            centres.push_back(mid);
        }
    return out;
}

}  // namespace spindle
