#pragma once
// A thread of its own with a queue of tasks: the simulated Android interface thread and the advert
// SDK's callback thread. Post hands a task over and returns; RunAndWait hands it over and blocks until
// it has run (tasks posted earlier run first), which headless runs use so that what the other thread
// does lands at the same point of every run. Called on the thread itself, RunAndWait runs the task at
// once. A task that throws is logged and the thread goes on. The thread starts on first use.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class TaskThread {
public:
    // `onStart` runs on the new thread before its first task (to mark the thread, for instance).
    explicit TaskThread(std::string name, std::function<void()> onStart = nullptr);
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    void Post(std::function<void()> task);
    void RunAndWait(std::function<void()> task);
    // Blocks until every task handed over so far has run.
    void WaitIdle();
    // Ends the thread: the running task finishes, queued ones are dropped. Later tasks are dropped too.
    void Stop();

    bool IsCurrent() const;
    const std::string& name() const { return name_; }

private:
    void StartLocked();
    void Loop();
    template <class Ready>
    static void SpinBriefly(Ready ready);

    const std::string name_;
    std::function<void()> onStart_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    std::thread thread_;
    std::thread::id id_;
    bool stopping_ = false;
    bool started_ = false;
    // Written under the mutex, read without it while spinning.
    std::atomic<uint64_t> posted_{0}, done_{0};
};

}  // namespace engine
