#include "screens/GameOverPage.h"

#include <memory>
#include <string>

#include "ads/MainAdManager.h"
#include "gameplay/BallEffectManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/Score.h"
#include "platform/core/Clock.h"
#include "platform/store/PreferenceStore.h"
#include "progress/ManageStat.h"

namespace spindle {

void GameOverPage::Visible(bool isCom, int scoreCnt, float) {
    WindShow(true);

    if (engine::Text* label = totalScore.get())
        if (auto* runner = label->GetComponent<BallEffectManager>())
            runner->EffectPlus(std::make_shared<Score>(0, scoreCnt, 0.4f));

    // Read before the crash sequence records this round's score: the best as it stood before.
    if (engine::Text* best = lvlScore.get())
        best->text = std::to_string(ManageStat::Instance()->HighScorePlayPref());

    // Readiness is asked only of a round that may continue.
    const MainAdManager* ads = MainAdManager::Instance();
    const bool offer = isCom && ads && ads->IsLoadedReward();
    continueAsked = false;
    if (engine::SceneObject* panel = restartPage.get()) panel->SetActive(!offer);
    if (engine::SceneObject* panel = continuePage.get()) panel->SetActive(offer);

    if (engine::SceneObject* button = noThanksBtn.get()) button->SetActive(false);
    Invoke([this] { NoThanksBtn(); }, 1.4f);
    showTime = 6.5f;
}

void GameOverPage::Update() {
    // The rewarded advert the continue button started has paid out and closed: the round goes on.
    if (const MainAdManager* ads = MainAdManager::Instance();
        continueAsked && ads && ads->RewardsGranted() > rewardsBefore && !ads->FullScreenShowing()) {
        continueAsked = false;
        // One more video watched through Continue (saturating: a counter never wraps), saved.
        ManageStat::Instance()->ParamIncInt("ad_impr_rewarded", 1);
        WindHide();
        if (GameManager* round = GameManager::Instance()) round->Resume();
        return;
    }
    if (showTime <= 0) return;
    if (engine::Text* label = timer.get()) label->text = std::to_string(static_cast<int>(showTime));
    showTime -= engine::Time::deltaTime();
    if (showTime < 1) {
        showTime = -1;
        CancelContinueBtnInt();
    }
}

void GameOverPage::OnContinueBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] { ContinueBtnInt(); });
}

void GameOverPage::ContinueCancelBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] { CancelContinueBtnInt(); });
}

void GameOverPage::ContinueBtnInt() {
    ContinueBtnDisable();
    // The restart panel stays behind the advert: closed early, it pays nothing and the player
    // restarts from here.
    if (const MainAdManager* ads = MainAdManager::Instance()) {
        continueAsked = true;
        rewardsBefore = ads->RewardsGranted();
    }
    RequestRewarded();
}

void GameOverPage::CancelContinueBtnInt() {
    ContinueBtnDisable();
    RequestInterstitial();
}

void GameOverPage::ContinueBtnDisable() {
    showTime = -1;
    if (engine::SceneObject* panel = restartPage.get()) panel->SetActive(true);
    if (engine::SceneObject* panel = continuePage.get()) panel->SetActive(false);
}

void GameOverPage::NoThanksBtn() {
    if (engine::SceneObject* button = noThanksBtn.get()) button->SetActive(true);
}

}  // namespace spindle
