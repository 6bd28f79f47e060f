#pragma once
// The third parties' SDKs the game talks to, simulated: the two advert networks (the mobile ads SDK
// and Audience Network) with the screen their adverts draw on, and the store's in-app review service.
// One per engine, beside the device: it reads the device's real-time clock, follows its headless
// setting, hears the application's moves to the background and back, and at the input step answers
// what the simulated SDKs owe by now.
//
// The application installs it once, after the device (Install); anything that needs it earlier or in
// a test gets one with built-in behaviour. Game code reaches it on the main thread through
// PhoneServices::Current() and the SDK facades of this module.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/device/RealTimeTimers.h"
#include "platform/services/AdScreen.h"
#include "platform/services/AdSimulator.h"
#include "platform/services/ReviewService.h"

namespace engine {

class Device;

struct PhoneServiceOptions {
    std::string adNetworksConfig;  // path of ad_networks.json; empty: built-in behaviour
    std::string reviewConfig;      // path of review_service.json; empty: built-in behaviour
};

class PhoneServices : public EngineSystem {
public:
    explicit PhoneServices(Engine& engine);
    ~PhoneServices() override;
    PhoneServices(const PhoneServices&) = delete;
    PhoneServices& operator=(const PhoneServices&) = delete;

    // The engine's outside services (and its device first), made with built-in behaviour on first use.
    static PhoneServices& Of(Engine& engine);
    // The running engine's (main thread).
    static PhoneServices& Current();
    // Reads the configuration files and follows the device's headless setting. Returns an error
    // text naming the file and what is wrong with it, empty when all is well; on an error nothing
    // changes.
    static std::string Install(Engine& engine, const PhoneServiceOptions& options);
    std::string Configure(const PhoneServiceOptions& options);

    // Headless: the networks' callback threads are waited for, so runs repeat exactly.
    void SetHeadless(bool headless);

    ReviewService& review() { return review_; }
    AdSimulator& mobileAds() { return *mobileAds_; }
    AdSimulator& audienceNetwork() { return *audience_; }
    AdScreen& adScreen() { return adScreen_; }

    // The advert screen's view (made when an advert first shows) and the native mediation layer's
    // word on each banner that comes on screen ("bannerAdLoaded" to the ad-event receiver).
    void Input() override;

private:
    void FollowScreen();

    Engine& engine_;
    Device& device_;
    int appEvents_ = 0;
    RealTimeTimers timers_;
    ReviewService review_;
    AdScreen adScreen_;
    std::unique_ptr<AdSimulator> mobileAds_, audience_;
    Ref<SceneObject> view_;
    std::vector<uint64_t> bannersSeen_;
};

}  // namespace engine
