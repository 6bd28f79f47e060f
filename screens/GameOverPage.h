#pragma once
// The game-over page, shown after a crash: counts the round score up, shows the best score as it stood
// before the round, and, when the round may continue and a rewarded advert is ready, offers a continue
// with a six-second countdown, a continue button (rewarded advert) and a no-thanks button shown late;
// otherwise, and once the offer is declined or runs out, it shows the restart panel (restart, home).

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "screens/WindManage.h"

namespace spindle {

class GameOverPage : public engine::ComponentT<GameOverPage, WindManage> {
public:
    engine::Ref<engine::SceneObject> restartPage;   // restart and home buttons
    engine::Ref<engine::SceneObject> continuePage;  // countdown, continue, no thanks
    engine::Ref<engine::SceneObject> noThanksBtn;   // inside the continue panel
    engine::Ref<engine::Text> timer;                // the countdown
    engine::Ref<engine::Text> totalScore;           // the round score; its object has an effect runner
    engine::Ref<engine::Text> lvlScore;             // the best score
    float downScale = 0.93f;
    float downSpeed = 0.25f;
    float upSpeed = 0.25f;

    // Opens the page. isCom: the round may continue; scoreCnt: the round score; comPer is unused.
    void Visible(bool isCom, int scoreCnt, float comPer);
    // Continue: press bounce, then the restart panel and a rewarded advert; when the advert grants
    // its reward, the page closes and the round continues ("ad_impr_rewarded" counts it).
    void OnContinueBtnClick(engine::SceneObject* btnObj);
    // No thanks: press bounce, then the restart panel and an interstitial.
    void ContinueCancelBtnClick(engine::SceneObject* btnObj);
    // Stops the countdown and swaps the continue panel for the restart panel.
    void ContinueBtnDisable();
    // Shows the no-thanks button (1.4 s after each opening).
    void NoThanksBtn();

    // Seconds left on the offer; 0 or less when no countdown runs.
    float ShowTime() const { return showTime; }

    void Update() override;

private:
    void ContinueBtnInt();
    void CancelContinueBtnInt();

    float showTime = 0;
    // The continue button asked for a rewarded advert; the round continues once a reward beyond
    // `rewardsBefore` has been granted and the advert has closed.
    bool continueAsked = false;
    int rewardsBefore = 0;
};

}  // namespace spindle
