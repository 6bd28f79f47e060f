#pragma once
// The running engine's register of everything that draws: mesh renderers in creation order (the
// order the engine lists them in), sprite renderers, trails, particle systems, cameras and
// terrains, plus the scene's light settings and the default materials. It also does the frame
// work these need with or without a GPU: particle systems are simulated on game time in the late
// step (so their stop actions destroy objects in the same frame's destruction pass), and trails
// record their object's path once per frame.
//
// Components register themselves when placed in the running scene; templates never appear.

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace engine {

class Engine;
class Renderer;
class MeshRenderer;
class SpriteRenderer;
class TrailRenderer;
class ParticleSystem;
class Camera;
class Terrain;

// Pointers in registration order. Removal leaves a hole that the next read closes, so removing is
// O(1) and the order of the rest never changes.
template <class T>
class LiveList {
public:
    template <class U>
    void Add(U* t) {
        t->liveSlot_ = static_cast<int>(items_.size());
        items_.push_back(t);
    }
    template <class U>
    void Remove(U* t) {
        if (t->liveSlot_ < 0 || static_cast<size_t>(t->liveSlot_) >= items_.size()) return;
        items_[static_cast<size_t>(t->liveSlot_)] = nullptr;
        t->liveSlot_ = -1;
        holes_ = true;
    }
    // True when `t` sits in its recorded slot (asked without closing holes, so a removal never
    // moves entries under a caller that is walking the list).
    template <class U>
    bool Holds(U* t) const {
        size_t slot = static_cast<size_t>(t->liveSlot_);
        return t->liveSlot_ >= 0 && slot < items_.size() && static_cast<U*>(items_[slot]) == t;
    }
    // Entries may turn null while a caller walks the list (an object destroyed at once); walk by
    // index and skip nulls.
    const std::vector<T*>& items() {
        if (holes_) Compact();
        return items_;
    }

private:
    void Compact();
    std::vector<T*> items_;
    bool holes_ = false;
};

class RenderWorld : public EngineSystem {
public:
    RenderWorld();
    ~RenderWorld() override;

    // The register of `engine`, made on first use.
    static RenderWorld& Of(Engine& engine);
    // The current engine's register, or nullptr when no engine runs.
    static RenderWorld* Current();

    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Terrain* t);
    void Remove(Terrain* t);

    // Live components in registration order; see LiveList::items for walking them.
    const std::vector<MeshRenderer*>& meshRenderers();
    const std::vector<SpriteRenderer*>& spriteRenderers();
    const std::vector<TrailRenderer*>& trails();
    const std::vector<ParticleSystem*>& particleSystems();
    const std::vector<Camera*>& cameras();
    const std::vector<Terrain*>& terrains();

    RenderSettings& settings() { return settings_; }

    // Drawn by renderers that have none of their own.
    const std::shared_ptr<Material>& defaultSpriteMaterial() const { return spriteMaterial_; }
    const std::shared_ptr<Material>& defaultParticleMaterial() const { return particleMaterial_; }
    const std::shared_ptr<Material>& defaultTrailMaterial() const { return trailMaterial_; }
    const std::shared_ptr<Material>& defaultTerrainMaterial() const { return terrainMaterial_; }

    // Records trail points for this frame; the second call in one frame does nothing.
    void SampleTrails();

    void LateStep(double dt) override;
    void Render() override { SampleTrails(); }

private:
    LiveList<MeshRenderer> meshes_;
    LiveList<SpriteRenderer> sprites_;
    LiveList<TrailRenderer> trails_;
    LiveList<ParticleSystem> particles_;
    LiveList<Camera> cameras_;
    LiveList<Terrain> terrains_;
    RenderSettings settings_;
    std::shared_ptr<Material> spriteMaterial_, particleMaterial_, trailMaterial_, terrainMaterial_;
    int64_t sampledFrame_ = -1;
};

template <class T>
void LiveList<T>::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < items_.size(); ++r) {
        if (!items_[r]) continue;
        items_[w] = items_[r];
        items_[w]->liveSlot_ = static_cast<int>(w);
        ++w;
    }
    items_.resize(w);
    holes_ = false;
}

}  // namespace engine
