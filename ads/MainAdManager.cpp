/*
 * Fetches a JSON document at start, turns it into unit identifiers and a live-network key, and
 * routes the game's advert requests to one of two adapters. Control runs from Start through
 * DownloadConfig and ParseConfig to LoadingStep; mainKey starts empty, and with it the load calls
 * do nothing. Loads follow mainKey, but shows follow the counters that the adapters write, so an
 * advert fetched by a fail-over is shown by the network that fetched it. The adapters report back
 * through FullScreenOpened, FullScreenClosed and UserReward, which pass the news to the round and
 * the wallet.
 */
#include "ads/MainAdManager.h"

#include <nlohmann/json.hpp>

#include "ads/AdmobAdManager.h"
#include "ads/FacebookAdManager.h"
#include "gameplay/GameManager.h"
#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"
#include "progress/CoinCounter.h"

namespace spindle {

namespace {

constexpr int kRewardCoins = 15;
// The configuration object sits two levels down; nothing deeper than this is kept while parsing, so
// a document of endlessly nested arrays costs no more than a flat one.
constexpr int kDepthKept = 8;

void Report(const std::string& why) {
    engine::Log::Warning("Ad configuration unusable (" + why + "): the game goes on without adverts");
}

}  // namespace

void MainAdManager::OnCreate() {
    _instance.ClaimIfEmpty(this);
}

void MainAdManager::Start() {
    // A second ad front downloads too; only the instance is asked for adverts.
    StartCoroutine(DownloadConfig());
}

// Touches no member, so a document can be checked without changing the running configuration.
std::optional<MainAdManager::Config> MainAdManager::ParseConfig(const std::string& body, std::string* why) {
    using Json = nlohmann::ordered_json;
    // Lets each failing check leave in one statement. A null `why` is allowed and simply drops the
    // reason.
    auto fail = [&](std::string text) -> std::optional<Config> {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    Json root;
    try {
        // The callback returns false for anything nested deeper than 8, which makes the parser
        // discard it. The root has depth 0 and the configuration's values depth 3, so they are
        // kept. Broken syntax still throws, whatever its depth.
        root = Json::parse(body, [](int depth, Json::parse_event_t, Json&) { return depth <= kDepthKept; });
    } catch (const Json::exception&) {
        // An empty body fails to parse as well; it only gets a clearer reason.
        return fail(body.empty() ? "empty document" : "not JSON");
    }
    // Found by position: the first member of the root, then the first member of that.
    const Json* level = &root;
    // Two steps down: in {"data":[{"LiveAds":"Admob"}]} the first goes from the root to the array,
    // the second to the object inside. "First" means first in the text, because ordered_json keeps
    // the written order; the plain json type would sort the keys and might pick another member.
    for (const char* what : {"the document's root", "its first member"}) {
        // The kind is checked before emptiness because a number or string is not empty() in this
        // library, and its begin() would yield the value itself.
        if (!level->is_object() && !level->is_array())
            return fail(std::string(what) + " is neither an object nor an array");
        // An empty container has no first member, so begin() must not be dereferenced.
        if (level->empty()) return fail(std::string(what) + " is empty");
        level = &*level->begin();
    }
    // Looking up a key in an array finds nothing, so without this check an array would pass as a
    // configuration with eight empty values.
    if (!level->is_object()) return fail("the configuration is not an object");
    Config c;
    // Keys match exactly, including case: the rewarded key starts with "Fb_", its two neighbours
    // with "FB_".
    const std::pair<const char*, std::string*> members[] = {
        {"LiveAds", &c.liveAds},
        {"AdMob_BannerID", &c.admobBanner},
        {"AdMob_InterstitialID", &c.admobInterstitial},
        {"AdMob_Rewarded", &c.admobRewarded},
        {"AdMob_AppOpen", &c.admobAppOpen},
        {"FB_BannerID", &c.fbBanner},
        {"FB_InterstitialID", &c.fbInterstitial},
        {"Fb_Rewarded", &c.fbRewarded},
    };
    for (const auto& [key, field] : members) {
        auto it = level->find(key);
        if (it == level->end()) continue;  // a missing key is an empty identifier
        // One member of another kind costs its own value, not the document: it counts as missing.
        if (!it->is_string()) {
            engine::Log::Warning(std::string("Ad configuration: \"") + key + "\" holds " + it->type_name() +
                                 ", not a string; it counts as absent");
            continue;
        }
        *field = it->get<std::string>();
    }
    // An object with none of the keys still succeeds. The state then becomes Read, but with an
    // empty live key no interstitial or rewarded advert is loaded.
    return c;
}

engine::Coroutine MainAdManager::DownloadConfig() {
    // Each failure ends here, with one warning and the state set. The identifiers and mainKey keep
    // the values they had.
    auto Unusable = [this](const std::string& why) {
        config = ConfigState::Unusable;
        Report(why);
    };
    if (apiURL.empty()) {
        Unusable("no address");
        co_return;
    }
    // The coroutine waits here while the game runs on; until the answer comes the state stays
    // Pending.
    const engine::WebResponse response = co_await engine::WebRequest::Get(apiURL);
    if (!response.ok) {
        Unusable("download failed: " + response.error);
        co_return;
    }
    // The whole body, as the log writes outside text: escaped, and cut when it is very long.
    engine::Log::Info(response.body);
    std::string why;
    const std::optional<Config> c = ParseConfig(response.body, &why);
    if (!c) {
        Unusable(why);
        co_return;
    }
    // All values are stored and the state is set before LoadingStep, which works from these
    // members and not from the parsed result.
    mainKey = c->liveAds;
    admobBanner = c->admobBanner;
    admobInterstitial = c->admobInterstitial;
    admobReward = c->admobRewarded;
    appOpenId = c->admobAppOpen;
    facebookBanner = c->fbBanner;
    facebookInterstitial = c->fbInterstitial;
    facebookReward = c->fbRewarded;
    config = ConfigState::Read;
    LoadingStep();
}

void MainAdManager::LoadingStep() {
    AdmobAdManager* admob = AdmobAdManager::Instance();
    FacebookAdManager* facebook = FacebookAdManager::Instance();
    // Both adapters get their identifiers, not just the live one, because a failed load can be
    // handed to the other. This must come before the loads below, which use them.
    if (admob) {
        admob->bannerId = admobBanner;
        admob->interstitialId = admobInterstitial;
        admob->rewardId = admobReward;
        admob->appOpenId = appOpenId;
    }
    if (facebook) {
        facebook->Banner_Id = facebookBanner;
        facebook->Interstitial_Id = facebookInterstitial;
        facebook->Reward_Id = facebookReward;
    }
    // No banner is requested here; that waits for a call to Load_Banner_Main.
    Load_Interstitial_Main();
    Load_Reward_Main();
    // The app-open advert is always AdMob's, whatever network is live.
    if (admob) admob->RequestAndLoadAppOpenAd();
}

void MainAdManager::Load_Banner_Main() {
    // The comparison is case-sensitive: "facebook" or an unknown name loads nothing and gives no
    // error.
    if (mainKey == "Admob") {
        if (AdmobAdManager* admob = AdmobAdManager::Instance()) admob->Load_Banner_Admob();
    } else if (mainKey == "Facebook") {
        if (FacebookAdManager* facebook = FacebookAdManager::Instance()) facebook->Load_Banner_Facebook();
    }
}

void MainAdManager::Load_Interstitial_Main() {
    if (mainKey == "Admob") {
        if (AdmobAdManager* admob = AdmobAdManager::Instance()) admob->Load_Interstitial_Admob();
    } else if (mainKey == "Facebook") {
        if (FacebookAdManager* facebook = FacebookAdManager::Instance())
            facebook->Load_Interstitial_Facebook();
    }
}

void MainAdManager::Load_Reward_Main() {
    if (mainKey == "Admob") {
        engine::Log::Info("Enter The Admob Reward");
        if (AdmobAdManager* admob = AdmobAdManager::Instance()) admob->Load_Reward_Admob();
    } else if (mainKey == "Facebook") {
        if (FacebookAdManager* facebook = FacebookAdManager::Instance()) facebook->Load_Reward_Facebook();
    }
}

void MainAdManager::Show_Interstitial_Main() {
    // Follows the counter, not mainKey. With "Facebook" live, a load writes 2; if it fails and
    // AdMob takes over, the counter becomes 1 and the show goes to AdMob. At 0 nothing has been
    // requested, so nothing is shown.
    if (noAdNoInterstitial == 2) {
        if (FacebookAdManager* facebook = FacebookAdManager::Instance())
            facebook->Show_Interstitial_Facebook();
    } else if (noAdNoInterstitial == 1) {
        if (AdmobAdManager* admob = AdmobAdManager::Instance()) admob->Show_Interstitial_Admob();
    }
}

void MainAdManager::Show_Reward_Main() {
    if (noAdNoReward == 2) {
        if (FacebookAdManager* facebook = FacebookAdManager::Instance()) facebook->Show_Reward_Facebook();
    } else if (noAdNoReward == 1) {
        engine::Log::Info("Enter The Admob Reward");
        if (AdmobAdManager* admob = AdmobAdManager::Instance()) admob->Show_Reward_Admob();
    }
}

void MainAdManager::Destory_Banner_Main() {
    // The counter names the network whose banner was requested last, so the removal reaches it
    // even if another network is live.
    if (noAdNoBanner == 2) {
        if (FacebookAdManager* facebook = FacebookAdManager::Instance()) facebook->Destroy_Banner_Facebook();
    } else if (noAdNoBanner == 1) {
        if (AdmobAdManager* admob = AdmobAdManager::Instance()) admob->Destory_Banner_Admob();
    }
}

void MainAdManager::UserReward() {
    engine::Log::Info("Earn User Reward");
    // Counts rewards, not coins, and goes up even without a wallet: three rewards give 3 here and
    // add 45 coins to a wallet that is present.
    ++rewardsGranted;
    if (CoinCounter* wallet = CoinCounter::Instance()) wallet->AddCoins(kRewardCoins);
}

bool MainAdManager::IsLoadedReward() const {
    // Both networks are asked whatever mainKey says, since a fail-over may have loaded the video
    // on the one that is not live.
    if (const AdmobAdManager* admob = AdmobAdManager::Instance(); admob && admob->Reward_Check_Admob())
        return true;
    const FacebookAdManager* facebook = FacebookAdManager::Instance();
    return facebook && facebook->isLoadedvideo;
}

void MainAdManager::FullScreenOpened(bool isReward) {
    // Set before the round is told, so code that runs inside AdVisible already sees
    // FullScreenShowing() as true. FullScreenClosed keeps the same order with false.
    fullScreenShowing = true;
    if (GameManager* round = GameManager::Instance()) round->AdVisible(isReward);
}

void MainAdManager::FullScreenClosed(bool isReward) {
    fullScreenShowing = false;
    if (GameManager* round = GameManager::Instance()) round->AdUnVisible(isReward);
}

}  // namespace spindle
