#pragma once
// A node of the scene hierarchy: name, parent, ordered children, active flag, layer, static flag, a
// transform and its components. Live objects belong to the running scene and get lifecycle calls;
// template objects are stored outside it and are only ever copied.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class Engine;

namespace detail {
// The component as a T, or none. Classes made with ComponentT are told by a tag their class
// carries (a pointer compare per class up the chain); others by dynamic_cast, which compares type
// names on every miss.
template <class T, class C>
T* ComponentAs(C* c) {
    if constexpr (requires { typename T::TaggedComponentType; }) {
        if constexpr (std::is_same_v<typename T::TaggedComponentType, T>)
            return c->IsA(T::ComponentTag()) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

class SceneObject final : public Object {
public:
    // A new live object in the running scene, under `parent` (a root when none).
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    // A new template object, owned by the engine's template store; never awakened, never updated.
    static SceneObject* CreateTemplate(std::string name, SceneObject* parent = nullptr);

    ~SceneObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    SceneObject* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<SceneObject*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    // Moves the object under `newParent` (a root when none). With worldPositionStays the world
    // pose is kept, else the local values are kept.
    void SetParent(SceneObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const SceneObject* ancestor) const;

    // Direct child by name, or a path of child names joined by '/'.
    SceneObject* Find(std::string_view path) const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer & 31;
        Transform::CountChange();
        if (parent_) ++parent_->transform_.childChanges_;
    }
    bool isStatic() const { return isStatic_; }
    void SetStatic(bool s) { isStatic_ = s; }

    // Live objects are in the running scene; templates are not.
    bool isLive() const { return live_; }
    // Set from the moment the engine starts destroying the object.
    bool destroying() const { return destroying_; }
    // True for objects marked to survive scene loads (and their children).
    bool survivesSceneLoad() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && IsUsable(c.get())) return t;
        return nullptr;
    }
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // This object, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const SceneObject* ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && IsUsable(c.get())) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Component;
    SceneObject(std::string name, bool live);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && live_) return;
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && IsUsable(c.get())) out.push_back(t);
        for (const SceneObject* ch : children_) ch->CollectInChildren(out, includeInactive);
    }
    static bool IsUsable(const Component* c);
    void AttachComponent(std::unique_ptr<Component> c);
    void RefreshActiveInHierarchy();

    // The flags, the layer and the parent first, beside the object's id and just before its local
    // pose: a walk over hundreds of objects (the smashed parts flying off a tower, moved every step
    // and looked at every frame) then finds what it reads in two cache lines of each.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;
    bool surviveLoad_ = false;
    bool destroying_ = false;
    bool isStatic_ = false;
    int layer_ = 0;
    SceneObject* parent_ = nullptr;
    Transform transform_;
    // Adds an owned child at the end of the list, or takes one out of it (the caller then owns it).
    void AdoptChild(std::unique_ptr<SceneObject> child);
    std::unique_ptr<SceneObject> ReleaseChild(SceneObject* child);

    // Owned, in order. Plain pointers, so that taking one out of a long list (a tower sheds a
    // smashed part every few frames from among hundreds) moves the rest as one block of memory.
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
