/*
 * Checks when the engine calls component hooks, how destruction and scene loads are timed, and how
 * copying a template treats its references. A probe component appends "tag:hook" strings to a
 * vector owned by the running fixture, which it reaches through one global pointer. Tests change
 * objects, step the engine by frames, then take the recorded events and compare them in order.
 * Taking also empties the record, so each comparison covers only what happened since the previous
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// Set only between SetUp and TearDown; while it is null, probes record nothing.
std::vector<std::string>* g_events = nullptr;

class Probe : public ComponentT<Probe> {
public:
    std::string tag = "p";
    void OnCreate() override { Note("create"); }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void FixedUpdate() override { Note("fixed"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    // The tag is read at the time of the call, so a tag assigned after a hook has run does not
    // change the entry already recorded.
    void Note(const char* what) {
        if (g_events) g_events->push_back(tag + ":" + what);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    // Runs before the fixture's members are destroyed, so hooks called while the engine shuts down
    // find null and leave the record alone.
    void TearDown() override { g_events = nullptr; }
    // The exchange empties the vector in place, so g_events stays valid and later hooks go on
    // recording into it.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    // The events without the physics-step calls, whose count depends on frame timing.
    std::vector<std::string> TakeWithoutFixed() {
        std::vector<std::string> out;
        for (auto& e : Take())
            if (e.find(":fixed") == std::string::npos) out.push_back(e);
        return out;
    }
    // Declared before the engine, so it is destroyed after it.
    std::vector<std::string> events;
    Engine engine;
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, ComponentOnActiveObjectAwakensAtOnceAndStartsBeforeFirstFrameCall) {
    SceneObject* o = SceneObject::Create("o");
    o->AddComponent<Probe>();
    EXPECT_EQ(Take(), (Events{"p:create", "p:awake", "p:enable"}));
    engine.Frame();  // 1/60 s: no fixed step owed yet
    EXPECT_EQ(Take(), (Events{"p:start", "p:update"}));
    engine.Frame();
    // The second frame owes one fixed step, which runs ahead of the update; start does not come
    // again.
    EXPECT_EQ(Take(), (Events{"p:fixed", "p:update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensAtFirstActivationAndGetsNoCalls) {
    SceneObject* o = SceneObject::Create("o");
    o->SetActive(false);
    o->AddComponent<Probe>();
    // Creation does not wait for activation, while awake and enable do.
    EXPECT_EQ(Take(), (Events{"p:create"}));
    engine.RunFrames(5);
    EXPECT_TRUE(Take().empty());
    o->SetActive(true);
    EXPECT_EQ(Take(), (Events{"p:awake", "p:enable"}));
    o->SetActive(false);
    EXPECT_EQ(Take(), (Events{"p:disable"}));
    o->SetActive(true);
    engine.Frame();
    // Awake is not repeated on the second activation. Start still comes, because the object was
    // inactive during all five earlier frames.
    EXPECT_EQ(TakeWithoutFixed(), (Events{"p:enable", "p:start", "p:update"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsParentActivation) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent);
    parent->SetActive(false);
    child->AddComponent<Probe>();
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag stays true; only the state combined with its parent's is false.
    EXPECT_TRUE(child->activeSelf());
    Take();
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Events{"p:awake", "p:enable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsFrameCallsAndStartWaitsForEnable) {
    SceneObject* o = SceneObject::Create("o");
    auto* p = o->AddComponent<Probe>();
    p->SetEnabled(false);
    // Drops create, awake, enable and disable, so that the later enable stands alone.
    Take();
    engine.RunFrames(3);
    EXPECT_EQ(Take(), (Events{}));
    p->SetEnabled(true);
    engine.Frame();
    EXPECT_EQ(TakeWithoutFixed(), (Events{"p:enable", "p:start", "p:update"}));
}

TEST_F(LifecycleTest, BatchAwakensEverythingTogetherInCreationOrder) {
    {
        Engine::Batch batch(engine);
        SceneObject* a = SceneObject::Create("a");
        a->AddComponent<Probe>()->tag = "a";
        SceneObject* b = SceneObject::Create("b", a);
        b->AddComponent<Probe>()->tag = "b";
        EXPECT_TRUE(events.empty());
    }
    // The entries read "a:create" and "b:create" although each tag was set after AddComponent
    // returned, so even the create calls waited for the batch to close. All creates come first,
    // then awake and enable as a pair for each component, parent before child here.
    EXPECT_EQ(Take(), (Events{"a:create", "b:create", "a:awake", "a:enable", "b:awake", "b:enable"}));
}

TEST_F(LifecycleTest, DestroyRunsDisableAndDestroyAtEndOfFrameAndHandlesReadNone) {
    SceneObject* o = SceneObject::Create("o");
    auto* p = o->AddComponent<Probe>();
    Ref<SceneObject> ro(o);
    Ref<Probe> rp(p);
    engine.Frame();
    Take();
    Destroy(o);
    EXPECT_TRUE(ro);  // still there until the end of the frame
    engine.Frame();
    // The object still gets its full last frame, fixed step and update included, before disable
    // and destroy.
    EXPECT_EQ(Take(), (Events{"p:fixed", "p:update", "p:disable", "p:destroy"}));
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rp);
    EXPECT_EQ(rp.get(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyHappensInFirstFrameAtOrAfterDelay) {
    SceneObject* o = SceneObject::Create("o");
    Ref<SceneObject> ref(o);
    engine.Frame();
    double start = engine.clock().time;
    Destroy(o, 1.0);
    double goneAt = -1;
    // At 1/60 s a frame, the 1 s delay takes about 60 frames, so 200 is only a bound that ends the
    // loop if the object never goes. A negative goneAt means not gone yet, and the 1e-9 allows for
    // rounding in the summed clock.
    for (int i = 0; i < 200 && goneAt < 0; ++i) {
        engine.Frame();
        if (!ref) goneAt = engine.clock().time;
        else EXPECT_LT(engine.clock().time - start, 1.0 - 1e-9);
    }
    ASSERT_GE(goneAt, 0);
    EXPECT_GE(goneAt - start, 1.0 - 1e-9);
    EXPECT_LT(goneAt - start, 1.0 + engine.config().frameDelta);
}

TEST_F(LifecycleTest, DestroyingParentTakesChildrenAndObjectNeverActiveGetsNoDestroyCall) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent);
    child->SetActive(false);
    child->AddComponent<Probe>();
    Ref<SceneObject> rc(child);
    Take();
    DestroyImmediate(parent);
    EXPECT_FALSE(rc);
    // The child was inactive before it got its probe, so it never awoke, and a component that
    // never awoke gets neither disable nor destroy.
    EXPECT_EQ(Take(), (Events{}));
}

TEST_F(LifecycleTest, ComponentDestroyRemovesOnlyIt) {
    SceneObject* o = SceneObject::Create("o");
    auto* p = o->AddComponent<Probe>();
    Take();
    Destroy(p);
    engine.Frame();
    // A component marked for destruction before its first frame still starts and updates once in
    // that frame.
    EXPECT_EQ(TakeWithoutFixed(), (Events{"p:start", "p:update", "p:disable", "p:destroy"}));
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(o->IsAlive());
}

// ---------------------------------------------------------------- copying templates

class Holder : public ComponentT<Holder> {
public:
    // The fields cover the kinds of reference a copy must handle: to an object in the copied tree,
    // to one outside it, to a component, and a list mixing both.
    Ref<SceneObject> inside;
    Ref<SceneObject> outside;
    Ref<Probe> probe;
    std::vector<Ref<SceneObject>> list;
    int value = 0;
};

TEST_F(LifecycleTest, CopyRepointsInsideReferencesAndKeepsOutsideOnes) {
    SceneObject* external = SceneObject::Create("external");
    SceneObject* tmpl = SceneObject::CreateTemplate("tmpl");
    SceneObject* part = SceneObject::CreateTemplate("part", tmpl);
    auto* probe = part->AddComponent<Probe>();
    auto* h = tmpl->AddComponent<Holder>();
    h->inside = part;
    h->outside = external;
    h->probe = probe;
    h->list = {part, external};
    h->value = 7;
    EXPECT_FALSE(tmpl->isLive());
    EXPECT_TRUE(Take().empty());  // templates get no calls

    // A reference to something within the template's tree moves to its counterpart in the copy,
    // and others stay: the list {part, external} becomes {partCopy, external}.
    SceneObject* copy = Instantiate(*tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isLive());
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    SceneObject* partCopy = copy->Find("part");
    ASSERT_NE(partCopy, nullptr);
    EXPECT_EQ(hc->inside.get(), partCopy);
    EXPECT_EQ(hc->outside.get(), external);
    EXPECT_EQ(hc->probe.get(), partCopy->GetComponent<Probe>());
    EXPECT_EQ(hc->list[0].get(), partCopy);
    EXPECT_EQ(hc->list[1].get(), external);
    EXPECT_EQ(hc->value, 7);
    // The template is untouched.
    EXPECT_EQ(h->inside.get(), part);
    EXPECT_EQ(Take(), (Events{"p:create", "p:awake", "p:enable"}));
}

TEST_F(LifecycleTest, CopyKeepsLocalPoseUnderNewParentAndChildOrder) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    SceneObject* tmpl = SceneObject::CreateTemplate("tmpl");
    tmpl->transform().SetLocalPosition({1, 2, 3});
    for (const char* n : {"a", "b", "c"}) SceneObject::CreateTemplate(n, tmpl);
    SceneObject* copy = Instantiate(*tmpl, parent);
    EXPECT_EQ(copy->parent(), parent);
    // The local position (1, 2, 3) is kept, not the world one, so a parent at (10, 0, 0) puts the
    // copy at (11, 2, 3).
    EXPECT_TRUE(Vector3::Approximately(copy->transform().position(), {11, 2, 3}));
    ASSERT_EQ(copy->childCount(), 3u);
    EXPECT_EQ(copy->GetChild(0)->name(), "a");
    EXPECT_EQ(copy->GetChild(2)->name(), "c");
}

TEST_F(LifecycleTest, SceneLoadKeepsSurvivorsAndRebuilds) {
    int builds = 0;
    engine.RegisterScene("One", [&] {
        ++builds;
        SceneObject::Create("scene-object");
    });
    engine.LoadSceneNow("One");
    SceneObject* keeper = SceneObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    // The rebuilt scene has an object of the same name, so only this handle can tell the old
    // object from its replacement.
    Ref<SceneObject> first(engine.FindObject("scene-object"));
    engine.LoadScene("One");
    EXPECT_TRUE(first);  // the load happens at the end of the frame
    engine.Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(builds, 2);
    EXPECT_NE(engine.FindObject("keeper"), nullptr);
    EXPECT_NE(engine.FindObject("scene-object"), nullptr);
    EXPECT_EQ(engine.activeScene(), "One");
}

}  // namespace

namespace {

class Thrower : public engine::ComponentT<Thrower> {
public:
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the count shows that the hook is called again in the frame
        // after it failed.
        ++updates;
        throw std::runtime_error("bridge failure");
    }
};

TEST(HookExceptionTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    engine::Engine engine;
    engine::LogCapture log;
    auto* t = engine::SceneObject::Create("thrower")->AddComponent<Thrower>();
    auto* after = engine::SceneObject::Create("after")->AddComponent<Holder>();
    (void)after;
    engine.RunFrames(2);
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(log.CountType(engine::LogType::Exception), 2u);
    // The logged text joins the hook's name, the object's name and the exception's message.
    EXPECT_TRUE(log.Contains("Update of thrower: bridge failure"));
}

}  // namespace
