/*
 * Switches a cell between progress, unlocked and locked; both setters write all three objects, so
 * the look shown before never lingers beside the new one.
 */
#include "screens/ShopItem.h"

namespace spindle {

namespace {

void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* object = o.get()) object->SetActive(on);
}

}  // namespace

void ShopItem::SetProgress(float f) {
    Show(proccess, true);
    Show(available, false);
    Show(unAvailable, false);
    if (engine::Image* bar = procImg.get()) bar->SetFillAmount(f);
}

void ShopItem::SelectedSet(bool sel) {
    Show(proccess, false);
    Show(available, sel);
    Show(unAvailable, !sel);
}

}  // namespace spindle
