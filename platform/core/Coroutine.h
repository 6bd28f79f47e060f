#pragma once
// Timed sequences as C++20 coroutines. A function returning Coroutine may co_await:
//   WaitForSeconds{s}          s seconds of game time (stretches with the time scale)
//   WaitForSecondsRealtime{s}  s seconds of real time
//   NextFrame{}                the next frame
//   WaitUntil{predicate}       the first frame in which the predicate holds
//   another Coroutine          runs it to its end, then continues
// A sequence never resumes in the frame in which it suspended. Sequences are started through
// Component::StartCoroutine and resumed in the frame loop's sequence step.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using CoroutineId = uint64_t;

struct CoroutineWait {
    enum Kind { kNone, kGameTime, kRealTime, kNextFrame, kUntil } kind = kNone;
    double until = 0;
    int64_t frame = 0;  // frame in which the sequence suspended
    std::function<bool()> predicate;
};

class Coroutine {
public:
    struct promise_type {
        CoroutineWait wait;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;

        Coroutine get_return_object() { return Coroutine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto p = h.promise().parent;
                if (p) {
                    p.promise().child = {};
                    return p;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle release() { return std::exchange(h_, {}); }
    Handle handle() const { return h_; }

    // Awaiting a sequence runs it inside the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        h_.promise().parent = parent;
        parent.promise().child = h_;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    Handle h_;
};

namespace detail {
// Fills in the wait of the suspending sequence from the running engine's clock.
void BeginWait(CoroutineWait& w, CoroutineWait::Kind kind, double seconds);
}

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) { detail::BeginWait(h.promise().wait, CoroutineWait::kGameTime, seconds); }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) { detail::BeginWait(h.promise().wait, CoroutineWait::kRealTime, seconds); }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) { detail::BeginWait(h.promise().wait, CoroutineWait::kNextFrame, 0); }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) {
        detail::BeginWait(h.promise().wait, CoroutineWait::kUntil, 0);
        h.promise().wait.predicate = predicate;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
