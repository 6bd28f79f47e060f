/*
 * Folds a frame plan, the lighting and the window size into one running 64-bit state, field by
 * field in a fixed order. Meshes, textures and materials enter by address, meshes and textures
 * with their version too, so new contents behind an unchanged pointer still alter the result.
 * Those addresses make the value comparable only within one run of the program. Lists put their
 * length in first, so neighbouring lists cannot trade elements unnoticed.
 */
#include "platform/render/FrameFingerprint.h"

#include <cstring>
#include <type_traits>

#include "platform/render/UiAtlas.h"
#include "platform/render/UiDrawList.h"

namespace engine {

namespace {

// Word by word: a frame's few hundred kilobytes at most go through in microseconds. Not a guard
// against anything: a frame that collides with the last is at worst drawn a frame late.
class Digest {
public:
    // The shifted old state is mixed in with each word, so the same words in another order give
    // another value.
    void Word(uint64_t w) {
        h_ ^= w + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xff51afd7ed558ccdull;
    }
    // The length goes in first because the tail is padded with zeros: without it, three bytes and
    // the same three followed by a zero byte would match. Twenty bytes become the word 20, two
    // full words and a tail holding the last four.
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        Word(n);
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            Word(w);
        }
        uint64_t tail = 0;
        if (n > 0) std::memcpy(&tail, p, n);
        Word(tail);
    }
    template <class T>
    void Plain(const T& v) {
        // A type that owns memory, such as one holding a vector, fails to compile here instead of
        // having its internal pointers digested.
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof v);
    }
    template <class T>
    void All(const std::vector<T>& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(v.data(), v.size() * sizeof(T));
    }
    // Written engine::Texture because this method's own name hides the type inside the class. No
    // texture adds a single zero word.
    void Texture(const std::shared_ptr<engine::Texture>& t) {
        Word(reinterpret_cast<uintptr_t>(t.get()));
        if (t) Word(t->version());
    }
    void Batches(const std::vector<MeshBatch>& batches) {
        Word(batches.size());
        for (const MeshBatch& b : batches) {
            Word(reinterpret_cast<uintptr_t>(b.mesh.get()));
            if (b.mesh) Word(b.mesh->version());
            Word(reinterpret_cast<uintptr_t>(b.material.get()));
            if (b.material) {
                Word(static_cast<uint64_t>(b.material->shading()));
                Word(static_cast<uint64_t>(b.material->blend()));
            }
            Texture(b.texture);
            Word((uint64_t(b.lit) << 1) | uint64_t(b.cull));
            // Sub-mesh 1, first instance 5 and count 3 give 2^40 + 5 * 2^20 + 3.
            Word((uint64_t(b.subMesh) << 40) ^ (uint64_t(b.firstInstance) << 20) ^ b.instanceCount);
        }
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0x84222325cbf29ce4ull;
};

}  // namespace

uint64_t FrameFingerprint::Of(const FramePlan& plan, const RenderSettings& lighting, int windowWidth,
                              int windowHeight) {
    Digest d;
    // The inner cast to 32 bits keeps a negative width from sign-extending.
    d.Word((uint64_t(uint32_t(windowWidth)) << 32) | uint32_t(windowHeight));
    d.Plain(lighting);
    d.Word((uint64_t(plan.hasCamera) << 2) | (uint64_t(plan.clearColor) << 1) | uint64_t(plan.hasBackground));
    d.Plain(plan.view);
    d.Plain(plan.projection);
    d.Plain(plan.cameraPosition);
    d.Plain(plan.clear);
    d.Plain(plan.backgroundTop);
    d.Plain(plan.backgroundBottom);
    d.Plain(plan.backgroundTint);
    d.Texture(plan.backgroundTexture);
    d.Plain(plan.backgroundUv);
    d.Plain(plan.backgroundAspect);
    d.All(plan.instances);
    for (const auto* batches : {&plan.opaque, &plan.transparent, &plan.sprites, &plan.particles})
        d.Batches(*batches);
    d.All(plan.dynamicVertices);
    d.All(plan.dynamicIndices);
    d.Word(plan.trails.size());
    for (const DynamicBatch& t : plan.trails) {
        d.Word(reinterpret_cast<uintptr_t>(t.material.get()));
        d.Texture(t.texture);
        d.Word((uint64_t(t.firstIndex) << 32) | t.indexCount);
    }
    if (plan.ui) {
        d.All(plan.ui->vertices);
        d.All(plan.ui->indices);
        d.Word(plan.ui->commands.size());
        for (const UiDrawCommand& c : plan.ui->commands) {
            d.Texture(c.texture);
            d.Word((uint64_t(c.firstIndex) << 32) | c.indexCount);
            d.Word(static_cast<uint64_t>(c.atlasPage));
        }
    }
    if (plan.uiAtlas) {
        d.Word(plan.uiAtlas->generation());
        for (int page = 0; page < plan.uiAtlas->pageCount(); ++page)
            for (const UiAtlas::Entry& e : plan.uiAtlas->entries(page)) {
                // Held in a local so the texture stays alive while its version is read; an entry
                // whose texture is gone adds a zero word.
                const std::shared_ptr<engine::Texture> t = e.texture.lock();
                d.Texture(t);
                d.Word((uint64_t(uint32_t(e.x)) << 32) | uint32_t(e.y));
            }
    }
    return d.value();
}

}  // namespace engine
