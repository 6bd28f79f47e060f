/*
 * Keeps the object tree consistent while nodes are created, moved, switched on or off and
 * destroyed. A node is owned by its parent's child list or, without a parent, by the engine, and a
 * move hands that ownership across through a unique_ptr. The effective active flag is cached in
 * each node and pushed down the tree when a node's own flag or its parent changes. Live objects
 * report activation changes and new components to the engine; templates take the same paths
 * without those calls.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

SceneObject::SceneObject(std::string name, bool live)
    : Object(std::move(name)), live_(live), transform_(this) {}

SceneObject::~SceneObject() {
    // Children and components go with their object; the engine has already run their hooks.
    components_.clear();
    for (SceneObject* child : children_) delete child;
    children_.clear();
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    children_.push_back(nullptr);  // room first, so that the child is never unowned
    children_.back() = child.release();
}

// Passes ownership to the caller but leaves the child's parent_ as it was, so the caller has to
// set it. Gives null when `child` is not in the list.
std::unique_ptr<SceneObject> SceneObject::ReleaseChild(SceneObject* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return nullptr;
    children_.erase(it);
    return std::unique_ptr<SceneObject>(child);
}

// A template parent makes the new object a template too, so the two kinds never share a tree.
// Under an inactive live parent the object starts inactive in the hierarchy, though its own flag
// is on.
SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    if (parent && !parent->live_) return CreateTemplate(std::move(name), parent);
    std::unique_ptr<SceneObject> o(new SceneObject(std::move(name), true));
    SceneObject* raw = o.get();
    if (parent) {
        raw->parent_ = parent;
        parent->AdoptChild(std::move(o));
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        Engine::Current().AdoptRoot(std::move(o));
    }
    return raw;
}

SceneObject* SceneObject::CreateTemplate(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> o(new SceneObject(std::move(name), false));
    SceneObject* raw = o.get();
    if (parent) {
        raw->parent_ = parent;
        parent->AdoptChild(std::move(o));
        return raw;
    }
    return Engine::Current().AddTemplate(std::move(o));
}

bool SceneObject::IsUsable(const Component* c) {
    return c->IsAlive() && !c->destroying_;
}

int SceneObject::GetSiblingIndex() const {
    if (parent_) {
        const auto& list = parent_->children_;
        auto it = std::find(list.begin(), list.end(), this);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
    const auto& list = Engine::Current().roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index counts positions after the object has been taken out: in A, B, C, moving A to 2 gives
// B, C, A. An index past the end puts it last. Roots are left where they are.
void SceneObject::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

// Strict: an object is not its own child, which is why SetParent also compares newParent with
// this.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("SetParent: an object cannot become its own descendant: " + name());
        return;
    }
    if (newParent && newParent->live_ != live_) {
        Log::Error("SetParent: live objects and templates do not mix: " + name());
        return;
    }
    // The world pose depends on the current parent, so it has to be read before the object is
    // relinked.
    Vector3 pos;
    Quaternion rot;
    Vector3 scale;
    if (worldPositionStays) {
        pos = transform_.position();
        rot = transform_.rotation();
        scale = transform_.lossyScale();
    }
    // Owns the object between leaving the old list and entering the new one.
    std::unique_ptr<SceneObject> self;
    Engine& engine = Engine::Current();
    if (parent_) ++parent_->transform_.childChanges_;
    if (newParent) ++newParent->transform_.childChanges_;
    if (parent_) {
        self = parent_->ReleaseChild(this);
    } else if (live_) {
        self = engine.ReleaseRoot(this);
    } else {
        self = engine.ReleaseTemplate(this);
    }
    parent_ = newParent;
    if (newParent)
        newParent->AdoptChild(std::move(self));
    else if (live_)
        engine.AdoptRoot(std::move(self));
    else
        engine.AddTemplate(std::move(self));

    // The new parent changes the world pose even when the local values stay, so the cached one
    // must be dropped before the setters below work from it.
    transform_.MarkDirty();
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        if (parent_) {
            Vector3 ps = parent_->transform().lossyScale();
            // The local scale is the world scale divided by the parent's, per axis: 6 under a
            // parent of 2 becomes 3. Where the parent's scale is 0 the world value is used
            // undivided.
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
        } else {
            transform_.SetLocalScale(scale);
        }
    }
    RefreshActiveInHierarchy();
}

// Takes the first child matching each part and does not go back to try a later one of the same
// name. With "a/b", only the first "a" is searched for "b". Inactive children are found too; an
// empty path gives null.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name() == head) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur == this ? nullptr : cur);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// An unchanged result ends the walk, because the descendants' flags depend on this one alone from
// above. A child switched off itself therefore stays off when its parent comes on, and its subtree
// is not visited. The flag is stored before the engine is told, so hooks read the new state.
void SceneObject::RefreshActiveInHierarchy() {
    bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (live_) Engine::Current().OnActivationChanged(this, now);
    // Hooks may add or remove children; walk by index and re-check.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy();
}

bool SceneObject::survivesSceneLoad() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->surviveLoad_) return true;
    return false;
}

// The owner is set and the component stored before the engine hears of it, so a hook run from
// there can already find it on the object.
void SceneObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    if (live_) Engine::Current().OnComponentAttached(raw);
}

}  // namespace engine
