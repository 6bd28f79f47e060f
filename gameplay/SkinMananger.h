#pragma once
// Owner of the level palettes: level L takes palette L mod n, so the palettes repeat along the
// levels. The most recently created one is the instance the round asks.

#include <vector>

#include "gameplay/ColorSkinManger.h"
#include "platform/core/Engine.h"

namespace spindle {

class SkinMananger : public engine::ComponentT<SkinMananger> {
public:
    static SkinMananger* Instance() { return _instance.get(); }

    std::vector<ColorSkinManger> listColor;

    // The palette at index i mod n of listColor. The scene always lists palettes; with none the
    // default palette comes back and an error is logged, so a broken scene still plays.
    ColorSkinManger GiveScreen(int i) const;

    void OnCreate() override { _instance.SetNewest(this); }

private:
    static inline engine::InstanceSlot<SkinMananger> _instance;
};

}  // namespace spindle
