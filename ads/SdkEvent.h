#pragma once
// One event of the native ad-event bridge: a list of subscribers that lives for the whole process.
// Adding or removing builds a new list and installs it with a compare-and-swap, retrying until no
// other thread changed the list in between; raising reads the list once, so a subscriber may add or
// remove others while it runs. A subscriber is a shared callable, removed by identity. The swap
// itself holds a lock for the compare and the store only: the list in use is never copied under it.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace spindle {

template <class... A>
class SdkEvent {
public:
    using Subscriber = std::shared_ptr<const std::function<void(A...)>>;
    using List = std::vector<Subscriber>;

    static Subscriber Make(std::function<void(A...)> fn) {
        return std::make_shared<const std::function<void(A...)>>(std::move(fn));
    }

    explicit SdkEvent(std::string text) : text_(std::move(text)), list_(std::make_shared<const List>()) {}
    SdkEvent(const SdkEvent&) = delete;
    SdkEvent& operator=(const SdkEvent&) = delete;

    void Add(const Subscriber& s) {
        if (!s) return;
        Update([&](List& l) { l.push_back(s); });
    }
    // Removes the last subscription of `s`, as a delegate's removal does.
    void Remove(const Subscriber& s) {
        Update([&](List& l) {
            for (auto it = l.rbegin(); it != l.rend(); ++it)
                if (*it == s) {
                    l.erase(std::next(it).base());
                    return;
                }
        });
    }
    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(mutex_);
        return list_;
    }
    // The event's type, as the bridge's log lines name it.
    const std::string& text() const { return text_; }

private:
    // Installs `desired` when the list is still `expected`.
    bool CompareAndSwap(const std::shared_ptr<const List>& expected, std::shared_ptr<const List> desired) {
        std::lock_guard lock(mutex_);
        if (list_ != expected) return false;
        list_ = std::move(desired);
        return true;
    }
    template <class Change>
    void Update(Change change) {
        for (;;) {
            const std::shared_ptr<const List> seen = Snapshot();
            auto next = std::make_shared<List>(*seen);
            change(*next);
            if (CompareAndSwap(seen, std::move(next))) return;
        }
    }

    const std::string text_;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_;
};

}  // namespace spindle
