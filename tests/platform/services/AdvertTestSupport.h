#pragma once
// Shared by the advert suites: a thread-safe trace of the callbacks a test receives, with the threads
// they arrived on.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace adverttest {

class Trace {
public:
    void Add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        threads_.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // True when every callback so far arrived on a thread other than `main`.
    bool AllOff(std::thread::id main) const {
        std::lock_guard lock(mutex_);
        for (auto t : threads_)
            if (t == main) return false;
        return !threads_.empty();
    }
    bool AllOn(std::thread::id thread) const {
        std::lock_guard lock(mutex_);
        for (auto t : threads_)
            if (t != thread) return false;
        return !threads_.empty();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
        threads_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::thread::id> threads_;
};

}  // namespace adverttest
