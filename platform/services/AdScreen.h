#pragma once
// What the advert networks put on the screen, for the interface layer to draw (main thread only): the
// full-screen advert that covers the screen for a few seconds (which one, how long it has left, a
// close control and a tap on the advert) and the banner strips with their heights.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdNetworkConfig.h"

namespace engine {

class AdScreen {
public:
    struct FullScreen {
        uint64_t id = 0;
        std::string network;  // "AdMob" or "Audience Network"
        AdKind kind = AdKind::Interstitial;
        std::string unitId;
        double shownAt = 0, closesAt = 0;  // real seconds since start
        bool rewarded = false;
        bool rewardEarned = false;
    };
    struct Banner {
        uint64_t id = 0;
        std::string network;
        std::string unitId;
        float widthPixels = 0, heightPixels = 0;
        bool atBottom = true;
    };

    // ---- for the interface layer
    const std::optional<FullScreen>& fullScreen() const { return full_; }
    double SecondsLeft(double now) const;
    // The close control: closes the advert now (before its reward, a rewarded advert earns none).
    void RequestClose();
    // A tap on the advert.
    void Click();
    const std::vector<Banner>& banners() const { return banners_; }
    // Height of the tallest banner at the bottom, in screen pixels; 0 when none shows.
    float bottomBannerHeight() const;

    // ---- for the networks
    // A full-screen advert shows, or one has claimed the screen and is about to show.
    bool busy() const { return full_.has_value() || reserved_ > 0; }
    void Reserve() { ++reserved_; }
    void Unreserve() {
        if (reserved_ > 0) --reserved_;
    }
    void ShowFullScreen(FullScreen fs, std::function<void()> onClose, std::function<void()> onClick);
    void HideFullScreen(uint64_t id);
    void MarkRewardEarned(uint64_t id);
    void ShowBanner(Banner b);
    void HideBanner(uint64_t id);

private:
    std::optional<FullScreen> full_;
    std::function<void()> onClose_, onClick_;
    std::vector<Banner> banners_;
    int reserved_ = 0;
};

}  // namespace engine
