#pragma once
// Base of everything that draws in the world: mesh renderers, sprite renderers, trails and
// particle systems. A renderer holds an array of materials, one per sub-mesh.
//
// Shared and instance materials follow the engine's rules: reading sharedMaterial(s) never copies;
// asking for the writable material(s) makes this renderer's own copy of each shared material once
// (named "<name> (Instance)") and from then on returns that same copy, so writing its colour
// changes this renderer only. A copy of an object shares its original's materials (instances
// included) until it asks for writable ones itself. Assigning a material puts it in the slot as
// a shared one: the next writable request copies it. Destroyed materials read as none and the
// sub-mesh they colour is not drawn.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"

namespace engine {

class RenderWorld;
template <class T>
class LiveList;

class Renderer : public Component {
public:
    ~Renderer() override;

    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterialAt(0); }
    // Replaces the first slot (a renderer without slots gets one).
    void SetSharedMaterial(std::shared_ptr<Material> m);
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    int materialCount() const { return static_cast<int>(materials_.size()); }

    // This renderer's own instance of the first material, made on first request; none when the
    // slot is empty.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    // Instances of every slot, each made once.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> list) { SetSharedMaterials(std::move(list)); }

    // The material that slot i draws with, shared or instance; none when empty or destroyed.
    std::shared_ptr<Material> sharedMaterialAt(int i) const;
    // True when slot i holds this renderer's own instance.
    bool hasInstance(int i) const;

    // World-space box around what this renderer draws.
    virtual Bounds bounds() const;
    // Enabled, on an active object, in the running scene.
    bool isVisible() const { return isActiveAndEnabled(); }

    // Draw order among sprites (higher on top); meshes ignore it.
    int sortingOrder = 0;

    // How opaque this renderer draws, 0 to 1, over whatever its materials say: its own, so a
    // shared material stays as it is for every other renderer. Below 1 an opaque mesh is drawn
    // blended, among the transparent things, back to front; particles and sprites take it on
    // their colour's alpha. At 0 nothing is drawn.
    float alpha = 1;

    // Registers the renderer with the running engine; subclasses that override it call it first.
    void OnCreate() override;

protected:
    Renderer() = default;
    // Copies share the original's materials; the copy owns no instance yet.
    Renderer(const Renderer& other);

    enum class Kind { Mesh, Sprite, Trail, Particles };
    virtual Kind kind() const = 0;

private:
    friend class RenderWorld;
    template <class T>
    friend class LiveList;

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;
    RenderWorld* world_ = nullptr;
    int liveSlot_ = -1;
};

}  // namespace engine
