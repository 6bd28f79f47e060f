/*
 * Drives the game: each frame advances the clock, runs the components' hooks and the systems'
 * steps in a fixed order, then carries out destructions and scene changes. Components enter the
 * per-hook lists when enabled and leave them when disabled, destroyed or switched off with their
 * object. Hooks may create, disable or destroy almost anything while a list is being walked, so
 * removals leave holes closed after the walk, queues are moved out before they are run, and
 * waiting objects are held by handles that read as none once the object is gone. Free functions
 * and Time forward to the current engine.
 */
#include "platform/core/Engine.h"

#include <malloc.h>

#include <algorithm>
#include <mutex>

#include "platform/core/Log.h"

namespace engine {

namespace {

// The engine the free functions and Time act on, null when there is none. Engines nest: each
// remembers the one before it and puts it back when destroyed, so they must be destroyed in the
// reverse order of their making.
Engine* g_current = nullptr;

// A round frees many small blocks (a smashed floor's parts, its particles) and now and then a
// large one. glibc's allocator keeps small freed blocks in "fast bins" and merges them all at once
// when a large block is freed: a pause of a few hundred microseconds in whichever frame frees it,
// every few dozen smashes. Without fast bins the small blocks are merged as they are freed (the
// per-thread cache still serves most small requests), so no frame pays for the others.
void SetAllocatorForFrames() {
    // The setting belongs to the whole process, so making several engines, one after another or
    // nested, applies it once.
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MXFAST, 0); });
}

}  // namespace

// Members are built in the order the class declares them, so clock_ already exists when the
// scheduler receives it. Keep clock_ declared above scheduler_.
Engine::Engine(EngineConfig config) : config_(config), random_(config.seed), scheduler_(clock_) {
    SetAllocatorForFrames();
    previous_ = g_current;
    g_current = this;
    Log::SetStampTime(0);
}

Engine::~Engine() {
    shuttingDown_ = true;
    // Scene objects go first (their OnDestroy may still call systems), then sequences, templates
    // and finally the systems themselves.
    while (!roots_.empty()) DestroyObjectNow(roots_.back().get());
    // Clears the sequences left after the objects are gone, while the systems they may use still
    // exist.
    scheduler_.Clear();
    templates_.clear();
    pendingStart_.clear();
    pendingCreate_.clear();
    destroyQueue_.clear();
    // The system added last goes first, so one being destroyed can still use those added before
    // it.
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->reset();
    systems_.clear();
    // Given back last, so hooks and destructors run above can still reach this engine through
    // Current().
    g_current = previous_;
}

// Never returns without an engine: it logs and aborts. Code that may run with none must ask
// TryCurrent() and check for null.
Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("no engine is running");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

// The result depends only on the configured seed and the number of earlier calls, so a run repeats
// exactly if the calls come in the same order; a new caller shifts every later seed. Each step can
// be reversed (odd multipliers, xor with a right shift), so two different counter values never
// give the same seed.
uint32_t Engine::NextDefaultSeed() {
    // Spread the counter over the seed space so neighbouring generators do not correlate.
    uint32_t x = config_.seed ^ (0x9E3779B9u * ++defaultSeedCounter_);
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    return x;
}

// ------------------------------------------------------------------ frame loop

void Engine::Frame() {
    Frame(config_.frameDelta);
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// Counts game time, not real time: at a time scale of 0.5, one second takes about 120 frames of
// 1/60 s.
void Engine::RunFor(double seconds) {
    // The small slack absorbs rounding: sixty additions of 1/60 may end a hair below 1.0, which
    // would otherwise cost a 61st frame.
    double end = clock_.time + seconds - 1e-9;
    while (clock_.time < end) Frame();
}

void Engine::Frame(double realDelta) {
    // This engine becomes current for the length of the frame, so its hooks reach it through the
    // static calls even when another engine was current.
    Engine* saved = g_current;
    g_current = this;

    clock_.frameCount++;
    clock_.realDelta = realDelta;
    clock_.realTime += realDelta;
    // The cap comes before the scale: after a long stall game time moves at most kMaxDelta times
    // the time scale, which limits the fixed steps owed, while realTime above takes the full
    // delay.
    double dt = std::min(realDelta, Clock::kMaxDelta) * clock_.timeScale;
    clock_.deltaTime = dt;
    clock_.time += dt;

    // (1) fixed steps owed by the game time
    RunPendingStarts();
    // Catches up in whole steps and leaves the remainder for later frames. Counting from zero with
    // frames of 1/60 s, the first frame (0.0167) owes nothing and each of the next five owes one
    // step, the sixth reaching 0.1 exactly; the slack keeps rounding from putting that step off by
    // a frame.
    while (clock_.fixedTime + Clock::kFixedDelta <= clock_.time + 1e-9) {
        clock_.fixedTime += Clock::kFixedDelta;
        // While this is set, Time::deltaTime() answers with the fixed step instead of the frame's
        // delta.
        clock_.inFixedStep = true;
        // Messages logged in a step carry the step's own time; the frame's time is put back after
        // the loop.
        Log::SetStampTime(clock_.fixedTime);
        // The count is taken before the walk: components registered by a hook land beyond it and
        // wait for the next step, after their Start. Those removed meanwhile read as null and are
        // skipped.
        const size_t n = fixed_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = fixed_[i]) CallHook(c, "FixedUpdate", [&] { c->FixedUpdate(); });
        // Compacting moves entries, so it must wait until the walk by index is over.
        Compact(fixed_, &Component::fixedSlot_, fixedHoles_);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(Clock::kFixedDelta);
        clock_.inFixedStep = false;
        // Components enabled during this step get their Start before the next step can call their
        // FixedUpdate.
        RunPendingStarts();
    }
    Log::SetStampTime(clock_.time);

    // (2) input
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Input();

    // (3) Update
    RunPendingStarts();
    {
        // As in the fixed step, a component registered during this walk gets its first Update next
        // frame, once its Start has run.
        const size_t n = update_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = update_[i]) CallHook(c, "Update", [&] { c->Update(); });
        Compact(update_, &Component::updateSlot_, updateHoles_);
    }

    // (4) work from other threads, then timed sequences and delayed calls
    mainThread_.Drain();
    scheduler_.Step();

    // (5) tweens
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateStep(dt);

    // (6) destructions, then a requested scene load
    ProcessDestroys();
    if (!pendingScene_.empty()) {
        // The request is taken out and cleared before loading, so a scene builder that calls
        // LoadScene leaves a new request for the next frame instead of having it wiped.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(name);
    }

    // (7) render
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

    g_current = saved;
}

// Each batch is moved out first, because a Start may enable more components and so append to the
// queue. The outer loop then starts those too, before returning.
void Engine::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            // Skips components that are gone or being destroyed, those queued twice by being
            // disabled and enabled again, and those disabled before their turn; enabling the
            // latter again queues them anew.
            if (!c || c->started_ || !c->enabledState_ || c->destroying_) continue;
            // Set before the hook, so a component that turns itself off and on inside Start is not
            // queued for a second one.
            c->started_ = true;
            CallHook(c, "Start", [&] { c->Start(); });
        }
    }
}

// Closes the holes without changing the order, and updates each component's stored index through
// the slot member that belongs to this list. For example [A, null, B, null, C] becomes [A, B, C]
// with slots 0, 1 and 2.
void Engine::Compact(std::vector<Component*>& list, int Component::*slot, bool& holes) {
    if (!holes) return;
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[w] = list[r];
        list[w]->*slot = static_cast<int>(w);
        ++w;
    }
    list.resize(w);
    holes = false;
}

// ------------------------------------------------------------------ lifecycle

void Engine::Register(Component* c) {
    // A slot is the component's index in that list, or negative when it is not listed, which
    // prevents double entries. Hooks() is asked only here, so a changed answer takes effect when
    // the component is next enabled.
    unsigned hooks = c->Hooks();
    if ((hooks & Component::kUpdate) && c->updateSlot_ < 0) {
        c->updateSlot_ = static_cast<int>(update_.size());
        update_.push_back(c);
    }
    if ((hooks & Component::kFixedUpdate) && c->fixedSlot_ < 0) {
        c->fixedSlot_ = static_cast<int>(fixed_.size());
        fixed_.push_back(c);
    }
    if ((hooks & Component::kAppEvents) && c->appSlot_ < 0) {
        c->appSlot_ = static_cast<int>(appEvents_.size());
        appEvents_.push_back(c);
    }
}

// Leaves a null instead of erasing, because a walk by index may be under way and erasing would
// shift the entries after it. The stored slot makes this constant time, with no search.
void Engine::Unregister(Component* c) {
    if (c->updateSlot_ >= 0) {
        update_[c->updateSlot_] = nullptr;
        c->updateSlot_ = -1;
        updateHoles_ = true;
    }
    if (c->fixedSlot_ >= 0) {
        fixed_[c->fixedSlot_] = nullptr;
        c->fixedSlot_ = -1;
        fixedHoles_ = true;
    }
    if (c->appSlot_ >= 0) {
        appEvents_[c->appSlot_] = nullptr;
        c->appSlot_ = -1;
        appHoles_ = true;
    }
}

// Brings a component as far as its state allows: Awake once in its life, then OnEnable, with Start
// queued for later. Calling it again on an enabled component does nothing.
void Engine::ActivateComponent(Component* c) {
    // Inside a batch a component can be attached before its OnCreate has run; EndBatch activates
    // it afterwards.
    if (c->destroying_ || !c->created_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        CallHook(c, "Awake", [&] { c->Awake(); });
        // Awake may destroy the component or switch its object off. In the second case a later
        // activation carries on from here without another Awake.
        if (c->destroying_ || !c->owner_->activeInHierarchy()) return;
    }
    // enabled_ is the component's own switch, enabledState_ whether it is in effect now. Awake
    // above runs even when the switch is off.
    if (c->enabled_ && !c->enabledState_) {
        c->enabledState_ = true;
        Register(c);
        if (!c->started_) pendingStart_.push_back(c);
        CallHook(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

// The state and the lists are updated before OnDisable, so a nested call returns at once. An entry
// still waiting for Start is left in the queue, where RunPendingStarts skips it.
void Engine::DeactivateComponent(Component* c) {
    if (!c->enabledState_) return;
    c->enabledState_ = false;
    Unregister(c);
    CallHook(c, "OnDisable", [&] { c->OnDisable(); });
}

void Engine::OnComponentAttached(Component* c) {
    // In a batch even OnCreate waits, so that components attached later in the same batch already
    // exist when it runs.
    if (batchDepth_ > 0) {
        pendingCreate_.push_back(c);
        return;
    }
    c->created_ = true;
    CallHook(c, "OnCreate", [&] { c->OnCreate(); });
    if (c->owner_->activeInHierarchy()) ActivateComponent(c);
}

void Engine::OnActivationChanged(SceneObject* o, bool active) {
    // Components are walked by index: hooks may add components to the object.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (active) {
            ActivateComponent(c);
        } else {
            DeactivateComponent(c);
            // Switching an object off ends the sequences of all its components, enabled or not.
            // Disabling a single component, in OnComponentEnabledChanged, leaves its sequences
            // running.
            scheduler_.StopAll(c);
        }
    }
}

void Engine::OnComponentEnabledChanged(Component* c) {
    // With the object inactive only the switch has changed; ActivateComponent reads it when the
    // object becomes active.
    if (!c->owner_->activeInHierarchy() || !c->created_) return;
    if (c->enabled_)
        ActivateComponent(c);
    else
        DeactivateComponent(c);
}

void Engine::EndBatch() {
    // Inner batches only count down; the work is done when the outermost one ends.
    if (--batchDepth_ > 0) return;
    while (!pendingCreate_.empty()) {
        // Moved out because hooks run below may attach components in batches of their own, which
        // fill and empty pendingCreate_ again.
        auto list = std::move(pendingCreate_);
        pendingCreate_.clear();
        for (auto& ref : list)
            if (Component* c = ref.get(); c && !c->created_ && !c->destroying_) {
                c->created_ = true;
                CallHook(c, "OnCreate", [&] { c->OnCreate(); });
            }
        // A second pass, so every surviving component of the list has had OnCreate before this
        // pass wakes the first. Handles are read again because a hook may have destroyed some.
        for (auto& ref : list)
            if (Component* c = ref.get(); c && c->owner_->activeInHierarchy()) ActivateComponent(c);
    }
}

// ------------------------------------------------------------------ ownership

void Engine::AdoptRoot(std::unique_ptr<SceneObject> o) {
    roots_.push_back(std::move(o));
}

std::unique_ptr<SceneObject> Engine::ReleaseRoot(SceneObject* o) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == o; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

// Templates are kept apart from the roots, so searches, which start from the roots, never find
// them.
SceneObject* Engine::AddTemplate(std::unique_ptr<SceneObject> o) {
    templates_.push_back(std::move(o));
    return templates_.back().get();
}

std::unique_ptr<SceneObject> Engine::ReleaseTemplate(SceneObject* o) {
    auto it = std::find_if(templates_.begin(), templates_.end(), [&](auto& r) { return r.get() == o; });
    if (it == templates_.end()) return nullptr;
    auto out = std::move(*it);
    templates_.erase(it);
    return out;
}

// Depth first with an explicit stack; roots and children are pushed in reverse so the first is
// popped first. With roots A (children B, C) and D the order is A, B, C, D. Skipping an inactive
// object skips everything under it.
SceneObject* Engine::FindObject(std::string_view name, bool includeInactive) const {
    std::vector<const SceneObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (o->name() == name) return const_cast<SceneObject*>(o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

std::vector<SceneObject*> Engine::FindObjects(std::string_view name, bool includeInactive) const {
    std::vector<SceneObject*> out;
    std::vector<const SceneObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (!includeInactive && !o->activeInHierarchy()) continue;
        // The walk goes on below a match, so an object and its descendant of the same name are
        // both listed, the outer one first.
        if (o->name() == name) out.push_back(const_cast<SceneObject*>(o));
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    return out;
}

// ------------------------------------------------------------------ copying

SceneObject* Engine::CopyTree(const SceneObject& original, SceneObject* parent, bool live) {
    // Declared first and so destroyed last: any hooks it releases run after the copying flag is
    // restored and handle re-pointing is over, and may safely make copies themselves.
    Batch batch(*this);
    // The copy's bookkeeping: a tower build makes thousands of copies, so the outermost copy reuses
    // the engine's tables (a copy made from inside a copy, by a component's copy constructor, has
    // its own). They are done with before the batch ends and the copies wake.
    CopyScratch own;
    CopyScratch& scratch = copying_ ? own : copyScratch_;
    struct Copying {
        bool& flag;
        bool was;
        explicit Copying(bool& f) : flag(f), was(f) { flag = true; }
        // Restores the earlier value rather than false, so a nested copy does not free the shared
        // tables while the outer copy is still using them.
        ~Copying() { flag = was; }
    } copying(copying_);
    detail::RemapTable& table = scratch.table;
    auto& pairs = scratch.pairs;
    auto& blocks = scratch.blocks;
    table.Clear();
    pairs.clear();
    blocks.clear();

    // Pass 1: the objects, and a handle block for every component to come, so that handles to
    // components of the copy can be made before those components exist.
    auto shell = [&](auto& self, const SceneObject& src, SceneObject* into) -> SceneObject* {
        // Children are listed before the copy is attached, in case it lands inside `src` itself.
        std::vector<const SceneObject*> kids;
        kids.assign(src.children_.begin(), src.children_.end());
        std::unique_ptr<SceneObject> o(new SceneObject(src.name(), live));
        SceneObject* dst = o.get();
        dst->activeSelf_ = src.activeSelf_;
        dst->layer_ = src.layer_;
        dst->isStatic_ = src.isStatic_;
        dst->transform_.CopyLocalFrom(src.transform_);
        dst->parent_ = into;
        // Written directly, without the activation calls, because the components do not exist yet;
        // they are awakened when the batch ends.
        dst->activeInHierarchy_ = dst->activeSelf_ && (into ? into->activeInHierarchy_ : true);
        dst->components_.reserve(src.components_.size());
        if (into)
            into->AdoptChild(std::move(o));
        else if (live)
            AdoptRoot(std::move(o));
        else
            AddTemplate(std::move(o));
        table.Add(src.lifeBlock(), dst->lifeBlock());
        pairs.emplace_back(&src, dst);
        for (auto& c : src.components_) {
            // Must be the same test as in pass 2, since the blocks are matched to components by
            // position alone.
            if (!SceneObject::IsUsable(c.get())) continue;
            auto* b = new detail::LifeBlock;
            table.Add(c->lifeBlock(), b);
            blocks.emplace_back(c.get(), b);
        }
        for (const SceneObject* ch : kids) self(self, *ch, dst);
        return dst;
    };
    SceneObject* root = shell(shell, original, parent);
    table.Seal();

    // Pass 2: the components, copied with handle re-pointing on.
    const detail::RemapTable* savedRemap = detail::g_remap;
    detail::g_remap = &table;
    size_t bi = 0;
    for (auto& [src, dst] : pairs) {
        for (auto& c : src->components_) {
            if (!SceneObject::IsUsable(c.get())) continue;
            // Pass 2 visits objects and components in the order pass 1 listed them, so a running
            // index is enough: a parent with two components uses blocks 0 and 1, its child's first
            // component block 2.
            detail::g_adoptBlock = blocks[bi++].second;
            std::unique_ptr<Component> copy = c->Clone();
            // Cleared at once, so nothing created while attaching can pick up this component's
            // block.
            detail::g_adoptBlock = nullptr;
            dst->AttachComponent(std::move(copy));
        }
    }
    // The earlier table is put back, not null: this copy may be running inside another one's pass
    // 2.
    detail::g_remap = savedRemap;
    return root;
}

SceneObject* Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
    // A copy placed under a template becomes part of that template and is not live.
    bool live = parent ? parent->isLive() : true;
    return CopyTree(original, parent, live);
}

SceneObject* Engine::InstantiateTemplate(const SceneObject& original) {
    return CopyTree(original, nullptr, false);
}

// ------------------------------------------------------------------ destroying

namespace {
// A template because PendingDestroy is private to Engine and cannot be named here. The standard
// heap functions keep the greatest element on top, so the later request must compare as smaller to
// bring the earliest to the front.
template <class D>
bool LaterDestroy(const D& a, const D& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}
}  // namespace

// Only queues the request: the object stays alive and usable until ProcessDestroys reaches it. A
// negative delay counts as 0. Asking twice is harmless, as the later entry finds its handle empty.
void Engine::Destroy(Object* o, double delay) {
    if (!o || !o->IsAlive()) return;
    destroyQueue_.push_back({Ref<Object>(o), clock_.time + std::max(0.0, delay), destroyOrder_++});
    std::push_heap(destroyQueue_.begin(), destroyQueue_.end(), LaterDestroy<PendingDestroy>);
}

void Engine::ProcessDestroys() {
    // What is due now, in the order it was asked for; destructions requested by OnDestroy hooks of
    // this pass wait for the next frame.
    const double now = clock_.time + 1e-9;
    std::vector<PendingDestroy> due;
    while (!destroyQueue_.empty() && destroyQueue_.front().due <= now) {
        std::pop_heap(destroyQueue_.begin(), destroyQueue_.end(), LaterDestroy<PendingDestroy>);
        due.push_back(std::move(destroyQueue_.back()));
        destroyQueue_.pop_back();
    }
    // The heap yields entries by due time. If the first request was due at 1.01 and the second at
    // 1.00, a frame at 1.02 still destroys the first one first.
    std::sort(due.begin(), due.end(),
              [](const PendingDestroy& a, const PendingDestroy& b) { return a.order < b.order; });
    // Each handle is read only at its turn, because destroying a parent may already have removed a
    // later target.
    for (auto& d : due)
        if (Object* target = d.target.get()) DestroyImmediate(target);
}

void Engine::DestroyImmediate(Object* o) {
    if (!o || !o->IsAlive()) return;
    if (auto* so = dynamic_cast<SceneObject*>(o))
        DestroyObjectNow(so);
    else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    else
        o->MarkDestroyed();
}

// Marks the components of the whole tree before any hook runs, so no OnDisable or OnDestroy can
// awaken, enable or start one that is about to go.
void Engine::MarkDestroying(SceneObject* o) {
    for (auto& c : o->components_) c->destroying_ = true;
    for (SceneObject* ch : o->children_) MarkDestroying(ch);
}

void Engine::CallOnDestroy(SceneObject* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->enabledState_) {
            c->enabledState_ = false;
            Unregister(c);
            CallHook(c, "OnDisable", [&] { c->OnDisable(); });
        }
        scheduler_.StopAll(c);
        // A component that never had Awake gets no OnDestroy either.
        if (c->awoken_) CallHook(c, "OnDestroy", [&] { c->OnDestroy(); });
        // Stopped a second time for sequences that OnDestroy itself started.
        scheduler_.StopAll(c);
    }
    for (size_t i = 0; i < o->children_.size(); ++i) CallOnDestroy(o->children_[i]);
}

void Engine::DestroyObjectNow(SceneObject* o) {
    if (o->destroying()) return;
    o->destroying_ = true;
    MarkDestroying(o);
    // Templates never ran their hooks, so they are freed without any.
    if (o->live_) CallOnDestroy(o);
    // Detach and free; the destructors turn every handle into none.
    std::unique_ptr<SceneObject> owned;
    if (o->parent_) {
        owned = o->parent_->ReleaseChild(o);
    } else if (o->live_) {
        owned = ReleaseRoot(o);
    } else {
        owned = ReleaseTemplate(o);
    }
    owned.reset();
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    c->destroying_ = true;
    SceneObject* o = c->owner_;
    if (o && o->live_) {
        if (c->enabledState_) {
            c->enabledState_ = false;
            Unregister(c);
            CallHook(c, "OnDisable", [&] { c->OnDisable(); });
        }
        scheduler_.StopAll(c);
        if (c->awoken_) CallHook(c, "OnDestroy", [&] { c->OnDestroy(); });
        scheduler_.StopAll(c);
    }
    if (!o) return;
    auto& list = o->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Taken out of the list before it is freed, so the component's destructor runs when the
        // object's list no longer holds it.
        auto owned = std::move(*it);
        list.erase(it);
    }
}

void Engine::DontDestroyOnLoad(SceneObject* o) {
    if (!o) return;
    // Only a root survives on its own; a child is moved to the top first, as the engine expects.
    if (o->parent_) o->SetParent(nullptr, true);
    o->surviveLoad_ = true;
}

// ------------------------------------------------------------------ scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder but keeps its place in the order.
    if (!scenes_.count(name)) sceneOrder_.push_back(name);
    scenes_[std::move(name)] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
    if (!scenes_.count(name)) {
        Log::Error("LoadScene: no scene named \"" + name + "\"");
        return;
    }
    // A later request in the same frame replaces this one.
    pendingScene_ = name;
}

void Engine::UnloadScene() {
    for (size_t i = roots_.size(); i-- > 0;) {
        // An OnDestroy hook may have removed other roots too, so the index is checked again before
        // use.
        if (i >= roots_.size()) continue;
        SceneObject* r = roots_[i].get();
        if (!r->surviveLoad_) DestroyObjectNow(r);
    }
    for (auto& s : systems_) s->OnSceneUnloaded();
}

void Engine::LoadSceneNow(const std::string& name) {
    // Looked up before unloading, so an unknown name leaves the running scene untouched.
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::Error("LoadScene: no scene named \"" + name + "\"");
        return;
    }
    UnloadScene();
    // Set before the builder runs, so the builder and the hooks it leads to already read the new
    // name.
    activeScene_ = name;
    Batch batch(*this);
    it->second();
}

// ------------------------------------------------------------------ application state

void Engine::NotifyAppEvent(AppEvent e) {
    // The flag changes first, so hooks and subscribers that read it see the new state.
    if (e == AppEvent::Background) app_.inBackground = true;
    if (e == AppEvent::Foreground) app_.inBackground = false;
    const size_t n = appEvents_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = appEvents_[i];
        if (!c) continue;
        if (e == AppEvent::Quit)
            CallHook(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
        else
            CallHook(c, "OnApplicationPause", [&] { c->OnApplicationPause(e == AppEvent::Background); });
    }
    Compact(appEvents_, &Component::appSlot_, appHoles_);
    // Called from a copy, so a subscriber may subscribe or unsubscribe during the call; such
    // changes count from the next event.
    auto listeners = appListeners_;
    for (auto& [token, fn] : listeners) fn(e);
}

int Engine::SubscribeAppEvents(std::function<void(AppEvent)> fn) {
    int t = nextAppToken_++;
    appListeners_[t] = std::move(fn);
    return t;
}

void Engine::UnsubscribeAppEvents(int token) {
    appListeners_.erase(token);
}

// ------------------------------------------------------------------ free functions

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
    return Engine::Current().Instantiate(original, parent);
}
void Destroy(Object* o, double delay) {
    Engine::Current().Destroy(o, delay);
}
void DestroyImmediate(Object* o) {
    Engine::Current().DestroyImmediate(o);
}
void DontDestroyOnLoad(SceneObject* o) {
    Engine::Current().DontDestroyOnLoad(o);
}
SceneObject* FindObject(std::string_view name) {
    return Engine::Current().FindObject(name);
}

// ------------------------------------------------------------------ Time

float Time::time() {
    return static_cast<float>(Engine::Current().clock().Now());
}
// For long runs: past 16384 s, about four and a half hours, neighbouring float values lie about
// 0.002 s apart.
double Time::timeAsDouble() {
    return Engine::Current().clock().Now();
}
float Time::deltaTime() {
    const Clock& c = Engine::Current().clock();
    return static_cast<float>(c.inFixedStep ? Clock::kFixedDelta : c.deltaTime);
}
float Time::fixedTime() {
    return static_cast<float>(Engine::Current().clock().fixedTime);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Current().clock().realTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Engine::Current().clock().realTime);
}
// The frame's real length, without the cap or the time scale.
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::Current().clock().realDelta);
}
float Time::timeScale() {
    return static_cast<float>(Engine::Current().clock().timeScale);
}
void Time::SetTimeScale(float s) {
    // Negative values become 0, so game time never runs backwards. The new scale counts from the
    // next frame, as this frame's delta is already worked out.
    Engine::Current().clock().timeScale = s < 0 ? 0 : s;
}
int64_t Time::frameCount() {
    return Engine::Current().clock().frameCount;
}

namespace detail {
// Notes the current frame for every kind of wait, but a deadline only for the two timed kinds. A
// real-time wait still runs out while the time scale is 0; a game-time wait does not.
void BeginWait(CoroutineWait& w, CoroutineWait::Kind kind, double seconds) {
    const Clock& c = Engine::Current().clock();
    w.kind = kind;
    w.frame = c.frameCount;
    if (kind == CoroutineWait::kGameTime)
        w.until = c.Now() + seconds;
    else if (kind == CoroutineWait::kRealTime)
        w.until = c.realTime + seconds;
}
}  // namespace detail

}  // namespace engine
