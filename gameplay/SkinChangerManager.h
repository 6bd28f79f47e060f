#pragma once
// The list of the ball's skin objects, by index. Instance() is the most recently created one.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace spindle {

class SkinChangerManager : public engine::ComponentT<SkinChangerManager> {
public:
    static SkinChangerManager* Instance() { return _instance.get(); }

    std::vector<engine::Ref<engine::SceneObject>> ballSkinList;

    // Entry `index`, or none past the end of the list (or for a negative index).
    engine::SceneObject* GivenScreenIndex(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= ballSkinList.size()) return nullptr;
        return ballSkinList[static_cast<size_t>(index)].get();
    }

    void OnCreate() override { _instance.SetNewest(this); }

private:
    static inline engine::InstanceSlot<SkinChangerManager> _instance;
};

}  // namespace spindle
