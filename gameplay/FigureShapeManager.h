#pragma once
// Owner of the figure templates: level L builds its floors from template L mod n. The template's
// own name matters (the ball's depth and the star's place depend on it), and copies keep it.

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace spindle {

class FigureShapeManager : public engine::ComponentT<FigureShapeManager> {
public:
    static FigureShapeManager* Instance() { return _instance.get(); }

    // Template objects, each a FigureManager with one part.
    std::vector<engine::Ref<engine::SceneObject>> figureList;

    // The template at index lvl mod n; none when the list is empty (an error is logged).
    engine::SceneObject* FigureShapeGet(int lvl) const;
    // "[name, name, ...]": the list as the start-up log line shows it.
    std::string ListText() const;

    void OnCreate() override { _instance.SetNewest(this); }
    void Start() override;

private:
    static inline engine::InstanceSlot<FigureShapeManager> _instance;
};

}  // namespace spindle
