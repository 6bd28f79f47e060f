#pragma once
// Base of everything the engine can destroy (scene objects, components, assets), and Ref<T>, the
// handle that reads as none once its target has been destroyed: never a dangling pointer.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/ObjectPool.h"

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; outlives the object while handles remain.
struct LifeBlock {
    Object* target = nullptr;
    std::atomic<uint32_t> refs{1};
    bool alive = true;

    static void* operator new(std::size_t size) { return ObjectPool::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ObjectPool::Give(p, size); }
};

inline void Retain(LifeBlock* b) {
    if (b) b->refs.fetch_add(1, std::memory_order_relaxed);
}
inline void Release(LifeBlock* b) {
    if (b && b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete b;
}

// While a template is being copied, handles copied along with its components are re-pointed
// from the original's objects to their copies through this table (see Instantiate). Flat: most
// copies hold a handful of entries, and a tower build makes thousands of copies.
class RemapTable {
public:
    void Clear() {
        entries_.clear();
        sorted_ = false;
    }
    void Add(const LifeBlock* from, LifeBlock* to) { entries_.emplace_back(from, to); }
    // Call once every entry is in: large tables are sorted for searching.
    void Seal();
    // The copy's block for `from`, or none when `from` is not in the copied tree.
    LifeBlock* Find(const LifeBlock* from) const;

private:
    std::vector<std::pair<const LifeBlock*, LifeBlock*>> entries_;
    bool sorted_ = false;
};
extern thread_local const RemapTable* g_remap;
// When set, the next Object constructed on this thread takes this block instead of a new one, so
// handles to a copy can exist before the copy itself (see Instantiate).
extern thread_local LifeBlock* g_adoptBlock;
}  // namespace detail

class Object {
public:
    Object();
    explicit Object(std::string name);
    Object(const Object& other);  // a copy is a new object with the same name
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Objects and their components come and go by the hundred a second: their memory is kept
    // for reuse (the deleting destructor passes the size of the object's own type).
    static void* operator new(std::size_t size) { return ObjectPool::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ObjectPool::Give(p, size); }

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    // False once the engine has destroyed the object (its memory may still be held by an owner).
    bool IsAlive() const { return block_->alive; }
    // Stable for the object's life; used for ordering and as a key.
    uint64_t instanceId() const { return id_; }

    detail::LifeBlock* lifeBlock() const { return block_; }

protected:
    // Marks the object destroyed for every handle while its memory lives on (assets).
    void MarkDestroyed() { block_->alive = false; }

private:
    friend class Engine;
    std::string name_;
    detail::LifeBlock* block_;
    uint64_t id_;
};

// Handle to an engine object. Copying a handle while a template is copied re-points it to the copy
// of its target when the target is part of the copied tree.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : b_(p ? p->lifeBlock() : nullptr) { detail::Retain(b_); }
    Ref(const Ref& o) : b_(Remapped(o.b_)) { detail::Retain(b_); }
    Ref(Ref&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : b_(Remapped(o.b_)) {
        detail::Retain(b_);
    }
    ~Ref() { detail::Release(b_); }

    Ref& operator=(const Ref& o) {
        if (this != &o) {
            detail::LifeBlock* n = o.b_;
            detail::Retain(n);
            detail::Release(b_);
            b_ = n;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            detail::Release(b_);
            b_ = o.b_;
            o.b_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* p) { return *this = Ref(p); }
    Ref& operator=(std::nullptr_t) {
        detail::Release(b_);
        b_ = nullptr;
        return *this;
    }

    // The target, or nullptr when it is none or has been destroyed.
    T* get() const { return b_ && b_->alive ? static_cast<T*>(b_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    friend class Ref;
    static detail::LifeBlock* Remapped(detail::LifeBlock* b) {
        if (b && detail::g_remap)
            if (detail::LifeBlock* to = detail::g_remap->Find(b)) return to;
        return b;
    }
    detail::LifeBlock* b_ = nullptr;
};

}  // namespace engine
