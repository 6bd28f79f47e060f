#pragma once
// Work that is due after some seconds of real time, run on the main thread by the device's frame
// step: how the simulated services (advert networks, in-app review) answer "later". Scheduling is
// safe from any thread and never runs the work inside the call; work that comes due during a step, or
// is scheduled by it, waits for the next step. Equal due times run in scheduling order.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace engine {

class RealTimeTimers {
public:
    using Id = uint64_t;
    // `now` gives real seconds since start and must be safe to call from any thread.
    explicit RealTimeTimers(std::function<double()> now);

    Id Schedule(double delaySeconds, std::function<void()> work);
    void Cancel(Id id);
    // Runs what is due (main thread).
    void Step();
    size_t pending() const;
    double now() const { return now_(); }

private:
    std::function<double()> now_;
    mutable std::mutex mutex_;
    // Keyed by (due time, id): ordered by time, ties by scheduling order.
    std::map<std::pair<double, Id>, std::function<void()>> due_;
    std::map<Id, double> byId_;
    Id next_ = 1;
};

}  // namespace engine
