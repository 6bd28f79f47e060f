#pragma once
// A behaviour attached to one scene object. The engine calls its hooks in this order of life:
// OnCreate (placed in the running scene), Awake (at once when the object is active, else at its
// first activation), OnEnable / OnDisable (each time it becomes active or inactive), Start (once,
// before the first frame call after it is enabled), Update (each frame), FixedUpdate (each physics
// step), the contact calls, and OnDestroy. Components of inactive objects get no calls.
//
// Components are copied with their object when a template is copied, so their fields must be
// copyable; references to other engine objects are held as Ref<T>, which the copy re-points to
// the copied objects where they lie inside the copied tree.

#include <functional>
#include <memory>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace engine {

class Collider;
struct Collision;

class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject* sceneObject() const { return owner_; }
    Transform& transform() const { return owner_->transform(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // The object is active in the hierarchy and the component is enabled.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const {
        return owner_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInParent() const {
        return owner_->GetComponentInParent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return owner_->GetComponentsInChildren<T>(includeInactive);
    }

    // Timed sequences owned by this component: started at once, resumed by the frame loop, stopped
    // when the component is destroyed or its object is deactivated.
    CoroutineId StartCoroutine(Coroutine co);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();
    // Delayed and repeating calls, in game time, on the same machinery.
    CoroutineId Invoke(std::function<void()> fn, float delay);
    CoroutineId InvokeRepeating(std::function<void()> fn, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(CoroutineId id);
    bool IsInvoking() const;

    // Lifecycle hooks.
    virtual void OnCreate() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // A fresh copy of this component's fields, not yet attached to any object.
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Whether the component is of the class whose ComponentT tag this is, or of one derived from it
    // (see detail::ComponentAs).
    virtual bool IsA(const void* /*tag*/) const { return false; }

    enum Hook : unsigned { kUpdate = 1, kFixedUpdate = 2, kAppEvents = 4 };
    // Which per-frame hooks the concrete class overrides; spares the frame loop empty calls.
    virtual unsigned Hooks() const { return kUpdate | kFixedUpdate | kAppEvents; }

protected:
    // Copies carry the fields only; life state starts over.
    Component(const Component& other);

private:
    friend class Engine;
    friend class SceneObject;
    friend class Scheduler;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;       // OnCreate ran
    bool awoken_ = false;        // Awake ran
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not since
    bool started_ = false;
    bool destroying_ = false;
    int updateSlot_ = -1;
    int fixedSlot_ = -1;
    int appSlot_ = -1;
    // Timed sequences and delayed calls of this component in the scheduler, swept ones not
    // counted: stopping those of a component that has none (most) looks at no entry.
    uint32_t scheduled_ = 0;
};

// Runs one of a component's hooks. An exception thrown by game code is logged (type Exception,
// naming the hook and the object) and the frame goes on, as the engine promises: one faulty
// behaviour must not end the game.
void ReportHookException(const Component* c, const char* hook) noexcept;
template <class F>
inline void CallHook(Component* c, const char* hook, F&& f) noexcept {
    try {
        f();
    } catch (...) {
        ReportHookException(c, hook);
    }
}

// Gives a component class the tag that GetComponent tells classes by (see detail::ComponentAs).
// Abstract bases that are looked up often derive from it directly; ComponentT does it for the
// concrete ones.
template <class Derived, class Base = Component>
class TaggedComponent : public Base {
public:
    using Base::Base;
    using TaggedComponentType = Derived;
    static const void* ComponentTag() { return &classTag_; }
    bool IsA(const void* tag) const override { return tag == &classTag_ || Base::IsA(tag); }

private:
    static constexpr char classTag_ = 0;  // its address is the tag
};

// Base for concrete components: supplies Clone, the hook mask from what Derived overrides, and the
// class tag.
template <class Derived, class Base = Component>
class ComponentT : public TaggedComponent<Derived, Base> {
public:
    using TaggedComponent<Derived, Base>::TaggedComponent;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    unsigned Hooks() const override {
        unsigned h = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::Update), void (Component::*)()>)
            h |= Component::kUpdate;
        if constexpr (!std::is_same_v<decltype(&Derived::FixedUpdate), void (Component::*)()>)
            h |= Component::kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&Derived::OnApplicationPause), void (Component::*)(bool)> ||
                      !std::is_same_v<decltype(&Derived::OnApplicationQuit), void (Component::*)()>)
            h |= Component::kAppEvents;
        return h;
    }
};

}  // namespace engine
