#pragma once
// The in-game display, always present over the round: the current and next level at the two ends of
// the level progress bar, the round score, the fire-meter ring with its warning sign, and the tint of
// the bar's parts in the level's colour. The round controller drives it; it decides nothing itself
// beyond easing the fire ring toward the meter's fill.

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace spindle {

class GameUiManager : public engine::ComponentT<GameUiManager> {
public:
    // The first display created claims the instance.
    static GameUiManager* Instance() { return _instance.get(); }

    engine::Ref<engine::SceneObject> progress;  // the bar's parts: each direct child's image is tinted
    engine::Ref<engine::Text> txtNo1;           // the current level
    engine::Ref<engine::Text> txtNo2;           // the next level
    engine::Ref<engine::Image> lvlProgressBar;  // filled: the share of the tower's floors smashed
    engine::Ref<engine::Image> bgLvlProgressBar;
    engine::Ref<engine::Text> score;                     // the round score
    engine::Ref<engine::SceneObject> warningObj;         // the fire warning sign
    engine::Ref<engine::SceneObject> circleProgressBar;  // the fire ring's group
    engine::Ref<engine::Image> circleProgressImg;        // the fire ring itself (filled)
    // The fill the ring eases toward, 0 to 1. Public: the round controller writes it every frame.
    float targetAmount = 0;
    engine::Ref<engine::Image> fire;  // the flame icon inside the ring
    bool isWinTime = false;           // the round is in its closing stretch (set by the round)

    // The stored level and the next one in the labels, the bar's fill, the score; the bar white.
    void UiUpdate(float pro, int cnt);
    // Each direct child of `progress` with an image takes col's red, green and blue (alpha kept).
    void SetImageColorSet(const engine::Color& col);
    // Showing or hiding the ring restarts it from empty; in every case it takes col at alpha 0.85.
    void FireProgressVisible(bool isVisible, const engine::Color& col);
    void FireProgressUpdate(float pro) { targetAmount = pro; }
    void FireWarningVisible(bool isVisible);
    // The score label's colour and weight, each changed only when it differs.
    void ScoreColor(const engine::Color& col, bool isSco);

    void OnCreate() override { _instance.ClaimIfEmpty(this); }
    void Start() override;
    void FixedUpdate() override;

private:
    static inline engine::InstanceSlot<GameUiManager> _instance;
};

}  // namespace spindle
