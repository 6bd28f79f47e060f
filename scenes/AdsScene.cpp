/*
 * Builds the ad objects of a scene, which fall into two lifetimes. The ad front and the callback
 * receiver are each guarded by an instance check, while the banner strip is created on every call
 * under the given canvas. The links are therefore read only when the front is made here; a call
 * that finds one leaves its addresses alone.
 */
#include "scenes/AdsScene.h"

#include "ads/AdmobAdManager.h"
#include "ads/BannerManager.h"
#include "ads/BaseSDKManager.h"
#include "ads/CallBackSDK.h"
#include "ads/FacebookAdManager.h"
#include "ads/MainAdManager.h"
#include "ads/RewardNoticeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/MainPageManager.h"

namespace spindle {

using engine::SceneObject;

void BuildAds(SceneObject* canvas, const PageLinksData& links) {
    if (!MainAdManager::Instance()) {
        SceneObject* front = SceneObject::Create("MainAdManager");
        engine::DontDestroyOnLoad(front);
        auto* ads = front->AddComponent<MainAdManager>();
        ads->apiURL = AdsSetup::configUrl.empty()
                          ? engine::WebRequest::FileUrl(engine::Resources::Path("ads_config.json"))
                          : AdsSetup::configUrl;
        ads->moreGameUrl = links.developer;
        ads->contactUsUrl = links.mail;
        ads->rateUsUrl = links.store;
        ads->privacyPolicyUrl = links.privacy;
        front->AddComponent<AdmobAdManager>();
        front->AddComponent<FacebookAdManager>();
        front->AddComponent<RewardNoticeManager>();
    }
    if (!CallBackSDK::Instance()) BaseSDKManager::InitCallbacks();

    // The banner's backdrop: behind every page, hidden until a banner comes on screen.
    SceneObject* strip = SceneObject::Create("BannerBackdrop", canvas);
    strip->SetSiblingIndex(0);
    auto* rect = strip->AddComponent<engine::RectTransform>();
    // Both anchors lie on the bottom edge, so the strip takes the canvas's full width (sizeDelta.x
    // adds 0) and is exactly 150 high, growing upwards from its bottom pivot.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {0, 150};
    auto* img = strip->AddComponent<engine::Image>();
    img->color = {0.10f, 0.09f, 0.16f, 0.92f};
    img->raycastTarget = false;
    img->SetEnabled(false);
    auto* backdrop = strip->AddComponent<BannerManager>();
    backdrop->mainCanvas = canvas->GetComponent<engine::Canvas>();
    // The page manager must already be on the canvas, or the pages get no link to this strip.
    if (auto* pages = canvas->GetComponent<MainPageManager>()) pages->bannerPage = backdrop;
}

}  // namespace spindle
