#pragma once
// The widgets of one coin skin in the shop: the in-use tick, the buy-or-select button (whose sprite
// is also its state), the coin icon and the price label.

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace spindle {

struct ShopObject {
    engine::Ref<engine::SceneObject> tickImg;    // shown on the skin in use
    engine::Ref<engine::Image> btnImg;           // the buy or select button
    engine::Ref<engine::SceneObject> coinImg;    // the coin icon beside the price
    engine::Ref<engine::SceneObject> coinPrice;  // the price label
    // The scene's addition: the select face's caption, shown exactly while the button wears it.
    engine::Ref<engine::SceneObject> selectTxt;
};

}  // namespace spindle
