/*
 * Builds the advert part of a state dump by putting two views side by side: what the ad front and
 * the two adapters hold, and what the phone's ad screen reports as showing. The registered
 * callback looks the objects up again each time it runs, so registration may come before the front
 * or the adapters exist. The JSON type keeps insertion order, so the order of the assignments is
 * the order of the keys in the dump.
 */
#include "ads/AdsDump.h"

#include <nlohmann/json.hpp>

#include "ads/AdmobAdManager.h"
#include "ads/BannerManager.h"
#include "ads/FacebookAdManager.h"
#include "ads/MainAdManager.h"
#include "platform/app/StateDump.h"
#include "platform/services/PhoneServices.h"
#include "screens/MainPageManager.h"

namespace spindle {

namespace {

using Json = nlohmann::ordered_json;

Json AdmobHolds(const AdmobAdManager& a) {
    Json v;
    v["banner"] = a.bannerView && !a.bannerView->IsDestroyed();
    v["interstitial"] = a.interstitialAd && a.interstitialAd->CanShowAd();
    v["rewarded"] = a.Reward_Check_Admob();
    v["appOpen"] = a.appOpenAd && a.appOpenAd->CanShowAd();
    // Can be false while appOpen is true, because this one also checks the expiry time.
    v["appOpenAvailable"] = a.IsAppOpenAdAvailable();
    v["appOpenExpires"] = a.appOpenAd ? Json(a.appOpenExpireTime.ToIso()) : Json();
    return v;
}

Json FacebookHolds(const FacebookAdManager& f) {
    Json v;
    v["banner"] = f.adView && f.adView->IsValid();
    v["isLoadedinter"] = f.isLoadedinter;
    v["isLoadedvideo"] = f.isLoadedvideo;
    return v;
}

}  // namespace

void RegisterAdsDump(engine::StateDump& dump) {
    dump.Register("ads", [](Json& v) {
        const MainAdManager* front = MainAdManager::Instance();
        if (!front) return;
        // Indexed by the value of configState(), so the order of the texts must follow the
        // enumeration's, and a new state needs its text here.
        static const char* const kConfig[] = {"pending", "read", "unusable"};
        v["config"] = kConfig[static_cast<int>(front->configState())];
        v["mainKey"] = front->mainKey;
        v["noAdNoBanner"] = front->noAdNoBanner;
        v["noAdNoInterstitial"] = front->noAdNoInterstitial;
        v["noAdNoReward"] = front->noAdNoReward;
        v["rewardReady"] = front->IsLoadedReward();
        v["rewards"] = front->RewardsGranted();
        if (const AdmobAdManager* admob = AdmobAdManager::Instance()) v["admob"] = AdmobHolds(*admob);
        if (const FacebookAdManager* fb = FacebookAdManager::Instance()) v["facebook"] = FacebookHolds(*fb);

        const engine::AdScreen& screen = engine::PhoneServices::Current().adScreen();
        // Null is written first so that the key is there in either case; indexing a null value by
        // name then turns it into an object.
        v["fullScreen"] = nullptr;
        if (const auto& full = screen.fullScreen()) {
            v["fullScreen"]["network"] = full->network;
            v["fullScreen"]["kind"] = engine::AdKindName(full->kind);
        }
        v["banner"] = nullptr;
        if (!screen.banners().empty()) {
            const engine::AdScreen::Banner& b = screen.banners().back();
            v["banner"]["network"] = b.network;
            v["banner"]["unitId"] = b.unitId;
            v["banner"]["height"] = b.heightPixels;
        }
        const MainPageManager* pages = MainPageManager::Instance();
        // Each missing link in this chain gives null, so the key becomes false rather than being
        // left out.
        const BannerManager* backdrop = pages ? pages->bannerPage.get() : nullptr;
        const engine::Image* img = backdrop ? backdrop->img.get() : nullptr;
        v["backdrop"] = img && img->isActiveAndEnabled();
    });
}

}  // namespace spindle
