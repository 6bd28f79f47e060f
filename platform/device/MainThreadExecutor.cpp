/*
 * Holds one process-wide binding, a queue and its main thread's id, behind a single mutex. Run
 * posts while holding that mutex, so Unbind cannot return while a post to the old queue is still
 * under way. Bind must come first, since work handed over without a queue is dropped.
 */
#include "platform/device/MainThreadExecutor.h"

#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

namespace engine {

namespace {
std::mutex g_mutex;
MainThreadQueue* g_queue = nullptr;
std::thread::id g_mainThread;
}  // namespace

void MainThreadExecutor::Run(std::function<void()> fn) {
    std::lock_guard lock(g_mutex);
    if (!g_queue) {
        Log::Error("MainThreadExecutor: no engine is running; the work is dropped");
        return;
    }
    g_queue->Post(std::move(fn));
}

bool MainThreadExecutor::IsMainThread() {
    std::lock_guard lock(g_mutex);
    return g_queue && g_mainThread == std::this_thread::get_id();
}

bool MainThreadExecutor::IsBound() {
    std::lock_guard lock(g_mutex);
    return g_queue != nullptr;
}

void MainThreadExecutor::Bind(MainThreadQueue* queue, std::thread::id mainThread) {
    std::lock_guard lock(g_mutex);
    g_queue = queue;
    g_mainThread = mainThread;
}

void MainThreadExecutor::Unbind(MainThreadQueue* queue) {
    std::lock_guard lock(g_mutex);
    // An older owner unbinding late leaves a newer binding in place.
    if (g_queue == queue) {
        g_queue = nullptr;
        g_mainThread = {};
    }
}

}  // namespace engine
