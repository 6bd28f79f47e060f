#pragma once
// A horizontal list that snaps: while the finger is up, the scroll bar glides to the entry nearest
// the last dragged position, and the centred entry grows to full size while the others shrink to
// 0.8. Sits on the list's content object; its children are the entries (two or more).

#include <vector>

#include "platform/core/Component.h"

namespace spindle {

class Swipe_menu : public engine::ComponentT<Swipe_menu> {
public:
    engine::Ref<engine::SceneObject> scrollbar;  // carries the horizontal scroll bar

    void Update() override;

private:
    float Scroll_pos = 0;
    std::vector<float> pos;
};

}  // namespace spindle
