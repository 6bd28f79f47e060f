// The page base and the two habits every page shares: showing and hiding with their hooks, the
// press bounce before a button's action, and the interstitial gate behind the loading overlay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdmobAdManager.h"
#include "ads/MainAdManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "screens/WindManage.h"
#include "tests/support/AdsConfig.h"

namespace {

using namespace engine;
using spindle::WindManage;

class RecordingPage : public ComponentT<RecordingPage, WindManage> {
public:
    std::vector<std::string>* calls = nullptr;
    void OnEnable() override { calls->push_back("enable"); }
    void onShowWnd() override { calls->push_back("show"); }
    void onHideWnd() override { calls->push_back("hide"); }
};

class Owner : public ComponentT<Owner> {};

struct Stage {
    PreferenceStore store{""};
    Engine engine{EngineConfig{1.0 / 60.0, 7}};
    LogCapture log;
    Stage() { PreferenceStore::SetCurrent(&store); }
    ~Stage() { PreferenceStore::SetCurrent(nullptr); }
    // Frames until the game time reaches `t`.
    void RunTo(double t) {
        while (engine.clock().time < t - 1e-9) engine.Frame();
    }
};

TEST(WindManage, ShowingRunsTheObjectsOwnActivationThenTheHookEachTime) {
    Stage s;
    std::vector<std::string> calls;
    SceneObject* parent = SceneObject::Create("Canvas");
    SceneObject* o = SceneObject::Create("Page", parent);
    o->SetActive(false);
    auto* page = o->AddComponent<RecordingPage>();
    page->calls = &calls;

    page->WindShow(true);
    page->WindShow(true);  // no guard: the hook runs again
    EXPECT_EQ(calls, (std::vector<std::string>{"enable", "show", "show"}));
    EXPECT_TRUE(page->IsVisible());

    // Visible is the page's own flag, whatever its parents are.
    parent->SetActive(false);
    EXPECT_TRUE(page->IsVisible());
    parent->SetActive(true);

    calls.clear();
    page->WindHide();
    page->WindHide();
    EXPECT_EQ(calls, (std::vector<std::string>{"hide", "hide"}));
    EXPECT_FALSE(page->IsVisible());
}

TEST(PressBounce, TheControlShrinksAndGrowsBackAndTheActionRunsHalfASecondAfterThePress) {
    Stage s;
    SceneObject* button = SceneObject::Create("Button");
    auto* owner = SceneObject::Create("Owner")->AddComponent<Owner>();
    std::vector<double> acted;
    const double pressed = s.engine.clock().time;
    spindle::PressBounce(button, 0.93f, 0.25f, 0.25f, owner, [&] { acted.push_back(s.engine.clock().time); });
    // A second press during the bounce bounces again and acts once more.
    s.RunTo(pressed + 0.1);
    spindle::PressBounce(button, 0.93f, 0.25f, 0.25f, owner, [&] { acted.push_back(s.engine.clock().time); });

    s.RunTo(pressed + 0.25);
    EXPECT_LT(button->transform().localScale().x, 0.95f);
    EXPECT_TRUE(acted.empty());
    // The last frame before the half second (frames fall every 1/60 s: 0.49 would already be 0.5).
    s.RunTo(pressed + 0.5 - 1.0 / 60);
    EXPECT_TRUE(acted.empty());
    s.RunTo(pressed + 0.62);
    ASSERT_EQ(acted.size(), 2u);
    EXPECT_NEAR(acted[0] - pressed, 0.5, 0.02);
    EXPECT_NEAR(acted[1] - pressed, 0.6, 0.02);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
}

TEST(PressBounce, AnActionWhoseOwnerIsGoneIsDroppedAndOneWithoutAControlRunsAtOnce) {
    Stage s;
    SceneObject* button = SceneObject::Create("Button");
    SceneObject* ownerObject = SceneObject::Create("Owner");
    auto* owner = ownerObject->AddComponent<Owner>();
    int acted = 0;
    spindle::PressBounce(button, 0.93f, 0.25f, 0.25f, owner, [&] { ++acted; });
    Destroy(ownerObject);
    s.RunTo(1);
    EXPECT_EQ(acted, 0);

    auto* other = SceneObject::Create("Other")->AddComponent<Owner>();
    spindle::PressBounce(nullptr, 0.93f, 0.25f, 0.25f, other, [&] { ++acted; });
    EXPECT_EQ(acted, 1);
}

TEST(InterstitialGate, TheOverlayCoversTheWaitThenTheAdvertIsAskedForAndTheActionFollows) {
    Stage s;
    // An ad front whose interstitials go to AdMob, which holds none: the request shows as its
    // not-ready line.
    SceneObject* front = SceneObject::Create("MainAdManager");
    front->AddComponent<spindle::MainAdManager>()->noAdNoInterstitial = 1;
    front->AddComponent<spindle::AdmobAdManager>();
    SceneObject* overlay = SceneObject::Create("LoadingOverlay");
    overlay->SetActive(false);
    auto* owner = SceneObject::Create("Owner")->AddComponent<Owner>();
    std::vector<std::string> steps;
    const double start = s.engine.clock().time;
    double actedAt = -1;
    owner->StartCoroutine(spindle::InterstitialGate(
        overlay, 1.0f, 0.08f,
        [&] { steps.push_back(overlay->activeSelf() ? "before ad, covered" : "before ad"); },
        [&] {
            actedAt = s.engine.clock().time;
            steps.push_back(s.log.Contains(testsupport::kInterstitialRequested) ? "action after ad"
                                                                                : "action");
        }));
    EXPECT_TRUE(overlay->activeSelf());
    s.RunTo(start + 0.98);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(s.log.Contains(testsupport::kInterstitialRequested));
    s.RunTo(start + 1.2);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(steps, (std::vector<std::string>{"before ad", "action after ad"}));
    EXPECT_NEAR(actedAt - start, 1.08, 0.035);

    // Without a second delay the action comes with the advert request.
    steps.clear();
    owner->StartCoroutine(
        spindle::InterstitialGate(overlay, 1.5f, std::nullopt, nullptr, [&] { steps.push_back("done"); }));
    const double second = s.engine.clock().time;
    s.RunTo(second + 1.49);
    EXPECT_TRUE(steps.empty());
    s.RunTo(second + 1.52);
    EXPECT_EQ(steps, (std::vector<std::string>{"done"}));
}

}  // namespace
