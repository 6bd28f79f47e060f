#pragma once
// One achievement cell of the shop: its unlocked face, its locked face, and the progress bar shown
// while its achievement is under way.

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace spindle {

class ShopItem : public engine::ComponentT<ShopItem> {
public:
    engine::Ref<engine::SceneObject> available;    // the unlocked face
    engine::Ref<engine::SceneObject> unAvailable;  // the locked face
    engine::Ref<engine::SceneObject> proccess;     // the progress group
    engine::Ref<engine::Image> procImg;            // the filled bar inside it
    // The scene's additions, refreshed by the shop each time it opens: the achievement's caption and
    // the mark of the skin the ball wears.
    engine::Ref<engine::Text> caption;
    engine::Ref<engine::SceneObject> inUse;

    // Shows the progress group with its bar filled to `f`, and neither face.
    void SetProgress(float f);
    // Hides the progress group and shows the unlocked face when `sel`, the locked one otherwise.
    void SelectedSet(bool sel);
};

}  // namespace spindle
