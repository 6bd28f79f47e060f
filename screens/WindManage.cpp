/*
 * Shows and hides pages, and carries a press or an advert request through to its follow-up action.
 * A press passes through two chained tweens; the gate is a coroutine that moves from overlay to
 * request to action on timers alone. Both keep scene objects as Ref and look them up again after a
 * wait, since a page can be destroyed meanwhile.
 */
#include "screens/WindManage.h"

#include <utility>

#include "ads/MainAdManager.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tweens.h"

namespace spindle {

bool WindManage::IsVisible() const {
    return sceneObject()->activeSelf();
}

void WindManage::WindShow(bool isVis) {
    // Activation runs the page's own OnEnable first; the hook comes after it.
    sceneObject()->SetActive(isVis);
    if (isVis)
        onShowWnd();
    else
        onHideWnd();
}

void PressBounce(engine::SceneObject* btnObj, float downScale, float downSpeed, float upSpeed,
                 engine::Component* owner, std::function<void()> action) {
    engine::Ref<engine::Component> alive(owner);
    // The owner is looked up when the action is due, not at the press.
    auto act = [alive, action = std::move(action)] {
        if (alive.get() && action) action();
    };
    if (!btnObj) {
        act();
        return;
    }
    engine::Ref<engine::SceneObject> button(btnObj);
    // A control destroyed during the bounce ends its tween without calling back: its action goes too.
    engine::Tweens::Scale(btnObj, {downScale, downScale, downScale}, downSpeed, [button, upSpeed, act] {
        engine::Tweens::Scale(button.get(), engine::Vector3::one(), upSpeed, act);
    });
}

// The parameters are taken by value so that they live in the coroutine's own frame; references
// could dangle after the first wait.
engine::Coroutine InterstitialGate(engine::Ref<engine::SceneObject> loadingPage, float firstDelay,
                                   std::optional<float> secondDelay, std::function<void()> beforeAd,
                                   std::function<void()> action) {
    if (engine::SceneObject* overlay = loadingPage.get()) overlay->SetActive(true);
    co_await engine::WaitForSeconds{firstDelay};
    if (engine::SceneObject* overlay = loadingPage.get()) overlay->SetActive(false);
    if (beforeAd) beforeAd();
    RequestInterstitial();
    // Without a second delay the action follows the request in the same step.
    if (secondDelay) co_await engine::WaitForSeconds{*secondDelay};
    if (action) action();
}

void RequestInterstitial() {
    if (MainAdManager* ads = MainAdManager::Instance()) ads->Show_Interstitial_Main();
}

void RequestRewarded() {
    if (MainAdManager* ads = MainAdManager::Instance()) ads->Show_Reward_Main();
}

}  // namespace spindle
