/*
 * Runs the timing, delivery and bookkeeping under a simulated advert network. Work put in with
 * Schedule comes due in Step, and what it has to tell the game goes through DeliverOn, which picks
 * the worker, the current call or the main thread's queue. One mutex guards the settings, the
 * generator, the record, the counters and the subscribers. It is let go before a callback is run
 * or handed over, so a callback may call back in here.
 */
#include "platform/services/AdSimulator.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/device/MainThreadExecutor.h"

namespace engine {

AdSimulator::AdSimulator(Environment env)
    : env_(std::move(env)),
      timers_(env_.now ? env_.now : [] { return 0.0; }),
      rng_(env_.seed ^ 0x5EED0ADu),
      synchronousWorker_(env_.synchronousWorker),
      worker_(env_.network + " callback thread") {}

AdSimulator::~AdSimulator() {
    // The thread stops first, while the mutex, timers and record that a late callback may touch
    // still exist.
    worker_.Stop();
}

void AdSimulator::SetBehaviour(AdNetworkBehaviour b) {
    std::lock_guard lock(mutex_);
    behaviour_ = std::move(b);
}

AdNetworkBehaviour AdSimulator::behaviour() const {
    std::lock_guard lock(mutex_);
    return behaviour_;
}

AdKindBehaviour AdSimulator::Kind(AdKind kind) const {
    std::lock_guard lock(mutex_);
    return behaviour_.Get(kind);
}

void AdSimulator::SetSynchronousWorker(bool synchronous) {
    std::lock_guard lock(mutex_);
    synchronousWorker_ = synchronous;
}

RealTimeTimers::Id AdSimulator::Schedule(double delay, std::function<void()> step) {
    return timers_.Schedule(delay, std::move(step));
}

void AdSimulator::Cancel(RealTimeTimers::Id id) {
    timers_.Cancel(id);
}

void AdSimulator::Step() {
    timers_.Step();
}

void AdSimulator::DeliverOn(Delivery where, std::function<void()> callback) {
    if (where == Delivery::Worker) {
        bool sync;
        {
            // The flag is copied and the lock dropped before RunAndWait: a callback on the worker
            // that calls Record would otherwise wait for a mutex held by the thread waiting for
            // it.
            std::lock_guard lock(mutex_);
            sync = synchronousWorker_;
        }
        if (sync)
            worker_.RunAndWait(std::move(callback));
        else
            worker_.Post(std::move(callback));
        return;
    }
    if (!MainThreadExecutor::IsMainThread()) {
        MainThreadExecutor::Run(std::move(callback));
        return;
    }
    // A handler that throws must not leave the network's own state half changed.
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(env_.network + " callback: " + e.what());
    }
}

bool AdSimulator::DrawFill(double rate) {
    // The end rates are settled without a draw, so they leave the generator's sequence as it was.
    // At 0.3, a draw of 0.25 fills and one of 0.3 does not.
    if (rate >= 1.0) return true;
    if (rate <= 0.0) return false;
    std::lock_guard lock(mutex_);
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < rate;
}

void AdSimulator::Record(std::string line) {
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(line));
}

std::vector<std::string> AdSimulator::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

void AdSimulator::ClearRecords() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

uint64_t AdSimulator::NextId() {
    std::lock_guard lock(mutex_);
    return nextId_++;
}

void AdSimulator::SetInitialized(bool initialized) {
    std::lock_guard lock(mutex_);
    initialized_ = initialized;
}

bool AdSimulator::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

int AdSimulator::SubscribeAppState(std::function<void(bool)> handler) {
    std::lock_guard lock(mutex_);
    int token = nextToken_++;
    appState_[token] = std::move(handler);
    return token;
}

void AdSimulator::UnsubscribeAppState(int token) {
    std::lock_guard lock(mutex_);
    appState_.erase(token);
}

void AdSimulator::NotifyAppState(bool foreground) {
    std::map<int, std::function<void(bool)>> handlers;
    {
        std::lock_guard lock(mutex_);
        // Handlers run from a copy, so one may subscribe or unsubscribe during the round; a
        // handler removed meanwhile is still told this once.
        handlers = appState_;
    }
    if (handlers.empty()) return;
    Record(std::string("app state ") + (foreground ? "Foreground" : "Background"));
    for (auto& [token, h] : handlers) Deliver([h = h, foreground] { h(foreground); });
}

}  // namespace engine
