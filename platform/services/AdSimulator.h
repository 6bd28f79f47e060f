#pragma once
// The machinery both simulated advert networks share: their behaviour settings, timers that answer
// loads and end shows after seconds of real time (stepped on the main thread by the services' system), the
// delivery of callbacks to the game on the network's callback thread, the draw that decides whether a
// load fills, and a record of everything that happened, for tests.
//
// Callbacks of a network delivered on its worker thread are handed over from the main thread's step.
// In a headless run the step waits until the worker has run each one (synchronous worker), so the
// game's reactions land at the same point of every run; in a windowed run the worker runs freely, as
// a real SDK's thread would.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/device/RealTimeTimers.h"
#include "platform/device/TaskThread.h"
#include "platform/services/AdNetworkConfig.h"
#include "platform/services/AdScreen.h"

namespace engine {

class AdSimulator {
public:
    enum class Delivery { MainThread, Worker };

    struct Environment {
        std::string network;  // "AdMob", "Audience Network"
        Delivery delivery = Delivery::MainThread;
        std::function<double()> now;  // real seconds since start, any thread
        bool synchronousWorker = true;
        uint32_t seed = 0;
        AdScreen* screen = nullptr;
        std::function<float()> dpi;          // main thread
        std::function<bool()> inBackground;  // main thread
        std::function<bool()> online;        // main thread: the device has a network (none: always)
    };

    // SDK-wide facts a network surface keeps here (its request configuration, for instance).
    struct Extension {
        virtual ~Extension() = default;
    };

    explicit AdSimulator(Environment env);
    ~AdSimulator();
    AdSimulator(const AdSimulator&) = delete;
    AdSimulator& operator=(const AdSimulator&) = delete;

    const std::string& network() const { return env_.network; }
    Delivery delivery() const { return env_.delivery; }

    void SetBehaviour(AdNetworkBehaviour b);
    AdNetworkBehaviour behaviour() const;
    AdKindBehaviour Kind(AdKind kind) const;
    void SetSynchronousWorker(bool synchronous);

    // Main-thread work after `delay` seconds of real time (from any thread).
    RealTimeTimers::Id Schedule(double delay, std::function<void()> step);
    void Cancel(RealTimeTimers::Id id);
    // Runs due work; the services' system calls it every frame.
    void Step();

    // Hands a callback to the game on this network's callback thread, or on the given one.
    void Deliver(std::function<void()> callback) { DeliverOn(env_.delivery, std::move(callback)); }
    void DeliverOn(Delivery where, std::function<void()> callback);
    bool OnWorkerThread() const { return worker_.IsCurrent(); }
    // Blocks until the worker has run every callback handed to it.
    void WaitIdle() { worker_.WaitIdle(); }

    // Whether a load fills, at this fill rate.
    bool DrawFill(double rate);

    void Record(std::string line);
    std::vector<std::string> records() const;
    void ClearRecords();

    AdScreen& screen() { return *env_.screen; }
    double now() const { return env_.now ? env_.now() : 0.0; }
    float dpi() const { return env_.dpi ? env_.dpi() : 160.f; }
    bool inBackground() const { return env_.inBackground && env_.inBackground(); }
    // Loads need the network, as a real SDK's do: without it they fail with the network's own error.
    bool online() const { return !env_.online || env_.online(); }
    uint64_t NextId();

    // ---- SDK-wide state
    void SetInitialized(bool initialized);
    bool initialized() const;
    int SubscribeAppState(std::function<void(bool foreground)> handler);
    void UnsubscribeAppState(int token);
    // The application went to the background or came back (main thread): tells the subscribers.
    void NotifyAppState(bool foreground);
    template <class E>
    E& extension() {
        std::lock_guard lock(mutex_);
        if (!extension_) extension_ = std::make_unique<E>();
        return static_cast<E&>(*extension_);
    }

private:
    Environment env_;
    RealTimeTimers timers_;
    mutable std::mutex mutex_;
    AdNetworkBehaviour behaviour_;
    std::mt19937 rng_;
    std::vector<std::string> records_;
    uint64_t nextId_ = 1;
    bool initialized_ = false;
    std::map<int, std::function<void(bool)>> appState_;
    int nextToken_ = 1;
    std::unique_ptr<Extension> extension_;
    bool synchronousWorker_;
    TaskThread worker_;
};

}  // namespace engine
