#pragma once
// A list of handlers for one advert event, safe to change and raise from any thread: the advert SDKs
// raise their events on their own callback threads. `+=` adds a handler, `=` replaces them all with
// one (delegate style), Remove takes a token from Add. Raising calls a snapshot of the handlers, so a
// handler may change the list.

#include <functional>
#include <map>
#include <mutex>

namespace engine {

template <class... A>
class AdEvent {
public:
    using Handler = std::function<void(A...)>;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    int Add(Handler h) {
        std::lock_guard lock(mutex_);
        int token = next_++;
        handlers_[token] = std::move(h);
        return token;
    }
    void Remove(int token) {
        std::lock_guard lock(mutex_);
        handlers_.erase(token);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    AdEvent& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }
    AdEvent& operator=(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.clear();
        if (h) handlers_[next_++] = std::move(h);
        return *this;
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return handlers_.empty();
    }
    void Raise(A... args) const {
        std::map<int, Handler> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        for (auto& [token, h] : snapshot)
            if (h) h(args...);
    }

private:
    mutable std::mutex mutex_;
    std::map<int, Handler> handlers_;
    int next_ = 1;
};

}  // namespace engine
