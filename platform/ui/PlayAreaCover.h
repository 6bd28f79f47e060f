#pragma once
// Marks what covers the play area: a full-screen advert, a page over the round, an overlay. While
// the object it sits on is active in the hierarchy, a finger that goes down (a press that hits no
// widget, the Space key, a script's press) does not reach the play area, and stays held back until
// it is lifted, even when the cover goes first. A widget that takes presses covers only the spot
// under it, and only for the pointer; a cover covers the whole play area for every finger.

#include "platform/core/Component.h"

namespace engine {

class PlayAreaCover final : public ComponentT<PlayAreaCover> {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
