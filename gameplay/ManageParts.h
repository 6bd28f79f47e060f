#pragma once
// A catalogue of the part and finish-ring templates by index, for tools; the round does not use it.

#include <vector>

#include "platform/core/Component.h"

namespace spindle {

class ManageParts : public engine::ComponentT<ManageParts> {
public:
    std::vector<engine::Ref<engine::SceneObject>> partList;
    std::vector<engine::Ref<engine::SceneObject>> partEndingList;

    // Entry i of the list, or none outside it.
    engine::SceneObject* GetPart(int i) const { return At(partList, i); }
    engine::SceneObject* GetFinishPart(int i) const { return At(partEndingList, i); }

private:
    static engine::SceneObject* At(const std::vector<engine::Ref<engine::SceneObject>>& list, int i) {
        return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get() : nullptr;
    }
};

}  // namespace spindle
