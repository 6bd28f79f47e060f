/*
 * Fits an image to a banner: Start subscribes to the bridge's event, BannerLoaded passes a fixed
 * height of 50 on to BannerAdLoaded, and OnDestroy removes the subscription.
 */
#include "ads/BannerManager.h"

#include <algorithm>
#include <cmath>

#include "ads/CallBackSDK.h"
#include "gameplay/UpdateOnCamera.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace spindle {

void BannerManager::Start() {
    img = GetComponent<engine::Image>();
    engine::Log::Info("DELEGAT NEEDED");
    engine::Ref<BannerManager> self(this);
    subscription = SdkEvent<const std::string&>::Make([self](const std::string& id) {
        if (BannerManager* b = self.get()) b->BannerLoaded(id);
    });
    CallBackSDK::bannerAdLoaded.Add(subscription);
}

void BannerManager::OnDestroy() {
    CallBackSDK::bannerAdLoaded.Remove(subscription);
    subscription.reset();
}

void BannerManager::BannerLoaded(const std::string& id) {
    BannerAdLoaded(id, 50);
}

void BannerManager::BannerAdLoaded(const std::string&, float hei) {
    engine::Image* image = img.get();
    if (!image) return;
    image->SetEnabled(true);
    const engine::Canvas* canvas = mainCanvas.get();
    const float reference = canvas ? canvas->referenceResolution.y : 1920.f;
    // At least 1, so a reported height of 0 cannot cause a division by zero.
    const float screen = static_cast<float>(std::max(1, engine::Screen::height()));
    // With a 1920 reference, a 2400-pixel screen and hei 50 this is 0.8 * 50 * 3 = 120. The cap of
    // 150 applies before the phone additions, so the final height can exceed it.
    float h = std::clamp(reference / screen * hei * 3, 0.f, 150.f);
    if (UpdateOnCamera::IsIPhoneXR()) h += 30;
    if (UpdateOnCamera::IsIPhoneX()) h += 80;
    if (auto* rect = image->GetComponent<engine::RectTransform>())
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                        UpdateOnCamera::IsIPhoneXSMax() ? h + 107 : h);
}

void BannerManager::BannerUnavilable() {
    if (engine::Image* image = img.get()) image->SetEnabled(false);
}

float BannerManager::BannerHaightCal(float hei) const {
    // At 420 dpi a hei of 50 gives 131.25 and so 131; an exact half goes to the even number in the
    // default rounding mode.
    return std::nearbyint(engine::Screen::dpi() * hei / 160.f);
}

}  // namespace spindle
