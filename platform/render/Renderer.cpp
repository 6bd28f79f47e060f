/*
 * Keeps a renderer's material slots in two parallel vectors: the materials, and a flag per slot
 * telling whether the material there is a copy this renderer made. Reads pass through
 * sharedMaterialAt, which turns a destroyed material into null. The writable getters copy a slot's
 * material on first request and set its flag, while the setters clear the flags again. OnCreate
 * enters the renderer in the current engine's RenderWorld and the destructor takes it out.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace engine {

// The flags start false even where the original held its own instance, so the copy's first
// writable request makes another one. world_ and liveSlot_ keep their defaults, because a copy has
// to register itself through OnCreate.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sortingOrder(other.sortingOrder),
      alpha(other.alpha),
      materials_(other.materials_),
      owned_(other.materials_.size(), false) {}

Renderer::~Renderer() {
    // world_ stays null until OnCreate runs, so a renderer that was never placed has nothing to
    // remove.
    if (world_) world_->Remove(this);
}

void Renderer::OnCreate() {
    world_ = &RenderWorld::Of(Engine::Current());
    world_->Add(this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
        return;
    }
    materials_[0] = std::move(m);
    owned_[0] = false;
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(materials_.size());
    for (size_t i = 0; i < materials_.size(); ++i) out.push_back(sharedMaterialAt(static_cast<int>(i)));
    return out;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterialAt(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= materials_.size()) return nullptr;
    const auto& m = materials_[static_cast<size_t>(i)];
    return m && m->IsAlive() ? m : nullptr;
}

bool Renderer::hasInstance(int i) const {
    return i >= 0 && static_cast<size_t>(i) < owned_.size() && owned_[static_cast<size_t>(i)];
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) return nullptr;
    std::shared_ptr<Material> shared = sharedMaterialAt(0);
    if (!shared) return nullptr;
    if (!owned_[0]) {
        auto inst = Material::Copy(*shared);
        inst->SetName(shared->name() + " (Instance)");
        materials_[0] = inst;
        owned_[0] = true;
    }
    return materials_[0];
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(materials_.size());
    for (size_t i = 0; i < materials_.size(); ++i) {
        std::shared_ptr<Material> shared = sharedMaterialAt(static_cast<int>(i));
        // An empty or destroyed slot is not copied but still yields a null entry below, so indices
        // in the result match the slots.
        if (shared && !owned_[i]) {
            auto inst = Material::Copy(*shared);
            inst->SetName(shared->name() + " (Instance)");
            materials_[i] = inst;
            owned_[i] = true;
        }
        out.push_back(sharedMaterialAt(static_cast<int>(i)));
    }
    return out;
}

Bounds Renderer::bounds() const {
    return Bounds(transform().position(), Vector3::zero());
}

}  // namespace engine
