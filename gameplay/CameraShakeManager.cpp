/*
 * Turns a shake request into a fading offset round the rest position that Start records, written
 * anew by Update each frame until the time runs out.
 */
#include "gameplay/CameraShakeManager.h"

#include <cmath>

#include "platform/core/Clock.h"

namespace spindle {

void CameraShakeManager::Start() {
    rest_ = transform().localPosition();
}

void CameraShakeManager::Shake(float amplitude, float seconds) {
    if (seconds <= 0 || amplitude <= 0) return;
    // The strength left falls in a straight line: a shake of 0.4 halfway through counts as 0.2, so
    // a request of 0.1 is dropped and one of 0.3 takes over.
    const float now = left_ > 0 ? amplitude_ * left_ / length_ : 0;
    if (now > amplitude) return;
    amplitude_ = amplitude;
    length_ = left_ = seconds;
}

void CameraShakeManager::Update() {
    if (left_ <= 0) return;
    left_ -= engine::Time::deltaTime();
    phase_ += engine::Time::deltaTime();
    if (left_ <= 0) {
        left_ = 0;
        offset_ = engine::Vector3::zero();
    } else {
        // Two incommensurate wobbles across and up, fading with the square of the time left.
        const float k = left_ / length_;
        const float a = amplitude_ * k * k;
        offset_ = {a * std::sin(phase_ * 61.0f), a * 0.8f * std::sin(phase_ * 83.0f + 1.7f), 0};
    }
    // Adding to the fixed rest position keeps the offsets from piling up; the last pass adds zero
    // and puts the camera back exactly.
    transform().SetLocalPosition(rest_ + transform().localRotation() * offset_);
}

}  // namespace spindle
