/*
 * Runs timed sequences and delayed calls from one list of entries, each tied to an owning
 * component. Start runs a sequence's first step at once; later steps and the delayed calls come
 * from Step, which compares each entry with the clock. Stopping only marks entries dead, and Sweep
 * removes them once depth_ shows that no entry is running. Each owner's scheduled_ counts its
 * entries until they are swept, which lets the stop functions return early.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
// A sequence waiting on another is held up by the deepest one, so that is the one whose wait is
// tested and which is resumed.
Coroutine::Handle Innermost(Coroutine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}
}  // namespace

Scheduler::~Scheduler() {
    Clear();
}

CoroutineId Scheduler::Start(Component* owner, Coroutine co) {
    if (!co.valid() || co.done()) return 0;
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = owner;
    // A plain copy of the pointer, used only for comparing, so the stop functions can still match
    // the entry when `owner` no longer yields the component.
    e->ownerKey = owner;
    e->handle = co.release();
    if (owner) ++owner->scheduled_;
    Entry* raw = e.get();
    const CoroutineId id = raw->id;
    // Listed before its first step runs, so that the step can already stop it. `raw` stays good if
    // the step starts more sequences, as the list may move its pointers but not the entries.
    entries_.push_back(std::move(e));
    ++depth_;
    Innermost(raw->handle).resume();
    --depth_;
    if (raw->handle.done()) raw->dead = true;
    // A sequence that ended in its first step is swept at once: its entry is gone after this.
    if (depth_ == 0) Sweep();
    return id;
}

// A negative delay counts as 0 and a negative rate means a single call; rate 0 repeats at every
// Step. The stored frame keeps the call from running in the frame that added it.
CoroutineId Scheduler::AddCall(Component* owner, std::function<void()> fn, double delay, double rate) {
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = owner;
    e->ownerKey = owner;
    e->call = std::move(fn);
    e->due = clock_.Now() + std::max(0.0, delay);
    e->rate = rate < 0 ? -1 : rate;
    e->frame = clock_.frameCount;
    if (owner) ++owner->scheduled_;
    entries_.push_back(std::move(e));
    return entries_.back()->id;
}

void Scheduler::Stop(CoroutineId id) {
    for (auto& e : entries_)
        if (e->id == id) e->dead = true;
    if (depth_ == 0) Sweep();
}

void Scheduler::StopCoroutines(const Component* owner) {
    if (owner && owner->scheduled_ == 0) return;
    for (auto& e : entries_)
        if (e->ownerKey == owner && e->handle) e->dead = true;
    if (depth_ == 0) Sweep();
}

void Scheduler::StopCalls(const Component* owner) {
    if (owner && owner->scheduled_ == 0) return;
    for (auto& e : entries_)
        if (e->ownerKey == owner && !e->handle) e->dead = true;
    if (depth_ == 0) Sweep();
}

void Scheduler::StopAll(const Component* owner) {
    // Nothing of its own to stop; and at the outer level nothing waits to be swept either (every
    // operation that marks entries sweeps them before it returns).
    if (owner && owner->scheduled_ == 0) return;
    for (auto& e : entries_)
        if (e->ownerKey == owner) e->dead = true;
    if (depth_ == 0) Sweep();
}

bool Scheduler::HasCalls(const Component* owner) const {
    if (owner && owner->scheduled_ == 0) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return !e->dead && e->ownerKey == owner && !e->handle; });
}

bool Scheduler::Due(const CoroutineWait& w) const {
    // Even a wait of zero seconds lasts until the frame count has passed the one stored in it.
    if (clock_.frameCount <= w.frame) return false;
    switch (w.kind) {
        case CoroutineWait::kGameTime:
            return clock_.time >= w.until;
        case CoroutineWait::kRealTime:
            return clock_.realTime >= w.until;
        case CoroutineWait::kUntil:
            return !w.predicate || w.predicate();
        case CoroutineWait::kNextFrame:
        case CoroutineWait::kNone:
            return true;
    }
    return true;
}

void Scheduler::Step() {
    ++depth_;
    // Entries added during the pass lie beyond n and wait for the next Step. Stops made meanwhile
    // only mark, as depth_ is raised, so the indexes stay valid.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead) continue;
        if (!e->owner) {
            e->dead = true;
            continue;
        }
        if (e->handle) {
            Coroutine::Handle inner = Innermost(e->handle);
            if (!Due(inner.promise().wait)) continue;
            // Cleared before resuming: afterwards it would wipe out the wait the sequence has just
            // set.
            inner.promise().wait = {};
            inner.resume();
            if (e->handle.done()) e->dead = true;
        } else {
            if (clock_.frameCount <= e->frame || clock_.time < e->due) continue;
            // Settled before the call, so HasCalls no longer counts a single call from inside
            // itself. Repeats advance from the due time, not from now: due at 1.0 with rate 0.5
            // and run at 1.1, the next is due at 1.5.
            if (e->rate < 0)
                e->dead = true;
            else
                e->due += e->rate;
            // The call may stop itself or its owner; the entry stays valid until the sweep.
            auto call = e->call;
            CallHook(e->owner.get(), "a delayed call", call);
        }
    }
    --depth_;
    Sweep();
}

// Dead entries leave the list and the owners' counts before any sequence is destroyed, so
// destructors that call back in find both up to date. The survivors keep their order.
void Scheduler::Sweep() {
    auto dead =
        std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; });
    std::vector<std::unique_ptr<Entry>> doomed;
    std::move(dead, entries_.end(), std::back_inserter(doomed));
    entries_.erase(dead, entries_.end());
    for (auto& e : doomed)
        if (Component* owner = e->owner.get()) --owner->scheduled_;
    // Destroying a sequence runs the destructors of its locals, which may stop other sequences.
    ++depth_;
    for (auto& e : doomed)
        if (e->handle) e->handle.destroy();
    --depth_;
}

void Scheduler::Clear() {
    ++depth_;
    // Moved out first, so a destructor that stops other sequences searches an empty list rather
    // than the one being walked.
    auto all = std::move(entries_);
    entries_.clear();
    for (auto& e : all)
        if (e->handle) e->handle.destroy();
    --depth_;
}

// Rethrows to learn the exception's type. Returning normally sends the coroutine to its final
// suspend point instead of letting the exception out of resume().
void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Exception(std::string("timed sequence stopped: ") + ex.what());
    } catch (...) {
        Log::Exception("timed sequence stopped by an unknown exception");
    }
}

}  // namespace engine
