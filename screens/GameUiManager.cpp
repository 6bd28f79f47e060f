/*
 * Writes the round's values into labels, bars and icons, treating each reference as optional. Most
 * setters act at once, but the fire ring goes through targetAmount: callers set the goal and
 * FixedUpdate moves the drawn fill toward it.
 */
#include "screens/GameUiManager.h"

#include <string>

#include "progress/ManageStat.h"

namespace spindle {

// The level comes from the stored progress on each call, not from the caller, so the labels follow
// the store as it stands then.
void GameUiManager::UiUpdate(float pro, int cnt) {
    const int level = ManageStat::Instance()->LevelPlayPref();
    if (engine::Text* t = txtNo1.get()) t->text = std::to_string(level);
    if (engine::Text* t = txtNo2.get()) t->text = std::to_string(level + 1);
    if (engine::Image* bar = lvlProgressBar.get()) {
        bar->SetFillAmount(pro);
        bar->color = engine::Color::white();
    }
    if (engine::Text* t = score.get()) t->text = std::to_string(cnt);
}

void GameUiManager::SetImageColorSet(const engine::Color& col) {
    engine::SceneObject* group = progress.get();
    if (!group) return;
    for (const auto& child : group->children())
        if (auto* image = child->GetComponent<engine::Image>())
            image->color = {col.r, col.g, col.b, image->color.a};
}

void GameUiManager::FireProgressVisible(bool isVisible, const engine::Color& col) {
    engine::SceneObject* group = circleProgressBar.get();
    engine::Image* ring = circleProgressImg.get();
    // Only a real change of visibility empties the ring, so repeated calls with the same flag
    // leave its fill alone. The target is cleared too, or FixedUpdate would ease the ring back
    // toward the old value.
    if (group && group->activeSelf() != isVisible) {
        group->SetActive(isVisible);
        if (ring) ring->SetFillAmount(0);
        targetAmount = 0;
    }
    if (ring) ring->color = {col.r, col.g, col.b, 0.85f};
}

void GameUiManager::FireWarningVisible(bool isVisible) {
    if (engine::SceneObject* sign = warningObj.get(); sign && sign->activeSelf() != isVisible)
        sign->SetActive(isVisible);
}

void GameUiManager::ScoreColor(const engine::Color& col, bool isSco) {
    engine::Text* label = score.get();
    if (!label) return;
    if (!engine::Color::Approximately(label->color, col)) label->color = col;
    const engine::FontStyle style = isSco ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    if (label->fontStyle != style) label->fontStyle = style;
}

void GameUiManager::Start() {
    // Puts the stored round score and an empty bar on screen before the first update from the
    // round.
    UiUpdate(0, ManageStat::Instance()->cntScore);
    if (engine::Image* ring = circleProgressImg.get()) ring->SetFillAmount(0);
    if (engine::Image* icon = fire.get()) icon->sceneObject()->SetActive(true);
}

// From empty toward a target of 1 the fill goes 0.5, 0.75, 0.875. The pace follows the fixed step,
// not the frame rate.
void GameUiManager::FixedUpdate() {
    // Each step halves the gap, so the ring eases toward the meter instead of jumping.
    if (engine::Image* ring = circleProgressImg.get())
        ring->SetFillAmount((ring->fillAmount() + targetAmount) * 0.5f);
}

}  // namespace spindle
