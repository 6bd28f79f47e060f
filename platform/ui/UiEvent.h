#pragma once
// The handlers bound to an interface event: a button's click, a scroll bar's new value, a press on
// the play area. A handler bound to an engine object holds it as a handle, so copying a template
// re-points the handler to the copied object, and a destroyed target is skipped, never called.

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    // A method of `target` taking the event's arguments (a button: its object).
    template <class T, class C>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<Object, T>
    void Add(T* target, void (C::*method)(Args...)) {
        Bind(target, [method](T& t, Args... a) { (t.*method)(a...); });
    }
    // A method of `target` that takes nothing.
    template <class T, class C>
    requires(sizeof...(Args) > 0) && std::is_base_of_v<C, T>&& std::is_base_of_v<Object, T> void Add(
                                         T* target, void (C::*method)()) {
        Bind(target, [method](T& t, Args...) { (t.*method)(); });
    }
    // Any call on `target`: fn(T&, Args...), e.g. a shop item's index bound with its button.
    template <class T, class F>
    requires std::is_base_of_v<Object, T> && std::is_invocable_v<F&, T&, Args...>
    void Add(T* target, F fn) { Bind(target, std::move(fn)); }
    // A free handler; it is copied as it is (nothing in it is re-pointed).
    void Add(std::function<void(Args...)> fn) {
        if (fn)
            entries_.push_back(
                {Ref<Object>(), false, [fn = std::move(fn)](Object*, Args... a) { fn(a...); }});
    }

    // Calls every handler in the order they were added. Handlers added or removed while it runs
    // take effect from the next call.
    void Invoke(Args... args) const {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            Object* o = e.target.get();
            if (e.bound && !o) continue;
            e.call(o, args...);
        }
    }

    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    template <class T, class F>
    void Bind(T* target, F fn) {
        if (!target) return;
        entries_.push_back({Ref<Object>(target), true, [fn = std::move(fn)](Object* o, Args... a) mutable {
                                fn(*static_cast<T*>(o), a...);
                            }});
    }

    struct Entry {
        Ref<Object> target;
        bool bound;
        std::function<void(Object*, Args...)> call;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
