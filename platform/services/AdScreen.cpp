/*
 * Holds one full-screen advert and a list of banners for the networks to set and the interface to
 * read. Hiding and reward marking match on the id, so a late call for an earlier advert leaves the
 * current one alone.
 */
#include "platform/services/AdScreen.h"

#include <algorithm>

namespace engine {

double AdScreen::SecondsLeft(double now) const {
    return full_ ? std::max(0.0, full_->closesAt - now) : 0.0;
}

void AdScreen::RequestClose() {
    if (!full_) return;
    // The copy keeps the handler alive while it runs, since HideFullScreen clears onClose_.
    auto close = onClose_;  // the network hides the advert through HideFullScreen
    if (close) close();
}

void AdScreen::Click() {
    if (!full_) return;
    auto click = onClick_;
    if (click) click();
}

float AdScreen::bottomBannerHeight() const {
    float h = 0;
    for (const auto& b : banners_)
        if (b.atBottom) h = std::max(h, b.heightPixels);
    return h;
}

void AdScreen::ShowFullScreen(FullScreen fs, std::function<void()> onClose, std::function<void()> onClick) {
    full_ = std::move(fs);
    onClose_ = std::move(onClose);
    onClick_ = std::move(onClick);
}

void AdScreen::HideFullScreen(uint64_t id) {
    if (!full_ || full_->id != id) return;
    full_.reset();
    onClose_ = nullptr;
    onClick_ = nullptr;
}

void AdScreen::MarkRewardEarned(uint64_t id) {
    if (full_ && full_->id == id) full_->rewardEarned = true;
}

void AdScreen::ShowBanner(Banner b) {
    // Showing an id again replaces its entry and moves it to the end.
    HideBanner(b.id);
    banners_.push_back(std::move(b));
}

void AdScreen::HideBanner(uint64_t id) {
    banners_.erase(
        std::remove_if(banners_.begin(), banners_.end(), [id](const Banner& b) { return b.id == id; }),
        banners_.end());
}

}  // namespace engine
