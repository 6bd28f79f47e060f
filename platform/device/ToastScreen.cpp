/*
 * Keeps a single toast and works out its opacity from the time passed in, so nothing has to be
 * expired or removed: Current returns none once the opacity is 0.
 */
#include "platform/device/ToastScreen.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kFadeIn = 0.15, kFadeOut = 0.3;
}

float ToastScreen::Shown::Opacity(double now) const {
    const double t = now - shownAt;
    if (t < 0 || t >= seconds) return 0;
    // The smaller ramp wins. A 2 s toast is at 0.5 after 0.075 s and again at 1.85 s.
    const double in = std::min(1.0, t / kFadeIn), out = std::min(1.0, (seconds - t) / kFadeOut);
    return static_cast<float>(std::min(in, out));
}

void ToastScreen::Show(std::string text, double seconds, double now) {
    last_ = Shown{std::move(text), now, seconds};
}

std::optional<ToastScreen::Shown> ToastScreen::Current(double now) const {
    if (!last_ || last_->Opacity(now) <= 0) return std::nullopt;
    return last_;
}

void ToastScreen::Take(uint64_t serial, std::string text, double seconds, double shownAt) {
    // Serial 0 means nothing was recorded; a repeated serial would restart the toast.
    if (serial == 0 || serial == taken_) return;
    taken_ = serial;
    Show(std::move(text), seconds, shownAt);
}

}  // namespace engine
