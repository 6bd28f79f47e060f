/*
 * Reduces the screen to its short and long sides, so portrait and landscape give the same answers.
 * The field of view is decided once, on creation, while the phone checks match exact pixel sizes
 * on each call.
 */
#include "gameplay/UpdateOnCamera.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/render/Camera.h"

namespace spindle {

int UpdateOnCamera::screenWid() {
    return std::min(engine::Screen::width(), engine::Screen::height());
}
int UpdateOnCamera::screenHei() {
    return std::max(engine::Screen::width(), engine::Screen::height());
}

float UpdateOnCamera::screenScale() {
    int longSide = screenHei();
    // A screen with no size counts as square, which leaves the camera unchanged.
    return longSide > 0 ? static_cast<float>(screenWid()) / static_cast<float>(longSide) : 1.0f;
}

bool UpdateOnCamera::IsIPhoneX() {
    return screenWid() == 1125 && screenHei() == 2436;
}
bool UpdateOnCamera::IsIPhoneXR() {
    return screenWid() == 828 && screenHei() == 1792;
}
bool UpdateOnCamera::IsIPhoneXSMax() {
    return screenWid() == 1242 && screenHei() == 2688;
}
bool UpdateOnCamera::IsIPhoneXSeries() {
    return IsIPhoneX() || IsIPhoneXR() || IsIPhoneXSMax();
}

void UpdateOnCamera::OnCreate() {
    // 1080 x 1920 gives 0.5625 and keeps its view; 1125 x 2436 gives about 0.46 and widens.
    if (screenScale() > 0.55f) return;
    if (auto* camera = GetComponent<engine::Camera>()) camera->fieldOfView = kTallScreenFieldOfView;
}

}  // namespace spindle
