#pragma once
// The play area: everything of the screen that no widget covers. A finger that goes down there
// (a press that hits no widget, the Space key, a script's press) while no PlayAreaCover is up calls
// the handlers with true, and with false when the last such finger goes up. The game binds its
// press handler here.

#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class PlayArea final : public ComponentT<PlayArea> {
public:
    UiEvent<bool> onPress;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
