/*
 * Runs queued tasks one by one on a thread created at the first Post or RunAndWait. Two counters
 * tie callers to the loop: posted_ numbers tasks as they are queued, done_ counts those finished,
 * and a waiter sleeps on idle_ until done_ reaches its number. Both sides watch the counters
 * briefly before sleeping. Stop drops the queue, wakes everyone and is final, because started_ and
 * stopping_ are never reset.
 */
#include "platform/device/TaskThread.h"

#include <chrono>
#include <exception>

#include "platform/core/Log.h"

namespace engine {

TaskThread::TaskThread(std::string name, std::function<void()> onStart)
    : name_(std::move(name)), onStart_(std::move(onStart)) {}

TaskThread::~TaskThread() {
    Stop();
}

// The caller holds mutex_. The new thread's loop needs the same mutex before it takes a task, so
// id_ is set by the time a task runs.
void TaskThread::StartLocked() {
    if (started_) return;
    started_ = true;
    thread_ = std::thread([this] { Loop(); });
    id_ = thread_.get_id();
}

void TaskThread::Post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    StartLocked();
    queue_.push_back(std::move(task));
    ++posted_;
    wake_.notify_one();
}

void TaskThread::RunAndWait(std::function<void()> task) {
    // Waiting here on its own thread would block forever, since the loop could not reach the new
    // task.
    if (IsCurrent()) {
        task();
        return;
    }
    std::unique_lock lock(mutex_);
    if (stopping_) return;
    StartLocked();
    queue_.push_back(std::move(task));
    // With five tasks posted before, the ticket is 6, and done_ reaches 6 once this one has run,
    // as tasks run in order.
    const uint64_t ticket = ++posted_;
    wake_.notify_one();
    lock.unlock();
    SpinBriefly([&] { return done_.load(std::memory_order_acquire) >= ticket; });
    lock.lock();
    // Also wakes on Stop, so returning does not prove that the task ran.
    idle_.wait(lock, [&] { return done_ >= ticket || stopping_; });
}

template <class Ready>
void TaskThread::SpinBriefly(Ready ready) {
    // The tasks handed over are short and come in bursts: watching for the answer (or the next
    // task) a moment costs less than a sleep and a wake-up, which take tens of microseconds.
    constexpr auto kSpin = std::chrono::microseconds(100);
    const auto until = std::chrono::steady_clock::now() + kSpin;
    while (!ready() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

void TaskThread::WaitIdle() {
    if (IsCurrent()) return;
    std::unique_lock lock(mutex_);
    uint64_t ticket = posted_;
    idle_.wait(lock, [&] { return done_ >= ticket || stopping_; });
}

void TaskThread::Stop() {
    std::thread t;
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
        queue_.clear();
        // Takes the handle out under the lock but joins after releasing it, because the loop must
        // lock mutex_ again to see stopping_ and end.
        t = std::move(thread_);
        wake_.notify_all();
        idle_.notify_all();
    }
    if (t.joinable()) {
        // Stop may be called from a task, and a thread cannot join itself.
        if (t.get_id() == std::this_thread::get_id())
            t.detach();
        else
            t.join();
    }
}

bool TaskThread::IsCurrent() const {
    std::lock_guard lock(mutex_);
    return started_ && id_ == std::this_thread::get_id();
}

void TaskThread::Loop() {
    if (onStart_) onStart_();
    std::unique_lock lock(mutex_);
    while (true) {
        if (queue_.empty() && !stopping_) {
            // Every task taken so far is done: a task is queued when more were posted.
            lock.unlock();
            SpinBriefly([&] {
                return posted_.load(std::memory_order_acquire) != done_.load(std::memory_order_relaxed);
            });
            lock.lock();
        }
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        auto task = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Log::Exception(name_ + ": " + e.what());
        } catch (...) {
            Log::Exception(name_ + ": a task ended with an unknown exception");
        }
        // Destroys what the task captured before it counts as done and outside the lock, so a
        // waiter does not resume while those objects still live.
        task = nullptr;
        lock.lock();
        ++done_;
        idle_.notify_all();
    }
}

}  // namespace engine
