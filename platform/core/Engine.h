#pragma once
// The running engine: the scene hierarchy, the frame loop, copying and destroying objects, scenes
// by name, the global random generator, timed sequences and the application's state. One engine
// is current per process (tests make their own); the static facades (Time, Random, Application,
// the free functions below) act on it.
//
// One frame, in order: (1) as many fixed steps of 0.02 s as the game time owes, each the
// FixedUpdate of every component, then the systems' fixed step (physics and its contact calls);
// (2) input; (3) Update of every component; (4) work posted to the main thread, then due timed
// sequences and delayed calls; (5) the systems' late step (tweens); (6) due destructions, then a
// requested scene load; (7) render.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class AppEvent { Background, Foreground, Quit };

struct EngineConfig {
    double frameDelta = 1.0 / 60.0;  // headless frame length
    uint32_t seed = 0;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // ---- frame loop
    void Frame();                  // one frame of config().frameDelta real seconds
    void Frame(double realDelta);  // one frame after realDelta seconds of real time
    void RunFrames(int n);
    // Frames until at least `seconds` of game time have passed.
    void RunFor(double seconds);
    // Real time that passed with no frame, the application being away (a phone's app off the
    // screen, a minimised window): real time moves on, the game's clock stays where it was.
    void PassRealTime(double seconds) { clock_.realTime += seconds; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    const EngineConfig& config() const { return config_; }
    void SetFrameDelta(double d) { config_.frameDelta = d; }

    // ---- systems
    template <class T>
    T* GetSystem() const {
        // Systems are asked for many times a frame: a type seen before is found by the address of
        // its type's record, without comparing type names, and so is one that is not there (an
        // effect asks for the quality levels at every step whether a scene has them or not; a
        // system added empties the slots). The same type may have another record in another
        // module, which then takes the longer way.
        const std::type_info* type = &typeid(T);
        SystemSlot& slot = systemSlots_[(reinterpret_cast<uintptr_t>(type) >> 4) % systemSlots_.size()];
        if (slot.type == type) return static_cast<T*>(slot.system);
        auto it = systemIndex_.find(std::type_index(*type));
        EngineSystem* found = it == systemIndex_.end() ? nullptr : it->second;
        slot = {type, found};
        return static_cast<T*>(found);
    }
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        return AdoptSystem<T>(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Adds a system made elsewhere (by a factory that chose its concrete type), found as a T.
    template <class T>
    T& AdoptSystem(std::unique_ptr<T> s) {
        T& ref = *s;
        systemIndex_[std::type_index(typeid(T))] = s.get();
        systemSlots_ = {};
        systems_.push_back(std::move(s));
        return ref;
    }
    // The system of type T, made on first use.
    template <class T>
    T& System() {
        if (T* s = GetSystem<T>()) return *s;
        return AddSystem<T>();
    }

    // ---- objects
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // First active live object of that name, searching depth first from the roots.
    SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;
    std::vector<SceneObject*> FindObjects(std::string_view name, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots_) {
            auto part = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    // Deep copy of `original` with its children and components under `parent` (a root when none).
    // Handles inside the copy that pointed into the copied tree point to the copies. The copy is
    // live (awakened at once when active) unless `parent` is a template.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // A copy kept as a new template (not live).
    SceneObject* InstantiateTemplate(const SceneObject& original);

    // Removes an object (with its children), a component or an asset at the end of the frame in
    // which `delay` seconds of game time have passed.
    void Destroy(Object* o, double delay = 0);
    void DestroyImmediate(Object* o);
    void DontDestroyOnLoad(SceneObject* o);

    // Everything created inside a batch is awakened together when the outermost batch ends, so
    // components can find each other at creation (scene builds and copies use one).
    class Batch {
    public:
        explicit Batch(Engine& e) : e_(e) { ++e_.batchDepth_; }
        ~Batch() { e_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Engine& e_;
    };

    // ---- scenes
    using SceneBuilder = std::function<void()>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    const std::vector<std::string>& sceneNames() const { return sceneOrder_; }
    // Replaces the running scene at the end of the frame; objects marked to survive stay.
    void LoadScene(const std::string& name);
    // Replaces it now (start-up and tests).
    void LoadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }

    // ---- services
    Scheduler& scheduler() { return scheduler_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    RandomGenerator& random() { return random_; }
    uint32_t NextDefaultSeed();

    // ---- application state
    struct AppState {
        bool quitRequested = false;
        int targetFrameRate = -1;
        RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
        std::string identifier = "com.spindlecrash.game";
        NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        std::function<bool(const std::string&)> urlOpener;
        std::string dataPath;
        // The rendering quality levels, lowest first (the renderer's QualityLevels installs the
        // project's list).
        int qualityLevel = 2;
        std::vector<std::string> qualityNames{"Low", "Medium", "High"};
        bool inBackground = false;
        int screenWidth = 1080, screenHeight = 1920;
        float screenDpi = 420;
    };
    AppState& app() { return app_; }
    // Background/foreground/quit: components first (OnApplicationPause/OnApplicationQuit), then
    // the subscribers (the preference store flushes there).
    void NotifyAppEvent(AppEvent e);
    int SubscribeAppEvents(std::function<void(AppEvent)> fn);
    void UnsubscribeAppEvents(int token);

    // ---- internal, for Component and SceneObject
    bool batching() const { return batchDepth_ > 0; }
    void OnComponentAttached(Component* c);
    void OnActivationChanged(SceneObject* o, bool active);
    void OnComponentEnabledChanged(Component* c);
    void AdoptRoot(std::unique_ptr<SceneObject> o);
    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject* o);
    SceneObject* AddTemplate(std::unique_ptr<SceneObject> o);
    std::unique_ptr<SceneObject> ReleaseTemplate(SceneObject* o);

private:
    void EndBatch();
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void Register(Component* c);
    void Unregister(Component* c);
    void RunPendingStarts();
    void ProcessDestroys();
    void DestroyObjectNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    void MarkDestroying(SceneObject* o);
    void CallOnDestroy(SceneObject* o);
    void UnloadScene();
    SceneObject* CopyTree(const SceneObject& src, SceneObject* parent, bool live);
    struct CopyScratch {
        detail::RemapTable table;
        std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
        std::vector<std::pair<const Component*, detail::LifeBlock*>> blocks;
    };
    CopyScratch copyScratch_;
    bool copying_ = false;
    static void Compact(std::vector<Component*>& list, int Component::*slot, bool& holes);

    EngineConfig config_;
    Clock clock_;
    RandomGenerator random_;
    uint32_t defaultSeedCounter_ = 0;
    Scheduler scheduler_;
    MainThreadQueue mainThread_;
    AppState app_;
    std::map<int, std::function<void(AppEvent)>> appListeners_;
    int nextAppToken_ = 1;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::map<std::type_index, EngineSystem*> systemIndex_;
    struct SystemSlot {
        const std::type_info* type = nullptr;
        EngineSystem* system = nullptr;
    };
    mutable std::array<SystemSlot, 32> systemSlots_{};

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<SceneObject>> templates_;

    std::vector<Component*> update_, fixed_, appEvents_;
    bool updateHoles_ = false, fixedHoles_ = false, appHoles_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingCreate_;
    int batchDepth_ = 0;

    struct PendingDestroy {
        Ref<Object> target;
        double due;
        uint64_t order;  // of the request: due ones go in the order they were asked for
    };
    // A heap with the earliest due on top, so a frame looks only at what is due (a smashed tower
    // keeps hundreds of parts waiting to go).
    std::vector<PendingDestroy> destroyQueue_;
    uint64_t destroyOrder_ = 0;

    std::map<std::string, SceneBuilder> scenes_;
    std::vector<std::string> sceneOrder_;
    std::string activeScene_;
    std::string pendingScene_;

    Engine* previous_ = nullptr;
    bool shuttingDown_ = false;
};

// ---- free functions on the current engine
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
inline SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr) {
    return original ? Instantiate(*original, parent) : nullptr;
}
void Destroy(Object* o, double delay = 0);
void DestroyImmediate(Object* o);
void DontDestroyOnLoad(SceneObject* o);
SceneObject* FindObject(std::string_view name);

// Holds a class's single instance as a handle, so a destroyed instance reads as none.
template <class T>
class InstanceSlot {
public:
    T* get() const { return ref_.get(); }
    void SetNewest(T* t) { ref_ = t; }
    void ClaimIfEmpty(T* t) {
        if (!ref_) ref_ = t;
    }
    void Clear() { ref_ = nullptr; }

private:
    Ref<T> ref_;
};

}  // namespace engine
