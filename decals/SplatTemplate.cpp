#include "decals/SplatTemplate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "decals/DecalDotManager.h"
#include "decals/ManageDecal.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace spindle {

namespace {

using engine::Mathf::PI;

// Coverage of a pixel whose centre lies `d` pixels outside an edge (negative inside): a ramp
// about 1.5 px wide, smoothed, so the outline is soft but not blurry.
float Coverage(float d) {
    const float t = engine::Mathf::Clamp01(0.5f - d / 1.5f);
    return t * t * (3.0f - 2.0f * t);
}

float WrapAngle(float a) {
    while (a > PI) a -= 2 * PI;
    while (a < -PI) a += 2 * PI;
    return a;
}

// The splat picture, painted: see MakeSplatArt.
std::shared_ptr<engine::Texture> PaintSplat(int size, uint32_t seed) {
    engine::RandomGenerator rng(seed);
    const float half = static_cast<float>(size) * 0.5f;
    const float base = static_cast<float>(size) * 0.24f;

    // The blob's outline: a wobbling circle with a few splash arms.
    struct Wave {
        float k, amp, phase;
    };
    std::vector<Wave> waves;
    for (int k = 3; k <= 7; ++k)
        waves.push_back({static_cast<float>(k), rng.Range(0.02f, 0.06f), rng.Range(0.0f, 2 * PI)});
    struct Arm {
        float angle, height, width;
    };
    std::vector<Arm> arms;
    const int armCount = rng.Range(4, 7);
    for (int i = 0; i < armCount; ++i)
        arms.push_back({rng.Range(-PI, PI), rng.Range(0.18f, 0.4f), rng.Range(0.07f, 0.16f)});
    auto outline = [&](float theta) {
        float r = 1.0f;
        for (const Wave& w : waves) r += w.amp * std::sin(w.k * theta + w.phase);
        for (const Arm& a : arms) {
            const float d = WrapAngle(theta - a.angle) / a.width;
            r += a.height * std::exp(-d * d);
        }
        return std::min(base * r, half - 2.5f);  // arms that meet never reach the picture's edge
    };

    // Droplets thrown clear of the blob, kept inside the picture with a transparent margin.
    struct Drop {
        float x, y, r;
    };
    std::vector<Drop> drops;
    const int dropCount = rng.Range(6, 11);
    for (int i = 0; i < dropCount; ++i) {
        const float angle = rng.Range(-PI, PI);
        const float r = rng.Range(0.02f, 0.05f) * static_cast<float>(size);
        const float dist = std::min(rng.Range(1.2f, 1.7f) * base, half - r - 3.0f);
        drops.push_back({half + std::cos(angle) * dist, half + std::sin(angle) * dist, r});
    }

    auto tex = engine::Texture::Create(size, size, "SplatTexture");
    tex->filter = engine::Texture::Filter::Bilinear;
    tex->wrap = engine::Texture::Wrap::Clamp;
    std::vector<uint8_t>& px = tex->mutablePixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
            const float rho = std::sqrt(dx * dx + dy * dy);
            float a = Coverage(rho - outline(std::atan2(dy, dx)));
            for (const Drop& d : drops) {
                const float ex = static_cast<float>(x) + 0.5f - d.x, ey = static_cast<float>(y) + 0.5f - d.y;
                a = std::max(a, Coverage(std::sqrt(ex * ex + ey * ey) - d.r));
            }
            uint8_t* p =
                &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    tex->Apply();
    return tex;
}

}  // namespace

SplatArt MakeSplatArt(int size, uint32_t seed) {
    size = std::max(16, size);
    // Painted when the first splat is drawn, not when the scene is built: the sprite's rectangle
    // is the whole picture, whose size is known before it is painted.
    SplatArt art;
    art.texture = engine::Texture::Deferred("SplatTexture", size, size,
                                            [size, seed] { return PaintSplat(size, seed); });
    const float side = static_cast<float>(size);
    art.sprite = engine::Sprite::Create(art.texture, engine::Rect(0, 0, side, side), {0.5f, 0.5f});
    art.material = engine::Material::Create(engine::Shading::Transparent, "Splat");
    art.material->SetMainTexture(art.texture);
    art.material->SetColor("_Color", engine::Color::white());
    return art;
}

engine::SceneObject* BuildSplatTemplate(std::string name, uint32_t layerMask) {
    SplatArt art = MakeSplatArt();
    engine::SceneObject* t = engine::SceneObject::CreateTemplate(std::move(name));
    t->AddComponent<engine::MeshFilter>();
    t->AddComponent<engine::MeshRenderer>();
    auto* decal = t->AddComponent<ManageDecal>();
    decal->mat = art.material;
    decal->decSpr = art.sprite;
    decal->mskLay = layerMask;
    decal->ang = 90;
    decal->back = 0.009f;
    decal->OnValidate();
    t->AddComponent<DecalDotManager>();
    return t;
}

}  // namespace spindle
