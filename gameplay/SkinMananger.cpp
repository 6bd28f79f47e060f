/*
 * Wraps any index into the palette list, once an empty list, which would mean division by zero, is
 * ruled out.
 */
#include "gameplay/SkinMananger.h"

#include "platform/core/Log.h"

namespace spindle {

ColorSkinManger SkinMananger::GiveScreen(int i) const {
    if (listColor.empty()) {
        engine::Log::Error("SkinMananger: no palettes in the scene");
        return {};
    }
    int n = static_cast<int>(listColor.size());
    // % keeps the sign: with n = 5, i = -1 gives -1, then 4.
    return listColor[static_cast<size_t>(((i % n) + n) % n)];
}

}  // namespace spindle
