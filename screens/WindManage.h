#pragma once
// The base of every page: a scene object on the interface canvas, shown by activating it and hidden
// by deactivating it, with a hook for each. Beside it, the two habits every page shares: the press
// bounce a button plays before its action, and the interstitial gate that puts the loading overlay
// in front of an interstitial advert.

#include <functional>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace spindle {

class WindManage : public engine::Component {
public:
    // The page's own object is active (whatever its parents are).
    bool IsVisible() const;

    // Activates (or deactivates) the page's object, then runs onShowWnd (or onHideWnd). No guard:
    // showing a visible page runs onShowWnd again.
    void WindShow(bool isVis);
    void WindHide() { WindShow(false); }

    virtual void onShowWnd() {}
    virtual void onHideWnd() {}
};

// Shrinks the pressed control to `downScale` over `downSpeed` seconds, grows it back to 1 over
// `upSpeed`, then runs `action` (about 0.5 s after the press with the usual settings). Nothing blocks
// a second press meanwhile: each press bounces and acts once. Without a control the action runs at
// once. The action is dropped when `owner`, the component it belongs to, is gone by then.
void PressBounce(engine::SceneObject* btnObj, float downScale, float downSpeed, float upSpeed,
                 engine::Component* owner, std::function<void()> action);

// The interstitial gate, a timed sequence to run on a component: shows the loading overlay, waits
// `firstDelay` seconds, hides it, runs `beforeAd` (when given), asks for an interstitial, waits
// `secondDelay` when there is one, then runs `action`. It does not wait for the advert to close.
engine::Coroutine InterstitialGate(engine::Ref<engine::SceneObject> loadingPage, float firstDelay,
                                   std::optional<float> secondDelay, std::function<void()> beforeAd,
                                   std::function<void()> action);

// Requests to the ad front (Show_Interstitial_Main, Show_Reward_Main), which decides itself what
// happens when no advert is ready; nothing happens while no ad front exists.
void RequestInterstitial();
void RequestRewarded();

}  // namespace spindle
