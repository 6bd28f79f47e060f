#pragma once
// Runs the timed sequences and delayed calls of components: resumes those that are due in the
// frame loop's sequence step and drops those whose owner is gone or has been stopped.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace engine {

class Component;
struct Clock;

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the sequence at once up to its first wait.
    CoroutineId Start(Component* owner, Coroutine co);
    // rate < 0: one call after `delay`; otherwise again every `rate` seconds.
    CoroutineId AddCall(Component* owner, std::function<void()> fn, double delay, double rate);

    void Stop(CoroutineId id);
    void StopCoroutines(const Component* owner);
    void StopCalls(const Component* owner);
    void StopAll(const Component* owner);
    bool HasCalls(const Component* owner) const;
    size_t size() const { return entries_.size(); }

    // The frame loop's sequence step.
    void Step();
    // Destroys every sequence (engine shutdown).
    void Clear();

private:
    struct Entry {
        CoroutineId id = 0;
        Ref<Component> owner;
        const Component* ownerKey = nullptr;
        Coroutine::Handle handle;
        std::function<void()> call;
        double due = 0;
        double rate = -1;
        int64_t frame = 0;
        bool dead = false;
    };
    bool Due(const CoroutineWait& w) const;
    void Sweep();

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    CoroutineId nextId_ = 1;
    int depth_ = 0;  // > 0 while resuming: entries are only marked, never freed
};

}  // namespace engine
