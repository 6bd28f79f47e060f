#include "platform/device/RealTimeTimers.h"

#include <algorithm>

namespace engine {

RealTimeTimers::RealTimeTimers(std::function<double()> now) : now_(std::move(now)) {}

RealTimeTimers::Id RealTimeTimers::Schedule(double delaySeconds, std::function<void()> work) {
    double due = now_() + std::max(0.0, delaySeconds);
    std::lock_guard lock(mutex_);
    Id id = next_++;
    due_.emplace(std::make_pair(due, id), std::move(work));
    byId_[id] = due;
    return id;
}

void RealTimeTimers::Cancel(Id id) {
    std::lock_guard lock(mutex_);
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    due_.erase({it->second, id});
    byId_.erase(it);
}

void RealTimeTimers::Step() {
    double t = now_();
    Id limit;
    {
        std::lock_guard lock(mutex_);
        limit = next_;  // only what was scheduled before this step began takes part in it
    }
    // One at a time, so work may cancel what comes after it in the same step.
    while (true) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            auto it = due_.begin();
            while (it != due_.end() && it->first.first <= t + 1e-9 && it->first.second >= limit) ++it;
            if (it == due_.end() || it->first.first > t + 1e-9) break;
            work = std::move(it->second);
            byId_.erase(it->first.second);
            due_.erase(it);
        }
        work();
    }
}

size_t RealTimeTimers::pending() const {
    std::lock_guard lock(mutex_);
    return due_.size();
}

}  // namespace engine
