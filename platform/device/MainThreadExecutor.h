#pragma once
// Hands work to the engine's main thread from any thread: advert SDK callbacks, the interface thread.
// What is run here waits for the frame loop's sequence step, in the order it was handed over. The
// device binds it to its engine's queue when it is made and unbinds it when it goes.

#include <functional>
#include <thread>

namespace engine {

class MainThreadQueue;

class MainThreadExecutor {
public:
    // Queues `fn` for the main thread. Dropped with an error line when no engine is bound.
    static void Run(std::function<void()> fn);
    static bool IsMainThread();
    static bool IsBound();

    static void Bind(MainThreadQueue* queue, std::thread::id mainThread);
    // Unbinds only when `queue` is the one bound (a newer engine may have taken over).
    static void Unbind(MainThreadQueue* queue);
};

}  // namespace engine
