/*
 * Answers loads and shows as a mobile ads SDK would, with banners in BannerState and full-screen
 * adverts in FullScreenState. Both take their load answer from DecideLoad at the call and tell it
 * after the latency. A banner is one lasting object that can load, hide and show many times; a
 * full-screen advert is made by its successful load and can be shown once, from ShowWithReward
 * through Open to Close, with EarnReward between for the rewarded kinds. Timer steps and
 * deliveries hold the state or its events, not the handle the game uses, so they still run when
 * the game has dropped that.
 */
#include "platform/services/MobileAds.h"

#include <algorithm>
#include <mutex>

#include "platform/device/MainThreadExecutor.h"
#include "platform/services/AdSimulator.h"
#include "platform/services/PhoneServices.h"

namespace engine::mobileads {

namespace detail {

struct BannerState {
    AdSimulator* sim = nullptr;
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    std::shared_ptr<BannerViewEvents> events = std::make_shared<BannerViewEvents>();
    uint64_t id = 0;

    std::mutex mutex;
    // The hidden flag is the game's wish and loaded the network's answer; the strip goes up when
    // the advert is loaded, not hidden and not destroyed.
    bool destroyed = false, hidden = false, loaded = false;
    uint64_t loadSerial = 0;  // a newer load makes older answers void
};

struct FullScreenState {
    AdSimulator* sim = nullptr;
    AdKind kind = AdKind::Interstitial;
    std::string unitId;
    AdKindBehaviour behaviour;  // as it was when the advert loaded
    std::shared_ptr<FullScreenAdEvents> events = std::make_shared<FullScreenAdEvents>();

    std::mutex mutex;
    // The shown flag is set when a show is accepted and is not cleared again, even if that show
    // then fails.
    bool shown = false, destroyed = false, closed = false;
    uint64_t screenId = 0;
    std::function<void(const Reward&)> onReward;
    RealTimeTimers::Id rewardTimer = 0, closeTimer = 0, earlyTimer = 0;
};

}  // namespace detail

namespace {

using detail::BannerState;
using detail::FullScreenState;

// Made on first use by the simulator's extension(). It has its own mutex because the simulator's
// lock is already released when extension() returns the reference.
struct SdkExtension : AdSimulator::Extension {
    std::mutex mutex;
    bool pauseOnBackground = false;
    RequestConfiguration configuration;
};

AdSimulator& Sim() {
    return PhoneServices::Current().mobileAds();
}

std::string Describe(const AdRequest& r) {
    std::string out;
    // Keywords puzzle and ball give " keywords=puzzle,ball"; a request without keywords adds
    // nothing to the record line.
    for (const auto& k : r.keywords()) out += (out.empty() ? " keywords=" : ",") + k;
    return out;
}

// What a load will answer: an advert (no error, not empty), an error, or neither.
struct LoadOutcome {
    std::optional<LoadAdError> error;
    bool empty = false;
};

LoadOutcome DecideLoad(AdSimulator& sim, const AdKindBehaviour& b, const std::string& unitId) {
    LoadOutcome out;
    auto fail = [&](int code, std::string message) {
        LoadAdError e;
        e.code = code;
        e.message = std::move(message);
        out.error = e;
    };
    // The first reason that applies wins. A load that is refused or empty for an earlier one makes
    // no fill draw, which keeps the random sequence for the loads that need it.
    if (sim.behaviour().checkUnitIds && !IsAdUnitId(unitId))
        fail(LoadAdError::kInvalidRequest,
             "Invalid request: the ad unit ID \"" + unitId + "\" is not valid.");
    else if (!sim.online())
        fail(LoadAdError::kNetworkError, "Network error.");
    else if (!b.loadError.empty())
        fail(b.loadErrorCode, b.loadError);
    else if (b.emptyResult)
        out.empty = true;
    else if (!sim.DrawFill(b.fillRate))
        fail(LoadAdError::kNoFill, "No fill.");
    return out;
}

void ShowStrip(const std::shared_ptr<BannerState>& s) {
    AdScreen::Banner strip;
    strip.id = s->id;
    strip.network = s->sim->network();
    strip.unitId = s->unitId;
    // At 320 dpi the scale is 2, so a height of 50 becomes 100 pixels; at 160 dpi units and pixels
    // are equal.
    float scale = s->sim->dpi() / 160.f;
    strip.widthPixels = s->size.width * scale;
    strip.heightPixels = s->size.height * scale;
    strip.atBottom = s->position == AdPosition::Bottom || s->position == AdPosition::BottomLeft ||
                     s->position == AdPosition::BottomRight;
    s->sim->screen().ShowBanner(std::move(strip));
}

// The screen belongs to the main thread; a call from elsewhere is handed there.
void OnMain(std::function<void()> fn) {
    if (MainThreadExecutor::IsMainThread())
        fn();
    else
        MainThreadExecutor::Run(std::move(fn));
}

// Each load answers its callback once, in one of three ways: an advert, an error, or null with no
// error for an empty result. The answer is decided at the call, so settings or network changes
// during the latency have no effect on it. The Ad type must be constructible from a shared
// FullScreenState.
template <class Ad>
void LoadFullScreen(AdKind kind, const std::string& unitId, const AdRequest& request,
                    std::function<void(std::shared_ptr<Ad>, std::optional<LoadAdError>)> callback,
                    const std::string& extra = "") {
    AdSimulator& sim = Sim();
    AdKindBehaviour b = sim.Kind(kind);
    sim.Record(std::string("load ") + AdKindName(kind) + " " + unitId + extra + Describe(request));
    LoadOutcome outcome = DecideLoad(sim, b, unitId);
    AdSimulator* simp = &sim;
    sim.Schedule(b.loadLatency, [simp, kind, unitId, b, outcome, callback] {
        if (outcome.error) {
            simp->Record(std::string("load failed ") + AdKindName(kind) + " " + outcome.error->message);
            simp->Deliver([callback, e = *outcome.error] {
                if (callback) callback(nullptr, e);
            });
            return;
        }
        if (outcome.empty) {
            simp->Record(std::string("load empty ") + AdKindName(kind));
            simp->Deliver([callback] {
                if (callback) callback(nullptr, std::nullopt);
            });
            return;
        }
        auto state = std::make_shared<FullScreenState>();
        state->sim = simp;
        state->kind = kind;
        state->unitId = unitId;
        // The same copy that decided the load also governs the show, the reward and the payment.
        state->behaviour = b;
        auto ad = std::make_shared<Ad>(state);
        simp->Record(std::string("loaded ") + AdKindName(kind) + " " + unitId);
        // Nothing here keeps the advert after this delivery, so it lives on if the callback stores
        // the pointer.
        simp->Deliver([callback, ad] {
            if (callback) callback(ad, std::nullopt);
        });
    });
}

void Close(const std::shared_ptr<FullScreenState>& s, const char* why) {
    uint64_t screenId;
    {
        std::lock_guard lock(s->mutex);
        // The close control, the early close and the end timer compete here; closed is tested and
        // set under one lock, so the game hears of one close. With screenId 0 nothing is on the
        // screen yet.
        if (s->closed || s->screenId == 0) return;
        s->closed = true;
        screenId = s->screenId;
    }
    AdSimulator& sim = *s->sim;
    // An early close at 3 seconds cancels a reward due at 5, so it is not paid.
    sim.Cancel(s->rewardTimer);
    sim.Cancel(s->closeTimer);
    sim.Cancel(s->earlyTimer);
    sim.screen().HideFullScreen(screenId);
    sim.Record(std::string("closed ") + AdKindName(s->kind) + " (" + why + ")");
    auto events = s->events;
    sim.Deliver([events] { events->closed.Raise(); });
}

void EarnReward(const std::shared_ptr<FullScreenState>& s) {
    std::function<void(const Reward&)> onReward;
    {
        std::lock_guard lock(s->mutex);
        if (s->closed) return;
        // Copied out so that the handler is called with the mutex free; it may call CanShowAd,
        // which takes it.
        onReward = s->onReward;
    }
    AdSimulator& sim = *s->sim;
    Reward r{s->behaviour.rewardType, s->behaviour.rewardAmount};
    sim.screen().MarkRewardEarned(s->screenId);
    sim.Record(std::string("reward ") + AdKindName(s->kind) + " " + r.type + " " + std::to_string(r.amount));
    if (onReward) sim.Deliver([onReward, r] { onReward(r); });
}

void Click(const std::shared_ptr<FullScreenState>& s) {
    s->sim->Record(std::string("clicked ") + AdKindName(s->kind));
    auto events = s->events;
    s->sim->Deliver([events] { events->clicked.Raise(); });
}

void FailToShow(const std::shared_ptr<FullScreenState>& s, int code, std::string message) {
    AdError e;
    e.code = code;
    e.message = std::move(message);
    s->sim->Record(std::string("show failed ") + AdKindName(s->kind) + " " + e.message);
    auto events = s->events;
    s->sim->Deliver([events, e] { events->failedToShow.Raise(e); });
}

// The show itself, on the main thread's step after Show was asked.
void Open(const std::shared_ptr<FullScreenState>& s, std::optional<std::pair<int, std::string>> refused) {
    AdSimulator& sim = *s->sim;
    const AdKindBehaviour& b = s->behaviour;
    // A refusal found in ShowWithReward is reported here, a step later, so it reaches the game by
    // the same event as the failures found now.
    if (refused) return FailToShow(s, refused->first, refused->second);
    if (!b.showError.empty()) return FailToShow(s, FullScreenError::kInternalError, b.showError);
    // Background and busy are asked at this point because they are questions for the main thread,
    // and ShowWithReward does not ask them.
    if (sim.inBackground())
        return FailToShow(s, FullScreenError::kAppNotForeground,
                          "The app must be in the foreground to show an ad.");
    if (sim.screen().busy())
        return FailToShow(s, FullScreenError::kInternalError, "Another full-screen ad is already showing.");

    bool rewarded = s->kind == AdKind::Rewarded || s->kind == AdKind::RewardedInterstitial;
    AdScreen::FullScreen fs;
    fs.id = sim.NextId();
    fs.network = sim.network();
    fs.kind = s->kind;
    fs.unitId = s->unitId;
    fs.shownAt = sim.now();
    fs.closesAt = fs.shownAt + b.closeAfter;
    fs.rewarded = rewarded;
    {
        std::lock_guard lock(s->mutex);
        // Set before the close control can be pressed, since Close turns away an advert whose
        // screenId is 0.
        s->screenId = fs.id;
    }
    std::weak_ptr<FullScreenState> weak = s;
    sim.screen().ShowFullScreen(
        fs,
        [weak] {
            if (auto st = weak.lock()) Close(st, "close control");
        },
        [weak] {
            if (auto st = weak.lock()) Click(st);
        });
    sim.Record(std::string("opened ") + AdKindName(s->kind) + " " + s->unitId);
    auto events = s->events;
    sim.Deliver([events] { events->opened.Raise(); });
    sim.Deliver([events] { events->impressionRecorded.Raise(); });
    if (b.paidMicros > 0) {
        AdValue v{b.currency, b.paidMicros, AdValue::Precision::Precise};
        sim.Deliver([events, v] { events->paid.Raise(v); });
    }
    if (b.click) Click(s);

    // Scheduled in this order so that a reward due when the advert closes comes before the close.
    RealTimeTimers::Id reward = 0, early = 0;
    // With a reward after 30 seconds and a close after 10 the step runs at 10, so an advert
    // watched to its end has paid.
    if (rewarded) reward = sim.Schedule(std::min(b.rewardAfter, b.closeAfter), [s] { EarnReward(s); });
    if (b.earlyCloseAfter >= 0)
        early = sim.Schedule(b.earlyCloseAfter, [s] { Close(s, "closed early by the player"); });
    RealTimeTimers::Id close = sim.Schedule(b.closeAfter, [s] { Close(s, "ended"); });
    std::lock_guard lock(s->mutex);
    s->rewardTimer = reward;
    s->earlyTimer = early;
    s->closeTimer = close;
}

}  // namespace

const char* AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

bool IsAdUnitId(const std::string& id) {
    const std::string prefix = "ca-app-pub-";
    // "ca-app-pub-12/34" passes. "ca-app-pub-/34" and "ca-app-pub-12/" lack a number, and a second
    // slash fails the digit test. An id shorter than the prefix compares unequal here.
    if (id.compare(0, prefix.size(), prefix) != 0) return false;
    size_t slash = id.find('/', prefix.size());
    if (slash == std::string::npos || slash == prefix.size() || slash + 1 == id.size()) return false;
    for (size_t i = prefix.size(); i < id.size(); ++i)
        if (i != slash && (id[i] < '0' || id[i] > '9')) return false;
    return true;
}

// ---------------------------------------------------------------- SDK-wide

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    auto& ext = Sim().extension<SdkExtension>();
    std::lock_guard lock(ext.mutex);
    ext.pauseOnBackground = pause;
}

bool MobileAds::iOSAppPauseOnBackground() {
    auto& ext = Sim().extension<SdkExtension>();
    std::lock_guard lock(ext.mutex);
    return ext.pauseOnBackground;
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    auto& sim = Sim();
    std::string ids;
    for (const auto& id : configuration.testDeviceIds) ids += (ids.empty() ? "" : ",") + id;
    sim.Record("request configuration test devices=" + ids);
    auto& ext = sim.extension<SdkExtension>();
    std::lock_guard lock(ext.mutex);
    ext.configuration = configuration;
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
    auto& ext = Sim().extension<SdkExtension>();
    std::lock_guard lock(ext.mutex);
    return ext.configuration;
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    AdSimulator& sim = Sim();
    sim.Record("initialize");
    AdSimulator* simp = &sim;
    sim.Schedule(sim.behaviour().initLatency, [simp, onComplete] {
        // The flag is set before the callback goes out, so IsInitialized is already true inside
        // it.
        simp->SetInitialized(true);
        simp->Record("initialized");
        simp->Deliver([onComplete] {
            if (onComplete) onComplete(InitializationStatus{true});
        });
    });
}

bool MobileAds::IsInitialized() {
    return Sim().initialized();
}

void MobileAds::OpenAdInspector(std::function<void(const std::optional<AdInspectorError>&)> onClosed) {
    AdSimulator& sim = Sim();
    sim.Record("ad inspector");
    AdSimulator* simp = &sim;
    sim.Schedule(0, [simp, onClosed] {
        std::optional<AdInspectorError> error;
        // Asked when the step runs, not at the call, so an initialisation that completes first
        // still counts. With an initialised SDK the closed callback goes out in this same step,
        // without an error.
        if (!simp->initialized()) {
            AdInspectorError e;
            e.code = 0;
            e.message = "The ad inspector needs an initialised SDK.";
            error = e;
        }
        simp->Deliver([onClosed, error] {
            if (onClosed) onClosed(error);
        });
    });
}

void MobileAds::RunOnMainThread(std::function<void()> fn) {
    MainThreadExecutor::Run(std::move(fn));
}

int AppStateEventNotifier::Subscribe(std::function<void(AppState)> handler) {
    // The simulator knows a plain bool; this wrapper turns it into an AppState and lets an empty
    // handler pass. Keep the returned token for Unsubscribe.
    return Sim().SubscribeAppState([handler](bool foreground) {
        if (handler) handler(foreground ? AppState::Foreground : AppState::Background);
    });
}

void AppStateEventNotifier::Unsubscribe(int token) {
    Sim().UnsubscribeAppState(token);
}

// ---------------------------------------------------------------- banner

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : state_(std::make_shared<BannerState>()),
      events_(state_->events),
      OnBannerAdLoaded(events_->loaded),
      OnBannerAdLoadFailed(events_->loadFailed),
      OnAdImpressionRecorded(events_->impressionRecorded),
      OnAdClicked(events_->clicked),
      OnAdFullScreenContentOpened(events_->fullScreenContentOpened),
      OnAdFullScreenContentClosed(events_->fullScreenContentClosed),
      OnAdPaid(events_->paid) {
    // The references above are bound before these fields are filled, which works because
    // BannerState creates its events when it is constructed.
    AdSimulator& sim = Sim();
    state_->sim = &sim;
    state_->unitId = std::move(adUnitId);
    state_->size = size;
    state_->position = position;
    state_->id = sim.NextId();
    sim.Record("banner create " + state_->unitId + " " + std::to_string(size.width) + "x" +
               std::to_string(size.height));
}

BannerView::~BannerView() {
    Destroy();
}

void BannerView::LoadAd(const AdRequest& request) {
    auto s = state_;
    uint64_t serial;
    {
        std::lock_guard lock(s->mutex);
        if (s->destroyed) return;
        // With two loads under way the serial is 2, and the first answer, still carrying 1, is
        // dropped without an event.
        serial = ++s->loadSerial;
    }
    AdSimulator& sim = *s->sim;
    AdKindBehaviour b = sim.Kind(AdKind::Banner);
    sim.Record("load banner " + s->unitId + Describe(request));
    LoadOutcome outcome = DecideLoad(sim, b, s->unitId);
    // A banner has no way to answer with nothing, as the full-screen callbacks do, so an empty
    // result becomes a no-fill error.
    if (outcome.empty)
        outcome.error = LoadAdError{{LoadAdError::kNoFill, "com.google.android.gms.ads", "No fill."}};
    sim.Schedule(b.loadLatency, [s, serial, outcome, b] {
        AdSimulator& sm = *s->sim;
        bool show;
        {
            std::lock_guard lock(s->mutex);
            if (s->destroyed || s->loadSerial != serial) return;
            // A failed reload leaves loaded alone, so a banner that loaded before can still be
            // shown.
            if (!outcome.error) s->loaded = true;
            show = !s->hidden;
        }
        auto events = s->events;
        if (outcome.error) {
            sm.Record("load failed banner " + outcome.error->message);
            sm.Deliver([events, e = *outcome.error] { events->loadFailed.Raise(e); });
            return;
        }
        sm.Record("loaded banner " + s->unitId);
        // The strip goes up before the game hears of it, so a Hide called from the loaded handler
        // comes after it and takes it down.
        if (show) ShowStrip(s);
        sm.Deliver([events] { events->loaded.Raise(); });
        // A hidden banner reports that it loaded, but no impression, payment or click, since it
        // was not put on the screen.
        if (!show) return;
        sm.Deliver([events] { events->impressionRecorded.Raise(); });
        if (b.paidMicros > 0) {
            AdValue v{b.currency, b.paidMicros, AdValue::Precision::Precise};
            sm.Deliver([events, v] { events->paid.Raise(v); });
        }
        if (b.click) {
            // A tap on the banner opens its landing page over the game, which the player closes.
            sm.Record("clicked banner");
            sm.Deliver([events] { events->clicked.Raise(); });
            sm.Deliver([events] { events->fullScreenContentOpened.Raise(); });
            // This step does not test destroyed, so an opened event gets its closed event even if
            // the banner is destroyed meanwhile.
            sm.Schedule(b.closeAfter, [s, events] {
                s->sim->Deliver([events] { events->fullScreenContentClosed.Raise(); });
            });
        }
    });
}

void BannerView::Show() {
    auto s = state_;
    {
        std::lock_guard lock(s->mutex);
        // Cleared even when nothing has loaded yet, so that the answer, when it comes, puts the
        // strip up.
        s->hidden = false;
        if (s->destroyed || !s->loaded) return;
    }
    OnMain([s] {
        std::lock_guard lock(s->mutex);
        // Asked again because Hide or Destroy may come between the call and this work. The mutex
        // is held here, so ShowStrip must not lock it.
        if (!s->destroyed && !s->hidden) ShowStrip(s);
    });
}

void BannerView::Hide() {
    auto s = state_;
    {
        std::lock_guard lock(s->mutex);
        s->hidden = true;
    }
    OnMain([s] { s->sim->screen().HideBanner(s->id); });
}

void BannerView::Destroy() {
    auto s = state_;
    {
        std::lock_guard lock(s->mutex);
        if (s->destroyed) return;
        s->destroyed = true;
    }
    s->sim->Record("banner destroy " + s->unitId);
    OnMain([s] { s->sim->screen().HideBanner(s->id); });
}

bool BannerView::IsDestroyed() const {
    std::lock_guard lock(state_->mutex);
    return state_->destroyed;
}

float BannerView::GetHeightInPixels() const {
    // Needs no loaded advert: a height of 50 at 240 dpi is 75 pixels.
    return state_->size.height * state_->sim->dpi() / 160.f;
}
float BannerView::GetWidthInPixels() const {
    return state_->size.width * state_->sim->dpi() / 160.f;
}
const std::string& BannerView::GetAdUnitID() const {
    return state_->unitId;
}

// ---------------------------------------------------------------- full-screen adverts

FullScreenAd::FullScreenAd(std::shared_ptr<detail::FullScreenState> state)
    : state_(std::move(state)),
      events_(state_->events),
      OnAdFullScreenContentOpened(events_->opened),
      OnAdFullScreenContentClosed(events_->closed),
      OnAdImpressionRecorded(events_->impressionRecorded),
      OnAdClicked(events_->clicked),
      OnAdFullScreenContentFailed(events_->failedToShow),
      OnAdPaid(events_->paid) {}

FullScreenAd::~FullScreenAd() = default;

bool FullScreenAd::CanShowAd() const {
    std::lock_guard lock(state_->mutex);
    // True from the moment the load hands the advert over. It does not ask about the background,
    // the screen or a configured show error, so a show may still fail.
    return !state_->shown && !state_->destroyed;
}

void FullScreenAd::Destroy() {
    auto s = state_;
    {
        std::lock_guard lock(s->mutex);
        if (s->destroyed) return;
        // This is a mark: a show already accepted runs on to its close, while later ones are
        // refused with kAdNotReady.
        s->destroyed = true;
    }
    s->sim->Record(std::string("destroy ") + AdKindName(s->kind));
}

const std::string& FullScreenAd::GetAdUnitID() const {
    return state_->unitId;
}

Reward FullScreenAd::RewardItem() const {
    return Reward{state_->behaviour.rewardType, state_->behaviour.rewardAmount};
}

void FullScreenAd::ShowWithReward(std::function<void(const Reward&)> onReward) {
    auto s = state_;
    std::optional<std::pair<int, std::string>> refused;
    {
        std::lock_guard lock(s->mutex);
        if (s->destroyed)
            refused.emplace(FullScreenError::kAdNotReady, "The ad has been destroyed.");
        else if (s->shown)
            refused.emplace(FullScreenError::kAdReused, "The ad has already been shown.");
        else {
            // A refused call stores nothing, so it cannot replace the reward handler of the show
            // in progress.
            s->shown = true;
            s->onReward = std::move(onReward);
        }
    }
    s->sim->Record(std::string("show ") + AdKindName(s->kind) + " " + s->unitId);
    // The zero delay moves the opening, and any failure, out of this call and into the timers'
    // step.
    s->sim->Schedule(0, [s, refused] { Open(s, refused); });
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    LoadFullScreen<InterstitialAd>(AdKind::Interstitial, adUnitId, request, std::move(callback));
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    LoadFullScreen<RewardedAd>(AdKind::Rewarded, adUnitId, request, std::move(callback));
}

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                                  LoadCallback callback) {
    LoadFullScreen<RewardedInterstitialAd>(AdKind::RewardedInterstitial, adUnitId, request,
                                           std::move(callback));
}

void AppOpenAd::Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback) {
    // The orientation goes into the record line and has no effect on the load.
    LoadFullScreen<AppOpenAd>(AdKind::AppOpen, adUnitId, request, std::move(callback),
                              orientation == ScreenOrientation::Portrait ? " portrait" : " landscape");
}

}  // namespace engine::mobileads
