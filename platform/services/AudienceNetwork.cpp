/*
 * Plays out a network's adverts from load to close. The public classes are thin handles: each
 * holds a shared AdState, and the free functions here do the work on it. Load settles its answer
 * at once and tells it after a delay; Show checks and claims the advert, Open puts it on the
 * screen a step later and sets the timers, and Complete, Close or Dispose takes it from there. The
 * timer steps hold the state, so it outlives a dropped handle, and its flags and serial turn late
 * or doubled steps away. Callbacks go out through Deliver.
 */
#include "platform/services/AudienceNetwork.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/device/MainThreadExecutor.h"
#include "platform/services/AdSimulator.h"
#include "platform/services/PhoneServices.h"

namespace engine::audience {

namespace detail {

// The public constructors set one of the three event pointers, according to the kind, and the
// raising functions below test each, so one set of functions serves all kinds.
struct AdState {
    AdSimulator* sim = nullptr;
    AdKind kind = AdKind::Interstitial;
    std::string placementId;
    RewardData reward;
    float heightPoints = 50;
    std::shared_ptr<AdViewEvents> banner;
    std::shared_ptr<InterstitialAdEvents> interstitial;
    std::shared_ptr<RewardedVideoAdEvents> video;
    uint64_t id = 0;

    std::mutex mutex;
    // Kept beside owner because a destroyed owner also reads as null: such an advert must fall
    // silent, not turn to the SDK's thread like one never registered.
    bool registered = false;
    Ref<SceneObject> owner;  // read on the main thread
    bool disposed = false, loaded = false, shown = false, closed = false, impressionLogged = false;
    uint64_t loadSerial = 0, screenId = 0;
    AdKindBehaviour behaviour;  // as it was when the advert loaded
    RealTimeTimers::Id rewardTimer = 0, closeTimer = 0, earlyTimer = 0;
};

}  // namespace detail

namespace {

using detail::AdState;
using StatePtr = std::shared_ptr<AdState>;

AdSimulator& Sim() {
    return PhoneServices::Current().audienceNetwork();
}

StatePtr NewState(AdKind kind, std::string placementId) {
    auto s = std::make_shared<AdState>();
    AdSimulator& sim = Sim();
    s->sim = &sim;
    s->kind = kind;
    s->placementId = std::move(placementId);
    s->id = sim.NextId();
    return s;
}

// Registered adverts answer on the main thread while their object lives; the others on the SDK's thread.
void Deliver(const StatePtr& s, std::function<void()> fn) {
    bool registered;
    Ref<SceneObject> owner;
    {
        std::lock_guard lock(s->mutex);
        registered = s->registered;
        owner = s->owner;
    }
    if (!registered) {
        s->sim->DeliverOn(AdSimulator::Delivery::Worker, std::move(fn));
        return;
    }
    // The owner is tested when the callback runs, not when it is handed over, so an object
    // destroyed in between gets nothing.
    s->sim->DeliverOn(AdSimulator::Delivery::MainThread, [owner, fn] {
        if (owner.get()) fn();
    });
}

void OnMain(std::function<void()> fn) {
    if (MainThreadExecutor::IsMainThread())
        fn();
    else
        MainThreadExecutor::Run(std::move(fn));
}

const char* Name(AdKind k) {
    return k == AdKind::Rewarded ? "rewarded video" : AdKindName(k);
}

void Register(const StatePtr& s, SceneObject* owner) {
    {
        std::lock_guard lock(s->mutex);
        s->registered = owner != nullptr;
        s->owner = owner;
    }
    s->sim->Record(std::string("register ") + Name(s->kind) + " with " + (owner ? owner->name() : "nothing"));
}

void FailLoad(const StatePtr& s, const std::string& message) {
    Deliver(s, [s, message] {
        if (s->banner) s->banner->didFailWithError.Raise(message);
        if (s->interstitial) s->interstitial->didFailWithError.Raise(message);
        if (s->video) s->video->didFailWithError.Raise(message);
    });
}

void Loaded(const StatePtr& s) {
    Deliver(s, [s] {
        if (s->banner) s->banner->didLoad.Raise();
        if (s->interstitial) s->interstitial->didLoad.Raise();
        if (s->video) s->video->didLoad.Raise();
    });
}

void Impression(const StatePtr& s) {
    Deliver(s, [s] {
        if (s->banner) s->banner->willLogImpression.Raise();
        if (s->interstitial) s->interstitial->willLogImpression.Raise();
        if (s->video) s->video->willLogImpression.Raise();
    });
}

void Clicked(const StatePtr& s) {
    s->sim->Record(std::string("clicked ") + Name(s->kind));
    Deliver(s, [s] {
        if (s->banner) s->banner->didClick.Raise();
        if (s->interstitial) s->interstitial->didClick.Raise();
        if (s->video) s->video->didClick.Raise();
    });
}

void Load(const StatePtr& s) {
    uint64_t serial;
    {
        std::lock_guard lock(s->mutex);
        if (s->disposed) return;
        // Loads may overlap, and the last one counts. If a second call comes before the first
        // answers, the serial goes from 1 to 2; the first timer still holds 1, finds 2 and returns
        // without a callback.
        serial = ++s->loadSerial;
        // A new load clears the marks of the last show, so the same object can be shown again once
        // this load succeeds.
        s->loaded = s->shown = s->closed = s->impressionLogged = false;
    }
    AdSimulator& sim = *s->sim;
    AdKindBehaviour b = sim.Kind(s->kind);
    // Loading before initialisation has finished is noted in the record and goes ahead all the
    // same.
    sim.Record(std::string("load ") + Name(s->kind) + " " + s->placementId +
               (sim.initialized() ? "" : " (the SDK was not initialised)"));
    std::optional<std::string> error;
    // The first reason that applies wins, and it is fixed now though told later: losing the
    // network during the latency does not change it. The fill draw stands last, so a load refused
    // for another reason uses up no random number.
    if (sim.behaviour().checkUnitIds && !IsPlacementId(s->placementId))
        error = "Invalid placement ID: \"" + s->placementId + "\"";
    else if (!sim.online())
        error = "Network Error";
    else if (!b.loadError.empty())
        error = b.loadError;
    else if (b.emptyResult || !sim.DrawFill(b.fillRate))
        error = "No fill";
    sim.Schedule(b.loadLatency, [s, serial, error, b] {
        {
            std::lock_guard lock(s->mutex);
            if (s->disposed || s->loadSerial != serial) return;
            if (!error) {
                s->loaded = true;
                // The settings are those of the time of the load, so changing the network's
                // behaviour later does not alter how this advert plays out.
                s->behaviour = b;
            }
        }
        if (error) {
            s->sim->Record(std::string("load failed ") + Name(s->kind) + " " + *error);
            FailLoad(s, *error);
        } else {
            s->sim->Record(std::string("loaded ") + Name(s->kind) + " " + s->placementId);
            Loaded(s);
        }
    });
}

void Dispose(const StatePtr& s) {
    uint64_t screenId;
    {
        std::lock_guard lock(s->mutex);
        if (s->disposed) return;
        // From here a pending load answer, Close and Complete all return early, so disposing in
        // mid-show raises no did-close. A second call, such as the destructor's after an explicit
        // Dispose, ends at the test above.
        s->disposed = true;
        s->closed = true;
        screenId = s->screenId;
    }
    AdSimulator& sim = *s->sim;
    sim.Cancel(s->rewardTimer);
    sim.Cancel(s->closeTimer);
    sim.Cancel(s->earlyTimer);
    sim.Record(std::string("dispose ") + Name(s->kind));
    OnMain([s, screenId] {
        s->sim->screen().HideBanner(s->id);
        if (screenId) s->sim->screen().HideFullScreen(screenId);
    });
}

bool IsValid(const StatePtr& s) {
    std::lock_guard lock(s->mutex);
    return !s->disposed;
}

// ---- full-screen adverts

void Close(const StatePtr& s, bool byTimer, const char* why) {
    uint64_t screenId;
    {
        std::lock_guard lock(s->mutex);
        // The close control, the early close and the end timer can all arrive here. Testing and
        // setting closed under one lock lets the first through and stops the rest; a screenId of 0
        // means nothing was opened.
        if (s->closed || s->screenId == 0) return;
        s->closed = true;
        screenId = s->screenId;
    }
    AdSimulator& sim = *s->sim;
    sim.Cancel(s->rewardTimer);
    sim.Cancel(s->closeTimer);
    sim.Cancel(s->earlyTimer);
    sim.screen().HideFullScreen(screenId);
    // The activity can go without the player closing the advert (the system ended it); a close is
    // followed by the activity's end as well.
    bool withoutClose = byTimer && s->behaviour.destroyedWithoutClose;
    sim.Record(std::string(withoutClose ? "activity destroyed " : "closed ") + Name(s->kind) + " (" + why +
               ")");
    // Just the end timer passes byTimer, so a player who uses the close control gets did-close
    // even when the settings have the activity destroyed without one.
    if (!withoutClose) {
        Deliver(s, [s] {
            if (s->interstitial) s->interstitial->didClose.Raise();
            if (s->video) s->video->didClose.Raise();
        });
    }
    Deliver(s, [s] {
        if (s->interstitial) s->interstitial->activityDestroyed.Raise();
        if (s->video) s->video->activityDestroyed.Raise();
    });
}

void Complete(const StatePtr& s) {
    {
        std::lock_guard lock(s->mutex);
        if (s->closed) return;
    }
    AdSimulator& sim = *s->sim;
    sim.screen().MarkRewardEarned(s->screenId);
    sim.Record("complete rewarded video");
    // The video events are used without a test because Open schedules this step for rewarded
    // adverts alone.
    Deliver(s, [s] { s->video->complete.Raise(); });
    const std::string& server = s->behaviour.serverReward;
    // The server's answer follows complete; any text other than these two raises neither event.
    if (server == "succeed")
        Deliver(s, [s] { s->video->didSucceed.Raise(); });
    else if (server == "fail")
        Deliver(s, [s] { s->video->didFail.Raise(); });
}

void Open(const StatePtr& s, bool reserved) {
    AdSimulator& sim = *s->sim;
    // The hold is returned before any early exit below, since an advert disposed of after Show
    // still reaches this step and Show's Reserve needs its one Unreserve.
    if (reserved) sim.screen().Unreserve();
    {
        std::lock_guard lock(s->mutex);
        if (s->disposed) return;
    }
    // Show does not ask this when called off the main thread. It has already returned true by now,
    // so the drop goes into the record and raises no event.
    if (sim.screen().busy()) {
        sim.Record(std::string("show dropped ") + Name(s->kind) + ": another advert covers the screen");
        return;
    }
    const AdKindBehaviour& b = s->behaviour;
    AdScreen::FullScreen fs;
    fs.id = sim.NextId();
    fs.network = sim.network();
    fs.kind = s->kind;
    fs.unitId = s->placementId;
    fs.shownAt = sim.now();
    fs.closesAt = fs.shownAt + b.closeAfter;
    fs.rewarded = s->kind == AdKind::Rewarded;
    {
        std::lock_guard lock(s->mutex);
        // Set before the screen gets the close handler, because Close ignores an advert whose
        // screenId is still 0.
        s->screenId = fs.id;
    }
    // The screen's handlers hold the state weakly, so they do not keep it alive; the timer steps
    // below hold it strongly.
    std::weak_ptr<AdState> weak = s;
    sim.screen().ShowFullScreen(
        fs,
        [weak] {
            if (auto st = weak.lock()) Close(st, false, "close control");
        },
        [weak] {
            if (auto st = weak.lock()) Clicked(st);
        });
    sim.Record(std::string("opened ") + Name(s->kind) + " " + s->placementId);
    Impression(s);
    if (b.click) Clicked(s);

    // A callback just raised may have disposed of the advert before these timers exist. Their
    // steps then find closed set and do nothing.
    RealTimeTimers::Id reward = 0, early = 0;
    if (fs.rewarded) {
        // Watched to its end, a video has earned its reward when it closes; an activity that goes
        // first takes the reward with it.
        double at = b.destroyedWithoutClose ? b.rewardAfter : std::min(b.rewardAfter, b.closeAfter);
        // With a reward after 30 seconds and a close after 20, this gives 20, ahead of the close
        // timer set below. When the activity is destroyed instead it stays 30, and the Close at 20
        // cancels it.
        reward = sim.Schedule(at, [s] { Complete(s); });
    }
    if (b.earlyCloseAfter >= 0)
        early = sim.Schedule(b.earlyCloseAfter, [s] { Close(s, false, "closed early by the player"); });
    RealTimeTimers::Id close = sim.Schedule(b.closeAfter, [s] { Close(s, true, "ended"); });
    std::lock_guard lock(s->mutex);
    s->rewardTimer = reward;
    s->earlyTimer = early;
    s->closeTimer = close;
}

bool Show(const StatePtr& s) {
    AdSimulator& sim = *s->sim;
    std::string refused;
    {
        std::lock_guard lock(s->mutex);
        if (s->disposed)
            refused = "disposed of";
        else if (!s->loaded)
            refused = "not loaded";
        else if (s->shown)
            refused = "shown already";
        else if (!s->behaviour.showError.empty())
            refused = s->behaviour.showError;
    }
    bool onMain = MainThreadExecutor::IsMainThread();
    // The screen is read on the main thread; a call from another thread leaves this question to
    // Open.
    if (refused.empty() && onMain && sim.screen().busy()) refused = "another advert covers the screen";
    if (!refused.empty()) {
        sim.Record(std::string("show refused ") + Name(s->kind) + ": " + refused);
        return false;
    }
    {
        std::lock_guard lock(s->mutex);
        // Claimed now, not in Open, so a second Show before that step is refused.
        s->shown = true;
    }
    if (onMain) sim.screen().Reserve();
    sim.Record(std::string("show ") + Name(s->kind) + " " + s->placementId);
    // A zero delay still waits for the timers' step, so no event is raised inside this call.
    sim.Schedule(0, [s, onMain] { Open(s, onMain); });
    return true;
}

// ---- banner

bool ShowBanner(const StatePtr& s, bool atBottom) {
    bool first;
    {
        std::lock_guard lock(s->mutex);
        if (s->disposed || !s->loaded) return false;
        // Load clears the mark, so each load counts one impression, and one configured click,
        // however often the banner is shown again.
        first = !s->impressionLogged;
        s->impressionLogged = true;
    }
    AdSimulator& sim = *s->sim;
    sim.Record(std::string("show banner ") + s->placementId +
               (atBottom ? " at the bottom" : " at a custom position"));
    OnMain([s, atBottom] {
        {
            std::lock_guard lock(s->mutex);
            // A call from another thread may be carried out after the advert was disposed of, and
            // must then not bring the strip back.
            if (s->disposed) return;
        }
        AdScreen::Banner strip;
        strip.id = s->id;
        strip.network = s->sim->network();
        strip.unitId = s->placementId;
        strip.widthPixels = static_cast<float>(Screen::width());
        // Points are pixels at 160 dpi: 50 points at 320 dpi make 100 pixels.
        strip.heightPixels = s->heightPoints * s->sim->dpi() / 160.f;
        strip.atBottom = atBottom;
        s->sim->screen().ShowBanner(strip);
    });
    if (first) {
        Impression(s);
        if (s->behaviour.click) Clicked(s);
    }
    return true;
}

}  // namespace

bool IsPlacementId(const std::string& id) {
    // "12_34" passes; "_34" and "12_" lack a number; "1_2_3" fails because its second underscore
    // is not a digit.
    size_t us = id.find('_');
    if (us == std::string::npos || us == 0 || us + 1 == id.size()) return false;
    for (size_t i = 0; i < id.size(); ++i)
        if (i != us && (id[i] < '0' || id[i] > '9')) return false;
    return true;
}

void AudienceNetworkAds::Initialize() {
    AdSimulator& sim = Sim();
    sim.Record("initialize");
    AdSimulator* simp = &sim;
    sim.Schedule(sim.behaviour().initLatency, [simp] {
        simp->SetInitialized(true);
        simp->Record("initialized");
    });
}

bool AudienceNetworkAds::IsInitialized() {
    return Sim().initialized();
}

// ---------------------------------------------------------------- banner view

AdView::AdView(std::string placementId, AdSize size)
    : state_(NewState(AdKind::Banner, std::move(placementId))),
      events_(std::make_shared<AdViewEvents>()),
      AdViewDidLoad(events_->didLoad),
      AdViewDidFailWithError(events_->didFailWithError),
      AdViewWillLogImpression(events_->willLogImpression),
      AdViewDidClick(events_->didClick) {
    // The state shares the event set, so a callback still in the queue has something valid to
    // raise after the view is gone.
    state_->banner = events_;
    state_->heightPoints = size == AdSize::BannerHeight90       ? 90.f
                           : size == AdSize::RectangleHeight250 ? 250.f
                                                                : 50.f;
    state_->sim->Record("banner create " + state_->placementId + " height " +
                        std::to_string(static_cast<int>(state_->heightPoints)));
}

AdView::~AdView() {
    // Qualified because the member Dispose hides the free function of that name.
    engine::audience::Dispose(state_);
}
void AdView::Register(SceneObject* owner) {
    engine::audience::Register(state_, owner);
}
void AdView::LoadAd() {
    Load(state_);
}
bool AdView::IsValid() const {
    return engine::audience::IsValid(state_);
}
bool AdView::Show(AdPosition position) {
    return ShowBanner(state_, position == AdPosition::Bottom);
}
bool AdView::Show(double /*y*/) {
    return ShowBanner(state_, false);
}
void AdView::Dispose() {
    engine::audience::Dispose(state_);
}
const std::string& AdView::PlacementId() const {
    return state_->placementId;
}

// ---------------------------------------------------------------- full-screen adverts

FullScreenAd::FullScreenAd(std::shared_ptr<detail::AdState> state) : state_(std::move(state)) {}
FullScreenAd::~FullScreenAd() = default;
void FullScreenAd::Register(SceneObject* owner) {
    engine::audience::Register(state_, owner);
}
void FullScreenAd::LoadAd() {
    Load(state_);
}
bool FullScreenAd::IsValid() const {
    return engine::audience::IsValid(state_);
}
bool FullScreenAd::Show() {
    return engine::audience::Show(state_);
}
void FullScreenAd::Dispose() {
    engine::audience::Dispose(state_);
}
const std::string& FullScreenAd::PlacementId() const {
    return state_->placementId;
}

InterstitialAd::InterstitialAd(std::string placementId)
    : FullScreenAd(NewState(AdKind::Interstitial, std::move(placementId))),
      events_(std::make_shared<InterstitialAdEvents>()),
      InterstitialAdDidLoad(events_->didLoad),
      InterstitialAdDidFailWithError(events_->didFailWithError),
      InterstitialAdWillLogImpression(events_->willLogImpression),
      InterstitialAdDidClick(events_->didClick),
      InterstitialAdDidClose(events_->didClose),
      InterstitialAdActivityDestroyed(events_->activityDestroyed) {
    state_->interstitial = events_;
}

RewardedVideoAd::RewardedVideoAd(std::string placementId, RewardData rewardData)
    : FullScreenAd(NewState(AdKind::Rewarded, std::move(placementId))),
      events_(std::make_shared<RewardedVideoAdEvents>()),
      RewardedVideoAdDidLoad(events_->didLoad),
      RewardedVideoAdDidFailWithError(events_->didFailWithError),
      RewardedVideoAdWillLogImpression(events_->willLogImpression),
      RewardedVideoAdDidClick(events_->didClick),
      RewardedVideoAdDidSucceed(events_->didSucceed),
      RewardedVideoAdDidFail(events_->didFail),
      RewardedVideoAdComplete(events_->complete),
      RewardedVideoAdDidClose(events_->didClose),
      RewardedVideoAdActivityDestroyed(events_->activityDestroyed) {
    state_->video = events_;
    state_->reward = std::move(rewardData);
}

const RewardData& RewardedVideoAd::rewardData() const {
    return state_->reward;
}

}  // namespace engine::audience
