#pragma once
// The loading scene's controller: holds the first screen for 4 s of game time, then loads "Play".

#include "platform/core/Component.h"

namespace spindle {

class SceneLoadingManager : public engine::ComponentT<SceneLoadingManager> {
public:
    static constexpr float kHoldSeconds = 4;

    void Start() override;

private:
    engine::Coroutine LoadAfterHold();
};

}  // namespace spindle
