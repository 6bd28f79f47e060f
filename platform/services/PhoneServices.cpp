#include "platform/services/PhoneServices.h"

#include <algorithm>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/NativeMessages.h"
#include "platform/services/AdScreenView.h"

namespace engine {

PhoneServices::PhoneServices(Engine& engine)
    : engine_(engine),
      device_(Device::Of(engine)),
      timers_([this] { return device_.RealElapsed(); }),
      review_(timers_) {
    auto adEnv = [this](std::string network, AdSimulator::Delivery delivery, uint32_t salt) {
        AdSimulator::Environment e;
        e.network = std::move(network);
        e.delivery = delivery;
        e.now = [this] { return device_.RealElapsed(); };
        e.synchronousWorker = device_.headless();
        e.seed = engine_.config().seed ^ salt;
        e.screen = &adScreen_;
        e.dpi = [this] { return engine_.app().screenDpi; };
        e.inBackground = [this] { return engine_.app().inBackground; };
        e.online = [this] { return engine_.app().reachability != NetworkReachability::NotReachable; };
        return e;
    };
    // The mobile ads SDK may call back from its own thread; Audience Network answers registered
    // adverts on the main thread.
    mobileAds_ = std::make_unique<AdSimulator>(adEnv("AdMob", AdSimulator::Delivery::Worker, 0xAD30B));
    audience_ =
        std::make_unique<AdSimulator>(adEnv("Audience Network", AdSimulator::Delivery::MainThread, 0xFA4));

    appEvents_ = engine_.SubscribeAppEvents([this](AppEvent e) {
        if (e == AppEvent::Background) mobileAds_->NotifyAppState(false);
        if (e == AppEvent::Foreground) mobileAds_->NotifyAppState(true);
    });
}

PhoneServices::~PhoneServices() {
    engine_.UnsubscribeAppEvents(appEvents_);
    // The callback threads stop while the device's main-thread queue still takes their work.
    mobileAds_.reset();
    audience_.reset();
}

PhoneServices& PhoneServices::Of(Engine& engine) {
    if (PhoneServices* v = engine.GetSystem<PhoneServices>()) return *v;
    return engine.AddSystem<PhoneServices>(engine);
}

PhoneServices& PhoneServices::Current() {
    return Of(Engine::Current());
}

std::string PhoneServices::Install(Engine& engine, const PhoneServiceOptions& options) {
    return Of(engine).Configure(options);
}

void PhoneServices::SetHeadless(bool headless) {
    mobileAds_->SetSynchronousWorker(headless);
    audience_->SetSynchronousWorker(headless);
}

std::string PhoneServices::Configure(const PhoneServiceOptions& options) {
    // Check everything before changing anything.
    std::optional<AdNetworksConfig> ads;
    if (!options.adNetworksConfig.empty()) {
        std::string why;
        ads = AdNetworksConfig::Load(options.adNetworksConfig, &why);
        // As with the other data files, a damaged one costs its settings, not the game.
        if (!ads) Log::Error("advert networks: " + why + "; the networks keep their defaults");
    }
    std::optional<ReviewBehaviour> review;
    if (!options.reviewConfig.empty()) {
        std::string why;
        review = ReviewBehaviour::Load(options.reviewConfig, &why);
        if (!review) Log::Error("review service: " + why + "; the service keeps its defaults");
    }
    SetHeadless(device_.headless());
    if (ads) {
        mobileAds_->SetBehaviour(ads->mobileAds);
        audience_->SetBehaviour(ads->audienceNetwork);
    }
    if (review) review_.SetBehaviour(*review);
    return "";
}

void PhoneServices::Input() {
    timers_.Step();
    mobileAds_->Step();
    audience_->Step();
    FollowScreen();
}

void PhoneServices::FollowScreen() {
    const bool anything = adScreen_.fullScreen() || !adScreen_.banners().empty();
    if (anything && !view_.get()) view_ = AdScreenView::Create(adScreen_)->sceneObject();

    // The mediation layer tells the game of each banner it puts on screen, as the native side does,
    // so the game can place its backdrop behind it. Nothing is allocated while the banners stay.
    const std::vector<AdScreen::Banner>& banners = adScreen_.banners();
    bool same = banners.size() == bannersSeen_.size();
    for (size_t i = 0; same && i < banners.size(); ++i) same = banners[i].id == bannersSeen_[i];
    if (same) return;
    for (const AdScreen::Banner& b : banners)
        if (std::find(bannersSeen_.begin(), bannersSeen_.end(), b.id) == bannersSeen_.end())
            NativeMessages::Send("CallBackSDK", "ForwardEvent", "name=bannerAdLoaded\nadUnitId=" + b.unitId);
    bannersSeen_.clear();
    for (const AdScreen::Banner& b : banners) bannersSeen_.push_back(b.id);
}

}  // namespace engine
